// gather.cpp - gather routines: copy a section densely to the front of a
// second array, for the four element types and their complex pairs.
//
// The copy runs element by element in visiting order, so a destination that
// is the source array itself gets what that order gives; where that is what
// memmove gives too (always for separate arrays) a step-1 copy is a memmove.
#include <array>
#include <cstring>
#include <cstdint>
#include <span>

#include "scanlib/kernels/kernels.h"
#include "scanlib/kernels/section.h"

namespace scanlib {
namespace {

// An element-by-element forward copy of n elements from p to q gives what
// memmove gives unless q lies inside (p, p + n), where the forward copy reads
// elements it has already overwritten.
template <class T>
bool forward_copy_is_memmove(const T* p, const T* q, std::int64_t n) {
  const auto src = reinterpret_cast<std::uintptr_t>(p);
  const auto dst = reinterpret_cast<std::uintptr_t>(q);
  return dst <= src || dst >= src + static_cast<std::uintptr_t>(n) * sizeof(T);
}

template <class T>
void pak(const char* name, std::span<const T> a, std::int32_t i1, std::int32_t i2,
         std::int32_t istep, std::span<T> b) {
  const section::Walk w = section::walk(name, a.size(), i1, i2, istep);
  if (w.count == 0) return;
  if (static_cast<std::uint64_t>(w.count) > b.size()) section::outside(name);
  const T* p = a.data() + w.first;
  T* q = b.data();
  if (w.step == 1 && forward_copy_is_memmove(p, q, w.count)) {
    std::memmove(q, p, static_cast<std::size_t>(w.count) * sizeof(T));
  } else if (w.step == 1) {
    for (std::int64_t k = 0; k < w.count; ++k) q[k] = p[k];
  } else {
    for (std::int64_t k = 0; k < w.count; ++k) q[k] = p[k * w.step];
  }
}

template <class T>
void cpak(const char* name, std::span<const T> a, std::int32_t i1, std::int32_t i2,
          std::int32_t istep, std::span<T> b) {
  const section::Walk w = section::walk(name, a.size() / 2, i1, i2, istep);
  if (w.count == 0) return;
  if (static_cast<std::uint64_t>(w.count) > b.size() / 2) section::outside(name);
  const T* p = a.data() + 2 * w.first;
  T* q = b.data();
  const std::int64_t s = 2 * w.step;
  for (std::int64_t k = 0; k < w.count; ++k) {
    q[2 * k] = p[k * s];
    q[2 * k + 1] = p[k * s + 1];
  }
}

}  // namespace

void PAKS(std::span<const std::int16_t> a, std::int32_t i1, std::int32_t i2, std::int32_t istep, std::span<std::int16_t> b) { pak("PAKS", a, i1, i2, istep, b); }
void PAKI(std::span<const std::int32_t> a, std::int32_t i1, std::int32_t i2, std::int32_t istep, std::span<std::int32_t> b) { pak("PAKI", a, i1, i2, istep, b); }
void PAKR(std::span<const float> a, std::int32_t i1, std::int32_t i2, std::int32_t istep, std::span<float> b) { pak("PAKR", a, i1, i2, istep, b); }
void PAKD(std::span<const double> a, std::int32_t i1, std::int32_t i2, std::int32_t istep, std::span<double> b) { pak("PAKD", a, i1, i2, istep, b); }

void CPAKS(std::span<const std::int16_t> a, std::int32_t i1, std::int32_t i2, std::int32_t istep, std::span<std::int16_t> b) { cpak("CPAKS", a, i1, i2, istep, b); }
void CPAKI(std::span<const std::int32_t> a, std::int32_t i1, std::int32_t i2, std::int32_t istep, std::span<std::int32_t> b) { cpak("CPAKI", a, i1, i2, istep, b); }
void CPAKR(std::span<const float> a, std::int32_t i1, std::int32_t i2, std::int32_t istep, std::span<float> b) { cpak("CPAKR", a, i1, i2, istep, b); }
void CPAKD(std::span<const double> a, std::int32_t i1, std::int32_t i2, std::int32_t istep, std::span<double> b) { cpak("CPAKD", a, i1, i2, istep, b); }

}  // namespace scanlib
