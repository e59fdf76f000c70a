// wavelist - lists the values of spectrum scans on a print file, at
// wavenumbers spaced by a step and interpolated from the stored points,
// paged with headings or as a plain list.
//
// The print format, the wavenumber range with its step and the component are
// answered once for the whole run; then scan ranges are answered again and
// again. A range left out takes each scan's own usable range, a step left
// out each scan's own point spacing. A scan that cannot be loaded is skipped
// with a message; a range starting at 0, or the end of the input file, ends
// the run. Every faulty answer is fatal.
#include <array>
#include <cmath>
#include <complex>
#include <cstdint>
#include <span>
#include <string_view>

#include "programs/listing/listrun.h"
#include "scanlib/dialog/dialog.h"
#include "scanlib/dialog/textio.h"
#include "scanlib/kernels/convert.h"
#include "scanlib/kernels/scalar.h"
#include "scanlib/scanfile/hdrfields.h"
#include "scanlib/scanfile/header.h"
#include "scanlib/scanfile/scanio.h"
#include "scanlib/spectral/interp.h"

namespace wavelist {
namespace {

using namespace scanlib;

constexpr listing::Texts TEXTS = {
    .ask_input = "ENTER INPUT FILE NAME      (NAME) : ",
    .ask_print = "ENTER PRINT FILE NAME      (NAME) : ",
    .ask_format = "PRINT FORMAT          (PAGE/LIST) : ",
    .ask_component = "USE COMPONENT       (RE/IM/AM/PH) : ",
    .ask_scans = "ACCESS SCANS          (#FROM,#TO) : ",
    .msg_input = "WAVELIST 01> - INPUT FILE",
    .msg_print = "WAVELIST 02> - PRINT FILE",
    .msg_format = "WAVELIST 03> - ? PRINT FORMAT",
    .msg_component = "WAVELIST 05> - ? COMPONENT",
    .msg_scans_answer = "WAVELIST 06> - ? SCANS",
    .msg_scans = "WAVELIST 06> - SCAN RANGE ERROR",
    .msg_trace = "WAVELIST 09>",
    .msg_eof = "WAVELIST 09> - END OF INPUT",
    .msg_skip = "WAVELIST 10> - SCAN ",
    .stop_ok = "#WAVELIST     - OK",
};

constexpr std::string_view ASK_RANGE = "PRINT WAVENUMBERS (#FROM,#TO,#BY) : ";
constexpr std::string_view MSG_RANGE_ANSWER = "WAVELIST 04> - ? SAMPLE RANGE ";
constexpr std::string_view MSG_RANGE = "WAVELIST 04> - ILLEGAL SAMPLE RANGE";

// Every prompt is 36 characters, the last a blank.
static_assert(listing::prompts_shaped(TEXTS, 36) && listing::prompt_shape(ASK_RANGE, 36));

// Values one scan may load: complex points take two each.
constexpr std::size_t ARRAY_SIZE = 100000;

// The wavenumber range as answered; entries left out are filled per scan.
struct Range {
  double from = 0.0, to = 0.0, by = 0.0;
  bool from_unset = false, to_unset = false, by_unset = false;
};

std::array<float, ARRAY_SIZE> data;

Range ask_range() {
  Range r;
  std::int32_t uf = 0, ut = 0, ub = 0, ierr = 0;
  PROMPT(ASK_RANGE);
  GETDBL(3, r.from, uf, r.to, ut, r.by, ub, ierr);
  ERRSTP(ierr, MSG_RANGE_ANSWER);
  r.from_unset = uf != 0;
  r.to_unset = ut != 0;
  r.by_unset = ub != 0;
  const double from = r.from_unset ? 0.0 : r.from;
  const double to = r.to_unset ? from : r.to;
  TSTDBL(from, 0.0, to, ierr);
  // The listing runs upward from #FROM, so a given step must be positive
  // (a step of 0 or below, or one that is not a number, would never end).
  if (ierr == 0 && !r.by_unset && !(r.by > 0.0)) ierr = 1;
  ERRSTP(ierr, MSG_RANGE);
  return r;
}

// True when adding BY to X changes it: a step too small for the wavenumbers
// it is added to would hold the listing in place forever.
bool advances(double x, double by) { return x + by > x; }

// How near a whole number of steps (TO - FROM)/BY must lie for TO to count
// as reached by that many steps, in steps: far above the rounding of the
// ends and of the quotient (a few ten-millionths of a point even for ends
// two billion points from wavenumber 0), and far below a step.
constexpr double STEP_MARGIN = 1e-6;

// The number of whole steps of BY from FROM that ends on TO, counted once,
// or -1 when no whole number of steps ends there. The positions themselves
// are summed step by step; the sum gathers a little rounding with every
// step, so the position that ought to lie on TO may come out just above it.
// This count tells that position from one truly beyond TO. A quotient beyond
// the four-byte range is clamped by the conversion, lies far from the count
// it gives and so ends nowhere: the summed positions alone end such a
// listing, as they always did.
std::int64_t steps_to_end(double from, double to, double by) {
  const double q = (to - from) / by;
  const std::int32_t n = nint_i4(q);
  return n >= 0 && std::fabs(q - n) <= STEP_MARGIN ? n : -1;
}

// The value at fractional array index XI of the loaded points.
float value_at(std::span<const float> a, double xi, std::int32_t icomp) {
  if (icomp == listing::COMP_RE || icomp == listing::COMP_IM) return ITPR(a, xi, 0);
  const std::complex<float> z = CITPR(a, xi, 0);
  const std::array<float, 2> pair = {z.real(), z.imag()};
  return icomp == listing::COMP_AM ? CMAG(pair) : CPHASE(pair);
}

// Loads and lists the scan whose header has just been read; false when the
// scan cannot be loaded (its data are then still unread).
bool list_scan(const SCNHDR& ihdr, std::int32_t curscn, const Range& answer, std::int32_t icomp) {
  double from = answer.from, to = answer.to, by = answer.by;
  double first, last;
  SPTRNG(ihdr, first, last);
  if (answer.from_unset) from = first;
  if (answer.to_unset) to = last;
  if (answer.by_unset) SPTSLP(ihdr, by);
  // A spacing of 0 or below (or a step that cannot move past the range's
  // wavenumbers) could not run the listing upward: the spectrum is refused.
  // Any other scan is left to the load, which says why it refuses it.
  const bool upward = by > 0.0 && advances(from, by) && advances(to, by);
  if (hw(ihdr, QQDKND) == DKND_SPT && !upward) return false;

  SCNHDR ahdr;
  std::int32_t ierr = 0;
  const std::int32_t drep = listing::COMPONENT_REP[static_cast<std::size_t>(icomp - 1)];
  GETSPT(listing::INPUT_UNIT, ihdr, data, ahdr, DTYP_R4, drep, from, to, ierr);
  if (ierr != 0) return false;

  double s, b;
  SPTLIN(ahdr, s, b);
  const bool inverted = hw(ahdr, QQDINV) == 1;
  const std::span<const float> loaded(data.data(), static_cast<std::size_t>(hw(ahdr, QQDSIZ)));

  // Every summed position up to TO is listed, and the one at the whole
  // number of steps that ends on TO even when rounding put it above TO.
  const std::int64_t end_step = steps_to_end(from, to, by);
  listing::PRTSCN(ihdr, curscn, icomp);
  std::int64_t k = 0;
  for (double w = from; w <= to || k == end_step; w += by, ++k) {
    float v = value_at(loaded, XTOIND(w, s, b), icomp);
    if (inverted) v = icomp == listing::COMP_PH ? -v : 1.0f / v;
    listing::PRTVAL(w, v);
  }
  listing::PRTEND();
  return true;
}

}  // namespace
}  // namespace wavelist

int main() {
  using namespace wavelist;
  listing::run_listing(TEXTS, listing::Variant::Wavelist, ask_range, list_scan);
}
