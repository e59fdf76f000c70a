// scanloop_test.cpp - fourierx over whole scan files: ranges forwards,
// backwards and repeated, ranges left out, the end of the input inside a
// range, the scans it skips and why, the fatal storing failure, and writes
// that the file system refuses.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fourierx/samples.h"

namespace {

using namespace fxsamples;

constexpr std::int32_t LEN = 256;
constexpr std::int32_t CEN = 100;

// in.scn: five scans, marked 1 to 5 in QQSRCF. Scan 3 lies in alias band 1,
// scan 4 is a spectrum, not an interferogram.
std::vector<std::uint8_t> five_scans() {
  std::vector<std::uint8_t> file;
  for (std::int32_t k = 1; k <= 5; ++k) {
    scanfix::Header h = ifg_header(LEN, CEN, k);
    if (k == 3) scanfix::word(h, QQALIA) = 1;
    if (k == 4) scanfix::word(h, QQDKND) = 1;
    scanfix::append_scan(file, h, as_i2(ifg_values(LEN, CEN, k), 0), scanfix::Order::Native);
  }
  return file;
}

// axes.scn: scans without a usable sample spacing (zero, negative, an
// unknown sample unit), then one good scan.
std::vector<std::uint8_t> bad_axes() {
  std::vector<std::uint8_t> file;
  for (std::int32_t k = 1; k <= 4; ++k) {
    scanfix::Header h = ifg_header(LEN, CEN, k);
    if (k == 1) scanfix::word(h, QQISMP) = 0;
    if (k == 2) scanfix::word(h, QQISLP) = -1;
    if (k == 3) scanfix::word(h, QQISUN) = 7;
    scanfix::append_scan(file, h, as_i2(ifg_values(LEN, CEN, k), 0), scanfix::Order::Native);
  }
  return file;
}

// steep.scn: two scans whose index steps QQISLP make the spectrum's axis
// word QQSTSZ (transform size times QQISLP) reach the four-byte limit with
// a transform size of 16: 2^31 - 16 for scan 1, 2^31 for scan 2. Their
// centres lie at sample 8, so the samples start at point 1 and the
// interferogram's own offset stays as it is.
std::vector<std::uint8_t> steep_steps() {
  std::vector<std::uint8_t> file;
  for (std::int32_t k = 1; k <= 2; ++k) {
    scanfix::Header h = ifg_header(64, 7, k);
    scanfix::word(h, QQISMP) = 1;
    scanfix::word(h, QQISLP) = k == 1 ? 134217727 : 134217728;
    scanfix::append_scan(file, h, as_i2(ifg_values(64, 7, k), 0), scanfix::Order::Native);
  }
  return file;
}

// Settings: FROM 1000 and TO left out (each scan's own upper band edge),
// then the scan ranges.
std::vector<std::string> answers(std::initializer_list<std::string> ranges,
                                 std::string file = "in.scn", std::string range = "1000,",
                                 std::string centre = "", std::string sizes = "16,16") {
  std::vector<std::string> a = {file, "out.scn", "N", "S", "0", "N", "R", "C", range, centre, sizes,
                                "", "F"};
  a.insert(a.end(), ranges);
  return a;
}

std::string skip(const char* why, const char* scan) {
  return msgs({why}) + console::line(std::string(" #FOURIERX 18> - SCAN ") + scan);
}
const char* const OUT_OF_RANGE = "FOURIERX 16> - FREQ. OUT OF RANGE";
const std::string NOT_IFG =
    msgs({"GETINT   01> - SCAN NOT INTERFEROGRAM", "FOURIERX 17> - INTERFER. LOAD FAIL"});
std::string end_after(const char* scan) {
  return console::line(std::string(" #GETHDR   03> - EOF AFTER SCAN ") + scan) +
         msgs({"FOURIERX 15> - END OF INPUT"}) + OK;
}

struct Row {
  const char* what;
  std::vector<std::string> answers;
  std::string out;
  std::vector<std::int32_t> frames;   // QQSRCF of the stored spectra, in order
};

TEST(FourierxScans, Ranges) {
  const std::string START = shown(14);
  const std::string SKIP_3_4 = skip(OUT_OF_RANGE, "000003") + NOT_IFG +
                               console::line(" #FOURIERX 18> - SCAN 000004");
  const Row rows[] = {
      {"every scan once; 3 lies above TO's band, 4 is no interferogram",
       answers({"1,5", "0,0"}), START + SKIP_3_4 + ask_scans() + OK, {1, 2, 5}},
      {"ranges backwards: the input rewinds", answers({"5,5", "2,2", "1,1", "0,"}),
       START + ask_scans() + ask_scans() + ask_scans() + OK, {5, 2, 1}},
      {"overlapping ranges transform scans again", answers({"1,2", "2,2", "1,1", "0,0"}),
       START + ask_scans() + ask_scans() + ask_scans() + OK, {1, 2, 2, 1}},
      {"the end of the input inside a range ends the run", answers({"4,9"}),
       START + NOT_IFG + console::line(" #FOURIERX 18> - SCAN 000004") + end_after("000005"),
       {5}},
      {"a range past the end", answers({"2,2", "7,8"}), START + ask_scans() + end_after("000005"), {2}},
      {"both ends left out: 1 to 10000", answers({","}), START + SKIP_3_4 + end_after("000005"),
       {1, 2, 5}},
      {"#FROM left out", answers({",2", "0,0"}), START + ask_scans() + OK, {1, 2}},
      {"FROM and TO left out: each scan its own band", answers({"1,3", "0,0"}, "in.scn", ","),
       START + ask_scans() + OK, {1, 2, 3}},
      {"bins beyond the four-byte range", answers({"1,2", "0,0"}, "in.scn", "1E13,1E14"),
       START + skip(OUT_OF_RANGE, "000001") + skip(OUT_OF_RANGE, "000002") + ask_scans() + OK, {}},
      {"TO beyond FROM's band", answers({"1,1", "0,0"}, "in.scn", "1000,20000"),
       START + skip(OUT_OF_RANGE, "000001") + ask_scans() + OK, {}},
      {"no usable sample spacing", answers({"1,4", "0,0"}, "axes.scn"),
       START + skip(OUT_OF_RANGE, "000001") + skip(OUT_OF_RANGE, "000002") +
           skip(OUT_OF_RANGE, "000003") + ask_scans() + OK,
       {4}},
      {"centre 0: the samples start before the first", answers({"1,2", "0,0"}, "in.scn", "1000,", "0"),
       START +
           msgs({"UPDHDR   06> - ILLEGAL RANGE SPECIFICATION", "LDINDX   03>", "GETINT   02>"}) +
           skip("FOURIERX 17> - INTERFER. LOAD FAIL", "000001") +
           msgs({"UPDHDR   06> - ILLEGAL RANGE SPECIFICATION", "LDINDX   03>", "GETINT   02>"}) +
           skip("FOURIERX 17> - INTERFER. LOAD FAIL", "000002") + ask_scans() + OK,
       {}},
      {"a centre near the end: the samples run past the last",
       answers({"1,1", "0,0"}, "in.scn", "1000,", "250"),
       START + msgs({"UPDHDR   07> - RANGE NOT IN DATA", "LDINDX   03>", "GETINT   02>"}) +
           skip("FOURIERX 17> - INTERFER. LOAD FAIL", "000001") + ask_scans() + OK,
       {}},
      // FROM left out becomes the lower edge of band 1 for scan 3, far above
      // TO: the range stored runs backwards even with its guard points.
      {"a backwards range cannot be stored: fatal, the spectra before stay",
       answers({"1,5"}, "in.scn", ",1000", "", "64,64"),
       START +
           msgs({"UPDHDR   06> - ILLEGAL RANGE SPECIFICATION", "STINDX   03>", "PUTSPT   02>",
                 "FOURIERX 19> - ? SPECT. OUTPUT FAIL"}) +
           STOP,
       {1, 2}},
      // A spectrum axis word beyond four bytes would give the spectrum
      // another bin width (wrapped, scan 2 was stored with 9 points): it
      // cannot be stored.
      {"a spectrum axis word QQSTSZ beyond four bytes: fatal, the spectra before stay",
       answers({"1,2"}, "steep.scn", ",", "", "8,8"),
       START + msgs({"FOURIERX 19> - ? SPECT. OUTPUT FAIL"}) + STOP, {1}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    console::Folder dir;
    dir.put("in.scn", five_scans());
    dir.put("axes.scn", bad_axes());
    dir.put("steep.scn", steep_steps());
    const console::Result r = dir.run("fourierx", runs::typed(row.answers));
    EXPECT_TRUE(console::same_bytes(row.out, r.out));
    EXPECT_EQ(r.status, 0);
    const auto scans = scanfix::split_scans(dir.get("out.scn"));
    std::vector<std::int32_t> frames;
    for (const auto& s : scans) {
      frames.push_back(scanfix::word(s.header, QQSRCF));
      EXPECT_EQ(scanfix::word(s.header, QQDKND), 1);
      EXPECT_TRUE(console::stamped_during(s.header, r));
    }
    EXPECT_EQ(frames, row.frames);
  }
}

// dx = 0.0001 and NFFT 1024: K = 0.1024, bins 9.765625 apart. Which band a
// range falls in is decided by FROM; TO may reach the band's upper edge.
//
// An end half a bin from a band edge: FROM * K and TO * K are rounded to
// bins once, by the band check, and the spectrum is stored from those very
// bins. Worked out from the scan's words, the half-way products come out a
// hair below or above the half (1536.4999999999998 for 15004.8828125 with
// QQISUN 2 and QQISMP 1e8, 511.50000000000006 for 13320.3125 with QQISMP
// 125000 and QQISLP 3), and the check decides by that: a range it lets
// through is stored (the same end rounded again on the spectrum's own axis
// went the other way, and the store failed), one it does not is skipped.
TEST(FourierxScans, AliasBandEdges) {
  struct Edge {
    const char* range;
    bool stored;
    std::int32_t alia, soff, slen;
    // The interferogram's axis and band: dx = QQISLP * QQISMP * 1e-10 cm,
    // 1e-12 cm with QQISUN 2.
    std::int32_t isun = 1, ismp = 1000000, islp = 1, qqalia = 0;
  };
  const Edge edges[] = {
      {"5000,10000", true, 1, 504, 529},   // bins 512 to 1024
      {"5000,10004", true, 1, 504, 529},   // 1024.4 is still bin 1024
      {"5000,10010", false, 0, 0, 0},      // bin 1025: beyond band 1
      {"4990,5000", true, 0, 503, 18},     // bin 511: band 0, up to its edge
      {"5000,10004.8828125", false, 0, 0, 0},   // 1024.5 exactly: bin 1025
      {"10000,15004.8828125", true, 2, 1016, 529, 2, 100000000, 1, 2},   // bins 1024 to 1536
      {",15004.8828125", true, 2, 1016, 529, 2, 100000000, 1, 2},
      {"13320.3125,15937.5", true, 1, 504, 117, 1, 125000, 3, 1},   // bins 512 to 612
      {"13320.3125,", true, 1, 504, 529, 1, 125000, 3, 1},
  };
  for (const Edge& e : edges) {
    SCOPED_TRACE(e.range);
    console::Folder dir;
    std::vector<std::uint8_t> file;
    scanfix::Header h = ifg_header(1100, 540, 1);
    scanfix::word(h, QQISUN) = e.isun;
    scanfix::word(h, QQISMP) = e.ismp;
    scanfix::word(h, QQISLP) = e.islp;
    scanfix::word(h, QQALIA) = e.qqalia;
    scanfix::append_scan(file, h, as_i2(ifg_values(1100, 540), 0), scanfix::Order::Native);
    dir.put("in.scn", file);
    const console::Result r =
        dir.run("fourierx", runs::typed(answers({"1,1", "0,0"}, "in.scn", e.range, "", "512,512")));
    const std::string expected =
        shown(14) + (e.stored ? "" : skip(OUT_OF_RANGE, "000001")) + ask_scans() + OK;
    EXPECT_TRUE(console::same_bytes(expected, r.out));
    const auto scans = scanfix::split_scans(dir.get("out.scn"));
    ASSERT_EQ(scans.size(), e.stored ? 1u : 0u);
    if (!e.stored) continue;
    EXPECT_EQ(scanfix::word(scans[0].header, QQALIA), e.alia);
    EXPECT_EQ(scanfix::word(scans[0].header, QQSOFF), e.soff);
    EXPECT_EQ(scanfix::word(scans[0].header, QQSLEN), e.slen);
  }
}

// Writes refused at a file size limit, as on a full disk: 200 spectra of ten
// records each (529 complex points), about four buffers of output. Whether
// the limit cuts a header record or the data, and whether the failure shows
// while storing or in the flush of the stop, the run ends with the report
// (and without its closing line) and the output holds exactly the spectra
// before the one cut, as an unlimited run wrote them (creation stamps
// aside). A limit set in the shell leaves the signal of a write past it at
// its default action, which would end the program at once with the spectrum
// cut: the program ignores it, so the write fails as on a full disk.
TEST(FourierxScans, WriteFailures) {
  constexpr std::int32_t N = 200;
  std::vector<std::uint8_t> in;
  for (std::int32_t k = 1; k <= N; ++k)
    scanfix::append_scan(in, ifg_header(1024, 300, k), as_i2(ifg_values(1024, 300, k), 0),
                         scanfix::Order::Native);
  const std::vector<std::string> typed = answers({"1,200", "0,0"}, "in.scn", ",", "", "256,512");

  console::Folder whole;
  whole.put("in.scn", in);
  const console::Result full = whole.run("fourierx", runs::typed(typed));
  ASSERT_EQ(full.status, 0) << full.err;
  const std::vector<std::uint8_t> all = whole.get("out.scn");
  // Where each spectrum starts, and the file without its creation stamps.
  std::vector<std::int64_t> starts;
  for (std::size_t at = 0; at < all.size();) {
    starts.push_back(static_cast<std::int64_t>(at));
    at += scanfix::REC * (1 + static_cast<std::size_t>(scanfix::word(scanfix::decode_header(&all[at]), scanfix::W_FLEN)));
  }
  ASSERT_EQ(starts.size(), static_cast<std::size_t>(N));
  ASSERT_EQ(starts[1], 10 * static_cast<std::int64_t>(scanfix::REC));
  auto unstamped = [&starts](std::vector<std::uint8_t> f) {
    for (std::int64_t s : starts)
      for (std::size_t b = 128; b < 136 && static_cast<std::size_t>(s) + b < f.size(); ++b)
        f[static_cast<std::size_t>(s) + b] = 0;
    return f;
  };
  const std::vector<std::uint8_t> expected_all = unstamped(all);

  struct Cut {
    const char* what;
    int scan;               // the spectrum the limit cuts, numbered from 1
    std::int64_t into;      // the limit's bytes into it
    std::string out;
    const char* statement;  // where the report says the write failed
    bool shell_limit = false;
  };
  const Cut cuts[] = {
      {"a header record cut", 58, 488, shown(14), "record WRITE"},
      {"the data cut", 120, 3 * 512 + 40, shown(14), "record WRITE"},
      {"the last buffer fails at the stop: no closing line", 190, 5000, shown(14) + ask_scans(), "STOP"},
      {"a limit set in the shell", 120, 3 * 512 + 40, shown(14), "record WRITE", true},
  };
  for (const Cut& c : cuts) {
    SCOPED_TRACE(c.what);
    const std::int64_t keep = starts[static_cast<std::size_t>(c.scan - 1)];
    console::Folder dir;
    dir.put("in.scn", in);
    const console::Result r =
        dir.run("fourierx", runs::typed(typed), std::chrono::seconds(30), {keep + c.into, c.shell_limit});
    EXPECT_EQ(r.status, 255);
    EXPECT_TRUE(console::same_bytes(c.out, r.out));
    EXPECT_TRUE(console::same_bytes(runs::too_large(c.statement), r.err));
    const std::vector<std::uint8_t> got = dir.get("out.scn");
    EXPECT_EQ(static_cast<std::int64_t>(got.size()), keep);
    if (static_cast<std::int64_t>(got.size()) != keep) continue;
    EXPECT_TRUE(unstamped(got) ==
                std::vector<std::uint8_t>(expected_all.begin(), expected_all.begin() + keep));
  }
}

}  // namespace
