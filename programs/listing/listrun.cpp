// listrun.cpp - the file answers of the listing programs.
#include "programs/listing/listrun.h"

namespace listing {

void open_files(const Texts& tx, Name& fname) {
  // Only the input name is returned for the page title; the print name serves the opening alone.
  Name pname;
  std::int32_t ierr = 0;
  scanlib::PROMPT(tx.ask_input);
  scanlib::GETLIN(fname, ierr);
  // The open is tried only when the name was read, so one ERRSTP reports either fault under the
  // input message.
  if (ierr == 0) scanlib::OPFINP(INPUT_UNIT, text(fname), ierr);
  scanlib::ERRSTP(ierr, tx.msg_input);
  scanlib::PROMPT(tx.ask_print);
  scanlib::GETLIN(pname, ierr);
  if (ierr == 0) scanlib::OPTOUT(PRINT_UNIT, text(pname), ierr);
  scanlib::ERRSTP(ierr, tx.msg_print);
}

}  // namespace listing
