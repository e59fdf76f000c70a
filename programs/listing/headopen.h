// headopen.h - the start the two header listing programs share: the input
// scan file and the print file asked for and opened, and the date and time
// stamp that heads every page of the run.
//
// The input scan file is always unit 1 and the print file unit 2. File names
// are kept as typed, 64 characters, since the page headings show them so.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "scanlib/dialog/dates.h"
#include "scanlib/dialog/dialog.h"

namespace headlisting {

inline constexpr std::int32_t INPUT_UNIT = 1;
inline constexpr std::int32_t PRINT_UNIT = 2;

using Name = scanlib::FileName;

// dd-Mon-yy, two blanks, hh:mm:ss.
inline constexpr std::size_t STAMP_LEN = 19;
using Stamp = std::array<char, STAMP_LEN>;

inline std::string_view text(const Name& name) { return scanlib::text_of(name); }

// The opening dialogue: one empty line, then the input file (fatal with
// MSG_INPUT when it cannot be opened) and the print file, created new (fatal
// with MSG_PRINT). The stamp is taken once the print file exists, so every
// page of the run carries the moment the listing began.
inline void open_files(std::string_view ask_input, std::string_view ask_print,
                       std::string_view msg_input, std::string_view msg_print, Name& input,
                       Name& print, Stamp& stamp) {
  std::int32_t ierr = 0;
  scanlib::BLKLIN(1);
  scanlib::PROMPT(ask_input);
  scanlib::GETLIN(input, ierr);
  if (ierr == 0) scanlib::OPFINP(INPUT_UNIT, text(input), ierr);
  scanlib::ERRSTP(ierr, msg_input);
  scanlib::PROMPT(ask_print);
  scanlib::GETLIN(print, ierr);
  if (ierr == 0) scanlib::OPTOUT(PRINT_UNIT, text(print), ierr);
  scanlib::ERRSTP(ierr, msg_print);
  stamp.fill(' ');
  scanlib::DTMSTR(stamp);
}

// One more of a count that the run carries (pages, lines). The counts come
// from the files and may in principle reach the four-byte limit; they stay
// there rather than wrap. (Scan numbers count on by the range walk's rule.)
inline std::int32_t bump(std::int32_t n) {
  return n < INT32_MAX ? n + 1 : n;
}

}  // namespace headlisting
