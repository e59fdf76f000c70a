// rollmean - walks one scan file in blocks of a chosen number of consecutive
// scan positions and writes one weighted mean of the spectra of each block,
// of the chosen scan direction, to a new scan file.
//
// Skipped and rejected scans count as positions of their block. Each block
// starts without a template: its first accepted spectrum becomes one, and
// the block's mean carries the chosen direction code. A block without an
// accepted spectrum writes nothing. Only the end of the input ends the walk;
// a last block cut short by it is written as far as it goes.
#include <cstdint>

#include "programs/averaging/spectrum_mean.h"
#include "scanlib/dialog/dialog.h"
#include "scanlib/dialog/textio.h"
#include "scanlib/scanfile/header.h"
#include "scanlib/scanfile/rangedlg.h"

namespace {

using namespace averaging;
using scanlib::SCNHDR;

const Texts& tx = ROLLMEAN_TEXTS;

constexpr std::string_view MSG_COUNT_ANSWER = "ROLLMEAN 04> - ILLEGAL NUMBER ENTRY";
constexpr std::string_view MSG_COUNT_RANGE = "ROLLMEAN 04> - NUMBER MUST BE POSITIVE";
// Block length when the answer leaves it out.
constexpr std::int32_t COUNT_DEFAULT = 2;

Arrays work;

std::int32_t ask_count() {
  std::int32_t n1 = 0, u1 = 0, n2 = 0, u2 = 0, n3 = 0, u3 = 0, ierr = 0;
  scanlib::PROMPT(ASK_COUNT);
  scanlib::GETNUM(1, n1, u1, n2, u2, n3, u3, ierr);
  scanlib::ERRSTP(ierr, MSG_COUNT_ANSWER);
  const std::int32_t navg = u1 != 0 ? COUNT_DEFAULT : n1;
  if (navg < 1) scanlib::ERRSTP(1, MSG_COUNT_RANGE);
  return navg;
}

}  // namespace

int main() {
  scanlib::BLKLIN(1);
  open_files(tx);
  const std::int32_t dir = ask_direction(tx);
  const std::int32_t navg = ask_count();

  static Mean mean;
  SCNHDR fhdr{};
  std::int32_t curscn = 1;
  for (bool at_end = false; !at_end;) {
    // One block: the next NAVG scan positions.
    mean.have_template = false;
    const std::int32_t last = scanlib::clamp_i4(std::int64_t{curscn} + navg - 1);
    at_end = scanlib::walk_range(INPUT_UNIT, fhdr, curscn, curscn, last, tx.position,
                                 tx.end_of_input, [&](SCNHDR& h, std::int32_t nxtscn) {
                                   fold_directed(tx, mean, dir, h, nxtscn, work);
                                 });
    write_directed(tx, mean, work);
  }
  scanlib::stop_run(tx.stop_ok);
}
