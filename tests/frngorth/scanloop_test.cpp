// scanloop_test.cpp - frngorth over whole scan files: ranges forwards,
// backwards and repeated, ranges left out, the end of the input inside a
// range, the scans it rejects and why, which scans reach which file, and the
// runs in which no interferogram is accepted.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "frngorth/samples.h"

namespace {

using namespace fosamples;

// in.scn: five single-real scans of 8 points, marked 1 to 5 in QQSRCF, with
// co-added counts 1, -, 2, -, 4. Scan 2 is a spectrum; scan 4 holds only an
// imaginary part, which a template of real parts cannot take.
constexpr std::int32_t ADDS[5] = {1, 1, 2, 8, 4};

std::vector<std::uint8_t> five_scans() {
  std::vector<std::uint8_t> file;
  for (std::int32_t k = 1; k <= 5; ++k) {
    scanfix::Header h = ifg(8, 3, ADDS[k - 1], k);
    if (k == 2) word(h, QQDKND) = 1;
    if (k == 4) word(h, QQDREP) = 1;
    add(file, h, values(8, [k](int i) { return k * i; }));
  }
  return file;
}

const std::string IMAG_FAIL =
    msgs({"UPDHDR   03> - REAL DATA NOT IN SOURCE", "LDINDX   03>", "GETINT   02>"}) + LOAD_FAIL;

std::string no_mean(const char* updhdr) {
  return msgs({updhdr, "STINDX   03>", "PUTINT   02>", "FRNGORTH 12> - AVERAGE FILE OUTPUT"}) + STOP;
}

struct Row {
  const char* what;
  std::vector<std::string> answers;
  std::string out;
  std::vector<std::int32_t> orth;   // QQSRCF of the residual scans, in order
  std::int32_t avg_frame;           // QQSRCF of the mean (the template's); 0: no mean
  std::int32_t avg_adds;            // summed count of the mean
};

TEST(FrngorthScans, Ranges) {
  const std::string START = shown(5);
  const std::string ONE_TO_FIVE = templ("000001") + NOT_IFG + skipped("000002") + IMAG_FAIL +
                                  skipped("000004");
  const Row rows[] = {
      {.what = "every scan once: 2 is a spectrum, 4 has no real part",
       .answers = answers("A", {"1,5", "0,0"}), .out = START + ONE_TO_FIVE + ask_scans() + OK, .orth = {3, 5},
       .avg_frame = 1, .avg_adds = 7},
      {.what = "the same, aligned at the centres", .answers = answers("R", {"1,5", "0,0"}),
       .out = START + ONE_TO_FIVE + ask_scans() + OK, .orth = {3, 5}, .avg_frame = 1, .avg_adds = 7},
      {.what = "ranges backwards: the input rewinds", .answers = answers("A", {"5,5", "3,3", "1,1", "0,"}),
       .out = START + templ("000005") + ask_scans() + ask_scans() + ask_scans() + OK, .orth = {3, 1},
       .avg_frame = 5, .avg_adds = 7},
      {.what = "a scan named twice is folded in twice", .answers = answers("A", {"1,1", "1,3", "0,0"}),
       .out = START + templ("000001") + ask_scans() + NOT_IFG + skipped("000002") + ask_scans() + OK,
       .orth = {1, 3}, .avg_frame = 1, .avg_adds = 4},
      {.what = "the end of the input inside a range ends the ranges", .answers = answers("A", {"3,9"}),
       .out = START + templ("000003") + IMAG_FAIL + skipped("000004") + end_after("000005") + OK, .orth = {5},
       .avg_frame = 3, .avg_adds = 6},
      {.what = "both ends left out: 1 to 10000", .answers = answers("A", {","}),
       .out = START + ONE_TO_FIVE + end_after("000005") + OK, .orth = {3, 5}, .avg_frame = 1, .avg_adds = 7},
      {.what = "#FROM left out", .answers = answers("A", {",1", "0,0"}),
       .out = START + templ("000001") + ask_scans() + OK, .orth = {}, .avg_frame = 1, .avg_adds = 1},
      {.what = "ranges after the end of the input: no interferogram", .answers = answers("A", {"7,8"}),
       .out = START + end_after("000005") + no_mean("UPDHDR   06> - ILLEGAL RANGE SPECIFICATION"), .orth = {},
       .avg_frame = 0, .avg_adds = 0},
      {.what = "no interferogram in the ranges (ABS)", .answers = answers("A", {"2,2", "0,0"}),
       .out = START + NOT_IFG + skipped("000002") + ask_scans() + no_mean("UPDHDR   06> - ILLEGAL RANGE SPECIFICATION"),
       .orth = {}, .avg_frame = 0, .avg_adds = 0},
      {.what = "a template of imaginary parts takes the scans that hold them",
       .answers = answers("A", {"4,5", "0,0"}),
       .out = START + templ("000004") + msgs({"UPDHDR   04> - IMAGINARY DATA NOT IN SOURCE", "LDINDX   03>", "GETINT   02>"}) + LOAD_FAIL + skipped("000005") + ask_scans() + OK,
       .orth = {}, .avg_frame = 4, .avg_adds = 8},
      {.what = "no interferogram in the ranges (REL)", .answers = answers("R", {"2,2", "0,0"}),
       .out = START + NOT_IFG + skipped("000002") + ask_scans() + no_mean("UPDHDR   07> - RANGE NOT IN DATA"),
       .orth = {}, .avg_frame = 0, .avg_adds = 0},
      {.what = "no range at all", .answers = answers("A", {"0,5"}),
       .out = START + no_mean("UPDHDR   06> - ILLEGAL RANGE SPECIFICATION"), .orth = {}, .avg_frame = 0,
       .avg_adds = 0},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    const Outcome o = run(five_scans(), row.answers);
    EXPECT_TRUE(console::same_bytes(row.out, o.r.out));
    EXPECT_EQ(o.r.status, 0);
    std::vector<std::int32_t> frames;
    for (const auto& s : o.orth) {
      frames.push_back(word(s.header, QQSRCF));
      EXPECT_EQ(word(s.header, QQADDS), ADDS[word(s.header, QQSRCF) - 1]);
      EXPECT_TRUE(console::stamped_during(s.header, o.r));
    }
    EXPECT_EQ(frames, row.orth);
    ASSERT_EQ(o.avg.size(), row.avg_frame == 0 ? 0u : 1u);
    if (row.avg_frame == 0) continue;
    EXPECT_EQ(word(o.avg[0].header, QQSRCF), row.avg_frame);
    EXPECT_EQ(word(o.avg[0].header, QQADDS), row.avg_adds);
    EXPECT_TRUE(console::stamped_during(o.avg[0].header, o.r));
  }
}

// No interferogram accepted, though one was offered and failed its load (its
// data end before its last point): it leaves no common range behind, so the
// mean is refused for want of a range, as in a run that offered none.
TEST(FrngorthScans, NoTemplateAfterAFailedLoad) {
  std::vector<std::uint8_t> file;
  add(file, ifg(300, 100, 1, 1), values(128, [](int i) { return i; }));
  const std::string BEYOND = msgs({"LDINDX   05> RANGE BEYOND SCAN DATA", "GETINT   02>"}) + LOAD_FAIL;
  const struct {
    const char* type;
    const char* updhdr;
  } cases[] = {{"A", "UPDHDR   06> - ILLEGAL RANGE SPECIFICATION"}, {"R", "UPDHDR   07> - RANGE NOT IN DATA"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.type);
    const Outcome o = run(file, answers(c.type, {"1,1", "0,0"}));
    EXPECT_TRUE(console::same_bytes(shown(5) + BEYOND + skipped("000001") + ask_scans() + no_mean(c.updhdr),
                                    o.r.out));
    EXPECT_EQ(o.r.status, 0);
    EXPECT_TRUE(o.orth_bytes.empty());
    EXPECT_TRUE(o.avg_bytes.empty());
  }
}

// Files that cannot be written out at the stop, over a file size limit (a
// scan of in.scn takes 1024 bytes): the report names the unit of the first
// file that failed, each file keeps its whole scans, and the closing line is
// not shown.
TEST(FrngorthScans, WriteRefusedAtTheStop) {
  struct Case {
    const char* what;
    std::vector<std::string> answers;
    std::string out;
    std::vector<std::int32_t> orth;   // QQSRCF of the residual scans kept
    bool avg_kept;
    int unit;
    std::int64_t limit;
  };
  const Case cases[] = {
      {"the second residual over the limit", answers("A", {"1,5", "0,0"}),
       shown(5) + templ("000001") + NOT_IFG + skipped("000002") + IMAG_FAIL + skipped("000004") + ask_scans(),
       {3}, true, 2, 1100},
      {"the mean over the limit", answers("A", {"1,1", "0,0"}), shown(5) + templ("000001") + ask_scans(), {},
       false, 3, 600},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const Outcome o = run(five_scans(), c.answers, {c.limit});
    EXPECT_EQ(o.r.status, 255);
    EXPECT_TRUE(console::same_bytes(c.out, o.r.out));
    EXPECT_TRUE(console::same_bytes(runs::too_large("STOP", c.unit), o.r.err));
    std::vector<std::int32_t> frames;
    for (const auto& s : o.orth) frames.push_back(word(s.header, QQSRCF));
    EXPECT_EQ(frames, c.orth);
    EXPECT_EQ(o.avg_bytes.size(), c.avg_kept ? 1024u : 0u);
  }
}

// One interferogram only: the orthogonal file stays empty and the average
// file holds the template over its whole length, value for value.
TEST(FrngorthScans, TemplateAlone) {
  for (const char* type : {"A", "R"}) {
    SCOPED_TRACE(type);
    std::vector<std::uint8_t> file;
    scanfix::Header h = ifg(300, 120, 3, 9);
    add(file, h, values(300, [](int i) { return 0.25 * i - 7.0; }));
    const Outcome o = run(file, answers(type, {"1,1", "0,0"}));
    EXPECT_TRUE(console::same_bytes(shown(5) + templ("000001") + ask_scans() + OK, o.r.out));
    EXPECT_TRUE(o.orth.empty());
    // The header as read, stamped as every written header is.
    auto in = scanfix::split_scans(file);
    word(in[0].header, QQSYSV) = 2;
    EXPECT_TRUE(console::same_scans(in, o.avg_bytes, o.r));
  }
}

}  // namespace
