// runs.h - what the console tests of every program check about one run: the
// answers typed, the transcript byte for byte, the exit status and standard
// error, the fixture files left as they were, the files written and no
// others. Tables of runs build their rows from these pieces.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "console/console.h"
#include "support/scanfixture.h"

namespace runs {

// A file a run starts with.
struct Fixture {
  std::string name;
  std::vector<std::uint8_t> bytes;
};

// A scan file a run is expected to leave: its scans (none: an empty file),
// or not examined when the run died while writing it.
struct ScanFile {
  std::string name;
  std::vector<scanfix::Scan> scans;
  bool checked = true;
};

// The report of a write refused at the file size limit (as on a full disk)
// in STATEMENT on unit UNIT.
inline std::string too_large(std::string_view statement, int unit = 2) {
  return "? Operating system error 27: File too large\r\n? In " + std::string(statement) +
         " on unit " + std::to_string(unit) + "\r\n";
}

// The answers as typed: each ends its line.
inline std::string typed(const std::vector<std::string>& answers) {
  std::string input;
  for (const std::string& a : answers) input += a + "\n";
  return input;
}

// A message line as shown: " #" and the text, then the line end.
inline std::string msg(std::string_view text) { return console::line(" #" + std::string(text)); }

// Message lines as shown, one per text.
inline std::string msgs(std::initializer_list<std::string_view> texts) {
  std::string s;
  for (std::string_view t : texts) s += msg(t);
  return s;
}

inline std::string repeat(const std::string& s, int n) {
  std::string r;
  for (int k = 0; k < n; ++k) r += s;
  return r;
}

// Puts the GIVEN files (pairs of name and bytes) in DIR.
template <class Files>
void put_all(const console::Folder& dir, const Files& given) {
  for (const auto& [name, bytes] : given) dir.put(name, bytes);
}

// Run R showed OUT and ended with STATUS in time. A run that ends with
// status 0 writes nothing on standard error; any other ends with the "? "
// report of an unhandled failure.
inline void expect_console(const console::Result& r, std::string_view out, int status) {
  EXPECT_FALSE(r.timed_out);
  EXPECT_EQ(r.status, status);
  EXPECT_TRUE(console::same_bytes(out, r.out));
  if (status == 0) {
    EXPECT_TRUE(console::same_bytes("", r.err));
  } else {
    EXPECT_EQ(r.err.substr(0, 2), "? ") << r.err;
  }
}

// Every GIVEN file is in DIR as it was; their names join NAMES.
template <class Files>
void expect_untouched(const console::Folder& dir, const Files& given, std::vector<std::string>& names) {
  for (const auto& [name, bytes] : given) {
    names.push_back(name);
    EXPECT_TRUE(dir.get(name) == bytes) << name << " was changed";
  }
}

// Run R left every one of FILES in DIR, each holding its scans; their names
// join NAMES.
inline void expect_scan_files(const console::Folder& dir, const console::Result& r,
                              const std::vector<ScanFile>& files, std::vector<std::string>& names) {
  for (const ScanFile& e : files) {
    names.push_back(e.name);
    if (!dir.exists(e.name)) {
      ADD_FAILURE() << e.name << " was not written";
      continue;
    }
    if (e.checked) {
      EXPECT_TRUE(console::same_scans(e.scans, dir.get(e.name), r)) << e.name;
    }
  }
}

// DIR holds the files NAMES and no others.
inline void expect_only(const console::Folder& dir, std::vector<std::string> names) {
  std::sort(names.begin(), names.end());
  EXPECT_EQ(dir.files(), names);
}

}  // namespace runs
