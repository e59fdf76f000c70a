// copyscans.h - what the two scan copy programs share: the QUIT answer, the
// dialogue texts, and the range answers that copy scans from unit 1 to unit 2.
//
// Both programs talk to the operator under the one tag PICKRECS; the input
// scan file is always unit 1 and the output scan file unit 2.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "scanlib/dialog/dialog.h"
#include "scanlib/scanfile/header.h"
#include "scanlib/scanfile/rangedlg.h"
#include "scanlib/scanfile/scanio.h"

namespace pickrecs {

inline constexpr std::int32_t INPUT_UNIT = 1;
inline constexpr std::int32_t OUTPUT_UNIT = 2;

// File names are 64 characters, used as typed.
using Name = scanlib::FileName;

inline constexpr std::string_view ASK_INPUT = "ENTER INPUT FILE NAME   (NAME) : ";
inline constexpr std::string_view ASK_OUTPUT = "ENTER OUTPUT FILE NAME  (NAME) : ";
inline constexpr std::string_view ASK_RANGE = "COPY SCANS         (#FROM,#TO) : ";

inline constexpr std::string_view MSG_INPUT = "PICKRECS 01> - INPUT FILE";
inline constexpr std::string_view MSG_OUTPUT = "PICKRECS 02> - OUTPUT FILE";
inline constexpr std::string_view MSG_ANSWER = "PICKRECS 03> - ? SCAN RANGE";
inline constexpr std::string_view MSG_RANGE = "PICKRECS 03> - ILLEGAL SCAN RANGE";
inline constexpr std::string_view MSG_TRACE = "PICKRECS 04>";
inline constexpr std::string_view MSG_EOF = "PICKRECS 04> - END OF INPUT";
inline constexpr std::string_view STOP_OK = "#PICKRECS     - OK";

// A range whose #TO is left out reaches this far (in practice: the end of
// the input file).
inline constexpr std::int32_t TO_DEFAULT = 1000000;

inline std::string_view text(const Name& name) { return scanlib::text_of(name); }

// The end test: the answer upper-cased, compared over all 64 characters with
// QUIT and 60 blanks, so a leading blank or anything after the word makes it
// a file name.
inline bool is_quit(const Name& name) {
  Name work = name;
  scanlib::UPCASE(work);
  Name quit;
  quit.fill(' ');
  const std::string_view word = "QUIT";
  for (std::size_t i = 0; i < word.size(); ++i) quit[i] = word[i];
  return work == quit;
}

inline constexpr scanlib::RangeDialogue COPY_RANGES = {
    .prompt = ASK_RANGE, .itodef = TO_DEFAULT, .ansmsg = MSG_ANSWER,
    .rngmsg = MSG_RANGE, .errmsg = MSG_TRACE, .eofmsg = MSG_EOF};

// Runs range answers on the open units until the operator answers #FROM = 0
// (returns 0) or the input file ends inside a range (returns 1). CURSCN is
// the number of the scan whose header comes next on the input unit.
inline std::int32_t copy_ranges(scanlib::SCNHDR& ihdr, std::int32_t& curscn) {
  const scanlib::WalkEnd end =
      scanlib::walk_ranges(INPUT_UNIT, COPY_RANGES, ihdr, curscn,
                           [](scanlib::SCNHDR& h, std::int32_t) {
                             scanlib::CPYSCN(INPUT_UNIT, h, OUTPUT_UNIT);
                           });
  return end == scanlib::WalkEnd::Input ? 1 : 0;
}

}  // namespace pickrecs
