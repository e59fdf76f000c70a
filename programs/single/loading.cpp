// loading.cpp - the single-spectrum programs' shared file and loading pieces.
#include "programs/single/loading.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "scanlib/dialog/textio.h"
#include "scanlib/scanfile/hdrfields.h"
#include "scanlib/scanfile/scanio.h"

namespace single {

std::size_t loaded_values(const scanlib::SCNHDR& ahdr, std::size_t capacity) {
  const std::int32_t n = scanlib::hw(ahdr, scanlib::QQDSIZ);
  // A header count below 1 gives 0 instead of a huge size_t from the cast; any other count is
  // clipped to CAPACITY, e.g. 70000 against 65536 gives 65536.
  return n < 1 ? 0 : std::min(static_cast<std::size_t>(n), capacity);
}

std::int32_t real_rep(const scanlib::SCNHDR& fhdr) {
  const std::int32_t rep = scanlib::hw(fhdr, scanlib::QQDREP);
  // Only the complex representation is replaced, so the load gives one float per point; every
  // other representation passes unchanged.
  return rep == scanlib::DREP_CMPLX ? scanlib::DREP_REAL : rep;
}

double rounding_margin(const scanlib::SCNHDR& hdr, const scanlib::SCNHDR& hdrq, double w1,
                       double w2) {
  constexpr double MILLIONTH = 1e-6;
  constexpr double ULPS = 32.0 * std::numeric_limits<double>::epsilon();
  double s = 0.0;
  double sq = 0.0;
  scanlib::SPTSLP(hdr, s);
  scanlib::SPTSLP(hdrq, sq);
  // The spacings may be signed, so the finer grid is the one with the smaller magnitude.
  const double finer = std::min(std::fabs(s), std::fabs(sq));
  const double larger = std::max(std::fabs(w1), std::fabs(w2));
  // Example: spacings 0.01 and 0.02 with ends near 2000 give 1e-8 against about 1.4e-11, so the
  // millionth of a point wins.
  return std::max(MILLIONTH * finer, ULPS * larger);
}

// The exact test accepts equal infinities, whose difference would be not a number.
bool same_end(double a, double b, double margin) { return a == b || std::fabs(a - b) <= margin; }

void store_loaded(std::int32_t unit, scanlib::SCNHDR& fhdr, scanlib::DataView arr,
                  const scanlib::SCNHDR& ahdr, std::int32_t& ierr) {
  using scanlib::hw;
  double w1 = 0.0;
  double w2 = 0.0;
  scanlib::SPTRNG(ahdr, w1, w2);
  scanlib::PUTSPT(unit, fhdr, arr, ahdr, hw(ahdr, scanlib::QQDTYP), hw(ahdr, scanlib::QQDREP), w1,
                  w2, ierr);
}

void open_text(std::int32_t unit, std::string_view name, bool create_new) {
  const int ios = scanlib::open_unit(unit, name, scanlib::FileKind::Text, create_new);
  // A nonzero status goes to io_fail_status with the verb "OPEN".
  if (ios != 0) scanlib::io_fail_status(unit, ios, "OPEN");
}

}  // namespace single
