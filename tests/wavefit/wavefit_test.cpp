// wavefit_test.cpp - wavefit run as the operator runs it: a calibration table
// in, the fit on the console and the calibration-factor file out.
//
// The program fits in single precision, so its numbers are checked against
// a reference fit made here in extended precision (normal equations of the
// scaled columns), with tolerances a correct single-precision fit meets
// easily and a wrong model, term or degree of freedom does not. The texts of
// every line are checked exactly; the numbers are read from their fields.
#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "console/console.h"
#include "support/runs.h"
#include "scanlib/dialog/textio.h"
#include "scanlib/spectral/wavecorr.h"

namespace {

const std::string ASK_TABLE = console::line("$ENTER THE FILENAME OF CM-1; S CM-1 >");
const std::string ASK_OUTPUT = console::line("$ENTER THE OUTPUT FILENAME >");

// Splits text into lines at CR LF; a rest without CR LF is a last line
// marked by a trailing "<no line end>".
std::vector<std::string> split_lines(std::string_view s) {
  std::vector<std::string> v;
  while (!s.empty()) {
    const std::size_t k = s.find("\r\n");
    if (k == std::string_view::npos) {
      v.push_back(std::string(s) + "<no line end>");
      break;
    }
    v.emplace_back(s.substr(0, k));
    s.remove_prefix(k + 2);
  }
  return v;
}

// Matches LINE against PATTERN: literal text, "{n}" for a free-format number
// (a blank, a sign column, then the number up to the next blank) and "{w}"
// with a width w for a fixed field. The numbers go to NUMS in order.
::testing::AssertionResult match(std::string_view line, std::string_view pattern,
                                 std::vector<double>& nums) {
  nums.clear();
  std::size_t p = 0;
  std::size_t l = 0;
  auto fail = [&](const char* why) {
    return ::testing::AssertionFailure() << why << " at column " << l + 1 << "\n  line:    [" << line
                                         << "]\n  pattern: [" << pattern << "]";
  };
  auto number = [&](std::string_view t) {
    while (!t.empty() && t.front() == ' ') t.remove_prefix(1);
    std::string s(t);
    char* end = nullptr;
    const double v = std::strtod(s.c_str(), &end);
    if (s.empty() || *end != '\0') return false;
    nums.push_back(v);
    return true;
  };
  while (p < pattern.size()) {
    if (pattern[p] == '{') {
      const std::size_t q = pattern.find('}', p);
      const std::string_view field = pattern.substr(p + 1, q - p - 1);
      p = q + 1;
      if (field == "n") {
        if (l + 2 > line.size() || line[l] != ' ' || (line[l + 1] != ' ' && line[l + 1] != '-'))
          return fail("no free-format number");
        std::size_t e = line.find(' ', l + 2);
        if (e == std::string_view::npos) e = line.size();
        if (!number(line.substr(l + 1, e - l - 1))) return fail("not a number");
        l = e;
      } else {
        const auto w = static_cast<std::size_t>(std::stoi(std::string(field)));
        if (l + w > line.size() || !number(line.substr(l, w))) return fail("not a number field");
        l += w;
      }
    } else {
      if (l >= line.size() || line[l] != pattern[p]) return fail("text differs");
      ++l;
      ++p;
    }
  }
  if (l != line.size()) return fail("line goes on");
  return ::testing::AssertionSuccess();
}

// A value within a relative tolerance (with an absolute floor), or both not
// numbers.
::testing::AssertionResult near(double expected, double actual, double rel, double floor = 0.0) {
  if (std::isnan(expected) && std::isnan(actual)) return ::testing::AssertionSuccess();
  if (std::fabs(actual - expected) <= std::max(rel * std::fabs(expected), floor))
    return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "expected " << expected << ", got " << actual;
}

// The reference fit of S = C1 X + C2/X + C3/X^3 + C4 X^3.
struct Fit {
  std::array<long double, 4> cf{};
  std::array<long double, 4> sig{};
  long double rms = 0;
  std::vector<long double> fitted;
};

using Pair = std::array<double, 2>;

Fit reference(const std::vector<Pair>& t) {
  const std::size_t n = t.size();
  std::vector<std::array<long double, 4>> a(n);
  for (std::size_t i = 0; i < n; ++i) {
    const long double x = t[i][0];
    a[i] = {x, 1 / x, 1 / (x * x * x), x * x * x};
  }
  std::array<long double, 4> scale{};
  for (int j = 0; j < 4; ++j) {
    for (std::size_t i = 0; i < n; ++i) scale[j] += a[i][j] * a[i][j];
    scale[j] = std::sqrt(scale[j]);
  }
  // Normal equations of the scaled columns, inverted by Gauss-Jordan.
  std::array<std::array<long double, 8>, 4> m{};
  std::array<long double, 4> rhs{};
  for (int j = 0; j < 4; ++j) {
    for (int k = 0; k < 4; ++k)
      for (std::size_t i = 0; i < n; ++i) m[j][k] += a[i][j] / scale[j] * a[i][k] / scale[k];
    m[j][4 + j] = 1;
    for (std::size_t i = 0; i < n; ++i) rhs[j] += a[i][j] / scale[j] * t[i][1];
  }
  for (int c = 0; c < 4; ++c) {
    int p = c;
    for (int r = c + 1; r < 4; ++r)
      if (std::fabs(m[r][c]) > std::fabs(m[p][c])) p = r;
    std::swap(m[c], m[p]);
    const long double pv = m[c][c];
    for (long double& e : m[c]) e /= pv;
    for (int r = 0; r < 4; ++r) {
      if (r == c) continue;
      const long double f = m[r][c];
      for (int k = 0; k < 8; ++k) m[r][k] -= f * m[c][k];
    }
  }
  Fit f;
  for (int j = 0; j < 4; ++j) {
    long double s = 0;
    for (int k = 0; k < 4; ++k) s += m[j][4 + k] * rhs[k];
    f.cf[j] = s / scale[j];
  }
  long double ss = 0;
  for (std::size_t i = 0; i < n; ++i) {
    long double v = 0;
    for (int j = 0; j < 4; ++j) v += f.cf[j] * a[i][j];
    f.fitted.push_back(v);
    ss += (t[i][1] - v) * (t[i][1] - v);
  }
  const long double var = ss / static_cast<long double>(n - 4);
  f.rms = std::sqrt(var);
  for (int j = 0; j < 4; ++j) f.sig[j] = std::sqrt(m[j][4 + j] * var) / scale[j];
  return f;
}

// A calibration table: pairs X, S for the given X with S from coefficients C
// plus a small disturbance of alternating sign, in single precision as the
// program reads them.
std::vector<Pair> model_table(const std::vector<double>& xs, std::array<double, 4> c, double noise) {
  std::vector<Pair> t;
  for (std::size_t k = 0; k < xs.size(); ++k) {
    const double x = xs[k];
    const double s = c[0] * x + c[1] / x + c[2] / (x * x * x) + c[3] * x * x * x;
    t.push_back({x, static_cast<float>(s + (k % 2 == 0 ? noise : -noise))});
  }
  return t;
}

std::vector<double> steps(int n, double first, double step) {
  std::vector<double> v;
  for (int k = 0; k < n; ++k) v.push_back(first + step * k);
  return v;
}

std::string table_text(const std::vector<Pair>& t) {
  std::string s;
  char buf[80];
  for (const Pair& p : t) {
    std::snprintf(buf, sizeof buf, "%.9g %.9g\n", p[0], p[1]);
    s += buf;
  }
  return s;
}

// One run: the table file t.txt, the answers, and what must hold afterwards.
struct Row {
  std::string what;
  std::string table;
  std::vector<Pair> fitted;   // pairs the fit must agree with (empty: numbers not checked)
  int npts = 0;
  int rank = 4;               // below 4: the rank warning with this rank; -1: whatever
                              // rank the pivoting finds
  std::string refused = {};   // the line that says why no factors are written (empty: written)
};

// The lines of a table that does not determine the fit.
const std::string TOO_FEW = "  ERROR, FEWER THAN 4 DISTINCT CM-1 VALUES, NO FACTORS WRITTEN";
const std::string LOW_RANK = "  ERROR, RANK OF A BELOW 4, NO FACTORS WRITTEN";
const std::string NOT_FINITE = "  ERROR, A COEFFICIENT IS NOT FINITE, NO FACTORS WRITTEN";

struct Run {
  console::Result r;
  std::vector<std::string> out;
  std::string factors;              // the calibration-factor file
  std::vector<std::string> files;   // the folder's files afterwards
};

// One run on the table file t.txt, beside a file exists.txt, with the files
// it writes limited to LIMITS. Both files stay as they were.
Run run(const std::string& table, std::vector<std::string> answers = {"t.txt", "c.txt"},
        child::Limits limits = {}) {
  console::Folder dir;
  dir.put("t.txt", table);
  dir.put("exists.txt", std::string_view("keep me\n"));
  Run run;
  run.r = dir.run("wavefit", runs::typed(answers), std::chrono::seconds(30), limits);
  run.out = split_lines(run.r.out);
  if (dir.exists("c.txt")) {
    const std::vector<std::uint8_t> b = dir.get("c.txt");
    run.factors.assign(b.begin(), b.end());
  }
  run.files = dir.files();
  EXPECT_EQ(dir.get("exists.txt"), std::vector<std::uint8_t>({'k', 'e', 'e', 'p', ' ', 'm', 'e', '\n'}));
  const std::vector<std::uint8_t> kept = dir.get("t.txt");
  EXPECT_EQ(std::string(kept.begin(), kept.end()), table);
  return run;
}

// Checks the whole transcript and file of a completed run: the line
// structure always; the numbers against the reference fit when ROW has
// pairs to fit.
void check_completed(const Row& row) {
  SCOPED_TRACE(row.what);
  const Run rn = run(row.table);
  EXPECT_FALSE(rn.r.timed_out);
  EXPECT_EQ(rn.r.status, 0);
  EXPECT_TRUE(console::same_bytes("", rn.r.err));
  const std::vector<std::string>& out = rn.out;
  const bool refused = !row.refused.empty();
  const bool warned = row.rank >= 0 ? row.rank < 4
                                    : out.size() > 3 && out[3].starts_with("  WARNING, A IS OF RANK ");
  const std::size_t expected_lines = 2 + 1 + (warned ? 1 : 0) + 4 + 2 + (refused ? 2 : row.npts + 1);
  ASSERT_EQ(out.size(), expected_lines) << rn.r.out;

  std::vector<double> v;
  std::size_t k = 0;
  EXPECT_EQ(out[k++] + "\r\n", ASK_TABLE);
  EXPECT_EQ(out[k++] + "\r\n", ASK_OUTPUT);
  ASSERT_TRUE(match(out[k++], "  THE NUMBER OF POINTS TO BE FIT={n}", v));
  EXPECT_EQ(v[0], row.npts);
  if (warned) {
    ASSERT_TRUE(match(out[k++], "  WARNING, A IS OF RANK {n}", v));
    if (row.rank >= 0) {
      EXPECT_EQ(v[0], row.rank);
    }
    EXPECT_LT(v[0], 4);
  }
  std::array<double, 4> cf{}, sig{};
  for (int j = 1; j <= 4; ++j) {
    ASSERT_TRUE(match(out[k++], "  X(  " + std::to_string(j) + " )={n}  +/- {n}", v));
    cf[j - 1] = v[0];
    sig[j - 1] = v[1];
  }
  ASSERT_TRUE(match(out[k++], "  RMS ERROR = {n}", v));
  const double rms = v[0];
  ASSERT_TRUE(match(out[k++], "  COLUMN ORDER={n}{n}{n}{n}", v));
  // An interchange record: column J is exchanged with one at or after it.
  for (int j = 1; j <= 4 && j <= row.npts; ++j) {
    EXPECT_GE(v[j - 1], j);
    EXPECT_LE(v[j - 1], 4);
  }
  if (refused) {
    // The report so far stays; then why, the stop, and an empty file.
    EXPECT_EQ(out[k++], row.refused);
    EXPECT_EQ(out[k++], "#ERROR<no line end>");
    EXPECT_EQ(rn.factors, "");
    return;
  }
  for (int j = 0; j < 4; ++j) EXPECT_TRUE(std::isfinite(cf[j])) << "coefficient " << j + 1;
  std::vector<std::array<double, 4>> points;
  for (int i = 0; i < row.npts; ++i) {
    ASSERT_TRUE(match(out[k++], "  CM-1={9} SCM-1={8} ORIG={8} DIFF={6}", v));
    points.push_back({v[0], v[1], v[2], v[3]});
  }
  ASSERT_TRUE(match(out[k++], "  RMS ERROR ={n}", v));
  const double rms2 = v[0];

  // The calibration-factor file: one line of the four coefficients, each
  // in a field of 16 columns with nine significant digits, which the
  // console's six-digit values round, and nothing else.
  ASSERT_EQ(rn.factors.size(), 1 + 4 * 16 + 2u) << rn.factors;
  EXPECT_EQ(rn.factors.substr(rn.factors.size() - 2), "\r\n");
  std::vector<double> file;
  ASSERT_TRUE(match(rn.factors.substr(0, rn.factors.size() - 2), " {n}{n}{n}{n}", file));
  for (int j = 0; j < 4; ++j) {
    const std::string field = rn.factors.substr(1 + 16 * static_cast<std::size_t>(j), 16);
    char nine[32];
    std::snprintf(nine, sizeof nine, "%16.8E", static_cast<double>(static_cast<float>(file[j])));
    EXPECT_EQ(field, nine) << "coefficient " << j + 1 << ": nine digits of a single real";
    EXPECT_TRUE(near(cf[j], file[j], 5.000001e-6)) << "coefficient " << j + 1;
  }

  if (row.fitted.empty()) return;
  const Fit ref = reference(row.fitted);
  for (int j = 0; j < 4; ++j) {
    // A term the data hardly determine is computed in single precision
    // only to a fraction of its error estimate.
    EXPECT_TRUE(near(ref.cf[j], cf[j], 2e-5, 0.2 * ref.sig[j])) << "coefficient " << j + 1;
    EXPECT_TRUE(near(ref.sig[j], sig[j], 1e-2)) << "error estimate " << j + 1;
  }
  EXPECT_TRUE(near(ref.rms, rms, 1e-2)) << "RMS";
  EXPECT_TRUE(near(ref.rms, rms2, 1e-3)) << "RMS of the differences";
  for (int i = 0; i < row.npts; ++i) {
    SCOPED_TRACE("point " + std::to_string(i + 1));
    const auto& pt = points[static_cast<std::size_t>(i)];
    const double x = row.fitted[static_cast<std::size_t>(i)][0];
    const double s = row.fitted[static_cast<std::size_t>(i)][1];
    EXPECT_TRUE(near(x, pt[0], 0, 6e-4));
    EXPECT_TRUE(near(ref.fitted[static_cast<std::size_t>(i)], pt[1], 0, 1.5e-3));
    EXPECT_TRUE(near(s, pt[2], 0, 6e-4));
    EXPECT_TRUE(near(s - ref.fitted[static_cast<std::size_t>(i)], pt[3], 0, 1.5e-3));
  }

  // Read back as the spectrum programs read it: the model with C5 = 0 gives
  // the fitted values.
  // (A reader of the file drops the carriage return of the line end.)
  const std::string_view factors_line(rn.factors.data(), rn.factors.size() - 2);
  std::array<double, 5> c{1, 0, 0, 0, 0};
  EXPECT_EQ(scanlib::read_list(factors_line, c[0], c[1], c[2], c[3]), 0);
  double five = 7;
  EXPECT_EQ(scanlib::read_list(factors_line, c[0], c[1], c[2], c[3], five), scanlib::IOS_EOF)
      << "a fifth coefficient in the file";
  for (std::size_t i = 0; i < row.fitted.size(); ++i) {
    EXPECT_TRUE(near(static_cast<double>(ref.fitted[i]), scanlib::WVPOLY(c, row.fitted[i][0]), 1e-5, 1e-3))
        << "point " << i + 1;
  }
}

const std::array<double, 4> COEFS{2.0, 3.0, 4.0, 0.5};

TEST(WavefitConsole, Fits) {
  const std::vector<Pair> twelve = model_table(steps(12, 1, 1), COEFS, 0.01);
  // 408 to 4400 wavenumbers, the range of a real instrument.
  const std::vector<Pair> five_hundred =
      model_table(steps(500, 408, 8), {1.00002, 150.0, -2.0e4, 3.0e-9}, 0.002);
  std::vector<Pair> nine(twelve.begin(), twelve.begin() + 9);
  std::vector<Pair> three(twelve.begin(), twelve.begin() + 3);

  const Row rows[] = {
      {"twelve pairs: the coefficients, error estimates, both residuals and every point agree "
       "with the reference fit",
       table_text(twelve), twelve, 12},
      {"pairs that span lines, commas, and words after the second value of a line",
       [&] {
         std::string s = table_text(twelve);
         std::string t;
         // "1 9.51" becomes "1" and "9.51" on two lines, the second pair
         // carries words after it, the third a comma.
         const std::size_t e1 = s.find('\n');
         t = s.substr(0, e1);
         t[t.find(' ')] = '\n';
         std::string rest = s.substr(e1 + 1);
         const std::size_t e2 = rest.find('\n');
         t += "\n" + rest.substr(0, e2) + " 17 more words\n";
         rest = rest.substr(e2 + 1);
         rest[rest.find(' ')] = ',';
         return t + "\n" + rest;
       }(),
       twelve, 12},
      {"500 pairs over a real instrument's range, then more lines that would spoil the fit: "
       "they are not read",
       table_text(five_hundred) + "1000 2000\n2000 1000\n", five_hundred, 500},
      {"a word in place of a number on line 10 ends the table", [&] {
         std::string s = table_text(twelve);
         std::size_t at = 0;
         for (int i = 0; i < 9; ++i) at = s.find('\n', at) + 1;
         return s.substr(0, at) + "ten 520.294\n" + s.substr(at);
       }(), nine, 9},
  };
  for (const Row& row : rows) check_completed(row);
}

// Tables that do not determine the four coefficients: the report as far as
// the column order, then the reason, "#ERROR" and no factors, so that no
// spectrum program takes not-a-numbers for a calibration.
TEST(WavefitConsole, Undetermined) {
  const std::vector<Pair> twelve = model_table(steps(12, 1, 1), COEFS, 0.01);
  std::vector<Pair> three(twelve.begin(), twelve.begin() + 3);
  std::string five_equal;
  for (int k = 0; k < 5; ++k) five_equal += "2500 " + std::to_string(2500.01 + k * 0.01) + "\n";
  std::string twice;   // eight pairs, but only three abscissae
  for (int k = 0; k < 8; ++k) twice += table_text({twelve[static_cast<std::size_t>(k % 3)]});

  const Row rows[] = {
      {"an empty table", "", {}, 0, 0, TOO_FEW},
      {"one pair", table_text({twelve[4]}), {}, 1, 1, TOO_FEW},
      {"two pairs: rank 2", table_text({twelve[0], twelve[5]}), {}, 2, 2, TOO_FEW},
      {"a fourth line of one number and then the end of the file: the half pair is dropped, "
       "and three pairs give the rank warning",
       table_text(three) + "4\n", {}, 3, 3, TOO_FEW},
      {"five pairs at one abscissa: the pivoting may not see the lost rank", five_equal, {}, 5,
       -1, TOO_FEW},
      {"eight pairs at three abscissae", twice, {}, 8, -1, TOO_FEW},
      {"five abscissae of three magnitudes: X and -X give one row up to its sign",
       "1 2.5\n-1 -2.5\n2 3.1\n3 7.2\n-3 -7.2\n", {}, 5, -1, TOO_FEW},
      {"an X of 0: the design holds infinities", "0 1\n" + table_text(twelve), {}, 13, -1,
       NOT_FINITE},
  };
  for (const Row& row : rows) check_completed(row);
}

// The file keeps the fit: a table with a small known correction (S = X
// shifted by 2.3 parts in a million, 0.007 cm-1 at 3000 cm-1) gives back,
// through the free-format read the spectrum programs make, the single
// reals wavefit fitted: with them every fitted value it printed comes out
// again to the last printed digit, and C1 keeps the correction.
TEST(WavefitConsole, FactorsKeepTheFit) {
  const std::vector<Pair> table = model_table(steps(21, 1000, 100), {1.0000023, 0.0, 0.0, 0.0}, 0.0);
  console::Folder dir;
  dir.put("t.txt", table_text(table));
  const console::Result r = dir.run("wavefit", runs::typed({"t.txt", "c.txt"}));
  ASSERT_EQ(r.status, 0);
  const std::vector<std::string> out = split_lines(r.out);
  ASSERT_EQ(out.size(), 2 + 1 + 4 + 2 + 21 + 1u) << r.out;

  // Read back as bbcalib reads it (at most four values over the identity)
  // and as synthspec reads it (at most five over zeros), from the unit.
  std::array<double, 5> bb{1.0, 0.0, 0.0, 0.0, 0.0};
  std::array<double, 5> sy{};
  ASSERT_EQ(scanlib::open_unit(41, dir.file("c.txt"), scanlib::FileKind::Text, false), 0);
  EXPECT_EQ(scanlib::read_list_status(41, bb[0], bb[1], bb[2], bb[3]), 0);
  scanlib::close_unit(41);
  ASSERT_EQ(scanlib::open_unit(42, dir.file("c.txt"), scanlib::FileKind::Text, false), 0);
  EXPECT_EQ(scanlib::read_list_status(42, sy[0], sy[1], sy[2], sy[3], sy[4]), scanlib::IOS_EOF);
  scanlib::close_unit(42);
  EXPECT_EQ(bb, sy);
  EXPECT_EQ(bb[4], 0.0);

  std::array<float, 4> cf{};
  for (std::size_t j = 0; j < 4; ++j) cf[j] = static_cast<float>(bb[j]);
  EXPECT_NEAR(bb[0], 1.0000023, 5e-7) << "the correction of C1";
  EXPECT_GT(bb[0] - 1.0, 1e-6) << "the correction of C1";

  // Every point line: the fitted value and the difference from the table,
  // as wavefit forms them in single reals, to their printed digits.
  for (std::size_t i = 0; i < table.size(); ++i) {
    const float x = static_cast<float>(table[i][0]);
    const float orig = static_cast<float>(table[i][1]);
    const float x2 = x * x;
    const float f = x * ((((cf[2] / x2 + cf[1]) / x2) + cf[0]) + x2 * cf[3]);
    std::array<char, 80> line{};
    scanlib::write_fmt(line, R"(1X," CM-1=",F9.3," SCM-1=",F8.3," ORIG=",F8.3," DIFF=",F6.3)",
                       x, f, orig, orig - f);
    std::string expected(line.data(), line.size());
    expected.erase(expected.find_last_not_of(' ') + 1);
    EXPECT_EQ(out[7 + 2 + i], expected) << "point " << i + 1;
  }
}

// The factor file cannot be written out in full (a file size limit, as on
// a full disk): the spectrum programs would read a line cut short as
// coefficients (here C3 = -4.156 in place of -4.156E+05), so the run ends
// with the report of the stop and the file is left empty, whatever part of
// the line reached the disk. At exactly the line's size the run is the
// unlimited one, byte for byte. The console shows the whole fit either way.
TEST(WavefitConsole, FactorFileWholeOrEmpty) {
  const std::string table =
      "1000 1000.1\n1500 1500.15\n2000 2000.2\n2500 2500.25\n3000 3000.3\n3500 3500.35\n";
  const auto full = run(table);
  ASSERT_EQ(full.r.status, 0) << full.r.err;
  const auto size = static_cast<std::int64_t>(full.factors.size());
  ASSERT_EQ(size, 67);
  ASSERT_EQ(full.factors.substr(0, 40), "   1.00009978E+00  5.22692740E-01 -4.156");

  struct Limit {
    const char* what;
    std::int64_t bytes;
    bool shell_limit = false;
  };
  const Limit limits[] = {
      {"nothing may be written", 0},
      {"one byte", 1},
      {"the limit in the middle of the third coefficient", 40},
      {"the same limit set in the shell", 40, true},
      {"two bytes short: the line end missing", size - 2},
      {"one byte short: the line feed missing", size - 1},
      {"exactly the file's size", size},
  };
  for (const Limit& l : limits) {
    SCOPED_TRACE(l.what);
    const auto rn = run(table, {"t.txt", "c.txt"}, {l.bytes, l.shell_limit});
    const bool fits = l.bytes >= size;
    runs::expect_console(rn.r, full.r.out, fits ? 0 : 255);
    EXPECT_TRUE(console::same_bytes(fits ? "" : runs::too_large("STOP"), rn.r.err));
    EXPECT_EQ(rn.factors, fits ? full.factors : "");
    EXPECT_EQ(rn.files, (std::vector<std::string>{"c.txt", "exists.txt", "t.txt"}));
  }
}

TEST(WavefitConsole, Ends) {
  struct End {
    std::string what;
    std::vector<std::string> answers;
    std::string out;
    int status;
    bool created;
  };
  const std::string two = "1 2\n2 4\n";
  const End rows[] = {
      {"the console ends at the first question", {}, ASK_TABLE, 0, false},
      {"the console ends at the second question", {"t.txt"}, ASK_TABLE + ASK_OUTPUT, 0, false},
      {"a missing table: not provided for, and no output is created", {"none.txt", "c.txt"},
       ASK_TABLE, 255, false},
      {"an existing output: not provided for, and the file is left untouched",
       {"t.txt", "exists.txt"}, ASK_TABLE + ASK_OUTPUT, 255, false},
  };
  for (const End& e : rows) {
    SCOPED_TRACE(e.what);
    console::Folder dir;
    dir.put("t.txt", two);
    dir.put("exists.txt", std::string_view("keep me\n"));
    const console::Result r = dir.run("wavefit", runs::typed(e.answers));
    runs::expect_console(r, e.out, e.status);
    EXPECT_EQ(dir.exists("c.txt"), e.created);
    const std::vector<std::uint8_t> kept = dir.get("exists.txt");
    EXPECT_EQ(std::string(kept.begin(), kept.end()), "keep me\n");
  }
}

// File names are kept to 128 characters. A line holding more would name
// another file: it is refused as a file that cannot be opened is, by the
// report on standard error, and no output is created.
TEST(WavefitConsole, NamesLongerThan128Characters) {
  const std::string table = std::string(124, 't') + ".txt";   // 128 characters
  const std::string output = std::string(124, 'c') + ".txt";
  const std::string refused = "? ANSWER LONGER THAN 128 CHARACTERS";
  struct LongRow {
    std::string what;
    std::vector<std::string> answers;
    std::string out;        // the console, up to the refusal (whole runs: not compared)
    std::string err;        // the first line of standard error
    bool created;           // OUTPUT exists afterwards
  };
  const LongRow rows[] = {
      {"names of exactly 128 characters", {table, output}, "", "", true},
      {"names of 128 characters and blanks", {table + "    ", output + "  "}, "", "", true},
      {"a table name whose first 128 characters name the table", {table + "x", output}, ASK_TABLE,
       refused, false},
      {"an output name of 130 characters", {table, output + "xy"}, ASK_TABLE + ASK_OUTPUT, refused,
       false},
  };
  for (const LongRow& row : rows) {
    SCOPED_TRACE(row.what);
    console::Folder dir;
    dir.put(table, std::string_view("1 2\n2 4\n3 6\n4 8\n5 10\n"));
    const console::Result r = dir.run("wavefit", runs::typed(row.answers));
    EXPECT_EQ(dir.exists(output), row.created);
    if (row.err.empty()) {
      EXPECT_EQ(r.status, 0);
      EXPECT_EQ(r.err, "");
      continue;
    }
    EXPECT_EQ(r.status, 255);
    EXPECT_TRUE(console::same_bytes(row.out, r.out));
    EXPECT_EQ(r.err.substr(0, r.err.find("\r\n")), row.err);
    EXPECT_EQ(dir.files(), std::vector<std::string>{table});
  }
}

}  // namespace
