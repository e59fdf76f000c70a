// listrun.h - the dialogue and the scan walk that wavelist and frnglist
// share: the input and print files, the one-letter answers, and the scan
// ranges answered again and again, each scan of a range listed by the
// program or skipped with a message.
//
// Each program brings its own texts (its tag and prompt width differ) and
// its own lister of one scan; what it asks in between (the range to list)
// stays its own.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "programs/listing/printer.h"
#include "scanlib/dialog/dialog.h"
#include "scanlib/dialog/textio.h"
#include "scanlib/scanfile/header.h"
#include "scanlib/scanfile/rangedlg.h"
#include "scanlib/scanfile/scanio.h"

namespace listing {

inline constexpr std::int32_t INPUT_UNIT = 1;
inline constexpr std::int32_t PRINT_UNIT = 2;

// Scans of a range answer not given a #TO reach this far.
inline constexpr std::int32_t DEFAULT_LAST_SCAN = 10000;

// Representation loaded for each component (RE, IM, AM, PH).
inline constexpr std::array<std::int32_t, 4> COMPONENT_REP = {
    scanlib::DREP_REAL, scanlib::DREP_IMAG, scanlib::DREP_CMPLX, scanlib::DREP_CMPLX};

// File names are answered in 64 characters and used as typed.
using Name = std::array<char, 64>;

inline std::string_view text(const Name& n) { return {n.data(), n.size()}; }

// A program's own prompts and messages of the shared dialogue.
struct Texts {
  std::string_view ask_input, ask_print, ask_format, ask_component, ask_scans;
  std::string_view msg_input, msg_print, msg_format, msg_component;
  std::string_view msg_scans_answer, msg_scans, msg_trace, msg_eof, msg_skip;
  std::string_view stop_ok;
};

// A program's prompts all have one width, the last character a blank.
constexpr bool prompt_shape(std::string_view p, std::size_t width) {
  return p.size() == width && p.back() == ' ';
}
constexpr bool prompts_shaped(const Texts& tx, std::size_t width) {
  return prompt_shape(tx.ask_input, width) && prompt_shape(tx.ask_print, width) &&
         prompt_shape(tx.ask_format, width) && prompt_shape(tx.ask_component, width) &&
         prompt_shape(tx.ask_scans, width);
}

// Opens the input file on INPUT_UNIT (its name kept in FNAME for the page
// title) and creates the print file on PRINT_UNIT; a failure is fatal.
void open_files(const Texts& tx, Name& fname);

// The position of the answered letter in LIST; a faulty answer is fatal
// with MSG.
std::int32_t ask_letter(std::string_view prompt, std::string_view list, std::string_view msg);

// Starts the printer for VARIANT with the input file name FNAME as title and
// the format code IFMT, then walks the scan ranges as answered until a range
// starting at 0 or the end of the input, and ends the run.
// LIST_SCAN(ihdr, curscn) lists the scan whose header has just been read
// and returns false when it cannot be loaded (its data still unread); such a
// scan is reported and skipped.
template <class F>
[[noreturn]] void list_scans(const Texts& tx, Variant variant, const Name& fname,
                             std::int32_t ifmt, F&& list_scan) {
  std::int32_t curscn = 1;
  PRTINI(variant, PRINT_UNIT, text(fname), ifmt);

  scanlib::SCNHDR ihdr{};
  for (;;) {
    std::int32_t ifrom = 0, ito = 0;
    scanlib::ASKRNG(tx.ask_scans, DEFAULT_LAST_SCAN, tx.msg_scans_answer, tx.msg_scans, ifrom,
                    ito);
    if (ifrom == 0) break;
    // Counted in 64 bits: a #TO at the largest integer must not wrap.
    bool ended = false;
    for (std::int64_t n = ifrom; n <= ito; ++n) {
      std::int32_t ieof = 0;
      scanlib::RNGHDR(INPUT_UNIT, ihdr, curscn, static_cast<std::int32_t>(n), tx.msg_trace,
                      tx.msg_eof, ieof);
      if (ieof != 0) {
        ended = true;
        break;
      }
      if (!list_scan(ihdr, curscn)) {
        scanlib::MSGINT(tx.msg_skip, curscn);
        scanlib::SKPSCN(INPUT_UNIT, ihdr);
      }
      ++curscn;
    }
    if (ended) break;
  }
  scanlib::stop_run(tx.stop_ok);
}

}  // namespace listing
