// samples.h - what the fourierx tests share: small interferogram scans built
// byte by byte, the program's prompts and message lines as the operator
// sees them, and reading the stored spectra back as true values.
#pragma once

#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "console/console.h"
#include "support/runs.h"
#include "support/scanfixture.h"

namespace fxsamples {

// Header words the tests set or read.
constexpr int QQDSRC = 1, QQDTYP = 66, QQDKND = 67, QQDREP = 68, QQDXUN = 70, QQTTYP = 77,
              QQTSFT = 78, QQPHCR = 79, QQAPOD = 80, QQNTRP = 81, QQPWGT = 82, QQSSUN = 83,
              QQISUN = 93, QQDSIZ = 132, QQDSCL = 133, QQSRCF = 134, QQIDUR = 139,
              QQADDS = 140, QQISMP = 145, QQISLP = 146, QQIOFF = 147, QQILEN = 148,
              QQICEN = 149, QQTSIZ = 156, QQRESL = 157, QQPHSZ = 158, QQSSMP = 160,
              QQSTSZ = 161, QQSSLP = 162, QQSOFF = 163, QQSLEN = 164, QQALIA = 175;

// The sample interval of the fixtures: 316400 * 1e-10 cm (half a HeNe
// wavelength), so the sample spacing dx is 3.164e-5 cm.
constexpr std::int32_t ISMP = 316400;
constexpr double DX = 316400 * 1e-10;

// The header of an interferogram of LEN points with CEN points before the
// centre; FRAME marks the scan (QQSRCF) so a test can tell scans apart.
inline scanfix::Header ifg_header(std::int32_t len, std::int32_t cen, std::int32_t frame) {
  scanfix::Header h = scanfix::blank_header();
  scanfix::word(h, QQDKND) = 0;
  scanfix::word(h, QQDREP) = 0;
  scanfix::word(h, QQISUN) = 1;
  scanfix::word(h, QQISMP) = ISMP;
  scanfix::word(h, QQISLP) = 1;
  scanfix::word(h, QQIOFF) = -cen;
  scanfix::word(h, QQILEN) = len;
  scanfix::word(h, QQICEN) = cen;
  scanfix::word(h, QQIDUR) = 1000;
  scanfix::word(h, QQADDS) = 1;
  scanfix::word(h, QQSRCF) = frame;
  return h;
}

// A broadband interferogram as true values: a narrow, slightly asymmetric
// burst around the centre sample (number CEN + 1), a constant offset and a
// little deterministic noise, so that every bin of the spectrum carries
// energy and the phase is not flat.
inline std::vector<double> ifg_values(std::int32_t len, std::int32_t cen, std::uint32_t seed = 1) {
  std::vector<double> v(static_cast<std::size_t>(len));
  std::uint32_t r = seed * 2654435761u + 12345u;
  for (std::int32_t j = 1; j <= len; ++j) {
    const double t = (j - (cen + 1) - 0.3) / 1.3;
    r = r * 69069u + 1u;
    const double noise = ((r >> 8) / 16777216.0 - 0.5) * 0.02;
    v[static_cast<std::size_t>(j - 1)] =
        0.55 * std::exp(-0.5 * t * t) * (1.0 - 0.25 * t) + 0.05 + noise;
  }
  return v;
}

// The values stored as QQDTYP 0 or 1 with scale exponent SCL (a value v
// stands for v * 2^(SCL-15) or v * 2^(SCL-31)).
inline std::vector<std::int16_t> as_i2(const std::vector<double>& v, std::int32_t scl) {
  std::vector<std::int16_t> out;
  for (double x : v) out.push_back(static_cast<std::int16_t>(std::lround(std::ldexp(x, 15 - scl))));
  return out;
}
inline std::vector<std::int32_t> as_i4(const std::vector<double>& v, std::int32_t scl) {
  std::vector<std::int32_t> out;
  for (double x : v) out.push_back(static_cast<std::int32_t>(std::llround(std::ldexp(x, 31 - scl))));
  return out;
}
inline std::vector<float> as_r4(const std::vector<double>& v) {
  std::vector<float> out;
  for (double x : v) out.push_back(static_cast<float>(x));
  return out;
}

using scanfix::true_values;

// The prompts, in the order asked; the input file name is asked first.
inline const char* const PROMPTS[14] = {
    "ENTER INPUT FILE NAME        (NAME) : ", "ENTER OUTPUT FILE NAME       (NAME) : ",
    "SUBTRACT DC ?                 (Y/N) : ", "SELECT INTEGRATION UNIT (SMPL/DELX) : ",
    "APODIZATION TYPE      (0/1/2/3/4/5) : ", "INTERPOLATION ?               (Y/N) : ",
    "OUTPUT PRECISION         (LO/HI/RE) : ", "OUTPUT COMPONENTS     (RE/IM/CMPLX) : ",
    "OUTPUT FREQUENCY RANGE    (FROM,TO) : ", "CENTER POINT               (SAMPLE) : ",
    "TRANSFORM RANGE        (SHORT,LONG) : ", "PHASE DATA POINTS         (SAMPLES) : ",
    "PHASE WEIGHT TYPE        (FL/ST/RA) : ", "TRANSFORM SCANS         (#FROM,#TO) : "};

// The console from the start through the first N prompts: the blank line,
// then the prompts, each continuing the line the one before left open.
inline std::string shown(int n) {
  std::string s = console::line(" ");
  for (int i = 0; i < n && i < 14; ++i) s += std::string(" #") + PROMPTS[i];
  return s;
}

// The scan-range prompt once more.
inline std::string ask_scans() { return std::string(" #") + PROMPTS[13]; }

using runs::msgs;

inline const std::string OK = "#FOURIERX     - OK";
inline const std::string STOP = "#ERROR";

}  // namespace fxsamples
