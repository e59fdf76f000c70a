// wavecorr_test.cpp - the wavenumber correction model, its inversion and its
// failure stop, the calibration-factor file as the fit writes it and the
// programs read it, and the black-body radiance functions.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <limits>
#include <string>

#include "scanlib/dialog/textio.h"
#include "scanlib/spectral/wavecorr.h"
#include "support/child.h"
#include "support/scanfixture.h"
#include "support/scratch.h"

namespace {

using namespace scanlib;
using Coef = std::array<double, 5>;

constexpr Coef IDENTITY{1, 0, 0, 0, 0};
// A correction of the size the calibration fit produces.
constexpr Coef TYPICAL{1.0000035, 0.75, -2.0e3, 1.5e-12, 0.0};
// Every term in use, C5 included.
constexpr Coef ALL_TERMS{0.9999, 1.5, 40.0, 1e-9, 1e-16};

// The model written term by term, the way it is stated.
double model(const Coef& c, double x) {
  return c[0] * x + c[1] / x + c[2] / (x * x * x) + c[3] * x * x * x + c[4] * x * x * x * x * x;
}

TEST(WavenumberModel, PolynomialAndSlopeMatchTheModel) {
  struct Row {
    Coef c;
    double x;
  };
  const Row rows[] = {
      {IDENTITY, 1234.5}, {TYPICAL, 700.0},  {TYPICAL, 3200.25},
      {ALL_TERMS, 950.0}, {ALL_TERMS, 15.0}, {{2, 0, 0, 0, 0}, -40.0},
  };
  for (const Row& r : rows) {
    const double want = model(r.c, r.x);
    EXPECT_NEAR(WVPOLY(r.c, r.x), want, 1e-13 * std::fabs(want)) << r.x;
    // The slope against a central difference of the model (error ~ h^2).
    const double h = 1e-3 * std::fabs(r.x);
    const double diff = (model(r.c, r.x + h) - model(r.c, r.x - h)) / (2 * h);
    EXPECT_NEAR(WVDRV(r.c, r.x), diff, 1e-6 * std::fabs(diff) + 1e-12) << r.x;
  }
  EXPECT_EQ(WVPOLY(IDENTITY, 777.125), 777.125);
  EXPECT_EQ(WVDRV(IDENTITY, 777.125), 1.0);
}

TEST(WavenumberModel, ZeroWavenumberGivesNonFiniteValuesWithoutStopping) {
  EXPECT_FALSE(std::isfinite(WVPOLY(TYPICAL, 0.0)));
  EXPECT_FALSE(std::isfinite(WVDRV(TYPICAL, 0.0)));
}

TEST(TrueWavenumber, InvertsTheModel) {
  struct Row {
    Coef c;
    double y;
  };
  const Row rows[] = {
      {IDENTITY, 1.0},      {IDENTITY, 2345.678},   {{1, 0, 0, 1e-10, 0}, 1000.0},
      {TYPICAL, 500.0},     {TYPICAL, 4000.0},      {ALL_TERMS, 1200.0},
      {{0.5, 0, 0, 0, 0}, 300.0},
  };
  for (const Row& r : rows) {
    const double x = TRUWV(r.c, r.y);
    EXPECT_NEAR(WVPOLY(r.c, x), r.y, 1e-10 * r.y) << r.y;
  }
  // The identity returns Y itself after one step.
  for (double y : {0.001, 1.0, 999.5, 1e7}) EXPECT_EQ(TRUWV(IDENTITY, y), y);
}

TEST(TrueWavenumber, CubicCorrectionToTenDigits) {
  // X + 1e-10 X^3 = 1000 has the root 999.900029991...; solved here by
  // bisection, independently of Newton's method.
  double lo = 900, hi = 1000;
  for (int k = 0; k < 200; ++k) {
    const double m = (lo + hi) / 2;
    (m + 1e-10 * m * m * m < 1000 ? lo : hi) = m;
  }
  const Coef c{1, 0, 0, 1e-10, 0};
  EXPECT_NEAR(TRUWV(c, 1000.0), lo, 1e-10 * lo);
  EXPECT_NEAR(TRUWVD(c, 1000.0), 1.0 / (1.0 + 3e-10 * lo * lo), 1e-15);
  EXPECT_EQ(TRUWVD(IDENTITY, 640.0), 1.0);
}

TEST(TrueWavenumber, AllZeroCoefficientsGiveNotANumberSilently) {
  const Coef zero{0, 0, 0, 0, 0};
  testing::internal::CaptureStdout();
  const double x = TRUWV(zero, 1000.0);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
  EXPECT_TRUE(std::isnan(x));
}

TEST(TrueWavenumber, FailureStopsTheProgram) {
  struct Row {
    const char* name;
    Coef c;
    double y;
  };
  const Row rows[] = {
      {"zero wavenumber", IDENTITY, 0.0},
      {"negative start never passes", IDENTITY, -500.0},
      {"C1 = 0 and Y = 0", {0, 0, 0, 0, 0}, 0.0},
      {"inverse through TRUWVD", TYPICAL, -1.0},
  };
  for (const Row& r : rows) {
    const bool through_d = std::string(r.name).find("TRUWVD") != std::string::npos;
    const auto run = child::run_body("", [&] {
      const double x = through_d ? TRUWVD(r.c, r.y) : TRUWV(r.c, r.y);
      write_list(CONSOLE_OUT, {x});
    });
    EXPECT_EQ(run.status, 0) << r.name;
    EXPECT_EQ(run.out, " #TRUWV  01> - FAILURE TO CONVERGE\r\n#ERROR") << r.name;
  }
}

// The file as the calibration fit writes it (four single reals on one free-
// format line), or as an operator typed it, read the way the two readers do:
// one free-format list of four values from the identity, or of five values
// from zeros.
TEST(CalibrationFactorFile, ReadersTakeTheLeadingNumbers) {
  struct Row {
    const char* name;
    std::string text;
    Coef four;   // C1..C5 after a reader of four values starting at the identity
    Coef five;   // after a reader of five values starting at zeros
  };
  const Row rows[] = {
      {"fit output", " 1.00000 0.00000 0.00000 0.00000\r\n", {1, 0, 0, 0, 0}, {1, 0, 0, 0, 0}},
      {"seven numbers", "2 3 4 5 6 7 8\n", {2, 3, 4, 5, 0}, {2, 3, 4, 5, 6}},
      {"over several lines with commas", "2,\n3\n\n4 , 5\n6\n", {2, 3, 4, 5, 0}, {2, 3, 4, 5, 6}},
      {"two values", "1.5 -2.5\n", {1.5, -2.5, 0, 0, 0}, {1.5, -2.5, 0, 0, 0}},
      {"stops at a word", "1.25 0.5 end 7\n", {1.25, 0.5, 0, 0, 0}, {1.25, 0.5, 0, 0, 0}},
      {"empty file", "", {1, 0, 0, 0, 0}, {0, 0, 0, 0, 0}},
  };
  for (const Row& r : rows) {
    scratch::Dir dir;
    const std::string path = dir.file("calib.fac");
    scanfix::write_file(path, std::vector<std::uint8_t>(r.text.begin(), r.text.end()));

    Coef c = IDENTITY;
    ASSERT_EQ(open_unit(1, path, FileKind::Text, false), 0);
    read_list_status(1, {c[0], c[1], c[2], c[3]});
    close_unit(1);
    EXPECT_EQ(c, r.four) << r.name;

    Coef z{};
    ASSERT_EQ(open_unit(1, path, FileKind::Text, false), 0);
    read_list_status(1, {z[0], z[1], z[2], z[3], z[4]});
    close_unit(1);
    EXPECT_EQ(z, r.five) << r.name;
  }
}

TEST(CalibrationFactorFile, FitOutputRoundTripsToSixDigits) {
  scratch::Dir dir;
  const std::string path = dir.file("calib.fac");
  const std::array<float, 4> fit{1.0000035f, 0.7512345f, -2012.3456f, 1.4987654e-12f};
  ASSERT_EQ(open_unit(2, path, FileKind::Text, true), 0);
  write_list(2, {fit[0], fit[1], fit[2], fit[3]});
  close_unit(2);
  Coef c = IDENTITY;
  ASSERT_EQ(open_unit(1, path, FileKind::Text, false), 0);
  EXPECT_EQ(read_list_status(1, {c[0], c[1], c[2], c[3]}), 0);
  close_unit(1);
  for (int k = 0; k < 4; ++k) EXPECT_NEAR(c[k], fit[k], 5e-6 * std::fabs(fit[k])) << k;
  EXPECT_EQ(c[4], 0.0);
}

// Reference radiances with the same single-real constants and the same
// single-real x, but exp(x) - 1 taken by the library's expm1.
double planck_ref(double v, float t) {
  const float x = static_cast<float>(1.438786f * v / t);
  return 1.191062e-12f * v * v * v / std::expm1(static_cast<double>(x));
}
double photon_ref(double v, float t) {
  const float x = static_cast<float>(1.438786f * v / t);
  return 5.9958489e10f * v * v / std::expm1(static_cast<double>(x));
}

TEST(Radiance, ValuesOnBothSidesOfTheSeriesThreshold) {
  EXPECT_NEAR(PLANCK(1000.0, 300.0f), 9.92389e-06, 1e-10);
  // Around x = 0.03 (at T = 1000 K, V = 20.851 cm^-1) and far from it.
  struct Row {
    double v;
    float t;
  };
  const Row rows[] = {{1000, 300},   {20.80, 1000}, {20.85, 1000}, {20.86, 1000},
                      {20.90, 1000}, {0.5, 5000},   {2500, 6000},  {1.0, 50}};
  for (const Row& r : rows) {
    const double p = planck_ref(r.v, r.t), q = photon_ref(r.v, r.t);
    EXPECT_NEAR(PLANCK(r.v, r.t), p, 1e-7 * p) << r.v << " " << r.t;
    EXPECT_NEAR(PLNKPH(r.v, r.t), q, 1e-7 * q) << r.v << " " << r.t;
  }
}

TEST(Radiance, ZeroOrNotANumberTemperatureGivesZero) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  for (float t : {0.0f, -0.0f, nan}) {
    EXPECT_EQ(PLANCK(1000.0, t), 0.0f);
    EXPECT_EQ(PLNKPH(1000.0, t), 0.0f);
  }
}

}  // namespace
