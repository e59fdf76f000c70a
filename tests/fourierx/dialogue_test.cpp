// dialogue_test.cpp - the questions of fourierx as the operator meets them:
// every check of every answer, its fatal message, the defaults that pass,
// and the sizes at the edge of the working arrays.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fourierx/samples.h"

namespace {

using namespace fxsamples;

// Answers that pass every question; the scan range 0 ends the run at once.
const std::vector<std::string> GOOD = {"in.scn", "out.scn", "N", "S", "0", "N", "R", "C",
                                       ",", "", "16,16", "", "F", "0,0"};

// GOOD with the answers of the given questions (numbered from 1) replaced.
std::vector<std::string> with(std::initializer_list<std::pair<int, std::string>> changes) {
  // q counts from 1, so it must lie in 1..14, the size of GOOD. A question named twice keeps its
  // last text.
  std::vector<std::string> a = GOOD;
  for (const auto& [q, text] : changes) a[static_cast<std::size_t>(q - 1)] = text;
  return a;
}

// The console of a run that stops on question Q with these message lines.
std::string fails_at(int q, std::initializer_list<std::string_view> texts) {
  // The expected console is the screen up to question q (from shown), then the message lines, then
  // STOP, in that order. check compares it byte for byte.
  return shown(q) + msgs(texts) + STOP;
}

// The console of a run that passes every question and ends at the range.
const std::string PASSES = shown(14) + OK;

// what labels the row in SCOPED_TRACE, answers are the typed lines, and out is the whole expected
// console.
struct Row {
  const char* what;
  std::vector<std::string> answers;
  std::string out;
};

// The input of every run: one interferogram of 64 two-byte samples.
std::vector<std::uint8_t> in_file() {
  // Every row reads the same 64-sample two-byte scan written in native byte order, so only the
  // answers differ between rows.
  std::vector<std::uint8_t> file;
  scanfix::append_scan(file, ifg_header(64, 20, 1), as_i2(ifg_values(64, 20), 0),
                       scanfix::Order::Native);
  return file;
}

// Each row gets a fresh folder holding in.scn and exists.scn. The exit status must be 0 and stderr
// empty even when an answer is refused.
void check(const Row& row) {
  SCOPED_TRACE(row.what);
  console::Folder dir;
  const std::vector<std::uint8_t> file = in_file();
  dir.put("in.scn", file);
  dir.put("exists.scn", std::string_view("keep me"));
  const console::Result r = dir.run("fourierx", runs::typed(row.answers));
  EXPECT_TRUE(console::same_bytes(row.out, r.out));
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.err, "");
  // An existing file is never touched; a new output stays empty when the
  // run stops before any scan.
  const std::vector<std::uint8_t> kept = dir.get("exists.scn");
  EXPECT_EQ(std::string(kept.begin(), kept.end()), "keep me");
  // out.scn is expected only when the input opened and the default output name was given. These
  // rows then stop, or end at scan range 0, before any scan is written.
  if (row.answers[1] == "out.scn" && row.answers[0] == "in.scn") {
    ASSERT_TRUE(dir.exists("out.scn"));
    EXPECT_TRUE(dir.get("out.scn").empty());
  }
}

TEST(FourierxDialogue, FilesAndLetters) {
  // Each row changes only the named answers of GOOD. A refused letter stops at its own question
  // with a GETABR line, an empty or blank-led answer included. Question 13 is asked even with
  // question 12 empty. The two passing rows show a letter is read by its first character in either
  // case: "5 (strongest)" reads as 5 and "ramp" as R.
  const Row rows[] = {
      {"a missing input file", with({{1, "nofile.scn"}}),
       fails_at(1, {"TSTIOS   01> - ERROR, IOSTAT = 000002", "OPFINP   01> - FILE OPEN ERROR",
                    "FOURIERX 01> - ? INPUT FILE"})},
      {"an existing output file", with({{2, "exists.scn"}}),
       fails_at(2, {"TSTIOS   01> - ERROR, IOSTAT = 010032", "OPFOUT   01> - FILE OPEN ERROR",
                    "FOURIERX 02> - ? OUTPUT FILE"})},
      {"subtract DC: X", with({{3, "X"}}),
       fails_at(3, {"GETABR   01> - ENTRY NOT RECOGNIZED", "FOURIERX 03> - ? SUBTRACT DC"})},
      {"subtract DC: an empty line is no letter", with({{3, ""}}),
       fails_at(3, {"GETABR   01> - ENTRY NOT RECOGNIZED", "FOURIERX 03> - ? SUBTRACT DC"})},
      {"integration unit: a leading blank", with({{4, " SMPL"}}),
       fails_at(4, {"GETABR   01> - ENTRY NOT RECOGNIZED", "FOURIERX 04> - ? X AXIS"})},
      {"apodization 6", with({{5, "6"}}),
       fails_at(5, {"GETABR   01> - ENTRY NOT RECOGNIZED", "FOURIERX 05> - ? APODIZATION TYPE"})},
      {"interpolation: T", with({{6, "T"}}),
       fails_at(6, {"GETABR   01> - ENTRY NOT RECOGNIZED", "FOURIERX 06> - ? INTERPOLATION"})},
      {"precision: MEDIUM", with({{7, "MEDIUM"}}),
       fails_at(7, {"GETABR   01> - ENTRY NOT RECOGNIZED", "FOURIERX 07> - ? OUTPUT PRECISION"})},
      {"components: ABS", with({{8, "ABS"}}),
       fails_at(8, {"GETABR   01> - ENTRY NOT RECOGNIZED", "FOURIERX 08> - ? OUTPUT COMPONENTS"})},
      {"phase weight: X, though no phase points were given", with({{13, "X"}}),
       fails_at(13, {"GETABR   01> - ENTRY NOT RECOGNIZED", "FOURIERX 13> - ? PHASE WEIGHT"})},
      {"letters by their first character, in either case",
       with({{3, "yes"}, {4, "delx"}, {5, "5 (strongest)"}, {6, "y"}, {7, "lo"}, {8, "im"},
             {13, "ramp"}}),
       PASSES},
      {"the other letters", with({{3, "no"}, {4, "SMPL"}, {5, "3"}, {6, "N"}, {7, "HI"},
                                  {8, "CMPLX"}, {13, "ST"}}),
       PASSES},
  };
  // Each row runs in its own folder through check, so one row cannot leave files for the next.
  for (const Row& row : rows) check(row);
}

TEST(FourierxDialogue, RangeAndCentre) {
  // In question 9, an empty entry and "U" both count as left out. Infinite or overflowing ends
  // give only the FOURIERX line, while a NAN FROM also gets the TSTDBL line. The centre of
  // question 10 is refused at −1 but accepted at 0.
  const Row rows[] = {
      {"range: a letter", with({{9, "A,1"}}),
       fails_at(9, {"GETDBL   02> - ENTRY NOT LEGAL NUMBER", "FOURIERX 09> - ? WAVENUMBER RANGE"})},
      {"range: one entry", with({{9, "500"}}),
       fails_at(9, {"GETDBL   03> - WRONG NUMBER OF ENTRIES", "FOURIERX 09> - ? WAVENUMBER RANGE"})},
      {"range: FROM above TO", with({{9, "5000,1000"}}),
       fails_at(9, {"TSTDBL   01> - NUMBER OUT OF RANGE", "FOURIERX 09> - ? ILLEGAL RANGE"})},
      {"range: negative FROM", with({{9, "-1,1000"}}),
       fails_at(9, {"TSTDBL   01> - NUMBER OUT OF RANGE", "FOURIERX 09> - ? ILLEGAL RANGE"})},
      {"range: TO left out becomes FROM", with({{9, "1000,"}}), PASSES},
      {"range: FROM left out becomes 0", with({{9, "U,1000"}}), PASSES},
      {"range: FROM equal to TO", with({{9, "1000,1000"}}), PASSES},
      // Not-finite ends pass the comparison (or not) but have no bin.
      {"range: infinite ends", with({{9, "INF,INF"}}), fails_at(9, {"FOURIERX 09> - ? ILLEGAL RANGE"})},
      {"range: TO beyond the double range", with({{9, "1,1E400"}}),
       fails_at(9, {"FOURIERX 09> - ? ILLEGAL RANGE"})},
      {"range: TO infinite, FROM left out", with({{9, ",INF"}}),
       fails_at(9, {"FOURIERX 09> - ? ILLEGAL RANGE"})},
      {"range: FROM not a number", with({{9, "NAN,5"}}),
       fails_at(9, {"TSTDBL   01> - NUMBER OUT OF RANGE", "FOURIERX 09> - ? ILLEGAL RANGE"})},
      {"centre: negative", with({{10, "-1"}}), fails_at(10, {"FOURIERX 10> - ? ILLEGAL CENTER POINT"})},
      {"centre: a letter", with({{10, "X"}}),
       fails_at(10, {"GETNUM   02> - ENTRY NOT LEGAL NUMBER", "FOURIERX 10> - ? CENTER POINT"})},
      {"centre: two entries", with({{10, "1,2"}}),
       fails_at(10, {"GETNUM   03> - WRONG NUMBER OF ENTRIES", "FOURIERX 10> - ? CENTER POINT"})},
      {"centre: 0 is accepted", with({{10, "0"}}), PASSES},
  };
  for (const Row& row : rows) check(row);
}

TEST(FourierxDialogue, TransformAndPhaseSizes) {
  // The next power of two at or above 2·max(SHORT, LONG) − 1 is the transform size, doubled with
  // interpolation. So 32768,1 gives 65536 and passes, 32769 gives 131072 and is refused, and with
  // interpolation 16384 gives 65536 while 16385 gives 131072.
  const auto too_big = [] {
    return fails_at(11, {"TSTNUM   01> - NUMBER OUT OF RANGE",
                         "FOURIERX 11> - ? TRANSFORM TOO BIG FOR ARRAY"});
  };
  const auto illegal = [] { return fails_at(11, {"FOURIERX 11> - ? ILLEGAL TRANSFORM RANGE"}); };
  const auto defaults = [] { return fails_at(11, {"FOURIERX 11> - ? DEFAULTS IN TRANSFORM RANGE"}); };
  const auto too_many = [] {
    return fails_at(12, {"TSTNUM   01> - NUMBER OUT OF RANGE",
                         "FOURIERX 12> - ? ILLEGAL OR TOO MANY PHZ PTS"});
  };
  // Phase points must lie in 1..min(SHORT, LONG), so 17 fails against 16,40. Their transform is
  // the next power of two at or above 2n − 1: 1024 gives 2048 and passes, while 1025 gives 4096
  // and exceeds the phase array. SHORT = LONG = 1 needs interpolation to give a two-point
  // transform instead of one point.
  const Row rows[] = {
      {"one entry", with({{11, "16"}}),
       fails_at(11, {"GETNUM   03> - WRONG NUMBER OF ENTRIES", "FOURIERX 11> - ? TRANSFORM RANGE"})},
      {"SHORT left out", with({{11, ",16"}}), defaults()},
      {"LONG left out", with({{11, "16,U"}}), defaults()},
      {"SHORT 0", with({{11, "0,16"}}), illegal()},
      {"LONG negative", with({{11, "16,-1"}}), illegal()},
      {"SHORT = LONG = 1 without interpolation: a one-point transform", with({{11, "1,1"}}), illegal()},
      {"SHORT = LONG = 1 with interpolation", with({{6, "Y"}, {11, "1,1"}}), PASSES},
      {"the largest width without interpolation", with({{11, "32768,1"}}), PASSES},
      {"one more sample: NFFT 131072", with({{11, "32769,1"}}), too_big()},
      {"32769 on both sides", with({{11, "32769,32769"}}), too_big()},
      {"16384 on both sides with interpolation", with({{6, "Y"}, {11, "16384,16384"}}), PASSES},
      {"16385 on both sides with interpolation", with({{6, "Y"}, {11, "16385,16385"}}), too_big()},
      // Widths that wrap four-byte arithmetic must still be refused.
      {"LONG near 2^31", with({{11, "1,2147483647"}}), too_big()},
      {"LONG 2^30 + 1", with({{6, "Y"}, {11, "1073741825,1"}}), too_big()},
      {"phase points: a letter", with({{12, "X"}}),
       fails_at(12, {"GETNUM   02> - ENTRY NOT LEGAL NUMBER", "FOURIERX 12> - ? PHASE POINTS"})},
      {"phase points 0", with({{12, "0"}}), too_many()},
      {"phase points negative", with({{12, "-5"}}), too_many()},
      {"phase points min(SHORT, LONG)", with({{11, "16,40"}, {12, "16"}}), PASSES},
      {"phase points one more", with({{11, "16,40"}, {12, "17"}}), too_many()},
      {"phase points far beyond", with({{12, "2147483647"}}), too_many()},
      {"phase points 1024: NPHFFT 2048", with({{11, "2000,3000"}, {12, "1024"}}), PASSES},
      {"phase points 1025: NPHFFT 4096", with({{11, "2000,3000"}, {12, "1025"}}),
       fails_at(12, {"TSTNUM   01> - NUMBER OUT OF RANGE", "FOURIERX 12> - ? PHASE TOO BIG FOR ARRAY"})},
  };
  for (const Row& row : rows) check(row);
}

TEST(FourierxDialogue, ScanRange) {
  // The scan range needs exactly two entries. FROM 0 ends the run whatever TO is, while a bare 0
  // is refused as one entry.
  const auto illegal = [] {
    return fails_at(14, {"TSTNUM   01> - NUMBER OUT OF RANGE", "FOURIERX 14> - ILLEGAL SCAN RANGE"});
  };
  const Row rows[] = {
      // The stop text continues the line the range prompt left open.
      {"0 ends the run on the prompt's line", GOOD, PASSES},
      {"0 with a TO", with({{14, "0,5"}}), PASSES},
      {"0 with #TO left out", with({{14, "0,"}}), PASSES},
      {"a bare 0 is one entry", with({{14, "0"}}),
       fails_at(14, {"GETNUM   03> - WRONG NUMBER OF ENTRIES", "FOURIERX 14> - ? SCAN RANGE"})},
      {"#FROM above #TO", with({{14, "5,1"}}), illegal()},
      {"#FROM negative", with({{14, "-1,5"}}), illegal()},
      {"#FROM above the default #TO", with({{14, "10001,"}}), illegal()},
      {"a letter", with({{14, "A,1"}}),
       fails_at(14, {"GETNUM   02> - ENTRY NOT LEGAL NUMBER", "FOURIERX 14> - ? SCAN RANGE"})},
      {"three entries", with({{14, "1,2,3"}}),
       fails_at(14, {"GETNUM   03> - WRONG NUMBER OF ENTRIES", "FOURIERX 14> - ? SCAN RANGE"})},
  };
  for (const Row& row : rows) check(row);
}

// Answers holding more than the 64 characters a name or a number line keeps
// are refused: cut, they would name another file or mean other numbers.
TEST(FourierxDialogue, AnswersLongerThanTheirText) {
  // 60 letters plus ".scn" make both names exactly 64 characters long.
  const std::string near = std::string(60, 'a') + ".scn";   // 64 characters
  const std::string other = std::string(60, 'b') + ".scn";
  const std::string_view too_long = "GETLIN   01> - ANSWER LONGER THAN 64 CHARACTERS";
  // files is the sorted folder listing after the run. It shows whether an output file was created.
  struct LongRow {
    const char* what;
    std::vector<std::string> answers;
    std::string out;
    std::vector<std::string> files;   // the folder afterwards, sorted
  };
  // A name or number line is refused as soon as it passes 64 characters, even when its first 64
  // characters would open an existing file. Trailing blanks past 64 still pass. The range lines
  // are 67 and 65 characters. A letter answer of 101 characters passes.
  const LongRow rows[] = {
      {"an input name whose first 64 characters name a file", with({{1, near + ".bak"}}),
       fails_at(1, {too_long, "FOURIERX 01> - ? INPUT FILE"}), {near, "in.scn"}},
      {"an input name of exactly 64 characters", with({{1, near}}), PASSES, {near, "in.scn", "out.scn"}},
      {"an input name of 64 characters and blanks", with({{1, near + "   "}}), PASSES,
       {near, "in.scn", "out.scn"}},
      {"an output name of 70 characters creates nothing", with({{2, other + "xxxxxx"}}),
       fails_at(2, {too_long, "FOURIERX 02> - ? OUTPUT FILE"}), {near, "in.scn"}},
      {"an output name of exactly 64 characters", with({{2, other}}), PASSES, {near, other, "in.scn"}},
      {"a wavenumber range", with({{9, "1000," + std::string(58, ' ') + "2000"}}),
       fails_at(9, {too_long, "FOURIERX 09> - ? WAVENUMBER RANGE"}), {near, "in.scn", "out.scn"}},
      {"a scan range", with({{14, "1," + std::string(62, ' ') + "1"}}),
       fails_at(14, {too_long, "FOURIERX 14> - ? SCAN RANGE"}), {near, "in.scn", "out.scn"}},
      {"a letter answer keeps its first character", with({{3, "N" + std::string(100, 'x')}}), PASSES,
       {near, "in.scn", "out.scn"}},
  };
  // near holds a copy of the input scan, so a 64-character input name opens a real file.
  for (const LongRow& row : rows) {
    SCOPED_TRACE(row.what);
    console::Folder dir;
    const std::vector<std::uint8_t> file = in_file();
    dir.put("in.scn", file);
    dir.put(near, file);
    const console::Result r = dir.run("fourierx", runs::typed(row.answers));
    EXPECT_TRUE(console::same_bytes(row.out, r.out));
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(dir.files(), row.files);
  }
}

// The console input ends before the dialogue does: the unhandled input
// failure of the text runtime, not a stop.
TEST(FourierxDialogue, ConsoleInputEnds) {
  // Only four answers are fed, through console::answers instead of runs::typed. The screen must
  // end after the fifth prompt, and the run must exit with status 255 and a stderr line starting
  // "? ".
  console::Folder dir;
  const std::vector<std::uint8_t> file = in_file();
  dir.put("in.scn", file);
  const console::Result r = dir.run("fourierx", console::answers({"in.scn", "out.scn", "Y", "S"}));
  EXPECT_TRUE(console::same_bytes(shown(5), r.out));
  EXPECT_EQ(r.status, 255);
  EXPECT_EQ(r.err.substr(0, 2), "? ");
}

}  // namespace
