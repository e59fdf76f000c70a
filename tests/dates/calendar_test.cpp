// calendar_test.cpp - day numbers, days of year, months and weekdays checked
// against a calendar kept independently in the test (one day at a time), and
// the times of day.

#include <gtest/gtest.h>

#include <cstdint>

#include "scanlib/dialog/dates.h"

namespace {

using scanlib::DNTOYD;
using scanlib::DNTYMD;
using scanlib::DYTOMD;
using scanlib::HMSTMS;
using scanlib::MDTODY;
using scanlib::MSTHMS;
using scanlib::WDAYDN;
using scanlib::WDAYYD;
using scanlib::WDYYMD;
using scanlib::YDTODN;
using scanlib::YMDTDN;

// The independent calendar: the proleptic Gregorian leap rule, where the
// year before 1 is -1 and a negative year Y is leap when Y + 1 is.
bool leap(int y) {
  const int a = y < 0 ? y + 1 : y;
  return a % 400 == 0 || (a % 4 == 0 && a % 100 != 0);
}
int month_length(int y, int m) {
  static const int len[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return m == 2 && leap(y) ? 29 : len[m - 1];
}

struct Walk {
  int year, month, day, doy, wday;
};

void check_day(std::int32_t n, const Walk& w) {
  std::int32_t dn = 0, y = 0, m = 0, d = 0, doy = 0, wd = 0;
  YMDTDN(w.year, w.month, w.day, dn);
  ASSERT_EQ(dn, n) << w.year << "-" << w.month << "-" << w.day;
  DNTYMD(n, y, m, d);
  ASSERT_EQ(y, w.year) << n;
  ASSERT_EQ(m, w.month) << n;
  ASSERT_EQ(d, w.day) << n;
  DNTOYD(n, y, doy);
  ASSERT_EQ(y, w.year) << n;
  ASSERT_EQ(doy, w.doy) << n;
  YDTODN(w.year, w.doy, dn);
  ASSERT_EQ(dn, n) << n;
  MDTODY(w.year, w.month, w.day, doy);
  ASSERT_EQ(doy, w.doy) << n;
  DYTOMD(w.doy, w.year, m, d);
  ASSERT_EQ(m, w.month) << n;
  ASSERT_EQ(d, w.day) << n;
  WDAYDN(n, wd);
  ASSERT_EQ(wd, w.wday) << n;
  WDAYYD(w.year, w.doy, wd);
  ASSERT_EQ(wd, w.wday) << n;
  WDYYMD(w.year, w.month, w.day, wd);
  ASSERT_EQ(wd, w.wday) << n;
}

TEST(DatesCalendar, EveryDateOfYears1To9999MatchesIndependentCalendar) {
  Walk w{1, 1, 1, 1, 2};  // day 1 is a Monday
  std::int32_t n = 1;
  while (w.year <= 9999) {
    check_day(n, w);
    if (HasFatalFailure()) return;
    ++n;
    w.wday = w.wday % 7 + 1;
    ++w.doy;
    if (++w.day > month_length(w.year, w.month)) {
      w.day = 1;
      if (++w.month > 12) {
        w.month = 1;
        w.doy = 1;
        ++w.year;
      }
    }
  }
  EXPECT_EQ(n, 3652060);  // 31 December 9999 is day 3652059
}

TEST(DatesCalendar, DaysBeforeYear1MatchIndependentCalendar) {
  // Walk backwards from day 0, 31 December of year -1, over 2500 years,
  // which crosses negative leap and centurial years of both kinds.
  Walk w{-1, 12, 31, 366, 1};  // day 0 is a Sunday
  std::int32_t n = 0;
  while (w.year >= -2500) {
    check_day(n, w);
    if (HasFatalFailure()) return;
    --n;
    w.wday = (w.wday + 5) % 7 + 1;
    --w.doy;
    if (--w.day < 1) {
      if (--w.month < 1) {
        w.month = 12;
        --w.year;
        w.doy = leap(w.year) ? 366 : 365;
      }
      w.day = month_length(w.year, w.month);
    }
  }
}

TEST(DatesCalendar, NegativeDayNumbersRoundTrip) {
  // Far back, in steps that touch every remainder of the 400-year cycle.
  for (std::int64_t n = -1; n >= -800000000; n -= 9973) {
    std::int32_t y = 0, m = 0, d = 0, back = 0;
    DNTYMD(static_cast<std::int32_t>(n), y, m, d);
    YMDTDN(y, m, d, back);
    ASSERT_EQ(back, n);
    ASSERT_NE(y, 0);
  }
}

TEST(DatesCalendar, PinnedDates) {
  struct Row {
    int year, month, day;
    std::int32_t dayn;
  };
  const Row rows[] = {
      {1, 1, 1, 1},           {2000, 1, 1, 730120},     {-1, 12, 31, 0},
      {-1, 1, 1, -365},       {-2, 12, 31, -366},       {2002, 3, 27, 730936},
      {1900, 3, 1, 693655},   {1582, 10, 15, 577736},   {9999, 12, 31, 3652059},
      {-400, 1, 1, -146096},
  };
  for (const Row& r : rows) {
    std::int32_t dn = 0, y = 0, m = 0, d = 0;
    YMDTDN(r.year, r.month, r.day, dn);
    EXPECT_EQ(dn, r.dayn) << r.year << "-" << r.month << "-" << r.day;
    DNTYMD(r.dayn, y, m, d);
    EXPECT_EQ(y, r.year) << r.dayn;
    EXPECT_EQ(m, r.month) << r.dayn;
    EXPECT_EQ(d, r.day) << r.dayn;
  }
}

TEST(DatesCalendar, DayOfYearOfUncheckedAndBoundaryDates) {
  struct Row {
    int year, month, day, doy;
  };
  const Row rows[] = {
      {2000, 2, 29, 60}, {2000, 3, 1, 61},   {2001, 3, 1, 60},   {2000, 12, 31, 366},
      {2001, 12, 31, 365}, {1900, 12, 31, 365}, {-1, 12, 31, 366}, {-5, 3, 1, 61},
      // Dates are not checked. In a common year 29 and 30 February fall on
      // the days of 27 and 28 February, in a leap year 30 February on the
      // day of 29 February; other months count on into the next one.
      {2001, 2, 29, 58}, {2001, 2, 30, 59}, {2000, 2, 30, 60},   {2001, 4, 31, 121},
  };
  for (const Row& r : rows) {
    std::int32_t doy = 0;
    MDTODY(r.year, r.month, r.day, doy);
    EXPECT_EQ(doy, r.doy) << r.year << "-" << r.month << "-" << r.day;
  }
}

TEST(DatesCalendar, MonthAndDayOfDayOfYear) {
  struct Row {
    int doy, year, month, day;
  };
  const Row rows[] = {
      {60, 2000, 2, 29}, {60, 1900, 3, 1}, {61, 2000, 3, 1}, {59, 1900, 2, 28},
      {366, 2000, 12, 31}, {365, 2001, 12, 31}, {1, 2001, 1, 1}, {60, -1, 2, 29},
      {60, -2, 3, 1},
  };
  for (const Row& r : rows) {
    std::int32_t m = 0, d = 0;
    DYTOMD(r.doy, r.year, m, d);
    EXPECT_EQ(m, r.month) << r.doy << " " << r.year;
    EXPECT_EQ(d, r.day) << r.doy << " " << r.year;
  }
}

TEST(DatesCalendar, Weekdays) {
  struct Row {
    std::int32_t dayn, wday;
  };
  const Row rows[] = {{730120, 7}, {1, 2}, {0, 1}, {-1, 7}, {-6, 2}, {-7, 1}, {7, 1}};
  for (const Row& r : rows) {
    std::int32_t wd = 0;
    WDAYDN(r.dayn, wd);
    EXPECT_EQ(wd, r.wday) << r.dayn;
  }
}

TEST(DatesCalendar, ExtremeArgumentsGiveDefinedResults) {
  // Nothing is checked, but nothing may overflow either: these run clean
  // under the undefined-behaviour sanitizer.
  const std::int32_t big[] = {INT32_MIN, INT32_MIN + 1, -1, 0, INT32_MAX};
  for (std::int32_t a : big) {
    for (std::int32_t b : big) {
      std::int32_t o1 = 0, o2 = 0, o3 = 0, o4 = 0;
      YDTODN(a, b, o1);
      DNTOYD(a, o1, o2);
      MDTODY(a, b, a, o1);
      DYTOMD(a, b, o1, o2);
      WDAYDN(a, o1);
      EXPECT_GE(o1, 1);
      EXPECT_LE(o1, 7);
      HMSTMS(a, b, a, b, o1);
      MSTHMS(a, o1, o2, o3, o4);
    }
  }
}

TEST(DatesTimeOfDay, HoursMinutesSecondsAndMilliseconds) {
  struct Row {
    int h, m, s, ms;
    std::int32_t total;
  };
  const Row rows[] = {
      {23, 59, 59, 999, 86399999}, {0, 0, 0, 0, 0},     {1, 2, 3, 4, 3723004},
      {14, 5, 9, 0, 50709000},     {12, 0, 0, 1, 43200001},
  };
  for (const Row& r : rows) {
    std::int32_t t = 0, h = 0, m = 0, s = 0, ms = 0;
    HMSTMS(r.h, r.m, r.s, r.ms, t);
    EXPECT_EQ(t, r.total);
    MSTHMS(r.total, h, m, s, ms);
    EXPECT_EQ(h, r.h) << r.total;
    EXPECT_EQ(m, r.m) << r.total;
    EXPECT_EQ(s, r.s) << r.total;
    EXPECT_EQ(ms, r.ms) << r.total;
  }
  // Parts beyond their range simply add up.
  std::int32_t t = 0;
  HMSTMS(25, 61, 61, 1001, t);
  EXPECT_EQ(t, 25 * 3600000 + 61 * 60000 + 61 * 1000 + 1001);
}

}  // namespace
