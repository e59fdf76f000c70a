// windows_test.cpp - the apodization windows, their cubic tables and the
// instrument line shapes, checked against the Kaiser-Bessel rule itself.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>
#include <limits>
#include <random>
#include <type_traits>

#include "scanlib/kernels/kernels.h"
#include "scanlib/spectral/kbtables.h"
#include "scanlib/spectral/windows.h"
#include "support/routes.h"

namespace scanlib {
namespace {

// The windows are handed to the window weighting APODR as they are.
static_assert(std::is_same_v<decltype(&APKB1), WindowFunction>);
static_assert(std::is_same_v<decltype(&APBOX), WindowFunction>);

using WindowFn = float (*)(float);

struct Kb {
  WindowFn window;
  WindowFn ils;
  double beta;   // the rule's parameter, as written in the code table
  double bound;  // largest error a table row may have on its interval
  float at_zero;  // window value at X = 0 (row 1's c0)
  float end;      // row 33: the value for 1 <= |X| < 33/32
  float ils_zero; // line shape at V = 0: the mean of the window
};

const Kb KB[5] = {
    {APKB1, ILSKB1, 4.499914, 3.4e-8, 1.0f, 0.057208735f, 0.5720874f},
    {APKB2, ILSKB2, 7.2839975, 6e-8, 0.99999994f, 0.004558417f, 0.45584163f},
    {APKB3, ILSKB3, 9.892699, 9e-8, 0.99999994f, 0.00039319f, 0.39318991f},
    {APKB4, ILSKB4, 12.42304, 1.3e-7, 0.9999999f, 3.51871e-05f, 0.35187083f},
    {APKB5, ILSKB5, 14.9079685, 1.8e-7, 0.9999998f, 3.2179e-06f, 0.3217937f},
};

double rule(double beta, double x) {
  const double s = std::sqrt(std::max(0.0, 1.0 - x * x));
  return std::cyl_bessel_i(0.0, beta * s) / std::cyl_bessel_i(0.0, beta);
}

double cubic(const KbRow& c, double t) {
  return ((double{c[3]} * t + c[2]) * t + c[1]) * t + c[0];
}

// Every row 1..32 of every table stays within its window's bound of the
// rule over its whole interval, and row 33 holds the end value.
TEST(KbTables, EveryRowFollowsTheRule) {
  for (int n = 0; n < 5; ++n) {
    const KbTable& tab = KBTABS[n];
    for (int k = 1; k <= 32; ++k) {
      double worst = 0.0;
      for (int i = 0; i <= 512; ++i) {
        const double t = i / 512.0;
        worst = std::max(worst, std::fabs(cubic(tab[k - 1], t) - rule(KB[n].beta, (k - 1 + t) / 32.0)));
      }
      EXPECT_LT(worst, KB[n].bound) << "window " << n + 1 << " row " << k;
    }
    const KbRow& last = tab[32];
    EXPECT_NEAR(last[0], rule(KB[n].beta, 1.0), KB[n].bound) << "window " << n + 1;
    EXPECT_EQ(last[0], KB[n].end);
    EXPECT_EQ(last[1], 0.0f);
    EXPECT_EQ(last[2], 0.0f);
    EXPECT_EQ(last[3], 0.0f);
  }
}

// Rows 1, 16, 32 of each table keep their fixed values exactly.
TEST(KbTables, FixedRowsAreKeptExactly) {
  struct Row { int n, k; KbRow c; };
  const Row rows[] = {
      {1, 1, {1.0f, 3.668e-07f, -0.0019361139f, 2.9367e-06f}},
      {1, 16, {0.63272023f, -0.04072574f, -0.000360245f, 5.3401e-05f}},
      {1, 32, {0.076462716f, -0.02041123f, 0.0011607809f, -3.5266e-06f}},
      {2, 1, {0.99999994f, 1.1747e-06f, -0.0033084794f, 9.4104e-06f}},
      {2, 16, {0.456086f, -0.05060869f, 0.0006937294f, 8.94743e-05f}},
      {2, 32, {0.009109696f, -0.0053720833f, 0.0008693937f, -4.85931e-05f}},
      {3, 1, {0.99999994f, 2.3474e-06f, -0.0045911055f, 1.88187e-05f}},
      {3, 16, {0.3361305f, -0.051886402f, 0.0018278507f, 7.95728e-05f}},
      {3, 32, {0.0012487225f, -0.0011451932f, 0.0003254876f, -3.58427e-05f}},
      {4, 1, {0.9999999f, 3.8671e-06f, -0.005835786f, 3.1023e-05f}},
      {4, 16, {0.25009978f, -0.04911951f, 0.0027601751f, 3.49923e-05f}},
      {4, 32, {0.0001834772f, -0.0002265614f, 9.34699e-05f, -1.52114e-05f}},
      {5, 1, {0.9999998f, 5.7242e-06f, -0.0070594004f, 4.59517e-05f}},
      {5, 16, {0.18710706f, -0.04446709f, 0.003414969f, -2.80502e-05f}},
      {5, 32, {2.80604e-05f, -4.32407e-05f, 2.33087e-05f, -4.9168e-06f}},
  };
  for (const Row& r : rows)
    for (int j = 0; j < 4; ++j)
      EXPECT_EQ(KBTABS[r.n - 1][r.k - 1][j], r.c[j]) << "window " << r.n << " row " << r.k << " c" << j;
}

TEST(KbWindows, CentreEdgeAndOutside) {
  for (int n = 0; n < 5; ++n) {
    const Kb& w = KB[n];
    SCOPED_TRACE(n + 1);
    EXPECT_EQ(w.window(0.0f), w.at_zero);
    EXPECT_EQ(w.window(-0.0f), w.at_zero);
    // From |X| = 1 up to just below 33/32 the end value stands.
    for (float x : {1.0f, 1.03f, 1.0312499f}) {
      EXPECT_EQ(w.window(x), w.end) << x;
      EXPECT_EQ(w.window(-x), w.end) << -x;
    }
    for (float x : {1.03125f, 1.5f, 1e30f, std::numeric_limits<float>::infinity()}) {
      EXPECT_EQ(w.window(x), 0.0f) << x;
      EXPECT_EQ(w.window(-x), 0.0f) << -x;
    }
    // The start of each row is that row's c0.
    for (int k = 1; k <= 32; ++k) EXPECT_EQ(w.window((k - 1) / 32.0f), KBTABS[n][k - 1][0]) << k;
    EXPECT_TRUE(std::isnan(w.window(std::numeric_limits<float>::quiet_NaN())));
  }
  const float x16 = 15.0f / 32.0f;
  EXPECT_EQ(APKB1(x16), 0.63272023f);
  EXPECT_NEAR(APKB1(x16), rule(4.499914, x16), 3.4e-8);
}

// At any X the window is the rule within the table's bound plus the final
// rounding to a single real, and symmetric.
TEST(KbWindows, FollowTheRuleAndAreSymmetric) {
  std::mt19937 gen(7);
  std::uniform_real_distribution<float> pos(0.0f, 1.0f);
  for (int n = 0; n < 5; ++n) {
    for (int i = 0; i < 20000; ++i) {
      const float x = pos(gen);
      const float w = KB[n].window(x);
      ASSERT_EQ(KB[n].window(-x), w) << x;
      const double r = rule(KB[n].beta, x);
      ASSERT_NEAR(w, r, KB[n].bound + 0.5 * std::ldexp(1.0, std::ilogb(r) - 23))
          << "window " << n + 1 << " x " << x;
    }
  }
}

TEST(BoxWindow, OneInsideZeroOutside) {
  struct Case { float x, w; };
  const Case cases[] = {{0.0f, 1.0f}, {0.5f, 1.0f}, {1.0f, 1.0f}, {-1.0f, 1.0f},
                        {1.0000001f, 0.0f}, {-1.0000001f, 0.0f}, {1.03f, 0.0f},
                        {std::numeric_limits<float>::infinity(), 0.0f}};
  for (const Case& c : cases) EXPECT_EQ(APBOX(c.x), c.w) << c.x;
}

// sin(x)/x of the boxcar at its landmarks.
TEST(LineShapes, Boxcar) {
  EXPECT_EQ(ILSBOX(0.0f), 1.0f);
  EXPECT_EQ(ILSBOX(0.5f), 0.63661975f);
  EXPECT_NEAR(ILSBOX(1.0f), 0.0, 1e-7);
  EXPECT_NEAR(ILSBOX(2.0f), 0.0, 1e-7);
  EXPECT_FLOAT_EQ(ILSBOX(-0.5f), 0.63661975f);
  EXPECT_FLOAT_EQ(ILSBOX(1.5f), static_cast<float>(-2.0 / (3.0 * M_PI)));
}

// Each Kaiser-Bessel line shape is half the cosine transform of its window
// over [-1, 1]; at V = 0 that is the window's mean.
TEST(LineShapes, KaiserBesselAreHalfTheWindowTransform) {
  for (int n = 0; n < 5; ++n) {
    SCOPED_TRACE(n + 1);
    EXPECT_EQ(KB[n].ils(0.0f), KB[n].ils_zero);
    for (float v : {0.0f, 0.25f, 0.5f, 1.0f, 1.4f, 2.0f, 3.7f, 6.0f}) {
      // Simpson's rule over [0, 1] of W(X) cos(pi v X) (the half-range
      // integral of an even function is half the full one).
      const int m = 2000;
      double sum = 0.0;
      for (int i = 0; i <= m; ++i) {
        const double x = static_cast<double>(i) / m;
        const double f = rule(KB[n].beta, x) * std::cos(M_PI * v * x);
        sum += f * (i == 0 || i == m ? 1 : (i % 2 ? 4 : 2));
      }
      const double expect = sum / (3.0 * m);
      EXPECT_NEAR(KB[n].ils(v), expect, 2e-6) << v;
      EXPECT_EQ(KB[n].ils(-v), KB[n].ils(v)) << v;
    }
  }
}

TEST(Sinhc, BranchesAndTheirJoin) {
  EXPECT_EQ(SINHC(0.0f), 1.0f);
  // Within +-1e-5 (both ends included) the two-term series.
  EXPECT_EQ(SINHC(1e-5f), static_cast<float>(1.0 + double{1e-5f} * double{0.16666667f}));
  EXPECT_EQ(SINHC(-1e-5f), static_cast<float>(1.0 - double{1e-5f} * double{0.16666667f}));
  // Just outside, the hyperbolic and trigonometric forms agree with it to
  // the rounding of a single real.
  EXPECT_NEAR(SINHC(2e-5f), 1.0 + 2e-5 / 6.0, 6e-8);
  EXPECT_NEAR(SINHC(-2e-5f), 1.0 - 2e-5 / 6.0, 6e-8);
  struct Case { float z; double expect; };
  const Case cases[] = {{4.0f, std::sinh(2.0) / 2.0}, {100.0f, std::sinh(10.0) / 10.0},
                        {-4.0f, std::sin(2.0) / 2.0}, {-100.0f, std::sin(10.0) / 10.0}};
  for (const Case& c : cases) EXPECT_FLOAT_EQ(SINHC(c.z), static_cast<float>(c.expect)) << c.z;
}


// ---- many at once ----

using ShapeFn = float (*)(float);
constexpr ShapeFn SHAPES[6] = {ILSBOX, ILSKB1, ILSKB2, ILSKB3, ILSKB4, ILSKB5};

bool same_bits(float a, float b) {
  if (std::isnan(a) && std::isnan(b)) return true;
  return std::memcmp(&a, &b, sizeof a) == 0;
}

// Offsets over the line window of the synthetic spectra (out to the tenth
// zero, about 11 resolutions), densely, plus the kernels' branch edges.
std::vector<float> offsets() {
  std::vector<float> v;
  for (int i = -120000; i <= 120000; ++i) v.push_back(static_cast<float>(i) * 1e-4f);
  for (float x : {1e-30f, 3e-4f, 1.0f, 100.0f, 1e10f, std::numeric_limits<float>::infinity(),
                  std::numeric_limits<float>::quiet_NaN()})
    v.push_back(x);
  return v;
}

class ManyRoute : public support::RouteTest {};
INSTANTIATE_TEST_SUITE_P(Routes, ManyRoute, ::testing::ValuesIn(support::ALL_ROUTES), support::route_name);

// On every route the many-at-once forms give the bits of one at a time.
TEST_P(ManyRoute, SameBitsAsOneAtATime) {
  const std::vector<float> v = offsets();
  std::vector<float> out(v.size());
  for (std::int32_t code = -1; code <= 6; ++code) {
    line_shapes(code, v, out);
    for (std::size_t i = 0; i < v.size(); ++i) {
      const float want = code >= 0 && code <= 5 ? SHAPES[code](v[i]) : 0.0f;
      ASSERT_TRUE(same_bits(out[i], want)) << "code " << code << " at " << v[i];
    }
  }
  std::vector<float> z;
  for (float e : {1e-5f, 2e-5f}) {
    for (float x : {e, -e, std::nextafter(e, 0.0f), std::nextafter(e, 1.0f), -std::nextafter(e, 1.0f)}) z.push_back(x);
  }
  for (int i = -3000; i <= 3000; ++i) z.push_back(static_cast<float>(i) * 0.37f);
  z.push_back(std::numeric_limits<float>::quiet_NaN());
  z.push_back(-std::numeric_limits<float>::infinity());
  std::vector<float> zo = z;
  sinhc_many(zo, zo);  // in place
  for (std::size_t i = 0; i < z.size(); ++i) ASSERT_TRUE(same_bits(zo[i], SINHC(z[i]))) << z[i];
}

// The line shapes as written down, with the platform's sine and hyperbolic
// sine.
float platform_sinhc(float z) {
  const double zd = z;
  if (z > 1e-5f) {
    const double s = static_cast<float>(std::sqrt(zd));
    return static_cast<float>(std::sinh(s) / s);
  }
  if (z < -1e-5f) {
    const double s = std::sqrt(-zd);
    return static_cast<float>(std::sin(s) / s);
  }
  return static_cast<float>(1.0 + zd * static_cast<double>(0.16666667f));
}
float platform_shape(int code, float v) {
  const double x = static_cast<double>(3.1415927f) * static_cast<double>(v);
  if (code == 0) return platform_sinhc(static_cast<float>(-(x * x)));
  const double beta = KB_BETA[code - 1];
  return static_cast<float>(static_cast<double>(platform_sinhc(static_cast<float>((beta - x) * (beta + x)))) *
                            static_cast<double>(KB_ILSF[code - 1]));
}

// The library's sine and hyperbolic sine are within one ulp of double, as
// are the platform's; each shape is rounded to a single real from a double
// quotient, so the two can differ only where that quotient lies within
// about 2^-29 of a single's rounding boundary, and then by one single-real
// ulp. On these 240,000 offsets per shape no value differs.
TEST(LineShapes, SameAsWithThePlatformSineAndHyperbolicSine) {
  const std::vector<float> v = offsets();
  long mismatches = 0;
  for (int code = 0; code <= 5; ++code) {
    for (float x : v) {
      const float got = SHAPES[code](x), want = platform_shape(code, x);
      if (same_bits(got, want)) continue;
      ++mismatches;
      ASSERT_EQ(std::nextafter(want, got), got) << "code " << code << " at " << x << ": more than one ulp";
    }
  }
  EXPECT_EQ(mismatches, 0);
}

}  // namespace
}  // namespace scanlib
