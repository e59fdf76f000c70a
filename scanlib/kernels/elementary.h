// elementary.h - sine, cosine and hyperbolic sine in double precision, over
// whole arrays at a time: four values per step with AVX2, eight with
// AVX-512, four on the portable route (see isa.h).
//
// Each function is one fixed sequence of IEEE double operations (argument
// reduction, a polynomial, the reconstruction), without multiply-add, so
// every route gives the same bits for the same argument: a result does not
// depend on the processor that computed it. The error is below one unit in
// the last place of the correctly rounded value. Against a reference
// computed at high precision, over some 350 million arguments (random over
// each range and dense where the polynomials are weakest), the worst errors
// found are 0.82 units for the sine, 0.84 for the cosine (near pi/4) and
// 0.89 for the hyperbolic sine (just below 1, on its series). At the double
// nearest every multiple of pi/2 up to 823,000 and at its two neighbours,
// where one of them is the small remainder of the reduction, the sine and
// cosine are correctly rounded.
//
// Ranges: the sine and cosine reduce arguments up to 823,000 in magnitude
// themselves; beyond that (far outside what any program here asks) a value
// is handed to the platform's sine and cosine. Infinities and
// not-a-numbers give not-a-numbers. The hyperbolic sine covers the whole
// double range, overflowing to an infinity of the argument's sign.
//
// The single-value forms give the same bits as the array forms.
#pragma once

#include <span>

namespace scanlib::vmath {

// S(i) = sin X(i), C(i) = cos X(i) for every element of X. S and C must hold
// as many elements as X; either may be X itself.
void sincos(std::span<const double> x, std::span<double> s, std::span<double> c);

// OUT(i) = sin X(i); OUT must hold as many elements as X and may be X.
void sin(std::span<const double> x, std::span<double> out);

// OUT(i) = sinh X(i); OUT must hold as many elements as X and may be X.
void sinh(std::span<const double> x, std::span<double> out);

double sin(double x);
double cos(double x);
double sinh(double x);

}  // namespace scanlib::vmath
