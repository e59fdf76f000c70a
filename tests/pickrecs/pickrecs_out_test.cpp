// pickrecs_out_test.cpp - pickrecs-out run as the operator runs it: one
// output file gathering scan ranges from one input file after another.
#include <gtest/gtest.h>

#include "pickrecs/samples.h"

namespace {

using namespace samples;

TEST(PickrecsOutConsole, Runs) {
  const std::string START = BLANK + ASK_OUT + ASK_IN;   // output created, first input asked
  const std::string OPENED = START + ASK_RNG;           // first input opened
  const Row rows[] = {
      // The end test.
      {"QUIT as the output ends at once", {"QUIT"}, BLANK + ASK_OUT + OK, {}},
      {"quit in lower case as an input name", {"o.scn", "quit"}, START + OK, {{"o.scn", {}}}},
      {"a leading blank makes QUIT a file name", {"o.scn", " QUIT"},
       START + NO_INPUT, {{"o.scn", {}}}},

      // Ranges and inputs.
      {"two inputs, each read from its first scan; the end of one asks for the next",
       {"o.scn", "in.scn", "2,3", "0,0", "two.scn", "1,1", "3,", "QUIT"},
       OPENED + ASK_RNG + ASK_IN + repeat(ASK_RNG, 2) + eof_after("000003") + ASK_IN + OK,
       {{"o.scn", {2, 3, 6, 8}}}},
      {"the same input again starts from scan 1",
       {"o.scn", "in.scn", "4,4", "0,0", "in.scn", "1,1", "0,0", "QUIT"},
       OPENED + ASK_RNG + ASK_IN + repeat(ASK_RNG, 2) + ASK_IN + OK, {{"o.scn", {4, 1}}}},
      {"backwards and overlapping ranges",
       {"o.scn", "in.scn", "3,5", "1,2", "2,3", "0,", "QUIT"},
       OPENED + repeat(ASK_RNG, 3) + ASK_IN + OK, {{"o.scn", {3, 4, 5, 1, 2, 2, 3}}}},
      {",2 and the rest of a file after a range past its end",
       {"o.scn", "two.scn", ",2", "0,0", "in.scn", "4,9", "two.scn", "5,", "QUIT"},
       OPENED + ASK_RNG + ASK_IN + ASK_RNG + eof_after("000005") + ASK_IN + ASK_RNG +
           eof_after("000003") + ASK_IN + OK,
       {{"o.scn", {6, 7, 4, 5}}}},
      {"a whole file, scan by scan", {"o.scn", "in.scn", ",", "QUIT"},
       OPENED + eof_after("000005") + ASK_IN + OK, {{"o.scn", {1, 2, 3, 4, 5}}}},
      {"an empty input", {"o.scn", "empty.scn", "1,1", "in.scn", "5,5", "0,0", "QUIT"},
       OPENED + eof_after("000000") + ASK_IN + repeat(ASK_RNG, 2) + ASK_IN + OK, {{"o.scn", {5}}}},
      {"a foreign-order input is copied in the suite's own order",
       {"o.scn", "rev.scn", ",", "QUIT"}, OPENED + eof_after("000005") + ASK_IN + OK,
       {{"o.scn", {1, 2, 3, 4, 5}}}},

      // The output itself as an input is refused, whatever name reaches it.
      {"the output's own name as an input", {"o.scn", "o.scn"},
       START + msg("PICKRECS 01> - INPUT FILE") + ERROR, {{"o.scn", {}}}},
      {"the output by another path, after copying", {"o.scn", "in.scn", "1,2", "0,0", " ./o.scn "},
       OPENED + ASK_RNG + ASK_IN + msg("PICKRECS 01> - INPUT FILE") + ERROR, {{"o.scn", {1, 2}}}},

      // Fatal faults: the output keeps what was copied before.
      {"5,3", {"o.scn", "in.scn", "5,3"}, OPENED + BAD_RANGE, {{"o.scn", {}}}},
      {"-1,4", {"o.scn", "in.scn", "-1,4"}, OPENED + BAD_RANGE, {{"o.scn", {}}}},
      {"0,-5", {"o.scn", "in.scn", "0,-5"}, OPENED + BAD_RANGE, {{"o.scn", {}}}},
      {"a bare 0 after a range", {"o.scn", "in.scn", "2,2", "0"},
       OPENED + ASK_RNG + BAD_COUNT, {{"o.scn", {2}}}},
      {"a letter", {"o.scn", "in.scn", "1,B"}, OPENED + BAD_ENTRY, {{"o.scn", {}}}},
      {"a missing input after a copy", {"o.scn", "in.scn", "1,1", "0,0", "nofile.scn"},
       OPENED + ASK_RNG + ASK_IN + NO_INPUT, {{"o.scn", {1}}}},
      {"an existing output is left untouched", {"exists.scn"}, BLANK + ASK_OUT + OUTPUT_EXISTS, {}},

      // Unhandled input failures.
      {"the console input ends", {"o.scn", "in.scn", "1,1", "0,0"}, OPENED + ASK_RNG + ASK_IN,
       {{"o.scn", {1}}}, 255},

      // An input that ends inside a scan ends the run; the output keeps the
      // whole scans copied before that scan, from this input and the earlier
      // ones, and nothing of it.
      {"an input ends inside a scan's data", {"o.scn", "short.scn", "3,3"}, OPENED,
       {{"o.scn", {}}}, 255},
      {"after whole scans of earlier inputs",
       {"o.scn", "in.scn", "4,5", "0,0", "two.scn", "2,", "byte.scn", ","},
       OPENED + ASK_RNG + ASK_IN + ASK_RNG + eof_after("000003") + ASK_IN + ASK_RNG,
       {{"o.scn", {4, 5, 7, 8, 1, 2}}}, 255},
      {"an input one byte short, in foreign order", {"o.scn", "revbyte.scn", "2,3"}, OPENED,
       {{"o.scn", {2}}}, 255},
      {"an input that ends inside a header record", {"o.scn", "head.scn", "1,1", "2,5"},
       OPENED + ASK_RNG, {{"o.scn", {1, 2}}}, 255},
      {"a large scan cut short, partly written out already",
       {"o.scn", "in.scn", "1,1", "0,0", "big.scn", ","}, OPENED + ASK_RNG + ASK_IN + ASK_RNG,
       {{"o.scn", {1, BIG, 1}}}, 255},
      {"the same in foreign order", {"o.scn", "revbig.scn", "1,3"}, OPENED,
       {{"o.scn", {BIG, 1}}}, 255},
  };
  for (const Row& row : rows) check_row("pickrecs-out", row);
}

// Writes refused at a file size limit, after more than a buffer of output:
// the output keeps exactly the whole scans below the limit, gathered from
// one input or several, whether the failure shows while copying or in the
// flush of the stop.
TEST(PickrecsOutConsole, WriteFailures) {
  const std::string OPENED = BLANK + ASK_OUT + ASK_IN + ASK_RNG;
  auto many = [](int first, int last) { return numbers(MANY + first, MANY + last); };
  std::vector<int> both = many(1, 100);
  for (int i : many(1, 150)) both.push_back(i);
  const Row rows[] = {
      {"the stop's flush fails: no closing line", {"o.scn", "many.scn", ",", "QUIT"},
       OPENED + eof_after("000300") + ASK_IN, {{"o.scn", many(1, 294)}}, 255,
       many_start(295) + 700, too_large("STOP")},
      {"the data of a scan from a second input, in foreign order, cut",
       {"o.scn", "many.scn", "1,100", "0,0", "revmany.scn", "1,"},
       OPENED + ASK_RNG + ASK_IN + ASK_RNG, {{"o.scn", both}}, 255,
       many_start(101) + many_start(151) + 512 + 1, too_large("record WRITE")},
  };
  for (const Row& row : rows) check_row("pickrecs-out", row, long_fixtures());
}

}  // namespace
