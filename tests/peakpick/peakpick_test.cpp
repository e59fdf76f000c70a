// peakpick_test.cpp - peakpick run as the operator runs it: spectra built
// from Gaussian lines whose maxima and curvatures are known in closed form,
// positions files in both layouts, the peak list the program writes and the
// console lines of the entries it cannot serve.
//
// The expected peak positions and weights come from the analytic lines, not
// from the library: a position must lie within the search's bisection
// width and the list's six digits of the true maximum, a weight within a
// small fraction of the true curvature. The carried value W and the
// expected position SWN are compared as text.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "support/spectra.h"

namespace {

using namespace spectra;

// Header words of the resolution, beside those spectra.h names.
constexpr int QQAPOD = 80, QQISUN = 93, QQISMP = 145, QQISLP = 146, QQRESL = 157;

// Console texts of the program.
const std::string ASK_SPECTRUM = " Enter the spectrum data filename:     ";
const std::string ASK_POSITIONS = " Enter the filename of peak positions: ";
const std::string ASK_PEAKS = " Enter the output filename for peaks:  ";
const std::string ASK_MODE = " Table (T) or Calculated (C) positions:";
const std::string START = ASK_SPECTRUM + ASK_POSITIONS + ASK_PEAKS;
const std::string ASKED = START + ASK_MODE;
const std::string EOF_EXIT = " EOF READ, EXIT";
const std::string ERROR_EXIT = " ERROR EXIT";

std::string no_peak(const std::string& swn) { return console::line(" ERROR FINDING PEAK AT S=  " + swn); }
const std::string BELOW = msg("TSTDBL   01> - NUMBER OUT OF RANGE") +
                          msg("SPTPKS   04> - SEARCH RANGE OUTSIDE DATA RANGE");
const std::string ABOVE = msg("TSTDBL   01> - NUMBER OUT OF RANGE") +
                          msg("SPTPKS   05> - SEARCH RANGE OUTSIDE DATA RANGE");

// A Gaussian line: centre, height, width (wavenumbers). It is cut to 0
// beyond eight widths, so that stretches between lines are exactly flat.
struct Line {
  double c, a, sigma;
};

double value(const std::vector<Line>& lines, double x, int order) {
  double f = 0.0;
  for (const Line& l : lines) {
    const double d = x - l.c;
    if (std::fabs(d) > 8.0 * l.sigma) continue;
    const double s2 = l.sigma * l.sigma;
    const double g = l.a * std::exp(-d * d / (2.0 * s2));
    if (order == 0) f += g;
    if (order == 1) f += -g * d / s2;
    if (order == 2) f += g * (d * d / (s2 * s2) - 1.0 / s2);
  }
  return f;
}

// The true maximum nearest to X0 (Newton on the slope) and its weight, the
// magnitude of the curvature there.
struct Peak {
  double pos, wgt;
};
Peak maximum(const std::vector<Line>& lines, double x0) {
  double x = x0;
  for (int k = 0; k < 50; ++k) x -= value(lines, x, 1) / value(lines, x, 2);
  return {x, std::fabs(value(lines, x, 2))};
}

// A spectrum scan of LINES on axis A, with the resolution words that give
// an apodized resolution of the factor of APOD times 8: bin width 1/64 of
// the interferogram step of 1/64 wavenumber, 8 points of resolution length.
scanfix::Header resolved(const Axis& a, std::int32_t rep, int tag, std::int32_t apod) {
  scanfix::Header h = header(a, rep, tag);
  scanfix::word(h, QQAPOD) = apod;
  scanfix::word(h, QQISUN) = 0;
  scanfix::word(h, QQISMP) = 156250000;
  scanfix::word(h, QQISLP) = 1;
  scanfix::word(h, QQRESL) = 8;
  return h;
}

std::vector<float> sampled(const Axis& a, const std::vector<Line>& lines) {
  std::vector<float> v;
  for (std::int32_t i = 1; i <= a.len; ++i) v.push_back(static_cast<float>(value(lines, wavenumber(a, i), 0)));
  return v;
}

Scan spectrum(const Axis& a, const std::vector<Line>& lines, std::int32_t apod, int tag) {
  return {resolved(a, 0, tag, apod), Type::R4, sampled(a, lines), {}, {}};
}

// The main spectrum: points 1000..1199 a wavenumber apart (usable
// 1008..1191), boxcar apodization, so half the apodized resolution is
// 0.5 * 1.207 * 8 = 4.828. One lone sharp line, one broad line, and a
// close pair whose lower, sharper line has the larger weight; flat from 1157.
const Axis AXIS{1000, 200};
const std::vector<Line> LINES = {
    {1040.0, 10.0, 2.0},   // weight 2.5
    {1080.3, 8.0, 3.0},    // weight 0.889
    {1126.0, 5.0, 1.6},    // weight 1.95
    {1132.5, 9.0, 3.0},    // weight 1.0, higher but broader
};
const Peak P1 = maximum(LINES, 1040.0);
const Peak P2 = maximum(LINES, 1080.3);
const Peak PAIR = maximum(LINES, 1126.0);

// The same lines on a grid of half a wavenumber (points 1000..1199.5,
// usable 1004..1195.5) with the first Kaiser-Bessel window: half-width
// 0.5 * 1.737 * 8 = 6.948; weights stay per wavenumber squared.
const Axis HALF_AXIS{2000, 400, 1, STSZ_BIN_HALF};

// The main spectrum as two-byte integers: v * 2^(4 - 15).
Scan two_byte() {
  Scan s{resolved(AXIS, 0, 3, 0), Type::I2, {}, {}, {}};
  scanfix::word(s.h, QQDSCL) = 4;
  for (float x : sampled(AXIS, LINES)) s.i2.push_back(static_cast<std::int16_t>(std::lround(x * 2048.0f)));
  return s;
}

// A second scan behind the first, with its lines elsewhere: the program
// takes the first scan of the file only.
Scan decoy() { return spectrum(AXIS, {{1060.0, 5.0, 2.0}, {1100.0, 5.0, 2.0}}, 0, 9); }

// Positions files.
const std::string TABLE =
    " 6\n"
    "1040.0  7.5\n"          // the lone line
    "1083.8 -2\n"            // the broad line, 3.5 below
    "1130 3.25\n"            // the pair: its sharper line
    "1010 1\n"               // window below the usable range
    "1188 4\n"               // window above it
    "1172 5\n"               // flat: no maximum
    "1087.3 6\n"             // the broad line 7 away: outside the half-width
    "1040 8 and a remark\n"  // the rest of a line is not read
    "1080.3\n"
    "  9\n";                 // an entry may go on over lines
const std::string CALC =
    "3.5\n"
    "1040 99 7.5\n"
    "1083.8, 98, -2\n"
    "1172 97 5\n"
    "1130\n"
    " 96 3.25\n";

// One record of the peak list: W and SWN as text, the position and the
// weight as numbers.
struct Found {
  std::string w;
  Peak peak;
  std::string swn;
};

const std::vector<Found> TABLE_FOUND = {
    {"7.50000", P1, "1040.00"}, {"-2.00000", P2, "1083.80"}, {"3.25000", PAIR, "1130.00"},
    {"8.00000", P1, "1040.00"}, {"9.00000", P2, "1080.30"},
};
const std::string TABLE_CONSOLE =
    BELOW + no_peak("1010.00") + ABOVE + no_peak("1188.00") + no_peak("1172.00") + no_peak("1087.30");
const std::vector<Found> CALC_FOUND = {
    {"7.50000", P1, "1040.00"}, {"-2.00000", P2, "1083.80"}, {"3.25000", PAIR, "1130.00"}};

// Digits of a written number, sign, point and exponent left out.
int digits(const std::string& t) {
  const std::string m = t.substr(0, t.find('E'));
  return static_cast<int>(std::count_if(m.begin(), m.end(), [](char c) { return c >= '0' && c <= '9'; }));
}

// The list holds exactly the records of EXPECTED, each written free-format:
// a line of four single reals (six significant digits each, so at most
// seven digits counting the 0 before the point of a fraction).
void check_list(const std::string& text, const std::vector<Found>& expected, double pos_tol) {
  std::vector<std::string> lines;
  for (std::size_t at = 0; at < text.size();) {
    const std::size_t end = text.find("\r\n", at);
    ASSERT_NE(end, std::string::npos) << "a line without its CR LF";
    lines.push_back(text.substr(at, end - at));
    at = end + 2;
  }
  ASSERT_EQ(lines.size(), expected.size()) << text;
  for (std::size_t k = 0; k < lines.size(); ++k) {
    SCOPED_TRACE("record " + std::to_string(k + 1) + ": " + lines[k]);
    ASSERT_EQ(lines[k].substr(0, 1), " ");
    std::vector<std::string> t;
    for (std::size_t at = 0; at < lines[k].size();) {
      const std::size_t a = lines[k].find_first_not_of(' ', at);
      if (a == std::string::npos) break;
      const std::size_t b = std::min(lines[k].find(' ', a), lines[k].size());
      t.push_back(lines[k].substr(a, b - a));
      at = b;
    }
    ASSERT_EQ(t.size(), 4u);
    EXPECT_EQ(t[0], expected[k].w);
    EXPECT_EQ(t[3], expected[k].swn);
    for (int i : {1, 2}) {
      EXPECT_GE(digits(t[static_cast<std::size_t>(i)]), 6);
      EXPECT_LE(digits(t[static_cast<std::size_t>(i)]), 7);
    }
    EXPECT_NEAR(std::strtod(t[1].c_str(), nullptr), expected[k].peak.pos, pos_tol);
    EXPECT_NEAR(std::strtod(t[2].c_str(), nullptr), expected[k].peak.wgt, 2e-3 * expected[k].peak.wgt);
  }
}

struct Fixture {
  std::string name;
  std::string bytes;
};

std::string bytes_of(const std::vector<std::uint8_t>& v) { return {v.begin(), v.end()}; }

// A position is good to the bisection's 1/1024 point and the list's last
// digit at four digits before the point.
constexpr double POS_TOL = 0.007;

// One run: the answers, the transcript, the peak list the run leaves (none:
// no list file at all) and the exit status.
struct Row {
  std::string what;
  std::vector<std::string> answers;
  std::string out;
  std::optional<std::vector<Found>> list;
  int status = 0;
  double pos_tol = POS_TOL;
};

// Runs peakpick for ROW in a folder holding FIXTURES and checks the
// transcript, the exit status, standard error, that every fixture is
// unchanged and that the peak list (named "peaks.txt" in every row) is the
// only file added.
void check_row(const std::vector<Fixture>& fixtures, const Row& row) {
  SCOPED_TRACE(row.what);
  console::Folder dir;
  runs::put_all(dir, fixtures);

  const console::Result r = dir.run("peakpick", runs::typed(row.answers));

  runs::expect_console(r, row.out, row.status);
  std::vector<std::string> names;
  for (const Fixture& f : fixtures) {
    names.push_back(f.name);
    EXPECT_EQ(bytes_of(dir.get(f.name)), f.bytes) << f.name << " was changed";
  }
  if (row.list) {
    names.push_back("peaks.txt");
    if (dir.exists("peaks.txt")) {
      check_list(bytes_of(dir.get("peaks.txt")), *row.list, row.pos_tol);
    } else {
      ADD_FAILURE() << "no peak list was written";
    }
  }
  runs::expect_only(dir, names);
}

std::vector<Fixture> fixtures() {
  std::vector<std::uint8_t> interferogram;
  Scan ifg = spectrum(AXIS, LINES, 0, 4);
  scanfix::word(ifg.h, QQDKND) = 0;
  append(interferogram, ifg);
  Scan complex{resolved(AXIS, 2, 5, 0), Type::R4, {}, {}, {}};
  for (float x : sampled(AXIS, LINES)) complex.r4.insert(complex.r4.end(), {x, -x});
  return {
      {"peaks.scn", bytes_of(file_of({spectrum(AXIS, LINES, 0, 1), decoy()}))},
      {"half.scn", bytes_of(file_of({spectrum(HALF_AXIS, LINES, 1, 2)}))},
      {"i2.scn", bytes_of(file_of({two_byte()}))},
      {"reversed.scn", bytes_of(file_of({spectrum(AXIS, LINES, 0, 6)}, scanfix::Order::Reverse))},
      {"ifg.scn", bytes_of(interferogram)},
      {"complex.scn", bytes_of(file_of({complex}))},
      {"empty.scn", ""},
      {"table.txt", TABLE},
      {"calc.txt", CALC},
      {"exists.txt", "keep me\n"},
  };
}

std::vector<std::string> run(const std::string& spectrum, const std::string& positions, const std::string& mode) {
  return {spectrum, positions, "peaks.txt", mode};
}

TEST(PeakpickConsole, PeaksOfTheFirstScan) {
  const std::vector<Fixture> fx = fixtures();
  const Row rows[] = {
      {.what = "table positions", .answers = run("peaks.scn", "table.txt", "T"),
       .out = ASKED + TABLE_CONSOLE + OK, .list = TABLE_FOUND},
      {.what = "t selects the table too", .answers = run("peaks.scn", "table.txt", "table"),
       .out = ASKED + TABLE_CONSOLE + OK, .list = TABLE_FOUND},
      {.what = "calculated positions: the middle value is skipped",
       .answers = run("peaks.scn", "calc.txt", "C"), .out = ASKED + no_peak("1172.00") + OK,
       .list = CALC_FOUND},
      {.what = "an empty answer is calculated", .answers = run("peaks.scn", "calc.txt", ""),
       .out = ASKED + no_peak("1172.00") + OK, .list = CALC_FOUND},
      {.what = "any other letter is calculated", .answers = run("peaks.scn", "calc.txt", "x"),
       .out = ASKED + no_peak("1172.00") + OK, .list = CALC_FOUND},
      {.what = "only the first character counts", .answers = run("peaks.scn", "calc.txt", " T"),
       .out = ASKED + no_peak("1172.00") + OK, .list = CALC_FOUND},
      {.what = "a two-byte spectrum is searched as single reals", .answers = run("i2.scn", "calc.txt", "c"),
       .out = ASKED + no_peak("1172.00") + OK, .list = CALC_FOUND},
      {.what = "a spectrum in the other byte order", .answers = run("reversed.scn", "calc.txt", "c"),
       .out = ASKED + no_peak("1172.00") + OK, .list = CALC_FOUND},
  };
  for (const Row& row : rows) check_row(fx, row);
}

// The search window is half the apodized resolution wide to each side, and
// the weight is per wavenumber squared whatever the point spacing.
TEST(PeakpickConsole, WindowAndWeightFollowTheScan) {
  std::vector<Fixture> fx = fixtures();
  fx.push_back({"near.txt",
                "0\n"
                "1086.3 1\n"     // 6 above the broad line: inside 6.948
                "1071.6 2\n"     // 8.7 below: outside
                "1005.1 3\n"     // window reaches below 1004
                "1195.0 4\n"});  // window reaches above 1195.5
  fx.push_back({"boxcar.txt", "0\n1086.3 1\n1077 2\n1084.6 3\n"});
  const Row rows[] = {
      {.what = "half-width 6.948 on a half-wavenumber grid", .answers = run("half.scn", "near.txt", "T"),
       .out = ASKED + no_peak("1071.60") + BELOW + no_peak("1005.10") + ABOVE + no_peak("1195.00") + OK,
       .list = std::vector<Found>{{"1.00000", P2, "1086.30"}}},
      {.what = "half-width 4.828 of the boxcar", .answers = run("peaks.scn", "boxcar.txt", "T"),
       .out = ASKED + no_peak("1086.30") + OK,
       .list = std::vector<Found>{{"2.00000", P2, "1077.00"}, {"3.00000", P2, "1084.60"}}},
  };
  for (const Row& row : rows) check_row(fx, row);
}

TEST(PeakpickConsole, PositionsFileEndings) {
  std::vector<Fixture> fx = fixtures();
  fx.push_back({"first.txt", "12\n"});
  fx.push_back({"nothing.txt", ""});
  fx.push_back({"word.txt", "abc\n1040 1\n"});
  fx.push_back({"bad.txt", "1\n1040 7.5\nxyz 3\n1080.3 1\n"});
  fx.push_back({"partial.txt", "1\n1040 7.5\n1080.3\n"});
  fx.push_back({"null.txt", "1\n1040 7.5\n,6\n"});
  const std::vector<Found> none;
  const Row rows[] = {
      {.what = "only the first record: an empty list", .answers = run("peaks.scn", "first.txt", "T"),
       .out = ASKED + OK, .list = none},
      {.what = "an empty positions file", .answers = run("peaks.scn", "nothing.txt", "T"),
       .out = ASKED + ERROR_EXIT, .list = none},
      {.what = "a first record that is no number", .answers = run("peaks.scn", "word.txt", "T"),
       .out = ASKED + ERROR_EXIT, .list = none},
      {.what = "an entry that is no number keeps the records before it",
       .answers = run("peaks.scn", "bad.txt", "T"), .out = ASKED + ERROR_EXIT,
       .list = std::vector<Found>{{"7.50000", P1, "1040.00"}}},
      {.what = "an entry cut short by the end of the file", .answers = run("peaks.scn", "partial.txt", "T"),
       .out = ASKED + OK, .list = std::vector<Found>{{"7.50000", P1, "1040.00"}}},
      {.what = "a null value keeps the value of the entry before",
       .answers = run("peaks.scn", "null.txt", "T"), .out = ASKED + OK,
       .list = std::vector<Found>{{"7.50000", P1, "1040.00"}, {"6.00000", P1, "1040.00"}}},
  };
  for (const Row& row : rows) check_row(fx, row);
}

TEST(PeakpickConsole, Faults) {
  const std::vector<Fixture> fx = fixtures();
  const std::vector<Found> none;
  const std::string LOAD = " ERROR READING SPECTRUM DATA";
  const Row rows[] = {
      // The end of the console input at each question.
      {.what = "no answer at all", .answers = {}, .out = ASK_SPECTRUM + EOF_EXIT, .list = std::nullopt},
      {.what = "input ends after the spectrum name", .answers = {"peaks.scn"},
       .out = ASK_SPECTRUM + ASK_POSITIONS + EOF_EXIT, .list = std::nullopt},
      {.what = "input ends after the positions name", .answers = {"peaks.scn", "table.txt"},
       .out = START + EOF_EXIT, .list = std::nullopt},
      {.what = "input ends at the mode: the list is already created",
       .answers = {"peaks.scn", "table.txt", "peaks.txt"}, .out = ASKED + EOF_EXIT, .list = none},

      // A name holding more than the 64 characters kept is refused at once,
      // before any file is opened; a letter answer keeps its first character.
      {.what = "a positions file name longer than 64 characters",
       .answers = run("peaks.scn", "table.txt" + std::string(55, ' ') + "x", "T"),
       .out = ASK_SPECTRUM + ASK_POSITIONS + fatal(" ANSWER LONGER THAN 64 CHARACTERS"), .list = std::nullopt},
      {.what = "a list name longer than 64 characters",
       .answers = {"peaks.scn", "table.txt", "peaks.txt" + std::string(56, 'x'), "T"},
       .out = START + fatal(" ANSWER LONGER THAN 64 CHARACTERS"), .list = std::nullopt},
      {.what = "a mode answer with a long tail", .answers = run("peaks.scn", "table.txt", "T" + std::string(100, 'x')),
       .out = ASKED + TABLE_CONSOLE + OK, .list = TABLE_FOUND},

      // Text files the program does not check.
      {.what = "the positions file does not exist", .answers = run("peaks.scn", "nofile.txt", "T"),
       .out = START, .list = std::nullopt, .status = 255},
      {.what = "the list exists and is left alone", .answers = {"peaks.scn", "table.txt", "exists.txt", "T"},
       .out = START, .list = std::nullopt, .status = 255},

      // Fatal faults with the spectrum leave an empty list.
      {.what = "the spectrum file does not exist", .answers = run("nofile.scn", "table.txt", "T"),
       .out = START + NO_FILE + fatal(" ERROR OPENING SPECTRUM FILE"), .list = none},
      {.what = "the spectrum file holds no scan", .answers = run("empty.scn", "table.txt", "T"),
       .out = START + eof_after("000000") + fatal(" EOF ON SPECTRUM FILE"), .list = none},
      {.what = "an interferogram", .answers = run("ifg.scn", "table.txt", "T"),
       .out = START + msg("GETSPT   01> - SCAN NOT SPECTRUM") + fatal(LOAD), .list = none},

      // A complex spectrum loads, but the search refuses every entry.
      {.what = "a complex spectrum", .answers = run("complex.scn", "calc.txt", "C"),
       .out = ASKED + msg("SPTPKS   03> - DATA REPRESENTATION NOT REAL") + no_peak("1040.00") + msg("SPTPKS   03> - DATA REPRESENTATION NOT REAL") + no_peak("1083.80") + msg("SPTPKS   03> - DATA REPRESENTATION NOT REAL") + no_peak("1172.00") + msg("SPTPKS   03> - DATA REPRESENTATION NOT REAL") + no_peak("1130.00") + OK,
       .list = none},
  };
  for (const Row& row : rows) check_row(fx, row);
}

// The array holds 100000 values: a scan of that many points is searched up
// to its last usable point, one point more is refused by the load.
TEST(PeakpickConsole, ArrayLimit) {
  // Points 5.0 .. 50004.5 half a wavenumber apart, usable up to 50000.5.
  const Axis full{10, 100000, 1, STSZ_BIN_HALF};
  const Axis over{10, 100001, 1, STSZ_BIN_HALF};
  const std::vector<Line> end_line = {{49996.0, 6.0, 2.0}};
  const std::vector<Fixture> fx = {
      {"full.scn", bytes_of(file_of({spectrum(full, end_line, 0, 7)}))},
      {"over.scn", bytes_of(file_of({spectrum(over, end_line, 0, 8)}))},
      {"end.txt", "0\n49995.5 1\n"},   // the window reaches 50000.33
  };
  const Row rows[] = {
      {.what = "100000 points", .answers = run("full.scn", "end.txt", "T"), .out = ASKED + OK,
       .list = std::vector<Found>{{"1.00000", maximum(end_line, 49996.0), "49995.5"}}, .status = 0,
       .pos_tol = 0.06},
      {.what = "100001 points", .answers = run("over.scn", "end.txt", "T"),
       .out = START + msg("LDINDX   04> RANGE TOO LARGE FOR ARRAY") + msg("GETSPT   02>") + fatal(" ERROR READING SPECTRUM DATA"),
       .list = std::vector<Found>{}},
  };
  for (const Row& row : rows) check_row(fx, row);
}

}  // namespace
