// value_test.cpp - spectrum value at a wavenumber, the scan's line shape and
// its zeros, and the peak search, on spectra built in memory with their
// array headers.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <limits>
#include <numbers>
#include <string>
#include <vector>

#include "scanlib/scanfile/hdrfields.h"
#include "scanlib/scanfile/header.h"
#include "scanlib/spectral/interp.h"
#include "scanlib/spectral/value.h"

namespace {

using namespace scanlib;

constexpr double NAN_D = std::numeric_limits<double>::quiet_NaN();
constexpr std::int32_t SLEN = 200;

// Array header of a real spectrum of SLEN single reals: bin width 0.5, point 1
// at 1000, usable range points 9..SLEN-8; nominal resolution 5.
SCNHDR spectrum_header() {
  SCNHDR h{};
  hw(h, QQDKND) = DKND_SPT;
  hw(h, QQDTYP) = DTYP_R4;
  hw(h, QQDREP) = DREP_REAL;
  hw(h, QQSSUN) = 0;
  hw(h, QQSTSZ) = 200000;
  hw(h, QQSSMP) = 100000;
  hw(h, QQSSLP) = 1;
  hw(h, QQSOFF) = 2000;
  hw(h, QQSLEN) = SLEN;
  hw(h, QQISUN) = 0;
  hw(h, QQISMP) = 40000;
  hw(h, QQISLP) = 1;
  hw(h, QQRESL) = 50000;
  return h;
}

// Wavenumber of point P (fractional) of that header.
double wavenumber(const SCNHDR& h, double p) {
  double s, b;
  SPTLIN(h, s, b);
  return INDTOX(p, s, b);
}

// Cosine of period 20 points, maxima at points 11.3 + 20k, minima 10 points
// later; one period computed and repeated, so that every period holds the
// very same samples and every maximum has the very same weight.
constexpr double PEAK0 = 11.3;
std::vector<float> cosine() {
  std::array<float, 20> tile;
  for (int j = 0; j < 20; ++j) {
    tile[static_cast<std::size_t>(j)] =
        static_cast<float>(std::cos(2 * std::numbers::pi * (j - (PEAK0 - 1)) / 20));
  }
  std::vector<float> a(SLEN);
  for (std::size_t i = 0; i < a.size(); ++i) a[i] = tile[i % 20];
  return a;
}

// The same cosine under a slow smooth swell of its amplitude, so that every
// maximum has a weight of its own and no extremum is added.
double swell(double p) { return 1.5 + 0.5 * std::sin(2 * std::numbers::pi * p / 67); }
std::vector<float> swelling_cosine() {
  std::vector<float> a(SLEN);
  for (std::size_t i = 0; i < a.size(); ++i) {
    const double p = static_cast<double>(i + 1);
    a[i] = static_cast<float>(swell(p) * std::cos(2 * std::numbers::pi * (p - PEAK0) / 20));
  }
  return a;
}

// ----------------------------------------------------------------------------
// Spectrum value

TEST(SpectrumValue, ValueAndDerivativesAtAWavenumber) {
  const SCNHDR h = spectrum_header();
  std::vector<float> a(SLEN);
  const double w = 2 * std::numbers::pi / 37;   // a smooth wave of 37 points
  for (std::size_t i = 0; i < a.size(); ++i) a[i] = static_cast<float>(std::sin(w * static_cast<double>(i + 1)));
  struct Row {
    double p;            // point number
    std::int32_t iord;
    double want, tol;
  };
  const Row rows[] = {
      {40, 0, a[39], 0},                                  // a stored point: the sample itself
      {100, 0, a[99], 0},
      {57.25, 0, std::sin(w * 57.25), 2e-5},
      {57.25, 1, w * std::cos(w * 57.25), 2e-5},          // per point step
      {57.25, 2, -w * w * std::sin(w * 57.25), 2e-5},     // per point step squared
      {120.5, 1, w * std::cos(w * 120.5), 2e-5},
      {57.25, 3, 0, 0},
      {57.25, -1, 0, 0},
  };
  for (const Row& r : rows) {
    EXPECT_NEAR(SPTVAL(h, a, wavenumber(h, r.p), r.iord), r.want, r.tol) << r.p << " order " << r.iord;
  }
  // Beyond the loaded points nothing is read and the value is not a number.
  EXPECT_TRUE(std::isnan(SPTVAL(h, a, wavenumber(h, SLEN + 3.5), 0)));
  EXPECT_TRUE(std::isnan(SPTVAL(h, a, NAN_D, 0)));
}

// ----------------------------------------------------------------------------
// Line shape and its zeros

SCNHDR shape_header(std::int32_t apod) {
  SCNHDR h = spectrum_header();
  hw(h, QQAPOD) = apod;
  return h;
}

TEST(ScanLineShape, NoShapeForUnknownCodesOrZeroResolution) {
  SCNHDR unresolved = shape_header(2);
  hw(unresolved, QQRESL) = 0;
  struct Row {
    const char* name;
    SCNHDR h;
  };
  const Row rows[] = {
      {"code 6", shape_header(6)},
      {"code -1", shape_header(-1)},
      {"nominal resolution 0", unresolved},
  };
  for (const Row& r : rows) {
    for (double dv : {0.0, 0.7, -3.0, 25.0}) EXPECT_EQ(SCNILS(r.h, dv), 0.0f) << r.name << " " << dv;
  }
}

TEST(ScanLineShape, DensityPerWavenumber) {
  double r;
  IFGRES(shape_header(0), r);
  ASSERT_NEAR(r, 5.0, 1e-9);
  // The boxcar's shape at the centre is 1/R.
  EXPECT_EQ(SCNILS(shape_header(0), 0.0), static_cast<float>(1.0 / r));
  // Every Kaiser-Bessel shape is symmetric and integrates to 1 over the
  // wavenumber offset: the window is 1 at the centre of the interferogram.
  for (std::int32_t code = 1; code <= 5; ++code) {
    const SCNHDR h = shape_header(code);
    const double dv = r / 64;
    double sum = 0;
    for (int k = -64 * 40; k <= 64 * 40; ++k) sum += SCNILS(h, k * dv);
    EXPECT_NEAR(sum * dv, 1.0, 2e-3) << "code " << code;
    EXPECT_EQ(SCNILS(h, 1.7), SCNILS(h, -1.7)) << "code " << code;
  }
}

TEST(ScanLineShape, ZerosOfTheLineShape) {
  double r;
  IFGRES(shape_header(0), r);
  double dv = -1;
  ILSZER(shape_header(0), 1, dv);
  EXPECT_NEAR(dv, r, 1e-12);
  ILSZER(shape_header(1), 10, dv);
  EXPECT_NEAR(dv, 10.1021 * r, 1e-4 * r);
  // The shape of the scan passes through zero there, on both sides.
  for (std::int32_t code = 0; code <= 5; ++code) {
    const SCNHDR h = shape_header(code);
    const float centre = SCNILS(h, 0.0);
    for (std::int32_t k = 1; k <= 4; ++k) {
      ILSZER(h, k, dv);
      EXPECT_GT(dv, k * r * 0.999) << code << " " << k;
      EXPECT_NEAR(SCNILS(h, dv) / centre, 0.0, 2e-4) << code << " " << k;
      EXPECT_NEAR(SCNILS(h, -dv) / centre, 0.0, 2e-4) << code << " " << k;
    }
  }
  // A zero number whose square leaves the four-byte range.
  ILSZER(shape_header(3), 100000, dv);
  EXPECT_NEAR(dv, 100000 * r, 1e-3 * r);
  // A code outside the table has no line shape and no zero offset.
  for (std::int32_t code : {6, -1, 1000000}) {
    dv = -1;
    ILSZER(shape_header(code), 3, dv);
    EXPECT_EQ(dv, 0.0) << code;
  }
}

// ----------------------------------------------------------------------------
// Peak search

constexpr std::int32_t ROOM = 50;
struct Peaks {
  std::array<double, ROOM> pos;
  std::array<float, ROOM> wgt;
  std::int32_t npk = -9;
  std::int32_t ierr = -9;
  Peaks() {
    pos.fill(-7.0);
    wgt.fill(-7.0f);
  }
};

// SPTPKS in point numbers: the range and step given as points of HDR.
Peaks search(const std::vector<float>& a, const SCNHDR& h, double plo, double phi, double step,
             std::int32_t maxpk, std::int32_t mode) {
  Peaks p;
  SPTPKS(a, h, wavenumber(h, plo), wavenumber(h, phi), step, maxpk, mode, p.pos, p.wgt, p.npk, p.ierr);
  return p;
}

std::string msgs(std::initializer_list<const char*> texts) {
  std::string s;
  for (const char* t : texts) s += std::string(" #") + t + "\r\n";
  return s;
}

TEST(PeakSearch, RefusedArraysAndRanges) {
  const std::vector<float> a = cosine();
  const SCNHDR good = spectrum_header();
  auto with = [&](int word, std::int32_t v) {
    SCNHDR h = good;
    hw(h, word) = v;
    return h;
  };
  const std::string range = "TSTDBL   01> - NUMBER OUT OF RANGE";
  struct Row {
    const char* name;
    SCNHDR h;
    double plo, phi;   // point numbers; the usable range is 9..192
    std::string out;
  };
  const Row rows[] = {
      {"interferogram", with(QQDKND, DKND_IFG), 20, 80, msgs({"SPTPKS   01> - SCAN NOT SPECTRUM"})},
      {"two-byte integers", with(QQDTYP, DTYP_I2), 20, 80, msgs({"SPTPKS   02> - INPUT ARRAY NOT TYPE REAL"})},
      {"double reals", with(QQDTYP, DTYP_R8), 20, 80, msgs({"SPTPKS   02> - INPUT ARRAY NOT TYPE REAL"})},
      {"imaginary part", with(QQDREP, DREP_IMAG), 20, 80,
       msgs({"SPTPKS   03> - DATA REPRESENTATION NOT REAL"})},
      {"complex pairs", with(QQDREP, DREP_CMPLX), 20, 80,
       msgs({"SPTPKS   03> - DATA REPRESENTATION NOT REAL"})},
      {"XLO below the usable range", good, 8.5, 80,
       msgs({range.c_str(), "SPTPKS   04> - SEARCH RANGE OUTSIDE DATA RANGE"})},
      {"XLO not a number", good, NAN_D, 80,
       msgs({range.c_str(), "SPTPKS   04> - SEARCH RANGE OUTSIDE DATA RANGE"})},
      {"XHI above the usable range", good, 20, 192.5,
       msgs({range.c_str(), "SPTPKS   05> - SEARCH RANGE OUTSIDE DATA RANGE"})},
      {"both outside, reversed", good, 195, 5,
       msgs({range.c_str(), "SPTPKS   04> - SEARCH RANGE OUTSIDE DATA RANGE"})},
  };
  for (const Row& r : rows) {
    testing::internal::CaptureStdout();
    const Peaks p = search(a, r.h, r.plo, r.phi, 0.5, 5, 0);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), r.out) << r.name;
    EXPECT_EQ(p.ierr, 1) << r.name;
    EXPECT_EQ(p.npk, -9) << r.name;
    EXPECT_EQ(p.pos, Peaks().pos) << r.name;
    EXPECT_EQ(p.wgt, Peaks().wgt) << r.name;
  }
  // The ends of the usable range themselves are inside.
  testing::internal::CaptureStdout();
  const Peaks p = search(a, good, 9, 192, 0.5, 5, 0);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
  EXPECT_EQ(p.ierr, 0);
}

TEST(PeakSearch, MaximaAndMinimaOfACosine) {
  const std::vector<float> a = cosine();
  const SCNHDR h = spectrum_header();
  double s, b;
  SPTLIN(h, s, b);
  struct Row {
    std::int32_t mode;
    double first;   // point of the first extremum in the range
    int count;
  };
  // Points 20..190: maxima at 31.3 .. 171.3, minima at 21.3 .. 181.3.
  const Row rows[] = {{0, PEAK0 + 20, 8}, {1, PEAK0 + 10, 9}, {2, 0, 0}, {-1, 0, 0}};
  for (const Row& r : rows) {
    const Peaks p = search(a, h, 20, 190, 0.5, ROOM, r.mode);
    ASSERT_EQ(p.ierr, 0);
    ASSERT_EQ(p.npk, r.count) << "mode " << r.mode;
    std::vector<double> where(p.pos.begin(), p.pos.begin() + p.npk);
    std::sort(where.begin(), where.end());
    for (int k = 0; k < r.count; ++k) {
      EXPECT_NEAR(XTOIND(where[static_cast<std::size_t>(k)], s, b), r.first + 20 * k, 2e-3)
          << "mode " << r.mode << " extremum " << k;
    }
    // Every weight is |second derivative| per wavenumber squared: about
    // (2 pi / 20)^2 / S^2 for this cosine.
    const double w = std::pow(2 * std::numbers::pi / 20, 2) / (s * s);
    for (int k = 0; k < r.count; ++k) EXPECT_NEAR(p.wgt[static_cast<std::size_t>(k)], w, 1e-3 * w);
  }
}

TEST(PeakSearch, PositionWithinTheBisectionBracket) {
  const std::vector<float> a = swelling_cosine();
  for (float h : {1.0f, 0.25f}) {
    std::array<double, ROOM> pos{};
    std::array<float, ROOM> wgt{};
    std::int32_t npk = -1;
    PKSRCH(a, 15, 185, h, ROOM, 0, pos, wgt, npk);
    ASSERT_GT(npk, 5);
    for (std::int32_t k = 0; k < npk; ++k) {
      const double q = pos[static_cast<std::size_t>(k)];
      // The sign change of the slope lies within h/1024 around Q.
      EXPECT_GE(ITPR(a, q - h / 2048.0, 1), 0.0f) << h << " " << q;
      EXPECT_LT(ITPR(a, q + h / 2048.0, 1), 0.0f) << h << " " << q;
      EXPECT_EQ(wgt[static_cast<std::size_t>(k)], std::fabs(ITPR(a, q, 2))) << h << " " << q;
    }
  }
}

TEST(PeakSearch, StrongestKeptInDescendingOrder) {
  const std::vector<float> a = swelling_cosine();
  const SCNHDR h = spectrum_header();
  const Peaks all = search(a, h, 10, 190, 1.0, ROOM, 0);
  ASSERT_EQ(all.ierr, 0);
  ASSERT_EQ(all.npk, 9);   // maxima at 11.3 .. 171.3
  for (int k = 1; k < all.npk; ++k) {
    EXPECT_GT(all.wgt[static_cast<std::size_t>(k - 1)], all.wgt[static_cast<std::size_t>(k)]) << k;
  }
  // The strongest is the maximum where the swell is largest.
  double best = PEAK0;
  for (int k = 1; k < 9; ++k) {
    if (swell(PEAK0 + 20 * k) > swell(best)) best = PEAK0 + 20 * k;
  }
  double s, b;
  SPTLIN(h, s, b);
  EXPECT_NEAR(XTOIND(all.pos[0], s, b), best, 0.5);
  // Any smaller list is the head of the full one.
  for (std::int32_t maxpk : {1, 2, 3, 5, 8}) {
    const Peaks p = search(a, h, 10, 190, 1.0, maxpk, 0);
    ASSERT_EQ(p.npk, maxpk);
    for (int k = 0; k < maxpk; ++k) {
      EXPECT_EQ(p.pos[static_cast<std::size_t>(k)], all.pos[static_cast<std::size_t>(k)]) << maxpk;
      EXPECT_EQ(p.wgt[static_cast<std::size_t>(k)], all.wgt[static_cast<std::size_t>(k)]) << maxpk;
    }
    EXPECT_EQ(p.pos[static_cast<std::size_t>(maxpk)], -7.0) << "entries past NPK untouched";
  }
}

TEST(PeakSearch, EqualWeightDoesNotReplaceAKeptPeak) {
  // Four maxima of the very same weight (11.3, 31.3, 51.3, 71.3) and room for
  // two: the two found first stay.
  const std::vector<float> a = cosine();
  const SCNHDR h = spectrum_header();
  double s, b;
  SPTLIN(h, s, b);
  const Peaks p = search(a, h, 10, 80, 1.0, 2, 0);
  ASSERT_EQ(p.npk, 2);
  std::array<double, 2> at{XTOIND(p.pos[0], s, b), XTOIND(p.pos[1], s, b)};
  std::sort(at.begin(), at.end());
  EXPECT_NEAR(at[0], PEAK0, 2e-3);
  EXPECT_NEAR(at[1], PEAK0 + 20, 2e-3);
  EXPECT_EQ(p.wgt[0], p.wgt[1]);
}

TEST(PeakSearch, RangeOrderAndDefaultStep) {
  const std::vector<float> a = swelling_cosine();
  const SCNHDR h = spectrum_header();
  double s, b;
  SPTLIN(h, s, b);
  // One wavenumber unit is 2 points here.
  const Peaks unit = search(a, h, 12, 188, 1.0, ROOM, 0);
  ASSERT_EQ(unit.ierr, 0);
  ASSERT_GT(unit.npk, 3);
  struct Row {
    const char* name;
    double plo, phi, step;
  };
  const Row rows[] = {
      {"range given high to low", 188, 12, 1.0},
      {"step 0", 12, 188, 0.0},
      {"step -5", 12, 188, -5.0},
      {"step not a number", 12, 188, NAN_D},
  };
  for (const Row& r : rows) {
    const Peaks p = search(a, h, r.plo, r.phi, r.step, ROOM, 0);
    EXPECT_EQ(p.ierr, 0) << r.name;
    EXPECT_EQ(p.npk, unit.npk) << r.name;
    EXPECT_EQ(p.pos, unit.pos) << r.name;
    EXPECT_EQ(p.wgt, unit.wgt) << r.name;
  }
}

TEST(PeakSearch, RoomForNoPeaks) {
  const std::vector<float> a = cosine();
  const SCNHDR h = spectrum_header();
  for (std::int32_t maxpk : {0, -3}) {
    const Peaks p = search(a, h, 10, 190, 1.0, maxpk, 0);
    EXPECT_EQ(p.ierr, 0);
    EXPECT_EQ(p.npk, 0);
    EXPECT_EQ(p.pos, Peaks().pos);
    EXPECT_EQ(p.wgt, Peaks().wgt);
  }
  // No peak in the range: NPK 0, the lists keep what they held.
  const std::vector<float> ramp = [] {
    std::vector<float> r(SLEN);
    for (std::size_t i = 0; i < r.size(); ++i) r[i] = static_cast<float>(i) * 0.25f;
    return r;
  }();
  const Peaks none = search(ramp, h, 10, 190, 1.0, 5, 0);
  EXPECT_EQ(none.ierr, 0);
  EXPECT_EQ(none.npk, 0);
  EXPECT_EQ(none.pos, Peaks().pos);
}

TEST(PeakSearch, NeverMoreEntriesThanTheListsHold) {
  const std::vector<float> a = swelling_cosine();
  const SCNHDR h = spectrum_header();
  const Peaks all = search(a, h, 10, 190, 1.0, ROOM, 0);
  // MAXPK 9 with room for 3 positions and 4 weights: the 3 strongest.
  std::array<double, 3> pos{};
  std::array<float, 4> wgt{};
  wgt.fill(-1.0f);
  std::int32_t npk = -1, ierr = -1;
  double s, b;
  SPTLIN(h, s, b);
  SPTPKS(a, h, INDTOX(10, s, b), INDTOX(190, s, b), 1.0, 9, 0, pos, wgt, npk, ierr);
  EXPECT_EQ(ierr, 0);
  ASSERT_EQ(npk, 3);
  for (int k = 0; k < 3; ++k) {
    EXPECT_EQ(pos[static_cast<std::size_t>(k)], all.pos[static_cast<std::size_t>(k)]);
    EXPECT_EQ(wgt[static_cast<std::size_t>(k)], all.wgt[static_cast<std::size_t>(k)]);
  }
  EXPECT_EQ(wgt[3], -1.0f);
}

TEST(PeakSearch, StepsThatCannotReachTheEndFindNothing) {
  const std::vector<float> a = cosine();
  const float inf = std::numeric_limits<float>::infinity();
  for (float step : {0.0f, -1.0f, std::numeric_limits<float>::quiet_NaN(), inf, -inf}) {
    std::array<double, 4> pos{};
    std::array<float, 4> wgt{};
    std::int32_t npk = -1;
    PKSRCH(a, 20, 180, step, 4, 0, pos, wgt, npk);
    EXPECT_EQ(npk, 0) << step;
  }
  // A step lost in the rounding of the position ends the search.
  std::array<double, 4> pos{};
  std::array<float, 4> wgt{};
  std::int32_t npk = -1;
  PKSRCH(a, 100000000, 100000100, 1e-12f, 4, 0, pos, wgt, npk);
  EXPECT_EQ(npk, 0);
  // A spectrum axis without bin width: the index step is infinite.
  SCNHDR flat = spectrum_header();
  hw(flat, QQSSLP) = 0;
  double s1, s2;
  SPTRNG(flat, s1, s2);
  Peaks p;
  SPTPKS(a, flat, s1, s2, 0.0, 4, 0, p.pos, p.wgt, p.npk, p.ierr);
  EXPECT_EQ(p.ierr, 0);
  EXPECT_EQ(p.npk, 0);
}

}  // namespace
