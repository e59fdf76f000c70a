// Formatted read: numeric and text fields, and lines from a text file
// (carriage returns dropped, tabs expanded, a last line without its end).

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstring>
#include <limits>
#include <string>

#include "scanlib/dialog/textio.h"
#include "support/scratch.h"

namespace {

using namespace scanlib;

struct NumberRow {
  const char* layout;
  const char* field;
  char kind;        // 'i' four-byte, 'h' two-byte, 'f' single, 'd' double
  int status;
  double value;     // expected when the status is 0
};

constexpr double kUntouched = -777.0;

void check(const NumberRow& r) {
  SCOPED_TRACE(std::string(r.layout) + " of [" + r.field + "]");
  double got = 0;
  int ios = 0;
  switch (r.kind) {
    case 'i': {
      std::int32_t v = -777;
      ios = read_fmt(r.field, runtime_layout{r.layout}, v);
      got = v;
      break;
    }
    case 'h': {
      std::int16_t v = -777;
      ios = read_fmt(r.field, runtime_layout{r.layout}, v);
      got = v;
      break;
    }
    case 'f': {
      float v = -777.0f;
      ios = read_fmt(r.field, runtime_layout{r.layout}, v);
      got = v;
      break;
    }
    default: {
      double v = -777.0;
      ios = read_fmt(r.field, runtime_layout{r.layout}, v);
      got = v;
    }
  }
  EXPECT_EQ(ios, r.status);
  double want = r.status == 0 ? r.value : kUntouched;
  if (std::isnan(want)) {
    EXPECT_TRUE(std::isnan(got));
  } else if (r.kind == 'f') {
    EXPECT_EQ(static_cast<float>(got), static_cast<float>(want));
  } else {
    EXPECT_EQ(got, want);
  }
}

const double inf = std::numeric_limits<double>::infinity();
const double nan = std::numeric_limits<double>::quiet_NaN();

TEST(ReadFields, Integers) {
  for (const NumberRow& r : std::initializer_list<NumberRow>{
           {"BN,I12", "1 2", 'i', 0, 12},
           {"BN,I12", "+5", 'i', 0, 5},
           {"BN,I12", "    ", 'i', 0, 0},
           {"BN,I12", "", 'i', 0, 0},
           {"BN,I12", " - 7", 'i', 0, -7},
           {"BN,I12", "1.5", 'i', IOS_BAD_NUMBER, 0},
           {"BN,I12", "5-", 'i', IOS_BAD_NUMBER, 0},
           {"BN,I12", "-", 'i', IOS_BAD_NUMBER, 0},
           {"BN,I12", "INF", 'i', IOS_BAD_NUMBER, 0},
           {"BN,I12", "1E3", 'i', IOS_BAD_NUMBER, 0},
           {"I3", "12345", 'i', 0, 123},   // only the field's width is read
           // A value the item cannot hold fails the read, never cut to its
           // bytes: one past each limit and far beyond; the limits read as
           // they stand.
           {"I12", "2147483647", 'i', 0, 2147483647},
           {"I12", "-2147483648", 'i', 0, -2147483648.0},
           {"I12", "2147483648", 'i', IOS_INT_RANGE, 0},
           {"I12", "-2147483649", 'i', IOS_INT_RANGE, 0},
           {"I12", "4294967297", 'i', IOS_INT_RANGE, 0},
           {"BN,I64", "99999999999999999999999999999999999999", 'i', IOS_INT_RANGE, 0},
           {"I12", "32767", 'h', 0, 32767},
           {"I12", "-32768", 'h', 0, -32768},
           {"I12", "32768", 'h', IOS_INT_RANGE, 0},
           {"I12", "-32769", 'h', IOS_INT_RANGE, 0},
           {"I12", "65537", 'h', IOS_INT_RANGE, 0},
           {"I12", "2147483647", 'h', IOS_INT_RANGE, 0},
           // A character that cannot stand in a number is that fault, also
           // after digits beyond the range.
           {"BN,I64", "99999999999X", 'i', IOS_BAD_NUMBER, 0},
           // Leading zeros, however many, and blanks among them count for nothing.
           {"BN,I64", "0000000000012", 'i', 0, 12},
           {"BN,I64", "-0000 0000 0000 0000 0000 0000 0000 0000 0000 0000 2147483648", 'i', 0, -2147483648.0},
           {"BN,I64", "000000000000000000000000000000000000000000000000000000032767", 'h', 0, 32767},
       }) {
    check(r);
  }
}

TEST(ReadFields, Reals) {
  for (const NumberRow& r : std::initializer_list<NumberRow>{
           {"BN,F25.0", "2E3", 'd', 0, 2000},
           {"BN,F25.0", "1.5", 'd', 0, 1.5},
           {"BN,F25.0", "1 . 5", 'd', 0, 1.5},
           {"BN,F25.0", "-.5", 'd', 0, -0.5},
           {"BN,F25.0", "1.5D2", 'd', 0, 150},
           {"BN,F25.0", "1.5d-2", 'd', 0, 0.015},
           {"BN,F25.0", "1.5+3", 'd', 0, 1500},   // a sign alone starts the exponent
           {"BN,F25.0", "1.5-3", 'd', 0, 0.0015},
           {"BN,F25.0", "15", 'f', 0, 15},
           {"BN,F25.0", "0.1", 'f', 0, 0.1},
           {"BN,F25.0", "", 'd', 0, 0},
           {"F10.2", "12345", 'd', 0, 123.45},     // no point: the last d digits are decimals
           {"F10.2", "1.5", 'd', 0, 1.5},
           {"F10.2", "123E1", 'd', 0, 12.3},
           {"BN,F25.0", "1E400", 'd', 0, inf},
           {"BN,F25.0", "1E-400", 'd', 0, 0},
           {"BN,F25.0", "1..5", 'd', IOS_BAD_NUMBER, 0},
           {"BN,F25.0", "1E", 'd', IOS_BAD_NUMBER, 0},
           {"BN,F25.0", "E5", 'd', IOS_BAD_NUMBER, 0},
           {"BN,F25.0", ".", 'd', IOS_BAD_NUMBER, 0},
           {"BN,F25.0", "1.5X", 'd', IOS_BAD_NUMBER, 0},
       }) {
    check(r);
  }
}

// The digits of 5^1076, a value halfway between the two smallest multiples
// of the least double (2.5 times 2^-1074 is 5^1076 times 10^-1075).
std::string tie_digits() {
  std::string d = "1";  // least significant digit first
  for (int k = 0; k < 1076; ++k) {
    int carry = 0;
    for (char& c : d) {
      const int v = (c - '0') * 5 + carry;
      c = static_cast<char>('0' + v % 10);
      carry = v / 10;
    }
    for (; carry != 0; carry /= 10) d += static_cast<char>('0' + carry % 10);
  }
  return std::string(d.rbegin(), d.rend());
}

// A field rounds on all its digits, however many, in every form it may take.
// Just above the tie (a 1 in the 810th significant digit) the value rounds
// up to 3 times 2^-1074; at the tie itself, all further digits zero, to the
// even 2 times 2^-1074.
TEST(ReadFields, LongFieldsRoundOnAllTheirDigits) {
  const std::string tie = tie_digits();
  ASSERT_LT(tie.size(), 800u);
  const std::string zeros(809 - tie.size(), '0');
  const std::string above = tie + zeros + "1";
  const std::string at = tie + zeros + "0";
  const std::string exponent = std::to_string(-1075 - static_cast<long>(above.size() - tie.size()));
  const double least = std::numeric_limits<double>::denorm_min();
  struct Row {
    std::string field;
    double value;
  };
  for (const Row& r : std::initializer_list<Row>{
           {above + "E" + exponent, 3 * least},
           {above + "D" + exponent, 3 * least},
           {above + "d" + exponent, 3 * least},
           {above + exponent, 3 * least},                       // a sign alone for the exponent
           {above.substr(0, 400) + " " + above.substr(400) + "E" + exponent, 3 * least},
           {" " + above + " E" + exponent, 3 * least},
           {"0." + above + "D-" + std::to_string(1075 - tie.size()), 3 * least},
           {at + "E" + exponent, 2 * least},
           {at + "D" + exponent, 2 * least},
           {at.substr(0, 400) + " " + at.substr(400) + "E" + exponent, 2 * least},
       }) {
    SCOPED_TRACE(r.field.substr(0, 20) + "..." + r.field.substr(r.field.size() - 20));
    double v = 0;
    if (r.field.size() <= 1024) {
      ASSERT_EQ(read_fmt(r.field, "BN,F1024.0", v), 0);
      EXPECT_EQ(v, r.value);
    }
    v = 0;
    if (r.field.find(' ') == std::string::npos) {
      ASSERT_EQ(read_list(r.field, v), 0);
      EXPECT_EQ(v, r.value);
    }
  }
}

// Only the words INF, INFINITY and NAN read as such; other words that start
// with I or N are not numbers.
TEST(ReadFields, InfinityAndNaNWordsOnly) {
  for (const NumberRow& r : std::initializer_list<NumberRow>{
           {"BN,F25.0", "INF", 'd', 0, inf},
           {"BN,F25.0", "-inf", 'd', 0, -inf},
           {"BN,F25.0", "+Infinity", 'f', 0, inf},
           {"BN,F25.0", "NaN", 'd', 0, nan},
           {"BN,F25.0", "NONE", 'd', IOS_BAD_NUMBER, 0},
           {"BN,F25.0", "N", 'd', IOS_BAD_NUMBER, 0},
           {"BN,F25.0", "INFO", 'd', IOS_BAD_NUMBER, 0},
           {"BN,F25.0", "I", 'd', IOS_BAD_NUMBER, 0},
       }) {
    check(r);
  }
  double v = 0;
  ASSERT_EQ(read_fmt("-nan", "F5.0", v), 0);
  EXPECT_TRUE(std::isnan(v) && std::signbit(v));
}

TEST(ReadFields, CommaEndsANumericFieldEarly) {
  std::int32_t a = 0, b = 0;
  ASSERT_EQ(read_fmt("12,345", "I6,I3", a, b), 0);
  EXPECT_EQ(a, 12);
  EXPECT_EQ(b, 345);
  double x = 0, y = 0;
  ASSERT_EQ(read_fmt("1.5,2", "2F10.0", x, y), 0);
  EXPECT_EQ(x, 1.5);
  EXPECT_EQ(y, 2.0);
}

TEST(ReadFields, TextFields) {
  struct Row {
    const char* layout;
    const char* line;
    const char* expected;  // five characters
  };
  for (const Row& r : std::initializer_list<Row>{
           {"A", "abc", "abc  "},
           {"A", "abcdefg", "abcde"},
           {"A8", "abcdefgh", "defgh"},   // a wider field keeps its rightmost characters
           {"A3", "abcdef", "abc  "},
           {"2X,A", "abcdefg", "cdefg"},
       }) {
    char text[5];
    ASSERT_EQ(read_fmt(r.line, runtime_layout{r.layout}, std::span<char>(text)), 0);
    EXPECT_EQ(std::string(text, 5), r.expected) << r.layout << " of " << r.line;
  }
}

TEST(ReadFields, ATextVariableHoldsOneLine) {
  std::int32_t a = 0, b = 0;
  EXPECT_EQ(read_fmt("1", "I2,/,I2", a, b), IOS_EOF);
  // A text variable without storage is an empty line; a text item without
  // storage takes no columns.
  a = -1;
  ASSERT_EQ(read_fmt(std::string_view(), "I2", a), 0);
  EXPECT_EQ(a, 0);
  std::array<char, 0> none;
  ASSERT_EQ(read_fmt("12", "A,I2", none, a), 0);
  EXPECT_EQ(a, 12);
}

class ReadFile : public testing::Test {
 protected:
  std::string path = scratch::shared().fresh("read.txt");
  void open_with(const std::string& bytes) {
    scratch::write_text(path, bytes);
    ASSERT_EQ(open_unit(8, path, FileKind::Text, false), 0);
  }
  void TearDown() override { close_unit(8); }
  std::string line() {
    char text[16];
    EXPECT_EQ(read_fmt_status(8, "A", std::span<char>(text)), 0);
    return std::string(text, 16);
  }
};

TEST_F(ReadFile, CarriageReturnsDroppedTabsExpandedLastLineKept) {
  open_with("first\r\nsecond\tx\n\tz\r\nlast");
  EXPECT_EQ(line(), "first           ");
  EXPECT_EQ(line(), "second  x       ");
  EXPECT_EQ(line(), "        z       ");
  EXPECT_EQ(line(), "last            ");  // a last line without its end is a line
  char text[4];
  EXPECT_EQ(read_fmt_status(8, "A", std::span<char>(text)), IOS_EOF);
}

TEST_F(ReadFile, EachStatementStartsOnANewLine) {
  open_with("1 2\n3\n4\n5 6\n7\n8\n");
  std::int32_t a = 0, b = 0;
  ASSERT_EQ(read_fmt_status(8, "I2", a), 0);
  ASSERT_EQ(read_fmt_status(8, "I2", b), 0);
  EXPECT_EQ(a, 1);
  EXPECT_EQ(b, 3);
  ASSERT_EQ(read_fmt_status(8, "I2,/,I2", a, b), 0);  // "/" takes the next line
  EXPECT_EQ(a, 4);
  EXPECT_EQ(b, 5);
  ASSERT_EQ(read_fmt_status(8, "I2", a, b), 0);       // the layout again on a new line
  EXPECT_EQ(a, 7);
  EXPECT_EQ(b, 8);
  EXPECT_EQ(read_fmt_status(8, "I2", a), IOS_EOF);
}

TEST_F(ReadFile, AFailedReadDropsTheRestOfItsLine) {
  open_with("1 x 3\n4\n");
  std::int32_t a = 0, b = 0, c = 0;
  EXPECT_EQ(read_fmt_status(8, "3I2", a, b, c), IOS_BAD_NUMBER);
  EXPECT_EQ(a, 1);
  EXPECT_EQ(c, 0);
  ASSERT_EQ(read_fmt_status(8, "I2", a), 0);
  EXPECT_EQ(a, 4);
}

TEST_F(ReadFile, AVeryLongLineIsReadByItsFirstColumns) {
  open_with("abc" + std::string(200000, 'x') + "\nnext\n");
  EXPECT_EQ(line().substr(0, 4), "abcx");
  EXPECT_EQ(line(), "next            ");
}

using ReadFileDeathTest = ReadFile;

TEST_F(ReadFileDeathTest, UnhandledBadNumberEndsTheProcess) {
  open_with("x\n");
  std::int32_t a = 0;
  EXPECT_EXIT(read_fmt(8, "I2", a), testing::ExitedWithCode(255),
              "\\? Illegal character in numeric input");
}

TEST_F(ReadFileDeathTest, UnhandledEndOfFileEndsTheProcess) {
  open_with("1\n");
  std::int32_t a = 0;
  EXPECT_EXIT((read_fmt(8, "I2", a), read_fmt(8, "I2", a)), testing::ExitedWithCode(255),
              "\\? Attempt to read past end of file");
}

}  // namespace
