// fileopen.cpp - connecting a unit to a scan file or a print file, with the
// two message lines of a refused open.

#include "scanlib/dialog/dialog.h"
#include "scanlib/dialog/textio.h"

namespace scanlib {
namespace {

void open_file(std::int32_t iunit, std::string_view fname, FileKind kind, bool create_new,
               std::string_view message, std::int32_t& ierr) {
  int ios = open_unit(iunit, fname, kind, create_new);
  TSTIOS(ios, ierr);
  ERRMSG(ierr, message);
}

}  // namespace

void OPFINP(std::int32_t iunit, std::string_view fname, std::int32_t& ierr) {
  open_file(iunit, fname, FileKind::Records, false, "OPFINP   01> - FILE OPEN ERROR", ierr);
}

void OPFOUT(std::int32_t iunit, std::string_view fname, std::int32_t& ierr) {
  open_file(iunit, fname, FileKind::Records, true, "OPFOUT   01> - FILE OPEN ERROR", ierr);
}

void OPTINP(std::int32_t iunit, std::string_view fname, std::int32_t& ierr) {
  open_file(iunit, fname, FileKind::Text, false, "OPTINP   01> - FILE OPEN ERROR", ierr);
}

void OPTOUT(std::int32_t iunit, std::string_view fname, std::int32_t& ierr) {
  open_file(iunit, fname, FileKind::Text, true, "OPTOUT   01> - FILE OPEN ERROR", ierr);
}

}  // namespace scanlib
