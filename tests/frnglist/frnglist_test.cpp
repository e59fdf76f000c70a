// frnglist_test.cpp - frnglist run as the operator runs it: the dialogue and
// its checks, the samples listed for each scan, skipped scans and the print
// file in both formats.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "printer/listing_run.h"
#include "scanlib/scanfile/header.h"

namespace {

using namespace listtest;
using namespace scanlib;   // header word numbers only

// Builds the header that every interferogram in these fixtures shares, with only the source text
// and length varying. The remark, QQSRCF 3 and the two time words here are what heading() expects
// to see printed above each scan, so changing any of them means changing heading() as well.
scanfix::Header interferogram(std::string_view source, int ilen) {
  scanfix::Header h = scanfix::blank_header();
  set_text(h, QQDSRC, source);
  set_text(h, QQRMRK, "REMARK");
  // The data kind is what the scan check reads. The fourth scan of ifg.scn replaces it with
  // DKND_SPT and is then skipped with GETINT 01.
  scanfix::word(h, QQDKND) = DKND_IFG;
  scanfix::word(h, QQDYUN) = 1;
  scanfix::word(h, QQISUN) = 1;
  scanfix::word(h, QQSRCF) = 3;
  scanfix::word(h, QQIBDY) = 730121;    // 01/02/00
  scanfix::word(h, QQIBMS) = 45296789;  // 12:34:56.789
  // QQILEN is the point count, and samples are numbered from 0. A length of 12 gives samples 0 to
  // 11, so a range of "12," is illegal for that scan.
  scanfix::word(h, QQILEN) = ilen;
  return h;
}

// ifg.scn:
//  1 real, 12 points, point k holds 100 + k, marked inverted;
//  2 complex, 7 points, point k holds (3k, 4k), two-byte integers;
//  3 real, 20 points of squared volts, point k holds -k, in the other byte order;
//  4 a spectrum.
std::vector<std::uint8_t> ifg_file() {
  // Scans are appended in block order, so their numbers in the file (1 to 4) follow the order of
  // the blocks below.
  std::vector<std::uint8_t> f;
  {
    std::vector<float> v(12);
    // Point k holds 100 + k, so sample 0 (point 1) lists as 101.
    for (int k = 1; k <= 12; ++k) v[k - 1] = 100.0f + static_cast<float>(k);
    scanfix::Header h = interferogram("FIRST", 12);
    scanfix::word(h, QQDINV) = 1;   // never consulted: values are listed as stored
    scanfix::append_scan(f, h, v, scanfix::Order::Native);
  }
  {
    scanfix::Header h = interferogram("COMPLEX", 7);
    // Complex data is stored as interleaved (re, im) pairs. Point k is (3k, 4k), so its amplitude
    // is 5k and its phase is the same for every point. For example, sample 2 (point 3) has
    // amplitude 15.
    scanfix::word(h, QQDREP) = DREP_CMPLX;
    scanfix::word(h, QQDSCL) = 15;   // two-byte values count whole units
    std::vector<std::int16_t> v;
    for (int k = 1; k <= 7; ++k) { v.push_back(static_cast<std::int16_t>(3 * k)); v.push_back(static_cast<std::int16_t>(4 * k)); }
    scanfix::append_scan(f, h, v, scanfix::Order::Native);
  }
  {
    scanfix::Header h = interferogram("SQUARED", 20);
    // QQDYPW 1 makes the heading show the data unit as VOLTS<2> instead of VOLTS.
    scanfix::word(h, QQDYPW) = 1;
    std::vector<float> v(20);
    for (int k = 1; k <= 20; ++k) v[k - 1] = -static_cast<float>(k);
    // The values are written in the other byte order, yet the expected listing still shows -k. The
    // reader must therefore swap the bytes back.
    scanfix::append_scan(f, h, v, scanfix::Order::Reverse);
  }
  {
    // The spectrum carries only its kind and QQSLEN. A scan range of "3,9" reaches it: it is
    // skipped as scan 4, and the end of the input is then reported after scan 4.
    scanfix::Header h = scanfix::blank_header();
    scanfix::word(h, QQDKND) = DKND_SPT;
    scanfix::word(h, QQSLEN) = 20;
    scanfix::append_scan(f, h, std::vector<float>(20, 1.0f), scanfix::Order::Native);
  }
  return f;
}

// long.scn: one real interferogram of 100001 points, one more than a scan may load.
std::vector<std::uint8_t> long_file() {
  std::vector<std::uint8_t> f;
  // This scan is 100001 points long, so loading it fails with LDINDX 04 and the scan is skipped,
  // not the run.
  scanfix::append_scan(f, interferogram("LONG", 100001), std::vector<float>(100001, 1.0f), scanfix::Order::Native);
  return f;
}

std::vector<Fixture> fixtures() {
  // exists.lst already holds text, so opening it as the print file must fail with IOSTAT 010032.
  const std::string keep = "keep me\n";
  return {{"ifg.scn", ifg_file()},
          {"long.scn", long_file()},
          {"exists.lst", std::vector<std::uint8_t>(keep.begin(), keep.end())}};
}

const std::string BLANK = console::line(" ");
const std::string ASK_IN = prompt("ENTER INPUT FILE NAME   (NAME) : ");
const std::string ASK_PRINT = prompt("ENTER PRINT FILE NAME   (NAME) : ");
const std::string ASK_FORMAT = prompt("PRINT FORMAT       (PAGE/LIST) : ");
const std::string ASK_RANGE = prompt("PRINT SAMPLES      (#FROM,#TO) : ");
const std::string ASK_COMP = prompt("USE COMPONENT    (RE/IM/AM/PH) : ");
const std::string ASK_SCANS = prompt("ACCESS SCANS       (#FROM,#TO) : ");
const std::string OK = "#FRNGLIST     - OK";
const std::string ERROR = "#ERROR";
// START is the console up to the component prompt. TO_RANGE stops after the range prompt, for rows
// whose range answer is fatal before the component is asked.
const std::string START = BLANK + ASK_IN + ASK_PRINT + ASK_FORMAT + ASK_RANGE + ASK_COMP;
const std::string TO_RANGE = BLANK + ASK_IN + ASK_PRINT + ASK_FORMAT + ASK_RANGE;

// The number of a skipped scan is shown through i66, the same formatting that samples() uses for
// sample labels.
std::string skip(int scan) { return msg("FRNGLIST 10> - SCAN " + i66(scan)); }
std::string eof_after(int scan) {
  return msg("GETHDR   03> - EOF AFTER SCAN " + i66(scan)) + msg("FRNGLIST 09> - END OF INPUT");
}
// These three lines report a range ending past the scan's last sample, passed up from UPDHDR
// through LDINDX to GETINT. The skip line follows them.
const std::string NOT_IN_DATA = msg("UPDHDR   07> - RANGE NOT IN DATA") + msg("LDINDX   03>") + msg("GETINT   02>");

// Samples FROM..TO with values F(point number).
template <class F>
std::vector<Entry> samples(int from, int to, F f) {
  std::vector<Entry> e;
  // Each entry is labelled with the sample number k, but its value comes from point k + 1. Sample
  // 0 is point 1.
  for (int k = from; k <= to; ++k) e.push_back({i66(k), f(k + 1)});
  return e;
}

ScanHeading heading(std::string source, std::string data) {
  // The fixed fields repeat what interferogram() writes into every header. Only the source text
  // and the data unit differ from one scan to another.
  return {"ifg.scn", std::move(source), "REMARK", 3, "01/02/00", "12:34:56.789", "SAMPLES", std::move(data)};
}

TEST(FrnglistConsole, ListsAndPages) {
  // Each lambda gives the expected value for a point number. samples() shifts this by one from the
  // sample number.
  const auto first = [](int k) { return 100.0f + static_cast<float>(k); };
  const auto third = [](int k) { return -static_cast<float>(k); };
  const auto re2 = [](int k) { return 3.0f * static_cast<float>(k); };
  const auto am2 = [](int k) { return 5.0f * static_cast<float>(k); };
  // The angle is computed in float arithmetic, matching the stored (3k, 4k) pairs. It is constant,
  // so sample 5 and sample 6 list the same phase.
  const auto ph2 = [](int) { return std::atan2(4.0f, 3.0f); };

  // Each row holds the answers typed, the expected console output and the expected print contents.
  // Rows after "Fatal answers" end in ERROR without the closing OK line.
  const Row rows[] = {
      {"0,9 lists samples 0 to 9, points 1 to 10, of every scan",
       {"ifg.scn", PRINT_NAME, "L", "0,9", "RE", "1,1", "3,3", "0,0"},
       START + repeat(ASK_SCANS, 3) + OK, list_lines(samples(0, 9, first)) + list_lines(samples(0, 9, third))},
      {"#TO left out lists each scan to its own last point, five entries a row",
       {"ifg.scn", PRINT_NAME, "page", ",", "re", "1,3", "0,0"},
       START + repeat(ASK_SCANS, 2) + OK,
       scan_page(1, 1, heading("FIRST", "VOLTS")) + page_rows(samples(0, 11, first), 5) +
           scan_page(2, 2, heading("COMPLEX", "VOLTS")) + page_rows(samples(0, 6, re2), 5) +
           scan_page(3, 3, heading("SQUARED", "VOLTS<2>")) + page_rows(samples(0, 19, third), 5)},
      {"amplitude from sample 2 on", {"ifg.scn", PRINT_NAME, "L", "2,", "AM", "2,2", "0,0"},
       START + repeat(ASK_SCANS, 2) + OK, list_lines(samples(2, 6, am2))},
      {"phase in radians", {"ifg.scn", PRINT_NAME, "P", "5,6", "PH", "2,2", "0,0"},
       START + repeat(ASK_SCANS, 2) + OK,
       scan_page(1, 2, heading("COMPLEX", "RADIANS")) + page_rows(samples(5, 6, ph2), 5)},
      {"a #TO beyond a scan's length skips that scan only",
       {"ifg.scn", PRINT_NAME, "L", "10,15", "RE", "1,3", "0,0"},
       START + ASK_SCANS + NOT_IN_DATA + skip(1) + NOT_IN_DATA + skip(2) + ASK_SCANS + OK,
       list_lines(samples(10, 15, third))},
      {"a #FROM beyond a scan's length with #TO left out",
       {"ifg.scn", PRINT_NAME, "L", "12,", "RE", "1,1", "0,0"},
       START + ASK_SCANS + msg("UPDHDR   06> - ILLEGAL RANGE SPECIFICATION") + msg("LDINDX   03>") +
           msg("GETINT   02>") + skip(1) + ASK_SCANS + OK,
       ""},
      {"a component the scan does not store", {"ifg.scn", PRINT_NAME, "L", ",", "IM", "1,1", "0,0"},
       START + ASK_SCANS + msg("UPDHDR   04> - IMAGINARY DATA NOT IN SOURCE") + msg("LDINDX   03>") +
           msg("GETINT   02>") + skip(1) + ASK_SCANS + OK,
       ""},
      {"a spectrum is skipped, then the end of the input",
       {"ifg.scn", PRINT_NAME, "L", "0,1", "RE", "3,9"},
       START + ASK_SCANS + msg("GETINT   01> - SCAN NOT INTERFEROGRAM") + skip(4) + eof_after(4) + OK,
       list_lines(samples(0, 1, third))},
      {"a scan too long for the array", {"long.scn", PRINT_NAME, "L", ",", "RE", "1,1", "0,0"},
       START + ASK_SCANS + msg("LDINDX   04> RANGE TOO LARGE FOR ARRAY") + msg("GETINT   02>") + skip(1) +
           ASK_SCANS + OK,
       ""},
      {"the largest sample number has no point", {"ifg.scn", PRINT_NAME, "L", "2147483647,", "RE", "1,1", "0,0"},
       START + ASK_SCANS + skip(1) + ASK_SCANS + OK, ""},

      // Fatal answers.
      {"#FROM above #TO", {"ifg.scn", PRINT_NAME, "L", "5,3"},
       TO_RANGE + msg("TSTNUM   01> - NUMBER OUT OF RANGE") + msg("FRNGLIST 04> - ILLEGAL SAMPLE RANGE") + ERROR, ""},
      {"a negative #FROM", {"ifg.scn", PRINT_NAME, "L", "-1,"},
       TO_RANGE + msg("TSTNUM   01> - NUMBER OUT OF RANGE") + msg("FRNGLIST 04> - ILLEGAL SAMPLE RANGE") + ERROR, ""},
      {"one entry", {"ifg.scn", PRINT_NAME, "L", "3"},
       TO_RANGE + msg("GETNUM   03> - WRONG NUMBER OF ENTRIES") + msg("FRNGLIST 04> - ? SAMPLE RANGE ") + ERROR, ""},
      {"a letter", {"ifg.scn", PRINT_NAME, "L", "A,3"},
       TO_RANGE + msg("GETNUM   02> - ENTRY NOT LEGAL NUMBER") + msg("FRNGLIST 04> - ? SAMPLE RANGE ") + ERROR, ""},
      {"a format that is not P or L", {"ifg.scn", PRINT_NAME, "Q"},
       BLANK + ASK_IN + ASK_PRINT + ASK_FORMAT + msg("GETABR   01> - ENTRY NOT RECOGNIZED") +
           msg("FRNGLIST 03> - ? PRINT FORMAT") + ERROR,
       ""},
      {"a component that is not R, I, A or P", {"ifg.scn", PRINT_NAME, "L", ",", "C"},
       START + msg("GETABR   01> - ENTRY NOT RECOGNIZED") + msg("FRNGLIST 05> - ? COMPONENT") + ERROR, ""},
      {"a scan range with a negative #FROM", {"ifg.scn", PRINT_NAME, "L", ",", "R", "-1,3"},
       START + ASK_SCANS + msg("TSTNUM   01> - NUMBER OUT OF RANGE") + msg("FRNGLIST 06> - SCAN RANGE ERROR") + ERROR,
       ""},
      {"a scan range of three entries", {"ifg.scn", PRINT_NAME, "L", ",", "R", "1,2,3"},
       START + ASK_SCANS + msg("GETNUM   03> - WRONG NUMBER OF ENTRIES") + msg("FRNGLIST 06> - ? SCANS") + ERROR,
       ""},
      {"a missing input file", {"nofile.scn"},
       BLANK + ASK_IN + msg("TSTIOS   01> - ERROR, IOSTAT = 000002") + msg("OPFINP   01> - FILE OPEN ERROR") +
           msg("FRNGLIST 01> - INPUT FILE") + ERROR,
       std::nullopt},
      {"an existing print file is left untouched", {"ifg.scn", "exists.lst"},
       BLANK + ASK_IN + ASK_PRINT + msg("TSTIOS   01> - ERROR, IOSTAT = 010032") +
           msg("OPTOUT   01> - FILE OPEN ERROR") + msg("FRNGLIST 02> - PRINT FILE") + ERROR,
       std::nullopt},
  };
  // fixtures() is called anew for each row, so every run starts from unchanged input files.
  for (const Row& row : rows) check_row("frnglist", fixtures(), row);
}

}  // namespace
