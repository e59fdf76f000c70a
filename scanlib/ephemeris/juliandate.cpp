// juliandate.cpp - Julian dates of calendar dates and back, universal and
// dynamical time, and the reduction of angles.
//
// Every integer part the method takes is a truncation toward zero through
// the suite's one conversion helper, kept as a double. The one exception is
// the day count of whole years in CALJD, which takes the floor: truncating
// 365.25 y toward zero would put every date before year 0 one day late.

#include <cmath>

#include "scanlib/ephemeris/ephconst.h"
#include "scanlib/ephemeris/ephemeris.h"
#include "scanlib/kernels/convert.h"

namespace scanlib {

using eph::single;

namespace {

double int_part(double x) { return static_cast<double>(trunc_i4(x)); }

// Delta T in hours from the calendar year of the date converted.
double delta_t_hours(double year) {
  const double t = (year - 1900.0) / 100.0;
  return (0.41 + 1.2053 * t + 0.4992 * t * t) / 60.0;
}

// Days in month M of year Y as the calendar of JDCAL counts them: the
// Julian leap rule up to 1582, the Gregorian one after it. (The Julian rule
// alone would give a 29th February to 1900 and 2100, and a borrow across
// 1 March would then land a day late.)
double month_length(double y, double m) {
  const int im = trunc_i4(m);
  if (im == 4 || im == 6 || im == 9 || im == 11) return 30.0;
  if (im != 2) return 31.0;
  const double r4 = std::fmod(y, 4.0), r100 = std::fmod(y, 100.0), r400 = std::fmod(y, 400.0);
  bool leap = r4 == 0.0;
  if (y > 1582.0) leap = r400 == 0.0 || (r4 == 0.0 && r100 != 0.0);
  return leap ? 29.0 : 28.0;
}

}  // namespace

void ANGRED(double& a) {
  const double x = std::fabs(a);
  const double r = x - static_cast<double>(trunc_i4(x / eph::TWOPI)) * eph::TWOPI;
  a = a < 0.0 ? -r : r;
}

void CALJD(double y, double m, double d, double h, double& jd) {
  const double dd = d + h / 24.0;
  double yy = y, mm = m;
  if (m == 1.0 || m == 2.0) {
    yy = y - 1.0;
    mm = m + 12.0;
  }
  jd = std::floor(365.25 * yy) + int_part(30.6001 * (mm + 1.0)) + dd + 1720994.5;
  // The Gregorian calendar from 1582 October 15 on; the test takes the year
  // and month as given.
  if (y + m / 100.0 + dd / 10000.0 >= single(1582.1015)) {
    const double a = int_part(yy / 100.0);
    jd = jd + 2.0 - a + int_part(a * 0.25);
  }
}

void JDCAL(double jd, double& y, double& m, double& d, double& h) {
  const double z = jd + 0.5;
  const double zi = int_part(z);
  const double f = std::fmod(z, 1.0);
  double a = zi;
  if (zi >= 2299161.0) {
    const double alpha = int_part((zi - 1867216.25) / 36524.25);
    a = zi + 1.0 + alpha - int_part(alpha * 0.25);
  }
  const double b = a + 1524.0;
  const double g = int_part((b - single(122.1)) / 365.25);
  const double dy = int_part(365.25 * g);
  const double e = int_part((b - dy) / single(30.6001));
  const double day = b - dy - int_part(single(30.6001) * e) + f;
  d = int_part(day);
  h = 24.0 * std::fmod(day, 1.0);
  m = e >= 13.5 ? e - 13.0 : e - 1.0;
  y = m <= 2.5 ? g - 4715.0 : g - 4716.0;
}

void UTTOTD(double jd, double& jde) {
  double y = 0, m = 0, d = 0, h = 0;
  JDCAL(jd, y, m, d, h);
  h = h + delta_t_hours(y);
  if (h >= 24.0) {
    h = h - 24.0;
    d = d + 1.0;
    if (d > month_length(y, m)) {
      d = 1.0;
      m = m + 1.0;
      if (m > 12.0) {
        m = 1.0;
        y = y + 1.0;
      }
    }
  }
  CALJD(y, m, d, h, jde);
}

void TDTOUT(double jde, double& jd, double& jd0) {
  double y = 0, m = 0, d = 0, h = 0;
  JDCAL(jde, y, m, d, h);
  h = h - delta_t_hours(y);
  if (h < 0.0) {
    h = h + 24.0;
    d = d - 1.0;
    if (d <= 0.0) {
      m = m - 1.0;
      if (m < 1.0) {
        m = 12.0;
        y = y - 1.0;
      }
      d = month_length(y, m);
    }
  }
  CALJD(y, m, d, h, jd);
  jd0 = std::fmod(jd, 1.0) >= 0.5 ? int_part(jd) + 0.5 : int_part(jd) - 0.5;
}

}  // namespace scanlib
