// The dialogue as the operator sees it: a driver program runs the routines
// on a real console (standard input and output), and the tests compare the
// bytes shown, the exit status and the error report.

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdio>
#include <string>
#include <vector>

#include "support/child.h"
#include "support/scratch.h"

namespace {

using Outcome = child::Result;

Outcome drive(const std::vector<std::string>& args, const std::string& input = "") {
  return child::run_program(DIALOG_DRIVER, args, input, scratch::shared().path());
}

// The driver's result line of a number answer: "=" then three (value, flag)
// pairs and the error flag.
std::string nums(int n1, int u1, int n2, int u2, int n3, int u3, int ierr) {
  char b[80];
  std::snprintf(b, sizeof b, "=%12d%4d%12d%4d%12d%4d%4d\r\n", n1, u1, n2, u2, n3, u3, ierr);
  return b;
}
std::string reals(double x1, int u1, double x2, int u2, double x3, int u3, int ierr) {
  char b[100];
  std::snprintf(b, sizeof b, "=%12.4f%4d%12.4f%4d%12.4f%4d%4d\r\n", x1, u1, x2, u2, x3, u3, ierr);
  return b;
}
std::string flag(int ierr) {
  char b[16];
  std::snprintf(b, sizeof b, "=%4d\r\n", ierr);
  return b;
}

const std::string M01 = " #GETNUM   01> - ILLEGAL ICNT\r\n";
const std::string M02 = " #GETNUM   02> - ENTRY NOT LEGAL NUMBER\r\n";
const std::string M03 = " #GETNUM   03> - WRONG NUMBER OF ENTRIES\r\n";
constexpr int U = -99;  // an output the routine left alone

TEST(Console, PromptLeavesTheCursorAndTheNextOutputContinuesThere) {
  Outcome r = drive({"prompt", "NAME? ", "getlin", "8", "putmsg", "DONE", "stop", "#PROG     - OK"}, "abc\n");
  EXPECT_EQ(r.out, " #NAME? =[abc     ]\r\n #DONE\r\n#PROG     - OK");
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(r.status, 0);
}

TEST(Console, FatalStopWritesTheMessageThenErrorWithoutLineEnd) {
  Outcome r = drive({"putmsg", "A", "errstp", "1", "FOURIERX 04> - BAD ANSWER", "putmsg", "never"});
  EXPECT_EQ(r.out, " #A\r\n #FOURIERX 04> - BAD ANSWER\r\n#ERROR");
  EXPECT_EQ(r.status, 0);
  r = drive({"errstp", "0", "X", "errmsg", "0", "Y", "errmsg", "1", "Z"});
  EXPECT_EQ(r.out, " #Z\r\n");
  EXPECT_EQ(r.status, 0);
}

TEST(Console, EndOfTheConsoleInputIsAnUnhandledFailure) {
  for (const auto& args : std::vector<std::vector<std::string>>{
           {"prompt", "Q? ", "getlin", "8"},
           {"prompt", "Q? ", "getnum", "1"},
           {"prompt", "Q? ", "getabr", "YN"}}) {
    Outcome r = drive(args);
    EXPECT_EQ(r.out, " #Q? ");  // nothing added after the prompt
    EXPECT_EQ(r.status, 255);
    ASSERT_GE(r.err.size(), 2u);
    EXPECT_EQ(r.err.substr(0, 2), "? ");
    EXPECT_NE(r.err.find("end of file"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("unit 5"), std::string::npos) << r.err;
    // Every line of the report begins with "? ".
    for (std::size_t p = r.err.find('\n'); p != std::string::npos && p + 1 < r.err.size();
         p = r.err.find('\n', p + 1)) {
      EXPECT_EQ(r.err.substr(p + 1, 2), "? ");
    }
  }
}

TEST(Console, AStopOrTheEndOfTheProgramAfterAPromptAddsNoLineEnd) {
  EXPECT_EQ(drive({"prompt", "X ", "stop", "#OK"}).out, " #X #OK");
  Outcome r = drive({"prompt", "X"});
  EXPECT_EQ(r.out, " #X");
  EXPECT_EQ(r.status, 0);
}

TEST(Console, MessageLines) {
  struct Row {
    std::vector<std::string> args;
    std::string out;
  };
  for (const Row& row : std::vector<Row>{
           {{"msgint", "MEANWAVE 02> - SCAN ", "12"}, " #MEANWAVE 02> - SCAN 000012\r\n"},
           {{"msgint", "A", "-1"}, " #A******\r\n"},
           {{"msgint", "A", "1000000"}, " #A******\r\n"},
           {{"msgint", "A", "999999"}, " #A999999\r\n"},
           {{"putmsg", "GETHDR   03> - EOF AFTER SCAN "}, " #GETHDR   03> - EOF AFTER SCAN \r\n"},
           {{"blklin", "2"}, " \r\n \r\n"},
           {{"blklin", "0", "blklin", "-3"}, ""},
           {{"newpag", "6"}, " \f\r\n"},
       }) {
    Outcome r = drive(row.args);
    EXPECT_EQ(r.out, row.out) << row.args[0];
    EXPECT_EQ(r.status, 0);
  }
}

TEST(Console, RangeAndStatusChecks) {
  struct Row {
    std::vector<std::string> args;
    std::string out;
  };
  const std::string num = " #TSTNUM   01> - NUMBER OUT OF RANGE\r\n";
  const std::string dbl = " #TSTDBL   01> - NUMBER OUT OF RANGE\r\n";
  const std::string flt = " #TSTFLT   01> - NUMBER OUT OF RANGE\r\n";
  for (const Row& row : std::vector<Row>{
           {{"tstios", "10032"}, " #TSTIOS   01> - ERROR, IOSTAT = 010032\r\n" + flag(1)},
           {{"tstios", "0"}, flag(0)},
           {{"tstios", "-1"}, flag(0)},
           {{"tstnum", "5", "1", "4"}, num + flag(1)},
           {{"tstnum", "0", "1", "4"}, num + flag(1)},
           {{"tstnum", "4", "1", "4"}, flag(0)},
           {{"tstdbl", "1", "1", "2"}, flag(0)},
           {{"tstdbl", "2", "1", "2"}, flag(0)},
           {{"tstdbl", "2.5", "1", "2"}, dbl + flag(1)},
           {{"tstdbl", "nan", "1", "2"}, dbl + flag(1)},   // not a number fails
           {{"tstflt", "nan", "1", "2"}, flt + flag(1)},
           {{"tstflt", "0.5", "1", "2"}, flt + flag(1)},
           {{"tstflt", "1.5", "1", "2"}, flag(0)},
       }) {
    EXPECT_EQ(drive(row.args).out, row.out) << row.args[0] << " " << row.args[1];
  }
}

TEST(Console, LetterAnswers) {
  struct Row {
    std::string list, answer, out;
  };
  const std::string msg = " #GETABR   01> - ENTRY NOT RECOGNIZED\r\n";
  for (const Row& row : std::vector<Row>{
           {"YN", "yes\n", "=   1   0\r\n"},
           {"YN", "n\n", "=   2   0\r\n"},
           {"YN", "\n", msg + "=   3   1\r\n"},     // no default
           {"YN", "x\n", msg + "=   3   1\r\n"},
           {"YN", " Y\n", msg + "=   3   1\r\n"},    // only the first character counts
           {"Y N", "\n", "=   2   0\r\n"},         // a blank in the list accepts an empty line
           {"RIC", "c\r\n", "=   3   0\r\n"},
       }) {
    EXPECT_EQ(drive({"getabr", row.list}, row.answer).out, row.out) << row.list << " / " << row.answer;
  }
}

TEST(Console, NumberAnswers) {
  struct Row {
    std::vector<std::string> args;
    std::string input, out;
  };
  const std::string u62(62, 'U');
  for (const Row& row : std::vector<Row>{
           {{"getnum", "2"}, "5,7\n", nums(5, 0, 7, 0, 0, 0, 0)},  // unused positions start at 0
           {{"getnum", "2"}, ",12\n", nums(0, 1, 12, 0, 0, 0, 0)},
           {{"getnum", "2"}, "u,12\n", nums(0, 1, 12, 0, 0, 0, 0)},
           {{"getnum", "2"}, "U\n", M03 + nums(0, 1, 0, 0, 0, 0, 1)},
           {{"getnum", "1"}, "\n", nums(0, 1, 0, 0, 0, 0, 0)},
           {{"getnum", "2"}, "\n", M03 + nums(0, 1, 0, 0, 0, 0, 1)},
           {{"getnum", "2"}, "5,7,\n", M03 + nums(5, 0, 7, 0, 0, 1, 1)},
           {{"getnum", "3"}, "5,7,\n", nums(5, 0, 7, 0, 0, 1, 0)},
           {{"getnum", "3"}, "1, ,3\n", nums(1, 0, 0, 0, 3, 0, 0)},   // blanks are a given 0
           {{"getnum", "1"}, "1 2\n", nums(12, 0, 0, 0, 0, 0, 0)},
           {{"getnum", "1"}, "unchanged\n", nums(0, 1, 0, 0, 0, 0, 0)},
           {{"getnum", "1"}, " U\n", M02 + nums(U, U, U, U, U, U, 1)},
           {{"getnum", "1"}, "1.5\n", M02 + nums(U, U, U, U, U, U, 1)},
           {{"getnum", "3"}, "1,2,3,4\n", M03 + nums(1, 0, 2, 0, 3, 0, 1)},
           {{"getnum", "3"}, "1,2,3,X\n", M02 + nums(U, U, U, U, U, U, 1)},
           {{"getnum", "1"}, "-12\r\n", nums(-12, 0, 0, 0, 0, 0, 0)},
           // The line is 64 columns: the last entry ends at column 64 ...
           {{"getnum", "2"}, u62 + ",7\n", nums(0, 1, 7, 0, 0, 0, 0)},
           // ... and a line with more than that is refused unread.
           {{"getnum", "2"}, u62 + "U,7\n",
            " #GETLIN   01> - ANSWER LONGER THAN 64 CHARACTERS\r\n" + nums(U, U, U, U, U, U, 1)},
           {{"getnum", "0"}, "", M01 + nums(U, U, U, U, U, U, 1)},
           {{"getnum", "4"}, "", M01 + nums(U, U, U, U, U, U, 1)},
       }) {
    Outcome r = drive(row.args, row.input);
    EXPECT_EQ(r.out, row.out) << row.args[1] << " / " << row.input;
    EXPECT_EQ(r.status, 0) << row.input;
  }
}

// Each position remembers the last value read there, in any earlier call,
// also across a call that failed on a later entry.
TEST(Console, NumberAnswersRememberTheirLastValues) {
  Outcome r = drive({"getnum", "1", "getnum", "1", "getnum", "2", "getnum", "2", "getnum", "0", "getnum", "1"},
                "40\nU\n8,X\nU,U\n5\n");
  EXPECT_EQ(r.out, nums(40, 0, 0, 0, 0, 0, 0) + nums(40, 1, 0, 0, 0, 0, 0) +
                       M02 + nums(U, U, U, U, U, U, 1) + nums(8, 1, 0, 1, 0, 0, 0) +
                       M01 + nums(U, U, U, U, U, U, 1) +   // reads no line
                       nums(5, 0, 0, 1, 0, 0, 0));
}

TEST(Console, RealNumberAnswers) {
  struct Row {
    std::vector<std::string> args;
    std::string input, out;
  };
  for (const Row& row : std::vector<Row>{
           {{"getdbl", "1"}, "1.5\n", reals(1.5, 0, 0, 0, 0, 0, 0)},
           {{"getdbl", "2"}, "2e3,-0.25\n", reals(2000, 0, -0.25, 0, 0, 0, 0)},
           {{"getdbl", "3"}, "1.5d1,u,\n", reals(15, 0, 0, 1, 0, 1, 0)},
           {{"getdbl", "1"}, "1.5.\n", " #GETDBL   02> - ENTRY NOT LEGAL NUMBER\r\n" + reals(U, U, U, U, U, U, 1)},
           {{"getdbl", "1"}, "none\n", " #GETDBL   02> - ENTRY NOT LEGAL NUMBER\r\n" + reals(U, U, U, U, U, U, 1)},
           {{"getdbl", "2"}, "1\n", " #GETDBL   03> - WRONG NUMBER OF ENTRIES\r\n" + reals(1, 0, 0, 0, 0, 0, 1)},
           {{"getflt", "1"}, "0.5\n", reals(0.5, 0, 0, 0, 0, 0, 0)},
           {{"getflt", "4"}, "", " #GETFLT   01> - ILLEGAL ICNT\r\n" + reals(U, U, U, U, U, U, 1)},
           {{"getflt", "2"}, "1,x\n", " #GETFLT   02> - ENTRY NOT LEGAL NUMBER\r\n" + reals(U, U, U, U, U, U, 1)},
       }) {
    EXPECT_EQ(drive(row.args, row.input).out, row.out) << row.args[0] << " / " << row.input;
  }
}

// Every entry is read whole, however long (the line holds 64 columns), with
// its blanks ignored; a whole number beyond four bytes is not a legal
// number, never one cut or wrapped to fit.
TEST(Console, EntriesAreReadWhole) {
  struct Row {
    std::vector<std::string> args;
    std::string input, out;
  };
  const std::string D02 = " #GETDBL   02> - ENTRY NOT LEGAL NUMBER\r\n";
  for (const Row& row : std::vector<Row>{
           {{"getnum", "2"}, "1,            12\n", nums(1, 0, 12, 0, 0, 0, 0)},
           {{"getnum", "2"}, "1,0000000000012\n", nums(1, 0, 12, 0, 0, 0, 0)},
           {{"getnum", "2"}, "0000000000001,5\n", nums(1, 0, 5, 0, 0, 0, 0)},
           {{"getnum", "1"}, "1 2 3 4 5 6 7 8 9\n", nums(123456789, 0, 0, 0, 0, 0, 0)},
           {{"getnum", "1"}, std::string(63, '0') + "7\n", nums(7, 0, 0, 0, 0, 0, 0)},
           {{"getnum", "1"}, "-" + std::string(53, '0') + "2147483648\n", nums(-2147483647 - 1, 0, 0, 0, 0, 0, 0)},
           {{"getnum", "1"}, "2147483647\n", nums(2147483647, 0, 0, 0, 0, 0, 0)},
           {{"getnum", "1"}, "2147483648\n", M02 + nums(U, U, U, U, U, U, 1)},
           {{"getnum", "1"}, "-2147483649\n", M02 + nums(U, U, U, U, U, U, 1)},
           {{"getnum", "2"}, "1,4294967298\n", M02 + nums(U, U, U, U, U, U, 1)},
           {{"getnum", "2"}, "1,99999999999\n", M02 + nums(U, U, U, U, U, U, 1)},
           {{"getnum", "1"}, std::string(64, '9') + "\n", M02 + nums(U, U, U, U, U, U, 1)},
           // A fourth entry is examined the same way.
           {{"getnum", "3"}, "1,2,3,4294967296\n", M02 + nums(U, U, U, U, U, U, 1)},
           {{"getdbl", "3"}, "1.02000000000000000000e+03,1022,1\n", reals(1020, 0, 1022, 0, 1, 0, 0)},
           {{"getdbl", "3"}, "1020,1.02200000000000000000000e+03,1\n", reals(1020, 0, 1022, 0, 1, 0, 0)},
           {{"getdbl", "1"}, "0000000000000000000000000000001 . 2 5\n", reals(1.25, 0, 0, 0, 0, 0, 0)},
           {{"getdbl", "1"}, "1.00000000000000000000000000X\n", D02 + reals(U, U, U, U, U, U, 1)},
           {{"getflt", "1"}, "                          2.5\n", reals(2.5, 0, 0, 0, 0, 0, 0)},
       }) {
    Outcome r = drive(row.args, row.input);
    EXPECT_EQ(r.out, row.out) << row.args[0] << " / " << row.input;
    EXPECT_EQ(r.status, 0) << row.input;
  }
}

TEST(Console, LinesOfTheConsoleInput) {
  Outcome r = drive({"getlin", "12", "getlin", "3", "getlin", "12"}, "a\tb\r\nlon   \nlast");
  EXPECT_EQ(r.out, "=[a       b   ]\r\n=[lon]\r\n=[last        ]\r\n");
}

// An answer is refused when anything but blanks stands beyond the columns
// its text keeps: cut, it would name another file or other numbers. The
// line is consumed either way, so the next answer reads the next line.
TEST(Console, AnswersLongerThanTheirText) {
  struct Row {
    const char* what;
    std::vector<std::string> args;
    std::string input, out;
  };
  const std::string name64 = std::string(60, 'n') + ".scn";
  const std::string long64 = " #GETLIN   01> - ANSWER LONGER THAN 64 CHARACTERS\r\n";
  const std::string next = "=[next]\r\n";
  const Row rows[] = {
      {"a name of exactly the length", {"getlin", "64", "getlin", "4"}, name64 + "\nnext\n",
       "=[" + name64 + "]\r\n" + next},
      {"the length followed by blanks only", {"getlin", "64", "getlin", "4"},
       name64 + "      \r\nnext\n", "=[" + name64 + "]\r\n" + next},
      {"the length followed by a tab", {"getlin", "64", "getlin", "4"}, name64 + "\t\nnext\n",
       "=[" + name64 + "]\r\n" + next},
      {"one character past the length", {"getlin", "64", "getlin", "4"}, name64 + "x\nnext\n",
       long64 + "=[" + name64 + "]   1\r\n" + next},
      {"a character far past the length", {"getlin", "64", "getlin", "4"},
       name64 + std::string(200, ' ') + "x\nnext\n", long64 + "=[" + name64 + "]   1\r\n" + next},
      {"the limit is the text's own length", {"getlin", "5"}, "abcdef\n",
       " #GETLIN   01> - ANSWER LONGER THAN 5 CHARACTERS\r\n=[abcde]   1\r\n"},
      // A line longer than the runtime keeps whole has lost columns that
      // cannot be shown blank.
      {"a line beyond the columns kept", {"getlin", "64", "getlin", "4"},
       name64 + std::string(70000, ' ') + "\nnext\n", long64 + "=[" + name64 + "]   1\r\n" + next},
      // 1 to the end: cut at 64 columns, "1," and 62 blanks read as 1 and 0.
      {"a number answer", {"getnum", "2", "getnum", "1"}, "1," + std::string(62, ' ') + "1\n5\n",
       long64 + nums(U, U, U, U, U, U, 1) + nums(5, 0, 0, 0, 0, 0, 0)},
      {"a number answer of 64 columns and blanks", {"getnum", "2"},
       std::string(62, 'U') + ",7   \n", nums(0, 1, 7, 0, 0, 0, 0)},
      {"a real answer", {"getdbl", "1"}, std::string(64, '1') + "2\n",
       long64 + reals(U, U, U, U, U, U, 1)},
      {"a letter answer keeps its first character", {"getabr", "YN"},
       "y" + std::string(200, 'x') + "\n", "=   1   0\r\n"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    Outcome r = drive(row.args, row.input);
    EXPECT_EQ(r.out, row.out);
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.err, "");
  }
}

// File opening, seen from the console: the message lines of a refused open
// and what happens to the files.
class Opening : public testing::Test {
 protected:
  std::string dir = scratch::shared().path();
  std::string name(const std::string& n) { return scratch::shared().fresh(n); }
};

TEST_F(Opening, ANewFileWhoseNameExistsIsRefusedAndLeftUntouched) {
  std::string p = name("exists.bin");
  scratch::write_text(p, "keep");
  Outcome r = drive({"opfout", "2", p});
  EXPECT_EQ(r.out,
            " #TSTIOS   01> - ERROR, IOSTAT = 010032\r\n"
            " #OPFOUT   01> - FILE OPEN ERROR\r\n" + flag(1));
  EXPECT_EQ(scratch::read_text(p), "keep");
  r = drive({"optout", "2", p});
  EXPECT_EQ(r.out,
            " #TSTIOS   01> - ERROR, IOSTAT = 010032\r\n"
            " #OPTOUT   01> - FILE OPEN ERROR\r\n" + flag(1));
}

TEST_F(Opening, AMissingInputFileIsRefusedAndNotCreated) {
  std::string p = name("missing.bin");
  Outcome r = drive({"opfinp", "1", p, "optinp", "3", p});
  EXPECT_EQ(r.out,
            " #TSTIOS   01> - ERROR, IOSTAT = 000002\r\n"
            " #OPFINP   01> - FILE OPEN ERROR\r\n" + flag(1) +
            " #TSTIOS   01> - ERROR, IOSTAT = 000002\r\n"
            " #OPTINP   01> - FILE OPEN ERROR\r\n" + flag(1));
  struct stat st;
  EXPECT_NE(::stat(p.c_str(), &st), 0);
}

TEST_F(Opening, NamesLoseTheirSurroundingBlanksAndBlankNamesAreRefused) {
  std::string p = name("data.bin");
  std::string rec(512, '\0');
  rec[0] = 17;
  rec[511] = 42;
  scratch::write_text(p, rec + std::string(512, '\1'));
  Outcome r = drive({"opfinp", "1", "   data.bin   ", "readrec", "1", "opfout", "2", std::string(64, ' ')});
  EXPECT_EQ(r.out, flag(0) + "=  17  42\r\n" +
                       " #TSTIOS   01> - ERROR, IOSTAT = 010014\r\n"
                       " #OPFOUT   01> - FILE OPEN ERROR\r\n" + flag(1));
}

TEST_F(Opening, APrintFileExistsAtOnceAndHoldsWhatWasWrittenWhenTheProgramStops) {
  std::string empty = name("empty.lis"), full = name("full.lis");
  Outcome r = drive({"optout", "2", "empty.lis", "stop", "#X"});
  EXPECT_EQ(r.out, flag(0) + "#X");
  struct stat st;
  ASSERT_EQ(::stat(empty.c_str(), &st), 0);
  EXPECT_EQ(st.st_size, 0);
  // Written lines reach the file after a fatal stop and after an unhandled
  // failure too.
  r = drive({"optout", "2", "full.lis", "writeline", "2", "one", "errstp", "1", "M"});
  EXPECT_EQ(scratch::read_text(full), "one\r\n");
  std::remove(full.c_str());
  r = drive({"optout", "2", "full.lis", "writeline", "2", "two", "getlin", "4"});
  EXPECT_EQ(r.status, 255);
  EXPECT_EQ(scratch::read_text(full), "two\r\n");
}

// A file that cannot be written out at the stop (here a print file of
// unit 2 over a file size limit): a closing text would tell the operator
// that the run is good, so it is not shown; "#ERROR" already says that the
// run failed and keeps its place. Either way the report follows, status 255.
TEST_F(Opening, AFileNotWrittenOutAtTheStopTakesTheClosingTextsPlace) {
  const std::string report = "? Operating system error 27: File too large\r\n? In STOP on unit 2\r\n";
  struct Case {
    const char* what;
    std::vector<std::string> args;  // after the print file's open and line
    std::string out;                // after the open's flag
  };
  const Case cases[] = {
      {"a closing text", {"putmsg", "DONE", "stop", "#PROG     - OK"}, " #DONE\r\n"},
      {"no closing text", {"stop", ""}, ""},
      {"the fatal stop", {"errstp", "1", "PROG 03> - FAULT"}, " #PROG 03> - FAULT\r\n#ERROR"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string lis = name("limited.lis");
    std::vector<std::string> args = {"optout", "2", "limited.lis", "writeline", "2", "one line"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    const Outcome r = child::run_program(DIALOG_DRIVER, args, "", dir, child::DEFAULT_TIMEOUT, {4});
    EXPECT_EQ(r.out, flag(0) + c.out);
    EXPECT_EQ(r.err, report);
    EXPECT_EQ(r.status, 255);
    EXPECT_EQ(scratch::read_text(lis), "one ");
    std::remove(lis.c_str());
  }
  // Within the limit the same stop writes its file and then its text.
  const std::string lis = name("limited.lis");
  const Outcome r = child::run_program(DIALOG_DRIVER, {"optout", "2", "limited.lis", "writeline", "2", "one",
                                                       "stop", "#PROG     - OK"},
                                       "", dir, child::DEFAULT_TIMEOUT, {5});
  EXPECT_EQ(r.out, flag(0) + "#PROG     - OK");
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(scratch::read_text(lis), "one\r\n");
}

TEST_F(Opening, OpeningAConnectedUnitFirstClosesItsFile) {
  std::string a = name("a.lis"), b = name("b.lis");
  Outcome r = drive({"optout", "2", "a.lis", "writeline", "2", "hello", "optout", "2", "b.lis", "writeline", "2",
                 "bye", "optinp", "2", "a.lis", "readline", "2"});
  EXPECT_EQ(scratch::read_text(a), "hello\r\n");
  EXPECT_EQ(scratch::read_text(b), "bye\r\n");
  EXPECT_EQ(r.out, flag(0) + flag(0) + flag(0) + "=[hello" + std::string(35, ' ') + "]\r\n");
}

}  // namespace
