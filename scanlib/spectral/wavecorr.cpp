// wavecorr.cpp - the wavenumber correction model, its inversion by Newton's
// method, and the black-body radiance functions.
#include "scanlib/spectral/wavecorr.h"

#include <cmath>

#include "scanlib/dialog/dialog.h"

namespace scanlib {

namespace {

// Radiation constants, kept as the single reals they have always been.
constexpr float RAD_C2 = 1.438786f;         // second radiation constant, cm K
constexpr float RAD_C1 = 1.191062e-12f;     // first constant for spectral radiance, W cm^2 / sr
constexpr float TWICE_LIGHT = 5.9958489e10f;  // 2c, cm/s
// Below this value of c2*V/T, exp(x) - 1 loses digits to cancellation and
// the series is used instead.
constexpr float SERIES_BELOW = 0.03f;

constexpr int NEWTON_STEPS = 10;
constexpr double NEWTON_TOL = 1e-10;

// exp(x) - 1 over x, by its series, for the small x where the difference
// itself would cancel.
double expm1_over_x(double x) { return 1.0 + (x / 2.0) * (1.0 + (x / 3.0) * (1.0 + x / 4.0)); }

}  // namespace

double WVPOLY(std::span<const double, 5> cf, double x) {
  const double s = x * x;
  return x * ((((cf[2] / s + cf[1]) / s) + cf[0]) + s * (cf[4] * s + cf[3]));
}

double WVDRV(std::span<const double, 5> cf, double x) {
  const double s = x * x;
  return (cf[0] - (3.0 * cf[2] / s + cf[1]) / s) + s * (3.0 * cf[3] + 5.0 * cf[4] * s);
}

double TRUWV(std::span<const double, 5> cf, double y) {
  double x = y / cf[0];
  for (int step = 0; step < NEWTON_STEPS; ++step) {
    // A start or step that lands on 0 (or on a not-a-number) cannot go on:
    // the model divides by X.
    if (!(x < 0.0 || x > 0.0)) break;
    const double r = y - WVPOLY(cf, x);
    const double d = WVDRV(cf, x);
    x = x + r / d;
    // The bound carries the sign of X, so a negative X never converges; a
    // not-a-number ends the iteration as converged (it has nowhere to go).
    if (!(std::fabs(r) > NEWTON_TOL * x)) return x;
  }
  ERRSTP(1, "TRUWV  01> - FAILURE TO CONVERGE");
  // ERRSTP ends the process; this is never reached.
  return x;
}

double TRUWVD(std::span<const double, 5> cf, double y) { return 1.0 / WVDRV(cf, TRUWV(cf, y)); }

float PLANCK(double v, float t) {
  if (!(t < 0.0f || t > 0.0f)) return 0.0f;
  const float x = static_cast<float>(static_cast<double>(RAD_C2) * v / static_cast<double>(t));
  double r;
  if (x > SERIES_BELOW) {
    r = static_cast<double>(RAD_C1) * (v * v * v) / (std::exp(static_cast<double>(x)) - 1.0);
  } else {
    r = static_cast<double>(RAD_C1) * (v * v) / expm1_over_x(x) *
        (static_cast<double>(t) / static_cast<double>(RAD_C2));
  }
  return static_cast<float>(r);
}

float PLNKPH(double v, float t) {
  if (!(t < 0.0f || t > 0.0f)) return 0.0f;
  const float x = static_cast<float>(static_cast<double>(RAD_C2) * v / static_cast<double>(t));
  double r;
  if (x > SERIES_BELOW) {
    r = static_cast<double>(TWICE_LIGHT) * (v * v) / (std::exp(static_cast<double>(x)) - 1.0);
  } else {
    r = static_cast<double>(TWICE_LIGHT) * v / expm1_over_x(x) *
        (static_cast<double>(t) / static_cast<double>(RAD_C2));
  }
  return static_cast<float>(r);
}

}  // namespace scanlib
