// headlist_test.cpp - headlist run as the operator runs it: the full header
// of every scan of the chosen ranges, a page each, on a new print file.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "headlist/printfile.h"
#include "scanlib/scanfile/header.h"
#include "support/scanfixture.h"

namespace {

using namespace printfile;

const std::string ASK_IN = " #ENTER INPUT FILE NAME   (NAME) : ";
const std::string ASK_PRINT = " #ENTER PRINT FILE NAME   (NAME) : ";
const std::string ASK_RNG = " #ACCESS SCANS       (#FROM,#TO) : ";
const std::string OK = "#HEADLIST     - OK";
const std::string START = BLANK + ASK_IN + ASK_PRINT;

std::string eof_after(const std::string& six_digits) {
  return msg("GETHDR   03> - EOF AFTER SCAN " + six_digits) + msg("HEADLIST 05> - END OF INPUT");
}

const std::string BAD_RANGE =
    msg("TSTNUM   01> - NUMBER OUT OF RANGE") + msg("HEADLIST 04> - RANGE ERROR") + ERROR;
const std::string BAD_COUNT =
    msg("GETNUM   03> - WRONG NUMBER OF ENTRIES") + msg("HEADLIST 03>") + ERROR;
const std::string BAD_ENTRY =
    msg("GETNUM   02> - ENTRY NOT LEGAL NUMBER") + msg("HEADLIST 03>") + ERROR;

std::string refused(const std::string& status, const std::string& routine, const std::string& ours) {
  return msg("TSTIOS   01> - ERROR, IOSTAT = " + status) + msg(routine + "   01> - FILE OPEN ERROR") +
         msg(ours) + ERROR;
}
const std::string NO_INPUT = refused("000002", "OPFINP", "HEADLIST 01> - INPUT FILE");
const std::string BLANK_INPUT = refused("010014", "OPFINP", "HEADLIST 01> - INPUT FILE");
const std::string PRINT_EXISTS = refused("010032", "OPTOUT", "HEADLIST 02> - PRINT FILE");

// Sample scan I: every header word of its own, the texts of their own, and
// one of three data types in turn over one or two data records, so that a
// header shown from the wrong place, or data records not skipped, show.
scanfix::Header sample_header(int i) {
  scanfix::Header h = scanfix::blank_header();
  const std::string source = "SOURCE OF SCAN " + std::to_string(i) + ", 12:00 UT";
  const std::string remark = i == 3 ? "a remark using all 32 columns.;!" : "Remark " + std::to_string(i);
  for (std::size_t k = 0; k < source.size(); ++k) scanfix::word(h, 1 + static_cast<int>(k)) = source[k];
  if (i != 2)   // scan 2 keeps a blank remark
    for (std::size_t k = 0; k < remark.size() && k < 32; ++k)
      scanfix::word(h, 33 + static_cast<int>(k)) = remark[k];
  for (int k = 65; k <= 128; ++k) scanfix::word(h, k) = (7 * k + 13 * i) % 256;
  for (int k = 129; k <= 224; ++k)
    scanfix::word(h, k) = static_cast<std::int32_t>(0x01020304u * static_cast<std::uint32_t>(k) +
                                                    977u * static_cast<std::uint32_t>(i));
  scanfix::word(h, 65) = 1;        // QQSYSV as an older writer left it
  scanfix::word(h, 67) = i % 2;    // QQDKND
  scanfix::word(h, 68) = 0;        // QQDREP
  scanfix::word(h, 150) = i == 1 ? INT32_MIN : -i;   // the widest values fill I11
  scanfix::word(h, 224) = INT32_MAX;
  return h;
}

void append_sample(std::vector<std::uint8_t>& file, int i, scanfix::Order o) {
  const scanfix::Header h = sample_header(i);
  switch (i % 3) {
    case 1: scanfix::append_scan(file, h, std::vector<std::int16_t>(300, static_cast<std::int16_t>(i)), o); break;
    case 2: scanfix::append_scan(file, h, std::vector<std::int32_t>(100, -i), o); break;
    default: scanfix::append_scan(file, h, std::vector<float>(129, 0.5f * static_cast<float>(i)), o); break;
  }
}

std::vector<std::uint8_t> sample_file(int count, scanfix::Order o = scanfix::Order::Native) {
  std::vector<std::uint8_t> f;
  for (int i = 1; i <= count; ++i) append_sample(f, i, o);
  return f;
}

// The headers as the file holds them, read back by the tests' own reader.
std::vector<scanfix::Header> headers_of(const std::vector<std::uint8_t>& file) {
  std::vector<scanfix::Header> v;
  for (const scanfix::Scan& s : scanfix::split_scans(file)) v.push_back(s.header);
  return v;
}

std::string header_text(const scanfix::Header& h, int first) {
  std::string s;
  for (int k = first; k < first + 32; ++k) s += static_cast<char>(scanfix::word(h, k) & 0xFF);
  return s;
}

// A section: its title, an empty line, then (keyword, value) pairs six to
// a line.
std::string section(const std::string& title, const scanfix::Header& h, int first, int count) {
  std::string s = CRLF + title + CRLF + CRLF;
  for (int j = 0; j < count; ++j) {
    s += "  " + std::string(scanlib::KEYTAB.at(static_cast<std::size_t>(first + j - 1))) + ":" +
         fmt("%11d", scanfix::word(h, first + j));
    if (j % 6 == 5 || j == count - 1) s += CRLF;
  }
  return s;
}

// Page PAGE of the listing of input NAME: scan SCAN with header H.
std::string page(int pageno, const std::string& name, int scan, const scanfix::Header& h) {
  const std::string pg = pageno <= 999 ? fmt("%03d", pageno) : "***";
  const std::string sc = scan <= 999 ? fmt("%3d", scan) : "***";
  return (pageno > 1 ? FORM_FEED_LINE : "") + CRLF + " PAGE " + pg + "     " + STAMP + "     " +
         name64(name) + CRLF + CRLF + CRLF + " SCAN : " + sc + "     SOURCE : " + header_text(h, 1) +
         "      REMARK : " + header_text(h, 33) + CRLF + section(" BYTE DATA", h, 65, 64) +
         section(" INTEGER*4 DATA", h, 129, 64) + section(" USER DATA", h, 193, 32);
}

// The pages of scans SCANS of a file with headers HDRS, in order.
std::string pages(const std::string& name, const std::vector<scanfix::Header>& hdrs,
                  std::initializer_list<int> scans) {
  std::string s;
  int p = 0;
  for (int k : scans) s += page(++p, name, k, hdrs.at(static_cast<std::size_t>(k - 1)));
  return s;
}

std::vector<Fixture> fixtures() {
  std::vector<std::uint8_t> shortened = sample_file(3);
  shortened.resize(shortened.size() - scanfix::REC);   // scan 3 lacks its last data record
  const std::string keep = "keep me\n";
  return {
      {"in.scn", sample_file(5)},
      {"rev.scn", sample_file(5, scanfix::Order::Reverse)},
      {"short.scn", shortened},
      {"empty.scn", {}},
      {"exists.lst", std::vector<std::uint8_t>(keep.begin(), keep.end())},
  };
}

TEST(HeadlistConsole, Runs) {
  const auto in = headers_of(sample_file(5));
  const auto rev = headers_of(sample_file(5, scanfix::Order::Reverse));
  const Row rows[] = {
      // Ranges.
      {"two scans, then 0,0", {"in.scn", "o.lst", "1,2", "0,0"}, START + repeat(ASK_RNG, 2) + OK,
       "o.lst", pages("in.scn", in, {1, 2})},
      {"a range behind the position rewinds the input; pages count on",
       {"in.scn", "o.lst", "2,3", "1,1", "0,0"}, START + repeat(ASK_RNG, 3) + OK, "o.lst",
       pages("in.scn", in, {2, 3, 1})},
      {"a scan asked again, and overlapping ranges", {"in.scn", "o.lst", "3,3", "3,4", "0,5"},
       START + repeat(ASK_RNG, 3) + OK, "o.lst", pages("in.scn", in, {3, 3, 4})},
      {"#FROM left out (U) is 1", {"in.scn", "o.lst", "U,2", "0,0"}, START + repeat(ASK_RNG, 2) + OK,
       "o.lst", pages("in.scn", in, {1, 2})},
      {"0,0 at once leaves an empty print file", {"in.scn", "o.lst", "0,0"}, START + ASK_RNG + OK,
       "o.lst", ""},

      // The end of the input ends the run normally.
      {"a range past the last scan", {"in.scn", "o.lst", "4,9"},
       START + ASK_RNG + eof_after("000005") + OK, "o.lst", pages("in.scn", in, {4, 5})},
      {"#TO left out reaches the end", {"in.scn", "o.lst", "5,"},
       START + ASK_RNG + eof_after("000005") + OK, "o.lst", pages("in.scn", in, {5})},
      {"both left out: the whole file", {"in.scn", "o.lst", ","},
       START + ASK_RNG + eof_after("000005") + OK, "o.lst", pages("in.scn", in, {1, 2, 3, 4, 5})},
      {"an empty input file", {"empty.scn", "o.lst", "1,1"},
       START + ASK_RNG + eof_after("000000") + OK, "o.lst", ""},
      {"a foreign-order input shows the same words (its byte-order flag as read)",
       {"rev.scn", "o.lst", ","}, START + ASK_RNG + eof_after("000005") + OK, "o.lst",
       pages("rev.scn", rev, {1, 2, 3, 4, 5})},
      {"names are used without their blanks; the heading shows the name as typed",
       {"  in.scn", " O.Lst", "1,1", "0,0"}, START + repeat(ASK_RNG, 2) + OK, "O.Lst",
       pages("  in.scn", in, {1})},

      // Fatal faults: the print file keeps the pages printed before.
      {"5,3", {"in.scn", "o.lst", "5,3"}, START + ASK_RNG + BAD_RANGE, "o.lst", ""},
      {"-1,4", {"in.scn", "o.lst", "-1,4"}, START + ASK_RNG + BAD_RANGE, "o.lst", ""},
      {"0,-5", {"in.scn", "o.lst", "0,-5"}, START + ASK_RNG + BAD_RANGE, "o.lst", ""},
      {"a bare 0 is one entry", {"in.scn", "o.lst", "0"}, START + ASK_RNG + BAD_COUNT, "o.lst", ""},
      {"three entries", {"in.scn", "o.lst", "1,2,3"}, START + ASK_RNG + BAD_COUNT, "o.lst", ""},
      {"a letter", {"in.scn", "o.lst", "A,2"}, START + ASK_RNG + BAD_ENTRY, "o.lst", ""},
      {"a fault after a printed range", {"in.scn", "o.lst", "2,2", "7"},
       START + repeat(ASK_RNG, 2) + BAD_COUNT, "o.lst", pages("in.scn", in, {2})},
      {"a missing input", {"nofile.scn"}, BLANK + ASK_IN + NO_INPUT, "", ""},
      {"an input name of blanks", {""}, BLANK + ASK_IN + BLANK_INPUT, "", ""},
      {"an existing print file is left untouched", {"in.scn", "exists.lst"}, START + PRINT_EXISTS,
       "", ""},

      // Unhandled input failures: what was printed stays.
      {"the console input ends", {"in.scn", "o.lst", "1,1"}, START + repeat(ASK_RNG, 2), "o.lst",
       pages("in.scn", in, {1}), 255},
      {"the input file ends inside a scan's data", {"short.scn", "o.lst", ","}, START + ASK_RNG,
       "o.lst", pages("short.scn", in, {1, 2}), 255},
  };
  const std::vector<Fixture> given = fixtures();
  for (const Row& row : rows) check_row("headlist", given, row);
}

// The words stand under their own keywords, written out here by hand for
// one scan: single-real data (QQDTYP 2 is the second pair of the first line
// of its section), the extremes of the four-byte range, and the last line of
// the user area with its two pairs.
TEST(HeadlistConsole, WordsStandUnderTheirKeywords) {
  scanfix::Header h = scanfix::blank_header();
  scanfix::word(h, 65) = 1;                     // QQSYSV
  scanfix::word(h, 67) = 1;                     // QQDKND
  scanfix::word(h, 94 + 1) = 255;               // the first free one-byte word
  scanfix::word(h, 134) = INT32_MIN;            // QQSRCF
  scanfix::word(h, 175) = 2147483647;           // QQALIA
  scanfix::word(h, 223) = -1;
  scanfix::word(h, 224) = 123456789;
  std::vector<std::uint8_t> file;
  scanfix::append_scan(file, h, std::vector<float>(10, 1.0f), scanfix::Order::Native);

  console::Folder dir;
  dir.put("one.scn", file);
  const console::Result r = dir.run("headlist", console::answers({"one.scn", "p.lst", "1,1", "0,0"}));
  ASSERT_EQ(r.status, 0);
  const std::string print = as_text(dir.get("p.lst"));

  const std::string expected_lines[] = {
      " BYTE DATA\r\n\r\n"
      "  QQSYSV:          1  QQDTYP:          2  QQDKND:          1  QQDREP:          0"
      "  QQDYUN:          0  QQDXUN:          0\r\n",
      "  QQDRAT:          0  QQGCOR:          0  QQSCOR:          0  QQCTYP:          0"
      "  QQISUN:          0  QQBORD:          1\r\n"
      "  UNDEFD:        255  UNDEFD:          0",
      "  QQFCDY:          0  QQFCMS:          0  QQFLEN:          1  QQDSIZ:         10"
      "  QQDSCL:          0  QQSRCF:-2147483648\r\n",
      "  QQCFD0:          0  QQCFD1:          0  QQCFE0:          0  QQCFE1:          0"
      "  QQALIA: 2147483647  UNDEFD:          0\r\n",
      "  UNDEFD:          0  UNDEFD:          0  UNDEFD:          0  UNDEFD:          0"
      "  UNDEFD:          0  UNDEFD:          0\r\n"
      "  UNDEFD:         -1  UNDEFD:  123456789\r\n",
  };
  std::size_t at = 0;
  for (const std::string& want : expected_lines) {
    const std::size_t found = print.find(want, at);
    EXPECT_NE(found, std::string::npos) << "not found in order:\n" << want;
    if (found != std::string::npos) at = found + want.size();
  }
  // The user area's last line ends the page: 42 lines, no form feed line.
  EXPECT_EQ(at, print.size());
  EXPECT_EQ(std::count(print.begin(), print.end(), '\n'), 42);
}

// Scan numbers above 999 do not fit their three columns.
TEST(HeadlistConsole, ScanNumberBeyondThreeDigits) {
  std::vector<std::uint8_t> file;
  std::vector<scanfix::Header> hdrs;
  for (int i = 1; i <= 1000; ++i) {
    scanfix::Header h = scanfix::blank_header();
    scanfix::word(h, 134) = i;   // QQSRCF tells the scans apart
    scanfix::append_scan(file, h, std::vector<std::int16_t>(1, 0), scanfix::Order::Native);
  }
  hdrs = headers_of(file);
  const Row row{"scan 1000", {"many.scn", "o.lst", "999,1000", "0,0"},
                START + repeat(ASK_RNG, 2) + OK, "o.lst", pages("many.scn", hdrs, {999, 1000})};
  check_row("headlist", {{"many.scn", file}}, row);
}

}  // namespace
