// In-place rotation of a section so that a chosen element comes first, for
// every element type and the complex pairs.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <numeric>
#include <span>
#include <vector>

#include "scanlib/kernels/kernels.h"

using namespace scanlib;

namespace {

// The expected result: the old A(I2..I3) followed by the old A(I1..I2-1),
// everything outside I1..I3 unchanged; nothing moves when I2 <= I1 or I3 < I2.
template <class T>
std::vector<T> rotated(std::vector<T> a, std::int32_t i1, std::int32_t i2, std::int32_t i3) {
  if (i2 > i1 && i3 >= i2) std::rotate(a.begin() + (i1 - 1), a.begin() + (i2 - 1), a.begin() + i3);
  return a;
}

template <class T>
std::vector<T> iota(std::size_t n) {
  std::vector<T> v(n);
  for (std::size_t k = 0; k < n; ++k) v[k] = static_cast<T>(k + 1);
  return v;
}

struct Rot {
  std::size_t n;
  std::int32_t i1, i2, i3;
};

template <class T>
void check_all(void (*rot)(std::span<T>, std::int32_t, std::int32_t, std::int32_t),
               const char* name, const std::vector<Rot>& rows) {
  for (const Rot& r : rows) {
    std::vector<T> a = iota<T>(r.n);
    const std::vector<T> want = rotated(a, r.i1, r.i2, r.i3);
    rot(a, r.i1, r.i2, r.i3);
    EXPECT_TRUE(a == want) << name << " n=" << r.n << " (" << r.i1 << ", " << r.i2 << ", "
                           << r.i3 << ")";
  }
}

}  // namespace

TEST(Rotate, OldSecondBlockComesFirst) {
  std::vector<float> a = iota<float>(10);
  ROTR(a, 1, 4, 10);
  EXPECT_EQ(a, (std::vector<float>{4, 5, 6, 7, 8, 9, 10, 1, 2, 3}));
}

TEST(Rotate, SmallSectionsOfEveryType) {
  const std::vector<Rot> rows = {
      {10, 1, 4, 10}, {10, 1, 1, 10}, {10, 4, 4, 9},  {10, 1, 11, 10}, {10, 3, 8, 7},
      {10, 5, 3, 9},  {10, 1, 2, 10}, {10, 1, 10, 10}, {10, 3, 5, 8},  {10, 2, 9, 9},
      {10, 4, 5, 5},  {1, 1, 1, 1},   {2, 1, 2, 2},   {9, 2, 5, 8},    {12, 1, 7, 12},
  };
  check_all<std::int16_t>(ROTS, "ROTS", rows);
  check_all<std::int32_t>(ROTI, "ROTI", rows);
  check_all<float>(ROTR, "ROTR", rows);
  check_all<double>(ROTD, "ROTD", rows);
}

// Every split of a short section inside a longer array.
TEST(Rotate, EverySplitOfAShortSection) {
  std::vector<Rot> rows;
  for (std::int32_t i2 = 1; i2 <= 40; ++i2) rows.push_back({40, 3, i2, 37});
  check_all<double>(ROTD, "ROTD", rows);
  check_all<std::int16_t>(ROTS, "ROTS", rows);
}

// Sections long enough that neither block fits a small buffer, with splits
// that leave remainders of every shape, up to the transform's 65536 points.
TEST(Rotate, LongSections) {
  const std::vector<Rot> rows = {
      {65536, 1, 2, 65536},     {65536, 1, 65536, 65536}, {65536, 1, 32769, 65536},
      {65536, 1, 1025, 65536},  {65536, 1, 3001, 65536},  {65536, 1, 40000, 65536},
      {65536, 1, 60001, 65536}, {65536, 1, 20001, 65536}, {65536, 5, 9000, 65530},
      {40000, 1, 7777, 40000},  {40000, 100, 36000, 39999}, {50000, 2, 16385, 49999},
  };
  check_all<std::int16_t>(ROTS, "ROTS", rows);
  check_all<std::int32_t>(ROTI, "ROTI", rows);
  check_all<float>(ROTR, "ROTR", rows);
  check_all<double>(ROTD, "ROTD", rows);
}

// Complex rotation moves whole pairs: pair k holds (k, -k).
TEST(Rotate, ComplexMovesWholePairs) {
  struct Row {
    std::int32_t i1, i2, i3;
  };
  const std::vector<Row> rows = {{1, 3, 5}, {2, 3, 4}, {1, 1, 5}, {1, 6, 5}, {1, 5, 5}, {4, 2, 5}};
  for (const Row& r : rows) {
    std::vector<std::int32_t> pairs = iota<std::int32_t>(5);
    const std::vector<std::int32_t> order = rotated(pairs, r.i1, r.i2, r.i3);
    std::vector<double> want;
    for (std::int32_t k : order) {
      want.push_back(k);
      want.push_back(-k);
    }
    std::vector<double> base;
    for (std::int32_t k = 1; k <= 5; ++k) {
      base.push_back(k);
      base.push_back(-k);
    }
    std::vector<std::int16_t> s(base.begin(), base.end());
    CROTS(s, r.i1, r.i2, r.i3);
    EXPECT_EQ(std::vector<double>(s.begin(), s.end()), want) << "CROTS " << r.i1 << r.i2 << r.i3;
    std::vector<std::int32_t> i(base.begin(), base.end());
    CROTI(i, r.i1, r.i2, r.i3);
    EXPECT_EQ(std::vector<double>(i.begin(), i.end()), want) << "CROTI " << r.i1 << r.i2 << r.i3;
    std::vector<float> f(base.begin(), base.end());
    CROTR(f, r.i1, r.i2, r.i3);
    EXPECT_EQ(std::vector<double>(f.begin(), f.end()), want) << "CROTR " << r.i1 << r.i2 << r.i3;
    std::vector<double> d = base;
    CROTD(d, r.i1, r.i2, r.i3);
    EXPECT_EQ(d, want) << "CROTD " << r.i1 << r.i2 << r.i3;
  }
}
