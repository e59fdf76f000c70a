// extremes.cpp - the indexes of the largest and smallest element of a
// section, and the headroom exponent derived from the largest magnitude.
#include <bit>
#include <cmath>
#include <cstdint>
#include <span>

#include "scanlib/kernels/isa.h"
#include "scanlib/kernels/kernels.h"
#include "scanlib/kernels/scalar.h"
#include "scanlib/kernels/section.h"

namespace scanlib {
namespace {

// Both extremes start at A(I1), which is read even for an empty section.
// The largest is replaced unless it is greater than or equal to the element,
// the smallest only when the element is strictly less: ties keep the index
// visited first, a not-a-number becomes the largest (and is then replaced by
// the next element), and never the smallest.
template <class T>
void mxmn(const char* name, std::span<const T> a, std::int32_t i1, std::int32_t i2,
          std::int32_t istep, std::int32_t& imax, std::int32_t& imin) {
  section::require_index(name, a.size(), i1);
  const section::Walk w = section::walk(name, a.size(), i1, i2, istep);
  std::int64_t jmax = i1 - std::int64_t{1};
  std::int64_t jmin = jmax;
  T big = a[static_cast<std::size_t>(jmax)];
  T small = big;
  for (std::int64_t k = 0; k < w.count; ++k) {
    const std::int64_t j = w.first + k * w.step;
    const T x = a[static_cast<std::size_t>(j)];
    if (!(big >= x)) {
      big = x;
      jmax = j;
    }
    if (x < small) {
      small = x;
      jmin = j;
    }
  }
  imax = static_cast<std::int32_t>(jmax + 1);
  imin = static_cast<std::int32_t>(jmin + 1);
}

// The integer types: the larger magnitude of the two extremes, which is exact
// as a double (|-2^31| included), and its power-of-two exponent.
template <class T>
std::int32_t bexp_int(const char* name, std::span<const T> a, std::int32_t i1, std::int32_t i2,
                      std::int32_t istep, std::int32_t full) {
  std::int32_t imax = 0;
  std::int32_t imin = 0;
  mxmn(name, a, i1, i2, istep, imax, imin);
  const double hi = std::fabs(static_cast<double>(a[static_cast<std::size_t>(imax - 1)]));
  const double lo = std::fabs(static_cast<double>(a[static_cast<std::size_t>(imin - 1)]));
  const double m = hi > lo ? hi : lo;
  if (m == 0.0) return 0;
  std::int32_t e = 0;
  IEXPD(m, e);
  return full - e;
}

// The magnitude bits of a real: its representation without the sign bit,
// as a signed integer that is never negative. For reals of one sign the
// order of these integers is the order of the values (subnormals and zero
// included), so the largest magnitude is an integer maximum, which has no
// rounding, no order of evaluation that matters, and vector code without a
// branch. Not-a-numbers and infinities, all exponent bits set, count as 0.
template <class T>
struct MagBits;
template <>
struct MagBits<float> {
  using I = std::int32_t;
  static constexpr I EXP = 0x7f800000;
  static I of(float x) { return static_cast<I>(std::bit_cast<std::uint32_t>(x) & 0x7fffffffu); }
  static float back(I m) { return std::bit_cast<float>(static_cast<std::uint32_t>(m)); }
};
template <>
struct MagBits<double> {
  using I = std::int64_t;
  static constexpr I EXP = 0x7ff0000000000000;
  static I of(double x) {
    return static_cast<I>(std::bit_cast<std::uint64_t>(x) & 0x7fffffffffffffffu);
  }
  static double back(I m) { return std::bit_cast<double>(static_cast<std::uint64_t>(m)); }
};

template <class T>
inline typename MagBits<T>::I finite_mag(T x) {
  const typename MagBits<T>::I b = MagBits<T>::of(x);
  return b < MagBits<T>::EXP ? b : 0;
}

// The contiguous run, where vector width pays.
template <class T>
SCANLIB_ROUTE_BODY typename MagBits<T>::I max_finite_run_body(const T* p, std::int64_t n,
                                                              typename MagBits<T>::I m) {
  for (std::int64_t k = 0; k < n; ++k) {
    const typename MagBits<T>::I b = finite_mag(p[k]);
    m = b > m ? b : m;
  }
  return m;
}

// The real types: the largest magnitude over the finite elements only. The
// extremes search lets a not-a-number hand the largest to whatever element
// follows it, which would make a section of large values look small and its
// store overflow; infinities have no exponent. A(I1) starts the search, as
// in the extremes routine, even for an empty section.
template <class T>
std::int32_t bexp_real(const char* name, std::span<const T> a, std::int32_t i1, std::int32_t i2,
                       std::int32_t istep) {
  section::require_index(name, a.size(), i1);
  const section::Walk w = section::walk(name, a.size(), i1, i2, istep);
  typename MagBits<T>::I mb = finite_mag(a[static_cast<std::size_t>(i1 - 1)]);
  if (w.count > 0) {
    const T* p = a.data() + w.first;
    if (w.step == 1) {
      mb = isa::routed<&max_finite_run_body<T>>(p, w.count, mb);
    } else {
      for (std::int64_t k = 0; k < w.count; ++k) {
        const typename MagBits<T>::I b = finite_mag(p[k * w.step]);
        mb = b > mb ? b : mb;
      }
    }
  }
  const double m = static_cast<double>(MagBits<T>::back(mb));
  if (m == 0.0) return 0;
  std::int32_t e = 0;
  IEXPD(m, e);
  return -e;
}

}  // namespace

void MXMNS(std::span<const std::int16_t> a, std::int32_t i1, std::int32_t i2, std::int32_t istep, std::int32_t& imax, std::int32_t& imin) { mxmn("MXMNS", a, i1, i2, istep, imax, imin); }
void MXMNI(std::span<const std::int32_t> a, std::int32_t i1, std::int32_t i2, std::int32_t istep, std::int32_t& imax, std::int32_t& imin) { mxmn("MXMNI", a, i1, i2, istep, imax, imin); }
void MXMNR(std::span<const float> a, std::int32_t i1, std::int32_t i2, std::int32_t istep, std::int32_t& imax, std::int32_t& imin) { mxmn("MXMNR", a, i1, i2, istep, imax, imin); }
void MXMND(std::span<const double> a, std::int32_t i1, std::int32_t i2, std::int32_t istep, std::int32_t& imax, std::int32_t& imin) { mxmn("MXMND", a, i1, i2, istep, imax, imin); }

void BEXPS(std::span<const std::int16_t> a, std::int32_t i1, std::int32_t i2, std::int32_t istep, std::int32_t& ish) { ish = bexp_int("BEXPS", a, i1, i2, istep, 15); }
void BEXPI(std::span<const std::int32_t> a, std::int32_t i1, std::int32_t i2, std::int32_t istep, std::int32_t& ish) { ish = bexp_int("BEXPI", a, i1, i2, istep, 31); }
void BEXPR(std::span<const float> a, std::int32_t i1, std::int32_t i2, std::int32_t istep, std::int32_t& ish) { ish = bexp_real("BEXPR", a, i1, i2, istep); }
void BEXPD(std::span<const double> a, std::int32_t i1, std::int32_t i2, std::int32_t istep, std::int32_t& ish) { ish = bexp_real("BEXPD", a, i1, i2, istep); }

}  // namespace scanlib
