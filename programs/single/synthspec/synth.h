// synth.h - the working routines of synthspec: sorting a line list by
// position, normalising its strengths, and spreading every line over the
// template's grid with the scan's instrument line shape.
//
// A line list is two parallel arrays numbered from 1: the positions (double
// reals, nominal wavenumbers once the wavenumber correction has been applied)
// and the strengths (single reals). Every routine takes the count of lines
// in use beside the arrays and never reaches past either array, whatever the
// count says.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "scanlib/scanfile/header.h"

namespace synthspec {

// The template array holds this many single reals, the line list this many
// lines.
inline constexpr std::size_t MAX_POINTS = 100000;
inline constexpr std::size_t MAX_LINES = 40000;

// The line window of a point reaches out to the offset of this zero of the
// scan's line shape on each side.
inline constexpr std::int32_t NLOBES = 10;

// Sorts RA(1..N) into ascending order by heapsort and makes the same moves
// in RB(1..N). N below 2 leaves both as they are. Equal keys keep no
// particular order; a key that is not a number ends up wherever the
// comparisons put it.
void HSORT2(std::span<double> ra, std::span<float> rb, std::int32_t n);

// Divides A(1..N) by their sum (formed in double precision, rounded to a
// single real), so that they add up to 1. A zero sum is not tested for: the
// quotients become infinities or not-a-numbers.
void NRMSUM(std::span<float> a, std::int32_t n);

// The largest and the smallest of A(1..N), starting from A(1). N below 1
// still takes A(1); an empty array leaves AMAX and AMIN untouched.
void MAXMIN(std::span<const float> a, std::int32_t n, float& amax, float& amin);

// The grid of the template: point I (1..N) lies at wavenumber (I-1)*S + X1.
// CUTOFF is the half-width of a point's line window.
struct Grid {
  double s = 0.0;
  double x1 = 0.0;
  std::int32_t n = 0;
  double cutoff = 0.0;
};

// Fills OUT(1..G.N) with the synthetic spectrum of the NL sorted lines POS,
// STR: at every point x, the sum over the lines whose position p lies in
// x - CUTOFF .. x + CUTOFF (both ends included) of
//   SCNILS(AHDR, p - x) * WVDRV(CF, TRUWV(CF, x)) * strength,
// the product in double precision, the running sum rounded to a single real
// after every line. A point at wavenumber 0 or below is 0 (TRUWV has no
// true wavenumber for it). TRUWV stops the program when it fails to
// converge.
void synthesize(const scanlib::SCNHDR& ahdr, const Grid& g, std::span<const double, 5> cf,
                std::span<const double> pos, std::span<const float> str, std::int32_t nl,
                std::span<float> out);

}  // namespace synthspec
