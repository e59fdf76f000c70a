// hdrfields.cpp - header field routines: copies and merge, texts, begin date
// and time, instrument fields, stored coefficients, axes and resolutions.
#include "scanlib/scanfile/hdrfields.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "scanlib/dialog/dates.h"
#include "scanlib/kernels/convert.h"
#include "scanlib/kernels/scalar.h"

namespace scanlib {

namespace {

// Axis scale of a sample-unit code: 1e-10 for the length units (codes 0 and
// 1), 1e-12 for seconds (code 2). Any other code has no axis: the scale is 0,
// which gives a zero sample interval and bin width, the values the callers
// already treat as "no axis" (the resolution then comes out 0 as well).
double unit_scale(std::int32_t code) {
  switch (code) {
    case 0:
    case 1: return 1e-10;
    case 2: return 1e-12;
    default: return 0.0;
  }
}

// Copies a text into the header as character codes, cut or blank-padded to
// the 32 words of its area.
void put_text(SCNHDR& ihdr, int first, std::string_view text) {
  for (int k = 0; k < HDR_TEXT_LEN; ++k) {
    const char c = static_cast<std::size_t>(k) < text.size() ? text[static_cast<std::size_t>(k)] : ' ';
    hw(ihdr, first + k) = static_cast<unsigned char>(c);
  }
}

// Fills TEXT from the low 8 bits of the 32 words of a text area, cut or
// blank-padded to the length of TEXT.
void get_text(const SCNHDR& ihdr, int first, std::span<char> text) {
  for (std::size_t k = 0; k < text.size(); ++k) {
    text[k] = k < static_cast<std::size_t>(HDR_TEXT_LEN)
                  ? static_cast<char>(static_cast<unsigned char>(hw(ihdr, first + static_cast<int>(k)) & 0xFF))
                  : ' ';
  }
}

// Assigns a fixed-length text to TEXT, cut or blank-padded.
void assign_text(std::span<char> text, std::span<const char> src) {
  const std::size_t n = std::min(text.size(), src.size());
  std::copy_n(src.begin(), n, text.begin());
  std::fill(text.begin() + static_cast<std::ptrdiff_t>(n), text.end(), ' ');
}

// The words of coefficient k (1..5): mantissa, then exponent of 2.
int cof_word(int k) { return QQCFA0 + 2 * (k - 1); }

// Resolution factors of the apodization codes 0..5 (single reals).
constexpr std::array<float, 6> APOD_FACTOR = {1.207f, 1.737f, 2.127f, 2.443f, 2.717f, 2.961f};

}  // namespace

// ---- Header copies and merge ------------------------------------------------

void CPYHDR(const SCNHDR& ihdrs, SCNHDR& ihdrd) { ihdrd = ihdrs; }

void CLRHDR(SCNHDR& ihdr) {
  for (int w = 1; w <= HDR_WORDS; ++w) hw(ihdr, w) = w < QQSYSV ? 32 : 0;
}

void ADDHDR(const SCNHDR& ihdrs, SCNHDR& ihdrd) {
  // Begin: the earlier of the two stamps; end: the later. Equal stamps keep
  // the destination's.
  const bool earlier = hw(ihdrs, QQIBDY) < hw(ihdrd, QQIBDY) ||
                       (hw(ihdrs, QQIBDY) == hw(ihdrd, QQIBDY) && hw(ihdrs, QQIBMS) < hw(ihdrd, QQIBMS));
  if (earlier) {
    hw(ihdrd, QQIBDY) = hw(ihdrs, QQIBDY);
    hw(ihdrd, QQIBMS) = hw(ihdrs, QQIBMS);
  }
  const bool later = hw(ihdrs, QQIEDY) > hw(ihdrd, QQIEDY) ||
                     (hw(ihdrs, QQIEDY) == hw(ihdrd, QQIEDY) && hw(ihdrs, QQIEMS) > hw(ihdrd, QQIEMS));
  if (later) {
    hw(ihdrd, QQIEDY) = hw(ihdrs, QQIEDY);
    hw(ihdrd, QQIEMS) = hw(ihdrs, QQIEMS);
  }
  // Read both counts before writing: the two headers may be one array.
  const std::int32_t dur = wrap_add(hw(ihdrd, QQIDUR), hw(ihdrs, QQIDUR));
  const std::int32_t adds = wrap_add(hw(ihdrd, QQADDS), hw(ihdrs, QQADDS));
  hw(ihdrd, QQIDUR) = dur;
  hw(ihdrd, QQADDS) = adds;
}

// ---- Texts ------------------------------------------------------------------

void SETSRC(SCNHDR& ihdr, std::string_view text) { put_text(ihdr, QQDSRC, text); }
void SETRMK(SCNHDR& ihdr, std::string_view text) { put_text(ihdr, QQRMRK, text); }
void GETSRC(const SCNHDR& ihdr, std::span<char> text) { get_text(ihdr, QQDSRC, text); }
void GETRMK(const SCNHDR& ihdr, std::span<char> text) { get_text(ihdr, QQRMRK, text); }

void IBDSTR(const SCNHDR& ihdr, std::span<char> text) {
  std::array<char, 8> buf;
  buf.fill(' ');
  DATTXT(buf, hw(ihdr, QQIBDY));
  assign_text(text, buf);
}

void IBTSTR(const SCNHDR& ihdr, std::span<char> text) {
  std::array<char, 12> buf;
  buf.fill(' ');
  TIMTXT(buf, hw(ihdr, QQIBMS));
  assign_text(text, buf);
}

// ---- Instrument fields ------------------------------------------------------

void ADCLSB(const SCNHDR& ihdr, float& vlsb) {
  // The constant 1e-6 and the power of two are single reals; the power of a
  // converter with more than 127 bits is an infinity, which gives a step of 0.
  const float micro = 1e-6f;
  const float pow2 = std::ldexp(1.0f, hw(ihdr, QQADBT));
  vlsb = static_cast<float>(static_cast<double>(hw(ihdr, QQADRG)) * static_cast<double>(micro) /
                            static_cast<double>(pow2));
}

void IFGSID(const SCNHDR& ihdr, std::int32_t& left, std::int32_t& right) {
  if (hw(ihdr, QQILEN) == 0) {
    left = 0;
    right = 0;
    return;
  }
  // The centre is counted on both sides.
  left = wrap_add(hw(ihdr, QQICEN), 1);
  right = wrap_add(hw(ihdr, QQILEN), -static_cast<std::int64_t>(hw(ihdr, QQICEN)));
}

// ---- Stored coefficients ----------------------------------------------------

void SETCOF(SCNHDR& ihdr, std::span<const double, 5> coef) {
  for (int k = 1; k <= 5; ++k) {
    const double c = coef[static_cast<std::size_t>(k - 1)];
    std::int32_t m = 0;
    std::int32_t e = 0;
    if (c != 0.0) {
      // The mantissa keeps 31 significant bits: 2**30 <= |M| < 2**31. Scaling
      // by a power of two is exact; an infinity is stored as the largest
      // mantissa and a not-a-number as 0.
      std::int32_t ie = 0;
      IEXPD(c, ie);
      e = ie - 31;
      m = trunc_i4(std::ldexp(c, -e));
    }
    hw(ihdr, cof_word(k)) = m;
    hw(ihdr, cof_word(k) + 1) = e;
  }
  hw(ihdr, QQSCOR) = 1;
}

void GETCOF(const SCNHDR& ihdr, std::span<double, 5> coef) {
  for (int k = 1; k <= 5; ++k) {
    coef[static_cast<std::size_t>(k - 1)] =
        std::ldexp(static_cast<double>(hw(ihdr, cof_word(k))), hw(ihdr, cof_word(k) + 1));
  }
}

// ---- Interferogram axis -----------------------------------------------------

void IFGSMP(const SCNHDR& ihdr, double& d) {
  d = static_cast<double>(hw(ihdr, QQISMP)) * unit_scale(hw(ihdr, QQISUN));
}

void IFGSLP(const SCNHDR& ihdr, double& dx) {
  double d;
  IFGSMP(ihdr, d);
  dx = static_cast<double>(hw(ihdr, QQISLP)) * d;
}

void IFGOFF(const SCNHDR& ihdr, double& x0) {
  double d;
  IFGSMP(ihdr, d);
  x0 = static_cast<double>(hw(ihdr, QQIOFF)) * d;
}

void IFGLIN(const SCNHDR& ihdr, double& a, double& b) {
  double x0;
  IFGSLP(ihdr, a);
  IFGOFF(ihdr, x0);
  b = x0 - a;
}

// ---- Spectrum axis ----------------------------------------------------------

void SPTSTP(const SCNHDR& ihdr, double& ds) {
  const double p = (static_cast<double>(hw(ihdr, QQSTSZ)) * unit_scale(hw(ihdr, QQSSUN))) *
                   static_cast<double>(hw(ihdr, QQSSMP));
  ds = p == 0.0 ? 0.0 : 1.0 / p;
}

void SPTSLP(const SCNHDR& ihdr, double& s) {
  double ds;
  SPTSTP(ihdr, ds);
  s = static_cast<double>(hw(ihdr, QQSSLP)) * ds;
}

void SPTOFF(const SCNHDR& ihdr, double& b0) {
  double ds;
  SPTSTP(ihdr, ds);
  b0 = static_cast<double>(hw(ihdr, QQSOFF)) * ds;
}

void SPTLIN(const SCNHDR& ihdr, double& s, double& b) {
  double b0;
  SPTSLP(ihdr, s);
  SPTOFF(ihdr, b0);
  b = b0 - s;
}

void SPTRNG(const SCNHDR& ihdr, double& s1, double& s2) {
  double s;
  double b0;
  SPTSLP(ihdr, s);
  SPTOFF(ihdr, b0);
  s1 = (8.0 * s) + b0;
  // QQSLEN - 9 in double: exact for every header value, no integer overflow.
  s2 = ((static_cast<double>(hw(ihdr, QQSLEN)) - 9.0) * s) + b0;
}

// ---- Index and axis value ---------------------------------------------------

double XTOIND(double x, double a, double b) { return (x - b) / a; }
double INDTOX(double p, double a, double b) { return p * a + b; }
double XTOIN2(double x, double a, double b) { return (x - b) / a; }
double INDTX2(double p, double a, double b) { return p * a + b; }

// ---- Resolution -------------------------------------------------------------

void IFGRES(const SCNHDR& ihdr, double& r) {
  double dx;
  IFGSLP(ihdr, dx);
  const double p = static_cast<double>(hw(ihdr, QQRESL)) * dx;
  r = p == 0.0 ? 0.0 : 1.0 / p;
}

void APDRES(const SCNHDR& ihdr, double& r) {
  // An apodization code outside the table has no factor: the result is 0.
  const std::int32_t code = hw(ihdr, QQAPOD);
  double r0;
  IFGRES(ihdr, r0);
  r = (code >= 0 && code < static_cast<std::int32_t>(APOD_FACTOR.size()))
          ? static_cast<double>(APOD_FACTOR[static_cast<std::size_t>(code)]) * r0
          : 0.0;
}

}  // namespace scanlib
