// hdrfields.h - small routines that read and set groups of header words, so
// that no program computes them itself: copies, clearing and merging of
// headers, the two header texts, the begin date and time texts, instrument
// fields, the stored coefficients, and the interferogram and spectrum axes
// with their resolution and usable range.
//
// Axis values are double reals computed in double precision; integer header
// words are converted to double exactly before use. Points are numbered
// from 1; an axis is also used in the linear form x(i) = A*i + B.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "scanlib/scanfile/header.h"

namespace scanlib {

// Header copies and merge.
void CPYHDR(const SCNHDR& ihdrs, SCNHDR& ihdrd);
void CLRHDR(SCNHDR& ihdr);
void ADDHDR(const SCNHDR& ihdrs, SCNHDR& ihdrd);

// The source text (words 1..32) and the remark text (words 33..64).
void SETSRC(SCNHDR& ihdr, std::string_view text);
void SETRMK(SCNHDR& ihdr, std::string_view text);
void GETSRC(const SCNHDR& ihdr, std::span<char> text);
void GETRMK(const SCNHDR& ihdr, std::span<char> text);

// Interferogram begin date (mm/dd/yy) and time (hh:mm:ss.mmm).
void IBDSTR(const SCNHDR& ihdr, std::span<char> text);
void IBTSTR(const SCNHDR& ihdr, std::span<char> text);

// Instrument fields.
void ADCLSB(const SCNHDR& ihdr, float& vlsb);
void IFGSID(const SCNHDR& ihdr, std::int32_t& left, std::int32_t& right);

// The five stored wavenumber coefficients (words QQCFA0..QQCFE1).
void SETCOF(SCNHDR& ihdr, std::span<const double, 5> coef);
void GETCOF(const SCNHDR& ihdr, std::span<double, 5> coef);

// Interferogram axis.
void IFGSMP(const SCNHDR& ihdr, double& d);
void IFGSLP(const SCNHDR& ihdr, double& dx);
void IFGOFF(const SCNHDR& ihdr, double& x0);
void IFGLIN(const SCNHDR& ihdr, double& a, double& b);

// Spectrum axis.
void SPTSTP(const SCNHDR& ihdr, double& ds);
void SPTSLP(const SCNHDR& ihdr, double& s);
void SPTOFF(const SCNHDR& ihdr, double& b0);
void SPTLIN(const SCNHDR& ihdr, double& s, double& b);
void SPTRNG(const SCNHDR& ihdr, double& s1, double& s2);

// Conversions between fractional point index and axis value.
double XTOIND(double x, double a, double b);
double INDTOX(double p, double a, double b);
double XTOIN2(double x, double a, double b);
double INDTX2(double p, double a, double b);

// Nominal and apodized resolution.
void IFGRES(const SCNHDR& ihdr, double& r);
void APDRES(const SCNHDR& ihdr, double& r);

}  // namespace scanlib
