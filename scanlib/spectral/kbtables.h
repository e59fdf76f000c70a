// kbtables.h - the piecewise-cubic tables behind the Kaiser-Bessel windows.
//
// One table per window (code 1 to 5), 33 rows of (c0, c1, c2, c3). Row k
// (1 to 32) is the cubic c0 + c1 t + c2 t^2 + c3 t^3 that stands for the
// window on (k-1)/32 <= |X| < k/32 with t = 32|X| - (k-1); row 33 is the end
// row (1/I0(beta), 0, 0, 0). The values are made by tools/kbtables.py and kept
// in kbtables.cpp; the windows read them, and nothing else should need to.
#pragma once

#include <array>

namespace scanlib {

using KbRow = std::array<float, 4>;
using KbTable = std::array<KbRow, 33>;

// KBTABS[n - 1] is the table of window n.
extern const std::array<KbTable, 5> KBTABS;

}  // namespace scanlib
