// Dot products, the extremes search and the headroom exponent.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "scanlib/kernels/kernels.h"

using namespace scanlib;

namespace {
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();
}  // namespace

// Each row runs DOTR on single copies of the data and DOTD on the doubles, so want must be exact
// for both. The downward row visits 5 then 2, giving 5*2 + 2*2 = 14. The stepped row visits 1, 3
// and 5, giving 9.
TEST(Dot, SumsProductsInDoubleInVisitingOrder) {
  struct Row {
    const char* what;
    std::vector<double> a, b;
    std::int32_t i1, i2, istep;
    double want;
  };
  const std::vector<Row> rows = {
      {.what = "plain", .a = {1, 2, 3, 4}, .b = {5, 6, 7, 8}, .i1 = 1, .i2 = 4, .istep = 1, .want = 70},
      {.what = "stepped", .a = {1, 2, 3, 4, 5}, .b = {1, 1, 1, 1, 1}, .i1 = 1, .i2 = 5, .istep = 2,
       .want = 9},
      {.what = "downward", .a = {1, 2, 3, 4, 5}, .b = {2, 2, 2, 2, 2}, .i1 = 5, .i2 = 2, .istep = -3,
       .want = 14},
      {.what = "empty", .a = {1, 2}, .b = {3, 4}, .i1 = 2, .i2 = 1, .istep = 1, .want = 0},
      {.what = "empty downward", .a = {1, 2}, .b = {3, 4}, .i1 = 1, .i2 = 2, .istep = -1, .want = 0},
      // a single-real running sum would lose the 1
      {.what = "double sum", .a = {1e8, 1, -1e8}, .b = {1, 1, 1}, .i1 = 1, .i2 = 3, .istep = 1, .want = 1},
  };
  for (const Row& r : rows) {
    std::vector<float> af(r.a.begin(), r.a.end()), bf(r.b.begin(), r.b.end());
    // s and d start at 99 so the empty rows prove the routines write 0 rather than leaving the
    // output alone.
    float s = 99.0f;
    // DOTR gives the "double sum" row 1 only if its running sum is double: 1e8 + 1 is exact there,
    // and subtracting 1e8 leaves 1.
    DOTR(af, bf, r.i1, r.i2, r.istep, s);
    EXPECT_EQ(s, static_cast<float>(r.want)) << "DOTR " << r.what;
    double d = 99.0;
    DOTD(r.a, r.b, r.i1, r.i2, r.istep, d);
    EXPECT_EQ(d, r.want) << "DOTD " << r.what;
  }
}

// 1e16 + 1 rounds back to 1e16 in double, so the order of the sum shows.
TEST(Dot, VisitingOrderDecidesTheRounding) {
  const std::vector<double> a = {1, 1e16, -1e16};
  const std::vector<double> ones = {1, 1, 1};
  double up = -1, down = -1;
  // Upward, 1 + 1e16 rounds to 1e16 and the -1e16 then leaves 0. Downward, -1e16 + 1e16 is 0
  // first, and adding 1 gives 1.
  DOTD(a, ones, 1, 3, 1, up);
  DOTD(a, ones, 3, 1, -1, down);
  EXPECT_EQ(up, 0.0);
  EXPECT_EQ(down, 1.0);
}

// Real and imaginary parts alternate, and I1..I2 count pairs, not elements. For "single pair",
// (1+2i)(3+4i) = -5+10i, while conjugating a would give 11-2i. "second pair only" reads (0,1) and
// (2,0), and i times 2 is 2i.
TEST(Dot, ComplexProductsWithoutConjugation) {
  struct Row {
    const char* what;
    std::vector<double> a, b;
    std::int32_t i1, i2, istep;
    std::array<double, 2> want;
  };
  const std::vector<Row> rows = {
      {.what = "single pair", .a = {1, 2}, .b = {3, 4}, .i1 = 1, .i2 = 1, .istep = 1, .want = {-5, 10}},
      {.what = "two pairs", .a = {1, 2, 0, 1}, .b = {3, 4, 0, 1}, .i1 = 1, .i2 = 2, .istep = 1,
       .want = {-6, 10}},
      {.what = "second pair only", .a = {9, 9, 0, 1}, .b = {9, 9, 2, 0}, .i1 = 2, .i2 = 2, .istep = 1,
       .want = {0, 2}},
      {.what = "empty", .a = {1, 2}, .b = {3, 4}, .i1 = 2, .i2 = 1, .istep = 1, .want = {0, 0}},
  };
  for (const Row& r : rows) {
    std::vector<float> af(r.a.begin(), r.a.end()), bf(r.b.begin(), r.b.end());
    std::array<float, 2> s = {99, 99};
    CDOTR(af, bf, r.i1, r.i2, r.istep, s);
    EXPECT_EQ(s[0], r.want[0]) << "CDOTR " << r.what;
    EXPECT_EQ(s[1], r.want[1]) << "CDOTR " << r.what;
    std::array<double, 2> d = {99, 99};
    CDOTD(r.a, r.b, r.i1, r.i2, r.istep, d);
    EXPECT_EQ(d, r.want) << "CDOTD " << r.what;
  }
}

namespace {

// Holds the two 1-based indexes an extremes routine reports; the defaulted equality lets one
// EXPECT_EQ check both.
struct Extremes {
  std::int32_t imax, imin;
  bool operator==(const Extremes&) const = default;
};

// Runs the extremes routine of every type whose values can hold the data.
std::vector<std::pair<std::string, Extremes>> all_types(const std::vector<double>& v,
                                                        std::int32_t i1, std::int32_t i2,
                                                        std::int32_t istep, bool integral) {
  std::vector<std::pair<std::string, Extremes>> out;
  Extremes e{};
  // The integer routines run only on integral rows, because rows with not-a-number or infinity
  // have no integer value to convert to.
  if (integral) {
    std::vector<std::int16_t> s(v.begin(), v.end());
    MXMNS(s, i1, i2, istep, e.imax, e.imin);
    out.push_back({"MXMNS", e});
    std::vector<std::int32_t> i(v.begin(), v.end());
    MXMNI(i, i1, i2, istep, e.imax, e.imin);
    out.push_back({"MXMNI", e});
  }
  std::vector<float> r(v.begin(), v.end());
  MXMNR(r, i1, i2, istep, e.imax, e.imin);
  out.push_back({"MXMNR", e});
  // MXMND takes v itself, so the double routine sees the row data unconverted.
  MXMND(v, i1, i2, istep, e.imax, e.imin);
  out.push_back({"MXMND", e});
  return out;
}

}  // namespace

// Every row runs through the int16, int32, single and double routines, which must all agree. In
// "stepped", the visited elements 1, 3, 5 and 7 hold 5, 1, 0 and 6, so the largest is at 7 and the
// smallest at 5. In "downward ties", the order 5, 4, 3, 2, 1 meets the 7 at 3 and the 1 at 5
// first.
TEST(Extremes, IndexesOfLargestAndSmallest) {
  struct Row {
    const char* what;
    std::vector<double> a;
    std::int32_t i1, i2, istep;
    Extremes want;
  };
  const std::vector<Row> rows = {
      {.what = "ties keep the first visited", .a = {3, 7, 7, 1, 1}, .i1 = 1, .i2 = 5, .istep = 1,
       .want = {2, 4}},
      {.what = "downward ties keep the highest index", .a = {3, 7, 7, 1, 1}, .i1 = 5, .i2 = 1, .istep = -1,
       .want = {3, 5}},
      {.what = "empty section gives I1", .a = {3, 7, 7, 1, 1}, .i1 = 4, .i2 = 3, .istep = 1, .want = {4, 4}},
      {.what = "empty downward section gives I1", .a = {3, 7, 7, 1, 1}, .i1 = 2, .i2 = 3, .istep = -1,
       .want = {2, 2}},
      {.what = "stepped", .a = {5, 9, 1, 9, 0, 9, 6}, .i1 = 1, .i2 = 7, .istep = 2, .want = {7, 5}},
      {.what = "one element", .a = {5, 9, 1}, .i1 = 2, .i2 = 2, .istep = 1, .want = {2, 2}},
      {.what = "negatives", .a = {-3, -1, -7, -2}, .i1 = 1, .i2 = 4, .istep = 1, .want = {2, 3}},
      {.what = "first element is both", .a = {4, 4, 4}, .i1 = 1, .i2 = 3, .istep = 1, .want = {1, 1}},
  };
  for (const Row& r : rows) {
    for (const auto& [name, got] : all_types(r.a, r.i1, r.i2, r.istep, true)) {
      EXPECT_EQ(got, r.want) << name << ": " << r.what;
    }
  }
}

// A not-a-number takes the largest, hands it to the element after it, and
// never becomes the smallest.
TEST(Extremes, NotANumberInRealSections) {
  // Trace of "NaN then smaller": the NaN at 2 takes the largest from 1. The 0.5 at 3 then takes it
  // from the NaN, and 0.25 is not larger. The smallest moves 1, then 0.5, then 0.25, skipping the
  // NaN, which gives {3, 4}. A NaN in the first element stays the smallest because no element ever
  // replaces it.
  struct Row {
    const char* what;
    std::vector<double> a;
    std::int32_t i1, i2, istep;
    Extremes want;
  };
  const std::vector<Row> rows = {
      {.what = "NaN then smaller", .a = {1, kNaN, 0.5, 0.25}, .i1 = 1, .i2 = 4, .istep = 1, .want = {3, 4}},
      {.what = "NaN last", .a = {1, 5, kNaN}, .i1 = 1, .i2 = 3, .istep = 1, .want = {3, 1}},
      {.what = "NaN first stays the smallest", .a = {kNaN, 2, 3, 1}, .i1 = 1, .i2 = 4, .istep = 1,
       .want = {3, 1}},
      {.what = "all NaN", .a = {kNaN, kNaN}, .i1 = 1, .i2 = 2, .istep = 1, .want = {2, 1}},
      {.what = "infinities", .a = {1, -kInf, kInf, 0}, .i1 = 1, .i2 = 4, .istep = 1, .want = {3, 2}},
  };
  for (const Row& r : rows) {
    // integral is false, so only MXMNR and MXMND see the not-a-numbers and infinities.
    for (const auto& [name, got] : all_types(r.a, r.i1, r.i2, r.istep, false)) {
      EXPECT_EQ(got, r.want) << name << ": " << r.what;
    }
  }
}

// For the integer types, ISH moves the largest magnitude up to the type's top value bit. The int16
// value 1 shifted by 14 is 16384, and -32768 needs -1 because its magnitude 32768 does not fit.
// For the real types, ISH is minus the frexp exponent of the largest magnitude: 3.0 = 0.75 * 2^2
// gives -2, 0.25 = 0.5 * 2^-1 gives 1, and the subnormal 1e-40 gives 132. All-zero sections give
// 0.
TEST(Headroom, ShiftThatFillsTheType) {
  constexpr double kMin32 = std::numeric_limits<std::int32_t>::min();
  constexpr double kMax32 = std::numeric_limits<std::int32_t>::max();
  struct Row {
    char type;  // S, I, R or D
    std::vector<double> a;
    std::int32_t i1, i2, istep;
    std::int32_t want;
  };
  const std::vector<Row> rows = {
      {.type = 'S', .a = {1}, .i1 = 1, .i2 = 1, .istep = 1, .want = 14},
      {.type = 'S', .a = {32767, -5}, .i1 = 1, .i2 = 2, .istep = 1, .want = 0},
      {.type = 'S', .a = {3, -32768}, .i1 = 1, .i2 = 2, .istep = 1, .want = -1},
      {.type = 'S', .a = {0, 0, 0}, .i1 = 1, .i2 = 3, .istep = 1, .want = 0},
      {.type = 'S', .a = {0, -16, 9}, .i1 = 3, .i2 = 1, .istep = -1, .want = 10},
      {.type = 'S', .a = {100, 1, 2}, .i1 = 2, .i2 = 3, .istep = 1, .want = 13},
      {.type = 'I', .a = {1}, .i1 = 1, .i2 = 1, .istep = 1, .want = 30},
      {.type = 'I', .a = {kMax32, 0}, .i1 = 1, .i2 = 2, .istep = 1, .want = 0},
      {.type = 'I', .a = {kMin32, 0}, .i1 = 1, .i2 = 2, .istep = 1, .want = -1},
      {.type = 'I', .a = {0, 0}, .i1 = 1, .i2 = 2, .istep = 1, .want = 0},
      {.type = 'I', .a = {-65536, 65535}, .i1 = 1, .i2 = 2, .istep = 1, .want = 14},
      {.type = 'R', .a = {3.0, -1.0}, .i1 = 1, .i2 = 2, .istep = 1, .want = -2},
      {.type = 'R', .a = {0.75}, .i1 = 1, .i2 = 1, .istep = 1, .want = 0},
      {.type = 'R', .a = {0.25, -0.125}, .i1 = 1, .i2 = 2, .istep = 1, .want = 1},
      {.type = 'R', .a = {-0.25, 0.125}, .i1 = 1, .i2 = 2, .istep = 1, .want = 1},
      {.type = 'R', .a = {0, 0}, .i1 = 1, .i2 = 2, .istep = 1, .want = 0},
      // below the normal range of a single
      {.type = 'R', .a = {1e-40, 0}, .i1 = 1, .i2 = 2, .istep = 1, .want = 132},
      {.type = 'D', .a = {3.0}, .i1 = 1, .i2 = 1, .istep = 1, .want = -2},
      {.type = 'D', .a = {1024.0, -1.0, 0.5}, .i1 = 3, .i2 = 1, .istep = -1, .want = -11},
      {.type = 'D', .a = {1e-310}, .i1 = 1, .i2 = 1, .istep = 1, .want = 1029},
      // an empty section reads A(I1)
      {.type = 'R', .a = {9.0, 3.0}, .i1 = 2, .i2 = 1, .istep = 1, .want = -2},
      {.type = 'S', .a = {9, 1}, .i1 = 2, .i2 = 1, .istep = 1, .want = 14},
      // only finite elements count: a not-a-number must not hand the largest
      // magnitude to a small element after it, nor an infinity take it
      {.type = 'R', .a = {1000.0, kNaN, 0.001}, .i1 = 1, .i2 = 3, .istep = 1, .want = -10},
      {.type = 'D', .a = {1000.0, kNaN, 0.001}, .i1 = 1, .i2 = 3, .istep = 1, .want = -10},
      {.type = 'R', .a = {kInf, 2.0, -kInf}, .i1 = 1, .i2 = 3, .istep = 1, .want = -2},
      {.type = 'D', .a = {-kInf, 0.5}, .i1 = 1, .i2 = 2, .istep = 1, .want = 0},
      {.type = 'R', .a = {kNaN, kNaN}, .i1 = 1, .i2 = 2, .istep = 1, .want = 0},
      {.type = 'D', .a = {kInf, kNaN}, .i1 = 1, .i2 = 2, .istep = 1, .want = 0},
      {.type = 'R', .a = {kNaN, 3.0}, .i1 = 2, .i2 = 1, .istep = 1, .want = -2},
  };
  for (std::size_t k = 0; k < rows.size(); ++k) {
    const Row& r = rows[k];
    // -999 shows up as a failure if a routine leaves ISH unset.
    std::int32_t ish = -999;
    switch (r.type) {
      case 'S': { std::vector<std::int16_t> a(r.a.begin(), r.a.end()); BEXPS(a, r.i1, r.i2, r.istep, ish); break; }
      case 'I': { std::vector<std::int32_t> a(r.a.begin(), r.a.end()); BEXPI(a, r.i1, r.i2, r.istep, ish); break; }
      case 'R': { std::vector<float> a(r.a.begin(), r.a.end()); BEXPR(a, r.i1, r.i2, r.istep, ish); break; }
      default: BEXPD(r.a, r.i1, r.i2, r.istep, ish); break;
    }
    EXPECT_EQ(ish, r.want) << "row " << k << " (BEXP" << r.type << ")";
  }
}

// The promise the storing routines rely on: shifted by ISH, the largest
// magnitude of the finite elements fits the type with its top bit used.
TEST(Headroom, ShiftedLargestMagnitudeFitsTheType) {
  // Real ISH scales the largest finite magnitude into [0.5, 1), so ish + 31 moves it into [2^30,
  // 2^31). For example, 7.5 gives ISH -3, and 7.5 * 2^28 lies in that range. The NaN in the second
  // case is skipped both here and by BEXPD.
  const std::vector<std::vector<double>> cases = {
      {0.3, -7.5, 1e-3}, {12345.678, kNaN, 1.0}, {-1e-20, 4e-21}, {6.5e4, -6.5e4}};
  for (const auto& c : cases) {
    std::int32_t ish = 0;
    BEXPD(c, 1, static_cast<std::int32_t>(c.size()), 1, ish);
    double m = 0;
    for (double x : c)
      if (std::isfinite(x)) m = std::max(m, std::fabs(x));
    const double scaled = std::ldexp(m, ish + 31);
    EXPECT_LT(scaled, 2147483648.0);
    EXPECT_GE(scaled, 1073741824.0);
  }
}

// Long sections run the vector path of the real headroom routines: the
// largest finite magnitude must be found wherever it stands, whatever
// not-a-numbers and infinities stand around it, for every step.
TEST(Headroom, LongSectionsFindTheLargestFiniteMagnitudeAnywhere) {
  // The fields are the section length, the step, and the 1-based positions of the large value, the
  // NaN and the -infinity. Each big_at is visited by its step, for example 4096 = 1 + 3*1365. Some
  // NaN and infinity positions fall between visited elements.
  struct Row { std::int32_t len, step, big_at, nan_at, inf_at; };
  const std::vector<Row> rows = {
      {64, 1, 1, 2, 3},       {64, 1, 64, 1, 63},    {1000, 1, 517, 516, 999},
      {1000, 1, 999, 1000, 1}, {4099, 1, 4099, 17, 4098}, {4099, 2, 2049, 2047, 1},
      {4099, 3, 4096, 3, 7},  {4099, 7, 8, 4099, 15}, {33, 1, 33, 32, 31},
  };
  for (const Row& r : rows) {
    std::vector<double> d(static_cast<std::size_t>(r.len));
    // The filler lies within about 0.05 of zero, far below 3e5, so the planted value alone decides
    // the exponent.
    for (std::size_t i = 0; i < d.size(); ++i) d[i] = 0.001 * static_cast<double>((i * 37) % 101) - 0.05;
    d[static_cast<std::size_t>(r.big_at - 1)] = -3.0e5;
    d[static_cast<std::size_t>(r.nan_at - 1)] = kNaN;
    d[static_cast<std::size_t>(r.inf_at - 1)] = -kInf;
    std::vector<float> f(d.begin(), d.end());
    double m = 0;
    // The expected exponent comes from a plain scalar loop over the same visited elements,
    // skipping non-finite ones, so it does not depend on how the routines split long sections.
    for (std::int32_t i = 1; i <= r.len; i += r.step)
      if (std::isfinite(d[static_cast<std::size_t>(i - 1)])) m = std::max(m, std::fabs(d[static_cast<std::size_t>(i - 1)]));
    int e = 0;
    if (m != 0) std::frexp(m, &e);
    std::int32_t ishr = -999, ishd = -999;
    // -3e5 is exact as a single, so BEXPR and BEXPD must give the same -e.
    BEXPR(f, 1, r.len, r.step, ishr);
    BEXPD(d, 1, r.len, r.step, ishd);
    EXPECT_EQ(ishr, -e) << "BEXPR len " << r.len << " step " << r.step << " big at " << r.big_at;
    EXPECT_EQ(ishd, -e) << "BEXPD len " << r.len << " step " << r.step << " big at " << r.big_at;
  }
}
