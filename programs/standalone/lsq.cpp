// lsq.cpp - Householder least squares with column interchanges, the unscaled
// covariance matrix, and non-negative least squares by the active-set method.
//
// Everything is single precision except where a long sum would lose the
// answer: the Householder sums, the back substitution, the covariance
// products and the residual norms of LSQPIV are accumulated in double
// precision. The squared column lengths that choose the pivots are single
// reals on purpose, and are downdated rather than recomputed while the
// downdated value is still significant against the last full computation;
// that test is decided on single reals through RDIFF.
#include "programs/standalone/lsq.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <utility>

#include "scanlib/dialog/textio.h"

namespace wavefit {

namespace {

// Offset of element (i, j), numbered from 1, of a matrix stored by columns.
std::size_t at(std::int32_t i, std::int32_t j, std::int32_t ld) {
  return static_cast<std::size_t>(j - 1) * static_cast<std::size_t>(ld) +
         static_cast<std::size_t>(i - 1);
}

// The storage from OFFSET on; empty when OFFSET lies at or past the end, as it
// does for "the column after the last one".
std::span<float> from(std::span<float> s, std::size_t offset) {
  return offset < s.size() ? s.subspan(offset) : std::span<float>{};
}

double sq(double v) { return v * v; }

// Steps 1 to 3 of the covariance computation on the factor element accessor
// R(i, j): invert the triangle in place, then form inverse times its
// transpose in the upper triangle.
template <class Elem>
void invert_and_square(std::int32_t n, Elem R) {
  for (std::int32_t j = 1; j <= n; ++j) {
    // A zero diagonal element stays 0: the caller asked for a full-rank factor.
    if (R(j, j) != 0.0f) R(j, j) = 1.0f / R(j, j);
  }
  // Row by row, left to right: the elements left of (i, j) in row i are
  // already those of the inverse, the rows below still hold the factor.
  for (std::int32_t i = 1; i < n; ++i) {
    for (std::int32_t j = i + 1; j <= n; ++j) {
      double sm = 0.0;
      for (std::int32_t l = i; l < j; ++l) sm += static_cast<double>(R(i, l)) * R(l, j);
      R(i, j) = -R(j, j) * static_cast<float>(sm);
    }
  }
  // (i, j) needs only the elements from column j on of rows i and j, none of
  // which has been overwritten yet in this order.
  for (std::int32_t i = 1; i <= n; ++i) {
    for (std::int32_t j = i; j <= n; ++j) {
      double sm = 0.0;
      for (std::int32_t l = j; l <= n; ++l) sm += static_cast<double>(R(i, l)) * R(j, l);
      R(i, j) = static_cast<float>(sm);
    }
  }
}

}  // namespace

void HHTRAN(std::int32_t mode, std::int32_t lpivot, std::int32_t l1, std::int32_t m,
            std::span<float> u, std::int32_t iue, float& up, std::span<float> cv,
            std::int32_t ice, std::int32_t icv, std::int32_t ncv) {
  if (!(0 < lpivot && lpivot < l1 && l1 <= m)) return;
  auto U = [&](std::int32_t i) -> float& {
    return u[static_cast<std::size_t>(i - 1) * static_cast<std::size_t>(iue)];
  };

  float cl = std::fabs(U(lpivot));
  if (mode == 2) {
    if (cl <= 0.0f) return;
  } else {
    for (std::int32_t i = l1; i <= m; ++i) cl = std::max(cl, std::fabs(U(i)));
    if (cl <= 0.0f) return;
    // Scaling by the largest element keeps the squares in range.
    const float clinv = 1.0f / cl;
    double sm = sq(static_cast<double>(U(lpivot)) * clinv);
    for (std::int32_t i = l1; i <= m; ++i) sm += sq(static_cast<double>(U(i)) * clinv);
    cl = static_cast<float>(static_cast<double>(cl) * std::sqrt(sm));
    if (U(lpivot) > 0.0f) cl = -cl;
    up = U(lpivot) - cl;
    U(lpivot) = cl;
  }

  if (ncv <= 0) return;
  double b = static_cast<double>(up) * U(lpivot);
  // b is negative for every proper transformation; anything else means there
  // is nothing to apply.
  if (b >= 0.0) return;
  b = 1.0 / b;
  for (std::int32_t j = 1; j <= ncv; ++j) {
    const std::size_t base = static_cast<std::size_t>(j - 1) * static_cast<std::size_t>(icv);
    auto C = [&](std::int32_t i) -> float& {
      return cv[base + static_cast<std::size_t>(i - 1) * static_cast<std::size_t>(ice)];
    };
    double sm = static_cast<double>(C(lpivot)) * up;
    for (std::int32_t i = l1; i <= m; ++i) sm += static_cast<double>(C(i)) * U(i);
    if (sm == 0.0) continue;
    sm *= b;
    C(lpivot) = static_cast<float>(C(lpivot) + sm * up);
    for (std::int32_t i = l1; i <= m; ++i) C(i) = static_cast<float>(C(i) + sm * U(i));
  }
}

float RDIFF(float x, float y) { return x - y; }

void LSQPIV(std::span<float> a, std::int32_t mda, std::int32_t m, std::int32_t n,
            std::span<float> b, std::int32_t mdb, std::int32_t nb, float tau,
            std::int32_t& krank, std::span<float> rnorm, std::span<float> h,
            std::span<float> g, std::span<std::int32_t> ip) {
  constexpr float factor = 0.001f;
  krank = 0;
  if (n >= 1) {
    const auto cols = static_cast<std::size_t>(n);
    std::fill_n(ip.begin(), cols, 0);
    std::fill_n(h.begin(), cols, 0.0f);
    std::fill_n(g.begin(), cols, 0.0f);
  }
  const std::int32_t ldiag = std::min(m, n);
  if (ldiag <= 0) return;

  auto A = [&](std::int32_t i, std::int32_t j) -> float& { return a[at(i, j, mda)]; };
  auto B = [&](std::int32_t i, std::int32_t jb) -> float& { return b[at(i, jb, mdb)]; };
  auto H = [&](std::int32_t l) -> float& { return h[static_cast<std::size_t>(l - 1)]; };
  auto col = [&](std::int32_t j) { return from(a, at(1, j, mda)); };
  auto row = [&](std::int32_t i) { return from(a, static_cast<std::size_t>(i - 1)); };

  float hmax = 0.0f;
  for (std::int32_t j = 1; j <= ldiag; ++j) {
    std::int32_t lmax = j;
    bool recompute = (j == 1);
    if (j > 1) {
      // Downdate the squared lengths by the row just finished.
      for (std::int32_t l = j; l <= n; ++l) {
        const float e = A(j - 1, l);
        H(l) = H(l) - e * e;
        if (H(l) > H(lmax)) lmax = l;
      }
      // A downdated length that has sunk to rounding level against the last
      // full computation is no longer trustworthy.
      const float probe = hmax + factor * H(lmax);
      if (!(RDIFF(probe, hmax) > 0.0f)) recompute = true;
    }
    if (recompute) {
      lmax = j;
      for (std::int32_t l = j; l <= n; ++l) {
        float s = 0.0f;
        for (std::int32_t i = j; i <= m; ++i) {
          const float e = A(i, l);
          s = s + e * e;
        }
        H(l) = s;
        if (H(l) > H(lmax)) lmax = l;
      }
      hmax = H(lmax);
    }

    ip[static_cast<std::size_t>(j - 1)] = lmax;
    if (lmax != j) {
      for (std::int32_t i = 1; i <= m; ++i) std::swap(A(i, j), A(i, lmax));
      H(lmax) = H(j);
    }
    HHTRAN(1, j, j + 1, m, col(j), 1, H(j), col(j + 1), 1, mda, n - j);
    HHTRAN(2, j, j + 1, m, col(j), 1, H(j), b, 1, mdb, nb);
  }

  std::int32_t k = ldiag;
  for (std::int32_t j = 1; j <= ldiag; ++j) {
    if (std::fabs(A(j, j)) <= tau) {
      k = j - 1;
      break;
    }
  }
  krank = k;

  for (std::int32_t jb = 1; jb <= nb; ++jb) {
    double s = 0.0;
    for (std::int32_t i = k + 1; i <= m; ++i) s += sq(B(i, jb));
    rnorm[static_cast<std::size_t>(jb - 1)] = std::sqrt(static_cast<float>(s));
  }

  if (k == 0) {
    for (std::int32_t jb = 1; jb <= nb; ++jb)
      for (std::int32_t i = 1; i <= n; ++i) B(i, jb) = 0.0f;
    return;
  }

  // Reduce the k by n trapezoid to a triangle by row transformations from
  // the right, so that the minimal-length solution can be formed.
  if (k < n) {
    for (std::int32_t i = k; i >= 1; --i)
      HHTRAN(1, i, k + 1, n, row(i), mda, g[static_cast<std::size_t>(i - 1)], a, mda, 1, i - 1);
  }

  for (std::int32_t jb = 1; jb <= nb; ++jb) {
    for (std::int32_t i = k; i >= 1; --i) {
      double sm = 0.0;
      for (std::int32_t j = i + 1; j <= k; ++j) sm += static_cast<double>(A(i, j)) * B(j, jb);
      B(i, jb) = static_cast<float>((B(i, jb) - sm) / A(i, i));
    }
    if (k < n) {
      for (std::int32_t j = k + 1; j <= n; ++j) B(j, jb) = 0.0f;
      for (std::int32_t i = 1; i <= k; ++i)
        HHTRAN(2, i, k + 1, n, row(i), mda, g[static_cast<std::size_t>(i - 1)],
               from(b, at(1, jb, mdb)), 1, mdb, 1);
    }
    for (std::int32_t j = ldiag; j >= 1; --j) {
      const std::int32_t l = ip[static_cast<std::size_t>(j - 1)];
      if (l != j) std::swap(B(l, jb), B(j, jb));
    }
  }
}

void COVMAT(std::span<float> a, std::int32_t mda, std::int32_t /*m*/, std::int32_t n,
            std::span<const std::int32_t> ip) {
  auto A = [&](std::int32_t i, std::int32_t j) -> float& { return a[at(i, j, mda)]; };
  invert_and_square(n, A);

  // Undo the column interchanges on the symmetric matrix held in the upper
  // triangle. A record entry that names no later column (0 where the factor
  // had fewer rows than columns) exchanges nothing.
  for (std::int32_t i = n - 1; i >= 1; --i) {
    const std::int32_t l = ip[static_cast<std::size_t>(i - 1)];
    if (l <= i || l > n) continue;
    std::swap(A(i, i), A(l, l));
    for (std::int32_t k = 1; k < i; ++k) std::swap(A(k, i), A(k, l));
    for (std::int32_t j = i + 1; j < l; ++j) std::swap(A(i, j), A(j, l));
    for (std::int32_t j = l + 1; j <= n; ++j) std::swap(A(i, j), A(l, j));
  }
}

void COVIDX(std::span<float> a, std::int32_t mda, std::int32_t /*m*/, std::int32_t n,
            std::span<const std::int32_t> ix) {
  auto A = [&](std::int32_t i, std::int32_t j) -> float& {
    return a[at(i, ix[static_cast<std::size_t>(j - 1)], mda)];
  };
  invert_and_square(n, A);
}

void GIVROT(float a, float b, float& cs, float& sn, float& sig) {
  if (std::fabs(a) > std::fabs(b)) {
    const float xr = b / a;
    const float yr = std::sqrt(1.0f + xr * xr);
    cs = std::copysign(1.0f / yr, a);
    sn = cs * xr;
    sig = std::fabs(a) * yr;
  } else if (b == 0.0f) {
    cs = 0.0f;
    sn = 1.0f;
    sig = 0.0f;
  } else {
    const float xr = a / b;
    const float yr = std::sqrt(1.0f + xr * xr);
    sn = std::copysign(1.0f / yr, b);
    cs = sn * xr;
    sig = std::fabs(b) * yr;
  }
}

void GIVAPP(float cs, float sn, float& x, float& y) {
  const float xr = cs * x + sn * y;
  y = cs * y - sn * x;
  x = xr;
}

void NNLS(std::span<float> a, std::int32_t mda, std::int32_t m, std::int32_t n,
          std::span<float> b, std::span<float> x, float& rnorm, std::span<float> w,
          std::span<float> zz, std::span<std::int32_t> index, std::int32_t& mode) {
  constexpr float factor = 0.01f;
  constexpr float two = 2.0f;
  if (n >= 1) {
    const auto cols = static_cast<std::size_t>(n);
    std::fill_n(x.begin(), cols, 0.0f);
    std::fill_n(w.begin(), cols, 0.0f);
    std::fill_n(index.begin(), cols, 0);
  }
  if (m >= 1) std::fill_n(zz.begin(), static_cast<std::size_t>(m), 0.0f);
  mode = 1;
  if (m < 1 || n < 1) {
    mode = 2;
    return;
  }

  auto A = [&](std::int32_t i, std::int32_t j) -> float& { return a[at(i, j, mda)]; };
  auto B = [&](std::int32_t i) -> float& { return b[static_cast<std::size_t>(i - 1)]; };
  auto X = [&](std::int32_t j) -> float& { return x[static_cast<std::size_t>(j - 1)]; };
  auto W = [&](std::int32_t j) -> float& { return w[static_cast<std::size_t>(j - 1)]; };
  auto Z = [&](std::int32_t i) -> float& { return zz[static_cast<std::size_t>(i - 1)]; };
  auto IDX = [&](std::int32_t i) -> std::int32_t& { return index[static_cast<std::size_t>(i - 1)]; };
  auto col = [&](std::int32_t j) { return from(a, at(1, j, mda)); };

  // INDEX(1..nsetp) is the positive set, in the order of the triangle's
  // columns; INDEX(iz1..iz2) is the zero set.
  std::int64_t iter = 0;
  const std::int64_t itmax = 3 * static_cast<std::int64_t>(n);
  for (std::int32_t i = 1; i <= n; ++i) IDX(i) = i;
  const std::int32_t iz2 = n;
  std::int32_t iz1 = 1;
  std::int32_t nsetp = 0;
  std::int32_t npp1 = 1;
  float up = 0.0f;

  // Solves the triangle of the positive set for the values held in ZZ.
  auto solve = [&]() {
    std::int32_t jj = 0;
    for (std::int32_t l = 1; l <= nsetp; ++l) {
      const std::int32_t ipos = nsetp + 1 - l;
      if (l != 1)
        for (std::int32_t ii = 1; ii <= ipos; ++ii) Z(ii) = Z(ii) - A(ii, jj) * Z(ipos + 1);
      jj = IDX(ipos);
      Z(ipos) = Z(ipos) / A(ipos, jj);
    }
  };

  // Moves the variable at position jj of the positive set back to the zero
  // set and restores the triangle by plane rotations.
  auto release = [&](std::int32_t jj) {
    const std::int32_t i = IDX(jj);
    X(i) = 0.0f;
    for (std::int32_t j = jj + 1; j <= nsetp; ++j) {
      const std::int32_t ii = IDX(j);
      IDX(j - 1) = ii;
      float cc = 0.0f;
      float ss = 0.0f;
      GIVROT(A(j - 1, ii), A(j, ii), cc, ss, A(j - 1, ii));
      A(j, ii) = 0.0f;
      for (std::int32_t l = 1; l <= n; ++l)
        if (l != ii) GIVAPP(cc, ss, A(j - 1, l), A(j, l));
      GIVAPP(cc, ss, B(j - 1), B(j));
    }
    npp1 = nsetp;
    --nsetp;
    --iz1;
    IDX(iz1) = i;
  };

  bool out_of_iterations = false;
  while (iz1 <= iz2 && nsetp < m) {
    // The dual vector (negative gradient) over the zero set.
    for (std::int32_t iz = iz1; iz <= iz2; ++iz) {
      const std::int32_t j = IDX(iz);
      float sm = 0.0f;
      for (std::int32_t l = npp1; l <= m; ++l) sm = sm + A(l, j) * B(l);
      W(j) = sm;
    }

    // Choose the entering column: the largest positive dual component whose
    // column is independent enough of the triangle and whose value alone
    // would be positive.
    std::int32_t izmax = 0;
    std::int32_t j = 0;
    for (;;) {
      float wmax = 0.0f;
      izmax = 0;
      for (std::int32_t iz = iz1; iz <= iz2; ++iz) {
        const std::int32_t jz = IDX(iz);
        if (W(jz) > wmax) {
          wmax = W(jz);
          izmax = iz;
        }
      }
      if (izmax == 0) break;
      j = IDX(izmax);
      const float asave = A(npp1, j);
      HHTRAN(1, npp1, npp1 + 1, m, col(j), 1, up, {}, 1, 1, 0);
      float unorm = 0.0f;
      for (std::int32_t l = 1; l <= nsetp; ++l) unorm = unorm + A(l, j) * A(l, j);
      unorm = std::sqrt(unorm);
      const float probe = unorm + factor * std::fabs(A(npp1, j));
      if (RDIFF(probe, unorm) > 0.0f) {
        for (std::int32_t l = 1; l <= m; ++l) Z(l) = B(l);
        HHTRAN(2, npp1, npp1 + 1, m, col(j), 1, up, zz, 1, 1, 1);
        const float ztest = Z(npp1) / A(npp1, j);
        if (ztest > 0.0f) break;
      }
      A(npp1, j) = asave;
      W(j) = 0.0f;
    }
    if (izmax == 0) break;  // no positive dual component left: solved

    for (std::int32_t l = 1; l <= m; ++l) B(l) = Z(l);
    IDX(izmax) = IDX(iz1);
    IDX(iz1) = j;
    ++iz1;
    nsetp = npp1;
    ++npp1;
    for (std::int32_t jz = iz1; jz <= iz2; ++jz)
      HHTRAN(2, nsetp, npp1, m, col(j), 1, up, col(IDX(jz)), 1, mda, 1);
    for (std::int32_t l = npp1; l <= m; ++l) A(l, j) = 0.0f;
    W(j) = 0.0f;
    solve();

    for (;;) {
      if (++iter > itmax) {
        mode = 3;
        scanlib::write_fmt(scanlib::CONSOLE_OUT, "A", "0 NNLS QUITTING ON ITERATION COUNT.");
        out_of_iterations = true;
        break;
      }
      // Step from X towards the trial values ZZ as far as feasibility allows.
      float alpha = two;
      std::int32_t jj = 0;
      for (std::int32_t ipos = 1; ipos <= nsetp; ++ipos) {
        const std::int32_t l = IDX(ipos);
        if (Z(ipos) <= 0.0f) {
          const float t = -X(l) / (Z(ipos) - X(l));
          if (t < alpha) {
            alpha = t;
            jj = ipos;
          }
        }
      }
      if (alpha == two) break;  // every trial value positive
      for (std::int32_t ipos = 1; ipos <= nsetp; ++ipos) {
        const std::int32_t l = IDX(ipos);
        X(l) = X(l) + alpha * (Z(ipos) - X(l));
      }
      release(jj);
      // Others that reached zero (or passed it by rounding) leave as well.
      for (;;) {
        std::int32_t found = 0;
        for (std::int32_t ipos = 1; ipos <= nsetp; ++ipos) {
          if (X(IDX(ipos)) <= 0.0f) {
            found = ipos;
            break;
          }
        }
        if (found == 0) break;
        release(found);
      }
      for (std::int32_t i = 1; i <= m; ++i) Z(i) = B(i);
      solve();
    }
    if (out_of_iterations) break;
    for (std::int32_t ipos = 1; ipos <= nsetp; ++ipos) X(IDX(ipos)) = Z(ipos);
  }

  float sm = 0.0f;
  if (npp1 <= m) {
    for (std::int32_t i = npp1; i <= m; ++i) sm = sm + B(i) * B(i);
  } else {
    for (std::int32_t j = 1; j <= n; ++j) W(j) = 0.0f;
  }
  rnorm = std::sqrt(sm);
}

}  // namespace wavefit
