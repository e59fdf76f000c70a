// hdrfields.h - small routines that read and set groups of header words, so
// that no program computes them itself: copies, clearing and merging of
// headers, the two header texts, the begin date and time texts, instrument
// fields, the stored coefficients, and the interferogram and spectrum axes
// with their resolution and usable range.
//
// Axis values are double reals computed in double precision; integer header
// words are converted to double exactly before use. Points are numbered
// from 1; an axis is also used in the linear form x(i) = A*i + B, A the step
// and B the position of point 1 minus A.
//   Interferogram: sample interval D = QQISMP * 1e-10 (QQISUN 0 or 1) or
//   * 1e-12 (QQISUN 2); point i at (QQIOFF + (i-1) QQISLP) D.
//   Spectrum: bin width DS = 1 / (QQSTSZ * scale * QQSSMP), the scale by
//   QQSSUN as above, 0 when that product is 0; point i at
//   (QQSOFF + (i-1) QQSSLP) DS. The usable part is points 9..QQSLEN-8.
// A sample-unit code outside 0..2 has no axis: its interval or bin width is
// 0, and so are the steps, positions and resolutions built on it.
//
// Reports and ends: no routine here has an error flag, writes a message or
// ends the process; each gives a result for every header.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "scanlib/scanfile/header.h"

namespace scanlib {

// IHDRD = IHDRS, all 224 words.
void CPYHDR(const SCNHDR& ihdrs, SCNHDR& ihdrd);
// Words 1..64 = 32 (blanks), words 65..224 = 0.
void CLRHDR(SCNHDR& ihdr);
// Merges IHDRS into IHDRD when scans are averaged: IHDRD's begin stamp
// becomes IHDRS's when IHDRS begins earlier, its end stamp IHDRS's when
// IHDRS ends later (equal stamps keep IHDRD's); QQIDUR and QQADDS are added
// (four-byte wrap-around). No other word changes; the two may be one array.
void ADDHDR(const SCNHDR& ihdrs, SCNHDR& ihdrd);

// The source text (words 1..32) and the remark text (words 33..64): SET
// stores TEXT cut or blank-padded to 32 characters, one character code per
// word; GET fills TEXT from the low 8 bits of the words, cut or
// blank-padded to the length of TEXT.
void SETSRC(SCNHDR& ihdr, std::string_view text);
void SETRMK(SCNHDR& ihdr, std::string_view text);
void GETSRC(const SCNHDR& ihdr, std::span<char> text);
void GETRMK(const SCNHDR& ihdr, std::span<char> text);

// Interferogram begin date of QQIBDY (mm/dd/yy) and time of QQIBMS
// (hh:mm:ss.mmm), cut or blank-padded to the length of TEXT.
void IBDSTR(const SCNHDR& ihdr, std::span<char> text);
void IBTSTR(const SCNHDR& ihdr, std::span<char> text);

// Instrument fields. ADCLSB: one converter step in volts, QQADRG * 1e-6 /
// 2^QQADBT in single reals. IFGSID: the points up to and from the
// interferogram centre, the centre counted on both sides: LEFT = QQICEN + 1,
// RIGHT = QQILEN - QQICEN; both 0 when QQILEN is 0.
void ADCLSB(const SCNHDR& ihdr, float& vlsb);
void IFGSID(const SCNHDR& ihdr, std::int32_t& left, std::int32_t& right);

// The five stored wavenumber coefficients (words QQCFA0..QQCFE1), each a
// pair (mantissa M, exponent E) standing for M * 2^E. SETCOF stores them
// with 2^30 <= |M| < 2^31 (0 as 0, 0) and sets QQSCOR = 1; GETCOF gives them
// back whatever QQSCOR holds.
void SETCOF(SCNHDR& ihdr, std::span<const double, 5> coef);
void GETCOF(const SCNHDR& ihdr, std::span<double, 5> coef);

// Interferogram axis: IFGSMP the sample interval D, IFGSLP the step
// QQISLP * D, IFGOFF the position QQIOFF * D of point 1, IFGLIN the step and
// the position of point 1 minus the step.
void IFGSMP(const SCNHDR& ihdr, double& d);
void IFGSLP(const SCNHDR& ihdr, double& dx);
void IFGOFF(const SCNHDR& ihdr, double& x0);
void IFGLIN(const SCNHDR& ihdr, double& a, double& b);

// Spectrum axis: SPTSTP the bin width DS, SPTSLP the step QQSSLP * DS,
// SPTOFF the wavenumber QQSOFF * DS of point 1, SPTLIN the step and the
// wavenumber of point 1 minus the step, SPTRNG the usable range from point
// 9 to point QQSLEN - 8.
void SPTSTP(const SCNHDR& ihdr, double& ds);
void SPTSLP(const SCNHDR& ihdr, double& s);
void SPTOFF(const SCNHDR& ihdr, double& b0);
void SPTLIN(const SCNHDR& ihdr, double& s, double& b);
void SPTRNG(const SCNHDR& ihdr, double& s1, double& s2);

// Conversions between fractional point index and axis value on the axis
// x(i) = A*i + B: XTOIND gives (X - B) / A, INDTOX gives P*A + B (XTOIN2 and
// INDTX2 are second copies of them). A step A of 0 gives an infinity or a
// not-a-number.
double XTOIND(double x, double a, double b);
double INDTOX(double p, double a, double b);
double XTOIN2(double x, double a, double b);
double INDTX2(double p, double a, double b);

// Nominal resolution 1 / (QQRESL * interferogram step), 0 when that product
// is 0; apodized resolution = the factor of QQAPOD (0..5: 1.207, 1.737,
// 2.127, 2.443, 2.717, 2.961) times the nominal one, 0 for any other code.
void IFGRES(const SCNHDR& ihdr, double& r);
void APDRES(const SCNHDR& ihdr, double& r);

}  // namespace scanlib
