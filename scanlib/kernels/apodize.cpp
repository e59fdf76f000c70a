// apodize.cpp - window weighting of a single-real section: each element is
// multiplied by the window function at its position relative to a centre.
#include <cstdint>
#include <span>

#include "scanlib/kernels/kernels.h"
#include "scanlib/kernels/section.h"

namespace scanlib {

// F = 2/IWID is rounded to a single real once; each argument x = (i - ICEN)*F
// is formed in double precision and rounded to a single real, so x runs from
// -1 to 1 over IWID/2 elements on each side of ICEN. The product w * A(i) in
// single precision equals the double product rounded to a single real.
void APODR(std::span<float> a, std::int32_t i1, std::int32_t i2, std::int32_t icen,
           std::int32_t iwid, WindowFunction w) {
  if (i2 < i1) return;
  section::require_index("APODR", a.size(), i1);
  section::require_index("APODR", a.size(), i2);
  const float f = static_cast<float>(2.0 / static_cast<double>(iwid));
  for (std::int64_t i = i1; i <= i2; ++i) {
    const float x = static_cast<float>(static_cast<double>(i - icen) * static_cast<double>(f));
    const float wx = w(x);
    float& e = a[static_cast<std::size_t>(i - 1)];
    e = wx * e;
  }
}

}  // namespace scanlib
