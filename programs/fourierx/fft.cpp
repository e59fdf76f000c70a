// fft.cpp - the transform program's FFT, phase correction, band reversal,
// guard mirroring and phase weights.
//
// The transforms are defined by one particular radix-4 algorithm: its twiddle
// factors are rounded to single reals (the second and third of a group by the
// double- and triple-angle formulas), every butterfly is formed in double
// precision and every element is rounded to a single real when a pass stores
// it. The results are defined as that algorithm's, bit for bit, whichever
// route below computes them. Two things make it fast without changing a
// single bit:
//
//  - The twiddle factors come from tables filled once per run with exactly
//    the values the per-group formulas give.
//  - The passes are reordered into a self-sorting (Stockham) form: every
//    butterfly takes the same four rounded inputs and the same twiddles as
//    before and its four results are rounded the same way, but they are
//    written to a second buffer in an order where each pass reads and writes
//    long contiguous runs. The bit-reversal permutation then disappears, and
//    the runs are processed eight at a time in split (real, imaginary)
//    vectors. IEEE arithmetic rounds each lane exactly as the scalar code
//    does, and multiply-add fusion is off for the whole build.
//
// Sizes outside the tables, the tiny ones and any that is not a power of 2
// take the direct route, which follows the algorithm step by step.
#include "programs/fourierx/fft.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <utility>

#include "scanlib/kernels/elementary.h"
#include "scanlib/kernels/isa.h"

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#include <immintrin.h>
#endif

namespace fourierx {

namespace {

using i64 = std::int64_t;

// ---------------------------------------------------------------------------
// Contract checks

[[noreturn]] void outside(const char* routine) {
  std::fprintf(stderr, "? %s: array section outside the array\n", routine);
  std::fflush(stderr);
  std::abort();
}

// Stops unless the floats [first, first + count) lie inside an array of
// `size` floats.
void require(const char* routine, std::size_t size, i64 first, i64 count) {
  if (first < 0 || count < 0 || static_cast<std::uint64_t>(first + count) > size) outside(routine);
}

// ---------------------------------------------------------------------------
// Twiddle factors

// The unit of the radix-4 twiddle angles, 2 pi / 2^31 as a single real. Any
// counter value below 2^29 times it is exact in double precision.
constexpr double TWIDDLE_UNIT = 2.9258362e-9f;

// 2 pi as a single real, the numerator of the real-FFT angle step.
constexpr float TWO_PI_SINGLE = 6.2831855f;

struct Twiddle6 {
  float c1, s1, c2, s2, c3, s3;
};

// The twiddles of a radix-4 group whose counter is w, for a positive sign
// (for the other sign s1, s2 and s3 change sign exactly).
Twiddle6 group_twiddles(i64 w) {
  const double angle = static_cast<double>(w) * TWIDDLE_UNIT;
  Twiddle6 t;
  t.c1 = static_cast<float>(std::cos(angle));
  t.s1 = static_cast<float>(std::sin(angle));
  t.c2 = static_cast<float>(double{t.c1} * t.c1 - double{t.s1} * t.s1);
  t.s2 = static_cast<float>(2.0 * t.c1 * t.s1);
  t.c3 = static_cast<float>(double{t.c1} * t.c2 - double{t.s1} * t.s2);
  t.s3 = static_cast<float>(double{t.c1} * t.s2 + double{t.s1} * t.c2);
  return t;
}

// The rotation of bin pair m of a real FFT of n points, positive sign.
void pair_twiddle(i64 n, i64 m, float& c, float& s) {
  const double theta = static_cast<float>(double{TWO_PI_SINGLE} / static_cast<double>(n));
  const double angle = static_cast<double>(m) * theta;
  c = static_cast<float>(std::cos(angle));
  s = static_cast<float>(std::sin(angle));
}

// Largest complex FFT size served by the tables and the working buffers: the
// transform program's largest real FFT (65536 points) is a complex FFT of
// 32768, and 65536 itself keeps the complex routine fast as well.
constexpr int MAX_LOG2 = 16;
constexpr i64 MAX_CFFT = i64{1} << MAX_LOG2;
// Smallest size on the fast route; below it the direct route is as quick.
constexpr i64 MIN_FAST = 32;

// Radix-4 twiddles in the order the self-sorting passes read them. A pass
// whose groups number M = 2^b reads them for h = 0..M-1, where h is the
// b-bit reversal of the group number; the group's counter is then
// h * 2^(29-b). Level b occupies entries 2^b - 1 .. 2^(b+1) - 2.
constexpr i64 MAX_GROUPS = MAX_CFFT / 4;
struct GroupTable {
  std::array<float, 2 * MAX_GROUPS> c1, s1, c2, s2, c3, s3;
  std::array<bool, MAX_LOG2> ready;
};
GroupTable group_table;

// The level of M = 2^b groups, filled on first use.
__attribute__((noinline)) i64 group_level(int b) {
  const i64 base = (i64{1} << b) - 1;
  if (!group_table.ready[b]) {
    const i64 m = i64{1} << b;
    for (i64 h = 0; h < m; ++h) {
      const Twiddle6 t = group_twiddles(h << (29 - b));
      group_table.c1[base + h] = t.c1;
      group_table.s1[base + h] = t.s1;
      group_table.c2[base + h] = t.c2;
      group_table.s2[base + h] = t.s2;
      group_table.c3[base + h] = t.c3;
      group_table.s3[base + h] = t.s3;
    }
    group_table.ready[b] = true;
  }
  return base;
}

// Real-FFT rotations c, s for m = 0..n/4 of each size n = 2^k (k = 2 up to
// MAX_REAL_LOG2); size 2^k starts at entry 2^(k-2) - 1 + k.
constexpr int MAX_REAL_LOG2 = MAX_LOG2 + 1;
struct PairTable {
  std::array<float, (i64{1} << (MAX_REAL_LOG2 - 1)) + MAX_REAL_LOG2> c, s;
  std::array<bool, MAX_REAL_LOG2 + 1> ready;
};
PairTable pair_table;

__attribute__((noinline)) i64 pair_level(int k) {
  const i64 base = (i64{1} << (k - 2)) - 1 + k;
  if (!pair_table.ready[k]) {
    const i64 n = i64{1} << k;
    for (i64 m = 0; m <= n / 4; ++m) pair_twiddle(n, m, pair_table.c[base + m], pair_table.s[base + m]);
    pair_table.ready[k] = true;
  }
  return base;
}

bool power_of_two(i64 n) { return n >= 1 && (n & (n - 1)) == 0; }

int log2_of(i64 n) {
  int k = 0;
  while ((i64{1} << k) < n) ++k;
  return k;
}

// ---------------------------------------------------------------------------
// Scalar complex arithmetic in double precision, as the direct route and the
// edges of the vector code use it.

struct Cx {
  double r, i;
};
inline Cx load(const float* a, i64 e) { return {a[2 * e], a[2 * e + 1]}; }  // e from 0
inline void store(float* a, i64 e, Cx v) {
  a[2 * e] = static_cast<float>(v.r);
  a[2 * e + 1] = static_cast<float>(v.i);
}
inline Cx add(Cx a, Cx b) { return {a.r + b.r, a.i + b.i}; }
inline Cx sub(Cx a, Cx b) { return {a.r - b.r, a.i - b.i}; }
inline Cx rotate(Cx a, double c, double s) { return {a.r * c - a.i * s, a.r * s + a.i * c}; }
// j * d with j = i for a positive sign, -i otherwise.
inline Cx times_j(Cx d, bool pos) { return pos ? Cx{-d.i, d.r} : Cx{d.i, -d.r}; }

// The radix-4 butterfly on four values; the products are skipped for the
// first group of a pass (counter 0).
struct Four {
  Cx x0, x1, x2, x3;
};
inline Four butterfly(Cx a0, Cx a1, Cx a2, Cx a3, bool pos, const Twiddle6* t) {
  const Cx s01 = add(a0, a1), s23 = add(a2, a3);
  const Cx d = sub(a0, a1);
  const Cx jd = times_j(sub(a2, a3), pos);
  Four f{add(s01, s23), add(d, jd), sub(s01, s23), sub(d, jd)};
  if (t != nullptr) {
    const double sg = pos ? 1.0 : -1.0;
    f.x1 = rotate(f.x1, t->c1, sg * t->s1);
    f.x2 = rotate(f.x2, t->c2, sg * t->s2);
    f.x3 = rotate(f.x3, t->c3, sg * t->s3);
  }
  return f;
}

// ---------------------------------------------------------------------------
// Direct route: the bit-reversal permutation followed by the in-place passes.

// The exchanges stay inside the n elements for every power of 2; each is
// checked all the same, as a size that is not one is not refused.
void bitrev(const char* routine, float* a, i64 n, i64 m) {
  i64 h = n / 2, s = m, g = 1, q = (n / 4) / m, w = m, t = n, p = 2 * m;
  while (q >= 1) {
    for (i64 gi = 0; gi < g; ++gi) {
      const i64 group = gi * t;  // from 0
      for (i64 r = 0; r < q; ++r) {
        const i64 run = group + r * p;
        for (i64 l = run; l < run + w; ++l) {
          if (h + l >= n || s + l >= n) outside(routine);
          std::swap(a[2 * (h + l)], a[2 * (s + l)]);
          std::swap(a[2 * (h + l) + 1], a[2 * (s + l) + 1]);
        }
      }
    }
    h /= 2;
    s *= 2;
    g *= 2;
    q /= 4;
    w *= 2;
    t /= 2;
    p *= 2;
  }
}

// Advances a radix-4 twiddle counter in bit-reversed order.
inline i64 next_counter(i64 w) {
  i64 v = i64{1} << 28;
  while (w >= v) {
    w -= v;
    v /= 2;
  }
  return w + v;
}

// The passes touch 4e*g + 4e - 1 < n at most, so they stay inside the array
// for any n.
void cfft_direct(const char* routine, float* a, i64 n, bool pos) {
  bitrev(routine, a, n, 1);
  i64 e = 1, groups = n / 4;
  while (e < n / 2) {
    i64 w = 0;
    for (i64 g = 0; g < groups; ++g) {
      const i64 start = 4 * e * g;
      const Twiddle6 t = group_twiddles(w);
      for (i64 p = start; p < start + e; ++p) {
        const Four f = butterfly(load(a, p), load(a, p + e), load(a, p + 2 * e), load(a, p + 3 * e), pos,
                                 w != 0 ? &t : nullptr);
        store(a, p, f.x0);
        store(a, p + e, f.x1);
        store(a, p + 2 * e, f.x2);
        store(a, p + 3 * e, f.x3);
      }
      w = next_counter(w);
    }
    groups /= 4;
    e *= 4;
  }
  if (e != n) {
    e = n / 2;
    for (i64 p = 0; p < e; ++p) {
      const Cx x = load(a, p), y = load(a, p + e);
      store(a, p, add(x, y));
      store(a, p + e, sub(x, y));
    }
  }
}

// ---------------------------------------------------------------------------
// Fast route: self-sorting passes over split buffers, several lanes at a time.
//
// Write D_j for the data after radix-4 pass j, laid out as rows: row q
// (q < 4^j) holds M_j = N/4^j values, D_j[q*M_j + h] being the in-place
// algorithm's element 4^j * g + q of group g = the bit reversal of h. D_0 is
// the input in natural order. Pass j reads, for each q < 4^(j-1) and
// h < M_j, the four values at q*4M_j + {0, 2, 1, 3}*M_j + h of D_(j-1)
// (the in-place algorithm's a0..a3 of group g, position q), applies the
// butterfly with group g's twiddles, and writes result r to D_j at
// (r*4^(j-1) + q)*M_j + h. After the last radix-4 pass D is in natural
// order (M = 1), or holds the two halves of the final radix-2 pass
// interleaved (M = 2).
//
// The kernels are templates on the instruction set (ISA_PLAIN, ISA_AVX2,
// ISA_AVX512), which fixes the number of double lanes L (2, 4, 8: one
// register each; the baseline's sixteen 128-bit registers hold a butterfly
// and its twiddles only at two lanes); each entry point below is compiled
// for one of them and has the whole route inlined into it.

// The vector helpers are inlined into entry points compiled for wide
// vectors, so the calling convention for wide vectors (which the compiler
// warns may differ between targets) never applies to them.
#pragma GCC diagnostic ignored "-Wpsabi"

constexpr int ISA_PLAIN = 0, ISA_AVX2 = 1, ISA_AVX512 = 2;
constexpr int lanes(int isa) { return isa == ISA_AVX512 ? 8 : isa == ISA_AVX2 ? 4 : 2; }

// Vectors of L lanes: singles (f), twice as many singles (f2), doubles (d)
// and lane masks (m).
template <int L>
struct V {
  typedef float f __attribute__((vector_size(4 * L)));
  typedef float f2 __attribute__((vector_size(8 * L)));
  typedef double d __attribute__((vector_size(8 * L)));
  typedef std::int64_t m __attribute__((vector_size(8 * L)));
};

#define FFT_INLINE inline __attribute__((always_inline))

// Singles to doubles in one instruction with GCC, whose generic conversion
// is split into halves. Not forced inline: they may only be inlined where
// their instruction set is enabled, which the route wrappers of isa.h
// provide. Clang converts well by itself and refuses such calls from code
// without the instruction set, so it takes the generic conversion.
#if SCANLIB_ISA_MAX >= 2 && !defined(__clang__)
#define FFT_WIDEN_AVX512 1
SCANLIB_TARGET_AVX512 inline V<8>::d widen_avx512(V<8>::f x) {
  return (V<8>::d)_mm512_maskz_cvtps_pd((__mmask8)0xFF, (__m256)x);
}
#endif
#if SCANLIB_ISA_MAX >= 1 && !defined(__clang__)
#define FFT_WIDEN_AVX2 1
SCANLIB_TARGET_AVX2 inline V<4>::d widen_avx2(V<4>::f x) { return (V<4>::d)_mm256_cvtps_pd((__m128)x); }
#endif

template <int Isa>
FFT_INLINE typename V<lanes(Isa)>::d widen(typename V<lanes(Isa)>::f x) {
#ifdef FFT_WIDEN_AVX512
  if constexpr (Isa == ISA_AVX512) return widen_avx512(x);
#endif
#ifdef FFT_WIDEN_AVX2
  if constexpr (Isa == ISA_AVX2) return widen_avx2(x);
#endif
  return __builtin_convertvector(x, typename V<lanes(Isa)>::d);
}

template <int L>
FFT_INLINE typename V<L>::f narrow(typename V<L>::d x) {
  return __builtin_convertvector(x, typename V<L>::f);
}

template <int Isa>
FFT_INLINE typename V<lanes(Isa)>::d ld(const float* p) {
  typename V<lanes(Isa)>::f v;
  std::memcpy(&v, p, sizeof v);
  return widen<Isa>(v);
}
template <int L>
FFT_INLINE void st(float* p, typename V<L>::d v) {
  const typename V<L>::f f = narrow<L>(v);
  std::memcpy(p, &f, sizeof f);
}
template <int L>
FFT_INLINE typename V<L>::f2 ld2(const float* p) {
  typename V<L>::f2 v;
  std::memcpy(&v, p, sizeof v);
  return v;
}

// Shuffles of 2L singles: the even or odd ones, forwards or backwards, and
// the interleaving of two vectors of L (forwards or backwards).
template <int L, std::size_t... I>
FFT_INLINE typename V<L>::f evens_(typename V<L>::f2 v, std::index_sequence<I...>) {
  return __builtin_shufflevector(v, v, (2 * I)...);
}
template <int L, std::size_t... I>
FFT_INLINE typename V<L>::f odds_(typename V<L>::f2 v, std::index_sequence<I...>) {
  return __builtin_shufflevector(v, v, (2 * I + 1)...);
}
template <int L, std::size_t... I>
FFT_INLINE typename V<L>::f evens_rev_(typename V<L>::f2 v, std::index_sequence<I...>) {
  return __builtin_shufflevector(v, v, (2 * (L - 1 - I))...);
}
template <int L, std::size_t... I>
FFT_INLINE typename V<L>::f odds_rev_(typename V<L>::f2 v, std::index_sequence<I...>) {
  return __builtin_shufflevector(v, v, (2 * (L - 1 - I) + 1)...);
}
template <int L, std::size_t... I>
FFT_INLINE typename V<L>::f2 interleave_(typename V<L>::f r, typename V<L>::f i, std::index_sequence<I...>) {
  return __builtin_shufflevector(r, i, ((I % 2) * L + I / 2)...);
}
template <int L, std::size_t... I>
FFT_INLINE typename V<L>::f2 interleave_rev_(typename V<L>::f r, typename V<L>::f i, std::index_sequence<I...>) {
  return __builtin_shufflevector(r, i, ((I % 2) * L + (L - 1 - I / 2))...);
}
template <int L>
FFT_INLINE typename V<L>::f evens(typename V<L>::f2 v) {
  return evens_<L>(v, std::make_index_sequence<L>{});
}
template <int L>
FFT_INLINE typename V<L>::f odds(typename V<L>::f2 v) {
  return odds_<L>(v, std::make_index_sequence<L>{});
}

// L interleaved complex values into their real and imaginary parts; with
// Reversed the last value comes first.
template <int Isa, bool Reversed = false>
FFT_INLINE void ldc(const float* p, typename V<lanes(Isa)>::d& re, typename V<lanes(Isa)>::d& im) {
  constexpr int L = lanes(Isa);
  const typename V<L>::f2 v = ld2<L>(p);
  if (Reversed) {
    re = widen<Isa>(evens_rev_<L>(v, std::make_index_sequence<L>{}));
    im = widen<Isa>(odds_rev_<L>(v, std::make_index_sequence<L>{}));
  } else {
    re = widen<Isa>(evens<L>(v));
    im = widen<Isa>(odds<L>(v));
  }
}
// And back.
template <int L, bool Reversed = false>
FFT_INLINE void stc(float* p, typename V<L>::d re, typename V<L>::d im) {
  const typename V<L>::f r = narrow<L>(re), i = narrow<L>(im);
  const typename V<L>::f2 v = Reversed ? interleave_rev_<L>(r, i, std::make_index_sequence<2 * L>{})
                                       : interleave_<L>(r, i, std::make_index_sequence<2 * L>{});
  std::memcpy(p, &v, sizeof v);
}

template <int L>
struct V4 {
  typename V<L>::d r0, i0, r1, i1, r2, i2, r3, i3;
};

// The butterfly on L lanes without the twiddle products.
template <int L, bool Pos>
FFT_INLINE V4<L> butterfly_v(typename V<L>::d a0r, typename V<L>::d a0i, typename V<L>::d a1r,
                             typename V<L>::d a1i, typename V<L>::d a2r, typename V<L>::d a2i,
                             typename V<L>::d a3r, typename V<L>::d a3i) {
  const typename V<L>::d s01r = a0r + a1r, s01i = a0i + a1i, s23r = a2r + a3r, s23i = a2i + a3i;
  const typename V<L>::d dr = a0r - a1r, di = a0i - a1i, ddr = a2r - a3r, ddi = a2i - a3i;
  V4<L> x;
  x.r0 = s01r + s23r;
  x.i0 = s01i + s23i;
  x.r2 = s01r - s23r;
  x.i2 = s01i - s23i;
  if (Pos) {  // j = i: j*dd = (-ddi, ddr)
    x.r1 = dr - ddi;
    x.i1 = di + ddr;
    x.r3 = dr + ddi;
    x.i3 = di - ddr;
  } else {  // j = -i: j*dd = (ddi, -ddr)
    x.r1 = dr + ddi;
    x.i1 = di - ddr;
    x.r3 = dr - ddi;
    x.i3 = di + ddr;
  }
  return x;
}

// Twiddles of L lanes, for the positive sign.
template <int L>
struct TwV {
  typename V<L>::d c1, s1, c2, s2, c3, s3;
};
template <int Isa>
FFT_INLINE TwV<lanes(Isa)> tw_load(i64 idx) {
  TwV<lanes(Isa)> t;
  t.c1 = ld<Isa>(&group_table.c1[idx]);
  t.s1 = ld<Isa>(&group_table.s1[idx]);
  t.c2 = ld<Isa>(&group_table.c2[idx]);
  t.s2 = ld<Isa>(&group_table.s2[idx]);
  t.c3 = ld<Isa>(&group_table.c3[idx]);
  t.s3 = ld<Isa>(&group_table.s3[idx]);
  return t;
}

// z times (c + i s) with s of the given sign, from the positive s. For the
// negative sign, x - y*(-s) and x*(-s) + y are written x + y*s and y - x*s:
// the same roundings, without the negations.
template <int L, bool Pos>
FFT_INLINE void rotate_v(typename V<L>::d& r, typename V<L>::d& i, typename V<L>::d c, typename V<L>::d s) {
  const typename V<L>::d nr = Pos ? r * c - i * s : r * c + i * s;
  const typename V<L>::d ni = Pos ? r * s + i * c : i * c - r * s;
  r = nr;
  i = ni;
}

// The twiddle products of results 1 to 3; lanes set in `skip` (a group
// whose counter is 0) keep their values unmultiplied, as the in-place
// algorithm skips the products for its first group.
template <int L, bool Pos, bool Blend>
FFT_INLINE void rotate3(V4<L>& x, const TwV<L>& t, typename V<L>::m skip) {
  typename V<L>::d r1 = x.r1, i1 = x.i1, r2 = x.r2, i2 = x.i2, r3 = x.r3, i3 = x.i3;
  rotate_v<L, Pos>(r1, i1, t.c1, t.s1);
  rotate_v<L, Pos>(r2, i2, t.c2, t.s2);
  rotate_v<L, Pos>(r3, i3, t.c3, t.s3);
  if (Blend) {
    x.r1 = skip ? x.r1 : r1;
    x.i1 = skip ? x.i1 : i1;
    x.r2 = skip ? x.r2 : r2;
    x.i2 = skip ? x.i2 : i2;
    x.r3 = skip ? x.r3 : r3;
    x.i3 = skip ? x.i3 : i3;
  } else {
    x.r1 = r1;
    x.i1 = i1;
    x.r2 = r2;
    x.i2 = i2;
    x.r3 = r3;
    x.i3 = i3;
  }
}

struct Split {
  float* re;
  float* im;
};

// Values h..h+L-1 of row q of a pass with M >= L values per row. With
// Interleaved the source is the caller's array in natural order (the first
// pass, one row).
template <int Isa, bool Pos, bool Interleaved, bool First>
FFT_INLINE void wide_block(const float* src_il, Split src, Split dst, i64 in, i64 o0, i64 o1, i64 o2, i64 o3, i64 m,
                           i64 h, i64 tbase) {
  constexpr int L = lanes(Isa);
  typename V<L>::d a0r, a0i, a1r, a1i, a2r, a2i, a3r, a3i;
  if (Interleaved) {
    ldc<Isa>(src_il + 2 * (h), a0r, a0i);
    ldc<Isa>(src_il + 2 * (2 * m + h), a1r, a1i);
    ldc<Isa>(src_il + 2 * (m + h), a2r, a2i);
    ldc<Isa>(src_il + 2 * (3 * m + h), a3r, a3i);
  } else {
    a0r = ld<Isa>(src.re + in + h);
    a0i = ld<Isa>(src.im + in + h);
    a1r = ld<Isa>(src.re + in + 2 * m + h);
    a1i = ld<Isa>(src.im + in + 2 * m + h);
    a2r = ld<Isa>(src.re + in + m + h);
    a2i = ld<Isa>(src.im + in + m + h);
    a3r = ld<Isa>(src.re + in + 3 * m + h);
    a3i = ld<Isa>(src.im + in + 3 * m + h);
  }
  V4<L> x = butterfly_v<L, Pos>(a0r, a0i, a1r, a1i, a2r, a2i, a3r, a3i);
  typename V<L>::m first{};
  first[0] = -1;
  rotate3<L, Pos, First>(x, tw_load<Isa>(tbase + h), first);
  st<L>(dst.re + o0 + h, x.r0);
  st<L>(dst.im + o0 + h, x.i0);
  st<L>(dst.re + o1 + h, x.r1);
  st<L>(dst.im + o1 + h, x.i1);
  st<L>(dst.re + o2 + h, x.r2);
  st<L>(dst.im + o2 + h, x.i2);
  st<L>(dst.re + o3 + h, x.r3);
  st<L>(dst.im + o3 + h, x.i3);
}

template <int Isa, bool Pos, bool Interleaved>
FFT_INLINE void wide_pass(const float* src_il, Split src, Split dst, i64 rows, i64 m, i64 tbase) {
  constexpr int L = lanes(Isa);
  for (i64 q = 0; q < rows; ++q) {
    const i64 in = q * 4 * m;
    const i64 o0 = q * m, o1 = (rows + q) * m, o2 = (2 * rows + q) * m, o3 = (3 * rows + q) * m;
    // h = 0 is the group whose counter is 0.
    wide_block<Isa, Pos, Interleaved, true>(src_il, src, dst, in, o0, o1, o2, o3, m, 0, tbase);
    for (i64 h = L; h < m; h += L)
      wide_block<Isa, Pos, Interleaved, false>(src_il, src, dst, in, o0, o1, o2, o3, m, h, tbase);
  }
}

// Lane l of a small-row pass (M < L values per row) covers row q0 + l/M,
// value l%M; its input s of the butterfly sits at single
// (l/M)*4M + s*M + l%M of the 4L consecutive source values of those rows.
constexpr std::size_t small_index(int m, int s, std::size_t l) { return (l / m) * 4 * m + s * m + l % m; }

template <int Isa, int M, int S, std::size_t... I>
FFT_INLINE typename V<lanes(Isa)>::d gather_small_(typename V<lanes(Isa)>::f2 lo, typename V<lanes(Isa)>::f2 hi,
                                                   std::index_sequence<I...>) {
  return widen<Isa>(__builtin_shufflevector(lo, hi, small_index(M, S, I)...));
}
template <int Isa, int M, int S>
FFT_INLINE typename V<lanes(Isa)>::d gather_small(typename V<lanes(Isa)>::f2 lo, typename V<lanes(Isa)>::f2 hi) {
  return gather_small_<Isa, M, S>(lo, hi, std::make_index_sequence<lanes(Isa)>{});
}

// A pass with M < L values per row, the lanes over (row, value). With
// Interleaved the result is the caller's array in natural order (M = 1).
template <int Isa, bool Pos, int M, bool Interleaved>
FFT_INLINE void small_pass(Split src, Split dst, float* dst_il, i64 rows, i64 tbase) {
  constexpr int L = lanes(Isa);
  static_assert(M < L && L % M == 0);
  // Lane twiddles repeat with period M; lanes with value 0 skip them.
  TwV<L> t{};
  typename V<L>::m skip{};
  if (M > 1) {
    for (int l = 0; l < L; ++l) {
      const i64 k = tbase + l % M;
      t.c1[l] = group_table.c1[k];
      t.s1[l] = group_table.s1[k];
      t.c2[l] = group_table.c2[k];
      t.s2[l] = group_table.s2[k];
      t.c3[l] = group_table.c3[k];
      t.s3[l] = group_table.s3[k];
      skip[l] = (l % M == 0) ? -1 : 0;
    }
  }
  for (i64 q = 0; q < rows; q += L / M) {
    const float* pr = src.re + q * 4 * M;
    const float* pi = src.im + q * 4 * M;
    const typename V<L>::f2 rlo = ld2<L>(pr), rhi = ld2<L>(pr + 2 * L);
    const typename V<L>::f2 ilo = ld2<L>(pi), ihi = ld2<L>(pi + 2 * L);
    V4<L> x = butterfly_v<L, Pos>(gather_small<Isa, M, 0>(rlo, rhi), gather_small<Isa, M, 0>(ilo, ihi),
                                  gather_small<Isa, M, 2>(rlo, rhi), gather_small<Isa, M, 2>(ilo, ihi),
                                  gather_small<Isa, M, 1>(rlo, rhi), gather_small<Isa, M, 1>(ilo, ihi),
                                  gather_small<Isa, M, 3>(rlo, rhi), gather_small<Isa, M, 3>(ilo, ihi));
    if (M > 1) rotate3<L, Pos, true>(x, t, skip);
    if (Interleaved) {
      stc<L>(dst_il + 2 * (q), x.r0, x.i0);
      stc<L>(dst_il + 2 * (rows + q), x.r1, x.i1);
      stc<L>(dst_il + 2 * (2 * rows + q), x.r2, x.i2);
      stc<L>(dst_il + 2 * (3 * rows + q), x.r3, x.i3);
    } else {
      st<L>(dst.re + q * M, x.r0);
      st<L>(dst.im + q * M, x.i0);
      st<L>(dst.re + (rows + q) * M, x.r1);
      st<L>(dst.im + (rows + q) * M, x.i1);
      st<L>(dst.re + (2 * rows + q) * M, x.r2);
      st<L>(dst.im + (2 * rows + q) * M, x.i2);
      st<L>(dst.re + (3 * rows + q) * M, x.r3);
      st<L>(dst.im + (3 * rows + q) * M, x.i3);
    }
  }
}

// The final radix-2 pass: D holds the two halves interleaved (M = 2); the
// sums go to the first half of the caller's array, the differences to the
// second.
template <int Isa>
FFT_INLINE void radix2_pass(Split src, float* dst_il, i64 half) {
  constexpr int L = lanes(Isa);
  for (i64 p = 0; p < half; p += L) {
    const typename V<L>::f2 r = ld2<L>(src.re + 2 * p), i = ld2<L>(src.im + 2 * p);
    const typename V<L>::d ar = widen<Isa>(evens<L>(r)), br = widen<Isa>(odds<L>(r));
    const typename V<L>::d ai = widen<Isa>(evens<L>(i)), bi = widen<Isa>(odds<L>(i));
    stc<L>(dst_il + 2 * p, ar + br, ai + bi);
    stc<L>(dst_il + 2 * (p + half), ar - br, ai - bi);
  }
}

// Working buffers of the fast route: split real and imaginary parts.
struct Buffers {
  std::array<float, MAX_CFFT> re1, im1, re2, im2;
};
Buffers buffers;

template <int Isa, bool Pos>
FFT_INLINE void cfft_fast_body(float* a, i64 n) {
  constexpr int L = lanes(Isa);
  const int lg = log2_of(n);
  const int radix4 = lg / 2;  // number of radix-4 passes
  const int passes = radix4 + (lg % 2);
  // Buffers between passes: never the caller's array right after it has
  // been read as input or right before the last pass writes it.
  const Split s1{buffers.re1.data(), buffers.im1.data()};
  const Split s2{buffers.re2.data(), buffers.im2.data()};
  const Split own{a, a + n};
  Split chain[MAX_LOG2 + 1];
  for (int k = 1; k < passes; ++k) {
    if ((passes - 1) % 2 == 1) chain[k] = (k % 2 == 1) ? s1 : own;
    else if (k <= 2) chain[k] = (k == 1) ? s1 : s2;
    else chain[k] = (k % 2 == 1) ? own : s1;
  }
  i64 rows = 1, m = n / 4;
  for (int j = 1; j <= radix4; ++j) {
    const i64 tbase = group_level(log2_of(m));
    const bool last = (j == passes);
    if (j == 1) {
      wide_pass<Isa, Pos, true>(a, {}, chain[1], rows, m, tbase);
    } else if (m >= L) {
      wide_pass<Isa, Pos, false>(nullptr, chain[j - 1], chain[j], rows, m, tbase);
    } else if (m == 4) {
      if constexpr (L > 4) small_pass<Isa, Pos, 4, false>(chain[j - 1], chain[j], nullptr, rows, tbase);
    } else if (m == 2) {
      if constexpr (L > 2) small_pass<Isa, Pos, 2, false>(chain[j - 1], chain[j], nullptr, rows, tbase);
    } else if (last) {
      small_pass<Isa, Pos, 1, true>(chain[j - 1], {}, a, rows, tbase);
    } else {
      small_pass<Isa, Pos, 1, false>(chain[j - 1], chain[j], nullptr, rows, tbase);
    }
    rows *= 4;
    m /= 4;
  }
  if (lg % 2 == 1) radix2_pass<Isa>(chain[passes - 1], a, n / 2);
}

// ---------------------------------------------------------------------------
// Real-FFT bin pairs

// Bins m and n/2 - m from the half-length transform's Z(m) and Z(n/2 - m).
inline void real_pair(float* a, i64 n, i64 m, double c, double s) {
  const Cx p = load(a, m), q = load(a, n / 2 - m);
  const double o = (p.r + q.r) / 2, t = (p.i - q.i) / 2, u = (p.i + q.i) / 2, v = -(p.r - q.r) / 2;
  const double b = u * c - v * s, vv = v * c + u * s;
  store(a, m, {o + b, t + vv});
  store(a, n / 2 - m, {o - b, vv - t});
}

// The inverse step: Z(m) and Z(n/2 - m) from bins m and n/2 - m.
inline void inverse_pair(float* a, i64 n, i64 m, double c, double s) {
  const Cx p = load(a, m), q = load(a, n / 2 - m);
  const double l = p.r + q.r, d = p.i - q.i, mm = -(p.i + q.i), o = p.r - q.r;
  const double v = mm * c - o * s, oo = o * c + mm * s;
  store(a, m, {l + v, d + oo});
  store(a, n / 2 - m, {l - v, oo - d});
}

// L pairs at once: m0..m0+L-1 against n/2-m0 down to n/2-m0-L+1; the two
// runs must not overlap. Halving is a multiplication by 0.5 here, which
// rounds exactly as the division by 2 does; the sign of s is folded into
// the formulas as in rotate_v.
template <int Isa, bool Pos, bool Inverse>
FFT_INLINE void pairs_v(float* a, i64 n, i64 m0, const float* cs, const float* ss) {
  constexpr int L = lanes(Isa);
  using D = typename V<L>::d;
  const i64 q0 = n / 2 - m0 - (L - 1);
  D pr, pi, qr, qi;
  ldc<Isa>(a + 2 * m0, pr, pi);
  ldc<Isa, true>(a + 2 * q0, qr, qi);
  const D c = ld<Isa>(cs + m0);
  const D s = ld<Isa>(ss + m0);
  if (!Inverse) {
    const D o = (pr + qr) * 0.5, t = (pi - qi) * 0.5, u = (pi + qi) * 0.5, v = -(pr - qr) * 0.5;
    const D b = Pos ? u * c - v * s : u * c + v * s;
    const D vv = Pos ? v * c + u * s : v * c - u * s;
    stc<L>(a + 2 * m0, o + b, t + vv);
    stc<L, true>(a + 2 * q0, o - b, vv - t);
  } else {
    const D l = pr + qr, d = pi - qi, mm = -(pi + qi), o = pr - qr;
    const D v = Pos ? mm * c - o * s : mm * c + o * s;
    const D oo = Pos ? o * c + mm * s : o * c - mm * s;
    stc<L>(a + 2 * m0, l + v, d + oo);
    stc<L, true>(a + 2 * q0, l - v, oo - d);
  }
}

template <int Isa, bool Pos, bool Inverse>
FFT_INLINE void pairs_body(float* a, i64 n) {
  constexpr int L = lanes(Isa);
  const i64 base = pair_level(log2_of(n));
  const float* cs = &pair_table.c[base];
  const float* ss = &pair_table.s[base];
  const double sg = Pos ? 1.0 : -1.0;
  i64 m = 1;
  for (; m + (L - 1) < n / 4; m += L) pairs_v<Isa, Pos, Inverse>(a, n, m, cs, ss);
  for (; m <= n / 4; ++m) {
    if (Inverse) inverse_pair(a, n, m, cs[m], sg * ss[m]);
    else real_pair(a, n, m, cs[m], sg * ss[m]);
  }
}

// The entry points, one per instruction set, each with the route inlined.
template <int Isa>
FFT_INLINE void cfft_entry(float* a, i64 n, bool pos) {
  pos ? cfft_fast_body<Isa, true>(a, n) : cfft_fast_body<Isa, false>(a, n);
}
template <int Isa>
FFT_INLINE void pairs_entry(float* a, i64 n, bool pos, bool inv) {
  if (inv) pos ? pairs_body<Isa, true, true>(a, n) : pairs_body<Isa, false, true>(a, n);
  else pos ? pairs_body<Isa, true, false>(a, n) : pairs_body<Isa, false, false>(a, n);
}

// The entry points for the route in use (isa.h compiles one per route, with
// the whole route inlined into it).
void cfft(const char* routine, float* a, i64 n, bool pos) {
  if (n < MIN_FAST || n > MAX_CFFT || !power_of_two(n)) {
    cfft_direct(routine, a, n, pos);
    return;
  }
  scanlib::isa::routed3<&cfft_entry<ISA_PLAIN>, &cfft_entry<ISA_AVX2>, &cfft_entry<ISA_AVX512>>(a, n, pos);
}

// The phase correction's rotations: bin i of Z (interleaved single-real
// pairs) becomes z exp(-i phi) from cos phi = C(i), sin phi = S(i), formed in
// double precision and rounded once per part, L bins at a time.
template <int Isa>
FFT_INLINE void derotate_body(float* z, const double* c, const double* s, i64 n) {
  constexpr int L = lanes(Isa);
  using D = typename V<L>::d;
  i64 i = 0;
  for (; i + L <= n; i += L) {
    D zr, zi, cv, sv;
    ldc<Isa>(z + 2 * i, zr, zi);
    std::memcpy(&cv, c + i, sizeof cv);
    std::memcpy(&sv, s + i, sizeof sv);
    stc<L>(z + 2 * i, zr * cv + zi * sv, zi * cv - zr * sv);
  }
  for (; i < n; ++i) {
    const double zr = z[2 * i], zi = z[2 * i + 1];
    z[2 * i] = static_cast<float>(zr * c[i] + zi * s[i]);
    z[2 * i + 1] = static_cast<float>(zi * c[i] - zr * s[i]);
  }
}

void derotate(float* z, const double* c, const double* s, i64 n) {
  if (n <= 0) return;
  scanlib::isa::routed3<&derotate_body<ISA_PLAIN>, &derotate_body<ISA_AVX2>, &derotate_body<ISA_AVX512>>(z, c, s,
                                                                                                       n);
}

// All bin pairs m = 1..n/4 of a real FFT (or its inverse) of n points.
void bin_pairs(float* a, i64 n, bool pos, bool inverse) {
  if (n < 4) return;
  if (n <= 2 * MAX_CFFT && power_of_two(n)) {
    scanlib::isa::routed3<&pairs_entry<ISA_PLAIN>, &pairs_entry<ISA_AVX2>, &pairs_entry<ISA_AVX512>>(a, n, pos,
                                                                                                   inverse);
    return;
  }
  for (i64 m = 1; m <= n / 4; ++m) {
    float c, s;
    pair_twiddle(n, m, c, s);
    const double sd = pos ? double{s} : -double{s};
    if (inverse) inverse_pair(a, n, m, c, sd);
    else real_pair(a, n, m, c, sd);
  }
}

// ---------------------------------------------------------------------------
// Reversal and mirror helpers, one body for the three element types.

template <class T>
void crev(const char* routine, std::span<T> a, std::int32_t i, std::int32_t n) {
  if (n <= 0) return;  // one element or none: nothing moves
  require(routine, a.size(), 2 * (i64{i} - 1), 2 * (i64{n} + 1));
  i64 lo = i64{i} - 1, hi = i64{i} - 1 + n;  // elements, from 0
  while (lo < hi) {
    std::swap(a[2 * lo], a[2 * hi]);
    std::swap(a[2 * lo + 1], a[2 * hi + 1]);
    ++lo;
    --hi;
  }
}

inline std::int16_t negate(std::int16_t v) {
  return static_cast<std::int16_t>(static_cast<std::uint16_t>(0u - static_cast<std::uint16_t>(v)));
}
inline std::int32_t negate(std::int32_t v) {
  return static_cast<std::int32_t>(0u - static_cast<std::uint32_t>(v));
}
inline float negate(float v) { return -v; }

template <class T>
void cmir(const char* routine, std::span<T> a, std::int32_t i, std::int32_t n, std::int32_t ng) {
  if (ng <= 0) return;
  // Elements I-NG .. I+N+NG, and I+N-NG when N < 0 reaches further down.
  const i64 low = std::min(i64{i} - ng, i64{i} + n - ng);
  const i64 high = std::max(i64{i} + ng, i64{i} + n + ng);
  require(routine, a.size(), 2 * (low - 1), 2 * (high - low + 1));
  auto re = [&](i64 e) -> T& { return a[2 * (e - 1)]; };
  auto im = [&](i64 e) -> T& { return a[2 * (e - 1) + 1]; };
  for (i64 m = 1; m <= ng; ++m) {
    re(i - m) = re(i + m);
    im(i - m) = negate(im(i + m));
    re(i + n + m) = re(i + n - m);
    im(i + n + m) = negate(im(i + n - m));
  }
}

}  // namespace

// ---------------------------------------------------------------------------

void BITREV(std::span<float> a, std::int32_t n, std::int32_t m) {
  if (n < 4 || m < 1 || (n / 4) / m < 1) return;  // no exchange to make
  require("BITREV", a.size(), 0, 2 * i64{n});
  bitrev("BITREV", a.data(), n, m);
}

void CFFT(std::span<float> a, std::int32_t n, std::int32_t isign) {
  if (n < 2) return;
  require("CFFT", a.size(), 0, 2 * i64{n});
  cfft("CFFT", a.data(), n, isign > 0);
}

void RFFT(std::span<float> a, std::int32_t n, std::int32_t isign) {
  if (n < 2) return;
  require("RFFT", a.size(), 0, i64{n} + 2);
  const bool pos = isign > 0;
  float* p = a.data();
  cfft("RFFT", p, n / 2, pos);
  const double z0r = p[0], z0i = p[1];
  p[0] = static_cast<float>(z0r + z0i);
  p[1] = 0.0f;
  p[n] = static_cast<float>(z0r - z0i);
  p[n + 1] = 0.0f;
  bin_pairs(p, n, pos, false);
}

void RFFTI(std::span<float> a, std::int32_t n, std::int32_t isign) {
  if (n < 2) return;
  require("RFFTI", a.size(), 0, i64{n} + 2);
  const bool pos = isign > 0;
  float* p = a.data();
  const double x0 = p[0], xh = p[n];
  p[0] = static_cast<float>(x0 + xh);
  p[1] = static_cast<float>(x0 - xh);
  bin_pairs(p, n, pos, true);
  cfft("RFFTI", p, n / 2, pos);
}

void PHCORR(std::span<float> spectrum, std::int32_t n, std::span<const float> phz, std::int32_t np) {
  constexpr float pi = 3.1415927f, two_pi = 6.2831855f;
  if (np < n) {
    const i64 kmax = np / 2;
    if (kmax < 1) return;
    const i64 r = n / np;
    require("PHCORR", spectrum.size(), 0, 2 * (kmax * r));
    require("PHCORR", phz.size(), 0, 2 * (kmax + 1));
    // Phase bins are taken GROUP at a time: their angle runs are independent
    // (each starts at the previous phase and adds its own step, bin after
    // bin, in double precision), so they are advanced side by side, CHUNK
    // bins at a time, and their sines and cosines taken together.
    constexpr i64 GROUP = 8, CHUNK = 128;
    std::array<double, GROUP * CHUNK> angle, cs, sn;
    std::array<double, GROUP> acc{};
    std::array<float, GROUP> step{};  // a group short of GROUP runs the rest idle
    float prev = 0.0f;  // phi(0)
    for (i64 k0 = 1; k0 <= kmax; k0 += GROUP) {
      const i64 groups = std::min(GROUP, kmax - k0 + 1);
      step.fill(0.0f);
      for (i64 g = 0; g < groups; ++g) {
        const i64 k = k0 + g;
        const float pr = phz[2 * k], pim = phz[2 * k + 1];
        const float phi =
            (pr == 0.0f && pim == 0.0f) ? 0.0f : static_cast<float>(std::atan2(double{pim}, double{pr}));
        double d = double{phi} - double{prev};
        if (d > pi) d -= two_pi;
        else if (d < -pi) d += two_pi;
        step[g] = static_cast<float>(d / static_cast<double>(r));
        acc[g] = prev;
        prev = phi;
      }
      for (i64 j0 = 0; j0 < r; j0 += CHUNK) {
        const i64 len = std::min(CHUNK, r - j0);
        for (i64 j = 0; j < len; ++j)
          for (i64 g = 0; g < GROUP; ++g) {
            angle[g * CHUNK + j] = acc[g];
            acc[g] += step[g];
          }
        for (i64 g = 0; g < groups; ++g) {
          const auto row = static_cast<std::size_t>(g * CHUNK);
          const auto cnt = static_cast<std::size_t>(len);
          scanlib::vmath::sincos(std::span<const double>(angle).subspan(row, cnt),
                                 std::span<double>(sn).subspan(row, cnt), std::span<double>(cs).subspan(row, cnt));
          // Bin 0 is rotated by 0 and keeps its value.
          const i64 first = (k0 + g - 1) * r + j0;
          const i64 skip = first == 0 ? 1 : 0;
          derotate(spectrum.data() + 2 * (first + skip), cs.data() + row + skip, sn.data() + row + skip,
                   len - skip);
        }
      }
    }
    return;
  }
  // z times exp(-i phi), given cos phi and sin phi.
  auto derotate1 = [&](i64 bin, double c, double s) {
    const double zr = spectrum[2 * bin], zi = spectrum[2 * bin + 1];
    spectrum[2 * bin] = static_cast<float>(zr * c + zi * s);
    spectrum[2 * bin + 1] = static_cast<float>(zi * c - zr * s);
  };
  // NP >= N: each bin takes the phase of phase bin j*q directly.
  const i64 jmax = (n % 2 == 0) ? n / 2 - 1 : (n - 1) / 2;
  if (jmax < 1) return;
  const i64 q = np / n;
  require("PHCORR", spectrum.size(), 0, 2 * (jmax + 1));
  require("PHCORR", phz.size(), 0, 2 * (jmax * q + 1));
  for (i64 j = 1; j <= jmax; ++j) {
    const double pr = phz[2 * j * q], pim = phz[2 * j * q + 1];
    if ((pr == 0.0 && pim == 0.0) || std::isnan(pr) || std::isnan(pim)) continue;  // unit (1, 0)
    // |p| = larger * sqrt(1 + (smaller/larger)^2), without overflow.
    const double ar = std::fabs(pr), ai = std::fabs(pim);
    const double big = ar >= ai ? ar : ai, small = ar >= ai ? ai : ar;
    const double ratio = small / big;
    const double inv = 1.0 / (big * std::sqrt(1.0 + ratio * ratio));
    derotate1(j, pr * inv, pim * inv);
  }
}

void CREVS(std::span<std::int16_t> a, std::int32_t i, std::int32_t n) { crev("CREVS", a, i, n); }
void CREVI(std::span<std::int32_t> a, std::int32_t i, std::int32_t n) { crev("CREVI", a, i, n); }
void CREVR(std::span<float> a, std::int32_t i, std::int32_t n) { crev("CREVR", a, i, n); }

void CMIRS(std::span<std::int16_t> a, std::int32_t i, std::int32_t n, std::int32_t ng) {
  cmir("CMIRS", a, i, n, ng);
}
void CMIRI(std::span<std::int32_t> a, std::int32_t i, std::int32_t n, std::int32_t ng) {
  cmir("CMIRI", a, i, n, ng);
}
void CMIRR(std::span<float> a, std::int32_t i, std::int32_t n, std::int32_t ng) { cmir("CMIRR", a, i, n, ng); }

float STEPWT(float x) {
  if (std::isnan(x)) return 2.0f;
  if (x < -1.0f) return 0.0f;
  if (x > 1.0f) return 2.0f;
  return 1.0f;
}

float RAMPWT(float x) {
  if (std::isnan(x)) return 2.0f;
  if (x < -1.0f) return 0.0f;
  if (x > 1.0f) return 2.0f;
  return static_cast<float>(static_cast<double>(x) + 1.0);
}

}  // namespace fourierx
