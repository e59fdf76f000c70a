// fft.h - the numeric heart of the transform program: an in-place complex
// FFT with its bit-reversal permutation, the real-input FFT built on it and
// its inverse, the phase correction of a spectrum by a phase spectrum, the
// reversal and conjugate-mirror helpers on arrays of complex pairs, and the
// two phase weights handed to the window weighting APODR.
//
// Arrays are numbered from 1 in the index arguments. A complex array is a
// real array of interleaved (real, imaginary) pairs: complex element e is at
// positions 2e-1 and 2e, and in the FFT routines bin k is element k+1.
// Values are single reals; every intermediate is a double, rounded once when
// it is stored. Transform sizes are powers of 2 (1 included) and are not
// checked. No transform is normalised. ISIGN > 0 selects exp(+2 pi i n k/N),
// any other value exp(-2 pi i n k/N).
//
// The routines keep no state a caller can see, but they share working
// buffers: they are not re-entrant. A call whose elements do not all lie
// inside the array stops the process with a report instead of touching
// memory outside it.
#pragma once

#include <cstdint>
#include <span>

namespace fourierx {

// Permutes the N complex elements of A in place: the N/M blocks of M
// consecutive elements are put in bit-reversed block order, each block
// unchanged.
void BITREV(std::span<float> a, std::int32_t n, std::int32_t m);

// A(k+1) = sum over n of A(n+1) exp(+-2 pi i n k / N), k = 0..N-1, in place
// and in natural order (radix 4 with a final radix-2 pass when N is not a
// power of 4).
void CFFT(std::span<float> a, std::int32_t n, std::int32_t isign);

// The N reals in A(1..N) become bins 0..N/2 as complex pairs in A(1..N+2).
// Nothing happens when N < 2.
void RFFT(std::span<float> a, std::int32_t n, std::int32_t isign);

// Inverse of RFFT: bins 0..N/2 in A(1..N+2) become N times the reals whose
// RFFT with the opposite sign they are. Nothing happens when N < 2.
void RFFTI(std::span<float> a, std::int32_t n, std::int32_t isign);

// Removes the phase of the phase spectrum PHZ (bins 0..NP/2 of a transform
// of size NP) from the spectrum (bins 0..N/2 of size N), in place. With
// NP < N the phase is interpolated linearly between phase bins; otherwise
// every NP/N-th phase bin is used directly. Bin 0 and bin N/2 keep their
// values. The rotation factors of the interpolated phase are double-precision
// cosines and sines from the library's vector functions, the same on every
// processor.
void PHCORR(std::span<float> spectrum, std::int32_t n, std::span<const float> phz, std::int32_t np);

// Reverse the order of the N+1 complex elements I..I+N (no conjugation), for
// pairs of two-byte integers, four-byte integers and single reals.
void CREVS(std::span<std::int16_t> a, std::int32_t i, std::int32_t n);
void CREVI(std::span<std::int32_t> a, std::int32_t i, std::int32_t n);
void CREVR(std::span<float> a, std::int32_t i, std::int32_t n);

// For m = 1..NG: element I-m = conjugate of element I+m, then element I+N+m
// = conjugate of element I+N-m. Integer negation wraps (-(-32768) is -32768).
void CMIRS(std::span<std::int16_t> a, std::int32_t i, std::int32_t n, std::int32_t ng);
void CMIRI(std::span<std::int32_t> a, std::int32_t i, std::int32_t n, std::int32_t ng);
void CMIRR(std::span<float> a, std::int32_t i, std::int32_t n, std::int32_t ng);

// Phase weights in the shape APODR takes. STEPWT: 0 below -1, 1 on [-1, 1],
// 2 above 1. RAMPWT: 0 below -1, X+1 on [-1, 1], 2 above 1. Both give 2 for
// a value that is not a number.
float STEPWT(float x);
float RAMPWT(float x);

}  // namespace fourierx
