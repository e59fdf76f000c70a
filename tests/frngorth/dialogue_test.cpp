// dialogue_test.cpp - the questions of frngorth as the operator meets them:
// the three files, the range type and the scan ranges, each fault with its
// fatal message, and the end of the console input inside the dialogue.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "frngorth/samples.h"

namespace {

using namespace fosamples;

// Answers that pass every question; two scans are averaged.
const std::vector<std::string> GOOD = {"in.scn", "orth.scn", "avg.scn", "A", "1,2", "0,0"};

std::vector<std::string> with(std::initializer_list<std::pair<int, std::string>> changes) {
  std::vector<std::string> a = GOOD;
  for (const auto& [q, text] : changes) a[static_cast<std::size_t>(q - 1)] = text;
  return a;
}

// The console of a run that stops on question Q with these message lines.
std::string fails_at(int q, std::initializer_list<std::string_view> texts) {
  return shown(q) + msgs(texts) + STOP;
}

const std::string PASSES = shown(5) + templ("000001") + ask_scans() + OK;

std::vector<std::uint8_t> two_scans() {
  std::vector<std::uint8_t> file;
  add(file, ifg(8, 3, 1, 1), values(8, [](int i) { return i; }));
  add(file, ifg(8, 3, 1, 2), values(8, [](int i) { return 2 * i; }));
  return file;
}

struct Row {
  const char* what;
  std::vector<std::string> answers;
  std::string out;
  int scans_written;   // scans in both output files together
};

TEST(FrngorthDialogue, AnswersAndFaults) {
  const std::string RANGE_ANSWER = "FRNGORTH 05> - ? SCAN RANGE";
  const std::string RANGE_ILLEGAL = "FRNGORTH 05> - ILLEGAL SCAN RANGE";
  const Row rows[] = {
      {"every answer good", GOOD, PASSES, 2},
      {"range type in lower case, rest of the word ignored", with({{4, "absolute"}}), PASSES, 2},
      {"range type REL", with({{4, "r"}}), PASSES, 2},
      {"a missing input file", with({{1, "nofile.scn"}}),
       fails_at(1, {"TSTIOS   01> - ERROR, IOSTAT = 000002", "OPFINP   01> - FILE OPEN ERROR",
                    "FRNGORTH 01> - INPUT FILE"}),
       0},
      {"an existing orthogonal file", with({{2, "exists.scn"}}),
       fails_at(2, {"TSTIOS   01> - ERROR, IOSTAT = 010032", "OPFOUT   01> - FILE OPEN ERROR",
                    "FRNGORTH 02> - OUTPUT FILE"}),
       0},
      {"an existing average file", with({{3, "exists.scn"}}),
       fails_at(3, {"TSTIOS   01> - ERROR, IOSTAT = 010032", "OPFOUT   01> - FILE OPEN ERROR",
                    "FRNGORTH 03> - AVERAGE FILE"}),
       0},
      {"the orthogonal file named again as the average file", with({{3, "orth.scn"}}),
       fails_at(3, {"TSTIOS   01> - ERROR, IOSTAT = 010032", "OPFOUT   01> - FILE OPEN ERROR",
                    "FRNGORTH 03> - AVERAGE FILE"}),
       0},
      {"range type X", with({{4, "X"}}),
       fails_at(4, {"GETABR   01> - ENTRY NOT RECOGNIZED", "FRNGORTH 04> - RANGE TYPE ENTRY ILLEGAL"}),
       0},
      {"range type: an empty line is no letter", with({{4, ""}}),
       fails_at(4, {"GETABR   01> - ENTRY NOT RECOGNIZED", "FRNGORTH 04> - RANGE TYPE ENTRY ILLEGAL"}),
       0},
      {"range type: a leading blank", with({{4, " A"}}),
       fails_at(4, {"GETABR   01> - ENTRY NOT RECOGNIZED", "FRNGORTH 04> - RANGE TYPE ENTRY ILLEGAL"}),
       0},
      {"scan range: a letter", with({{5, "1,B"}}),
       fails_at(5, {"GETNUM   02> - ENTRY NOT LEGAL NUMBER", RANGE_ANSWER}), 0},
      {"scan range: one entry", with({{5, "1"}}),
       fails_at(5, {"GETNUM   03> - WRONG NUMBER OF ENTRIES", RANGE_ANSWER}), 0},
      {"scan range: three entries", with({{5, "1,2,3"}}),
       fails_at(5, {"GETNUM   03> - WRONG NUMBER OF ENTRIES", RANGE_ANSWER}), 0},
      {"scan range backwards", with({{5, "3,2"}}),
       fails_at(5, {"TSTNUM   01> - NUMBER OUT OF RANGE", RANGE_ILLEGAL}), 0},
      {"scan range from below 0", with({{5, "-1,2"}}),
       fails_at(5, {"TSTNUM   01> - NUMBER OUT OF RANGE", RANGE_ILLEGAL}), 0},
      {"#FROM left out is 1, above a #TO of 0", with({{5, ",0"}}),
       fails_at(5, {"TSTNUM   01> - NUMBER OUT OF RANGE", RANGE_ILLEGAL}), 0},
      // A fault in a later range answer is fatal too: the residual already
      // written stays, the mean is never written.
      {"a bad second range answer", with({{6, "X"}}),
       shown(5) + templ("000001") + ask_scans() +
           msgs({"GETNUM   02> - ENTRY NOT LEGAL NUMBER", RANGE_ANSWER}) + STOP,
       1},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    console::Folder dir;
    dir.put("in.scn", two_scans());
    dir.put("exists.scn", std::string_view("keep me"));
    const console::Result r = dir.run("frngorth", runs::typed(row.answers));
    EXPECT_TRUE(console::same_bytes(row.out, r.out));
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.err, "");
    const std::vector<std::uint8_t> kept = dir.get("exists.scn");
    EXPECT_EQ(std::string(kept.begin(), kept.end()), "keep me");
    std::size_t written = 0;
    for (const char* name : {"orth.scn", "avg.scn"})
      if (dir.exists(name)) written += scanfix::split_scans(dir.get(name)).size();
    EXPECT_EQ(written, static_cast<std::size_t>(row.scans_written));
  }
}

// The console input ends inside the dialogue: an unhandled input failure,
// reported on standard error, with a failing exit status; the files
// created so far stay empty.
TEST(FrngorthDialogue, EndOfConsoleInput) {
  struct End {
    const char* what;
    std::vector<std::string> answers;
    int prompts;
  };
  const End ends[] = {
      {"before the range type", {"in.scn", "orth.scn", "avg.scn"}, 4},
      {"before the first range", {"in.scn", "orth.scn", "avg.scn", "A"}, 5},
      {"after a range, with the template taken", {"in.scn", "orth.scn", "avg.scn", "A", "1,1"}, 5},
  };
  for (const End& e : ends) {
    SCOPED_TRACE(e.what);
    console::Folder dir;
    dir.put("in.scn", two_scans());
    const console::Result r = dir.run("frngorth", runs::typed(e.answers));
    const std::string expected =
        shown(e.prompts) + (e.answers.size() == 5 ? templ("000001") + ask_scans() : "");
    EXPECT_TRUE(console::same_bytes(expected, r.out));
    EXPECT_EQ(r.status, 255);
    EXPECT_EQ(r.err.rfind("? ", 0), 0u) << r.err;
    EXPECT_TRUE(dir.get("orth.scn").empty());
    EXPECT_TRUE(dir.get("avg.scn").empty());
  }
}

}  // namespace
