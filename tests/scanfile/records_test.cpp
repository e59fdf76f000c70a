// records_test.cpp - the record layer against scan files written byte by
// byte by the tests' own fixture: header records in both byte orders, the
// typed readers and writers with their scaling and truncation, record
// boundaries, the zero tail, and the ends of a file.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "scanlib/dialog/dates.h"
#include "scanlib/dialog/textio.h"
#include "scanlib/scanfile/header.h"
#include "scanlib/scanfile/records.h"
#include "scanfile/units.h"
#include "support/scanfixture.h"
#include "support/scratch.h"

namespace {

using namespace scanlib;
using scanfix::Order;

using namespace scanfiletest;

// The sentinel sits in word 200, one of the four-byte header words (129 to 224, as sample_header
// and the SWAPH row treat them), so its full 32-bit value survives the round trip; run_read_rows
// looks for exactly this value there.
constexpr int SENTINEL_WORD = 200;
constexpr std::int32_t SENTINEL = 0x5EA1ED;

// A second scan after the one under test, so that a test can check where a
// reader left the unit: the next header read must find this one.
void append_sentinel(std::vector<std::uint8_t>& file) {
  // The sentinel scan carries a single two-byte value in native order, so it adds one header
  // record and one data record after the scan under test.
  auto h = scanfix::blank_header();
  scanfix::word(h, SENTINEL_WORD) = SENTINEL;
  scanfix::append_scan(file, h, std::vector<std::int16_t>{7}, Order::Native);
}

// Value k holds k, counting from 1, so a value read at position 200 must be 200, and a zero can
// only come from the zero tail or an untouched array element.
std::vector<std::int16_t> ramp_i2(int n) {
  std::vector<std::int16_t> v(static_cast<std::size_t>(n));
  for (int i = 0; i < n; ++i) v[static_cast<std::size_t>(i)] = static_cast<std::int16_t>(i + 1);
  return v;
}
std::vector<std::int32_t> ramp_i4(int n) {
  std::vector<std::int32_t> v(static_cast<std::size_t>(n));
  for (int i = 0; i < n; ++i) v[static_cast<std::size_t>(i)] = i + 1;
  return v;
}

// Every element type used here converts to double exactly: two- and four-byte integers, single
// reals and doubles. The comparisons in run_read_rows therefore lose nothing.
template <class T>
std::vector<double> as_doubles(const std::vector<T>& v) {
  return std::vector<double>(v.begin(), v.end());
}

// LOCS places 256 two-byte values per 512-byte record, and LOCI and LOCR place 128 four-byte
// values; both outputs count from 1. For K = 300 under LOCR: 300 = 2 * 128 + 44, so record 3, slot
// 44.
TEST(ScanRecordLocation, RecordAndSlotOfAValue) {
  struct Row {
    void (*loc)(std::int32_t, std::int32_t&, std::int32_t&);
    std::int32_t k, irec, islot;
  };
  // For K = 513 under LOCS: (513 - 1) / 256 + 1 = 3 and (513 - 1) % 256 + 1 = 1, the first slot of
  // the third record.
  const Row rows[] = {
      {LOCS, 1, 1, 1},   {LOCS, 256, 1, 256}, {LOCS, 257, 2, 1}, {LOCS, 513, 3, 1},
      {LOCI, 128, 1, 128}, {LOCI, 129, 2, 1}, {LOCR, 300, 3, 44},
  };
  for (const Row& r : rows) {
    // Starting both outputs at -9 shows that each call writes both of them.
    std::int32_t irec = -9, islot = -9;
    r.loc(r.k, irec, islot);
    EXPECT_EQ(irec, r.irec) << "K " << r.k;
    EXPECT_EQ(islot, r.islot) << "K " << r.k;
  }
}

// Each row fills RECBUF with its byte positions and checks the permutation. SWAPS exchanges the
// bytes of each pair (i ^ 1), and SWAPI reverses each group of four (i ^ 3). SWAPH leaves the
// first 128 bytes, the header's one-byte words, in place and reverses only the four-byte words
// after them: new byte 128 holds old byte 131, while byte 127 stays.
TEST(ScanRecordBuffer, ByteReversalOfTwoAndFourByteUnitsAndOfTheHeaderWords) {
  struct Row {
    const char* name;
    void (*swap)();
    std::function<std::uint8_t(std::size_t)> expect;   // new byte i, old byte i was i % 256
  };
  const Row rows[] = {
      {"SWAPS", SWAPS, [](std::size_t i) { return static_cast<std::uint8_t>(i ^ 1); }},
      {"SWAPI", SWAPI, [](std::size_t i) { return static_cast<std::uint8_t>(i ^ 3); }},
      {"SWAPH", SWAPH,
       [](std::size_t i) { return static_cast<std::uint8_t>(i < 128 ? i : (i ^ 3)); }},
  };
  for (const Row& r : rows) {
    for (std::size_t i = 0; i < RECBUF.size(); ++i) RECBUF[i] = static_cast<std::uint8_t>(i);
    r.swap();
    for (std::size_t i = 0; i < RECBUF.size(); ++i)
      ASSERT_EQ(RECBUF[i], r.expect(i)) << r.name << " byte " << i;
  }
}

// A header with distinct values in every area, negative four-byte words
// among them.
scanfix::Header sample_header() {
  // Words 1 to 32 get letters, 65 to 128 get values that fit in one byte, and 129 to 224 get large
  // values of alternating sign; words 33 to 64 keep what blank_header gave them.
  auto h = scanfix::blank_header();
  for (int k = 1; k <= 32; ++k) scanfix::word(h, k) = 'A' + (k % 26);
  for (int k = 65; k <= 128; ++k) scanfix::word(h, k) = (k * 7) % 256;
  // k * 1000003 is at most 224000672 for k up to 224, well below 2^31, so the sign flip cannot
  // overflow.
  for (int k = 129; k <= 224; ++k) scanfix::word(h, k) = (k % 2 == 0 ? -1 : 1) * (k * 1000003);
  // The two extremes put a set sign bit and an all-ones low part into the first and last four-byte
  // words, where any misplaced byte changes the value.
  scanfix::word(h, 129) = std::numeric_limits<std::int32_t>::min();
  scanfix::word(h, 224) = std::numeric_limits<std::int32_t>::max();
  return h;
}

// One sample header with one two-byte value is read back in each byte order. Apart from four words
// that describe the data, every word must come back as written, and BORDTB for the unit records
// which order was found.
TEST(ScanHeaderRecord, ReadInEitherByteOrderSetsTheUnitsOrderFlag) {
  for (Order o : {Order::Native, Order::Reverse}) {
    UnitGuard g;
    scratch::Dir dir;
    std::vector<std::uint8_t> file;
    const auto h = sample_header();
    scanfix::append_scan(file, h, std::vector<std::int16_t>{1}, o);
    scanfix::write_file(dir.file("in.scn"), file);
    open_in(dir.file("in.scn"));

    SCNHDR got{};
    std::int32_t ieof = -1;
    RDHDR(IN, got, ieof);
    ASSERT_EQ(ieof, 0);
    // BORDTB holds 1 for a file in the machine's own order and 0 for a reversed one; it is indexed
    // from unit 1.
    const std::int32_t bord = o == Order::Native ? 1 : 0;
    EXPECT_EQ(BORDTB[IN - 1], bord);
    for (int k = 1; k <= 224; ++k) {
      std::int32_t want = scanfix::word(h, k);
      // These words describe the scan's data and come back as the fixture's single two-byte value
      // gives them: type 0, one data record, one value. The values sample_header put there are not
      // kept.
      if (k == QQDTYP) want = 0;
      if (k == QQFLEN) want = 1;
      if (k == QQDSIZ) want = 1;
      if (k == QQBORD) want = bord;   // kept as found until written again
      EXPECT_EQ(hw(got, k), want) << "word " << k << (o == Order::Native ? " native" : " reverse");
    }
  }
}

// WRHDR writes one 512-byte record and also changes the caller's array: it sets the version word
// to 2, the order word to 1, and a creation day and millisecond. The small words that the file
// cuts to 8 bits stay whole in the array.
TEST(ScanHeaderRecord, WrittenHeaderIsStampedInPlaceAndLaidOutByteForByte) {
  UnitGuard g;
  scratch::Dir dir;
  open_out(dir.file("out.scn"));
  SCNHDR h{};
  const auto sample = sample_header();
  std::copy(sample.begin(), sample.end(), h.begin());
  // Both words start at values other than the ones WRHDR stamps, so the checks below see the
  // stamp.
  hw(h, QQSYSV) = 7;
  hw(h, QQBORD) = 0;
  hw(h, 100) = 300;   // small fields keep their low 8 bits in the file
  hw(h, 101) = -1;

  // Reading the clock before and after the write bounds the creation stamp, whatever day and time
  // the test runs at.
  std::int32_t day0, ms0, day1, ms1;
  CURDTM(day0, ms0);
  WRHDR(OUT, h);
  CURDTM(day1, ms1);
  close_unit(OUT);

  EXPECT_EQ(hw(h, QQSYSV), 2);
  EXPECT_EQ(hw(h, QQBORD), 1);
  // Each day and millisecond pair folds into one millisecond count (86400000 ms per day), so the
  // bound also holds across midnight.
  const std::int64_t t0 = std::int64_t{day0} * 86400000 + ms0;
  const std::int64_t t1 = std::int64_t{day1} * 86400000 + ms1;
  const std::int64_t t = std::int64_t{hw(h, QQFCDY)} * 86400000 + hw(h, QQFCMS);
  EXPECT_LE(t0, t);
  EXPECT_LE(t, t1);
  EXPECT_EQ(hw(h, QQFCMS) % 1000, 0) << "the stamp is to the whole second";
  EXPECT_EQ(hw(h, 100), 300) << "the caller's array keeps what it held";

  // The file must hold the stamped array, not the sample, so the expected record is built from it
  // in native order.
  scanfix::Header stamped;
  std::copy(h.begin(), h.end(), stamped.begin());
  const auto want = scanfix::header_record(stamped, Order::Native);
  const auto bytes = scanfix::read_file(dir.file("out.scn"));
  // One header and nothing else: exactly one 512-byte record.
  ASSERT_EQ(bytes.size(), 512u);
  EXPECT_TRUE(std::equal(want.begin(), want.end(), bytes.begin()));

  // Read back: the small fields hold the low 8 bits.
  open_in(dir.file("out.scn"));
  SCNHDR back{};
  std::int32_t ieof = -1;
  RDHDR(IN, back, ieof);
  ASSERT_EQ(ieof, 0);
  // 300 keeps its low 8 bits, 300 - 256 = 44. -1 keeps 0xFF, which reads back without sign as 255.
  EXPECT_EQ(hw(back, 100), 44);
  EXPECT_EQ(hw(back, 101), 255);
  EXPECT_EQ(hw(back, QQSYSV), 2);
  EXPECT_EQ(hw(back, QQBORD), 1);
  EXPECT_EQ(hw(back, 224), std::numeric_limits<std::int32_t>::max());
}

// A header read that finds the file ended exactly at a record boundary sets IEOF to 1 and changes
// nothing else.
TEST(ScanHeaderRecord, CleanEndOfFileLeavesHeaderAndOrderFlagAlone) {
  UnitGuard g;
  scratch::Dir dir;
  std::vector<std::uint8_t> file;
  // A reversed-order scan sets the unit's order flag to 0, so a second read that touched the flag
  // would show.
  scanfix::append_scan(file, scanfix::blank_header(), std::vector<std::int32_t>{5}, Order::Reverse);
  scanfix::write_file(dir.file("in.scn"), file);
  open_in(dir.file("in.scn"));
  SCNHDR h{};
  std::int32_t ieof = -1;
  RDHDR(IN, h, ieof);
  ASSERT_EQ(ieof, 0);
  // Skipping QQFLEN data records puts the unit exactly at the end of the file.
  SKPREC(IN, hw(h, QQFLEN));
  // A word changed by hand makes the snapshot differ from anything RDHDR could read, so an
  // overwrite of the array shows.
  hw(h, QQSRCF) = 4242;
  const SCNHDR before = h;
  RDHDR(IN, h, ieof);
  EXPECT_EQ(ieof, 1);
  EXPECT_EQ(h, before);
  EXPECT_EQ(BORDTB[IN - 1], 0);
}

// Every failure at a record that is not a clean end of the file ends the
// process as an unhandled input failure (status 255).
TEST(ScanRecordEndsDeathTest, DamagedFilesEndTheProcess) {
  struct Row {
    const char* name;
    std::size_t bytes;            // file length: whole scans cut to this
    std::function<void()> act;    // with the file open on unit IN
  };
  // Each scan below is 1024 bytes: a header record and one data record for its two values. Cutting
  // to 100 bytes leaves part of a header. 1324 leaves scan 1 whole plus 300 bytes of scan 2's
  // header. 512 leaves scan 1's header alone. 1024 leaves scan 1 whole with nothing after it.
  const Row rows[] = {
      {"partial header record", 100, [] {
         SCNHDR h{};
         std::int32_t ieof = 0;
         RDHDR(IN, h, ieof);
       }},
      {"partial record after a whole scan", 1024 + 300, [] {
         SCNHDR h{};
         std::int32_t ieof = 0;
         RDHDR(IN, h, ieof);
         SKPREC(IN, 1);
         RDHDR(IN, h, ieof);
       }},
      {"data record missing", 512, [] {
         SCNHDR h{};
         std::int32_t ieof = 0;
         RDHDR(IN, h, ieof);
         std::array<float, 4> a{};
         RDRS(IN, a, 1, 4, 1, 1, 0);
       }},
      {"skip past the end", 1024, [] {
         SCNHDR h{};
         std::int32_t ieof = 0;
         RDHDR(IN, h, ieof);
         SKPREC(IN, 2);
       }},
  };
  for (const Row& r : rows) {
    scratch::Dir dir;
    std::vector<std::uint8_t> file;
    scanfix::append_scan(file, scanfix::blank_header(), std::vector<std::int16_t>{1, 2}, Order::Native);
    scanfix::append_scan(file, scanfix::blank_header(), std::vector<std::int16_t>{1, 2}, Order::Native);
    // Every cut falls within the 2048 bytes the two scans take, so resize only shortens the file.
    file.resize(r.bytes);
    scanfix::write_file(dir.file("in.scn"), file);
    // The block runs in a child process. The std::exit(0) after the action makes a child that
    // survives the damage exit with 0, which fails the expectation of 255.
    EXPECT_EXIT(
        {
          open_unit(IN, dir.file("in.scn"), FileKind::Records, false);
          r.act();
          std::exit(0);
        },
        testing::ExitedWithCode(255), "")
        << r.name;
  }
}

// One reader call on scan 1 of a two-scan file: the values it stored, and
// the proof that it left the unit at the header of scan 2.
struct ReadRow {
  const char* name;
  std::function<void(std::vector<std::uint8_t>&)> make;   // appends scan 1
  std::function<std::vector<double>()> read;               // reads scan 1 on IN
  // These are the expected array contents after the read, in order, as doubles; a NaN here asks
  // for any NaN.
  std::vector<double> want;
};

// Every row gets its own directory and unit, and a file holding the row's scan followed by the
// sentinel scan. The read must store exactly the expected values and leave the next header read on
// the sentinel.
void run_read_rows(const std::vector<ReadRow>& rows) {
  for (const ReadRow& r : rows) {
    UnitGuard g;
    scratch::Dir dir;
    std::vector<std::uint8_t> file;
    r.make(file);
    append_sentinel(file);
    scanfix::write_file(dir.file("in.scn"), file);
    open_in(dir.file("in.scn"));
    SCNHDR h{};
    std::int32_t ieof = -1;
    RDHDR(IN, h, ieof);
    ASSERT_EQ(ieof, 0) << r.name;
    const std::vector<double> got = r.read();
    ASSERT_EQ(got.size(), r.want.size()) << r.name;
    for (std::size_t i = 0; i < got.size(); ++i) {
      // NaN never compares equal, even to itself, so a NaN expectation is checked by class.
      if (std::isnan(r.want[i])) {
        EXPECT_TRUE(std::isnan(got[i])) << r.name << " value " << i;
      } else {
        EXPECT_EQ(got[i], r.want[i]) << r.name << " value " << i;
      }
    }
    // Each reader is given the scan's record count and must have consumed all of those records,
    // even ones past the last value it stored. Otherwise this header read lands inside scan 1's
    // data and the sentinel word is missing.
    RDHDR(IN, h, ieof);
    ASSERT_EQ(ieof, 0) << r.name;
    EXPECT_EQ(hw(h, SENTINEL_WORD), SENTINEL) << r.name << ": unit not left at the next scan";
  }
}

// The vector and order are captured by value, so the row owns its data after the list that built
// it is gone.
template <class T>
std::function<void(std::vector<std::uint8_t>&)> scan_of(std::vector<T> v, Order o = Order::Native) {
  return [v, o](std::vector<std::uint8_t>& f) { scanfix::append_scan(f, scanfix::blank_header(), v, o); };
}

// Reads values I1..I2 by STEP with READER into an array of N elements.
template <class T, class F>
std::function<std::vector<double>()> reading(std::size_t n, F reader) {
  // The array starts zero-filled, so elements a reader does not store read back as 0.
  return [n, reader] {
    std::vector<T> a(n, T{});
    reader(std::span<T>(a));
    return as_doubles(a);
  };
}

// Shifts scale by a power of two, truncate toward zero and keep the low bits of the result. RDSS
// shift 14: 3 * 16384 = 49152, whose low 16 bits as signed are -16384. RDSI shift -16: -65535 /
// 65536 truncates to 0, not -1. RDIS shift 16: 32767 * 65536 = 2147418112. RDII shift 1 takes 2^30
// to 2^31, which wraps to I4MIN; shift -31 takes I4MIN to exactly -1 and I4MAX to 0.
TEST(ScanTypedReaders, ConversionAndScalingOfEveryPair) {
  // RDRS shift -15 reads 16384 as 0.5 and -32768 as -1.0. With RDRI, 16777217 / 2^31 needs 25
  // significant bits, so the float holds the nearest single. With RDRI shift -150, 2^-150 lies
  // below every float, yet 2^20 * 2^-150 = 2^-130 is a float, and the expected value is that exact
  // one.
  const std::int32_t I4MIN = std::numeric_limits<std::int32_t>::min();
  const std::int32_t I4MAX = std::numeric_limits<std::int32_t>::max();
  const float qnan = std::numeric_limits<float>::quiet_NaN();
  // RDDI shift -1074 gives the smallest double, 2^-1074, and 3 * 2^-1074 exactly; shift 2000
  // overflows to signed infinity while 0 stays 0. RDRR copies the NaN and 3.0e38f unchanged, and
  // RDDR widens 0.1f without rounding it to 0.1.
  const std::vector<ReadRow> rows = {
      {"RDSS unscaled", scan_of<std::int16_t>({-3, 3, 32767, -32768}),
       reading<std::int16_t>(4, [](std::span<std::int16_t> a) { RDSS(IN, a, 1, 4, 1, 1, 0); }),
       {-3, 3, 32767, -32768}},
      {"RDSS shift -1 truncates toward zero", scan_of<std::int16_t>({-3, 3, -1, 1}),
       reading<std::int16_t>(4, [](std::span<std::int16_t> a) { RDSS(IN, a, 1, 4, 1, 1, -1); }),
       {-1, 1, 0, 0}},
      {"RDSS shift 14 keeps the low 16 bits", scan_of<std::int16_t>({1, -2, 3}),
       reading<std::int16_t>(3, [](std::span<std::int16_t> a) { RDSS(IN, a, 1, 3, 1, 1, 14); }),
       {16384, -32768, -16384}},
      {"RDSI four-byte into two-byte", scan_of<std::int32_t>({65535, -65535, 65536, -131072, I4MAX}),
       reading<std::int16_t>(5, [](std::span<std::int16_t> a) { RDSI(IN, a, 1, 5, 1, 1, -16); }),
       {0, 0, 1, -2, 32767}},
      {"RDIS two-byte into four-byte", scan_of<std::int16_t>({1, -1, 32767}),
       reading<std::int32_t>(3, [](std::span<std::int32_t> a) { RDIS(IN, a, 1, 3, 1, 1, 16); }),
       {65536, -65536, 2147418112}},
      {"RDII shift 1 wraps", scan_of<std::int32_t>({0x40000000, -5}),
       reading<std::int32_t>(2, [](std::span<std::int32_t> a) { RDII(IN, a, 1, 2, 1, 1, 1); }),
       {static_cast<double>(I4MIN), -10}},
      {"RDII shift 32 leaves nothing", scan_of<std::int32_t>({I4MAX, I4MIN}),
       reading<std::int32_t>(2, [](std::span<std::int32_t> a) { RDII(IN, a, 1, 2, 1, 1, 32); }),
       {0, 0}},
      {"RDII shift -31", scan_of<std::int32_t>({I4MIN, I4MAX}),
       reading<std::int32_t>(2, [](std::span<std::int32_t> a) { RDII(IN, a, 1, 2, 1, 1, -31); }),
       {-1, 0}},
      {"RDRS fixed point", scan_of<std::int16_t>({16384, -32768, 1}),
       reading<float>(3, [](std::span<float> a) { RDRS(IN, a, 1, 3, 1, 1, -15); }),
       {0.5, -1.0, std::ldexp(1.0, -15)}},
      {"RDRI rounds to single", scan_of<std::int32_t>({0x40000000, 16777217}),
       reading<float>(2, [](std::span<float> a) { RDRI(IN, a, 1, 2, 1, 1, -31); }),
       {0.5, static_cast<double>(static_cast<float>(16777217.0 / 2147483648.0))}},
      {"RDRI exact below the single-real factor's range", scan_of<std::int32_t>({1 << 20}),
       reading<float>(1, [](std::span<float> a) { RDRI(IN, a, 1, 1, 1, 1, -150); }),
       {std::ldexp(1.0, -130)}},
      {"RDRR bit for bit", scan_of<float>({1.5f, -2.25f, qnan, 3.0e38f}),
       reading<float>(4, [](std::span<float> a) { RDRR(IN, a, 1, 4, 1, 1); }),
       {1.5, -2.25, std::nan(""), static_cast<double>(3.0e38f)}},
      {"RDDS", scan_of<std::int16_t>({1, -32768}),
       reading<double>(2, [](std::span<double> a) { RDDS(IN, a, 1, 2, 1, 1, -15); }),
       {std::ldexp(1.0, -15), -1.0}},
      {"RDDI exact at the smallest double", scan_of<std::int32_t>({1, 3}),
       reading<double>(2, [](std::span<double> a) { RDDI(IN, a, 1, 2, 1, 1, -1074); }),
       {std::ldexp(1.0, -1074), std::ldexp(3.0, -1074)}},
      {"RDDI beyond the double range", scan_of<std::int32_t>({1, 0, -1}),
       reading<double>(3, [](std::span<double> a) { RDDI(IN, a, 1, 3, 1, 1, 2000); }),
       {HUGE_VAL, 0.0, -HUGE_VAL}},
      {"RDDR widens", scan_of<float>({0.1f}),
       reading<double>(1, [](std::span<double> a) { RDDR(IN, a, 1, 1, 1, 1); }),
       {static_cast<double>(0.1f)}},
  };
  run_read_rows(rows);
}

// Values with distinct bytes are written in reversed order and must come back as written. A
// reversal of the wrong width, or none at all, gives other numbers.
TEST(ScanTypedReaders, ForeignOrderDataAreReversedForEveryFileType) {
  const std::vector<ReadRow> rows = {
      {"two-byte", scan_of<std::int16_t>({0x0102, -2}, Order::Reverse),
       reading<std::int16_t>(2, [](std::span<std::int16_t> a) { RDSS(IN, a, 1, 2, 1, 1, 0); }),
       {0x0102, -2}},
      {"four-byte", scan_of<std::int32_t>({0x01020304, -3}, Order::Reverse),
       reading<std::int32_t>(2, [](std::span<std::int32_t> a) { RDII(IN, a, 1, 2, 1, 1, 0); }),
       {0x01020304, -3}},
      {"two-byte into reals", scan_of<std::int16_t>({16384}, Order::Reverse),
       reading<float>(1, [](std::span<float> a) { RDRS(IN, a, 1, 1, 1, 1, -15); }),
       {0.5}},
      {"single reals", scan_of<float>({1.5f, -1.0e-3f}, Order::Reverse),
       reading<float>(2, [](std::span<float> a) { RDRR(IN, a, 1, 2, 1, 1); }),
       {1.5, static_cast<double>(-1.0e-3f)}},
  };
  run_read_rows(rows);
}

TEST(ScanTypedReaders, RangesAcrossRecordBoundaries) {
  std::vector<double> evens;
  // Positions 200, 202, ..., 300 give (300 - 200) / 2 + 1 = 51 values, crossing from record 1
  // (positions 1 to 256) into record 2.
  for (int k = 200; k <= 300; k += 2) evens.push_back(k);
  // Record counts match the ramps. 700 two-byte values need 3 records (700 / 256 rounded up) and
  // 257 need 2; 300 and 384 four-byte values need 3 at 128 per record. In the zero-tail row,
  // positions 258 and 259 lie in record 2 past the 257 values written. The last rows pass arrays
  // shorter than the range, so only as many values as the array holds are stored.
  const std::vector<ReadRow> rows = {
      {"200..300 by 2 of three two-byte records", scan_of(ramp_i2(700)),
       reading<std::int16_t>(51, [](std::span<std::int16_t> a) { RDSS(IN, a, 200, 300, 2, 3, 0); }),
       evens},
      {"value 257 opens the second record", scan_of(ramp_i2(257)),
       reading<std::int16_t>(2, [](std::span<std::int16_t> a) { RDSS(IN, a, 256, 257, 1, 2, 0); }),
       {256, 257}},
      {"four-byte by 2 over a boundary", scan_of(ramp_i4(300)),
       reading<std::int32_t>(3, [](std::span<std::int32_t> a) { RDII(IN, a, 127, 131, 2, 3, 0); }),
       {127, 129, 131}},
      {"last value of the third record", scan_of(ramp_i4(384)),
       reading<std::int32_t>(1, [](std::span<std::int32_t> a) { RDII(IN, a, 384, 384, 1, 3, 0); }),
       {384}},
      {"I2 below I1 stores nothing", scan_of(ramp_i2(600)),
       reading<std::int16_t>(2, [](std::span<std::int16_t> a) { RDSS(IN, a, 300, 299, 1, 3, 0); }),
       {0, 0}},
      {"the zero tail reads as zeros", scan_of(ramp_i2(257)),
       reading<std::int16_t>(3, [](std::span<std::int16_t> a) { RDSS(IN, a, 257, 259, 1, 2, 0); }),
       {257, 0, 0}},
      {"never past the end of the array", scan_of(ramp_i2(10)),
       reading<std::int16_t>(2, [](std::span<std::int16_t> a) { RDSS(IN, a, 1, 10, 1, 1, 0); }),
       {1, 2}},
      // Found by fuzzing: the later records of a range that the array ends in,
      // and an array of no element at all, are read but point at nothing.
      {"an array that ends in the first of three records", scan_of(ramp_i2(700)),
       reading<std::int16_t>(2, [](std::span<std::int16_t> a) { RDSS(IN, a, 1, 700, 1, 3, 0); }),
       {1, 2}},
      {"an array of no element", scan_of(ramp_i4(300)),
       reading<std::int32_t>(0, [](std::span<std::int32_t> a) { RDII(IN, a, 1, 300, 1, 3, 0); }),
       {}},
  };
  run_read_rows(rows);
}

// One writer call on a fresh output unit, against the exact bytes the file
// layout asks for.
struct WriteRow {
  const char* name;
  std::function<void()> write;                // writes on OUT
  std::vector<std::uint8_t> want;             // the whole file
};

// Each row writes once on a fresh output unit, closes it and compares the file byte for byte. The
// size is checked first, so the loop never indexes past either vector.
void run_write_rows(const std::vector<WriteRow>& rows) {
  for (const WriteRow& r : rows) {
    UnitGuard g;
    scratch::Dir dir;
    open_out(dir.file("out.scn"));
    r.write();
    close_unit(OUT);
    const auto got = scanfix::read_file(dir.file("out.scn"));
    ASSERT_EQ(got.size(), r.want.size()) << r.name;
    for (std::size_t i = 0; i < got.size(); ++i)
      ASSERT_EQ(got[i], r.want[i]) << r.name << " byte " << i;
  }
}

// These are the expected data records in native order, the order every writer here is checked
// against. They are padded with zeros to whole 512-byte records, as the 257-value row shows.
template <class T>
std::vector<std::uint8_t> records(std::vector<T> v) {
  return scanfix::data_records(v, Order::Native);
}

// The writers take no record count: they write as many 512-byte records as the values need, and at
// least one. WRSS from 5 to 4 writes no value yet one record of zeros. WRSS shift 8 takes 100 to
// 25600 and shift -1 takes -3 to -1. WRIS shift -16 takes 3 * 65536 + 5 to 3 and -65537 to -1.
TEST(ScanTypedWriters, ConversionScalingAndTheZeroTail) {
  const auto r256 = ramp_i2(256), r257 = ramp_i2(257);
  // WRRS with no shift truncates 1.99 to 1 and -1.99 to -1, and writes 0 for both the NaN and
  // 0.75. Shift 15 makes 0.75 into 0.75 * 32768 = 24576, and WRRI shift 31 makes it 0.75 * 2^31 =
  // 1610612736.
  const std::vector<float> f_trunc = {1.99f, -1.99f, std::numeric_limits<float>::quiet_NaN(), 0.75f};
  const std::vector<std::int16_t> s_src = {100, -3, 16384};
  const std::vector<std::int32_t> i_src = {3 * 65536 + 5, -65537, 1 << 30, 16777217};
  // 1 + 2^-24 lies exactly halfway between the floats 1 and 1 + 2^-23; WRDR is expected to give
  // 1.0f, the neighbour with an even last bit.
  const std::vector<double> d_src = {0.75, -0.5, 0.1, 1.0 + std::ldexp(1.0, -24)};
  // 2^-100 times 2^130 is exactly 2^30, though 2^130 itself is too large for a float factor.
  const std::vector<float> tiny = {std::ldexp(1.0f, -100)};
  const std::vector<std::int16_t> seq = {1, 2, 3, 4, 5, 6};
  // The last row writes elements 2, 4 and 6 of seq: STEP counts array elements, while the file
  // gets consecutive values.
  const std::vector<WriteRow> rows = {
      {"256 two-byte values fill one record", [&] { WRSS(OUT, r256, 1, 256, 1, 0); }, records(r256)},
      {"257 values take a second record of one value and zeros",
       [&] { WRSS(OUT, r257, 1, 257, 1, 0); }, records(r257)},
      {"no value writes one record of zeros", [&] { WRSS(OUT, r256, 5, 4, 1, 0); },
       std::vector<std::uint8_t>(512, 0)},
      {"WRSS shift 8 and -1", [&] { WRSS(OUT, s_src, 1, 1, 1, 8); WRSS(OUT, s_src, 2, 2, 1, -1); },
       [] {
         auto a = records<std::int16_t>({25600});
         auto b = records<std::int16_t>({-1});
         a.insert(a.end(), b.begin(), b.end());
         return a;
       }()},
      {"WRSI", [&] { WRSI(OUT, s_src, 1, 2, 1, 16); }, records<std::int32_t>({100 * 65536, -3 * 65536})},
      {"WRSR", [&] { WRSR(OUT, s_src, 3, 3, 1, -15); }, records<float>({0.5f})},
      {"WRIS truncates toward zero", [&] { WRIS(OUT, i_src, 1, 2, 1, -16); }, records<std::int16_t>({3, -1})},
      {"WRII", [&] { WRII(OUT, i_src, 1, 2, 1, 0); }, records<std::int32_t>({3 * 65536 + 5, -65537})},
      {"WRIR rounds to single", [&] { WRIR(OUT, i_src, 3, 4, 1, -31); },
       records<float>({0.5f, static_cast<float>(16777217.0 / 2147483648.0)})},
      {"WRRS truncates; not-a-number gives 0", [&] { WRRS(OUT, f_trunc, 1, 4, 1, 0); },
       records<std::int16_t>({1, -1, 0, 0})},
      {"WRRS fixed point", [&] { WRRS(OUT, f_trunc, 4, 4, 1, 15); }, records<std::int16_t>({24576})},
      {"WRRI fixed point", [&] { WRRI(OUT, f_trunc, 4, 4, 1, 31); },
       records<std::int32_t>({static_cast<std::int32_t>(0.75 * 2147483648.0)})},
      {"WRRI exact beyond the single-real factor's range", [&] { WRRI(OUT, tiny, 1, 1, 1, 130); },
       records<std::int32_t>({1 << 30})},
      {"WRRR bit for bit", [&] { WRRR(OUT, f_trunc, 1, 2, 1); }, records<float>({1.99f, -1.99f})},
      {"WRDS", [&] { WRDS(OUT, d_src, 1, 2, 1, 15); }, records<std::int16_t>({24576, -16384})},
      {"WRDI", [&] { WRDI(OUT, d_src, 2, 2, 1, 31); }, records<std::int32_t>({-(1 << 30)})},
      {"WRDR rounds to nearest", [&] { WRDR(OUT, d_src, 3, 4, 1); },
       records<float>({0.1f, 1.0f})},
      {"every second element", [&] { WRSS(OUT, seq, 2, 6, 2, 0); }, records<std::int16_t>({2, 4, 6})},
  };
  run_write_rows(rows);
}

// The dispatchers apply the file's fraction bits (15 for two-byte, 31 for
// four-byte, none for reals) against the array's.
TEST(ScanDispatchers, LoadExponentOfEveryPair) {
  // For loads the shift is the exponent plus the array's fraction bits minus the file's. Four-byte
  // into two-byte with exponent 0: 0 + 15 - 31 = -16, so 2^30 becomes 16384. Two-byte into single
  // with exponent 1: 16384 * 2^(1 + 0 - 15) = 1.0. Two-byte into double with 3: -16384 * 2^-12 =
  // -4.0. Type codes are 0 two-byte, 1 four-byte, 2 single and, for arrays, 3 double.
  const std::vector<ReadRow> rows = {
      {"two-byte into two-byte", scan_of<std::int16_t>({-3}),
       reading<std::int16_t>(1, [](std::span<std::int16_t> a) { LDDATA(IN, 0, a, 0, 1, 1, 1, 1, -1); }),
       {-1}},
      {"four-byte into two-byte", scan_of<std::int32_t>({1 << 30}),
       reading<std::int16_t>(1, [](std::span<std::int16_t> a) { LDDATA(IN, 1, a, 0, 1, 1, 1, 1, 0); }),
       {16384}},
      {"two-byte into four-byte", scan_of<std::int16_t>({16384}),
       reading<std::int32_t>(1, [](std::span<std::int32_t> a) { LDDATA(IN, 0, a, 1, 1, 1, 1, 1, 0); }),
       {1 << 30}},
      {"four-byte into four-byte", scan_of<std::int32_t>({-7}),
       reading<std::int32_t>(1, [](std::span<std::int32_t> a) { LDDATA(IN, 1, a, 1, 1, 1, 1, 1, 0); }),
       {-7}},
      {"two-byte into single", scan_of<std::int16_t>({16384}),
       reading<float>(1, [](std::span<float> a) { LDDATA(IN, 0, a, 2, 1, 1, 1, 1, 1); }),
       {1.0}},
      {"four-byte into single", scan_of<std::int32_t>({1 << 30}),
       reading<float>(1, [](std::span<float> a) { LDDATA(IN, 1, a, 2, 1, 1, 1, 1, 2); }),
       {2.0}},
      {"single into single ignores the exponent", scan_of<float>({0.25f}),
       reading<float>(1, [](std::span<float> a) { LDDATA(IN, 2, a, 2, 1, 1, 1, 1, 9); }),
       {0.25}},
      {"two-byte into double", scan_of<std::int16_t>({-16384}),
       reading<double>(1, [](std::span<double> a) { LDDATA(IN, 0, a, 3, 1, 1, 1, 1, 3); }),
       {-4.0}},
      {"four-byte into double", scan_of<std::int32_t>({3}),
       reading<double>(1, [](std::span<double> a) { LDDATA(IN, 1, a, 3, 1, 1, 1, 1, 0); }),
       {3.0 / 2147483648.0}},
      {"single into double", scan_of<float>({-0.5f}),
       reading<double>(1, [](std::span<double> a) { LDDATA(IN, 2, a, 3, 1, 1, 1, 1, 4); }),
       {-0.5}},
  };
  run_read_rows(rows);
}

// For stores the shift is the exponent plus the file's fraction bits minus the array's. Two-byte
// to single with 2: -16384 * 2^(2 + 0 - 15) = -2.0. Single to four-byte with -1: 0.75 * 2^30,
// written as 0.375 * 2^31. Double to two-byte with 1: -0.25 * 2^16 = -16384. A real file type
// ignores the exponent, as single to single with 5 shows.
TEST(ScanDispatchers, StoreExponentOfEveryPair) {
  const std::vector<std::int16_t> s = {-16384};
  const std::vector<std::int32_t> i = {1 << 30};
  const std::vector<float> f = {0.75f};
  const std::vector<double> d = {-0.25};
  // If the array code does not match the array passed, or the file type is outside 0 to 2, the
  // output file is left empty. No record is written at all, not even the zero record a writer
  // makes for no values.
  const std::vector<WriteRow> rows = {
      {"two-byte to two-byte", [&] { STDATA(OUT, 0, s, 0, 1, 1, 1, 1); }, records<std::int16_t>({-32768})},
      {"two-byte to four-byte", [&] { STDATA(OUT, 1, s, 0, 1, 1, 1, 0); }, records<std::int32_t>({-(1 << 30)})},
      {"two-byte to single", [&] { STDATA(OUT, 2, s, 0, 1, 1, 1, 2); }, records<float>({-2.0f})},
      {"four-byte to two-byte", [&] { STDATA(OUT, 0, i, 1, 1, 1, 1, 0); }, records<std::int16_t>({16384})},
      {"four-byte to four-byte", [&] { STDATA(OUT, 1, i, 1, 1, 1, 1, -1); }, records<std::int32_t>({1 << 29})},
      {"four-byte to single", [&] { STDATA(OUT, 2, i, 1, 1, 1, 1, 1); }, records<float>({1.0f})},
      {"single to two-byte", [&] { STDATA(OUT, 0, f, 2, 1, 1, 1, 0); }, records<std::int16_t>({24576})},
      {"single to four-byte", [&] { STDATA(OUT, 1, f, 2, 1, 1, 1, -1); },
       records<std::int32_t>({static_cast<std::int32_t>(0.375 * 2147483648.0)})},
      {"single to single", [&] { STDATA(OUT, 2, f, 2, 1, 1, 1, 5); }, records<float>({0.75f})},
      {"double to two-byte", [&] { STDATA(OUT, 0, d, 3, 1, 1, 1, 1); }, records<std::int16_t>({-16384})},
      {"double to four-byte", [&] { STDATA(OUT, 1, d, 3, 1, 1, 1, 0); }, records<std::int32_t>({-(1 << 29)})},
      {"double to single", [&] { STDATA(OUT, 2, d, 3, 1, 1, 1, 0); }, records<float>({-0.25f})},
      {"double array named as single writes nothing", [&] { STDATA(OUT, 2, d, 2, 1, 1, 1, 0); }, {}},
      {"no such file type writes nothing", [&] { STDATA(OUT, 3, f, 2, 1, 1, 1, 0); }, {}},
  };
  run_write_rows(rows);
}

TEST(ScanRecordCopy, CopiesRecordsUnchanged) {
  UnitGuard g;
  scratch::Dir dir;
  std::vector<std::uint8_t> file;
  // The reversed-order scan of 600 two-byte values is four records: a header and three data
  // records. CPYREC copies them as raw bytes without reversing anything, so the output equals the
  // input file.
  scanfix::append_scan(file, sample_header(), ramp_i2(600), Order::Reverse);
  scanfix::write_file(dir.file("in.scn"), file);
  open_in(dir.file("in.scn"));
  open_out(dir.file("out.scn"));
  CPYREC(IN, 4, OUT);
  // A count of 0 copies nothing, so the output stays four records long.
  CPYREC(IN, 0, OUT);
  close_unit(OUT);
  EXPECT_EQ(scanfix::read_file(dir.file("out.scn")), file);
}

// Copies longer than what the input unit reads ahead in one go (256 KiB, 512
// records), so that the copy meets one or more refills of the input: started
// at the file's start, after records were read (the read-ahead no longer
// ends on a refill boundary of the copy), and after a skip (nothing read
// ahead). Every record is numbered in its bytes, so a record lost,
// repeated or shifted shows.
TEST(ScanRecordCopy, CopiesAcrossTheInputsReadAhead) {
  constexpr int FILE_RECORDS = 1300;
  // Bytes vary with both k and position, and the first two bytes hold k, low byte first, so any
  // record out of place differs from the one expected.
  const auto record_of = [](int k) {   // record k, numbered from 1
    std::vector<std::uint8_t> r(scanfix::REC);
    for (std::size_t i = 0; i < r.size(); ++i)
      r[i] = static_cast<std::uint8_t>((static_cast<std::size_t>(k) * 131 + i * 7 + i / 256) & 0xFF);
    r[0] = static_cast<std::uint8_t>(k & 0xFF);
    r[1] = static_cast<std::uint8_t>(k >> 8);
    return r;
  };
  std::vector<std::uint8_t> file;
  for (int k = 1; k <= FILE_RECORDS; ++k) {
    const auto r = record_of(k);
    file.insert(file.end(), r.begin(), r.end());
  }
  struct Row {
    const char* what;
    int read, skip;      // records read, then skipped, before the copy
    std::vector<int> copies;   // records copied by each CPYREC in turn
  };
  // With 512 records read ahead, the first row copies records 1 to 1299. After one record is read,
  // 511 more end exactly at record 512, the end of the first read-ahead, and then 1 and 600 go on
  // from there. The skip row starts at record 6 and copies to record 1299.
  const Row rows[] = {
      {.what = "from the start, over two refills", .read = 0, .skip = 0, .copies = {1299}},
      {.what = "after one record read", .read = 1, .skip = 0, .copies = {1200}},
      {.what = "to the end of the read-ahead, then on", .read = 1, .skip = 0, .copies = {511, 1, 600}},
      {.what = "after a skip", .read = 2, .skip = 3, .copies = {700, 594}},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.what);
    UnitGuard g;
    scratch::Dir dir;
    scanfix::write_file(dir.file("in.rec"), file);
    open_in(dir.file("in.rec"));
    open_out(dir.file("out.rec"));
    // RDRECR reads one record into RECBUF, the same buffer in which the copy is checked to leave
    // its last record.
    for (int k = 0; k < r.read; ++k) RDRECR(IN);
    SKPREC(IN, r.skip);
    // Records count from 1: after reading 2 and skipping 3, the copy starts at record 6.
    int next = r.read + r.skip + 1;   // the next record of the input
    const int first = next;
    for (int n : r.copies) {
      CPYREC(IN, n, OUT);
      next += n;
      // The buffer holds the last record copied.
      const auto last = record_of(next - 1);
      EXPECT_TRUE(std::equal(last.begin(), last.end(), RECBUF.begin())) << "after " << n;
    }
    // The input goes on at the record after the copy.
    if (next <= FILE_RECORDS) {
      // Every row ends with next at most 1300, so a record is always left to show that the input
      // continues right where the copy stopped.
      RDRECR(IN);
      const auto want = record_of(next);
      EXPECT_TRUE(std::equal(want.begin(), want.end(), RECBUF.begin()));
    }
    close_unit(OUT);
    // The output must hold records first to next - 1 of the input, at 512 bytes each. For the skip
    // row, these are the bytes from 5 * 512 up to 1299 * 512.
    const std::vector<std::uint8_t> copied(file.begin() + (first - 1) * 512, file.begin() + (next - 1) * 512);
    EXPECT_EQ(scanfix::read_file(dir.file("out.rec")), copied);
  }
}

}  // namespace
