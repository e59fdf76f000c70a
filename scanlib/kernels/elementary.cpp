// elementary.cpp - the vector sine, cosine and hyperbolic sine.
//
// The kernels are written once over vectors of L doubles (GCC's vector
// extensions, which both GCC and Clang compile to the widest registers the
// enclosing function may use) and compiled per route by isa.h. Every lane
// does the same operations in the same order as a scalar evaluation would;
// multiply-add contraction is off for the whole build.
//
// Sine and cosine: x = n pi/2 + r with n the nearest integer to x 2/pi and r
// formed as an unevaluated sum hi + lo. Next to a multiple of pi/2, r is a
// small difference of large numbers (down to 2^-60.5 at 29 pi/2, 2^-54.3 at
// 204,551 pi/2), so pi/2 is held in four parts: 33 bits to 2^-32, 20 bits
// to 2^-53, 33 bits to 2^-87 and a double, together good to 2^-141. For
// n < 2^19 the products of n with the first three are exact; n is nonzero
// only from pi/4 on, where every double is a multiple of 2^-53, so the
// first two differences are exact too, and the third is kept exactly as a
// sum of two. Only n times the last part and the addition of the low terms
// round: hi + lo is off r by less than n 2^-139 + 2^-106 |r|, and the
// result is correctly rounded at the double nearest every multiple of pi/2
// in range.
// Then Taylor polynomials in r on |r| <= pi/4 (terms to r^17 and r^18; the
// truncation stays below 2^-58 of the result), with the low part carried
// into the first-order terms. The cosine's 1 - r^2/2 is formed with the
// exact square of r (Dekker's product) and the rounding of the subtraction
// recovered, so that both results carry one rounding of any weight: the
// final addition.
//
// Hyperbolic sine: below 1, the odd Taylor polynomial to x^19 (truncation
// below 2^-64). From 1 on, (e^x - e^-x)/2 with e^x = 2^m 2^(j/64) e^r, the
// power 2^(j/64) from a table as a sum of two doubles, |r| <= ln 2 / 128,
// and e^r - 1 from its Taylor polynomial to r^6: e^x is then held to about
// 2^-62 as the sum hi + lo, and the final addition is again the only
// rounding of weight.
//
// The constants were computed to 300 bits and rounded to the nearest
// double; pi/2 and ln2/64 are split so that the leading parts have trailing
// zero bits.
#include "scanlib/kernels/elementary.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "scanlib/kernels/isa.h"

// The kernels pass vectors only between always-inline functions, inside one
// route's wrapper; the calling convention of wide vectors never applies.
#pragma GCC diagnostic ignored "-Wpsabi"

namespace scanlib::vmath {
namespace {

#define VM_INLINE inline __attribute__((always_inline))

template <int L>
struct V {
  typedef double d __attribute__((vector_size(8 * L)));
  typedef std::int64_t i __attribute__((vector_size(8 * L)));
};

template <int L>
VM_INLINE typename V<L>::i bits(typename V<L>::d x) {
  typename V<L>::i b;
  std::memcpy(&b, &x, sizeof b);
  return b;
}
template <int L>
VM_INLINE typename V<L>::d from_bits(typename V<L>::i b) {
  typename V<L>::d x;
  std::memcpy(&x, &b, sizeof x);
  return x;
}
template <int L>
VM_INLINE typename V<L>::d splat(double v) {
  typename V<L>::d r;
  for (int l = 0; l < L; ++l) r[l] = v;
  return r;
}

constexpr std::int64_t SIGN = INT64_MIN;  // the sign bit of a double
// x + ROUNDER - ROUNDER is x rounded to the nearest integer (ties to even)
// for |x| < 2^51, and the low bits of x + ROUNDER are that integer.
constexpr double ROUNDER = 0x1.8p52;

// ---------------------------------------------------------------------------
// Sine and cosine

constexpr double TWO_OVER_PI = 0x1.45f306dc9c883p-1;
constexpr double PIO2_1 = 0x1.921fb54400000p+0;
constexpr double PIO2_2 = 0x1.0b46200000000p-34;
constexpr double PIO2_3 = -0x1.cb3b399e00000p-55;
constexpr double PIO2_4 = 0x1.1701b839a2520p-88;
// The reduction's range: n stays below 2^19, where the products of n with
// the first three parts are exact.
constexpr double REDUCE_LIMIT = 823000.0;
constexpr double SPLIT = 134217729.0;  // 2^27 + 1

// (-1)^k / (2k+1)!, k = 1..8, and (-1)^k / (2k)!, k = 2..9.
constexpr double S1 = -0x1.5555555555555p-3, S2 = 0x1.1111111111111p-7, S3 = -0x1.a01a01a01a01ap-13,
                 S4 = 0x1.71de3a556c734p-19, S5 = -0x1.ae64567f544e4p-26, S6 = 0x1.6124613a86d09p-33,
                 S7 = -0x1.ae7f3e733b81fp-41, S8 = 0x1.952c77030ad4ap-49;
constexpr double C2 = 0x1.5555555555555p-5, C3 = -0x1.6c16c16c16c17p-10, C4 = 0x1.a01a01a01a01ap-16,
                 C5 = -0x1.27e4fb7789f5cp-22, C6 = 0x1.1eed8eff8d898p-29, C7 = -0x1.93974a8c07c9dp-37,
                 C8 = 0x1.ae7f3e733b81fp-45, C9 = -0x1.6827863b97d97p-53;

// a + b = s + e exactly.
template <int L>
VM_INLINE void two_sum(typename V<L>::d a, typename V<L>::d b, typename V<L>::d& s, typename V<L>::d& e) {
  s = a + b;
  const typename V<L>::d bb = s - a;
  e = (a - (s - bb)) + (b - bb);
}

template <int L>
VM_INLINE void sincos_v(typename V<L>::d x, typename V<L>::d& sn, typename V<L>::d& cs) {
  using D = typename V<L>::d;
  using I = typename V<L>::i;
  // The sine is odd and the cosine even: both work on |x|, and the sine
  // takes the sign of x back at the end.
  const I xb = bits<L>(x);
  const I xsign = xb & SIGN;
  x = from_bits<L>(xb & ~SIGN);
  // Quadrant n and the reduced argument hi + lo.
  const D t = x * TWO_OVER_PI + ROUNDER;
  const I q = bits<L>(t);
  const D n = t - ROUNDER;
  const D r1 = x - n * PIO2_1;  // exact: multiples of 2^-53 below 1
  const D r2 = r1 - n * PIO2_2;  // exact, likewise
  D r3, e3;
  two_sum<L>(r2, -(n * PIO2_3), r3, e3);
  D hi, lo;
  two_sum<L>(r3, e3 - n * PIO2_4, hi, lo);

  // sin(hi + lo) = hi + hi z P(z) + lo (1 - z/2), z = hi^2.
  const D z = hi * hi;
  const D ps = z * (S1 + z * (S2 + z * (S3 + z * (S4 + z * (S5 + z * (S6 + z * (S7 + z * S8)))))));
  const D sv = hi + (hi * ps + (lo - (0.5 * z) * lo));

  // cos(hi + lo) = 1 - z/2 + z^2 Q(z) - hi lo, z = zh + zl exactly.
  const D c = SPLIT * hi;
  const D h1 = c - (c - hi);
  const D h2 = hi - h1;
  const D zl = ((h1 * h1 - z) + 2.0 * h1 * h2) + h2 * h2;
  const D hz = 0.5 * z;
  const D w = 1.0 - hz;
  const D corr = (1.0 - w) - hz;  // the rounding of w, exactly
  const D pc = z * z * (C2 + z * (C3 + z * (C4 + z * (C5 + z * (C6 + z * (C7 + z * (C8 + z * C9)))))));
  const D cv = w + ((corr - 0.5 * zl) + (pc - hi * lo));

  // Quadrant: (sin, cos) of x = (s, c), (c, -s), (-s, -c), (-c, s).
  const I swap = (q & 1) != 0;
  const D s0 = swap ? cv : sv;
  const D c0 = swap ? sv : cv;
  const I sneg = ((q & 2) << 62) ^ xsign;
  const I cneg = ((q + 1) & 2) << 62;
  sn = from_bits<L>(bits<L>(s0) ^ sneg);
  cs = from_bits<L>(bits<L>(c0) ^ cneg);
}

// ---------------------------------------------------------------------------
// Hyperbolic sine

// 1/(2k+1)!, k = 1..9.
constexpr double H1 = 0x1.5555555555555p-3, H2 = 0x1.1111111111111p-7, H3 = 0x1.a01a01a01a01ap-13,
                 H4 = 0x1.71de3a556c734p-19, H5 = 0x1.ae64567f544e4p-26, H6 = 0x1.6124613a86d09p-33,
                 H7 = 0x1.ae7f3e733b81fp-41, H8 = 0x1.952c77030ad4ap-49, H9 = 0x1.2f49b46814157p-57;
// 1/n!, n = 2..6.
constexpr double E2 = 0x1p-1, E3 = 0x1.5555555555555p-3, E4 = 0x1.5555555555555p-5, E5 = 0x1.1111111111111p-7,
                 E6 = 0x1.6c16c16c16c17p-10;
constexpr double INV_LN2_64 = 0x1.71547652b82fep+6;  // 64 / ln 2
constexpr double LN2_64_HI = 0x1.62e42fefa0000p-7;   // ln 2 / 64, leading 36 bits
constexpr double LN2_64_LO = 0x1.cf79abc9e3b3ap-46;  // and the rest
// sinh overflows from about 710.4759 on; from here the result is infinite.
constexpr double SINH_INF = 711.0;

// 2^(j/64) = hi + lo, j = 0..63.
struct Pow2 {
  double hi, lo;
};
constexpr Pow2 POW2[64] = {
    {0x1.0000000000000p+0, 0x0.0p+0},
    {0x1.02c9a3e778061p+0, -0x1.19083535b085dp-56},
    {0x1.059b0d3158574p+0, 0x1.d73e2a475b465p-55},
    {0x1.0874518759bc8p+0, 0x1.186be4bb284ffp-57},
    {0x1.0b5586cf9890fp+0, 0x1.8a62e4adc610bp-54},
    {0x1.0e3ec32d3d1a2p+0, 0x1.03a1727c57b53p-59},
    {0x1.11301d0125b51p+0, -0x1.6c51039449b3ap-54},
    {0x1.1429aaea92de0p+0, -0x1.32fbf9af1369ep-54},
    {0x1.172b83c7d517bp+0, -0x1.19041b9d78a76p-55},
    {0x1.1a35beb6fcb75p+0, 0x1.e5b4c7b4968e4p-55},
    {0x1.1d4873168b9aap+0, 0x1.e016e00a2643cp-54},
    {0x1.2063b88628cd6p+0, 0x1.dc775814a8495p-55},
    {0x1.2387a6e756238p+0, 0x1.9b07eb6c70573p-54},
    {0x1.26b4565e27cddp+0, 0x1.2bd339940e9d9p-55},
    {0x1.29e9df51fdee1p+0, 0x1.612e8afad1255p-55},
    {0x1.2d285a6e4030bp+0, 0x1.0024754db41d5p-54},
    {0x1.306fe0a31b715p+0, 0x1.6f46ad23182e4p-55},
    {0x1.33c08b26416ffp+0, 0x1.32721843659a6p-54},
    {0x1.371a7373aa9cbp+0, -0x1.63aeabf42eae2p-54},
    {0x1.3a7db34e59ff7p+0, -0x1.5e436d661f5e3p-56},
    {0x1.3dea64c123422p+0, 0x1.ada0911f09ebcp-55},
    {0x1.4160a21f72e2ap+0, -0x1.ef3691c309278p-58},
    {0x1.44e086061892dp+0, 0x1.89b7a04ef80d0p-59},
    {0x1.486a2b5c13cd0p+0, 0x1.3c1a3b69062f0p-56},
    {0x1.4bfdad5362a27p+0, 0x1.d4397afec42e2p-56},
    {0x1.4f9b2769d2ca7p+0, -0x1.4b309d25957e3p-54},
    {0x1.5342b569d4f82p+0, -0x1.07abe1db13cadp-55},
    {0x1.56f4736b527dap+0, 0x1.9bb2c011d93adp-54},
    {0x1.5ab07dd485429p+0, 0x1.6324c054647adp-54},
    {0x1.5e76f15ad2148p+0, 0x1.ba6f93080e65ep-54},
    {0x1.6247eb03a5585p+0, -0x1.383c17e40b497p-54},
    {0x1.6623882552225p+0, -0x1.bb60987591c34p-54},
    {0x1.6a09e667f3bcdp+0, -0x1.bdd3413b26456p-54},
    {0x1.6dfb23c651a2fp+0, -0x1.bbe3a683c88abp-57},
    {0x1.71f75e8ec5f74p+0, -0x1.16e4786887a99p-55},
    {0x1.75feb564267c9p+0, -0x1.0245957316dd3p-54},
    {0x1.7a11473eb0187p+0, -0x1.41577ee04992fp-55},
    {0x1.7e2f336cf4e62p+0, 0x1.05d02ba15797ep-56},
    {0x1.82589994cce13p+0, -0x1.d4c1dd41532d8p-54},
    {0x1.868d99b4492edp+0, -0x1.fc6f89bd4f6bap-54},
    {0x1.8ace5422aa0dbp+0, 0x1.6e9f156864b27p-54},
    {0x1.8f1ae99157736p+0, 0x1.5cc13a2e3976cp-55},
    {0x1.93737b0cdc5e5p+0, -0x1.75fc781b57ebcp-57},
    {0x1.97d829fde4e50p+0, -0x1.d185b7c1b85d1p-54},
    {0x1.9c49182a3f090p+0, 0x1.c7c46b071f2bep-56},
    {0x1.a0c667b5de565p+0, -0x1.359495d1cd533p-54},
    {0x1.a5503b23e255dp+0, -0x1.d2f6edb8d41e1p-54},
    {0x1.a9e6b5579fdbfp+0, 0x1.0fac90ef7fd31p-54},
    {0x1.ae89f995ad3adp+0, 0x1.7a1cd345dcc81p-54},
    {0x1.b33a2b84f15fbp+0, -0x1.2805e3084d708p-57},
    {0x1.b7f76f2fb5e47p+0, -0x1.5584f7e54ac3bp-56},
    {0x1.bcc1e904bc1d2p+0, 0x1.23dd07a2d9e84p-55},
    {0x1.c199bdd85529cp+0, 0x1.11065895048ddp-55},
    {0x1.c67f12e57d14bp+0, 0x1.2884dff483cadp-54},
    {0x1.cb720dcef9069p+0, 0x1.503cbd1e949dbp-56},
    {0x1.d072d4a07897cp+0, -0x1.cbc3743797a9cp-54},
    {0x1.d5818dcfba487p+0, 0x1.2ed02d75b3707p-55},
    {0x1.da9e603db3285p+0, 0x1.c2300696db532p-54},
    {0x1.dfc97337b9b5fp+0, -0x1.1a5cd4f184b5cp-54},
    {0x1.e502ee78b3ff6p+0, 0x1.39e8980a9cc8fp-55},
    {0x1.ea4afa2a490dap+0, -0x1.e9c23179c2893p-54},
    {0x1.efa1bee615a27p+0, 0x1.dc7f486a4b6b0p-54},
    {0x1.f50765b6e4540p+0, 0x1.9d3e12dd8a18bp-54},
    {0x1.fa7c1819e90d8p+0, 0x1.74853f3a5931ep-55},
};

template <int L>
VM_INLINE typename V<L>::d sinh_v(typename V<L>::d x) {
  using D = typename V<L>::d;
  using I = typename V<L>::i;
  const I xb = bits<L>(x);
  const I sign = xb & SIGN;
  const D a = from_bits<L>(xb & ~SIGN);

  // Below 1: a + a z P(z), z = a^2.
  const D z = a * a;
  const D p = z * (H1 + z * (H2 + z * (H3 + z * (H4 + z * (H5 + z * (H6 + z * (H7 + z * (H8 + z * H9))))))));
  const D small = a + a * p;

  // From 1 on: e^a = 2^m (th + tl) (1 + p), k = 64 m + j.
  const D t = a * INV_LN2_64 + ROUNDER;
  const I kb = bits<L>(t);
  const D k = t - ROUNDER;
  const D r = (a - k * LN2_64_HI) - k * LN2_64_LO;  // the first difference is exact
  const D pe = r + r * r * (E2 + r * (E3 + r * (E4 + r * (E5 + r * E6))));
  const I j = kb & 63;
  I m = (kb & 0x7ffff) >> 6;  // a < 711 keeps k below 2^17; a larger k is masked below
  m = m > 1025 ? 1025 : m;
  D th, tl;
  for (int l = 0; l < L; ++l) {
    th[l] = POW2[j[l]].hi;
    tl[l] = POW2[j[l]].lo;
  }
  const D eh = th;
  const D el = tl + th * pe;
  // sinh a = 2 (2^(m-2) (eh + el) - 2^(-m-2) / (eh + el)); the scalings by
  // powers of 2 are exact, the last one only overflows.
  const D up = from_bits<L>((m - 2 + 1023) << 52);
  const I mm = m > 1020 ? 1020 : m;
  const D down0 = from_bits<L>((-mm - 2 + 1023) << 52);
  const D down = m > 1020 ? D{} : down0;
  const D inv = down / (eh + el);
  const D big = 2.0 * (eh * up + (el * up - inv));

  D res = a < 1.0 ? small : big;
  res = a >= SINH_INF ? splat<L>(HUGE_VAL) : res;
  return from_bits<L>(bits<L>(res) | sign);
}

// ---------------------------------------------------------------------------
// Array drivers, one per route width.

template <int L>
VM_INLINE typename V<L>::d load(const double* p) {
  typename V<L>::d v;
  std::memcpy(&v, p, sizeof v);
  return v;
}
template <int L>
VM_INLINE void store(double* p, typename V<L>::d v) {
  std::memcpy(p, &v, sizeof v);
}

// Lanes beyond the reduction's range go to the platform's functions.
template <int L>
VM_INLINE void fix_large(const typename V<L>::d& x, typename V<L>::d* s, typename V<L>::d* c) {
  for (int l = 0; l < L; ++l) {
    if (std::fabs(x[l]) > REDUCE_LIMIT && std::isfinite(x[l])) {
      if (s != nullptr) (*s)[l] = std::sin(x[l]);
      if (c != nullptr) (*c)[l] = std::cos(x[l]);
    }
  }
}

template <int L>
VM_INLINE void sincos_block(const double* x, double* s, double* c, std::int64_t n) {
  using D = typename V<L>::d;
  double in[L] = {}, os[L], oc[L];
  std::memcpy(in, x, static_cast<std::size_t>(n) * sizeof(double));
  const D v = load<L>(in);
  D sv, cv;
  sincos_v<L>(v, sv, cv);
  fix_large<L>(v, &sv, &cv);
  store<L>(os, sv);
  store<L>(oc, cv);
  if (s != nullptr) std::memcpy(s, os, static_cast<std::size_t>(n) * sizeof(double));
  if (c != nullptr) std::memcpy(c, oc, static_cast<std::size_t>(n) * sizeof(double));
}

// S or C may be null (not wanted).
template <int L>
SCANLIB_ROUTE_BODY void sincos_body(const double* x, double* s, double* c, std::int64_t n) {
  using D = typename V<L>::d;
  std::int64_t i = 0;
  for (; i + L <= n; i += L) {
    const D v = load<L>(x + i);
    D sv, cv;
    sincos_v<L>(v, sv, cv);
    fix_large<L>(v, &sv, &cv);
    if (s != nullptr) store<L>(s + i, sv);
    if (c != nullptr) store<L>(c + i, cv);
  }
  if (i < n) sincos_block<L>(x + i, s == nullptr ? nullptr : s + i, c == nullptr ? nullptr : c + i, n - i);
}

template <int L>
SCANLIB_ROUTE_BODY void sinh_body(const double* x, double* out, std::int64_t n) {
  std::int64_t i = 0;
  for (; i + L <= n; i += L) store<L>(out + i, sinh_v<L>(load<L>(x + i)));
  if (i < n) {
    double in[L] = {}, o[L];
    std::memcpy(in, x + i, static_cast<std::size_t>(n - i) * sizeof(double));
    store<L>(o, sinh_v<L>(load<L>(in)));
    std::memcpy(out + i, o, static_cast<std::size_t>(n - i) * sizeof(double));
  }
}

void run_sincos(const double* x, double* s, double* c, std::int64_t n) {
  isa::routed3<&sincos_body<4>, &sincos_body<4>, &sincos_body<8>>(x, s, c, n);
}

[[noreturn]] void too_short(const char* routine) {
  std::fprintf(stderr, "? %s: result array shorter than the arguments\n", routine);
  std::fflush(stderr);
  std::abort();
}

}  // namespace

void sincos(std::span<const double> x, std::span<double> s, std::span<double> c) {
  if (s.size() < x.size() || c.size() < x.size()) too_short("sincos");
  run_sincos(x.data(), s.data(), c.data(), static_cast<std::int64_t>(x.size()));
}

void sin(std::span<const double> x, std::span<double> out) {
  if (out.size() < x.size()) too_short("sin");
  run_sincos(x.data(), out.data(), nullptr, static_cast<std::int64_t>(x.size()));
}

void sinh(std::span<const double> x, std::span<double> out) {
  if (out.size() < x.size()) too_short("sinh");
  isa::routed3<&sinh_body<4>, &sinh_body<4>, &sinh_body<8>>(x.data(), out.data(),
                                                            static_cast<std::int64_t>(x.size()));
}

// One lane of the portable route: the same operations, so the same bits.
double sin(double x) {
  double s;
  sincos_block<4>(&x, &s, nullptr, 1);
  return s;
}

double cos(double x) {
  double c;
  sincos_block<4>(&x, nullptr, &c, 1);
  return c;
}

double sinh(double x) {
  double r;
  sinh_body<4>(&x, &r, 1);
  return r;
}

}  // namespace scanlib::vmath
