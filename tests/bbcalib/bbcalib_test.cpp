// bbcalib_test.cpp - bbcalib run as the operator runs it: the first scan of
// a black-body spectrum file, less an optional background, divided point by
// point by the black-body term at the true wavenumber, written as a new file
// of one scan.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

#include "programs/single/bbcalib/wlfact.h"
#include "support/sampleifg.h"
#include "support/spectra.h"
#include "scanlib/scanfile/hdrfields.h"
#include "scanlib/spectral/wavecorr.h"

namespace {

using namespace spectra;

// Console texts of the program.
const std::string ASK_RANGE = console::line("$Do you wish to set the wavenumber range [Y/N] >");
const std::string ASK_FROM_TO = console::line("$Do slide wavenumbers from,to:");
const std::string ASK_BB = " INPUT EXTERNAL BB FILENAME: ";
const std::string ASK_BG = " INPUT BACKGROUND FILENAME : ";
const std::string ASK_OUT = " OUTPUT FILENAME = ";
const std::string ASK_CAL = " INPUT WAVELENGTH CALIB. FACTOR FILENAME: ";
const std::string ASK_TEMP = console::line("$ENTER THE EXTERNAL BB TEMP IN KELVIN >");
const std::string ASK_GEOM = console::line("$ENTER  GEOMETRICAL FACTOR FOR CALIB. >");
const std::string DIALOGUE = ASK_BB + ASK_BG + ASK_OUT + ASK_CAL + ASK_TEMP + ASK_GEOM;
const std::string START = ASK_RANGE + DIALOGUE;
const std::string START_RANGE = ASK_RANGE + ASK_FROM_TO + DIALOGUE;
const std::string NOT_COVERED = console::line("  Wavenumber range of background not the") +
                                console::line("  same as Black-Body.  No background used");
const std::string BB_LOAD = " ERROR READING BLACK BODY SPECTRUM";
const std::string BG_LOAD = console::line("  ERROR READING BACKGROUND SPECTRUM");

// A fixture scan with its axis.
struct Spectrum {
  Scan scan;
  Axis axis;
};

Spectrum real(const Axis& a, int tag, float (*f)(int), std::int32_t rep = 0) {
  std::vector<float> v;
  for (int k = 1; k <= (rep == 2 ? 2 * a.len : a.len); ++k) v.push_back(f(k));
  return {{header(a, rep, tag), Type::R4, v, {}, {}}, a};
}

void set_gains(Spectrum& s, std::int32_t g1, std::int32_t g2, std::int32_t g3) {
  scanfix::word(s.scan.h, QQGAN1) = g1;
  scanfix::word(s.scan.h, QQGAN2) = g2;
  scanfix::word(s.scan.h, QQGAN3) = g3;
}

// The black body's axis: points 1 cm^-1 apart at 5000..5039 (near 2000 nm,
// where the wavelength factors change fastest), usable 5008..5031.
const Axis BB_AXIS{5000, 40};

// A black-body signal with a negative, a zero and a not-a-number point.
float bb_signal(int k) {
  if (k == 12) return -5.0f;
  if (k == 15) return 0.0f;
  if (k == 20) return std::numeric_limits<float>::quiet_NaN();
  return 1000.0f + 37.25f * static_cast<float>(k);
}
// A background, larger than the signal at point 25.
float bg_signal(int k) { return k == 25 ? 5000.0f : 100.0f + 3.5f * static_cast<float>(k); }

// The smooth background of the interpolation test, by wavenumber.
double smooth(double w) { return 500.0 + 300.0 * std::sin(w / 9.0); }

std::vector<Spectrum> spectra_set() {
  std::vector<Spectrum> v;
  Spectrum bb = real(BB_AXIS, 1, bb_signal);                                  // 0 bb.scn
  set_gains(bb, 2, 3, 0);
  v.push_back(bb);
  Spectrum bg = real(BB_AXIS, 2, bg_signal);                                  // 1 bg.scn
  set_gains(bg, 0, 0, 0);
  v.push_back(bg);
  v.push_back(real({5001, 39}, 3, bg_signal));                                // 2 starts one point above
  v.push_back(real({5000, 39}, 4, bg_signal));                                // 3 ends one point below
  v.push_back(real({10000, 80, 1, STSZ_BIN_HALF}, 5,                          // 4 finer: 5000..5039.5
                   [](int k) { return 50.0f + 0.5f * static_cast<float>(k); }));
  Spectrum coarse = real({2496, 29, 1, 32}, 6,                               // 5 coarser: 4992..5048
                         [](int k) { return static_cast<float>(smooth(4992.0 + 2.0 * (k - 1))); });
  set_gains(coarse, 1, 1, 1);
  v.push_back(coarse);
  Spectrum i2{{header(BB_AXIS, 0, 7), Type::I2, {}, {}, {}}, BB_AXIS};        // 6 two-byte integers
  scanfix::word(i2.scan.h, QQDSCL) = 12;
  for (int k = 1; k <= 40; ++k) i2.scan.i2.push_back(static_cast<std::int16_t>(k * 731 - 9000));
  v.push_back(i2);
  v.push_back(real(BB_AXIS, 8, [](int k) {                                    // 7 complex pairs
    return k % 2 == 1 ? 800.0f + 11.0f * static_cast<float>(k) : -7.0e5f;
  }, 2));
  v.push_back(real(BB_AXIS, 9, [](int k) { return 900.0f - static_cast<float>(k); }, 1));   // 8 imaginary
  Spectrum ifg = real(BB_AXIS, 10, bb_signal);                                // 9 an interferogram
  scanfix::word(ifg.scan.h, QQDKND) = 0;
  v.push_back(ifg);
  v.push_back(real({4000, 40, 100}, 11, [](int k) {                           // 10 4000..7900 by 100
    return 2.0e4f + 150.0f * static_cast<float>(k);
  }));
  Spectrum big = real(BB_AXIS, 12, bb_signal);                                // 11 gains 255, 255, 255
  set_gains(big, 255, 255, 255);
  v.push_back(big);
  v.push_back(real({5039, 40, -1}, 13, bb_signal));                          // 12 descending: 5039..5000
  v.push_back(real({5039, 40, -1}, 14, bg_signal));                          // 13 its background
  return v;
}

const std::vector<Spectrum>& S() {
  static const std::vector<Spectrum> s = spectra_set();
  return s;
}

std::vector<std::uint8_t> text_file(const std::string& t) { return {t.begin(), t.end()}; }

std::vector<Fixture> fixtures() {
  const std::vector<Spectrum>& s = S();
  std::vector<std::uint8_t> short_file = file_of({s[0].scan});
  short_file.resize(short_file.size() - scanfix::REC);   // the scan lacks its data record
  return {
      {"bb.scn", file_of({s[0].scan, s[10].scan})},       // a second scan is never read
      {"bg.scn", file_of({s[1].scan})},
      {"bgabove.scn", file_of({s[2].scan})},
      {"bgbelow.scn", file_of({s[3].scan})},
      {"bgfine.scn", file_of({s[4].scan})},
      {"bgcoarse.scn", file_of({s[5].scan})},
      {"bgrev.scn", file_of({s[1].scan, s[0].scan}, scanfix::Order::Reverse)},
      {"bbint.scn", file_of({s[6].scan})},
      {"bbcplx.scn", file_of({s[7].scan})},
      {"bbimag.scn", file_of({s[8].scan})},
      {"ifg.scn", file_of({s[9].scan})},
      {"wide.scn", file_of({s[10].scan})},
      {"gains.scn", file_of({s[11].scan})},
      {"down.scn", file_of({s[12].scan})},
      {"bgdown.scn", file_of({s[13].scan})},
      {"empty.scn", {}},
      {"short.scn", short_file},
      {"exists.scn", text_file("keep me\n")},
      {"id.cal", text_file("1.0 0.0 0.0 0.0\n")},
      {"two.cal", text_file("2.0\n")},
      {"five.cal", text_file("2.0, 0.0, 0.0, 0.0, 5.0\n")},
      {"bad.cal", text_file("2.0 abc 7.0 7.0\n")},
      {"c2.cal", text_file("  1.0,\n 1000.0\n")},
      {"empty.cal", {}},
      {"neg.cal", text_file("-1.0\n")},
  };
}

// The run's settings that shape the result.
struct Settings {
  std::array<double, 5> coef{1.0, 0.0, 0.0, 0.0, 0.0};
  float temp = 1000.0f;
  float geom = 0.5f;
};

// Step and point number nearest to wavenumber W (halves away from zero).
double step_of(const Axis& a) { return bin_width(a) * a.sslp; }
std::int32_t nearest(const Axis& a, double w) {
  return static_cast<std::int32_t>(std::lround((w - wavenumber(a, 1)) / step_of(a) + 1.0));
}
// Point number of wavenumber W on A, which must be a point of it.
std::int32_t exact_index(const Axis& a, double w) {
  const double p = (w - wavenumber(a, 1)) / step_of(a) + 1.0;
  EXPECT_EQ(p, std::floor(p)) << w << " is no point of the axis";
  return static_cast<std::int32_t>(p);
}

// One real value per point: the real parts of a complex scan.
std::vector<float> points(const Scan& s) {
  std::vector<float> v = s.loaded();
  if (scanfix::word(s.h, QQDREP) != 2) return v;
  std::vector<float> r;
  for (std::size_t k = 0; k < v.size(); k += 2) r.push_back(v[k]);
  return r;
}

float gain(const Scan& s) {
  std::int32_t g = 1;
  for (int w : {QQGAN1, QQGAN2, QQGAN3}) g *= std::max(1, scanfix::word(s.h, w));
  return static_cast<float>(g);
}

// The black-body term at true wavenumber T, rounded as the program rounds.
float term(double t, const Settings& st) {
  const double e = std::exp(static_cast<double>(1.438833f) * t / static_cast<double>(st.temp));
  const float p = static_cast<float>(static_cast<double>(753.46075f) * t * t / (e - 1.0));
  return static_cast<float>((static_cast<double>(p) * static_cast<double>(st.geom)) *
                            static_cast<double>(bbcalib::WLFACT(t)));
}

// What bbcalib writes for black body BB over W1..W2, less background BG
// (none when null) whose points include the black body's: the response at
// every point loaded, guard points included. Points the background's loaded
// range does not reach take its nearest loaded point.
scanfix::Scan response(const Spectrum& bb, double w1, double w2, const Spectrum* bg, const Settings& st) {
  const std::int32_t i1 = nearest(bb.axis, w1) - 8;
  const std::int32_t i2 = nearest(bb.axis, w2) + 8;
  const std::vector<float> v = points(bb.scan);
  std::vector<float> bgv;
  std::int32_t j1 = 0, j2 = 0;
  if (bg != nullptr) {
    bgv = points(bg->scan);
    j1 = nearest(bg->axis, w1) - 8;
    j2 = nearest(bg->axis, w2) + 8;
  }
  std::vector<float> out;
  for (std::int32_t i = i1; i <= i2; ++i) {
    const float loaded = v.at(static_cast<std::size_t>(i - 1));
    const double x = wavenumber(bb.axis, i);
    const float p = term(scanlib::TRUWV(st.coef, x), st);
    double signal = static_cast<double>(loaded) * gain(bb.scan);
    if (bg != nullptr) {
      const std::int32_t j = std::clamp(exact_index(bg->axis, x), j1, j2);
      signal -= static_cast<double>(bgv.at(static_cast<std::size_t>(j - 1))) * gain(bg->scan);
    }
    const float f = static_cast<float>(signal);
    out.push_back(f > 0.0f ? f / p : 0.0f);
  }
  scanfix::Header h = bb.scan.h;
  scanfix::word(h, QQSOFF) = bb.axis.soff + (i1 - 1) * bb.axis.sslp;
  scanfix::word(h, QQSLEN) = i2 - i1 + 1;
  scanfix::word(h, QQGAN1) = 1;
  scanfix::word(h, QQGAN2) = 1;
  scanfix::word(h, QQGAN3) = 1;
  if (scanfix::word(h, QQDREP) == 2) scanfix::word(h, QQDREP) = 0;
  return written(h, out);
}

std::vector<Expect> out_file(const scanfix::Scan& s) { return {{"out.scn", {s}}}; }

std::vector<std::string> answers(std::vector<std::string> range, const std::string& bb, const std::string& bg,
                                 const std::string& cal = "id.cal", const std::string& temp = "1000",
                                 const std::string& geom = "0.5", const std::string& out = "out.scn") {
  range.insert(range.end(), {bb, bg, out, cal, temp, geom});
  return range;
}

TEST(BbcalibConsole, Responses) {
  const std::vector<Spectrum>& s = S();
  const Spectrum* const none = nullptr;
  const Settings id;
  Settings halved;   // C1 = 2: every true wavenumber is half the nominal one
  halved.coef[0] = 2.0;
  Settings c2;
  c2.coef[1] = 1000.0;
  Settings hot;
  hot.temp = 3000.0f;
  hot.geom = 2.5f;
  Settings flat;
  flat.geom = 0.0f;

  const Row rows[] = {
      {"background on the same grid, gains 2,3,0 and 0,0,0", answers({"N"}, "bb.scn", "bg.scn"), START + OK,
       out_file(response(s[0], 5008, 5031, &s[1], id))},
      {"no background: its open fails and the run goes on", answers({"N"}, "bb.scn", "nofile.scn"),
       START + NO_FILE + OK, out_file(response(s[0], 5008, 5031, none, id))},
      {"a background in the foreign byte order", answers({"N"}, "bb.scn", "bgrev.scn"), START + OK,
       out_file(response(s[0], 5008, 5031, &s[1], id))},
      {"a finer background, level past its loaded ends", answers({"N"}, "bb.scn", "bgfine.scn"), START + OK,
       out_file(response(s[0], 5008, 5031, &s[4], id))},
      {"another temperature and geometrical factor", answers({"N"}, "bb.scn", "bg.scn", "id.cal", "3000", "2.5"),
       START + OK, out_file(response(s[0], 5008, 5031, &s[1], hot))},
      {"a geometrical factor of 0 makes positive points infinite",
       answers({"N"}, "bb.scn", "none.scn", "id.cal", "1000", "0"), START + NO_FILE + OK,
       out_file(response(s[0], 5008, 5031, none, flat))},
      {"gains 255, 255, 255", answers({"N"}, "gains.scn", "bg.scn"), START + OK,
       out_file(response(s[11], 5008, 5031, &s[1], id))},
      {"an axis that descends: every point is computed, from the first", answers({"N"}, "down.scn", "bgdown.scn"),
       START + OK, out_file(response(s[12], 5031, 5008, &s[13], id))},
      {"a two-byte integer black body is written as single reals", answers({"N"}, "bbint.scn", "bg.scn"),
       START + OK, out_file(response(s[6], 5008, 5031, &s[1], id))},
      {"a complex black body: its real parts", answers({"N"}, "bbcplx.scn", "bg.scn"), START + OK,
       out_file(response(s[7], 5008, 5031, &s[1], id))},
      {"an imaginary part stays one", answers({"N"}, "bbimag.scn", "none.scn"), START + NO_FILE + OK,
       out_file(response(s[8], 5008, 5031, none, id))},
      {"points 100 apart across the whole wavelength table", answers({"N"}, "wide.scn", "none.scn"),
       START + NO_FILE + OK, out_file(response(s[10], 4800, 7100, none, id))},

      // The calibration-factor file.
      {"C1 of 2 halves the true wavenumbers", answers({"N"}, "bb.scn", "bg.scn", "two.cal"), START + OK,
       out_file(response(s[0], 5008, 5031, &s[1], halved))},
      {"a fifth value is never read", answers({"N"}, "bb.scn", "bg.scn", "five.cal"), START + OK,
       out_file(response(s[0], 5008, 5031, &s[1], halved))},
      {"the read stops at an item that is no number", answers({"N"}, "bb.scn", "bg.scn", "bad.cal"), START + OK,
       out_file(response(s[0], 5008, 5031, &s[1], halved))},
      {"two values over two lines set C1 and C2", answers({"N"}, "bb.scn", "bg.scn", "c2.cal"), START + OK,
       out_file(response(s[0], 5008, 5031, &s[1], c2))},
      {"an empty file leaves the identity", answers({"N"}, "bb.scn", "bg.scn", "empty.cal"), START + OK,
       out_file(response(s[0], 5008, 5031, &s[1], id))},
      {"a file that does not open leaves the identity, without a word",
       answers({"N"}, "bb.scn", "bg.scn", "nofile.cal"), START + OK,
       out_file(response(s[0], 5008, 5031, &s[1], id))},
      {"a name of blanks is no file either", answers({"N"}, "bb.scn", "bg.scn", "   "), START + OK,
       out_file(response(s[0], 5008, 5031, &s[1], id))},

      // The range.
      {"an empty range answer keeps the whole range", answers({""}, "bb.scn", "bg.scn"), START + OK,
       out_file(response(s[0], 5008, 5031, &s[1], id))},
      {"a leading blank is no Y", answers({" y"}, "bb.scn", "bg.scn"), START + OK,
       out_file(response(s[0], 5008, 5031, &s[1], id))},
      {"an operator range", answers({"Y", "5010,5025"}, "bb.scn", "bg.scn"), START_RANGE + OK,
       out_file(response(s[0], 5010, 5025, &s[1], id))},
      {"a range wider than the scan is clipped to its usable range", answers({"yes", "4000 9000"}, "bb.scn", "bg.scn"),
       START_RANGE + OK, out_file(response(s[0], 5008, 5031, &s[1], id))},
      {"an operator range inside the background's usable range keeps it",
       answers({"y", "5010,5025"}, "bb.scn", "bgabove.scn"), START_RANGE + OK,
       out_file(response(s[0], 5010, 5025, &s[2], id))},
      {"a range between points: TO is rounded up, and the last guard point, past TO and 8 points, is computed",
       answers({"Y", "5010.6,5025.6"}, "bb.scn", "bg.scn"), START_RANGE + OK,
       out_file(response(s[0], 5010.6, 5025.6, &s[1], id))},
      {"FROM above TO by less than the guard points still loads a few points",
       answers({"Y", "5025,5010"}, "bb.scn", "bg.scn"), START_RANGE + OK,
       out_file(response(s[0], 5025, 5010, &s[1], id))},

      // Backgrounds that are dropped.
      {"a background whose usable range starts one point above", answers({"N"}, "bb.scn", "bgabove.scn"),
       START + NOT_COVERED + OK, out_file(response(s[0], 5008, 5031, none, id))},
      {"a background whose usable range ends one point below", answers({"N"}, "bb.scn", "bgbelow.scn"),
       START + NOT_COVERED + OK, out_file(response(s[0], 5008, 5031, none, id))},
      {"an empty background file", answers({"N"}, "bb.scn", "empty.scn"),
       START + eof_after("000000") + console::line("  EOF ON BACKGROUND FILE") + OK,
       out_file(response(s[0], 5008, 5031, none, id))},
      {"a background interferogram", answers({"N"}, "bb.scn", "ifg.scn"),
       START + msg("GETSPT   01> - SCAN NOT SPECTRUM") + BG_LOAD + OK,
       out_file(response(s[0], 5008, 5031, none, id))},
  };
  for (const Row& row : rows) check_row("bbcalib", fixtures(), row);
}

// A black-body signal that is a known response times the black-body term
// (computed here in double precision from the physical formula) gives that
// response back.
TEST(BbcalibConsole, RecoversTheResponse) {
  const double t_kelvin = 1250.0;
  const double geom = 0.75;
  auto bb_term = [&](double x) {
    return geom * bbcalib::WLFACT(x) * 753.46075 * x * x / (std::exp(1.438833 * x / t_kelvin) - 1.0);
  };
  auto response_at = [](double x) { return 0.2 + 1e-4 * (x - 5000.0) * (x - 5000.0); };

  Spectrum bb{{header(BB_AXIS, 0, 20), Type::R4, {}, {}, {}}, BB_AXIS};
  set_gains(bb, 4, 1, 1);
  for (int i = 1; i <= BB_AXIS.len; ++i) {
    const double x = wavenumber(BB_AXIS, i);
    bb.scan.r4.push_back(static_cast<float>(response_at(x) * bb_term(x) / 4.0));
  }
  console::Folder dir;
  dir.put("bb.scn", file_of({bb.scan}));
  const console::Result r =
      dir.run("bbcalib", console::answers({"n", "bb.scn", "none.scn", "out.scn", "none.cal", "1250", "0.75"}));
  ASSERT_EQ(r.status, 0);
  ASSERT_TRUE(console::same_bytes(START + NO_FILE + OK, r.out));
  const std::vector<scanfix::Scan> out = scanfix::split_scans(dir.get("out.scn"));
  ASSERT_EQ(out.size(), 1u);
  const std::vector<float> q = scanfix::decode_values<float>(out[0].data.data(), 40, scanfix::Order::Native);
  for (int i = 1; i <= BB_AXIS.len; ++i) {
    const double expected = response_at(wavenumber(BB_AXIS, i));
    EXPECT_NEAR(q[static_cast<std::size_t>(i - 1)], expected, 2e-6 * expected) << "point " << i;
  }
}

// A coarser background is interpolated between its points at the nominal
// wavenumber of each black-body point, not at the true one; past its
// loaded points the background still has a value.
TEST(BbcalibConsole, InterpolatesACoarserBackground) {
  const std::vector<Spectrum>& s = S();
  console::Folder dir;
  for (const Fixture& f : fixtures()) dir.put(f.name, f.bytes);
  const console::Result r = dir.run("bbcalib", console::answers({"N", "bb.scn", "bgcoarse.scn", "out.scn", "c2.cal",
                                                                 "1000", "0.5"}));
  ASSERT_EQ(r.status, 0);
  ASSERT_TRUE(console::same_bytes(START + OK, r.out));
  const std::vector<scanfix::Scan> out = scanfix::split_scans(dir.get("out.scn"));
  ASSERT_EQ(out.size(), 1u);
  const std::vector<float> q = scanfix::decode_values<float>(out[0].data.data(), 40, scanfix::Order::Native);
  Settings c2;
  c2.coef[1] = 1000.0;
  const float gbb = gain(s[0].scan);
  const float gbg = gain(s[5].scan);
  for (int i = 1; i <= 40; ++i) {
    const double x = wavenumber(BB_AXIS, i);
    const float bbv = s[0].scan.r4[static_cast<std::size_t>(i - 1)];
    const float got = q[static_cast<std::size_t>(i - 1)];
    SCOPED_TRACE("point " + std::to_string(i));
    if (!(bbv > 0.0f)) {
      EXPECT_EQ(got, 0.0f);
      continue;
    }
    const double signal = bbv * static_cast<double>(gbb) - smooth(x) * gbg;
    const double p = term(scanlib::TRUWV(c2.coef, x), c2);
    if (x >= 5008 && x <= 5031) {
      EXPECT_NEAR(got, signal / p, 1e-5 * std::fabs(signal / p));
    } else {
      // Guard points: the background continues level past its last loaded
      // point; the result is a number, near what the smooth background gives.
      EXPECT_TRUE(std::isfinite(got));
      EXPECT_NEAR(got, signal / p, 0.05 * std::fabs(signal / p));
    }
  }
}

TEST(BbcalibConsole, Faults) {
  const std::vector<Expect> EMPTY_OUT = {{"out.scn", {}}};
  const Row rows[] = {
      // The end of the console input, or an answer that does not read, ends
      // the run at once with the closing text: nothing is opened.
      {"no answer at all", {}, ASK_RANGE + OK, {}},
      {"input ends after Y", {"Y"}, ASK_RANGE + ASK_FROM_TO + OK, {}},
      {"a range that is not a number", {"Y", "from,to", "bb.scn"}, ASK_RANGE + ASK_FROM_TO + OK, {}},
      {"input ends after the range", {"Y", "1,2"}, ASK_RANGE + ASK_FROM_TO + ASK_BB + OK, {}},
      {"input ends after the black-body name", {"N", "bb.scn"}, ASK_RANGE + ASK_BB + ASK_BG + OK, {}},
      {"input ends after the background name", {"N", "bb.scn", "bg.scn"},
       ASK_RANGE + ASK_BB + ASK_BG + ASK_OUT + OK, {}},
      {"input ends after the output name", {"N", "bb.scn", "bg.scn", "out.scn"},
       ASK_RANGE + ASK_BB + ASK_BG + ASK_OUT + ASK_CAL + OK, {}},
      {"input ends after the calibration-factor name", {"N", "bb.scn", "bg.scn", "out.scn", "id.cal"},
       ASK_RANGE + ASK_BB + ASK_BG + ASK_OUT + ASK_CAL + ASK_TEMP + OK, {}},
      {"a temperature that is not a number", {"N", "bb.scn", "bg.scn", "out.scn", "id.cal", "hot", "1"},
       ASK_RANGE + ASK_BB + ASK_BG + ASK_OUT + ASK_CAL + ASK_TEMP + OK, {}},
      {"input ends after the temperature", {"N", "bb.scn", "bg.scn", "out.scn", "id.cal", "1000"}, START + OK, {}},

      // Fatal faults.
      {"the black-body file does not exist", answers({"N"}, "nofile.scn", "bg.scn"),
       START + NO_FILE + fatal(" ERROR OPENING BLACK BOLDY FILE"), {}},
      {"the output file exists and is left alone", answers({"N"}, "bb.scn", "bg.scn", "id.cal", "1000", "0.5", "exists.scn"),
       START + FILE_EXISTS + fatal(" ERROR OPENING OUTPUT FILE"), {}},
      {"an empty black-body file", answers({"N"}, "empty.scn", "bg.scn"),
       START + eof_after("000000") + fatal(" EOF ON BLACK BOLDY FILE"), EMPTY_OUT},
      {"a black-body interferogram", answers({"N"}, "ifg.scn", "bg.scn"),
       START + msg("GETSPT   01> - SCAN NOT SPECTRUM") + fatal(BB_LOAD), EMPTY_OUT},
      {"FROM above TO by more than the guard points", answers({"Y", "5030,5010"}, "bb.scn", "bg.scn"),
       START_RANGE + msg("UPDHDR   06> - ILLEGAL RANGE SPECIFICATION") + msg("LDINDX   03>") +
           msg("GETSPT   02>") + fatal(BB_LOAD),
       EMPTY_OUT},
      {"a range that misses the scan", answers({"Y", "6000,7000"}, "bb.scn", "bg.scn"),
       START_RANGE + msg("UPDHDR   06> - ILLEGAL RANGE SPECIFICATION") + msg("LDINDX   03>") +
           msg("GETSPT   02>") + fatal(BB_LOAD),
       EMPTY_OUT},
      {"true wavenumbers that do not converge", answers({"N"}, "bb.scn", "bg.scn", "neg.cal"),
       START + fatal("TRUWV  01> - FAILURE TO CONVERGE"), EMPTY_OUT},

      // A black-body file that ends inside the scan's data is an unhandled failure.
      {"the black-body file ends inside the scan's data", answers({"N"}, "short.scn", "bg.scn"), START,
       {{"out.scn", {}, false}}, 255},
  };
  for (const Row& row : rows) check_row("bbcalib", fixtures(), row);
}

// A range end half-way between two points: the result holds exactly the
// points loaded. (The store rounded the end again on the loaded array's
// axis, where it could fall to the other point: it then asked for point 0
// and the run ended with #ERROR, or it dropped the last guard point.)
TEST(BbcalibConsole, RangeEndsHalfWayBetweenPoints) {
  check_half_way("bbcalib", half_way_grids(), START_RANGE + NO_FILE + OK,   // no background
                 [](const std::string& range, const std::string& file) {
                   return answers({"Y", range}, file, "nofile.scn");
                 });
}

// A black body of bin 0.4 (usable 6003.2 .. 6156.4) and backgrounds of bin
// 0.1 (10^6 at every point): the same usable range, and one starting a
// tenth of a black-body point higher.
float strong(int) { return 1.0e6f; }

std::vector<Fixture> equal_range_fixtures() {
  return {
      {"bb.scn", file_of({grid_scan(20000, 1250000, 15000, 400, 33, rising)})},
      {"bgsame.scn", file_of({grid_scan(100000, 1000000, 60024, 1549, 34, strong)})},
      {"bgabove.scn", file_of({grid_scan(100000, 1000000, 60025, 1548, 35, strong)})},
  };
}

// A background whose usable range ends at the same wavenumbers as the black
// body's, on another grid, covers it, though the two headers work those
// ends out a unit in the last place apart; one that starts a tenth of a
// black-body point higher does not. The background (10^6 at every point)
// outweighs the black body, so where it is used every point is 0.
TEST(BbcalibConsole, EqualRangesOnTwoGrids) {
  struct Case {
    const char* what;
    std::string bg, shown;
    bool used;
  };
  const Case cases[] = {
      {"the same usable range on a grid of 0.1", "bgsame.scn", START + OK, true},
      {"a usable range starting a tenth of a point above", "bgabove.scn", START + NOT_COVERED + OK, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    console::Folder dir;
    runs::put_all(dir, equal_range_fixtures());
    const console::Result r = dir.run("bbcalib", runs::typed(answers({"N"}, "bb.scn", c.bg)));
    runs::expect_console(r, c.shown, 0);
    const std::vector<scanfix::Scan> out = scanfix::split_scans(dir.get("out.scn"));
    ASSERT_EQ(out.size(), 1u);
    ASSERT_EQ(scanfix::word(out[0].header, QQSLEN), 400);
    const std::vector<float> v = scanfix::decode_values<float>(out[0].data.data(), 400, scanfix::Order::Native);
    for (std::size_t i = 8; i < 392; ++i) {
      if (c.used) {
        ASSERT_EQ(v[i], 0.0f) << "point " << i + 1;
      } else {
        ASSERT_GT(v[i], 0.0f) << "point " << i + 1;
      }
    }
  }
}

// The last guard point on grids of the instrument's own kind. The black body
// and the background hold values by bin number, so that scans wider by 40
// black-body points on the same grid hold the same value at the same
// wavenumber; a run over the wider scans, where every point of the
// narrower run lies well inside the usable range, is the reference. The
// loaded array's axis starts at another point than the file's, and puts the
// last guard point a unit in the last place off the end of the working
// range plus 8 points (or up to half a point above it, when TO is rounded up
// to the next point): that point is computed like any other, not written as
// loaded.
struct Grid {
  std::int32_t stsz, ssmp, soff, slen;
};
const Grid G04{20000, 1250000, 15000, 400};    // 6000 .. 6159.6 by 0.4
const Grid G01{100000, 1000000, 76100, 7080};  // 7610 .. 8317.9 by 0.1
const Grid G13{30000, 1000000, 22830, 5124};   // 7610 .. 9317.67 by 1/3
const Grid F01{100000, 1000000, 60024, 1549};  // by 0.1 with G04's usable range
constexpr std::int32_t WIDER = 40;

float bb_at_bin(std::int32_t bin) { return 1000.0f + 0.25f * static_cast<float>(bin % 1000); }
float bg_at_bin(std::int32_t bin) { return 200.0f + 0.5f * static_cast<float>(bin % 300); }
float level_bg(std::int32_t) { return 300.0f; }

// A scan on grid G, WIDEN points beyond its ends on each side, values AT by
// bin number; TAG gives the gains (black body 105, background 42).
Scan on_grid(const Grid& g, std::int32_t widen, int tag, float (*at)(std::int32_t)) {
  const std::int32_t soff = g.soff - widen;
  Scan s = grid_scan(g.stsz, g.ssmp, soff, g.slen + 2 * widen, tag, [](int) { return 0.0f; });
  for (std::size_t k = 0; k < s.r4.size(); ++k) s.r4[k] = at(soff + static_cast<std::int32_t>(k));
  return s;
}
constexpr int BB_TAG = 3;
constexpr int BG_TAG = 5;

// Each file NAME.scn and its wider twin wNAME.scn: black bodies bNN,
// backgrounds on the same grid kNN, and a level background on a grid of
// 0.1 under the black body of 0.4, f04.
std::vector<Fixture> grid_fixtures() {
  struct File {
    std::string name;
    const Grid* grid;
    std::int32_t widen;   // WIDER black-body points, in this grid's points
    int tag;
    float (*at)(std::int32_t);
  };
  const File files[] = {
      {"b04", &G04, WIDER, BB_TAG, bb_at_bin}, {"k04", &G04, WIDER, BG_TAG, bg_at_bin},
      {"b01", &G01, WIDER, BB_TAG, bb_at_bin}, {"k01", &G01, WIDER, BG_TAG, bg_at_bin},
      {"b13", &G13, WIDER, BB_TAG, bb_at_bin}, {"k13", &G13, WIDER, BG_TAG, bg_at_bin},
      {"f04", &F01, 4 * WIDER, BG_TAG, level_bg},
  };
  std::vector<Fixture> v;
  for (const File& f : files) {
    v.push_back({f.name + ".scn", file_of({on_grid(*f.grid, 0, f.tag, f.at)})});
    v.push_back({"w" + f.name + ".scn", file_of({on_grid(*f.grid, f.widen, f.tag, f.at)})});
  }
  return v;
}

// T 1500, G 1, no calibration-factor file.
std::vector<std::string> grid_answers(const std::string& range, const std::string& bb, const std::string& bg,
                                      const std::string& out) {
  return answers(range.empty() ? std::vector<std::string>{"N"} : std::vector<std::string>{"Y", range}, bb, bg,
                 "none.cal", "1500", "1", out);
}

// The one scan of file NAME in DIR, with its values.
struct Stored {
  scanfix::Header h;
  std::vector<float> v;
};
Stored stored(const console::Folder& dir, const std::string& name) {
  const std::vector<scanfix::Scan> s = scanfix::split_scans(dir.get(name));
  EXPECT_EQ(s.size(), 1u) << name;
  if (s.size() != 1) return {};
  const auto n = static_cast<std::size_t>(scanfix::word(s[0].header, QQSLEN));
  return {s[0].header, scanfix::decode_values<float>(s[0].data.data(), n, scanfix::Order::Native)};
}

// One run of bbcalib on black body BB over RANGE (empty: the whole range),
// less background BG (empty: none), and its reference over the wider
// scans: the result starts at bin SOFF and holds SLEN points, each what the
// reference gives at its wavenumber.
struct GridCase {
  const char* what;
  std::string bb, range, bg;
  std::int32_t soff, slen;
};

void check_grid_case(const GridCase& c, const std::vector<Fixture>& fx) {
  const bool with_bg = !c.bg.empty();
  const std::string bg = with_bg ? c.bg + ".scn" : "none.scn";
  const std::string wide_bg = with_bg ? "w" + c.bg + ".scn" : "none.scn";
  const std::string shown = with_bg ? OK : NO_FILE + OK;
  console::Folder dir;
  runs::put_all(dir, fx);
  const console::Result r = dir.run("bbcalib", runs::typed(grid_answers(c.range, c.bb + ".scn", bg, "out.scn")));
  runs::expect_console(r, (c.range.empty() ? START : START_RANGE) + shown, 0);
  const console::Result rr = dir.run("bbcalib", runs::typed(grid_answers("", "w" + c.bb + ".scn", wide_bg, "ref.scn")));
  runs::expect_console(rr, START + shown, 0);
  const Stored out = stored(dir, "out.scn");
  const Stored ref = stored(dir, "ref.scn");
  ASSERT_EQ(scanfix::word(out.h, QQSOFF), c.soff);
  ASSERT_EQ(scanfix::word(out.h, QQSLEN), c.slen);
  const std::int32_t shift = c.soff - scanfix::word(ref.h, QQSOFF);
  ASSERT_GE(shift, WIDER - 8);

  Settings st;
  st.temp = 1500.0f;
  st.geom = 1.0f;
  const float gbb = gain(on_grid(G04, 0, BB_TAG, bb_at_bin));   // every black body's: it goes by the tag
  double step = 0.0, base = 0.0;
  scanlib::SPTLIN(out.h, step, base);
  for (std::int32_t i = 1; i <= c.slen; ++i) {
    SCOPED_TRACE("point " + std::to_string(i));
    const float got = out.v[static_cast<std::size_t>(i - 1)];
    const float want = ref.v[static_cast<std::size_t>(i - 1 + shift)];
    ASSERT_NEAR(got, want, 1e-6 * std::fabs(want));
    if (!with_bg) {
      // Without a background, the loaded value times the gain over the
      // black-body term at the point's wavenumber on the result's own
      // axis, to the bit.
      const double x = step * static_cast<double>(i) + base;
      const float f = static_cast<float>(static_cast<double>(bb_at_bin(c.soff + i - 1)) * gbb);
      ASSERT_EQ(std::bit_cast<std::uint32_t>(got), std::bit_cast<std::uint32_t>(f / term(x, st)));
    }
  }
}

TEST(BbcalibConsole, LastGuardPointOnOrdinaryGrids) {
  const GridCase cases[] = {
      {"bin 0.4, whole range", "b04", "", "", 15000, 400},
      {"bin 0.4, whole range, with a background", "b04", "", "k04", 15000, 400},
      {"bin 0.4, a range whose ends lie on points", "b04", "6015.6,6143.6", "", 15031, 337},
      {"bin 0.4, TO rounded up to the next point", "b04", "6015.6,6143.5", "k04", 15031, 337},
      {"bin 0.1, a range whose ends lie on points", "b01", "7700,8200", "", 76992, 5017},
      {"bin 0.1, the same with a background", "b01", "7700,8200", "k01", 76992, 5017},
      {"bin 1/3, whole range", "b13", "", "", 22830, 5124},
      {"bin 1/3, whole range, with a background", "b13", "", "k13", 22830, 5124},
      // A background on a grid of 0.1 ends below the black body's last
      // guard points, and stays level past its last loaded point: the last
      // guard point takes that level too, not the zeros beyond.
      {"bin 0.4, whole range, a level background of bin 0.1", "b04", "", "f04", 15000, 400},
      {"bin 0.4, TO rounded up, a level background of bin 0.1", "b04", "6015.6,6143.5", "f04", 15031, 337},
      // Last guard points that lie below the bound: computed before as now.
      {"bin 0.4, TO rounded down to the point below", "b04", "6015.6,6143.7", "", 15031, 337},
      {"bin 0.1, whole range", "b01", "", "", 76100, 7080},
      {"bin 0.1, whole range, with a background", "b01", "", "k01", 76100, 7080},
      {"bin 0.1, another range whose ends lie on points", "b01", "7800,8100", "", 77992, 3017},
  };
  const std::vector<Fixture> fx = grid_fixtures();
  for (const GridCase& c : cases) {
    SCOPED_TRACE(c.what);
    check_grid_case(c, fx);
  }
}

// The output file cannot be written out at the stop (a file size limit
// below its one scan): the report follows the dialogue in place of the
// closing text, and the file holds no part of the scan.
TEST(BbcalibConsole, OutputRefusedAtTheStop) {
  console::Folder dir;
  runs::put_all(dir, fixtures());
  const console::Result r =
      dir.run("bbcalib", runs::typed(answers({"N"}, "bb.scn", "bg.scn")), std::chrono::seconds(30), {600});
  EXPECT_EQ(r.status, 255);
  EXPECT_TRUE(console::same_bytes(START, r.out));
  EXPECT_TRUE(console::same_bytes(runs::too_large("STOP", 3), r.err));
  EXPECT_TRUE(dir.get("out.scn").empty());
}

// The suite's main product: fourierx transforms the sample interferogram
// over its whole alias band 0, so the spectrum begins at wavenumber 0 and
// its guard points lie below it. Those points have no true wavenumber and
// are written as 0; every point above 0 is what a run over a range that
// keeps clear of 0 gives for it.
TEST(BbcalibConsole, BandZeroSpectrumOfFourierx) {
  console::Folder dir;
  dir.put("sample.ifg", sampleifg::file());
  dir.put("c.cal", std::string_view("1.0000023 0.0 0.0 2.0E-13\n"));
  const console::Result fx = dir.run("fourierx", runs::typed(sampleifg::transform_answers()));
  ASSERT_EQ(fx.status, 0);
  ASSERT_TRUE(fx.out.ends_with("#FOURIERX     - OK")) << fx.out;

  const console::Result r =
      dir.run("bbcalib", runs::typed({"N", "spec.scn", "none.scn", "out.scn", "c.cal", "1000", "0.5"}));
  runs::expect_console(r, START + NO_FILE + OK, 0);
  const std::vector<scanfix::Scan> out = scanfix::split_scans(dir.get("out.scn"));
  ASSERT_EQ(out.size(), 1u);
  const std::vector<scanfix::Scan> spec = scanfix::split_scans(dir.get("spec.scn"));
  ASSERT_EQ(spec.size(), 1u);
  EXPECT_EQ(scanfix::word(out[0].header, QQSOFF), scanfix::word(spec[0].header, QQSOFF));
  EXPECT_EQ(scanfix::word(out[0].header, QQSLEN), scanfix::word(spec[0].header, QQSLEN));

  // Point I lies at S*I + B: the first nine points (the guard points and
  // the point at 0) are at 0 or below.
  double step = 0.0, base = 0.0;
  scanlib::SPTLIN(out[0].header, step, base);
  const auto n = static_cast<std::size_t>(scanfix::word(out[0].header, QQSLEN));
  ASSERT_GT(step, 0.0);
  ASSERT_LE(step * 9 + base, 0.0);
  ASSERT_GT(step * 10 + base, 0.0);

  // The reference: a range from 9.2 bins, whose first guard point lies
  // above 0 (the run the program could already make).
  char from[64];
  std::snprintf(from, sizeof from, "%.17g,99999", 9.2 * step);
  const console::Result rr =
      dir.run("bbcalib", runs::typed({"Y", from, "spec.scn", "none.scn", "ref.scn", "c.cal", "1000", "0.5"}));
  runs::expect_console(rr, START_RANGE + NO_FILE + OK, 0);
  const std::vector<scanfix::Scan> ref = scanfix::split_scans(dir.get("ref.scn"));
  ASSERT_EQ(ref.size(), 1u);
  const std::int32_t shift =
      (scanfix::word(ref[0].header, QQSOFF) - scanfix::word(out[0].header, QQSOFF)) /
      scanfix::word(out[0].header, QQSSLP);
  ASSERT_EQ(shift, 9);
  ASSERT_EQ(static_cast<std::size_t>(scanfix::word(ref[0].header, QQSLEN)), n - 9);

  const std::vector<float> v = scanfix::decode_values<float>(out[0].data.data(), n, scanfix::Order::Native);
  const std::vector<float> w = scanfix::decode_values<float>(ref[0].data.data(), n - 9, scanfix::Order::Native);
  std::size_t positive = 0;
  for (std::size_t i = 1; i <= n; ++i) {
    const float got = v[i - 1];
    if (step * static_cast<double>(i) + base <= 0.0) {
      EXPECT_EQ(std::bit_cast<std::uint32_t>(got), 0u) << "point " << i;
      continue;
    }
    const float want = w[i - 10];
    EXPECT_EQ(std::bit_cast<std::uint32_t>(got), std::bit_cast<std::uint32_t>(want)) << "point " << i;
    if (got > 0.0f) ++positive;
  }
  // Where the source shines the response is positive.
  EXPECT_GT(positive, 2000u);
}

// Ranges longer than the arrays fail in the load, before anything is read:
// fatal for the black body, the background is dropped.
TEST(BbcalibConsole, ArrayLimits) {
  const Spectrum long_bb = real({5000, 70000}, 30, [](int k) { return 5.0e4f + static_cast<float>(k % 1000); });
  const Spectrum fine_bg = real({10000, 80000, 1, STSZ_BIN_HALF}, 31,
                                [](int k) { return 1.0f + static_cast<float>(k % 10); });
  const std::vector<Fixture> fx = {
      {"long.scn", file_of({long_bb.scan})},
      {"finelong.scn", file_of({fine_bg.scan})},
      {"id.cal", text_file("1.0\n")},
  };
  const std::string LIMIT = msg("LDINDX   04> RANGE TOO LARGE FOR ARRAY") + msg("GETSPT   02>");
  const Settings id;
  const Row rows[] = {
      {"a black-body range too long for the array", answers({"N"}, "long.scn", "none.scn"),
       START + NO_FILE + LIMIT + fatal(BB_LOAD), {{"out.scn", {}}}},
      {"a range of it that fits, with a background too long for the array",
       answers({"Y", "5010,40000"}, "long.scn", "finelong.scn"), START_RANGE + LIMIT + BG_LOAD + OK,
       out_file(response(long_bb, 5010, 40000, nullptr, id))},
  };
  for (const Row& row : rows) check_row("bbcalib", fx, row);
}

}  // namespace
