// unitio.h - the unit table underneath every statement of the text runtime.
//
// Each unit number owns one slot: the file descriptor, what kind of file it
// is and one fixed buffer. A unit is either reading (the buffer holds bytes
// read ahead of the cursor) or writing (the buffer holds bytes not yet handed
// to the system); switching direction settles the buffer first, so a file
// can be read and written through one slot. Units 5 and 6 are the console:
// standard input and standard output. The console output is handed to the
// system at the end of every statement; files only when their buffer fills,
// on rewind and on close.
//
// A file written as scans also knows where its whole scans end: the record
// layer marks the start and the end of every scan, and the slot keeps the
// end of the last whole scan written and of the last one known to be in the
// file, with one bit per record of the buffer for the scan ends it holds.
// When a run ends on a failure, or a flush of the file fails, the file is
// cut back to the end of the last whole scan in it (begin_scan, textio.h).
//
// This header is internal to the text runtime: programs and the rest of the
// library use textio.h.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>
#include <string_view>

#include "scanlib/dialog/textio.h"

namespace scanlib::unitio {

inline constexpr int MAX_UNIT = 100;
// Large enough that copying a big record file costs few system calls, small
// enough that an input and an output buffer stay in the processor's caches
// while the bytes pass through (copies ran no faster with 512 KiB and slower
// with 1 MiB). A whole number of records, so a file read from its start
// never has a record cut by a refill.
inline constexpr std::size_t UNIT_BUFFER = 256 * 1024;
static_assert(UNIT_BUFFER % RECORD_BYTES == 0);

// The longest input line kept whole (after tab expansion). A longer line is
// still consumed to its end; the columns beyond are reported as lost.
inline constexpr std::size_t LINE_CAPACITY = 64 * 1024;

// A free-format read that would need the columns beyond LINE_CAPACITY
// fails with IOS_LINE_TOO_LONG (textio.h).
using scanlib::IOS_LINE_TOO_LONG;

enum class Mode : std::uint8_t { Idle, Reading, Writing };

// Records a full buffer holds, and the words of one bit each that mark those
// of them that end a scan.
inline constexpr std::size_t BUFFER_RECORDS = UNIT_BUFFER / RECORD_BYTES;
inline constexpr std::size_t END_WORDS = (BUFFER_RECORDS + 63) / 64;

struct Unit {
  int fd = -1;
  FileKind kind = FileKind::Text;
  bool console = false;
  Mode mode = Mode::Idle;
  std::size_t len = 0;   // bytes in the buffer (read ahead, or pending output)
  std::size_t pos = 0;   // read cursor within the buffer
  char* buf = nullptr;
  // The descriptor's file offset, counted as bytes pass (-1 unknown): while
  // writing, where the buffer's first byte goes.
  std::int64_t offset = -1;
  // Scans written to the unit (begin_scan): the end of the last whole scan
  // written, in the file or the buffer, and of the last one in the file; bit
  // r of ENDS: a scan ends with record r of the buffer (counted from 0).
  bool scans = false;
  std::int64_t last_end = 0;
  std::int64_t file_end = 0;
  std::array<std::uint64_t, END_WORDS> ends{};
};

// The slot of a unit number, or nullptr when the number is outside 1..100.
Unit* slot(int unit);

// The slot of a connected unit ready for output, or nullptr with IOS set
// (EBADF when not connected, or the error of settling read-ahead).
Unit* out_unit(int unit, int& ios);

// Hands the pending output of a writing unit to the system. 0 or errno.
// When it fails, the pending output is dropped (what the system took stays
// in the file).
int flush(Unit& u);

// Appends bytes to a writing unit, handing full buffers to the system.
inline int put(Unit& u, const char* p, std::size_t n) {
  if (n <= UNIT_BUFFER - u.len) {
    std::memcpy(u.buf + u.len, p, n);
    u.len += n;
    return 0;
  }
  while (n > 0) {
    if (u.len == UNIT_BUFFER) {
      if (int ios = flush(u)) return ios;
    }
    std::size_t k = UNIT_BUFFER - u.len;
    if (k > n) k = n;
    std::memcpy(u.buf + u.len, p, k);
    u.len += k;
    p += k;
    n -= k;
  }
  return 0;
}

inline int fill(Unit& u, char c, std::size_t n) {
  while (n > 0) {
    if (u.len == UNIT_BUFFER) {
      if (int ios = flush(u)) return ios;
    }
    std::size_t k = UNIT_BUFFER - u.len;
    if (k > n) k = n;
    std::memset(u.buf + u.len, c, k);
    u.len += k;
    n -= k;
  }
  return 0;
}

// Ends an output statement: the console is shown at once.
inline int end_statement(Unit& u) { return u.console ? flush(u) : 0; }

// One input line, carriage returns dropped and tabs expanded to the next
// multiple of 8 columns. The text lives in a buffer shared by all units and
// stays valid until the next line is read.
struct Line {
  const char* p = nullptr;
  std::size_t n = 0;
  bool cut = false;   // the line had more than LINE_CAPACITY columns
};

// Reads the next line of a unit: 0, -1 at the end of the file (a last line
// without its line end still counts as a line), EBADF for a unit that is not
// connected, or the system's error number.
int read_line(int unit, Line& line);

// The "unit" of a text variable read or written as a file of one line; a
// failure report names a text variable for any negative unit.
inline constexpr int TEXT_VARIABLE = -1;

// Flushes and closes every unit. The status of the first failure, with
// FAILED set to its unit; with quiet set, failures are ignored (used when the
// process is already ending on a failure) and the status is 0.
int close_all(bool quiet, int& failed);

// Names a statement for the failure report.
[[noreturn]] void fail_status(int unit, int ios, std::string_view statement);

}  // namespace scanlib::unitio
