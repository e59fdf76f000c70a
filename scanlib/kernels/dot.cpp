// dot.cpp - dot products of two array sections over the same indexes.
//
// Products and the running sum are double reals and the sum is taken in
// visiting order, so the result does not depend on how the loop is
// scheduled; it is rounded to the element type only when stored.
#include <array>
#include <cstdint>
#include <span>

#include "scanlib/kernels/kernels.h"
#include "scanlib/kernels/section.h"

namespace scanlib {
namespace {

template <class T>
T dot(const char* name, std::span<const T> a, std::span<const T> b, std::int32_t i1,
      std::int32_t i2, std::int32_t istep) {
  const section::Walk w = section::walk(name, a.size() < b.size() ? a.size() : b.size(), i1, i2,
                                        istep);
  double sum = 0.0;
  if (w.count == 0) return static_cast<T>(sum);
  const T* p = a.data() + w.first;
  const T* q = b.data() + w.first;
  for (std::int64_t k = 0; k < w.count; ++k) {
    sum += static_cast<double>(p[k * w.step]) * static_cast<double>(q[k * w.step]);
  }
  return static_cast<T>(sum);
}

// Without conjugation: for (x, y) of A and (u, v) of B the real sum adds x*u
// and then subtracts y*v; the imaginary sum adds x*v and then y*u.
template <class T>
std::array<T, 2> cdot(const char* name, std::span<const T> a, std::span<const T> b,
                      std::int32_t i1, std::int32_t i2, std::int32_t istep) {
  const std::size_t pairs = (a.size() < b.size() ? a.size() : b.size()) / 2;
  const section::Walk w = section::walk(name, pairs, i1, i2, istep);
  double re = 0.0;
  double im = 0.0;
  if (w.count > 0) {
    const T* p = a.data() + 2 * w.first;
    const T* q = b.data() + 2 * w.first;
    const std::int64_t s = 2 * w.step;
    for (std::int64_t k = 0; k < w.count; ++k) {
      const double x = p[k * s];
      const double y = p[k * s + 1];
      const double u = q[k * s];
      const double v = q[k * s + 1];
      re += x * u;
      re -= y * v;
      im += x * v;
      im += y * u;
    }
  }
  return {static_cast<T>(re), static_cast<T>(im)};
}

}  // namespace

void DOTR(std::span<const float> a, std::span<const float> b, std::int32_t i1, std::int32_t i2, std::int32_t istep, float& s) { s = dot("DOTR", a, b, i1, i2, istep); }
void DOTD(std::span<const double> a, std::span<const double> b, std::int32_t i1, std::int32_t i2, std::int32_t istep, double& s) { s = dot("DOTD", a, b, i1, i2, istep); }
void CDOTR(std::span<const float> a, std::span<const float> b, std::int32_t i1, std::int32_t i2, std::int32_t istep, std::array<float, 2>& s) { s = cdot("CDOTR", a, b, i1, i2, istep); }
void CDOTD(std::span<const double> a, std::span<const double> b, std::int32_t i1, std::int32_t i2, std::int32_t istep, std::array<double, 2>& s) { s = cdot("CDOTD", a, b, i1, i2, istep); }

}  // namespace scanlib
