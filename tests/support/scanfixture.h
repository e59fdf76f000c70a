// scanfixture.h - the tests' own writer and reader of scan files, built
// byte by byte from the file layout and sharing no code with the library, so
// that a fault in the library's record layer cannot hide itself.
//
// Layout: every record is 512 bytes. A scan is one header record and
// QQFLEN data records.
//   header record: bytes 0-127 = low 8 bits of words 1-128; bytes 128-511 =
//     words 129-224 as signed 32-bit integers, least significant byte first
//     in the suite's own order (QQBORD byte = 1), most significant byte first
//     in the reverse order;
//   data records: 256 two-byte integers, 128 four-byte integers or 128 single
//     reals each, in the scan's byte order, the rest of the last record zero;
//     a scan always has at least one data record.
//
// Use:
//   scanfix::Header h = scanfix::blank_header();
//   scanfix::word(h, 148) = 300;                       // QQILEN
//   std::vector<std::uint8_t> file;
//   scanfix::append_scan(file, h, std::vector<std::int16_t>{...}, scanfix::Order::Native);
//   scanfix::write_file(path, file);
//   ... run the library on the file, read the output back:
//   auto rec = scanfix::read_file(path);
//   scanfix::Header back = scanfix::decode_header(rec.data());
#pragma once

#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <span>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <vector>

namespace scanfix {

constexpr std::size_t REC = 512;

// Header words the layout itself depends on (word numbers).
constexpr int W_DTYP = 66;
constexpr int W_DREP = 68;
constexpr int W_BORD = 94;
constexpr int W_FLEN = 131;
constexpr int W_DSIZ = 132;
constexpr int W_DSCL = 133;

// Header: word k is element k-1.
using Header = std::array<std::int32_t, 224>;

inline std::int32_t& word(Header& h, int k) { return h.at(static_cast<std::size_t>(k - 1)); }
inline std::int32_t word(const Header& h, int k) { return h.at(static_cast<std::size_t>(k - 1)); }

// Texts blank (character code 32), every other word 0.
inline Header blank_header() {
  Header h{};
  for (int k = 1; k <= 64; ++k) word(h, k) = 32;
  return h;
}

// Native: least significant byte first, QQBORD byte 1. Reverse: most
// significant byte first, QQBORD byte 0.
enum class Order { Native, Reverse };

inline void put_bytes(std::uint8_t* p, std::uint32_t u, int n, Order o) {
  for (int i = 0; i < n; ++i) {
    const int shift = 8 * (o == Order::Native ? i : n - 1 - i);
    p[i] = static_cast<std::uint8_t>(u >> shift);
  }
}
inline std::uint32_t get_bytes(const std::uint8_t* p, int n, Order o) {
  std::uint32_t u = 0;
  for (int i = 0; i < n; ++i) {
    const int shift = 8 * (o == Order::Native ? i : n - 1 - i);
    u |= static_cast<std::uint32_t>(p[i]) << shift;
  }
  return u;
}

// The header record of H as it stands (the QQBORD byte is whatever word 94
// holds), the four-byte words in order O.
inline std::array<std::uint8_t, REC> header_record(const Header& h, Order o) {
  std::array<std::uint8_t, REC> r{};
  for (int k = 1; k <= 128; ++k) r[k - 1] = static_cast<std::uint8_t>(word(h, k) & 0xFF);
  for (int k = 129; k <= 224; ++k)
    put_bytes(&r[128 + 4 * (k - 129)], static_cast<std::uint32_t>(word(h, k)), 4, o);
  return r;
}

// Values per record and bytes per value of an element type.
template <class T>
constexpr std::size_t per_record() { return sizeof(T) == 2 ? 256 : 128; }

template <class T>
constexpr std::int32_t type_code() {
  if constexpr (std::is_same_v<T, std::int16_t>) return 0;
  else if constexpr (std::is_same_v<T, std::int32_t>) return 1;
  else return 2;   // float
}

template <class T>
inline std::uint32_t bits_of(T v) {
  if constexpr (std::is_same_v<T, float>) {
    std::uint32_t u;
    std::memcpy(&u, &v, 4);
    return u;
  } else {
    return static_cast<std::uint32_t>(static_cast<std::int32_t>(v));
  }
}

// The data records of VALUES in order O: (n-1)/W + 1 records, at least one.
template <class T>
std::vector<std::uint8_t> data_records(const std::vector<T>& values, Order o) {
  const std::size_t w = per_record<T>();
  const std::size_t nrec = values.empty() ? 1 : (values.size() - 1) / w + 1;
  std::vector<std::uint8_t> out(nrec * REC, 0);
  for (std::size_t i = 0; i < values.size(); ++i)
    put_bytes(&out[i * sizeof(T)], bits_of(values[i]), static_cast<int>(sizeof(T)), o);
  return out;
}

// Appends one whole scan: H with QQDTYP, QQDSIZ, QQFLEN and QQBORD made to
// match the values and order O (QQDREP is left as the caller set it).
template <class T>
void append_scan(std::vector<std::uint8_t>& file, Header h, const std::vector<T>& values, Order o) {
  const std::size_t w = per_record<T>();
  word(h, W_DTYP) = type_code<T>();
  word(h, W_DSIZ) = static_cast<std::int32_t>(values.size());
  word(h, W_FLEN) = static_cast<std::int32_t>(values.empty() ? 1 : (values.size() - 1) / w + 1);
  word(h, W_BORD) = o == Order::Native ? 1 : 0;
  const auto hr = header_record(h, o);
  file.insert(file.end(), hr.begin(), hr.end());
  const auto d = data_records(values, o);
  file.insert(file.end(), d.begin(), d.end());
}

// Reading back. The four-byte words follow the order the QQBORD byte states.
inline Header decode_header(const std::uint8_t* rec) {
  Header h{};
  const Order o = rec[W_BORD - 1] == 1 ? Order::Native : Order::Reverse;
  for (int k = 1; k <= 128; ++k) word(h, k) = rec[k - 1];
  for (int k = 129; k <= 224; ++k)
    word(h, k) = static_cast<std::int32_t>(get_bytes(rec + 128 + 4 * (k - 129), 4, o));
  return h;
}

// COUNT values of type T starting at byte P, in order O.
template <class T>
std::vector<T> decode_values(const std::uint8_t* p, std::size_t count, Order o) {
  std::vector<T> v(count);
  for (std::size_t i = 0; i < count; ++i) {
    const std::uint32_t u = get_bytes(p + i * sizeof(T), static_cast<int>(sizeof(T)), o);
    if constexpr (std::is_same_v<T, float>) {
      std::memcpy(&v[i], &u, 4);
    } else if constexpr (std::is_same_v<T, std::int16_t>) {
      v[i] = static_cast<std::int16_t>(static_cast<std::uint16_t>(u));
    } else {
      v[i] = static_cast<std::int32_t>(u);
    }
  }
  return v;
}

// One scan as found in a file: its header and the bytes of its data records.
struct Scan {
  Header header;
  std::vector<std::uint8_t> data;
};

// Splits a file into its scans by the QQFLEN of each header; throws on a file
// that does not divide into whole scans.
inline std::vector<Scan> split_scans(const std::vector<std::uint8_t>& file) {
  if (file.size() % REC != 0) throw std::runtime_error("file is not whole records");
  std::vector<Scan> scans;
  std::size_t at = 0;
  while (at < file.size()) {
    Scan s{decode_header(&file[at]), {}};
    const std::size_t n = static_cast<std::size_t>(word(s.header, W_FLEN));
    at += REC;
    if (at + n * REC > file.size()) throw std::runtime_error("scan runs past the end of the file");
    s.data.assign(file.begin() + static_cast<std::ptrdiff_t>(at),
                  file.begin() + static_cast<std::ptrdiff_t>(at + n * REC));
    at += n * REC;
    scans.push_back(std::move(s));
  }
  return scans;
}

// The values of stored scan S as true values, in the order stored: integers
// v stand for v * 2^(QQDSCL - 15) or v * 2^(QQDSCL - 31).
inline std::vector<double> true_values(const Scan& s) {
  const Header& h = s.header;
  const Order o = word(h, W_BORD) == 1 ? Order::Native : Order::Reverse;
  const auto n = static_cast<std::size_t>(word(h, W_DSIZ));
  const std::int32_t scl = word(h, W_DSCL);
  std::vector<double> out;
  switch (word(h, W_DTYP)) {
    case 0:
      for (auto v : decode_values<std::int16_t>(s.data.data(), n, o))
        out.push_back(std::ldexp(static_cast<double>(v), scl - 15));
      break;
    case 1:
      for (auto v : decode_values<std::int32_t>(s.data.data(), n, o))
        out.push_back(std::ldexp(static_cast<double>(v), scl - 31));
      break;
    default:
      for (auto v : decode_values<float>(s.data.data(), n, o)) out.push_back(v);
      break;
  }
  return out;
}

inline void write_file(const std::string& path, const std::vector<std::uint8_t>& bytes) {
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (f == nullptr) throw std::runtime_error("cannot create " + path);
  if (!bytes.empty() && std::fwrite(bytes.data(), 1, bytes.size(), f) != bytes.size()) {
    std::fclose(f);
    throw std::runtime_error("cannot write " + path);
  }
  std::fclose(f);
}

inline std::vector<std::uint8_t> read_file(const std::string& path) {
  std::FILE* f = std::fopen(path.c_str(), "rb");
  if (f == nullptr) throw std::runtime_error("cannot open " + path);
  std::vector<std::uint8_t> out;
  std::uint8_t buf[4096];
  std::size_t n;
  while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) out.insert(out.end(), buf, buf + n);
  std::fclose(f);
  return out;
}

}  // namespace scanfix
