// Window weighting: the arguments the window sees and the weighted values.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "scanlib/kernels/kernels.h"

using namespace scanlib;

namespace {

std::vector<float> g_seen;

float record_and_double(float x) {
  g_seen.push_back(x);
  return 2.0f * x;
}

float plus_one(float x) { return x + 1.0f; }

}  // namespace

TEST(Apodize, WindowSeesPositionsScaledToHalfWidth) {
  struct Row {
    std::int32_t i1, i2, icen, iwid;
    std::vector<float> want_args;
  };
  const std::vector<Row> rows = {
      {1, 9, 5, 8, {-1.0f, -0.75f, -0.5f, -0.25f, 0.0f, 0.25f, 0.5f, 0.75f, 1.0f}},
      {3, 5, 1, 4, {1.0f, 1.5f, 2.0f}},
      {2, 4, 3, -2, {1.0f, 0.0f, -1.0f}},  // a negative width mirrors the window
      {4, 3, 1, 4, {}},                     // I2 < I1: no call
      {6, 6, 6, 100, {0.0f}},
      // F = 2/3 is rounded to a single real first, then each product rounded:
      // 2/3 and 4/3 to the nearest single real
      {1, 3, 1, 3, {0.0f, 0x1.555556p-1f, 0x1.555556p+0f}},
  };
  for (const Row& r : rows) {
    std::vector<float> a(10, 1.0f);
    g_seen.clear();
    APODR(a, r.i1, r.i2, r.icen, r.iwid, record_and_double);
    EXPECT_EQ(g_seen, r.want_args) << "(" << r.i1 << ", " << r.i2 << ", " << r.icen << ", " << r.iwid << ")";
    for (std::int32_t i = 1; i <= 10; ++i) {
      const bool inside = i >= r.i1 && i <= r.i2;
      const float want = inside ? 2.0f * r.want_args[i - r.i1] : 1.0f;
      EXPECT_EQ(a[i - 1], want) << "element " << i;
    }
  }
}

TEST(Apodize, EachElementIsMultipliedByItsWeight) {
  std::vector<float> a = {10.0f, 20.0f, 30.0f, 40.0f, 50.0f};
  APODR(a, 1, 5, 3, 4, plus_one);  // weights 0, 0.5, 1, 1.5, 2
  EXPECT_EQ(a, (std::vector<float>{0.0f, 10.0f, 30.0f, 60.0f, 100.0f}));
}
