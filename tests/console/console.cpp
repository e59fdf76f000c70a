// console.cpp - the console-level test harness: running a program in a fresh
// folder, the clock of the header stamps, and the comparisons.
#include "console/console.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <sstream>
#include <stdexcept>

namespace console {
namespace {

// Days from 1970-01-01 to the civil date Y-M-D (Gregorian throughout).
std::int64_t days_from_civil(std::int64_t y, unsigned m, unsigned d) {
  // Moving January and February to the end of the year before puts the leap day last in its
  // counted year, so the day of year below needs no leap test; for 1970-01-01, y becomes 1969.
  y -= m <= 2;
  // Rounds the era down for negative years, which plain division would round toward zero; each era
  // is 400 years of 146097 days.
  const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
  const unsigned yoe = static_cast<unsigned>(y - era * 400);
  // Day of a year that starts on 1 March (March is 0). For 1970-01-01, (153 * 10 + 2) / 5 + 0
  // gives 306.
  const unsigned doy = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + d - 1;
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  // Trace for 1970-01-01: era 4 and yoe 369 give doe 135080, and 4 * 146097 + 135080 = 719468,
  // which the subtraction turns into 0.
  return era * 146097 + static_cast<std::int64_t>(doe) - 719468;
}

// Day number of 1970-01-01 when 0001-01-01 is day 1.
constexpr std::int64_t DAY_OF_1970 = 719163;

// Puts CR as "\r" and LF as "\n" followed by a real line break, so a transcript still reads line
// by line. Other control bytes and DEL become "\xNN".
std::string visible(std::string_view s) {
  std::string v;
  for (char c : s) {
    if (c == '\r') v += "\\r";
    else if (c == '\n') v += "\\n\n";
    else if (static_cast<unsigned char>(c) < 32 || c == 127) {
      char hex[8];
      std::snprintf(hex, sizeof hex, "\\x%02X", static_cast<unsigned char>(c));
      v += hex;
    } else v += c;
  }
  return v;
}

}  // namespace

// Operator input ends each answer with LF alone, while line() ends console output with CR LF.
std::string answers(std::initializer_list<std::string_view> lines) {
  std::string s;
  for (std::string_view l : lines) {
    s += l;
    s += '\n';
  }
  return s;
}

std::string line(std::string_view text) {
  std::string s(text);
  s += "\r\n";
  return s;
}

std::string lines(std::initializer_list<std::string_view> texts) {
  std::string s;
  for (std::string_view t : texts) s += line(t);
  return s;
}

std::string program_path(std::string_view name) {
  // An absolute name is used as it is. Any other name needs SCAN_BIN_DIR, and an unset or empty
  // variable throws instead of searching PATH.
  if (!name.empty() && name.front() == '/') return std::string(name);
  const char* dir = std::getenv("SCAN_BIN_DIR");
  if (dir == nullptr || *dir == '\0') throw std::runtime_error("SCAN_BIN_DIR is not set");
  return std::string(dir) + "/" + std::string(name);
}

std::int64_t local_clock_ms() {
  timespec ts{};
  ::clock_gettime(CLOCK_REALTIME, &ts);
  // Breaks the reading into local calendar fields, so the result follows the local time zone
  // rather than UTC.
  const time_t secs = ts.tv_sec;
  std::tm t{};
  ::localtime_r(&secs, &t);
  const std::int64_t day =
      days_from_civil(t.tm_year + 1900, static_cast<unsigned>(t.tm_mon + 1),
                      static_cast<unsigned>(t.tm_mday)) + DAY_OF_1970;
  // Whole seconds of the day plus the millisecond part of tv_nsec. 14:05:09.750 gives 50709750.
  const std::int64_t ms = ((t.tm_hour * 60 + t.tm_min) * 60 + t.tm_sec) * 1000LL +
                          ts.tv_nsec / 1000000;
  // Uses the same formula stamped_during applies to the header words, so the two can be compared
  // directly.
  return (day - 1) * 86400000LL + ms;
}

void Folder::put(std::string_view name, const std::vector<std::uint8_t>& bytes) const {
  scanfix::write_file(file(name), bytes);
}

void Folder::put(std::string_view name, std::string_view text) const {
  put(name, std::vector<std::uint8_t>(text.begin(), text.end()));
}

std::vector<std::uint8_t> Folder::get(std::string_view name) const {
  return scanfix::read_file(file(name));
}

bool Folder::exists(std::string_view name) const {
  std::error_code ec;
  // With the error_code overload, an error while checking gives false rather than an exception.
  return std::filesystem::exists(file(name), ec);
}

std::vector<std::string> Folder::files() const {
  std::vector<std::string> names;
  for (const auto& e : std::filesystem::directory_iterator(path()))
    names.push_back(e.path().filename().string());
  // Sorting makes the list independent of the order the directory is read in, so tests can compare
  // it to a fixed vector.
  std::sort(names.begin(), names.end());
  return names;
}

Result Folder::run(std::string_view name, std::string_view input,
                   std::chrono::milliseconds timeout, child::Limits limits) const {
  const std::string prog = program_path(name);
  // A missing or non-executable program throws here, before any child is started, instead of
  // showing up as a failed run.
  if (::access(prog.c_str(), X_OK) != 0) throw std::runtime_error("no program " + prog);
  Result r;
  // Reading the clock before and after the child brackets every stamp the program can write.
  r.started_ms = local_clock_ms();
  // Assigns only the child::Result part, which leaves the two clock fields just set unchanged.
  static_cast<child::Result&>(r) = child::run_program(prog, {}, input, path(), timeout, limits);
  r.ended_ms = local_clock_ms();
  return r;
}

::testing::AssertionResult same_bytes(std::string_view expected, std::string_view actual) {
  if (expected == actual) return ::testing::AssertionSuccess();
  std::size_t at = 0;
  while (at < expected.size() && at < actual.size() && expected[at] == actual[at]) ++at;
  return ::testing::AssertionFailure()
         << "first difference at byte " << at << "\n--- expected ---\n" << visible(expected)
         << "\n--- actual ---\n" << visible(actual) << "\n---";
}

::testing::AssertionResult stamped_during(const scanfix::Header& hdr, const Result& run,
                                          int slack_s) {
  const std::int64_t day = scanfix::word(hdr, 129);
  const std::int64_t ms = scanfix::word(hdr, 130);
  const std::int64_t stamp = (day - 1) * 86400000LL + ms;
  const std::int64_t slack = slack_s * 1000LL;
  // The time of day must lie within one day. With a run from ms 50709500 to 50710200 on the same
  // day and 2 s slack, stamp 50709000 passes and 50707000 fails.
  if (ms >= 0 && ms < 86400000 && stamp >= run.started_ms - slack && stamp <= run.ended_ms + slack)
    return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure()
         << "creation stamp day " << day << " ms " << ms << " is not within " << slack_s
         << " s of the run (day " << run.started_ms / 86400000 + 1 << " ms "
         << run.started_ms % 86400000 << " to ms " << run.ended_ms % 86400000 << ")";
}

::testing::AssertionResult same_header(const scanfix::Header& expected, const scanfix::Header& actual,
                                       const Result& run) {
  std::ostringstream diff;
  int bad = 0;
  for (int k = 1; k <= 224; ++k) {
    if (k == 129 || k == 130) continue;
    // bad counts every differing word, but ++bad runs only on a difference, and only the first 12
    // are written out.
    if (scanfix::word(expected, k) != scanfix::word(actual, k) && ++bad <= 12)
      diff << "\n  word " << k << ": expected " << scanfix::word(expected, k) << ", got "
           << scanfix::word(actual, k);
  }
  if (bad > 0) return ::testing::AssertionFailure() << bad << " header words differ" << diff.str();
  // The stamp is checked only after every other word matches.
  return stamped_during(actual, run);
}

::testing::AssertionResult same_scans(const std::vector<scanfix::Scan>& expected,
                                      const std::vector<std::uint8_t>& actual, const Result& run) {
  std::vector<scanfix::Scan> got;
  try {
    // A file that cannot be split is reported as a failure with its size, not thrown out of the
    // assertion.
    got = scanfix::split_scans(actual);
  } catch (const std::exception& e) {
    return ::testing::AssertionFailure() << "not a scan file (" << actual.size() << " bytes): " << e.what();
  }
  if (got.size() != expected.size())
    return ::testing::AssertionFailure() << "expected " << expected.size() << " scans, found " << got.size();
  for (std::size_t i = 0; i < got.size(); ++i) {
    // The check stops at the first scan that differs, numbering scans from 1.
    if (auto h = same_header(expected[i].header, got[i].header, run); !h)
      return ::testing::AssertionFailure() << "scan " << i + 1 << ": " << h.message();
    const auto& a = expected[i].data;
    const auto& b = got[i].data;
    if (a != b) {
      std::size_t at = 0;
      while (at < a.size() && at < b.size() && a[at] == b[at]) ++at;
      return ::testing::AssertionFailure()
             << "scan " << i + 1 << ": data differ at byte " << at << " of the data records ("
             << a.size() << " bytes expected, " << b.size() << " found)";
    }
  }
  return ::testing::AssertionSuccess();
}

}  // namespace console
