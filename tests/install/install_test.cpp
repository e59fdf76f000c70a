// `cmake --install` puts the eighteen programs in PREFIX/bin, executable, and
// the operators' manual (every file of docs/) in PREFIX/share/doc/scansuite,
// where every relative link between its pages finds its page; nothing else:
// no library, header, test or benchmark. `--strip` installs the same
// programs without their symbols and debugging sections.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "support/child.h"
#include "support/scratch.h"

namespace {

namespace fs = std::filesystem;

const std::string DOC = "share/doc/scansuite";

// Every file below FOLDER, as paths relative to it, sorted.
std::vector<std::string> files_below(const fs::path& folder) {
  std::vector<std::string> found;
  for (const auto& e : fs::recursive_directory_iterator(folder))
    if (!e.is_directory()) found.push_back(fs::relative(e.path(), folder).string());
  std::sort(found.begin(), found.end());
  return found;
}

void install(const std::string& prefix, const std::vector<std::string>& more = {}) {
  std::vector<std::string> args{"--install", BUILD_FOLDER, "--prefix", prefix};
  args.insert(args.end(), more.begin(), more.end());
  const child::Result r = child::run_program(CMAKE_PROGRAM, args, "");
  ASSERT_EQ(r.status, 0) << r.out << r.err;
}

TEST(Install, PutsTheProgramsInBinAndTheManualInTheDocumentationFolder) {
  scratch::Dir dir;
  const std::string prefix = dir.file("prefix");
  ASSERT_NO_FATAL_FAILURE(install(prefix));

  std::vector<std::string> expected{
      "bin/bbcalib",      "bin/dirmean",   "bin/fourierx",  "bin/frnglist",  "bin/frngorth",
      "bin/headdump",     "bin/headlist",  "bin/meanwave",  "bin/peakpick",  "bin/pickrecs",
      "bin/pickrecs-out", "bin/ratiospec", "bin/rollmean",  "bin/scaleoff",  "bin/synthspec",
      "bin/timefilt",     "bin/wavefit",   "bin/wavelist"};
  for (const auto& page : files_below(DOCS_DIR)) expected.push_back(DOC + "/" + page);
  std::sort(expected.begin(), expected.end());
  const std::vector<std::string> found = files_below(prefix);
  EXPECT_EQ(found, expected);
  for (const auto& p : found) {
    if (p.rfind("bin/", 0) != 0) continue;
    const auto perms = fs::status(fs::path(prefix) / p).permissions();
    EXPECT_NE(perms & fs::perms::owner_exec, fs::perms::none) << p;
  }
  EXPECT_TRUE(fs::exists(fs::path(prefix) / DOC / "README.md"));

  // Every link of the installed pages that is not a web address and not an
  // anchor of its own page names an installed file (worked runs, in fenced
  // blocks, hold no links).
  const std::regex link(R"(\]\(([^()\s]+)\))");
  int links = 0;
  for (const auto& p : found) {
    if (fs::path(p).extension() != ".md") continue;
    const fs::path page = fs::path(prefix) / p;
    std::istringstream lines(scratch::read_text(page.string()));
    bool fenced = false;
    std::string line;
    for (int n = 1; std::getline(lines, line); ++n) {
      if (line.rfind("```", 0) == 0) fenced = !fenced;
      if (fenced) continue;
      for (std::sregex_iterator m(line.begin(), line.end(), link), end; m != end; ++m) {
        std::string target = (*m)[1];
        if (target.find("://") != std::string::npos || target.rfind("mailto:", 0) == 0) continue;
        target = target.substr(0, target.find('#'));
        if (target.empty()) continue;
        ++links;
        EXPECT_TRUE(fs::exists(page.parent_path() / target)) << p << ":" << n << ": " << target;
      }
    }
  }
  EXPECT_GT(links, 0) << "no links between the pages found: the pattern is wrong";
}

TEST(Install, StripLeavesTheProgramsWithoutSymbols) {
  scratch::Dir dir;
  const std::string prefix = dir.file("prefix");
  ASSERT_NO_FATAL_FAILURE(install(prefix, {"--strip"}));
  const fs::path built = fs::path(BUILD_FOLDER) / "bin";
  for (const char* name : {"fourierx", "pickrecs", "timefilt"}) {
    SCOPED_TRACE(name);
    const std::string copy = scratch::read_text((fs::path(prefix) / "bin" / name).string());
    const std::string original = scratch::read_text((built / name).string());
    ASSERT_NE(original.find(".symtab"), std::string::npos) << "the build's program has no symbols";
    EXPECT_EQ(copy.find(".symtab"), std::string::npos);
    EXPECT_EQ(copy.find(".debug_"), std::string::npos);
    EXPECT_LT(copy.size(), original.size());
  }
  // The stripped program runs as the built one does.
  const std::string answer = "none.scn\n";
  const child::Result a = child::run_program((fs::path(prefix) / "bin" / "pickrecs").string(), {}, answer,
                                             dir.path());
  const child::Result b = child::run_program((built / "pickrecs").string(), {}, answer, dir.path());
  EXPECT_EQ(a.out, b.out);
  EXPECT_EQ(a.status, b.status);
  EXPECT_NE(a.out.find("#ERROR"), std::string::npos) << a.out;
}

}  // namespace
