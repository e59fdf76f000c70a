// listing_run.h - runs a value listing program as the operator runs it and
// checks the console transcript, the exit status, the fixtures (left
// untouched) and the print file byte for byte, its page stamps by pattern.
// Also the texts the expected print files are built from.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "console/console.h"
#include "printer/stamp.h"
#include "support/runs.h"
#include "support/scanfixture.h"

namespace listtest {

using Fixture = runs::Fixture;

// One run: the answers typed, the console transcript, the exit status and
// the print file "print.lst" (none when the run never created it).
struct Row {
  std::string what;
  std::vector<std::string> answers;
  std::string out;
  std::optional<std::string> print;
  int status = 0;
};

inline const std::string PRINT_NAME = "print.lst";

inline void check_row(std::string_view program, const std::vector<Fixture>& fixtures, const Row& row) {
  SCOPED_TRACE(row.what);
  console::Folder dir;
  runs::put_all(dir, fixtures);

  // The program stamps its pages from the precise clock; std::time may read
  // a coarser one that lags it by a tick, so a run that crosses a second
  // would show a stamp after "after".
  const auto now = [] { return std::chrono::system_clock::to_time_t(std::chrono::system_clock::now()); };
  const std::time_t before = now();
  const console::Result r = dir.run(program, runs::typed(row.answers));
  const std::time_t after = now();

  runs::expect_console(r, row.out, row.status);
  std::vector<std::string> names;
  runs::expect_untouched(dir, fixtures, names);
  if (!row.print) {
    EXPECT_FALSE(dir.exists(PRINT_NAME));
    return;
  }
  ASSERT_TRUE(dir.exists(PRINT_NAME));
  const std::vector<std::uint8_t> bytes = dir.get(PRINT_NAME);
  std::string got(bytes.begin(), bytes.end());
  EXPECT_TRUE(printtest::mask_stamps(got, before, after));
  EXPECT_TRUE(console::same_bytes(*row.print, got));
}

// ---- Console texts ----------------------------------------------------------

using runs::msg;
inline std::string prompt(std::string_view text) { return " #" + std::string(text); }
using runs::repeat;

// ---- Print file texts -------------------------------------------------------

inline std::string fmt(const char* layout, double v) {
  char buf[64];
  std::snprintf(buf, sizeof buf, layout, v);
  return buf;
}

// An E11.4 field with one digit before the point.
inline std::string e11(float v) {
  if (std::isinf(v)) return v > 0 ? "        INF" : "       -INF";
  return fmt("%11.4E", static_cast<double>(v));
}
inline std::string f93(double w) { return fmt("%9.3f", w); }
inline std::string i66(int k) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "%06d", k);
  return buf;
}

struct Entry {
  std::string x;   // the abscissa as printed
  float v;
};

inline std::string crlf(std::string_view s) { return std::string(s) + "\r\n"; }

// LIST format: one line per entry.
inline std::string list_lines(const std::vector<Entry>& entries) {
  std::string s;
  for (const Entry& e : entries) s += crlf(" " + e.x + "," + e11(e.v));
  return s;
}

// PAGE format rows of PER_ROW entries.
inline std::string page_rows(const std::vector<Entry>& entries, std::size_t per_row) {
  std::string s;
  for (std::size_t i = 0; i < entries.size(); i += per_row) {
    std::string row = "    ";
    for (std::size_t k = i; k < i + per_row && k < entries.size(); ++k)
      row += "  " + entries[k].x + " " + e11(entries[k].v);
    s += crlf(row);
  }
  return s;
}

inline std::string pad32(std::string_view s) { return std::string(s) + std::string(32 - s.size(), ' '); }

// The headings of a scan starting page PAGE (with the form-feed line in
// front of every page but the first).
struct ScanHeading {
  std::string title, source, remark;
  int frame;
  std::string date, time, sample, data;
};

inline std::string scan_page(int page, int scan, const ScanHeading& h) {
  std::string s;
  if (page > 1) s += crlf(" \f");
  char num[16];
  std::snprintf(num, sizeof num, "%03d", page);
  s += crlf("      PAGE " + std::string(num) + "     " + std::string(printtest::STAMP_MARK) + "     " + h.title);
  s += crlf("");
  s += crlf("      SOURCE: " + pad32(h.source) + "     REMARK: " + pad32(h.remark));
  char sc[16], fr[16];
  std::snprintf(sc, sizeof sc, "%04d", scan);
  std::snprintf(fr, sizeof fr, "%04d", h.frame);
  s += crlf("      SCAN: " + std::string(sc) + "     FRAME: " + std::string(fr) + "     DATE: " + h.date +
            "     TIME: " + h.time);
  s += crlf("      SAMPLE UNITS: " + pad32(h.sample) + "     DATA UNITS: " + pad32(h.data));
  s += crlf("");
  return s;
}

// Header helpers shared by the fixtures.
inline void set_text(scanfix::Header& h, int first, std::string_view text) {
  for (int k = 0; k < 32; ++k)
    scanfix::word(h, first + k) = k < static_cast<int>(text.size()) ? static_cast<unsigned char>(text[k]) : ' ';
}

}  // namespace listtest
