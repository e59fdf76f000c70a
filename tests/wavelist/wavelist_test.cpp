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

}  // namespace
