// reference.h - an independent least-squares solver for checking the module:
// the normal equations formed and inverted in long double by Gauss-Jordan
// elimination, and non-negative least squares by trying every set of free
// columns. Slow and naive on purpose; it shares no code or method with the
// module's Householder and active-set solvers.
#pragma once

#include <cmath>
#include <cstddef>
#include <utility>
#include <vector>

namespace lsqref {

using Vec = std::vector<long double>;

struct Fit {
  bool ok = false;  // false when the normal matrix is singular
  Vec x;            // n solution values
  long double rnorm = 0;
  Vec cov;          // n by n inverse of A^T A, stored by columns
};

// Least squares for the columns listed in COLS of the m by n matrix A
// (stored by columns, leading dimension m); the other unknowns are 0.
inline Fit solve(const std::vector<double>& a, const std::vector<double>& b, int m, int n,
                 const std::vector<int>& cols) {
  const int k = static_cast<int>(cols.size());
  auto A = [&](int i, int j) { return static_cast<long double>(a[std::size_t(j) * m + i]); };
  // Augmented [N | I | A^T b] reduced to [I | N^-1 | x].
  const int w = 2 * k + 1;
  std::vector<long double> t(std::size_t(k) * w, 0.0L);
  auto T = [&](int r, int c) -> long double& { return t[std::size_t(r) * w + c]; };
  for (int r = 0; r < k; ++r) {
    for (int c = 0; c < k; ++c) {
      long double s = 0;
      for (int i = 0; i < m; ++i) s += A(i, cols[r]) * A(i, cols[c]);
      T(r, c) = s;
    }
    T(r, k + r) = 1;
    long double s = 0;
    for (int i = 0; i < m; ++i) s += A(i, cols[r]) * b[i];
    T(r, 2 * k) = s;
  }
  Fit f;
  for (int p = 0; p < k; ++p) {
    int best = p;
    for (int r = p + 1; r < k; ++r)
      if (std::fabs(T(r, p)) > std::fabs(T(best, p))) best = r;
    if (T(best, p) == 0) return f;
    for (int c = 0; c < w; ++c) std::swap(T(p, c), T(best, c));
    const long double d = T(p, p);
    for (int c = 0; c < w; ++c) T(p, c) /= d;
    for (int r = 0; r < k; ++r) {
      if (r == p) continue;
      const long double e = T(r, p);
      for (int c = 0; c < w; ++c) T(r, c) -= e * T(p, c);
    }
  }
  f.ok = true;
  f.x.assign(std::size_t(n), 0.0L);
  f.cov.assign(std::size_t(k) * k, 0.0L);
  for (int r = 0; r < k; ++r) {
    f.x[std::size_t(cols[r])] = T(r, 2 * k);
    for (int c = 0; c < k; ++c) f.cov[std::size_t(c) * k + r] = T(r, k + c);
  }
  long double ss = 0;
  for (int i = 0; i < m; ++i) {
    long double r = b[i];
    for (int j = 0; j < n; ++j) r -= A(i, j) * f.x[std::size_t(j)];
    ss += r * r;
  }
  f.rnorm = std::sqrt(ss);
  return f;
}

inline Fit solve(const std::vector<double>& a, const std::vector<double>& b, int m, int n) {
  std::vector<int> all(static_cast<std::size_t>(n));
  for (int j = 0; j < n; ++j) all[std::size_t(j)] = j;
  return solve(a, b, m, n, all);
}

// Non-negative least squares: the smallest residual over every set of free
// columns whose unconstrained solution is positive (n small).
inline Fit nonneg(const std::vector<double>& a, const std::vector<double>& b, int m, int n) {
  Fit best;
  for (unsigned mask = 0; mask < (1u << n); ++mask) {
    std::vector<int> cols;
    for (int j = 0; j < n; ++j)
      if (mask & (1u << j)) cols.push_back(j);
    if (static_cast<int>(cols.size()) > m) continue;
    Fit f = solve(a, b, m, n, cols);
    if (!f.ok) continue;
    bool positive = true;
    for (int j : cols) positive = positive && f.x[std::size_t(j)] > 0;
    if (positive && (!best.ok || f.rnorm < best.rnorm)) best = f;
  }
  return best;
}

}  // namespace lsqref
