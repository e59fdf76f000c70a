// The sample scan file tool (tools/scanfile.py) reads scan files by its own
// byte-level reader. These tests give it files written by the tests' own
// writer (every data type, both byte orders, every representation, both
// kinds) and check that it finds the header's axis and the true values, that
// it refuses what is not a scan file and a bad command line with one line and
// no traceback, that it shows the whole scans of a file cut short, and that it
// draws a picture of any scan. make-ifg's sample is read back the same way.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <limits>
#include <string>
#include <vector>

#include "support/child.h"
#include "support/scanfixture.h"
#include "support/scratch.h"

namespace {

using scanfix::Header;
using scanfix::Order;
using scanfix::word;

// Header words the tool reads (word numbers).
constexpr int QQDSRC = 1, QQDKND = 67, QQDREP = 68, QQMOTN = 72, QQPHCR = 79, QQSSUN = 83,
              QQISUN = 93, QQSRCF = 134, QQISMP = 145, QQISLP = 146, QQIOFF = 147,
              QQSSMP = 160, QQSTSZ = 161, QQSSLP = 162, QQSOFF = 163;

// python3 tools/scanfile.py ARGS..., in folder DIR.
child::Result tool(const scratch::Dir& dir, const std::vector<std::string>& args) {
  std::vector<std::string> argv{SCANFILE_TOOL};
  argv.insert(argv.end(), args.begin(), args.end());
  return child::run_program(SCAN_PYTHON, argv, "", dir.path());
}

// The line of OUT that begins with PREFIX, or "" when there is none.
std::string line_of(const std::string& out, const std::string& prefix) {
  std::size_t at = 0;
  while (at < out.size()) {
    const std::size_t end = out.find('\n', at);
    const std::string line = out.substr(at, end == std::string::npos ? std::string::npos : end - at);
    if (line.rfind(prefix, 0) == 0) return line;
    if (end == std::string::npos) break;
    at = end + 1;
  }
  return "";
}

// An interferogram header: 1 CM sample unit, samples 3.164e-5 CM apart,
// point 1 at index -2.
Header ifg_header() {
  Header h = scanfix::blank_header();
  word(h, QQDKND) = 0;
  word(h, QQISUN) = 1;
  word(h, QQISMP) = 316400;
  word(h, QQISLP) = 1;
  word(h, QQIOFF) = -2;
  word(h, QQSRCF) = 7;
  word(h, QQMOTN) = 1;
  const std::string src = "LAMP";
  for (std::size_t k = 0; k < src.size(); ++k) word(h, QQDSRC + static_cast<int>(k)) = src[k];
  return h;
}

// A spectrum header: bin width 1 (QQSTSZ 64, QQSSMP 156250000), point 1 at
// bin 100, sample unit SSUN (0 SCM^-1, 1 CM^-1, 2 HZ, where the width is 100).
Header spectrum_header(int rep, int ssun = 1) {
  Header h = scanfix::blank_header();
  word(h, QQDKND) = 1;
  word(h, QQDREP) = rep;
  word(h, QQSSUN) = ssun;
  word(h, QQSSMP) = 156250000;
  word(h, QQSTSZ) = 64;
  word(h, QQSSLP) = 1;
  word(h, QQSOFF) = 100;
  return h;
}

// A real spectrum whose bins fall from 100 (QQSSLP -1), and values among
// which are a not-a-number and an infinity.
Header falling_axis() {
  Header h = spectrum_header(0);
  word(h, QQSSLP) = -1;
  return h;
}
std::vector<float> odd_values() {
  return {1.0f, std::numeric_limits<float>::quiet_NaN(), 3.0f,
          -std::numeric_limits<float>::infinity(), -2.0f};
}

template <class T>
std::vector<std::uint8_t> one_scan(Header h, const std::vector<T>& values, Order o = Order::Native,
                                   int dscl = 0) {
  word(h, scanfix::W_DSCL) = dscl;
  std::vector<std::uint8_t> file;
  scanfix::append_scan(file, h, values, o);
  return file;
}

// Each file holds one scan; the tool's summary line of it must read as given.
struct SummaryCase {
  const char* what;
  std::vector<std::uint8_t> file;
  const char* line;
};

TEST(ScanfileTool, ShowsEveryKindTypeOrderAndRepresentationOnItsOwnAxis) {
  const std::vector<std::int16_t> s16{-16384, 0, 8192, 32767};
  const std::vector<std::int32_t> s32{-1073741824, 0, 536870912, 268435456};
  const std::vector<SummaryCase> cases{
      {"two-byte interferogram, scale exponent 1",
       one_scan(ifg_header(), s16, Order::Native, 1),
       "scan 1: interferogram, two-byte integers, real part, 4 points, direction 1, frame 7, "
       "path difference -6.328e-05 to 3.164e-05 CM, value -1 to 1.99994, source 'LAMP'"},
      {"the same in the reverse byte order", one_scan(ifg_header(), s16, Order::Reverse, 1),
       "scan 1: interferogram, two-byte integers, real part, 4 points, direction 1, frame 7, "
       "path difference -6.328e-05 to 3.164e-05 CM, value -1 to 1.99994, source 'LAMP'"},
      {"four-byte real part, scale exponent -2", one_scan(spectrum_header(0), s32, Order::Native, -2),
       "scan 1: spectrum, four-byte integers, real part, 4 points, direction 0, frame 0, "
       "wavenumber 100 to 103 CM^-1, real part -0.125 to 0.0625"},
      {"four-byte complex in the reverse byte order",
       one_scan(spectrum_header(2, 0), s32, Order::Reverse, 3),
       "scan 1: spectrum, four-byte integers, complex, 2 points, direction 0, frame 0, "
       "wavenumber 100 to 101 SCM^-1, real part -4 to 2, imaginary part 0 to 1"},
      {"single-real imaginary part on a frequency axis",
       one_scan(spectrum_header(1, 2), std::vector<float>{0.25f, -3.5f, 7.0f}),
       "scan 1: spectrum, single reals, imaginary part, 3 points, direction 0, frame 0, "
       "frequency 10000 to 10200 HZ, imaginary part -3.5 to 7"},
      {"single reals in the reverse byte order, read as the programs read them",
       one_scan(spectrum_header(1, 2), std::vector<float>{0.25f, -3.5f, 7.0f}, Order::Reverse),
       "scan 1: spectrum, single reals, imaginary part, 3 points, direction 0, frame 0, "
       "frequency 10000 to 10200 HZ, imaginary part -3.5 to 7"},
      {"values that are not numbers, on a falling axis", one_scan(falling_axis(), odd_values()),
       "scan 1: spectrum, single reals, real part, 5 points, direction 0, frame 0, "
       "wavenumber 100 to 96 CM^-1, real part -2 to 3 (2 not finite)"},
  };
  scratch::Dir dir;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    scanfix::write_file(dir.file("f.scn"), c.file);
    const child::Result r = tool(dir, {"show", "f.scn"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(line_of(r.out, "scan 1:"), c.line) << r.out;
  }
}

// A spectrum of 601 points, bins 100 to 700: a flat continuum of 1 with two
// narrow dips, at 350 (40 % deep) and 620 (70 % deep).
std::vector<float> two_dips() {
  std::vector<float> v(601);
  for (int k = 0; k < 601; ++k) {
    const double x = 100 + k;
    v[k] = static_cast<float>(1.0 - 0.4 * std::exp(-std::pow((x - 350) / 2.0, 2)) -
                              0.7 * std::exp(-std::pow((x - 620) / 3.0, 2)));
  }
  return v;
}

TEST(ScanfileTool, FindsAndMarksTheDipsOfAnyPartOfASpectrum) {
  const auto real = two_dips();
  std::vector<float> complex;                 // the same as complex pairs, imaginary 0
  for (float v : real) complex.insert(complex.end(), {v, 0.0f});
  std::vector<std::int16_t> ints;             // two-byte integers, scale exponent 0
  for (float v : real) ints.push_back(static_cast<std::int16_t>(std::lround(v * 16384.0f)));

  struct Case {
    const char* what;
    std::vector<std::uint8_t> file;
    const char* view;
  };
  const std::vector<Case> cases{
      {"single-real real part", one_scan(spectrum_header(0), real),
       "scan 1, real part, by wavenumber in CM^-1"},
      {"complex, not phase corrected: the magnitude", one_scan(spectrum_header(2), complex),
       "scan 1, magnitude, by wavenumber in CM^-1"},
      {"two-byte real part", one_scan(spectrum_header(0), ints, Order::Reverse, 1),
       "scan 1, real part, by wavenumber in CM^-1"},
  };
  scratch::Dir dir;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    scanfix::write_file(dir.file("f.scn"), c.file);
    const child::Result r = tool(dir, {"show", "f.scn"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_NE(line_of(r.out, c.view), "") << r.out;
    EXPECT_EQ(line_of(r.out, "dips"),
              "dips (absorption lines) marked ^: 350.0 (40% deep), 620.0 (70% deep) CM^-1")
        << r.out;
  }
}

TEST(ScanfileTool, PartsAskedForAreShownOrRefused) {
  std::vector<float> pairs{3.0f, 4.0f, -6.0f, 8.0f};
  Header h = spectrum_header(2);
  word(h, QQPHCR) = 1;
  scratch::Dir dir;
  scanfix::write_file(dir.file("c.scn"), one_scan(h, pairs));
  scanfix::write_file(dir.file("r.scn"), one_scan(spectrum_header(0), pairs));
  struct Case {
    std::vector<std::string> args;
    int status;
    const char* first;   // the start of the view's heading, or the error line
  };
  const std::vector<Case> cases{
      {{"show", "c.scn"}, 0, "scan 1, real part,"},          // phase corrected: real part
      {{"show", "c.scn", "--part", "mag"}, 0, "scan 1, magnitude,"},
      {{"show", "c.scn", "--part", "im"}, 0, "scan 1, imaginary part,"},
      {{"show", "r.scn", "--part", "im"}, 1,
       "scanfile.py: r.scn: scan 1 holds only the real part, not the imaginary part\n"},
      {{"show", "r.scn", "--part", "xx"}, 2, "scanfile.py: --part is re, im or mag, not xx\n"},
      {{"show", "r.scn", "--scan", "2"}, 1, "scanfile.py: r.scn: holds 1 scan, no scan 2\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.first);
    const child::Result r = tool(dir, c.args);
    EXPECT_EQ(r.status, c.status);
    if (c.status == 0)
      EXPECT_NE(line_of(r.out, c.first), "") << r.out;
    else
      EXPECT_EQ(r.err, c.first);
  }
}

TEST(ScanfileTool, RefusesWhatIsNotAScanFileInOneLine) {
  const auto good = one_scan(ifg_header(), std::vector<std::int16_t>(300, 5));   // 2 data records
  auto bad_type = good;
  bad_type[65] = 7;                                            // QQDTYP 7
  auto bad_count = good;
  bad_count[128 + 4 * (scanfix::W_FLEN - 129)] = 3;            // QQFLEN 3 for 300 values
  auto second_bad = good;
  second_bad.insert(second_bad.end(), 512, 'x');               // a text record after the scan
  const std::string text = "This is a text file, not a scan file.\n";
  std::vector<std::uint8_t> text_records(1024, ' ');
  std::copy(text.begin(), text.end(), text_records.begin());

  struct Case {
    const char* what;
    std::vector<std::uint8_t> file;
    const char* err;
  };
  const std::vector<Case> cases{
      {"odd size", std::vector<std::uint8_t>(text.begin(), text.end()),
       "scanfile.py: f.scn: not a scan file: its 38 bytes are not a whole number of 512-byte "
       "records\n"},
      {"text in whole records", text_records,
       "scanfile.py: f.scn: not a scan file: the first record is no scan header (data type "
       "QQDTYP is 32, not 0, 1 or 2)\n"},
      {"bad data type", bad_type,
       "scanfile.py: f.scn: not a scan file: the first record is no scan header (data type "
       "QQDTYP is 7, not 0, 1 or 2)\n"},
      {"record count that does not fit the values", bad_count,
       "scanfile.py: f.scn: not a scan file: the first record is no scan header (3 data records "
       "(QQFLEN) for 300 values of two-byte integers (QQDSIZ), not 2)\n"},
      {"junk after a good scan", second_bad,
       "scanfile.py: f.scn: not a whole scan file: record 4, where scan 2 should begin, is no "
       "scan header (data type QQDTYP is 120, not 0, 1 or 2)\n"},
  };
  scratch::Dir dir;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    scanfix::write_file(dir.file("f.scn"), c.file);
    for (const char* cmd : {"show", "plot"}) {
      const child::Result r = std::string(cmd) == "show" ? tool(dir, {"show", "f.scn"})
                                               : tool(dir, {"plot", "f.scn", "f.png"});
      EXPECT_EQ(r.status, 1) << cmd;
      EXPECT_EQ(r.err, c.err) << cmd;
      EXPECT_EQ(r.out, "") << cmd;
    }
  }
  const child::Result missing = tool(dir, {"show", "none.scn"});
  EXPECT_EQ(missing.status, 1);
  EXPECT_EQ(missing.err, "scanfile.py: none.scn: cannot be read (No such file or directory)\n");
}

TEST(ScanfileTool, DrawsAPictureOfAnyScanOfAFile) {
  std::vector<std::uint8_t> file = one_scan(ifg_header(), std::vector<std::int16_t>{1, -2, 3, 9, 4});
  for (const auto& more : {one_scan(spectrum_header(0), two_dips()),
                           one_scan(falling_axis(), odd_values())})
    file.insert(file.end(), more.begin(), more.end());
  scratch::Dir dir;
  scanfix::write_file(dir.file("three.scn"), file);
  for (const char* scan : {"1", "2", "3"}) {
    SCOPED_TRACE(scan);
    const std::string png = std::string("scan") + scan + ".png";
    const child::Result r = tool(dir, {"plot", "three.scn", png, "--scan", scan});
    if (r.status == 1 && r.err.find("needs matplotlib") != std::string::npos)
      GTEST_SKIP() << "matplotlib is not installed (tools/install-deps installs it)";
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, dir.file(png) + "\n");   // the picture's full path
    const auto bytes = scanfix::read_file(dir.file(png));
    ASSERT_GT(bytes.size(), 8u);
    EXPECT_EQ(std::string(bytes.begin() + 1, bytes.begin() + 4), "PNG");
  }
}

// A file cut inside its last scan (a run that stopped while writing): show
// lists and draws the whole scans before the cut and ends with one line on
// where the file is cut and status 1; plot refuses it with that line.
TEST(ScanfileTool, ShowsTheWholeScansBeforeTheCutOfAFile) {
  // Scan 1: 4 values in one data record (bytes 0-1023); scan 2: 300 values
  // in two data records (bytes 1024-2559).
  std::vector<std::uint8_t> whole =
      one_scan(ifg_header(), std::vector<std::int16_t>{-16384, 0, 8192, 32767}, Order::Native, 1);
  const auto second = one_scan(spectrum_header(0), std::vector<std::int16_t>(300, 100));
  whole.insert(whole.end(), second.begin(), second.end());
  ASSERT_EQ(whole.size(), 2560u);
  const std::string scan1 =
      "scan 1: interferogram, two-byte integers, real part, 4 points, direction 1, frame 7, "
      "path difference -6.328e-05 to 3.164e-05 CM, value -1 to 1.99994, source 'LAMP'";

  struct Case {
    const char* what;
    std::size_t size;   // where the file is cut
    const char* first;  // the first line of the listing
    const char* err;
  };
  const std::vector<Case> cases{
      {"inside the header of the last scan", 1124, "f.scn: 1 scan before the cut",
       "scanfile.py: f.scn: cut short in scan 2 (which begins at byte 1024): the file ends at "
       "byte 1124, inside its header record\n"},
      {"after the first of its two data records", 2048, "f.scn: 1 scan before the cut",
       "scanfile.py: f.scn: cut short in scan 2 (which begins at byte 1024): the file ends at "
       "byte 2048, with 1 of its 2 data records whole\n"},
      {"inside its second data record", 2100, "f.scn: 1 scan before the cut",
       "scanfile.py: f.scn: cut short in scan 2 (which begins at byte 1024): the file ends at "
       "byte 2100, with 1 of its 2 data records whole\n"},
      {"inside the data of the first scan", 700, "f.scn: 0 scans before the cut",
       "scanfile.py: f.scn: cut short in scan 1 (which begins at byte 0): the file ends at "
       "byte 700, with 0 of its 1 data records whole\n"},
  };
  scratch::Dir dir;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    scanfix::write_file(dir.file("f.scn"),
                        std::vector<std::uint8_t>(whole.begin(), whole.begin() + c.size));
    const child::Result r = tool(dir, {"show", "f.scn"});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, c.err);
    EXPECT_EQ(r.out.substr(0, r.out.find('\n')), c.first);
    EXPECT_EQ(line_of(r.out, "scan 2"), "") << r.out;
    const bool one = c.size > 1024;
    EXPECT_EQ(line_of(r.out, "scan 1:"), one ? scan1 : "") << r.out;
    EXPECT_EQ(line_of(r.out, "scan 1, value, by path difference in CM") != "", one) << r.out;

    const child::Result p = tool(dir, {"plot", "f.scn", "f.png"});
    EXPECT_EQ(p.status, 1);
    EXPECT_EQ(p.err, c.err);
    EXPECT_EQ(p.out, "");
    EXPECT_FALSE(std::filesystem::exists(dir.file("f.png")));
  }
  // The cut scan asked for: the listing, no view, the same line.
  const child::Result r = tool(dir, {"show", "f.scn", "--scan", "1"});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.out, "f.scn: 0 scans before the cut\n");
  EXPECT_EQ(r.err, cases.back().err);
}

// A command line the tool does not take: one line on standard error, status
// 2, nothing done.
TEST(ScanfileTool, RefusesABadCommandLineInOneLine) {
  struct Case {
    std::vector<std::string> args;
    const char* err;
  };
  const std::vector<Case> cases{
      {{"make-ifg", "s.ifg", "--points", "1"},
       "scanfile.py: --points is a whole number from 3 to 100000, not 1\n"},
      {{"make-ifg", "s.ifg", "--points", "2"},   // bins outside the source's band only
       "scanfile.py: --points is a whole number from 3 to 100000, not 2\n"},
      {{"make-ifg", "s.ifg", "--points", "100001"},
       "scanfile.py: --points is a whole number from 3 to 100000, not 100001\n"},
      {{"make-ifg", "s.ifg", "--scans", "-1"},
       "scanfile.py: --scans is a whole number from 1 up, not -1\n"},
      {{"make-ifg", "s.ifg", "--scans", "0"},
       "scanfile.py: --scans is a whole number from 1 up, not 0\n"},
      {{"make-ifg", "s.ifg", "--points", "8k"}, "scanfile.py: --points needs a whole number, not 8k\n"},
      {{"make-ifg", "s.ifg", "--scans"}, "scanfile.py: option --scans needs a value\n"},
      {{"make-ifg", "s.ifg", "--lines", "3"}, "scanfile.py: unknown option --lines\n"},
      {{"make-ifg"}, "scanfile.py: usage: scanfile.py make-ifg FILE [--scans N] [--points N]\n"},
      {{"show", "s.ifg", "--lines", "-1"},
       "scanfile.py: --lines is a whole number from 0 up, not -1\n"},
      {{"plot", "s.ifg"},
       "scanfile.py: usage: scanfile.py plot FILE PICTURE [--scan N] [--part re|im|mag] "
       "[--lines N]\n"},
      {{}, "scanfile.py: a sub-command is needed: show, plot or make-ifg (--help tells more)\n"},
      {{"draw", "s.ifg"},
       "scanfile.py: unknown command draw (show, plot or make-ifg; --help tells more)\n"},
  };
  scratch::Dir dir;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.err);
    const child::Result r = tool(dir, c.args);
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.err, c.err);
    EXPECT_EQ(r.out, "");
    EXPECT_FALSE(std::filesystem::exists(dir.file("s.ifg")));
  }
}

TEST(ScanfileTool, HelpAfterASubCommandTellsHowToUseIt) {
  const std::vector<std::vector<std::string>> cases{
      {"show", "--help"}, {"plot", "a.scn", "a.png", "-h"}, {"make-ifg", "new.ifg", "--help"}};
  scratch::Dir dir;
  for (const auto& args : cases) {
    SCOPED_TRACE(args[0]);
    const child::Result r = tool(dir, args);
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(r.out.rfind("  scanfile.py " + args[0] + " FILE", 0), 0u) << r.out;
    EXPECT_EQ(r.out.find("scanfile.py", 3), std::string::npos) << "another sub-command's: " << r.out;
  }
  EXPECT_FALSE(std::filesystem::exists(dir.file("new.ifg")));
}

// The fewest samples make-ifg takes, and a run long enough to pass midnight:
// a scan every 45 s from 21:00, so scan 241 begins at 0:00 of the next day.
TEST(ScanfileTool, MakesASampleAtTheFewestPointsAndPastMidnight) {
  constexpr int QQFCDY = 129, QQFCMS = 130, QQDSIZ = 132, QQIBDY = 135, QQIBMS = 136,
                QQIEDY = 137, QQIEMS = 138;
  scratch::Dir dir;
  const child::Result r = tool(dir, {"make-ifg", "s.ifg", "--scans", "241", "--points", "3"});
  ASSERT_EQ(r.status, 0) << r.err;
  const auto scans = scanfix::split_scans(scanfix::read_file(dir.file("s.ifg")));
  ASSERT_EQ(scans.size(), 241u);
  EXPECT_EQ(word(scans[0].header, QQDSIZ), 3);
  const Header& last = scans[239].header;   // 23:59:15 to 23:59:45, written 23:59:55
  const Header& next = scans[240].header;
  const int day = word(scans[0].header, QQIBDY);
  EXPECT_EQ((std::vector<int>{word(last, QQIBDY), word(last, QQIBMS), word(last, QQIEDY),
                              word(last, QQIEMS), word(last, QQFCDY), word(last, QQFCMS)}),
            (std::vector<int>{day, 86355000, day, 86385000, day, 86395000}));
  EXPECT_EQ((std::vector<int>{word(next, QQIBDY), word(next, QQIBMS), word(next, QQIEDY),
                              word(next, QQIEMS), word(next, QQFCDY), word(next, QQFCMS)}),
            (std::vector<int>{day + 1, 0, day + 1, 30000, day + 1, 40000}));
}

}  // namespace
