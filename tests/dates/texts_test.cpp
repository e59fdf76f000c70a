// texts_test.cpp - the date text mm/dd/yy, the time text hh:mm:ss.mmm and the
// pseudo-random numbers.

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>

#include "scanlib/dialog/dates.h"

namespace {

using scanlib::DATTXT;
using scanlib::RNDNUM;
using scanlib::TIMTXT;
using scanlib::YMDTDN;

std::int32_t dayn(int y, int m, int d) {
  std::int32_t n = 0;
  YMDTDN(y, m, d, n);
  return n;
}

TEST(DatesDateText, MonthDayAndTwoDigitYear) {
  struct Row {
    std::int32_t dayn;
    const char* text;
  };
  const Row rows[] = {
      {dayn(2003, 7, 5), "07/05/03"}, {dayn(2002, 3, 27), "03/27/02"},
      {dayn(2000, 1, 1), "01/01/00"}, {dayn(1999, 12, 31), "12/31/99"},
      {1, "01/01/01"},                {dayn(9999, 12, 31), "12/31/99"},
      // Years before year 1 leave a negative remainder, too wide for its field.
      {0, "12/31/**"},                {dayn(-105, 6, 9), "06/09/**"},
  };
  for (const Row& r : rows) {
    std::array<char, 12> text;
    text.fill('x');
    DATTXT(text, r.dayn);
    EXPECT_EQ(std::string(text.data(), 12), std::string(r.text) + "xxxx") << r.dayn;
  }
}

TEST(DatesTimeText, HoursMinutesSecondsMilliseconds) {
  struct Row {
    std::int32_t ims;
    const char* text;
  };
  const Row rows[] = {
      {3723004, "01:02:03.004"},   {0, "00:00:00.000"},
      {86399999, "23:59:59.999"},  {50709000, "14:05:09.000"},
      {99 * 3600000, "99:00:00.000"},
      // 100 hours or more, and negative times, do not fit their fields.
      {100 * 3600000, "**:00:00.000"}, {-1, "00:00:00.***"},
      {-3723004, "**:**:**.***"},
  };
  for (const Row& r : rows) {
    std::array<char, 14> text;
    text.fill('x');
    TIMTXT(text, r.ims);
    EXPECT_EQ(std::string(text.data(), 14), std::string(r.text) + "xx") << r.ims;
  }
}

TEST(DatesDateText, ShortTextGetsOnlyWhatItHolds) {
  std::array<char, 5> date;
  DATTXT(date, dayn(2003, 7, 5));
  EXPECT_EQ(std::string(date.data(), 5), "07/05");
  std::array<char, 3> time;
  TIMTXT(time, 3723004);
  EXPECT_EQ(std::string(time.data(), 3), "01:");
}

// The multiplicative inverse of an odd number modulo 2^32 (Newton's method).
std::uint32_t inverse_mod_2_32(std::uint32_t a) {
  std::uint32_t x = a;
  for (int i = 0; i < 5; ++i) x *= 2u - a * x;
  return x;
}

TEST(DatesRandomNumbers, SequenceAndRange) {
  struct Row {
    std::int32_t seed_in, seed_out;
    float value;
  };
  // The seed that steps to 2^32 - 1 gives the largest number, still below 1.
  const auto top_seed =
      static_cast<std::int32_t>((0xFFFFFFFFu - 1u) * inverse_mod_2_32(69069u));
  const Row rows[] = {
      {0, 1, 0.0f},
      {1, 69070, 269.0f / 16777216.0f},
      {-1, -69068, static_cast<float>(0xFFFEF234u >> 8) / 16777216.0f},
      {top_seed, -1, 16777215.0f / 16777216.0f},
  };
  for (const Row& r : rows) {
    std::int32_t seed = r.seed_in;
    const float v = RNDNUM(seed);
    EXPECT_EQ(seed, r.seed_out) << r.seed_in;
    EXPECT_EQ(v, r.value) << r.seed_in;
    EXPECT_LT(v, 1.0f);
  }
  // Consecutive calls carry the sequence in the caller's seed only.
  std::int32_t seed = 0;
  RNDNUM(seed);
  EXPECT_EQ(RNDNUM(seed), 269.0f / 16777216.0f);
  EXPECT_EQ(seed, 69070);
}

}  // namespace
