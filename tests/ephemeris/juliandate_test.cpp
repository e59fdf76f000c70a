// juliandate_test.cpp - Julian dates of calendar dates and back in both
// calendars, the two time scales and the reduction of angles.

#include <gtest/gtest.h>

#include <cmath>

#include "scanlib/ephemeris/ephemeris.h"

namespace {

using scanlib::ANGRED;
using scanlib::CALJD;
using scanlib::JDCAL;
using scanlib::TDTOUT;
using scanlib::UTTOTD;

struct DateRow {
  double y, m, d;  // d with its fraction of a day
  double jd;
};

// Published Julian dates, Julian calendar before 1582 October 15 and
// Gregorian from then on, years counted astronomically (0, -1, ...).
const DateRow kDates[] = {
    {1957, 10, 4.81, 2436116.31}, {2000, 1, 1.5, 2451545.0},    {1999, 1, 1.0, 2451179.5},
    {1987, 1, 27.0, 2446822.5},   {1987, 6, 19.5, 2446966.0},   {1988, 1, 27.0, 2447187.5},
    {1988, 6, 19.5, 2447332.0},   {1900, 1, 1.0, 2415020.5},    {1600, 1, 1.0, 2305447.5},
    {1600, 12, 31.0, 2305812.5},  {837, 4, 10.3, 2026871.8},    {333, 1, 27.5, 1842713.0},
    {1582, 10, 15.0, 2299160.5},  {1582, 10, 4.0, 2299159.5},   {2000, 2, 29.0, 2451603.5},
    // Years before year 1: the whole years count down to the floor.
    {-123, 12, 31.0, 1676496.5},  {-122, 1, 1.0, 1676497.5},    {-1000, 7, 12.5, 1356001.0},
    {-1000, 2, 29.0, 1355866.5},  {-1001, 8, 17.9, 1355671.4},  {-584, 5, 28.63, 1507900.13},
    {-4712, 1, 1.5, 0.0},         {-1, 3, 1.0, 1720751.5},      {-2, 12, 31.5, 1720692.0},
    // 1 January of year 1 in the Gregorian calendar, day number 1 of the suite.
    {1, 1, 3.0, 1721425.5},
};

TEST(EphJulianDate, OfCalendarDates) {
  for (const DateRow& r : kDates) {
    const double day = std::floor(r.d);
    double jd = 0;
    CALJD(r.y, r.m, day, (r.d - day) * 24.0, jd);
    EXPECT_NEAR(jd, r.jd, 1e-6) << r.y << "-" << r.m << "-" << r.d;
  }
}

TEST(EphJulianDate, BackToCalendarDates) {
  for (const DateRow& r : kDates) {
    double y = 0, m = 0, d = 0, h = 0;
    JDCAL(r.jd, y, m, d, h);
    EXPECT_EQ(y, r.y) << r.jd;
    EXPECT_EQ(m, r.m) << r.jd;
    EXPECT_EQ(d, std::floor(r.d)) << r.jd;
    EXPECT_NEAR(h, (r.d - std::floor(r.d)) * 24.0, 1e-5) << r.jd;
  }
}

TEST(EphJulianDate, CalendarSwitch) {
  struct Row {
    double d, h, jd;
  };
  // The Gregorian correction starts at 1582 October 14.404296875, the
  // single-precision threshold: 9 h is before it, 10 h after it.
  const Row rows[] = {
      {14, 9, 2299169.875},
      {14, 10, 2299159.5 + 10.0 / 24.0},
      {15, 0, 2299160.5},
      {4, 23.5, 2299159.5 + 23.5 / 24.0},
  };
  for (const Row& r : rows) {
    double jd = 0;
    CALJD(1582, 10, r.d, r.h, jd);
    EXPECT_NEAR(jd, r.jd, 1e-7) << r.d << " " << r.h;
  }
  // JDCAL switches at the Julian day 2299161.
  double y = 0, m = 0, d = 0, h = 0;
  JDCAL(2299160.4, y, m, d, h);
  EXPECT_EQ(m * 100 + d, 1004);
  EXPECT_NEAR(h, 21.6, 1e-6);
  JDCAL(2299160.5, y, m, d, h);
  EXPECT_EQ(m * 100 + d, 1015);
}

// Delta T of the method, in days, for year Y.
double delta_t_days(double y) {
  const double t = (y - 1900.0) / 100.0;
  return (0.41 + 1.2053 * t + 0.4992 * t * t) / 60.0 / 24.0;
}

TEST(EphTimeScales, UniversalAndDynamicalTimeUndoEachOther) {
  for (double jd = 2100000.25; jd < 2600000.0; jd += 1777.37) {
    double jde = 0, back = 0, jd0 = 0;
    double y = 0, m = 0, d = 0, h = 0;
    JDCAL(jd, y, m, d, h);
    UTTOTD(jd, jde);
    EXPECT_NEAR(jde - jd, delta_t_days(y), 1e-8) << jd;
    TDTOUT(jde, back, jd0);
    EXPECT_NEAR(back, jd, 1e-8) << jd;
    EXPECT_LE(jd0, back);
    EXPECT_GT(jd0 + 1.0, back);
    EXPECT_EQ(std::fmod(jd0, 1.0), 0.5);
  }
}

TEST(EphTimeScales, BorrowAcrossTheFirstOfMarch) {
  // A few seconds of dynamical time after 0 h on 1 March lie on the last
  // day of February in universal time, whatever that day's number is.
  const double years[] = {1900, 2100, 2200, 2000, 2001, 1600, 1500};
  for (double y : years) {
    double jde = 0, jd = 0, jd0 = 0;
    CALJD(y, 3, 1, 0.001, jde);
    TDTOUT(jde, jd, jd0);
    EXPECT_NEAR(jd, jde - delta_t_days(y), 1e-8) << y;
    double jdm = 0;
    CALJD(y, 3, 1, 0, jdm);
    EXPECT_EQ(jd0, jdm - 1.0) << y;
  }
  // Carrying the other way across the end of February.
  const double carry_years[] = {1900, 2000, 2001};
  for (double y : carry_years) {
    double jd = 0, jde = 0;
    CALJD(y, 3, 1, -0.001, jd);
    UTTOTD(jd, jde);
    EXPECT_NEAR(jde, jd + delta_t_days(y), 1e-8) << y;
  }
}

TEST(EphTimeScales, PrecedingMidnight) {
  struct Row {
    double jd, jd0;
  };
  const Row rows[] = {{2451545.0, 2451544.5}, {2451544.5, 2451544.5}, {2451544.49, 2451543.5},
                      {2451545.99, 2451545.5}};
  for (const Row& r : rows) {
    double jde = 0, jd = 0, jd0 = 0;
    UTTOTD(r.jd, jde);
    TDTOUT(jde, jd, jd0);
    EXPECT_EQ(jd0, r.jd0) << r.jd;
  }
}

TEST(EphAngles, ReductionKeepsTheSign) {
  const double twopi = 6.283185307179586;
  struct Row {
    double a, reduced;
  };
  const Row rows[] = {
      {-7.0, -7.0 + twopi}, {7.0, 7.0 - twopi}, {0.0, 0.0},           {1.0, 1.0},
      {-1.0, -1.0},         {13.0, 13.0 - 2 * twopi}, {-20.0, -20.0 + 3 * twopi}, {twopi, 0.0},
  };
  for (const Row& r : rows) {
    double a = r.a;
    ANGRED(a);
    EXPECT_NEAR(a, r.reduced, 1e-12) << r.a;
    EXPECT_LT(std::fabs(a), twopi);
    if (a != 0.0) {
      EXPECT_EQ(std::signbit(a), std::signbit(r.a)) << r.a;
    }
  }
}

}  // namespace
