// `cmake --install` puts the eighteen programs in PREFIX/bin, executable, and
// nothing else: no library, header, test or benchmark.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "support/child.h"
#include "support/scratch.h"

namespace {

namespace fs = std::filesystem;

TEST(Install, PutsTheEighteenProgramsInBinAndNothingElse) {
  scratch::Dir dir;
  const std::string prefix = dir.file("prefix");
  const child::Result r = child::run_program(CMAKE_PROGRAM, {"--install", BUILD_FOLDER, "--prefix", prefix}, "");
  ASSERT_EQ(r.status, 0) << r.out << r.err;

  std::vector<std::string> found;
  for (const auto& e : fs::recursive_directory_iterator(prefix))
    if (!e.is_directory()) found.push_back(fs::relative(e.path(), prefix).string());
  std::sort(found.begin(), found.end());
  const std::vector<std::string> programs{
      "bin/bbcalib",      "bin/dirmean",   "bin/fourierx",  "bin/frnglist",  "bin/frngorth",
      "bin/headdump",     "bin/headlist",  "bin/meanwave",  "bin/peakpick",  "bin/pickrecs",
      "bin/pickrecs-out", "bin/ratiospec", "bin/rollmean",  "bin/scaleoff",  "bin/synthspec",
      "bin/timefilt",     "bin/wavefit",   "bin/wavelist"};
  EXPECT_EQ(found, programs);
  for (const auto& p : found) {
    const auto perms = fs::status(fs::path(prefix) / p).permissions();
    EXPECT_NE(perms & fs::perms::owner_exec, fs::perms::none) << p;
  }
}

}  // namespace
