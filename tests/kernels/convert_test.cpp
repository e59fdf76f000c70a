// The real-to-integer helper: truncation and rounding with a defined result
// for every input.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

#include "scanlib/kernels/convert.h"

using namespace scanlib;

// The table fixes trunc_i4 to cut toward zero and nint_i4 to round halves away from zero. Outside
// the int32 range both clamp to kMax or kMin, and not-a-number gives 0. fits_i4 is true only where
// truncation lands in range: 2147483647.5 truncates to kMax and fits, while 2147483648.0 does not.
TEST(Convert, TruncateRoundAndFit) {
  constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
  constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();
  constexpr double kInf = std::numeric_limits<double>::infinity();
  struct Row {
    double x;
    std::int32_t trunc, nint;
    bool fits;
  };
  // 0.49999999999999994 is the largest double below 0.5, so nint_i4 must give 0; adding one half
  // would round that sum to 1.0.
  const std::vector<Row> rows = {
      {0.0, 0, 0, true},          {-0.0, 0, 0, true},         {2.5, 2, 3, true},
      {-2.5, -2, -3, true},       {2.4999999, 2, 2, true},    {-0.7, 0, -1, true},
      {0.5, 0, 1, true},          {-0.5, 0, -1, true},        {0.49999999999999994, 0, 0, true},
      {1e-300, 0, 0, true},       {2147483647.0, kMax, kMax, true},
      {2147483647.4, kMax, kMax, true}, {2147483647.5, kMax, kMax, true},
      {-2147483648.0, kMin, kMin, true}, {-2147483648.6, kMin, kMin, true},
      {2147483648.0, kMax, kMax, false}, {-2147483649.0, kMin, kMin, false},
      {1e10, kMax, kMax, false},  {-1e10, kMin, kMin, false},
      {kInf, kMax, kMax, false},  {-kInf, kMin, kMin, false},
      {std::nan(""), 0, 0, false},
  };
  for (const Row& r : rows) {
    EXPECT_EQ(trunc_i4(r.x), r.trunc) << "trunc_i4 " << r.x;
    EXPECT_EQ(nint_i4(r.x), r.nint) << "nint_i4 " << r.x;
    EXPECT_EQ(fits_i4(r.x), r.fits) << "fits_i4 " << r.x;
  }
}
