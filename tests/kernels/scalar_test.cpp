// The scalar numeric routines: ceiling and floor, logarithms, exponents,
// halving counts, sinc and its derivatives, complex magnitude and phase, and
// the distance to the nearest multiple.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

#include "scanlib/kernels/scalar.h"

using namespace scanlib;

namespace {
constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();
}  // namespace

TEST(Scalar, CeilingAndFloor) {
  struct Row {
    double x;
    std::int32_t ceil, floor;
  };
  const std::vector<Row> rows = {
      {2.0, 2, 2},       {2.5, 3, 2},     {-0.5, 0, -1},     {-2.5, -2, -3},
      {0.0, 0, 0},       {-0.0, 0, 0},    {0.25, 1, 0},      {-2.0, -2, -2},
      {1e-30, 1, 0},     {-1e-30, 0, -1}, {1048575.5, 1048576, 1048575},
      // beyond the four-byte range, and not a number: the defined results
      {3e9, kMax, kMax}, {-3e9, kMin, kMin}, {kInf, kMax, kMax}, {-kInf, kMin, kMin},
      {kNaN, 0, 0},
  };
  for (const Row& r : rows) {
    EXPECT_EQ(ICEILD(r.x), r.ceil) << "ICEILD " << r.x;
    EXPECT_EQ(IFLORD(r.x), r.floor) << "IFLORD " << r.x;
    EXPECT_EQ(ICEILR(static_cast<float>(r.x)), r.ceil) << "ICEILR " << r.x;
    EXPECT_EQ(IFLORR(static_cast<float>(r.x)), r.floor) << "IFLORR " << r.x;
  }
}

// At the ends of the range the step past the truncated value must neither
// overflow nor lose the limit itself.
TEST(Scalar, CeilingAndFloorAtTheLimits) {
  EXPECT_EQ(ICEILD(2147483646.5), kMax);
  EXPECT_EQ(ICEILD(2147483647.0), kMax);
  EXPECT_EQ(ICEILD(2147483647.5), kMax);
  EXPECT_EQ(IFLORD(2147483647.5), kMax);
  EXPECT_EQ(IFLORD(-2147483647.5), kMin);
  EXPECT_EQ(IFLORD(-2147483648.0), kMin);
  EXPECT_EQ(IFLORD(-2147483648.5), kMin);
  EXPECT_EQ(ICEILD(-2147483648.5), kMin);
  EXPECT_EQ(ICEILR(2147483520.0f), 2147483520);
  EXPECT_EQ(IFLORR(-2147483648.0f), kMin);
}

TEST(Scalar, BaseTwoLogarithms) {
  // ln 2 rounded to a single real is the divisor of LOG2D
  EXPECT_NEAR(LOG2D(8.0), 2.9999999918, 1e-10);
  EXPECT_NE(LOG2D(8.0), 3.0);
  EXPECT_EQ(LOG2D(1.0), 0.0);
  EXPECT_TRUE(std::isnan(LOG2D(-1.0)));
  EXPECT_TRUE(std::isinf(LOG2D(0.0)));
  struct Row {
    float x, want;
  };
  const std::vector<Row> rows = {
      {8.0f, 3.0f}, {1.0f, 0.0f}, {0.5f, -1.0f}, {1024.0f, 10.0f}, {0x1p-140f, -140.0f},
      {3.0f, 1.5849625f}, {10.0f, 3.321928f},
  };
  for (const Row& r : rows) EXPECT_EQ(LOG2R(r.x), r.want) << "LOG2R " << r.x;
  EXPECT_TRUE(std::isnan(LOG2R(-2.0f)));
  EXPECT_TRUE(std::isinf(LOG2R(0.0f)));
}

TEST(Scalar, PowerOfTwoExponent) {
  struct Row {
    double x;
    std::int32_t want;
  };
  const std::vector<Row> rows = {
      {1.0, 1},     {0.5, 0},       {0.3, -1},     {32768, 16},    {-3.0, 2},   {0.0, 0},
      {-0.0, 0},    {0.9999999, 0}, {1.0000001, 1}, {2147483648.0, 32},
      {std::numeric_limits<double>::max(), 1024},
      {std::numeric_limits<double>::min(), -1021},
      {std::numeric_limits<double>::denorm_min(), -1073},
      {kNaN, 0},    {kInf, IEXP_INFINITE}, {-kInf, IEXP_INFINITE},
  };
  for (const Row& r : rows) {
    std::int32_t ie = -999;
    IEXPD(r.x, ie);
    EXPECT_EQ(ie, r.want) << "IEXPD " << r.x;
  }
  // The narrower types widen to double first.
  std::int32_t ie = -999;
  IEXPR(0.75f, ie);
  EXPECT_EQ(ie, 0);
  IEXPR(std::numeric_limits<float>::denorm_min(), ie);
  EXPECT_EQ(ie, -148);
  IEXPR(std::numeric_limits<float>::infinity(), ie);
  EXPECT_EQ(ie, IEXP_INFINITE);
  IEXPI(kMin, ie);
  EXPECT_EQ(ie, 32);
  IEXPI(kMax, ie);
  EXPECT_EQ(ie, 31);
  IEXPI(0, ie);
  EXPECT_EQ(ie, 0);
  IEXPS(-32768, ie);
  EXPECT_EQ(ie, 16);
  IEXPS(1, ie);
  EXPECT_EQ(ie, 1);
}

TEST(Scalar, HalvingCounts) {
  struct Row {
    std::int32_t n, nbits, ilog2;
  };
  const std::vector<Row> rows = {
      {0, 0, 0},       {1, 0, 0},      {-1, 0, 0},      {2, 1, 1},        {3, 2, 1},
      {4, 2, 2},       {5, 3, 2},      {1023, 10, 9},   {1024, 10, 10},   {1025, 11, 10},
      {-1000, 10, 9},  {65536, 16, 16}, {65537, 17, 16}, {kMax - 1, 31, 30}, {kMax, 31, 30},
      {-kMax, 31, 30}, {kMin, 31, 31},
  };
  for (const Row& r : rows) {
    EXPECT_EQ(NBITS(r.n), r.nbits) << "NBITS " << r.n;
    EXPECT_EQ(ILOG2(r.n), r.ilog2) << "ILOG2 " << r.n;
  }
}

TEST(Scalar, SincAndItsDerivatives) {
  struct Row {
    float x;
    float sinc, d1, d2;
    float tol, tol2;
  };
  const double pi = 3.14159265358979;
  const std::vector<Row> rows = {
      {.x = 0.0f, .sinc = 1.0f, .d1 = 0.0f, .d2 = static_cast<float>(-pi * pi / 3), .tol = 1e-6f,
       .tol2 = 1e-6f},
      {.x = 1.0f, .sinc = 0.0f, .d1 = -1.0f, .d2 = 2.0f, .tol = 1e-6f, .tol2 = 1e-5f},
      {.x = -1.0f, .sinc = 0.0f, .d1 = 1.0f, .d2 = 2.0f, .tol = 1e-6f, .tol2 = 1e-5f},
      {.x = 0.5f, .sinc = static_cast<float>(2 / pi), .d1 = static_cast<float>(-4 / pi),
       .d2 = static_cast<float>(16 / pi - 2 * pi), .tol = 1e-6f, .tol2 = 1e-5f},
      {.x = 2.0f, .sinc = 0.0f, .d1 = 0.5f, .d2 = -0.5f, .tol = 1e-6f, .tol2 = 1e-5f},
      // either side of |y| = 0.01 the two forms agree; just above it the
      // second derivative's closed form works from a sine and cosine rounded
      // to single reals and keeps only about three digits
      {.x = 0.00318f, .sinc = 0.99998336f, .d1 = -0.010463f, .d2 = -3.289770f, .tol = 1e-5f, .tol2 = 1e-5f},
      {.x = 0.00319f, .sinc = 0.99998325f, .d1 = -0.010496f, .d2 = -3.289769f, .tol = 1e-5f, .tol2 = 5e-3f},
  };
  for (const Row& r : rows) {
    EXPECT_NEAR(SINC(r.x), r.sinc, r.tol) << "SINC " << r.x;
    EXPECT_NEAR(SINCD1(r.x), r.d1, r.tol * 4) << "SINCD1 " << r.x;
    EXPECT_NEAR(SINCD2(r.x), r.d2, r.tol2) << "SINCD2 " << r.x;
  }
  EXPECT_EQ(SINC(0.0f), 1.0f);
  EXPECT_EQ(SINCD1(0.0f), 0.0f);
  EXPECT_EQ(SINCD2(0.0f), -3.28986812f);   // -pi^2/3 as a single real
  EXPECT_TRUE(std::isnan(SINC(std::numeric_limits<float>::infinity())));
}

// The derivatives agree with central differences of the double-precision sinc.
TEST(Scalar, SincDerivativesMatchDifferences) {
  const double pi = 3.14159265358979;
  auto sinc = [pi](double x) { return x == 0 ? 1.0 : std::sin(pi * x) / (pi * x); };
  for (float x : {0.01f, 0.1f, 0.37f, 0.8f, 1.3f, -2.7f, 5.25f}) {
    const double h = 1e-4;
    const double d1 = (sinc(x + h) - sinc(x - h)) / (2 * h);
    const double d2 = (sinc(x + h) - 2 * sinc(x) + sinc(x - h)) / (h * h);
    EXPECT_NEAR(SINCD1(x), d1, 2e-5) << x;
    EXPECT_NEAR(SINCD2(x), d2, 2e-3) << x;
  }
}

TEST(Scalar, ComplexMagnitudeAndPhase) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  struct Row {
    float re, im;
    float phase;
  };
  const std::vector<Row> rows = {
      {0.0f, 0.0f, 0.0f},          {0.0f, 1.0f, 1.5707964f},   {0.0f, -2.0f, -1.5707964f},
      {-1.0f, 0.0f, 3.1415927f},   {1.0f, 1.0f, 0.7853982f},   {-1.0f, -1.0f, -2.3561945f},
      {nan, 0.0f, 0.0f},           {0.0f, nan, 0.0f},          {nan, nan, 0.0f},
      {-0.0f, 0.0f, 0.0f},         {5.0f, 0.0f, 0.0f},
  };
  for (const Row& r : rows) EXPECT_EQ(CPHASE({r.re, r.im}), r.phase) << r.re << ", " << r.im;
  EXPECT_TRUE(std::isnan(CPHASE({nan, 1.0f})));

  EXPECT_EQ(CMAG({3.0f, 4.0f}), 5.0f);
  EXPECT_EQ(CMAG({-3.0f, -4.0f}), 5.0f);
  EXPECT_EQ(CMAG({0.0f, 0.0f}), 0.0f);
  // formed in double: no overflow for a large single
  EXPECT_EQ(CMAG({3e38f, 3e38f}), std::numeric_limits<float>::infinity());
  EXPECT_EQ(CMAG({2e38f, 0.0f}), 2e38f);
  EXPECT_EQ(CMAG({3e-30f, 4e-30f}), 5e-30f);
}

TEST(Scalar, DistanceToNearestMultiple) {
  struct Row {
    std::int32_t i, n, want;
  };
  const std::vector<Row> rows = {
      {7, 5, 2},    {8, 5, 2},    {-1, 5, 1},     {5, 10, 5},     {0, 7, 0},       {0, 1, 0},
      {10, 5, 0},   {-7, 5, 2},   {-8, 5, 2},     {13, 1, 0},     {kMax, kMax, 0}, {kMin, kMax, 1},
      {kMax, 2, 1}, {kMin, 3, 1}, {kMax - 1, kMax, 1}, {kMax / 2 + 1, kMax, kMax / 2},
      // outside the routine's domain, still defined: the multiples of N are
      // those of |N|, and the only multiple of 0 is 0
      {7, -5, 2},   {kMin, -1, 0}, {7, 0, 7},      {-7, 0, 7},      {kMin, 0, kMax},
  };
  for (const Row& r : rows) EXPECT_EQ(IFOLD(r.i, r.n), r.want) << "IFOLD " << r.i << ", " << r.n;
}
