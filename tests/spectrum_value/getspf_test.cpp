// getspf_test.cpp - loading the points of a spectrum scan between two
// wavenumbers, without guard points, from scan files written by the tests'
// own fixture.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "scanlib/dialog/textio.h"
#include "scanlib/scanfile/header.h"
#include "scanlib/scanfile/scanio.h"
#include "scanlib/spectral/value.h"
#include "support/scanfixture.h"
#include "support/scratch.h"

namespace {

using namespace scanlib;

constexpr int IN = 1;
constexpr std::int32_t SLEN = 40;

// A spectrum scan of SLEN single reals whose point i holds i and lies at
// wavenumber 9900 + 100 i (bin width 100, point 1 at 10000).
std::vector<std::uint8_t> spectrum_scan(std::int32_t kind = DKND_SPT) {
  // Builds the one scan every case loads. Kind is the only parameter, so the refusal test can swap
  // in an interferogram while every other header word stays the same.
  auto h = scanfix::blank_header();
  scanfix::word(h, QQDKND) = kind;
  scanfix::word(h, QQDREP) = DREP_REAL;
  scanfix::word(h, QQSSUN) = 0;
  scanfix::word(h, QQSTSZ) = 2000;
  scanfix::word(h, QQSSMP) = 50000;
  scanfix::word(h, QQSSLP) = 1;
  scanfix::word(h, QQSOFF) = 100;
  scanfix::word(h, QQSLEN) = SLEN;
  scanfix::word(h, QQILEN) = SLEN;
  scanfix::word(h, QQISLP) = 1;
  std::vector<float> v(SLEN);
  // Values are 1-based, v[0] = 1, so a loaded value equals its point number and the checks can
  // compare a[i] with first + i directly.
  for (std::int32_t i = 0; i < SLEN; ++i) v[static_cast<std::size_t>(i)] = static_cast<float>(i + 1);
  std::vector<std::uint8_t> file;
  file.reserve(2 * scanfix::REC);   // also keeps GCC 12 from a false overflow warning
  scanfix::append_scan(file, h, v, scanfix::Order::Native);
  return file;
}

// Builds the console text expected from the library: each message is prefixed with " #" and ended
// with CR LF.
std::string msgs(std::initializer_list<const char*> texts) {
  std::string s;
  for (const char* t : texts) s += std::string(" #") + t + "\r\n";
  return s;
}

// The outputs start at -9 so that a value GETSPF never writes shows up in a failed check instead
// of passing as zero.
struct Loaded {
  std::vector<float> a;
  SCNHDR ahdr{};
  std::int32_t npts = -9, ierr = -9;
  double xloa = -9, xhia = -9;
  std::string out;
};

// Wraps one GETSPF call. It writes the scan to a scratch file, opens it as unit IN, reads its
// header, loads, and closes the unit again. EXPECT is used rather than ASSERT so that close_unit
// is always reached.
Loaded load(const std::vector<std::uint8_t>& scan, double xlo, double xhi, std::size_t room = 64) {
  scratch::Dir dir;
  scanfix::write_file(dir.file("in.scn"), scan);
  Loaded r;
  // The -1 fill marks untouched entries. The checks use it to see the entry after the last loaded
  // point, and whole arrays on refusal.
  r.a.assign(room, -1.0f);
  EXPECT_EQ(open_unit(IN, dir.file("in.scn"), FileKind::Records, false), 0);
  SCNHDR h{};
  std::int32_t cur = 1, ierr = 0, ieof = 0;
  // GETSPF takes the header already read from the unit, so GETHDR must come first. ierr + ieof of
  // zero means neither an error nor end of file.
  GETHDR(IN, h, cur, 1, ierr, ieof);
  EXPECT_EQ(ierr + ieof, 0);
  // Only GETSPF's own output is captured and compared.
  testing::internal::CaptureStdout();
  GETSPF(IN, h, r.a, r.ahdr, DTYP_R4, DREP_REAL, r.npts, xlo, xhi, r.xloa, r.xhia, r.ierr);
  r.out = testing::internal::GetCapturedStdout();
  close_unit(IN);
  return r;
}

TEST(SpectrumLoadByWavenumber, NearestPointsWithoutGuardPoints) {
  struct Row {
    const char* name;
    double xlo, xhi;
    std::int32_t first, last;
  };
  // Expected points are the nearest to (x - 9900) / 100. For example, 10850 gives 9.5 and rounds
  // to 10, and 11049 gives 11.49 and rounds to 11. Likewise 9960 gives 0.6, rounding to 1, and
  // 10120 gives 2.2, rounding to 2.
  const Row rows[] = {
      {"halves round away from zero", 10850, 11049, 10, 11},
      {"one point", 12000, 12000, 21, 21},
      {"the whole scan", 10000, 13900, 1, 40},
      {"nearest to a little outside", 9960, 10120, 1, 2},
  };
  for (const Row& r : rows) {
    const Loaded l = load(spectrum_scan(), r.xlo, r.xhi);
    ASSERT_EQ(l.ierr, 0) << r.name;
    EXPECT_EQ(l.out, "") << r.name;
    const std::int32_t n = r.last - r.first + 1;
    EXPECT_EQ(l.npts, n) << r.name;
    EXPECT_NEAR(l.xloa, 9900 + 100.0 * r.first, 1e-9) << r.name;
    EXPECT_NEAR(l.xhia, 9900 + 100.0 * r.last, 1e-9) << r.name;
    EXPECT_EQ(hw(l.ahdr, QQSLEN), n) << r.name;
    for (std::int32_t i = 0; i < n; ++i) EXPECT_EQ(l.a[static_cast<std::size_t>(i)], r.first + i) << r.name;
    // The entry right after the last point keeps its -1, so no extra point was loaded past the
    // range.
    EXPECT_EQ(l.a[static_cast<std::size_t>(n)], -1.0f) << r.name << ": no guard point loaded";
  }
}

TEST(SpectrumLoadByWavenumber, Refusals) {
  const double inf = std::numeric_limits<double>::infinity();
  struct Row {
    const char* name;
    std::vector<std::uint8_t> scan;
    double xlo, xhi;
    std::size_t room;
    std::string out;   // empty: only checked to end with the trace line
  };
  // 10000..11000 spans points 1..11, which is more than room 4. 13000..14500 reaches points
  // 31..46, past point 40. For these last two rows only the closing trace line is fixed.
  const Row rows[] = {
      {.name = "interferogram", .scan = spectrum_scan(DKND_IFG), .xlo = 10000, .xhi = 11000, .room = 64,
       .out = msgs({"GETSPF   01> - SCAN NOT SPECTRUM"})},
      {.name = "range high to low", .scan = spectrum_scan(), .xlo = 11000, .xhi = 10900, .room = 64,
       .out = msgs({"GETSPF   02> - ZERO POINTS REQUESTED"})},
      {.name = "array too small", .scan = spectrum_scan(), .xlo = 10000, .xhi = 11000, .room = 4,
       .out = msgs({"LDINDX   04> RANGE TOO LARGE FOR ARRAY", "GETSPF   03>"})},
      {.name = "beyond the scan's points", .scan = spectrum_scan(), .xlo = 13000, .xhi = 14500, .room = 64,
       .out = ""},
      {.name = "the whole axis", .scan = spectrum_scan(), .xlo = -inf, .xhi = inf, .room = 64, .out = ""},
  };
  for (const Row& r : rows) {
    const Loaded l = load(r.scan, r.xlo, r.xhi, r.room);
    EXPECT_EQ(l.ierr, 1) << r.name;
    if (r.out.empty()) {
      const std::string trace = msgs({"GETSPF   03>"});
      ASSERT_GT(l.out.size(), trace.size()) << r.name;
      EXPECT_EQ(l.out.substr(l.out.size() - trace.size()), trace) << r.name;
    } else {
      EXPECT_EQ(l.out, r.out) << r.name;
    }
    // Every entry, up to the full room, still holds -1.
    for (float v : l.a) ASSERT_EQ(v, -1.0f) << r.name << ": nothing loaded";
  }
}

}  // namespace
