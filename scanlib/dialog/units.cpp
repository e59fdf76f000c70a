// units.cpp - the unit table: connecting files, buffered transfer of lines
// and 512-byte records, the stop and the unhandled failure.
//
// Every slot owns one fixed buffer for the life of the process, so no
// transfer allocates. Files are read and written with plain read/write on
// the descriptor's own offset, which the slot counts as the bytes pass; a
// slot that turns from reading to writing first moves the offset back over
// the bytes it had read ahead. A file that carries scans is cut back to its
// whole scans when a run ends on a failure (keep_whole_scans).

#include "scanlib/dialog/unitio.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <bit>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace scanlib {
namespace unitio {
namespace {

// BSS storage: the pages of a buffer are only touched once its unit is used.
alignas(64) char g_buffers[MAX_UNIT + 1][UNIT_BUFFER];
char g_line[LINE_CAPACITY];
std::array<Unit, MAX_UNIT + 1> g_units{};
bool g_started = false;
bool g_failing = false;

void start() {
  if (g_started) return;
  g_started = true;
  // A file-size limit (ulimit -f) makes the system send SIGXFSZ on a write
  // past it, whose default action ends the process on the spot: no report,
  // and a scan cut short in its file. Ignored, the signal leaves the write
  // to fail with EFBIG, which ends the run as any failed write does, with
  // the report and the scan files cut back to their whole scans.
  std::signal(SIGXFSZ, SIG_IGN);
  Unit& in = g_units[CONSOLE_IN];
  in.fd = 0;
  in.console = true;
  in.buf = g_buffers[CONSOLE_IN];
  Unit& out = g_units[CONSOLE_OUT];
  out.fd = 1;
  out.console = true;
  out.buf = g_buffers[CONSOLE_OUT];
}

// A process that returns from main without a stop still writes out what its
// units hold.
struct Closer {
  ~Closer() {
    int failed = 0;
    close_all(true, failed);
  }
} g_closer;

// Writes N bytes; 0 or errno, with DONE the bytes the system took (all of
// them, or those before the failure).
int write_all(int fd, const char* p, std::size_t n, std::size_t& done) {
  done = 0;
  while (n > 0) {
    ssize_t k = ::write(fd, p, n);
    if (k < 0) {
      if (errno == EINTR) continue;
      return errno;
    }
    p += k;
    n -= static_cast<std::size_t>(k);
    done += static_cast<std::size_t>(k);
  }
  return 0;
}

// The end of the last scan that ends within the first DONE bytes of a unit's
// buffer, as a count of bytes from the buffer's start; 0 when none does.
std::int64_t last_end_within(const Unit& u, std::size_t done) {
  const std::size_t records = done / RECORD_BYTES;   // records wholly written
  for (std::size_t w = (records + 63) / 64; w-- > 0;) {
    std::uint64_t bits = u.ends[w];
    const std::size_t first = w * 64;
    if (records - first < 64) bits &= (std::uint64_t{1} << (records - first)) - 1;
    if (bits != 0) {
      const std::size_t r = first + 63 - static_cast<std::size_t>(std::countl_zero(bits));
      return static_cast<std::int64_t>((r + 1) * RECORD_BYTES);
    }
  }
  return 0;
}

// Cuts a unit that carries scans back to the end of its last whole scan in
// the file: output beyond the last whole scan written is dropped from the
// buffer, the rest handed to the system, and what a failed write left of it
// truncated away. Used while the run ends on a failure, or when a flush of
// the unit failed, so failures here are ignored.
void keep_whole_scans(Unit& u) {
  if (!u.scans) return;
  if (u.mode == Mode::Writing && u.len > 0) {
    const std::int64_t room = u.last_end - u.offset;
    if (room < static_cast<std::int64_t>(u.len)) u.len = room > 0 ? static_cast<std::size_t>(room) : 0;
    (void)flush(u);
  }
  const std::int64_t keep = u.last_end < u.file_end ? u.last_end : u.file_end;
  while (::ftruncate(u.fd, static_cast<off_t>(keep)) != 0 && errno == EINTR) {
  }
}

// Forgets a unit's scans (a unit closed or rewound).
void forget_scans(Unit& u) {
  u.scans = false;
  u.last_end = 0;
  u.file_end = 0;
  u.ends.fill(0);
}

// Settles a reading slot before output: the bytes read ahead were not
// consumed, so the file offset goes back to the cursor.
int to_writing(Unit& u) {
  if (u.mode == Mode::Writing) return 0;
  if (u.mode == Mode::Reading && u.pos < u.len && !u.console) {
    off_t back = static_cast<off_t>(u.len - u.pos);
    const off_t at = ::lseek(u.fd, -back, SEEK_CUR);
    if (at < 0) return errno;
    u.offset = at;
  }
  u.mode = Mode::Writing;
  u.len = 0;
  u.pos = 0;
  return 0;
}

int to_reading(Unit& u) {
  if (u.mode == Mode::Reading) return 0;
  if (u.mode == Mode::Writing) {
    if (int ios = flush(u)) return ios;
  }
  u.mode = Mode::Reading;
  u.len = 0;
  u.pos = 0;
  return 0;
}

// Reads more bytes into an empty read buffer: the count, 0 at the end of the
// file, or minus the error number.
long refill(Unit& u) {
  u.pos = 0;
  u.len = 0;
  for (;;) {
    ssize_t k = ::read(u.fd, u.buf, UNIT_BUFFER);
    if (k < 0) {
      if (errno == EINTR) continue;
      return -static_cast<long>(errno);
    }
    u.len = static_cast<std::size_t>(k);
    if (u.offset >= 0) u.offset += k;
    return static_cast<long>(k);
  }
}

Unit* connected(int unit) {
  Unit* u = slot(unit);
  return (u != nullptr && u->fd >= 0) ? u : nullptr;
}

// A file whose last flush fails keeps its whole scans only.
int close_slot(Unit& u) {
  int ios = 0;
  if (u.mode == Mode::Writing) ios = flush(u);
  if (ios != 0) keep_whole_scans(u);
  forget_scans(u);
  if (!u.console) {
    if (::close(u.fd) != 0 && ios == 0 && errno != EINTR) ios = errno;
    u.fd = -1;
    u.offset = -1;
  }
  u.mode = Mode::Idle;
  u.len = 0;
  u.pos = 0;
  return ios;
}

const char* failure_words(int ios) {
  switch (ios) {
    case IOS_EOF: return "Attempt to read past end of file";
    case IOS_BAD_NUMBER: return "Illegal character in numeric input";
    case IOS_INT_RANGE: return "Integer out of range in numeric input";
    case IOS_FILE_EXISTS: return "File already exists";
    case IOS_BLANK_NAME: return "File name is blank";
    case IOS_LINE_TOO_LONG: return "Input line too long";
    case EBADF: return "Unit not connected";
    default: return nullptr;
  }
}

}  // namespace

Unit* slot(int unit) {
  if (unit < 1 || unit > MAX_UNIT) return nullptr;
  start();
  return &g_units[static_cast<std::size_t>(unit)];
}

Unit* out_unit(int unit, int& ios) {
  Unit* u = connected(unit);
  if (u == nullptr || unit == CONSOLE_IN) {
    ios = EBADF;
    return nullptr;
  }
  ios = to_writing(*u);
  return ios == 0 ? u : nullptr;
}

// Every scan that ends in the buffer is in the file once it is written out;
// of a buffer written only in part, those that end in the part written.
int flush(Unit& u) {
  if (u.mode != Mode::Writing || u.len == 0) return 0;
  std::size_t done = 0;
  const int ios = write_all(u.fd, u.buf, u.len, done);
  if (u.scans) {
    if (ios == 0) {
      u.file_end = u.last_end;
    } else if (const std::int64_t end = last_end_within(u, done); end > 0) {
      u.file_end = u.offset + end;
    }
    u.ends.fill(0);
  }
  if (u.offset >= 0) u.offset += static_cast<std::int64_t>(done);
  u.len = 0;
  return ios;
}

int read_line(int unit, Line& line) {
  Unit* u = connected(unit);
  if (u == nullptr || unit == CONSOLE_OUT) return EBADF;
  if (int ios = to_reading(*u)) return ios;
  std::size_t col = 0;
  bool any = false;
  bool cut = false;
  for (;;) {
    if (u->pos == u->len) {
      long k = refill(*u);
      if (k < 0) return static_cast<int>(-k);
      if (k == 0) {
        if (!any) return IOS_EOF;
        break;
      }
    }
    any = true;
    const char* b = u->buf + u->pos;
    std::size_t avail = u->len - u->pos;
    const char* nl = static_cast<const char*>(std::memchr(b, '\n', avail));
    std::size_t take = nl ? static_cast<std::size_t>(nl - b) : avail;
    // The common piece, without tabs and with a carriage return at most at
    // its end, is copied whole.
    const char* cr = static_cast<const char*>(std::memchr(b, '\r', take));
    if ((cr == nullptr || cr == b + take - 1) && std::memchr(b, '\t', take) == nullptr) {
      const std::size_t keep = cr == nullptr ? take : take - 1;
      if (col + keep <= LINE_CAPACITY) {
        std::memcpy(g_line + col, b, keep);
        col += keep;
        u->pos += take;
        if (nl) {
          ++u->pos;
          break;
        }
        continue;
      }
    }
    for (std::size_t i = 0; i < take; ++i) {
      char c = b[i];
      if (c == '\r') continue;
      if (c == '\t') {
        std::size_t stop = (col / 8 + 1) * 8;
        while (col < stop) {
          if (col < LINE_CAPACITY) g_line[col] = ' '; else cut = true;
          ++col;
        }
        continue;
      }
      if (col < LINE_CAPACITY) g_line[col] = c; else cut = true;
      ++col;
    }
    u->pos += take;
    if (nl) {
      ++u->pos;
      break;
    }
  }
  line.p = g_line;
  line.n = col < LINE_CAPACITY ? col : LINE_CAPACITY;
  line.cut = cut;
  return 0;
}

int close_all(bool quiet, int& failed) {
  int first = 0;
  failed = 0;
  // The console goes first, so that a transcript shows the program's last
  // lines ahead of a failure report.
  for (int n : {CONSOLE_OUT}) {
    Unit& u = g_units[static_cast<std::size_t>(n)];
    if (u.fd >= 0 && u.mode == Mode::Writing) {
      int ios = flush(u);
      if (ios != 0 && first == 0) {
        first = ios;
        failed = n;
      }
    }
  }
  for (int n = 1; n <= MAX_UNIT; ++n) {
    Unit& u = g_units[static_cast<std::size_t>(n)];
    if (u.fd < 0 || u.console) continue;
    int ios = close_slot(u);
    if (ios != 0 && first == 0) {
      first = ios;
      failed = n;
    }
  }
  return quiet ? 0 : first;
}

void fail_status(int unit, int ios, std::string_view statement) {
  const char* words = failure_words(ios);
  char text[160];
  if (words == nullptr) {
    std::snprintf(text, sizeof text, "Operating system error %d: %s", ios, std::strerror(ios));
    words = text;
  }
  io_fail(unit, words, statement);
}

}  // namespace unitio

using namespace unitio;

void io_fail_status(int unit, int ios, std::string_view statement) { fail_status(unit, ios, statement); }

int open_unit(int unit, std::string_view name, FileKind kind, bool create_new) {
  Unit* u = slot(unit);
  if (u == nullptr || unit == CONSOLE_IN || unit == CONSOLE_OUT) return EBADF;
  if (u->fd >= 0) {
    // A connected unit is first disconnected from its old file.
    if (int ios = close_slot(*u)) return ios;
  }
  std::size_t a = 0, b = name.size();
  while (a < b && name[a] == ' ') ++a;
  while (b > a && name[b - 1] == ' ') --b;
  if (a == b) return IOS_BLANK_NAME;
  name = name.substr(a, b - a);
  char path[4096];
  if (name.size() >= sizeof path) return ENAMETOOLONG;
  // A NUL inside the name would silently open a shorter name.
  if (name.find('\0') != std::string_view::npos) return EINVAL;
  std::memcpy(path, name.data(), name.size());
  path[name.size()] = '\0';

  int fd;
  if (create_new) {
    // Created atomically: an existing file of that name is never touched.
    do {
      fd = ::open(path, O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) return errno == EEXIST ? IOS_FILE_EXISTS : errno;
  } else {
    // Input files are opened for reading only, so read-only data can be
    // processed.
    do {
      fd = ::open(path, O_RDONLY | O_CLOEXEC);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) return errno;
    struct stat st;
    if (::fstat(fd, &st) == 0 && S_ISDIR(st.st_mode)) {
      ::close(fd);
      return EISDIR;
    }
  }
  u->fd = fd;
  u->kind = kind;
  u->console = false;
  u->mode = Mode::Idle;
  u->len = 0;
  u->pos = 0;
  u->buf = g_buffers[unit];
  u->offset = 0;   // a file just opened or created: its first byte
  forget_scans(*u);
  return 0;
}

void close_unit(int unit) {
  Unit* u = connected(unit);
  if (u == nullptr || u->console) return;
  if (int ios = close_slot(*u)) fail_status(unit, ios, "CLOSE");
}

bool unit_is_open(int unit) { return connected(unit) != nullptr; }

// The first scan makes the unit one that carries scans, from where it
// stands: what the file held before counts as whole. A unit that cannot
// turn to writing fails in the write that follows.
void begin_scan(int unit) {
  Unit* u = connected(unit);
  if (u == nullptr || u->console || u->scans) return;
  if (to_writing(*u) != 0 || u->offset < 0) return;
  u->scans = true;
  u->last_end = u->offset + static_cast<std::int64_t>(u->len);
  u->file_end = u->len == 0 ? u->last_end : u->offset;
  u->ends.fill(0);
}

// Output units take whole records only, so a scan ends at a record of the
// buffer, or at its start when nothing is pending.
void end_scan(int unit) {
  Unit* u = connected(unit);
  if (u == nullptr || !u->scans || u->mode != Mode::Writing) return;
  u->last_end = u->offset + static_cast<std::int64_t>(u->len);
  if (u->len == 0) {
    u->file_end = u->last_end;
  } else if (u->len % RECORD_BYTES == 0) {
    const std::size_t r = u->len / RECORD_BYTES - 1;
    u->ends[r / 64] |= std::uint64_t{1} << (r % 64);
  }
}

int read_record_status(int unit, std::span<std::uint8_t, RECORD_BYTES> rec) {
  Unit* u = connected(unit);
  if (u == nullptr || u->console) return EBADF;
  if (int ios = to_reading(*u)) return ios;
  std::size_t got = 0;
  while (got < RECORD_BYTES) {
    if (u->pos == u->len) {
      long k = refill(*u);
      if (k < 0) return static_cast<int>(-k);
      if (k == 0) {
        if (got == 0) return IOS_EOF;
        // A record cut short is damage, never the end of the data.
        io_fail(unit, "File ends inside a 512-byte record", "record READ");
      }
    }
    std::size_t k = u->len - u->pos;
    if (k > RECORD_BYTES - got) k = RECORD_BYTES - got;
    std::memcpy(rec.data() + got, u->buf + u->pos, k);
    u->pos += k;
    got += k;
  }
  return 0;
}

void read_record(int unit, std::span<std::uint8_t, RECORD_BYTES> rec) {
  if (int ios = read_record_status(unit, rec)) fail_status(unit, ios, "record READ");
}

void write_record(int unit, std::span<const std::uint8_t, RECORD_BYTES> rec) {
  int ios = 0;
  Unit* u = out_unit(unit, ios);
  if (u != nullptr && !u->console) {
    ios = put(*u, reinterpret_cast<const char*>(rec.data()), RECORD_BYTES);
  } else if (ios == 0) {
    ios = EBADF;
  }
  if (ios != 0) fail_status(unit, ios, "record WRITE");
}

// Records that the input holds read ahead move straight from its buffer
// into the output's, a run at a time, through the same buffering as the
// record writes: the output is handed to the system at the same moments and
// in the same pieces. The first record, every record that a refill cuts in
// two, and all records between two slots that are not two separate files
// take the general path of the record read and write, so directions are
// settled, the input is refilled and failures are reported exactly as
// there.
void copy_records(int iunit, std::int64_t n, int ounit, std::span<std::uint8_t, RECORD_BYTES> last) {
  Unit* in = connected(iunit);
  Unit* out = connected(ounit);
  const bool apart = in != nullptr && out != nullptr && in != out && !in->console && !out->console;
  while (n > 0) {
    const std::size_t ahead =
        apart && in->mode == Mode::Reading && out->mode == Mode::Writing ? in->len - in->pos : 0;
    if (ahead < RECORD_BYTES) {
      read_record(iunit, last);
      write_record(ounit, last);
      --n;
      continue;
    }
    const std::int64_t whole = static_cast<std::int64_t>(ahead / RECORD_BYTES);
    const std::int64_t k = whole < n ? whole : n;
    const std::size_t bytes = static_cast<std::size_t>(k) * RECORD_BYTES;
    const char* run = in->buf + in->pos;
    if (int ios = put(*out, run, bytes)) fail_status(ounit, ios, "record WRITE");
    in->pos += bytes;
    n -= k;
    if (n == 0) std::memcpy(last.data(), run + bytes - RECORD_BYTES, RECORD_BYTES);
  }
}

void skip_records(int unit, std::int64_t n) {
  Unit* u = connected(unit);
  if (u == nullptr || u->console) fail_status(unit, EBADF, "record READ");
  if (int ios = to_reading(*u)) fail_status(unit, ios, "record READ");
  for (std::int64_t r = 0; r < n; ++r) {
    std::size_t got = 0;
    while (got < RECORD_BYTES) {
      if (u->pos == u->len) {
        long k = refill(*u);
        if (k < 0) fail_status(unit, static_cast<int>(-k), "record READ");
        if (k == 0) {
          if (got == 0) fail_status(unit, IOS_EOF, "record READ");
          io_fail(unit, "File ends inside a 512-byte record", "record READ");
        }
      }
      std::size_t k = u->len - u->pos;
      if (k > RECORD_BYTES - got) k = RECORD_BYTES - got;
      u->pos += k;
      got += k;
    }
  }
}

void rewind_unit(int unit) {
  Unit* u = connected(unit);
  if (u == nullptr || u->console) return;
  int ios = u->mode == Mode::Writing ? flush(*u) : 0;
  if (ios != 0) keep_whole_scans(*u);
  forget_scans(*u);
  u->mode = Mode::Idle;
  u->len = 0;
  u->pos = 0;
  u->offset = -1;
  if (ios == 0) {
    if (::lseek(u->fd, 0, SEEK_SET) < 0) ios = errno;
    else u->offset = 0;
  }
  if (ios != 0) fail_status(unit, ios, "REWIND");
}

namespace {

// Writes TEXT on the console with no line end and shows it.
int show_stop_text(std::string_view text) {
  int ios = 0;
  Unit* u = out_unit(CONSOLE_OUT, ios);
  if (u == nullptr) return ios;
  if (int put_ios = put(*u, text.data(), text.size())) return put_ios;
  return flush(*u);
}

[[noreturn]] void end_run(int ios, int failed) {
  if (ios != 0) fail_status(failed, ios, "STOP");
  std::fflush(nullptr);
  std::_Exit(0);
}

}  // namespace

// The closing text tells the operator, and a script, that the run is good,
// so it is shown only once every file is written out: a closing line on the
// console always means that every file of the run is complete.
void stop_run(std::string_view text) {
  int failed = 0;
  int ios = close_all(false, failed);
  if (ios == 0) {
    failed = CONSOLE_OUT;
    ios = show_stop_text(text);
  }
  end_run(ios, failed);
}

// "#ERROR" already says that the run failed: it is shown first, as the last
// of the message lines, whatever the files then do.
void stop_error(std::string_view text) {
  int failed = CONSOLE_OUT;
  int ios = show_stop_text(text);
  if (ios == 0) ios = close_all(false, failed);
  end_run(ios, failed);
}

void io_fail(int unit, std::string_view what, std::string_view statement) {
  if (!g_failing) {
    g_failing = true;
    for (int n = 1; n <= MAX_UNIT; ++n) {
      Unit& u = g_units[static_cast<std::size_t>(n)];
      if (u.fd >= 0 && !u.console) keep_whole_scans(u);
    }
    int failed = 0;
    close_all(true, failed);
    char report[512];
    int n;
    if (unit >= 0) {
      n = std::snprintf(report, sizeof report, "? %.*s\r\n? In %.*s on unit %d\r\n",
                        static_cast<int>(what.size()), what.data(),
                        static_cast<int>(statement.size()), statement.data(), unit);
    } else {
      n = std::snprintf(report, sizeof report, "? %.*s\r\n? In %.*s on a text variable\r\n",
                        static_cast<int>(what.size()), what.data(),
                        static_cast<int>(statement.size()), statement.data());
    }
    if (n > 0) {
      std::size_t len = static_cast<std::size_t>(n) < sizeof report ? static_cast<std::size_t>(n)
                                                                    : sizeof report - 1;
      std::size_t done = 0;
      write_all(2, report, len, done);
    }
    std::fflush(nullptr);
  }
  std::_Exit(255);
}

}  // namespace scanlib
