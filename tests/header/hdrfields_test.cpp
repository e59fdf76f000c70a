// hdrfields_test.cpp - header copies and merge, texts, begin date and time,
// instrument fields, stored coefficients, axes and resolutions.
#include <gtest/gtest.h>

#include <array>
#include <climits>
#include <cmath>
#include <limits>
#include <string>

#include "scanlib/scanfile/hdrfields.h"

namespace scanlib {
namespace {

// A header whose every word holds a distinct value, so that a change to a
// word that should have been left alone shows.
SCNHDR patterned() {
  SCNHDR h{};
  // Word numbers run from 1 to HDR_WORDS, so word 5 holds 1005 and every word differs from its
  // neighbours; later checks rely on 1000 + w being the untouched value.
  for (int w = 1; w <= HDR_WORDS; ++w) hw(h, w) = 1000 + w;
  return h;
}

// ---- Copies and merge -------------------------------------------------------

TEST(HeaderCopy, CopiesAllWordsAndClearsToBlankTextsAndZeros) {
  const SCNHDR src = patterned();
  SCNHDR dst{};
  CPYHDR(src, dst);
  EXPECT_EQ(dst, src);

  CLRHDR(dst);
  // After a clear, words 1 to 64 hold 32, the blank character code, and every later word holds
  // zero.
  for (int w = 1; w <= HDR_WORDS; ++w) EXPECT_EQ(hw(dst, w), w <= 64 ? 32 : 0) << "word " << w;
}

TEST(AddHdr, KeepsEarliestBeginAndLatestEndAndSumsCounts) {
  // Each stamp is a begin day and millisecond and an end day and millisecond; the rows show the
  // day decides first, so day 9 at 900 ms begins before day 10 at 500 ms.
  struct Stamp { std::int32_t bdy, bms, edy, ems; };
  struct Row { const char* what; Stamp src, dst, want; };
  const Row rows[] = {
      {"source begins 1 ms earlier", {10, 499, 10, 900}, {10, 500, 10, 900}, {10, 499, 10, 900}},
      {"source begins a day earlier with a later time", {9, 900, 10, 900}, {10, 500, 10, 900}, {9, 900, 10, 900}},
      {"source ends 1 ms later", {10, 500, 10, 901}, {10, 500, 10, 900}, {10, 500, 10, 901}},
      {"source ends a day later with an earlier time", {10, 500, 11, 0}, {10, 500, 10, 900}, {10, 500, 11, 0}},
      {"identical stamps", {10, 500, 10, 900}, {10, 500, 10, 900}, {10, 500, 10, 900}},
      {"source inside destination", {10, 600, 10, 800}, {10, 500, 10, 900}, {10, 500, 10, 900}},
      {"source spans destination", {9, 0, 12, 0}, {10, 500, 10, 900}, {9, 0, 12, 0}},
      {"source begins later on the same day", {10, 501, 10, 900}, {10, 500, 10, 900}, {10, 500, 10, 900}},
  };
  for (const Row& r : rows) {
    SCNHDR src = patterned();
    SCNHDR dst = patterned();
    hw(src, QQIBDY) = r.src.bdy; hw(src, QQIBMS) = r.src.bms;
    hw(src, QQIEDY) = r.src.edy; hw(src, QQIEMS) = r.src.ems;
    hw(dst, QQIBDY) = r.dst.bdy; hw(dst, QQIBMS) = r.dst.bms;
    hw(dst, QQIEDY) = r.dst.edy; hw(dst, QQIEMS) = r.dst.ems;
    hw(src, QQIDUR) = 7;  hw(dst, QQIDUR) = 5;
    hw(src, QQADDS) = 3;  hw(dst, QQADDS) = 4;
    // The expected header starts from the destination, so any word ADDHDR changes beyond the four
    // stamps, the duration and the add count fails the comparison.
    SCNHDR want = dst;
    hw(want, QQIBDY) = r.want.bdy; hw(want, QQIBMS) = r.want.bms;
    hw(want, QQIEDY) = r.want.edy; hw(want, QQIEMS) = r.want.ems;
    // The sums of the two headers: duration 7 + 5 and add count 3 + 4.
    hw(want, QQIDUR) = 12;
    hw(want, QQADDS) = 7;
    ADDHDR(src, dst);
    EXPECT_EQ(dst, want) << r.what;
  }
}

TEST(AddHdr, SumsWrapInThirtyTwoBitsAndOneArrayMayBeBoth) {
  SCNHDR src{};
  SCNHDR dst{};
  hw(src, QQIDUR) = INT_MAX; hw(dst, QQIDUR) = 1;
  hw(src, QQADDS) = INT_MIN; hw(dst, QQADDS) = -1;
  ADDHDR(src, dst);
  // INT_MAX + 1 wraps to INT_MIN, and INT_MIN + (-1) wraps to INT_MAX.
  EXPECT_EQ(hw(dst, QQIDUR), INT_MIN);
  EXPECT_EQ(hw(dst, QQADDS), INT_MAX);

  SCNHDR h = patterned();
  SCNHDR want = h;
  hw(want, QQIDUR) = 2 * hw(h, QQIDUR);
  hw(want, QQADDS) = 2 * hw(h, QQADDS);
  // Source and destination are the same array, so each sum doubles its word: the duration becomes
  // 2 * (1000 + QQIDUR), and the stamps compare equal to themselves and stay put.
  ADDHDR(h, h);
  EXPECT_EQ(h, want);
}

// ---- Texts ------------------------------------------------------------------

TEST(HeaderText, SetCutsOrPadsToThirtyTwoAndGetCutsOrPadsToTheTarget) {
  const std::string forty = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789abcd";
  struct Row { std::string set; std::size_t len; std::string want; };
  const Row rows[] = {
      {forty, 40, forty.substr(0, 32) + std::string(8, ' ')},
      {forty, 32, forty.substr(0, 32)},
      {forty, 10, forty.substr(0, 10)},
      {"SUN", 5, "SUN  "},
      {"SUN", 40, "SUN" + std::string(37, ' ')},
      {"", 4, "    "},
  };
  for (const Row& r : rows) {
    SCNHDR h = patterned();
    std::string src(r.len, '?');
    std::string rmk(r.len, '?');
    // Each area is written and then the other one is set to different text, so a getter that read
    // the wrong area, or a setter that spilled into it, would show.
    SETRMK(h, r.set);
    SETSRC(h, "OTHER TEXT");
    GETRMK(h, rmk);
    EXPECT_EQ(rmk, r.want) << "remark of \"" << r.set << "\" into " << r.len;
    SETSRC(h, r.set);
    SETRMK(h, "OTHER TEXT");
    GETSRC(h, src);
    EXPECT_EQ(src, r.want) << "source of \"" << r.set << "\" into " << r.len;
    // Nothing beyond the two text areas is touched.
    for (int w = QQSYSV; w <= HDR_WORDS; ++w) ASSERT_EQ(hw(h, w), 1000 + w);
  }
}

TEST(HeaderText, CharacterCodesAreZeroTo255AndOnlyTheLowByteIsRead) {
  SCNHDR h{};
  SETSRC(h, std::string("\xE9\x7F\x01", 3));
  // The byte 0xE9 is stored as 233, not as a negative value, and the unused fourth word is padded
  // with the blank code 32.
  EXPECT_EQ(hw(h, QQDSRC), 233);
  EXPECT_EQ(hw(h, QQDSRC + 1), 127);
  EXPECT_EQ(hw(h, QQDSRC + 2), 1);
  EXPECT_EQ(hw(h, QQDSRC + 3), 32);

  // Words may hold anything in memory: 300 reads as code 44 (","), -1 as 255.
  hw(h, QQRMRK) = 300;
  hw(h, QQRMRK + 1) = -1;
  // 'A' + 256 * 7 has 'A' as its low byte, so the bits above it are dropped when read.
  hw(h, QQRMRK + 2) = 'A' + 256 * 7;
  std::string rmk(3, '?');
  GETRMK(h, rmk);
  EXPECT_EQ(rmk, std::string("," "\xFF" "A"));
}

TEST(HeaderText, BeginDateAndTimeTextsAreCutOrPadded) {
  SCNHDR h = patterned();
  // 3723004 ms is 3600000 + 120000 + 3004, that is 1 h, 2 min and 3.004 s.
  hw(h, QQIBDY) = 731401;   // 5 July 2003
  hw(h, QQIBMS) = 3723004;  // 01:02:03.004
  struct Row { bool date; std::size_t len; std::string want; };
  const Row rows[] = {
      {true, 8, "07/05/03"},
      {true, 6, "07/05/"},
      {true, 11, "07/05/03   "},
      {false, 12, "01:02:03.004"},
      {false, 5, "01:02"},
      {false, 14, "01:02:03.004  "},
  };
  for (const Row& r : rows) {
    std::string text(r.len, '?');
    if (r.date) IBDSTR(h, text); else IBTSTR(h, text);
    EXPECT_EQ(text, r.want);
  }
}

// ---- Instrument fields ------------------------------------------------------

TEST(AdcLsb, StepIsRangeOverTwoToTheBits) {
  struct Row { std::int32_t range_uv, bits; float want; };
  const Row rows[] = {
      {10000000, 16, 10.0f / 65536.0f},
      {20000000, 0, 20.0f},
      {1000000, -2, 4.0f},
      {10000000, 200, 0.0f},   // a power beyond the single-real range
      {0, 16, 0.0f},
  };
  for (const Row& r : rows) {
    SCNHDR h{};
    hw(h, QQADRG) = r.range_uv;
    hw(h, QQADBT) = r.bits;
    float v = -1.0f;
    ADCLSB(h, v);
    EXPECT_FLOAT_EQ(v, r.want) << r.range_uv << " uV, " << r.bits << " bits";
  }
}

TEST(IfgSid, CentreIsCountedOnBothSides) {
  struct Row { std::int32_t len, cen, left, right; };
  const Row rows[] = {
      {100, 49, 50, 51}, {0, 49, 0, 0}, {1, 0, 1, 1}, {4096, 2047, 2048, 2049},
      {INT_MIN, INT_MAX, INT_MIN, 1},  // damaged header: wraps, never overflows
  };
  for (const Row& r : rows) {
    SCNHDR h{};
    hw(h, QQILEN) = r.len;
    hw(h, QQICEN) = r.cen;
    std::int32_t left = -7;
    std::int32_t right = -7;
    IFGSID(h, left, right);
    EXPECT_EQ(left, r.left) << r.len << "/" << r.cen;
    EXPECT_EQ(right, r.right) << r.len << "/" << r.cen;
  }
}

// ---- Stored coefficients ----------------------------------------------------

TEST(Coefficients, MantissaKeepsThirtyOneBitsAndComesBackExactly) {
  struct Row { double coef; std::int32_t m, e; };
  const Row rows[] = {
      {1.0, 1 << 30, -30},
      {-1.0, -(1 << 30), -30},
      {0.0, 0, 0},
      {3.0, 3 << 29, -29},
      {0.5, 1 << 30, -31},
      {std::ldexp(INT_MAX, 40), INT_MAX, 40},
      {std::ldexp(1.0, -1074), 1 << 30, -1104},  // smallest subnormal
  };
  for (const Row& r : rows) {
    SCNHDR h = patterned();
    // The first and last coefficients carry the row's value, the middle three carry 1.0, so the
    // test checks both the first pair and the last pair and that QQSCOR is set.
    const std::array<double, 5> in = {r.coef, 1.0, 1.0, 1.0, r.coef};
    SETCOF(h, in);
    EXPECT_EQ(hw(h, QQCFA0), r.m) << r.coef;
    EXPECT_EQ(hw(h, QQCFA1), r.e) << r.coef;
    EXPECT_EQ(hw(h, QQCFE0), r.m) << r.coef;
    EXPECT_EQ(hw(h, QQCFE1), r.e) << r.coef;
    EXPECT_EQ(hw(h, QQSCOR), 1);
    std::array<double, 5> out{};
    GETCOF(h, out);
    // Exact equality: every row's value is a mantissa of at most 31 bits times a power of two, so
    // nothing is lost in the round trip.
    EXPECT_EQ(out, in) << r.coef;
  }
}

TEST(Coefficients, MantissaIsTruncatedTowardZeroAndNonFiniteValuesStaySafe) {
  SCNHDR h{};
  const double third = 1.0 / 3.0;
  const std::array<double, 5> in = {third, -third, std::numeric_limits<double>::infinity(),
                                    std::numeric_limits<double>::quiet_NaN(), 1e300};
  SETCOF(h, in);
  std::array<double, 5> out{};
  GETCOF(h, out);
  // 1/3 = 0.0101...b: 31 bits of it, truncated, lie just below in magnitude.
  EXPECT_EQ(hw(h, QQCFA1), -32);
  EXPECT_EQ(hw(h, QQCFA0), 1431655765);   // floor(2**32 / 3)
  EXPECT_EQ(hw(h, QQCFB0), -1431655765);
  EXPECT_LT(out[0], third);
  EXPECT_GT(out[0], third * (1.0 - std::ldexp(1.0, -30)));
  // Truncation toward zero gives mantissas of equal magnitude and opposite sign, so the negative
  // third reads back as the exact negation.
  EXPECT_EQ(out[1], -out[0]);
  EXPECT_EQ(hw(h, QQCFC0), INT_MAX);      // an infinity: the largest mantissa
  EXPECT_GT(out[2], 1e300);
  EXPECT_EQ(hw(h, QQCFD0), 0);            // a not-a-number: zero mantissa
  EXPECT_EQ(out[3], 0.0);
  // 1e300 needs an exponent far above 31, and the pair still carries it to within nine decimal
  // places.
  EXPECT_NEAR(out[4] / 1e300, 1.0, 1e-9);

  // 0.7 * 2**31 = 1503238553.6: toward zero, neither rounded nor floored.
  const std::array<double, 5> seven = {0.7, -0.7, 0.0, 0.0, 0.0};
  SETCOF(h, seven);
  EXPECT_EQ(hw(h, QQCFA0), 1503238553);
  EXPECT_EQ(hw(h, QQCFB0), -1503238553);
  // Flooring -0.7 * 2**31 would give -1503238554; truncation gives -1503238553 and keeps the
  // exponent -31 of the positive case.
  EXPECT_EQ(hw(h, QQCFB1), -31);
}

TEST(Coefficients, GetReadsThePairsWhateverTheStoredFlag) {
  SCNHDR h{};
  // With the stored flag cleared, GETCOF still builds every value as mantissa * 2**exponent: 3 *
  // 2**-1 = 1.5, -5 * 2**2 = -20, and 0 * 2**77 = 0.
  hw(h, QQSCOR) = 0;
  hw(h, QQCFA0) = 3;  hw(h, QQCFA1) = -1;
  hw(h, QQCFB0) = -5; hw(h, QQCFB1) = 2;
  hw(h, QQCFC0) = 1;  hw(h, QQCFC1) = 0;
  hw(h, QQCFD0) = 0;  hw(h, QQCFD1) = 77;
  hw(h, QQCFE0) = 1;  hw(h, QQCFE1) = -1074;
  std::array<double, 5> out{};
  GETCOF(h, out);
  const std::array<double, 5> want = {1.5, -20.0, 1.0, 0.0, std::ldexp(1.0, -1074)};
  EXPECT_EQ(out, want);
}

// ---- Axes -------------------------------------------------------------------

SCNHDR spectrum(std::int32_t ssun, std::int32_t stsz, std::int32_t ssmp, std::int32_t sslp,
                std::int32_t soff, std::int32_t slen) {
  // Only the six axis words are set; all other words stay zero.
  SCNHDR h{};
  hw(h, QQSSUN) = ssun;
  hw(h, QQSTSZ) = stsz;
  hw(h, QQSSMP) = ssmp;
  hw(h, QQSSLP) = sslp;
  hw(h, QQSOFF) = soff;
  hw(h, QQSLEN) = slen;
  return h;
}

TEST(SpectrumAxis, BinWidthStepOffsetLineAndUsableRange) {
  struct Row { SCNHDR h; double ds, s, b0, b, s1, s2; };
  // In the first row, step 100 times SSLP 1 gives slope 100; offset 100 * 100 gives 10000 at point
  // 1; the line's intercept is 10000 - 100 = 9900. The usable range runs from point 9 (9 * 100 +
  // 9900 = 10800) to point SLEN - 8 (992 * 100 + 9900 = 109100).
  const Row rows[] = {
      {.h = spectrum(0, 2000, 50000, 1, 100, 1000), .ds = 100.0, .s = 100.0, .b0 = 10000.0, .b = 9900.0,
       .s1 = 10800.0, .s2 = 109100.0},
      {.h = spectrum(1, 2000, 50000, 2, 100, 17), .ds = 100.0, .s = 200.0, .b0 = 10000.0, .b = 9800.0,
       .s1 = 11600.0, .s2 = 11600.0},
      {.h = spectrum(2, 2000, 50000, 1, 100, 1000), .ds = 10000.0, .s = 10000.0, .b0 = 1e6, .b = 990000.0,
       .s1 = 1080000.0, .s2 = 10910000.0},
      {.h = spectrum(0, 2000, 50000, -1, 100, 17), .ds = 100.0, .s = -100.0, .b0 = 10000.0, .b = 10100.0,
       .s1 = 9200.0, .s2 = 9200.0},
      // No axis: a zero product, and a sample-unit code outside 0..2.
      {.h = spectrum(0, 0, 50000, 1, 100, 1000), .ds = 0.0, .s = 0.0, .b0 = 0.0, .b = 0.0, .s1 = 0.0,
       .s2 = 0.0},
      {.h = spectrum(0, 2000, 0, 1, 100, 1000), .ds = 0.0, .s = 0.0, .b0 = 0.0, .b = 0.0, .s1 = 0.0,
       .s2 = 0.0},
      {.h = spectrum(3, 2000, 50000, 1, 100, 1000), .ds = 0.0, .s = 0.0, .b0 = 0.0, .b = 0.0, .s1 = 0.0,
       .s2 = 0.0},
      {.h = spectrum(-1, 2000, 50000, 1, 100, 1000), .ds = 0.0, .s = 0.0, .b0 = 0.0, .b = 0.0, .s1 = 0.0,
       .s2 = 0.0},
  };
  for (const Row& r : rows) {
    const std::string at = "SSUN " + std::to_string(hw(r.h, QQSSUN)) + " SSLP " +
                           std::to_string(hw(r.h, QQSSLP)) + " STSZ " + std::to_string(hw(r.h, QQSTSZ));
    double ds = -1, s = -1, b0 = -1, s2_ = -1, b = -1, s1 = -1, s2 = -1;
    SPTSTP(r.h, ds);
    SPTSLP(r.h, s);
    SPTOFF(r.h, b0);
    SPTLIN(r.h, s2_, b);
    SPTRNG(r.h, s1, s2);
    EXPECT_DOUBLE_EQ(ds, r.ds) << at;
    EXPECT_DOUBLE_EQ(s, r.s) << at;
    EXPECT_DOUBLE_EQ(s2_, r.s) << at;
    EXPECT_DOUBLE_EQ(b0, r.b0) << at;
    EXPECT_DOUBLE_EQ(b, r.b) << at;
    EXPECT_DOUBLE_EQ(s1, r.s1) << at;
    EXPECT_DOUBLE_EQ(s2, r.s2) << at;
  }
}

TEST(SpectrumAxis, PointNineIsTheStartOfTheUsableRange) {
  const SCNHDR h = spectrum(0, 2000, 50000, 1, 100, 1000);
  double s, b, s1, s2;
  SPTLIN(h, s, b);
  SPTRNG(h, s1, s2);
  // Exact equality: the ends of the range map back to the whole indices 9 and 992 with no
  // rounding.
  EXPECT_EQ(XTOIND(s1, s, b), 9.0);
  EXPECT_EQ(XTOIND(s2, s, b), 992.0);
  EXPECT_EQ(INDTOX(9.0, s, b), s1);
  EXPECT_EQ(INDTOX(992.0, s, b), s2);
  EXPECT_EQ(XTOIN2(s1, s, b), 9.0);
  EXPECT_EQ(INDTX2(992.0, s, b), s2);
  // A range length far beyond the integers still gives a finite end.
  SCNHDR big = h;
  hw(big, QQSLEN) = INT_MIN;
  SPTRNG(big, s1, s2);
  // The length is taken as a double before point 9 is taken away, so INT_MIN - 8 does not wrap;
  // the expected form regroups the same value as (INT_MIN - 9) * 100 + 10000.
  EXPECT_DOUBLE_EQ(s2, (static_cast<double>(INT_MIN) - 9.0) * 100.0 + 10000.0);
}

TEST(IndexAndValue, ConversionsFollowTheGivenOrderOfOperations) {
  // (X - B) / A, not X / A - B / A: the two differ in the last bit here.
  const double a = 0.1, b = 0.7, x = 1.0;
  EXPECT_EQ(XTOIND(x, a, b), (x - b) / a);
  EXPECT_NE((x - b) / a, x / a - b / a);
  EXPECT_EQ(XTOIN2(x, a, b), XTOIND(x, a, b));
  EXPECT_EQ(INDTOX(3.0, a, b), 3.0 * a + b);
  EXPECT_EQ(INDTX2(3.0, a, b), INDTOX(3.0, a, b));
  EXPECT_TRUE(std::isinf(XTOIND(1.0, 0.0, 0.0)));  // a zero step does not stop
}

SCNHDR interferogram(std::int32_t isun, std::int32_t ismp, std::int32_t islp, std::int32_t ioff,
                     std::int32_t resl, std::int32_t apod) {
  SCNHDR h{};
  hw(h, QQISUN) = isun;
  hw(h, QQISMP) = ismp;
  hw(h, QQISLP) = islp;
  hw(h, QQIOFF) = ioff;
  hw(h, QQRESL) = resl;
  hw(h, QQAPOD) = apod;
  return h;
}

TEST(InterferogramAxis, IntervalStepOffsetLineAndResolution) {
  struct Row { SCNHDR h; double d, dx, x0, b, r; };
  const Row rows[] = {
      {.h = interferogram(0, 2000000000, 1, 0, 10, 0), .d = 0.2, .dx = 0.2, .x0 = 0.0, .b = -0.2, .r = 0.5},
      {.h = interferogram(1, 50000, 2, -100, 4096, 0), .d = 5e-6, .dx = 1e-5, .x0 = -5e-4, .b = -5.1e-4,
       .r = 1.0 / (4096 * 1e-5)},
      {.h = interferogram(2, 50000, 1, 10, 1000, 0), .d = 5e-8, .dx = 5e-8, .x0 = 5e-7, .b = 4.5e-7,
       .r = 1.0 / 5e-5},
      // no resolution length
      {.h = interferogram(0, 50000, 1, 10, 0, 0), .d = 5e-6, .dx = 5e-6, .x0 = 5e-5, .b = 4.5e-5, .r = 0.0},
      // unknown unit code
      {.h = interferogram(5, 50000, 1, 10, 1000, 0), .d = 0.0, .dx = 0.0, .x0 = 0.0, .b = 0.0, .r = 0.0},
  };
  for (const Row& r : rows) {
    const std::string at = "ISUN " + std::to_string(hw(r.h, QQISUN)) + " ISLP " +
                           std::to_string(hw(r.h, QQISLP)) + " RESL " + std::to_string(hw(r.h, QQRESL));
    double d = -1, dx = -1, x0 = -1, a = -1, b = -1, res = -1;
    IFGSMP(r.h, d);
    IFGSLP(r.h, dx);
    IFGOFF(r.h, x0);
    IFGLIN(r.h, a, b);
    IFGRES(r.h, res);
    EXPECT_DOUBLE_EQ(d, r.d) << at;
    EXPECT_DOUBLE_EQ(dx, r.dx) << at;
    EXPECT_DOUBLE_EQ(a, r.dx) << at;
    EXPECT_DOUBLE_EQ(x0, r.x0) << at;
    EXPECT_DOUBLE_EQ(b, r.b) << at;
    EXPECT_DOUBLE_EQ(res, r.r) << at;
    // The line puts point 1 at the offset for every row, the zeroed unknown-unit row included.
    EXPECT_DOUBLE_EQ(INDTOX(1.0, a, b), x0) << at;
  }
}

TEST(ApdRes, FactorOfTheApodizationCodeTimesTheNominalResolution) {
  struct Row { std::int32_t apod; double want; };
  const Row rows[] = {
      {0, 1.207f * 0.5}, {1, 1.737f * 0.5}, {2, 2.127f * 0.5},
      {3, 2.443f * 0.5}, {4, 2.717f * 0.5}, {5, 2.961f * 0.5},
      {6, 0.0}, {-1, 0.0}, {255, 0.0},   // codes outside the table
  };
  for (const Row& r : rows) {
    const SCNHDR h = interferogram(0, 2000000000, 1, 0, 10, r.apod);  // nominal 0.5
    double res = -1;
    APDRES(h, res);
    EXPECT_EQ(res, r.want) << "code " << r.apod;
  }
  double res = -1;
  APDRES(interferogram(0, 2000000000, 1, 0, 10, 1), res);
  EXPECT_NEAR(res, 0.8685, 1e-7);
  // A zero resolution length gives zero nominal resolution, so even a known code yields zero.
  APDRES(interferogram(0, 2000000000, 1, 0, 0, 1), res);
  EXPECT_EQ(res, 0.0);
}

}  // namespace
}  // namespace scanlib
