// Formatted write statements as a whole: lines, "$", X, "/", literals, the
// scale factor, groups and the start again of a layout when values remain.

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <string>

#include "scanlib/dialog/textio.h"
#include "support/scratch.h"

namespace {

using namespace scanlib;

// The bytes that STATEMENTS leave in a new text file on unit 7.
std::string written(const std::function<void()>& statements) {
  static int serial = 0;
  std::string path = scratch::shared().fresh("stmt" + std::to_string(++serial) + ".txt");
  EXPECT_EQ(open_unit(7, path, FileKind::Text, true), 0);
  statements();
  close_unit(7);
  return scratch::read_text(path);
}

TEST(Statements, LinesEndWithCarriageReturnAndLineFeed) {
  EXPECT_EQ(written([] { write_fmt(7, "1X,A,A", "#", "TEXT"); }), " #TEXT\r\n");
  EXPECT_EQ(written([] { write_fmt(7, "A", ""); }), "\r\n");
}

TEST(Statements, DollarKeepsTheLineOpenForTheNextStatement) {
  EXPECT_EQ(written([] {
              write_fmt(7, "1X,A,A,$", "#", "NAME? ");
              write_fmt(7, "A", "next");
              write_list(7, 1);
            }),
            " #NAME? next\r\n   1\r\n");
}

TEST(Statements, ColumnsPassedByXBecomeBlanksOnlyWhenSomethingFollows) {
  EXPECT_EQ(written([] { write_fmt(7, "A,3X", "a"); }), "a\r\n");
  EXPECT_EQ(written([] { write_fmt(7, "A,3X,A,2X", "a", "b"); }), "a   b\r\n");
  EXPECT_EQ(written([] { write_fmt(7, "2X,\"x\",1X"); }), "  x\r\n");
}

TEST(Statements, SlashEndsALine) {
  EXPECT_EQ(written([] { write_fmt(7, "/,A,/", "x"); }), "\r\nx\r\n\r\n");
  // The page heading layout: "/" closes the line and adds one empty line.
  EXPECT_EQ(written([] { write_fmt(7, "(6X,\"PAGE \",I3.3,5X,A,/)", 7, "T"); }),
            "      PAGE 007     T\r\n\r\n");
}

TEST(Statements, LiteralsStandAsWritten) {
  EXPECT_EQ(written([] { write_fmt(7, "\"a\"\"b\",'c''d',\" \""); }), "a\"bc'd \r\n");
}

// When the values run out the layout goes on only to its next data item.
TEST(Statements, ExhaustedListStopsAtTheNextDataItem) {
  EXPECT_EQ(written([] { write_fmt(7, "A,\" x \",I5,\" y\"", "a"); }), "a x \r\n");
  EXPECT_EQ(written([] { write_fmt(7, "I2,\"/\",I2,\" end\"", 1, 2); }), " 1/ 2 end\r\n");
}

TEST(Statements, ScaleFactorHoldsForTheRestOfTheStatementOnly) {
  EXPECT_EQ(written([] {
              write_fmt(7, "1P,E11.4,0P,E11.4", 1234.5, 1234.5);
              write_fmt(7, "E11.4", 1234.5);
            }),
            " 1.2345E+03 0.1235E+04\r\n 0.1235E+04\r\n");
  EXPECT_EQ(written([] { write_fmt(7, "1PE11.4", -5.0f); }), "-5.0000E+00\r\n");
}

// The last group of the layout takes the remaining values, with its full
// repeat count, on a new line each time; the items in front appear once.
TEST(Statements, LayoutStartsAgainAtItsLastGroup) {
  std::string got = written([] {
    write_fmt(7, "\"H\",6(2X,A,\":\",I2)",
              "a", 1, "b", 2, "c", 3, "d", 4, "e", 5, "f", 6, "g", 7, "h", 8, "i", 9, "j", 10,
               "k", 11, "l", 12, "m", 13, "n", 14);
  });
  EXPECT_EQ(got,
            "H  a: 1  b: 2  c: 3  d: 4  e: 5  f: 6\r\n"
            "  g: 7  h: 8  i: 9  j:10  k:11  l:12\r\n"
            "  m:13  n:14\r\n");
  // Without a group the whole layout starts again; a repeated item is no group.
  EXPECT_EQ(written([] { write_fmt(7, "\">\",2I2", 1, 2, 3, 4, 5); }), "> 1 2\r\n> 3 4\r\n> 5\r\n");
  // The wavelist row layout: groups nested in the outer parentheses.
  EXPECT_EQ(written([] { write_fmt(7, "(4X,2(2X,0P,F9.3,1X,1P,E11.4))", 1.5f, 2.0f, 3.25f, -4.0f, 5.0f, 6.0f); }),
            "          1.500  2.0000E+00      3.250 -4.0000E+00\r\n"
            "      5.000  6.0000E+00\r\n");
}

// Only the layout's own outer parentheses, without a count, are no group: a
// count of 1 written in front makes them the group the layout starts again
// at. Each row is written with the layout checked as the code compiles and
// with the same layout checked as the statement runs.
TEST(Statements, AGroupOfCountOneAroundTheWholeLayoutIsAGroup) {
  struct Row {
    std::function<void()> compiled, composed;
    const char* expected;
  };
  for (const Row& r : std::initializer_list<Row>{
           {[] { write_fmt(7, "1(I2,2(I3))", 1, 2, 3, 4, 5); },
            [] { write_fmt(7, runtime_layout{"1(I2,2(I3))"}, 1, 2, 3, 4, 5); },
            " 1  2  3\r\n 4  5\r\n"},
           {[] { write_fmt(7, "(I2,2(I3))", 1, 2, 3, 4, 5); },
            [] { write_fmt(7, runtime_layout{"(I2,2(I3))"}, 1, 2, 3, 4, 5); },
            " 1  2  3\r\n  4  5\r\n"},
           {[] { write_fmt(7, "1(F5.1,2(I3))", 1.5, 2, 3, 1.5, 2); },
            [] { write_fmt(7, runtime_layout{"1(F5.1,2(I3))"}, 1.5, 2, 3, 1.5, 2); },
            "  1.5  2  3\r\n  1.5  2\r\n"},
           {[] { write_fmt(7, "(A),(I2)", "x", 1, 2); },
            [] { write_fmt(7, runtime_layout{"(A),(I2)"}, "x", 1, 2); },
            "x 1\r\n 2\r\n"},
       }) {
    EXPECT_EQ(written(r.compiled), r.expected);
    EXPECT_EQ(written(r.composed), r.expected);
  }
}

TEST(StatementsDeathTest, OuterParenthesesWithoutACountAreNoGroup) {
  // The layout starts again at the inner group, where the real meets an I item.
  EXPECT_EXIT(written([] { write_fmt(7, runtime_layout{"(F5.1,2(I3))"}, 1.5, 2, 3, 1.5, 2); }),
              testing::ExitedWithCode(255), "Layout");
}

// A layout of N items: an I2 and N - 1 literals.
std::string items(int n) {
  std::string s = "I2";
  for (int k = 1; k < n; ++k) s += ",\".\"";
  return s;
}

// At most 24 items: the parentheses around the whole layout are no group and
// take no place; with a count in front they are a group, and count.
TEST(Statements, TheOuterParenthesesDoNotCountTowardTheItems) {
  for (const std::string& layout : {items(23), "(" + items(23) + ")", "(" + items(24) + ")",
                                    "1(" + items(22) + ")"}) {
    SCOPED_TRACE(layout);
    std::array<char, 40> text{};
    write_fmt(std::span<char>(text), runtime_layout{layout}, 7);
    EXPECT_EQ(std::string(text.data(), 4), " 7..");
  }
}

TEST(StatementsDeathTest, ALayoutOfMoreThan24ItemsIsRefused) {
  for (const std::string& layout : {items(25), "(" + items(25) + ")", "1(" + items(23) + ")"}) {
    SCOPED_TRACE(layout);
    std::array<char, 40> text{};
    EXPECT_EXIT(write_fmt(std::span<char>(text), runtime_layout{layout}, 7), testing::ExitedWithCode(255),
                "too many items");
  }
}

TEST(Statements, TextVariableIsAOneLineFile) {
  char text[8];
  write_fmt(std::span<char>(text), "I2.2,\"/\",I2.2", 3, 27);
  EXPECT_EQ(std::string(text, 8), "03/27   ");
}

// An empty text variable (no storage at all) takes a statement that writes
// nothing.
TEST(Statements, AnEmptyTextVariableTakesNothingWritten) {
  std::array<char, 0> none;
  write_fmt(none, "A", "");
  write_fmt(none, "A,3X", "");
  write_fmt(none, "I2,$");
  write_fmt(std::span<char>(), "1X");
  EXPECT_TRUE(none.empty());
}

TEST(StatementsDeathTest, WritingPastTheEndOfATextVariableFails) {
  char text[4];
  EXPECT_EXIT(write_fmt(std::span<char>(text), "I5", 1), testing::ExitedWithCode(255),
              "\\? Write past the end of a text variable");
  EXPECT_EXIT(write_fmt(std::span<char>(text), "A,/,A", "a", "b"), testing::ExitedWithCode(255), "");
  std::array<char, 0> none;
  EXPECT_EXIT(write_fmt(none, "A", "x"), testing::ExitedWithCode(255), "\\? Write past the end of a text variable");
  EXPECT_EXIT(write_fmt(none, "I1", 0), testing::ExitedWithCode(255), "\\? Write past the end of a text variable");
  EXPECT_EXIT(write_fmt(std::span<char>(), "\"x\""), testing::ExitedWithCode(255),
              "\\? Write past the end of a text variable");
}

// A layout in the code that cannot take its values does not compile (the
// layout_compile_fault tests); one composed at run time is checked when its
// statement runs.
TEST(StatementsDeathTest, ALayoutThatCannotTakeTheValuesFails) {
  char text[20];
  EXPECT_EXIT(write_fmt(std::span<char>(text), runtime_layout{"I5"}, 1.5), testing::ExitedWithCode(255), "Layout");
  EXPECT_EXIT(write_fmt(std::span<char>(text), runtime_layout{"\"x\""}, 1), testing::ExitedWithCode(255), "Layout");
  EXPECT_EXIT(write_fmt(std::span<char>(text), runtime_layout{"F9"}, 1.5), testing::ExitedWithCode(255), "Layout");
  std::int32_t i = 0;
  EXPECT_EXIT(read_fmt("12", runtime_layout{"F5.0"}, i), testing::ExitedWithCode(255), "Layout");
}

}  // namespace
