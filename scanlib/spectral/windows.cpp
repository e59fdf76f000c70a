// windows.cpp - the apodization windows and their instrument line shapes.
//
// The Kaiser-Bessel windows are evaluated from tables of piecewise cubics
// (kbtables.cpp) rather than from the Bessel function: weighting up to
// 100000 interferogram points then costs a table lookup and a cubic each.
// Every intermediate is a double; each result is rounded once to a single
// real.
#include "scanlib/spectral/windows.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <limits>

#include "scanlib/kernels/convert.h"
#include "scanlib/kernels/elementary.h"
#include "scanlib/spectral/kbtables.h"

namespace scanlib {

namespace {

// pi as the single real the line shapes use.
constexpr float PI_SINGLE = 3.1415927f;
// SINHC's series branch: its half-width and the coefficient of Z.
constexpr float SINHC_EDGE = 1e-5f;
constexpr float SINHC_SERIES = 0.16666667f;

// Window n (1..5) at x. u = 32|x| + 1 is exact in double for every single
// real x, so the row k = int(u) and the local variable t = u - k in [0, 1)
// carry no rounding of their own.
float kaiser_bessel(int n, float x) {
  if (std::isnan(x)) return std::numeric_limits<float>::quiet_NaN();
  const double u = 32.0 * std::fabs(static_cast<double>(x)) + 1.0;
  const std::int32_t k = trunc_i4(u);  // 1 or more; clamps for huge |x|
  if (k > 33) return 0.0f;
  const double t = u - k;
  const KbRow& c = KBTABS[n - 1][k - 1];
  const double w = ((static_cast<double>(c[3]) * t + c[2]) * t + c[1]) * t + c[0];
  return static_cast<float>(w);
}

// Kaiser-Bessel line shape of code n (1..5): SINHC((beta - x)(beta + x)) * F
// with x = pi V; the kernel's argument is rounded to a single real first.
float kaiser_bessel_ils(int n, float v) {
  const double beta = KB_BETA[n - 1];
  const double x = static_cast<double>(PI_SINGLE) * static_cast<double>(v);
  const float z = static_cast<float>((beta - x) * (beta + x));
  return static_cast<float>(static_cast<double>(SINHC(z)) * static_cast<double>(KB_ILSF[n - 1]));
}

}  // namespace

float APBOX(float x) { return std::fabs(x) > 1.0f ? 0.0f : 1.0f; }
float APKB1(float x) { return kaiser_bessel(1, x); }
float APKB2(float x) { return kaiser_bessel(2, x); }
float APKB3(float x) { return kaiser_bessel(3, x); }
float APKB4(float x) { return kaiser_bessel(4, x); }
float APKB5(float x) { return kaiser_bessel(5, x); }

float ILSBOX(float v) {
  const double x = static_cast<double>(PI_SINGLE) * static_cast<double>(v);
  return SINHC(static_cast<float>(-(x * x)));
}
float ILSKB1(float v) { return kaiser_bessel_ils(1, v); }
float ILSKB2(float v) { return kaiser_bessel_ils(2, v); }
float ILSKB3(float v) { return kaiser_bessel_ils(3, v); }
float ILSKB4(float v) { return kaiser_bessel_ils(4, v); }
float ILSKB5(float v) { return kaiser_bessel_ils(5, v); }

// Near Z = 0 both forms tend to 1 + Z/6; within +-1e-5 the series is used,
// which avoids the loss of digits in sinh(s)/s and sin(s)/s for tiny s.
// On the hyperbolic side the root is rounded to a single real before use.
// The sine and hyperbolic sine are the library's vector functions (here one
// value at a time), so that a line shape has the same bits whether it is
// taken alone or with many others (line_shapes), on every processor.
float SINHC(float z) {
  const double zd = z;
  double r;
  if (z > SINHC_EDGE) {
    const double s = static_cast<float>(std::sqrt(zd));
    r = vmath::sinh(s) / s;
  } else if (z < -SINHC_EDGE) {
    const double s = std::sqrt(-zd);
    r = vmath::sin(s) / s;
  } else {
    r = 1.0 + zd * static_cast<double>(SINHC_SERIES);
  }
  return static_cast<float>(r);
}

void sinhc_many(std::span<const float> z, std::span<float> out) {
  if (out.size() < z.size()) {
    std::fprintf(stderr, "? sinhc_many: result array shorter than the arguments\n");
    std::fflush(stderr);
    std::abort();
  }
  // Chunks of the arguments: the roots of each branch are gathered, their
  // sines and hyperbolic sines taken many at a time, and the quotients put
  // back in place.
  constexpr std::size_t CHUNK = 256;
  std::array<double, CHUNK> hs, ts;
  std::array<std::uint16_t, CHUNK> hi, ti;
  for (std::size_t base = 0; base < z.size(); base += CHUNK) {
    const std::size_t len = std::min(CHUNK, z.size() - base);
    std::size_t nh = 0, nt = 0;
    for (std::size_t i = 0; i < len; ++i) {
      const float zf = z[base + i];
      const double zd = zf;
      if (zf > SINHC_EDGE) {
        hs[nh] = static_cast<float>(std::sqrt(zd));
        hi[nh++] = static_cast<std::uint16_t>(i);
      } else if (zf < -SINHC_EDGE) {
        ts[nt] = std::sqrt(-zd);
        ti[nt++] = static_cast<std::uint16_t>(i);
      } else {
        out[base + i] = static_cast<float>(1.0 + zd * static_cast<double>(SINHC_SERIES));
      }
    }
    std::array<double, CHUNK> f;
    vmath::sinh(std::span<const double>(hs.data(), nh), std::span<double>(f.data(), nh));
    for (std::size_t j = 0; j < nh; ++j) out[base + hi[j]] = static_cast<float>(f[j] / hs[j]);
    vmath::sin(std::span<const double>(ts.data(), nt), std::span<double>(f.data(), nt));
    for (std::size_t j = 0; j < nt; ++j) out[base + ti[j]] = static_cast<float>(f[j] / ts[j]);
  }
}

void line_shapes(std::int32_t code, std::span<const float> v, std::span<float> out) {
  if (out.size() < v.size()) {
    std::fprintf(stderr, "? line_shapes: result array shorter than the arguments\n");
    std::fflush(stderr);
    std::abort();
  }
  if (code < 0 || code > 5) {
    std::fill_n(out.begin(), v.size(), 0.0f);
    return;
  }
  // The kernel's arguments, rounded to single reals as one at a time.
  for (std::size_t i = 0; i < v.size(); ++i) {
    const double x = static_cast<double>(PI_SINGLE) * static_cast<double>(v[i]);
    if (code == 0) {
      out[i] = static_cast<float>(-(x * x));
    } else {
      const double beta = KB_BETA[code - 1];
      out[i] = static_cast<float>((beta - x) * (beta + x));
    }
  }
  sinhc_many(std::span<const float>(out.data(), v.size()), out);
  if (code != 0) {
    const double f = KB_ILSF[code - 1];
    for (std::size_t i = 0; i < v.size(); ++i) out[i] = static_cast<float>(static_cast<double>(out[i]) * f);
  }
}

}  // namespace scanlib
