// ratiospec_test.cpp - ratiospec run as the operator runs it: a model
// spectrum scan divided by a divisor scan of another file, the quotient
// written as a new file of one scan on the model's grid.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "support/spectra.h"

namespace {

using namespace spectra;

// Console texts of the program.
const std::string ASK_RANGE = console::line("$Do you wish to set the wavenumber range [Y/N] >");
const std::string ASK_FROM_TO = console::line("$Do slide wavenumbers from,to:");
const std::string ASK_MODEL = " INPUT FIRST (MODEL) FILE  : ";
const std::string ASK_FRAME = " ENTER THE FRAME TO GET    : ";
const std::string ASK_DIVISOR = " INPUT FILE TO DIVIDE BY : ";
const std::string ASK_OUT = " OUTPUT FILENAME = ";
const std::string FILES = ASK_MODEL + ASK_FRAME + ASK_DIVISOR + ASK_FRAME + ASK_OUT;
const std::string START = ASK_RANGE + FILES;                 // whole range
const std::string START_RANGE = ASK_RANGE + ASK_FROM_TO + FILES;
const std::string MUST_EXIT = console::line("  Wavenumber range of multiplying file is not the") +
                              console::line("  same as model.") + fatal(" MUST EXIT");

// A fixture scan with its axis.
struct Spectrum {
  Scan scan;
  Axis axis;
};

std::vector<float> values(int n, float (*f)(int)) {
  std::vector<float> v;
  for (int k = 1; k <= n; ++k) v.push_back(f(k));
  return v;
}

Spectrum real(const Axis& a, int tag, float (*f)(int), std::int32_t rep = 0) {
  return {{header(a, rep, tag), Type::R4, values(rep == 2 ? 2 * a.len : a.len, f), {}, {}}, a};
}

// The smooth divisor of the interpolation test, as a function of wavenumber.
double smooth(double w) { return 2.0 + 0.3 * std::sin(w / 9.0); }

const Axis MODEL_AXIS{100, 40};   // points at 100..139, usable 108..131

// model.scn, numbered as its frames.
std::vector<Spectrum> models() {
  std::vector<Spectrum> v;
  v.push_back(real(MODEL_AXIS, 1, [](int k) { return static_cast<float>(k % 7 - 3) * 1.37f + 0.11f * static_cast<float>(k); }));
  Spectrum i2{{header(MODEL_AXIS, 0, 2), Type::I2, {}, {}, {}}, MODEL_AXIS};   // two-byte integers
  scanfix::word(i2.scan.h, QQDSCL) = 2;
  for (int k = 1; k <= 40; ++k) i2.scan.i2.push_back(static_cast<std::int16_t>(k * 997 - 20000));
  v.push_back(i2);
  v.push_back(real(MODEL_AXIS, 3, [](int k) { return static_cast<float>(k) * 0.75f - 20.0f; }, 2));
  Spectrum ifg = real(MODEL_AXIS, 4, [](int k) { return static_cast<float>(k); });
  scanfix::word(ifg.scan.h, QQDKND) = 0;
  v.push_back(ifg);
  return v;
}

// A model scan longer than the array, and a divisor so fine that a long
// range of it does not fit either.
Spectrum long_model() {
  return real({10, 70000}, 5, [](int k) { return static_cast<float>(k % 1000) * 0.5f + 1.0f; });
}

// div.scn, numbered as its frames.
std::vector<Spectrum> divisors() {
  std::vector<Spectrum> v;
  v.push_back(real(MODEL_AXIS, 11, [](int k) { return 1.5f + 0.37f * static_cast<float>(k); }));   // 1
  v.push_back(real(MODEL_AXIS, 12, [](int k) {                                                       // 2
    if (k == 12) return 0.0f;
    if (k == 15) return -3.0f;
    if (k == 20) return std::numeric_limits<float>::quiet_NaN();
    return 0.5f + 0.25f * static_cast<float>(k);
  }));
  v.push_back(real(MODEL_AXIS, 13, [](int k) { return k == 1 ? 0.0f : 3.0f + static_cast<float>(k); }));    // 3
  v.push_back(real(MODEL_AXIS, 14, [](int k) { return k == 1 ? -2.0f : 3.0f + static_cast<float>(k); }));   // 4
  v.push_back(real({190, 100, 1, STSZ_BIN_HALF}, 15,                                                 // 5: finer
                   [](int k) { return 2.0f + 0.01f * static_cast<float>(k); }));
  v.push_back(real({40, 40, 1, 32}, 16, [](int k) {                                                  // 6: coarser
    return static_cast<float>(smooth(80.0 + 2.0 * (k - 1)));
  }));
  v.push_back(real({101, 39}, 17, [](int k) { return 1.0f + 0.125f * static_cast<float>(k); }));   // 7: starts above
  v.push_back(real({100, 39}, 18, [](int k) { return 1.0f + 0.125f * static_cast<float>(k); }));   // 8: ends below
  v.push_back(real(MODEL_AXIS, 19, [](int k) {                                                       // 9: complex
    return k % 2 == 1 ? 1.0f + 0.5f * static_cast<float>(k) : -9.0f;
  }, 2));
  Spectrum ifg = real(MODEL_AXIS, 20, [](int k) { return static_cast<float>(k); });                 // 10
  scanfix::word(ifg.scan.h, QQDKND) = 0;
  v.push_back(ifg);
  Spectrum i4{{header(MODEL_AXIS, 0, 21), Type::I4, {}, {}, {}}, MODEL_AXIS};                        // 11
  scanfix::word(i4.scan.h, QQDSCL) = 1;
  for (int k = 1; k <= 40; ++k) i4.scan.i4.push_back(k * 50000000 - 3);
  v.push_back(i4);
  v.push_back(real({990, 200}, 22, [](int) { return 4.0f; }));                                      // 12
  return v;
}

Spectrum fine_long() {
  return real({1800, 80000, 1, STSZ_BIN_HALF}, 30, [](int k) { return 1.0f + static_cast<float>(k % 10); });
}

std::vector<Scan> scans_of(const std::vector<Spectrum>& v) {
  std::vector<Scan> s;
  for (const Spectrum& x : v) s.push_back(x.scan);
  return s;
}

std::vector<Fixture> fixtures() {
  const std::vector<Spectrum> m = models();
  const std::vector<Spectrum> d = divisors();
  std::vector<std::uint8_t> short_file = file_of({m[0].scan, m[1].scan});
  short_file.resize(short_file.size() - scanfix::REC);   // the second scan lacks its data record
  const std::string keep = "keep me\n";
  return {
      {"model.scn", file_of(scans_of(m))},
      {"div.scn", file_of(scans_of(d))},
      {"revdiv.scn", file_of({d[1].scan, d[0].scan}, scanfix::Order::Reverse)},
      {"short.scn", short_file},
      {"exists.scn", std::vector<std::uint8_t>(keep.begin(), keep.end())},
  };
}

// The large files live apart, so that only the runs that need them write them.
std::vector<Fixture> long_fixtures() {
  return {
      {"div.scn", file_of(scans_of(divisors()))},
      {"long.scn", file_of({long_model().scan})},
      {"finelong.scn", file_of({fine_long().scan})},
  };
}

// Index (from 1) of wavenumber W on the axis of S, exact on the fixtures'
// axes; 0 when W is no point of it.
std::int32_t index_of(const Spectrum& s, double w) {
  const double p = (w - wavenumber(s.axis, 1)) / (bin_width(s.axis) * s.axis.sslp) + 1.0;
  return p == std::floor(p) ? static_cast<std::int32_t>(p) : 0;
}

// One real value per point: the real parts of a complex scan.
std::vector<float> real_parts(const Scan& s) {
  std::vector<float> v = s.loaded();
  if (scanfix::word(s.h, QQDREP) != 2) return v;
  std::vector<float> r;
  for (std::size_t k = 0; k < v.size(); k += 2) r.push_back(v[k]);
  return r;
}

// What ratiospec writes for model M over the range W1..W2 divided by D,
// whose points lie on the model's wavenumbers: inside the range each point
// over the divisor there (0 when that is not above 0), outside over the
// divisor's first loaded value D1 (kept when D1 is not above 0). Both parts
// of a complex point take the same divisor.
scanfix::Scan quotient(const Spectrum& m, const Spectrum& d, double w1, double w2) {
  const std::int32_t i1 = index_of(m, w1) - 8;
  const std::int32_t i2 = index_of(m, w2) + 8;
  const std::vector<float> dv = real_parts(d.scan);
  const float d1 = dv.at(static_cast<std::size_t>(index_of(d, w1) - 8 - 1));
  const std::vector<float> mv = m.scan.loaded();
  const int per = scanfix::word(m.scan.h, QQDREP) == 2 ? 2 : 1;
  std::vector<float> out;
  for (std::int32_t i = i1; i <= i2; ++i) {
    const double x = wavenumber(m.axis, i);
    for (int k = 0; k < per; ++k) {
      const float p = mv.at(static_cast<std::size_t>((i - 1) * per + k));
      if (w1 <= x && x <= w2) {
        const std::int32_t j = index_of(d, x);
        EXPECT_GT(j, 0) << "the fixture's divisor has no point at " << x;
        const float v = j > 0 ? dv.at(static_cast<std::size_t>(j - 1)) : 1.0f;
        out.push_back(v > 0.0f ? p / v : 0.0f);
      } else {
        out.push_back(d1 > 0.0f ? p / d1 : p);
      }
    }
  }
  scanfix::Header h = m.scan.h;
  scanfix::word(h, QQSOFF) = m.axis.soff + (i1 - 1) * m.axis.sslp;
  scanfix::word(h, QQSLEN) = i2 - i1 + 1;
  return written(h, out);
}

std::vector<std::string> answers(std::vector<std::string> range, const std::string& model, int mframe,
                                 const std::string& div, int dframe, const std::string& out = "out.scn") {
  range.insert(range.end(), {model, std::to_string(mframe), div, std::to_string(dframe), out});
  return range;
}

TEST(RatiospecConsole, Quotients) {
  const std::vector<Spectrum> m = models();
  const std::vector<Spectrum> d = divisors();
  const std::vector<Fixture> fx = fixtures();

  const Row rows[] = {
      {"frames 1 and 1 of two files, the whole usable range", answers({"N"}, "model.scn", 1, "div.scn", 1),
       START + OK, {{"out.scn", {quotient(m[0], d[0], 108, 131)}}}},
      {"zero, negative and not-a-number divisor values make the point 0",
       answers({"N"}, "model.scn", 1, "div.scn", 2), START + OK, {{"out.scn", {quotient(m[0], d[1], 108, 131)}}}},
      {"a first divisor value of 0 leaves the guard points as they were",
       answers({"N"}, "model.scn", 1, "div.scn", 3), START + OK, {{"out.scn", {quotient(m[0], d[2], 108, 131)}}}},
      {"a negative first divisor value too", answers({"N"}, "model.scn", 1, "div.scn", 4), START + OK,
       {{"out.scn", {quotient(m[0], d[3], 108, 131)}}}},
      {"a finer divisor grid", answers({"N"}, "model.scn", 1, "div.scn", 5), START + OK,
       {{"out.scn", {quotient(m[0], d[4], 108, 131)}}}},
      {"a two-byte model is written as single reals", answers({"N"}, "model.scn", 2, "div.scn", 1),
       START + OK, {{"out.scn", {quotient(m[1], d[0], 108, 131)}}}},
      {"a four-byte divisor", answers({"N"}, "model.scn", 1, "div.scn", 11), START + OK,
       {{"out.scn", {quotient(m[0], d[10], 108, 131)}}}},
      {"a complex model: both parts of each pair over the divisor",
       answers({"N"}, "model.scn", 3, "div.scn", 1), START + OK, {{"out.scn", {quotient(m[2], d[0], 108, 131)}}}},
      {"a complex divisor: its real part", answers({"N"}, "model.scn", 1, "div.scn", 9), START + OK,
       {{"out.scn", {quotient(m[0], d[8], 108, 131)}}}},
      {"a foreign-order divisor after a skipped scan", answers({"N"}, "model.scn", 1, "revdiv.scn", 2),
       START + OK, {{"out.scn", {quotient(m[0], d[0], 108, 131)}}}},

      // The range answer.
      {"an empty range answer keeps the whole range", answers({""}, "model.scn", 1, "div.scn", 1),
       START + OK, {{"out.scn", {quotient(m[0], d[0], 108, 131)}}}},
      {"a leading blank is no Y", answers({" Y"}, "model.scn", 1, "div.scn", 1), START + OK,
       {{"out.scn", {quotient(m[0], d[0], 108, 131)}}}},
      {"an operator range: only it needs to be covered",
       answers({"Y", "110,125"}, "model.scn", 1, "div.scn", 7), START_RANGE + OK,
       {{"out.scn", {quotient(m[0], d[6], 110, 125)}}}},
      {"a range wider than the scan is clipped to its usable range",
       answers({"yes", "105 200"}, "model.scn", 1, "div.scn", 1), START_RANGE + OK,
       {{"out.scn", {quotient(m[0], d[0], 108, 131)}}}},
  };
  for (const Row& row : rows) check_row("ratiospec", fx, row);
}

// A divisor on a coarser grid is interpolated between its points: the
// quotient matches the smooth function it samples.
TEST(RatiospecConsole, InterpolatesTheDivisor) {
  const std::vector<Spectrum> m = models();
  console::Folder dir;
  for (const Fixture& f : fixtures()) dir.put(f.name, f.bytes);
  const console::Result r = dir.run("ratiospec", runs::typed(answers({"N"}, "model.scn", 1, "div.scn", 6)));
  ASSERT_EQ(r.status, 0);
  ASSERT_TRUE(console::same_bytes(START + OK, r.out));

  const std::vector<scanfix::Scan> out = scanfix::split_scans(dir.get("out.scn"));
  ASSERT_EQ(out.size(), 1u);
  ASSERT_EQ(scanfix::word(out[0].header, QQSLEN), 40);
  const std::vector<float> q = scanfix::decode_values<float>(out[0].data.data(), 40, scanfix::Order::Native);
  const std::vector<float> mv = m[0].scan.r4;
  // Loaded divisor points start 8 below 108, at 92: its first value.
  const float d1 = static_cast<float>(smooth(92.0));
  for (int i = 1; i <= 40; ++i) {
    const double x = wavenumber(MODEL_AXIS, i);
    const float p = mv[static_cast<std::size_t>(i - 1)];
    if (x < 108 || x > 131) {
      EXPECT_EQ(q[static_cast<std::size_t>(i - 1)], p / d1) << "guard point " << i;
    } else {
      EXPECT_NEAR(q[static_cast<std::size_t>(i - 1)], p / smooth(x), 2e-6 * std::fabs(p)) << "point " << i;
    }
  }
}

TEST(RatiospecConsole, Faults) {
  const std::vector<Fixture> fx = fixtures();
  const std::string MODEL_LOAD = " ERROR READING MODEL SPECTRUM";
  const std::string DIVISOR_LOAD = " ERROR READING QUOTIENT SPECTRUM";
  const std::string NXTSCN = msg("GETHDR   02> - NXTSCN VALUE IS .LT. 1");
  const std::vector<Expect> EMPTY_OUT = {{"out.scn", {}}};

  const Row rows[] = {
      // The end of the console input, or an answer that does not read, ends
      // the run at once with the closing text: nothing is opened.
      {"no answer at all", {}, ASK_RANGE + OK, {}},
      {"input ends after Y", {"Y"}, ASK_RANGE + ASK_FROM_TO + OK, {}},
      {"input ends after the range", {"Y", "1,2"}, ASK_RANGE + ASK_FROM_TO + ASK_MODEL + OK, {}},
      {"input ends after N", {"N"}, ASK_RANGE + ASK_MODEL + OK, {}},
      {"input ends after the model name", {"N", "model.scn"}, ASK_RANGE + ASK_MODEL + ASK_FRAME + OK, {}},
      {"input ends after the model frame", {"N", "model.scn", "1"},
       ASK_RANGE + ASK_MODEL + ASK_FRAME + ASK_DIVISOR + OK, {}},
      {"input ends after the divisor name", {"N", "model.scn", "1", "div.scn"},
       ASK_RANGE + ASK_MODEL + ASK_FRAME + ASK_DIVISOR + ASK_FRAME + OK, {}},
      {"input ends after the divisor frame", {"N", "model.scn", "1", "div.scn", "1"}, START + OK, {}},
      {"a range that is not a number", {"Y", "from,to", "model.scn"}, ASK_RANGE + ASK_FROM_TO + OK, {}},
      {"a frame that is not a number", {"N", "nofile.scn", "one", "div.scn", "1", "out.scn"},
       ASK_RANGE + ASK_MODEL + ASK_FRAME + OK, {}},
      {"a frame beyond four bytes does not read (2^32 + 2 is not frame 2)",
       {"N", "model.scn", "4294967298", "div.scn", "1", "out.scn"}, ASK_RANGE + ASK_MODEL + ASK_FRAME + OK, {}},

      // Fatal faults. The output is created before the scans are read and
      // stays empty.
      {"the model file does not exist", answers({"N"}, "nofile.scn", 1, "div.scn", 1),
       START + NO_FILE + fatal(" ERROR OPENING MODEL FILE"), {}},
      {"the divisor file does not exist", answers({"N"}, "model.scn", 1, "nofile.scn", 1),
       START + NO_FILE + fatal(" ERROR OPENING QUOTIENT FILE"), {}},
      {"the output file exists and is left alone", answers({"N"}, "model.scn", 1, "div.scn", 1, "exists.scn"),
       START + FILE_EXISTS + fatal(" ERROR OPENING OUTPUT FILE"), {}},
      {"model frame 0", answers({"N"}, "model.scn", 0, "div.scn", 1),
       START + NXTSCN + fatal(" ERROR READING MODEL FILE"), EMPTY_OUT},
      {"a model frame beyond the last scan", answers({"N"}, "model.scn", 5, "div.scn", 1),
       START + eof_after("000004") + fatal(" ERROR READING MODEL FILE"), EMPTY_OUT},
      {"divisor frame 0", answers({"N"}, "model.scn", 1, "div.scn", 0),
       START + NXTSCN + fatal(" ERROR READING QUOTIENT FILE"), EMPTY_OUT},
      {"a divisor frame beyond the last scan", answers({"N"}, "model.scn", 1, "div.scn", 13),
       START + eof_after("000012") + fatal(" ERROR READING QUOTIENT FILE"), EMPTY_OUT},
      {"a divisor whose usable range starts one point above",
       answers({"N"}, "model.scn", 1, "div.scn", 7), START + MUST_EXIT, EMPTY_OUT},
      {"a divisor whose usable range ends one point below",
       answers({"N"}, "model.scn", 1, "div.scn", 8), START + MUST_EXIT, EMPTY_OUT},
      {"an operator range beyond the divisor", answers({"Y", "109,132"}, "model.scn", 1, "div.scn", 8),
       START_RANGE + MUST_EXIT, EMPTY_OUT},
      {"a model interferogram", answers({"N"}, "model.scn", 4, "div.scn", 1),
       START + msg("GETSPT   01> - SCAN NOT SPECTRUM") + fatal(MODEL_LOAD), EMPTY_OUT},
      {"a divisor interferogram", answers({"N"}, "model.scn", 1, "div.scn", 10),
       START + msg("GETSPT   01> - SCAN NOT SPECTRUM") + fatal(DIVISOR_LOAD), EMPTY_OUT},
      {"a range from above its end", answers({"Y", "130,110"}, "model.scn", 1, "div.scn", 1),
       START_RANGE + msg("UPDHDR   06> - ILLEGAL RANGE SPECIFICATION") + msg("LDINDX   03>") +
           msg("GETSPT   02>") + fatal(MODEL_LOAD),
       EMPTY_OUT},

      // A model file that ends inside the scan's data is an unhandled failure.
      {"the model file ends inside the scan's data", answers({"N"}, "short.scn", 2, "div.scn", 1), START,
       {{"out.scn", {}, false}}, 255},
  };
  for (const Row& row : rows) check_row("ratiospec", fx, row);
}

// A range end half-way between two points: the quotient holds exactly the
// points loaded. (The store rounded the end again on the loaded array's
// axis, where it could fall to the other point: it then asked for point 0
// and the run ended with #ERROR, or it dropped the last guard point.)
TEST(RatiospecConsole, RangeEndsHalfWayBetweenPoints) {
  check_half_way("ratiospec", half_way_grids(), START_RANGE + OK, [](const std::string& range, const std::string& file) {
    return answers({"Y", range}, file, 1, file, 1);
  });
}

// A spectrum divided by itself over its whole usable range is 1 at every
// usable point, the last included: worked out on the loaded array's axis,
// the last point came out a unit in the last place above the working
// range and was divided by the guard value, as if outside it.
TEST(RatiospecConsole, SelfQuotientIsOneOverTheUsableRange) {
  const std::vector<Fixture> fx = half_way_grids();
  for (const char* file : {"g04.scn", "g01.scn"}) {
    SCOPED_TRACE(file);
    console::Folder dir;
    runs::put_all(dir, fx);
    const console::Result r = dir.run("ratiospec", runs::typed(answers({"N"}, file, 1, file, 1)));
    runs::expect_console(r, START + OK, 0);
    const std::vector<scanfix::Scan> out = scanfix::split_scans(dir.get("out.scn"));
    ASSERT_EQ(out.size(), 1u);
    const std::int32_t n = scanfix::word(out[0].header, QQSLEN);
    const std::vector<float> q = scanfix::decode_values<float>(out[0].data.data(), n, scanfix::Order::Native);
    for (std::int32_t i = 9; i <= n - 8; ++i) ASSERT_EQ(q[static_cast<std::size_t>(i - 1)], 1.0f) << "point " << i;
  }
}

// Two grids whose usable ranges end at the same wavenumbers work those ends
// out a unit in the last place apart; they still cover each other, and the
// model's points there take the interpolated divisor like any inside. A
// divisor that falls short by a part of a point does not cover the range.
TEST(RatiospecConsole, EqualRangesOnTwoGrids) {
  // Model: bin 0.4, usable 6003.2 .. 6156.4. Divisors of bin 0.1 (value 2,
  // but 4 at the first point, which serves the guard points): the same
  // usable range; one starting a tenth of a model point above; one ending
  // a tenth below. Model 2: bin 0.4 from 7610, as in the tests above.
  const Scan model = grid_scan(20000, 1250000, 15000, 400, 33, rising);
  const auto two = [](int k) { return k == 1 ? 4.0f : 2.0f; };
  const std::vector<Fixture> fx = {
      {"m.scn", file_of({model, grid_scan(20000, 1250000, 19025, 4270, 31, rising)})},
      {"d.scn", file_of({grid_scan(100000, 1000000, 60024, 1549, 34, two),
                         grid_scan(100000, 1000000, 60025, 1548, 35, two),
                         grid_scan(100000, 1000000, 60024, 1548, 36, two),
                         grid_scan(100000, 1000000, 80001, 4000, 37, two)})},
  };
  const std::vector<Expect> EMPTY_OUT = {{"out.scn", {}}};

  {
    SCOPED_TRACE("the same usable range, whole");
    console::Folder dir;
    runs::put_all(dir, fx);
    const console::Result r = dir.run("ratiospec", runs::typed(answers({"N"}, "m.scn", 1, "d.scn", 1)));
    runs::expect_console(r, START + OK, 0);
    const std::vector<scanfix::Scan> out = scanfix::split_scans(dir.get("out.scn"));
    ASSERT_EQ(out.size(), 1u);
    ASSERT_EQ(scanfix::word(out[0].header, QQSLEN), 400);
    const std::vector<float> q = scanfix::decode_values<float>(out[0].data.data(), 400, scanfix::Order::Native);
    for (int i : {8, 9, 10, 391, 392, 393}) {
      const float p = model.r4[static_cast<std::size_t>(i - 1)];
      const bool inside = i >= 9 && i <= 392;
      EXPECT_EQ(q[static_cast<std::size_t>(i - 1)], inside ? p / 2.0f : p / 4.0f) << "point " << i;
    }
  }

  const Row rows[] = {
      {"FROM at the divisor's usable start, on another grid", answers({"Y", "8000.9,8300"}, "m.scn", 2, "d.scn", 4),
       START_RANGE + OK, {{"out.scn", {}, false}}},
      {"a divisor starting a tenth of a model point above", answers({"N"}, "m.scn", 1, "d.scn", 2),
       START + MUST_EXIT, EMPTY_OUT},
      {"a divisor ending a tenth of a model point below", answers({"N"}, "m.scn", 1, "d.scn", 3),
       START + MUST_EXIT, EMPTY_OUT},
  };
  for (const Row& row : rows) check_row("ratiospec", fx, row);
}

// A grid of the instrument's own kind (QQSSUN 0): point k (from 1) lies at
// (SOFF + k - 1) / (STSZ * 1e-10 * SSMP).
struct Grid {
  std::int32_t stsz, ssmp, soff, len;
  double bin() const { return 1.0 / (stsz * 1e-10 * ssmp); }
  double at(double k) const { return (soff + k - 1) * bin(); }
  // The point (from 1) at wavenumber W, fractional between two.
  double point_of(double w) const { return w / bin() - soff + 1; }
};

// The model of the examples: 100 at every point.
Scan hundred(const Grid& g, int tag) {
  return grid_scan(g.stsz, g.ssmp, g.soff, g.len, tag, [](int) { return 100.0f; });
}

// A divisor whose value at every point is its wavenumber / 100.
Scan per_hundred(const Grid& g, int tag) {
  Scan s = grid_scan(g.stsz, g.ssmp, g.soff, g.len, tag, [](int) { return 0.0f; });
  for (int k = 1; k <= g.len; ++k) s.r4[static_cast<std::size_t>(k - 1)] = static_cast<float>(g.at(k) / 100.0);
  return s;
}

// A typed range whose ends lie off the model's grid: the output's usable
// points run from the point nearest FROM to the point nearest TO, and where
// one of those lies outside FROM..TO (the end rounded outward) it still
// takes the divisor interpolated at its wavenumber, also where it lies past
// the divisor's usable range, among the divisor's guard points. (It took
// the divisor's first loaded value, as the guard points do.) Only the 8
// guard points at each end take the first value. Whole ranges and ends on
// points, beside them, are worked out as they always were.
TEST(RatiospecConsole, UsableEndsRoundedOutward) {
  const Grid BIN_1{10000, 1000000, 980, 60};      // 980 .. 1039
  const Grid BIN_04{20000, 1250000, 15000, 60};   // 6000 .. 6023.6
  const Grid BIN_01{100000, 1000000, 59900, 400}; // 5990 .. 6029.9
  const Grid BIN_025{40000, 1000000, 3920, 240};  // 980 .. 1039.75
  const Grid BIN_13{30000, 1000000, 2940, 100};   // 980 .. 1013, bin 1/3
  // Divisors whose usable range ends exactly at a range asked for below.
  const Grid BIN_1_ENDS{10000, 1000000, 992, 28};      // usable 1000 .. 1011
  const Grid BIN_025_ENDS{40000, 1000000, 3993, 58};   // usable 1000.25 .. 1010.5
  const Grid BIN_01_ENDS{100000, 1000000, 60045, 110}; // usable 6005.3 .. 6014.6
  const Grid BIN_01_NEAR{100000, 1000000, 9842, 170};  // usable 985 .. 1000.3
  const Grid BIN_01_SHORT{100000, 1000000, 9842, 169}; // usable 985 .. 1000.2

  struct File {
    const char* name;
    Grid grid;
    Scan scan;
  };
  const std::vector<File> files = {
      {"m1.scn", BIN_1, hundred(BIN_1, 41)},
      {"m04.scn", BIN_04, hundred(BIN_04, 42)},
      {"m13.scn", BIN_13, hundred(BIN_13, 43)},
      {"d1.scn", BIN_1, per_hundred(BIN_1, 44)},
      {"d01.scn", BIN_01, per_hundred(BIN_01, 45)},
      {"d025.scn", BIN_025, per_hundred(BIN_025, 46)},
      {"d1ends.scn", BIN_1_ENDS, per_hundred(BIN_1_ENDS, 47)},
      {"d025ends.scn", BIN_025_ENDS, per_hundred(BIN_025_ENDS, 48)},
      {"d01ends.scn", BIN_01_ENDS, per_hundred(BIN_01_ENDS, 49)},
      {"d01near.scn", BIN_01_NEAR, per_hundred(BIN_01_NEAR, 50)},
      {"d01short.scn", BIN_01_SHORT, per_hundred(BIN_01_SHORT, 51)},
  };
  std::vector<Fixture> fx;
  for (const File& f : files) fx.push_back({f.name, file_of({f.scan})});
  const auto find = [&](const std::string& name) -> const File& {
    for (const File& f : files) {
      if (name == f.name) return f;
    }
    throw std::runtime_error("no fixture " + name);
  };

  // RANGE: the typed range, empty for the whole range. FIRST, LAST: the
  // output's first and last usable points. D1: where the divisor's first
  // loaded point lies, whose value divides the guard points.
  struct Case {
    const char* what;
    std::string range, model, div;
    double first, last, d1;
  };
  const Case cases[] = {
      {"bin 1: both ends rounded outward", "1000.3,1010.7", "m1.scn", "d1.scn", 1000, 1011, 992},
      {"bin 1: TO half-way, rounded outward", "1000.5,1010.5", "m1.scn", "d1.scn", 1001, 1011, 993},
      {"bin 1: the divisor's usable range is the model's usable points", "1000.3,1010.7", "m1.scn",
       "d1ends.scn", 1000, 1011, 992},
      {"bin 0.4 over bin 0.1: both ends rounded outward", "6005.3,6015.9", "m04.scn", "d01.scn", 6005.2, 6016,
       6004.4},
      {"bin 0.4 over bin 0.1: TO half-way, two divisor points outward", "6005.5,6014.6", "m04.scn", "d01.scn",
       6005.6, 6014.8, 6004.7},
      {"bin 0.4 over bin 0.1: the divisor's usable range ends at FROM and at TO", "6005.3,6014.6", "m04.scn",
       "d01ends.scn", 6005.2, 6014.8, 6004.5},
      {"bin 1 over bin 0.25: both ends rounded outward", "1000.3,1010.7", "m1.scn", "d025.scn", 1000, 1011, 998},
      {"bin 1 over bin 0.25: TO half-way", "1000.5,1010.5", "m1.scn", "d025.scn", 1001, 1011, 998.5},
      {"bin 1 over bin 0.25: the divisor's usable range ends at FROM and at TO", "1000.25,1010.5", "m1.scn",
       "d025ends.scn", 1000, 1011, 998.25},
      {"bin 1/3 over bin 0.1: TO's point a third of a divisor point past the divisor's usable range",
       "990,1000.25", "m13.scn", "d01near.scn", 990, 1000 + 1.0 / 3.0, 989.2},
      // The rest as it was.
      {"bin 1: ends on points", "1000,1011", "m1.scn", "d1.scn", 1000, 1011, 992},
      {"bin 1: the whole range", "", "m1.scn", "d1.scn", 988, 1031, 980},
      {"bin 0.4 over bin 0.1: ends on points", "6005.2,6016", "m04.scn", "d01.scn", 6005.2, 6016, 6004.4},
      {"bin 0.4 over bin 0.1: the whole range", "", "m04.scn", "d01.scn", 6003.2, 6020.4, 6002.4},
      {"bin 1 over bin 0.25: ends on points", "1000,1011", "m1.scn", "d025.scn", 1000, 1011, 998},
      {"bin 1 over bin 0.25: the whole range", "", "m1.scn", "d025.scn", 988, 1031, 986},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const bool whole = c.range.empty();
    const Grid& mg = find(c.model).grid;
    const File& dv = find(c.div);
    const auto divisor_at = [&](double w) -> std::optional<float> {
      const double p = dv.grid.point_of(w);
      if (std::fabs(p - std::round(p)) > 1e-6) return std::nullopt;
      return dv.scan.r4.at(static_cast<std::size_t>(std::lround(p) - 1));
    };

    console::Folder dir;
    runs::put_all(dir, fx);
    const console::Result r = dir.run(
        "ratiospec", runs::typed(answers(whole ? std::vector<std::string>{"N"} : std::vector<std::string>{"Y", c.range},
                                         c.model, 1, c.div, 1)));
    runs::expect_console(r, (whole ? START : START_RANGE) + OK, 0);
    const std::vector<scanfix::Scan> out = scanfix::split_scans(dir.get("out.scn"));
    ASSERT_EQ(out.size(), 1u);
    const std::int32_t n = scanfix::word(out[0].header, QQSLEN);
    const Grid og{mg.stsz, mg.ssmp, scanfix::word(out[0].header, QQSOFF), n};
    EXPECT_NEAR(og.at(9), c.first, 1e-9 * c.first);
    EXPECT_NEAR(og.at(n - 8), c.last, 1e-9 * c.last);
    const std::optional<float> d1 = divisor_at(c.d1);
    ASSERT_TRUE(d1.has_value());
    const std::vector<float> q = scanfix::decode_values<float>(out[0].data.data(), static_cast<std::size_t>(n),
                                                               scanfix::Order::Native);
    for (std::int32_t i = 1; i <= n; ++i) {
      const double x = og.at(i);
      const float got = q[static_cast<std::size_t>(i - 1)];
      if (i <= 8 || i > n - 8) {
        EXPECT_EQ(got, 100.0f / *d1) << "guard point " << i << " at " << x;
      } else if (const std::optional<float> v = divisor_at(x)) {
        EXPECT_EQ(got, 100.0f / *v) << "usable point " << i << " at " << x;   // the divisor's own point
      } else {
        EXPECT_NEAR(got, 100.0 / (x / 100.0), 2e-6 * got) << "usable point " << i << " at " << x;
      }
    }
  }

  // The divisor must reach the usable points: its interpolation takes 8 of
  // its points on each side, or its own point alone. A usable point more
  // than one divisor point past the divisor's usable range, between two of
  // its points, cannot be interpolated. And the divisor's usable range must
  // still contain FROM..TO, even where it holds the usable points.
  const std::vector<Expect> EMPTY_OUT = {{"out.scn", {}}};
  const Row rows[] = {
      {"bin 1/3 over bin 0.1: TO's point a third of a divisor point past the last it reaches",
       answers({"Y", "990,1000.2"}, "m13.scn", 1, "d01short.scn", 1), START_RANGE + MUST_EXIT, EMPTY_OUT},
      {"bin 1: FROM below the divisor's usable range", answers({"Y", "999.7,1010.7"}, "m1.scn", 1, "d1ends.scn", 1),
       START_RANGE + MUST_EXIT, EMPTY_OUT},
      {"bin 1 over bin 0.25: TO above the divisor's usable range",
       answers({"Y", "1000.3,1010.6"}, "m1.scn", 1, "d025ends.scn", 1), START_RANGE + MUST_EXIT, EMPTY_OUT},
      // TO's point, 991, lies below the divisor's stored points, but the
      // model's load fails first, as it always did.
      {"a range given backwards", answers({"Y", "1010.7,990.7"}, "m1.scn", 1, "d1ends.scn", 1),
       START_RANGE + msg("UPDHDR   06> - ILLEGAL RANGE SPECIFICATION") + msg("LDINDX   03>") + msg("GETSPT   02>") +
           fatal(" ERROR READING MODEL SPECTRUM"),
       EMPTY_OUT},
  };
  for (const Row& row : rows) check_row("ratiospec", fx, row);
}

// Ranges longer than the arrays fail in the load, before anything is read;
// a range that fits is taken from a scan of any length.
TEST(RatiospecConsole, ArrayLimits) {
  const std::vector<Fixture> fx = long_fixtures();
  const std::string LIMIT = msg("LDINDX   04> RANGE TOO LARGE FOR ARRAY") + msg("GETSPT   02>");
  const std::vector<Expect> EMPTY_OUT = {{"out.scn", {}}};

  const Row rows[] = {
      {"a range within a scan too long for the array", answers({"y", "1000,1100"}, "long.scn", 1, "div.scn", 12),
       START_RANGE + OK, {{"out.scn", {quotient(long_model(), divisors()[11], 1000, 1100)}}}},
      {"a model range too long for the array", answers({"N"}, "long.scn", 1, "long.scn", 1),
       START + LIMIT + fatal(" ERROR READING MODEL SPECTRUM"), EMPTY_OUT},
      {"a divisor range too long for the array", answers({"Y", "1000,40000"}, "long.scn", 1, "finelong.scn", 1),
       START_RANGE + LIMIT + fatal(" ERROR READING QUOTIENT SPECTRUM"), EMPTY_OUT},
  };
  for (const Row& row : rows) check_row("ratiospec", fx, row);
}

}  // namespace
