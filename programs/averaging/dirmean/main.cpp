// dirmean - writes one weighted mean of every spectrum of one scan file whose
// scan direction matches the chosen one (spectra scanned in both directions
// always match), over all the scan ranges the operator gives.
//
// The first accepted spectrum becomes the template and every further one
// must agree with it. The mean carries the chosen direction code and is
// written once, after the last range or at the end of the input; nothing
// is written when no spectrum was accepted. The program speaks with the
// tag MEANWAVE.
#include <cstdint>

#include "programs/averaging/spectrum_mean.h"
#include "scanlib/dialog/dialog.h"
#include "scanlib/dialog/textio.h"
#include "scanlib/scanfile/header.h"

namespace {

using namespace averaging;
using scanlib::SCNHDR;

const Texts& tx = MEANWAVE_TEXTS;

Arrays work;

}  // namespace

int main() {
  scanlib::BLKLIN(1);
  open_files(tx);
  const std::int32_t dir = ask_direction(tx);

  static Mean mean;
  SCNHDR fhdr{};
  walk_ranges(tx, fhdr,
              [&](std::int32_t nxtscn) { fold_directed(tx, mean, dir, fhdr, nxtscn, work); });
  write_directed(tx, mean, work);
  scanlib::stop_run(tx.stop_ok);
}
