// records_fuzz.cpp - the record layer and header reading on damaged scan
// files: GETHDR positioning forwards and backwards, SKPSCN, CPYSCN, and the
// typed readers called directly with any range, step and exponent, on scans
// of either byte order.
//
// Input: the bytes of a scan file (only whole records are used), then, taken
// from the end, the operations to run. The harness walks the file as the
// layout says (header, QQFLEN data records, next header) and never asks for
// what would read past its end, which ends the process by design.
//
// What must hold:
//   - GETHDR refuses a scan number below 1 without touching IHDR, CURSCN or
//     IEOF; otherwise it reads exactly the header the layout puts there (in
//     the order its byte-order flag states), or reports the end of the file
//     with CURSCN one past the last scan;
//   - a copy holds the stamped header and the data records, integer and real
//     records of a foreign-order scan reversed value by value;
//   - a typed reader stores values only inside the caller's array, and each
//     stored value is the layout's value scaled by the exponent.
#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "fuzz/fuzz.h"
#include "scanlib/dialog/textio.h"
#include "scanlib/scanfile/records.h"
#include "scanlib/scanfile/scanio.h"
#include "support/scanfixture.h"

namespace {

using namespace scanlib;
constexpr int IN = 1;
constexpr int OUT = 2;
constexpr std::size_t MAX_RECORDS = 96;

// One scan as the layout places it: its header record and the number of
// records that follow it in the file.
struct Place {
  std::size_t header;   // record index (from 0) of the header
  std::int32_t flen;
  bool whole;           // all its data records are in the file
};

struct Model {
  std::vector<std::uint8_t> file;
  std::vector<Place> scans;   // every scan whose header record is there
  std::size_t records() const { return file.size() / scanfix::REC; }
};

Model walk(std::vector<std::uint8_t> bytes) {
  Model m;
  bytes.resize(std::min(bytes.size() / scanfix::REC, MAX_RECORDS) * scanfix::REC);
  m.file = std::move(bytes);
  std::size_t r = 0;
  while (r < m.records()) {
    const scanfix::Header h = scanfix::decode_header(&m.file[r * scanfix::REC]);
    const std::int32_t flen = scanfix::word(h, scanfix::W_FLEN);
    const std::int64_t next = static_cast<std::int64_t>(r) + 1 + std::max<std::int32_t>(flen, 0);
    const bool whole = next <= static_cast<std::int64_t>(m.records());
    m.scans.push_back({r, flen, whole});
    if (!whole) break;
    r = static_cast<std::size_t>(next);
  }
  return m;
}

bool clean_end(const Model& m) { return m.scans.empty() || m.scans.back().whole; }

const std::uint8_t* record(const Model& m, std::size_t r) { return &m.file[r * scanfix::REC]; }

SCNHDR expected_header(const Model& m, std::size_t scan) {
  const scanfix::Header h = scanfix::decode_header(record(m, m.scans[scan].header));
  SCNHDR s;
  std::copy(h.begin(), h.end(), s.begin());
  return s;
}

// Integer scaling as the layout defines it: low 32 bits of v * 2**isc, or v
// divided by 2**-isc truncating toward zero.
std::int32_t scaled(std::int32_t v, std::int32_t isc) {
  if (isc >= 0) {
    if (isc >= 32) return 0;
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(v) << isc);
  }
  if (isc <= -40) return 0;
  return static_cast<std::int32_t>(static_cast<std::int64_t>(v) / (std::int64_t{1} << -isc));
}

// The value K (from 1) of the data records starting at record R of a scan in
// order O, as stored: two-byte, four-byte or the bits of a single real.
std::int32_t raw(const Model& m, std::size_t r, int width, std::int64_t k, scanfix::Order o) {
  const std::int64_t per = width == 2 ? 256 : 128;
  const std::size_t rec = r + static_cast<std::size_t>((k - 1) / per);
  const std::size_t off = static_cast<std::size_t>((k - 1) % per) * static_cast<std::size_t>(width);
  const std::uint32_t u = scanfix::get_bytes(record(m, rec) + off, width, o);
  return width == 2 ? static_cast<std::int16_t>(static_cast<std::uint16_t>(u)) : static_cast<std::int32_t>(u);
}

// Calls typed reader SEL on the scan whose data start at record R and checks
// every stored value. Returns false when the call would read past the file.
bool typed_read(FuzzedDataProvider& in, const Model& m, std::size_t r, std::int32_t nrec,
                scanfix::Order o) {
  const int sel = in.ConsumeIntegralInRange(0, 9);
  // Reader, array element, file value width.
  const int width = (sel == 0 || sel == 2 || sel == 4 || sel == 7) ? 2 : 4;
  const std::int32_t per = width == 2 ? 256 : 128;
  const std::int32_t i1 = in.ConsumeIntegralInRange<std::int32_t>(-3, per * 4);
  const std::int32_t i2 = in.ConsumeBool() ? in.ConsumeIntegral<std::int32_t>()
                                           : in.ConsumeIntegralInRange<std::int32_t>(-3, per * 4);
  const std::int32_t istep = in.ConsumeIntegralInRange<std::int32_t>(1, per);
  const std::int32_t isc = in.ConsumeBool() ? in.ConsumeIntegral<std::int32_t>()
                                            : in.ConsumeIntegralInRange<std::int32_t>(-40, 40);
  const std::size_t cap = in.ConsumeIntegralInRange<std::size_t>(0, 600);

  // The records the reader consumes: up to the last value's record, and the
  // scan's NREC records in any case.
  std::int64_t count = 0, first = 1;
  if (i1 >= 1) {
    first = i1;
    count = std::max<std::int64_t>(0, (static_cast<std::int64_t>(i2) - i1 + istep) / istep);
  }
  const std::int64_t last_value = first + std::max<std::int64_t>(count - 1, 0) * istep;
  const std::int64_t last_rec = (last_value - 1) / per + 1;
  const std::int64_t used = std::max<std::int64_t>(last_rec, nrec);
  if (static_cast<std::int64_t>(r) + used > static_cast<std::int64_t>(m.records())) return false;

  const std::size_t stored = static_cast<std::size_t>(std::min<std::int64_t>(count, static_cast<std::int64_t>(cap)));
  auto value = [&](std::size_t j) { return raw(m, r, width, first + static_cast<std::int64_t>(j) * istep, o); };
  auto real_of = [&](std::size_t j) { return std::ldexp(static_cast<double>(value(j)), isc); };
  auto bits_real = [&](std::size_t j) {
    const auto u = static_cast<std::uint32_t>(value(j));
    float f;
    std::memcpy(&f, &u, 4);
    return f;
  };

  // Arrays exactly CAP long, so that the address checker sees any store
  // beyond them.
  switch (sel) {
    case 0: case 1: {
      std::vector<std::int16_t> a(cap);
      if (sel == 0) RDSS(IN, a, i1, i2, istep, nrec, std::clamp(isc, -14, 14));
      else RDSI(IN, a, i1, i2, istep, nrec, isc);
      const std::int32_t e = sel == 0 ? std::clamp(isc, -14, 14) : isc;
      for (std::size_t j = 0; j < stored; ++j)
        FUZZ_CHECK(a[j] == static_cast<std::int16_t>(static_cast<std::uint16_t>(
                               static_cast<std::uint32_t>(scaled(value(j), e)))));
      break;
    }
    case 2: case 3: {
      std::vector<std::int32_t> a(cap);
      if (sel == 2) RDIS(IN, a, i1, i2, istep, nrec, isc);
      else RDII(IN, a, i1, i2, istep, nrec, isc);
      for (std::size_t j = 0; j < stored; ++j) FUZZ_CHECK(a[j] == scaled(value(j), isc));
      break;
    }
    case 4: case 5: case 6: {
      std::vector<float> a(cap);
      if (sel == 4) RDRS(IN, a, i1, i2, istep, nrec, isc);
      else if (sel == 5) RDRI(IN, a, i1, i2, istep, nrec, isc);
      else RDRR(IN, a, i1, i2, istep, nrec);
      for (std::size_t j = 0; j < stored; ++j) {
        const float want = sel == 6 ? bits_real(j) : static_cast<float>(real_of(j));
        FUZZ_CHECK(fuzz::same_bits(a[j], want));
      }
      break;
    }
    default: {
      std::vector<double> a(cap);
      if (sel == 7) RDDS(IN, a, i1, i2, istep, nrec, isc);
      else if (sel == 8) RDDI(IN, a, i1, i2, istep, nrec, isc);
      else RDDR(IN, a, i1, i2, istep, nrec);
      for (std::size_t j = 0; j < stored; ++j) {
        const double want = sel == 9 ? static_cast<double>(bits_real(j)) : real_of(j);
        FUZZ_CHECK(fuzz::same_bits(a[j], want));
      }
      break;
    }
  }
  return last_rec <= nrec;   // the unit stands at the next header only then
}

// The copy of scan S that CPYSCN appended at record R of the output.
void check_copy(const Model& m, std::size_t s, const std::vector<std::uint8_t>& out, std::size_t r,
                const SCNHDR& stamped) {
  const Place& p = m.scans[s];
  const std::size_t n = static_cast<std::size_t>(std::max(p.flen, 0));
  FUZZ_CHECK(out.size() >= (r + 1 + n) * scanfix::REC);
  const scanfix::Header h = scanfix::decode_header(&out[r * scanfix::REC]);
  FUZZ_CHECK(out[r * scanfix::REC + scanfix::W_BORD - 1] == 1);
  for (int k = 1; k <= 224; ++k) {
    const std::int32_t want = k <= 128 ? (stamped[k - 1] & 0xFF) : stamped[k - 1];
    FUZZ_CHECK(scanfix::word(h, k) == want);
  }
  const scanfix::Header src = scanfix::decode_header(record(m, p.header));
  const bool foreign = record(m, p.header)[scanfix::W_BORD - 1] != 1;
  const int width = scanfix::word(src, scanfix::W_DTYP) == 0 ? 2 : 4;
  for (std::size_t i = 0; i < n; ++i) {
    const std::uint8_t* a = record(m, p.header + 1 + i);
    const std::uint8_t* b = &out[(r + 1 + i) * scanfix::REC];
    for (std::size_t v = 0; v < scanfix::REC; v += static_cast<std::size_t>(width))
      for (int k = 0; k < width; ++k) FUZZ_CHECK(b[v + static_cast<std::size_t>(foreign ? width - 1 - k : k)] == a[v + static_cast<std::size_t>(k)]);
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::point(1, "console", O_WRONLY | O_CREAT | O_TRUNC);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzedDataProvider in(data, size);
  const std::size_t body = std::min(size, MAX_RECORDS * scanfix::REC);
  const std::vector<std::uint8_t> bytes = in.ConsumeBytes<std::uint8_t>(body - body % scanfix::REC);
  const Model m = walk(bytes);
  fuzz::put("in.scn", m.file.data(), m.file.size());
  fuzz::remove("out.scn");
  if (open_unit(IN, fuzz::path("in.scn"), FileKind::Records, false) != 0) std::abort();
  if (open_unit(OUT, fuzz::path("out.scn"), FileKind::Records, true) != 0) std::abort();

  struct Copy {
    std::size_t scan, at;
    SCNHDR stamped;
  };
  std::vector<Copy> copies;
  std::size_t out_records = 0;
  std::int32_t curscn = 1;
  SCNHDR ihdr;
  ihdr.fill(-7);
  for (int op = 0; op < 6 && in.remaining_bytes() > 0; ++op) {
    // The scan numbers that can be asked for: any, when the file ends
    // cleanly; up to the damaged scan otherwise (its header reads, skipping
    // it would not).
    const std::int32_t limit = clean_end(m) ? static_cast<std::int32_t>(m.scans.size()) + 2
                                            : static_cast<std::int32_t>(m.scans.size());
    if (!clean_end(m) && curscn > limit) break;   // the unit stands inside the damage
    std::int32_t nxtscn = in.ConsumeIntegralInRange<std::int32_t>(-1, std::max(limit, 1));
    if (!clean_end(m) && nxtscn > limit) nxtscn = limit;
    std::int32_t cur = in.ConsumeIntegralInRange(0, 30) == 0 ? in.ConsumeIntegralInRange(-2, 0) : curscn;

    const SCNHDR before = ihdr;
    std::int32_t ierr = 5, ieof = 5;
    const std::int32_t cur_in = cur;
    GETHDR(IN, ihdr, cur, nxtscn, ierr, ieof);
    if (cur_in < 1 || nxtscn < 1) {
      // Refused: nothing touched.
      FUZZ_CHECK(ierr == 1);
      FUZZ_CHECK(ieof == 5);
      FUZZ_CHECK(cur == cur_in);
      FUZZ_CHECK(ihdr == before);
      continue;
    }
    FUZZ_CHECK(ierr == 0);
    if (static_cast<std::size_t>(nxtscn) > m.scans.size()) {
      FUZZ_CHECK(ieof == 1);
      FUZZ_CHECK(cur == static_cast<std::int32_t>(m.scans.size()) + 1);
      curscn = cur;
      continue;   // the unit stands at the end; the next request rewinds or ends again
    }
    FUZZ_CHECK(ieof == 0);
    FUZZ_CHECK(cur == nxtscn);
    const std::size_t s = static_cast<std::size_t>(nxtscn - 1);
    FUZZ_CHECK(ihdr == expected_header(m, s));
    curscn = cur;
    const Place& p = m.scans[s];
    if (!p.whole) break;   // its data would run past the end
    const scanfix::Order o = record(m, p.header)[scanfix::W_BORD - 1] == 1 ? scanfix::Order::Native
                                                                           : scanfix::Order::Reverse;
    switch (in.ConsumeIntegralInRange(0, 2)) {
      case 0:
        SKPSCN(IN, ihdr);
        ++curscn;
        break;
      case 1: {
        CPYSCN(IN, ihdr, OUT);
        copies.push_back({s, out_records, ihdr});
        out_records += 1 + static_cast<std::size_t>(std::max(p.flen, 0));
        ++curscn;
        break;
      }
      default:
        if (!typed_read(in, m, p.header + 1, p.flen, o)) op = 99;   // position no longer on a scan
        ++curscn;
        break;
    }
  }
  close_unit(IN);
  close_unit(OUT);
  const std::vector<std::uint8_t> out = fuzz::get("out.scn");
  FUZZ_CHECK(out.size() == out_records * scanfix::REC);
  for (const Copy& c : copies) check_copy(m, c.scan, out, c.at, c.stamped);
  return 0;
}
