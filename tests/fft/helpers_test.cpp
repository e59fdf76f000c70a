// helpers_test.cpp - phase correction, band reversal, guard mirroring and
// the phase weights of the transform program.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <type_traits>
#include <vector>

#include "programs/fourierx/fft.h"
#include "support/routes.h"
#include "scanlib/kernels/kernels.h"

namespace fourierx {
namespace {

// The phase weights are handed to the window weighting APODR as they are.
static_assert(std::is_same_v<decltype(&STEPWT), scanlib::WindowFunction>);
static_assert(std::is_same_v<decltype(&RAMPWT), scanlib::WindowFunction>);

struct Cplx {
  double re, im;
};
Cplx at(const std::vector<float>& a, int bin) { return {a[2 * bin], a[2 * bin + 1]}; }
// z * exp(-i phi)
Cplx derotated(Cplx z, double phi) {
  return {z.re * std::cos(phi) + z.im * std::sin(phi), z.im * std::cos(phi) - z.re * std::sin(phi)};
}

std::vector<float> random_spectrum(int bins, std::uint32_t seed) {
  std::mt19937 gen(seed);
  std::uniform_real_distribution<float> d(-2.0f, 2.0f);
  std::vector<float> v(2 * bins);
  for (float& x : v) x = d(gen);
  return v;
}

// A shorter phase spectrum: the phase is interpolated across each phase bin,
// from the previous phase bin's phase in equal steps.
TEST(Phcorr, ShorterPhaseIsInterpolated) {
  std::vector<float> spectrum0 = random_spectrum(5, 1);
  // Bin 0 is left alone, not rotated by 0: an infinity and a negative zero
  // survive.
  spectrum0[0] = std::numeric_limits<float>::infinity();
  spectrum0[1] = -0.0f;
  std::vector<float> spectrum = spectrum0;
  const std::vector<float> phz = {7.0f, 7.0f, 0.0f, 1.0f, -1.0f, 0.0f};  // bins 0..2
  PHCORR(spectrum, 8, phz, 4);
  for (int j = 1; j < 4; ++j) {
    const Cplx want = derotated(at(spectrum0, j), j * M_PI / 4.0);
    EXPECT_NEAR(spectrum[2 * j], want.re, 1e-6) << j;
    EXPECT_NEAR(spectrum[2 * j + 1], want.im, 1e-6) << j;
  }
  // Bin 0 and bin N/2 keep their values exactly; the phase of phase bin 0
  // is never used.
  for (int i : {0, 1, 8, 9}) EXPECT_EQ(spectrum[i], spectrum0[i]) << i;
  EXPECT_TRUE(std::signbit(spectrum[1]));
}

// The step between two phase bins takes the short way round: from 3.0 to
// -3.0 is a step of 2 pi - 6, not -6.
TEST(Phcorr, PhaseStepTakesTheShortWayRound) {
  const int n = 16, np = 4, r = n / np;
  const std::vector<float> spectrum0 = random_spectrum(n / 2 + 1, 2);
  std::vector<float> spectrum = spectrum0;
  const std::vector<float> phz = {1.0f, 0.0f, float(std::cos(3.0)), float(std::sin(3.0)),
                                  float(std::cos(-3.0)), float(std::sin(-3.0))};
  PHCORR(spectrum, n, phz, np);
  const double step1 = 3.0 / r, step2 = (2.0 * M_PI - 6.0) / r;
  for (int j = 1; j < n / 2; ++j) {
    const double phi = j < r ? j * step1 : 3.0 + (j - r) * step2;
    const Cplx want = derotated(at(spectrum0, j), phi);
    EXPECT_NEAR(spectrum[2 * j], want.re, 2e-6) << j;
    EXPECT_NEAR(spectrum[2 * j + 1], want.im, 2e-6) << j;
  }
  EXPECT_EQ(spectrum[n], spectrum0[n]);
  EXPECT_EQ(spectrum[n + 1], spectrum0[n + 1]);
}

// Equal sizes: each bin takes the phase of the same phase bin directly.
TEST(Phcorr, EqualSizesUseEachPhaseBin) {
  struct Case { float pr, pi, want_re, want_im; };
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const Case cases[] = {
      {0.0f, 2.0f, 0.0f, -1.0f},  {3.0f, 4.0f, 0.6f, -0.8f},   {0.0f, 0.0f, 1.0f, 0.0f},
      {nan, 1.0f, 1.0f, 0.0f},    {1.0f, nan, 1.0f, 0.0f},     {-5.0f, 0.0f, -1.0f, 0.0f},
      {1e-30f, 1e-30f, float(M_SQRT1_2), -float(M_SQRT1_2)}, {3e38f, 3e38f, float(M_SQRT1_2), -float(M_SQRT1_2)},
  };
  for (const Case& c : cases) {
    // N = 4: bins 0, 1, 2; only bin 1 is corrected.
    std::vector<float> spectrum = {5.0f, 6.0f, 1.0f, 0.0f, 7.0f, 8.0f};
    const std::vector<float> phz = {c.pr, c.pi, c.pr, c.pi, c.pr, c.pi};
    PHCORR(spectrum, 4, phz, 4);
    EXPECT_NEAR(spectrum[2], c.want_re, 1e-7) << c.pr << "," << c.pi;
    EXPECT_NEAR(spectrum[3], c.want_im, 1e-7) << c.pr << "," << c.pi;
    EXPECT_EQ(spectrum[0], 5.0f);
    EXPECT_EQ(spectrum[1], 6.0f);
    EXPECT_EQ(spectrum[4], 7.0f);
    EXPECT_EQ(spectrum[5], 8.0f);
  }
}

// A longer phase spectrum: spectrum bin j takes phase bin j * NP/N.
TEST(Phcorr, LongerPhaseTakesEveryQthBin) {
  const std::vector<float> spectrum0 = random_spectrum(5, 3);
  std::vector<float> spectrum = spectrum0;
  std::vector<float> phz(2 * 9, 0.0f);
  for (int k = 0; k <= 8; ++k) {
    phz[2 * k] = float(std::cos(0.1 * k + 0.05));
    phz[2 * k + 1] = float(std::sin(0.1 * k + 0.05));
  }
  PHCORR(spectrum, 8, phz, 16);
  for (int j = 1; j <= 3; ++j) {
    const Cplx want = derotated(at(spectrum0, j), 0.1 * (2 * j) + 0.05);
    EXPECT_NEAR(spectrum[2 * j], want.re, 1e-6) << j;
    EXPECT_NEAR(spectrum[2 * j + 1], want.im, 1e-6) << j;
  }
  for (int i : {0, 1, 8, 9}) EXPECT_EQ(spectrum[i], spectrum0[i]);
}

// The phase correction as written down, with the platform's cosine and
// sine of each angle.
void phcorr_with_platform_functions(std::vector<float>& spec, int n, const std::vector<float>& phz, int np) {
  const float pi = 3.1415927f, two_pi = 6.2831855f;
  const int r = n / np;
  float prev = 0.0f;
  for (int k = 1; k <= np / 2; ++k) {
    const float pr = phz[2 * k], pim = phz[2 * k + 1];
    const float phi = (pr == 0.0f && pim == 0.0f) ? 0.0f : float(std::atan2(double(pim), double(pr)));
    double d = double(phi) - double(prev);
    if (d > pi) d -= two_pi;
    else if (d < -pi) d += two_pi;
    const float step = float(d / r);
    double angle = prev;
    for (int bin = (k - 1) * r; bin < k * r; ++bin) {
      if (bin != 0) {
        const double zr = spec[2 * bin], zi = spec[2 * bin + 1], c = std::cos(angle), s = std::sin(angle);
        spec[2 * bin] = float(zr * c + zi * s);
        spec[2 * bin + 1] = float(zi * c - zr * s);
      }
      angle += step;
    }
    prev = phi;
  }
}

class PhcorrRoute : public support::RouteTest {};
INSTANTIATE_TEST_SUITE_P(Routes, PhcorrRoute, ::testing::ValuesIn(support::ALL_ROUTES), support::route_name);

// The rotation factors come from the library's vector sine and cosine, not
// the platform's: both are within one ulp of double, and each part of a bin
// is rounded to a single real from a double product, so the two can differ
// only where that double lies within about 2^-29 of its single's rounding
// boundary; then by one single-real ulp. On these spectra (the transform
// program's sizes, 65536 with 256 phase points, and smaller ones, with
// phases all round the circle) no stored value differs.
TEST_P(PhcorrRoute, SameStoredValuesAsWithThePlatformSineAndCosine) {
  struct Size { int n, np; };
  const Size sizes[] = {{65536, 256}, {65536, 2048}, {4096, 64}, {64, 2}, {8, 4}, {1024, 512}};
  long mismatches = 0;
  for (const Size& z : sizes) {
    std::vector<float> spec = random_spectrum(z.n / 2 + 1, z.n + z.np);
    std::vector<float> phz = random_spectrum(z.np / 2 + 1, z.np);
    std::vector<float> want = spec;
    PHCORR(spec, z.n, phz, z.np);
    phcorr_with_platform_functions(want, z.n, phz, z.np);
    for (std::size_t i = 0; i < spec.size(); ++i) {
      if (spec[i] == want[i]) continue;
      ++mismatches;
      ASSERT_EQ(std::nextafter(want[i], spec[i]), spec[i])
          << "n " << z.n << " np " << z.np << " position " << i << ": more than one single-real ulp";
    }
  }
  EXPECT_EQ(mismatches, 0);
}

// Reversal, the same for the three element types.
template <class T>
void check_reversal(void (*rev)(std::span<T>, std::int32_t, std::int32_t)) {
  struct Case { std::int32_t i, n; std::vector<int> order; };
  // Elements 1..6 hold (10e, -10e); the order after the call, by element.
  const Case cases[] = {
      {1, 4, {5, 4, 3, 2, 1, 6}},  // N even: element N/2 + 1 stays
      {2, 3, {1, 5, 4, 3, 2, 6}},  // N odd: the two middle ones swap
      {3, 0, {1, 2, 3, 4, 5, 6}},  // a single element
      {2, -2, {1, 2, 3, 4, 5, 6}},
      {1, 5, {6, 5, 4, 3, 2, 1}},
  };
  for (const Case& c : cases) {
    std::vector<T> a(12);
    for (int e = 1; e <= 6; ++e) {
      a[2 * e - 2] = T(10 * e);
      a[2 * e - 1] = T(-10 * e);
    }
    rev(a, c.i, c.n);
    for (int e = 1; e <= 6; ++e) {
      EXPECT_EQ(a[2 * e - 2], T(10 * c.order[e - 1])) << "I " << c.i << " N " << c.n << " element " << e;
      EXPECT_EQ(a[2 * e - 1], T(-10 * c.order[e - 1])) << "I " << c.i << " N " << c.n << " element " << e;
    }
  }
}

TEST(Crev, ReversesWholeElements) {
  check_reversal<std::int16_t>(CREVS);
  check_reversal<std::int32_t>(CREVI);
  check_reversal<float>(CREVR);
}

// The guard points of a spectrum: bins 0..NH in elements 9..NH+9, eight
// conjugate mirrors at each end.
TEST(Cmir, FillsTheGuardPointsOfASpectrum) {
  const int nh = 16;
  std::vector<float> a(2 * (nh + 17), -999.0f);
  for (int k = 0; k <= nh; ++k) {
    a[2 * (k + 8)] = float(k + 1);
    a[2 * (k + 8) + 1] = float(100 + k);
  }
  CMIRR(a, 9, nh, 8);
  for (int m = 1; m <= 8; ++m) {
    EXPECT_EQ(a[2 * (8 - m)], float(m + 1)) << m;          // element 9 - m = conj(bin m)
    EXPECT_EQ(a[2 * (8 - m) + 1], -float(100 + m)) << m;
    EXPECT_EQ(a[2 * (nh + 8 + m)], float(nh - m + 1)) << m;  // element 9 + NH + m = conj(bin NH - m)
    EXPECT_EQ(a[2 * (nh + 8 + m) + 1], -float(100 + nh - m)) << m;
  }
}

// With N < NG the mirrors beyond N read guard elements written earlier in
// the same loop.
TEST(Cmir, ShortSpanReadsItsOwnGuards) {
  std::vector<float> a(2 * 9, 0.0f);
  a[8] = 5.0f;  // element 5 = (5, 50)
  a[9] = 50.0f;
  a[10] = 6.0f;  // element 6 = (6, 60)
  a[11] = 60.0f;
  CMIRR(a, 5, 1, 3);
  const float want[9][2] = {{0, 0}, {6, -60}, {5, 50}, {6, -60}, {5, 50}, {6, 60}, {5, -50}, {6, 60}, {5, -50}};
  for (int e = 1; e <= 9; ++e) {
    EXPECT_EQ(a[2 * e - 2], want[e - 1][0]) << e;
    EXPECT_EQ(a[2 * e - 1], want[e - 1][1]) << e;
  }
}

TEST(Cmir, NothingForNoGuards) {
  for (std::int32_t ng : {0, -3}) {
    std::vector<float> a = {1, 2, 3, 4, 5, 6};
    CMIRR(a, 2, 1, ng);
    EXPECT_EQ(a, (std::vector<float>{1, 2, 3, 4, 5, 6}));
  }
}

// Integer conjugates wrap: the most negative value is its own negation.
// With N = 0, element I-1 mirrors element I+1 and then element I+1 mirrors
// element I-1 back.
TEST(Cmir, IntegerNegationWraps) {
  std::vector<std::int16_t> s = {0, 0, 1, 1, 7, -32768};
  CMIRS(s, 2, 0, 1);
  EXPECT_EQ(s, (std::vector<std::int16_t>{7, -32768, 1, 1, 7, -32768}));
  std::vector<std::int16_t> s2 = {0, 0, 1, 1, 7, 32767};
  CMIRS(s2, 2, 0, 1);
  EXPECT_EQ(s2, (std::vector<std::int16_t>{7, -32767, 1, 1, 7, 32767}));
  const std::int32_t lo = std::numeric_limits<std::int32_t>::min();
  std::vector<std::int32_t> i = {0, 0, 1, 1, 9, lo};
  CMIRI(i, 2, 0, 1);
  EXPECT_EQ(i, (std::vector<std::int32_t>{9, lo, 1, 1, 9, lo}));
  std::vector<std::int32_t> i2 = {0, 0, 1, 1, 9, -5};
  CMIRI(i2, 2, 0, 1);
  EXPECT_EQ(i2, (std::vector<std::int32_t>{9, 5, 1, 1, 9, -5}));
}

TEST(PhaseWeights, StepAndRamp) {
  struct Case { float x, step, ramp; };
  const float inf = std::numeric_limits<float>::infinity();
  const Case cases[] = {
      {-inf, 0.0f, 0.0f},        {-1.0000001f, 0.0f, 0.0f}, {-1.0f, 1.0f, 0.0f},  {-0.75f, 1.0f, 0.25f},
      {0.0f, 1.0f, 1.0f},        {0.5f, 1.0f, 1.5f},        {1.0f, 1.0f, 2.0f},    {1.0000001f, 2.0f, 2.0f},
      {inf, 2.0f, 2.0f},         {std::numeric_limits<float>::quiet_NaN(), 2.0f, 2.0f},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(STEPWT(c.x), c.step) << c.x;
    EXPECT_EQ(RAMPWT(c.x), c.ramp) << c.x;
  }
}

TEST(HelpersDeathTest, OutsideTheArrayStops) {
  std::vector<float> a(12);
  std::vector<float> phz(4);
  EXPECT_DEATH(CREVR(a, 4, 3), "CREVR");
  EXPECT_DEATH(CMIRR(a, 3, 1, 3), "CMIRR");
  EXPECT_DEATH(CMIRR(a, 2, 4, 2), "CMIRR");
  EXPECT_DEATH(PHCORR(a, 8, phz, 4), "PHCORR");  // phase bins 0..2 need 6 reals
  EXPECT_DEATH(PHCORR(a, 16, a, 16), "PHCORR");  // spectrum bins up to 7 need 16
}

}  // namespace
}  // namespace fourierx
