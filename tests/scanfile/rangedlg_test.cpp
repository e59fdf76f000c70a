// rangedlg_test.cpp - the shared scan range dialogue, run as the operator
// sees it: each case runs in a child process with the answers as its
// console input, and its console output is compared afterwards, since a
// faulty answer ends the process with "#ERROR".
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "scanlib/dialog/textio.h"
#include "scanlib/scanfile/rangedlg.h"
#include "scanlib/scanfile/scanio.h"
#include "support/child.h"
#include "support/scanfixture.h"
#include "support/scratch.h"

namespace {

using namespace scanlib;

const char* const PROMPT_TEXT = "COPY SCANS         (#FROM,#TO) : ";

TEST(ScanRangeDialogue, AnswersDefaultsAndFatalFaults) {
  struct Row {
    const char* answer;
    std::string tail;   // console output after the prompt
  };
  const Row rows[] = {
      {"3,5", "FROM 3 TO 5"},
      {",7", "FROM 1 TO 7"},
      {"5,", "FROM 5 TO 1000000"},
      {"u,U", "FROM 1 TO 1000000"},
      {"0,0", "FROM 0 TO 0"},
      {"0,", "FROM 0 TO 1000000"},
      {"5,3", " #TSTNUM   01> - NUMBER OUT OF RANGE\r\n #PICKRECS 03> - ILLEGAL SCAN RANGE\r\n#ERROR"},
      {"-1,4", " #TSTNUM   01> - NUMBER OUT OF RANGE\r\n #PICKRECS 03> - ILLEGAL SCAN RANGE\r\n#ERROR"},
      {"0,-5", " #TSTNUM   01> - NUMBER OUT OF RANGE\r\n #PICKRECS 03> - ILLEGAL SCAN RANGE\r\n#ERROR"},
      {"0", " #GETNUM   03> - WRONG NUMBER OF ENTRIES\r\n #PICKRECS 03> - ? SCAN RANGE\r\n#ERROR"},
      {"x,1", " #GETNUM   02> - ENTRY NOT LEGAL NUMBER\r\n #PICKRECS 03> - ? SCAN RANGE\r\n#ERROR"},
  };
  for (const Row& r : rows) {
    const child::Result run = child::run_body(std::string(r.answer) + "\n", [] {
      std::int32_t ifrom = -1, ito = -1;
      ASKRNG(PROMPT_TEXT, 1000000, "PICKRECS 03> - ? SCAN RANGE", "PICKRECS 03> - ILLEGAL SCAN RANGE",
             ifrom, ito);
      const std::string text = "FROM " + std::to_string(ifrom) + " TO " + std::to_string(ito);
      stop_run(text);
    });
    EXPECT_EQ(run.status, 0) << r.answer;
    const std::string prompt = std::string(" #") + PROMPT_TEXT;
    ASSERT_EQ(run.out.substr(0, prompt.size()), prompt) << r.answer;
    std::string tail = run.out.substr(prompt.size());
    // The prompt leaves the cursor on its line; whatever the runtime puts
    // between it and the next line is not this dialogue's concern.
    if (tail.rfind("\r\n", 0) == 0) tail = tail.substr(2);
    EXPECT_EQ(tail, r.tail) << r.answer;
  }
}

// Positioning inside a range: the end of the input and a fault in GETHDR,
// each with the program's own lines after the library's.
TEST(ScanRangeDialogue, PositioningWithTheProgramsMessages) {
  scratch::Dir dir;
  std::vector<std::uint8_t> file;
  for (int k = 1; k <= 2; ++k) {
    auto h = scanfix::blank_header();
    scanfix::word(h, QQSRCF) = k;   // the source frame number tells the scans apart
    scanfix::append_scan(file, h, std::vector<std::int16_t>{1}, scanfix::Order::Native);
  }
  const std::string path = dir.file("in.scn");
  scanfix::write_file(path, file);
  struct Row {
    const char* name;
    std::int32_t curscn, nxtscn;
    std::string out;
  };
  const Row rows[] = {
      {"scan 2", 1, 2, "IEOF 0 CURSCN 2 FRAME 2"},
      {"scan 3 of 2", 1, 3,
       " #GETHDR   03> - EOF AFTER SCAN 000002\r\n #PICKRECS 04> - END OF INPUT\r\nIEOF 1 CURSCN 3 FRAME 2"},
      {"a fault", 0, 1, " #GETHDR   01> - CURSCN VALUE IS .LT. 1\r\n #PICKRECS 04>\r\n#ERROR"},
  };
  for (const Row& r : rows) {
    const child::Result run = child::run_body("", [&] {
      if (open_unit(1, path, FileKind::Records, false) != 0) ::_exit(97);
      SCNHDR h{};
      std::int32_t cur = r.curscn, ieof = -1;
      RNGHDR(1, h, cur, r.nxtscn, "PICKRECS 04>", "PICKRECS 04> - END OF INPUT", ieof);
      stop_run("IEOF " + std::to_string(ieof) + " CURSCN " + std::to_string(cur) + " FRAME " +
               std::to_string(hw(h, QQSRCF)));
    });
    EXPECT_EQ(run.status, 0) << r.name;
    EXPECT_EQ(run.out, r.out) << r.name;
  }
}

// A file of five scans, each with its number as source frame.
std::string five_scans(const scratch::Dir& dir) {
  std::vector<std::uint8_t> file;
  for (int k = 1; k <= 5; ++k) {
    auto h = scanfix::blank_header();
    scanfix::word(h, QQSRCF) = k;
    scanfix::append_scan(file, h, std::vector<std::int16_t>{1, 2, 3}, scanfix::Order::Native);
  }
  const std::string path = dir.file("five.scn");
  scanfix::write_file(path, file);
  return path;
}

constexpr std::int32_t I4_MAX = std::numeric_limits<std::int32_t>::max();

// One range walked: which scans the program is handed (number = frame of the
// header it sees), whether the input ended, and where the counter stands.
// The counter is counted on by the walk alone; a counter past the largest
// four-byte number has wrapped and GETHDR refuses it.
TEST(ScanRangeWalk, HandsEachScanOnceAndCountsTheCounterOn) {
  scratch::Dir dir;
  const std::string path = five_scans(dir);
  const std::string eof_lines =
      " #GETHDR   03> - EOF AFTER SCAN 000005\r\n #PICKRECS 04> - END OF INPUT\r\n";
  struct Row {
    const char* name;
    std::int32_t curscn, ifrom, ito;
    std::string out;
  };
  const Row rows[] = {
      {"forward", 1, 2, 4, "2=2 3=3 4=4 | ENDED 0 CURSCN 5"},
      {"behind the position: rewinds", 4, 1, 2, "1=1 2=2 | ENDED 0 CURSCN 3"},
      {"the scan that comes next", 1, 1, 1, "1=1 | ENDED 0 CURSCN 2"},
      {"#FROM above #TO: nothing", 2, 3, 2, "| ENDED 0 CURSCN 2"},
      {"past the end", 1, 4, 7, eof_lines + "4=4 5=5 | ENDED 1 CURSCN 6"},
      {"#TO the largest number", 1, 1, I4_MAX,
       eof_lines + "1=1 2=2 3=3 4=4 5=5 | ENDED 1 CURSCN 6"},
      {"a counter wrapped past the largest number", scanlib::next_scan(I4_MAX), 1, 1,
       " #GETHDR   01> - CURSCN VALUE IS .LT. 1\r\n #PICKRECS 04>\r\n#ERROR"},
  };
  for (const Row& r : rows) {
    const child::Result run = child::run_body("", [&] {
      if (open_unit(1, path, FileKind::Records, false) != 0) ::_exit(97);
      SCNHDR h{};
      std::int32_t cur = r.curscn;
      std::string seen;
      const bool ended = walk_range(1, h, cur, r.ifrom, r.ito, "PICKRECS 04>",
                                    "PICKRECS 04> - END OF INPUT",
                                    [&](SCNHDR& hdr, std::int32_t nxtscn) {
                                      seen += std::to_string(nxtscn) + "=" +
                                              std::to_string(hw(hdr, QQSRCF)) + " ";
                                      SKPSCN(1, hdr);
                                    });
      stop_run(seen + "| ENDED " + std::to_string(ended ? 1 : 0) + " CURSCN " +
               std::to_string(cur));
    });
    EXPECT_EQ(run.status, 0) << r.name;
    EXPECT_EQ(run.out, r.out) << r.name;
  }
  EXPECT_EQ(next_scan(1), 2);
  EXPECT_EQ(next_scan(I4_MAX), std::numeric_limits<std::int32_t>::min());
}

// Ranges answered one after another on one counter, until #FROM = 0 or the
// end of the input.
TEST(ScanRangeWalk, RangesUntilTheOperatorOrTheInputEnds) {
  scratch::Dir dir;
  const std::string path = five_scans(dir);
  struct Row {
    const char* answers;
    std::string seen;   // numbers handed to the program, then how the walk ended
  };
  const Row rows[] = {
      {"2,3\n1,1\n0,0\n", "2 3 1 | RANGES CURSCN 2"},
      {"4,\n", "4 5 | INPUT CURSCN 6"},
      {"5,5\n,2\n,\n", "5 1 2 1 2 3 4 5 | INPUT CURSCN 6"},
  };
  const RangeDialogue dlg = {
      .prompt = PROMPT_TEXT, .itodef = 1000000,
      .ansmsg = "PICKRECS 03> - ? SCAN RANGE", .rngmsg = "PICKRECS 03> - ILLEGAL SCAN RANGE",
      .errmsg = "PICKRECS 04>", .eofmsg = "PICKRECS 04> - END OF INPUT"};
  for (const Row& r : rows) {
    const child::Result run = child::run_body(r.answers, [&] {
      if (open_unit(1, path, FileKind::Records, false) != 0) ::_exit(97);
      SCNHDR h{};
      std::int32_t cur = 1;
      std::string seen;
      const WalkEnd end = walk_ranges(1, dlg, h, cur, [&](SCNHDR& hdr, std::int32_t nxtscn) {
        seen += std::to_string(nxtscn) + " ";
        SKPSCN(1, hdr);
      });
      stop_run("\n" + seen + (end == WalkEnd::Ranges ? "| RANGES" : "| INPUT") + " CURSCN " +
               std::to_string(cur));
    });
    EXPECT_EQ(run.status, 0) << r.answers;
    const std::size_t at = run.out.rfind('\n');
    ASSERT_NE(at, std::string::npos) << r.answers;
    EXPECT_EQ(run.out.substr(at + 1), r.seen) << r.answers;
  }
}

}  // namespace
