#!/usr/bin/env python3
"""Generates scanlib/spectral/kbtables.cpp: the piecewise-cubic tables of the
five Kaiser-Bessel apodization windows.

Each window W(X) = I0(beta * sqrt(1 - X^2)) / I0(beta) is stood in for on
0 <= |X| < 1 by 32 cubics, one per interval (k-1)/32 <= |X| < k/32, in the
local variable t = 32|X| - (k-1). Row k holds the best uniform (minimax)
cubic of its interval, found by the Remez exchange and rounded to single
reals; row 33 holds the end value 1/I0(beta) as a constant. Rows 1, 16, 32
and 33 have fixed values, kept exactly as they are written below, so that
every window agrees with the spectra made with it before.

Only the standard library is used. Run from anywhere:
    python3 tools/kbtables.py            # rewrites the generated source
    python3 tools/kbtables.py --check    # prints the error of every row
"""
import math
import os
import struct
import sys

BETAS = [4.499914, 7.2839975, 9.892699, 12.42304, 14.9079685]

# Largest absolute error each window's rows may have on their interval.
BOUNDS = [3.4e-8, 6e-8, 9e-8, 1.3e-7, 1.8e-7]

# The rows (c0, c1, c2, c3) of each window whose values are fixed, by row number.
FIXED_ROWS = [
    {1: (1.0, 3.668e-07, -0.0019361139, 2.9367e-06),
     16: (0.63272023, -0.04072574, -0.000360245, 5.3401e-05),
     32: (0.076462716, -0.02041123, 0.0011607809, -3.5266e-06),
     33: (0.057208735, 0.0, 0.0, 0.0)},
    {1: (0.99999994, 1.1747e-06, -0.0033084794, 9.4104e-06),
     16: (0.456086, -0.05060869, 0.0006937294, 8.94743e-05),
     32: (0.009109696, -0.0053720833, 0.0008693937, -4.85931e-05),
     33: (0.004558417, 0.0, 0.0, 0.0)},
    {1: (0.99999994, 2.3474e-06, -0.0045911055, 1.88187e-05),
     16: (0.3361305, -0.051886402, 0.0018278507, 7.95728e-05),
     32: (0.0012487225, -0.0011451932, 0.0003254876, -3.58427e-05),
     33: (0.00039319, 0.0, 0.0, 0.0)},
    {1: (0.9999999, 3.8671e-06, -0.005835786, 3.1023e-05),
     16: (0.25009978, -0.04911951, 0.0027601751, 3.49923e-05),
     32: (0.0001834772, -0.0002265614, 9.34699e-05, -1.52114e-05),
     33: (3.51871e-05, 0.0, 0.0, 0.0)},
    {1: (0.9999998, 5.7242e-06, -0.0070594004, 4.59517e-05),
     16: (0.18710706, -0.04446709, 0.003414969, -2.80502e-05),
     32: (2.80604e-05, -4.32407e-05, 2.33087e-05, -4.9168e-06),
     33: (3.2179e-06, 0.0, 0.0, 0.0)},
]


def f32(x):
    """x rounded to the nearest single real."""
    return struct.unpack('<f', struct.pack('<f', x))[0]


def i0(x):
    """Modified Bessel function of the first kind, order zero (power series)."""
    q = (x / 2.0) ** 2
    term, terms = 1.0, [1.0]
    for k in range(1, 80):    # ample for the arguments here (x <= 15)
        term *= q / (k * k)
        terms.append(term)
    return math.fsum(terms)


def window(beta, x):
    return i0(beta * math.sqrt(max(0.0, 1.0 - x * x))) / i0(beta)


def solve(m, y):
    """Gaussian elimination with partial pivoting."""
    n = len(y)
    a = [row[:] + [y[i]] for i, row in enumerate(m)]
    for c in range(n):
        p = max(range(c, n), key=lambda r: abs(a[r][c]))
        a[c], a[p] = a[p], a[c]
        for r in range(c + 1, n):
            f = a[r][c] / a[c][c]
            for k in range(c, n + 1):
                a[r][k] -= f * a[c][k]
    x = [0.0] * n
    for r in reversed(range(n)):
        x[r] = (a[r][n] - sum(a[r][k] * x[k] for k in range(r + 1, n))) / a[r][r]
    return x


def cubic(c, t):
    return ((c[3] * t + c[2]) * t + c[1]) * t + c[0]


def remez(f):
    """Minimax cubic of f on [0, 1]: Remez exchange from the Chebyshev points."""
    nodes = [(1.0 - math.cos(i * math.pi / 4.0)) / 2.0 for i in range(5)]
    c = None
    for _ in range(12):
        m = [[1.0, t, t * t, t ** 3, float((-1) ** i)] for i, t in enumerate(nodes)]
        sol = solve(m, [f(t) for t in nodes])
        c = sol[:4]

        def err(t):
            return f(t) - cubic(c, t)
        # The end points stay; each inner point moves to its local extremum.
        new = [0.0]
        for t0 in nodes[1:4]:
            lo, hi = max(0.0, t0 - 0.12), min(1.0, t0 + 0.12)
            s = 1.0 if err(t0) > 0 else -1.0
            for _ in range(80):
                m1, m2 = lo + (hi - lo) / 3.0, hi - (hi - lo) / 3.0
                if s * err(m1) < s * err(m2):
                    lo = m1
                else:
                    hi = m2
            new.append((lo + hi) / 2.0)
        new.append(1.0)
        nodes = new
    return c


def max_error(beta, k, row, samples=4000):
    """Largest |rule - cubic| over row k's interval, cubic in double."""
    worst = 0.0
    for i in range(samples + 1):
        t = i / samples
        worst = max(worst, abs(window(beta, (k - 1 + t) / 32.0) - cubic(row, t)))
    return worst


def build_table(n):
    beta = BETAS[n]
    rows = []
    for k in range(1, 34):
        if k in FIXED_ROWS[n]:
            rows.append(tuple(f32(v) for v in FIXED_ROWS[n][k]))
            continue
        c = remez(lambda t, k=k: window(beta, (k - 1 + t) / 32.0))
        rows.append(round_row(beta, k, c))
    return rows


def neighbours(v):
    """The single real nearest to v and the one on each side of it."""
    r = f32(v)
    bits = struct.unpack('<i', struct.pack('<f', r))[0]
    near = [struct.unpack('<f', struct.pack('<i', b))[0] for b in (bits - 1, bits + 1)]
    return [r] + [x for x in near if math.isfinite(x)]


def round_row(beta, k, c, samples=256):
    """Rounds the minimax coefficients to single reals. Rounding each to the
    nearest can add up its errors; of the nearest single reals and their
    neighbours the combination with the smallest largest error is kept."""
    ts = [i / samples for i in range(samples + 1)]
    fs = [window(beta, (k - 1 + t) / 32.0) for t in ts]
    best, best_err = None, None
    for c0 in neighbours(c[0]):
        for c1 in neighbours(c[1]):
            for c2 in neighbours(c[2]):
                for c3 in neighbours(c[3]):
                    row = (c0, c1, c2, c3)
                    e = max(abs(f - cubic(row, t)) for f, t in zip(fs, ts))
                    if best_err is None or e < best_err:
                        best, best_err = row, e
    return best


def fmt(v):
    # The shortest text that reads back as the same single real.
    if v == 0.0:
        return '0.0f'
    for digits in range(6, 12):
        s = '%.*g' % (digits, v)
        if f32(float(s)) == v:
            break
    if 'e' not in s and '.' not in s:
        s += '.0'
    return s + 'f'


def emit(tables):
    out = []
    out.append('// kbtables.cpp - the piecewise-cubic tables of the Kaiser-Bessel windows.')
    out.append('//')
    out.append('// Generated by tools/kbtables.py; do not edit by hand. Row k (1 to 32) of a')
    out.append('// window holds c0, c1, c2, c3 of the cubic that stands for the window on')
    out.append('// (k-1)/32 <= |X| < k/32 in t = 32|X| - (k-1); row 33 is the end value.')
    out.append('#include "scanlib/spectral/kbtables.h"')
    out.append('')
    out.append('namespace scanlib {')
    out.append('')
    out.append('const std::array<KbTable, 5> KBTABS = {{')
    for n, rows in enumerate(tables):
        out.append('    // window %d, beta %s' % (n + 1, BETAS[n]))
        out.append('    {{')
        for k, row in enumerate(rows, start=1):
            out.append('        {%s},  // %d' % (', '.join(fmt(v) for v in row), k))
        out.append('    }},')
    out.append('}};')
    out.append('')
    out.append('}  // namespace scanlib')
    return '\n'.join(out) + '\n'


def main():
    tables = [build_table(n) for n in range(5)]
    if '--check' in sys.argv:
        for n, rows in enumerate(tables):
            worst = max(max_error(BETAS[n], k, rows[k - 1], 400) for k in range(1, 33))
            print('window %d: largest row error %.3g (bound %.3g)' % (n + 1, worst, BOUNDS[n]))
        return
    top = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    path = os.path.join(top, 'scanlib', 'spectral', 'kbtables.cpp')
    with open(path, 'w') as f:
        f.write(emit(tables))
    print('wrote', path)


if __name__ == '__main__':
    main()
