// value.cpp - spectrum value at a wavenumber, the scan's line shape and its
// zeros, the peak search, and loading a spectrum between two wavenumbers.
#include "scanlib/spectral/value.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstddef>
#include <limits>

#include "scanlib/dialog/dialog.h"
#include "scanlib/kernels/convert.h"
#include "scanlib/kernels/scalar.h"
#include "scanlib/scanfile/hdrfields.h"
#include "scanlib/scanfile/scanio.h"
#include "scanlib/spectral/interp.h"
#include "scanlib/spectral/windows.h"

namespace scanlib {

namespace {

// pi squared as a single real: the line shapes' kernel sinh(sqrt(b2 - (pi v)^2))
// passes through its K-th zero where (pi v)^2 = b2 + (K pi)^2.
constexpr float PI_SQUARED = 9.869604f;

// Bisection halvings of a bracketed sign change: the bracket ends h/1024 wide.
constexpr int BISECTIONS = 10;

// A sign change of the slope from PREV to CUR. A zero slope opens a bracket
// on the step that leaves it, not on the step that reaches it.
bool sign_change(float prev, float cur) {
  return (prev >= 0.0f && cur < 0.0f) || (prev <= 0.0f && cur > 0.0f);
}

// The peak list as a heap on its weights, positions 1..n (min at 1).
struct PeakHeap {
  std::span<double> pos;
  std::span<float> wgt;
  double& p(std::int32_t j) { return pos[static_cast<std::size_t>(j - 1)]; }
  float& w(std::int32_t j) { return wgt[static_cast<std::size_t>(j - 1)]; }

  // Places the entry (Q, W) at position J and lets it sink over positions
  // 1..N: the smaller child (a tie takes the left) moves up while its weight
  // is strictly below W.
  void sift_down(std::int32_t j, std::int32_t n, double q, float w0) {
    for (;;) {
      // 2j fits easily: j <= n <= the heap's capacity, far below 2^30.
      std::int32_t c = 2 * j;
      if (c > n) break;
      if (c + 1 <= n && w(c + 1) < w(c)) c = c + 1;
      if (!(w(c) < w0)) break;
      p(j) = p(c);
      w(j) = w(c);
      j = c;
    }
    p(j) = q;
    w(j) = w0;
  }

  // Adds the entry (Q, W) at position N (already counted) and lets it rise
  // while its weight is strictly below its parent's.
  void sift_up(std::int32_t n, double q, float w0) {
    std::int32_t j = n;
    while (j > 1 && w0 < w(j / 2)) {
      p(j) = p(j / 2);
      w(j) = w(j / 2);
      j = j / 2;
    }
    p(j) = q;
    w(j) = w0;
  }
};

}  // namespace

float SPTVAL(const SCNHDR& ihdr, std::span<const float> a, double x, std::int32_t iord) {
  double s, b;
  SPTLIN(ihdr, s, b);
  return ITPR(a, XTOIND(x, s, b), iord);
}

float SCNILS(const SCNHDR& ihdr, double dv) {
  double r;
  IFGRES(ihdr, r);
  const double g = r == 0.0 ? 0.0 : 1.0 / r;
  const float v = static_cast<float>(dv * g);
  float shape;
  switch (hw(ihdr, QQAPOD)) {
    case 0: shape = ILSBOX(v); break;
    case 1: shape = ILSKB1(v); break;
    case 2: shape = ILSKB2(v); break;
    case 3: shape = ILSKB3(v); break;
    case 4: shape = ILSKB4(v); break;
    case 5: shape = ILSKB5(v); break;
    default: return 0.0f;
  }
  return static_cast<float>(static_cast<double>(shape) * g);
}

void scan_line_shapes(const SCNHDR& ihdr, std::span<const double> dv, std::span<float> out) {
  if (out.size() < dv.size()) {
    std::fprintf(stderr, "? scan_line_shapes: result array shorter than the arguments\n");
    std::fflush(stderr);
    std::abort();
  }
  const std::span<float> o = out.first(dv.size());
  const std::int32_t code = hw(ihdr, QQAPOD);
  if (code < 0 || code > 5) {
    std::fill(o.begin(), o.end(), 0.0f);
    return;
  }
  double r;
  IFGRES(ihdr, r);
  const double g = r == 0.0 ? 0.0 : 1.0 / r;
  for (std::size_t i = 0; i < dv.size(); ++i) out[i] = static_cast<float>(dv[i] * g);
  line_shapes(code, o, o);
  for (float& x : o) x = static_cast<float>(static_cast<double>(x) * g);
}

void ILSZER(const SCNHDR& ihdr, std::int32_t k, double& dv) {
  double r;
  IFGRES(ihdr, r);
  const std::int32_t code = hw(ihdr, QQAPOD);
  // A code outside the table names no line shape (SCNILS gives 0 for it):
  // its zeros have no offset. Reading past the table is never an answer.
  if (code < 0 || code > 5) {
    dv = 0.0;
    return;
  }
  const double b2 = static_cast<double>(KB_BETA2[static_cast<std::size_t>(code)]);
  // K*K in double: the square of a large zero number overflows 32 bits.
  const double kk = static_cast<double>(k) * static_cast<double>(k);
  const double pi2 = static_cast<double>(PI_SQUARED);
  dv = std::sqrt((b2 + kk * pi2) / pi2) * r;
}

void SPTPKS(std::span<const float> a, const SCNHDR& ihdr, double xlo, double xhi, double step,
            std::int32_t maxpk, std::int32_t mode, std::span<double> pos, std::span<float> wgt,
            std::int32_t& npk, std::int32_t& ierr) {
  ierr = 1;
  if (hw(ihdr, QQDKND) != DKND_SPT) {
    PUTMSG("SPTPKS   01> - SCAN NOT SPECTRUM");
    return;
  }
  if (hw(ihdr, QQDTYP) != DTYP_R4) {
    PUTMSG("SPTPKS   02> - INPUT ARRAY NOT TYPE REAL");
    return;
  }
  if (hw(ihdr, QQDREP) != DREP_REAL) {
    PUTMSG("SPTPKS   03> - DATA REPRESENTATION NOT REAL");
    return;
  }
  double s1, s2;
  SPTRNG(ihdr, s1, s2);
  TSTDBL(xlo, s1, s2, ierr);
  if (ierr != 0) {
    PUTMSG("SPTPKS   04> - SEARCH RANGE OUTSIDE DATA RANGE");
    return;
  }
  TSTDBL(xhi, s1, s2, ierr);
  if (ierr != 0) {
    PUTMSG("SPTPKS   05> - SEARCH RANGE OUTSIDE DATA RANGE");
    return;
  }
  ierr = 0;
  double s, b;
  SPTLIN(ihdr, s, b);
  const float dstep = static_cast<float>(step > 0.0 ? step / s : 1.0 / s);
  const double lo = xlo < xhi ? xlo : xhi;
  const double hi = xlo > xhi ? xlo : xhi;
  const std::int32_t i1 = IFLORD(XTOIND(lo, s, b));
  const std::int32_t i2 = ICEILD(XTOIND(hi, s, b));
  PKSRCH(a, i1, i2, dstep, maxpk, mode, pos, wgt, npk);
  const double s_sq = s * s;
  for (std::int32_t i = 0; i < npk; ++i) {
    const std::size_t j = static_cast<std::size_t>(i);
    pos[j] = INDTOX(pos[j], s, b);
    wgt[j] = static_cast<float>(static_cast<double>(wgt[j]) / s_sq);
  }
}

void PKSRCH(std::span<const float> a, std::int32_t i1, std::int32_t i2, float dstep,
            std::int32_t maxpk, std::int32_t mode, std::span<double> pos, std::span<float> wgt,
            std::int32_t& npk) {
  // The list never holds more entries than the caller's arrays have room for.
  const std::size_t room = std::min(pos.size(), wgt.size());
  const std::int32_t cap =
      static_cast<std::int32_t>(std::min<std::size_t>(room, static_cast<std::size_t>(std::max(maxpk, 0))));
  // A step that is not a positive finite number would never reach I2.
  if (cap < 1 || !(dstep > 0.0f) || !std::isfinite(dstep)) {
    npk = 0;
    return;
  }
  PeakHeap heap{pos, wgt};
  const double h = static_cast<double>(dstep);
  double p = static_cast<double>(i1);
  float d1prev = ITPR(a, p, 1);
  p = p + h;
  std::int32_t n = 0;
  const double end = static_cast<double>(i2);
  while (p < end) {
    const float d1 = ITPR(a, p, 1);
    if (sign_change(d1prev, d1)) {
      float lo = -dstep;
      float hi = 0.0f;
      float fl = d1prev;
      for (int k = 0; k < BISECTIONS; ++k) {
        const float m = (lo + hi) * 0.5f;
        const float fm = ITPR(a, p + static_cast<double>(m), 1);
        if (sign_change(fl, fm)) {
          hi = m;
        } else {
          lo = m;
          fl = fm;
        }
      }
      const double q = p + (static_cast<double>(lo) + static_cast<double>(hi)) * 0.5;
      const float d2 = ITPR(a, q, 2);
      if ((mode == 0 && d2 < 0.0f) || (mode == 1 && d2 > 0.0f)) {
        const float w = std::fabs(d2);
        if (n < cap) {
          n = n + 1;
          heap.sift_up(n, q, w);
        } else if (w > heap.w(1)) {
          heap.sift_down(1, n, q, w);
        }
      }
    }
    d1prev = d1;
    const double next = p + h;
    // A step lost in the rounding of P would never reach I2 either.
    if (!(next > p)) break;
    p = next;
  }
  npk = n;
  while (n > 1) {
    const double q = heap.p(n);
    const float w = heap.w(n);
    heap.p(n) = heap.p(1);
    heap.w(n) = heap.w(1);
    n = n - 1;
    heap.sift_down(1, n, q, w);
  }
}

void GETSPF(std::int32_t lu, const SCNHDR& hdr, DataSpan array, SCNHDR& ahdr, std::int32_t itype,
            std::int32_t irep, std::int32_t& npts, double xlo, double xhi, double& xloa,
            double& xhia, std::int32_t& ierr) {
  if (hw(hdr, QQDKND) != DKND_SPT) {
    ierr = 1;
    PUTMSG("GETSPF   01> - SCAN NOT SPECTRUM");
    return;
  }
  double s, b;
  SPTLIN(hdr, s, b);
  const std::int32_t i1 = nint_i4(XTOIND(xlo, s, b));
  const std::int32_t i2 = nint_i4(XTOIND(xhi, s, b));
  xloa = INDTOX(static_cast<double>(i1), s, b);
  xhia = INDTOX(static_cast<double>(i2), s, b);
  // The count in 64 bits: the two ends may lie at opposite limits.
  const std::int64_t n = static_cast<std::int64_t>(i2) - static_cast<std::int64_t>(i1) + 1;
  npts = clamp_i4(n);
  if (n <= 0) {
    ierr = 1;
    PUTMSG("GETSPF   02> - ZERO POINTS REQUESTED");
    return;
  }
  LDINDX(lu, hdr, array, ahdr, itype, irep, i1, i2, ierr);
  if (ierr != 0) PUTMSG("GETSPF   03>");
}

}  // namespace scanlib
