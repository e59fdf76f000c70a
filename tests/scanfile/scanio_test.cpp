// scanio_test.cpp - positioning on scans, sub-range headers, loading and
// storing, copying, and the spectrum and interferogram forms, on scan files
// made byte by byte by the tests' fixture.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "scanlib/dialog/textio.h"
#include "scanlib/scanfile/header.h"
#include "scanlib/scanfile/records.h"
#include "scanlib/scanfile/scanio.h"
#include "scanfile/units.h"
#include "support/scanfixture.h"
#include "support/scratch.h"

namespace {

using namespace scanlib;
using scanfix::Order;

using namespace scanfiletest;

// The console lines of message texts, as the message routines write them.
std::string msgs(std::initializer_list<const char*> texts) {
  // Builds the exact text the message routines print: each text becomes one line, prefixed by " #"
  // and ended by a carriage return and line feed. An empty list gives the empty string, which the
  // tests expect when nothing is printed.
  std::string s;
  for (const char* t : texts) s += std::string(" #") + t + "\r\n";
  return s;
}

// Copies the fixture's header words, in order, into a library header array, so that a header built
// byte by byte can be passed to the library routines.
SCNHDR to_scnhdr(const scanfix::Header& f) {
  SCNHDR h{};
  std::copy(f.begin(), f.end(), h.begin());
  return h;
}

// Header of an interferogram scan.
scanfix::Header ifg_header(std::int32_t ilen, std::int32_t rep = DREP_REAL) {
  // Marks the scan as an interferogram of ilen points in the given representation, with every
  // other word blank. A slope of 1 gives sub-range tests a known axis step to scale offsets by.
  auto h = scanfix::blank_header();
  scanfix::word(h, QQDKND) = DKND_IFG;
  scanfix::word(h, QQDREP) = rep;
  scanfix::word(h, QQILEN) = ilen;
  scanfix::word(h, QQISLP) = 1;
  return h;
}

// Header of a spectrum whose point i lies at (100 + i - 1) * 100: bin width
// 100, point 1 at 10000, the usable range starting at point 9 (10800).
scanfix::Header spt_header(std::int32_t slen, std::int32_t rep = DREP_REAL) {
  auto h = scanfix::blank_header();
  scanfix::word(h, QQDKND) = DKND_SPT;
  scanfix::word(h, QQDREP) = rep;
  scanfix::word(h, QQSSUN) = 0;
  scanfix::word(h, QQSTSZ) = 2000;
  scanfix::word(h, QQSSMP) = 50000;
  scanfix::word(h, QQSSLP) = 1;
  scanfix::word(h, QQSOFF) = 100;
  scanfix::word(h, QQSLEN) = slen;
  return h;
}

// ----------------------------------------------------------------------------
// Positioning

// A file of N scans; scan k holds k in QQSRCF, k+1 data records (so skipping
// must follow each scan's own QQFLEN) and 100*k as its first value.
std::vector<std::uint8_t> numbered_scans(int n) {
  // Scans alternate between reversed byte order (even k) and native order (odd k), so positioning
  // must handle both orders. The scans also differ in length, so skipping can only land right if
  // it reads each scan's own record count.
  std::vector<std::uint8_t> file;
  for (int k = 1; k <= n; ++k) {
    auto h = scanfix::blank_header();
    scanfix::word(h, QQSRCF) = k;
    // With 256 two-byte values to a record, 256*k+1 values fill k records and spill into one more.
    // For example, scan 2 holds 513 values, which take 3 records.
    std::vector<std::int16_t> v(static_cast<std::size_t>(256 * k + 1), 1);
    v[0] = static_cast<std::int16_t>(100 * k);
    scanfix::append_scan(file, h, v, k % 2 == 0 ? Order::Reverse : Order::Native);
  }
  return file;
}

// Each row sets up a current scan number and optional earlier requests, then makes one GETHDR
// call. The test checks the printed lines, the error and end flags, the updated current number,
// and which header was read.
TEST(ScanPositioning, GethdrFindsScansByNumberRewindsAndReportsTheEnd) {
  struct Row {
    const char* name;
    int scans;
    std::int32_t curscn;
    std::vector<std::int32_t> before;   // earlier requests, each followed by a skip
    std::int32_t nxtscn;
    std::int32_t ierr, ieof, curscn_after, srcf;   // srcf -1: no header check
    std::string out;
  };
  const std::vector<Row> rows = {
      {.name = "forward to scan 3", .scans = 5, .curscn = 1, .before = {}, .nxtscn = 3, .ierr = 0, .ieof = 0,
       .curscn_after = 3, .srcf = 3, .out = ""},
      {.name = "scan 1 at once", .scans = 5, .curscn = 1, .before = {}, .nxtscn = 1, .ierr = 0, .ieof = 0,
       .curscn_after = 1, .srcf = 1, .out = ""},
      {.name = "back from 3 to 2 rewinds", .scans = 5, .curscn = 1, .before = {3}, .nxtscn = 2, .ierr = 0,
       .ieof = 0, .curscn_after = 2, .srcf = 2, .out = ""},
      {.name = "the scan after the current one", .scans = 5, .curscn = 1, .before = {1}, .nxtscn = 2,
       .ierr = 0, .ieof = 0, .curscn_after = 2, .srcf = 2, .out = ""},
      {.name = "scan 7 of 5", .scans = 5, .curscn = 1, .before = {}, .nxtscn = 7, .ierr = 0, .ieof = 1,
       .curscn_after = 6, .srcf = 5, .out = msgs({"GETHDR   03> - EOF AFTER SCAN 000005"})},
      {.name = "scan 6 of 5, right after scan 5", .scans = 5, .curscn = 1, .before = {5}, .nxtscn = 6,
       .ierr = 0, .ieof = 1, .curscn_after = 6, .srcf = 5,
       .out = msgs({"GETHDR   03> - EOF AFTER SCAN 000005"})},
      {.name = "empty file", .scans = 0, .curscn = 1, .before = {}, .nxtscn = 1, .ierr = 0, .ieof = 1,
       .curscn_after = 1, .srcf = -1, .out = msgs({"GETHDR   03> - EOF AFTER SCAN 000000"})},
      {.name = "CURSCN 0", .scans = 5, .curscn = 0, .before = {}, .nxtscn = 1, .ierr = 1, .ieof = -7,
       .curscn_after = 0, .srcf = -1, .out = msgs({"GETHDR   01> - CURSCN VALUE IS .LT. 1"})},
      {.name = "NXTSCN 0", .scans = 5, .curscn = 1, .before = {}, .nxtscn = 0, .ierr = 1, .ieof = -7,
       .curscn_after = 1, .srcf = -1, .out = msgs({"GETHDR   02> - NXTSCN VALUE IS .LT. 1"})},
  };
  // Every row gets a fresh unit guard and scratch directory, so no file position or open unit
  // carries over from the row before.
  for (const Row& r : rows) {
    UnitGuard g;
    scratch::Dir dir;
    scanfix::write_file(dir.file("in.scn"), numbered_scans(r.scans));
    open_in(dir.file("in.scn"));
    SCNHDR h{};
    // -7 is neither 0 nor 1, so an error or end flag that GETHDR never sets shows up as a
    // mismatch.
    std::int32_t cur = r.curscn, ierr = -7, ieof = -7;
    // Each earlier request leaves the unit at the scan's first data record. SKPSCN then moves past
    // the data, so the caller advances cur by hand to match the unit's new position.
    for (std::int32_t k : r.before) {
      GETHDR(IN, h, cur, k, ierr, ieof);
      ASSERT_EQ(ierr + ieof, 0) << r.name;
      SKPSCN(IN, h);
      ++cur;
    }
    // The flags are reset after the earlier requests, so the row's expectations see only what the
    // final GETHDR sets.
    ierr = -7;
    ieof = -7;
    testing::internal::CaptureStdout();
    GETHDR(IN, h, cur, r.nxtscn, ierr, ieof);
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(out, r.out) << r.name;
    EXPECT_EQ(ierr, r.ierr) << r.name;
    EXPECT_EQ(ieof, r.ieof) << r.name;
    EXPECT_EQ(cur, r.curscn_after) << r.name;
    // A srcf of -1 marks the rows where no header was read, such as an empty file or a refused
    // request. For those rows h is left unchecked.
    if (r.srcf >= 0) {
      EXPECT_EQ(hw(h, QQSRCF), r.srcf) << r.name;
    }
    // After a successful positioning the next record must be the scan's first data record. Reading
    // its first value gives 100*k, which identifies scan k independently of the header's QQSRCF
    // word.
    if (r.ierr == 0 && r.ieof == 0) {
      // The unit stands at the scan's first data record.
      std::array<std::int16_t, 1> first{};
      RDSS(IN, first, 1, 1, 1, hw(h, QQFLEN), 0);
      EXPECT_EQ(first[0], 100 * r.srcf) << r.name;
    }
  }
}

// A request refused because CURSCN is below 1 must not move the unit.
TEST(ScanPositioning, CurscnZeroDoesNotRewind) {
  UnitGuard g;
  scratch::Dir dir;
  scanfix::write_file(dir.file("in.scn"), numbered_scans(3));
  open_in(dir.file("in.scn"));
  SCNHDR h{};
  std::int32_t cur = 1, ierr = 0, ieof = 0;
  GETHDR(IN, h, cur, 2, ierr, ieof);
  SKPSCN(IN, h);
  // Setting cur to 0 triggers error 01 before any rewind or read can take place.
  cur = 0;
  testing::internal::CaptureStdout();
  GETHDR(IN, h, cur, 1, ierr, ieof);
  testing::internal::GetCapturedStdout();
  ASSERT_EQ(ierr, 1);
  // Scan 2 was read and skipped, so the unit stands at scan 3. Asking for scan 3 with cur set to 3
  // reads its header straight away, with no skip or rewind; reading QQSRCF 3 proves the refused
  // call left the position alone.
  cur = 3;   // the unit must still stand at scan 3
  GETHDR(IN, h, cur, 3, ierr, ieof);
  EXPECT_EQ(ierr + ieof, 0);
  EXPECT_EQ(hw(h, QQSRCF), 3);
}

// ----------------------------------------------------------------------------
// Sub-range headers

TEST(ScanSubRangeHeader, TypesRepresentationsAndAxes) {
  struct Row {
    const char* name;
    scanfix::Header src;
    std::int32_t ityp, irep, i1, i2;
    std::vector<std::pair<int, std::int32_t>> want;   // words of IHDRD
  };
  // Interferogram rows, worked through: with offset 0 and slope 2, points 11..20 start at 0 +
  // (11-1)*2 = 20. The centre moves from 15 to 15 - 10 = 5, and the duration shrinks in
  // proportion, 1000 * 10/100 = 100.
  auto ifg = ifg_header(100);
  scanfix::word(ifg, QQIOFF) = 0;
  scanfix::word(ifg, QQISLP) = 2;
  scanfix::word(ifg, QQICEN) = 15;
  scanfix::word(ifg, QQIDUR) = 1000;
  auto cplx = ifg_header(300, DREP_CMPLX);
  auto spt = spt_header(50);
  scanfix::word(spt, QQSSLP) = 2;
  scanfix::word(spt, QQILEN) = 77;
  auto other = ifg_header(5);
  scanfix::word(other, QQDKND) = 4;
  scanfix::word(other, QQIOFF) = 9;
  // The thirds header holds 6 points with duration 1. Three points give 1*3/6 = 0.5, which rounds
  // to 1; two points give 1/3, which rounds to 0.
  auto thirds = ifg_header(6);
  scanfix::word(thirds, QQIDUR) = 1;
  // Axes that start next to the limits of a four-byte word.
  auto high_spt = spt_header(1000);
  scanfix::word(high_spt, QQSOFF) = 2147483000;
  auto low_ifg = ifg_header(100);
  scanfix::word(low_ifg, QQIOFF) = -2147483000;
  scanfix::word(low_ifg, QQISLP) = -10;
  scanfix::word(low_ifg, QQICEN) = -2147483600;
  // Further rows: the spectrum subset 5..10 with slope 2 gives offset 100 + 4*2 = 108. Kind 4
  // keeps its axis words and is not checked against ILEN, so points 3..1000000 give a size of
  // 999998.
  const std::vector<Row> rows = {
      {.name = "one complex point", .src = cplx, .ityp = 0, .irep = 2, .i1 = 1, .i2 = 1,
       .want = {{QQDSIZ, 2}, {QQFLEN, 1}, {QQDTYP, 0}, {QQDREP, 2}}},
      {.name = "129 points four-byte real", .src = cplx, .ityp = 1, .irep = 0, .i1 = 1, .i2 = 129,
       .want = {{QQDSIZ, 129}, {QQFLEN, 2}}},
      {.name = "129 points single imaginary", .src = cplx, .ityp = 2, .irep = 1, .i1 = 1, .i2 = 129,
       .want = {{QQDSIZ, 129}, {QQFLEN, 2}, {QQDREP, 1}}},
      {.name = "129 points single complex", .src = cplx, .ityp = 2, .irep = 2, .i1 = 1, .i2 = 129,
       .want = {{QQDSIZ, 258}, {QQFLEN, 3}}},
      {.name = "129 points two-byte complex", .src = cplx, .ityp = 0, .irep = 2, .i1 = 1, .i2 = 129,
       .want = {{QQDSIZ, 258}, {QQFLEN, 2}}},
      {.name = "double reals have no records", .src = cplx, .ityp = 3, .irep = 2, .i1 = 1, .i2 = 129,
       .want = {{QQDSIZ, 258}, {QQFLEN, 0}, {QQDTYP, 3}}},
      {.name = "interferogram points 11..20", .src = ifg, .ityp = 2, .irep = 0, .i1 = 11, .i2 = 20,
       .want = {{QQIOFF, 20}, {QQILEN, 10}, {QQICEN, 5}, {QQIDUR, 100}, {QQDSIZ, 10}}},
      {.name = "duration of a half rounds away from zero", .src = thirds, .ityp = 2, .irep = 0, .i1 = 1,
       .i2 = 3, .want = {{QQIDUR, 1}}},
      {.name = "duration of a third rounds down", .src = thirds, .ityp = 2, .irep = 0, .i1 = 1, .i2 = 2,
       .want = {{QQIDUR, 0}}},
      {.name = "spectrum points 5..10", .src = spt, .ityp = 2, .irep = 0, .i1 = 5, .i2 = 10,
       .want = {{QQSOFF, 108}, {QQSLEN, 6}, {QQILEN, 77}}},
      {.name = "another kind: no length check, no axis change", .src = other, .ityp = 2, .irep = 0, .i1 = 3,
       .i2 = 1000000, .want = {{QQIOFF, 9}, {QQILEN, 5}, {QQDSIZ, 999998}}},
      {.name = "a spectrum offset of the largest four-byte value", .src = high_spt, .ityp = 2, .irep = 0,
       .i1 = 648, .i2 = 1000, .want = {{QQSOFF, 2147483647}, {QQSLEN, 353}, {QQDSIZ, 353}}},
      {.name = "an interferogram offset and centre down to the smallest", .src = low_ifg, .ityp = 2, .irep = 0,
       .i1 = 49, .i2 = 100, .want = {{QQIOFF, -2147483480}, {QQICEN, -2147483648}, {QQILEN, 52}, {QQDSIZ, 52}}},
  };
  // For each row, the expected header is the source with the row's named words overwritten. Every
  // word that the row does not name and that a sub-range does not set must come through unchanged.
  for (const Row& r : rows) {
    const SCNHDR src = to_scnhdr(r.src);
    SCNHDR dst{};
    // The destination is filled with -99, so any word UPDHDR forgets to write differs from the
    // source and fails the comparison.
    dst.fill(-99);
    std::int32_t ierr = -1;
    UPDHDR(src, dst, r.ityp, r.irep, r.i1, r.i2, ierr);
    ASSERT_EQ(ierr, 0) << r.name;
    SCNHDR want = src;
    for (auto [w, v] : r.want) hw(want, w) = v;
    // Words the row does not name: as in the source, except the ones every
    // sub-range sets.
    for (int w = 1; w <= 224; ++w) {
      bool named = false;
      for (auto [nw, nv] : r.want) named = named || nw == w;
      if (named || w == QQDTYP || w == QQDREP || w == QQDSIZ || w == QQFLEN || w == QQILEN ||
          w == QQIOFF || w == QQICEN || w == QQIDUR || w == QQSOFF || w == QQSLEN)
        continue;
      EXPECT_EQ(hw(dst, w), hw(src, w)) << r.name << " word " << w;
    }
    for (auto [w, v] : r.want) EXPECT_EQ(hw(dst, w), v) << r.name << " word " << w;

    // The same with one array as source and destination.
    SCNHDR same = src;
    // Passing one array as both source and destination must give the same header as separate
    // arrays. This only holds if UPDHDR reads every source word it needs before it writes any of
    // them.
    UPDHDR(same, same, r.ityp, r.irep, r.i1, r.i2, ierr);
    EXPECT_EQ(same, dst) << r.name << " (one array for both headers)";
  }
}

// Each row triggers exactly one check. The first failing check prints its message, sets ierr to 1
// and leaves the destination header untouched.
TEST(ScanSubRangeHeader, ChecksInOrderLeaveTheDestinationAlone) {
  struct Row {
    const char* name;
    scanfix::Header src;
    std::int32_t ityp, irep, i1, i2;
    const char* msg;
  };
  // Worked overflows: 2147483000 + 648 = 2147483648 exceeds the largest four-byte value. The
  // falling axis gives -2147483000 - 649 = -2147483649. A slope of 2^27 at point 17 gives 16 *
  // 2^27 = 2^31. The low centre gives -2147483600 - 49 = -2147483649. 2^30 complex points need
  // 2^31 values in QQDSIZ.
  auto high_spt = spt_header(1000);
  scanfix::word(high_spt, QQSOFF) = 2147483000;
  auto falling_spt = spt_header(1000);
  scanfix::word(falling_spt, QQSOFF) = -2147483000;
  scanfix::word(falling_spt, QQSSLP) = -1;
  auto steep_ifg = ifg_header(40);
  scanfix::word(steep_ifg, QQISLP) = 134217728;   // 2^27: point 17 lies at 2^31
  auto low_ifg = ifg_header(100);
  scanfix::word(low_ifg, QQICEN) = -2147483600;
  auto huge_cplx = ifg_header(2147483647, DREP_CMPLX);
  // The order of the rows follows the order of the checks. An illegal type is reported before a
  // bad representation. In the last row the range check (07) is reported before the offset
  // overflow (08) that points 900..1001 would also cause.
  const std::vector<Row> rows = {
      {.name = "type 4", .src = ifg_header(10), .ityp = 4, .irep = 0, .i1 = 1, .i2 = 2,
       .msg = "UPDHDR   01> - ILLEGAL DATA TYPE"},
      {.name = "type -1 before a bad representation", .src = ifg_header(10), .ityp = -1, .irep = 5, .i1 = 1,
       .i2 = 2, .msg = "UPDHDR   01> - ILLEGAL DATA TYPE"},
      {.name = "representation 3", .src = ifg_header(10), .ityp = 0, .irep = 3, .i1 = 1, .i2 = 2,
       .msg = "UPDHDR   02> - ILLEGAL DATA REPRESENTATION"},
      {.name = "real of an imaginary source", .src = ifg_header(10, DREP_IMAG), .ityp = 0, .irep = 0, .i1 = 1,
       .i2 = 2, .msg = "UPDHDR   03> - REAL DATA NOT IN SOURCE"},
      {.name = "imaginary of a real source", .src = ifg_header(10), .ityp = 0, .irep = 1, .i1 = 1, .i2 = 2,
       .msg = "UPDHDR   04> - IMAGINARY DATA NOT IN SOURCE"},
      {.name = "complex of a real source", .src = ifg_header(10), .ityp = 0, .irep = 2, .i1 = 1, .i2 = 2,
       .msg = "UPDHDR   05> - COMPLEX DATA NOT IN SOURCE"},
      {.name = "I1 0", .src = ifg_header(10), .ityp = 0, .irep = 0, .i1 = 0, .i2 = 2,
       .msg = "UPDHDR   06> - ILLEGAL RANGE SPECIFICATION"},
      {.name = "I2 below I1", .src = ifg_header(10), .ityp = 0, .irep = 0, .i1 = 3, .i2 = 2,
       .msg = "UPDHDR   06> - ILLEGAL RANGE SPECIFICATION"},
      {.name = "past the interferogram", .src = ifg_header(10), .ityp = 0, .irep = 0, .i1 = 1, .i2 = 11,
       .msg = "UPDHDR   07> - RANGE NOT IN DATA"},
      {.name = "past the spectrum", .src = spt_header(17), .ityp = 0, .irep = 0, .i1 = 17, .i2 = 18,
       .msg = "UPDHDR   07> - RANGE NOT IN DATA"},
      // A word of the sub-range that does not fit four bytes: wrapped, it
      // would describe other points than the ones asked for.
      {.name = "a spectrum offset one past the largest", .src = high_spt, .ityp = 2, .irep = 0, .i1 = 649,
       .i2 = 700, .msg = "UPDHDR   08> - HEADER WORD OUT OF RANGE"},
      {.name = "a spectrum offset far past it", .src = high_spt, .ityp = 2, .irep = 0, .i1 = 1000, .i2 = 1000,
       .msg = "UPDHDR   08> - HEADER WORD OUT OF RANGE"},
      {.name = "a falling spectrum axis past the smallest", .src = falling_spt, .ityp = 2, .irep = 0,
       .i1 = 650, .i2 = 650, .msg = "UPDHDR   08> - HEADER WORD OUT OF RANGE"},
      {.name = "an interferogram offset past the largest", .src = steep_ifg, .ityp = 2, .irep = 0, .i1 = 17,
       .i2 = 20, .msg = "UPDHDR   08> - HEADER WORD OUT OF RANGE"},
      {.name = "an interferogram centre past the smallest", .src = low_ifg, .ityp = 2, .irep = 0, .i1 = 50,
       .i2 = 100, .msg = "UPDHDR   08> - HEADER WORD OUT OF RANGE"},
      {.name = "more complex values than four bytes count", .src = huge_cplx, .ityp = 2, .irep = 2, .i1 = 1,
       .i2 = 1073741824, .msg = "UPDHDR   08> - HEADER WORD OUT OF RANGE"},
      {.name = "past the data before the offset", .src = high_spt, .ityp = 2, .irep = 0, .i1 = 900, .i2 = 1001,
       .msg = "UPDHDR   07> - RANGE NOT IN DATA"},
  };
  // The destination is filled with -99 and snapshotted, so the final equality proves that no word
  // was written on a refused call.
  for (const Row& r : rows) {
    const SCNHDR src = to_scnhdr(r.src);
    SCNHDR dst{};
    dst.fill(-99);
    const SCNHDR before = dst;
    std::int32_t ierr = 0;
    testing::internal::CaptureStdout();
    UPDHDR(src, dst, r.ityp, r.irep, r.i1, r.i2, ierr);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), msgs({r.msg})) << r.name;
    EXPECT_EQ(ierr, 1) << r.name;
    EXPECT_EQ(dst, before) << r.name;
  }
}

// IDXMAP turns a point range into a range of stored elements. Complex sources interleave real and
// imaginary parts, so point p's real part is element 2p-1 and its imaginary part is element 2p.
// For example, points 3..5 map to imaginary elements 6, 8 and 10, with step 2 and count 3, while
// complex-to-complex gives elements 5..10 with step 1 and count 6.
TEST(ScanElementRanges, PointRangesOfEveryRepresentationPair) {
  struct Row {
    std::int32_t reps, repd, i1, i2, j1, j2, jstep, jcnt;
  };
  const Row rows[] = {
      {.reps = 0, .repd = 0, .i1 = 3, .i2 = 5, .j1 = 3, .j2 = 5, .jstep = 1, .jcnt = 3},
      {.reps = 2, .repd = 0, .i1 = 3, .i2 = 5, .j1 = 5, .j2 = 9, .jstep = 2, .jcnt = 3},
      {.reps = 1, .repd = 1, .i1 = 3, .i2 = 5, .j1 = 3, .j2 = 5, .jstep = 1, .jcnt = 3},
      {.reps = 2, .repd = 1, .i1 = 3, .i2 = 5, .j1 = 6, .j2 = 10, .jstep = 2, .jcnt = 3},
      {.reps = 2, .repd = 2, .i1 = 3, .i2 = 5, .j1 = 5, .j2 = 10, .jstep = 1, .jcnt = 6},
      {.reps = 2, .repd = 2, .i1 = 1, .i2 = 1, .j1 = 1, .j2 = 2, .jstep = 1, .jcnt = 2},
  };
  for (const Row& r : rows) {
    std::int32_t j1, j2, jstep, jcnt;
    IDXMAP(r.reps, r.repd, r.i1, r.i2, j1, j2, jstep, jcnt);
    EXPECT_EQ(j1, r.j1) << r.reps << "->" << r.repd;
    EXPECT_EQ(j2, r.j2) << r.reps << "->" << r.repd;
    EXPECT_EQ(jstep, r.jstep) << r.reps << "->" << r.repd;
    EXPECT_EQ(jcnt, r.jcnt) << r.reps << "->" << r.repd;
  }
}

// ----------------------------------------------------------------------------
// Loading

// Scan 1 under test, then a second scan whose header proves where a load
// left the unit.
constexpr int SENTINEL_WORD = 210;
// A value the blank header never holds, so finding it at word 210 of the next header identifies
// the sentinel scan.
constexpr std::int32_t SENTINEL = 777;
// Appends a one-value scan after the scan under test. The sentinel's header is the next thing read
// only if the load consumed exactly the records of scan 1.
void append_sentinel(std::vector<std::uint8_t>& file) {
  auto h = scanfix::blank_header();
  scanfix::word(h, SENTINEL_WORD) = SENTINEL;
  scanfix::append_scan(file, h, std::vector<float>{1.0f}, Order::Native);
}

// Opens a file of scan 1 and the sentinel, reads scan 1's header.
SCNHDR open_scan(const scratch::Dir& dir, const std::vector<std::uint8_t>& scan1) {
  std::vector<std::uint8_t> file = scan1;
  append_sentinel(file);
  scanfix::write_file(dir.file("in.scn"), file);
  open_unit(IN, dir.file("in.scn"), FileKind::Records, false);
  SCNHDR h{};
  std::int32_t cur = 1, ierr = 0, ieof = 0;
  GETHDR(IN, h, cur, 1, ierr, ieof);
  EXPECT_EQ(ierr + ieof, 0);
  return h;
}

// Reads the next header on IN. It is true only when that header is the sentinel, which means the
// preceding operation stopped exactly at the end of scan 1.
bool at_sentinel() {
  SCNHDR h{};
  std::int32_t ieof = 0;
  RDHDR(IN, h, ieof);
  return ieof == 0 && hw(h, SENTINEL_WORD) == SENTINEL;
}

// The file holds 10 complex points as 20 two-byte values 10, 20, ..., 200, in reversed byte order.
// Imaginary points 3..5 are elements 6, 8 and 10, which are 60, 80 and 100 before the scale is
// applied.
TEST(ScanLoading, ImaginaryPartOfAComplexScanWithTheFileScale) {
  UnitGuard g;
  scratch::Dir dir;
  auto fh = ifg_header(10, DREP_CMPLX);
  // A stored two-byte value v stands for v * 2^(QQDSCL-15), so a scale of 16 doubles each value
  // and 60 becomes 120.
  scanfix::word(fh, QQDSCL) = 16;   // v * 2**(16-15): values double
  std::vector<std::int16_t> v(20);
  for (int e = 1; e <= 20; ++e) v[static_cast<std::size_t>(e - 1)] = static_cast<std::int16_t>(10 * e);
  std::vector<std::uint8_t> file;
  scanfix::append_scan(file, fh, v, Order::Reverse);
  SCNHDR hf = open_scan(dir, file);

  std::array<float, 3> a{};
  SCNHDR ha{};
  std::int32_t ierr = -1;
  LDINDX(IN, hf, a, ha, DTYP_R4, DREP_IMAG, 3, 5, ierr);
  ASSERT_EQ(ierr, 0);
  EXPECT_EQ(a, (std::array<float, 3>{120, 160, 200}));   // elements 6, 8, 10
  EXPECT_EQ(hw(ha, QQDTYP), DTYP_R4);
  EXPECT_EQ(hw(ha, QQDREP), DREP_IMAG);
  EXPECT_EQ(hw(ha, QQDSIZ), 3);
  EXPECT_EQ(hw(ha, QQILEN), 3);
  // After loading into a real array the scale is folded into the values, so the array header's
  // QQDSCL becomes 0.
  EXPECT_EQ(hw(ha, QQDSCL), 0);
  // A load must consume the whole scan, including the real parts and records it does not keep, so
  // that the next read finds the sentinel.
  EXPECT_TRUE(at_sentinel());
}

TEST(ScanLoading, IntegerArraysKeepTheFilesFixedPoint) {
  UnitGuard g;
  scratch::Dir dir;
  auto fh = ifg_header(3);
  scanfix::word(fh, QQDSCL) = -4;
  std::vector<std::uint8_t> file;
  // Four-byte values stand for v * 2^(QQDSCL-31). Loading them into a two-byte array keeps the
  // same scale by taking the high half, so 2^30 becomes 2^14 = 16384 (2^30 * 2^-35 = 2^14 * 2^-19
  // = 2^-5). -5 and 7 are too small to survive and become 0.
  scanfix::append_scan(file, fh, std::vector<std::int32_t>{1 << 30, -5, 7}, Order::Native);
  SCNHDR hf = open_scan(dir, file);
  std::array<std::int16_t, 3> a{};
  SCNHDR ha{};
  std::int32_t ierr = -1;
  LDINDX(IN, hf, a, ha, DTYP_I2, DREP_REAL, 1, 3, ierr);
  ASSERT_EQ(ierr, 0);
  EXPECT_EQ(a, (std::array<std::int16_t, 3>{16384, 0, 0}));
  EXPECT_EQ(hw(ha, QQDSCL), -4);
  // Three two-byte values fit in a single 256-value record, so the array header describes one
  // record.
  EXPECT_EQ(hw(ha, QQFLEN), 1);
  EXPECT_TRUE(at_sentinel());
}

// One array passed as both the file header and the array header: the load
// must still use the file's type, representation, scale and record count.
TEST(ScanLoading, OneArrayAsBothHeaders) {
  // The file holds 300 complex points as 600 two-byte values, real parts 4096 and imaginary parts
  // -4096. That takes 3 records at 256 values each, which is the record count the load must
  // consume.
  UnitGuard g;
  scratch::Dir dir;
  auto fh = ifg_header(300, DREP_CMPLX);
  scanfix::word(fh, QQDSCL) = 1;
  std::vector<std::int16_t> v(600);
  for (std::size_t e = 0; e < v.size(); ++e) v[e] = static_cast<std::int16_t>(e % 2 == 0 ? 4096 : -4096);
  std::vector<std::uint8_t> file;
  scanfix::append_scan(file, fh, v, Order::Native);
  SCNHDR h = open_scan(dir, file);

  std::vector<float> a(300);
  std::int32_t ierr = -1;
  // h is the file header going in and the array header coming out. The load must read the file's
  // type, representation, scale and record count before it overwrites h with the array's
  // description.
  LDINDX(IN, h, a, h, DTYP_R4, DREP_REAL, 1, 300, ierr);
  ASSERT_EQ(ierr, 0);
  for (float x : a) ASSERT_EQ(x, 0.25f);   // 4096 * 2**(1-15)
  EXPECT_EQ(hw(h, QQDTYP), DTYP_R4);
  EXPECT_EQ(hw(h, QQDREP), DREP_REAL);
  EXPECT_EQ(hw(h, QQDSCL), 0);
  // The array header now describes 300 four-byte reals, which at 128 values a record need 3
  // records.
  EXPECT_EQ(hw(h, QQFLEN), 3);
  EXPECT_TRUE(at_sentinel()) << "the file's 3 records were read, not the array's";
}

// Every refused load writes its lines, reads no record and leaves the array
// header alone; the program then skips the scan with the header it read.
TEST(ScanLoading, RefusedLoadsReadNothing) {
  // Each row pairs a scan with a load that must be refused, and with the exact lines it prints.
  // Failures in called routines print their own message first, followed by a line naming the
  // caller's step.
  struct Row {
    const char* name;
    std::vector<std::uint8_t> scan;
    std::function<void(const SCNHDR&, SCNHDR&, std::int32_t&)> load;
    std::string out;
    bool same_header = false;   // the load was given one array for both headers
  };
  std::vector<std::uint8_t> i2_10, r4_10, damaged, spt;
  scanfix::append_scan(i2_10, ifg_header(10), std::vector<std::int16_t>(10, 5), Order::Native);
  scanfix::append_scan(r4_10, ifg_header(10), std::vector<float>(10, 0.5f), Order::Native);
  // A damaged header: 1000 points stated, one record of 256 values present.
  scanfix::append_scan(damaged, ifg_header(1000), std::vector<std::int16_t>(256, 1), Order::Native);
  scanfix::append_scan(spt, spt_header(10), std::vector<std::int16_t>(10, 1), Order::Native);
  // The arrays are static so that the captureless lambdas in the rows can name them. Their element
  // types give each LDINDX call the array type it checks against.
  static std::array<float, 10> fa;
  static std::array<double, 10> da;
  static std::array<std::int16_t, 10> sa;
  static std::array<float, 4> small;
  static std::vector<float> big(1000);
  // The "range beyond the scan's records" rows use the damaged scan, whose header claims 1000
  // points but whose file holds only 256 values. Points 200..257 pass the header check but exceed
  // the one record present, so the refusal must come before any read.
  const std::vector<Row> rows = {
      {"array type 4", i2_10,
       [](const SCNHDR& f, SCNHDR& a, std::int32_t& e) { LDINDX(IN, f, fa, a, 4, 0, 1, 10, e); },
       msgs({"LDINDX   01> ILLEGAL ARRAY TYPE"})},
      {"array not of the type named", i2_10,
       [](const SCNHDR& f, SCNHDR& a, std::int32_t& e) { LDINDX(IN, f, fa, a, DTYP_R8, 0, 1, 10, e); },
       msgs({"LDINDX   01> ILLEGAL ARRAY TYPE"})},
      {"real file into an integer array", r4_10,
       [](const SCNHDR& f, SCNHDR& a, std::int32_t& e) { LDINDX(IN, f, sa, a, DTYP_I2, 0, 1, 10, e); },
       msgs({"LDINDX   03> REAL TO INTEGER LOAD"})},
      {"range past the data", i2_10,
       [](const SCNHDR& f, SCNHDR& a, std::int32_t& e) { LDINDX(IN, f, da, a, DTYP_R8, 0, 5, 11, e); },
       msgs({"UPDHDR   07> - RANGE NOT IN DATA", "LDINDX   03>"})},
      {"range larger than the array", i2_10,
       [](const SCNHDR& f, SCNHDR& a, std::int32_t& e) { LDINDX(IN, f, small, a, DTYP_R4, 0, 1, 5, e); },
       msgs({"LDINDX   04> RANGE TOO LARGE FOR ARRAY"})},
      {"range beyond the scan's records", damaged,
       [](const SCNHDR& f, SCNHDR& a, std::int32_t& e) { LDINDX(IN, f, big, a, DTYP_R4, 0, 200, 257, e); },
       msgs({"LDINDX   05> RANGE BEYOND SCAN DATA"})},
      {"beyond the records, one array for both headers", damaged,
       [](const SCNHDR&, SCNHDR& a, std::int32_t& e) { LDINDX(IN, a, big, a, DTYP_R4, 0, 1, 1000, e); },
       msgs({"LDINDX   05> RANGE BEYOND SCAN DATA"}), true},
      {"GETINT of a spectrum", spt,
       [](const SCNHDR& f, SCNHDR& a, std::int32_t& e) { GETINT(IN, f, fa, a, DTYP_R4, 0, 1, 10, e); },
       msgs({"GETINT   01> - SCAN NOT INTERFEROGRAM"})},
      {"GETINT passes a failure on", i2_10,
       [](const SCNHDR& f, SCNHDR& a, std::int32_t& e) { GETINT(IN, f, small, a, DTYP_R4, 0, 1, 10, e); },
       msgs({"LDINDX   04> RANGE TOO LARGE FOR ARRAY", "GETINT   02>"})},
      {"GETSPT of an interferogram", i2_10,
       [](const SCNHDR& f, SCNHDR& a, std::int32_t& e) { GETSPT(IN, f, fa, a, DTYP_R4, 0, 1.0, 2.0, e); },
       msgs({"GETSPT   01> - SCAN NOT SPECTRUM"})},
  };
  for (const Row& r : rows) {
    UnitGuard g;
    scratch::Dir dir;
    // The file header read here is also what the program uses to skip the scan after a refusal.
    // The test checks that it was left unchanged.
    SCNHDR hf = open_scan(dir, r.scan);
    SCNHDR ha{};
    // The array header is filled with -3 so any write to it on a refused load shows up.
    ha.fill(-3);
    const SCNHDR ha0 = ha, hf0 = hf;
    std::int32_t ierr = 0;
    testing::internal::CaptureStdout();
    if (r.same_header) {
      r.load(hf, hf, ierr);
    } else {
      r.load(hf, ha, ierr);
    }
    EXPECT_EQ(testing::internal::GetCapturedStdout(), r.out) << r.name;
    EXPECT_EQ(ierr, 1) << r.name;
    EXPECT_EQ(ha, ha0) << r.name;
    EXPECT_EQ(hf, hf0) << r.name;
    // Skipping with the untouched file header lands on the sentinel only if the refused load
    // consumed no records.
    SKPSCN(IN, hf);
    EXPECT_TRUE(at_sentinel()) << r.name << ": a record was read";
  }
}

// GETSPT turns wavenumbers into points at 100 per point, with point 1 at 10000, rounding half away
// from zero. It widens the range by 8 guard points on each side. For example, 10800..11000 covers
// points 9..11 and loads points 1..19, while 10850 gives point 9.5, rounded to 10, and 10949 gives
// 10.49, rounded to 10, so points 2..18 load.
TEST(ScanLoading, SpectrumRangesByWavenumberWithGuardPoints) {
  struct Row {
    const char* name;
    double w1, w2;
    std::int32_t first, last;   // points loaded; 0: refused
  };
  // Wavenumbers that are not a number, or that lie beyond the four-byte range, are refused with
  // the same range message as a first point below 1, and nothing is loaded.
  const double nan = std::numeric_limits<double>::quiet_NaN();
  // Further rows: W1 above W2 still loads while the widened range stays ordered (12000 and 11800
  // give 21-8 = 13 to 19+8 = 27). It is refused once W1 lies more than 16 points above W2, and
  // 10700 (point 8) is refused because 8-8 gives point 0.
  const std::vector<Row> rows = {
      {"the usable range's first point loads from point 1", 10800, 11000, 1, 19},
      {"rounding half away from zero", 10850, 10949, 2, 18},
      {"the whole usable range", 10800, 13100, 1, 40},
      {"W1 a little above W2 still loads", 12000, 11800, 13, 27},
      {"one point below the usable range", 10700, 11000, 0, 0},
      {"W1 more than 16 points above W2", 12000, 10300, 0, 0},
      {"W1 not a number", nan, 11000, 0, 0},
      {"W2 not a number", 10800, nan, 0, 0},
      {"W2 beyond the four-byte range", 10800, 1e300, 0, 0},
      {"W1 far below", -1e300, 11000, 0, 0},
  };
  std::vector<std::int16_t> v(40);
  for (int i = 1; i <= 40; ++i) v[static_cast<std::size_t>(i - 1)] = static_cast<std::int16_t>(i);
  auto fh = spt_header(40);
  // A scale of 15 makes each stored value stand for itself (2^0), so loaded point i reads back as
  // i.
  scanfix::word(fh, QQDSCL) = 15;
  std::vector<std::uint8_t> scan;
  scanfix::append_scan(scan, fh, v, Order::Native);
  for (const Row& r : rows) {
    UnitGuard g;
    scratch::Dir dir;
    SCNHDR hf = open_scan(dir, scan);
    std::array<float, 64> a{};
    SCNHDR ha{};
    std::int32_t ierr = -1;
    testing::internal::CaptureStdout();
    GETSPT(IN, hf, a, ha, DTYP_R4, DREP_REAL, r.w1, r.w2, ierr);
    const std::string out = testing::internal::GetCapturedStdout();
    // Refused requests still leave scan 1 unread, so the program skips it by hand before looking
    // for the sentinel.
    if (r.first == 0) {
      EXPECT_EQ(ierr, 1) << r.name;
      EXPECT_EQ(out, msgs({"UPDHDR   06> - ILLEGAL RANGE SPECIFICATION", "LDINDX   03>", "GETSPT   02>"}))
          << r.name;
      SKPSCN(IN, hf);
    } else {
      ASSERT_EQ(ierr, 0) << r.name;
      EXPECT_EQ(out, "") << r.name;
      const std::int32_t n = r.last - r.first + 1;
      EXPECT_EQ(hw(ha, QQSLEN), n) << r.name;
      // The loaded subset's offset moves with its first point: point 1 keeps offset 100 and point
      // 13 gives 112.
      EXPECT_EQ(hw(ha, QQSOFF), 100 + r.first - 1) << r.name;
      for (std::int32_t i = 0; i < n; ++i) EXPECT_EQ(a[static_cast<std::size_t>(i)], r.first + i) << r.name;
    }
    // Loaded or refused, each row must end with the unit just past scan 1.
    EXPECT_TRUE(at_sentinel()) << r.name;
  }
}

// ----------------------------------------------------------------------------
// Storing

// Stores with STORE on OUT and returns the file's scans.
std::vector<scanfix::Scan> stored(const std::function<void()>& store) {
  // The directory is declared before the guard, so the guard is destroyed first and releases the
  // units before the scratch directory is removed.
  scratch::Dir dir;
  UnitGuard g;
  open_unit(OUT, dir.file("out.scn"), FileKind::Records, true);
  store();
  close_unit(OUT);
  // The scans are read back only after OUT is closed, so that everything the store wrote is in the
  // file.
  return scanfix::split_scans(scanfix::read_file(dir.file("out.scn")));
}

TEST(ScanStoring, HeadroomShiftFillsTheFileWidth) {
  struct Row {
    const char* name;
    std::function<void(SCNHDR& hf, std::int32_t& ierr)> store;
    std::int32_t dscl;
    std::vector<std::int32_t> values;   // as stored, file type from the header
  };
  // Static for the same reason as in the loading test: the captureless lambdas that store them can
  // only name data that is not local.
  static std::vector<float> f = {0.75f, -0.5f, 0.25f};
  static std::vector<float> zeros(5, 0.0f);
  static std::vector<std::int16_t> s = {100, -3};
  static std::vector<double> d = {-1.0, 0.5};
  const std::vector<Row> rows = {
      {"single reals of largest magnitude 0.75 to two-byte",
       [](SCNHDR& hf, std::int32_t& e) {
         SCNHDR ha = to_scnhdr(ifg_header(3));
         hw(ha, QQDTYP) = DTYP_R4;
         STINDX(OUT, hf, f, ha, DTYP_I2, DREP_REAL, 1, 3, e);
       },
       0, {24576, -16384, 8192}},
      {"zeros: no shift",
       [](SCNHDR& hf, std::int32_t& e) {
         SCNHDR ha = to_scnhdr(ifg_header(5));
         hw(ha, QQDTYP) = DTYP_R4;
         STINDX(OUT, hf, zeros, ha, DTYP_I4, DREP_REAL, 1, 5, e);
       },
       0, {0, 0, 0, 0, 0}},
      {"two-byte array of largest magnitude 100 to two-byte",
       [](SCNHDR& hf, std::int32_t& e) {
         SCNHDR ha = to_scnhdr(ifg_header(2));
         hw(ha, QQDTYP) = DTYP_I2;
         hw(ha, QQDSCL) = 3;
         STINDX(OUT, hf, s, ha, DTYP_I2, DREP_REAL, 1, 2, e);
       },
       3 - 8, {25600, -768}},
      {"double reals to four-byte",
       [](SCNHDR& hf, std::int32_t& e) {
         SCNHDR ha = to_scnhdr(ifg_header(2));
         hw(ha, QQDTYP) = DTYP_R8;
         STINDX(OUT, hf, d, ha, DTYP_I4, DREP_REAL, 1, 2, e);
       },
       1, {-(1 << 30), 1 << 29}},
      {"two-byte array with a scale to single reals",
       [](SCNHDR& hf, std::int32_t& e) {
         SCNHDR ha = to_scnhdr(ifg_header(2));
         hw(ha, QQDTYP) = DTYP_I2;
         hw(ha, QQDSCL) = 16;
         STINDX(OUT, hf, s, ha, DTYP_R4, DREP_REAL, 1, 2, e);
       },
       0, {}},
  };
  for (const Row& r : rows) {
    SCNHDR hf{};
    std::int32_t ierr = -1;
    const auto scans = stored([&] { r.store(hf, ierr); });
    ASSERT_EQ(ierr, 0) << r.name;
    ASSERT_EQ(scans.size(), 1u) << r.name;
    const auto& sc = scans[0];
    EXPECT_EQ(scanfix::word(sc.header, QQDSCL), r.dscl) << r.name;
    // The file header returned to the caller must carry the same scale as the one written to the
    // file.
    EXPECT_EQ(hw(hf, QQDSCL), r.dscl) << r.name;
    // Every stored header carries 2 in QQSYSV and 1 in QQBORD.
    EXPECT_EQ(scanfix::word(sc.header, QQSYSV), 2) << r.name;
    EXPECT_EQ(scanfix::word(sc.header, QQBORD), 1) << r.name;
    // The returned header must match the stored one word for word. For words 1 through 128 the
    // file keeps only the low byte, so the returned value is masked before comparing.
    for (int w = 1; w <= 224; ++w) EXPECT_EQ(scanfix::word(sc.header, w), hw(hf, w) & (w <= 128 ? 0xFF : -1)) << r.name << " word " << w;
    const std::int32_t typ = scanfix::word(sc.header, QQDTYP);
    // The file's own type word decides how the data bytes are decoded. The single-real row falls
    // through to the float branch.
    if (typ == DTYP_I2) {
      const auto got = scanfix::decode_values<std::int16_t>(sc.data.data(), r.values.size(), Order::Native);
      EXPECT_EQ(std::vector<std::int32_t>(got.begin(), got.end()), r.values) << r.name;
    } else if (typ == DTYP_I4) {
      EXPECT_EQ(scanfix::decode_values<std::int32_t>(sc.data.data(), r.values.size(), Order::Native), r.values)
          << r.name;
    } else {
      // 100 and -3 with scale 16: 100 * 2**(16-15) and -3 * 2.
      EXPECT_EQ(scanfix::decode_values<float>(sc.data.data(), 2, Order::Native), (std::vector<float>{200, -6}))
          << r.name;
    }
  }
}

// One header array passed as both the array header and the file header:
// real data must be written as real data, scaled by the array's own type.
TEST(ScanStoring, OneArrayAsBothHeaders) {
  std::vector<float> a(200);
  // Values run from -0.25 up in steps of 1/256, all multiples of 2^-8. They survive the two-byte
  // shift exactly, which is why the comparison below can demand bit-for-bit equality.
  for (std::size_t i = 0; i < a.size(); ++i) a[i] = static_cast<float>(i) / 256.0f - 0.25f;
  SCNHDR h = to_scnhdr(ifg_header(200));
  hw(h, QQDTYP) = DTYP_R4;
  std::int32_t ierr = -1;
  // h serves as both the array header and the returned file header. The store must read the
  // array's real type before overwriting h with the file's two-byte description.
  const auto scans = stored([&] { PUTINT(OUT, h, a, h, DTYP_I2, DREP_REAL, 1, 200, ierr); });
  ASSERT_EQ(ierr, 0);
  ASSERT_EQ(scans.size(), 1u);
  EXPECT_EQ(hw(h, QQDTYP), DTYP_I2);
  // 200 two-byte values fit in one 256-value record.
  EXPECT_EQ(hw(h, QQFLEN), 1);
  const std::int32_t dscl = scanfix::word(scans[0].header, QQDSCL);
  const auto v = scanfix::decode_values<std::int16_t>(scans[0].data.data(), 200, Order::Native);
  // Rebuilding each value as v * 2^(dscl-15) from the file's own scale must give back the array's
  // value exactly.
  for (std::size_t i = 0; i < a.size(); ++i)
    EXPECT_EQ(std::ldexp(static_cast<double>(v[i]), dscl - 15), a[i]) << "value " << i;
}

// Each refused store must print its lines, set ierr, write no scan to OUT and leave the returned
// file header untouched.
TEST(ScanStoring, RefusedStoresWriteNothing) {
  struct Row {
    const char* name;
    std::function<void(std::int32_t&)> store;
    std::string out;
  };
  static std::vector<float> f(40, 1.0f);
  // hf is refilled with -5 before each row, so any word a refused store writes into it shows up.
  static SCNHDR hf;
  auto ha_of = [](scanfix::Header h, std::int32_t typ) {
    SCNHDR x = to_scnhdr(h);
    hw(x, QQDTYP) = typ;
    return x;
  };
  // Array headers with the type word set directly. The "over" header claims 50 points while f
  // holds only 40, so points 1..41 pass the data check but exceed the array.
  static SCNHDR ifg = ha_of(ifg_header(40), DTYP_R4);
  static SCNHDR spt = ha_of(spt_header(40), DTYP_R4);
  static SCNHDR bad = ha_of(ifg_header(40), 5);
  static SCNHDR dbl = ha_of(ifg_header(40), DTYP_R8);
  static SCNHDR over = ha_of(ifg_header(50), DTYP_R4);
  const std::vector<Row> rows = {
      {"array header type 5", [](std::int32_t& e) { STINDX(OUT, hf, f, bad, 0, 0, 1, 4, e); },
       msgs({"STINDX   01> ILLEGAL ARRAY TYPE"})},
      {"array not of the header's type", [](std::int32_t& e) { STINDX(OUT, hf, f, dbl, 0, 0, 1, 4, e); },
       msgs({"STINDX   01> ILLEGAL ARRAY TYPE"})},
      {"file type 3", [](std::int32_t& e) { STINDX(OUT, hf, f, ifg, 3, 0, 1, 4, e); },
       msgs({"STINDX   02> ILLEGAL FILE TYPE"})},
      {"range past the data", [](std::int32_t& e) { STINDX(OUT, hf, f, ifg, 0, 0, 1, 41, e); },
       msgs({"UPDHDR   07> - RANGE NOT IN DATA", "STINDX   03>"})},
      {"range past the array", [](std::int32_t& e) { STINDX(OUT, hf, f, over, 0, 0, 1, 41, e); },
       msgs({"STINDX   04> RANGE TOO LARGE FOR ARRAY"})},
      {"PUTINT of a spectrum", [](std::int32_t& e) { PUTINT(OUT, hf, f, spt, 0, 0, 1, 4, e); },
       msgs({"PUTINT   01> - ARRAY NOT INTERFEROGRAM"})},
      {"PUTINT passes a failure on", [](std::int32_t& e) { PUTINT(OUT, hf, f, ifg, 0, 2, 1, 4, e); },
       msgs({"UPDHDR   05> - COMPLEX DATA NOT IN SOURCE", "STINDX   03>", "PUTINT   02>"})},
      {"PUTSPT of an interferogram", [](std::int32_t& e) { PUTSPT(OUT, hf, f, ifg, 0, 0, 10800, 11000, e); },
       msgs({"PUTSPT   01> - ARRAY NOT SPECTRUM"})},
      {"PUTSPT below the stored points", [](std::int32_t& e) { PUTSPT(OUT, hf, f, spt, 0, 0, 10700, 11000, e); },
       msgs({"UPDHDR   06> - ILLEGAL RANGE SPECIFICATION", "STINDX   03>", "PUTSPT   02>"})},
  };
  for (const Row& r : rows) {
    hf.fill(-5);
    const SCNHDR hf0 = hf;
    std::int32_t ierr = 0;
    std::string out;
    // Output is captured inside the callback, so only the lines of the store call are compared,
    // not any output from opening or closing the unit.
    const auto scans = stored([&] {
      testing::internal::CaptureStdout();
      r.store(ierr);
      out = testing::internal::GetCapturedStdout();
    });
    EXPECT_EQ(out, r.out) << r.name;
    EXPECT_EQ(ierr, 1) << r.name;
    // Not even a header may reach the file when the store is refused.
    EXPECT_TRUE(scans.empty()) << r.name;
    EXPECT_EQ(hf, hf0) << r.name;
  }
}

// PUTSPT widens the requested wavenumbers by 8 guard points, just as GETSPT does. 10900..11000 is
// points 10..11, so points 2..19 are stored.
TEST(ScanStoring, SpectrumStoreWidensByTheGuardPoints) {
  std::vector<float> a(40);
  for (std::size_t i = 0; i < a.size(); ++i) a[i] = static_cast<float>(i + 1);
  SCNHDR ha = to_scnhdr(spt_header(40));
  hw(ha, QQDTYP) = DTYP_R4;
  SCNHDR hf{};
  std::int32_t ierr = -1;
  const auto scans = stored([&] { PUTSPT(OUT, hf, a, ha, DTYP_R4, DREP_REAL, 10900, 11000, ierr); });
  ASSERT_EQ(ierr, 0);
  ASSERT_EQ(scans.size(), 1u);
  EXPECT_EQ(scanfix::word(scans[0].header, QQSLEN), 18);       // points 2..19
  // The stored subset starts at point 2, so its offset is 100 + 2 - 1 = 101.
  EXPECT_EQ(scanfix::word(scans[0].header, QQSOFF), 101);
  // A single-real file stores values as they are, so no scale is recorded.
  EXPECT_EQ(scanfix::word(scans[0].header, QQDSCL), 0);
  const auto v = scanfix::decode_values<float>(scans[0].data.data(), 18, Order::Native);
  for (int i = 0; i < 18; ++i) EXPECT_EQ(v[static_cast<std::size_t>(i)], static_cast<float>(i + 2));
}

// A scan written by the library and read back: every header word as stored
// and every value bit for bit, across record boundaries, complex data.
TEST(ScanRoundTrip, WrittenScansReadBackWordForWordAndValueForValue) {
  struct Row {
    const char* name;
    std::int32_t itypf, irep;
    std::int32_t npts;
  };
  const Row rows[] = {
      {"complex single reals over three records", DTYP_R4, DREP_CMPLX, 129},
      {"two-byte complex of exactly one record", DTYP_I2, DREP_CMPLX, 128},
      {"four-byte real of 257 points", DTYP_I4, DREP_REAL, 257},
  };
  for (const Row& r : rows) {
    // Complex data holds two values per point, so 129 complex points take 258 array elements.
    const std::int32_t nval = r.irep == DREP_CMPLX ? 2 * r.npts : r.npts;
    std::vector<float> a(static_cast<std::size_t>(nval));
    for (std::size_t i = 0; i < a.size(); ++i)
      a[i] = static_cast<float>((i % 7 == 0 ? -1.0 : 1.0) * std::ldexp(static_cast<double>(i % 100), -7));
    scanfix::Header fx = ifg_header(r.npts, r.irep);
    // Words 193..224 get large negative values, so the round trip proves full four-byte storage of
    // the upper header words, not just their low bytes.
    for (int w = 193; w <= 224; ++w) scanfix::word(fx, w) = w * -12345;
    scanfix::word(fx, QQSRCF) = 99;
    SCNHDR ha = to_scnhdr(fx);
    hw(ha, QQDTYP) = DTYP_R4;
    // The array header must describe what the array holds: single reals, nval of them.
    hw(ha, QQDSIZ) = nval;
    SCNHDR hf{};
    std::int32_t ierr = -1;
    scratch::Dir dir;
    {
      // The guard is scoped so OUT is released before the same file is opened again for reading.
      UnitGuard g;
      open_out(dir.file("rt.scn"));
      PUTINT(OUT, hf, a, ha, r.itypf, r.irep, 1, r.npts, ierr);
      ASSERT_EQ(ierr, 0) << r.name;
      close_unit(OUT);
    }
    const auto bytes = scanfix::read_file(dir.file("rt.scn"));
    // A 512-byte record holds 256 two-byte or 128 four-byte values. The file is one header record
    // plus ceil(nval / w) data records, written here as (nval-1)/w + 1. For example, 258 single
    // reals take 3 records.
    const std::int32_t w = r.itypf == DTYP_I2 ? 256 : 128;
    EXPECT_EQ(bytes.size(), 512u * static_cast<std::size_t>(1 + (nval - 1) / w + 1)) << r.name;

    UnitGuard g;
    open_in(dir.file("rt.scn"));
    SCNHDR back{};
    std::int32_t cur = 1, ieof = 0;
    GETHDR(IN, back, cur, 1, ierr, ieof);
    ASSERT_EQ(ierr + ieof, 0) << r.name;
    // The header read back must equal, word for word, the file header that PUTINT returned.
    EXPECT_EQ(back, hf) << r.name;
    std::vector<float> b(a.size());
    SCNHDR hb{};
    // The load's point range is given in points, while b is sized in values.
    LDINDX(IN, back, b, hb, DTYP_R4, r.irep, 1, r.npts, ierr);
    ASSERT_EQ(ierr, 0) << r.name;
    for (std::size_t i = 0; i < a.size(); ++i) ASSERT_EQ(b[i], a[i]) << r.name << " value " << i;
    // Tail of the last record: zeros.
    const std::size_t used = 512 + static_cast<std::size_t>(nval) * (r.itypf == DTYP_I2 ? 2 : 4);
    // Only the first 512 + nval*size bytes hold data. Every byte after them in the last record
    // must be zero.
    for (std::size_t i = used; i < bytes.size(); ++i) ASSERT_EQ(bytes[i], 0) << r.name << " byte " << i;
    // Asking for scan 2 of a one-scan file must report end of file after scan 1.
    ++cur;
    testing::internal::CaptureStdout();
    GETHDR(IN, back, cur, 2, ierr, ieof);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), msgs({"GETHDR   03> - EOF AFTER SCAN 000001"}))
        << r.name;
    EXPECT_EQ(ieof, 1) << r.name;
  }
}

// ----------------------------------------------------------------------------
// Copying

TEST(ScanCopying, ForeignOrderScansAreCopiedInTheStampedOrder) {
  // The copy must rewrite foreign-order scans in native order, stamping QQSYSV 2 and QQBORD 1. The
  // values must stay the same after decoding, for two-byte, four-byte and single-real data alike.
  UnitGuard g;
  scratch::Dir dir;
  std::vector<std::uint8_t> file;
  auto h = ifg_header(300);
  // The upper words are filled with distinct values, so a word swapped with the wrong width or
  // copied to the wrong place shows up.
  for (int w = 129; w <= 224; ++w) scanfix::word(h, w) = w * 1001 - 70000;
  // An input stamp other than 2 proves that CPYSCN rewrites QQSYSV rather than passing it through.
  scanfix::word(h, QQSYSV) = 9;
  std::vector<std::int16_t> s(300);
  std::vector<std::int32_t> i4(300);
  std::vector<float> f(300);
  for (int k = 0; k < 300; ++k) {
    s[static_cast<std::size_t>(k)] = static_cast<std::int16_t>(k * 97 - 12000);
    i4[static_cast<std::size_t>(k)] = k * 7000001 - 1000000000;
    f[static_cast<std::size_t>(k)] = static_cast<float>(k) * -0.37f + 1.0e-3f;
  }
  // Three scans in reversed byte order of different widths, plus a native-order scan that must
  // come through unchanged.
  scanfix::append_scan(file, h, s, Order::Reverse);
  scanfix::append_scan(file, h, i4, Order::Reverse);
  scanfix::append_scan(file, h, f, Order::Reverse);
  scanfix::append_scan(file, h, f, Order::Native);
  scanfix::write_file(dir.file("in.scn"), file);
  const auto in_scans = scanfix::split_scans(file);

  open_in(dir.file("in.scn"));
  open_out(dir.file("out.scn"));
  std::int32_t cur = 1, ierr = 0, ieof = 0;
  for (std::int32_t k = 1; k <= 4; ++k) {
    SCNHDR hk{};
    GETHDR(IN, hk, cur, k, ierr, ieof);
    ASSERT_EQ(ierr + ieof, 0);
    // CPYSCN updates the caller's header with the stamps it writes, as the checks below require.
    CPYSCN(IN, hk, OUT);
    EXPECT_EQ(hw(hk, QQSYSV), 2);
    EXPECT_EQ(hw(hk, QQBORD), 1);
    ++cur;
  }
  close_unit(OUT);
  const auto out_scans = scanfix::split_scans(scanfix::read_file(dir.file("out.scn")));
  ASSERT_EQ(out_scans.size(), 4u);
  for (std::size_t k = 0; k < 4; ++k) {
    const auto& hi = in_scans[k].header;
    const auto& ho = out_scans[k].header;
    for (int w = 1; w <= 224; ++w) {
      // Besides the two stamps, the copy may change QQFCDY and QQFCMS, so those four words are
      // excluded from the comparison with the input.
      if (w == QQSYSV || w == QQBORD || w == QQFCDY || w == QQFCMS) continue;
      EXPECT_EQ(scanfix::word(ho, w), scanfix::word(hi, w)) << "scan " << k + 1 << " word " << w;
    }
    EXPECT_EQ(scanfix::word(ho, QQSYSV), 2);
    EXPECT_EQ(scanfix::word(ho, QQBORD), 1);
  }
  // Decodes 300 values of the output scan as type T in native order. The tag argument only carries
  // the type.
  auto nat = [&](std::size_t k, auto tag) {
    using T = decltype(tag);
    return scanfix::decode_values<T>(out_scans[k].data.data(), 300, Order::Native);
  };
  EXPECT_EQ(nat(0, std::int16_t{}), s);
  EXPECT_EQ(nat(1, std::int32_t{}), i4);
  EXPECT_EQ(nat(2, float{}), f);
  EXPECT_EQ(nat(3, float{}), f);
  // 300 two-byte values need 2 records and 300 four-byte values need 3, so the output must not
  // gain or lose records.
  EXPECT_EQ(out_scans[0].data.size(), 2u * 512);
  EXPECT_EQ(out_scans[1].data.size(), 3u * 512);
}

// An input that ends inside a scan ends the process while the scan is being
// copied; the output keeps exactly the whole scans copied before it, also
// when part of the cut scan had already reached the file.
TEST(ScanCopyingDeathTest, AnInputCutInsideAScanLeavesTheOutputItsWholeScans) {
  // Each row cuts bytes off the end of a three-scan input. The third scan is incomplete, so
  // copying it ends the process with exit code 255 and a line starting with "? ".
  struct Row {
    const char* name;
    Order order;
    std::size_t big;    // values of the two-byte scans
    std::size_t cut;    // bytes missing at the end of the input
  };
  // The large rows make the cut scan span 900 records, so some of it may already have reached the
  // output before the cut is found. The output must still end after scan 2.
  const Row rows[] = {
      {"one byte short", Order::Native, 300, 1},
      {"one byte short, foreign order", Order::Reverse, 300, 1},
      {"the last data record missing", Order::Native, 300, 512},
      {"a large scan cut after its first records", Order::Native, 256 * 900, 800 * 512},
      {"a large foreign-order scan one byte short", Order::Reverse, 256 * 900, 1},
  };
  for (const Row& r : rows) {
    scratch::Dir dir;
    std::vector<std::uint8_t> file;
    std::vector<std::int16_t> v(r.big);
    for (std::size_t k = 0; k < v.size(); ++k) v[k] = static_cast<std::int16_t>(k % 30000);
    std::vector<float> f(200, 0.5f);
    scanfix::append_scan(file, ifg_header(300), v, r.order);
    scanfix::append_scan(file, ifg_header(200), f, r.order);
    scanfix::append_scan(file, ifg_header(300), v, r.order);
    const auto whole = scanfix::split_scans(file);
    // The cut lies entirely inside the third scan, since even 800*512 bytes are less than its 900
    // data records.
    file.resize(file.size() - r.cut);
    scanfix::write_file(dir.file("in.scn"), file);
    // The copy runs in a child process. Reaching std::exit(0) would mean the cut went unnoticed,
    // which gives the wrong exit code and fails the expectation.
    auto copy_all = [&] {
      open_unit(IN, dir.file("in.scn"), FileKind::Records, false);
      open_unit(OUT, dir.file("out.scn"), FileKind::Records, true);
      std::int32_t cur = 1, ierr = 0, ieof = 0;
      for (std::int32_t k = 1; k <= 3; ++k) {
        SCNHDR h{};
        GETHDR(IN, h, cur, k, ierr, ieof);
        CPYSCN(IN, h, OUT);
        ++cur;
      }
      std::exit(0);
    };
    EXPECT_EXIT(copy_all(), testing::ExitedWithCode(255), "^\\? ") << r.name;
    const auto out = scanfix::split_scans(scanfix::read_file(dir.file("out.scn")));
    // Splitting the output must find exactly the two whole scans. No header or partial records of
    // the third scan may remain.
    ASSERT_EQ(out.size(), 2u) << r.name;
    EXPECT_EQ(out[0].data.size(), whole[0].data.size()) << r.name;
    EXPECT_EQ(scanfix::decode_values<std::int16_t>(out[0].data.data(), v.size(), Order::Native), v) << r.name;
    EXPECT_EQ(scanfix::decode_values<float>(out[1].data.data(), 200, Order::Native), f) << r.name;
  }
}

}  // namespace
