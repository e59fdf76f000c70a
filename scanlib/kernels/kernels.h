// kernels.h - routines on a section of a one-dimensional array: fill, zero,
// add, subtract, multiply, divide, gather, dot product, extremes, rotation,
// window weighting and headroom exponent.
//
// The last letter of a name gives the element type: S two-byte integer,
// I four-byte integer, R single real, D double real. A name with one more
// letter C in front is the complex variant: the array holds interleaved
// (real, imaginary) pairs of the element type and the indexes count pairs.
//
// Arrays are numbered from 1. A section (I1, I2, ISTEP) visits I1, I1+ISTEP,
// ... in that order, count = (I2 - I1 + ISTEP) / ISTEP truncated toward zero;
// a count of 0 or less changes nothing. ISTEP must not be 0 and every visited
// index must lie inside the array: a call that breaks this is a programming
// error and stops the process with a report on the standard error stream
// rather than touching memory outside the array.
//
// Integer sums wrap modulo 2^16 or 2^32. Real results are those of double
// arithmetic rounded to the element type. A value argument is taken by value,
// so it may be a copy of an element of the section itself.
//
// Reports and ends: no routine here has an error flag or writes a message.
// The only way one ends the process is the broken section above (a step of
// 0, or a visited index outside the array), which is a fault of the caller.
#pragma once

#include <array>
#include <cstdint>
#include <span>

namespace scanlib {

// A window function: one single real in, one single real out.
using WindowFunction = float (*)(float);

// Fill with V (complex: both parts from V).
void SETS(std::span<std::int16_t> a, std::int32_t i1, std::int32_t i2, std::int32_t istep, std::int16_t v);
void SETI(std::span<std::int32_t> a, std::int32_t i1, std::int32_t i2, std::int32_t istep, std::int32_t v);
void SETR(std::span<float> a, std::int32_t i1, std::int32_t i2, std::int32_t istep, float v);
void SETD(std::span<double> a, std::int32_t i1, std::int32_t i2, std::int32_t istep, double v);
void CSETS(std::span<std::int16_t> a, std::int32_t i1, std::int32_t i2, std::int32_t istep, std::array<std::int16_t, 2> v);
void CSETI(std::span<std::int32_t> a, std::int32_t i1, std::int32_t i2, std::int32_t istep, std::array<std::int32_t, 2> v);
void CSETR(std::span<float> a, std::int32_t i1, std::int32_t i2, std::int32_t istep, std::array<float, 2> v);
void CSETD(std::span<double> a, std::int32_t i1, std::int32_t i2, std::int32_t istep, std::array<double, 2> v);

// Fill with 0 (complex: with the pair (0, 0)).
void ZERS(std::span<std::int16_t> a, std::int32_t i1, std::int32_t i2, std::int32_t istep);
void ZERI(std::span<std::int32_t> a, std::int32_t i1, std::int32_t i2, std::int32_t istep);
void ZERR(std::span<float> a, std::int32_t i1, std::int32_t i2, std::int32_t istep);
void ZERD(std::span<double> a, std::int32_t i1, std::int32_t i2, std::int32_t istep);
void CZERS(std::span<std::int16_t> a, std::int32_t i1, std::int32_t i2, std::int32_t istep);
void CZERI(std::span<std::int32_t> a, std::int32_t i1, std::int32_t i2, std::int32_t istep);
void CZERR(std::span<float> a, std::int32_t i1, std::int32_t i2, std::int32_t istep);
void CZERD(std::span<double> a, std::int32_t i1, std::int32_t i2, std::int32_t istep);

// A(i) = A(i) + V (complex: each part plus its part of V).
void ADDS(std::span<std::int16_t> a, std::int32_t i1, std::int32_t i2, std::int32_t istep, std::int16_t v);
void ADDI(std::span<std::int32_t> a, std::int32_t i1, std::int32_t i2, std::int32_t istep, std::int32_t v);
void ADDR(std::span<float> a, std::int32_t i1, std::int32_t i2, std::int32_t istep, float v);
void ADDD(std::span<double> a, std::int32_t i1, std::int32_t i2, std::int32_t istep, double v);
void CADDS(std::span<std::int16_t> a, std::int32_t i1, std::int32_t i2, std::int32_t istep, std::array<std::int16_t, 2> v);
void CADDI(std::span<std::int32_t> a, std::int32_t i1, std::int32_t i2, std::int32_t istep, std::array<std::int32_t, 2> v);
void CADDR(std::span<float> a, std::int32_t i1, std::int32_t i2, std::int32_t istep, std::array<float, 2> v);
void CADDD(std::span<double> a, std::int32_t i1, std::int32_t i2, std::int32_t istep, std::array<double, 2> v);

// A(i) = A(i) - V: the add routine with -V.
void SUBS(std::span<std::int16_t> a, std::int32_t i1, std::int32_t i2, std::int32_t istep, std::int16_t v);
void SUBI(std::span<std::int32_t> a, std::int32_t i1, std::int32_t i2, std::int32_t istep, std::int32_t v);
void SUBR(std::span<float> a, std::int32_t i1, std::int32_t i2, std::int32_t istep, float v);
void SUBD(std::span<double> a, std::int32_t i1, std::int32_t i2, std::int32_t istep, double v);
void CSUBS(std::span<std::int16_t> a, std::int32_t i1, std::int32_t i2, std::int32_t istep, std::array<std::int16_t, 2> v);
void CSUBI(std::span<std::int32_t> a, std::int32_t i1, std::int32_t i2, std::int32_t istep, std::array<std::int32_t, 2> v);
void CSUBR(std::span<float> a, std::int32_t i1, std::int32_t i2, std::int32_t istep, std::array<float, 2> v);
void CSUBD(std::span<double> a, std::int32_t i1, std::int32_t i2, std::int32_t istep, std::array<double, 2> v);

// A(i) = V * A(i) (complex: the complex product Z * A(i)).
void MULR(std::span<float> a, std::int32_t i1, std::int32_t i2, std::int32_t istep, float v);
void MULD(std::span<double> a, std::int32_t i1, std::int32_t i2, std::int32_t istep, double v);
void CMULR(std::span<float> a, std::int32_t i1, std::int32_t i2, std::int32_t istep, std::array<float, 2> z);
void CMULD(std::span<double> a, std::int32_t i1, std::int32_t i2, std::int32_t istep, std::array<double, 2> z);

// The multiply routine with the reciprocal of V (of Z), formed once and
// rounded to the element type.
void DIVR(std::span<float> a, std::int32_t i1, std::int32_t i2, std::int32_t istep, float v);
void DIVD(std::span<double> a, std::int32_t i1, std::int32_t i2, std::int32_t istep, double v);
void CDIVR(std::span<float> a, std::int32_t i1, std::int32_t i2, std::int32_t istep, std::array<float, 2> z);
void CDIVD(std::span<double> a, std::int32_t i1, std::int32_t i2, std::int32_t istep, std::array<double, 2> z);

// B(k) = A(i) for the k-th visited index, B written densely from B(1)
// (complex: pairs B(2k-1), B(2k)).
void PAKS(std::span<const std::int16_t> a, std::int32_t i1, std::int32_t i2, std::int32_t istep, std::span<std::int16_t> b);
void PAKI(std::span<const std::int32_t> a, std::int32_t i1, std::int32_t i2, std::int32_t istep, std::span<std::int32_t> b);
void PAKR(std::span<const float> a, std::int32_t i1, std::int32_t i2, std::int32_t istep, std::span<float> b);
void PAKD(std::span<const double> a, std::int32_t i1, std::int32_t i2, std::int32_t istep, std::span<double> b);
void CPAKS(std::span<const std::int16_t> a, std::int32_t i1, std::int32_t i2, std::int32_t istep, std::span<std::int16_t> b);
void CPAKI(std::span<const std::int32_t> a, std::int32_t i1, std::int32_t i2, std::int32_t istep, std::span<std::int32_t> b);
void CPAKR(std::span<const float> a, std::int32_t i1, std::int32_t i2, std::int32_t istep, std::span<float> b);
void CPAKD(std::span<const double> a, std::int32_t i1, std::int32_t i2, std::int32_t istep, std::span<double> b);

// S = sum over the section of A(i) * B(i), summed in double in visiting
// order (complex: without conjugation). An empty section gives 0.
void DOTR(std::span<const float> a, std::span<const float> b, std::int32_t i1, std::int32_t i2, std::int32_t istep, float& s);
void DOTD(std::span<const double> a, std::span<const double> b, std::int32_t i1, std::int32_t i2, std::int32_t istep, double& s);
void CDOTR(std::span<const float> a, std::span<const float> b, std::int32_t i1, std::int32_t i2, std::int32_t istep, std::array<float, 2>& s);
void CDOTD(std::span<const double> a, std::span<const double> b, std::int32_t i1, std::int32_t i2, std::int32_t istep, std::array<double, 2>& s);

// IMAX, IMIN = indexes of the largest and the smallest element; ties keep the
// index visited first. Both start at I1 and A(I1) is read even for an empty
// section.
void MXMNS(std::span<const std::int16_t> a, std::int32_t i1, std::int32_t i2, std::int32_t istep, std::int32_t& imax, std::int32_t& imin);
void MXMNI(std::span<const std::int32_t> a, std::int32_t i1, std::int32_t i2, std::int32_t istep, std::int32_t& imax, std::int32_t& imin);
void MXMNR(std::span<const float> a, std::int32_t i1, std::int32_t i2, std::int32_t istep, std::int32_t& imax, std::int32_t& imin);
void MXMND(std::span<const double> a, std::int32_t i1, std::int32_t i2, std::int32_t istep, std::int32_t& imax, std::int32_t& imin);

// A(I1..I3) rotated in place so that the old A(I2) comes first; nothing
// when I2 <= I1 or I3 < I2 (complex: whole pairs).
void ROTS(std::span<std::int16_t> a, std::int32_t i1, std::int32_t i2, std::int32_t i3);
void ROTI(std::span<std::int32_t> a, std::int32_t i1, std::int32_t i2, std::int32_t i3);
void ROTR(std::span<float> a, std::int32_t i1, std::int32_t i2, std::int32_t i3);
void ROTD(std::span<double> a, std::int32_t i1, std::int32_t i2, std::int32_t i3);
void CROTS(std::span<std::int16_t> a, std::int32_t i1, std::int32_t i2, std::int32_t i3);
void CROTI(std::span<std::int32_t> a, std::int32_t i1, std::int32_t i2, std::int32_t i3);
void CROTR(std::span<float> a, std::int32_t i1, std::int32_t i2, std::int32_t i3);
void CROTD(std::span<double> a, std::int32_t i1, std::int32_t i2, std::int32_t i3);

// A(i) = W(x) * A(i) for i = I1..I2 by 1, x = (i - ICEN) * 2 / IWID: x runs
// from -1 to 1 over IWID/2 elements on each side of the centre ICEN.
void APODR(std::span<float> a, std::int32_t i1, std::int32_t i2, std::int32_t icen, std::int32_t iwid, WindowFunction w);

// ISH = the shift that brings the largest magnitude of the section just below
// the type's full scale: 15 - e, 31 - e, -e, -e for the four types, with e
// the power-of-two exponent of the largest magnitude; 0 when it is 0. Only
// finite elements count for the real types.
void BEXPS(std::span<const std::int16_t> a, std::int32_t i1, std::int32_t i2, std::int32_t istep, std::int32_t& ish);
void BEXPI(std::span<const std::int32_t> a, std::int32_t i1, std::int32_t i2, std::int32_t istep, std::int32_t& ish);
void BEXPR(std::span<const float> a, std::int32_t i1, std::int32_t i2, std::int32_t istep, std::int32_t& ish);
void BEXPD(std::span<const double> a, std::int32_t i1, std::int32_t i2, std::int32_t istep, std::int32_t& ish);

}  // namespace scanlib
