// convert.h - the one place where a real becomes an integer, and where a
// wider integer becomes a four-byte one.
//
// C++ leaves the conversion of a not-a-number, an infinity or an out-of-range
// real to an integer undefined. Every such conversion in the suite goes
// through these helpers, whose results are defined for every input:
// a not-a-number gives 0, an infinity or a value beyond the four-byte range
// gives the nearest limit.
//
// Reports and ends: nothing; every helper here is total.
#pragma once

#include <cmath>
#include <cstdint>
#include <limits>

namespace scanlib {

// Truncation toward zero. Written as three selections rather than early
// returns, so that a loop of conversions (a record being stored) becomes
// vector code of compares and blends around one packed conversion. The
// replacement values take their sign from x with copysign: a plain constant
// there lets the optimiser move the conversion into the branches and
// rebuild the result from integer constants, which costs more than the
// selections themselves. Every selection is exact:
//   x < -2^31 is negative, so it becomes -2^31;
//   x > 2^31-1 is positive, so it becomes 2^31-1 (anything between 2^31-1
//   and 2^31 truncates to that limit anyway);
//   a not-a-number becomes a zero, whose conversion is 0.
// What reaches the conversion then lies where the language defines it.
constexpr std::int32_t trunc_i4(double x) {
  x = x < -2147483648.0 ? std::copysign(2147483648.0, x) : x;
  x = x > 2147483647.0 ? std::copysign(2147483647.0, x) : x;
  x = (x == x) ? x : std::copysign(0.0, x);
  return static_cast<std::int32_t>(x);
}

// Rounding to the nearest integer, halves away from zero.
inline std::int32_t nint_i4(double x) { return trunc_i4(std::round(x)); }

// True when x converts to a four-byte integer without clamping.
constexpr bool fits_i4(double x) { return x > -2147483649.0 && x < 2147483648.0; }

// Integer arithmetic beyond four bytes is done in 64 bits and brought back
// with one of the two helpers below, so that no four-byte sum or product
// ever overflows (which C++ leaves undefined).

// The four-byte integer nearest to V: values beyond the range become its
// limits. For point numbers and counts that a routine then checks: a
// clamped value lies outside every scan and array, so the check refuses it.
constexpr std::int32_t clamp_i4(std::int64_t v) {
  constexpr std::int64_t lo = std::numeric_limits<std::int32_t>::min();
  constexpr std::int64_t hi = std::numeric_limits<std::int32_t>::max();
  return static_cast<std::int32_t>(v < lo ? lo : (v > hi ? hi : v));
}

// True when V, worked out in 64 bits, is a four-byte integer: a header word
// computed from others that fails this cannot be stored.
constexpr bool is_i4(std::int64_t v) { return clamp_i4(v) == v; }

// V modulo 2^32 as a four-byte integer: the wrap-around of the file format's
// own four-byte arithmetic (header counts added, header words multiplied,
// scan numbers counted on).
constexpr std::int32_t wrap_i4(std::int64_t v) {
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(v));
}

// A + B modulo 2^32 for any 64-bit B: sums and differences of header words
// wrap like the stored four-byte words instead of overflowing.
constexpr std::int32_t wrap_add(std::int32_t a, std::int64_t b) {
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) + static_cast<std::uint64_t>(b));
}

}  // namespace scanlib
