// convert.h - the one place where a real becomes an integer.
//
// C++ leaves the conversion of a not-a-number, an infinity or an out-of-range
// real to an integer undefined. Every such conversion in the suite goes
// through these helpers, whose results are defined for every input:
// a not-a-number gives 0, an infinity or a value beyond the four-byte range
// gives the nearest limit.
#pragma once

#include <cmath>
#include <cstdint>
#include <limits>

namespace scanlib {

// Truncation toward zero.
constexpr std::int32_t trunc_i4(double x) {
  if (x != x) return 0;
  if (x >= 2147483647.0) return std::numeric_limits<std::int32_t>::max();
  if (x <= -2147483648.0) return std::numeric_limits<std::int32_t>::min();
  return static_cast<std::int32_t>(x);
}

// Rounding to the nearest integer, halves away from zero.
inline std::int32_t nint_i4(double x) { return trunc_i4(std::round(x)); }

// True when x converts to a four-byte integer without clamping.
constexpr bool fits_i4(double x) { return x > -2147483649.0 && x < 2147483648.0; }

}  // namespace scanlib
