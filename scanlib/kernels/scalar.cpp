// scalar.cpp - ceiling and floor, base-2 logarithms, power-of-two exponents,
// halving counts, sinc and its derivatives, complex magnitude and phase, and
// the distance to the nearest multiple.
#include "scanlib/kernels/scalar.h"

#include <cmath>
#include <cstdint>
#include <limits>

#include "scanlib/kernels/convert.h"

namespace scanlib {
namespace {

constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();

// Single-real constants of the sinc routines, used as double reals.
constexpr double kPi = 3.1415927f;
constexpr double kPi2 = 9.869604f;
constexpr double kSmall = 0.01f;

}  // namespace

// t = X with its fraction removed, in the precision of X; one more (or one
// less) when X lies above (below) t. The step past t stays inside the range:
// at the limit the limit is the nearest result there is.
std::int32_t ICEILR(float x) {
  const float t = std::trunc(x);
  const std::int32_t n = trunc_i4(t);
  return (x > t && n < kMax) ? n + 1 : n;
}
std::int32_t IFLORR(float x) {
  const float t = std::trunc(x);
  const std::int32_t n = trunc_i4(t);
  return (x < t && n > kMin) ? n - 1 : n;
}
std::int32_t ICEILD(double x) {
  const double t = std::trunc(x);
  const std::int32_t n = trunc_i4(t);
  return (x > t && n < kMax) ? n + 1 : n;
}
std::int32_t IFLORD(double x) {
  const double t = std::trunc(x);
  const std::int32_t n = trunc_i4(t);
  return (x < t && n > kMin) ? n - 1 : n;
}

// The divisor is ln 2 rounded to a single real, kept as it stands.
double LOG2D(double x) { return std::log(x) / 0.6931471824645996; }

float LOG2R(float x) { return static_cast<float>(std::log2(static_cast<double>(x))); }

// |X| = f * 2^IE with 0.5 <= f < 1. frexp gives exactly the f and IE that
// repeated exact halving and doubling reach, subnormal values included.
void IEXPD(double x, std::int32_t& ie) {
  ie = 0;
  const double m = std::fabs(x);
  if (m == 0.0 || std::isnan(m)) return;
  if (std::isinf(m)) {
    ie = IEXP_INFINITE;
    return;
  }
  int e = 0;
  std::frexp(m, &e);
  ie = e;
}
void IEXPR(float x, std::int32_t& ie) { IEXPD(static_cast<double>(x), ie); }
void IEXPI(std::int32_t n, std::int32_t& ie) { IEXPD(static_cast<double>(n), ie); }
void IEXPS(std::int16_t n, std::int32_t& ie) { IEXPD(static_cast<double>(n), ie); }

// The magnitude is taken unsigned, so the most negative integer has one too.
std::int32_t NBITS(std::int32_t n) {
  std::uint32_t i = n < 0 ? 0u - static_cast<std::uint32_t>(n) : static_cast<std::uint32_t>(n);
  std::int32_t k = 0;
  while (i > 1) {
    i = static_cast<std::uint32_t>((std::uint64_t{i} + 1) / 2);
    ++k;
  }
  return k;
}
std::int32_t ILOG2(std::int32_t n) {
  std::uint32_t i = n < 0 ? 0u - static_cast<std::uint32_t>(n) : static_cast<std::uint32_t>(n);
  std::int32_t k = 0;
  while (i > 1) {
    i /= 2;
    ++k;
  }
  return k;
}

// y = X * pi with pi rounded to a single real, the product in double
// precision; near 0 a short series replaces the closed form.
float SINC(float x) {
  const double y = static_cast<double>(x) * kPi;
  if (std::fabs(y) > kSmall) return static_cast<float>(std::sin(y) / y);
  return static_cast<float>(1.0 - y * y * static_cast<double>(0.16666667f));
}

float SINCD1(float x) {
  const double y = static_cast<double>(x) * kPi;
  if (std::fabs(y) > kSmall) {
    return static_cast<float>((y * std::cos(y) - std::sin(y)) * kPi / (y * y));
  }
  return static_cast<float>(
      y * ((y * y * static_cast<double>(0.03333333f) - static_cast<double>(0.33333334f)) * kPi));
}

// The test uses y as formed; the formulas use y rounded to a single real,
// its sine and cosine rounded to single reals and its cube in single-real
// arithmetic.
float SINCD2(float x) {
  const double y = static_cast<double>(x) * kPi;
  const float ys = static_cast<float>(y);
  const double yr = ys;
  if (std::fabs(y) > kSmall) {
    const double s = static_cast<float>(std::sin(yr));
    const double c = static_cast<float>(std::cos(yr));
    const float y3 = ys * ys * ys;
    return static_cast<float>(((2.0 - yr * yr) * s - 2.0 * yr * c) * kPi2 /
                              static_cast<double>(y3));
  }
  return static_cast<float>(
      (yr * yr * static_cast<double>(0.1f) - static_cast<double>(0.33333334f)) * kPi2);
}

float CMAG(std::array<float, 2> z) {
  const double re = z[0];
  const double im = z[1];
  return static_cast<float>(std::sqrt(re * re + im * im));
}

// (0, 0) has no phase and gives 0; a not-a-number part counts as 0 in that
// test. Otherwise the single-precision four-quadrant arctangent.
float CPHASE(std::array<float, 2> z) {
  const bool re0 = z[0] == 0.0f || std::isnan(z[0]);
  const bool im0 = z[1] == 0.0f || std::isnan(z[1]);
  if (re0 && im0) return 0.0f;
  return std::atan2(z[1], z[0]);
}

// r = I mod N in 0 <= r < N, then the nearer of r and N - r. In 64 bits, so
// 2r cannot overflow. The multiples of N are those of |N|, and the only
// multiple of 0 is 0: so N <= 0, which has no meaning for the caller, still
// gives the distance to the nearest multiple rather than a division by zero.
std::int32_t IFOLD(std::int32_t i, std::int32_t n) {
  const std::int64_t nn = n < 0 ? -std::int64_t{n} : std::int64_t{n};
  const std::int64_t ii = i;
  if (nn == 0) return static_cast<std::int32_t>(ii < 0 ? (ii == kMin ? kMax : -ii) : ii);
  std::int64_t r = ii - (ii / nn) * nn;
  if (r < 0) r += nn;
  return static_cast<std::int32_t>(2 * r <= nn ? r : nn - r);
}

}  // namespace scanlib
