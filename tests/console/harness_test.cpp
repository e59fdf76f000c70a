// harness_test.cpp - the harness itself: what it captures, how it ends a
// program that hangs, where the program runs, and what its comparisons let
// through. Runs the stand-in program probe.
#include <gtest/gtest.h>

#include <signal.h>

#include <filesystem>
#include <string>

#include "console/console.h"

namespace {

const std::string PROBE = CONSOLE_PROBE;

TEST(ConsoleHarness, CapturesStreamsStatusAndFolder) {
  struct Row {
    std::string input;
    std::string out, err;
    int status, signal;
  };
  const std::string big(300000, 'x');   // more than any pipe holds at once
  const Row rows[] = {
      {"echo\nA B\r\nC\n", "A B\r\nC\n", "", 0, 0},
      {"echo\n" + big, big, "", 0, 0},
      {"exit 255\n", "", "", 255, 0},
      {"exit 3\n", "", "", 3, 0},
      {"abort\n", "", "", -1, SIGABRT},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.input.substr(0, 12));
    console::Folder dir;
    const console::Result r = dir.run(PROBE, row.input);
    EXPECT_TRUE(console::same_bytes(row.out, r.out));
    EXPECT_TRUE(console::same_bytes(row.err, r.err));
    EXPECT_EQ(r.status, row.status);
    EXPECT_EQ(r.signal, row.signal);
    EXPECT_FALSE(r.timed_out);
  }
}

// Both streams are drained together: a program that fills standard error
// while the harness waits on standard output must not stall the run.
TEST(ConsoleHarness, DrainsBothStreamsAtOnce) {
  console::Folder dir;
  const console::Result r = dir.run(PROBE, "flood 200000\n", std::chrono::seconds(20));
  EXPECT_FALSE(r.timed_out);
  EXPECT_EQ(r.out.size(), 200000u);
  EXPECT_EQ(r.err.size(), 200000u);
  EXPECT_EQ(r.status, 0);
}

TEST(ConsoleHarness, EndsAProgramThatHangs) {
  console::Folder dir;
  const console::Result r = dir.run(PROBE, "hang\n", std::chrono::milliseconds(300));
  EXPECT_TRUE(r.timed_out);
  EXPECT_EQ(r.signal, SIGKILL);
}

TEST(ConsoleHarness, RunsInItsFolderAndRemovesIt) {
  std::string path;
  {
    console::Folder dir;
    path = dir.path();
    dir.put("given", "x");
    const console::Result r = dir.run(PROBE, "file made\n");
    ASSERT_EQ(r.status, 0);
    EXPECT_EQ(dir.files(), (std::vector<std::string>{"given", "made"}));
    const auto made = dir.get("made");
    EXPECT_EQ(std::string(made.begin(), made.end()), "made here");
  }
  EXPECT_FALSE(std::filesystem::exists(path));
}

TEST(ConsoleHarness, StampWindowAndHeaderComparison) {
  console::Result run;
  run.started_ms = console::local_clock_ms();
  run.ended_ms = run.started_ms + 500;
  const auto stamp = [](std::int64_t at_ms) {
    scanfix::Header h = scanfix::blank_header();
    scanfix::word(h, 129) = static_cast<std::int32_t>(at_ms / 86400000 + 1);
    scanfix::word(h, 130) = static_cast<std::int32_t>(at_ms % 86400000);
    return h;
  };
  // The library stamps whole seconds, so a stamp up to a second before the
  // start is still of this run.
  EXPECT_TRUE(console::stamped_during(stamp(run.started_ms - 999), run));
  EXPECT_TRUE(console::stamped_during(stamp(run.ended_ms), run));
  EXPECT_FALSE(console::stamped_during(stamp(run.started_ms - 60000), run));
  EXPECT_FALSE(console::stamped_during(stamp(run.ended_ms + 60000), run));
  EXPECT_FALSE(console::stamped_during(scanfix::blank_header(), run));

  // Every other word counts, the first text character and the last user word
  // included.
  const scanfix::Header a = stamp(run.started_ms);
  EXPECT_TRUE(console::same_header(a, a, run));
  for (int k : {1, 94, 131, 224}) {
    scanfix::Header b = a;
    scanfix::word(b, k) += 1;
    EXPECT_FALSE(console::same_header(a, b, run)) << "word " << k;
  }
}

TEST(ConsoleHarness, ScanComparisonSeesOrderCountAndData) {
  console::Result run;
  run.started_ms = console::local_clock_ms();
  run.ended_ms = run.started_ms;
  scanfix::Header h = scanfix::blank_header();
  scanfix::word(h, 129) = static_cast<std::int32_t>(run.started_ms / 86400000 + 1);
  scanfix::word(h, 130) = static_cast<std::int32_t>(run.started_ms % 86400000);
  std::vector<std::uint8_t> one, two;
  scanfix::append_scan(one, h, std::vector<std::int16_t>{1, 2, 3}, scanfix::Order::Native);
  scanfix::append_scan(two, h, std::vector<std::int16_t>{1, 2, 4}, scanfix::Order::Native);
  const auto s1 = scanfix::split_scans(one), s2 = scanfix::split_scans(two);
  std::vector<std::uint8_t> both = one;
  both.insert(both.end(), two.begin(), two.end());

  EXPECT_TRUE(console::same_scans({s1[0], s2[0]}, both, run));
  EXPECT_FALSE(console::same_scans({s2[0], s1[0]}, both, run));
  EXPECT_FALSE(console::same_scans({s1[0]}, both, run));
  EXPECT_FALSE(console::same_scans({s1[0]}, std::vector<std::uint8_t>(one.begin(), one.end() - 1), run));
  EXPECT_TRUE(console::same_scans({}, {}, run));
}

}  // namespace
