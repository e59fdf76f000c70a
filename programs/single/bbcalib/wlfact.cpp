// wlfact.cpp - bbcalib's wavelength factor: table interpolation by a
// Lagrange polynomial through the rows around the wavelength.
#include "programs/single/bbcalib/wlfact.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace bbcalib {

namespace {

// Element I (from 1) of a table column.
float at(std::span<const float> a, std::int32_t i) { return a[static_cast<std::size_t>(i - 1)]; }

// The two coefficient sets of PLYEVL, c1 first.
constexpr std::array<float, 5> PLY_LOW = {0.03753804f, 3.524e-05f, 2.146654e-09f, -3.12031e-13f,
                                          8.678796e-18f};
constexpr std::array<float, 5> PLY_HIGH = {0.0528044f, 3.456996e-05f, 1.777868e-09f, -2.72499e-13f,
                                           7.906254e-18f};
constexpr float PLY_SWITCH = 2200.0f;

}  // namespace

void TBLINT(std::int32_t k, float x, float& y, std::span<const float> xa,
            std::span<const float> ya, std::int32_t n) {
  n = static_cast<std::int32_t>(
      std::min<std::int64_t>({n, static_cast<std::int64_t>(xa.size()), static_cast<std::int64_t>(ya.size())}));
  // Below two rows there is no bracket to interpolate in.
  if (n < 2) {
    y = n == 1 ? at(ya, 1) : 0.0f;
    return;
  }
  const std::int32_t m = k >= n ? n - 1 : k;

  // Bisection for the bracket XA(HI-1)..XA(HI); a hit on a row (or an
  // unordered X) takes that row's value.
  std::int32_t lo = 1;
  std::int32_t hi = n;
  std::int32_t mid = n / 2 + 1;
  do {
    const float xm = at(xa, mid);
    if (!(x < xm) && !(x > xm)) {
      y = at(ya, mid);
      return;
    }
    if (x > xm) {
      lo = mid;
    } else {
      hi = mid;
    }
    mid = lo + (hi - lo) / 2;
  } while (mid != lo);

  // A tie counts as nearer to XA(HI).
  const bool near = std::fabs(at(xa, hi - 1) - x) < std::fabs(at(xa, hi) - x);
  const bool odd = m % 2 != 0;
  const std::int32_t j = near && odd ? hi - 1 : hi;
  std::int32_t jlo = j - m / 2;
  std::int32_t jhi = j + m / 2;
  if (odd && m > 1) jhi = jhi + 1;
  if (m == 1) {
    if (near) {
      jhi = jhi + 1;
      if (jhi > n) jlo = jlo - 1;
    } else {
      jlo = jlo - 1;
      if (jlo < 1) jhi = jhi + 1;
    }
  }
  // The order drops at the ends; the points are not shifted inward.
  jlo = std::max(jlo, 1);
  jhi = std::min(jhi, n);
  if (jlo == jhi) {
    y = at(ya, jhi);
    return;
  }

  float p = 1.0f;
  for (std::int32_t i = jlo; i <= jhi; ++i) {
    if (x == at(xa, i)) {
      y = at(ya, i);
      return;
    }
    p = p * (x - at(xa, i));
  }

  // Lagrange form: each term is P * YA(J) / (X - XA(J)) over the products
  // of the row differences; the divisions are kept in double precision and
  // the term rounded once, the sum formed in double precision.
  double sum = 0.0;
  for (std::int32_t jj = jlo; jj <= jhi; ++jj) {
    const float dx = x - at(xa, jj);
    double t = static_cast<double>(static_cast<float>(static_cast<double>(p) *
                                                      static_cast<double>(at(ya, jj)) /
                                                      static_cast<double>(dx)));
    for (std::int32_t i = jlo; i <= jhi; ++i) {
      if (i != jj) t = t / static_cast<double>(at(xa, jj) - at(xa, i));
    }
    sum += static_cast<double>(static_cast<float>(t));
  }
  y = static_cast<float>(sum);
}

float WLFACT(double x) {
  const float l = static_cast<float>(1.0e7 / x);
  float y = 0.0f;
  TBLINT(3, l, y, WLTAB_WAVELENGTH, WLTAB_FACTOR, WLTAB_ROWS);
  return y;
}

float PLYEVL(float x, float b) {
  const std::array<float, 5>& c = b > PLY_SWITCH ? PLY_HIGH : PLY_LOW;
  return (((c[4] * x + c[3]) * x + c[2]) * x + c[1]) * x + c[0];
}

}  // namespace bbcalib
