// literal_fft.h - a word-for-word rendering of the transform routines, kept
// only as the yardstick for the fast module: every step in the order and
// precision its description gives, arrays numbered from 1, twiddles computed
// afresh for every group and every bin pair. Slow by design.
#pragma once

#include <cmath>
#include <cstdint>
#include <span>
#include <utility>

namespace literal {

// Complex element e (from 1) of an interleaved array.
inline float& re(std::span<float> a, std::int64_t e) { return a[2 * e - 2]; }
// The imaginary part of element e sits right after its real part, so element 1 takes floats 0 and
// 1, and the span must hold at least 2e floats.
inline float& im(std::span<float> a, std::int64_t e) { return a[2 * e - 1]; }

// Exchanges complex elements i and j (both counted from 1), real part with real part and imaginary
// part with imaginary part.
inline void swap_elements(std::span<float> a, std::int64_t i, std::int64_t j) {
  std::swap(re(a, i), re(a, j));
  std::swap(im(a, i), im(a, j));
}

// Permutes the n complex elements in place, pass by pass: each pass takes g groups spaced t apart,
// q runs spaced p apart in each group, and w elements in each run, swapping element h + l with
// element s + l. With n = 8 and m = 1 the only pass swaps 2 with 5 and 4 with 7, giving
// 1,5,3,7,2,6,4,8, the bit-reversed order. When n/4 is smaller than m, q starts at 0 and nothing
// moves.
inline void BITREV(std::span<float> a, std::int32_t n, std::int32_t m) {
  std::int64_t h = n / 2, s = m, g = 1, q = (n / 4) / m, w = m, t = n, p = 2 * m;
  while (q >= 1) {
    for (std::int64_t gi = 0; gi < g; ++gi) {
      const std::int64_t group = 1 + gi * t;
      for (std::int64_t r = 0; r < q; ++r) {
        const std::int64_t run = group + r * p;
        for (std::int64_t l = run; l < run + w; ++l) swap_elements(a, h + l, s + l);
      }
    }
    // The swap distance h and the group spacing t halve, s, g, w and p double, and q falls by
    // four, so the loop ends once fewer than one run is left.
    h /= 2;
    s *= 2;
    g *= 2;
    q /= 4;
    w *= 2;
    t /= 2;
    p *= 2;
  }
}

// Values are loaded from float, combined in double and rounded back to float only when stored.
struct Cx {
  double r, i;
};
inline Cx add(Cx a, Cx b) { return {a.r + b.r, a.i + b.i}; }
inline Cx sub(Cx a, Cx b) { return {a.r - b.r, a.i - b.i}; }
// Multiplies a by c + i·s.
inline Cx mul(Cx a, double c, double s) { return {a.r * c - a.i * s, a.r * s + a.i * c}; }
// j * d, with j = i for a positive sign and -i otherwise.
inline Cx times_j(Cx d, std::int32_t isign) {
  return isign > 0 ? Cx{-d.i, d.r} : Cx{d.i, -d.r};
}
inline Cx load(std::span<float> a, std::int64_t e) { return {re(a, e), im(a, e)}; }
inline void store(std::span<float> a, std::int64_t e, Cx v) {
  re(a, e) = static_cast<float>(v.r);
  im(a, e) = static_cast<float>(v.i);
}

// Bit-reverses the elements, then runs radix-4 passes with spans e = 1, 4, 16, …, each butterfly
// reading elements p, p+e, p+2e and p+3e. A group's twiddle angle is the counter w times the float
// constant unit, widened to double. If the passes stop short of n, a last radix-2 pass finishes
// the transform. n = 16 takes passes with e = 1 and e = 4. n = 8 takes one radix-4 pass and then
// the radix-2 pass with e = 4.
inline void CFFT(std::span<float> a, std::int32_t n, std::int32_t isign) {
  BITREV(a, n, 1);
  const double unit = 2.9258362e-9f;
  // stride stays 4e, and groups is the number of blocks of 4e elements in n.
  std::int64_t e = 1, groups = n / 4, stride = 4;
  while (e < n / 2) {
    // w starts each pass at 0, so the first group of every pass skips the twiddle products (see
    // the test on w != 0).
    std::int64_t w = 0;
    for (std::int64_t g = 0; g < groups; ++g) {
      const std::int64_t start = 1 + stride * g;
      const double angle = static_cast<double>(w) * unit;
      const float c1 = static_cast<float>(std::cos(angle));
      const float s1 = static_cast<float>(isign > 0 ? std::sin(angle) : -std::sin(angle));
      // The double and triple angles come from the already rounded c1 and s1, each result rounded
      // again to float.
      const float c2 = static_cast<float>(double{c1} * c1 - double{s1} * s1);
      const float s2 = static_cast<float>(2.0 * c1 * s1);
      const float c3 = static_cast<float>(double{c1} * c2 - double{s1} * s2);
      const float s3 = static_cast<float>(double{c1} * s2 + double{s1} * c2);
      for (std::int64_t p = start; p < start + e; ++p) {
        const Cx a0 = load(a, p), a1 = load(a, p + e), a2 = load(a, p + 2 * e), a3 = load(a, p + 3 * e);
        const Cx d = sub(a0, a1);
        const Cx jd = times_j(sub(a2, a3), isign);
        const Cx x0 = add(add(a0, a1), add(a2, a3));
        Cx x1 = add(d, jd);
        Cx x2 = sub(add(a0, a1), add(a2, a3));
        Cx x3 = sub(d, jd);
        if (w != 0) {
          x1 = mul(x1, c1, s1);
          x2 = mul(x2, c2, s2);
          x3 = mul(x3, c3, s3);
        }
        store(a, p, x0);
        store(a, p + e, x1);
        store(a, p + 2 * e, x2);
        store(a, p + 3 * e, x3);
      }
      // Advances w as a bit-reversed counter from bit 28 down: it clears the leading set bits,
      // then sets the first clear one, so w runs 0, 2^28, 2^27, 3·2^27, and so on.
      std::int64_t v = std::int64_t{1} << 28;
      while (w >= v) {
        w -= v;
        v /= 2;
      }
      w += v;
    }
    groups /= 4;
    stride *= 4;
    e *= 4;
  }
  // For n = 8, or for n = 2 where no radix-4 pass runs, e ends short of n. For n = 1 nothing runs.
  if (e != n) {
    e = n / 2;
    for (std::int64_t p = 1; p <= e; ++p) {
      const Cx x = load(a, p), y = load(a, p + e);
      store(a, p, add(x, y));
      store(a, p + e, sub(x, y));
    }
  }
}

// theta is the constant divided by n, rounded to float before m scales it in double. The sign of s
// follows isign as in CFFT.
inline void twiddle(std::int32_t n, std::int64_t m, std::int32_t isign, float& c, float& s) {
  const float theta = static_cast<float>(double{6.2831855f} / n);
  const double angle = static_cast<double>(m) * theta;
  c = static_cast<float>(std::cos(angle));
  s = static_cast<float>(isign > 0 ? std::sin(angle) : -std::sin(angle));
}

// Treats the n reals as n/2 complex values, transforms them, and untangles the result. Bin 0 gives
// re + im in a[0] and re − im in a[n], so a needs n + 2 floats. When m = n/4, both loads name the
// same element and the second store is the one kept. n of 0 or 1 leaves a unchanged.
inline void RFFT(std::span<float> a, std::int32_t n, std::int32_t isign) {
  if (n < 2) return;
  CFFT(a, n / 2, isign);
  const double z0r = a[0], z0i = a[1];
  a[0] = static_cast<float>(z0r + z0i);
  a[1] = 0.0f;
  a[n] = static_cast<float>(z0r - z0i);
  a[n + 1] = 0.0f;
  for (std::int64_t m = 1; m <= n / 4; ++m) {
    float c, s;
    twiddle(n, m, isign, c, s);
    const Cx p = load(a, m + 1), q = load(a, n / 2 - m + 1);
    const double o = (p.r + q.r) / 2, t = (p.i - q.i) / 2, u = (p.i + q.i) / 2, v = -(p.r - q.r) / 2;
    const double b = u * c - v * s, vv = v * c + u * s;
    store(a, m + 1, {o + b, t + vv});
    store(a, n / 2 - m + 1, {o - b, vv - t});
  }
}

// Runs RFFT's steps backwards. It folds a[0] and a[n] into element 1, re-tangles each pair of bins
// m and n/2 − m, and only then runs the complex transform, with no scaling by 1/2.
inline void RFFTI(std::span<float> a, std::int32_t n, std::int32_t isign) {
  if (n < 2) return;
  const double x0 = a[0], xh = a[n];
  a[0] = static_cast<float>(x0 + xh);
  a[1] = static_cast<float>(x0 - xh);
  for (std::int64_t m = 1; m <= n / 4; ++m) {
    float c, s;
    twiddle(n, m, isign, c, s);
    const Cx p = load(a, m + 1), q = load(a, n / 2 - m + 1);
    const double l = p.r + q.r, d = p.i - q.i, mm = -(p.i + q.i), o = p.r - q.r;
    const double v = mm * c - o * s, oo = o * c + mm * s;
    store(a, m + 1, {l + v, d + oo});
    store(a, n / 2 - m + 1, {l - v, oo - d});
  }
  CFFT(a, n / 2, isign);
}

}  // namespace literal
