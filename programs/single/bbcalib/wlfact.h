// wlfact.h - the wavelength factor of bbcalib: a tabulated correction of the
// black-body term by wavelength, read off its table by polynomial
// interpolation; and the program's polynomial in wavenumber with two
// coefficient sets, which the calibration does not use.
#pragma once

#include <array>
#include <cstdint>
#include <span>

namespace bbcalib {

// The wavelength factor table: 20 rows of (wavelength in nanometres,
// factor), 20 nm apart between the first two rows and 100 nm after that.
// The factors are not monotonic and are used as they stand.
inline constexpr std::int32_t WLTAB_ROWS = 20;
inline constexpr std::array<float, WLTAB_ROWS> WLTAB_WAVELENGTH = {
    680.0f,  700.0f,  800.0f,  900.0f,  1000.0f, 1100.0f, 1200.0f, 1300.0f, 1400.0f, 1500.0f,
    1600.0f, 1700.0f, 1800.0f, 1900.0f, 2000.0f, 2100.0f, 2200.0f, 2300.0f, 2400.0f, 2500.0f};
inline constexpr std::array<float, WLTAB_ROWS> WLTAB_FACTOR = {
    0.998f, 0.998f, 0.997f, 0.996f, 0.995f, 0.991f, 0.992f, 0.983f, 0.980f, 0.932f,
    0.929f, 0.944f, 0.939f, 0.915f, 0.829f, 0.811f, 0.842f, 0.816f, 0.768f, 0.703f};

// Y = the value at X of the polynomial of order (at most) K through points
// of the table XA(1..N), YA(1..N) (XA ascending), single-real arithmetic.
// The points are the K+1 rows around X, the bracket's nearer end deciding
// which side gets the extra row of an odd order; at the table's ends the
// order drops rather than the points shifting inward. X equal to a
// tabulated point gives its value exactly. N is never taken beyond what XA
// and YA hold; a table of one row gives that row's value, an empty one 0.
void TBLINT(std::int32_t k, float x, float& y, std::span<const float> xa,
            std::span<const float> ya, std::int32_t n);

// Wavelength factor at true wavenumber X (reciprocal centimetres): the
// table read by cubic interpolation at the wavelength 1.0e7/X nanometres.
float WLFACT(double x);

// c1 + c2 X + c3 X^2 + c4 X^3 + c5 X^4 with one of two coefficient sets,
// the first for B not above 2200, the second above it.
float PLYEVL(float x, float b);

}  // namespace bbcalib
