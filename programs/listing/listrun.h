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
using Name = scanlib::FileName;

inline std::string_view text(const Name& n) { return scanlib::text_of(n); }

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

// Starts the printer for VARIANT with the input file name FNAME as title and
// the format code IFMT, then walks the scan ranges as answered until a range
// starting at 0 or the end of the input, and ends the run.
// LIST_SCAN(ihdr, nxtscn) lists the scan whose header has just been read
// and returns false when it cannot be loaded (its data still unread); such a
// scan is reported and skipped.
template <class F>
[[noreturn]] void list_scans(const Texts& tx, Variant variant, const Name& fname,
                             std::int32_t ifmt, F&& list_scan) {
  std::int32_t curscn = 1;
  PRTINI(variant, PRINT_UNIT, text(fname), ifmt);

  const scanlib::RangeDialogue ranges = {
      .prompt = tx.ask_scans, .itodef = DEFAULT_LAST_SCAN, .ansmsg = tx.msg_scans_answer,
      .rngmsg = tx.msg_scans, .errmsg = tx.msg_trace, .eofmsg = tx.msg_eof};
  scanlib::SCNHDR ihdr{};
  scanlib::walk_ranges(INPUT_UNIT, ranges, ihdr, curscn,
                       [&](scanlib::SCNHDR& h, std::int32_t nxtscn) {
                         if (!list_scan(h, nxtscn)) {
                           scanlib::MSGINT(tx.msg_skip, nxtscn);
                           scanlib::SKPSCN(INPUT_UNIT, h);
                         }
                       });
  scanlib::stop_run(tx.stop_ok);
}

// A listing program's whole run: one blank line, the input and print files,
// the format letter, the program's own listing range (ASK_RANGE() returns
// it), the component letter, then the scan ranges; each scan is listed by
// LIST_SCAN(ihdr, nxtscn, range, icomp) as for list_scans.
template <class AskRange, class ListScan>
[[noreturn]] void run_listing(const Texts& tx, Variant variant, AskRange&& ask_range,
                              ListScan&& list_scan) {
  Name fname;
  scanlib::BLKLIN(1);
  open_files(tx, fname);
  const std::int32_t ifmt = scanlib::ASKABR(tx.ask_format, "PL", tx.msg_format);
  const auto range = ask_range();
  const std::int32_t icomp = scanlib::ASKABR(tx.ask_component, "RIAP", tx.msg_component);
  list_scans(tx, variant, fname, ifmt, [&](const scanlib::SCNHDR& ihdr, std::int32_t nxtscn) {
    return list_scan(ihdr, nxtscn, range, icomp);
  });
}

}  // namespace listing
