// records.h - the record layer of scan files: the one record buffer, the
// per-unit byte-order table, the routines that read, write and skip 512-byte
// records, the header reader and writer, and the typed readers and writers
// that move a range of data values between a scan's data records and a
// program array with fixed-point scaling.
//
// The file layout, byte by byte:
//   A scan file is a sequence of 512-byte records with no file header. Each
//   scan is one header record followed by QQFLEN data records.
//   Header record: bytes 0-127 hold words 1-128, one byte each (the low 8 bits,
//   read back as 0..255); bytes 128-511 hold words 129-224 as signed 32-bit
//   integers, least significant byte first when the QQBORD byte (byte 93) is 1.
//   Data records hold 256 two-byte integers, 128 four-byte integers or 128
//   single reals; value k of a scan lies in data record (k-1)/W + 1, slot
//   MOD(k-1, W) + 1. The rest of the last record is zero.
//   A scan whose QQBORD byte is not 1 is in the reverse byte order.
//
// Every value is encoded and decoded explicitly, least significant byte
// first, so nothing here depends on the byte order of the host; RECBUF is
// only ever touched as bytes.
//
// Units 1 to 100 may carry scan files: the byte-order table has one entry per
// unit number. No routine here has an error flag or writes a message line:
// the only condition reported is a clean end of the file at a header read
// (IEOF = 1). A transfer that fails otherwise (a file that ends inside a
// scan's data, a read or write the system refuses, a read on a unit outside
// 1..100) ends the process as an unhandled input or output failure: a report
// on standard error, all files closed, a non-zero status.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <ranges>
#include <span>
#include <type_traits>

#include "scanlib/dialog/textio.h"
#include "scanlib/scanfile/header.h"

namespace scanlib {

// Values per data record, by file data type.
inline constexpr std::int32_t REC_VALUES_I2 = 256;
inline constexpr std::int32_t REC_VALUES_I4 = 128;
inline constexpr std::int32_t REC_VALUES_R4 = 128;

// Byte of the header record that holds the byte-order flag (word QQBORD).
inline constexpr int HDR_BORD_BYTE = QQBORD - 1;

// Scan files may use these unit numbers only.
inline constexpr std::int32_t SCAN_UNIT_MAX = 100;

// The record buffer: the only storage through which records pass. After any
// record operation it holds the record last transferred (after a byte-order
// reversal, in the reversed form).
extern std::array<std::uint8_t, RECORD_BYTES> RECBUF;

// The byte-order table, entry u-1 for unit u: the QQBORD byte of the header
// record last read on the unit. An entry other than 1 makes the data record
// readers of that unit reverse the byte order.
extern std::array<std::int32_t, SCAN_UNIT_MAX> BORDTB;

// Record and slot of value K in two-byte, four-byte and single-real data.
void LOCS(std::int32_t k, std::int32_t& irec, std::int32_t& islot);
void LOCI(std::int32_t k, std::int32_t& irec, std::int32_t& islot);
void LOCR(std::int32_t k, std::int32_t& irec, std::int32_t& islot);

// Byte reversal in RECBUF: each of the 256 two-byte units, each of the 128
// four-byte units, each of the 96 four-byte units of bytes 128-511.
void SWAPS();
void SWAPI();
void SWAPH();

// Skip the next N records of IUNIT (nothing for N <= 0); copy the next N
// records of IUNIT to OUNIT unchanged.
void SKPREC(std::int32_t iunit, std::int32_t n);
void CPYREC(std::int32_t iunit, std::int32_t n, std::int32_t ounit);

// Read the next record into RECBUF as two-byte, four-byte or single-real
// data, reversing the byte order when the unit's table entry is not 1.
void RDRECS(std::int32_t iunit);
void RDRECI(std::int32_t iunit);
void RDRECR(std::int32_t iunit);

// Read the next record as a header record. At a clean end of the file
// IEOF = 1 and the table entry stays; otherwise IEOF = 0, the entry becomes
// byte 93 of the record and the header words are reversed when it is not 1.
void RDHREC(std::int32_t iunit, std::int32_t& ieof);

// Write RECBUF as the next record of IUNIT (one operation, four names).
void WRRECS(std::int32_t iunit);
void WRRECI(std::int32_t iunit);
void WRRECR(std::int32_t iunit);
void WRHREC(std::int32_t iunit);

// Read the next record of IUNIT as a header into IHDR (unchanged at the end
// of the file, IEOF = 1).
void RDHDR(std::int32_t iunit, SCNHDR& ihdr, std::int32_t& ieof);

// Stamp IHDR in place (format version, byte-order flag 1, creation day and
// time) and write it as the next record of IUNIT.
void WRHDR(std::int32_t iunit, SCNHDR& ihdr);

// Typed readers: called with IUNIT just after a scan's header record, they
// store values I1, I1+ISTEP, ... up to I2 of the scan into A(1), A(2), ...
// and leave IUNIT after the last of the scan's NREC data records. Name: "RD",
// the array element letter, the file data letter (S two-byte, I four-byte,
// R single real, D double real). Integer targets are scaled by 2**ISC with
// truncation toward zero, real targets receive v * 2**ISC.
// A value whose place lies beyond the end of A is read but not stored; the
// loading routines refuse such ranges before they call here.
void RDSS(std::int32_t iunit, std::span<std::int16_t> a, std::int32_t i1, std::int32_t i2,
          std::int32_t istep, std::int32_t nrec, std::int32_t isc);
void RDSI(std::int32_t iunit, std::span<std::int16_t> a, std::int32_t i1, std::int32_t i2,
          std::int32_t istep, std::int32_t nrec, std::int32_t isc);
void RDIS(std::int32_t iunit, std::span<std::int32_t> a, std::int32_t i1, std::int32_t i2,
          std::int32_t istep, std::int32_t nrec, std::int32_t isc);
void RDII(std::int32_t iunit, std::span<std::int32_t> a, std::int32_t i1, std::int32_t i2,
          std::int32_t istep, std::int32_t nrec, std::int32_t isc);
void RDRS(std::int32_t iunit, std::span<float> a, std::int32_t i1, std::int32_t i2,
          std::int32_t istep, std::int32_t nrec, std::int32_t isc);
void RDRI(std::int32_t iunit, std::span<float> a, std::int32_t i1, std::int32_t i2,
          std::int32_t istep, std::int32_t nrec, std::int32_t isc);
void RDRR(std::int32_t iunit, std::span<float> a, std::int32_t i1, std::int32_t i2,
          std::int32_t istep, std::int32_t nrec);
void RDDS(std::int32_t iunit, std::span<double> a, std::int32_t i1, std::int32_t i2,
          std::int32_t istep, std::int32_t nrec, std::int32_t isc);
void RDDI(std::int32_t iunit, std::span<double> a, std::int32_t i1, std::int32_t i2,
          std::int32_t istep, std::int32_t nrec, std::int32_t isc);
void RDDR(std::int32_t iunit, std::span<double> a, std::int32_t i1, std::int32_t i2,
          std::int32_t istep, std::int32_t nrec);

// Typed writers: take A(I1), A(I1+ISTEP), ... up to I2 and write them as data
// values 1, 2, ... of a new scan whose header record is already written on
// IUNIT, the last record completed with zeros. Integer targets from integers
// are scaled by 2**ISC with truncation toward zero; integer targets from
// reals receive a * 2**ISC truncated toward zero; single-real targets from
// integers receive a * 2**ISC rounded to single.
// An element whose place lies outside A is written as 0; the storing
// routines refuse such ranges before they call here.
void WRSS(std::int32_t iunit, std::span<const std::int16_t> a, std::int32_t i1, std::int32_t i2,
          std::int32_t istep, std::int32_t isc);
void WRSI(std::int32_t iunit, std::span<const std::int16_t> a, std::int32_t i1, std::int32_t i2,
          std::int32_t istep, std::int32_t isc);
void WRSR(std::int32_t iunit, std::span<const std::int16_t> a, std::int32_t i1, std::int32_t i2,
          std::int32_t istep, std::int32_t isc);
void WRIS(std::int32_t iunit, std::span<const std::int32_t> a, std::int32_t i1, std::int32_t i2,
          std::int32_t istep, std::int32_t isc);
void WRII(std::int32_t iunit, std::span<const std::int32_t> a, std::int32_t i1, std::int32_t i2,
          std::int32_t istep, std::int32_t isc);
void WRIR(std::int32_t iunit, std::span<const std::int32_t> a, std::int32_t i1, std::int32_t i2,
          std::int32_t istep, std::int32_t isc);
void WRRS(std::int32_t iunit, std::span<const float> a, std::int32_t i1, std::int32_t i2,
          std::int32_t istep, std::int32_t isc);
void WRRI(std::int32_t iunit, std::span<const float> a, std::int32_t i1, std::int32_t i2,
          std::int32_t istep, std::int32_t isc);
void WRRR(std::int32_t iunit, std::span<const float> a, std::int32_t i1, std::int32_t i2,
          std::int32_t istep);
void WRDS(std::int32_t iunit, std::span<const double> a, std::int32_t i1, std::int32_t i2,
          std::int32_t istep, std::int32_t isc);
void WRDI(std::int32_t iunit, std::span<const double> a, std::int32_t i1, std::int32_t i2,
          std::int32_t istep, std::int32_t isc);
void WRDR(std::int32_t iunit, std::span<const double> a, std::int32_t i1, std::int32_t i2,
          std::int32_t istep);

// A program's data array as the loading routines see it: one of the four
// element types of the data type codes, with its length in elements (the
// capacity that a load may fill). Made from any contiguous array of
// std::int16_t, std::int32_t, float or double.
class DataSpan {
 public:
  template <class R>
    requires std::ranges::contiguous_range<R> && std::ranges::sized_range<R>
  DataSpan(R&& r)
      : DataSpan(std::span<std::ranges::range_value_t<R>>(std::ranges::data(r),
                                                          std::ranges::size(r))) {}
  DataSpan(std::span<std::int16_t> a) : type_(DTYP_I2), p_(a.data()), n_(a.size()) {}
  DataSpan(std::span<std::int32_t> a) : type_(DTYP_I4), p_(a.data()), n_(a.size()) {}
  DataSpan(std::span<float> a) : type_(DTYP_R4), p_(a.data()), n_(a.size()) {}
  DataSpan(std::span<double> a) : type_(DTYP_R8), p_(a.data()), n_(a.size()) {}

  // The data type code of the elements.
  std::int32_t type() const { return type_; }
  std::size_t size() const { return n_; }
  // The elements as T; empty when T is not the element type.
  template <class T>
  std::span<T> as() const {
    if (code_of<T>() != type_) return {};
    return {static_cast<T*>(p_), n_};
  }
  template <class T>
  static constexpr std::int32_t code_of() {
    if constexpr (std::is_same_v<T, std::int16_t>) return DTYP_I2;
    else if constexpr (std::is_same_v<T, std::int32_t>) return DTYP_I4;
    else if constexpr (std::is_same_v<T, float>) return DTYP_R4;
    else if constexpr (std::is_same_v<T, double>) return DTYP_R8;
    else return -1;
  }

 private:
  std::int32_t type_;
  void* p_;
  std::size_t n_;
};

// The same for the storing routines, which only read the array.
class DataView {
 public:
  template <class R>
    requires std::ranges::contiguous_range<R> && std::ranges::sized_range<R>
  DataView(R&& r)
      : DataView(std::span<const std::ranges::range_value_t<R>>(std::ranges::data(r),
                                                                std::ranges::size(r))) {}
  DataView(std::span<const std::int16_t> a) : type_(DTYP_I2), p_(a.data()), n_(a.size()) {}
  DataView(std::span<const std::int32_t> a) : type_(DTYP_I4), p_(a.data()), n_(a.size()) {}
  DataView(std::span<const float> a) : type_(DTYP_R4), p_(a.data()), n_(a.size()) {}
  DataView(std::span<const double> a) : type_(DTYP_R8), p_(a.data()), n_(a.size()) {}
  DataView(const DataSpan& a);

  std::int32_t type() const { return type_; }
  std::size_t size() const { return n_; }
  template <class T>
  std::span<const T> as() const {
    if (DataSpan::code_of<T>() != type_) return {};
    return {static_cast<const T*>(p_), n_};
  }

 private:
  std::int32_t type_;
  const void* p_;
  std::size_t n_;
};

// Load dispatcher: ITYPF the file data type (0..2), ITYPA the array type
// (0..3); calls the reader of the pair with the exponent that turns the
// file's fraction bits into the array's (integer files carry 15 or 31
// fraction bits, reals none). A pair without a reader, or an array whose
// element type is not ITYPA, reads nothing.
void LDDATA(std::int32_t iunit, std::int32_t itypf, DataSpan a, std::int32_t itypa,
            std::int32_t i1, std::int32_t i2, std::int32_t istep, std::int32_t nrec,
            std::int32_t isc);

// Store dispatcher: the writer of the pair with the exponent ISH plus the
// file's fraction bits minus the array's; any other pair writes nothing.
void STDATA(std::int32_t iunit, std::int32_t itypf, DataView a, std::int32_t itypa,
            std::int32_t i1, std::int32_t i2, std::int32_t istep, std::int32_t ish);

}  // namespace scanlib
