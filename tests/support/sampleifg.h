// sampleifg.h - the suite's sample interferogram file, as the demo's
// scanfile.py writes it, built here with the tests' own byte-level writer:
// scans of 8192 two-byte samples, alternating forward and reverse, of a
// broadband source (a hump from about 600 to 5500 cm-1) seen through five
// absorption lines, the samples a little off the zero path difference and
// with some dispersion, differently in the two directions, plus a little
// deterministic noise. Alias band 0, sample spacing half a HeNe wavelength.
//
// A transform of it over its whole band gives a spectrum that begins at
// wavenumber 0, its guard points below 0: the main product of the suite, as
// the other programs get it.
#pragma once

#include <algorithm>
#include <cmath>
#include <complex>
#include <cstdint>
#include <numbers>
#include <string>
#include <string_view>
#include <vector>

#include "support/scanfixture.h"

namespace sampleifg {

// Header words the sample sets.
constexpr int QQDSRC = 1, QQSYSV = 65, QQDKND = 67, QQDREP = 68, QQDYUN = 69, QQMOTN = 72,
              QQGAN1 = 74, QQGAN2 = 75, QQGAN3 = 76, QQISUN = 93, QQFCDY = 129, QQFCMS = 130,
              QQDSCL = 133, QQSRCF = 134, QQIBDY = 135, QQIBMS = 136, QQIEDY = 137, QQIEMS = 138,
              QQIDUR = 139, QQADDS = 140, QQADBT = 142, QQADRG = 143, QQISMP = 145, QQISLP = 146,
              QQIOFF = 147, QQILEN = 148, QQICEN = 149;

constexpr std::int32_t NPTS = 8192;
constexpr std::int32_t CENTRE = NPTS / 4;   // the short side lies before the centre
constexpr double DX_CM = 3.164e-5;          // half a HeNe wavelength

// The absorption lines: centre, depth, width (cm-1).
struct Line {
  double centre, depth, width;
};
inline constexpr Line LINES[5] = {
    {1050.0, 0.55, 6.0}, {2350.0, 0.8, 12.0}, {2900.0, 0.35, 8.0}, {3700.0, 0.6, 25.0}, {4300.0, 0.3, 10.0}};

inline double source(double sigma) {
  if (sigma < 400.0 || sigma > 6500.0) return 0.0;
  const double h = std::sin(std::numbers::pi * (sigma - 400.0) / 6100.0);
  double s = h * h * (1.0 + 0.3 * std::cos(sigma / 900.0));
  for (const Line& l : LINES) {
    const double u = (sigma - l.centre) / l.width;
    s *= 1.0 - l.depth * std::exp(-u * u);
  }
  return s;
}

// In-place iterative radix-2 complex FFT, forward and unnormalised.
inline void fft(std::vector<std::complex<double>>& a) {
  const std::size_t n = a.size();
  for (std::size_t i = 1, j = 0; i < n; ++i) {
    std::size_t bit = n >> 1;
    for (; j & bit; bit >>= 1) j ^= bit;
    j |= bit;
    if (i < j) std::swap(a[i], a[j]);
  }
  for (std::size_t size = 2; size <= n; size *= 2) {
    const std::complex<double> w = std::polar(1.0, -2.0 * std::numbers::pi / static_cast<double>(size));
    for (std::size_t start = 0; start < n; start += size) {
      std::complex<double> wk = 1.0;
      for (std::size_t k = 0; k < size / 2; ++k) {
        const std::complex<double> u = a[start + k];
        const std::complex<double> v = a[start + k + size / 2] * wk;
        a[start + k] = u + v;
        a[start + k + size / 2] = u - v;
        wk *= w;
      }
    }
  }
}

// The samples of one scan direction (0 forward, 1 reverse): the sample
// nearest the zero path difference lies SHIFT sample intervals before it,
// and the dispersion adds a phase DISP (radians at 10000 cm-1) quadratic in
// the wavenumber.
inline std::vector<double> direction(std::size_t nfft, double dsig, int dir) {
  const double shift = dir == 0 ? 0.31 : -0.24;
  const double disp = dir == 0 ? 0.6 : -0.4;
  std::vector<std::complex<double>> full(nfft);
  for (std::size_t k = 0; k <= nfft / 2; ++k) {
    const double sigma = static_cast<double>(k) * dsig;
    const double phi = 2.0 * std::numbers::pi * static_cast<double>(k) * shift / static_cast<double>(nfft) +
                       disp * (sigma / 10000.0) * (sigma / 10000.0);
    full[k] = source(sigma) * std::polar(1.0, phi);
  }
  full[nfft / 2] = full[nfft / 2].real();
  for (std::size_t k = nfft / 2 + 1; k < nfft; ++k) full[k] = std::conj(full[nfft - k]);
  // The inverse transform, as the conjugate of the forward one.
  for (auto& v : full) v = std::conj(v);
  fft(full);
  std::vector<double> out(NPTS);
  for (std::size_t j = 0; j < out.size(); ++j) {
    const std::size_t at = (j + nfft - static_cast<std::size_t>(CENTRE)) % nfft;
    out[j] = full[at].real();
  }
  return out;
}

// The sample file of NSCANS scans.
inline std::vector<std::uint8_t> file(int nscans = 1) {
  std::size_t nfft = 1;
  while (nfft < 2 * static_cast<std::size_t>(NPTS)) nfft *= 2;
  const double dsig = 1.0 / (static_cast<double>(nfft) * DX_CM);
  const std::vector<double> dirs[2] = {direction(nfft, dsig, 0), direction(nfft, dsig, 1)};
  double peak = 0.0;
  for (const auto& d : dirs)
    for (double v : d) peak = std::max(peak, std::fabs(v));
  const double scale = 30000.0 / peak;
  constexpr std::int32_t DAY0 = 739237;   // 17 December 2024 as a day number

  std::vector<std::uint8_t> f;
  for (int s = 0; s < nscans; ++s) {
    std::uint32_t seed = 12345u + static_cast<std::uint32_t>(s);
    std::vector<std::int16_t> v;
    for (double x : dirs[s % 2]) {
      seed = seed * 69069u + 1u;
      const double noise = (static_cast<double>(seed >> 8) / 16777216.0 - 0.5) * 20.0;
      // Halves to even, as the sample writer rounds.
      const double iv = std::nearbyint(x * scale + noise);
      v.push_back(static_cast<std::int16_t>(std::clamp(iv, -32768.0, 32767.0)));
    }
    const std::int32_t ms = 3600000 * 21 + 45000 * s;
    scanfix::Header h = scanfix::blank_header();
    constexpr std::string_view text = "DEMO BROADBAND SOURCE";
    for (std::size_t k = 0; k < text.size(); ++k) scanfix::word(h, QQDSRC + static_cast<int>(k)) = text[k];
    scanfix::word(h, QQSYSV) = 2;
    scanfix::word(h, QQDKND) = 0;
    scanfix::word(h, QQDREP) = 0;
    scanfix::word(h, QQDYUN) = 1;
    scanfix::word(h, QQMOTN) = s % 2;
    scanfix::word(h, QQGAN1) = 1;
    scanfix::word(h, QQGAN2) = 1;
    scanfix::word(h, QQGAN3) = 1;
    scanfix::word(h, QQISUN) = 1;
    scanfix::word(h, QQFCDY) = DAY0;
    scanfix::word(h, QQFCMS) = ms + 40000;
    scanfix::word(h, QQDSCL) = 0;
    scanfix::word(h, QQSRCF) = s / 2 + 1;
    scanfix::word(h, QQIBDY) = DAY0;
    scanfix::word(h, QQIBMS) = ms;
    scanfix::word(h, QQIEDY) = DAY0;
    scanfix::word(h, QQIEMS) = ms + 30000;
    scanfix::word(h, QQIDUR) = 30000;
    scanfix::word(h, QQADDS) = 1;
    scanfix::word(h, QQADBT) = 16;
    scanfix::word(h, QQADRG) = 10000000;
    scanfix::word(h, QQISMP) = static_cast<std::int32_t>(std::lround(DX_CM / 1e-10));
    scanfix::word(h, QQISLP) = 1;
    scanfix::word(h, QQIOFF) = -CENTRE;
    scanfix::word(h, QQILEN) = NPTS;
    scanfix::word(h, QQICEN) = CENTRE;
    scanfix::append_scan(f, h, v, scanfix::Order::Native);
  }
  return f;
}

// The answers that transform scan 1 of sample.ifg into spec.scn as the demo
// does (mean removed, per sample spacing, Kaiser-Bessel 3, four-byte complex
// values, 2048 samples before the centre and 6144 after, 256 phase points
// with the ramp weight), but over the scan's whole alias band: both ends of
// the range left out.
inline std::vector<std::string> transform_answers() {
  return {"sample.ifg", "spec.scn", "Y", "DELX", "3", "N", "HI", "CMPLX", ",", "", "2048,6144", "256", "RA",
          "1,1", "0,0"};
}

}  // namespace sampleifg
