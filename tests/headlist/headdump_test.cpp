// headdump_test.cpp - headdump run as the operator runs it: one summary line
// per scan of a whole scan file, 35 lines to a page, on a new print file.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "headlist/printfile.h"
#include "support/scanfixture.h"

namespace {

using namespace printfile;

const std::string ASK_IN = " #INPUT FILE NAME     (NAME) : ";
const std::string ASK_PRINT = " #PRINT FILE NAME     (NAME) : ";
const std::string OK = "#HEADDUMP     - OK";
const std::string START = BLANK + ASK_IN + ASK_PRINT;

std::string eof_after(const std::string& six_digits) {
  return msg("GETHDR   03> - EOF AFTER SCAN " + six_digits) + msg("HEADDUMP 03> - END OF INPUT FILE");
}

std::string refused(const std::string& status, const std::string& routine, const std::string& ours) {
  return msg("TSTIOS   01> - ERROR, IOSTAT = " + status) + msg(routine + "   01> - FILE OPEN ERROR") +
         msg(ours) + ERROR;
}
const std::string NO_INPUT = refused("000002", "OPFINP", "HEADDUMP 01> - INPUT FILE");
const std::string BLANK_INPUT = refused("010014", "OPFINP", "HEADDUMP 01> - INPUT FILE");
const std::string PRINT_EXISTS = refused("010032", "OPTOUT", "HEADDUMP 02> - PRINT FILE");

// Header words the samples set.
constexpr int QQDSRC = 1, QQDKND = 67, QQAPOD = 80, QQSSUN = 83, QQISUN = 93, QQSRCF = 134,
              QQIBDY = 135, QQIBMS = 136, QQADBT = 142, QQADRG = 143, QQISMP = 145,
              QQISLP = 146, QQILEN = 148, QQICEN = 149, QQIMOD = 150, QQRESL = 157,
              QQSSMP = 160, QQSTSZ = 161, QQSSLP = 162, QQSOFF = 163, QQSLEN = 164;

void set_source(scanfix::Header& h, const std::string& text) {
  for (std::size_t k = 0; k < text.size() && k < 32; ++k) scanfix::word(h, QQDSRC + static_cast<int>(k)) = text[k];
}

// Four scans whose summary columns are worked out by hand below.
scanfix::Header sample_header(int s) {
  scanfix::Header h = scanfix::blank_header();
  switch (s) {
    case 0:   // an interferogram
      scanfix::word(h, QQSRCF) = 17;
      scanfix::word(h, QQIBDY) = 730936;     // 27 March 2002
      scanfix::word(h, QQIBMS) = 3723004;    // 01:02:03.004
      scanfix::word(h, QQILEN) = 2048;
      scanfix::word(h, QQICEN) = 1023;
      scanfix::word(h, QQIMOD) = 12345;      // 10 V over 16 bits: 1.8837 V
      scanfix::word(h, QQADRG) = 10000000;
      scanfix::word(h, QQADBT) = 16;
      scanfix::word(h, QQISUN) = 0;          // DX = 6.328e-7, resolution 15.8028
      scanfix::word(h, QQISMP) = 6328;
      scanfix::word(h, QQISLP) = 1;
      scanfix::word(h, QQRESL) = 100000;
      scanfix::word(h, QQAPOD) = 1;          // times 1.737
      set_source(h, "LAMP A");
      break;
    case 1:   // a spectrum with bins of 10/3
      scanfix::word(h, QQDKND) = 1;
      scanfix::word(h, QQSRCF) = 18;
      scanfix::word(h, QQIBDY) = 730119;     // 31 December 1999
      scanfix::word(h, QQIBMS) = 86399999;   // 23:59:59.999
      scanfix::word(h, QQILEN) = 0;          // no interferogram: no sides, whatever the centre
      scanfix::word(h, QQICEN) = 500;
      scanfix::word(h, QQIMOD) = -12345;
      scanfix::word(h, QQADRG) = 10000000;
      scanfix::word(h, QQADBT) = 16;
      scanfix::word(h, QQSSUN) = 0;
      scanfix::word(h, QQSTSZ) = 3;
      scanfix::word(h, QQSSMP) = 1000000000;
      scanfix::word(h, QQSSLP) = 1;
      scanfix::word(h, QQSOFF) = 11;         // usable 63.33 to 343.33
      scanfix::word(h, QQSLEN) = 101;
      set_source(h, "SPECTRUM B   ");
      break;
    case 2:   // negative wavenumbers, a modulation too wide for its field, no source
      scanfix::word(h, QQDKND) = 1;
      scanfix::word(h, QQSRCF) = -5;
      scanfix::word(h, QQIBDY) = 738945;     // 29 February 2024
      scanfix::word(h, QQIBMS) = 0;
      scanfix::word(h, QQILEN) = 100;
      scanfix::word(h, QQICEN) = 49;
      scanfix::word(h, QQIMOD) = 2000000000; // 10 V steps: 2e10 V
      scanfix::word(h, QQADRG) = 10000000;
      scanfix::word(h, QQADBT) = 0;
      scanfix::word(h, QQISUN) = 1;          // DX = 6.328e-5, resolution 15.8028
      scanfix::word(h, QQISMP) = 316400;
      scanfix::word(h, QQISLP) = 2;
      scanfix::word(h, QQRESL) = 1000;
      scanfix::word(h, QQAPOD) = 0;          // times 1.207
      scanfix::word(h, QQSSUN) = 0;
      scanfix::word(h, QQSTSZ) = 3;
      scanfix::word(h, QQSSMP) = 1000000000;
      scanfix::word(h, QQSSLP) = 1;
      scanfix::word(h, QQSOFF) = -120;       // usable -373.33 to -363.33
      scanfix::word(h, QQSLEN) = 20;
      break;
    default:  // a frame too wide for its field, a source of all 32 columns
      scanfix::word(h, QQSRCF) = 123456;
      scanfix::word(h, QQIBDY) = 733958;     // 5 July 2010
      scanfix::word(h, QQIBMS) = 45296789;   // 12:34:56.789
      scanfix::word(h, QQISUN) = 2;          // DX = 1e-6, resolution 1e6
      scanfix::word(h, QQISMP) = 1000000;
      scanfix::word(h, QQISLP) = 1;
      scanfix::word(h, QQRESL) = 1;
      scanfix::word(h, QQAPOD) = 5;          // times 2.961
      set_source(h, "ABCDEFGHIJKLMNOPQRSTUVWXYZ 01234");
      break;
  }
  return h;
}

// What each sample's line holds after its scan number.
const std::string TAIL[] = {
    "    17  03/27/02  01:02:03.004    1024    1025   1.884      0      0  2.74E+01  LAMP A",
    "    18  12/31/99  23:59:59.999       0       0  -1.884     64    343  0.00E+00  SPECTRUM B",
    "    -5  02/29/24  00:00:00.000      50      51  ******   -373   -364  1.91E+01  ",
    "  ****  07/05/10  12:34:56.789       0       0   0.000      0      0  2.96E+06  "
    "ABCDEFGHIJKLMNOPQRSTUVWXYZ 01234",
};

// Scan K of a file is sample (K-1) mod 4, in three data types in turn so
// that the data records (one or two) must be skipped right.
void append_sample(std::vector<std::uint8_t>& file, int k, scanfix::Order o) {
  const scanfix::Header h = sample_header((k - 1) % 4);
  switch (k % 3) {
    case 1: scanfix::append_scan(file, h, std::vector<std::int16_t>(300, 1), o); break;
    case 2: scanfix::append_scan(file, h, std::vector<std::int32_t>(20, 2), o); break;
    default: scanfix::append_scan(file, h, std::vector<float>(200, 3.0f), o); break;
  }
}

std::vector<std::uint8_t> sample_file(int count, scanfix::Order o = scanfix::Order::Native) {
  std::vector<std::uint8_t> f;
  for (int k = 1; k <= count; ++k) append_sample(f, k, o);
  return f;
}

std::string heading(int pageno, const std::string& title) {
  return CRLF + "      PAGE " + fmt("%03d", pageno) + "     " + STAMP + "     " + title + CRLF + CRLF +
         "      SCAN  SRCF    DATE         TIME      LEFT    RIGHT   IMOD    SBEG   SEND    RESL"
         "    SOURCE" + CRLF + CRLF;
}

// The print file of scans 1 to COUNT of the samples, 35 lines to a page.
std::string listing(const std::string& title, int count) {
  std::string s = heading(1, title);
  for (int k = 1; k <= count; ++k) {
    if (k > 1 && (k - 1) % 35 == 0) s += FORM_FEED_LINE + heading((k - 1) / 35 + 1, title);
    s += "      " + fmt("%4d", k) + TAIL[(k - 1) % 4] + CRLF;
  }
  return s;
}

std::vector<Fixture> fixtures() {
  std::vector<std::uint8_t> shortened = sample_file(3);
  // Scan 3 lacks its last data record. (Erased rather than resized: GCC 12
  // at -O1 cannot see that the size stays above 512 and warns of a fill
  // that never runs.)
  shortened.erase(shortened.end() - scanfix::REC, shortened.end());
  const std::string keep = "keep me\n";
  return {
      {"in.scn", sample_file(4)},
      {"rev.scn", sample_file(4, scanfix::Order::Reverse)},
      {"page.scn", sample_file(36)},
      {"short.scn", shortened},
      {"empty.scn", {}},
      {"exists.lst", std::vector<std::uint8_t>(keep.begin(), keep.end())},
  };
}

TEST(HeaddumpConsole, Runs) {
  const Row rows[] = {
      {"every column of four scans", {"in.scn", "o.lst"}, START + eof_after("000004") + OK, "o.lst",
       listing("in.scn", 4)},
      {"a foreign-order input", {"rev.scn", "o.lst"}, START + eof_after("000004") + OK, "o.lst",
       listing("rev.scn", 4)},
      {"35 lines fill a page; the 36th starts page 2", {"page.scn", "o.lst"},
       START + eof_after("000036") + OK, "o.lst", listing("page.scn", 36)},
      {"an empty input: the heading alone", {"empty.scn", "o.lst"}, START + eof_after("000000") + OK,
       "o.lst", listing("empty.scn", 0)},
      {"the title is the name as typed up to its last non-blank", {"  in.scn   ", " O.Lst"},
       START + eof_after("000004") + OK, "O.Lst", listing("  in.scn", 4)},

      {"a missing input", {"nofile.scn"}, BLANK + ASK_IN + NO_INPUT, "", ""},
      {"an input name of blanks", {"   "}, BLANK + ASK_IN + BLANK_INPUT, "", ""},
      {"an existing print file is left untouched", {"in.scn", "exists.lst"}, START + PRINT_EXISTS,
       "", ""},
      {"the console input ends", {"in.scn"}, BLANK + ASK_IN + ASK_PRINT, "", "", 255},
      {"the input file ends inside a scan's data: the lines before stay", {"short.scn", "o.lst"},
       START, "o.lst", listing("short.scn", 2), 255},
  };
  const std::vector<Fixture> given = fixtures();
  for (const Row& row : rows) check_row("headdump", given, row);
}

// ---- SBEG and SEND at whole wavenumbers --------------------------------------
// The usable range's ends are worked out from the header and may lie a unit
// in the last place beside the whole wavenumber they stand for; within a
// millionth of a point of a whole wavenumber an end is that wavenumber.

// A spectrum like sample 1 on another grid (QQSSUN 0: a bin of
// 1 / (QQSTSZ * 1e-10 * QQSSMP)), with the SBEG and SEND it shows.
struct Ends {
  int stsz, ssmp, soff, slen;
  int sbeg, send;
};

std::vector<std::uint8_t> ends_file(const std::vector<Ends>& scans) {
  std::vector<std::uint8_t> f;
  for (const Ends& e : scans) {
    scanfix::Header h = sample_header(1);
    scanfix::word(h, QQSTSZ) = e.stsz;
    scanfix::word(h, QQSSMP) = e.ssmp;
    scanfix::word(h, QQSOFF) = e.soff;
    scanfix::word(h, QQSLEN) = e.slen;
    scanfix::append_scan(f, h, std::vector<float>(static_cast<std::size_t>(e.slen), 1.0f), scanfix::Order::Native);
  }
  return f;
}

std::string ends_listing(const std::string& title, const std::vector<Ends>& scans) {
  std::string s = heading(1, title);
  int k = 0;
  for (const Ends& e : scans)
    s += "      " + fmt("%4d", ++k) + "    18  12/31/99  23:59:59.999       0       0  -1.884  " +
         fmt("%5d  %5d", e.sbeg, e.send) + "  0.00E+00  SPECTRUM B" + CRLF;
  return s;
}

TEST(HeaddumpConsole, WholeWavenumberEnds) {
  const std::vector<Ends> whole = {
      {100000, 1000000, 1282, 38, 129, 131},   // bin 0.1: 129.0 to 131.1
      {30000, 1000000, 385, 50, 131, 142},     // bin 1/3: 131 to 142
      {99981, 999993, 172548, 40, 17259, 17261},   // starts 4.6e-7 of a point above 17259
      {99993, 1000017, 150897, 44, 15092, 15094},  // ends 3.8e-7 of a point below 15094
  };
  const std::vector<Ends> near = {
      {99981, 1000020, 52923, 38, 5295, 5296},     // starts 1.17e-6 of a point above 5294
      {99982, 999985, 148661, 39, 14870, 14871},   // ends 1.54e-6 of a point below 14872
  };
  const std::vector<Fixture> given = {{"whole.scn", ends_file(whole)}, {"near.scn", ends_file(near)}};
  const Row rows[] = {
      {"ends on whole wavenumbers, or within a millionth of a point of one, show them",
       {"whole.scn", "o.lst"}, START + eof_after("000004") + OK, "o.lst", ends_listing("whole.scn", whole)},
      {"ends a little more than a millionth of a point off are rounded inward as before",
       {"near.scn", "o.lst"}, START + eof_after("000002") + OK, "o.lst", ends_listing("near.scn", near)},
  };
  for (const Row& row : rows) check_row("headdump", given, row);
}

}  // namespace
