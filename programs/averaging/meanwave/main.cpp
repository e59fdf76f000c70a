// meanwave - pairs consecutive spectra of one scan file that were scanned in
// different directions from the same source frame and writes the weighted
// mean of each pair to a new scan file, the average file.
//
// The first accepted spectrum becomes the template. When the next accepted
// spectrum has another direction code and the same source frame, the pair's
// mean is written with direction code 2 and the following spectrum starts a
// new template. Otherwise the template is written alone and that spectrum
// takes its place. A template still held at the end is written alone too.
// Ranges may go backwards and repeat scans; the template carries over from
// one range to the next.
#include <array>
#include <cstdint>
#include <string_view>

#include "programs/averaging/spectrum_mean.h"
#include "scanlib/dialog/dialog.h"
#include "scanlib/dialog/textio.h"
#include "scanlib/scanfile/header.h"

namespace {

using namespace averaging;
using scanlib::hw;
using scanlib::SCNHDR;

// The one message line without a step number.
constexpr std::string_view MSG_TEMPLATE_NOW = "MEANWAVE TEMPLATE SCAN now ";

const Texts& tx = MEANWAVE_TEXTS;

Arrays work;
std::array<float, MAX_VALUES> output;

// The two scans of a pair differ in direction and share the source frame.
bool is_partner(const SCNHDR& ahdr, const SCNHDR& ohdr) {
  return hw(ahdr, scanlib::QQMOTN) != hw(ohdr, scanlib::QQMOTN) &&
         hw(ahdr, scanlib::QQSRCF) == hw(ohdr, scanlib::QQSRCF);
}

// The mean is written with the library's messages on a failure; the run
// goes on either way.
void write(Mean& m) { (void)write_mean(tx, m.ohdr, m.tmpl, work.sum, output); }

void process(Mean& m, const SCNHDR& fhdr, std::int32_t nxtscn) {
  SCNHDR ahdr{};
  if (!accept_scan(tx, fhdr, nxtscn, m.have_template, m.tmpl, work.values, ahdr)) return;
  if (!m.have_template) {
    scanlib::MSGINT(tx.template_is, nxtscn);
    start_mean(ahdr, m.tmpl, work.values, work.sum, m.ohdr);
    m.have_template = true;
  } else if (is_partner(ahdr, m.ohdr)) {
    join_mean(ahdr, m.tmpl, work.values, work.sum, m.ohdr);
    hw(m.ohdr, scanlib::QQMOTN) = MOTN_BOTH;
    write(m);
    m.have_template = false;
  } else {
    write(m);
    take_template(fhdr, m.tmpl);
    start_mean(ahdr, m.tmpl, work.values, work.sum, m.ohdr);
    scanlib::MSGINT(MSG_TEMPLATE_NOW, nxtscn);
  }
}

}  // namespace

int main() {
  scanlib::BLKLIN(1);
  open_files(tx);

  static Mean mean;
  SCNHDR fhdr{};
  walk_ranges(tx, fhdr, [&](std::int32_t nxtscn) { process(mean, fhdr, nxtscn); });
  if (mean.have_template) write(mean);
  scanlib::stop_run(tx.stop_ok);
}
