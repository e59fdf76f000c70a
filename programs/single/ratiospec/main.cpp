// ratiospec - divides one spectrum scan (the model) by another (the divisor),
// the divisor interpolated at the model's wavenumbers, and writes the
// quotient as the one scan of a new scan file on the model's grid.
//
// The operator may narrow the wavenumber range; otherwise the model's whole
// usable range is taken. The divisor's usable range must cover it, at any
// point spacing, and the divisor must reach the model's usable points
// nearest the ends, which an end off the grid can put outside it. The
// quotient keeps every header field of the model (gains and units included)
// and is written as single reals over the range and its guard points. Every
// usable point is divided by the divisor at its wavenumber, the guard points
// by the divisor's first loaded value. The answers are not checked. All
// three files are opened after the dialogue and the output is created
// before the scans are read, so a later fatal fault leaves it empty.
#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

#include "programs/single/loading.h"
#include "programs/single/owndialog.h"
#include "scanlib/dialog/dialog.h"
#include "scanlib/dialog/textio.h"
#include "scanlib/scanfile/hdrfields.h"
#include "scanlib/scanfile/header.h"
#include "scanlib/scanfile/scanio.h"
#include "scanlib/spectral/interp.h"
#include "scanlib/spectral/value.h"

namespace ratiospec {
namespace {

constexpr std::int32_t MODEL_UNIT = 1;
constexpr std::int32_t DIVISOR_UNIT = 2;
constexpr std::int32_t OUTPUT_UNIT = 3;

constexpr std::string_view ASK_RANGE = "$Do you wish to set the wavenumber range [Y/N] >";
constexpr std::string_view ASK_FROM_TO = "$Do slide wavenumbers from,to:";
constexpr std::string_view ASK_MODEL = " INPUT FIRST (MODEL) FILE  : ";
constexpr std::string_view ASK_FRAME = " ENTER THE FRAME TO GET    : ";
constexpr std::string_view ASK_DIVISOR = " INPUT FILE TO DIVIDE BY : ";
constexpr std::string_view ASK_OUTPUT = " OUTPUT FILENAME = ";

constexpr std::string_view MSG_OPEN_MODEL = " ERROR OPENING MODEL FILE";
constexpr std::string_view MSG_OPEN_DIVISOR = " ERROR OPENING QUOTIENT FILE";
constexpr std::string_view MSG_OPEN_OUTPUT = " ERROR OPENING OUTPUT FILE";
constexpr std::string_view MSG_MODEL_HEADER = " ERROR READING MODEL FILE";
constexpr std::string_view MSG_DIVISOR_HEADER = " ERROR READING QUOTIENT FILE";
constexpr std::string_view MSG_NOT_COVERED_1 = " Wavenumber range of multiplying file is not the";
constexpr std::string_view MSG_NOT_COVERED_2 = " same as model.";
constexpr std::string_view MSG_MUST_EXIT = " MUST EXIT";
constexpr std::string_view MSG_MODEL_LOAD = " ERROR READING MODEL SPECTRUM";
constexpr std::string_view MSG_DIVISOR_LOAD = " ERROR READING QUOTIENT SPECTRUM";
constexpr std::string_view MSG_STORE = " ERROR ON WRITE TO OUTPUT FILE";

// The two data arrays: 65536 single reals each, zero at start. The model
// array receives the quotient in place.
constexpr std::size_t DATA_SIZE = 65536;
std::array<float, DATA_SIZE> model{};
std::array<float, DATA_SIZE> divisor{};

// Wavenumber of point I of the array with header AHDR, worked out as the
// division works it out.
double point_at(const scanlib::SCNHDR& ahdr, std::int64_t i) {
  double s = 0.0;
  double b = 0.0;
  scanlib::SPTLIN(ahdr, s, b);
  return static_cast<double>(i) * s + b;
}

// Whether the loaded divisor (array header DAHDR) gives its interpolated
// value at wavenumber X from the points it holds: on one of its points that
// point alone, elsewhere the sixteen around X.
bool divisor_reaches(const scanlib::SCNHDR& dahdr, double x) {
  double s = 0.0;
  double b = 0.0;
  scanlib::SPTLIN(dahdr, s, b);
  return scanlib::value_inside(single::loaded_values(dahdr, DATA_SIZE), scanlib::XTOIND(x, s, b));
}

// The divisor does not cover what the model needs: fatal, the run stops.
void not_covered() {
  scanlib::write_list(scanlib::CONSOLE_OUT, MSG_NOT_COVERED_1);
  scanlib::write_list(scanlib::CONSOLE_OUT, MSG_NOT_COVERED_2);
  scanlib::ERRSTP(1, MSG_MUST_EXIT);
}

// Divides every loaded model point by the divisor. The usable points (all
// but the 8 guard points at each end of the loaded array) take the divisor
// interpolated at their wavenumber: a value that is not above 0 (0,
// negative or not a number) makes the point 0. The guard points are
// divided by the divisor's first loaded value when that is above 0, and
// keep the model's value otherwise. A complex model point is a (real,
// imaginary) pair, and both parts take the same divisor.
void divide(const scanlib::SCNHDR& mahdr, const scanlib::SCNHDR& dahdr) {
  using scanlib::hw;
  double s = 0.0;
  double b = 0.0;
  scanlib::SPTLIN(mahdr, s, b);
  const std::span<const float> d(divisor.data(), single::loaded_values(dahdr, DATA_SIZE));
  const float d1 = divisor[0];
  const std::int64_t per_point = hw(mahdr, scanlib::QQDREP) == scanlib::DREP_CMPLX ? 2 : 1;
  const std::int64_t len = hw(mahdr, scanlib::QQSLEN);
  const std::int64_t n =
      std::min<std::int64_t>(len, static_cast<std::int64_t>(single::loaded_values(mahdr, DATA_SIZE)) / per_point);
  for (std::int64_t i = 1; i <= n; ++i) {
    float* const point = &model[static_cast<std::size_t>((i - 1) * per_point)];
    if (i > scanlib::GUARD_POINTS && i <= len - scanlib::GUARD_POINTS) {
      const float v = scanlib::SPTVAL(dahdr, d, static_cast<double>(i) * s + b, 0);
      for (std::int64_t k = 0; k < per_point; ++k) point[k] = v > 0.0f ? point[k] / v : 0.0f;
    } else if (d1 > 0.0f) {
      for (std::int64_t k = 0; k < per_point; ++k) point[k] = point[k] / d1;
    }
  }
}

}  // namespace
}  // namespace ratiospec

int main() {
  using namespace scanlib;
  using namespace ratiospec;

  double from = 0.0;
  double to = 0.0;
  single::Name model_name;
  single::Name divisor_name;
  single::Name output_name;
  model_name.fill(' ');
  divisor_name.fill(' ');
  output_name.fill(' ');
  std::int32_t model_frame = 0;
  std::int32_t divisor_frame = 0;

  const bool whole_range = !single::read_range(ASK_RANGE, ASK_FROM_TO, from, to);
  single::ask(ASK_MODEL);
  single::read_name(model_name);
  single::ask(ASK_FRAME);
  single::read_numbers(model_frame);
  single::ask(ASK_DIVISOR);
  single::read_name(divisor_name);
  single::ask(ASK_FRAME);
  single::read_numbers(divisor_frame);
  single::ask(ASK_OUTPUT);
  single::read_name(output_name);

  std::int32_t ierr = 0;
  OPFINP(MODEL_UNIT, single::text(model_name), ierr);
  ERRSTP(ierr, MSG_OPEN_MODEL);
  OPFINP(DIVISOR_UNIT, single::text(divisor_name), ierr);
  ERRSTP(ierr, MSG_OPEN_DIVISOR);
  OPFOUT(OUTPUT_UNIT, single::text(output_name), ierr);
  ERRSTP(ierr, MSG_OPEN_OUTPUT);

  SCNHDR mhdr{};
  SCNHDR dhdr{};
  SCNHDR mahdr{};
  SCNHDR dahdr{};
  std::int32_t curscn = 1;
  std::int32_t ieof = 0;

  GETHDR(MODEL_UNIT, mhdr, curscn, model_frame, ierr, ieof);
  if (ierr != 0 || ieof != 0) ERRSTP(1, MSG_MODEL_HEADER);

  // The working range: the model's usable range, narrowed to the operator's.
  double s1 = 0.0;
  double s2 = 0.0;
  SPTRNG(mhdr, s1, s2);
  double w1 = s1;
  double w2 = s2;
  if (!whole_range) {
    w1 = s1 > from ? s1 : from;
    w2 = s2 < to ? s2 : to;
  }

  curscn = 1;
  GETHDR(DIVISOR_UNIT, dhdr, curscn, divisor_frame, ierr, ieof);
  if (ierr != 0 || ieof != 0) ERRSTP(1, MSG_DIVISOR_HEADER);

  // The divisor's usable range must contain the working range; ends that
  // differ by rounding only are the same wavenumber.
  double s1q = 0.0;
  double s2q = 0.0;
  SPTRNG(dhdr, s1q, s2q);
  const double w1q = s1q > w1 ? s1q : w1;
  const double w2q = s2q < w2 ? s2q : w2;
  const double margin = single::rounding_margin(mhdr, dhdr, w1, w2);
  if (!single::same_end(w1q, w1, margin) || !single::same_end(w2q, w2, margin)) not_covered();

  GETSPT(MODEL_UNIT, mhdr, model, mahdr, DTYP_R4, hw(mhdr, QQDREP), w1, w2, ierr);
  ERRSTP(ierr, MSG_MODEL_LOAD);

  // The model's usable points run from its point nearest W1 to its point
  // nearest W2. Off the grid, one of those may lie up to half a model point
  // outside the working range, and it takes the divisor at its wavenumber
  // like every usable point: the divisor is loaded out to it, within the
  // divisor's usable range, so that the load with its guard points stays
  // within the points the divisor stores. Past that range the point is
  // interpolated from the divisor's guard points, which must reach it.
  const std::int64_t len = hw(mahdr, QQSLEN);
  const bool usable = len > 2 * std::int64_t{GUARD_POINTS};
  const double u1 = point_at(mahdr, GUARD_POINTS + 1);
  const double u2 = point_at(mahdr, len - GUARD_POINTS);
  const bool below = usable && u1 < w1q - margin;
  const bool above = usable && u2 > w2q + margin;
  const double l1q = below ? std::max(u1, s1q) : w1q;
  const double l2q = above ? std::min(u2, s2q) : w2q;

  GETSPT(DIVISOR_UNIT, dhdr, divisor, dahdr, DTYP_R4, single::real_rep(dhdr), l1q, l2q, ierr);
  ERRSTP(ierr, MSG_DIVISOR_LOAD);
  if ((below && !divisor_reaches(dahdr, u1)) || (above && !divisor_reaches(dahdr, u2))) not_covered();

  divide(mahdr, dahdr);

  single::store_loaded(OUTPUT_UNIT, mhdr, model, mahdr, ierr);
  ERRSTP(ierr, MSG_STORE);

  stop_run(single::STOP_OK);
}
