// records.cpp - the record layer of scan files: record transfers through the
// one record buffer, byte-order reversal, the header record, and the typed
// readers and writers with their fixed-point scaling.
//
// Values are taken from and put into RECBUF byte by byte, least significant
// byte first; a foreign-order record is first reversed in place, so the
// decoding never depends on the host. Data move record by record: the inner
// loops run over the slots of one record, which is what keeps a load or a
// store close to the cost of the bare transfer.
#include "scanlib/scanfile/records.h"

#include <algorithm>
#include <bit>
#include <cmath>

#include "scanlib/dialog/dates.h"
#include "scanlib/dialog/textio.h"
#include "scanlib/kernels/convert.h"
#include "scanlib/kernels/isa.h"

namespace scanlib {

std::array<std::uint8_t, RECORD_BYTES> RECBUF{};
// A unit on which no header has been read yet counts as being in the order
// this library writes.
std::array<std::int32_t, SCAN_UNIT_MAX> BORDTB = [] {
  std::array<std::int32_t, SCAN_UNIT_MAX> t{};
  t.fill(STAMP_BORD);
  return t;
}();

namespace {

// Byte offset of header word 129, the first four-byte word, and of word w.
constexpr std::size_t HDR_INT_OFFSET = HDR_LAST_BYTE_WORD;
constexpr std::size_t hdr_int_offset(int w) {
  return HDR_INT_OFFSET + 4 * static_cast<std::size_t>(w - HDR_LAST_BYTE_WORD - 1);
}

// Explicit little-endian encoding.
inline std::uint32_t get_u4(const std::uint8_t* p) {
  return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
         (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}
inline std::int32_t get_i4(const std::uint8_t* p) { return static_cast<std::int32_t>(get_u4(p)); }
inline std::int16_t get_i2(const std::uint8_t* p) {
  return static_cast<std::int16_t>(
      static_cast<std::uint16_t>(static_cast<unsigned>(p[0]) | (static_cast<unsigned>(p[1]) << 8)));
}
inline float get_r4(const std::uint8_t* p) { return std::bit_cast<float>(get_u4(p)); }

inline void put_u4(std::uint8_t* p, std::uint32_t u) {
  p[0] = static_cast<std::uint8_t>(u);
  p[1] = static_cast<std::uint8_t>(u >> 8);
  p[2] = static_cast<std::uint8_t>(u >> 16);
  p[3] = static_cast<std::uint8_t>(u >> 24);
}
inline void put_i4(std::uint8_t* p, std::int32_t v) { put_u4(p, static_cast<std::uint32_t>(v)); }
inline void put_i2(std::uint8_t* p, std::int16_t v) {
  const auto u = static_cast<std::uint16_t>(v);
  p[0] = static_cast<std::uint8_t>(u);
  p[1] = static_cast<std::uint8_t>(u >> 8);
}
inline void put_r4(std::uint8_t* p, float v) { put_u4(p, std::bit_cast<std::uint32_t>(v)); }

// The byte-order entry of a unit; a unit without an entry cannot carry a
// scan file, and reaching one is a fault of the caller, not of the data.
std::int32_t& bord_entry(std::int32_t iunit) {
  if (iunit < 1 || iunit > SCAN_UNIT_MAX)
    io_fail(iunit, "Unit number outside 1 to 100 for a scan file", "READ");
  return BORDTB[static_cast<std::size_t>(iunit - 1)];
}

void skip64(std::int32_t iunit, std::int64_t n) {
  if (n > 0) skip_records(iunit, n);
}

// Narrowing of an integer result to the target width: the low 16 or 32 bits.
inline std::int16_t low16(std::int32_t v) {
  return static_cast<std::int16_t>(static_cast<std::uint16_t>(static_cast<std::uint32_t>(v)));
}

// Integer scaling by 2**isc: for isc >= 0 a product in 32-bit arithmetic that
// keeps its low 32 bits, for isc < 0 a quotient truncated toward zero. A
// factor of 2**32 or more leaves nothing of any four-byte value.
inline std::int32_t scale_int(std::int32_t v, std::int32_t isc) {
  if (isc >= 0) {
    if (isc >= 32) return 0;
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(v) << isc);
  }
  if (isc <= -32) return 0;
  const int s = -isc;
  if (v >= 0) return v >> s;
  return static_cast<std::int32_t>(-((-static_cast<std::int64_t>(v)) >> s));
}

// Exponent sums of the dispatchers, held within the four-byte range: any
// exponent beyond it scales every value to 0 or to an infinity alike.
inline std::int32_t add_exp(std::int32_t a, std::int32_t b) {
  return clamp_i4(static_cast<std::int64_t>(a) + b);
}

// 2**isc is a normal double exactly for these exponents; a product with it is
// then the exact value v * 2**isc rounded once, as ldexp would give it.
inline bool pow2_is_normal(std::int32_t isc) { return isc >= -1022 && isc <= 1023; }

// Count of a section first..last by step, truncating toward zero; 0 for a
// step below 1, which no caller passes.
inline std::int64_t section_count(std::int32_t i1, std::int32_t i2, std::int32_t istep) {
  if (istep < 1) return 0;
  const std::int64_t c = (static_cast<std::int64_t>(i2) - i1 + istep) / istep;
  return c > 0 ? c : 0;
}

// Reading a range: values i1, i1+istep, ... up to i2 of the scan whose data
// records follow on iunit, through the record routine rdrec (which reverses
// a foreign-order record). cvt(p) turns the stored value at byte p into the
// array element. Values whose place is beyond the end of a are not stored.
template <std::int32_t W, int B, class T, class Cvt>
void read_range(std::int32_t iunit, void (*rdrec)(std::int32_t), std::span<T> a,
                std::int32_t i1, std::int32_t i2, std::int32_t istep, std::int32_t nrec, Cvt cvt) {
  std::int64_t irec = 1;
  std::int64_t slot = 1;
  std::int64_t count = 0;
  if (i1 >= 1) {
    irec = (static_cast<std::int64_t>(i1) - 1) / W + 1;
    slot = (static_cast<std::int64_t>(i1) - 1) % W + 1;
    count = section_count(i1, i2, istep);
  }
  skip64(iunit, irec - 1);
  rdrec(iunit);
  const std::int64_t cap = static_cast<std::int64_t>(a.size());
  std::int64_t j = 0;
  while (count > 0) {
    while (slot > W) {
      rdrec(iunit);
      ++irec;
      slot -= W;
    }
    const std::int64_t n = std::min<std::int64_t>(count, (W - slot) / istep + 1);
    const std::int64_t nst = std::clamp<std::int64_t>(cap - j, 0, n);
    // Only a run with elements to store points into the array: past its end,
    // or into an array of none (no storage at all), there is nothing to point at.
    if (nst > 0) {
      const std::uint8_t* p = RECBUF.data() + B * (slot - 1);
      T* out = a.data() + j;
      if (istep == 1) {
        for (std::int64_t i = 0; i < nst; ++i) out[i] = cvt(p + B * i);
      } else {
        for (std::int64_t i = 0; i < nst; ++i) out[i] = cvt(p + B * i * istep);
      }
    }
    j += n;
    slot += n * istep;
    count -= n;
  }
  skip64(iunit, static_cast<std::int64_t>(nrec) - irec);
}

// Writing a range: elements i1, i1+istep, ... up to i2 of a as data values
// 1, 2, ... of a new scan. run(p, in, n, step) stores the n elements in[0],
// in[step], ... in consecutive slots from byte p. The last record is
// completed with zeros, and a range of no element still writes one record of
// zeros. An element outside a is written as 0.
template <std::int32_t W, int B, class S, class Run>
void write_range(std::int32_t iunit, std::span<const S> a, std::int32_t i1, std::int32_t i2,
                 std::int32_t istep, Run run) {
  std::int64_t count = section_count(i1, i2, istep);
  std::int64_t slot = 1;
  std::int64_t src = i1;
  const std::int64_t cap = static_cast<std::int64_t>(a.size());
  while (count > 0) {
    if (slot > W) {
      write_record(iunit, RECBUF);
      slot -= W;
    }
    const std::int64_t n = std::min<std::int64_t>(count, W - slot + 1);
    std::uint8_t* p = RECBUF.data() + B * (slot - 1);
    const std::int64_t last = src + (n - 1) * istep;
    if (src >= 1 && last <= cap) {
      run(p, a.data() + (src - 1), n, static_cast<std::int64_t>(istep));
    } else {
      S part[W];
      for (std::int64_t i = 0; i < n; ++i) {
        const std::int64_t k = src + i * istep;
        part[i] = (k >= 1 && k <= cap) ? a[static_cast<std::size_t>(k - 1)] : S{};
      }
      run(p, part, n, 1);
    }
    slot += n;
    src += n * istep;
    count -= n;
  }
  if (slot <= W) std::fill(RECBUF.begin() + B * (slot - 1), RECBUF.end(), std::uint8_t{0});
  write_record(iunit, RECBUF);
}

// A run of elements stored one by one with enc(p, x).
template <int B, class S, class Enc>
auto each(Enc enc) {
  return [enc](std::uint8_t* p, const S* in, std::int64_t n, std::int64_t step) {
    if (step == 1) {
      for (std::int64_t i = 0; i < n; ++i) enc(p + B * i, in[i]);
    } else {
      for (std::int64_t i = 0; i < n; ++i) enc(p + B * i, in[i * step]);
    }
  };
}

// Readers from integer files into real arrays, and writers from real arrays
// into integer files, with the factor 2**isc applied exactly.
template <std::int32_t W, int B, class T, class Get>
void read_int_to_real(std::int32_t iunit, void (*rdrec)(std::int32_t), std::span<T> a,
                      std::int32_t i1, std::int32_t i2, std::int32_t istep, std::int32_t nrec,
                      std::int32_t isc, Get get) {
  if (pow2_is_normal(isc)) {
    const double f = std::ldexp(1.0, isc);
    read_range<W, B>(iunit, rdrec, a, i1, i2, istep, nrec, [f, get](const std::uint8_t* p) {
      return static_cast<T>(static_cast<double>(get(p)) * f);
    });
  } else {
    read_range<W, B>(iunit, rdrec, a, i1, i2, istep, nrec, [isc, get](const std::uint8_t* p) {
      return static_cast<T>(std::ldexp(static_cast<double>(get(p)), isc));
    });
  }
}

// A contiguous run of truncating conversions, the bulk of storing reals as
// integers. It is compiled for each instruction-set route (isa.h) and the
// one in use chosen at run time: the clamping selections of the conversion
// cost three instructions each in baseline vector code and one with 256-bit
// vectors and their single-instruction blend; the results are the same,
// element by element.
template <class S>
SCANLIB_ROUTE_BODY void truncate_run_body(std::int32_t* t, const S* in, std::int64_t n, double f) {
  for (std::int64_t i = 0; i < n; ++i) t[i] = trunc_i4(static_cast<double>(in[i]) * f);
}
template <class S>
void truncate_run(std::int32_t* t, const S* in, std::int64_t n, double f) {
  isa::routed<&truncate_run_body<S>>(t, in, n, f);
}

// The truncating conversions are made for a whole run before the values are
// laid out in bytes: two simple loops keep the conversion in vector code.
template <std::int32_t W, int B, class S, class Put>
void write_real_to_int(std::int32_t iunit, std::span<const S> a, std::int32_t i1, std::int32_t i2,
                       std::int32_t istep, std::int32_t isc, Put put) {
  const bool normal = pow2_is_normal(isc);
  const double f = normal ? std::ldexp(1.0, isc) : 0.0;
  write_range<W, B>(iunit, a, i1, i2, istep,
                    [=](std::uint8_t* p, const S* in, std::int64_t n, std::int64_t step) {
                      std::int32_t t[W];
                      if (!normal) {
                        for (std::int64_t i = 0; i < n; ++i)
                          t[i] = trunc_i4(std::ldexp(static_cast<double>(in[i * step]), isc));
                      } else if (step == 1) {
                        truncate_run(t, in, n, f);
                      } else {
                        for (std::int64_t i = 0; i < n; ++i)
                          t[i] = trunc_i4(static_cast<double>(in[i * step]) * f);
                      }
                      for (std::int64_t i = 0; i < n; ++i) put(p + B * i, t[i]);
                    });
}

template <std::int32_t W, int B, class S>
void write_int_to_real(std::int32_t iunit, std::span<const S> a, std::int32_t i1, std::int32_t i2,
                       std::int32_t istep, std::int32_t isc) {
  if (pow2_is_normal(isc)) {
    const double f = std::ldexp(1.0, isc);
    write_range<W, B>(iunit, a, i1, i2, istep, each<B, S>([f](std::uint8_t* p, S x) {
      put_r4(p, static_cast<float>(static_cast<double>(x) * f));
    }));
  } else {
    write_range<W, B>(iunit, a, i1, i2, istep, each<B, S>([isc](std::uint8_t* p, S x) {
      put_r4(p, static_cast<float>(std::ldexp(static_cast<double>(x), isc)));
    }));
  }
}

const auto put_low16 = [](std::uint8_t* p, std::int32_t v) { put_i2(p, low16(v)); };
const auto put_whole = [](std::uint8_t* p, std::int32_t v) { put_i4(p, v); };

}  // namespace

// Record and slot of value K.
void LOCS(std::int32_t k, std::int32_t& irec, std::int32_t& islot) {
  const std::int64_t k0 = static_cast<std::int64_t>(k) - 1;
  irec = static_cast<std::int32_t>(k0 / REC_VALUES_I2 + 1);
  islot = static_cast<std::int32_t>(k0 % REC_VALUES_I2 + 1);
}
void LOCI(std::int32_t k, std::int32_t& irec, std::int32_t& islot) {
  const std::int64_t k0 = static_cast<std::int64_t>(k) - 1;
  irec = static_cast<std::int32_t>(k0 / REC_VALUES_I4 + 1);
  islot = static_cast<std::int32_t>(k0 % REC_VALUES_I4 + 1);
}
void LOCR(std::int32_t k, std::int32_t& irec, std::int32_t& islot) {
  const std::int64_t k0 = static_cast<std::int64_t>(k) - 1;
  irec = static_cast<std::int32_t>(k0 / REC_VALUES_R4 + 1);
  islot = static_cast<std::int32_t>(k0 % REC_VALUES_R4 + 1);
}

void SWAPS() {
  for (std::size_t i = 0; i < RECBUF.size(); i += 2) std::swap(RECBUF[i], RECBUF[i + 1]);
}

void SWAPI() {
  for (std::size_t i = 0; i < RECBUF.size(); i += 4) {
    std::swap(RECBUF[i], RECBUF[i + 3]);
    std::swap(RECBUF[i + 1], RECBUF[i + 2]);
  }
}

void SWAPH() {
  for (std::size_t i = HDR_INT_OFFSET; i < RECBUF.size(); i += 4) {
    std::swap(RECBUF[i], RECBUF[i + 3]);
    std::swap(RECBUF[i + 1], RECBUF[i + 2]);
  }
}

// Skipping seeks past the records rather than reading them; a skip past the
// end of the file is still an unhandled input failure of the unit layer.
void SKPREC(std::int32_t iunit, std::int32_t n) { skip64(iunit, n); }

// Records read ahead on the input go straight to the output; RECBUF still
// ends up holding the last record copied.
void CPYREC(std::int32_t iunit, std::int32_t n, std::int32_t ounit) {
  copy_records(iunit, n, ounit, RECBUF);
}

void RDRECS(std::int32_t iunit) {
  const std::int32_t bord = bord_entry(iunit);
  read_record(iunit, RECBUF);
  if (bord != STAMP_BORD) SWAPS();
}

void RDRECI(std::int32_t iunit) {
  const std::int32_t bord = bord_entry(iunit);
  read_record(iunit, RECBUF);
  if (bord != STAMP_BORD) SWAPI();
}

// Single reals of a foreign-order scan are reversed like four-byte integers,
// so that a copy stamped with byte-order flag 1 holds the same values.
void RDRECR(std::int32_t iunit) {
  const std::int32_t bord = bord_entry(iunit);
  read_record(iunit, RECBUF);
  if (bord != STAMP_BORD) SWAPI();
}

// Only a clean end of the file, at a record boundary, is the end of a scan
// file; a partial record or a read error there is an unhandled failure.
void RDHREC(std::int32_t iunit, std::int32_t& ieof) {
  std::int32_t& bord = bord_entry(iunit);
  const int ios = read_record_status(iunit, RECBUF);
  if (ios == IOS_EOF) {
    ieof = 1;
    return;
  }
  if (ios != 0) io_fail(iunit, "Error reading a scan header record", "READ");
  bord = RECBUF[HDR_BORD_BYTE];
  if (bord != STAMP_BORD) SWAPH();
  ieof = 0;
}

void WRRECS(std::int32_t iunit) { write_record(iunit, RECBUF); }
void WRRECI(std::int32_t iunit) { write_record(iunit, RECBUF); }
void WRRECR(std::int32_t iunit) { write_record(iunit, RECBUF); }
void WRHREC(std::int32_t iunit) { write_record(iunit, RECBUF); }

void RDHDR(std::int32_t iunit, SCNHDR& ihdr, std::int32_t& ieof) {
  RDHREC(iunit, ieof);
  if (ieof != 0) return;
  for (int w = 1; w <= HDR_LAST_BYTE_WORD; ++w) hw(ihdr, w) = RECBUF[static_cast<std::size_t>(w - 1)];
  for (int w = HDR_LAST_BYTE_WORD + 1; w <= HDR_WORDS; ++w)
    hw(ihdr, w) = get_i4(RECBUF.data() + hdr_int_offset(w));
}

void WRHDR(std::int32_t iunit, SCNHDR& ihdr) {
  hw(ihdr, QQSYSV) = STAMP_SYSV;
  hw(ihdr, QQBORD) = STAMP_BORD;
  CURDTM(hw(ihdr, QQFCDY), hw(ihdr, QQFCMS));
  for (int w = 1; w <= HDR_LAST_BYTE_WORD; ++w)
    RECBUF[static_cast<std::size_t>(w - 1)] =
        static_cast<std::uint8_t>(static_cast<std::uint32_t>(hw(ihdr, w)));
  for (int w = HDR_LAST_BYTE_WORD + 1; w <= HDR_WORDS; ++w)
    put_i4(RECBUF.data() + hdr_int_offset(w), hw(ihdr, w));
  WRHREC(iunit);
}

// Typed readers.
void RDSS(std::int32_t iunit, std::span<std::int16_t> a, std::int32_t i1, std::int32_t i2,
          std::int32_t istep, std::int32_t nrec, std::int32_t isc) {
  read_range<REC_VALUES_I2, 2>(iunit, RDRECS, a, i1, i2, istep, nrec,
                               [isc](const std::uint8_t* p) { return low16(scale_int(get_i2(p), isc)); });
}
void RDSI(std::int32_t iunit, std::span<std::int16_t> a, std::int32_t i1, std::int32_t i2,
          std::int32_t istep, std::int32_t nrec, std::int32_t isc) {
  read_range<REC_VALUES_I4, 4>(iunit, RDRECI, a, i1, i2, istep, nrec,
                               [isc](const std::uint8_t* p) { return low16(scale_int(get_i4(p), isc)); });
}
void RDIS(std::int32_t iunit, std::span<std::int32_t> a, std::int32_t i1, std::int32_t i2,
          std::int32_t istep, std::int32_t nrec, std::int32_t isc) {
  read_range<REC_VALUES_I2, 2>(iunit, RDRECS, a, i1, i2, istep, nrec,
                               [isc](const std::uint8_t* p) { return scale_int(get_i2(p), isc); });
}
void RDII(std::int32_t iunit, std::span<std::int32_t> a, std::int32_t i1, std::int32_t i2,
          std::int32_t istep, std::int32_t nrec, std::int32_t isc) {
  read_range<REC_VALUES_I4, 4>(iunit, RDRECI, a, i1, i2, istep, nrec,
                               [isc](const std::uint8_t* p) { return scale_int(get_i4(p), isc); });
}
void RDRS(std::int32_t iunit, std::span<float> a, std::int32_t i1, std::int32_t i2,
          std::int32_t istep, std::int32_t nrec, std::int32_t isc) {
  read_int_to_real<REC_VALUES_I2, 2>(iunit, RDRECS, a, i1, i2, istep, nrec, isc,
                                     [](const std::uint8_t* p) { return get_i2(p); });
}
void RDRI(std::int32_t iunit, std::span<float> a, std::int32_t i1, std::int32_t i2,
          std::int32_t istep, std::int32_t nrec, std::int32_t isc) {
  read_int_to_real<REC_VALUES_I4, 4>(iunit, RDRECI, a, i1, i2, istep, nrec, isc,
                                     [](const std::uint8_t* p) { return get_i4(p); });
}
void RDRR(std::int32_t iunit, std::span<float> a, std::int32_t i1, std::int32_t i2,
          std::int32_t istep, std::int32_t nrec) {
  read_range<REC_VALUES_R4, 4>(iunit, RDRECR, a, i1, i2, istep, nrec,
                               [](const std::uint8_t* p) { return get_r4(p); });
}
void RDDS(std::int32_t iunit, std::span<double> a, std::int32_t i1, std::int32_t i2,
          std::int32_t istep, std::int32_t nrec, std::int32_t isc) {
  read_int_to_real<REC_VALUES_I2, 2>(iunit, RDRECS, a, i1, i2, istep, nrec, isc,
                                     [](const std::uint8_t* p) { return get_i2(p); });
}
void RDDI(std::int32_t iunit, std::span<double> a, std::int32_t i1, std::int32_t i2,
          std::int32_t istep, std::int32_t nrec, std::int32_t isc) {
  read_int_to_real<REC_VALUES_I4, 4>(iunit, RDRECI, a, i1, i2, istep, nrec, isc,
                                     [](const std::uint8_t* p) { return get_i4(p); });
}
void RDDR(std::int32_t iunit, std::span<double> a, std::int32_t i1, std::int32_t i2,
          std::int32_t istep, std::int32_t nrec) {
  read_range<REC_VALUES_R4, 4>(iunit, RDRECR, a, i1, i2, istep, nrec,
                               [](const std::uint8_t* p) { return static_cast<double>(get_r4(p)); });
}

// Typed writers.
void WRSS(std::int32_t iunit, std::span<const std::int16_t> a, std::int32_t i1, std::int32_t i2,
          std::int32_t istep, std::int32_t isc) {
  write_range<REC_VALUES_I2, 2>(iunit, a, i1, i2, istep, each<2, std::int16_t>([isc](std::uint8_t* p, std::int16_t x) {
    put_i2(p, low16(scale_int(x, isc)));
  }));
}
void WRSI(std::int32_t iunit, std::span<const std::int16_t> a, std::int32_t i1, std::int32_t i2,
          std::int32_t istep, std::int32_t isc) {
  write_range<REC_VALUES_I4, 4>(iunit, a, i1, i2, istep, each<4, std::int16_t>([isc](std::uint8_t* p, std::int16_t x) {
    put_i4(p, scale_int(x, isc));
  }));
}
void WRSR(std::int32_t iunit, std::span<const std::int16_t> a, std::int32_t i1, std::int32_t i2,
          std::int32_t istep, std::int32_t isc) {
  write_int_to_real<REC_VALUES_R4, 4>(iunit, a, i1, i2, istep, isc);
}
void WRIS(std::int32_t iunit, std::span<const std::int32_t> a, std::int32_t i1, std::int32_t i2,
          std::int32_t istep, std::int32_t isc) {
  write_range<REC_VALUES_I2, 2>(iunit, a, i1, i2, istep, each<2, std::int32_t>([isc](std::uint8_t* p, std::int32_t x) {
    put_i2(p, low16(scale_int(x, isc)));
  }));
}
void WRII(std::int32_t iunit, std::span<const std::int32_t> a, std::int32_t i1, std::int32_t i2,
          std::int32_t istep, std::int32_t isc) {
  write_range<REC_VALUES_I4, 4>(iunit, a, i1, i2, istep, each<4, std::int32_t>([isc](std::uint8_t* p, std::int32_t x) {
    put_i4(p, scale_int(x, isc));
  }));
}
void WRIR(std::int32_t iunit, std::span<const std::int32_t> a, std::int32_t i1, std::int32_t i2,
          std::int32_t istep, std::int32_t isc) {
  write_int_to_real<REC_VALUES_R4, 4>(iunit, a, i1, i2, istep, isc);
}
void WRRS(std::int32_t iunit, std::span<const float> a, std::int32_t i1, std::int32_t i2,
          std::int32_t istep, std::int32_t isc) {
  write_real_to_int<REC_VALUES_I2, 2>(iunit, a, i1, i2, istep, isc, put_low16);
}
void WRRI(std::int32_t iunit, std::span<const float> a, std::int32_t i1, std::int32_t i2,
          std::int32_t istep, std::int32_t isc) {
  write_real_to_int<REC_VALUES_I4, 4>(iunit, a, i1, i2, istep, isc, put_whole);
}
void WRRR(std::int32_t iunit, std::span<const float> a, std::int32_t i1, std::int32_t i2,
          std::int32_t istep) {
  write_range<REC_VALUES_R4, 4>(iunit, a, i1, i2, istep,
                                each<4, float>([](std::uint8_t* p, float x) { put_r4(p, x); }));
}
void WRDS(std::int32_t iunit, std::span<const double> a, std::int32_t i1, std::int32_t i2,
          std::int32_t istep, std::int32_t isc) {
  write_real_to_int<REC_VALUES_I2, 2>(iunit, a, i1, i2, istep, isc, put_low16);
}
void WRDI(std::int32_t iunit, std::span<const double> a, std::int32_t i1, std::int32_t i2,
          std::int32_t istep, std::int32_t isc) {
  write_real_to_int<REC_VALUES_I4, 4>(iunit, a, i1, i2, istep, isc, put_whole);
}
void WRDR(std::int32_t iunit, std::span<const double> a, std::int32_t i1, std::int32_t i2,
          std::int32_t istep) {
  write_range<REC_VALUES_R4, 4>(iunit, a, i1, i2, istep, each<4, double>([](std::uint8_t* p, double x) {
    put_r4(p, static_cast<float>(x));
  }));
}

DataView::DataView(const DataSpan& a) : type_(a.type()), p_(nullptr), n_(a.size()) {
  switch (a.type()) {
    case DTYP_I2: p_ = a.as<std::int16_t>().data(); break;
    case DTYP_I4: p_ = a.as<std::int32_t>().data(); break;
    case DTYP_R4: p_ = a.as<float>().data(); break;
    default: p_ = a.as<double>().data(); break;
  }
}

// Fraction bits: a two-byte integer carries 15, a four-byte integer 31 (the
// 16 between them is their difference), a real none.
void LDDATA(std::int32_t iunit, std::int32_t itypf, DataSpan a, std::int32_t itypa,
            std::int32_t i1, std::int32_t i2, std::int32_t istep, std::int32_t nrec,
            std::int32_t isc) {
  if (a.type() != itypa || itypf < DTYP_I2 || itypf > DTYP_R4) return;
  constexpr std::int32_t I2_I4 = DSCL_I4_SHIFT - DSCL_I2_SHIFT;
  switch (itypa * 3 + itypf) {
    case DTYP_I2 * 3 + DTYP_I2: RDSS(iunit, a.as<std::int16_t>(), i1, i2, istep, nrec, isc); break;
    case DTYP_I2 * 3 + DTYP_I4: RDSI(iunit, a.as<std::int16_t>(), i1, i2, istep, nrec, add_exp(isc, -I2_I4)); break;
    case DTYP_I4 * 3 + DTYP_I2: RDIS(iunit, a.as<std::int32_t>(), i1, i2, istep, nrec, add_exp(isc, I2_I4)); break;
    case DTYP_I4 * 3 + DTYP_I4: RDII(iunit, a.as<std::int32_t>(), i1, i2, istep, nrec, isc); break;
    case DTYP_R4 * 3 + DTYP_I2: RDRS(iunit, a.as<float>(), i1, i2, istep, nrec, add_exp(isc, -DSCL_I2_SHIFT)); break;
    case DTYP_R4 * 3 + DTYP_I4: RDRI(iunit, a.as<float>(), i1, i2, istep, nrec, add_exp(isc, -DSCL_I4_SHIFT)); break;
    case DTYP_R4 * 3 + DTYP_R4: RDRR(iunit, a.as<float>(), i1, i2, istep, nrec); break;
    case DTYP_R8 * 3 + DTYP_I2: RDDS(iunit, a.as<double>(), i1, i2, istep, nrec, add_exp(isc, -DSCL_I2_SHIFT)); break;
    case DTYP_R8 * 3 + DTYP_I4: RDDI(iunit, a.as<double>(), i1, i2, istep, nrec, add_exp(isc, -DSCL_I4_SHIFT)); break;
    case DTYP_R8 * 3 + DTYP_R4: RDDR(iunit, a.as<double>(), i1, i2, istep, nrec); break;
    default: break;
  }
}

void STDATA(std::int32_t iunit, std::int32_t itypf, DataView a, std::int32_t itypa,
            std::int32_t i1, std::int32_t i2, std::int32_t istep, std::int32_t ish) {
  if (a.type() != itypa || itypf < DTYP_I2 || itypf > DTYP_R4) return;
  constexpr std::int32_t I2_I4 = DSCL_I4_SHIFT - DSCL_I2_SHIFT;
  switch (itypa * 3 + itypf) {
    case DTYP_I2 * 3 + DTYP_I2: WRSS(iunit, a.as<std::int16_t>(), i1, i2, istep, ish); break;
    case DTYP_I2 * 3 + DTYP_I4: WRSI(iunit, a.as<std::int16_t>(), i1, i2, istep, add_exp(ish, I2_I4)); break;
    case DTYP_I2 * 3 + DTYP_R4: WRSR(iunit, a.as<std::int16_t>(), i1, i2, istep, add_exp(ish, -DSCL_I2_SHIFT)); break;
    case DTYP_I4 * 3 + DTYP_I2: WRIS(iunit, a.as<std::int32_t>(), i1, i2, istep, add_exp(ish, -I2_I4)); break;
    case DTYP_I4 * 3 + DTYP_I4: WRII(iunit, a.as<std::int32_t>(), i1, i2, istep, ish); break;
    case DTYP_I4 * 3 + DTYP_R4: WRIR(iunit, a.as<std::int32_t>(), i1, i2, istep, add_exp(ish, -DSCL_I4_SHIFT)); break;
    case DTYP_R4 * 3 + DTYP_I2: WRRS(iunit, a.as<float>(), i1, i2, istep, add_exp(ish, DSCL_I2_SHIFT)); break;
    case DTYP_R4 * 3 + DTYP_I4: WRRI(iunit, a.as<float>(), i1, i2, istep, add_exp(ish, DSCL_I4_SHIFT)); break;
    case DTYP_R4 * 3 + DTYP_R4: WRRR(iunit, a.as<float>(), i1, i2, istep); break;
    case DTYP_R8 * 3 + DTYP_I2: WRDS(iunit, a.as<double>(), i1, i2, istep, add_exp(ish, DSCL_I2_SHIFT)); break;
    case DTYP_R8 * 3 + DTYP_I4: WRDI(iunit, a.as<double>(), i1, i2, istep, add_exp(ish, DSCL_I4_SHIFT)); break;
    case DTYP_R8 * 3 + DTYP_R4: WRDR(iunit, a.as<double>(), i1, i2, istep); break;
    default: break;
  }
}

}  // namespace scanlib
