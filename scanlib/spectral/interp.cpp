// interp.cpp - sixteen-point interpolation kernels, their per-cell
// coefficient form and the resampler built on both.
//
// Rounding is part of the result: sums are accumulated in double precision
// in pair order k = 1..8, table values are single reals, combinations are
// formed in double precision and rounded to a single real once at the
// points noted below. The build forbids contraction into fused multiply-add,
// so every product and sum here is rounded as written.
#include "scanlib/spectral/interp.h"

#include <cmath>
#include <cstddef>
#include <limits>

#include "scanlib/kernels/convert.h"
#include "scanlib/spectral/interp_tables.h"

namespace scanlib {

namespace {

using interp_tables::Table;

constexpr float NOT_A_NUMBER = std::numeric_limits<float>::quiet_NaN();

// The value kernel returns the sample itself when X lies this close to a
// whole index. A double: as a single real it would widen the band.
constexpr double SHORTCUT = 0.4999999;

// Samples a kernel reaches on each side of the cell: A(n-7) .. A(n+8).
constexpr std::int64_t REACH_BELOW = 7;
constexpr std::int64_t REACH_ABOVE = 8;

// The two tables of each order.
struct Order {
  const Table& sums;
  const Table& diffs;
};
constexpr Order ORDERS[3] = {
    {interp_tables::VALUE_SUMS, interp_tables::VALUE_DIFFS},
    {interp_tables::SLOPE_SUMS, interp_tables::SLOPE_DIFFS},
    {interp_tables::CURVE_SUMS, interp_tables::CURVE_DIFFS},
};

// The cell of X and the offset from its centre. INT(X) goes through the safe
// conversion so that an index that is not finite or does not fit four bytes
// gives a cell (clamped, or 0 for not-a-number) instead of undefined
// behaviour; such a cell then lies outside every series.
struct Cell {
  std::int32_t n;
  double t;
};
Cell cell_of(double x) {
  const std::int32_t n = trunc_i4(x);
  return {n, x - n - 0.5};
}

// True when all sixteen samples of cell n exist in a series of len elements.
bool cell_inside(std::size_t len, std::int32_t n) {
  const std::int64_t first = std::int64_t{n} - REACH_BELOW;
  const std::int64_t last = std::int64_t{n} + REACH_ABOVE;
  return first >= 1 && last <= static_cast<std::int64_t>(len);
}

// True when sample i (numbered from 1) exists in a series of len elements.
bool sample_inside(std::size_t len, std::int64_t i) {
  return i >= 1 && i <= static_cast<std::int64_t>(len);
}

// P_k(s) of one table row, in double precision.
double poly(const std::array<float, 4>& c, double s) {
  return double{c[0]} + s * (double{c[1]} + s * (double{c[2]} + s * double{c[3]}));
}

// Even and odd sums of one real window (the sixteen samples of a cell, w[0]
// being A(n-7)). Pair k is a_k = w[k-1], b_k = w[16-k]. The pair sums and
// differences stay in double precision.
struct Sums {
  double se;
  double so;
};
Sums real_sums(std::span<const float> w, const Order& ord, double s) {
  double se = 0.0;
  double so = 0.0;
  for (int k = 1; k <= 8; ++k) {
    const double ak = w[k - 1];
    const double bk = w[16 - k];
    se += (ak + bk) * poly(ord.sums[k - 1], s);
    so += (ak - bk) * poly(ord.diffs[k - 1], s);
  }
  return {se, so};
}

// The same for one part (0 real, 1 imaginary) of an interleaved complex
// window; here the pair sums and differences are single reals.
Sums complex_part_sums(std::span<const float> w, int part, const Order& ord, double s) {
  double se = 0.0;
  double so = 0.0;
  for (int k = 1; k <= 8; ++k) {
    const float ak = w[2 * (k - 1) + part];
    const float bk = w[2 * (16 - k) + part];
    const float sum = ak + bk;
    const float diff = ak - bk;
    se += double{sum} * poly(ord.sums[k - 1], s);
    so += double{diff} * poly(ord.diffs[k - 1], s);
  }
  return {se, so};
}

// The order's combination of the even and odd sums with the single-real
// offset T, formed in double precision and rounded once.
float combine(int order, double se, double so, float tf) {
  const double t = tf;
  if (order == 1) return static_cast<float>(t * se + so);
  return static_cast<float>(se + t * so);
}

template <int ORDER>
float real_kernel(std::span<const float> a, double x) {
  const Cell c = cell_of(x);
  if constexpr (ORDER == 0) {
    if (c.t < -SHORTCUT)
      return sample_inside(a.size(), c.n) ? a[c.n - 1] : NOT_A_NUMBER;
    if (c.t > SHORTCUT)
      return sample_inside(a.size(), std::int64_t{c.n} + 1) ? a[c.n] : NOT_A_NUMBER;
  }
  if (!cell_inside(a.size(), c.n)) return NOT_A_NUMBER;
  const double s = c.t * c.t;
  const Sums sm = real_sums(a.subspan(c.n - 8, 16), ORDERS[ORDER], s);
  const float tf = static_cast<float>(c.t);
  if constexpr (ORDER == 0) {
    // The value kernel rounds both sums to single reals before combining.
    return combine(0, static_cast<float>(sm.se), static_cast<float>(sm.so), tf);
  } else {
    return combine(ORDER, sm.se, sm.so, tf);
  }
}

template <int ORDER>
std::complex<float> complex_kernel(std::span<const float> ca, double x) {
  const std::size_t len = ca.size() / 2;
  const Cell c = cell_of(x);
  const std::complex<float> nan_pair{NOT_A_NUMBER, NOT_A_NUMBER};
  if constexpr (ORDER == 0) {
    if (c.t < -SHORTCUT) {
      if (!sample_inside(len, c.n)) return nan_pair;
      return {ca[2 * std::size_t(c.n) - 2], ca[2 * std::size_t(c.n) - 1]};
    }
    if (c.t > SHORTCUT) {
      if (!sample_inside(len, std::int64_t{c.n} + 1)) return nan_pair;
      return {ca[2 * std::size_t(c.n)], ca[2 * std::size_t(c.n) + 1]};
    }
  }
  if (!cell_inside(len, c.n)) return nan_pair;
  const double s = c.t * c.t;
  const std::span<const float> w = ca.subspan(2 * (std::size_t(c.n) - 8), 32);
  const Sums re = complex_part_sums(w, 0, ORDERS[ORDER], s);
  const Sums im = complex_part_sums(w, 1, ORDERS[ORDER], s);
  const float tf = static_cast<float>(c.t);
  // All four sums are rounded to single reals before they are combined.
  return {combine(ORDER, static_cast<float>(re.se), static_cast<float>(re.so), tf),
          combine(ORDER, static_cast<float>(im.se), static_cast<float>(im.so), tf)};
}

// Coefficient vectors of one part of cell n. `stride` is 1 for a real series
// and 2 for an interleaved complex one (`part` 0 or 1 then picks the real or
// imaginary part); the vectors are written at the same stride. Pair sums and
// differences are single reals, each coefficient a double sum rounded once.
void cell_coefficients(std::span<const float> w, int stride, int part, const Order& ord,
                       std::span<float> even, std::span<float> odd) {
  std::array<float, 8> sums;
  std::array<float, 8> diffs;
  for (int k = 1; k <= 8; ++k) {
    const float ak = w[stride * (k - 1) + part];
    const float bk = w[stride * (16 - k) + part];
    sums[k - 1] = ak + bk;
    diffs[k - 1] = ak - bk;
  }
  for (int l = 0; l < 4; ++l) {
    double e = 0.0;
    double o = 0.0;
    for (int k = 0; k < 8; ++k) {
      e += double{ord.sums[k][l]} * double{sums[k]};
      o += double{ord.diffs[k][l]} * double{diffs[k]};
    }
    even[stride * l + part] = static_cast<float>(e);
    odd[stride * l + part] = static_cast<float>(o);
  }
}

// ICFR0/ICFR2 return (even, odd) as (C0, C1); ICFR1 returns them swapped,
// which makes IPVR's C0 + t*C1 the slope's T*SE + SO.
template <int ORDER>
void real_coefficients(std::span<const float> a, std::int32_t n, std::span<float, 4> c0,
                       std::span<float, 4> c1) {
  const std::span<float> even = ORDER == 1 ? std::span<float>(c1) : std::span<float>(c0);
  const std::span<float> odd = ORDER == 1 ? std::span<float>(c0) : std::span<float>(c1);
  if (!cell_inside(a.size(), n)) {
    for (float& v : c0) v = NOT_A_NUMBER;
    for (float& v : c1) v = NOT_A_NUMBER;
    return;
  }
  cell_coefficients(a.subspan(n - 8, 16), 1, 0, ORDERS[ORDER], even, odd);
}

template <int ORDER>
void complex_coefficients(std::span<const float> ca, std::int32_t n, std::span<float, 8> c0,
                          std::span<float, 8> c1) {
  const std::span<float> even = ORDER == 1 ? std::span<float>(c1) : std::span<float>(c0);
  const std::span<float> odd = ORDER == 1 ? std::span<float>(c0) : std::span<float>(c1);
  if (!cell_inside(ca.size() / 2, n)) {
    for (float& v : c0) v = NOT_A_NUMBER;
    for (float& v : c1) v = NOT_A_NUMBER;
    return;
  }
  const std::span<const float> w = ca.subspan(2 * (std::size_t(n) - 8), 32);
  cell_coefficients(w, 2, 0, ORDERS[ORDER], even, odd);
  cell_coefficients(w, 2, 1, ORDERS[ORDER], even, odd);
}

// C0 + t*C1 for one part of coefficient vectors stored at `stride`.
float evaluate(std::span<const float> c0, std::span<const float> c1, int stride, int part,
               double u) {
  const double t = u - std::trunc(u) - 0.5;
  const double s = t * t;
  auto at = [&](std::span<const float> c, int l) { return double{c[stride * l + part]}; };
  const double even = at(c0, 0) + s * (at(c0, 1) + s * (at(c0, 2) + s * at(c0, 3)));
  const double odd = at(c1, 0) + s * (at(c1, 1) + s * (at(c1, 2) + s * at(c1, 3)));
  return static_cast<float>(even + t * odd);
}

// Scale of the order's derivative per unit of abscissa, as a single real.
float abscissa_scale(int order, double r) {
  if (order == 1) return static_cast<float>(r);
  return static_cast<float>(r * r);
}

float scaled(float v, int order, float f) {
  if (order == 0) return v;
  return static_cast<float>(double{v} * double{f});
}

// The resampler for both series kinds. Isolated points get one kernel
// evaluation each; from the second point of a cell on, and for the first
// point of a cell that follows such a cell, the cell's coefficients are
// computed once and held, so a dense run costs one polynomial per point.
template <int ORDER, bool COMPLEX>
void resample(std::span<const float> a, std::span<const double> x, std::span<float> b,
              std::int32_t n, double x0, double dx) {
  constexpr int width = COMPLEX ? 2 : 1;
  if (n <= 0) return;
  std::size_t count = static_cast<std::size_t>(n);
  if (count > x.size()) count = x.size();
  if (count > b.size() / width) count = b.size() / width;

  const double r = 1.0 / dx;
  const float f = ORDER == 0 ? 1.0f : abscissa_scale(ORDER, r);

  // The held coefficients start as zeros for cell 0, a cell that lies
  // outside every series, so nothing is ever read from unset storage.
  std::array<float, 4 * width> c0{};
  std::array<float, 4 * width> c1{};
  std::int32_t held_cell = 0;
  std::int32_t cur_cell = 0;
  std::int32_t cur_count = 0;
  std::int32_t prev_count = 0;

  for (std::size_t j = 0; j < count; ++j) {
    const double u = (x[j] - x0) * r;
    const std::int32_t c = trunc_i4(u);
    if (c != cur_cell) {
      cur_cell = c;
      prev_count = cur_count;
      cur_count = 0;
    }
    ++cur_count;
    const bool dense = cur_count > 1 || prev_count > 1;
    if constexpr (COMPLEX) {
      std::complex<float> v;
      if (dense) {
        if (c != held_cell) {
          complex_coefficients<ORDER>(a, c, c0, c1);
          held_cell = c;
        }
        v = CIPVR(c0, c1, u);
      } else {
        v = complex_kernel<ORDER>(a, u);
      }
      b[2 * j] = scaled(v.real(), ORDER, f);
      b[2 * j + 1] = scaled(v.imag(), ORDER, f);
    } else {
      float v;
      if (dense) {
        if (c != held_cell) {
          real_coefficients<ORDER>(a, c, c0, c1);
          held_cell = c;
        }
        v = IPVR(c0, c1, u);
      } else {
        v = real_kernel<ORDER>(a, u);
      }
      b[j] = scaled(v, ORDER, f);
    }
  }
}

}  // namespace

float ITPR0(std::span<const float> a, double x) { return real_kernel<0>(a, x); }

// The value kernel's own tests, in its order.
bool value_inside(std::size_t len, double x) {
  const Cell c = cell_of(x);
  if (c.t < -SHORTCUT) return sample_inside(len, c.n);
  if (c.t > SHORTCUT) return sample_inside(len, std::int64_t{c.n} + 1);
  return cell_inside(len, c.n);
}
float ITPR1(std::span<const float> a, double x) { return real_kernel<1>(a, x); }
float ITPR2(std::span<const float> a, double x) { return real_kernel<2>(a, x); }

float ITPR(std::span<const float> a, double x, std::int32_t iord) {
  switch (iord) {
    case 0: return ITPR0(a, x);
    case 1: return ITPR1(a, x);
    case 2: return ITPR2(a, x);
    default: return 0.0f;
  }
}

std::complex<float> CITPR0(std::span<const float> ca, double x) {
  return complex_kernel<0>(ca, x);
}
std::complex<float> CITPR1(std::span<const float> ca, double x) {
  return complex_kernel<1>(ca, x);
}
std::complex<float> CITPR2(std::span<const float> ca, double x) {
  return complex_kernel<2>(ca, x);
}

std::complex<float> CITPR(std::span<const float> ca, double x, std::int32_t iord) {
  switch (iord) {
    case 0: return CITPR0(ca, x);
    case 1: return CITPR1(ca, x);
    case 2: return CITPR2(ca, x);
    default: return {0.0f, 0.0f};
  }
}

void ICFR0(std::span<const float> a, std::int32_t n, std::span<float, 4> c0,
           std::span<float, 4> c1) {
  real_coefficients<0>(a, n, c0, c1);
}
void ICFR1(std::span<const float> a, std::int32_t n, std::span<float, 4> c0,
           std::span<float, 4> c1) {
  real_coefficients<1>(a, n, c0, c1);
}
void ICFR2(std::span<const float> a, std::int32_t n, std::span<float, 4> c0,
           std::span<float, 4> c1) {
  real_coefficients<2>(a, n, c0, c1);
}

float IPVR(std::span<const float, 4> c0, std::span<const float, 4> c1, double u) {
  return evaluate(c0, c1, 1, 0, u);
}

void CICFR0(std::span<const float> ca, std::int32_t n, std::span<float, 8> c0,
            std::span<float, 8> c1) {
  complex_coefficients<0>(ca, n, c0, c1);
}
void CICFR1(std::span<const float> ca, std::int32_t n, std::span<float, 8> c0,
            std::span<float, 8> c1) {
  complex_coefficients<1>(ca, n, c0, c1);
}
void CICFR2(std::span<const float> ca, std::int32_t n, std::span<float, 8> c0,
            std::span<float, 8> c1) {
  complex_coefficients<2>(ca, n, c0, c1);
}

std::complex<float> CIPVR(std::span<const float, 8> c0, std::span<const float, 8> c1,
                          double u) {
  return {evaluate(c0, c1, 2, 0, u), evaluate(c0, c1, 2, 1, u)};
}

void RSMR0(std::span<const float> a, std::span<const double> x, std::span<float> b,
           std::int32_t n, double x0, double dx) {
  resample<0, false>(a, x, b, n, x0, dx);
}
void RSMR1(std::span<const float> a, std::span<const double> x, std::span<float> b,
           std::int32_t n, double x0, double dx) {
  resample<1, false>(a, x, b, n, x0, dx);
}
void RSMR2(std::span<const float> a, std::span<const double> x, std::span<float> b,
           std::int32_t n, double x0, double dx) {
  resample<2, false>(a, x, b, n, x0, dx);
}
void CRSMR0(std::span<const float> ca, std::span<const double> x, std::span<float> cb,
            std::int32_t n, double x0, double dx) {
  resample<0, true>(ca, x, cb, n, x0, dx);
}
void CRSMR1(std::span<const float> ca, std::span<const double> x, std::span<float> cb,
            std::int32_t n, double x0, double dx) {
  resample<1, true>(ca, x, cb, n, x0, dx);
}
void CRSMR2(std::span<const float> ca, std::span<const double> x, std::span<float> cb,
            std::int32_t n, double x0, double dx) {
  resample<2, true>(ca, x, cb, n, x0, dx);
}

void RSMP(std::span<const float> a, std::span<const double> x, std::span<float> b,
          std::int32_t n, double x0, double dx, std::int32_t iord, std::int32_t ityp) {
  if (ityp == 0) {
    switch (iord) {
      case 0: RSMR0(a, x, b, n, x0, dx); break;
      case 1: RSMR1(a, x, b, n, x0, dx); break;
      case 2: RSMR2(a, x, b, n, x0, dx); break;
      default: break;
    }
  } else if (ityp == 1) {
    switch (iord) {
      case 0: CRSMR0(a, x, b, n, x0, dx); break;
      case 1: CRSMR1(a, x, b, n, x0, dx); break;
      case 2: CRSMR2(a, x, b, n, x0, dx); break;
      default: break;
    }
  }
}

}  // namespace scanlib
