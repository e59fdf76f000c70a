// printer_test.cpp - page shape, headings, rows and plain lines of the
// listing printer, compared byte for byte with the print file.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "programs/listing/printer.h"
#include "scanlib/dialog/dates.h"
#include "scanlib/dialog/textio.h"
#include "scanlib/scanfile/hdrfields.h"
#include "support/scratch.h"

namespace {

using namespace scanlib;
using listing::Variant;

// The unit number that print() opens and that every PRTINI call names, so the printer writes into
// the file print() reads back.
constexpr int PRINT_UNIT = 2;
// The heading stamp the printer must give for fixed_clock's reading: day, month abbreviation and
// two-digit year, two blanks, then hours, minutes and seconds.
const std::string STAMP = "05-Mar-24  07:08:09";

// Gives the printer a known clock, so page headings can be compared byte for byte with STAMP.
ClockReading fixed_clock() { return ClockReading{2024, 3, 5, 7, 8, 9, 0}; }

// Runs BODY with the printer's unit open on a fresh print file and returns
// what the file holds afterwards.
std::string print(const std::function<void()>& body) {
  // Numbers each call's file (print1.txt, print2.txt, ...), so no two calls in one test process
  // share a name.
  static int count = 0;
  const std::string path = scratch::shared().fresh("print" + std::to_string(++count) + ".txt");
  // EXPECT rather than ASSERT, so BODY still runs and the comparison in the caller reports what
  // came out.
  EXPECT_EQ(open_unit(PRINT_UNIT, path, FileKind::Text, true), 0);
  // The fixed clock is installed only around BODY, and the earlier source is put back before the
  // unit closes.
  const ClockSource previous = set_clock_source_for_tests(fixed_clock);
  body();
  set_clock_source_for_tests(previous);
  // The file is read only after its unit is closed.
  close_unit(PRINT_UNIT);
  return scratch::read_text(path);
}

// Every line gets its own CR LF, the last included; an empty list gives an empty string.
std::string crlf(const std::vector<std::string>& lines) {
  std::string s;
  for (const std::string& l : lines) s += l + "\r\n";
  return s;
}

// A blank and a form feed on a line of their own, written in front of every page after the first.
const std::string FORM_FEED = " \f";

// N must be at least the length of S.
std::string pad(const std::string& s, std::size_t n) { return s + std::string(n - s.size(), ' '); }

// A spectrum header: source, remark, frame 12, begun 01/01/00 01:02:03.004,
// volts per wavenumber over a wavenumber axis.
SCNHDR spectrum_header() {
  // Value-initialised, so every field not set below stays 0.
  SCNHDR h{};
  SETSRC(h, "SOURCE TEXT");
  SETRMK(h, "REMARK TEXT");
  hw(h, QQSRCF) = 12;
  hw(h, QQIBDY) = 730120;
  // Milliseconds of the day: 3600000 + 2*60000 + 3*1000 + 4 = 3723004, shown as TIME 01:02:03.004;
  // the day above is shown as DATE 01/01/00.
  hw(h, QQIBMS) = 3723004;
  // With these kind and unit codes the headings read SAMPLE UNITS CM^-1 and DATA UNITS VOLTS-CM.
  hw(h, QQDKND) = DKND_SPT;
  hw(h, QQSSUN) = 1;
  hw(h, QQDYUN) = 1;
  hw(h, QQDXUN) = 2;
  return h;
}

SCNHDR interferogram_header() {
  SCNHDR h = spectrum_header();
  // Interferogram kind with QQDYPW 1: the headings read SAMPLES and VOLTS<2>.
  hw(h, QQDKND) = DKND_IFG;
  hw(h, QQDYPW) = 1;
  return h;
}

// Two lines: page number as three digits, stamp and title, then a blank line; page 2 gives "
// PAGE 002     05-Mar-24  07:08:09     in.spc".
std::vector<std::string> page_heading(int page, const std::string& title) {
  char num[8];
  std::snprintf(num, sizeof num, "%03d", page);
  return {"      PAGE " + std::string(num) + "     " + STAMP + "     " + title, ""};
}

// Six lines in all: the page heading, source and remark padded to 32, scan as four digits with
// frame 0012 and spectrum_header's date and time, the units padded to 32, and a blank line.
std::vector<std::string> scan_heading(int page, int scan, const std::string& sample,
                                      const std::string& data) {
  char num[8];
  std::snprintf(num, sizeof num, "%04d", scan);
  std::vector<std::string> l = page_heading(page, "in.spc");
  l.push_back("      SOURCE: " + pad("SOURCE TEXT", 32) + "     REMARK: " + pad("REMARK TEXT", 32));
  l.push_back("      SCAN: " + std::string(num) + "     FRAME: 0012     DATE: 01/01/00     TIME: 01:02:03.004");
  l.push_back("      SAMPLE UNITS: " + pad(sample, 32) + "     DATA UNITS: " + pad(data, 32));
  l.push_back("");
  return l;
}

void append(std::vector<std::string>& a, const std::vector<std::string>& b) {
  a.insert(a.end(), b.begin(), b.end());
}

// LIST format writes no heading at all: PRTSCN adds nothing, and each PRTVAL gives one line of
// abscissa, comma and an E11.4 value.
TEST(ListFormat, OneLinePerValueAndNothingElse) {
  struct Row { Variant v; std::string want; };
  const Row rows[] = {
      {Variant::Wavelist, crlf({"  2000.000, 1.0000E+00", "  2000.500,-2.5000E-01", "  2001.000, 0.0000E+00"})},
      {Variant::Frnglist, crlf({" 000000, 1.0000E+00", " 000001,-2.5000E-01", " 000002, 0.0000E+00"})},
  };
  for (const Row& r : rows) {
    const std::string got = print([&] {
      listing::PRTINI(r.v, PRINT_UNIT, "in.spc", listing::FMT_LIST);
      listing::PRTSCN(spectrum_header(), 1, listing::COMP_RE);
      // Wavelist rows pass wavenumbers, printed as F9.3 after a blank; Frnglist rows pass sample
      // indices, printed as six zero-padded digits.
      if (r.v == Variant::Wavelist) {
        listing::PRTVAL(2000.0, 1.0f);
        listing::PRTVAL(2000.5, -0.25f);
        listing::PRTVAL(2001.0, 0.0f);
      } else {
        listing::PRTVAL(0, 1.0f);
        listing::PRTVAL(1, -0.25f);
        listing::PRTVAL(2, 0.0f);
      }
      listing::PRTEND();
    });
    EXPECT_EQ(got, r.want);
  }
}

// Code 7 is neither LIST nor PAGE and still gives list lines: " " + "   12.000" + ",".
TEST(ListFormat, AnyCodeOtherThanPageLists) {
  const std::string got = print([] {
    listing::PRTINI(Variant::Wavelist, PRINT_UNIT, "in.spc", 7);
    listing::PRTSCN(spectrum_header(), 1, listing::COMP_RE);
    listing::PRTVAL(12.0, 3.0f);
    listing::PRTEND();
  });
  EXPECT_EQ(got, crlf({"    12.000, 3.0000E+00"}));
}

// In PAGE format a Wavelist row holds four entries, each two blanks, an F9.3 wavenumber, a blank
// and an E11.4 value, after four leading blanks.
TEST(PageFormat, NineWavenumbersGiveRowsOfFourFourOne) {
  const std::string got = print([] {
    listing::PRTINI(Variant::Wavelist, PRINT_UNIT, "in.spc", listing::FMT_PAGE);
    listing::PRTSCN(spectrum_header(), 3, listing::COMP_RE);
    for (int i = 0; i < 9; ++i) listing::PRTVAL(1000.0 + 0.25 * i, 0.5f * static_cast<float>(i));
    listing::PRTEND();
  });
  std::vector<std::string> want = scan_heading(1, 3, "CM^-1", "VOLTS-CM");
  want.push_back("       1000.000  0.0000E+00   1000.250  5.0000E-01   1000.500  1.0000E+00   1000.750  1.5000E+00");
  want.push_back("       1001.000  2.0000E+00   1001.250  2.5000E+00   1001.500  3.0000E+00   1001.750  3.5000E+00");
  want.push_back("       1002.000  4.0000E+00");
  EXPECT_EQ(got, crlf(want));
}

// A row that is full is still held until PRTEND: the "--" written straight to the unit lands
// before it. Wavelist rows hold four entries, Frnglist rows five.
TEST(PageFormat, OneFullRowIsWrittenByTheEnd) {
  struct Row { Variant v; int n; std::string row; std::string sample; std::string data; };
  const Row rows[] = {
      {Variant::Wavelist, 4,
       "          1.000  1.0000E+00      2.000  2.0000E+00      3.000  3.0000E+00      4.000  4.0000E+00",
       "CM^-1", "VOLTS^2 -CM"},
      {Variant::Frnglist, 5,
       "      000001  1.0000E+00  000002  2.0000E+00  000003  3.0000E+00  000004  4.0000E+00  000005  5.0000E+00",
       "SAMPLES", "VOLTS<2>"},
  };
  for (const Row& r : rows) {
    SCNHDR h = r.v == Variant::Wavelist ? spectrum_header() : interferogram_header();
    // QQDYPW 1 squares the data units: VOLTS^2 -CM for the spectrum, VOLTS<2> for the
    // interferogram.
    hw(h, QQDYPW) = 1;
    std::string before_end;
    const std::string got = print([&] {
      listing::PRTINI(r.v, PRINT_UNIT, "in.spc", listing::FMT_PAGE);
      listing::PRTSCN(h, 1, listing::COMP_AM);
      for (int i = 1; i <= r.n; ++i) {
        if (r.v == Variant::Wavelist) listing::PRTVAL(static_cast<double>(i), static_cast<float>(i));
        else listing::PRTVAL(i, static_cast<float>(i));
      }
      // Nothing of the row is out before the end.
      write_fmt(PRINT_UNIT, "A", {"--"});
      listing::PRTEND();
    });
    std::vector<std::string> want = scan_heading(1, 1, r.sample, r.data);
    want.push_back("--");
    want.push_back(r.row);
    EXPECT_EQ(got, crlf(want));
  }
}

// The title keeps its two leading blanks after the five separators and loses its trailing ones;
// phase data are in RADIANS for both variants.
TEST(PageFormat, PhaseIsInRadiansAndTheTitleEndsAtItsLastNonBlank) {
  const std::string got = print([] {
    listing::PRTINI(Variant::Frnglist, PRINT_UNIT, "  my file.ifg   ", listing::FMT_PAGE);
    listing::PRTSCN(interferogram_header(), 1, listing::COMP_PH);
  });
  const std::vector<std::string> want = {
      "      PAGE 001     " + STAMP + "       my file.ifg", ""};
  // Only the heading's start is compared, as no PRTEND is called; the units line is looked up
  // anywhere.
  EXPECT_EQ(got.substr(0, crlf(want).size()), crlf(want));
  EXPECT_NE(got.find("      SAMPLE UNITS: " + pad("SAMPLES", 32) + "     DATA UNITS: " + pad("RADIANS", 32)),
            std::string::npos);

  const std::string wave = print([] {
    listing::PRTINI(Variant::Wavelist, PRINT_UNIT, "in.spc", listing::FMT_PAGE);
    listing::PRTSCN(spectrum_header(), 1, listing::COMP_PH);
  });
  EXPECT_NE(wave.find("      SAMPLE UNITS: " + pad("CM^-1", 32) + "     DATA UNITS: " + pad("RADIANS", 32)),
            std::string::npos);
}

TEST(PageFormat, ABlankTitleLeavesOnlyTheStamp) {
  const std::string got = print([] {
    listing::PRTINI(Variant::Wavelist, PRINT_UNIT, "", listing::FMT_PAGE);
    listing::PRTSCN(spectrum_header(), 1, listing::COMP_RE);
  });
  // Compares the first line only, so it must end right after the stamp and its five trailing
  // blanks.
  EXPECT_EQ(got.substr(0, got.find("\r\n")), "      PAGE 001     " + STAMP + "     ");
}

// The lines of a print file, split at CR LF.
std::vector<std::string> split(const std::string& s) {
  // Each line is taken without its CR LF.
  std::vector<std::string> out;
  std::size_t at = 0;
  while (at < s.size()) {
    const std::size_t e = s.find("\r\n", at);
    out.push_back(s.substr(at, e - at));
    at = e + 2;
  }
  return out;
}

// 77 rows of five samples give indices 0 to 384. Page 1 holds 6 scan-heading lines and 36 rows;
// later pages hold the 2-line page heading, without scan lines, and up to 40 rows.
TEST(PageFormat, ThirtySixRowsFillTheFirstPageAndFortyEachFurtherPage) {
  // 36 + 40 + 1 rows of five samples.
  const int rows = 36 + 40 + 1;
  const std::string got = print([] {
    listing::PRTINI(Variant::Frnglist, PRINT_UNIT, "in.spc", listing::FMT_PAGE);
    listing::PRTSCN(interferogram_header(), 1, listing::COMP_RE);
    for (int i = 0; i < rows * 5; ++i) listing::PRTVAL(i, 1.0f);
    listing::PRTEND();
  });
  const std::vector<std::string> l = split(got);
  // Page 1: 42 lines; the form-feed line; page 2: heading and 40 rows; the
  // form-feed line; page 3: heading and one row.
  ASSERT_EQ(l.size(), 42u + 1 + 42 + 1 + 3);
  // Row 36 of page 1 starts at 35*5 = 175; page 2 starts at 36*5 = 180, its row 40 at 180 + 39*5 =
  // 375, and page 3 at 380.
  EXPECT_EQ(l[6].substr(0, 12), "      000000");
  EXPECT_EQ(l[41].substr(0, 12), "      000175");
  EXPECT_EQ(l[42], FORM_FEED);
  EXPECT_EQ(l[43], page_heading(2, "in.spc")[0]);
  EXPECT_EQ(l[44], "");
  EXPECT_EQ(l[45].substr(0, 12), "      000180");
  EXPECT_EQ(l[84].substr(0, 12), "      000375");
  EXPECT_EQ(l[85], FORM_FEED);
  EXPECT_EQ(l[86], page_heading(3, "in.spc")[0]);
  EXPECT_EQ(l[87], "");
  EXPECT_EQ(l[88].substr(0, 12), "      000380");
}

// Each PRTSCN after the first starts a new page with a form-feed line and a full scan heading;
// pages count 1, 2, 3 over the file while scan numbers are 1, 2, 7, and a scan with no values
// leaves its heading alone.
TEST(PageFormat, EveryScanStartsItsOwnPageAndPagesCountOverTheFile) {
  const std::string got = print([] {
    listing::PRTINI(Variant::Wavelist, PRINT_UNIT, "in.spc", listing::FMT_PAGE);
    listing::PRTSCN(spectrum_header(), 1, listing::COMP_RE);
    listing::PRTVAL(5.0, 1.0f);
    listing::PRTEND();
    listing::PRTSCN(spectrum_header(), 2, listing::COMP_RE);   // heading, no value
    listing::PRTEND();
    listing::PRTSCN(spectrum_header(), 7, listing::COMP_RE);
    listing::PRTVAL(6.0, 2.0f);
    listing::PRTEND();
  });
  std::vector<std::string> want = scan_heading(1, 1, "CM^-1", "VOLTS-CM");
  want.push_back("          5.000  1.0000E+00");
  want.push_back(FORM_FEED);
  append(want, scan_heading(2, 2, "CM^-1", "VOLTS-CM"));
  want.push_back(FORM_FEED);
  append(want, scan_heading(3, 7, "CM^-1", "VOLTS-CM"));
  want.push_back("          6.000  2.0000E+00");
  EXPECT_EQ(got, crlf(want));
}

// The second PRTINI restarts the count at page 1 and the entry 1.0 is never written; its heading
// has no form-feed line and no scan lines, as no PRTSCN follows.
TEST(PageFormat, ARestartedPrinterBeginsAtPageOneWithAFreshStamp) {
  const std::string got = print([] {
    listing::PRTINI(Variant::Wavelist, PRINT_UNIT, "in.spc", listing::FMT_PAGE);
    listing::PRTSCN(spectrum_header(), 1, listing::COMP_RE);
    listing::PRTVAL(1.0, 1.0f);
    // Two entries pending in a fresh start must not leak from before.
    listing::PRTINI(Variant::Frnglist, PRINT_UNIT, "other", listing::FMT_PAGE);
    listing::PRTVAL(3, 3.0f);
    listing::PRTEND();
  });
  std::vector<std::string> want = scan_heading(1, 1, "CM^-1", "VOLTS-CM");
  append(want, page_heading(1, "other"));
  want.push_back("      000003  3.0000E+00");
  EXPECT_EQ(got, crlf(want));
}

// Scan 12345 is too wide for four digits and index 1234567 too wide for six, so each field is
// filled with asterisks.
TEST(PageFormat, FieldsTooWideShowAsterisks) {
  const std::string got = print([] {
    listing::PRTINI(Variant::Frnglist, PRINT_UNIT, "in.spc", listing::FMT_PAGE);
    listing::PRTSCN(interferogram_header(), 12345, listing::COMP_RE);
    listing::PRTVAL(1234567, 1.0f);
    listing::PRTEND();
  });
  EXPECT_NE(got.find("      SCAN: ****     FRAME"), std::string::npos);
  EXPECT_NE(got.find("      ******  1.0000E+00\r\n"), std::string::npos);
}

}  // namespace
