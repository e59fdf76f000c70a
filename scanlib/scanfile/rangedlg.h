// rangedlg.h - the scan range dialogue that the programs which process scans
// by number share: ask "(#FROM,#TO)", check the answer, then position on each
// scan of the range with the program's own messages.
//
// A program's loop reads:
//   for (;;) {
//     ASKRNG(prompt, 10000, "FOURIERX 14> - ? SCAN RANGE",
//            "FOURIERX 14> - ILLEGAL SCAN RANGE", ifrom, ito);
//     if (ifrom == 0) break;                       // the operator ends the ranges
//     for (nxtscn = ifrom; nxtscn <= ito; ++nxtscn) {
//       RNGHDR(1, hdr, curscn, nxtscn, "FOURIERX 15>",
//              "FOURIERX 15> - END OF INPUT", ieof);
//       if (ieof != 0) ...                         // end of the input file
//       ... load, skip or copy the scan ...
//       ++curscn;
//     }
//   }
// Ranges may go backwards and repeat scans: GETHDR rewinds the input when a
// range starts behind the current position.
#pragma once

#include <cstdint>
#include <string_view>

#include "scanlib/scanfile/header.h"

namespace scanlib {

// One range answer: PROMPT, then two entries by GETNUM; a faulty answer is
// fatal with ANSMSG. #FROM not given is 1, #TO not given is ITODEF. Unless
// 0 <= #FROM <= #TO (TSTNUM), the run stops with RNGMSG. IFROM = 0 means the
// operator has ended the ranges.
void ASKRNG(std::string_view prompt, std::int32_t itodef, std::string_view ansmsg,
            std::string_view rngmsg, std::int32_t& ifrom, std::int32_t& ito);

// GETHDR for scan NXTSCN of a range: an error flag is fatal with ERRMSG (the
// program's trace line); at the end of the input file the program's EOFMSG
// follows GETHDR's own line and IEOF = 1.
void RNGHDR(std::int32_t iunit, SCNHDR& ihdr, std::int32_t& curscn, std::int32_t nxtscn,
            std::string_view errmsg, std::string_view eofmsg, std::int32_t& ieof);

}  // namespace scanlib
