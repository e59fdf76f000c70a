// wavelist_test.cpp - wavelist run as the operator runs it: the dialogue and
// its checks, the wavenumbers listed for each scan, skipped scans and the
// print file in both formats.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "printer/listing_run.h"
#include "scanlib/scanfile/header.h"

namespace {

using namespace listtest;
using namespace scanlib;   // header word numbers only

// Spectrum axis: QQSTSZ * 1e-10 * QQSSMP = 1 gives a bin width of exactly
// 1 wavenumber (2 for a width of 0.5).
scanfix::Header spectrum(std::string_view source, int slen, int soff, int ssmp) {
  scanfix::Header h = scanfix::blank_header();
  set_text(h, QQDSRC, source);
  set_text(h, QQRMRK, "REMARK");
  scanfix::word(h, QQDKND) = DKND_SPT;
  scanfix::word(h, QQDYUN) = 1;
  scanfix::word(h, QQDXUN) = 2;
  scanfix::word(h, QQSSUN) = 1;
  scanfix::word(h, QQSRCF) = 7;
  scanfix::word(h, QQIBDY) = 730120;    // 01/01/00
  scanfix::word(h, QQIBMS) = 3723004;   // 01:02:03.004
  scanfix::word(h, QQSTSZ) = 10000;
  scanfix::word(h, QQSSMP) = ssmp;
  scanfix::word(h, QQSSLP) = 1;
  scanfix::word(h, QQSOFF) = soff;
  scanfix::word(h, QQSLEN) = slen;
  return h;
}

const float CRE = static_cast<float>(4.0 * std::cos(0.5));
const float CIM = static_cast<float>(4.0 * std::sin(0.5));

// spectra.scn:
//  1 real spectrum, 40 points from 1000 by 1, point i holds i (so the value
//    at wavenumber W is W - 999);
//  2 complex spectrum, 40 points from 1000 by 1, every point (3, 4);
//  3 complex spectrum of inverted values, squared volts, every point
//    4 (cos 0.5, sin 0.5);
//  4 an interferogram;
//  5 real spectrum, 20 points from 1000 by 0.5, point i holds 10 i.
std::vector<std::uint8_t> spec_file() {
  std::vector<std::uint8_t> f;
  {
    scanfix::Header h = spectrum("REAL SPECTRUM", 40, 1000, 1000000);
    std::vector<float> v(40);
    for (int i = 0; i < 40; ++i) v[i] = static_cast<float>(i + 1);
    scanfix::append_scan(f, h, v, scanfix::Order::Native);
  }
  {
    scanfix::Header h = spectrum("COMPLEX SPECTRUM", 40, 1000, 1000000);
    scanfix::word(h, QQDREP) = DREP_CMPLX;
    std::vector<float> v;
    for (int i = 0; i < 40; ++i) { v.push_back(3.0f); v.push_back(4.0f); }
    scanfix::append_scan(f, h, v, scanfix::Order::Reverse);
  }
  {
    scanfix::Header h = spectrum("INVERTED", 40, 1000, 1000000);
    scanfix::word(h, QQDREP) = DREP_CMPLX;
    scanfix::word(h, QQDINV) = 1;
    scanfix::word(h, QQDYPW) = 1;
    std::vector<float> v;
    for (int i = 0; i < 40; ++i) { v.push_back(CRE); v.push_back(CIM); }
    scanfix::append_scan(f, h, v, scanfix::Order::Native);
  }
  {
    scanfix::Header h = scanfix::blank_header();
    scanfix::word(h, QQDKND) = DKND_IFG;
    scanfix::word(h, QQILEN) = 40;
    scanfix::append_scan(f, h, std::vector<float>(40, 1.0f), scanfix::Order::Native);
  }
  {
    scanfix::Header h = spectrum("HALF STEP", 20, 2000, 2000000);
    std::vector<float> v(20);
    for (int i = 0; i < 20; ++i) v[i] = 10.0f * static_cast<float>(i + 1);
    scanfix::append_scan(f, h, v, scanfix::Order::Native);
  }
  return f;
}

// odd.scn: 1 a complex spectrum of 50010 points (100020 values, more than a
// scan may load); 2 a spectrum whose points run downward; 3 a spectrum whose
// point 1 lies at bin 2147483000, 647 bins below the largest four-byte
// value, point i holding i.
std::vector<std::uint8_t> odd_file() {
  std::vector<std::uint8_t> f;
  scanfix::Header big = spectrum("BIG", 50010, 1000, 1000000);
  scanfix::word(big, QQDREP) = DREP_CMPLX;
  scanfix::append_scan(f, big, std::vector<float>(100020, 1.0f), scanfix::Order::Native);
  scanfix::Header down = spectrum("DOWN", 40, 1000, 1000000);
  scanfix::word(down, QQSSLP) = -1;
  scanfix::append_scan(f, down, std::vector<float>(40, 1.0f), scanfix::Order::Native);
  scanfix::Header high = spectrum("HIGH", 1000, 2147483000, 1000000);
  std::vector<float> v(1000);
  for (int i = 0; i < 1000; ++i) v[static_cast<std::size_t>(i)] = static_cast<float>(i + 1);
  scanfix::append_scan(f, high, v, scanfix::Order::Native);
  return f;
}

std::vector<Fixture> fixtures() {
  const std::string keep = "keep me\n";
  return {{"spectra.scn", spec_file()},
          {"odd.scn", odd_file()},
          {"exists.lst", std::vector<std::uint8_t>(keep.begin(), keep.end())}};
}

const std::string BLANK = console::line(" ");
const std::string ASK_IN = prompt("ENTER INPUT FILE NAME      (NAME) : ");
const std::string ASK_PRINT = prompt("ENTER PRINT FILE NAME      (NAME) : ");
const std::string ASK_FORMAT = prompt("PRINT FORMAT          (PAGE/LIST) : ");
const std::string ASK_RANGE = prompt("PRINT WAVENUMBERS (#FROM,#TO,#BY) : ");
const std::string ASK_COMP = prompt("USE COMPONENT       (RE/IM/AM/PH) : ");
const std::string ASK_SCANS = prompt("ACCESS SCANS          (#FROM,#TO) : ");
const std::string OK = "#WAVELIST     - OK";
const std::string ERROR = "#ERROR";
const std::string START = BLANK + ASK_IN + ASK_PRINT + ASK_FORMAT + ASK_RANGE + ASK_COMP;

std::string skip(int scan) { return msg("WAVELIST 10> - SCAN " + i66(scan)); }
std::string eof_after(int scan) {
  return msg("GETHDR   03> - EOF AFTER SCAN " + i66(scan)) + msg("WAVELIST 09> - END OF INPUT");
}

// Entries at wavenumbers FROM, FROM+BY, ... up to TO with values F(W).
template <class F>
std::vector<Entry> entries(double from, double to, double by, F f) {
  std::vector<Entry> e;
  for (double w = from; w <= to; w += by) e.push_back({f93(w), f(w)});
  return e;
}

ScanHeading heading(std::string source, std::string data) {
  return {"spectra.scn", std::move(source), "REMARK", 7, "01/01/00", "01:02:03.004", "CM^-1", std::move(data)};
}

TEST(WavelistConsole, ListsAndPages) {
  const auto point_value = [](double w) { return static_cast<float>(w - 999.0); };
  const auto half_step = [](double w) { return static_cast<float>(10.0 * ((w - 1000.0) * 2.0 + 1.0)); };
  const auto constant = [](float c) { return [c](double) { return c; }; };

  const Row rows[] = {
      {"all three entries left out: each scan from point 9 to point QQSLEN-8 at its own spacing",
       {"spectra.scn", PRINT_NAME, "LIST", ",,", "RE", "1,1", "5,5", "0,0"},
       START + repeat(ASK_SCANS, 3) + OK,
       list_lines(entries(1008, 1031, 1, point_value)) + list_lines(entries(1004, 1005.5, 0.5, half_step))},
      {"a step of 0.25 is summed from entry to entry", {"spectra.scn", PRINT_NAME, "l", "1010,1011,0.25", "a", "2,2", "0,0"},
       START + repeat(ASK_SCANS, 2) + OK,
       list_lines({{" 1010.000", 5.0f}, {" 1010.250", 5.0f}, {" 1010.500", 5.0f}, {" 1010.750", 5.0f},
                   {" 1011.000", 5.0f}})},
      {"pages: a scan per page, backwards ranges rewind, inverted values",
       {"spectra.scn", PRINT_NAME, "page", "1010,1013,", "RE", "3,3", "1,2", "0,0"},
       START + repeat(ASK_SCANS, 3) + OK,
       scan_page(1, 3, heading("INVERTED", "VOLTS^2 -CM")) + page_rows(entries(1010, 1013, 1, constant(1.0f / CRE)), 4) +
           scan_page(2, 1, heading("REAL SPECTRUM", "VOLTS-CM")) + page_rows(entries(1010, 1013, 1, point_value), 4) +
           scan_page(3, 2, heading("COMPLEX SPECTRUM", "VOLTS-CM")) + page_rows(entries(1010, 1013, 1, constant(3.0f)), 4)},
      {"nine values give rows of 4, 4 and 1",
       {"spectra.scn", PRINT_NAME, "P", "1010,1018,", "R", "1,1", "0,0"},
       START + repeat(ASK_SCANS, 2) + OK,
       scan_page(1, 1, heading("REAL SPECTRUM", "VOLTS-CM")) + page_rows(entries(1010, 1018, 1, point_value), 4)},
      {"phase in radians; inverted amplitude and phase",
       {"spectra.scn", PRINT_NAME, "PAGE", "1020,1020,", "PH", "2,3", "0,0"},
       START + repeat(ASK_SCANS, 2) + OK,
       scan_page(1, 2, heading("COMPLEX SPECTRUM", "RADIANS")) + page_rows({{" 1020.000", std::atan2(4.0f, 3.0f)}}, 4) +
           scan_page(2, 3, heading("INVERTED", "RADIANS")) + page_rows({{" 1020.000", -0.5f}}, 4)},
      {"inverted amplitude 4 is listed as 0.25", {"spectra.scn", PRINT_NAME, "L", "1020,1021,", "AM", "3,3", "0,0"},
       START + repeat(ASK_SCANS, 2) + OK, list_lines({{" 1020.000", 0.25f}, {" 1021.000", 0.25f}})},
      {"a #FROM above the scan's #TO lists nothing, but the heading is written",
       {"spectra.scn", PRINT_NAME, "P", "1006,,", "RE", "5,5", "0,0"},
       START + repeat(ASK_SCANS, 2) + OK,
       scan_page(1, 5, heading("HALF STEP", "VOLTS-CM"))},

      // Scans that are skipped.
      {"an interferogram is skipped, the listing goes on",
       {"spectra.scn", PRINT_NAME, "L", "1004,1005,", "RE", "4,5", "0,0"},
       START + ASK_SCANS + msg("GETSPT   01> - SCAN NOT SPECTRUM") + skip(4) + ASK_SCANS + OK,
       list_lines(entries(1004, 1005, 0.5, half_step))},
      {"a component the scan does not store", {"spectra.scn", PRINT_NAME, "L", ",,", "IM", "1,1", "0,0"},
       START + ASK_SCANS + msg("UPDHDR   04> - IMAGINARY DATA NOT IN SOURCE") + msg("LDINDX   03>") +
           msg("GETSPT   02>") + skip(1) + ASK_SCANS + OK,
       ""},
      {"a range whose guard points lie before the first stored point",
       {"spectra.scn", PRINT_NAME, "L", "1005,1010,", "RE", "1,1", "0,0"},
       START + ASK_SCANS + msg("UPDHDR   06> - ILLEGAL RANGE SPECIFICATION") + msg("LDINDX   03>") +
           msg("GETSPT   02>") + skip(1) + ASK_SCANS + OK,
       ""},
      {"a step too small to move past the wavenumbers refuses the scan",
       {"spectra.scn", PRINT_NAME, "L", "1010,1011,1E-20", "RE", "1,1", "0,0"},
       START + ASK_SCANS + skip(1) + ASK_SCANS + OK, ""},
      {"a scan too long for the array, and one whose spacing is negative",
       {"odd.scn", PRINT_NAME, "L", ",,", "AM", "1,2", "0,0"},
       START + ASK_SCANS + msg("LDINDX   04> RANGE TOO LARGE FOR ARRAY") + msg("GETSPT   02>") + skip(1) + skip(2) +
           ASK_SCANS + OK,
       ""},
      // A loaded range starts at bin QQSOFF + I1 - 1: the range may start at
      // the largest bin a header word holds, and lists the stored values;
      // one point further it is refused, not listed from a wrapped axis.
      {"a range whose first loaded point lies at the largest bin a header holds",
       {"odd.scn", PRINT_NAME, "L", "2147483655,2147483657,", "RE", "3,3", "0,0"},
       START + repeat(ASK_SCANS, 2) + OK,
       list_lines({{"*********", 656.0f}, {"*********", 657.0f}, {"*********", 658.0f}})},
      {"one point further the range is refused",
       {"odd.scn", PRINT_NAME, "L", "2147483656,2147483657,", "RE", "3,3", "0,0"},
       START + ASK_SCANS + msg("UPDHDR   08> - HEADER WORD OUT OF RANGE") + msg("LDINDX   03>") +
           msg("GETSPT   02>") + skip(3) + ASK_SCANS + OK,
       ""},

      // The end of the input.
      {"a range past the last scan", {"spectra.scn", PRINT_NAME, "L", "1004,1004,", "RE", "5,9"},
       START + ASK_SCANS + eof_after(5) + OK, list_lines({{" 1004.000", 90.0f}})},

      // Fatal answers.
      {"a step of 0", {"spectra.scn", PRINT_NAME, "L", "1010,1013,0"},
       BLANK + ASK_IN + ASK_PRINT + ASK_FORMAT + ASK_RANGE + msg("WAVELIST 04> - ILLEGAL SAMPLE RANGE") + ERROR, ""},
      {"a negative step", {"spectra.scn", PRINT_NAME, "L", "1010,1013,-1"},
       BLANK + ASK_IN + ASK_PRINT + ASK_FORMAT + ASK_RANGE + msg("WAVELIST 04> - ILLEGAL SAMPLE RANGE") + ERROR, ""},
      {"#FROM above #TO", {"spectra.scn", PRINT_NAME, "L", "1020,1010,"},
       BLANK + ASK_IN + ASK_PRINT + ASK_FORMAT + ASK_RANGE + msg("TSTDBL   01> - NUMBER OUT OF RANGE") +
           msg("WAVELIST 04> - ILLEGAL SAMPLE RANGE") + ERROR,
       ""},
      {"a negative #FROM", {"spectra.scn", PRINT_NAME, "L", "-5,,"},
       BLANK + ASK_IN + ASK_PRINT + ASK_FORMAT + ASK_RANGE + msg("TSTDBL   01> - NUMBER OUT OF RANGE") +
           msg("WAVELIST 04> - ILLEGAL SAMPLE RANGE") + ERROR,
       ""},
      {"two entries", {"spectra.scn", PRINT_NAME, "L", "1010,1011"},
       BLANK + ASK_IN + ASK_PRINT + ASK_FORMAT + ASK_RANGE + msg("GETDBL   03> - WRONG NUMBER OF ENTRIES") +
           msg("WAVELIST 04> - ? SAMPLE RANGE ") + ERROR,
       ""},
      {"a letter", {"spectra.scn", PRINT_NAME, "L", "X,,"},
       BLANK + ASK_IN + ASK_PRINT + ASK_FORMAT + ASK_RANGE + msg("GETDBL   02> - ENTRY NOT LEGAL NUMBER") +
           msg("WAVELIST 04> - ? SAMPLE RANGE ") + ERROR,
       ""},
      // Every entry is read whole, however long; a scan number beyond four
      // bytes is refused, never wrapped.
      {"entries of 26 and more characters",
       {"spectra.scn", PRINT_NAME, "L", "1.02000000000000000000e+03,1.02200000000000000000000e+03,1", "RE",
        "0000000000001,0000000000001", "0,0"},
       START + repeat(ASK_SCANS, 2) + OK, list_lines(entries(1020, 1022, 1, point_value))},
      {"a scan number beyond four bytes", {"spectra.scn", PRINT_NAME, "L", ",,", "R", "1,4294967298"},
       START + ASK_SCANS + msg("GETNUM   02> - ENTRY NOT LEGAL NUMBER") + msg("WAVELIST 06> - ? SCANS") + ERROR,
       ""},
      {"a format that is not P or L", {"spectra.scn", PRINT_NAME, "X"},
       BLANK + ASK_IN + ASK_PRINT + ASK_FORMAT + msg("GETABR   01> - ENTRY NOT RECOGNIZED") +
           msg("WAVELIST 03> - ? PRINT FORMAT") + ERROR,
       ""},
      {"a component that is not R, I, A or P", {"spectra.scn", PRINT_NAME, "L", ",,", "X"},
       START + msg("GETABR   01> - ENTRY NOT RECOGNIZED") + msg("WAVELIST 05> - ? COMPONENT") + ERROR, ""},
      {"a scan range backwards", {"spectra.scn", PRINT_NAME, "L", ",,", "R", "5,3"},
       START + ASK_SCANS + msg("TSTNUM   01> - NUMBER OUT OF RANGE") + msg("WAVELIST 06> - SCAN RANGE ERROR") + ERROR,
       ""},
      {"a scan range of one entry", {"spectra.scn", PRINT_NAME, "L", ",,", "R", "5"},
       START + ASK_SCANS + msg("GETNUM   03> - WRONG NUMBER OF ENTRIES") + msg("WAVELIST 06> - ? SCANS") + ERROR,
       ""},
      {"a missing input file", {"nofile.scn"},
       BLANK + ASK_IN + msg("TSTIOS   01> - ERROR, IOSTAT = 000002") + msg("OPFINP   01> - FILE OPEN ERROR") +
           msg("WAVELIST 01> - INPUT FILE") + ERROR,
       std::nullopt},
      {"an existing print file is left untouched", {"spectra.scn", "exists.lst"},
       BLANK + ASK_IN + ASK_PRINT + msg("TSTIOS   01> - ERROR, IOSTAT = 010032") +
           msg("OPTOUT   01> - FILE OPEN ERROR") + msg("WAVELIST 02> - PRINT FILE") + ERROR,
       std::nullopt},

      // Unhandled: the console input ends.
      {"the console input ends", {"spectra.scn", PRINT_NAME, "L", "1004,1004,", "RE", "5,5"},
       START + repeat(ASK_SCANS, 2), list_lines({{" 1004.000", 90.0f}}), 255},
  };
  for (const Row& row : rows) check_row("wavelist", fixtures(), row);
}

// ---- The last position of a listing -----------------------------------------
// Positions are summed step by step from #FROM; on a grid that is no binary
// fraction the sum gathers rounding, and the position that should lie on #TO
// may come out just above it. It is listed all the same; a position truly
// beyond #TO is not.

// A grid of bins: QQSTSZ and QQSSMP with QQSSUN 1.
struct Grid {
  int stsz, ssmp;
};
constexpr Grid BIN_TENTH{100000, 1000000};
constexpr Grid BIN_FIFTH{50000, 1000000};
constexpr Grid BIN_0_4{20000, 1250000};
constexpr Grid BIN_THIRD{30000, 1000000};

// The wavenumber of bin K of grid G, as near as a double holds it (one
// division of whole numbers).
double bin_wavenumber(Grid g, int k) {
  return static_cast<double>(k) * 1e10 / (static_cast<double>(g.stsz) * static_cast<double>(g.ssmp));
}

// A real spectrum of SLEN points on grid G from bin SOFF; point i holds i - 1.
void append_ramp(std::vector<std::uint8_t>& f, Grid g, int soff, int slen) {
  scanfix::Header h = spectrum("RAMP", slen, soff, g.ssmp);
  scanfix::word(h, QQSTSZ) = g.stsz;
  std::vector<float> v(static_cast<std::size_t>(slen));
  for (int i = 0; i < slen; ++i) v[static_cast<std::size_t>(i)] = static_cast<float>(i);
  scanfix::append_scan(f, h, v, scanfix::Order::Native);
}

// What the whole usable range of such a spectrum lists: points 9 to SLEN-8,
// each at its own wavenumber with its own value.
std::vector<Entry> ramp_points(Grid g, int soff, int slen) {
  std::vector<Entry> e;
  for (int i = 9; i <= slen - 8; ++i) e.push_back({f93(bin_wavenumber(g, soff + i - 1)), static_cast<float>(i - 1)});
  return e;
}

// Whole-range spectra swept over grids, offsets and lengths; most of them
// lost their last point to the summed step.
constexpr Grid SWEEP_GRIDS[] = {BIN_TENTH, BIN_FIFTH, BIN_0_4, BIN_THIRD};
constexpr int SWEEP_OFFSETS[] = {50056, 385, 1282, 12345};
constexpr int SWEEP_LENGTHS[] = {17, 18, 38, 50, 99, 400, 1000, 2500};
constexpr int SWEEP_SCANS = 4 * 4 * 8;

// ramps.scn:
//  1 bin 0.1 from bin 50056, 38 points (5005.6 to 5009.3);
//  2 bin 0.1 from bin 9900, 250 points (990.0 to 1014.9): point i holds
//    i - 1, so wavenumber W holds (W - 990) * 10;
//  3 bin 0.1 from bin 50056, 100000 points, as many as a scan may load;
//  4 on: the sweep, grid by grid, offset by offset, length by length.
std::vector<std::uint8_t> ramp_file() {
  std::vector<std::uint8_t> f;
  append_ramp(f, BIN_TENTH, 50056, 38);
  append_ramp(f, BIN_TENTH, 9900, 250);
  append_ramp(f, BIN_TENTH, 50056, 100000);
  for (const Grid g : SWEEP_GRIDS)
    for (const int soff : SWEEP_OFFSETS)
      for (const int slen : SWEEP_LENGTHS) append_ramp(f, g, soff, slen);
  return f;
}

std::string sweep_listing() {
  std::string s;
  for (const Grid g : SWEEP_GRIDS)
    for (const int soff : SWEEP_OFFSETS)
      for (const int slen : SWEEP_LENGTHS) s += list_lines(ramp_points(g, soff, slen));
  return s;
}

// Positions FROM + k/10 (k = 0 .. LAST) of scan 2 with their values.
std::vector<Entry> tenths(double from, int last) {
  std::vector<Entry> e;
  for (int k = 0; k <= last; ++k) {
    const double w = from + k / 10.0;
    e.push_back({f93(w), static_cast<float>(std::lround((w - 990.0) * 10.0))});
  }
  return e;
}

TEST(WavelistConsole, LastPosition) {
  const std::vector<Fixture> given = {{"ramps.scn", ramp_file()}};
  const ScanHeading ramp_heading = {"ramps.scn", "RAMP", "REMARK", 7, "01/01/00", "01:02:03.004", "CM^-1", "VOLTS-CM"};
  const std::string sweep = std::to_string(4) + "," + std::to_string(3 + SWEEP_SCANS);

  const Row rows[] = {
      {"whole range on bin 0.1: 22 lines, 5006.400 to 5008.500 (point 30)",
       {"ramps.scn", PRINT_NAME, "L", ",,", "R", "1,1", "0,0"},
       START + repeat(ASK_SCANS, 2) + OK, list_lines(ramp_points(BIN_TENTH, 50056, 38))},
      {"the same paged: rows of 4, the last of 2",
       {"ramps.scn", PRINT_NAME, "P", ",,", "R", "1,1", "0,0"},
       START + repeat(ASK_SCANS, 2) + OK,
       scan_page(1, 1, ramp_heading) + page_rows(ramp_points(BIN_TENTH, 50056, 38), 4)},
      {"1000,1001,0.1 lists 11 positions, ending on 1001.000",
       {"ramps.scn", PRINT_NAME, "L", "1000,1001,0.1", "R", "2,2", "0,0"},
       START + repeat(ASK_SCANS, 2) + OK, list_lines(tenths(1000.0, 10))},
      {"a #TO half a step past a position: the range is not cut, and goes no further",
       {"ramps.scn", PRINT_NAME, "L", "1000,1000.95,0.1", "R", "2,2", "0,0"},
       START + repeat(ASK_SCANS, 2) + OK, list_lines(tenths(1000.0, 9))},
      {"a #TO a thousandth of a step short of a position: that position is beyond it",
       {"ramps.scn", PRINT_NAME, "L", "1000,1000.9999,0.1", "R", "2,2", "0,0"},
       START + repeat(ASK_SCANS, 2) + OK, list_lines(tenths(1000.0, 9))},
      {"100000 values, the whole array: 99984 lines, ending at point 99992",
       {"ramps.scn", PRINT_NAME, "L", ",,", "R", "3,3", "0,0"},
       START + repeat(ASK_SCANS, 2) + OK, list_lines(ramp_points(BIN_TENTH, 50056, 100000))},
      {"bins of 0.1, 0.2, 0.4 and 1/3, four offsets, eight lengths: each ends at point QQSLEN-8",
       {"ramps.scn", PRINT_NAME, "L", ",,", "R", sweep, "0,0"},
       START + repeat(ASK_SCANS, 2) + OK, sweep_listing()},
  };
  for (const Row& row : rows) check_row("wavelist", given, row);
}

}  // namespace
