// wavecorr.h - the wavenumber correction between the instrument's nominal
// wavenumber scale and true wavenumbers, and the black-body radiance
// functions.
//
// The correction is described by five coefficients C1..C5 (double reals):
// a feature at true wavenumber X is shown at the nominal wavenumber
//   X * (C1 + C2/X^2 + C3/X^4 + C4*X^2 + C5*X^4).
// The identity (1, 0, 0, 0, 0) means no correction.
//
// The calibration-factor file, the text file that carries the coefficients
// from the calibration fit to the programs that use them, is one free-format
// list of C1, C2, C3, C4, C5 in this order: numbers separated by blanks,
// commas or line ends, possibly over several lines, and possibly fewer than
// five. The fit writes one line of four single reals (C1..C4, nine
// significant digits each, so that each reads back to the same single real).
// A reader takes the leading numbers in order, up to its own count, and stops
// at that count, at the end of the file or at the first item that is not a
// number; every coefficient read before the stop keeps its value, the others
// keep the reader's own defaults.
//
// Reports and ends: TRUWV and TRUWVD end the process when the inversion does
// not converge (the only routines outside the dialogue that stop the program
// themselves); the others give a value for every argument.
#pragma once

#include <cstdint>
#include <span>

namespace scanlib {

// Number of correction coefficients.
inline constexpr int WVCOEF_COUNT = 5;

// Nominal wavenumber of true wavenumber X, and its derivative d(nominal)/dX.
double WVPOLY(std::span<const double, 5> cf, double x);
double WVDRV(std::span<const double, 5> cf, double x);

// True wavenumber X with WVPOLY(CF, X) = Y, by Newton's method from Y/C1.
// When it does not converge in ten steps (always for Y <= 0) it ends the
// process through ERRSTP: message "TRUWV  01> - FAILURE TO CONVERGE",
// "#ERROR", all files closed, status 0; it does not return then.
double TRUWV(std::span<const double, 5> cf, double y);

// d(true)/d(nominal) at nominal wavenumber Y; stops like TRUWV.
double TRUWVD(std::span<const double, 5> cf, double y);

// Black-body spectral radiance in W/(cm^2 sr cm^-1) and photon radiance in
// photons/(s cm^2 sr cm^-1) at wavenumber V (cm^-1) and temperature T (K);
// 0 for T = 0.
float PLANCK(double v, float t);
float PLNKPH(double v, float t);

}  // namespace scanlib
