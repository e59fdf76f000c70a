// routes_test.cpp - the loops compiled per instruction-set route (sums,
// products, block swaps of the rotation, the largest finite magnitude of the
// headroom exponent) give the same elements on every route: each route is
// compared with the portable one on long runs with ragged ends.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>
#include <vector>

#include "scanlib/kernels/kernels.h"
#include "support/routes.h"

namespace scanlib {
namespace {

struct Results {
  std::vector<float> sum, product, rotated;
  std::vector<std::int16_t> wrapped;
  std::int32_t headroom = 0;
};

// Runs of 4099 and 70001 elements (ragged against every vector width; the
// rotation of the longer one swaps blocks larger than its parking buffer).
Results run_all() {
  std::mt19937 gen(42);
  std::uniform_real_distribution<float> u(-1e3f, 1e3f);
  Results r;
  r.sum.resize(4099);
  for (float& x : r.sum) x = u(gen);
  r.product = r.sum;
  ADDR(r.sum, 1, 4099, 1, 0.1f);
  MULR(r.product, 2, 4098, 1, -3.7f);
  r.wrapped.assign(4099, 32000);
  ADDS(r.wrapped, 1, 4099, 1, 1000);
  r.rotated.resize(70001);
  for (std::size_t i = 0; i < r.rotated.size(); ++i) r.rotated[i] = static_cast<float>(i);
  ROTR(r.rotated, 1, 30001, 70001);
  std::vector<float> big(4099, 1.0f);
  big[17] = std::numeric_limits<float>::quiet_NaN();
  big[4000] = std::numeric_limits<float>::infinity();
  big[4098] = -300.0f;
  BEXPR(big, 1, 4099, 1, r.headroom);
  return r;
}

class KernelRoute : public support::RouteTest {};
INSTANTIATE_TEST_SUITE_P(Routes, KernelRoute, ::testing::ValuesIn(support::ALL_ROUTES), support::route_name);

TEST_P(KernelRoute, SameElementsAsThePortableRoute) {
  const Results got = run_all();
  ASSERT_TRUE(isa::choose(isa::Route::portable));
  const Results want = run_all();
  ASSERT_TRUE(isa::choose(GetParam()));
  EXPECT_EQ(std::memcmp(got.sum.data(), want.sum.data(), got.sum.size() * sizeof(float)), 0);
  EXPECT_EQ(std::memcmp(got.product.data(), want.product.data(), got.product.size() * sizeof(float)), 0);
  EXPECT_EQ(got.wrapped, want.wrapped);
  EXPECT_EQ(got.rotated, want.rotated);
  EXPECT_EQ(got.headroom, want.headroom);
  // And what they are: the old element 30001 first, sums wrapping modulo
  // 2^16, the largest finite magnitude (300) setting the headroom.
  EXPECT_EQ(got.rotated.front(), 30000.0f);
  EXPECT_EQ(got.rotated.back(), 29999.0f);
  EXPECT_EQ(got.wrapped[5], static_cast<std::int16_t>(33000 - 65536));
  std::int32_t want_headroom = 0;
  std::vector<float> only(1, -300.0f);
  BEXPR(only, 1, 1, 1, want_headroom);
  EXPECT_EQ(got.headroom, want_headroom);
}

}  // namespace
}  // namespace scanlib
