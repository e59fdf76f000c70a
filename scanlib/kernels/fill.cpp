// fill.cpp - fill and zero routines for the four element types and their
// complex pairs.
//
// The step-1 loops run over a plain contiguous range so that the compiler
// turns them into vector stores; a zero fill is a memset.
#include <array>
#include <cmath>
#include <cstring>
#include <type_traits>
#include <cstdint>
#include <span>

#include "scanlib/kernels/kernels.h"
#include "scanlib/kernels/section.h"

namespace scanlib {
namespace {

// Zero of every element type is the all-zero bit pattern (minus zero is not),
// so a contiguous zero fill is a memset.
template <class T>
bool all_bits_zero(T v) {
  if constexpr (std::is_floating_point_v<T>) return v == 0 && !std::signbit(v);
  return v == 0;
}

template <class T>
void fill(const char* name, std::span<T> a, std::int32_t i1, std::int32_t i2, std::int32_t istep,
          T v) {
  const section::Walk w = section::walk(name, a.size(), i1, i2, istep);
  if (w.count == 0) return;
  T* p = a.data() + w.first;
  if (w.step == 1 && all_bits_zero(v)) {
    std::memset(p, 0, static_cast<std::size_t>(w.count) * sizeof(T));
  } else if (w.step == 1) {
    for (std::int64_t k = 0; k < w.count; ++k) p[k] = v;
  } else {
    for (std::int64_t k = 0; k < w.count; ++k) p[k * w.step] = v;
  }
}

// Complex element k of the walk is the pair at offsets 2*(first + k*step)
// and the one after it.
template <class T>
void cfill(const char* name, std::span<T> a, std::int32_t i1, std::int32_t i2,
           std::int32_t istep, std::array<T, 2> v) {
  const section::Walk w = section::walk(name, a.size() / 2, i1, i2, istep);
  if (w.count == 0) return;
  T* p = a.data() + 2 * w.first;
  const std::int64_t s = 2 * w.step;
  if (w.step == 1) {
    for (std::int64_t k = 0; k < w.count; ++k) {
      p[2 * k] = v[0];
      p[2 * k + 1] = v[1];
    }
  } else {
    for (std::int64_t k = 0; k < w.count; ++k) {
      p[k * s] = v[0];
      p[k * s + 1] = v[1];
    }
  }
}

}  // namespace

void SETS(std::span<std::int16_t> a, std::int32_t i1, std::int32_t i2, std::int32_t istep, std::int16_t v) { fill("SETS", a, i1, i2, istep, v); }
void SETI(std::span<std::int32_t> a, std::int32_t i1, std::int32_t i2, std::int32_t istep, std::int32_t v) { fill("SETI", a, i1, i2, istep, v); }
void SETR(std::span<float> a, std::int32_t i1, std::int32_t i2, std::int32_t istep, float v) { fill("SETR", a, i1, i2, istep, v); }
void SETD(std::span<double> a, std::int32_t i1, std::int32_t i2, std::int32_t istep, double v) { fill("SETD", a, i1, i2, istep, v); }

void CSETS(std::span<std::int16_t> a, std::int32_t i1, std::int32_t i2, std::int32_t istep, std::array<std::int16_t, 2> v) { cfill("CSETS", a, i1, i2, istep, v); }
void CSETI(std::span<std::int32_t> a, std::int32_t i1, std::int32_t i2, std::int32_t istep, std::array<std::int32_t, 2> v) { cfill("CSETI", a, i1, i2, istep, v); }
void CSETR(std::span<float> a, std::int32_t i1, std::int32_t i2, std::int32_t istep, std::array<float, 2> v) { cfill("CSETR", a, i1, i2, istep, v); }
void CSETD(std::span<double> a, std::int32_t i1, std::int32_t i2, std::int32_t istep, std::array<double, 2> v) { cfill("CSETD", a, i1, i2, istep, v); }

void ZERS(std::span<std::int16_t> a, std::int32_t i1, std::int32_t i2, std::int32_t istep) { fill<std::int16_t>("ZERS", a, i1, i2, istep, 0); }
void ZERI(std::span<std::int32_t> a, std::int32_t i1, std::int32_t i2, std::int32_t istep) { fill<std::int32_t>("ZERI", a, i1, i2, istep, 0); }
void ZERR(std::span<float> a, std::int32_t i1, std::int32_t i2, std::int32_t istep) { fill<float>("ZERR", a, i1, i2, istep, 0.0f); }
void ZERD(std::span<double> a, std::int32_t i1, std::int32_t i2, std::int32_t istep) { fill<double>("ZERD", a, i1, i2, istep, 0.0); }

void CZERS(std::span<std::int16_t> a, std::int32_t i1, std::int32_t i2, std::int32_t istep) { cfill<std::int16_t>("CZERS", a, i1, i2, istep, {0, 0}); }
void CZERI(std::span<std::int32_t> a, std::int32_t i1, std::int32_t i2, std::int32_t istep) { cfill<std::int32_t>("CZERI", a, i1, i2, istep, {0, 0}); }
void CZERR(std::span<float> a, std::int32_t i1, std::int32_t i2, std::int32_t istep) { cfill<float>("CZERR", a, i1, i2, istep, {0.0f, 0.0f}); }
void CZERD(std::span<double> a, std::int32_t i1, std::int32_t i2, std::int32_t istep) { cfill<double>("CZERD", a, i1, i2, istep, {0.0, 0.0}); }

}  // namespace scanlib
