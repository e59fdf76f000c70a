// elementary_test.cpp - the vector sine, cosine and hyperbolic sine: within
// one unit in the last place of a long double reference over the ranges the
// programs use (dense and random arguments), the same bits on every
// instruction-set route and in the single-value forms, and the special
// values.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>
#include <vector>

#include "scanlib/kernels/elementary.h"
#include "support/routes.h"

namespace {

namespace vm = scanlib::vmath;

enum class Fn { sin, cos, sinh };

const char* fn_name(Fn f) { return f == Fn::sin ? "sin" : f == Fn::cos ? "cos" : "sinh"; }

long double reference(Fn f, double x) {
  const long double xl = x;
  return f == Fn::sin ? sinl(xl) : f == Fn::cos ? cosl(xl) : sinhl(xl);
}

// The array form of F on the route in use.
std::vector<double> evaluate(Fn f, const std::vector<double>& x) {
  std::vector<double> out(x.size()), other(x.size());
  switch (f) {
    case Fn::sin: vm::sin(x, out); break;
    case Fn::cos: vm::sincos(x, other, out); break;
    case Fn::sinh: vm::sinh(x, out); break;
  }
  return out;
}

double single(Fn f, double x) { return f == Fn::sin ? vm::sin(x) : f == Fn::cos ? vm::cos(x) : vm::sinh(x); }

// |got - ref| in units of the last place of the double nearest to ref.
long double ulps(double got, long double ref) {
  const double r = static_cast<double>(ref);
  const int e = r == 0.0 ? -1074 : std::max(std::ilogb(r) - 52, -1074);
  return std::fabs(static_cast<long double>(got) - ref) / std::ldexp(1.0L, e);
}

struct Range {
  Fn f;
  double lo, hi;
  int dense;   // evenly spaced arguments
  int random;  // uniformly random arguments
  const char* what;
};

// The ranges: the phase correction's angles (a phase within +-pi, advanced
// by steps over one phase bin), the line shapes' sine arguments (up to
// about pi times 11 resolutions) and hyperbolic-sine arguments (from the
// series threshold's square root to the largest beta), and wider ones.
const Range RANGES[] = {
    {Fn::sin, -13.0, 13.0, 400000, 200000, "phase angles"},
    {Fn::cos, -13.0, 13.0, 400000, 200000, "phase angles"},
    {Fn::sin, 0.0, 40.0, 400000, 200000, "line-shape sine arguments"},
    {Fn::sin, -1e-3, 1e-3, 100000, 0, "near zero"},
    {Fn::cos, -1e-3, 1e-3, 100000, 0, "near zero"},
    {Fn::sin, -8e5, 8e5, 0, 300000, "wide"},
    {Fn::cos, -8e5, 8e5, 0, 300000, "wide"},
    {Fn::sinh, 0.003, 16.0, 400000, 200000, "line-shape hyperbolic arguments"},
    {Fn::sinh, 0.9, 1.1, 100000, 0, "around the switch of method at 1"},
    {Fn::sinh, -1e-6, 1e-6, 100000, 0, "near zero"},
    {Fn::sinh, -710.4, 710.4, 0, 300000, "whole finite range"},
};

TEST(Elementary, WithinOneUlpOfTheLongDoubleReference) {
  std::mt19937_64 gen(20261217);
  for (const Range& r : RANGES) {
    std::vector<double> x;
    for (int i = 0; i < r.dense; ++i) x.push_back(r.lo + (r.hi - r.lo) * i / (r.dense - 1));
    std::uniform_real_distribution<double> u(r.lo, r.hi);
    for (int i = 0; i < r.random; ++i) x.push_back(u(gen));
    const std::vector<double> got = evaluate(r.f, x);
    long double worst = 0;
    double at = 0;
    for (std::size_t i = 0; i < x.size(); ++i) {
      const long double e = ulps(got[i], reference(r.f, x[i]));
      if (e > worst) {
        worst = e;
        at = x[i];
      }
    }
    EXPECT_LE(worst, 1.0L) << fn_name(r.f) << " over " << r.what << ": " << static_cast<double>(worst)
                           << " ulp at " << at;
    RecordProperty(std::string(fn_name(r.f)) + " " + r.what, std::to_string(static_cast<double>(worst)));
  }
}

// Doubles next to large multiples of pi/2, where x - n pi/2 is a small
// difference of large numbers and the reduction must hold pi/2 to far more
// than a double's precision. The references, as hi + lo (106 bits), were
// computed at 400 bits outside this code.
struct NearMultiple {
  double x, sin_hi, sin_lo, cos_hi, cos_lo;
};
const NearMultiple NEAR_MULTIPLES[] = {
    // 263,205 pi/2: the reduction once rounded n times its third part and
    // the sums after it, and the cosine came out 1.06 units off.
    {0x1.93c05c9ed3cbcp+18, 0x1.0000000000000p+0, -0x1.0ce36a6a861f7p-105,
     -0x1.065d73720c4f9p-52, 0x1.025d05d5f260dp-108},
    // 29 pi/2, 1,856 pi/2, 204,551 pi/2, 409,102 pi/2: the closest approaches
    // of a double to a multiple of pi/2 (2^-60.5 at 29 pi/2; 2^-54.3 at
    // 204,551 pi/2, the closest of the multiples beyond 1,856).
    {0x1.6c6cbc45dc8dep+5, 0x1.0000000000000p+0, -0x1.04bfe27f01e31p-122,
     -0x1.6d61b58c99c43p-61, 0x1.d8d2a16b7bd6ep-118},
    {0x1.6c6cbc45dc8dep+11, 0x1.6d61b58c99c43p-55, -0x1.d8d2a16b7bd6ep-112,
     0x1.0000000000000p+0, -0x1.04bfe27f01e31p-110},
    {0x1.39c6fd67805a7p+18, -0x1.0000000000000p+0, 0x1.46040ce74732ep-110,
     -0x1.988efe18ff83fp-55, -0x1.662d9427328d7p-109},
    {0x1.39c6fd67805a7p+19, 0x1.988efe18ff83fp-54, 0x1.662d9427328d7p-108,
     -0x1.0000000000000p+0, 0x1.46040ce74732ep-108},
    // A spread of multiples up to the last one in range, 523,940 pi/2.
    {0x1.88b2f704a940ap+10, 0x1.2c3beb21e1e21p-44, 0x1.217b77be66c4ap-98,
     0x1.0000000000000p+0, -0x1.601c7d1da2ff3p-89},
    {0x1.8185221a37474p+15, -0x1.0000000000000p+0, 0x1.388a2952ae56cp-78,
     0x1.900680cb3912ep-39, -0x1.018a24cd4a20fp-94},
    {0x1.32cc9a0b7edcap+17, 0x1.0000000000000p+0, -0x1.b9f791484242fp-75,
     -0x1.505e428146e00p-37, 0x1.6bcaa499b28cbp-92},
    {0x1.ff539020c29bcp+18, 0x1.0000000000000p+0, -0x1.5afb065adf3b6p-73,
     0x1.2a09e3a3aef2ep-36, -0x1.779b1fb715d7ap-90},
    {0x1.91db60e0f5b83p+19, 0x1.8c1d9886951efp-35, -0x1.eddbccff0c1bbp-90,
     0x1.0000000000000p+0, -0x1.3275c9a6235acp-70},
    // 291,794 pi/2, a neighbour of 263,205 pi/2, and a negative argument.
    {0x1.bf9b3c6059d24p+18, 0x1.6c8132f84c309p-51, -0x1.ce17b8d75fea9p-106,
     -0x1.0000000000000p+0, 0x1.037fd51340866p-102},
    {0x1.93c05c9ed3cbbp+18, 0x1.0000000000000p+0, -0x1.fffef9a2ae2a6p-70,
     0x1.ffff7cd146470p-35, -0x1.89f33508ae3d6p-89},
    {-0x1.39c6cb2389b1ep+19, -0x1.0000000000000p+0, 0x1.d3e64c6f8c7fcp-70,
     0x1.e9740fc5935cfp-35, 0x1.ce1b1220157bcp-89},
};

// |got - (hi + lo)| in units of the last place of hi + lo (a unit below a
// power of two when lo takes it under).
double ulps_of(double got, double hi, double lo) {
  int e = std::ilogb(hi);
  if (std::fabs(hi) == std::ldexp(1.0, e) && lo != 0.0 && std::signbit(lo) != std::signbit(hi)) --e;
  return std::fabs((got - hi) - lo) / std::ldexp(1.0, e - 52);
}

// Arguments that exercise every branch: multiples of pi/2 and their
// neighbours, the edges of each method, tiny, huge and special values.
std::vector<double> probe_arguments() {
  std::vector<double> x = {0.0, -0.0, 1e-310, -1e-310, 1e-20, 0.5, 1.0, std::nextafter(1.0, 0.0), -1.0,
                           0.7853981633974483, 710.47, 710.48, -710.48, 711.0, 1e6, -3e7, 1e300,
                           std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity(),
                           std::numeric_limits<double>::quiet_NaN()};
  for (int k = -40; k <= 40; ++k) {
    const double m = k * 1.5707963267948966;
    x.push_back(m);
    x.push_back(std::nextafter(m, 1e9));
    x.push_back(std::nextafter(m, -1e9));
  }
  std::mt19937_64 gen(7);
  std::uniform_real_distribution<double> u(-50.0, 50.0);
  for (int i = 0; i < 5000; ++i) x.push_back(u(gen));
  for (const NearMultiple& m : NEAR_MULTIPLES) x.push_back(m.x);
  return x;
}

bool same(double a, double b) {
  if (std::isnan(a) && std::isnan(b)) return true;
  return std::memcmp(&a, &b, sizeof a) == 0;
}

class ElementaryRoute : public support::RouteTest {};

// Each route against the single-value forms, which are the portable code:
// every argument gives the same bits, whatever the array length (the tail
// of an array that does not fill the vector is computed apart).
TEST_P(ElementaryRoute, SameBitsAsThePortableSingleValues) {
  const std::vector<double> all = probe_arguments();
  for (std::size_t len : {all.size(), std::size_t{1}, std::size_t{3}, std::size_t{13}}) {
    const std::vector<double> x(all.begin(), all.begin() + static_cast<std::ptrdiff_t>(len));
    for (Fn f : {Fn::sin, Fn::cos, Fn::sinh}) {
      const std::vector<double> got = evaluate(f, x);
      for (std::size_t i = 0; i < x.size(); ++i)
        ASSERT_TRUE(same(got[i], single(f, x[i]))) << fn_name(f) << "(" << x[i] << ") length " << len;
    }
  }
}

// In place: the result may overwrite the arguments.
TEST_P(ElementaryRoute, InPlace) {
  const std::vector<double> x = probe_arguments();
  std::vector<double> s = x, c(x.size());
  vm::sincos(s, s, c);
  std::vector<double> h = x;
  vm::sinh(h, h);
  for (std::size_t i = 0; i < x.size(); ++i) {
    ASSERT_TRUE(same(s[i], vm::sin(x[i]))) << x[i];
    ASSERT_TRUE(same(c[i], vm::cos(x[i]))) << x[i];
    ASSERT_TRUE(same(h[i], vm::sinh(x[i]))) << x[i];
  }
}

// Next to a multiple of pi/2 the sine or the cosine is the small reduced
// argument itself: every route stays within one unit of the reference.
TEST_P(ElementaryRoute, WithinOneUlpNextToLargeMultiplesOfHalfPi) {
  std::vector<double> x;
  for (const NearMultiple& m : NEAR_MULTIPLES) x.push_back(m.x);
  std::vector<double> s(x.size()), c(x.size());
  vm::sincos(x, s, c);
  for (std::size_t i = 0; i < x.size(); ++i) {
    const NearMultiple& m = NEAR_MULTIPLES[i];
    EXPECT_LT(ulps_of(s[i], m.sin_hi, m.sin_lo), 1.0) << std::hexfloat << "sin(" << m.x << ") = " << s[i];
    EXPECT_LT(ulps_of(c[i], m.cos_hi, m.cos_lo), 1.0) << std::hexfloat << "cos(" << m.x << ") = " << c[i];
  }
}

INSTANTIATE_TEST_SUITE_P(Routes, ElementaryRoute, ::testing::ValuesIn(support::ALL_ROUTES), support::route_name);

TEST(Elementary, SpecialValues) {
  const double inf = std::numeric_limits<double>::infinity(), nan = std::numeric_limits<double>::quiet_NaN();
  struct Case {
    Fn f;
    double x, want;
  };
  const Case cases[] = {
      {Fn::sin, 0.0, 0.0},   {Fn::sin, -0.0, -0.0},  {Fn::cos, 0.0, 1.0},      {Fn::cos, -0.0, 1.0},
      {Fn::sin, inf, nan},   {Fn::cos, -inf, nan},   {Fn::sin, nan, nan},      {Fn::sinh, 0.0, 0.0},
      {Fn::sinh, -0.0, -0.0}, {Fn::sinh, inf, inf},  {Fn::sinh, -inf, -inf},   {Fn::sinh, 800.0, inf},
      {Fn::sinh, -711.0, -inf}, {Fn::sinh, nan, nan}, {Fn::sin, 1e-300, 1e-300}, {Fn::sinh, 1e-300, 1e-300},
      // Beyond the reduction's range the platform's functions answer.
      {Fn::sin, 1e7, std::sin(1e7)}, {Fn::cos, -3e9, std::cos(-3e9)},
  };
  for (const Case& c : cases)
    EXPECT_TRUE(same(single(c.f, c.x), c.want)) << fn_name(c.f) << "(" << c.x << ") = " << single(c.f, c.x);
  // The largest finite results: sinh just below its overflow is finite and
  // within one ulp.
  const double edge = 710.4758;
  EXPECT_TRUE(std::isfinite(vm::sinh(edge)));
  EXPECT_LE(ulps(vm::sinh(edge), sinhl(edge)), 1.0L);
}

TEST(ElementaryDeathTest, ShortResultArrayStops) {
  std::vector<double> x(8, 1.0), shorter(7);
  EXPECT_DEATH(vm::sin(x, shorter), "sin");
  EXPECT_DEATH(vm::sinh(x, shorter), "sinh");
}

}  // namespace
