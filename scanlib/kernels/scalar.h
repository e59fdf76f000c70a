// scalar.h - small functions on scalar values: ceiling and floor to an
// integer, base-2 logarithms, power-of-two exponents, halving counts, the
// sinc function and its first two derivatives, complex magnitude and phase,
// and the distance of an integer from the nearest multiple of another.
//
// Real arithmetic is done in double precision; a single-real result is that
// value rounded to a single real. A complex argument is the pair
// (real part, imaginary part) of single reals.
//
// Reports and ends: none of these has an error flag, writes a message or
// ends the process; each gives a defined result for every argument (the
// logarithms give what the real logarithm gives: -infinity at 0, a
// not-a-number below it).
#pragma once

#include <array>
#include <cstdint>

namespace scanlib {

// Smallest integer >= X and largest integer <= X. A result beyond the
// four-byte range gives the nearest limit; a not-a-number gives 0.
std::int32_t ICEILR(float x);
std::int32_t IFLORR(float x);
std::int32_t ICEILD(double x);
std::int32_t IFLORD(double x);

// ln(X) / 0.6931471824645996 (ln 2 rounded to a single real, so LOG2D(8) is
// 2.9999999918...), and log2(X) rounded to a single real.
double LOG2D(double x);
float LOG2R(float x);

// The power-of-two exponent: |X| = f * 2^IE with 0.5 <= f < 1; IE = 0 for 0
// and for a not-a-number. An infinity has no exponent: it gives
// IEXP_INFINITE, one beyond that of the largest finite double.
inline constexpr std::int32_t IEXP_INFINITE = 1025;
void IEXPD(double x, std::int32_t& ie);
void IEXPR(float x, std::int32_t& ie);
void IEXPI(std::int32_t n, std::int32_t& ie);
void IEXPS(std::int16_t n, std::int32_t& ie);

// Smallest k with 2^k >= |N|, and largest k with 2^k <= |N|; 0 for |N| <= 1.
std::int32_t NBITS(std::int32_t n);
std::int32_t ILOG2(std::int32_t n);

// sin(pi X)/(pi X) and its first and second derivatives with respect to X.
float SINC(float x);
float SINCD1(float x);
float SINCD2(float x);

// Magnitude and phase (radians, -pi to pi; 0 for (0, 0)) of Z.
float CMAG(std::array<float, 2> z);
float CPHASE(std::array<float, 2> z);

// Distance from I to the nearest multiple of N (of |N|); for N = 0, |I|
// (the largest four-byte integer for the smallest one).
std::int32_t IFOLD(std::int32_t i, std::int32_t n);

}  // namespace scanlib
