// numeric_test.cpp - what frngorth stores: the weighted mean and the scaled
// residuals, value by value; the alignment by point number and at the
// centres, its narrowing (by loaded scans only, never by a rejected one);
// complex and integer scans; the headers of both files; and the scans it
// refuses because their counts make no mean, their centre lies outside
// their points or they do not fit its arrays.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "frngorth/samples.h"

namespace {

using namespace fosamples;

// The factor of the residual of the second of two scans counted 1 each.
const float ROOT_HALF = static_cast<float>(std::sqrt(0.5));

// Two scans counted 1 and 1: the mean is their plain mean, the residual
// sqrt(1/2) times their difference, both exact in these single reals.
TEST(FrngorthNumeric, PlainMeanOfTwo) {
  struct Case {
    const char* what;
    const char* type;
    std::int32_t rep;
    std::int32_t len1, cen1, len2, cen2;
    std::int32_t first2, last2;   // points of scan 2 loaded
    std::int32_t first1;          // template point that meets scan 2's first
  };
  const Case cases[] = {
      {.what = "real, equal lengths", .type = "A", .rep = 0, .len1 = 40, .cen1 = 10, .len2 = 40, .cen2 = 10,
       .first2 = 1, .last2 = 40, .first1 = 1},
      {.what = "real, by number, second shorter", .type = "A", .rep = 0, .len1 = 40, .cen1 = 10, .len2 = 25,
       .cen2 = 3, .first2 = 1, .last2 = 25, .first1 = 1},
      {.what = "real, at the centres", .type = "R", .rep = 0, .len1 = 40, .cen1 = 10, .len2 = 30, .cen2 = 6,
       .first2 = 1, .last2 = 30, .first1 = 5},
      {.what = "complex, by number", .type = "A", .rep = 2, .len1 = 30, .cen1 = 10, .len2 = 20, .cen2 = 8,
       .first2 = 1, .last2 = 20, .first1 = 1},
      {.what = "complex, at the centres", .type = "R", .rep = 2, .len1 = 30, .cen1 = 10, .len2 = 30,
       .cen2 = 8, .first2 = 1, .last2 = 28, .first1 = 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::int32_t per = c.rep == 2 ? 2 : 1;
    const auto x1 = values(per * c.len1, [](int i) { return 0.375 * i - 3.0 + 1.0 / (i + 2); });
    const auto x2 = values(per * c.len2, [](int i) { return 5.0 - 0.125 * i * i / 7.0; });
    scanfix::Header h1 = ifg(c.len1, c.cen1, 1, 1), h2 = ifg(c.len2, c.cen2, 1, 2);
    word(h1, QQDREP) = word(h2, QQDREP) = c.rep;
    std::vector<std::uint8_t> file;
    add(file, h1, x1);
    add(file, h2, x2);
    const Outcome o = run(file, answers(c.type, {"1,2", "0,0"}));
    EXPECT_TRUE(console::same_bytes(shown(5) + templ("000001") + ask_scans() + OK, o.r.out));
    ASSERT_EQ(o.orth.size(), 1u);
    ASSERT_EQ(o.avg.size(), 1u);

    const std::int32_t n = c.last2 - c.first2 + 1;
    std::vector<double> mean, resid;
    for (std::int32_t v = 0; v < per * n; ++v) {
      const double a = x1[static_cast<std::size_t>(per * (c.first1 - 1) + v)];
      const double b = x2[static_cast<std::size_t>(per * (c.first2 - 1) + v)];
      mean.push_back(static_cast<float>((a + b) / 2));
      resid.push_back(static_cast<float>(static_cast<double>(ROOT_HALF) * (b - a)));
    }
    EXPECT_EQ(true_values(o.avg[0]), mean);
    EXPECT_EQ(true_values(o.orth[0]), resid);
    for (const auto* s : {&o.avg[0], &o.orth[0]}) {
      EXPECT_EQ(word(s->header, QQDREP), c.rep);
      EXPECT_EQ(word(s->header, QQDTYP), 2);
      EXPECT_EQ(word(s->header, QQILEN), n);
    }
  }
}

// The rounding the run keeps: the mean in double reals, the
// factors a = Qc/s and b = sqrt(Qm Qc/s) each rounded once to a single real
// from double-precision values, the residual rounded from a double product.
// Followed step by step here over three scans with counts that make the
// roundings show.
TEST(FrngorthNumeric, Rounding) {
  constexpr std::int32_t LEN = 200;
  const std::int32_t counts[] = {4, 5, 5};
  std::vector<std::vector<float>> x;
  std::vector<std::uint8_t> file;
  for (int k = 0; k < 3; ++k) {
    x.push_back(values(LEN, [k](int i) { return 1000.0 + std::cos(0.37 * i * (k + 1)) / 3.0; }));
    add(file, ifg(LEN, 20, counts[k], k + 1), x.back());
  }
  const Outcome o = run(file, answers("A", {"1,3", "0,0"}));
  ASSERT_EQ(o.orth.size(), 2u);
  ASSERT_EQ(o.avg.size(), 1u);
  std::vector<double> m(x[0].begin(), x[0].end());
  std::int32_t qm = counts[0];
  for (int k = 1; k < 3; ++k) {
    const std::int32_t qc = counts[k];
    const double quot = static_cast<double>(qc) / (qm + qc);
    const double a = static_cast<float>(quot);
    const double b = static_cast<float>(std::sqrt(quot * qm));
    std::vector<double> r;
    for (int i = 0; i < LEN; ++i) {
      const double d = x[static_cast<std::size_t>(k)][static_cast<std::size_t>(i)] - m[static_cast<std::size_t>(i)];
      m[static_cast<std::size_t>(i)] = m[static_cast<std::size_t>(i)] + a * d;
      r.push_back(static_cast<float>(b * d));
    }
    EXPECT_EQ(true_values(o.orth[static_cast<std::size_t>(k - 1)]), r) << k;
    qm += qc;
  }
  std::vector<double> mean;
  for (double v : m) mean.push_back(static_cast<float>(v));
  EXPECT_EQ(true_values(o.avg[0]), mean);
}

// Four scans counted 2, 1, 3 and 5 (their frames out of time order): the
// mean is the count-weighted mean; each residual is sqrt(Qm Qc / s) times
// the scan's distance from the mean of the scans before it; and the
// residuals split the weighted scatter about the final mean exactly (the
// contrasts are orthogonal).
TEST(FrngorthNumeric, WeightedMeanAndOrthogonalResiduals) {
  constexpr std::int32_t LEN = 64;
  const std::int32_t counts[] = {2, 1, 3, 5};
  const std::int32_t frames[] = {3, 1, 4, 2};
  std::vector<std::vector<float>> x;
  std::vector<std::uint8_t> file;
  for (int k = 0; k < 4; ++k) {
    x.push_back(values(LEN, [k](int i) { return std::sin(0.3 * i + k) * (1.0 + 0.5 * k) + 0.1 * k; }));
    add(file, ifg(LEN, 20, counts[k], frames[k]), x.back());
  }
  const Outcome o = run(file, answers("A", {"1,4", "0,0"}));
  ASSERT_EQ(o.orth.size(), 3u);
  ASSERT_EQ(o.avg.size(), 1u);

  const auto mean_of = [&](int upto, int i) {   // weighted mean of scans 0..upto-1
    double sw = 0, s = 0;
    for (int k = 0; k < upto; ++k) {
      sw += counts[k];
      s += counts[k] * static_cast<double>(x[static_cast<std::size_t>(k)][static_cast<std::size_t>(i)]);
    }
    return s / sw;
  };
  const auto avg = true_values(o.avg[0]);
  std::vector<std::vector<double>> r;
  for (const auto& s : o.orth) r.push_back(true_values(s));
  for (int i = 0; i < LEN; ++i) {
    SCOPED_TRACE(i);
    EXPECT_NEAR(avg[static_cast<std::size_t>(i)], mean_of(4, i), 2e-6);
    double scatter = 0, parts = 0;
    double qm = counts[0];
    for (int k = 1; k < 4; ++k) {
      const double qc = counts[k];
      const double expect = std::sqrt(qm * qc / (qm + qc)) *
                            (x[static_cast<std::size_t>(k)][static_cast<std::size_t>(i)] - mean_of(k, i));
      EXPECT_NEAR(r[static_cast<std::size_t>(k - 1)][static_cast<std::size_t>(i)], expect, 2e-6);
      parts += r[static_cast<std::size_t>(k - 1)][static_cast<std::size_t>(i)] *
               r[static_cast<std::size_t>(k - 1)][static_cast<std::size_t>(i)];
      qm += qc;
    }
    for (int k = 0; k < 4; ++k) {
      const double d = x[static_cast<std::size_t>(k)][static_cast<std::size_t>(i)] - mean_of(4, i);
      scatter += counts[k] * d * d;
    }
    EXPECT_NEAR(parts, scatter, 1e-5 * (1 + scatter));
  }

  // The mean: the template's header with the counts and durations summed,
  // the earliest begin and the latest end. Residuals: each scan's own.
  const auto& ah = o.avg[0].header;
  EXPECT_EQ(word(ah, QQSRCF), 3);
  EXPECT_EQ(word(ah, QQADDS), 11);
  EXPECT_EQ(word(ah, QQIDUR), 4000);
  EXPECT_EQ(word(ah, QQIBDY), 700001);
  EXPECT_EQ(word(ah, QQIBMS), 1000);
  EXPECT_EQ(word(ah, QQIEDY), 700004);
  EXPECT_EQ(word(ah, QQIEMS), 4500);
  for (int k = 1; k < 4; ++k) {
    const auto& rh = o.orth[static_cast<std::size_t>(k - 1)].header;
    EXPECT_EQ(word(rh, QQSRCF), frames[k]);
    EXPECT_EQ(word(rh, QQADDS), counts[k]);
    EXPECT_EQ(word(rh, QQIBDY), 700000 + frames[k]);
    EXPECT_EQ(word(rh, QQIDUR), 1000);
    EXPECT_EQ(word(rh, QQILEN), LEN);
  }
}

// The common range: by point number it is the shortest length so far, at
// the centres the fewest points before and after the centre so far; the
// mean is written over the range that all scans share. Each scan is its
// shape g (the same for all, placed at its own centre) plus its frame
// number, so the mean is g plus the mean of the frames.
TEST(FrngorthNumeric, Alignment) {
  struct Scan {
    std::int32_t len, cen, rep;
  };
  struct Case {
    const char* what;
    const char* type;
    std::vector<Scan> scans;
    std::vector<std::string> msgs;          // the console after the template's line
    std::vector<std::int32_t> orth_first;   // first point loaded of each residual scan
    std::vector<std::int32_t> orth_len;
    std::int32_t avg_first, avg_len;        // points of the template written as the mean
    double avg_offset;                      // mean of the frames folded in
  };
  const std::string FAIL2 = msgs({"UPDHDR   03> - REAL DATA NOT IN SOURCE", "LDINDX   03>",
                                  "GETINT   02>"}) + LOAD_FAIL + skipped("000002");
  const Case cases[] = {
      {.what = "by number: lengths 1000, 800, 900", .type = "A",
       .scans = {{1000, 400, 0}, {800, 400, 0}, {900, 400, 0}}, .msgs = {}, .orth_first = {1, 1},
       .orth_len = {800, 800}, .avg_first = 1, .avg_len = 800, .avg_offset = 2.0},
      {.what = "at the centres: centres 100, 90, 95", .type = "R",
       .scans = {{1000, 100, 0}, {1000, 90, 0}, {1000, 95, 0}}, .msgs = {}, .orth_first = {1, 6},
       .orth_len = {990, 990}, .avg_first = 11, .avg_len = 990, .avg_offset = 2.0},
      {.what = "by number: a scan that fails to load does not narrow", .type = "A",
       .scans = {{1000, 400, 0}, {500, 400, 1}, {800, 400, 0}}, .msgs = {FAIL2}, .orth_first = {1},
       .orth_len = {800}, .avg_first = 1, .avg_len = 800, .avg_offset = 2.0},
      {.what = "at the centres: a scan that fails to load does not narrow", .type = "R",
       .scans = {{1000, 100, 0}, {1000, 50, 1}, {1000, 100, 0}}, .msgs = {FAIL2}, .orth_first = {1},
       .orth_len = {1000}, .avg_first = 1, .avg_len = 1000, .avg_offset = 2.0},
  };
  const auto g = [](std::int64_t t) { return std::exp(-0.5 * (t / 7.0) * (t / 7.0)) * (1 - t / 40.0); };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<std::uint8_t> file;
    std::int32_t frame = 0;
    for (const Scan& s : c.scans) {
      ++frame;
      scanfix::Header h = ifg(s.len, s.cen, 1, frame);
      word(h, QQDREP) = s.rep;
      add(file, h, values(s.len, [&](int i) { return g(i - (s.cen + 1)) + frame; }));
    }
    const Outcome o = run(file, answers(c.type, {"1,3", "0,0"}));
    std::string expected = shown(5) + templ("000001");
    for (const auto& m : c.msgs) expected += m;
    EXPECT_TRUE(console::same_bytes(expected + ask_scans() + OK, o.r.out));

    ASSERT_EQ(o.orth.size(), c.orth_first.size());
    for (std::size_t k = 0; k < o.orth.size(); ++k) {
      const auto& h = o.orth[k].header;
      const Scan& s = c.scans[static_cast<std::size_t>(word(h, QQSRCF) - 1)];
      EXPECT_EQ(word(h, QQILEN), c.orth_len[k]);
      EXPECT_EQ(word(h, QQICEN), s.cen - (c.orth_first[k] - 1));
      EXPECT_EQ(word(h, QQIOFF), -s.cen + (c.orth_first[k] - 1));
    }
    ASSERT_EQ(o.avg.size(), 1u);
    const auto& ah = o.avg[0].header;
    const Scan& t = c.scans[0];
    EXPECT_EQ(word(ah, QQILEN), c.avg_len);
    EXPECT_EQ(word(ah, QQICEN), t.cen - (c.avg_first - 1));
    EXPECT_EQ(word(ah, QQIOFF), -t.cen + (c.avg_first - 1));
    const auto avg = true_values(o.avg[0]);
    ASSERT_EQ(avg.size(), static_cast<std::size_t>(c.avg_len));
    for (std::int32_t j = 0; j < c.avg_len; ++j) {
      const std::int64_t t_point = c.avg_first + j;
      EXPECT_NEAR(avg[static_cast<std::size_t>(j)], g(t_point - (t.cen + 1)) + c.avg_offset, 2e-6) << j;
    }
  }
}

// A scan rejected among kept ones leaves the common range as the kept scans
// make it: the mean and every residual are, header word for header word and
// byte for byte, those of the same run on a file without the rejected scan.
// Scans 1 and 3 hold the values 1 and 3 (counted 1 each), scan 2 the value 5
// on fewer points, refused for one reason or another; a loaded scan that is
// shorter still narrows.
TEST(FrngorthNumeric, RejectedScanLeavesTheRange) {
  struct Scan {
    std::int32_t len, cen, rep;
    std::int32_t kind = 0;    // QQDKND
    bool bad_type = false;    // a QQDTYP no loading knows
  };
  struct Case {
    const char* what;
    const char* type;
    Scan s1, s2, s3;
    std::string out;          // the console after the template's line
    std::int32_t len;         // points of the mean and of scan 3's residual
  };
  const std::string NO_COMPLEX =
      msgs({"UPDHDR   05> - COMPLEX DATA NOT IN SOURCE", "LDINDX   03>", "GETINT   02>"}) + LOAD_FAIL;
  const std::string NO_REAL =
      msgs({"UPDHDR   03> - REAL DATA NOT IN SOURCE", "LDINDX   03>", "GETINT   02>"}) + LOAD_FAIL;
  const std::string BAD_TYPE = msgs({"LDINDX   02> ILLEGAL FILE TYPE", "GETINT   02>"}) + LOAD_FAIL;
  const Case cases[] = {
      {.what = "by number: real parts only under a complex template", .type = "A",
       .s1 = {100, 50, 2}, .s2 = {50, 25, 0}, .s3 = {100, 50, 2}, .out = NO_COMPLEX, .len = 100},
      {.what = "at the centres: real parts only under a complex template", .type = "R",
       .s1 = {100, 50, 2}, .s2 = {50, 25, 0}, .s3 = {100, 50, 2}, .out = NO_COMPLEX, .len = 100},
      {.what = "at the centres: a file type no loading knows", .type = "R", .s1 = {100, 50, 0},
       .s2 = {30, 10, 0, 0, true}, .s3 = {100, 50, 0}, .out = BAD_TYPE, .len = 100},
      {.what = "by number: a spectrum", .type = "A", .s1 = {100, 50, 0}, .s2 = {50, 25, 0, 1},
       .s3 = {100, 50, 0}, .out = NOT_IFG, .len = 100},
      {.what = "by number: a shorter scan loaded after the rejected one narrows", .type = "A",
       .s1 = {100, 50, 2}, .s2 = {50, 25, 0}, .s3 = {80, 40, 2}, .out = NO_COMPLEX, .len = 80},
      {.what = "at the centres: a scan loaded after the rejected one narrows", .type = "R",
       .s1 = {100, 50, 0}, .s2 = {100, 20, 1}, .s3 = {90, 45, 0}, .out = NO_REAL, .len = 90},
  };
  const auto add_scan = [](std::vector<std::uint8_t>& file, const Scan& s, std::int32_t frame,
                           double value) {
    scanfix::Header h = ifg(s.len, s.cen, 1, frame);
    word(h, QQDKND) = s.kind;
    word(h, QQDREP) = s.rep;
    const std::size_t at = file.size();
    add(file, h, values((s.rep == 2 ? 2 : 1) * s.len, [&](int) { return value; }));
    if (s.bad_type) file[at + QQDTYP - 1] = 7;
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<std::uint8_t> three, two;
    add_scan(three, c.s1, 1, 1.0);
    add_scan(three, c.s2, 2, 5.0);
    add_scan(three, c.s3, 3, 3.0);
    add_scan(two, c.s1, 1, 1.0);
    add_scan(two, c.s3, 3, 3.0);
    const Outcome o = run(three, answers(c.type, {"1,3", "0,0"}));
    EXPECT_TRUE(console::same_bytes(
        shown(5) + templ("000001") + c.out + skipped("000002") + ask_scans() + OK, o.r.out));
    ASSERT_EQ(o.orth.size(), 1u);
    ASSERT_EQ(o.avg.size(), 1u);
    EXPECT_EQ(word(o.orth[0].header, QQSRCF), 3);
    EXPECT_EQ(word(o.orth[0].header, QQILEN), c.len);
    EXPECT_EQ(word(o.avg[0].header, QQILEN), c.len);
    EXPECT_EQ(word(o.avg[0].header, QQADDS), 2);
    const std::size_t n = static_cast<std::size_t>((c.s1.rep == 2 ? 2 : 1) * c.len);
    EXPECT_EQ(true_values(o.avg[0]), std::vector<double>(n, 2.0));
    EXPECT_EQ(true_values(o.orth[0]), std::vector<double>(n, ROOT_HALF * 2.0f));

    const Outcome without = run(two, answers(c.type, {"1,2", "0,0"}));
    EXPECT_TRUE(console::same_bytes(shown(5) + templ("000001") + ask_scans() + OK, without.r.out));
    EXPECT_TRUE(console::same_scans(without.avg, o.avg_bytes, o.r));
    EXPECT_TRUE(console::same_scans(without.orth, o.orth_bytes, o.r));
  }
}

// Integer file types: the template's type is the type of every scan
// written, with the shift that fills the width.
TEST(FrngorthNumeric, IntegerScans) {
  constexpr std::int32_t LEN = 50;
  const auto v1 = [](int i) { return 0.5 * std::cos(0.2 * i); };
  const auto v2 = [](int i) { return 0.5 * std::cos(0.2 * i) + 0.01 * i; };
  for (int type = 0; type <= 1; ++type) {
    SCOPED_TRACE(type);
    std::vector<std::uint8_t> file;
    const double unit = std::ldexp(1.0, type == 0 ? -15 : -31);
    if (type == 0) {
      std::vector<std::int16_t> a, b;
      for (int i = 1; i <= LEN; ++i) {
        a.push_back(static_cast<std::int16_t>(std::lround(v1(i) / unit)));
        b.push_back(static_cast<std::int16_t>(std::lround(v2(i) / unit)));
      }
      scanfix::append_scan(file, ifg(LEN, 10, 1, 1), a, scanfix::Order::Native);
      scanfix::append_scan(file, ifg(LEN, 10, 1, 2), b, scanfix::Order::Reverse);
    } else {
      std::vector<std::int32_t> a, b;
      for (int i = 1; i <= LEN; ++i) {
        a.push_back(static_cast<std::int32_t>(std::llround(v1(i) / unit)));
        b.push_back(static_cast<std::int32_t>(std::llround(v2(i) / unit)));
      }
      scanfix::append_scan(file, ifg(LEN, 10, 1, 1), a, scanfix::Order::Reverse);
      scanfix::append_scan(file, ifg(LEN, 10, 1, 2), b, scanfix::Order::Native);
    }
    const Outcome o = run(file, answers("A", {"1,2", "0,0"}));
    ASSERT_EQ(o.orth.size(), 1u);
    ASSERT_EQ(o.avg.size(), 1u);
    EXPECT_EQ(word(o.orth[0].header, QQDTYP), type);
    EXPECT_EQ(word(o.avg[0].header, QQDTYP), type);
    const auto avg = true_values(o.avg[0]);
    const auto res = true_values(o.orth[0]);
    // The residual's largest magnitude is 0.35: shifted to fill the width.
    EXPECT_EQ(word(o.orth[0].header, QQDSCL), -1);
    for (int i = 1; i <= LEN; ++i) {
      const double tol = type == 0 ? 8e-5 : 2e-7;
      EXPECT_NEAR(avg[static_cast<std::size_t>(i - 1)], (v1(i) + v2(i)) / 2, tol) << i;
      EXPECT_NEAR(res[static_cast<std::size_t>(i - 1)], std::sqrt(0.5) * (v2(i) - v1(i)), tol) << i;
    }
  }
}

// Scans whose counts make no mean are refused before they are loaded; so
// are, when aligning at the centres, scans whose centre is not one of their
// points, when aligning by number, later scans of no points, and scans too
// large for the arrays. None of them narrows the common range.
TEST(FrngorthNumeric, RefusedScans) {
  constexpr std::int32_t I4_MAX = std::numeric_limits<std::int32_t>::max();
  struct Scan {
    std::int32_t len, cen, adds;
  };
  struct Case {
    const char* what;
    const char* type;
    std::vector<Scan> scans;
    std::string out;                   // the console after the prompts
    std::vector<std::int32_t> orth;    // frames of the residual scans
    std::int32_t avg_frame, avg_adds, avg_len;
    double avg_value;                  // every point of the mean
    std::vector<double> orth_value;    // every point of each residual
  };
  const std::string COUNT = msgs({"FRNGORTH 13> - ILLEGAL CO-ADD COUNT"});
  const Case cases[] = {
      {.what = "counts 0 and 0: the second is refused, a later counted scan replaces the mean", .type = "A",
       .scans = {{20, 5, 0}, {20, 5, 0}, {20, 5, 2}}, .out = templ("000001") + COUNT + skipped("000002"),
       .orth = {3}, .avg_frame = 1, .avg_adds = 2, .avg_len = 20, .avg_value = 3.0, .orth_value = {0.0}},
      {.what = "a negative count, also in a template candidate", .type = "A",
       .scans = {{20, 5, -1}, {20, 5, 1}, {20, 5, -3}, {20, 5, 1}},
       .out = COUNT + skipped("000001") + templ("000002") + COUNT + skipped("000003"), .orth = {4},
       .avg_frame = 2, .avg_adds = 2, .avg_len = 20, .avg_value = 3.0, .orth_value = {ROOT_HALF * 2.0}},
      {.what = "counts whose sum leaves the four-byte range", .type = "A",
       .scans = {{20, 5, I4_MAX}, {20, 5, 1}}, .out = templ("000001") + COUNT + skipped("000002"), .orth = {},
       .avg_frame = 1, .avg_adds = I4_MAX, .avg_len = 20, .avg_value = 1.0, .orth_value = {}},
      {.what = "at the centres: centres outside the points are refused and do not narrow", .type = "R",
       .scans = {{20, -1, 1}, {20, 5, 1}, {20, 20, 1}, {20, 0, 1}, {20, 19, 1}, {20, 5, 1}},
       .out = LOAD_FAIL + skipped("000001") + templ("000002") + LOAD_FAIL + skipped("000003"),
       .orth = {4, 5, 6}, .avg_frame = 2, .avg_adds = 4, .avg_len = 1, .avg_value = 4.25, .orth_value = {}},
      {.what = "by number the centre does not matter", .type = "A", .scans = {{20, -1, 1}, {20, 20, 1}},
       .out = templ("000001"), .orth = {2}, .avg_frame = 1, .avg_adds = 2, .avg_len = 20, .avg_value = 1.5,
       .orth_value = {ROOT_HALF * 1.0}},
      {.what = "by number: scans of no points among good ones are refused and do not narrow", .type = "A",
       .scans = {{20, 5, 1}, {0, 0, 1}, {20, 5, 1}, {-3, 0, 1}, {20, 5, 2}},
       .out = templ("000001") + LOAD_FAIL + skipped("000002") + LOAD_FAIL + skipped("000004"),
       .orth = {3, 5}, .avg_frame = 1, .avg_adds = 4, .avg_len = 20, .avg_value = 3.5,
       .orth_value = {ROOT_HALF * 2.0, 3.0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<std::uint8_t> file;
    std::int32_t frame = 0;
    for (const Scan& s : c.scans) {
      ++frame;
      add(file, ifg(s.len, s.cen, s.adds, frame), values(s.len, [&](int) { return frame; }));
    }
    const Outcome o = run(file, answers(c.type, {"1,9", "0,0"}));
    EXPECT_TRUE(console::same_bytes(
        shown(5) + c.out + end_after(std::to_string(1000000 + frame).substr(1)) + OK, o.r.out));
    std::vector<std::int32_t> frames;
    for (const auto& s : o.orth) frames.push_back(word(s.header, QQSRCF));
    EXPECT_EQ(frames, c.orth);
    for (std::size_t k = 0; k < c.orth_value.size() && k < o.orth.size(); ++k)
      for (double v : true_values(o.orth[k])) EXPECT_NEAR(v, c.orth_value[k], 1e-6);
    ASSERT_EQ(o.avg.size(), 1u);
    EXPECT_EQ(word(o.avg[0].header, QQSRCF), c.avg_frame);
    EXPECT_EQ(word(o.avg[0].header, QQADDS), c.avg_adds);
    EXPECT_EQ(word(o.avg[0].header, QQILEN), c.avg_len);
    for (double v : true_values(o.avg[0])) EXPECT_NEAR(v, c.avg_value, 1e-6);
  }
}

// The arrays hold 100000 values: a larger scan fails its load and is
// skipped; one of exactly that size is averaged.
TEST(FrngorthNumeric, ArraySize) {
  constexpr std::int32_t MAX = 100000;
  const auto too_large = msgs({"LDINDX   04> RANGE TOO LARGE FOR ARRAY", "GETINT   02>"}) + LOAD_FAIL;
  std::vector<std::uint8_t> file;
  add(file, ifg(MAX + 1, 10, 1, 1), values(MAX + 1, [](int) { return 1.0; }));
  scanfix::Header cplx = ifg(MAX / 2 + 1, 10, 1, 2);
  word(cplx, QQDREP) = 2;
  add(file, cplx, values(MAX + 2, [](int) { return 1.0; }));
  add(file, ifg(MAX, 10, 1, 3), values(MAX, [](int i) { return i % 7; }));
  add(file, ifg(MAX + 1, 10, 1, 4), values(MAX + 1, [](int i) { return i % 7 + 2; }));
  const Outcome o = run(file, answers("A", {"1,4", "0,0"}));
  EXPECT_TRUE(console::same_bytes(shown(5) + too_large + skipped("000001") + too_large +
                                      skipped("000002") + templ("000003") + ask_scans() + OK,
                                  o.r.out));
  ASSERT_EQ(o.orth.size(), 1u);
  ASSERT_EQ(o.avg.size(), 1u);
  EXPECT_EQ(word(o.orth[0].header, QQSRCF), 4);
  EXPECT_EQ(word(o.avg[0].header, QQILEN), MAX);
  const auto avg = true_values(o.avg[0]);
  for (int i = 1; i <= MAX; i += 997) EXPECT_EQ(avg[static_cast<std::size_t>(i - 1)], i % 7 + 1.0);
}

}  // namespace
