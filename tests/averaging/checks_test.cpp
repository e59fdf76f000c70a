// checks_test.cpp - the checks every spectrum must pass against the template
// of its mean, and the forms of data a mean is loaded and written in: the
// consistency checks one by one (exact, first failure reported), the
// rejection that leaves the template in place, the array limit, integer
// and complex scans, and a scan that takes over a lone template loaded in
// another representation.
//
// Most rows run dirmean with both directions over three scans: the template,
// the scan under test, and a copy of the template that must still join it.
#include <gtest/gtest.h>

#include <cmath>

#include "averaging/samples.h"

namespace {

using namespace avgsamples;

const Tag& T = MEANWAVE;
const std::string START = BLANK + ASK_IN + ASK_AVG + ASK_DIR + ASK_RNG;

// A change made to a spectrum's header (and values) before it is stored.
using Change = std::function<void(Spectrum&)>;

Change set(int word, std::int32_t value) {
  return [=](Spectrum& s) { scanfix::word(s.h, word) = value; };
}
Change both(Change a, Change b) {
  return [=](Spectrum& s) { a(s); b(s); };
}

// Template, the scan under test, a further scan like the template; BASE is
// applied to all three, CHANGE to the second only.
std::vector<Spectrum> trio(const Change& base, const Change& change) {
  std::vector<Spectrum> v = {spectrum(1, 0, 1, 2), spectrum(2, 1, 1, 3), spectrum(3, 0, 2, 1)};
  for (Spectrum& s : v) base(s);
  change(v[1]);
  for (Spectrum& s : v) settle(s);
  return v;
}

const Change NONE = [](Spectrum&) {};

// A ratio spectrum whose data label is 50 characters long:
// ((PHOTONS/CM 2 -SEC-SR)-CM)/((WATTS/CM 2 -SR)-SCM); the calibrated X unit
// shows only in its last characters.
const Change LONG_LABEL = [](Spectrum& s) {
  scanfix::word(s.h, QQDRAT) = 1;
  scanfix::word(s.h, QQDYUN) = 2;
  scanfix::word(s.h, QQCYUN) = 3;
  scanfix::word(s.h, QQCXUN) = 1;
};

// An axis step of exactly 1/((7e-10)*27120), which differs from the step of
// QQSTSZ 1 and QQSSMP 189840 in its last bit only.
const Change ODD_AXIS = both(set(QQSTSZ, 7), set(QQSSMP, 27120));

// Values and length of SLEN2 points.
Change length(std::int32_t slen2) {
  return [=](Spectrum& s) {
    scanfix::word(s.h, QQSLEN) = slen2;
    s.v.resize(static_cast<std::size_t>(slen2), 0.25f);
  };
}

struct CheckRow {
  const char* what;
  Change base;
  Change change;
  std::string shown;   // what the scan under test brings to the console; empty: it joins
};

TEST(SpectrumChecks, AgainstTheTemplate) {
  const CheckRow rows[] = {
      {"the data unit", NONE, set(QQDYUN, 3), T.reject("DATA UNIT MISMATCH", 2)},
      {"the power of the data unit", NONE, set(QQDYPW, 1), T.reject("DATA UNIT MISMATCH", 2)},
      {"a long data label differing within its first 40 characters", LONG_LABEL, set(QQCYUN, 1),
       T.reject("DATA UNIT MISMATCH", 2)},
      {"a long data label differing after its 40th character", LONG_LABEL, set(QQCXUN, 3), ""},
      {"the sample unit", NONE, set(QQSSUN, 0), T.reject("SAMPLE UNIT MISMATCH", 2)},
      {"the axis step", NONE, set(QQSSLP, 2), T.reject("SAMPLE SIZE MISMATCH", 2)},
      {"the axis step in its last bit", ODD_AXIS, both(set(QQSTSZ, 1), set(QQSSMP, 189840)),
       T.reject("SAMPLE SIZE MISMATCH", 2)},
      {"the same step from other header words", NONE, both(set(QQSTSZ, 1000), set(QQSSMP, 100000)),
       ""},
      {"the first wavenumber", NONE, set(QQSOFF, 101), T.reject("SAMPLE OFFSET MISMATCH", 2)},
      {"the length", NONE, length(SLEN + 8), T.reject("SAMPLE COUNT MISMATCH", 2)},
      {"the apodization", NONE, set(QQAPOD, 2), T.reject("APODIZATION MISMATCH", 2)},
      {"the resolution length", NONE, set(QQRESL, 1001), T.reject("RESOLUTION MISMATCH", 2)},
      {"the interferogram sample interval", NONE, set(QQISMP, 316401),
       T.reject("RESOLUTION MISMATCH", 2)},
      {"two faults: the first in check order is reported", NONE,
       both(set(QQRESL, 1001), set(QQAPOD, 3)), T.reject("APODIZATION MISMATCH", 2)},
      {"an interferogram", NONE, set(QQDKND, 0), T.reject("SCAN NOT SPECTRUM", 2)},
      {"an imaginary part where the template holds the real part", NONE, set(QQDREP, 1),
       msg("UPDHDR   03> - REAL DATA NOT IN SOURCE") + msg("LDINDX   03>") +
           T.reject("SPECTRUM LOAD FAIL", 2)},
      {"a complex scan joins a real-part template with its real parts", NONE,
       [](Spectrum& s) {
         scanfix::word(s.h, QQDREP) = 2;
         std::vector<float> c;
         for (float x : s.v) c.insert(c.end(), {x, -x});
         s.v = c;
       },
       ""},
      {"words outside the checks may differ", NONE,
       both(set(QQDSRC, 'X'), both(set(QQDSCL, -9), set(QQCYUN, 2))), ""},
  };
  for (const CheckRow& row : rows) {
    SCOPED_TRACE(row.what);
    std::vector<Spectrum> scans = trio(row.base, row.change);
    Row run{row.what, {{"in.scn", file_of(scans)}}, {"in.scn", "avg.scn", "B", ","}, "", {}};
    run.out = START + T.tmpl(1) + row.shown + T.eof_after(3) + T.ok();
    if (row.shown.empty()) {
      // A complex scan joins with its real parts only.
      Spectrum& s = scans[1];
      if (scanfix::word(s.h, QQDREP) == 2) {
        std::vector<float> re;
        for (std::size_t i = 0; i < s.v.size(); i += 2) re.push_back(s.v[i]);
        s.v = re;
      }
      run.files = {{"avg.scn", {mean_of(scans, {1, 2, 3}, 2)}}};
    } else {
      run.files = {{"avg.scn", {mean_of(scans, {1, 3}, 2)}}};
    }
    check_row("dirmean", run);
  }
}

// A template that fails its own load is no template: the next spectrum
// becomes one. A scan of the full array size is averaged; one value more
// is rejected before any of its data is read.
TEST(SpectrumChecks, ArrayLimit) {
  constexpr std::int32_t FULL = 100000;
  std::vector<Spectrum> big = {spectrum(1, 0, 1, 1), spectrum(2, 1, 1, 3), spectrum(3, 0, 1, 2)};
  for (Spectrum& s : big) {
    length(FULL)(s);
    for (std::size_t i = 0; i < s.v.size(); ++i) s.v[i] = static_cast<float>(std::cos(0.001 * static_cast<double>(i)) + scanfix::word(s.h, QQADDS));
    settle(s);
  }
  // One point more than the arrays hold, with the data records of SLEN points.
  Spectrum over = spectrum(4, 0, 1, 1);
  scanfix::word(over.h, QQSLEN) = FULL + 1;
  settle(over);
  std::vector<Spectrum> with_over = {over, big[0], big[1]};

  const Row rows[] = {
      {"spectra of the full array size", {{"in.scn", file_of(big)}},
       {"in.scn", "avg.scn", "B", ","}, START + T.tmpl(1) + T.eof_after(3) + T.ok(),
       {{"avg.scn", {mean_of(big, {1, 2, 3}, 2)}}}},
      {"a first spectrum too long for the arrays", {{"in.scn", file_of(with_over)}},
       {"in.scn", "avg.scn", "B", ","},
       START + msg("LDINDX   04> RANGE TOO LARGE FOR ARRAY") + T.reject("SPECTRUM LOAD FAIL", 1) +
           T.tmpl(2) + T.eof_after(3) + T.ok(),
       {{"avg.scn", {mean_of(with_over, {2, 3}, 2)}}}},
  };
  for (const Row& row : rows) check_row("dirmean", row);
}

// A header whose stored value count disagrees with its length: the mean
// takes exactly the values its scans were loaded with, neither reaching
// past them nor leaving any out.
TEST(SpectrumChecks, ValueCountDisagreesWithLength) {
  const std::vector<Spectrum> scans = {spectrum(1, 0, 1, 2), spectrum(2, 1, 1, 3)};
  for (const std::int32_t dsiz : {200000, 10}) {
    std::vector<std::uint8_t> file = file_of(scans);
    // Word QQDSIZ of the first header record, least significant byte first.
    for (int b = 0; b < 4; ++b) {
      file[128 + 4 * (QQDSIZ - 129) + b] =
          static_cast<std::uint8_t>(static_cast<std::uint32_t>(dsiz) >> (8 * b));
    }
    check_row("dirmean", {"QQDSIZ " + std::to_string(dsiz), {{"in.scn", file}},
                          {"in.scn", "avg.scn", "B", ","},
                          START + T.tmpl(1) + T.eof_after(2) + T.ok(),
                          {{"avg.scn", {mean_of(scans, {1, 2}, 2)}}}});
  }
}

// Complex spectra are averaged pair by pair of values and written complex.
TEST(SpectrumForms, Complex) {
  std::vector<Spectrum> c = {spectrum(1, 0, 1, 1), spectrum(2, 1, 1, 2)};
  for (Spectrum& s : c) {
    scanfix::word(s.h, QQDREP) = 2;
    std::vector<float> v;
    for (float x : s.v) v.insert(v.end(), {x, 0.5f * x - 1.0f});
    s.v = v;
    settle(s);
  }
  check_row("dirmean", {"complex spectra", {{"in.scn", file_of(c)}}, {"in.scn", "avg.scn", "B", ","},
                        START + T.tmpl(1) + T.eof_after(2) + T.ok(),
                        {{"avg.scn", {mean_of(c, {1, 2}, 2)}}}});
}

// A mean is written with the template's file type: two-byte integer spectra
// give a two-byte integer mean scaled to fill the width.
TEST(SpectrumForms, IntegerFileType) {
  std::vector<std::uint8_t> file;
  std::vector<double> truth[2];
  const std::int32_t adds[2] = {1, 3};
  for (int k = 0; k < 2; ++k) {
    Spectrum s = spectrum(k + 1, 0, 1, adds[k]);
    scanfix::word(s.h, QQDSCL) = 2;   // a stored v stands for v * 2^(2-15)
    std::vector<std::int16_t> v;
    for (std::int32_t i = 0; i < SLEN; ++i) {
      const auto x = static_cast<std::int16_t>(1000 * (k + 1) + 37 * i - 700);
      v.push_back(x);
      truth[k].push_back(std::ldexp(static_cast<double>(x), 2 - 15));
    }
    scanfix::append_scan(file, s.h, v, scanfix::Order::Native);
  }
  console::Folder dir;
  dir.put("in.scn", file);
  const console::Result r = dir.run("dirmean", console::answers({"in.scn", "avg.scn", "F", ","}));
  ASSERT_TRUE(console::same_bytes(START + T.tmpl(1) + T.eof_after(2) + T.ok(), r.out));
  const auto scans = scanfix::split_scans(dir.get("avg.scn"));
  ASSERT_EQ(scans.size(), 1u);
  const scanfix::Header& h = scans[0].header;
  EXPECT_EQ(scanfix::word(h, QQDTYP), 0);
  EXPECT_EQ(scanfix::word(h, QQDSIZ), SLEN);
  EXPECT_EQ(scanfix::word(h, QQFLEN), 1);
  EXPECT_EQ(scanfix::word(h, QQADDS), 4);
  EXPECT_EQ(scanfix::word(h, QQMOTN), 0);
  const auto stored = scanfix::decode_values<std::int16_t>(scans[0].data.data(), SLEN, scanfix::Order::Native);
  double largest = 0.0;
  for (std::int16_t x : stored) largest = std::max(largest, std::fabs(static_cast<double>(x)));
  EXPECT_GE(largest, 16384.0);   // the largest magnitude fills the width
  for (std::int32_t i = 0; i < SLEN; ++i) {
    const double want = (truth[0][i] * 1 + truth[1][i] * 3) / 4;
    const double got = std::ldexp(static_cast<double>(stored[i]), scanfix::word(h, QQDSCL) - 15);
    EXPECT_NEAR(got, want, std::ldexp(1.0, scanfix::word(h, QQDSCL) - 15)) << "value " << i + 1;
  }
}

// In meanwave a scan that takes over a lone template was loaded in the
// template's representation: a complex scan after a real-part template is
// averaged and written as its real parts, and so is its partner.
TEST(SpectrumForms, TakeoverKeepsTheLoadedRepresentation) {
  std::vector<Spectrum> file = {spectrum(1, 0, 1, 1), spectrum(2, 0, 1, 2), spectrum(3, 1, 1, 1)};
  std::vector<Spectrum> real_parts = file;
  for (std::size_t k = 1; k < 3; ++k) {
    scanfix::word(file[k].h, QQDREP) = 2;
    std::vector<float> c;
    for (float x : file[k].v) c.insert(c.end(), {x, 3.0f * x});
    file[k].v = c;
    settle(file[k]);
  }
  const std::string start = BLANK + ASK_IN + ASK_AVG + ASK_RNG;
  check_row("meanwave",
            {"a complex scan takes over a real-part template", {{"in.scn", file_of(file)}},
             {"in.scn", "avg.scn", ","},
             start + T.tmpl(1) + msg("MEANWAVE TEMPLATE SCAN now 000002") + T.eof_after(3) + T.ok(),
             {{"avg.scn", {mean_of(real_parts, {1}, KEEP), mean_of(real_parts, {2, 3}, 2)}}}});
}

// A mean whose summed count is not positive is not written; meanwave goes on
// with the next scans.
TEST(SpectrumForms, NoPositiveWeight) {
  const std::vector<Spectrum> scans = {spectrum(1, 0, 1, 1), spectrum(2, 1, 1, -1),
                                       spectrum(3, 0, 2, 0), spectrum(4, 0, 3, 5)};
  const std::string start = BLANK + ASK_IN + ASK_AVG + ASK_RNG;
  const std::string none = T.m("10> - NO POSITIVE WEIGHT, AVERAGE NOT WRITTEN");
  check_row("meanwave", {"pairs and lone templates without weight", {{"in.scn", file_of(scans)}},
                         {"in.scn", "avg.scn", ","},
                         start + T.tmpl(1) + none + T.tmpl(3) + none +
                             msg("MEANWAVE TEMPLATE SCAN now 000004") + T.eof_after(4) + T.ok(),
                         {{"avg.scn", {mean_of(scans, {4}, KEEP)}}}});
}

}  // namespace
