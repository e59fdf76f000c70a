// pickrecs - distributes ranges of the scans of one input scan file into one
// or more new output scan files, one output after another.
//
// The input stays open for the whole run and its position carries over from
// one output to the next; each output is closed when its ranges end (a range
// starting at 0, or the end of the input) and never reopened. The end of the
// input ends the run.
#include <cstdint>

#include "programs/listing/copyscans.h"
#include "scanlib/dialog/dialog.h"
#include "scanlib/dialog/textio.h"
#include "scanlib/scanfile/header.h"

int main() {
  using namespace scanlib;
  using namespace pickrecs;

  Name fname;
  SCNHDR ihdr{};
  std::int32_t ierr = 0;

  BLKLIN(1);
  PROMPT(ASK_INPUT);
  GETLIN(fname, ierr);
  if (ierr == 0) OPFINP(INPUT_UNIT, text(fname), ierr);
  ERRSTP(ierr, MSG_INPUT);

  std::int32_t curscn = 1;
  for (;;) {
    PROMPT(ASK_OUTPUT);
    GETLIN(fname, ierr);
    ERRSTP(ierr, MSG_OUTPUT);
    if (is_quit(fname)) break;
    OPFOUT(OUTPUT_UNIT, text(fname), ierr);
    ERRSTP(ierr, MSG_OUTPUT);
    const std::int32_t ieof = copy_ranges(ihdr, curscn);
    close_unit(OUTPUT_UNIT);
    if (ieof != 0) break;
  }
  stop_run(STOP_OK);
}
