// console.h - runs a whole program as an operator would, for the console-level
// tests of every program of the suite.
//
// A run happens in a fresh temporary folder (removed with its files when the
// Folder goes): the test puts its fixture files there, runs the program with
// the operator's answers as its standard input, and gets back standard output
// and standard error byte for byte, the exit status and the clock window of
// the run. Programs are found in the folder named by SCAN_BIN_DIR.
//
//   console::Folder dir;
//   dir.put("in.scn", bytes);
//   console::Result r = dir.run("pickrecs", console::answers({"in.scn", "out.scn", "1,2", "QUIT"}));
//   EXPECT_TRUE(console::same_bytes(expected, r.out));
//   EXPECT_TRUE(console::same_scans(expected_scans, dir.get("out.scn"), r));
//
// The console shows lines ending in CR LF; a prompt leaves the cursor on its
// line, so in a captured transcript whatever comes next (the next prompt, a
// message line, the stop text) follows on the same line: answers are never
// echoed. line() and lines() build the expected transcript that way.
//
// Scan files are compared scan by scan: header words one by one, except the
// creation stamp (day number and time of day), which must instead lie within
// a couple of seconds of the run by the local clock; data records byte for
// byte.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "support/child.h"
#include "support/scanfixture.h"
#include "support/scratch.h"

namespace console {

// What one run left behind: the streams and status of the child (out, err,
// status, signal, timed_out), and the clock window of the run.
struct Result : child::Result {
  std::int64_t started_ms = 0;   // local clock, milliseconds since day 1 began
  std::int64_t ended_ms = 0;     // (day number - 1) * 86400000 + time of day
};

// The answers typed at the console, each ending its line.
std::string answers(std::initializer_list<std::string_view> lines);

// Console lines as written: each text followed by CR LF.
std::string line(std::string_view text);
std::string lines(std::initializer_list<std::string_view> texts);

// The full path of a program of the suite (SCAN_BIN_DIR/NAME); a NAME that
// is already an absolute path stays as it is.
std::string program_path(std::string_view name);

// A fresh scratch folder for one or more runs.
class Folder {
 public:
  const std::string& path() const { return dir_.path(); }
  std::string file(std::string_view name) const { return dir_.file(name); }

  void put(std::string_view name, const std::vector<std::uint8_t>& bytes) const;
  void put(std::string_view name, std::string_view text) const;
  std::vector<std::uint8_t> get(std::string_view name) const;
  bool exists(std::string_view name) const;
  // Names of the files in the folder, sorted.
  std::vector<std::string> files() const;

  // Runs program NAME with INPUT on its standard input (closed after it), in
  // this folder, with no arguments, under LIMITS; killed after TIMEOUT.
  Result run(std::string_view name, std::string_view input,
             std::chrono::milliseconds timeout = std::chrono::seconds(30),
             child::Limits limits = {}) const;

 private:
  scratch::Dir dir_;
};

// The local clock as the header stamps count it: milliseconds since the start
// of day number 1 (1 January of year 1, Gregorian calendar throughout).
std::int64_t local_clock_ms();

// Byte-for-byte comparison; on a mismatch the message shows both texts with
// CR and LF made visible and the offset of the first difference.
::testing::AssertionResult same_bytes(std::string_view expected, std::string_view actual);

// The creation stamp of HDR lies within SLACK_S seconds of the run.
::testing::AssertionResult stamped_during(const scanfix::Header& hdr, const Result& run,
                                          int slack_s = 2);

// Header words equal one by one, the stamp words excepted (checked by
// stamped_during instead).
::testing::AssertionResult same_header(const scanfix::Header& expected, const scanfix::Header& actual,
                                       const Result& run);

// The scan file ACTUAL holds exactly the scans EXPECTED: same count, each
// header by same_header, each scan's data records byte for byte.
::testing::AssertionResult same_scans(const std::vector<scanfix::Scan>& expected,
                                      const std::vector<std::uint8_t>& actual, const Result& run);

}  // namespace console
