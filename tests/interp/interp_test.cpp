// interp_test.cpp - the sixteen-point interpolation: kernels, dispatchers,
// per-cell coefficients and the resampler.
//
// Exact checks use unit deltas (whose results are single table values) and
// symmetry (a reversed series must give bit-identical results); accuracy
// checks use band-limited series with known values and derivatives.
#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <cmath>
#include <complex>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "scanlib/spectral/interp.h"

namespace {

using scanlib::CICFR0;
using scanlib::CICFR1;
using scanlib::CICFR2;
using scanlib::CIPVR;
using scanlib::CITPR;
using scanlib::CITPR0;
using scanlib::CITPR1;
using scanlib::CITPR2;
using scanlib::ICFR0;
using scanlib::ICFR1;
using scanlib::ICFR2;
using scanlib::IPVR;
using scanlib::ITPR;
using scanlib::ITPR0;
using scanlib::ITPR1;
using scanlib::ITPR2;
using scanlib::RSMP;

using cfloat = std::complex<float>;
constexpr float NaNf = std::numeric_limits<float>::quiet_NaN();
constexpr double Inf = std::numeric_limits<double>::infinity();

std::uint32_t bits(float v) { return std::bit_cast<std::uint32_t>(v); }

float kernel(int order, std::span<const float> a, double x) {
  return order == 0 ? ITPR0(a, x) : order == 1 ? ITPR1(a, x) : ITPR2(a, x);
}
cfloat ckernel(int order, std::span<const float> ca, double x) {
  return order == 0 ? CITPR0(ca, x) : order == 1 ? CITPR1(ca, x) : CITPR2(ca, x);
}
void coeffs(int order, std::span<const float> a, int n, std::array<float, 4>& c0,
            std::array<float, 4>& c1) {
  if (order == 0) ICFR0(a, n, c0, c1);
  if (order == 1) ICFR1(a, n, c0, c1);
  if (order == 2) ICFR2(a, n, c0, c1);
}
void ccoeffs(int order, std::span<const float> ca, int n, std::array<float, 8>& c0,
             std::array<float, 8>& c1) {
  if (order == 0) CICFR0(ca, n, c0, c1);
  if (order == 1) CICFR1(ca, n, c0, c1);
  if (order == 2) CICFR2(ca, n, c0, c1);
}

// A reproducible irregular series in [-1, 1) (a plain linear congruential
// generator, so the fixture is the same with every standard library). The
// values use all 24 bits of their single reals and vary in exponent, so that
// sums of two of them round.
std::vector<float> irregular(int len, std::uint32_t seed) {
  std::vector<float> a(len);
  for (float& v : a) {
    seed = seed * 1664525u + 1013904223u;
    v = static_cast<float>(static_cast<double>(seed) / 2147483648.0 - 1.0);
  }
  return a;
}

// ---------------------------------------------------------------------------
// Unit deltas at the cell centre. At X = n + 0.5 the offset is 0, so the
// value and the second derivative are the pair's first sums coefficient and
// the first derivative is plus or minus its first differences coefficient,
// exactly. A delta at A(n-8+k) is the a side of pair k, at A(n+9-k) its b
// side. Samples outside the sixteen are not a number: none may be read.

struct PairRow {
  int k;
  float value_c1;  // value, pair sums
  float slope_c1;  // first derivative, pair differences
  float curve_c1;  // second derivative, pair sums
};
const PairRow kPairRows[] = {
    {1, -6.1849394e-05f, 7.3636324e-06f, 0.0006029326f},
    {2, 0.0005867961f, -8.3120576e-05f, -0.005696433f},
    {3, -0.0029631061f, 0.00050857436f, 0.028649125f},
    {4, 0.010535894f, -0.0022545042f, -0.101368785f},
    {5, -0.029768428f, 0.008316185f, 0.28417465f},
    {6, 0.07288926f, -0.028827183f, -0.6838503f},
    {7, -0.17406595f, 0.11557529f, 1.5332522f},
    {8, 0.6228473f, -1.2451369f, -1.0557626f},
};

TEST(InterpKernel, UnitDeltaAtEachPairPositionGivesTheTableValue) {
  constexpr int len = 32;
  constexpr int n = 16;
  const double x = n + 0.5;
  for (const PairRow& row : kPairRows) {
    for (int side = 0; side < 2; ++side) {
      const int pos = side == 0 ? n - 8 + row.k : n + 9 - row.k;
      std::vector<float> a(len, NaNf);
      std::vector<float> ca(2 * len, NaNf);
      for (int i = n - 7; i <= n + 8; ++i) {
        a[i - 1] = 0.0f;
        ca[2 * i - 2] = 0.0f;
        ca[2 * i - 1] = 0.0f;
      }
      a[pos - 1] = 1.0f;
      ca[2 * pos - 2] = 1.0f;
      ca[2 * pos - 1] = 0.5f;
      const float sign = side == 0 ? 1.0f : -1.0f;
      const float expected[3] = {row.value_c1, sign * row.slope_c1, row.curve_c1};
      for (int order = 0; order < 3; ++order) {
        SCOPED_TRACE("pair " + std::to_string(row.k) + (side ? " b" : " a") + " order " +
                     std::to_string(order));
        EXPECT_EQ(bits(kernel(order, a, x)), bits(expected[order]));
        const cfloat c = ckernel(order, ca, x);
        EXPECT_EQ(bits(c.real()), bits(expected[order]));
        EXPECT_EQ(bits(c.imag()), bits(0.5f * expected[order]));
      }
    }
  }
}

// ---------------------------------------------------------------------------
// Smooth series against their analytic values and derivatives.

struct SmoothRow {
  const char* name;
  double (*f)(double);      // the series, sampled at whole indices
  double (*deriv)(double);  // the order's analytic result
  int order;
  double xlo, xhi;
  double tol;
};
double one(double) { return 1.0; }
double zero(double) { return 0.0; }
double ident(double x) { return x; }
double sin3(double x) { return std::sin(0.3 * x); }
double sin3d1(double x) { return 0.3 * std::cos(0.3 * x); }
double sin3d2(double x) { return -0.09 * std::sin(0.3 * x); }

const SmoothRow kSmoothRows[] = {
    {"constant value", one, one, 0, 8.0, 56.0, 2e-7},
    {"constant slope", one, zero, 1, 8.0, 56.0, 1e-6},
    {"constant curvature", one, zero, 2, 8.0, 56.0, 2e-6},
    {"linear value", ident, ident, 0, 10.0, 11.0, 3e-6},
    {"linear slope", ident, one, 1, 10.0, 11.0, 1e-5},
    {"sine value", sin3, sin3, 0, 8.0, 56.0, 3e-7},
    {"sine slope", sin3, sin3d1, 1, 8.0, 56.0, 7e-7},
    {"sine curvature", sin3, sin3d2, 2, 8.0, 56.0, 2e-6},
};

TEST(InterpKernel, SmoothSeriesFollowTheirAnalyticValues) {
  for (const SmoothRow& row : kSmoothRows) {
    SCOPED_TRACE(row.name);
    std::vector<float> a(64);
    for (int i = 1; i <= 64; ++i) a[i - 1] = static_cast<float>(row.f(i));
    double worst = 0.0;
    for (double x = row.xlo; x <= row.xhi; x += 0.00371) {
      worst = std::fmax(worst, std::fabs(ITPR(a, x, row.order) - row.deriv(x)));
    }
    EXPECT_LE(worst, row.tol);
  }
}

TEST(InterpKernel, ComplexExponentialFollowsItsDerivatives) {
  // (cos 0.3i, sin 0.3i): the value, i*0.3 times it and -0.09 times it.
  // The complex kernel rounds its pair sums and its four sums to single
  // reals, so its value is a little looser than the real kernel's.
  std::vector<float> ca(128);
  for (int i = 1; i <= 64; ++i) {
    ca[2 * i - 2] = static_cast<float>(std::cos(0.3 * i));
    ca[2 * i - 1] = static_cast<float>(std::sin(0.3 * i));
  }
  const double tol[3] = {4e-7, 7e-7, 2e-6};
  for (int order = 0; order < 3; ++order) {
    SCOPED_TRACE(order);
    double worst = 0.0;
    for (double x = 8.0; x <= 56.0; x += 0.00371) {
      std::complex<double> e = std::polar(1.0, 0.3 * x);
      if (order == 1) e *= std::complex<double>(0.0, 0.3);
      if (order == 2) e *= -0.09;
      const cfloat v = CITPR(ca, x, order);
      worst = std::fmax(worst, std::fabs(v.real() - e.real()));
      worst = std::fmax(worst, std::fabs(v.imag() - e.imag()));
    }
    EXPECT_LE(worst, tol[order]);
  }
}

// ---------------------------------------------------------------------------
// Mirror identity: with B(i) = A(L+1-i), B at L+1-X gives the same value and
// second derivative as A at X and the negated first derivative, bit for bit.
// The offsets are dyadic so that L+1-X is exact.

TEST(InterpKernel, ReversedSeriesMirrorsBitForBit) {
  constexpr int len = 48;
  const std::vector<float> a = irregular(len, 7);
  std::vector<float> b(a.rbegin(), a.rend());
  std::vector<float> ca = irregular(2 * len, 11);
  std::vector<float> cb(2 * len);
  for (int i = 1; i <= len; ++i) {
    cb[2 * i - 2] = ca[2 * (len + 1 - i) - 2];
    cb[2 * i - 1] = ca[2 * (len + 1 - i) - 1];
  }
  const double xs[] = {8.0625, 9.25, 12.5, 17.375, 23.9375, 30.75, 40.125, 40.8125};
  for (double x : xs) {
    const double xr = len + 1 - x;
    for (int order = 0; order < 3; ++order) {
      SCOPED_TRACE("x " + std::to_string(x) + " order " + std::to_string(order));
      const float sign = order == 1 ? -1.0f : 1.0f;
      EXPECT_EQ(bits(kernel(order, b, xr)), bits(sign * kernel(order, a, x)));
      const cfloat c = ckernel(order, ca, x);
      const cfloat cr = ckernel(order, cb, xr);
      EXPECT_EQ(bits(cr.real()), bits(sign * c.real()));
      EXPECT_EQ(bits(cr.imag()), bits(sign * c.imag()));
    }
  }
}

// ---------------------------------------------------------------------------
// The value shortcut: within 1e-7 of a whole index (the band edge a double
// 0.4999999 from the cell centre) the value kernel returns the sample itself.
// The rows at 0.499999905 from the centre lie inside the band only if the
// edge is kept as a double; as a single real it would be 0.4999999106.

struct ShortcutRow {
  double frac;  // X - n
  int sample;   // 0: A(n), 1: A(n+1), -1: the kernel, no exact sample
  int near;     // the sample the kernel result lies next to
};
const ShortcutRow kShortcutRows[] = {
    {0.0, 0, 0},
    {0.000000095, 0, 0},
    {0.0000002, -1, 0},
    {0.99999995, 1, 1},
    {0.999999905, 1, 1},
    {0.9999998, -1, 1},
};

TEST(InterpKernel, ValueShortcutReturnsTheSampleNearWholeIndices) {
  constexpr int len = 40;
  constexpr int n = 20;
  std::vector<float> a(len, 0.0f);
  a[n - 1] = 1.0f;
  a[n] = 2.0f;
  std::vector<float> ca(2 * len, 0.0f);
  ca[2 * n - 2] = 1.0f;
  ca[2 * n - 1] = -3.0f;
  ca[2 * n] = 2.0f;
  ca[2 * n + 1] = -5.0f;
  for (const ShortcutRow& row : kShortcutRows) {
    SCOPED_TRACE(row.frac);
    const double x = n + row.frac;
    const float v = ITPR(a, x, 0);
    const cfloat c = CITPR(ca, x, 0);
    const int i = n + (row.sample < 0 ? row.near : row.sample);
    if (row.sample >= 0) {
      EXPECT_EQ(bits(v), bits(a[i - 1]));
      EXPECT_EQ(bits(c.real()), bits(ca[2 * i - 2]));
      EXPECT_EQ(bits(c.imag()), bits(ca[2 * i - 1]));
    } else {
      // The kernel itself misses the sample by about 1e-4.
      EXPECT_NE(v, a[i - 1]);
      EXPECT_NEAR(v, a[i - 1], 1e-3);
      EXPECT_NE(c.real(), ca[2 * i - 2]);
      EXPECT_NEAR(c.imag(), ca[2 * i - 1], 3e-3);
    }
  }
}

TEST(InterpKernel, DerivativesAtWholeIndicesComeFromTheCellEdge) {
  // A(i) = 0.01 (i-20)^2: at X = n the slope is 0.02 (n-20) and the
  // curvature 0.02; the forward sample difference would be 0.01 too high.
  std::vector<float> a(48);
  for (int i = 1; i <= 48; ++i) a[i - 1] = static_cast<float>(0.01 * (i - 20) * (i - 20));
  for (int n : {9, 15, 20, 26, 40}) {
    SCOPED_TRACE(n);
    EXPECT_NEAR(ITPR1(a, n), 0.02 * (n - 20), 1e-5);
    EXPECT_NEAR(ITPR2(a, n), 0.02, 2e-5);
  }
}

// ---------------------------------------------------------------------------
// Dispatchers: orders 0..2 select the kernels; any other order gives zero and
// reads nothing (an empty series shows it).

TEST(InterpKernel, DispatchersSelectTheKernelOrGiveZero) {
  const std::vector<float> a = irregular(40, 3);
  const std::vector<float> ca = irregular(80, 5);
  const double x = 19.3;
  for (int order = 0; order < 3; ++order) {
    EXPECT_EQ(bits(ITPR(a, x, order)), bits(kernel(order, a, x)));
    EXPECT_EQ(CITPR(ca, x, order), ckernel(order, ca, x));
  }
  const std::span<const float> empty;
  for (std::int32_t bad : {3, -1, 100, std::numeric_limits<std::int32_t>::min()}) {
    SCOPED_TRACE(bad);
    EXPECT_EQ(bits(ITPR(empty, x, bad)), bits(0.0f));
    EXPECT_EQ(CITPR(empty, x, bad), cfloat(0.0f, 0.0f));
  }
}

// ---------------------------------------------------------------------------
// Indices whose samples lie outside the series, and indices that are not
// finite or do not fit four bytes, read nothing and give a not-a-number.
// The value shortcut needs only its one sample.

struct OutsideRow {
  double x;
  int order;
  bool valid;
};
constexpr int kOutsideLen = 30;
const OutsideRow kOutsideRows[] = {
    {std::numeric_limits<double>::quiet_NaN(), 0, false},
    {std::numeric_limits<double>::quiet_NaN(), 1, false},
    {Inf, 0, false},
    {-Inf, 2, false},
    {1e12, 0, false},
    {-1e12, 1, false},
    {3e9, 2, false},
    {-0.25, 0, false},
    {0.5, 1, false},
    {7.5, 0, false},             // cell 7 needs A(0)
    {8.5, 0, true},              // cell 8 reads A(1)..A(16)
    {kOutsideLen - 7.5, 2, true},   // last cell that fits: reads A(L)
    {kOutsideLen - 6.5, 1, false},  // needs A(L+1)
    {1.0, 0, true},              // shortcut: A(1) alone
    {1.0, 1, false},             // no shortcut for derivatives
    {kOutsideLen, 0, true},      // shortcut: A(L) alone
    {kOutsideLen + 1.0, 0, false},
    {kOutsideLen - 0.00000005, 0, true},  // shortcut up to A(L)
};

TEST(InterpKernel, IndicesOutsideTheSeriesGiveNotANumber) {
  const std::vector<float> a = irregular(kOutsideLen, 9);
  const std::vector<float> ca = irregular(2 * kOutsideLen, 13);
  for (const OutsideRow& row : kOutsideRows) {
    SCOPED_TRACE("x " + std::to_string(row.x) + " order " + std::to_string(row.order));
    const float v = ITPR(a, row.x, row.order);
    const cfloat c = CITPR(ca, row.x, row.order);
    EXPECT_EQ(std::isnan(v), !row.valid);
    EXPECT_EQ(std::isnan(c.real()), !row.valid);
    EXPECT_EQ(std::isnan(c.imag()), !row.valid);
  }
}

// The value kernel's reach, asked beforehand, agrees with what it gives.
TEST(InterpKernel, ValueInsideTellsWhereTheValueKernelGivesANumber) {
  for (const OutsideRow& row : kOutsideRows) {
    if (row.order != 0) continue;
    SCOPED_TRACE("x " + std::to_string(row.x));
    EXPECT_EQ(scanlib::value_inside(kOutsideLen, row.x), row.valid);
  }
}

TEST(InterpCoefficients, CellsOutsideTheSeriesGiveNotANumber) {
  const std::vector<float> a = irregular(30, 9);
  const std::vector<float> ca = irregular(60, 13);
  for (int n : {-5, 0, 7, 23, std::numeric_limits<std::int32_t>::max(),
                std::numeric_limits<std::int32_t>::min()}) {
    SCOPED_TRACE(n);
    std::array<float, 4> c0{}, c1{};
    std::array<float, 8> d0{}, d1{};
    for (int order = 0; order < 3; ++order) {
      coeffs(order, a, n, c0, c1);
      ccoeffs(order, ca, n, d0, d1);
      EXPECT_TRUE(std::isnan(IPVR(c0, c1, n + 0.5)));
      const cfloat c = CIPVR(d0, d1, n + 0.5);
      EXPECT_TRUE(std::isnan(c.real()) && std::isnan(c.imag()));
    }
  }
}

// ---------------------------------------------------------------------------
// Per-cell coefficients evaluated by IPVR agree with the kernels to a few
// units in the seventh digit, everywhere except the value shortcut.

TEST(InterpCoefficients, AgreeWithTheKernels) {
  const std::vector<float> a = irregular(64, 21);
  const std::vector<float> ca = irregular(128, 23);
  const double tol[3] = {4e-7, 1e-6, 4e-6};
  for (int order = 0; order < 3; ++order) {
    SCOPED_TRACE(order);
    double worst = 0.0;
    for (double u = 8.0001; u < 56.0; u += 0.0173) {
      const int n = static_cast<int>(u);
      if (order == 0 && std::fabs(u - n - 0.5) > 0.4999999) continue;
      std::array<float, 4> c0, c1;
      coeffs(order, a, n, c0, c1);
      worst = std::fmax(worst, std::fabs(IPVR(c0, c1, u) - kernel(order, a, u)));
      std::array<float, 8> d0, d1;
      ccoeffs(order, ca, n, d0, d1);
      const cfloat c = CIPVR(d0, d1, u);
      const cfloat k = ckernel(order, ca, u);
      worst = std::fmax(worst, std::fabs(c.real() - k.real()));
      worst = std::fmax(worst, std::fabs(c.imag() - k.imag()));
    }
    EXPECT_LE(worst, tol[order]);
  }
}

TEST(InterpCoefficients, CellEdgeIsNotTheSample) {
  // Without the shortcut a unit delta at sample n gives about 0.99991 at
  // X = n, on either edge representation: the coefficients of cell n at
  // offset -0.5.
  std::vector<float> a(40, 0.0f);
  a[19] = 1.0f;
  std::array<float, 4> c0, c1;
  ICFR0(a, 20, c0, c1);
  EXPECT_NEAR(IPVR(c0, c1, 20.0), 0.99991, 5e-6);
  EXPECT_EQ(ITPR0(a, 20.0), 1.0f);
}

// ---------------------------------------------------------------------------
// Resampler paths. Sample i lies at X0 + i*DX with DX = 0.5, so derivatives
// are scaled by exactly 2 or 4. 'K' marks a point that must come from the
// kernel at u, 'C' one that must come from the held coefficients of its
// cell. For the value the points sit within 1e-7 of whole indices, where the
// kernel's shortcut and the coefficients differ plainly.

struct PathRow {
  const char* name;
  std::vector<double> u;
  std::string path;
};
const PathRow kPathRows[] = {
    {"one point per cell", {10.0, 11.0, 12.0, 14.0, 20.0}, "KKKKK"},
    {"two points in a cell", {10.0, 10.99999995, 11.0, 13.0}, "KCCK"},
    {"run of dense cells",
     {10.0, 10.99999995, 11.0, 11.99999995, 12.0, 14.0, 15.0}, "KCCCCKK"},
    {"return to an earlier cell",
     {10.0, 10.99999995, 12.0, 12.99999995, 10.99999995, 30.0}, "KCCCCK"},
    {"descending abscissae", {21.0, 21.99999995, 20.0, 19.0, 18.0}, "KCCKK"},
};

TEST(InterpResample, PointsTakeTheKernelOrTheHeldCoefficients) {
  constexpr int len = 48;
  const double x0 = 3.0;
  const double dx = 0.5;
  const std::vector<float> a = irregular(len, 31);
  const std::vector<float> ca = irregular(2 * len, 37);
  for (const PathRow& row : kPathRows) {
    const int np = static_cast<int>(row.u.size());
    std::vector<double> xs(np);
    for (int j = 0; j < np; ++j) xs[j] = x0 + row.u[j] * dx;
    for (int order = 0; order < 3; ++order) {
      const float f = order == 0 ? 1.0f : order == 1 ? 2.0f : 4.0f;
      std::vector<float> b(np), cb(2 * np);
      RSMP(a, xs, b, np, x0, dx, order, 0);
      RSMP(ca, xs, cb, np, x0, dx, order, 1);
      for (int j = 0; j < np; ++j) {
        SCOPED_TRACE(std::string(row.name) + " order " + std::to_string(order) + " point " +
                     std::to_string(j + 1));
        const double u = (xs[j] - x0) * (1.0 / dx);
        const int n = static_cast<int>(u);
        std::array<float, 4> c0, c1;
        coeffs(order, a, n, c0, c1);
        std::array<float, 8> d0, d1;
        ccoeffs(order, ca, n, d0, d1);
        const float by_kernel = f * kernel(order, a, u);
        const float by_coeffs = f * IPVR(c0, c1, u);
        const cfloat cby_kernel = f * ckernel(order, ca, u);
        const cfloat cby_coeffs = f * CIPVR(d0, d1, u);
        if (order == 0) {
          // The fixture must tell the two paths apart.
          ASSERT_NE(by_kernel, by_coeffs);
          ASSERT_NE(cby_kernel.real(), cby_coeffs.real());
        }
        const bool k = row.path[j] == 'K';
        EXPECT_EQ(bits(b[j]), bits(k ? by_kernel : by_coeffs));
        EXPECT_EQ(bits(cb[2 * j]), bits(k ? cby_kernel.real() : cby_coeffs.real()));
        EXPECT_EQ(bits(cb[2 * j + 1]), bits(k ? cby_kernel.imag() : cby_coeffs.imag()));
      }
    }
  }
}

// Derivatives per unit of abscissa: a sine sampled every DX is resampled
// sparsely (kernel path) and densely (coefficient path).
struct ScaleRow {
  double dx;
  int per_cell;  // target points per cell
};
const ScaleRow kScaleRows[] = {{0.1, 1}, {0.1, 7}, {2.5, 1}, {2.5, 5}, {-0.25, 3}};

TEST(InterpResample, DerivativesArePerUnitOfAbscissa) {
  constexpr int len = 64;
  for (const ScaleRow& row : kScaleRows) {
    SCOPED_TRACE("dx " + std::to_string(row.dx) + " per cell " + std::to_string(row.per_cell));
    const double x0 = 100.0;
    const double w = 0.3 / row.dx;  // 0.3 radians per sample
    std::vector<float> a(len), ca(2 * len);
    for (int i = 1; i <= len; ++i) {
      a[i - 1] = static_cast<float>(std::sin(w * (x0 + i * row.dx)));
      ca[2 * i - 2] = static_cast<float>(std::cos(w * (x0 + i * row.dx)));
      ca[2 * i - 1] = a[i - 1];
    }
    std::vector<double> xs;
    for (int c = 9; c < 55; ++c)
      for (int p = 0; p < row.per_cell; ++p)
        xs.push_back(x0 + (c + (p + 0.37) / row.per_cell) * row.dx);
    const int np = static_cast<int>(xs.size());
    const double r = std::fabs(1.0 / row.dx);
    const double tol[3] = {3e-7, 7e-7 * r, 2e-6 * r * r};
    for (int order = 0; order < 3; ++order) {
      std::vector<float> b(np), cb(2 * np);
      RSMP(a, xs, b, np, x0, row.dx, order, 0);
      RSMP(ca, xs, cb, np, x0, row.dx, order, 1);
      double worst = 0.0;
      for (int j = 0; j < np; ++j) {
        std::complex<double> e = std::polar(1.0, w * xs[j]);
        if (order == 1) e *= std::complex<double>(0.0, w);
        if (order == 2) e *= -w * w;
        worst = std::fmax(worst, std::fabs(b[j] - e.imag()));
        worst = std::fmax(worst, std::fabs(cb[2 * j] - e.real()));
        worst = std::fmax(worst, std::fabs(cb[2 * j + 1] - e.imag()));
      }
      EXPECT_LE(worst, tol[order]) << "order " << order;
    }
  }
}

TEST(InterpResample, HeldCoefficientsStartAtZero) {
  // Two points in cell 0 (outside every series): the first goes to the
  // kernel, which reads nothing there; the second takes the coefficients
  // held for cell 0 before any were computed, which are zeros.
  const std::vector<float> a = irregular(40, 41);
  const std::vector<float> ca = irregular(80, 43);
  const std::vector<double> xs = {0.25, 0.5};
  for (int order = 0; order < 3; ++order) {
    SCOPED_TRACE(order);
    std::vector<float> b(2, 7.0f), cb(4, 7.0f);
    RSMP(a, xs, b, 2, 0.0, 1.0, order, 0);
    RSMP(ca, xs, cb, 2, 0.0, 1.0, order, 1);
    EXPECT_TRUE(std::isnan(b[0]));
    EXPECT_EQ(b[1], 0.0f);
    EXPECT_TRUE(std::isnan(cb[0]) && std::isnan(cb[1]));
    EXPECT_EQ(cb[2], 0.0f);
    EXPECT_EQ(cb[3], 0.0f);
  }
}

struct DispatchRow {
  const char* name;
  std::int32_t n;
  std::int32_t iord;
  std::int32_t ityp;
  double dx;
  int written;  // outputs written (the rest keep their sentinel)
  bool nan;     // written outputs are not a number
};
const DispatchRow kDispatchRows[] = {
    {.name = "real", .n = 4, .iord = 1, .ityp = 0, .dx = 1.0, .written = 4, .nan = false},
    {.name = "complex", .n = 4, .iord = 2, .ityp = 1, .dx = 1.0, .written = 4, .nan = false},
    {.name = "order 3", .n = 4, .iord = 3, .ityp = 0, .dx = 1.0, .written = 0, .nan = false},
    {.name = "order -1", .n = 4, .iord = -1, .ityp = 1, .dx = 1.0, .written = 0, .nan = false},
    {.name = "type 2", .n = 4, .iord = 0, .ityp = 2, .dx = 1.0, .written = 0, .nan = false},
    {.name = "type -1", .n = 4, .iord = 0, .ityp = -1, .dx = 1.0, .written = 0, .nan = false},
    {.name = "no points", .n = 0, .iord = 0, .ityp = 0, .dx = 1.0, .written = 0, .nan = false},
    {.name = "negative count", .n = -3, .iord = 0, .ityp = 1, .dx = 1.0, .written = 0, .nan = false},
    {.name = "count beyond the arrays", .n = 1000, .iord = 0, .ityp = 0, .dx = 1.0, .written = 6,
     .nan = false},
    {.name = "count beyond the arrays, complex", .n = 1000, .iord = 1, .ityp = 1, .dx = 1.0, .written = 6,
     .nan = false},
    {.name = "zero spacing", .n = 6, .iord = 0, .ityp = 0, .dx = 0.0, .written = 6, .nan = true},
    {.name = "zero spacing, complex slope", .n = 6, .iord = 1, .ityp = 1, .dx = 0.0, .written = 6,
     .nan = true},
};

TEST(InterpResample, DispatchAndCounts) {
  const std::vector<float> a = irregular(80, 51);
  const std::vector<double> xs = {20.3, 20.6, 21.2, 25.9, 26.1, 26.4};
  for (const DispatchRow& row : kDispatchRows) {
    SCOPED_TRACE(row.name);
    const int width = row.ityp == 1 ? 2 : 1;
    std::vector<float> b(6 * width + 3, 7.0f);
    // B has room for exactly six outputs; the three sentinels after them must
    // stay untouched whatever N says.
    RSMP(a, xs, std::span<float>(b).first(6 * width), row.n, 1.0, row.dx, row.iord, row.ityp);
    for (int i = 0; i < static_cast<int>(b.size()); ++i) {
      const float v = b[i];
      if (i < row.written * width) {
        EXPECT_EQ(std::isnan(v), row.nan) << "element " << i + 1;
        EXPECT_NE(v, 7.0f) << "element " << i + 1;
      } else {
        EXPECT_EQ(v, 7.0f) << "element " << i + 1;
      }
    }
  }
}

// ---------------------------------------------------------------------------
// Rounding. The results are defined down to the rounding of each step: pair
// sums and differences in double precision (single for complex series and
// for the coefficients), polynomials and accumulation in double precision in
// pair order, the value kernel's sums rounded to single before they combine
// with the single-real offset, one rounding of each result. The reference
// below follows those steps literally; fused or single-precision arithmetic
// anywhere changes some of the results on irregular data.

// The coefficient tables, repeated here for the reference.
constexpr float kTables[3][2][8][4] = {
    {{{-6.1849394e-05f, 0.00026652767f, 6.3720756e-05f, -0.0005643483f},
      {0.0005867961f, -0.0026241988f, 0.00024830925f, 0.0034606708f},
      {-0.0029631061f, 0.013574105f, -0.0042018294f, -0.010812088f},
      {0.010535894f, -0.048995614f, 0.02205189f, 0.021587934f},
      {-0.029768428f, 0.139316f, -0.07398788f, -0.028191682f},
      {0.07288926f, -0.33855918f, 0.18261659f, 0.02189056f},
      {-0.17406595f, 0.7637828f, -0.26830012f, -0.007376142f},
      {0.6228473f, -0.52676034f, 0.14151138f, 0.0f}},
     {{-1.0030012e-05f, 0.0001328559f, -0.0002923232f, -0.00033687937f},
      {5.6478435e-05f, -0.001000408f, 0.00273809f, 0.0016115824f},
      {-7.6353535e-05f, 0.0035595414f, -0.012233933f, -0.00382995f},
      {-0.0005788896f, -0.0066648875f, 0.035041656f, 0.005482741f},
      {0.0046771932f, -0.0012491186f, -0.069727615f, -0.0046414803f},
      {-0.022517081f, 0.06805164f, 0.08940574f, 0.0018466924f},
      {0.10658421f, -0.41273156f, -0.056970023f, 0.0f},
      {-1.2344422f, 0.93852454f, 0.0f, 0.0f}}},
    {{{0.00060692173f, -0.000923179f, 0.0006776778f, -0.000891097f},
      {-0.005720482f, 0.008455085f, -0.0043838583f, 0.0033956645f},
      {0.028725777f, -0.041579045f, 0.01716386f, -0.005777213f},
      {-0.10153517f, 0.14363283f, -0.052046284f, 0.005457576f},
      {0.28444043f, -0.38658884f, 0.12600407f, -0.0022907928f},
      {-0.684167f, 0.84036297f, -0.22575465f, 0.0f},
      {1.5335165f, -1.16597f, 0.2571563f, 0.0f},
      {-1.055866f, 0.60260487f, -0.11877549f, 0.0f}},
     {{7.3636324e-06f, -0.00015855567f, 0.0008906763f, -0.0023652264f},
      {-8.3120576e-05f, 0.0014443491f, -0.005001364f, 0.011313683f},
      {0.00050857436f, -0.007877928f, 0.016638016f, -0.0268835f},
      {-0.0022545042f, 0.03302355f, -0.046672214f, 0.03847903f},
      {0.008316185f, -0.11867672f, 0.13169861f, -0.03257002f},
      {-0.028827183f, 0.40319508f, -0.38409314f, 0.012956907f},
      {0.11557529f, -1.521579f, 0.89780784f, 0.0f},
      {-1.2451369f, 3.1525214f, -1.4058245f, 0.0f}}},
    {{{0.0006029326f, -0.002524543f, 0.00057027896f, 0.0022570798f},
      {-0.005696433f, 0.024081063f, -0.008644546f, -0.013431875f},
      {0.028649125f, -0.121166475f, 0.053575996f, 0.040158946f},
      {-0.101368785f, 0.4239956f, -0.20658194f, -0.075112306f},
      {0.28417465f, -1.1497636f, 0.564056f, 0.090513f},
      {-0.6838503f, 2.5100198f, -1.0665957f, -0.064953096f},
      {1.5332522f, -3.4891374f, 1.2428122f, 0.020589795f},
      {-1.0557626f, 1.8044928f, -0.5791997f, 0.0f}},
     {{-0.000104312414f, -0.00075346546f, 0.0036671695f, -0.0021652924f},
      {0.0016042427f, 0.0030942678f, -0.021236252f, 0.004155381f},
      {-0.011450847f, -0.00050406676f, 0.07558461f, -0.004298813f},
      {0.05578631f, -0.05213418f, -0.18581651f, 0.0028214187f},
      {-0.21817863f, 0.32124066f, 0.31600416f, 0.0f},
      {0.77677226f, -1.2815799f, -0.34817898f, 0.0f},
      {-3.004172f, 3.3184595f, 0.1970821f, 0.0f},
      {6.260504f, -5.350443f, 0.0f, 0.0f}}},
};

double ref_poly(const float* c, double s) {
  return double(c[0]) + s * (double(c[1]) + s * (double(c[2]) + s * double(c[3])));
}

// One part of the reference kernel; stride 1 real, 2 complex.
float ref_kernel(int order, const std::vector<float>& a, int stride, int part, double x) {
  const int n = static_cast<int>(x);
  const double t = x - n - 0.5;
  if (order == 0 && t < -0.4999999) return a[stride * (n - 1) + part];
  if (order == 0 && t > 0.4999999) return a[stride * n + part];
  const double s = t * t;
  double se = 0.0, so = 0.0;
  for (int k = 1; k <= 8; ++k) {
    const float ak = a[stride * (n - 8 + k - 1) + part];
    const float bk = a[stride * (n + 9 - k - 1) + part];
    double sum = double(ak) + double(bk);
    double diff = double(ak) - double(bk);
    if (stride == 2) {
      sum = float(ak + bk);
      diff = float(ak - bk);
    }
    se += sum * ref_poly(kTables[order][0][k - 1], s);
    so += diff * ref_poly(kTables[order][1][k - 1], s);
  }
  if (order == 0 || stride == 2) {
    se = float(se);
    so = float(so);
  }
  const double tt = float(t);
  return order == 1 ? float(tt * se + so) : float(se + tt * so);
}

float ref_ipvr(int order, const std::vector<float>& a, int n, double u) {
  double e[4] = {}, o[4] = {};
  for (int l = 0; l < 4; ++l) {
    for (int k = 1; k <= 8; ++k) {
      const float ak = a[n - 8 + k - 1];
      const float bk = a[n + 9 - k - 1];
      e[l] += double(kTables[order][0][k - 1][l]) * double(float(ak + bk));
      o[l] += double(kTables[order][1][k - 1][l]) * double(float(ak - bk));
    }
    e[l] = float(e[l]);
    o[l] = float(o[l]);
  }
  const double* c0 = order == 1 ? o : e;
  const double* c1 = order == 1 ? e : o;
  const double t = u - std::trunc(u) - 0.5;
  const double s = t * t;
  return float((c0[0] + s * (c0[1] + s * (c0[2] + s * c0[3]))) +
               t * (c1[0] + s * (c1[1] + s * (c1[2] + s * c1[3]))));
}

TEST(InterpRounding, ResultsAreRoundedAtTheDocumentedSteps) {
  const std::vector<float> a = irregular(64, 61);
  const std::vector<float> ca = irregular(128, 67);
  for (double x = 8.013; x < 56.0; x += 0.0491) {
    const int n = static_cast<int>(x);
    for (int order = 0; order < 3; ++order) {
      SCOPED_TRACE("x " + std::to_string(x) + " order " + std::to_string(order));
      ASSERT_EQ(bits(kernel(order, a, x)), bits(ref_kernel(order, a, 1, 0, x)));
      const cfloat c = ckernel(order, ca, x);
      ASSERT_EQ(bits(c.real()), bits(ref_kernel(order, ca, 2, 0, x)));
      ASSERT_EQ(bits(c.imag()), bits(ref_kernel(order, ca, 2, 1, x)));
      std::array<float, 4> c0, c1;
      coeffs(order, a, n, c0, c1);
      ASSERT_EQ(bits(IPVR(c0, c1, x)), bits(ref_ipvr(order, a, n, x)));
    }
  }
}

}  // namespace
