// section.h - the walk over an array section that every kernel shares: how
// many elements it visits, where it starts, and the check that it stays
// inside the array.
//
// Private to the kernels. Indexes arrive numbered from 1 and leave as offsets
// from 0. All arithmetic is in 64 bits, so no index of the four-byte range
// can overflow on the way.
#pragma once

#include <cstddef>
#include <cstdint>

namespace scanlib::section {

// A section resolved against its array: element k (k = 0..count-1) of the
// walk is at offset first + k * step. count is 0 for an empty section, and
// then first is 0 so that no pointer is ever formed outside the array.
struct Walk {
  std::int64_t first;
  std::int64_t step;
  std::int64_t count;
};

// The number of elements of (i1, i2, istep): (i2 - i1 + istep) / istep
// truncated toward zero, 0 when that is 0 or less. istep must not be 0.
constexpr std::int64_t count(std::int64_t i1, std::int64_t i2, std::int64_t istep) {
  const std::int64_t n = (i2 - i1 + istep) / istep;
  return n > 0 ? n : 0;
}

// Stops the process with a report naming the routine. Reached only when a
// caller breaks a kernel's contract (a zero step, an index outside the
// array): going on would read or write memory that is not the array's.
[[noreturn]] void outside(const char* routine);

// Stops through outside() unless 1 <= i <= size.
inline void require_index(const char* routine, std::size_t size, std::int64_t i) {
  if (i < 1 || static_cast<std::uint64_t>(i) > size) outside(routine);
}

// Resolves (i1, i2, istep) over an array of `size` elements (for complex
// routines: pairs), checking both ends of a non-empty walk; the ends bound
// every index between them.
inline Walk walk(const char* routine, std::size_t size, std::int32_t i1, std::int32_t i2,
                 std::int32_t istep) {
  if (istep == 0) outside(routine);
  const std::int64_t n = count(i1, i2, istep);
  if (n == 0) return Walk{0, istep, 0};
  const std::int64_t last = std::int64_t{i1} + (n - 1) * istep;
  require_index(routine, size, i1);
  require_index(routine, size, last);
  return Walk{std::int64_t{i1} - 1, istep, n};
}

}  // namespace scanlib::section
