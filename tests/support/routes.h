// routes.h - runs a test once per instruction-set route (portable, AVX2,
// AVX-512). A route this build or this processor lacks is reported as
// skipped, never passed silently; the widest route is in use again after
// each test.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "scanlib/kernels/isa.h"

namespace support {

using scanlib::isa::Route;

inline constexpr Route ALL_ROUTES[] = {Route::portable, Route::avx2, Route::avx512};

// For value-parameterised suites: TEST_P(Fixture, ...) with
// INSTANTIATE_TEST_SUITE_P(Routes, Fixture, ::testing::ValuesIn(support::ALL_ROUTES), support::route_name).
class RouteTest : public ::testing::TestWithParam<Route> {
 protected:
  void SetUp() override {
    if (!scanlib::isa::choose(GetParam()))
      GTEST_SKIP() << scanlib::isa::name(GetParam()) << " route: not in this build or not on this processor";
  }
  void TearDown() override { restore_widest(); }

 public:
  static void restore_widest() {
    if (!scanlib::isa::choose(Route::avx512) && !scanlib::isa::choose(Route::avx2))
      scanlib::isa::choose(Route::portable);
  }
};

inline std::string route_name(const ::testing::TestParamInfo<Route>& info) {
  switch (info.param) {
    case Route::avx2: return "avx2";
    case Route::avx512: return "avx512";
    default: return "portable";
  }
}

}  // namespace support
