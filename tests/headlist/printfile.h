// printfile.h - what the console tests of the two header listing programs
// share: the console texts common to both, the comparison of a print file
// whose page headings carry the date and time of the run, and the run of one
// table row in a folder of fixture files.
//
// A page heading shows the moment the listing began (dd-Mon-yy, two blanks,
// hh:mm:ss by the local clock). An expected print file holds STAMP wherever
// that text stands; the actual file must hold, at each of those places, the
// same date and time text of that shape, lying within the clock window of the
// run, and every other byte as expected.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "console/console.h"
#include "support/runs.h"
#include "support/scanfixture.h"

namespace printfile {

// Where the stamp stands in an expected print file (19 characters).
inline const std::string STAMP = "dd-Mon-yy  hh:mm:ss";

inline const std::string BLANK = console::line(" ");
inline const std::string ERROR = "#ERROR";
inline const std::string CRLF = "\r\n";
inline const std::string FORM_FEED_LINE = std::string(" \f") + "\r\n";

using runs::msg;

using runs::repeat;

// printf into a string, for the expected fields.
template <class... T>
std::string fmt(const char* f, T... v) {
  char buf[256];
  std::snprintf(buf, sizeof buf, f, v...);
  return buf;
}

// An answer as a 64-character name, blank-padded, as the headings show it.
inline std::string name64(std::string_view answer) {
  std::string s(answer.substr(0, 64));
  s.resize(64, ' ');
  return s;
}

// The day number (day 1 = 1 January of year 1) of a date of the 2000s.
inline std::int64_t day_number(int year, unsigned month, unsigned day) {
  using namespace std::chrono;
  constexpr std::int64_t DAY_OF_1970 = 719163;
  return sys_days{std::chrono::year{year} / std::chrono::month{month} / std::chrono::day{day}}
             .time_since_epoch()
             .count() +
         DAY_OF_1970;
}

// The stamp TEXT as a header creation stamp, so that the harness can hold it
// against the clock window of the run; false when it has not the shape
// dd-Mon-yy, two blanks, hh:mm:ss.
inline bool stamp_as_header(const std::string& text, scanfix::Header& h) {
  static const std::string shape = "99-Mmm-99  99:99:99";
  static const std::string months = "JanFebMarAprMayJunJulAugSepOctNovDec";
  if (text.size() != shape.size()) return false;
  for (std::size_t k = 0; k < shape.size(); ++k) {
    const bool digit = text[k] >= '0' && text[k] <= '9';
    if (shape[k] == '9' ? !digit : (shape[k] != 'M' && shape[k] != 'm' && text[k] != shape[k]))
      return false;
  }
  const std::size_t m = months.find(text.substr(3, 3));
  if (m == std::string::npos || m % 3 != 0) return false;
  const auto num = [&](std::size_t at) { return (text[at] - '0') * 10 + (text[at + 1] - '0'); };
  h = scanfix::Header{};
  scanfix::word(h, 129) = static_cast<std::int32_t>(
      day_number(2000 + num(7), static_cast<unsigned>(m / 3 + 1), static_cast<unsigned>(num(0))));
  scanfix::word(h, 130) = ((num(11) * 60 + num(14)) * 60 + num(17)) * 1000;
  return true;
}

// ACTUAL is EXPECTED with one and the same stamp of the run at every STAMP.
inline ::testing::AssertionResult same_print(const std::string& expected, const std::string& actual,
                                             const console::Result& run) {
  std::string seen = actual;
  std::string first;
  for (std::size_t at = expected.find(STAMP); at != std::string::npos;
       at = expected.find(STAMP, at + STAMP.size())) {
    if (at + STAMP.size() > actual.size()) break;   // the byte comparison shows it
    const std::string stamp = actual.substr(at, STAMP.size());
    scanfix::Header h;
    if (!stamp_as_header(stamp, h))
      return ::testing::AssertionFailure() << "no date and time at byte " << at << ": \"" << stamp << "\"";
    if (first.empty()) {
      first = stamp;
      ::testing::AssertionResult when = console::stamped_during(h, run);
      if (!when) return when << " (page heading stamp " << stamp << ")";
    } else if (stamp != first) {
      return ::testing::AssertionFailure() << "stamp " << stamp << " at byte " << at
                                           << " differs from the first, " << first;
    }
    seen.replace(at, STAMP.size(), STAMP);
  }
  return console::same_bytes(expected, seen);
}

inline std::string as_text(const std::vector<std::uint8_t>& bytes) {
  return std::string(bytes.begin(), bytes.end());
}

// A file every run of a table starts with.
using Fixture = runs::Fixture;

// One run: the answers typed, the console transcript, the exit status, and
// the print file the run leaves (none when PRINT is empty).
struct Row {
  std::string what;
  std::vector<std::string> answers;
  std::string out;
  std::string print;       // its name
  std::string contents;    // what it holds, STAMP for the stamp
  int status = 0;
};

// Runs PROGRAM for ROW in a fresh folder holding GIVEN and checks the
// console, the status, the print file, and that the fixtures are untouched
// and nothing else was made. A run that ends with status 0 writes nothing on
// standard error; any other ends with the "? " report of an unhandled
// failure.
inline void check_row(std::string_view program, const std::vector<Fixture>& given, const Row& row) {
  SCOPED_TRACE(row.what);
  console::Folder dir;
  runs::put_all(dir, given);

  const console::Result r = dir.run(program, runs::typed(row.answers));

  runs::expect_console(r, row.out, row.status);
  std::vector<std::string> names;
  runs::expect_untouched(dir, given, names);
  if (!row.print.empty()) {
    names.push_back(row.print);
    if (dir.exists(row.print)) {
      EXPECT_TRUE(same_print(row.contents, as_text(dir.get(row.print)), r)) << row.print;
    } else {
      ADD_FAILURE() << row.print << " was not written";
    }
  }
  runs::expect_only(dir, names);
}

}  // namespace printfile
