// timefilt_test.cpp - timefilt run as the operator runs it: a file of
// time-series records in, one line per lone record or mean record out.
//
// Record times are chosen so that day + hour/24 is exact in binary (hours
// in steps of 0.75, delta times of 45 or 60 minutes), so a difference equal
// to the delta time is really equal and mean hours come out whole. Expected
// lines are written field by field in the 108-column layout of the output.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <limits>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "console/console.h"
#include "support/runs.h"

namespace {

// The whole of standard output when all four questions are asked (input name, output name, filter,
// delta time), each prompt with a leading blank and no line end; rows that stop early expect a
// leading part of it.
const std::string PROMPTS =
    " INPUT FILENAME:  OUTPUT FILENAME:  Filter out negative values [Y/N] : "
    " Enter maxumum delta time (min) allowed : ";

// One output line from its ten fields as written: day (I6), hour (F11.7),
// value A and sigma A (G11.4), value B and sigma B (F9.4), three quantities
// (G11.4), integer quantity (I8); each field follows one blank.
std::string out(std::string_view day, std::string_view hour, std::string_view a, std::string_view sa,
                std::string_view b, std::string_view sb, std::string_view q1, std::string_view q2,
                std::string_view q3, std::string_view iq) {
  // The fields in output order, each already padded by the caller, so a row reads like the line it
  // expects.
  const std::array<std::string_view, 10> f{day, hour, a, sa, b, sb, q1, q2, q3, iq};
  // Widths of the ten fields; with one blank before each they add up to 10 + 98 = 108 columns.
  const std::array<std::size_t, 10> w{6, 11, 11, 11, 9, 9, 11, 11, 11, 8};
  std::string s;
  for (std::size_t i = 0; i < f.size(); ++i) {
    // A mistyped expected field fails here with its number, not as one long mismatch of whole
    // files; the line is still built, so the other checks go on.
    EXPECT_EQ(f[i].size(), w[i]) << "field " << i + 1 << " of a test line: [" << f[i] << "]";
    s += ' ';
    s += f[i];
  }
  return console::line(s);
}

// Joins record lines into one input file, each line followed by '\n'; an empty list gives an empty
// string, so no newline appears where there are no lines.
std::string text(std::initializer_list<std::string_view> lines) {
  std::string s;
  // Appends the line and then its newline, so the last record is ended as well.
  for (std::string_view l : lines) (s += l) += '\n';
  return s;
}

// Often used fields.
constexpr std::string_view D100 = "   100";
constexpr std::string_view D101 = "   101";
// G11.4 fields of small values: four significant digits, then four blanks where an exponent would
// stand.
constexpr std::string_view G1 = "  1.000    ";
constexpr std::string_view G2 = "  2.000    ";
constexpr std::string_view G3 = "  3.000    ";
constexpr std::string_view G10 = "  10.00    ";
constexpr std::string_view G20 = "  20.00    ";
// F9.4 fields: four decimals, right-justified in nine columns.
constexpr std::string_view F1 = "   1.0000";
constexpr std::string_view F2 = "   2.0000";

// One case of a table: the records and answers given, and what must be seen afterwards; the
// defaults describe a clean run that asks all four questions, writes out.txt and ends with status
// 0.
struct Row {
  std::string what;
  std::string input;                    // the record file in.txt
  std::vector<std::string> answers;     // name, name, filter, delta time
  std::string written;                  // out.txt afterwards
  bool created = true;                  // out.txt exists afterwards
  std::string console = PROMPTS;        // standard output
  // Exit status the run must end with; 255 marks the rows where the run stops on a fault.
  int status = 0;
  std::string report = {};              // the first line on standard error, when given
};

// Runs timefilt once for a row and checks everything it can touch: standard output and status, the
// first line of standard error, both files put there beforehand, and whether out.txt exists and
// what it holds.
void check(const Row& row) {
  SCOPED_TRACE(row.what);
  // Each row gets a Folder of its own, so an out.txt left by one row is not seen by the next.
  console::Folder dir;
  dir.put("in.txt", row.input);
  // exists.txt serves the row that names it as the output file; every row checks that it still
  // reads "keep me\n".
  dir.put("exists.txt", std::string_view("keep me\n"));

  // The answers reach the program as typed lines through runs::typed, in the order the prompts ask
  // for them.
  const console::Result r = dir.run("timefilt", runs::typed(row.answers));

  runs::expect_console(r, row.console, row.status);
  if (!row.report.empty()) {
    // Only the text up to the first "\r\n" is compared; when there is none, find gives npos and
    // the whole of standard error is compared.
    EXPECT_EQ(r.err.substr(0, r.err.find("\r\n")), row.report);
  }
  // The input file must come out byte for byte as it went in.
  EXPECT_EQ(dir.get("in.txt"), std::vector<std::uint8_t>(row.input.begin(), row.input.end()));
  // The lambda is called at once, turning the bytes of exists.txt into a string for same_bytes.
  EXPECT_TRUE(console::same_bytes("keep me\n", [&] {
    const std::vector<std::uint8_t> b = dir.get("exists.txt");
    return std::string(b.begin(), b.end());
  }()));
  // ASSERT rather than EXPECT, so a row whose out.txt is missing stops here instead of going on to
  // read a file that is not there.
  ASSERT_EQ(dir.exists("out.txt"), row.created);
  if (row.created) {
    const std::vector<std::uint8_t> b = dir.get("out.txt");
    EXPECT_TRUE(console::same_bytes(row.written, std::string(b.begin(), b.end())));
  }
}

// The four answers with fixed file names in.txt and out.txt, plus the filter letter and the delta
// time in minutes as typed.
std::vector<std::string> ask(std::string_view filter, std::string_view delta) {
  return {"in.txt", "out.txt", std::string(filter), std::string(delta)};
}

TEST(TimefiltConsole, Grouping) {
  // Seven records 45 minutes apart, then one a day later.
  const std::string seven = text({
      "100 12.00 1 1 1 1 1 0 0 1",
      "100 12.75 1 1 1 1 2 0 0 10",
      "100 13.50 1 1 1 1 3 0 0 100",
      "100 14.25 1 1 1 1 4 0 0 1000",
      "100 15.00 1 1 1 1 5 0 0 10000",
      "100 15.75 1 1 1 1 6 0 0 100000",
      "100 16.50 1 1 1 1 7 0 0 1000000",
      "101 16.50 1 1 1 1 8 0 0 7",
  });
  // G11.4 of a zero mean, which shows a leading zero and a fraction where G1 and G2 show whole
  // numbers.
  const std::string ZERO = " 0.0000    ";
  // Worked case from the first row: weights are 1/sigma^2, so values 10, 20, 20 with sigmas 1, 2,
  // 2 weigh 1, 0.25 and 0.25, giving mean (10+5+5)/1.5 = 13.33 and sigma 1/sqrt(1.5) = 0.8165; the
  // quantities are plain means 2, 20 and 200, and the integer one, (1+2+2)/3 = 1.67, is cut to 1.
  // In the seven-record row a mean is written for each five close records in turn: 11111/5 gives
  // 2222, and the last four at the gap give 1111000/4 = 277750.
  const Row rows[] = {
      {.what = "three close records, then a distant one: the mean of three (weighted values, plain "
               "quantities, truncated integer quantity), then the distant one as read",
       .input = text({"100 12.00 10 1 4 2 1 10 100 1", "100 12.75 20 2 4 2 2 20 200 2", "100 13.50 20 2 4 2 3 30 300 2", "101 0.0 5 0.5 3 0.25 7 8 9 7"}),
       .answers = ask("N", "45"),
       .written = out(D100, " 12.7500000", "  13.33    ", " 0.8165    ", "   4.0000", "   1.1547", G2, G20, "  200.0    ", "       1") + out(D101, "  0.0000000", "  5.000    ", " 0.5000    ", "   3.0000", "   0.2500", "  7.000    ", "  8.000    ", "  9.000    ", "       7")},
      {.what = "seven close records then a distant one: running means of 1-5, 2-6, 3-7, then 4-7 at "
               "the gap, then the last record as read",
       .input = seven, .answers = ask("N", "60"),
       .written = out(D100, " 13.5000000", G1, " 0.4472    ", F1, "   0.4472", G3, ZERO, ZERO, "    2222") + out(D100, " 14.2500000", G1, " 0.4472    ", F1, "   0.4472", "  4.000    ", ZERO, ZERO, "   22222") + out(D100, " 15.0000000", G1, " 0.4472    ", F1, "   0.4472", "  5.000    ", ZERO, ZERO, "  222220") + out(D100, " 15.3750000", G1, " 0.5000    ", F1, "   0.5000", "  5.500    ", ZERO, ZERO, "  277750") + out(D101, " 16.5000000", G1, G1, F1, F1, "  8.000    ", ZERO, ZERO, "       7")},
      {.what = "records all farther apart than the delta time: each as read, the last one included",
       .input = text({"100 12.00 1 1 1 1 1 2 3 4", "100 13.50 2 1 2 1 1 2 3 5", "100 15.00 3 1 3 1 1 2 3 6"}),
       .answers = ask("N", "60"),
       .written = out(D100, " 12.0000000", G1, G1, F1, F1, G1, G2, G3, "       4") + out(D100, " 13.5000000", G2, G1, F2, F1, G1, G2, G3, "       5") + out(D100, " 15.0000000", G3, G1, "   3.0000", F1, G1, G2, G3, "       6")},
      {.what = "a difference equal to the delta time is no gap",
       .input = text({"100 12.00 10 1 1 1 1 1 1 1", "100 12.75 20 2 1 1 1 1 1 1"}), .answers = ask("N", "45"),
       .written = out(D100, " 12.3750000", "  12.00    ", " 0.8944    ", F1, "   0.7071", G1, G1, G1, "       1")},
      {.what = "a minute less and it is a gap",
       .input = text({"100 12.00 10 1 1 1 1 1 1 1", "100 12.75 20 2 1 1 1 1 1 1"}), .answers = ask("N", "44"),
       .written = out(D100, " 12.0000000", G10, G1, F1, F1, G1, G1, G1, "       1") + out(D100, " 12.7500000", G20, G2, F1, F1, G1, G1, G1, "       1")},
      {.what = "a record earlier than the newest held one is no gap",
       .input = text({"100 12.00 1 1 1 1 1 1 1 1", "100 6.00 1 1 1 1 3 1 1 3"}), .answers = ask("N", "1"),
       .written = out(D100, "  9.0000000", G1, " 0.7071    ", F1, "   0.7071", G2, G1, G1, "       2")},
      {.what = "a lone record between two gaps keeps its day and hour as read",
       .input = text({"100 0.0 1 1 1 1 1 1 1 1", "99 30.0 1 1 1 1 1 1 1 1", "100 12.0 1 1 1 1 1 1 1 1"}),
       .answers = ask("N", "60"),
       .written = out(D100, "  0.0000000", G1, G1, F1, F1, G1, G1, G1, "       1") + out("    99", " 30.0000000", G1, G1, F1, F1, G1, G1, G1, "       1") + out(D100, " 12.0000000", G1, G1, F1, F1, G1, G1, G1, "       1")},
      {.what = "a mean time of 100.75 days is day 100, hour 18",
       .input = text({"100 12.0 1 1 1 1 1 1 1 1", "101 0.0 1 1 1 1 1 1 1 1"}), .answers = ask("N", "720"),
       .written = out(D100, " 18.0000000", G1, " 0.7071    ", F1, "   0.7071", G1, G1, G1, "       1")},
      {.what = "a file of three close records and nothing else gives their mean",
       .input = text({"100 12.00 1 1 1 1 1 1 1 1", "100 12.75 1 1 1 1 2 1 1 2", "100 13.50 1 1 1 1 3 1 1 6"}),
       .answers = ask("N", "45"),
       .written = out(D100, " 12.7500000", G1, " 0.5774    ", F1, "   0.5774", G2, G1, G1, "       3")},
      {.what = "a file of one record gives it as read", .input = text({"100 7.3 -1 1 1 1 1 1 1 -5"}),
       .answers = ask("N", "45"),
       .written = out(D100, "  7.3000002", " -1.000    ", G1, F1, F1, G1, G1, G1, "      -5")},
      {.what = "an empty file gives an empty output", .input = "", .answers = ask("N", "45"), .written = ""},
      {.what = "a file of blank lines only gives an empty output", .input = "\n   \n\n",
       .answers = ask("N", "45"), .written = ""},
      {.what = "records may span lines and carry commas",
       .input = text({"100,12.0, 1 1", "1 1 1 1 1 1", "100 12.75 1 1 1 1 1 1 1 3 trailing words"}),
       .answers = ask("N", "45"),
       .written = out(D100, " 12.3750000", G1, " 0.7071    ", F1, "   0.7071", G1, G1, G1, "       2")},
  };
  // SCOPED_TRACE in check names the row that fails.
  for (const Row& row : rows) check(row);
}

TEST(TimefiltConsole, Filter) {
  // The middle record has value B 0; without it the other two lie farther
  // apart than the delta time.
  const std::string zero_b = text({"100 12.00 10 1 1 1 1 1 1 1", "100 12.75 20 2 0 1 1 1 1 1",
                                   "100 13.50 20 2 1 1 1 1 1 1"});
  // With the middle record dropped, 12.00 and 13.50 lie 90 minutes apart, more than 45, so both
  // are written as read.
  const std::string apart = out(D100, " 12.0000000", G10, G1, F1, F1, G1, G1, G1, "       1") +
                            out(D100, " 13.5000000", G20, G2, F1, F1, G1, G1, G1, "       1");
  // All three merged: value B is (1+0+1)/3 = 0.6667 with sigma 1/sqrt(3) = 0.5774, while value A
  // matches the first Grouping row.
  const std::string merged =
      out(D100, " 12.7500000", "  13.33    ", " 0.8165    ", "   0.6667", "   0.5774", G1, G1, G1,
          "       1");
  // Both records carry negative values A and B, so with Y each of them is dropped.
  const std::string negatives = text({"100 12.00 -10 1 -1 1 1 1 1 1", "100 12.75 -20 2 -1 1 1 1 1 1"});
  // The rows show the answer read by its first character only: Y or y turns the filter on, and
  // anything else, an empty line or a leading blank included, leaves it off.
  const Row rows[] = {
      {.what = "Y: a record with value B 0 neither ends nor joins a group", .input = zero_b,
       .answers = ask("Y", "45"), .written = apart},
      {.what = "y works as Y", .input = zero_b, .answers = ask("y", "45"), .written = apart},
      {.what = "N: the record is merged like any other", .input = zero_b, .answers = ask("N", "45"),
       .written = merged},
      {.what = "an empty answer turns the filter off", .input = zero_b, .answers = ask("", "45"),
       .written = merged},
      {.what = "only the first character counts", .input = zero_b, .answers = ask("YES", "45"),
       .written = apart},
      {.what = "a blank before the Y turns the filter off", .input = zero_b, .answers = ask(" Y", "45"),
       .written = merged},
      {.what = "N: negative values are merged", .input = negatives, .answers = ask("N", "45"),
       .written = out(D100, " 12.3750000", " -12.00    ", " 0.8944    ", "  -1.0000", "   0.7071", G1, G1, G1, "       1")},
      {.what = "Y: a file of dropped records gives an empty output", .input = negatives,
       .answers = ask("Y", "45"), .written = ""},
      {.what = "Y: dropped records before the first accepted one are passed over; not-a-number values "
               "are dropped too",
       .input = text({"100 1.0 -1 1 1 1 1 1 1 1", "100 2.0 NaN 1 1 1 1 1 1 1", "100 3.0 1 1 1 1 1 1 1 9"}),
       .answers = ask("Y", "45"),
       .written = out(D100, "  3.0000000", G1, G1, F1, F1, G1, G1, G1, "       9")},
  };
  for (const Row& row : rows) check(row);
}

// The not-a-number of inf/inf carries the processor's sign, which the
// written field shows.
std::string nan_of_infinities(int width) {
  // volatile makes inf / inf be worked out while the test runs, on the same processor as the
  // program, so the sign seen is the one the program gets.
  volatile double inf = std::numeric_limits<double>::infinity();
  const std::string t = std::signbit(inf / inf) ? "-NaN" : "NaN";
  // Right-justified in WIDTH columns: width 11 gives seven blanks and -NaN, or eight blanks and
  // NaN; width must be at least the length of the text.
  return std::string(static_cast<std::size_t>(width) - t.size(), ' ') + t;
}

TEST(TimefiltConsole, Faults) {
  const std::string two = text({"100 12.00 1 1 1 1 1 1 1 1", "100 12.75 1 1 1 1 3 1 1 3"});
  // Mean of the two records: hour (12.00+12.75)/2 = 12.375, first quantity (1+3)/2 = 2, integer
  // quantity (1+3)/2 = 2.
  const std::string mean_two =
      out(D100, " 12.3750000", G1, " 0.7071    ", F1, "   0.7071", G2, G1, G1, "       2");
  // Numbers behind the rows: 4294967396 is 2^32 + 100, and 2147483648 is one past the largest
  // four-byte int. With a sigma of 0 both weights are infinite, so the mean is inf/inf and the
  // sigma 1/sqrt(inf) = 0. Two records of 2147483647 sum to 4294967294, and their mean 2147483647
  // has ten digits for an eight-column field, as 1234567 has seven for six. When the answers run
  // out, the expected standard output ends after the prompt that got no answer.
  const Row rows[] = {
      {.what = "an unreadable record after the first accepted one is skipped, and grouping goes on",
       .input = text({"100 12.00 1 1 1 1 1 1 1 1", "100 12.10 x 1 1 1 1 1 1 1", "100 12.75 1 1 1 1 3 1 1 3"}),
       .answers = ask("N", "45"), .written = mean_two},
      {.what = "a record with a real in the integer quantity is unreadable",
       .input = text({"100 12.00 1 1 1 1 1 1 1 1", "100 12.10 1 1 1 1 1 1 1 1.5", "100 12.75 1 1 1 1 3 1 1 3"}),
       .answers = ask("N", "45"), .written = mean_two},
      // A whole number its four bytes cannot hold is unreadable, never
      // wrapped: the day 2^32 + 100 is not day 100.
      {.what = "a day number beyond four bytes after the first accepted record is skipped",
       .input = text({"100 12.00 1 1 1 1 1 1 1 1", "4294967396 12.10 1 1 1 1 1 1 1 1", "100 12.75 1 1 1 1 3 1 1 3"}),
       .answers = ask("N", "45"), .written = mean_two},
      {.what = "an integer quantity one past the limit is unreadable",
       .input = text({"100 12.00 1 1 1 1 1 1 1 1", "100 12.10 1 1 1 1 1 1 1 2147483648", "100 12.75 1 1 1 1 3 1 1 3"}),
       .answers = ask("N", "45"), .written = mean_two},
      {.what = "a day number beyond four bytes in the first record is not provided for",
       .input = text({"4294967396 12.0 1 1 1 1 1 1 1 1", "100 12.75 1 1 1 1 3 1 1 3"}), .answers = ask("N", "45"),
       .written = "", .created = true, .console = PROMPTS, .status = 255,
       .report = "? Integer out of range in numeric input"},
      {.what = "a half record at the end of the file ends the input",
       .input = text({"100 12.00 1 1 1 1 1 1 1 1", "100 12.75 1 1 1 1 3 1 1 3", "100 13.0 1 1"}),
       .answers = ask("N", "45"), .written = mean_two},
      {.what = "an unreadable first record is not provided for: the output stays empty",
       .input = text({"day 12.0 1 1 1 1 1 1 1 1", "100 12.75 1 1 1 1 3 1 1 3"}), .answers = ask("N", "45"),
       .written = "", .created = true, .console = PROMPTS, .status = 255},
      {.what = "a sigma of 0 gives a not-a-number mean and a zero sigma, and nothing stops",
       .input = text({"100 12.00 10 0 1 1 1 1 1 1", "100 12.75 10 0 1 1 1 1 1 1"}), .answers = ask("N", "45"),
       .written = out(D100, " 12.3750000", nan_of_infinities(11), " 0.0000    ", F1, "   0.7071", G1, G1, G1, "       1")},
      {.what = "the integer mean is taken from the true sum, and too wide for its field",
       .input = text({"100 12.00 1 1 1 1 1 1 1 2147483647", "100 12.75 1 1 1 1 1 1 1 2147483647"}),
       .answers = ask("N", "45"),
       .written = out(D100, " 12.3750000", G1, " 0.7071    ", F1, "   0.7071", G1, G1, G1, "********")},
      {.what = "a day number too wide for its field", .input = text({"1234567 12.0 1 1 1 1 1 1 1 1"}),
       .answers = ask("N", "45"),
       .written = out("******", " 12.0000000", G1, G1, F1, F1, G1, G1, G1, "       1")},
      {.what = "a delta time that is not a number: no file is opened or created", .input = two,
       .answers = ask("N", "ten"), .written = "", .created = false},
      {.what = "the console ends at the delta time: no file is opened or created", .input = two,
       .answers = {"in.txt", "out.txt", "N"}, .written = "", .created = false},
      {.what = "the console ends at the filter question", .input = two, .answers = {"in.txt", "out.txt"},
       .written = "", .created = false,
       .console = " INPUT FILENAME:  OUTPUT FILENAME:  Filter out negative values [Y/N] : ", .status = 255},
      {.what = "the console ends at the first question", .input = two, .answers = {}, .written = "",
       .created = false, .console = " INPUT FILENAME: ", .status = 255},
      {.what = "a missing input file: the output is not created", .input = two,
       .answers = {"nothing.txt", "out.txt", "N", "45"}, .written = "", .created = false, .console = PROMPTS,
       .status = 255},
      {.what = "an existing output file is left untouched", .input = two,
       .answers = {"in.txt", "exists.txt", "N", "45"}, .written = "", .created = false, .console = PROMPTS,
       .status = 255},
  };
  for (const Row& row : rows) check(row);
}

// File names are kept to 64 characters. A line holding more would name
// another file: it is refused as a file that cannot be opened is, by the
// report on standard error, before any file is opened.
TEST(TimefiltConsole, NamesLongerThan64Characters) {
  const std::string two = text({"100 12.00 1 1 1 1 1 1 1 1", "100 12.75 1 1 1 1 3 1 1 3"});
  const std::string mean_two =
      out(D100, " 12.3750000", G1, " 0.7071    ", F1, "   0.7071", G2, G1, G1, "       2");
  // Fifty-eight blanks: "in.txt" plus pad is 64 characters, as is "out.txt" plus 57 blanks.
  const std::string pad(58, ' ');
  // As the rows show, blanks past column 64 are accepted, while a non-blank there refuses the name
  // and the next prompt is never shown; a letter answer of 101 characters is taken by its first
  // character.
  const Row rows[] = {
      {.what = "names of 64 characters and blanks", .input = two,
       .answers = {"in.txt" + pad + "   ", "out.txt" + std::string(57, ' ') + " ", "N", "45"},
       .written = mean_two},
      {.what = "an input name whose first 64 characters name the input", .input = two,
       .answers = {"in.txt" + pad + "x", "out.txt", "N", "45"}, .written = "", .created = false,
       .console = " INPUT FILENAME: ", .status = 255},
      {.what = "an output name of 70 characters", .input = two,
       .answers = {"in.txt", "out.txt" + std::string(57, ' ') + "xxxxxx", "N", "45"}, .written = "",
       .created = false, .console = " INPUT FILENAME:  OUTPUT FILENAME: ", .status = 255},
      {.what = "a letter answer keeps its first character", .input = two,
       .answers = {"in.txt", "out.txt", "N" + std::string(100, 'x'), "45"}, .written = mean_two},
  };
  for (const Row& row : rows) check(row);
  // The report names the limit.
  console::Folder dir;
  dir.put("in.txt", two);
  // The input-name row refused above is run again on its own, to read its standard error.
  const console::Result r = dir.run("timefilt", runs::typed({"in.txt" + pad + "x", "out.txt", "N", "45"}));
  // Only the first line is compared, cut at "\r\n" as check does.
  EXPECT_EQ(r.err.substr(0, r.err.find("\r\n")), "? ANSWER LONGER THAN 64 CHARACTERS");
}

}  // namespace
