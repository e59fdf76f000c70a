// textio.h - the text runtime: units, formatted and free-format text, the stop.
//
// Every line the suite reads or writes passes through here. Units 5 and 6 are
// the console (standard input and output); units 1 to 100 are files connected
// by the open routines, either as line files (text) or as files of fixed
// 512-byte records addressed by record number (scan files).
//
// Layouts are written in the notation the operators' documents use
// ("1X,A,A,I6.6"), and one interpreter handles all of them, so a layout in a
// program reads exactly as it stands in its description.
//
// Statements come in two forms: the plain form ends the process on a failure
// or at the end of a file (an error report on standard error, lines starting
// "? ", all files flushed and closed, exit status 255); the *_status form
// returns the status instead: 0 success, -1 end of file, a positive number
// for a failure (the operating system's error number, or 10016 for a
// character that cannot stand in a number, 10032 for a new file whose name
// exists, 10014 for a file name of blanks only, 10018 for a free-format read
// that needs the columns of an input line beyond the first 65536). A layout
// that is malformed or does not suit its values is a fault of the program,
// not of the data: it always ends the process.
//
// Output lines end with carriage return and line feed. A statement whose
// layout ends with "$" leaves its line open, and whatever is written next on
// that unit continues it. The console is handed to the system at the end of
// every statement; files when their buffer fills or they are closed.
// Input lines end at a line feed; carriage returns are dropped and tabs
// expand to the next multiple of 8 columns; a last line without its line
// end is still a line.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <span>
#include <string_view>

namespace scanlib {

inline constexpr int CONSOLE_IN = 5;
inline constexpr int CONSOLE_OUT = 6;
inline constexpr int RECORD_BYTES = 512;

inline constexpr int IOS_EOF = -1;
inline constexpr int IOS_BAD_NUMBER = 10016;
inline constexpr int IOS_FILE_EXISTS = 10032;
inline constexpr int IOS_BLANK_NAME = 10014;
inline constexpr int IOS_LINE_TOO_LONG = 10018;

// One value of a write statement: a text, a two- or four-byte integer, a
// single or a double real. A text is a string_view, a std::array<char, N>
// or a literal; a plain char array would be taken up to its first NUL.
struct Out {
  enum class Kind : std::uint8_t { Text, Int2, Int4, Real4, Real8 };
  Kind kind;
  std::int32_t i = 0;
  float f = 0;
  double d = 0;
  std::string_view s;
  constexpr Out(std::string_view t) : kind(Kind::Text), s(t) {}
  constexpr Out(const char* t) : kind(Kind::Text), s(t) {}
  constexpr Out(std::span<const char> t) : kind(Kind::Text), s(t.data(), t.size()) {}
  template <std::size_t N>
  constexpr Out(const std::array<char, N>& t) : kind(Kind::Text), s(t.data(), N) {}
  constexpr Out(std::int16_t v) : kind(Kind::Int2), i(v) {}
  constexpr Out(std::int32_t v) : kind(Kind::Int4), i(v) {}
  constexpr Out(float v) : kind(Kind::Real4), f(v) {}
  constexpr Out(double v) : kind(Kind::Real8), d(v) {}
};

// One destination of a read statement; a text destination is a fixed-length
// text variable (blank-padded).
struct In {
  enum class Kind : std::uint8_t { Text, Int2, Int4, Real4, Real8 };
  Kind kind;
  void* p;
  std::size_t len = 0;
  In(std::span<char> t) : kind(Kind::Text), p(t.data()), len(t.size()) {}
  template <std::size_t N>
  In(std::array<char, N>& t) : kind(Kind::Text), p(t.data()), len(N) {}
  In(std::int16_t& v) : kind(Kind::Int2), p(&v) {}
  In(std::int32_t& v) : kind(Kind::Int4), p(&v) {}
  In(float& v) : kind(Kind::Real4), p(&v) {}
  In(double& v) : kind(Kind::Real8), p(&v) {}
};

// Formatted write on a unit, and into a text variable used as a one-line file.
void write_fmt(int unit, std::string_view layout, std::initializer_list<Out> items = {});
int write_fmt_status(int unit, std::string_view layout, std::initializer_list<Out> items = {});
void write_fmt(std::span<char> text, std::string_view layout, std::initializer_list<Out> items = {});

// Formatted read from a unit, and from a text variable.
void read_fmt(int unit, std::string_view layout, std::initializer_list<In> items);
int read_fmt_status(int unit, std::string_view layout, std::initializer_list<In> items);
int read_fmt(std::string_view text, std::string_view layout, std::initializer_list<In> items);

// Free-format (list) write and read.
void write_list(int unit, std::initializer_list<Out> items = {});
void read_list(int unit, std::initializer_list<In> items);
int read_list_status(int unit, std::initializer_list<In> items);
int read_list(std::string_view text, std::initializer_list<In> items);

// Connecting units to files. File units are 1 to 100 except 5 and 6; the
// name loses its leading and trailing blanks. Input opens are read-only;
// output opens create a new file atomically and fail with 10032 when the
// name exists (the existing file is left untouched). A unit already
// connected is closed first. Returns the status of the open.
enum class FileKind : std::uint8_t { Records, Text };
int open_unit(int unit, std::string_view name, FileKind kind, bool create_new);
void close_unit(int unit);
bool unit_is_open(int unit);

// Record files: read or write the unit's next 512-byte record. The status
// read returns 0, -1 when the file ends cleanly before the record, or the
// system's error number; a file that ends inside a record is damaged, and
// that always ends the process. The plain read also ends the process at the
// end of the file. Skipping reads the records and passes over them.
int read_record_status(int unit, std::span<std::uint8_t, RECORD_BYTES> rec);
void read_record(int unit, std::span<std::uint8_t, RECORD_BYTES> rec);
void write_record(int unit, std::span<const std::uint8_t, RECORD_BYTES> rec);
void skip_records(int unit, std::int64_t n);   // past the end: unhandled failure
// Copies the next N records of IUNIT to OUNIT unchanged (nothing for N <= 0),
// exactly as N record reads each followed by a record write of that record
// would, failures included, and leaves the last record copied in LAST.
// Records already read ahead on IUNIT pass to OUNIT in runs, not one by one.
void copy_records(int iunit, std::int64_t n, int ounit, std::span<std::uint8_t, RECORD_BYTES> last);
// A scan being copied to output unit UNIT: its position before the scan.
// Should the process end on an unhandled failure while the mark stands (the
// input ends inside the scan), the file is cut back to that position first,
// so an output never keeps a scan cut short; everything before it stays.
// Output units only grow, so the position is the file's length. Nothing for
// a unit that is not connected.
void mark_scan_start(int unit);
void clear_scan_start(int unit);
void rewind_unit(int unit);

// The stop: writes TEXT on standard output at the current position with no
// line end, flushes and closes every file, exit status 0.
[[noreturn]] void stop_run(std::string_view text);

// An input or output failure no statement handles: report on standard error
// ("? " lines naming the failure and the unit), close all files, status 255.
[[noreturn]] void io_fail(int unit, std::string_view what, std::string_view statement);

// The same for a failed statement's status (as the *_status forms return it):
// the report names the failure in words (the operating system's text for its
// error numbers).
[[noreturn]] void io_fail_status(int unit, int ios, std::string_view statement);

}  // namespace scanlib
