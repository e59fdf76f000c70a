// interp.h - sixteen-point interpolation of a sampled real or complex series:
// its value, slope and curvature at a fractional sample index.
//
// A series is numbered from 1. A fractional index X is on the scale of the
// sample numbers (X = 7 is sample 7, X = 7.5 lies halfway between samples 7
// and 8). The index lies in cell n = INT(X), between samples n and n+1, and
// the kernels combine the eight pairs of samples placed symmetrically about
// the cell centre, A(n-7) .. A(n+8), with fixed coefficient tables.
//
// Complex series and complex coefficient vectors are interleaved pairs of
// single reals: complex element k is (CA(2k-1), CA(2k)).
//
// Order IORD: 0 value, 1 first derivative per unit of index, 2 second
// derivative per unit of index squared.
//
// Callers keep X where the samples the kernel reads exist; a stored spectrum
// with its eight guard points can be evaluated anywhere from its first to
// its last nominal point. Should a caller pass an index whose samples lie
// outside the series (or an index that is not a number), the routines read
// nothing outside it and give a not-a-number.
//
// Reports and ends: no routine here has an error flag, writes a message or
// ends the process.
#pragma once

#include <complex>
#include <cstddef>
#include <cstdint>
#include <span>

namespace scanlib {

// Dispatchers: IORD 0, 1, 2 select the kernel; any other IORD gives 0 (or
// (0, 0)) and reads nothing.
float ITPR(std::span<const float> a, double x, std::int32_t iord);
std::complex<float> CITPR(std::span<const float> ca, double x, std::int32_t iord);

// Kernels of a real series. The value kernel returns the sample itself when
// X lies within 1e-7 of a whole index; the derivative kernels never do.
float ITPR0(std::span<const float> a, double x);
float ITPR1(std::span<const float> a, double x);
float ITPR2(std::span<const float> a, double x);

// Whether the value kernel at index X of a real series of LEN samples reads
// only samples the series holds, so that ITPR0 gives a value, not a
// not-a-number: a sample itself at an index on it, otherwise all sixteen of
// its cell. Callers whose series may end short of an index ask this first.
bool value_inside(std::size_t len, double x);

// Kernels of a complex series, real and imaginary parts treated alike.
std::complex<float> CITPR0(std::span<const float> ca, double x);
std::complex<float> CITPR1(std::span<const float> ca, double x);
std::complex<float> CITPR2(std::span<const float> ca, double x);

// Per-cell coefficient form: the order's kernel over cell N as two vectors
// of four polynomial coefficients, evaluated anywhere in the cell by IPVR.
// A cell whose samples lie outside the series gives not-a-number vectors.
void ICFR0(std::span<const float> a, std::int32_t n, std::span<float, 4> c0,
           std::span<float, 4> c1);
void ICFR1(std::span<const float> a, std::int32_t n, std::span<float, 4> c0,
           std::span<float, 4> c1);
void ICFR2(std::span<const float> a, std::int32_t n, std::span<float, 4> c0,
           std::span<float, 4> c1);
float IPVR(std::span<const float, 4> c0, std::span<const float, 4> c1, double u);

// The same for a complex series: C0 and C1 hold four complex values each.
void CICFR0(std::span<const float> ca, std::int32_t n, std::span<float, 8> c0,
            std::span<float, 8> c1);
void CICFR1(std::span<const float> ca, std::int32_t n, std::span<float, 8> c0,
            std::span<float, 8> c1);
void CICFR2(std::span<const float> ca, std::int32_t n, std::span<float, 8> c0,
            std::span<float, 8> c1);
std::complex<float> CIPVR(std::span<const float, 8> c0, std::span<const float, 8> c1,
                          double u);

// Resampler: B(j) = the order's interpolation of A at abscissa X(j), sample i
// of A lying at X0 + i*DX; derivatives are per unit of abscissa. ITYP 0 is a
// real series (RSMR0..RSMR2), 1 a complex one (CRSMR0..CRSMR2, A and B
// interleaved pairs); any other ITYP or IORD does nothing. Only the first N
// abscissae are used, and no more than X holds and B has room for.
void RSMP(std::span<const float> a, std::span<const double> x, std::span<float> b,
          std::int32_t n, double x0, double dx, std::int32_t iord, std::int32_t ityp);

void RSMR0(std::span<const float> a, std::span<const double> x, std::span<float> b,
           std::int32_t n, double x0, double dx);
void RSMR1(std::span<const float> a, std::span<const double> x, std::span<float> b,
           std::int32_t n, double x0, double dx);
void RSMR2(std::span<const float> a, std::span<const double> x, std::span<float> b,
           std::int32_t n, double x0, double dx);
void CRSMR0(std::span<const float> ca, std::span<const double> x, std::span<float> cb,
            std::int32_t n, double x0, double dx);
void CRSMR1(std::span<const float> ca, std::span<const double> x, std::span<float> cb,
            std::int32_t n, double x0, double dx);
void CRSMR2(std::span<const float> ca, std::span<const double> x, std::span<float> cb,
            std::int32_t n, double x0, double dx);

}  // namespace scanlib
