// samples.h - the sample scans the copy programs' tests copy around, and the
// console texts of the two programs.
//
// Sample scan i is one of three data types in turn (two-byte integers over two
// data records, four-byte integers, single reals), and every header word
// carries a value of its own, so that a copy that changes, drops or swaps
// anything shows. Files are built by the tests' own byte-level writer, in
// either byte order; a copy is expected to hold the scan in the suite's own
// order with the format version 2 and byte-order flag 1, and its creation
// stamp is checked against the clock.
#pragma once

#include <algorithm>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "console/console.h"
#include "support/runs.h"
#include "support/scanfixture.h"

namespace samples {

constexpr int W_SYSV = 65;

inline scanfix::Header header(int i) {
  scanfix::Header h = scanfix::blank_header();
  for (int k = 1; k <= 64; ++k) scanfix::word(h, k) = 'A' + (i + k) % 26;   // texts
  for (int k = 65; k <= 128; ++k) scanfix::word(h, k) = (7 * k + i) % 256;  // one-byte words
  for (int k = 129; k <= 224; ++k)                                          // four-byte words
    scanfix::word(h, k) = static_cast<std::int32_t>(0x01020304u * static_cast<std::uint32_t>(k) + 977u * static_cast<std::uint32_t>(i));
  scanfix::word(h, W_SYSV) = 1;   // an older format version: the copy stamps 2
  return h;
}

// Samples from BIG on are scans of two-byte integers over 700 data records,
// more than the output holds in its buffer, so that part of such a scan has
// reached the file when a copy of it is cut short.
constexpr int BIG = 100;
// Samples from MANY on are small scans of two-byte integers over 1 to 4 data
// records in turn (MANY + 1 has two), so that a long run of them ends its
// scans at every kind of place in the output's buffers.
constexpr int MANY = 1000;

// Records of sample MANY + J, its header record included.
constexpr std::int64_t many_records(int j) { return 2 + (MANY + j) % 4; }
// Bytes before sample MANY + K in a file of MANY + 1, MANY + 2, ...
constexpr std::int64_t many_start(int k) {
  std::int64_t at = 0;
  for (int j = 1; j < k; ++j) at += many_records(j) * static_cast<std::int64_t>(scanfix::REC);
  return at;
}

// Appends sample scan I to FILE in byte order O.
inline void append(std::vector<std::uint8_t>& file, int i, scanfix::Order o) {
  const scanfix::Header h = header(i);
  if (i >= MANY) {
    std::vector<std::int16_t> v(static_cast<std::size_t>(256 * (many_records(i - MANY) - 1) - 3));
    for (std::size_t k = 0; k < v.size(); ++k) v[k] = static_cast<std::int16_t>(k * 13 + static_cast<std::size_t>(i));
    scanfix::append_scan(file, h, v, o);
    return;
  }
  if (i >= BIG) {
    std::vector<std::int16_t> v(256 * 700);
    for (std::size_t k = 0; k < v.size(); ++k) v[k] = static_cast<std::int16_t>(k * 7 + static_cast<std::size_t>(i));
    scanfix::append_scan(file, h, v, o);
    return;
  }
  switch (i % 3) {
    case 1: {
      std::vector<std::int16_t> v(300);
      for (int k = 0; k < 300; ++k) v[k] = static_cast<std::int16_t>(i * 1000 - 150 * k + 1);
      scanfix::append_scan(file, h, v, o);
      break;
    }
    case 2: {
      std::vector<std::int32_t> v(100);
      for (int k = 0; k < 100; ++k) v[k] = static_cast<std::int32_t>(0x10203u * static_cast<std::uint32_t>(k + i)) - 0x40000000;
      scanfix::append_scan(file, h, v, o);
      break;
    }
    default: {
      std::vector<float> v(129);
      for (int k = 0; k < 129; ++k) v[k] = -1.375f * static_cast<float>(k) + 0.1f * static_cast<float>(i);
      scanfix::append_scan(file, h, v, o);
      break;
    }
  }
}

// The sample numbers FIRST to LAST.
inline std::vector<int> numbers(int first, int last) {
  std::vector<int> v;
  for (int i = first; i <= last; ++i) v.push_back(i);
  return v;
}

// A scan file of the samples NUMS in byte order O.
inline std::vector<std::uint8_t> file(const std::vector<int>& nums,
                                      scanfix::Order o = scanfix::Order::Native) {
  std::vector<std::uint8_t> f;
  for (int i : nums) append(f, i, o);
  return f;
}

// What a copy of sample I holds (creation stamp aside).
inline scanfix::Scan copy_of(int i) {
  std::vector<std::uint8_t> f;
  append(f, i, scanfix::Order::Native);
  scanfix::Scan s = scanfix::split_scans(f).at(0);
  scanfix::word(s.header, W_SYSV) = 2;
  return s;
}

inline std::vector<scanfix::Scan> copies_of(const std::vector<int>& nums) {
  std::vector<scanfix::Scan> v;
  for (int i : nums) v.push_back(copy_of(i));
  return v;
}

// Console texts. Prompts leave the cursor on their line.
inline const std::string BLANK = console::line(" ");
inline const std::string ASK_IN = " #ENTER INPUT FILE NAME   (NAME) : ";
inline const std::string ASK_OUT = " #ENTER OUTPUT FILE NAME  (NAME) : ";
inline const std::string ASK_RNG = " #COPY SCANS         (#FROM,#TO) : ";
inline const std::string OK = "#PICKRECS     - OK";
inline const std::string ERROR = "#ERROR";

using runs::msg;

inline std::string eof_after(std::string_view six_digits) {
  return msg("GETHDR   03> - EOF AFTER SCAN " + std::string(six_digits)) +
         msg("PICKRECS 04> - END OF INPUT");
}

using runs::repeat;
using runs::too_large;

// The fatal endings of the range answer.
inline const std::string BAD_RANGE =
    msg("TSTNUM   01> - NUMBER OUT OF RANGE") + msg("PICKRECS 03> - ILLEGAL SCAN RANGE") + ERROR;
inline const std::string BAD_COUNT =
    msg("GETNUM   03> - WRONG NUMBER OF ENTRIES") + msg("PICKRECS 03> - ? SCAN RANGE") + ERROR;
inline const std::string BAD_ENTRY =
    msg("GETNUM   02> - ENTRY NOT LEGAL NUMBER") + msg("PICKRECS 03> - ? SCAN RANGE") + ERROR;

// Refused opens: a missing input, an output name that exists.
inline const std::string NO_INPUT = msg("TSTIOS   01> - ERROR, IOSTAT = 000002") +
                                    msg("OPFINP   01> - FILE OPEN ERROR") +
                                    msg("PICKRECS 01> - INPUT FILE") + ERROR;
inline const std::string OUTPUT_EXISTS = msg("TSTIOS   01> - ERROR, IOSTAT = 010032") +
                                         msg("OPFOUT   01> - FILE OPEN ERROR") +
                                         msg("PICKRECS 02> - OUTPUT FILE") + ERROR;

// One file expected in the folder after a run: the samples it holds, in
// order, or its exact bytes when it is a fixture that must stay untouched.
struct Expect {
  std::string name;
  std::vector<int> scans;
  bool checked = true;   // false: its content is not examined
};

// The files every run starts with.
using Fixture = runs::Fixture;

// FILE without its last N bytes.
inline std::vector<std::uint8_t> cut(std::vector<std::uint8_t> file, std::size_t n) {
  file.resize(file.size() - n);
  return file;
}

inline std::vector<Fixture> fixtures() {
  const std::string keep = "keep me\n";
  return {
      {"in.scn", file({1, 2, 3, 4, 5})},
      {"two.scn", file({6, 7, 8})},
      {"rev.scn", file({1, 2, 3, 4, 5}, scanfix::Order::Reverse)},
      // Inputs that end inside a scan: scan 3 (two data records) lacks its last
      // data record, or its last byte; the header record of scan 3 is cut.
      {"short.scn", cut(file({1, 2, 3}), scanfix::REC)},
      {"byte.scn", cut(file({1, 2, 3}), 1)},
      {"revbyte.scn", cut(file({1, 2, 3}, scanfix::Order::Reverse), 1)},
      {"head.scn", cut(file({1, 2, 3}), 2 * scanfix::REC + 300)},
      {"first.scn", cut(file({1}), 1)},
      // Large scans: the one cut short is partly in the output file already.
      {"big.scn", cut(file({BIG, 1, BIG + 1}), 1)},
      {"revbig.scn", cut(file({BIG, 1, BIG + 1}, scanfix::Order::Reverse), 700 * scanfix::REC)},
      {"empty.scn", {}},
      {"exists.scn", std::vector<std::uint8_t>(keep.begin(), keep.end())},
  };
}

// The inputs of the runs whose writes fail: 300 small scans in either byte
// order, about two buffers and a half of output, and three large scans.
inline std::vector<Fixture> long_fixtures() {
  return {
      {"many.scn", file(numbers(MANY + 1, MANY + 300))},
      {"revmany.scn", file(numbers(MANY + 1, MANY + 300), scanfix::Order::Reverse)},
      {"bigs.scn", file({BIG, 1, BIG + 1})},
  };
}

// One run of a program: the answers typed, what the console shows, the exit
// status, and the files the run leaves besides the fixtures; a run may have
// the size of the files it writes limited, and its report on standard error
// checked whole.
struct Row {
  std::string what;
  std::vector<std::string> answers;
  std::string out;
  std::vector<Expect> files;
  int status = 0;
  std::int64_t limit = -1;
  std::string err = {};
};

// Runs PROGRAM for ROW in a fresh folder holding the fixtures GIVEN and checks
// everything it left. A run that ends with status 0 writes nothing on
// standard error; any other ends with the "? " report of an unhandled failure.
inline void check_row(std::string_view program, const Row& row,
                      const std::vector<Fixture>& given = fixtures()) {
  SCOPED_TRACE(row.what);
  console::Folder dir;
  runs::put_all(dir, given);

  const console::Result r =
      dir.run(program, runs::typed(row.answers), std::chrono::seconds(30), {row.limit});

  runs::expect_console(r, row.out, row.status);
  if (!row.err.empty()) {
    EXPECT_TRUE(console::same_bytes(row.err, r.err));
  }
  std::vector<std::string> names;
  runs::expect_untouched(dir, given, names);
  std::vector<runs::ScanFile> files;
  for (const Expect& e : row.files) files.push_back({e.name, copies_of(e.scans), e.checked});
  runs::expect_scan_files(dir, r, files, names);
  runs::expect_only(dir, names);
}

}  // namespace samples
