// arith.cpp - add, subtract, multiply and divide on array sections, with
// their complex variants.
//
// Integer sums wrap modulo 2^16 or 2^32: they are formed in unsigned
// arithmetic, whose wrap-around is defined, and converted back.
//
// A single-real sum or product formed in double precision and rounded to a
// single real equals the same operation done in single precision (a double
// holds more than twice the bits of a single, so the double rounding never
// shows), so the real loops work in the element type itself and vectorise.
// The complex product does not have that property: its two-product sums are
// formed in double precision and rounded once.
#include <array>
#include <cstdint>
#include <span>

#include "scanlib/kernels/isa.h"
#include "scanlib/kernels/kernels.h"
#include "scanlib/kernels/section.h"

namespace scanlib {
namespace {

inline std::int16_t plus(std::int16_t x, std::int16_t v) {
  return static_cast<std::int16_t>(static_cast<std::uint16_t>(static_cast<std::uint16_t>(x) +
                                                              static_cast<std::uint16_t>(v)));
}
inline std::int32_t plus(std::int32_t x, std::int32_t v) {
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(x) + static_cast<std::uint32_t>(v));
}
inline float plus(float x, float v) { return x + v; }
inline double plus(double x, double v) { return x + v; }

// -V with the type's wrap-around: the negative of the most negative integer
// is itself, which adds the same modulo 2^16 or 2^32 as subtracting it.
inline std::int16_t negate(std::int16_t v) {
  return static_cast<std::int16_t>(static_cast<std::uint16_t>(0u - static_cast<std::uint16_t>(v)));
}
inline std::int32_t negate(std::int32_t v) {
  return static_cast<std::int32_t>(0u - static_cast<std::uint32_t>(v));
}
inline float negate(float v) { return -v; }
inline double negate(double v) { return -v; }

// The contiguous runs, where vector width pays: compiled for each
// instruction-set route (isa.h), the one in use chosen at run time. Element
// results are the same on every route.
template <class T>
SCANLIB_ROUTE_BODY void add_run_body(T* p, std::int64_t n, T v) {
  for (std::int64_t k = 0; k < n; ++k) p[k] = plus(p[k], v);
}
template <class T>
SCANLIB_ROUTE_BODY void mul_run_body(T* p, std::int64_t n, T v) {
  for (std::int64_t k = 0; k < n; ++k) p[k] = v * p[k];
}
template <class T>
void add_run(T* p, std::int64_t n, T v) {
  isa::routed<&add_run_body<T>>(p, n, v);
}
template <class T>
void mul_run(T* p, std::int64_t n, T v) {
  isa::routed<&mul_run_body<T>>(p, n, v);
}

template <class T>
void add(const char* name, std::span<T> a, std::int32_t i1, std::int32_t i2, std::int32_t istep,
         T v) {
  const section::Walk w = section::walk(name, a.size(), i1, i2, istep);
  if (w.count == 0) return;
  T* p = a.data() + w.first;
  if (w.step == 1) {
    add_run(p, w.count, v);
  } else {
    for (std::int64_t k = 0; k < w.count; ++k) p[k * w.step] = plus(p[k * w.step], v);
  }
}

template <class T>
void cadd(const char* name, std::span<T> a, std::int32_t i1, std::int32_t i2, std::int32_t istep,
          std::array<T, 2> v) {
  const section::Walk w = section::walk(name, a.size() / 2, i1, i2, istep);
  if (w.count == 0) return;
  T* p = a.data() + 2 * w.first;
  const std::int64_t s = 2 * w.step;
  for (std::int64_t k = 0; k < w.count; ++k) {
    p[k * s] = plus(p[k * s], v[0]);
    p[k * s + 1] = plus(p[k * s + 1], v[1]);
  }
}

template <class T>
void mul(const char* name, std::span<T> a, std::int32_t i1, std::int32_t i2, std::int32_t istep,
         T v) {
  const section::Walk w = section::walk(name, a.size(), i1, i2, istep);
  if (w.count == 0) return;
  T* p = a.data() + w.first;
  if (w.step == 1) {
    mul_run(p, w.count, v);
  } else {
    for (std::int64_t k = 0; k < w.count; ++k) p[k * w.step] = v * p[k * w.step];
  }
}

// (a, b) * (x, y) = (a*x - b*y, b*x + a*y), each part from the old x and y,
// in double precision, rounded to T when stored.
template <class T>
void cmul(const char* name, std::span<T> a, std::int32_t i1, std::int32_t i2, std::int32_t istep,
          std::array<T, 2> z) {
  const section::Walk w = section::walk(name, a.size() / 2, i1, i2, istep);
  if (w.count == 0) return;
  T* p = a.data() + 2 * w.first;
  const std::int64_t s = 2 * w.step;
  const double zr = z[0];
  const double zi = z[1];
  for (std::int64_t k = 0; k < w.count; ++k) {
    const double x = p[k * s];
    const double y = p[k * s + 1];
    p[k * s] = static_cast<T>(zr * x - zi * y);
    p[k * s + 1] = static_cast<T>(zi * x + zr * y);
  }
}

// The reciprocal of Z = (a, b): q = 1/(a*a + b*b) rounded to T, then
// (q*a, -(q*b)) each rounded to T.
template <class T>
std::array<T, 2> reciprocal(std::array<T, 2> z) {
  const double a = z[0];
  const double b = z[1];
  const double q = static_cast<T>(1.0 / (a * a + b * b));
  return {static_cast<T>(q * a), static_cast<T>(-(q * b))};
}

}  // namespace

void ADDS(std::span<std::int16_t> a, std::int32_t i1, std::int32_t i2, std::int32_t istep, std::int16_t v) { add("ADDS", a, i1, i2, istep, v); }
void ADDI(std::span<std::int32_t> a, std::int32_t i1, std::int32_t i2, std::int32_t istep, std::int32_t v) { add("ADDI", a, i1, i2, istep, v); }
void ADDR(std::span<float> a, std::int32_t i1, std::int32_t i2, std::int32_t istep, float v) { add("ADDR", a, i1, i2, istep, v); }
void ADDD(std::span<double> a, std::int32_t i1, std::int32_t i2, std::int32_t istep, double v) { add("ADDD", a, i1, i2, istep, v); }

void CADDS(std::span<std::int16_t> a, std::int32_t i1, std::int32_t i2, std::int32_t istep, std::array<std::int16_t, 2> v) { cadd("CADDS", a, i1, i2, istep, v); }
void CADDI(std::span<std::int32_t> a, std::int32_t i1, std::int32_t i2, std::int32_t istep, std::array<std::int32_t, 2> v) { cadd("CADDI", a, i1, i2, istep, v); }
void CADDR(std::span<float> a, std::int32_t i1, std::int32_t i2, std::int32_t istep, std::array<float, 2> v) { cadd("CADDR", a, i1, i2, istep, v); }
void CADDD(std::span<double> a, std::int32_t i1, std::int32_t i2, std::int32_t istep, std::array<double, 2> v) { cadd("CADDD", a, i1, i2, istep, v); }

void SUBS(std::span<std::int16_t> a, std::int32_t i1, std::int32_t i2, std::int32_t istep, std::int16_t v) { add("SUBS", a, i1, i2, istep, negate(v)); }
void SUBI(std::span<std::int32_t> a, std::int32_t i1, std::int32_t i2, std::int32_t istep, std::int32_t v) { add("SUBI", a, i1, i2, istep, negate(v)); }
void SUBR(std::span<float> a, std::int32_t i1, std::int32_t i2, std::int32_t istep, float v) { add("SUBR", a, i1, i2, istep, negate(v)); }
void SUBD(std::span<double> a, std::int32_t i1, std::int32_t i2, std::int32_t istep, double v) { add("SUBD", a, i1, i2, istep, negate(v)); }

void CSUBS(std::span<std::int16_t> a, std::int32_t i1, std::int32_t i2, std::int32_t istep, std::array<std::int16_t, 2> v) { cadd("CSUBS", a, i1, i2, istep, {negate(v[0]), negate(v[1])}); }
void CSUBI(std::span<std::int32_t> a, std::int32_t i1, std::int32_t i2, std::int32_t istep, std::array<std::int32_t, 2> v) { cadd("CSUBI", a, i1, i2, istep, {negate(v[0]), negate(v[1])}); }
void CSUBR(std::span<float> a, std::int32_t i1, std::int32_t i2, std::int32_t istep, std::array<float, 2> v) { cadd("CSUBR", a, i1, i2, istep, {negate(v[0]), negate(v[1])}); }
void CSUBD(std::span<double> a, std::int32_t i1, std::int32_t i2, std::int32_t istep, std::array<double, 2> v) { cadd("CSUBD", a, i1, i2, istep, {negate(v[0]), negate(v[1])}); }

void MULR(std::span<float> a, std::int32_t i1, std::int32_t i2, std::int32_t istep, float v) { mul("MULR", a, i1, i2, istep, v); }
void MULD(std::span<double> a, std::int32_t i1, std::int32_t i2, std::int32_t istep, double v) { mul("MULD", a, i1, i2, istep, v); }
void CMULR(std::span<float> a, std::int32_t i1, std::int32_t i2, std::int32_t istep, std::array<float, 2> z) { cmul("CMULR", a, i1, i2, istep, z); }
void CMULD(std::span<double> a, std::int32_t i1, std::int32_t i2, std::int32_t istep, std::array<double, 2> z) { cmul("CMULD", a, i1, i2, istep, z); }

// Each element is multiplied by the rounded reciprocal, not divided by V.
void DIVR(std::span<float> a, std::int32_t i1, std::int32_t i2, std::int32_t istep, float v) { mul("DIVR", a, i1, i2, istep, static_cast<float>(1.0 / v)); }
void DIVD(std::span<double> a, std::int32_t i1, std::int32_t i2, std::int32_t istep, double v) { mul("DIVD", a, i1, i2, istep, 1.0 / v); }
void CDIVR(std::span<float> a, std::int32_t i1, std::int32_t i2, std::int32_t istep, std::array<float, 2> z) { cmul("CDIVR", a, i1, i2, istep, reciprocal(z)); }
void CDIVD(std::span<double> a, std::int32_t i1, std::int32_t i2, std::int32_t istep, std::array<double, 2> z) { cmul("CDIVD", a, i1, i2, istep, reciprocal(z)); }

}  // namespace scanlib
