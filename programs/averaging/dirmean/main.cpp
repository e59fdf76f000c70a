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
#include "scanlib/scanfile/scanio.h"

namespace {

using namespace averaging;
using scanlib::hw;
using scanlib::SCNHDR;

const Texts& tx = MEANWAVE_TEXTS;

Arrays work;

struct Mean {
  Template tmpl;
  bool have_template = false;
  SCNHDR ohdr{};
};

void process(Mean& m, std::int32_t dir, const SCNHDR& fhdr, std::int32_t nxtscn) {
  // Scans of the other direction are passed over without a message.
  if (!direction_matches(dir, hw(fhdr, scanlib::QQMOTN))) {
    scanlib::SKPSCN(INPUT_UNIT, fhdr);
    return;
  }
  SCNHDR ahdr{};
  if (!accept_scan(tx, fhdr, nxtscn, m.have_template, m.tmpl, work.values, ahdr)) return;
  if (!m.have_template) {
    scanlib::MSGINT(tx.template_is, nxtscn);
    start_mean(ahdr, m.tmpl, work.values, work.sum, m.ohdr);
    hw(m.ohdr, scanlib::QQMOTN) = dir;
    m.have_template = true;
  } else {
    join_mean(ahdr, m.tmpl, work.values, work.sum, m.ohdr);
  }
}

}  // namespace

int main() {
  scanlib::BLKLIN(1);
  open_files(tx);
  const std::int32_t dir = ask_direction(tx);

  static Mean mean;
  SCNHDR fhdr{};
  walk_ranges(tx, fhdr, [&](std::int32_t nxtscn) { process(mean, dir, fhdr, nxtscn); });
  if (mean.have_template) {
    // The loaded-values array takes the mean.
    const std::int32_t ierr = write_mean(tx, mean.ohdr, mean.tmpl, work.sum, work.values);
    scanlib::ERRSTP(ierr, tx.output);
  }
  scanlib::stop_run(tx.stop_ok);
}
