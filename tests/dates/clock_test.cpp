// clock_test.cpp - the clock routines on a substituted clock: the creation
// stamp, the date and time texts, the elapsed seconds, one reading per call.

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>

#include "scanlib/dialog/dates.h"

namespace {

using scanlib::ClockReading;

// The substituted clock: a queue of readings, and a count of the reads.
ClockReading g_readings[2];
// Counts every read, including those after the second, so a test can check that a routine read the
// clock only once.
int g_reads = 0;

ClockReading fake_clock() {
  // The first read returns g_readings[0] and every later read returns g_readings[1].
  const ClockReading r = g_readings[g_reads < 2 ? g_reads : 1];
  ++g_reads;
  return r;
}

class DatesClockTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Keeps the source that was in place so TearDown can restore it, and later tests then see that
    // source again.
    previous_ = scanlib::set_clock_source_for_tests(fake_clock);
    at({2002, 3, 27, 14, 5, 9, 750});
  }
  void TearDown() override { scanlib::set_clock_source_for_tests(previous_); }
  // The clock shows R now, and NEXT (when given) from the second read on.
  static void at(ClockReading r) { at(r, r); }
  // Resets the read count, so the count a test checks covers only the calls made after this.
  static void at(ClockReading r, ClockReading next) {
    g_readings[0] = r;
    g_readings[1] = next;
    g_reads = 0;
  }
  scanlib::ClockSource previous_ = nullptr;
};

std::int32_t dayn(int y, int m, int d) {
  std::int32_t n = 0;
  scanlib::YMDTDN(y, m, d, n);
  return n;
}

// 14:05:09.750 gives (14 * 3600 + 5 * 60 + 9) * 1000 = 50709000; the 750 ms are dropped. 730936 is
// the day number of 2002-03-27.
TEST_F(DatesClockTest, CreationStampIsWholeSeconds) {
  std::int32_t idayn = 0, ims = 0;
  scanlib::CURDTM(idayn, ims);
  EXPECT_EQ(idayn, 730936);
  EXPECT_EQ(ims, 50709000);
}

TEST_F(DatesClockTest, CreationStampOutsideTheTwoDigitCentury) {
  struct Row {
    ClockReading r;
    std::int32_t dayn, ims;
  };
  const Row rows[] = {
      {{2000, 1, 1, 0, 0, 0, 0}, 730120, 0},
      {{2099, 12, 31, 23, 59, 59, 999}, dayn(2099, 12, 31), 86399000},
      {{1999, 12, 31, 12, 0, 0, 0}, dayn(1999, 12, 31), 43200000},
      {{2100, 2, 28, 1, 0, 0, 0}, dayn(2100, 2, 28), 3600000},
      {{1970, 1, 1, 0, 0, 1, 0}, dayn(1970, 1, 1), 1000},
  };
  for (const Row& row : rows) {
    at(row.r);
    std::int32_t idayn = 0, ims = 0;
    scanlib::CURDTM(idayn, ims);
    EXPECT_EQ(idayn, row.dayn) << row.r.year;
    EXPECT_EQ(ims, row.ims) << row.r.year;
  }
}

// Each buffer is filled with 'x' first, so any 'x' left in the result shows the bytes the routine
// left untouched. Here DATSTR writes 9 bytes, TIMSTR pads to 12 with blanks, and DTMSTR writes 19.
TEST_F(DatesClockTest, DateAndTimeTexts) {
  std::array<char, 12> date;
  date.fill('x');
  scanlib::DATSTR(date);
  EXPECT_EQ(std::string(date.data(), 12), "27-Mar-02xxx");

  std::array<char, 12> time;
  time.fill('x');
  scanlib::TIMSTR(time);
  EXPECT_EQ(std::string(time.data(), 12), "14:05:09    ");

  std::array<char, 22> both;
  both.fill('x');
  scanlib::DTMSTR(both);
  EXPECT_EQ(std::string(both.data(), 22), "27-Mar-02  14:05:09xxx");

  std::int32_t m = 0, d = 0, y = 0;
  scanlib::DATNUM(m, d, y);
  EXPECT_EQ(m, 3);
  EXPECT_EQ(d, 27);
  EXPECT_EQ(y, 2);
}

TEST_F(DatesClockTest, TwoDigitYearsAndMonthNames) {
  struct Row {
    ClockReading r;
    const char* text;
    std::int32_t yy;
  };
  const Row rows[] = {
      {{1900, 1, 1, 0, 0, 0, 0}, "01-Jan-00", 0},
      {{1999, 12, 31, 0, 0, 0, 0}, "31-Dec-99", 99},
      {{2000, 2, 29, 0, 0, 0, 0}, "29-Feb-00", 0},
      {{2099, 9, 5, 0, 0, 0, 0}, "05-Sep-99", 99},
      // Outside 1900 to 2099 the two-digit year does not fit its field.
      {{2100, 5, 1, 0, 0, 0, 0}, "01-May-**", 100},
      {{1899, 5, 1, 0, 0, 0, 0}, "01-May-**", -1},
  };
  // The same 9-byte field has to hold "**" once the year falls outside 1900 to 2099, while DATNUM
  // still returns year minus 1900 (100 or -1).
  for (const Row& row : rows) {
    at(row.r);
    std::array<char, 9> date;
    scanlib::DATSTR(date);
    EXPECT_EQ(std::string(date.data(), 9), row.text);
    std::int32_t m = 0, d = 0, y = 0;
    scanlib::DATNUM(m, d, y);
    EXPECT_EQ(y, row.yy) << row.r.year;
  }
}

TEST_F(DatesClockTest, StampAndHeadingReadTheClockOnceAtMidnight) {
  // The second read would fall on the next day: a stamp or heading that
  // read twice would pair 31 December with 00:00:00.
  const ClockReading before{2001, 12, 31, 23, 59, 59, 999};
  const ClockReading after{2002, 1, 1, 0, 0, 0, 0};

  // A count of 1 after each call shows that the stamp and the text come from one reading, and the
  // other expectations show it was the 23:59:59 reading.
  at(before, after);
  std::int32_t idayn = 0, ims = 0;
  scanlib::CURDTM(idayn, ims);
  EXPECT_EQ(g_reads, 1);
  EXPECT_EQ(idayn, dayn(2001, 12, 31));
  EXPECT_EQ(ims, 86399000);

  at(before, after);
  std::array<char, 19> text;
  scanlib::DTMSTR(text);
  EXPECT_EQ(g_reads, 1);
  EXPECT_EQ(std::string(text.data(), 19), "31-Dec-01  23:59:59");
}

TEST_F(DatesClockTest, ElapsedSecondsKeepTheMilliseconds) {
  // ELPSEC keeps the 750 ms of the reading: seconds since midnight minus the argument, so 50709.75
  // - 50709 = 0.75.
  EXPECT_EQ(scanlib::ELPSEC(0.0f), 50709.75f);
  EXPECT_EQ(scanlib::ELPSEC(50709.0f), 0.75f);
  at({2002, 3, 27, 0, 0, 0, 1});
  EXPECT_EQ(scanlib::ELPSEC(0.0f), 0.001f);
}

TEST(DatesSystemClock, ReadingIsAPlausibleLocalTime) {
  const ClockReading c = scanlib::read_local_clock();
  EXPECT_GE(c.year, 2020);
  EXPECT_GE(c.month, 1);
  EXPECT_LE(c.month, 12);
  EXPECT_GE(c.day, 1);
  EXPECT_LE(c.day, 31);
  EXPECT_LE(c.hour, 23);
  EXPECT_LE(c.minute, 59);
  // Allows 60 for a leap second; the bound on ims below likewise allows one extra second past
  // 86400000.
  EXPECT_LE(c.second, 60);
  EXPECT_GE(c.millisecond, 0);
  EXPECT_LE(c.millisecond, 999);
  std::int32_t idayn = 0, ims = 0;
  scanlib::CURDTM(idayn, ims);
  EXPECT_GE(idayn, dayn(2020, 1, 1));
  // CURDTM stamps whole seconds, so the milliseconds always come out as zero.
  EXPECT_EQ(ims % 1000, 0);
  EXPECT_LT(ims, 86400000 + 1000);
}

}  // namespace
