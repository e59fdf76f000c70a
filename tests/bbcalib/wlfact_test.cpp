// wlfact_test.cpp - bbcalib's wavelength factor: which table rows the
// interpolation takes, exact values at tabulated wavelengths, the order
// dropping at the table's ends, and the generic table interpolation's
// orders and limits.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <limits>
#include <span>
#include <vector>

#include "programs/single/bbcalib/wlfact.h"

namespace {

using bbcalib::TBLINT;
using bbcalib::WLFACT;

// The Lagrange polynomial through rows FIRST..LAST of a table, in double
// precision: the reference for the single-real interpolation.
double lagrange(std::span<const float> xa, std::span<const float> ya, int first, int last, double x) {
  double sum = 0.0;
  for (int j = first; j <= last; ++j) {
    double term = ya[j - 1];
    for (int i = first; i <= last; ++i) {
      if (i != j) term *= (x - xa[i - 1]) / (static_cast<double>(xa[j - 1]) - xa[i - 1]);
    }
    sum += term;
  }
  return sum;
}

double table_lagrange(int first, int last, double x) {
  return lagrange(bbcalib::WLTAB_WAVELENGTH, bbcalib::WLTAB_FACTOR, first, last, x);
}

// Each tabulated wavelength gives its factor exactly, whether the bisection
// lands on it or the interpolation meets it among its points.
TEST(BbcalibWavelengthFactor, TabulatedWavelengthsAreExact) {
  for (int row = 1; row <= bbcalib::WLTAB_ROWS; ++row) {
    const float l = bbcalib::WLTAB_WAVELENGTH[row - 1];
    float y = -1.0f;
    TBLINT(3, l, y, bbcalib::WLTAB_WAVELENGTH, bbcalib::WLTAB_FACTOR, bbcalib::WLTAB_ROWS);
    EXPECT_EQ(y, bbcalib::WLTAB_FACTOR[row - 1]) << "row " << row;
    // The same through the wavenumber: 1e7/700 cm^-1 is 700 nm.
    EXPECT_EQ(WLFACT(1.0e7 / l), bbcalib::WLTAB_FACTOR[row - 1]) << "row " << row;
  }
}

// The four rows of the cubic: those around the wavelength, the extra row on
// the side of the nearer bracket end (a tie counts as nearer to the upper
// end); at the ends the order drops instead of the points moving inward.
// Each row also names a choice the interpolation must not make; where the
// two differ by more than the tolerance, the test tells them apart.
TEST(BbcalibWavelengthFactor, RowsAroundTheWavelength) {
  struct Row {
    const char* what;
    double wavelength;
    int first, last;        // the rows used
    int wrong_first, wrong_last;
  };
  const Row rows[] = {
      {.what = "750 nm, equidistant from 700 and 800: rows 2 to 5", .wavelength = 750.0, .first = 2,
       .last = 5, .wrong_first = 1, .wrong_last = 4},
      {.what = "740 nm, nearer to 700: rows 1 to 4", .wavelength = 740.0, .first = 1, .last = 4,
       .wrong_first = 2, .wrong_last = 5},
      {.what = "1450 nm, a tie: rows 9 to 12", .wavelength = 1450.0, .first = 9, .last = 12, .wrong_first = 8,
       .wrong_last = 11},
      {.what = "1440 nm, nearer to 1400: rows 8 to 11", .wavelength = 1440.0, .first = 8, .last = 11,
       .wrong_first = 9, .wrong_last = 12},
      {.what = "1650 nm: rows 11 to 14", .wavelength = 1650.0, .first = 11, .last = 14, .wrong_first = 10,
       .wrong_last = 13},
      {.what = "690 nm, a tie in the first bracket: rows 1 to 4", .wavelength = 690.0, .first = 1, .last = 4,
       .wrong_first = 1, .wrong_last = 3},
      {.what = "685 nm, nearer to the first row: rows 1 to 3", .wavelength = 685.0, .first = 1, .last = 3,
       .wrong_first = 1, .wrong_last = 4},
      {.what = "below the table: a quadratic through rows 1 to 3", .wavelength = 600.0, .first = 1, .last = 3,
       .wrong_first = 1, .wrong_last = 4},
      {.what = "2430 nm: rows 18 to 20, the fourth clipped", .wavelength = 2430.0, .first = 18, .last = 20,
       .wrong_first = 19, .wrong_last = 20},
      {.what = "2450 nm, a tie in the last bracket: rows 19 and 20", .wavelength = 2450.0, .first = 19,
       .last = 20, .wrong_first = 18, .wrong_last = 20},
      {.what = "above the table: a straight line through rows 19 and 20", .wavelength = 3000.0, .first = 19,
       .last = 20, .wrong_first = 18, .wrong_last = 20},
  };
  constexpr double TOL = 5e-7;
  for (const Row& r : rows) {
    SCOPED_TRACE(r.what);
    const double good = table_lagrange(r.first, r.last, r.wavelength);
    const double bad = table_lagrange(r.wrong_first, r.wrong_last, r.wavelength);
    const float y = WLFACT(1.0e7 / r.wavelength);
    EXPECT_NEAR(y, good, TOL);
    if (std::fabs(good - bad) > 4 * TOL) {
      EXPECT_GT(std::fabs(y - bad), 2 * TOL);
    }
  }
}

// A not-a-number wavelength compares with nothing: the bisection takes the
// middle row at once.
TEST(BbcalibWavelengthFactor, NotANumberTakesTheMiddleRow) {
  EXPECT_EQ(WLFACT(std::numeric_limits<double>::quiet_NaN()), bbcalib::WLTAB_FACTOR[10]);
}

// The generic interpolation on a small table of a known polynomial: every
// order reproduces it where it has enough points, the even orders centre on
// the upper bracket end, and order 1 and the clipped ends extrapolate with
// the points they have.
TEST(BbcalibTableInterpolation, OrdersAndLimits) {
  // y = x^2 on x = 1..6 (a quadratic: orders 2 and up reproduce it).
  const std::array<float, 6> xa = {1, 2, 3, 4, 5, 6};
  const std::array<float, 6> ya = {1, 4, 9, 16, 25, 36};
  struct Row {
    const char* what;
    std::int32_t k;
    float x;
    std::int32_t n;
    double expected;
  };
  const Row rows[] = {
      {"order 1 between two rows: the chord", 1, 2.25f, 6, 4.0 + 0.25 * 5.0},
      {"order 1 nearer to the lower row: the same chord", 1, 2.75f, 6, 4.0 + 0.75 * 5.0},
      {"order 1 below the table: the first chord", 1, 0.0f, 6, 1.0 - 3.0},
      {"order 1 above the table: the last chord", 1, 7.0f, 6, 36.0 + 11.0},
      {"order 2 inside: the quadratic itself", 2, 3.3f, 6, 3.3 * 3.3},
      {"order 3 inside: the quadratic itself", 3, 4.6f, 6, 4.6 * 4.6},
      {"order 2 beyond the end: rows 5 and 6 only", 2, 6.5f, 6, 36.0 + 0.5 * 11.0},
      {"order 9 is capped by the table: order 5", 9, 3.7f, 6, 3.7 * 3.7},
      {"order 0 takes the upper bracket row", 0, 3.2f, 6, 16.0},
      {"N beyond what the table holds is cut to it", 1, 5.5f, 99, 25.0 + 0.5 * 11.0},
      {"a table of one row gives that row", 3, 4.2f, 1, 1.0},
      {"an empty table gives 0", 3, 4.2f, 0, 0.0},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.what);
    float y = -99.0f;
    TBLINT(r.k, r.x, y, xa, ya, r.n);
    EXPECT_NEAR(y, r.expected, 2e-5 * std::fmax(1.0, std::fabs(r.expected)));
  }
}

// The unused polynomial: its coefficient set switches above B = 2200.
TEST(BbcalibPolynomial, CoefficientSetBySwitch) {
  const float x = 1000.0f;
  const double low = 0.03753804 + 3.524e-05 * 1e3 + 2.146654e-09 * 1e6 - 3.12031e-13 * 1e9 + 8.678796e-18 * 1e12;
  const double high = 0.0528044 + 3.456996e-05 * 1e3 + 1.777868e-09 * 1e6 - 2.72499e-13 * 1e9 + 7.906254e-18 * 1e12;
  EXPECT_NEAR(bbcalib::PLYEVL(x, 2200.0f), low, 1e-7);
  EXPECT_NEAR(bbcalib::PLYEVL(x, 2200.5f), high, 1e-7);
  EXPECT_NEAR(bbcalib::PLYEVL(x, std::numeric_limits<float>::quiet_NaN()), low, 1e-7);
}

}  // namespace
