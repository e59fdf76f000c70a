// Input lines longer than the 65,536 columns the text runtime keeps of a
// line: what a read still finds in the kept columns, the status of a read
// that would need the columns beyond, and the line after such a line.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "scanlib/dialog/textio.h"
#include "support/scratch.h"

namespace {

using namespace scanlib;

constexpr std::size_t KEPT = 65536;   // columns kept of an input line

class LongLine : public testing::Test {
 protected:
  std::string path = scratch::shared().fresh("longline.txt");
  void open_with(const std::string& bytes) {
    scratch::write_text(path, bytes);
    ASSERT_EQ(open_unit(8, path, FileKind::Text, false), 0);
  }
  void TearDown() override { close_unit(8); }
  // The line after the one under test must still read as "7".
  void next_line_is_seven() {
    std::int32_t k = 0;
    ASSERT_EQ(read_fmt_status(8, "I1", {k}), 0);
    EXPECT_EQ(k, 7);
  }
};

// Column counts: BLANKS blanks, then DIGITS, then FILL 'x' characters.
std::string line_of(std::size_t blanks, const std::string& digits, std::size_t fill) {
  return std::string(blanks, ' ') + digits + std::string(fill, 'x') + "\n7\n";
}

TEST_F(LongLine, FormattedFieldsInsideAndAcrossTheKeptColumns) {
  struct Row {
    const char* what;
    std::string line;
    std::string layout;
    int status;
    std::int32_t value;   // after the read (-1: untouched)
  };
  const Row rows[] = {
      {.what = "field ending at the last kept column of a longer line",
       .line = line_of(KEPT - 6, "123456", 5000), .layout = "65530X,I6", .status = 0, .value = 123456},
      {.what = "field running past the kept columns",
       .line = line_of(KEPT - 3, "123456", 5000), .layout = "65533X,I6", .status = IOS_LINE_TOO_LONG,
       .value = -1},
      {.what = "field wholly beyond the kept columns",
       .line = line_of(KEPT + 10, "5", 0), .layout = "65546X,I1", .status = IOS_LINE_TOO_LONG,
       .value = -1},
      {.what = "a line of exactly the kept columns is whole: past its end are blanks",
       .line = line_of(KEPT - 6, "123456", 0), .layout = "65536X,I3", .status = 0, .value = 0},
      {.what = "tabs expanding past the kept columns",
       .line = std::string(KEPT / 8 + 2, '\t') + "9\n7\n", .layout = "65530X,I8",
       .status = IOS_LINE_TOO_LONG, .value = -1},
      {.what = "a line longer than the unit's buffer",
       .line = line_of(0, "42", 300000), .layout = "I2", .status = 0, .value = 42},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.what);
    open_with(r.line);
    std::int32_t v = -1;
    EXPECT_EQ(read_fmt_status(8, r.layout, {v}), r.status);
    EXPECT_EQ(v, r.value);
    next_line_is_seven();
    close_unit(8);
  }
}

TEST_F(LongLine, FreeFormatValuesInsideAndAcrossTheKeptColumns) {
  struct Row {
    const char* what;
    std::string line;
    int status;
    std::int32_t a, b;   // after the read (-1: untouched)
  };
  const Row rows[] = {
      {.what = "both values in the kept columns", .line = "1 2" + std::string(70000, ' ') + "3\n7\n",
       .status = 0, .a = 1, .b = 2},
      {.what = "the second value needs the lost columns",
       .line = "1" + std::string(70000, ' ') + "2\n7\n", .status = IOS_LINE_TOO_LONG, .a = 1, .b = -1},
      {.what = "a value cut by the end of the kept columns",
       .line = std::string(KEPT - 2, ' ') + "12345 6\n7\n", .status = IOS_LINE_TOO_LONG, .a = -1, .b = -1},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.what);
    open_with(r.line);
    std::int32_t a = -1, b = -1;
    EXPECT_EQ(read_list_status(8, {a, b}), r.status);
    EXPECT_EQ(a, r.a);
    EXPECT_EQ(b, r.b);
    next_line_is_seven();
    close_unit(8);
  }
}

using LongLineDeathTest = LongLine;

TEST_F(LongLineDeathTest, AnUnhandledReadPastTheKeptColumnsEndsTheProcess) {
  open_with(line_of(KEPT - 3, "123456", 10));
  std::int32_t v = 0;
  EXPECT_EXIT(read_fmt(8, "65533X,I6", {v}), testing::ExitedWithCode(255), "\\? Input line too long");
}

}  // namespace
