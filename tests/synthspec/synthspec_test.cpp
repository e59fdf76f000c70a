// synthspec_test.cpp - synthspec run as the operator runs it: a template
// scan, a calibration-factor file, an output file, the normalisation answer
// and one synthetic scan per parameters file, until the console ends.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "support/sampleifg.h"
#include "support/spectra.h"
#include "scanlib/scanfile/hdrfields.h"
#include "scanlib/scanfile/header.h"
#include "scanlib/spectral/value.h"
#include "scanlib/spectral/wavecorr.h"

namespace {

using namespace spectra;

// Header words of the line shape that the fixtures set.
constexpr int QQAPOD = 80, QQISUN = 93, QQISMP = 145, QQISLP = 146, QQRESL = 157;

// Console texts of the program.
const std::string ASK_TEMPLATE = console::lines({" Enter the datafile you wish the synthetic spectra",
                                                 "$                           to resemble  [32A1] > "});
const std::string ASK_COEF = console::lines({" Enter the filename of the wavelength calibration",
                                             "$                               factors [128A1] > "});
const std::string ASK_OUT = console::line("$Enter the name of the output file       [32A1] > ");
const std::string ASK_NORM = console::lines({" DO YOU WANT TO NORMALIZE THE BANDS ",
                                             "$                            TO UNIT AREA [Y/N] > "});
const std::string ASK_PARAMS = console::line("$Enter the name of the synthetic spectra parameters   > ");
const std::string START = ASK_TEMPLATE + ASK_COEF + ASK_OUT + ASK_NORM;

std::string count(int n) { return console::line("  NUMBER OF POINTS READ=  " + std::to_string(n)); }

// A template: spectrum points with the line shape of apodization 1 at
// nominal resolution 1 (a resolution length of 10 samples of 0.1), so that
// the line window reaches about 10.1 on each side of a point.
Scan templ(const Axis& a, std::int32_t rep, int tag) {
  Scan s{header(a, rep, tag), Type::R4, {}, {}, {}};
  scanfix::word(s.h, QQAPOD) = 1;
  scanfix::word(s.h, QQISUN) = 0;
  scanfix::word(s.h, QQISMP) = 1000000000;
  scanfix::word(s.h, QQISLP) = 1;
  scanfix::word(s.h, QQRESL) = 10;
  const int n = rep == 2 ? 2 * a.len : a.len;
  for (int k = 1; k <= n; ++k) s.r4.push_back(static_cast<float>(k % 9) - 3.5f);   // overwritten
  return s;
}

const Axis GRID{100, 40};   // points 100..139

using Lines = std::vector<std::pair<double, float>>;   // true wavenumber, strength, as in the file
using Coef = std::array<double, 5>;
constexpr Coef IDENTITY{1.0, 0.0, 0.0, 0.0, 0.0};

// A name as the program keeps it: the first 32 characters, blank-padded.
std::string name32(std::string s) {
  s.resize(32, ' ');
  return s;
}

// The scan synthspec writes for template T (on axis A) and the lines L,
// with running number RUN: the template's header as loaded (real parts,
// the whole scan) with the template name, the parameters file name and the
// running number, and at every point above wavenumber 0 the sum over the
// sorted lines within the window of line shape times slope times strength;
// 0 at the points at 0 and below.
scanfix::Scan synthetic(const Scan& t, const Axis& a, const std::string& tname, const std::string& pname,
                        int run, const Coef& cf, const Lines& file_lines, bool normalize) {
  scanlib::SCNHDR h{};
  for (int k = 1; k <= 224; ++k) scanlib::hw(h, k) = scanfix::word(t.h, k);
  double cutoff = 0.0;
  scanlib::ILSZER(h, 10, cutoff);

  std::vector<std::pair<double, float>> lines;
  for (const auto& [w, s] : file_lines) lines.emplace_back(scanlib::WVPOLY(cf, w), s);
  std::sort(lines.begin(), lines.end(), [](const auto& p, const auto& q) { return p.first < q.first; });
  if (normalize && !lines.empty()) {
    double sum = 0.0;
    for (const auto& l : lines) sum += static_cast<double>(l.second);
    const float total = static_cast<float>(sum);
    for (auto& l : lines) l.second = l.second / total;
  }

  std::vector<float> v;
  for (int i = 1; i <= a.len; ++i) {
    const double x = wavenumber(a, i);
    if (x <= 0.0) {   // no true wavenumber: 0
      v.push_back(0.0f);
      continue;
    }
    const double slope = scanlib::WVDRV(cf, scanlib::TRUWV(cf, x));
    float sum = 0.0f;
    for (const auto& [p, s] : lines) {
      const double d = p - x;
      if (d < -cutoff || d > cutoff) continue;
      sum = static_cast<float>(static_cast<double>(sum) +
                               (static_cast<double>(scanlib::SCNILS(h, d)) * slope) * static_cast<double>(s));
    }
    v.push_back(sum);
  }

  scanfix::Header out = t.h;
  const std::string tn = name32(tname), pn = name32(pname);
  for (int k = 1; k <= 32; ++k) {
    scanfix::word(out, k) = static_cast<unsigned char>(tn[static_cast<std::size_t>(k - 1)]);
    scanfix::word(out, 32 + k) = static_cast<unsigned char>(pn[static_cast<std::size_t>(k - 1)]);
  }
  scanfix::word(out, QQSRCF) = run;
  scanfix::word(out, QQDREP) = 0;
  return written(out, v);
}

std::string text_of(const Lines& l) {
  std::string s;
  for (const auto& [w, st] : l) s += std::to_string(w) + " " + std::to_string(st) + "\n";
  return s;
}

Fixture text_file(const std::string& name, const std::string& text) {
  return {name, std::vector<std::uint8_t>(text.begin(), text.end())};
}

// Out of order, one line beyond every window, one reaching only the lowest
// points, positions and strengths exact in binary.
const Lines P1{{118.5, 2.0f}, {110.25, 1.0f}, {125.75, 0.5f}, {95.0, 1.5f}, {150.0, 3.0f}};
const Lines P2{{130.5, 4.0f}, {101.0, 0.25f}};
// Lines whose windows reach the points at 0 and below.
const Lines P0{{3.0, 1.0f}, {20.25, 2.0f}, {-2.0, 0.5f}};

const Coef BENT{1.001, 2.0, 0.0, 1e-9, 0.0};
const Coef SEVEN{1.0, 0.0, 0.0, 0.0, 1e-15};
const Coef PART{1.001, 2.0, 0.0, 0.0, 0.0};

std::vector<Fixture> fixtures() {
  Scan ifg = templ(GRID, 0, 3);
  scanfix::word(ifg.h, QQDKND) = 0;
  const std::string keep = "keep me\n";
  return {
      {"tmpl.scn", file_of({templ(GRID, 0, 1), templ({60, 20}, 0, 2)})},
      {"cplx.scn", file_of({templ(GRID, 2, 4)})},
      {"imag.scn", file_of({templ(GRID, 1, 5)})},
      {"ifg.scn", file_of({ifg})},
      {"neg.scn", file_of({templ({-5, 40}, 0, 6)})},
      {"empty.scn", {}},
      {"exists.scn", std::vector<std::uint8_t>(keep.begin(), keep.end())},
      text_file("cal1.txt", "  1.00000  0.000000  0.000000  0.000000\r\n"),
      text_file("calbent.txt", " 1.001, 2.0\n 0 1.0E-9\n"),
      text_file("cal7.txt", "1.0 0 0 0 1e-15 99 99\n"),
      text_file("calpart.txt", "1.001 2.0\nabc 5 5\n"),
      text_file("calempty.txt", ""),
      text_file("p1.txt", text_of(P1)),
      text_file("p2.txt", "130.5, 4.0\n\n   101.0\t0.25\n"),
      text_file("p0.txt", text_of(P0)),
      text_file("none.txt", ""),
      text_file("odd.txt", "110.0 1.0\n112.0\n"),
      text_file("bad.txt", "110.0 1.0\n112.0 abc\n"),
  };
}

std::vector<std::string> run_answers(const std::string& tmpl, const std::string& cal, const std::string& norm,
                                     std::vector<std::string> params) {
  std::vector<std::string> a{tmpl, cal, "out.scn", norm};
  a.insert(a.end(), params.begin(), params.end());
  return a;
}

TEST(SynthspecConsole, SyntheticScans) {
  const Scan t = templ(GRID, 0, 1);
  const Scan c = templ(GRID, 2, 4);
  const std::vector<Fixture> fx = fixtures();
  auto one = [&](const Scan& s, const std::string& tn, const std::string& pn, int run, const Coef& cf,
                 const Lines& l, bool norm) { return synthetic(s, GRID, tn, pn, run, cf, l, norm); };
  const std::string long_p2 = "p2.txt" + std::string(26, ' ') + "xyz";
  const std::string fits_p2 = "p2.txt" + std::string(26, ' ') + "   ";
  const std::string too_long = fatal(" ANSWER LONGER THAN 32 CHARACTERS");

  const Row rows[] = {
      {"two parameters files give two scans, numbered 1 and 2", run_answers("tmpl.scn", "cal1.txt", "Y", {"p1.txt", "p2.txt"}),
       START + ASK_PARAMS + count(5) + ASK_PARAMS + count(2) + ASK_PARAMS,
       {{"out.scn", {one(t, "tmpl.scn", "p1.txt", 1, IDENTITY, P1, true),
                     one(t, "tmpl.scn", "p2.txt", 2, IDENTITY, P2, true)}}}},
      {"n keeps the strengths as read", run_answers("tmpl.scn", "cal1.txt", "n", {"p1.txt"}),
       START + ASK_PARAMS + count(5) + ASK_PARAMS,
       {{"out.scn", {one(t, "tmpl.scn", "p1.txt", 1, IDENTITY, P1, false)}}}},
      {"N too", run_answers("tmpl.scn", "cal1.txt", "No", {"p1.txt"}), START + ASK_PARAMS + count(5) + ASK_PARAMS,
       {{"out.scn", {one(t, "tmpl.scn", "p1.txt", 1, IDENTITY, P1, false)}}}},
      {"an empty answer normalises", run_answers("tmpl.scn", "cal1.txt", "", {"p1.txt"}),
       START + ASK_PARAMS + count(5) + ASK_PARAMS,
       {{"out.scn", {one(t, "tmpl.scn", "p1.txt", 1, IDENTITY, P1, true)}}}},
      {"a leading blank is no N", run_answers("tmpl.scn", "cal1.txt", " n", {"p1.txt"}),
       START + ASK_PARAMS + count(5) + ASK_PARAMS,
       {{"out.scn", {one(t, "tmpl.scn", "p1.txt", 1, IDENTITY, P1, true)}}}},
      {"an empty parameters file gives an all-zero scan", run_answers("tmpl.scn", "cal1.txt", "Y", {"none.txt"}),
       START + ASK_PARAMS + count(0) + ASK_PARAMS,
       {{"out.scn", {one(t, "tmpl.scn", "none.txt", 1, IDENTITY, {}, true)}}}},
      {"a file ending inside an entry keeps the entries before it",
       run_answers("tmpl.scn", "cal1.txt", "n", {"odd.txt"}), START + ASK_PARAMS + count(1) + ASK_PARAMS,
       {{"out.scn", {one(t, "tmpl.scn", "odd.txt", 1, IDENTITY, {{110.0, 1.0f}}, false)}}}},
      {"a parameters file that does not open is asked for again, silently",
       run_answers("tmpl.scn", "cal1.txt", "Y", {"nothere.txt", "", "p2.txt"}),
       START + ASK_PARAMS + ASK_PARAMS + ASK_PARAMS + count(2) + ASK_PARAMS,
       {{"out.scn", {one(t, "tmpl.scn", "p2.txt", 1, IDENTITY, P2, true)}}}},
      {"names are the first 32 characters of their line", run_answers("tmpl.scn", "cal1.txt", "Y", {fits_p2}),
       START + ASK_PARAMS + count(2) + ASK_PARAMS,
       {{"out.scn", {one(t, "tmpl.scn", "p2.txt", 1, IDENTITY, P2, true)}}}},
      // Names longer than 32 characters: each question refuses them, though
      // it asks again or goes on after other faults.
      {"a longer parameters file name", run_answers("tmpl.scn", "cal1.txt", "Y", {long_p2}),
       START + ASK_PARAMS + too_long, {{"out.scn", {}}}},
      {"a longer template name", run_answers("tmpl.scn" + std::string(24, ' ') + "x", "cal1.txt", "Y", {}),
       ASK_TEMPLATE + too_long, {}},
      {"a longer calibration-factor file name", run_answers("tmpl.scn", "cal1.txt" + std::string(25, 'x'), "Y", {}),
       ASK_TEMPLATE + ASK_COEF + too_long, {}},
      {"a longer output name", {"tmpl.scn", "cal1.txt", "out.scn" + std::string(25, ' ') + "x", "Y"},
       ASK_TEMPLATE + ASK_COEF + ASK_OUT + too_long, {}},
      {"a complex template gives its grid through its real parts",
       run_answers("cplx.scn", "cal1.txt", "Y", {"p1.txt"}), START + ASK_PARAMS + count(5) + ASK_PARAMS,
       {{"out.scn", {one(c, "cplx.scn", "p1.txt", 1, IDENTITY, P1, true)}}}},

      // The wavenumber correction.
      {"coefficients over two lines move the lines and scale by the slope",
       run_answers("tmpl.scn", "calbent.txt", "n", {"p1.txt"}), START + ASK_PARAMS + count(5) + ASK_PARAMS,
       {{"out.scn", {one(t, "tmpl.scn", "p1.txt", 1, BENT, P1, false)}}}},
      {"of seven numbers the first five are taken", run_answers("tmpl.scn", "cal7.txt", "n", {"p1.txt"}),
       START + ASK_PARAMS + count(5) + ASK_PARAMS,
       {{"out.scn", {one(t, "tmpl.scn", "p1.txt", 1, SEVEN, P1, false)}}}},
      {"numbers before an unreadable item are kept, the rest are 0",
       run_answers("tmpl.scn", "calpart.txt", "n", {"p1.txt"}), START + ASK_PARAMS + count(5) + ASK_PARAMS,
       {{"out.scn", {one(t, "tmpl.scn", "p1.txt", 1, PART, P1, false)}}}},
      {"an empty calibration file leaves every coefficient 0: every point is 0",
       run_answers("tmpl.scn", "calempty.txt", "n", {"p1.txt"}), START + ASK_PARAMS + count(5) + ASK_PARAMS,
       {{"out.scn", {one(t, "tmpl.scn", "p1.txt", 1, IDENTITY, {}, false)}}}},

      {"template points at 0 and below have no true wavenumber and are 0, lines near them or not",
       run_answers("neg.scn", "cal1.txt", "n", {"p0.txt"}), START + ASK_PARAMS + count(3) + ASK_PARAMS,
       {{"out.scn", {synthetic(templ({-5, 40}, 0, 6), {-5, 40}, "neg.scn", "p0.txt", 1, IDENTITY, P0, false)}}}},

      // The output file.
      {"an existing output file is asked for again",
       {"tmpl.scn", "cal1.txt", "exists.scn", "", "out.scn", "Y", "p2.txt"},
       ASK_TEMPLATE + ASK_COEF + ASK_OUT + FILE_EXISTS + ASK_OUT +
           msg("TSTIOS   01> - ERROR, IOSTAT = 010014") + msg("OPFOUT   01> - FILE OPEN ERROR") + ASK_OUT +
           ASK_NORM + ASK_PARAMS + count(2) + ASK_PARAMS,
       {{"out.scn", {one(t, "tmpl.scn", "p2.txt", 1, IDENTITY, P2, true)}}}},

      // The console ends.
      {"at the template question", {}, ASK_TEMPLATE, {}},
      {"at the calibration question: the file is skipped, then the output question ends the run", {"tmpl.scn"},
       ASK_TEMPLATE + ASK_COEF + ASK_OUT, {}},
      {"at the output question", {"tmpl.scn", "cal1.txt"}, ASK_TEMPLATE + ASK_COEF + ASK_OUT, {}},
      {"at the normalisation question", {"tmpl.scn", "cal1.txt", "out.scn"}, START, {{"out.scn", {}}}},
      {"at the first parameters question", run_answers("tmpl.scn", "cal1.txt", "Y", {}), START + ASK_PARAMS,
       {{"out.scn", {}}}},

      // Fatal faults.
      {"the template does not open", {"nothere.scn"}, ASK_TEMPLATE + NO_FILE + fatal(" Error on input file open"), {}},
      {"the template file holds no scan", {"empty.scn"},
       ASK_TEMPLATE + eof_after("000000") + fatal(" Error on input file read"), {}},
      {"the template is no spectrum", {"ifg.scn"},
       ASK_TEMPLATE + msg("GETSPT   01> - SCAN NOT SPECTRUM") + fatal(" Error on input data read"), {}},
      {"a template of imaginary parts only", {"imag.scn"},
       ASK_TEMPLATE + msg("UPDHDR   03> - REAL DATA NOT IN SOURCE") + msg("LDINDX   03>") + msg("GETSPT   02>") +
           fatal(" Error on input data read"), {}},

      // Unhandled failures.
      {"a calibration file that does not open", {"tmpl.scn", "nocal.txt", "out.scn"}, ASK_TEMPLATE + ASK_COEF, {}, 255},
      {"an entry that is not numbers", run_answers("tmpl.scn", "cal1.txt", "Y", {"bad.txt"}), START + ASK_PARAMS,
       {{"out.scn", {}}}, 255},
  };
  for (const Row& row : rows) check_row("synthspec", fx, row);
}

// The suite's main product as the template: fourierx transforms the sample
// interferogram over its whole alias band 0, so the spectrum begins at
// wavenumber 0 and its guard points lie below it. Those points have no true
// wavenumber and are 0, though lines lie in their windows; every point
// above 0 is what the same template without them gives for it.
TEST(SynthspecConsole, BandZeroSpectrumOfFourierx) {
  console::Folder dir;
  dir.put("sample.ifg", sampleifg::file());
  dir.put("c.cal", std::string_view("1.0000023 0.0 0.0 2.0E-13\n"));
  // The sample's absorption lines, and two lines at the low end.
  dir.put("p.txt", std::string_view("1050 0.55\n2350 0.8\n2900 0.35\n3700 0.6\n4300 0.3\n"
                                    "4.0 0.4\n-3.0 0.2\n"));
  const console::Result fx = dir.run("fourierx", runs::typed(sampleifg::transform_answers()));
  ASSERT_EQ(fx.status, 0);
  ASSERT_TRUE(fx.out.ends_with("#FOURIERX     - OK")) << fx.out;
  const std::vector<scanfix::Scan> spec = scanfix::split_scans(dir.get("spec.scn"));
  ASSERT_EQ(spec.size(), 1u);

  // The same spectrum without its first nine points (the guard points and
  // the point at 0): complex four-byte values, two per point.
  scanfix::Header h = spec[0].header;
  const auto n = static_cast<std::size_t>(scanfix::word(h, QQSLEN));
  ASSERT_EQ(scanfix::word(h, QQDTYP), 1);
  ASSERT_EQ(scanfix::word(h, QQDREP), 2);
  const std::vector<std::int32_t> all =
      scanfix::decode_values<std::int32_t>(spec[0].data.data(), 2 * n, scanfix::Order::Native);
  scanfix::word(h, QQSOFF) += 9 * scanfix::word(h, QQSSLP);
  scanfix::word(h, QQSLEN) -= 9;
  std::vector<std::uint8_t> cut;
  scanfix::append_scan(cut, h, std::vector<std::int32_t>(all.begin() + 18, all.end()), scanfix::Order::Native);
  dir.put("cut.scn", cut);

  for (const auto& [tmpl, out] : {std::pair{"spec.scn", "out.scn"}, std::pair{"cut.scn", "ref.scn"}}) {
    const console::Result r = dir.run("synthspec", runs::typed({tmpl, "c.cal", out, "Y", "p.txt"}));
    runs::expect_console(r, START + ASK_PARAMS + count(7) + ASK_PARAMS, 0);
  }
  const std::vector<scanfix::Scan> out = scanfix::split_scans(dir.get("out.scn"));
  const std::vector<scanfix::Scan> ref = scanfix::split_scans(dir.get("ref.scn"));
  ASSERT_EQ(out.size(), 1u);
  ASSERT_EQ(ref.size(), 1u);
  ASSERT_EQ(static_cast<std::size_t>(scanfix::word(out[0].header, QQSLEN)), n);
  ASSERT_EQ(static_cast<std::size_t>(scanfix::word(ref[0].header, QQSLEN)), n - 9);

  // Point I lies at S*I + B: the first nine are at 0 or below.
  double step = 0.0, base = 0.0;
  scanlib::SPTLIN(out[0].header, step, base);
  ASSERT_GT(step, 0.0);
  ASSERT_LE(step * 9 + base, 0.0);
  ASSERT_GT(step * 10 + base, 0.0);

  const std::vector<float> v = scanfix::decode_values<float>(out[0].data.data(), n, scanfix::Order::Native);
  const std::vector<float> w = scanfix::decode_values<float>(ref[0].data.data(), n - 9, scanfix::Order::Native);
  std::size_t nonzero = 0;
  for (std::size_t i = 1; i <= n; ++i) {
    const float got = v[i - 1];
    if (step * static_cast<double>(i) + base <= 0.0) {
      EXPECT_EQ(std::bit_cast<std::uint32_t>(got), 0u) << "point " << i;
      continue;
    }
    EXPECT_EQ(std::bit_cast<std::uint32_t>(got), std::bit_cast<std::uint32_t>(w[i - 10])) << "point " << i;
    if (got != 0.0f) ++nonzero;
  }
  // The lines at the low end reach the first point above 0; the sample's
  // lines give their shapes.
  EXPECT_NE(v[9], 0.0f);
  EXPECT_GT(nonzero, 100u);
}

// The array limits: 100000 template points and 40000 lines.
TEST(SynthspecConsole, Limits) {
  const Axis full{100, 100000};
  const Axis over{100, 100001};
  const Scan big = templ(full, 0, 7);
  std::string many;
  for (int k = 0; k < 40000; ++k) many += "10.0 1.0\n";
  many += "120.0 5.0\n";   // the 40001st entry lies on the grid, and is not read
  const std::vector<Fixture> fx{
      {"full.scn", file_of({big})},
      {"over.scn", file_of({templ(over, 0, 8)})},
      text_file("cal1.txt", "1 0 0 0\n"),
      text_file("many.txt", many),
      text_file("p2.txt", text_of(P2)),
  };
  const Row rows[] = {
      {"a template of 100000 points", run_answers("full.scn", "cal1.txt", "n", {"p2.txt"}),
       START + ASK_PARAMS + count(2) + ASK_PARAMS,
       {{"out.scn", {synthetic(big, full, "full.scn", "p2.txt", 1, IDENTITY, P2, false)}}}},
      {"one point more does not fit", {"over.scn"},
       ASK_TEMPLATE + msg("LDINDX   04> RANGE TOO LARGE FOR ARRAY") + msg("GETSPT   02>") +
           fatal(" Error on input data read"),
       {}},
      {"entries after the 40000th are not read", run_answers("full.scn", "cal1.txt", "n", {"many.txt"}),
       START + ASK_PARAMS + count(40000) + ASK_PARAMS,
       {{"out.scn", {synthetic(big, full, "full.scn", "many.txt", 1, IDENTITY, {}, false)}}}},
  };
  for (const Row& row : rows) check_row("synthspec", fx, row);
}

}  // namespace
