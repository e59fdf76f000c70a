// samples.h - what the tests of the spectrum averaging programs share: small
// spectrum scans built byte by byte, the means the programs must write from
// them, the console texts, and one runner for a table of operator sessions.
//
// A fixture spectrum carries its own begin and end stamps, duration, count
// of co-added scans, direction code and source frame, and values of its own,
// so that a mean that takes the wrong scans, weights or merges wrongly, or
// keeps the wrong header shows in the bytes of the average file.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "console/console.h"
#include "support/runs.h"
#include "support/scanfixture.h"

namespace avgsamples {

// Header words the tests set or read.
constexpr int QQDSRC = 1, QQSYSV = 65, QQDTYP = 66, QQDKND = 67, QQDREP = 68, QQDYUN = 69,
              QQDXUN = 70, QQMOTN = 72, QQAPOD = 80, QQSSUN = 83, QQCYUN = 84, QQCXUN = 85,
              QQDYPW = 86, QQCYPW = 87, QQDRAT = 89, QQISUN = 93, QQBORD = 94, QQFLEN = 131,
              QQDSIZ = 132, QQDSCL = 133, QQSRCF = 134, QQIBDY = 135, QQIBMS = 136,
              QQIEDY = 137, QQIEMS = 138, QQIDUR = 139, QQADDS = 140, QQISMP = 145,
              QQISLP = 146, QQRESL = 157, QQSSMP = 160, QQSTSZ = 161, QQSSLP = 162,
              QQSOFF = 163, QQSLEN = 164;

// Spectrum points of the fixtures, the guard points included.
constexpr std::int32_t SLEN = 40;

// One spectrum scan of a fixture file: its header as stored (data type,
// value count, record count and byte order already as in the file) and its
// values as single reals.
struct Spectrum {
  scanfix::Header h;
  std::vector<float> v;
};

// Makes the header words that describe the stored data agree with the
// values, as the fixture writer stores them.
inline void settle(Spectrum& s) {
  scanfix::word(s.h, QQDTYP) = 2;
  scanfix::word(s.h, QQDSIZ) = static_cast<std::int32_t>(s.v.size());
  scanfix::word(s.h, QQFLEN) = s.v.empty() ? 1 : static_cast<std::int32_t>((s.v.size() - 1) / 128 + 1);
  scanfix::word(s.h, QQBORD) = 1;
}

// Spectrum K (1, 2, ...): a real-part spectrum of SLEN points of volts per
// centimetre on a wavenumber axis of 100 per point, scanned in direction
// MOTN from source frame FRAME, the mean of ADDS co-added scans. Its source
// text names it, so the template of a mean can be told from the header.
inline Spectrum spectrum(int k, std::int32_t motn, std::int32_t frame, std::int32_t adds) {
  Spectrum s{scanfix::blank_header(), {}};
  const std::string name = "SPECTRUM " + std::to_string(k);
  for (std::size_t i = 0; i < name.size(); ++i) scanfix::word(s.h, QQDSRC + static_cast<int>(i)) = name[i];
  scanfix::word(s.h, QQSYSV) = 1;   // an older format version: a written mean says 2
  scanfix::word(s.h, QQDKND) = 1;
  scanfix::word(s.h, QQDREP) = 0;
  scanfix::word(s.h, QQDYUN) = 1;
  scanfix::word(s.h, QQDXUN) = 2;
  scanfix::word(s.h, QQMOTN) = motn;
  scanfix::word(s.h, QQAPOD) = 1;
  scanfix::word(s.h, QQSSUN) = 1;
  scanfix::word(s.h, QQISUN) = 1;
  scanfix::word(s.h, QQDSCL) = 3;   // not applied to single reals
  scanfix::word(s.h, QQSRCF) = frame;
  scanfix::word(s.h, QQIBDY) = 738000;
  scanfix::word(s.h, QQIBMS) = 3600000 + 1000 * k;
  scanfix::word(s.h, QQIEDY) = 738000;
  scanfix::word(s.h, QQIEMS) = 3600000 + 1000 * k + 700;
  scanfix::word(s.h, QQIDUR) = 700 + k;
  scanfix::word(s.h, QQADDS) = adds;
  scanfix::word(s.h, QQISMP) = 316400;
  scanfix::word(s.h, QQISLP) = 1;
  scanfix::word(s.h, QQRESL) = 1000;
  scanfix::word(s.h, QQSSMP) = 50000;
  scanfix::word(s.h, QQSTSZ) = 2000;
  scanfix::word(s.h, QQSSLP) = 1;
  scanfix::word(s.h, QQSOFF) = 100;
  scanfix::word(s.h, QQSLEN) = SLEN;
  for (std::int32_t i = 0; i < SLEN; ++i)
    s.v.push_back(static_cast<float>(k + 0.37 * std::sin(0.3 * i + k) - 0.01 * i));
  settle(s);
  return s;
}

// The same with header word WORD set to VALUE.
inline Spectrum with(Spectrum s, int word, std::int32_t value) {
  scanfix::word(s.h, word) = value;
  settle(s);
  return s;
}

inline std::vector<std::uint8_t> file_of(const std::vector<Spectrum>& scans) {
  std::vector<std::uint8_t> f;
  for (const Spectrum& s : scans) scanfix::append_scan(f, s.h, s.v, scanfix::Order::Native);
  return f;
}

// The weighted mean of the scans IDX (numbers from 1, the first the
// template) of SCANS, as the average file holds it: the template's header
// with the merged stamps and counts, the direction code MOTN (KEEP: the
// template's own), format version 2 and scale exponent 0; each value the
// single-real reciprocal of the summed count times the double sum of the
// single-real weights times the values, rounded to a single real.
constexpr std::int32_t KEEP = -1;
inline scanfix::Scan mean_of(const std::vector<Spectrum>& scans, const std::vector<int>& idx,
                             std::int32_t motn) {
  scanfix::Header h = scans.at(static_cast<std::size_t>(idx.at(0) - 1)).h;
  const std::size_t n = scans.at(static_cast<std::size_t>(idx.at(0) - 1)).v.size();
  std::vector<double> sum(n, 0.0);
  std::int32_t adds = 0, dur = 0;
  bool first = true;
  for (int k : idx) {
    const Spectrum& s = scans.at(static_cast<std::size_t>(k - 1));
    const double w = static_cast<float>(scanfix::word(s.h, QQADDS));
    for (std::size_t i = 0; i < n; ++i) sum[i] += w * static_cast<double>(s.v.at(i));
    adds += scanfix::word(s.h, QQADDS);
    dur += scanfix::word(s.h, QQIDUR);
    if (first) {
      first = false;
      continue;
    }
    auto before = [](std::int32_t d1, std::int32_t m1, std::int32_t d2, std::int32_t m2) {
      return d1 < d2 || (d1 == d2 && m1 < m2);
    };
    if (before(scanfix::word(s.h, QQIBDY), scanfix::word(s.h, QQIBMS), scanfix::word(h, QQIBDY),
               scanfix::word(h, QQIBMS))) {
      scanfix::word(h, QQIBDY) = scanfix::word(s.h, QQIBDY);
      scanfix::word(h, QQIBMS) = scanfix::word(s.h, QQIBMS);
    }
    if (before(scanfix::word(h, QQIEDY), scanfix::word(h, QQIEMS), scanfix::word(s.h, QQIEDY),
               scanfix::word(s.h, QQIEMS))) {
      scanfix::word(h, QQIEDY) = scanfix::word(s.h, QQIEDY);
      scanfix::word(h, QQIEMS) = scanfix::word(s.h, QQIEMS);
    }
  }
  const double r = static_cast<float>(1.0 / adds);
  std::vector<float> out;
  for (double x : sum) out.push_back(static_cast<float>(r * x));
  scanfix::word(h, QQADDS) = adds;
  scanfix::word(h, QQIDUR) = dur;
  if (motn != KEEP) scanfix::word(h, QQMOTN) = motn;
  scanfix::word(h, QQSYSV) = 2;
  scanfix::word(h, QQDSCL) = 0;
  std::vector<std::uint8_t> f;
  scanfix::append_scan(f, h, out, scanfix::Order::Native);
  return scanfix::split_scans(f).at(0);
}

// Console texts. Prompts leave the cursor on their line.
inline const std::string BLANK = console::line(" ");
inline const std::string ASK_IN = " #ENTER INPUT FILE NAME       (NAME) : ";
inline const std::string ASK_AVG = " #ENTER AVERAGE FILE NAME     (NAME) : ";
inline const std::string ASK_DIR = " #USE SCAN DIRECTIONS (FOR/REV/BOTH) : ";
inline const std::string ASK_NUM = " #NUMBER OF SCANS TO AVERAGE  (#AVG) : ";
inline const std::string ASK_RNG = " #ACCESS SCANS           (#FROM,#TO) : ";
inline const std::string ERROR = "#ERROR";

using runs::msg;

inline std::string six(int n) {
  std::string s = std::to_string(n);
  return std::string(6 - std::min<std::size_t>(6, s.size()), '0') + s;
}

using runs::repeat;

// The texts of one program: meanwave and dirmean speak as MEANWAVE, rollmean
// as ROLLMEAN.
struct Tag {
  std::string name;
  std::string m(std::string_view rest) const { return msg(name + " " + std::string(rest)); }
  std::string ok() const { return "#" + name + "     - OK"; }
  std::string tmpl(int n) const { return m("08> - TEMPLATE SCAN IS " + six(n)); }
  std::string reject(std::string_view why, int n) const {
    return m(std::string("06> - ") + std::string(why)) + m("07> - SCAN " + six(n));
  }
  std::string eof_after(int n) const {
    return msg("GETHDR   03> - EOF AFTER SCAN " + six(n)) + m("05> - END OF INPUT");
  }
};
inline const Tag MEANWAVE{"MEANWAVE"};
inline const Tag ROLLMEAN{"ROLLMEAN"};

// One file expected in the folder after a run, with the scans it holds
// (not examined after a run that died: only its presence counts).
using Expect = runs::ScanFile;

// One operator session: the fixture files, the answers typed, what the
// console shows, the exit status and the files the run leaves besides the
// fixtures.
struct Row {
  std::string what;
  std::map<std::string, std::vector<std::uint8_t>> given;
  std::vector<std::string> answers;
  std::string out;
  std::vector<Expect> files;
  int status = 0;
};

// Runs PROGRAM for ROW in a fresh folder and checks everything it left. A
// run that ends with status 0 writes nothing on standard error; any other
// ends with the "? " report of an unhandled failure. The fixtures must be
// left as they were.
inline void check_row(std::string_view program, const Row& row) {
  SCOPED_TRACE(row.what);
  console::Folder dir;
  runs::put_all(dir, row.given);

  const console::Result r = dir.run(program, runs::typed(row.answers));

  runs::expect_console(r, row.out, row.status);
  std::vector<std::string> names;
  runs::expect_untouched(dir, row.given, names);
  runs::expect_scan_files(dir, r, row.files, names);
  runs::expect_only(dir, names);
}

}  // namespace avgsamples
