// pickrecs_test.cpp - pickrecs run as the operator runs it: one input file,
// its scan ranges distributed over one output file after another.
#include <gtest/gtest.h>

#include "pickrecs/samples.h"

namespace {

using namespace samples;

TEST(PickrecsConsole, Runs) {
  const std::string START = BLANK + ASK_IN + ASK_OUT;   // input opened, first output asked
  const Row rows[] = {
      // The end test.
      {"QUIT at the first output", {"in.scn", "QUIT"}, START + OK, {}},
      {"quit in lower case", {"in.scn", "quit"}, START + OK, {}},
      {"Quit with blanks after it", {"in.scn", "Quit   "}, START + OK, {}},
      {"a leading blank makes QUIT a file name (used without the blank)",
       {"in.scn", " QUIT", "0,0", "QUIT"}, START + ASK_RNG + ASK_OUT + OK, {{"QUIT", {}}}},
      {"more letters make a file name", {"in.scn", "QUITS", "0,0", "QUIT"},
       START + ASK_RNG + ASK_OUT + OK, {{"QUITS", {}}}},
      // Cut at 64 columns this answer would read as QUIT.
      {"a letter past the 64th column refuses the answer", {"in.scn", "QUIT" + std::string(60, ' ') + "S"},
       START + msg("GETLIN   01> - ANSWER LONGER THAN 64 CHARACTERS") + msg("PICKRECS 02> - OUTPUT FILE") + ERROR,
       {}},

      // Ranges.
      {"a range then one behind it: the input rewinds; the name is used as typed",
       {"in.scn", "Out.Scn", "3,5", "1,2", "0,0", "QUIT"},
       START + repeat(ASK_RNG, 3) + ASK_OUT + OK, {{"Out.Scn", {3, 4, 5, 1, 2}}}},
      {"overlapping and repeated ranges copy again",
       {"in.scn", "o.scn", "2,4", "3,5", "4,4", "0,", "QUIT"},
       START + repeat(ASK_RNG, 4) + ASK_OUT + OK, {{"o.scn", {2, 3, 4, 3, 4, 5, 4}}}},
      {"0,0 closes an output; the next one goes on from the same input",
       {"in.scn", "a.scn", "2,3", "0,0", "b.scn", "4,4", "1,1", "0,0", "c.scn", "0,0", "QUIT"},
       START + repeat(ASK_RNG, 2) + ASK_OUT + repeat(ASK_RNG, 3) + ASK_OUT + ASK_RNG + ASK_OUT + OK,
       {{"a.scn", {2, 3}}, {"b.scn", {4, 1}}, {"c.scn", {}}}},
      {"#FROM left out (U) is 1", {"in.scn", "o.scn", "U,2", "0,0", "QUIT"},
       START + repeat(ASK_RNG, 2) + ASK_OUT + OK, {{"o.scn", {1, 2}}}},

      // The end of the input ends the range, the output and the run.
      {"a range past the last scan", {"in.scn", "o.scn", "4,9"},
       START + ASK_RNG + eof_after("000005") + OK, {{"o.scn", {4, 5}}}},
      {",7 is 1 to 7", {"in.scn", "o.scn", ",7"}, START + ASK_RNG + eof_after("000005") + OK,
       {{"o.scn", {1, 2, 3, 4, 5}}}},
      {"5, is 5 to the end", {"in.scn", "o.scn", "5,"}, START + ASK_RNG + eof_after("000005") + OK,
       {{"o.scn", {5}}}},
      {"the whole file, scan by scan", {"in.scn", "o.scn", ","},
       START + ASK_RNG + eof_after("000005") + OK, {{"o.scn", {1, 2, 3, 4, 5}}}},
      {"the end of input on a later output asks for no further output",
       {"in.scn", "a.scn", "1,1", "0,0", "b.scn", "5,6"},
       START + repeat(ASK_RNG, 2) + ASK_OUT + ASK_RNG + eof_after("000005") + OK,
       {{"a.scn", {1}}, {"b.scn", {5}}}},
      {"an empty input file", {"empty.scn", "o.scn", "1,1"},
       START + ASK_RNG + eof_after("000000") + OK, {{"o.scn", {}}}},
      {"a foreign-order input is copied in the suite's own order", {"rev.scn", "o.scn", ","},
       START + ASK_RNG + eof_after("000005") + OK, {{"o.scn", {1, 2, 3, 4, 5}}}},

      // Fatal faults: the output keeps what was copied before.
      {"5,3", {"in.scn", "o.scn", "5,3"}, START + ASK_RNG + BAD_RANGE, {{"o.scn", {}}}},
      {"-1,4", {"in.scn", "o.scn", "-1,4"}, START + ASK_RNG + BAD_RANGE, {{"o.scn", {}}}},
      {"0,-5", {"in.scn", "o.scn", "0,-5"}, START + ASK_RNG + BAD_RANGE, {{"o.scn", {}}}},
      {"a bare 0 is one entry", {"in.scn", "o.scn", "0"}, START + ASK_RNG + BAD_COUNT, {{"o.scn", {}}}},
      {"three entries", {"in.scn", "o.scn", "1,2,3"}, START + ASK_RNG + BAD_COUNT, {{"o.scn", {}}}},
      {"a letter", {"in.scn", "o.scn", "A,2"}, START + ASK_RNG + BAD_ENTRY, {{"o.scn", {}}}},

      // Every entry is read whole: blanks and leading zeros, however many.
      {"#TO after twelve blanks", {"in.scn", "o.scn", "1,            3", "0,0", "QUIT"},
       START + repeat(ASK_RNG, 2) + ASK_OUT + OK, {{"o.scn", {1, 2, 3}}}},
      {"entries of 13 characters with leading zeros",
       {"in.scn", "o.scn", "0000000000002,0000000000004", "0,0", "QUIT"},
       START + repeat(ASK_RNG, 2) + ASK_OUT + OK, {{"o.scn", {2, 3, 4}}}},
      {"a #TO that fills the line with zeros", {"in.scn", "o.scn", "1," + std::string(61, '0') + "2", "0,0", "QUIT"},
       START + repeat(ASK_RNG, 2) + ASK_OUT + OK, {{"o.scn", {1, 2}}}},
      // A scan number reads up to the four-byte limits; beyond them it is not
      // a legal number, never one wrapped to fit.
      {"#TO at the upper limit", {"in.scn", "o.scn", "4,2147483647"}, START + ASK_RNG + eof_after("000005") + OK,
       {{"o.scn", {4, 5}}}},
      {"#FROM at the lower limit reads, and fails the range",
       {"in.scn", "o.scn", "-2147483648,4"}, START + ASK_RNG + BAD_RANGE, {{"o.scn", {}}}},
      {"#TO one past the upper limit", {"in.scn", "o.scn", "1,2147483648"}, START + ASK_RNG + BAD_ENTRY,
       {{"o.scn", {}}}},
      {"#FROM one past the lower limit", {"in.scn", "o.scn", "-2147483649,4"}, START + ASK_RNG + BAD_ENTRY,
       {{"o.scn", {}}}},
      {"#TO of 2^32 + 2", {"in.scn", "o.scn", "1,4294967298"}, START + ASK_RNG + BAD_ENTRY, {{"o.scn", {}}}},
      {"#TO far beyond", {"in.scn", "o.scn", "1,99999999999"}, START + ASK_RNG + BAD_ENTRY, {{"o.scn", {}}}},
      {"a fault after a copied range", {"in.scn", "o.scn", "1,2", "7"},
       START + repeat(ASK_RNG, 2) + BAD_COUNT, {{"o.scn", {1, 2}}}},
      {"a missing input", {"nofile.scn"}, BLANK + ASK_IN + NO_INPUT, {}},
      {"an existing output is left untouched", {"in.scn", "exists.scn"}, START + OUTPUT_EXISTS, {}},
      {"an existing second output", {"in.scn", "a.scn", "1,1", "0,0", "exists.scn"},
       START + repeat(ASK_RNG, 2) + ASK_OUT + OUTPUT_EXISTS, {{"a.scn", {1}}}},

      // Unhandled input failures.
      {"the console input ends", {"in.scn", "o.scn", "1,1"}, START + repeat(ASK_RNG, 2),
       {{"o.scn", {1}}}, 255},

      // An input that ends inside a scan ends the run; every output keeps the
      // whole scans copied before that scan, and nothing of it.
      {"the input ends inside a scan's data", {"short.scn", "o.scn", ","}, START + ASK_RNG,
       {{"o.scn", {1, 2}}}, 255},
      {"the input is one byte short", {"byte.scn", "o.scn", ","}, START + ASK_RNG,
       {{"o.scn", {1, 2}}}, 255},
      {"a foreign-order input is one byte short", {"revbyte.scn", "o.scn", ","}, START + ASK_RNG,
       {{"o.scn", {1, 2}}}, 255},
      {"the input ends inside a header record", {"head.scn", "o.scn", ","}, START + ASK_RNG,
       {{"o.scn", {1, 2}}}, 255},
      {"the first scan is cut: the output stays empty", {"first.scn", "o.scn", "1,1"},
       START + ASK_RNG, {{"o.scn", {}}}, 255},
      {"several outputs: the earlier ones stay whole",
       {"byte.scn", "a.scn", "1,2", "0,0", "b.scn", "2,2", "0,0", "c.scn", "1,1", "3,3"},
       START + repeat(ASK_RNG, 2) + ASK_OUT + repeat(ASK_RNG, 2) + ASK_OUT + repeat(ASK_RNG, 2),
       {{"a.scn", {1, 2}}, {"b.scn", {2}}, {"c.scn", {1}}}, 255},
      {"a large scan cut short, partly written out already", {"big.scn", "o.scn", ","},
       START + ASK_RNG, {{"o.scn", {BIG, 1}}}, 255},
      {"the same in foreign order, cut inside its data", {"revbig.scn", "o.scn", ","},
       START + ASK_RNG, {{"o.scn", {BIG, 1}}}, 255},
  };
  for (const Row& row : rows) check_row("pickrecs", row);
}

// Writes refused at a file size limit, as on a full disk, after more than a
// buffer of output: the run ends with the report, and the output keeps
// exactly the whole scans below the limit, wherever the limit cuts (a header
// record, the data, a scan's very end) and whenever the failure shows (while
// copying, or when the last buffer goes out as the output is closed).
TEST(PickrecsConsole, WriteFailures) {
  const std::string START = BLANK + ASK_IN + ASK_OUT;
  auto many = [](int last) { return numbers(MANY + 1, MANY + last); };
  const Row rows[] = {
      {"a header record cut", {"many.scn", "o.scn", ","}, START + ASK_RNG,
       {{"o.scn", many(200)}}, 255, many_start(201) + 300, too_large("record WRITE")},
      {"a foreign-order input, its data cut", {"revmany.scn", "o.scn", ","}, START + ASK_RNG,
       {{"o.scn", many(150)}}, 255, many_start(151) + 2 * 512 + 100, too_large("record WRITE")},
      {"the limit at the very end of a scan", {"many.scn", "o.scn", ","}, START + ASK_RNG,
       {{"o.scn", many(180)}}, 255, many_start(181), too_large("record WRITE")},
      {"the last buffer fails as the output is closed", {"many.scn", "o.scn", ","},
       START + ASK_RNG + eof_after("000300"), {{"o.scn", many(294)}}, 255,
       many_start(295) + 700, too_large("CLOSE")},
      {"an output closed before stays whole",
       {"many.scn", "a.scn", "1,100", "0,0", "b.scn", "1,"},
       START + repeat(ASK_RNG, 2) + ASK_OUT + ASK_RNG,
       {{"a.scn", many(100)}, {"b.scn", many(238)}}, 255, many_start(239) + 1500,
       too_large("record WRITE")},
      {"a first scan larger than the buffer, cut: the output stays empty",
       {"bigs.scn", "o.scn", ","}, START + ASK_RNG, {{"o.scn", {}}}, 255, 1000,
       too_large("record WRITE")},
  };
  for (const Row& row : rows) check_row("pickrecs", row, long_fixtures());
}

}  // namespace
