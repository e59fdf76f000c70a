// spectra.h - what the console tests of the single-spectrum programs share:
// small spectrum scans built byte by byte, the expected result scans, and a
// table runner that checks the transcript, the exit status and every file a
// run leaves behind.
//
// Axes are chosen so that the library's axis arithmetic is exact: with
// QQSSUN 0 and QQSSMP 156250000, QQSTSZ 64 gives a bin width of exactly 1,
// QQSTSZ 128 exactly 0.5 and QQSTSZ 32 exactly 2, so every wavenumber of a fixture is a small
// binary fraction and the ends of a range compare as the tests intend.
//
// Every header word that is neither layout nor axis carries a value of its
// own (texts, unit codes, gains, source frame, user area), so a program that
// changes, drops or mixes up a field shows.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "console/console.h"
#include "support/runs.h"
#include "support/scanfixture.h"

namespace spectra {

// Header words the tests set or read.
constexpr int QQSYSV = 65, QQDTYP = 66, QQDKND = 67, QQDREP = 68, QQGAN1 = 74, QQGAN2 = 75,
              QQGAN3 = 76, QQSSUN = 83, QQBORD = 94, QQFCDY = 129, QQFCMS = 130, QQFLEN = 131,
              QQDSIZ = 132, QQDSCL = 133, QQSRCF = 134, QQSSMP = 160, QQSTSZ = 161,
              QQSSLP = 162, QQSOFF = 163, QQSLEN = 164;

constexpr std::int32_t SSMP = 156250000;
constexpr std::int32_t STSZ_BIN_1 = 64;      // bin width 1
constexpr std::int32_t STSZ_BIN_HALF = 128;  // bin width 0.5 (and 32 gives 2)

// The data of a fixture scan: stored values of one type, and the scale
// exponent that gives integer values their meaning.
enum class Type { I2, I4, R4 };

// A spectrum axis: LEN points (guard points included), point 1 at bin SOFF,
// bins SSLP apart, bin width from STSZ.
struct Axis {
  std::int32_t soff = 100;
  std::int32_t len = 40;
  std::int32_t sslp = 1;
  std::int32_t stsz = STSZ_BIN_1;
};

// Bin width of the axis words above: 64 / QQSTSZ, exact for the sizes 32,
// 64 and 128 that the fixtures use.
inline double bin_width(const Axis& a) { return 64.0 / a.stsz; }

// Wavenumber of point I (from 1).
inline double wavenumber(const Axis& a, std::int32_t i) {
  return (a.soff + (i - 1) * static_cast<double>(a.sslp)) * bin_width(a);
}

// A spectrum header marked by TAG: texts, unit codes, gains, frame and the
// user area differ from tag to tag.
inline scanfix::Header header(const Axis& a, std::int32_t rep, int tag) {
  scanfix::Header h = scanfix::blank_header();
  for (int k = 1; k <= 64; ++k) scanfix::word(h, k) = 'A' + (3 * tag + k) % 26;
  for (int k = 69; k <= 93; ++k) scanfix::word(h, k) = (11 * k + tag) % 200 + 3;
  for (int k = 134; k <= 224; ++k)
    scanfix::word(h, k) = static_cast<std::int32_t>(0x00010203u * static_cast<std::uint32_t>(k) +
                                                    7919u * static_cast<std::uint32_t>(tag));
  scanfix::word(h, QQSYSV) = 1;   // an older version: a written scan carries 2
  scanfix::word(h, QQDKND) = 1;
  scanfix::word(h, QQDREP) = rep;
  scanfix::word(h, QQGAN1) = 2 + tag % 5;
  scanfix::word(h, QQGAN2) = 3;
  scanfix::word(h, QQGAN3) = 7;
  scanfix::word(h, QQSSUN) = 0;
  scanfix::word(h, QQFCDY) = 730000 + tag;
  scanfix::word(h, QQFCMS) = 1000 * tag;
  scanfix::word(h, QQDSCL) = 0;
  scanfix::word(h, QQSRCF) = 40 + tag;
  scanfix::word(h, QQSSMP) = SSMP;
  scanfix::word(h, QQSTSZ) = a.stsz;
  scanfix::word(h, QQSSLP) = a.sslp;
  scanfix::word(h, QQSOFF) = a.soff;
  scanfix::word(h, QQSLEN) = a.len;
  return h;
}

// One fixture scan: its header and its values as stored (one list per type;
// only the list of TYPE is used). QQDSCL in the header scales integers.
struct Scan {
  scanfix::Header h;
  Type type = Type::R4;
  std::vector<float> r4;
  std::vector<std::int16_t> i2;
  std::vector<std::int32_t> i4;

  // The values as a single-real load gives them: integers v stand for
  // v * 2^(QQDSCL - 15) or v * 2^(QQDSCL - 31), rounded to single reals.
  std::vector<float> loaded() const {
    const std::int32_t scl = scanfix::word(h, QQDSCL);
    std::vector<float> v;
    switch (type) {
      case Type::R4: return r4;
      case Type::I2:
        for (std::int16_t x : i2) v.push_back(static_cast<float>(std::ldexp(static_cast<double>(x), scl - 15)));
        return v;
      case Type::I4:
        for (std::int32_t x : i4) v.push_back(static_cast<float>(std::ldexp(static_cast<double>(x), scl - 31)));
        return v;
    }
    return v;
  }
};

// A single-real spectrum on a grid of the instrument's own kind, bin width
// 1 / (QQSTSZ * 1e-10 * QQSSMP) with QQSSUN 0, such as 0.4 (20000, 1250000)
// or 0.1 (100000, 1000000): its wavenumbers are no binary fractions, so the
// library works them out with rounding, and one wavenumber can come out a
// unit in the last place apart on two grids, or on one grid from two first
// points. Point k (from 1) holds F(k); TAG marks the header as header() does.
inline Scan grid_scan(std::int32_t stsz, std::int32_t ssmp, std::int32_t soff, std::int32_t len, int tag,
                      float (*f)(int)) {
  Scan s{header(Axis{soff, len, 1, stsz}, 0, tag), Type::R4, {}, {}, {}};
  scanfix::word(s.h, QQSSMP) = ssmp;
  for (int k = 1; k <= len; ++k) s.r4.push_back(f(k));
  return s;
}

inline void append(std::vector<std::uint8_t>& file, const Scan& s,
                   scanfix::Order o = scanfix::Order::Native) {
  switch (s.type) {
    case Type::R4: scanfix::append_scan(file, s.h, s.r4, o); break;
    case Type::I2: scanfix::append_scan(file, s.h, s.i2, o); break;
    case Type::I4: scanfix::append_scan(file, s.h, s.i4, o); break;
  }
}

inline std::vector<std::uint8_t> file_of(const std::vector<Scan>& scans,
                                         scanfix::Order o = scanfix::Order::Native) {
  std::vector<std::uint8_t> f;
  for (const Scan& s : scans) append(f, s, o);
  return f;
}

// A written single-real scan: header H as the storing routine leaves it
// (type 2, scale exponent 0, format version 2; length and record count from
// the values) and VALUES in the suite's own order.
inline scanfix::Scan written(scanfix::Header h, const std::vector<float>& values) {
  scanfix::word(h, QQSYSV) = 2;
  scanfix::word(h, QQDSCL) = 0;
  std::vector<std::uint8_t> f;
  scanfix::append_scan(f, h, values, scanfix::Order::Native);
  return scanfix::split_scans(f).at(0);
}

// Console texts.
inline const std::string OK = " *OK";
inline const std::string ERROR = "#ERROR";
using runs::msg;
inline std::string fatal(std::string_view text) { return msg(text) + ERROR; }

inline const std::string NO_FILE =
    msg("TSTIOS   01> - ERROR, IOSTAT = 000002") + msg("OPFINP   01> - FILE OPEN ERROR");
inline const std::string FILE_EXISTS =
    msg("TSTIOS   01> - ERROR, IOSTAT = 010032") + msg("OPFOUT   01> - FILE OPEN ERROR");

inline std::string eof_after(std::string_view six_digits) {
  return msg("GETHDR   03> - EOF AFTER SCAN " + std::string(six_digits));
}

// The files every run of a table starts with, and a file a run is expected
// to leave: its scans (none: an empty file), or not examined when the run
// died while writing it.
using Fixture = runs::Fixture;
using Expect = runs::ScanFile;

// One run: the answers typed, what the console shows, the files written,
// the exit status.
struct Row {
  std::string what;
  std::vector<std::string> answers;
  std::string out;
  std::vector<Expect> files;
  int status = 0;
};

// Runs PROGRAM for ROW in a fresh folder holding FIXTURES and checks all it
// left: the transcript byte for byte, standard error empty after a stop (a
// "? " report otherwise), every fixture unchanged, the expected files and
// no others.
inline void check_row(std::string_view program, const std::vector<Fixture>& fixtures, const Row& row) {
  SCOPED_TRACE(row.what);
  console::Folder dir;
  runs::put_all(dir, fixtures);

  const console::Result r = dir.run(program, runs::typed(row.answers));

  runs::expect_console(r, row.out, row.status);
  std::vector<std::string> names;
  runs::expect_untouched(dir, fixtures, names);
  runs::expect_scan_files(dir, r, row.files, names);
  runs::expect_only(dir, names);
}

// Half-way range ends. On grids of the instrument's own kind, bin 0.4 and
// 0.1 cm-1, typed one-decimal ranges often end half-way between two points.
// Each case is such a range beside one whose ends lie a little further on
// and load the same points (SLEN of them, guard points included), on one of
// the files of half_way_grids(). Rounded once by the load, a half-way end
// must not be rounded again to the other point when the result is stored.
struct HalfWay {
  const char* what;
  std::string file, halfway, beside;
  std::int32_t slen;
};

inline const HalfWay HALF_WAY[] = {
    {"bin 0.4, both ends half-way", "g04.scn", "8992.2,8996.2", "8992.3,8996.3", 27},
    {"bin 0.1, FROM half-way", "g01.scn", "7610.95,7612.9", "7610.97,7612.9", 36},
    {"bin 0.1, TO half-way", "g01.scn", "7610.9,7612.95", "7610.9,7612.97", 38},
};

// Values that differ from point to point.
inline float rising(int k) {
  return 1.0f + 0.001f * static_cast<float>(k) + 0.25f * static_cast<float>(k % 3);
}

inline std::vector<Fixture> half_way_grids() {
  return {
      {"g04.scn", file_of({grid_scan(20000, 1250000, 19025, 4270, 31, rising)})},    // 7610 .. 9317.6
      {"g01.scn", file_of({grid_scan(100000, 1000000, 76100, 17080, 32, rising)})},  // 7610 .. 9317.9
  };
}

// Runs PROGRAM on every case: ANSWERS(range, file) for the range beside,
// which must show SHOWN and store SLEN points, then for the half-way range,
// which must show the same and store the very same scan.
template <class Answers>
void check_half_way(std::string_view program, const std::vector<Fixture>& fixtures, const std::string& shown,
                    Answers answers) {
  for (const HalfWay& c : HALF_WAY) {
    SCOPED_TRACE(c.what);
    console::Folder dir;
    runs::put_all(dir, fixtures);
    const console::Result r = dir.run(program, runs::typed(answers(c.beside, c.file)));
    ASSERT_TRUE(console::same_bytes(shown, r.out));
    const std::vector<scanfix::Scan> beside = scanfix::split_scans(dir.get("out.scn"));
    ASSERT_EQ(beside.size(), 1u);
    EXPECT_EQ(scanfix::word(beside[0].header, QQSLEN), c.slen);
    check_row(program, fixtures, {c.what, answers(c.halfway, c.file), shown, {{"out.scn", beside}}});
  }
}

}  // namespace spectra
