// load_fuzz.cpp - loading a scan whose header may say anything: LDINDX,
// GETINT and GETSPT with any array type, representation, point or
// wavenumber range and array capacity.
//
// Input: a header record (every word as it comes, in the order its byte-order
// flag states), data bytes, and, taken from the end, the call to make. The
// harness gives the scan the number of data records its QQFLEN asks for
// (QQFLEN is set from the input to a value from below zero up to 48, so that
// the file always holds the scan it describes) and puts a known header record
// after it.
//
// What must hold:
//   - a refused load leaves the array header untouched and reads no record:
//     skipping the scan then reaches the next header;
//   - an accepted load fills no more than the caller's capacity, and no more
//     than the element count of its array header; the rest of the array is
//     as it was; the array header carries the asked type and representation;
//     the unit stands at the next header afterwards;
//   - single reals loaded into single reals are the stored values, bit for
//     bit, at the elements the representation picks.
#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <limits>
#include <vector>

#include "fuzz/fuzz.h"
#include "scanlib/dialog/textio.h"
#include "scanlib/scanfile/header.h"
#include "scanlib/scanfile/scanio.h"
#include "support/scanfixture.h"

namespace {

using namespace scanlib;
constexpr int IN = 1;
constexpr std::size_t REC = scanfix::REC;

// The known header after the scan.
std::vector<std::uint8_t> next_header() {
  std::vector<std::uint8_t> r(REC, 0x5A);
  r[scanfix::W_BORD - 1] = 1;
  return r;
}

template <class T>
T sentinel() {
  if constexpr (std::is_floating_point_v<T>) return static_cast<T>(-123456.75);
  else return static_cast<T>(-12345);
}

template <class T>
struct Array {
  std::vector<T> v;
  explicit Array(std::size_t n) : v(n, sentinel<T>()) {}
  DataSpan span() { return DataSpan(std::span<T>(v)); }
  // Elements from N on are as they were.
  bool untouched_from(std::size_t n) const {
    for (std::size_t i = n; i < v.size(); ++i)
      if (!fuzz::same_bits(v[i], sentinel<T>())) return false;
    return true;
  }
};

std::int32_t any_index(FuzzedDataProvider& in) {
  switch (in.ConsumeIntegralInRange(0, 3)) {
    case 0: return in.ConsumeIntegral<std::int32_t>();
    case 1: return in.ConsumeIntegralInRange<std::int32_t>(-2, 40);
    default: return in.ConsumeIntegralInRange<std::int32_t>(-2, 6200);
  }
}

double any_wavenumber(FuzzedDataProvider& in) {
  switch (in.ConsumeIntegralInRange(0, 5)) {
    case 0: return std::numeric_limits<double>::quiet_NaN();
    case 1: return in.ConsumeBool() ? std::numeric_limits<double>::infinity()
                                    : -std::numeric_limits<double>::infinity();
    case 2: return in.ConsumeFloatingPoint<double>();
    default: return in.ConsumeFloatingPointInRange<double>(-5000.0, 20000.0);
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::point(1, "console", O_WRONLY | O_CREAT | O_TRUNC);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzedDataProvider in(data, size);
  std::vector<std::uint8_t> file = in.ConsumeBytes<std::uint8_t>(REC);
  file.resize(REC, 0);
  const bool native = file[scanfix::W_BORD - 1] == 1;
  const scanfix::Order order = native ? scanfix::Order::Native : scanfix::Order::Reverse;

  const int f = in.ConsumeIntegralInRange(-2, 48);
  const std::int32_t flen = f == -2 ? std::numeric_limits<std::int32_t>::min() : f;
  scanfix::put_bytes(&file[128 + 4 * (scanfix::W_FLEN - 129)], static_cast<std::uint32_t>(flen), 4, order);
  const std::size_t nrec = static_cast<std::size_t>(std::max(flen, 0));
  const std::size_t want = std::min<std::size_t>(nrec * REC, in.remaining_bytes() / 2);
  std::vector<std::uint8_t> d = in.ConsumeBytes<std::uint8_t>(want);
  d.resize(nrec * REC, 0);
  file.insert(file.end(), d.begin(), d.end());
  const std::vector<std::uint8_t> after = next_header();
  file.insert(file.end(), after.begin(), after.end());

  const int call = in.ConsumeIntegralInRange(0, 2);   // LDINDX, GETINT, GETSPT
  const std::int32_t itypa = in.ConsumeIntegralInRange<std::int32_t>(-1, 4);
  const int kind = in.ConsumeIntegralInRange(0, 4) == 0 ? in.ConsumeIntegralInRange(0, 3)
                                                        : std::clamp(itypa, 0, 3);
  const std::int32_t irep = in.ConsumeIntegralInRange<std::int32_t>(-1, 3);
  const std::size_t cap = in.ConsumeIntegralInRange<std::size_t>(0, 7000);
  const std::int32_t i1 = any_index(in), i2 = any_index(in);
  const double w1 = any_wavenumber(in), w2 = any_wavenumber(in);

  fuzz::put("in.scn", file.data(), file.size());
  if (open_unit(IN, fuzz::path("in.scn"), FileKind::Records, false) != 0) std::abort();

  SCNHDR hdrf;
  std::int32_t cur = 1, ierr = 0, ieof = 0;
  GETHDR(IN, hdrf, cur, 1, ierr, ieof);
  FUZZ_CHECK(ierr == 0 && ieof == 0);
  const SCNHDR file_header = hdrf;

  SCNHDR hdra;
  hdra.fill(0x3C3C3C3C);
  const SCNHDR hdra_before = hdra;

  Array<std::int16_t> a0(kind == 0 ? cap : 0);
  Array<std::int32_t> a1(kind == 1 ? cap : 0);
  Array<float> a2(kind == 2 ? cap : 0);
  Array<double> a3(kind == 3 ? cap : 0);
  DataSpan arr = kind == 0 ? a0.span() : kind == 1 ? a1.span() : kind == 2 ? a2.span() : a3.span();

  ierr = 7;
  if (call == 0) LDINDX(IN, hdrf, arr, hdra, itypa, irep, i1, i2, ierr);
  else if (call == 1) GETINT(IN, hdrf, arr, hdra, itypa, irep, i1, i2, ierr);
  else GETSPT(IN, hdrf, arr, hdra, itypa, irep, w1, w2, ierr);

  FUZZ_CHECK(ierr == 0 || ierr == 1);
  FUZZ_CHECK(hdrf == file_header);
  if (ierr != 0) {
    FUZZ_CHECK(hdra == hdra_before);
    FUZZ_CHECK(a0.untouched_from(0) && a1.untouched_from(0) && a2.untouched_from(0) && a3.untouched_from(0));
    SKPSCN(IN, hdrf);
  } else {
    FUZZ_CHECK(hw(hdra, QQDTYP) == itypa && kind == itypa);
    FUZZ_CHECK(hw(hdra, QQDREP) == irep);
    const std::int64_t jcnt = hw(hdra, QQDSIZ);
    FUZZ_CHECK(jcnt >= 1 && jcnt <= static_cast<std::int64_t>(cap));
    const auto n = static_cast<std::size_t>(jcnt);
    FUZZ_CHECK(a0.untouched_from(n) && a1.untouched_from(n) && a2.untouched_from(n) && a3.untouched_from(n));
    // Single reals into single reals, where the point range is known.
    if (call != 2 && itypa == DTYP_R4 && hw(hdrf, QQDTYP) == DTYP_R4) {
      const std::int32_t frep = hw(hdrf, QQDREP);
      std::int64_t first = i1, step = 1;
      if (frep == DREP_CMPLX && irep == DREP_REAL) first = 2 * std::int64_t{i1} - 1, step = 2;
      else if (frep == DREP_CMPLX && irep == DREP_IMAG) first = 2 * std::int64_t{i1}, step = 2;
      else if (frep == DREP_CMPLX && irep == DREP_CMPLX) first = 2 * std::int64_t{i1} - 1;
      for (std::size_t j = 0; j < n; ++j) {
        const std::int64_t k = first + static_cast<std::int64_t>(j) * step;
        FUZZ_CHECK(k >= 1 && k <= static_cast<std::int64_t>(nrec) * 128);
        const auto off = REC + static_cast<std::size_t>(k - 1) * 4;
        const std::uint32_t u = scanfix::get_bytes(&file[off], 4, order);
        float x;
        std::memcpy(&x, &u, 4);
        FUZZ_CHECK(fuzz::same_bits(a2.v[j], x));
      }
    }
  }
  // Whatever happened, the unit stands at the next header.
  SCNHDR next;
  cur = 2;
  GETHDR(IN, next, cur, 2, ierr, ieof);
  FUZZ_CHECK(ierr == 0 && ieof == 0);
  const scanfix::Header h = scanfix::decode_header(after.data());
  FUZZ_CHECK(std::equal(h.begin(), h.end(), next.begin()));
  close_unit(IN);
  return 0;
}
