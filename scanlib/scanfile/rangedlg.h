// rangedlg.h - the scan range dialogue that the programs which process scans
// by number share: ask "(#FROM,#TO)", check the answer, then position on each
// scan of the range with the program's own messages, and hand each scan to
// the program.
//
// A program states its texts once and says what it does with one scan:
//   const scanlib::RangeDialogue dlg = {ASK_SCANS, 10000,
//       "FOURIERX 14> - ? SCAN RANGE", "FOURIERX 14> - ILLEGAL SCAN RANGE",
//       "FOURIERX 15>", "FOURIERX 15> - END OF INPUT"};
//   std::int32_t curscn = 1;
//   scanlib::walk_ranges(INPUT_UNIT, dlg, ihdr, curscn,
//                        [&](scanlib::SCNHDR& h, std::int32_t nxtscn) {
//                          ... load, skip or copy scan NXTSCN (header H) ...
//                        });
// Ranges may go backwards and repeat scans: GETHDR rewinds the input when a
// range starts behind the current position.
//
// The scan counter. CURSCN is the number of the scan whose header comes next
// on the input unit; the walk, not the program, counts it on after each scan
// (next_scan). Scan numbers are four-byte integers and count on with the
// format's wrap-around: past the largest number the counter turns negative
// and the next GETHDR refuses it (message 01), so a run never reads a scan
// under a number that is not its own. The numbers of one range are counted in
// 64 bits, so that a #TO at the largest four-byte number ends the range
// rather than wrapping it.
#pragma once

#include <cstdint>
#include <string_view>

#include "scanlib/kernels/convert.h"
#include "scanlib/scanfile/header.h"

namespace scanlib {

// One range answer: PROMPT, then two entries by GETNUM; a faulty answer is
// fatal with ANSMSG. #FROM not given is 1, #TO not given is ITODEF. Unless
// 0 <= #FROM <= #TO (TSTNUM), the run stops with RNGMSG. IFROM = 0 means the
// operator has ended the ranges. Ends the process (ERRSTP, "#ERROR") on
// either fault, and through the unhandled input failure at the end of the
// console input.
void ASKRNG(std::string_view prompt, std::int32_t itodef, std::string_view ansmsg,
            std::string_view rngmsg, std::int32_t& ifrom, std::int32_t& ito);

// GETHDR for scan NXTSCN of a range: an error flag is fatal with ERRMSG (the
// program's trace line after GETHDR's own message; ERRSTP ends the process).
// At the end of the input file the program's EOFMSG follows GETHDR's own
// line and IEOF = 1; otherwise IEOF = 0 and the unit stands at the scan's
// first data record.
void RNGHDR(std::int32_t iunit, SCNHDR& ihdr, std::int32_t& curscn, std::int32_t nxtscn,
            std::string_view errmsg, std::string_view eofmsg, std::int32_t& ieof);

// The number after scan N: the one rule by which every program counts its
// scans on (see above).
constexpr std::int32_t next_scan(std::int32_t n) { return wrap_i4(std::int64_t{n} + 1); }

// A program's texts of the range dialogue and of positioning within it.
struct RangeDialogue {
  std::string_view prompt;   // the range question, ending "(#FROM,#TO) : "
  std::int32_t itodef;       // #TO when the answer leaves it out
  std::string_view ansmsg;   // fatal: the answer is not two numbers
  std::string_view rngmsg;   // fatal: not 0 <= #FROM <= #TO
  std::string_view errmsg;   // fatal trace line: GETHDR failed
  std::string_view eofmsg;   // the end of the input file was reached
};

// What ended a walk over ranges.
enum class WalkEnd {
  Ranges,   // the operator answered #FROM = 0
  Input,    // the input file ended (after GETHDR's message and EOFMSG)
};

// Walks scans IFROM..ITO of IUNIT in order: RNGHDR positions on each (ERRMSG
// and EOFMSG as there), then PER_SCAN(IHDR, NXTSCN) is called with the
// header just read and the scan's number (equal to CURSCN then); it must
// load, skip or copy the scan's data, and the walk then counts CURSCN on.
// Returns true when the input file ended inside the range (the scans after
// it are not asked for), false when the range was done. A range with
// IFROM > ITO visits nothing. A GETHDR fault ends the process.
template <class F>
bool walk_range(std::int32_t iunit, SCNHDR& ihdr, std::int32_t& curscn, std::int32_t ifrom,
                std::int32_t ito, std::string_view errmsg, std::string_view eofmsg,
                F&& per_scan) {
  for (std::int64_t k = ifrom; k <= ito; ++k) {
    const auto nxtscn = static_cast<std::int32_t>(k);
    std::int32_t ieof = 0;
    RNGHDR(iunit, ihdr, curscn, nxtscn, errmsg, eofmsg, ieof);
    if (ieof != 0) return true;
    per_scan(ihdr, nxtscn);
    curscn = next_scan(curscn);
  }
  return false;
}

// The range dialogue of DLG answered again and again (ASKRNG), each range
// walked with walk_range, until the operator answers #FROM = 0 or the input
// file ends. CURSCN carries the input position from range to range (1 for a
// unit just opened). Every fault of the dialogue or of positioning ends the
// process.
template <class F>
WalkEnd walk_ranges(std::int32_t iunit, const RangeDialogue& dlg, SCNHDR& ihdr,
                    std::int32_t& curscn, F&& per_scan) {
  for (;;) {
    std::int32_t ifrom = 0, ito = 0;
    ASKRNG(dlg.prompt, dlg.itodef, dlg.ansmsg, dlg.rngmsg, ifrom, ito);
    if (ifrom == 0) return WalkEnd::Ranges;
    if (walk_range(iunit, ihdr, curscn, ifrom, ito, dlg.errmsg, dlg.eofmsg, per_scan)) {
      return WalkEnd::Input;
    }
  }
}

}  // namespace scanlib
