// samples.h - what the frngorth tests share: small interferogram scans built
// byte by byte, the program's prompts and message lines as the operator sees
// them, a run of the program in a fresh folder, and reading the stored scans
// back as true values.
#pragma once

#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "console/console.h"
#include "support/runs.h"
#include "support/scanfixture.h"

namespace fosamples {

// Header words the tests set or read.
constexpr int QQSYSV = 65, QQDTYP = 66, QQDKND = 67, QQDREP = 68, QQFLEN = 131, QQDSIZ = 132, QQDSCL = 133,
              QQSRCF = 134, QQIBDY = 135, QQIBMS = 136, QQIEDY = 137, QQIEMS = 138,
              QQIDUR = 139, QQADDS = 140, QQISLP = 146, QQIOFF = 147, QQILEN = 148,
              QQICEN = 149;

using scanfix::word;

// An interferogram header of LEN points with CEN points before the centre,
// co-added count ADDS; FRAME marks the scan (QQSRCF) so that a test can tell
// scans apart, and sets its begin and end stamps (day 700000 + FRAME).
inline scanfix::Header ifg(std::int32_t len, std::int32_t cen, std::int32_t adds,
                           std::int32_t frame) {
  scanfix::Header h = scanfix::blank_header();
  word(h, QQDKND) = 0;
  word(h, QQDREP) = 0;
  word(h, QQISLP) = 1;
  word(h, QQIOFF) = -cen;
  word(h, QQILEN) = len;
  word(h, QQICEN) = cen;
  word(h, QQIDUR) = 1000;
  word(h, QQADDS) = adds;
  word(h, QQSRCF) = frame;
  word(h, QQIBDY) = 700000 + frame;
  word(h, QQIBMS) = 1000 * frame;
  word(h, QQIEDY) = 700000 + frame;
  word(h, QQIEMS) = 1000 * frame + 500;
  return h;
}

// N values v(i) = F(i) for i = 1..N as single reals.
template <class F>
std::vector<float> values(std::int32_t n, F f) {
  std::vector<float> v;
  for (std::int32_t i = 1; i <= n; ++i) v.push_back(static_cast<float>(f(i)));
  return v;
}

// Appends a single-real scan.
inline void add(std::vector<std::uint8_t>& file, const scanfix::Header& h,
                const std::vector<float>& v) {
  scanfix::append_scan(file, h, v, scanfix::Order::Native);
}

using scanfix::true_values;

// The prompts, in the order asked.
inline const char* const PROMPTS[5] = {
    "ENTER INPUT FILE NAME       (NAME) : ", "ENTER ORTHOGONAL FILE NAME  (NAME) : ",
    "ENTER AVERAGE FILE NAME     (NAME) : ", "SAMPLE RANGE TYPE        (ABS/REL) : ",
    "ACCESS SCANS           (#FROM,#TO) : "};

// The console from the start through the first N prompts: the blank line,
// then the prompts, each continuing the line the one before left open.
inline std::string shown(int n) {
  std::string s = console::line(" ");
  for (int i = 0; i < n && i < 5; ++i) s += std::string(" #") + PROMPTS[i];
  return s;
}

// The scan-range prompt once more.
inline std::string ask_scans() { return std::string(" #") + PROMPTS[4]; }

using runs::msgs;

// The line that follows every rejected scan, and the template's line.
inline std::string skipped(std::string_view scan) {
  return msgs({"FRNGORTH 09> - SCAN " + std::string(scan)});
}
inline std::string templ(std::string_view scan) {
  return msgs({"FRNGORTH 10> - TEMPLATE SCAN IS " + std::string(scan)});
}
inline const std::string LOAD_FAIL = msgs({"FRNGORTH 08> - INTERFEROGRAM LOAD FAIL"});
inline const std::string NOT_IFG = msgs({"FRNGORTH 07> - SCAN NOT INTERFEROGRAM"});

// The end of the input file after scan SCAN, up to the program's message.
inline std::string end_after(std::string_view scan) {
  return msgs({"GETHDR   03> - EOF AFTER SCAN " + std::string(scan), "FRNGORTH 06> - END OF INPUT"});
}

inline const std::string OK = "#FRNGORTH - OK";
inline const std::string STOP = "#ERROR";

// Answers for in.scn, orth.scn, avg.scn, range type TYPE and the ranges.
inline std::vector<std::string> answers(std::string type, std::initializer_list<std::string> ranges) {
  std::vector<std::string> a = {"in.scn", "orth.scn", "avg.scn", std::move(type)};
  a.insert(a.end(), ranges);
  return a;
}

// One run on the input file IN, its files limited to LIMITS: the console
// result and the scans of both output files.
struct Outcome {
  console::Result r;
  std::vector<scanfix::Scan> orth;
  std::vector<scanfix::Scan> avg;
  std::vector<std::uint8_t> orth_bytes;
  std::vector<std::uint8_t> avg_bytes;
};

inline Outcome run(const std::vector<std::uint8_t>& in, const std::vector<std::string>& a,
                   child::Limits limits = {}) {
  console::Folder dir;
  dir.put("in.scn", in);
  Outcome o;
  o.r = dir.run("frngorth", runs::typed(a), std::chrono::seconds(30), limits);
  if (dir.exists("orth.scn")) {
    o.orth_bytes = dir.get("orth.scn");
    o.orth = scanfix::split_scans(o.orth_bytes);
  }
  if (dir.exists("avg.scn")) {
    o.avg_bytes = dir.get("avg.scn");
    o.avg = scanfix::split_scans(o.avg_bytes);
  }
  return o;
}

}  // namespace fosamples
