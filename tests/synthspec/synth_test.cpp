// synth_test.cpp - synthspec's working routines: the paired heapsort, the
// normalisation of strengths, the extremes, and the spreading of sorted
// lines over a grid with the scan's line shape, checked against a plain sum
// over every line of every window.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "programs/single/synthspec/synth.h"
#include "scanlib/scanfile/header.h"
#include "scanlib/spectral/value.h"
#include "scanlib/spectral/wavecorr.h"
#include "support/routes.h"

namespace {

using synthspec::Grid;

// A spectrum header whose line shape is apodization APOD at nominal
// resolution 1 (a resolution length of 10 samples of 0.1).
scanlib::SCNHDR shape_header(std::int32_t apod) {
  scanlib::SCNHDR h{};
  scanlib::hw(h, scanlib::QQDKND) = scanlib::DKND_SPT;
  scanlib::hw(h, scanlib::QQAPOD) = apod;
  scanlib::hw(h, scanlib::QQISUN) = 0;
  scanlib::hw(h, scanlib::QQISMP) = 1000000000;
  scanlib::hw(h, scanlib::QQISLP) = 1;
  scanlib::hw(h, scanlib::QQRESL) = 10;
  return h;
}

constexpr std::array<double, 5> IDENTITY{1.0, 0.0, 0.0, 0.0, 0.0};

bool same_bits(float a, float b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// ---- HSORT2 ----

struct SortRow {
  std::string what;
  std::vector<double> keys;
  std::int32_t n;   // count handed to the routine
};

TEST(Hsort2, SortsKeysAndCarriesTheirPartners) {
  std::vector<double> many;
  std::mt19937 gen(7);
  std::uniform_real_distribution<double> u(-1000.0, 1000.0);
  for (int k = 0; k < 40000; ++k) many.push_back(u(gen));
  const SortRow rows[] = {
      {"nothing", {}, 0},
      {"one", {3.0}, 1},
      {"two reversed", {2.0, 1.0}, 2},
      {"three, already sorted", {1.0, 2.0, 3.0}, 3},
      {"reversed", {9, 8, 7, 6, 5, 4, 3, 2, 1}, 9},
      {"odd count with negatives", {0.5, -3.0, 7.25, -3.5, 2.0}, 5},
      {"repeated keys", {4, 1, 4, 1, 4, 2, 2}, 7},
      {"only the first n", {5, 4, 3, 2, 1}, 3},
      {"n below 2 leaves the order", {5, 4, 3}, 1},
      {"a full list", many, 40000},
  };
  for (const SortRow& row : rows) {
    SCOPED_TRACE(row.what);
    std::vector<double> ra = row.keys;
    std::vector<float> rb;
    for (std::size_t k = 0; k < ra.size(); ++k) rb.push_back(static_cast<float>(k));
    synthspec::HSORT2(ra, rb, row.n);

    const std::size_t n = static_cast<std::size_t>(row.n);
    // Within 1..n: ascending, and each key still beside its own partner.
    if (n >= 2) {
      EXPECT_TRUE(std::is_sorted(ra.begin(), ra.begin() + static_cast<std::ptrdiff_t>(n)));
      std::vector<int> seen(n, 0);
      for (std::size_t k = 0; k < n; ++k) {
        const std::size_t from = static_cast<std::size_t>(rb[k]);
        ASSERT_LT(from, n);
        EXPECT_EQ(ra[k], row.keys[from]);
        ++seen[from];
      }
      EXPECT_TRUE(std::all_of(seen.begin(), seen.end(), [](int s) { return s == 1; }));
    }
    // Beyond n, or when n is below 2, nothing moves.
    const std::size_t untouched = n >= 2 ? n : 0;
    for (std::size_t k = untouched; k < ra.size(); ++k) {
      EXPECT_EQ(ra[k], row.keys[k]);
      EXPECT_EQ(rb[k], static_cast<float>(k));
    }
  }
}

TEST(Hsort2, CountBeyondTheArraysSortsOnlyWhatTheyHold) {
  std::vector<double> ra{3.0, 1.0, 2.0};
  std::vector<float> rb{30.0f, 10.0f, 20.0f, 99.0f};
  synthspec::HSORT2(std::span<double>(ra), std::span<float>(rb), 1000);
  EXPECT_EQ(ra, (std::vector<double>{1.0, 2.0, 3.0}));
  EXPECT_EQ(rb, (std::vector<float>{10.0f, 20.0f, 30.0f, 99.0f}));
}

// ---- NRMSUM and MAXMIN ----

struct NormRow {
  std::string what;
  std::vector<float> in;
  std::int32_t n;
  std::vector<float> out;
};

TEST(Nrmsum, DividesByTheSumFormedInDoublePrecision) {
  const float inf = std::numeric_limits<float>::infinity();
  const NormRow rows[] = {
      {"strengths 1, 1, 2", {1, 1, 2}, 3, {0.25f, 0.25f, 0.5f}},
      {"only the first n", {1, 3, 5}, 2, {0.25f, 0.75f, 5}},
      {"n of 0 leaves them", {1, 3}, 0, {1, 3}},
      {"negative n leaves them", {1, 3}, -4, {1, 3}},
      // A single-real sum would lose both ones; the double sum keeps them.
      {"the sum in double", {16777216.0f, 1.0f, 1.0f}, 3,
       {16777216.0f / 16777218.0f, 1.0f / 16777218.0f, 1.0f / 16777218.0f}},
      {"a zero sum is not tested for", {2, -2}, 2, {inf, -inf}},
  };
  for (const NormRow& row : rows) {
    SCOPED_TRACE(row.what);
    std::vector<float> a = row.in;
    synthspec::NRMSUM(a, row.n);
    ASSERT_EQ(a.size(), row.out.size());
    for (std::size_t k = 0; k < a.size(); ++k) EXPECT_TRUE(same_bits(a[k], row.out[k])) << k << ": " << a[k];
  }
}

TEST(Maxmin, ExtremesOfTheFirstN) {
  struct Row {
    std::vector<float> a;
    std::int32_t n;
    float max, min;
  };
  const Row rows[] = {
      {{3, -1, 7, 2}, 4, 7, -1},
      {{3, -1, 7, 2}, 2, 3, -1},
      {{-5}, 1, -5, -5},
      {{4, 9}, 0, 4, 4},   // starts from A(1) whatever N
  };
  for (const Row& row : rows) {
    float amax = 0, amin = 0;
    synthspec::MAXMIN(row.a, row.n, amax, amin);
    EXPECT_EQ(amax, row.max);
    EXPECT_EQ(amin, row.min);
  }
}

// ---- synthesize ----

// The plain sum: every point looks at every line, in list order, and takes
// those within CUTOFF, rounding the running sum after each.
std::vector<float> plain_sum(const scanlib::SCNHDR& h, const Grid& g, std::span<const double, 5> cf,
                             const std::vector<double>& pos, const std::vector<float>& str) {
  std::vector<float> out;
  for (std::int32_t i = 1; i <= g.n; ++i) {
    const double x = static_cast<double>(i - 1) * g.s + g.x1;
    const double slope = scanlib::WVDRV(cf, scanlib::TRUWV(cf, x));
    float v = 0.0f;
    for (std::size_t k = 0; k < pos.size(); ++k) {
      const double d = pos[k] - x;
      if (d < -g.cutoff || d > g.cutoff) continue;
      v = static_cast<float>(static_cast<double>(v) +
                             (static_cast<double>(scanlib::SCNILS(h, d)) * slope) * static_cast<double>(str[k]));
    }
    out.push_back(v);
  }
  return out;
}

std::vector<float> run(const scanlib::SCNHDR& h, const Grid& g, std::span<const double, 5> cf,
                       const std::vector<double>& pos, const std::vector<float>& str) {
  std::vector<float> out(static_cast<std::size_t>(g.n) + 3, -77.0f);
  synthspec::synthesize(h, g, cf, pos, str, static_cast<std::int32_t>(pos.size()), out);
  for (std::size_t k = static_cast<std::size_t>(g.n); k < out.size(); ++k)
    EXPECT_EQ(out[k], -77.0f) << "written beyond the grid";
  out.resize(static_cast<std::size_t>(g.n));
  return out;
}

void expect_same(const std::vector<float>& want, const std::vector<float>& got) {
  ASSERT_EQ(want.size(), got.size());
  for (std::size_t k = 0; k < want.size(); ++k)
    EXPECT_TRUE(same_bits(want[k], got[k])) << "point " << k + 1 << ": " << want[k] << " vs " << got[k];
}

struct ListRow {
  std::string what;
  std::int32_t apod;
  std::vector<double> pos;   // sorted
  std::array<double, 5> cf;
};

// Sorted lists of every kind of spacing over a grid of 200 points from 1000
// with spacing 0.25: clusters inside, long gaps with no line near a point,
// lines only below or only above the grid, lines on both sides of it.
class SynthesizeRoute : public support::RouteTest {};
INSTANTIATE_TEST_SUITE_P(Routes, SynthesizeRoute, ::testing::ValuesIn(support::ALL_ROUTES), support::route_name);

TEST_P(SynthesizeRoute, SameAsThePlainSumOverEveryWindow) {
  std::mt19937 gen(11);
  auto spread = [&](double lo, double hi, int n) {
    std::uniform_real_distribution<double> u(lo, hi);
    std::vector<double> v;
    for (int k = 0; k < n; ++k) v.push_back(u(gen));
    return v;
  };
  auto join = [](std::vector<std::vector<double>> parts) {
    std::vector<double> v;
    for (auto& p : parts) v.insert(v.end(), p.begin(), p.end());
    std::sort(v.begin(), v.end());
    return v;
  };
  const std::array<double, 5> bent{1.0002, 3.0, 0.0, 1e-10, 0.0};
  const ListRow rows[] = {
      {"no lines", 1, {}, IDENTITY},
      {"dense over the grid", 1, join({spread(990.0, 1060.0, 600)}), IDENTITY},
      {"two clusters and a gap", 0, join({spread(1001.0, 1004.0, 40), spread(1040.0, 1043.0, 40)}), IDENTITY},
      {"all below the grid", 2, join({spread(100.0, 900.0, 500)}), IDENTITY},
      {"all above the grid", 3, join({spread(1200.0, 1900.0, 500)}), IDENTITY},
      {"below, inside and above", 5,
       join({spread(0.0, 980.0, 300), spread(1010.0, 1011.0, 5), spread(1100.0, 2000.0, 300)}), IDENTITY},
      {"a bent wavenumber scale", 4, join({spread(980.0, 1070.0, 200)}), bent},
      {"more lines in one window than are taken at once", 0, join({spread(1020.0, 1021.0, 1500)}), IDENTITY},
  };
  for (const ListRow& row : rows) {
    SCOPED_TRACE(row.what);
    const scanlib::SCNHDR h = shape_header(row.apod);
    Grid g{0.25, 1000.0, 200, 0.0};
    scanlib::ILSZER(h, synthspec::NLOBES, g.cutoff);
    std::vector<float> str;
    for (std::size_t k = 0; k < row.pos.size(); ++k) str.push_back(0.5f + static_cast<float>(k % 13));
    expect_same(plain_sum(h, g, row.cf, row.pos, str), run(h, g, row.cf, row.pos, str));
  }
}

// A line exactly CUTOFF from a point, on either side, is in its window;
// a hair further is not.
TEST(Synthesize, WindowIncludesBothEnds) {
  const scanlib::SCNHDR h = shape_header(1);
  const Grid g{1.0, 100.0, 3, 2.5};   // points 100, 101, 102
  ASSERT_NE(scanlib::SCNILS(h, 2.5), 0.0f);
  ASSERT_NE(scanlib::SCNILS(h, -2.5), 0.0f);
  const float at = scanlib::SCNILS(h, -2.5);
  const float at_hi = scanlib::SCNILS(h, 2.5);
  struct Row {
    std::string what;
    std::vector<double> pos;
    std::vector<float> want;
  };
  const Row rows[] = {
      {"exactly CUTOFF below point 1", {97.5}, {at, 0.0f, 0.0f}},
      {"exactly CUTOFF above point 3", {104.5}, {0.0f, 0.0f, at_hi}},
      {"just outside", {std::nextafter(97.5, 0.0), std::nextafter(104.5, 200.0)}, {0.0f, 0.0f, 0.0f}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    expect_same(row.want, run(h, g, IDENTITY, row.pos, std::vector<float>(row.pos.size(), 1.0f)));
  }
}

// On a falling grid the start mark moves only to a line inside a window:
// a line below the window of one point is looked at again for the next.
TEST(Synthesize, FallingGridLooksAgainAtLinesBelowAWindow) {
  const scanlib::SCNHDR h = shape_header(0);
  const Grid g{-1.5, 10.0, 2, 1.0};   // points 10, 8.5
  const std::vector<double> pos{8.0, 12.0};
  const std::vector<float> str{2.0f, 1.0f};
  const float want = 2.0f * scanlib::SCNILS(h, -0.5);   // strength 2 times the shape at offset -0.5
  ASSERT_NE(want, 0.0f);
  expect_same({0.0f, want}, run(h, g, IDENTITY, pos, str));
}

// Without a wavenumber correction (all coefficients zero) every line sits
// at nominal 0, so a point beyond CUTOFF has none in its window.
TEST(Synthesize, ZeroCoefficientsLeaveDistantPointsEmpty) {
  const scanlib::SCNHDR h = shape_header(1);
  Grid g{1.0, 500.0, 4, 0.0};
  scanlib::ILSZER(h, synthspec::NLOBES, g.cutoff);
  const std::array<double, 5> zero{};
  std::vector<double> pos{scanlib::WVPOLY(zero, 501.0), scanlib::WVPOLY(zero, 502.5)};
  expect_same({0, 0, 0, 0}, run(h, g, zero, pos, {1.0f, 1.0f}));
}

}  // namespace
