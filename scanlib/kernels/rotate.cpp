// rotate.cpp - in-place rotation of A(I1..I3) so that the old A(I2) comes
// first, for the four element types and their complex pairs.
//
// Only the arrangement afterwards matters, so the rotation is done the
// fastest way that needs no array of the caller's size: while both blocks
// are longer than a small fixed buffer, the shorter block is swapped with the
// part of the longer one next to it (a contiguous swap of non-overlapping
// ranges, which puts one block in its final place and vectorises); once the
// shorter block fits the buffer it is parked there while the longer block
// slides over with one memmove.
#include <array>
#include <cstdint>
#include <cstring>
#include <span>

#include "scanlib/kernels/isa.h"
#include "scanlib/kernels/kernels.h"
#include "scanlib/kernels/section.h"

namespace scanlib {
namespace {

constexpr std::size_t kParkBytes = 8192;

// The swap is the one loop here that libc's copies do not cover, so it gets a
// wide-vector clone where the processor has one.
template <class T>
SCANLIB_ROUTE_BODY void swap_blocks_body(T* x, T* y, std::int64_t n) {
  for (std::int64_t k = 0; k < n; ++k) {
    const T t = x[k];
    x[k] = y[k];
    y[k] = t;
  }
}
template <class T>
void swap_blocks(T* x, T* y, std::int64_t n) {
  isa::routed<&swap_blocks_body<T>>(x, y, n);
}

// Turns the blocks [p, p+m) and [p+m, p+m+n) into their exchange.
template <class T>
void exchange(T* p, std::int64_t m, std::int64_t n) {
  constexpr std::int64_t park_len = kParkBytes / sizeof(T);
  std::array<T, park_len> park;  // left uninitialised: only copied into
  while (m > 0 && n > 0) {
    if (m <= park_len && m <= n) {
      std::memcpy(park.data(), p, static_cast<std::size_t>(m) * sizeof(T));
      std::memmove(p, p + m, static_cast<std::size_t>(n) * sizeof(T));
      std::memcpy(p + n, park.data(), static_cast<std::size_t>(m) * sizeof(T));
      return;
    }
    if (n <= park_len) {
      std::memcpy(park.data(), p + m, static_cast<std::size_t>(n) * sizeof(T));
      std::memmove(p + n, p, static_cast<std::size_t>(m) * sizeof(T));
      std::memcpy(p, park.data(), static_cast<std::size_t>(n) * sizeof(T));
      return;
    }
    if (m <= n) {
      // [A][B1 B2] with |B1| = |A|: swapping A and B1 settles B1 at the front.
      swap_blocks(p, p + m, m);
      p += m;
      n -= m;
    } else {
      // [A1 A2][B] with |A1| = |B|: swapping A1 and B settles B at the front,
      // leaving [A2][A1] to exchange.
      swap_blocks(p, p + m, n);
      p += n;
      m -= n;
    }
  }
}

// Indexes in 64 bits so that the complex variants may double them.
template <class T>
void rot(const char* name, std::span<T> a, std::int64_t i1, std::int64_t i2, std::int64_t i3) {
  if (i2 <= i1 || i3 < i2) return;
  section::require_index(name, a.size(), i1);
  section::require_index(name, a.size(), i3);
  exchange(a.data() + (i1 - 1), i2 - i1, i3 - i2 + 1);
}

// A complex rotation is the real one on (2*I1-1, 2*I2-1, 2*I3): whole pairs.
template <class T>
void crot(const char* name, std::span<T> a, std::int32_t i1, std::int32_t i2, std::int32_t i3) {
  rot(name, a, 2 * std::int64_t{i1} - 1, 2 * std::int64_t{i2} - 1, 2 * std::int64_t{i3});
}

}  // namespace

void ROTS(std::span<std::int16_t> a, std::int32_t i1, std::int32_t i2, std::int32_t i3) { rot("ROTS", a, i1, i2, i3); }
void ROTI(std::span<std::int32_t> a, std::int32_t i1, std::int32_t i2, std::int32_t i3) { rot("ROTI", a, i1, i2, i3); }
void ROTR(std::span<float> a, std::int32_t i1, std::int32_t i2, std::int32_t i3) { rot("ROTR", a, i1, i2, i3); }
void ROTD(std::span<double> a, std::int32_t i1, std::int32_t i2, std::int32_t i3) { rot("ROTD", a, i1, i2, i3); }

void CROTS(std::span<std::int16_t> a, std::int32_t i1, std::int32_t i2, std::int32_t i3) { crot("CROTS", a, i1, i2, i3); }
void CROTI(std::span<std::int32_t> a, std::int32_t i1, std::int32_t i2, std::int32_t i3) { crot("CROTI", a, i1, i2, i3); }
void CROTR(std::span<float> a, std::int32_t i1, std::int32_t i2, std::int32_t i3) { crot("CROTR", a, i1, i2, i3); }
void CROTD(std::span<double> a, std::int32_t i1, std::int32_t i2, std::int32_t i3) { crot("CROTD", a, i1, i2, i3); }

}  // namespace scanlib
