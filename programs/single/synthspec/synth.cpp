// synth.cpp - line list sorting and normalisation, and the spreading of the
// lines over the template grid.
#include "programs/single/synthspec/synth.h"

#include <algorithm>
#include <array>

#include "scanlib/spectral/value.h"
#include "scanlib/spectral/wavecorr.h"

namespace synthspec {
namespace {

// A count from the caller, cut to what the arrays hold.
std::size_t fitted(std::int32_t n, std::size_t size) {
  return n < 1 ? 0 : std::min(static_cast<std::size_t>(n), size);
}

}  // namespace

void HSORT2(std::span<double> ra, std::span<float> rb, std::int32_t n) {
  const std::size_t nn = fitted(n, std::min(ra.size(), rb.size()));
  if (nn < 2) return;
  // Index I (from 1) is element I-1 of each array.
  auto a = [&](std::size_t i) -> double& { return ra[i - 1]; };
  auto b = [&](std::size_t i) -> float& { return rb[i - 1]; };
  std::size_t l = nn / 2 + 1;
  std::size_t ir = nn;
  for (;;) {
    double rra;
    float rrb;
    if (l > 1) {
      // Building the heap: take the next parent from the middle down.
      --l;
      rra = a(l);
      rrb = b(l);
    } else {
      // Taking the heap apart: the largest goes to the end.
      rra = a(ir);
      rrb = b(ir);
      a(ir) = a(1);
      b(ir) = b(1);
      if (--ir == 1) {
        a(1) = rra;
        b(1) = rrb;
        return;
      }
    }
    std::size_t i = l;
    std::size_t j = l + l;
    while (j <= ir) {
      // The larger child; an unordered pair takes the right one.
      if (j < ir && !(a(j) >= a(j + 1))) ++j;
      if (!(rra < a(j))) break;
      a(i) = a(j);
      b(i) = b(j);
      i = j;
      j += j;
    }
    a(i) = rra;
    b(i) = rrb;
  }
}

void NRMSUM(std::span<float> a, std::int32_t n) {
  const std::size_t nn = fitted(n, a.size());
  if (nn == 0) return;
  double sum = 0.0;
  for (std::size_t i = 0; i < nn; ++i) sum += static_cast<double>(a[i]);
  const float total = static_cast<float>(sum);
  for (std::size_t i = 0; i < nn; ++i) a[i] = a[i] / total;
}

void MAXMIN(std::span<const float> a, std::int32_t n, float& amax, float& amin) {
  if (a.empty()) return;
  const std::size_t nn = std::max<std::size_t>(fitted(n, a.size()), 1);
  amax = a[0];
  amin = a[0];
  for (std::size_t i = 1; i < nn; ++i) {
    if (a[i] > amax) amax = a[i];
    if (a[i] < amin) amin = a[i];
  }
}

void synthesize(const scanlib::SCNHDR& ahdr, const Grid& g, std::span<const double, 5> cf,
                std::span<const double> pos, std::span<const float> str, std::int32_t nl,
                std::span<float> out) {
  const std::size_t npts = fitted(g.n, out.size());
  const std::size_t nlines = fitted(nl, std::min(pos.size(), str.size()));
  // On an ascending grid a line below one point's window lies below the
  // window of every later point as well (x only grows, so p - x only falls):
  // the start mark may then pass it at once, which gives the same sums as
  // passing it only at the next line in a window, but keeps a grid whose
  // points have no lines near them from scanning the same lines again and
  // again. On any other grid the mark moves only to a line in a window.
  const bool ascending = g.s > 0.0;
  const double below = -g.cutoff;
  // The lines of a window are gathered, their line shapes taken BATCH at a
  // time (the same values as one SCNILS each), and added in list order.
  constexpr std::size_t BATCH = 512;
  std::array<double, BATCH> offset;
  std::array<float, BATCH> strength, shape;
  std::size_t m = 0;   // the start mark, as an element index
  for (std::size_t i = 0; i < npts; ++i) {
    const double x = static_cast<double>(i) * g.s + g.x1;
    // A point at wavenumber 0 or below (the guard points of a spectrum that
    // starts at 0) has no true wavenumber: it is 0, and the mark stays.
    if (x <= 0.0) {
      out[i] = 0.0f;
      continue;
    }
    const double t = scanlib::TRUWV(cf, x);
    const double slope = scanlib::WVDRV(cf, t);
    float value = 0.0f;
    std::size_t held = 0;
    auto add_held = [&] {
      scanlib::scan_line_shapes(ahdr, std::span<const double>(offset.data(), held),
                                std::span<float>(shape.data(), held));
      for (std::size_t j = 0; j < held; ++j)
        value = static_cast<float>(static_cast<double>(value) +
                                   (static_cast<double>(shape[j]) * slope) * static_cast<double>(strength[j]));
      held = 0;
    };
    bool in_window = false;
    for (std::size_t k = m; k < nlines; ++k) {
      const double d = pos[k] - x;
      if (d < below) {
        if (ascending && !in_window) m = k + 1;
        continue;
      }
      if (d > g.cutoff) break;   // sorted: no later line can lie in the window
      if (!in_window) {
        m = k;
        in_window = true;
      }
      offset[held] = d;
      strength[held] = str[k];
      if (++held == BATCH) add_held();
    }
    add_held();
    out[i] = value;
  }
}

}  // namespace synthspec
