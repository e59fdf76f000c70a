// rangedlg.cpp - the shared scan range dialogue around GETHDR.
#include "scanlib/scanfile/rangedlg.h"

#include "scanlib/dialog/dialog.h"
#include "scanlib/scanfile/scanio.h"

namespace scanlib {

// Fills a missing entry (nonzero U flag) with its default, 1 for #FROM and ITODEF for #TO, so the
// answer "5," gives the range 5 to ITODEF.
void ASKRNG(std::string_view prompt, std::int32_t itodef, std::string_view ansmsg,
            std::string_view rngmsg, std::int32_t& ifrom, std::int32_t& ito) {
  std::int32_t n1 = 0, u1 = 0, n2 = 0, u2 = 0, n3 = 0, u3 = 0, ierr = 0;
  PROMPT(prompt);
  GETNUM(2, n1, u1, n2, u2, n3, u3, ierr);
  ERRSTP(ierr, ansmsg);
  ifrom = u1 != 0 ? 1 : n1;
  ito = u2 != 0 ? itodef : n2;
  // The check runs on the values after the defaults, so an omitted #TO is tested as ITODEF.
  TSTNUM(ifrom, 0, ito, ierr);
  ERRSTP(ierr, rngmsg);
}

void RNGHDR(std::int32_t iunit, SCNHDR& ihdr, std::int32_t& curscn, std::int32_t nxtscn,
            std::string_view errmsg, std::string_view eofmsg, std::int32_t& ieof) {
  std::int32_t ierr = 0;
  // Cleared first so that IEOF is 0 unless GETHDR reports the end of the file.
  ieof = 0;
  GETHDR(iunit, ihdr, curscn, nxtscn, ierr, ieof);
  ERRSTP(ierr, errmsg);
  if (ieof != 0) PUTMSG(eofmsg);
}

}  // namespace scanlib
