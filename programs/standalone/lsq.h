// lsq.h - the least-squares module of wavefit: pivoted Householder least
// squares with a pseudorank and the minimal-length solution, the unscaled
// covariance matrix of the fit, and least squares with a non-negative
// solution together with its plane-rotation pair.
//
// Matrices are single reals stored by columns with a declared leading
// dimension: element (I, J) of A is a[(J-1)*mda + I-1]. Vectors passed to
// HHTRAN are addressed with an increment between consecutive elements, so a
// row of a matrix is passed as the matrix from its first element of that row
// with the leading dimension as increment. Indexes are numbered from 1.
// The caller sizes every array for the dimensions it passes; the routines do
// not test that.
//
// Output arrays whose tail a small problem would leave unset (the interchange
// record beyond the rows used, the pivot scalars of the row transformations,
// the work arrays of NNLS) are zeroed on entry, so that a caller printing
// them shows zeros rather than leftovers.
#pragma once

#include <cstdint>
#include <span>

namespace wavefit {

// Constructs (MODE 1) and applies (MODE 1 and 2) the Householder
// transformation Q = I + u u^T / (UP * u(LPIVOT)) that zeroes u(L1..M).
// Element I of vector J of CV is cv[(J-1)*icv + (I-1)*ice].
void HHTRAN(std::int32_t mode, std::int32_t lpivot, std::int32_t l1, std::int32_t m,
            std::span<float> u, std::int32_t iue, float& up, std::span<float> cv,
            std::int32_t ice, std::int32_t icv, std::int32_t ncv);

// Least-squares solutions of A x = B(., JB), JB = 1..NB, by Householder
// triangularization with column interchanges; the pseudorank is the number of
// leading diagonal elements of the factor larger than TAU in magnitude, and a
// deficient rank gives the solution of minimal length.
void LSQPIV(std::span<float> a, std::int32_t mda, std::int32_t m, std::int32_t n,
            std::span<float> b, std::int32_t mdb, std::int32_t nb, float tau,
            std::int32_t& krank, std::span<float> rnorm, std::span<float> h,
            std::span<float> g, std::span<std::int32_t> ip);

// X - Y in single precision, kept out of line so that a negligibility test
// "is small added to big still different from big" is decided on single reals.
float RDIFF(float x, float y);

// Turns the full-rank triangular factor left by LSQPIV into the unscaled
// covariance matrix (R^T R)^-1 in the input column order (upper triangle).
void COVMAT(std::span<float> a, std::int32_t mda, std::int32_t m, std::int32_t n,
            std::span<const std::int32_t> ip);

// The same for a factor whose column J is stored in column IX(J) of A,
// left in that storage order.
void COVIDX(std::span<float> a, std::int32_t mda, std::int32_t m, std::int32_t n,
            std::span<const std::int32_t> ix);

// Plane rotation (CS, SN) that maps (A, B) to (SIG, 0).
void GIVROT(float a, float b, float& cs, float& sn, float& sig);

// Applies the rotation (CS, SN) to the pair (X, Y) in place.
void GIVAPP(float cs, float sn, float& x, float& y);

// Least squares with X >= 0 by the active-set method. A and B are left in
// their transformed forms; W (N), ZZ (M) and INDEX (N) are work arrays, W
// holding the dual vector at the end. MODE: 1 solved, 2 M or N below 1,
// 3 iteration limit reached (a console line says so).
void NNLS(std::span<float> a, std::int32_t mda, std::int32_t m, std::int32_t n,
          std::span<float> b, std::span<float> x, float& rnorm, std::span<float> w,
          std::span<float> zz, std::span<std::int32_t> index, std::int32_t& mode);

}  // namespace wavefit
