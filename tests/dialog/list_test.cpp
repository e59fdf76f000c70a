// Free-format lists: the written form of each kind of item, and list reads
// with separators, null values, repeat counts, slashes and quoted texts.

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <functional>
#include <limits>
#include <string>

#include "scanlib/dialog/textio.h"
#include "support/scratch.h"

namespace {

using namespace scanlib;

std::string listed(const std::function<void()>& statements) {
  static int serial = 0;
  std::string path = scratch::shared().fresh("list" + std::to_string(++serial) + ".txt");
  EXPECT_EQ(open_unit(7, path, FileKind::Text, true), 0);
  statements();
  close_unit(7);
  return scratch::read_text(path);
}

TEST(ListWrite, NumbersTakeABlankAndASignColumn) {
  struct Row {
    std::function<void()> write;
    const char* expected;
  };
  const float finf = std::numeric_limits<float>::infinity();
  const double dnan = std::numeric_limits<double>::quiet_NaN();
  for (const Row& r : std::initializer_list<Row>{
           {[] { write_list(7, " NUMBER OF POINTS READ=", 12); }, "  NUMBER OF POINTS READ=  12\r\n"},
           {[] { write_list(7); }, " \r\n"},
           {[] { write_list(7, -3, std::int16_t{7}); }, "  -3  7\r\n"},
           {[] { write_list(7, 0.1f, 1000000.0f, 0.0f); }, "   0.100000  1.000000E+06  0.000000\r\n"},
           {[] { write_list(7, 0.5f, 1.5f, 123456.0f); }, "   0.500000  1.50000  123456.\r\n"},
           {[] { write_list(7, 1.0e-5f, 12345678.0f, -2.5f); }, "   1.000000E-05  1.234568E+07 -2.50000\r\n"},
           {[] { write_list(7, 999999.7f); }, "   9.999997E+05\r\n"},  // rounds to 7 digits
           {[] { write_list(7, 0.05f); }, "   5.000000E-02\r\n"},
           {[] { write_list(7, 1.0e-5, 0.1); }, "   1.000000000000000E-005  0.100000000000000\r\n"},
           {[] { write_list(7, -1.0e300); }, "  -1.000000000000000E+300\r\n"},
           {[] { write_list(7, 123456789012345.0); }, "   123456789012345.\r\n"},
           {[finf, dnan] { write_list(7, finf, -dnan); }, "   INF -NaN\r\n"},
           {[] { write_list(7, "A", "B", 1, "x"); }, " AB  1 x\r\n"},
       }) {
    EXPECT_EQ(listed(r.write), r.expected);
  }
}

TEST(ListRead, SeparatorsNullsRepeatsAndSlash) {
  std::int32_t a = -1, b = -1, c = -1;
  ASSERT_EQ(read_list("3,,4", a, b, c), 0);
  EXPECT_EQ(a, 3);
  EXPECT_EQ(b, -1);  // a null value leaves the item alone
  EXPECT_EQ(c, 4);

  a = b = -1;
  ASSERT_EQ(read_list("2*7", a, b), 0);
  EXPECT_EQ(a, 7);
  EXPECT_EQ(b, 7);

  a = b = -1;
  ASSERT_EQ(read_list("5 /", a, b), 0);
  EXPECT_EQ(a, 5);
  EXPECT_EQ(b, -1);

  a = b = c = -1;
  ASSERT_EQ(read_list(" , 5 ,\t6", a, b, c), 0);
  EXPECT_EQ(a, -1);
  EXPECT_EQ(b, 5);
  EXPECT_EQ(c, 6);

  a = b = c = -1;
  ASSERT_EQ(read_list("2*,9", a, b, c), 0);
  EXPECT_EQ(a, -1);
  EXPECT_EQ(b, -1);
  EXPECT_EQ(c, 9);

  a = b = -1;
  ASSERT_EQ(read_list("8/9", a, b), 0);
  EXPECT_EQ(a, 8);
  EXPECT_EQ(b, -1);
}

TEST(ListRead, NumbersFollowTheFieldRules) {
  double x = 0;
  float f = 0;
  std::int32_t i = -1;
  ASSERT_EQ(read_list("15 2.5e1", x, f), 0);
  EXPECT_EQ(x, 15.0);
  EXPECT_EQ(f, 25.0f);
  EXPECT_EQ(read_list("1.5", i), IOS_BAD_NUMBER);
  EXPECT_EQ(i, -1);
  EXPECT_EQ(read_list("none", x), IOS_BAD_NUMBER);
  ASSERT_EQ(read_list("-Inf", x), 0);
  EXPECT_EQ(x, -std::numeric_limits<double>::infinity());
}

// A whole number that its item cannot hold fails the read, as a letter
// would; so does a repeat count beyond what the read takes. Nothing is cut
// to fit.
TEST(ListRead, WholeNumbersBeyondTheirItemAreRefused) {
  struct Row {
    const char* line;
    char kind;            // two items: 'i' four-byte, 'h' two-byte
    int status;
    std::int32_t a, b;    // after the read; -1 where the item keeps its value
  };
  for (const Row& r : std::initializer_list<Row>{
           {"2147483647 -2147483648", 'i', 0, 2147483647, -2147483647 - 1},
           {"1 2147483648", 'i', IOS_INT_RANGE, 1, -1},
           {"-2147483649 1", 'i', IOS_INT_RANGE, -1, -1},
           {"4294967298 1", 'i', IOS_INT_RANGE, -1, -1},
           {"1,99999999999999999999999999", 'i', IOS_INT_RANGE, 1, -1},
           {"0000000000000000000000000000012 +00000000005", 'i', 0, 12, 5},
           {"32767 -32768", 'h', 0, 32767, -32768},
           {"1 32768", 'h', IOS_INT_RANGE, 1, -1},
           {"-32769 1", 'h', IOS_INT_RANGE, -1, -1},
           {"65537 1", 'h', IOS_INT_RANGE, -1, -1},
           // Repeat counts.
           {"00000000002*7", 'i', 0, 7, 7},
           {"1000000000*7", 'i', 0, 7, 7},
           {"1000000001*7", 'i', IOS_INT_RANGE, -1, -1},
           {"4294967298*7", 'i', IOS_INT_RANGE, -1, -1},
           {"0*7", 'i', IOS_BAD_NUMBER, -1, -1},
           {"2*2147483648", 'i', IOS_INT_RANGE, -1, -1},
           {"2*32768", 'h', IOS_INT_RANGE, -1, -1},
       }) {
    SCOPED_TRACE(r.line);
    std::int32_t a = -1, b = -1;
    std::int16_t ha = -1, hb = -1;
    const int ios = r.kind == 'i' ? read_list(r.line, a, b) : read_list(r.line, ha, hb);
    EXPECT_EQ(ios, r.status);
    EXPECT_EQ(r.kind == 'i' ? a : ha, r.a);
    EXPECT_EQ(r.kind == 'i' ? b : hb, r.b);
  }
}

TEST(ListRead, Texts) {
  char a[6], b[6], c[3];
  ASSERT_EQ(read_list("'it''s', \"a b\" long", std::span<char>(a), std::span<char>(b), std::span<char>(c)), 0);
  EXPECT_EQ(std::string(a, 6), "it's  ");
  EXPECT_EQ(std::string(b, 6), "a b   ");
  EXPECT_EQ(std::string(c, 3), "lon");
  ASSERT_EQ(read_list("abc,def/", std::span<char>(a), std::span<char>(b)), 0);
  EXPECT_EQ(std::string(a, 6), "abc   ");
  EXPECT_EQ(std::string(b, 6), "def   ");
}

// A quoted text is a text: given to a number item it fails, whether it
// stands once or is repeated from a text item in front.
TEST(ListRead, AQuotedTextIsNoNumber) {
  struct Row {
    const char* line;
    char kind;    // the second item: 'i' integer, 'f' single real, 'd' double real
    int status;
    double value; // of the second item; -1 when it keeps its value
  };
  for (const Row& r : std::initializer_list<Row>{
           {"2*'12'", 'i', IOS_BAD_NUMBER, -1},
           {"2*''", 'd', IOS_BAD_NUMBER, -1},
           {"2*'1 5'", 'f', IOS_BAD_NUMBER, -1},
           {"2*\"7\"", 'd', IOS_BAD_NUMBER, -1},
           {"'12' '12'", 'i', IOS_BAD_NUMBER, -1},
           {"'12','1.5'", 'd', IOS_BAD_NUMBER, -1},
           // Without quotes a repeated value suits both items.
           {"2*12", 'i', 0, 12},
           {"2*12", 'd', 0, 12},
           {"'12' 12", 'i', 0, 12},
       }) {
    SCOPED_TRACE(r.line);
    char text[4];
    std::int32_t i = -1;
    float f = -1;
    double d = -1;
    const int ios = r.kind == 'i'   ? read_list(r.line, std::span<char>(text), i)
                    : r.kind == 'f' ? read_list(r.line, std::span<char>(text), f)
                                    : read_list(r.line, std::span<char>(text), d);
    EXPECT_EQ(ios, r.status);
    EXPECT_EQ(r.kind == 'i' ? i : r.kind == 'f' ? f : d, r.value);
  }
  // The text item itself takes the quoted text.
  char a[4], b[4];
  ASSERT_EQ(read_list("2*'1 5'", std::span<char>(a), std::span<char>(b)), 0);
  EXPECT_EQ(std::string(b, 4), "1 5 ");
}

// A text variable or a text item without storage reads as empty.
TEST(ListRead, EmptyTextVariablesAndItems) {
  std::int32_t a = -1;
  EXPECT_EQ(read_list(std::string_view(), a), IOS_EOF);
  std::array<char, 0> none;
  ASSERT_EQ(read_list("abc 5", none, a), 0);
  EXPECT_EQ(a, 5);
}

TEST(ListRead, EndOfTheListBeforeEveryItemHasAValue) {
  std::int32_t a = -1, b = -1;
  EXPECT_EQ(read_list("1", a, b), IOS_EOF);
  EXPECT_EQ(a, 1);
  EXPECT_EQ(b, -1);
}

class ListFile : public testing::Test {
 protected:
  std::string path = scratch::shared().fresh("listread.txt");
  void open_with(const std::string& bytes) {
    scratch::write_text(path, bytes);
    ASSERT_EQ(open_unit(9, path, FileKind::Text, false), 0);
  }
  void TearDown() override { close_unit(9); }
};

TEST_F(ListFile, ValuesComeFromAsManyLinesAsNeeded) {
  open_with("3\n\n   \n4 5\r\n6\n");
  std::int32_t a = 0, b = 0;
  ASSERT_EQ(read_list_status(9, a, b), 0);
  EXPECT_EQ(a, 3);
  EXPECT_EQ(b, 4);
  // The rest of the line after the last item is skipped.
  ASSERT_EQ(read_list_status(9, a), 0);
  EXPECT_EQ(a, 6);
  EXPECT_EQ(read_list_status(9, a), IOS_EOF);
}

// The end of a line separates values like a blank: a comma that follows on a
// later line belongs to that separator, and only a second comma (or one at
// the start of the list) is a null value.
TEST_F(ListFile, ACommaOnALaterLineAfterAValueIsItsSeparator) {
  struct Row {
    const char* file;
    int items;             // 2 or 3 integers, each -1 before the read
    int status;
    std::int32_t a, b, c;  // after the read
  };
  for (const Row& r : std::initializer_list<Row>{
           {"3\n,4\n", 2, 0, 3, 4, -1},
           {"3\n\n  ,  4 5\n", 3, 0, 3, 4, 5},
           {" ,-51\n\n ,\n", 3, IOS_EOF, -1, -51, -1},
           {"3,\n,4\n", 3, 0, 3, -1, 4},
           {"3\n,\n,4\n", 3, 0, 3, -1, 4},
           {"1\n,,2\n", 3, 0, 1, -1, 2},
           {"1 2\n,3\n", 3, 0, 1, 2, 3},
           {",\n5 6\n", 3, 0, -1, 5, 6},
           {"2*\n,9\n", 3, 0, -1, -1, 9},
           {"7\n/\n", 3, 0, 7, -1, -1},
       }) {
    SCOPED_TRACE(r.file);
    open_with(r.file);
    std::int32_t a = -1, b = -1, c = -1;
    EXPECT_EQ(r.items == 2 ? read_list_status(9, a, b) : read_list_status(9, a, b, c), r.status);
    EXPECT_EQ(a, r.a);
    EXPECT_EQ(b, r.b);
    EXPECT_EQ(c, r.c);
    close_unit(9);
  }
}

TEST_F(ListFile, AFailedReadDropsTheRestOfItsLine) {
  open_with("1 x 2\n5\n");
  std::int32_t a = 0, b = 0, c = 0;
  EXPECT_EQ(read_list_status(9, a, b, c), IOS_BAD_NUMBER);
  ASSERT_EQ(read_list_status(9, a), 0);
  EXPECT_EQ(a, 5);
}

TEST_F(ListFile, ValuesBeyondTheKeptColumnsOfAHugeLineAreNotGuessed) {
  open_with(std::string(70000, ' ') + "1 2\n");
  std::int32_t a = 0;
  EXPECT_NE(read_list_status(9, a), 0);
  EXPECT_EQ(a, 0);
}

}  // namespace
