// textio.h - the text runtime: units, formatted and free-format text, the stop.
//
// Every line the suite reads or writes passes through here. Units 5 and 6 are
// the console (standard input and output); units 1 to 100 are files connected
// by the open routines, either as line files (text) or as files of fixed
// 512-byte records addressed by record number (scan files).
//
// How to write a statement
// ------------------------
// A statement is one call: a unit (or a text variable), a layout and the
// values, each value a separate argument:
//
//     write_fmt(CONSOLE_OUT, "1X,A,A,I6.6", "#", text, ival);
//     write_fmt(PRINT_UNIT, PAGE_LAYOUT, page, stamp, title);
//     read_fmt(CONSOLE_IN, "A", line);
//     if (read_fmt_status(unit, "BN,I12", n) != 0) ...
//     write_list(CONSOLE_OUT, " RMS ERROR =", rms);
//     ios = read_list_status(unit, day, hour, value);
//
// - The layout is a string literal or a named constant (a constexpr
//   std::string_view or char array), written in the notation the operators'
//   documents use, exactly as it stands there. It is parsed and checked when
//   the code is compiled: a malformed layout, or one whose data items do not
//   suit the values (an I for a real, an A for a number, more values than the
//   layout can ever take), is a build error whose notes show the layout and
//   the types. Nothing of it is parsed when the statement runs.
// - Values keep their types: a text is a std::string_view, a literal, a
//   std::array<char, N> or a std::span<char> (all its characters; a literal
//   or a plain char pointer up to its first NUL); an integer is
//   std::int16_t or std::int32_t; a real is float (single) or double. Any
//   other type is a build error: convert at the call site (a count held in
//   std::size_t goes through the library's conversion helpers).
// - A read fills its destinations: std::int16_t&, std::int32_t&, float&,
//   double&, and for texts a std::array<char, N>& or a std::span<char>,
//   filled to its full length (blank-padded). A destination keeps its value
//   when its field cannot be read, and a null value of a free-format list
//   leaves it as it was.
// - A text variable serves as a file of one line: write_fmt(text, layout,
//   values...) fills it from the left and blanks the rest (a longer line, or
//   a second one, ends the process); read_fmt(text, layout, values...) and
//   read_list(text, values...) read its characters, then blanks, and return
//   the status.
// - A layout holds at most 24 items once parsed (a group's parentheses count
//   as two, "3I5" as three, the parentheses around a whole layout without a
//   count nothing); a longer one does not compile (like any malformed
//   layout): split the statement.
// - A layout must be composed at run time only where it is data, as in the
//   tests' tables of layouts: wrap it in runtime_layout{text}. It is then
//   parsed and checked against the values when the statement runs, and a
//   fault ends the process like a failed statement. The library and the
//   programs have no such layout.
//
// Statements come in two forms: the plain form ends the process on a failure
// or at the end of a file (an error report on standard error, lines starting
// "? ", all files flushed and closed, exit status 255); the *_status form
// returns the status instead: 0 success, -1 end of file, a positive number
// for a failure (the operating system's error number, or 10016 for a
// character that cannot stand in a number, 10017 for a whole number outside
// its item's range, 10032 for a new file whose name exists, 10014 for a file
// name of blanks only, 10018 for a free-format read that needs the columns
// of an input line beyond the first 65536).
//
// Output lines end with carriage return and line feed. A statement whose
// layout ends with "$" leaves its line open, and whatever is written next on
// that unit continues it. The console is handed to the system at the end of
// every statement; files when their buffer fills or they are closed.
// Input lines end at a line feed; carriage returns are dropped and tabs
// expand to the next multiple of 8 columns; a last line without its line
// end is still a line.
//
// No statement allocates: the parsed layout travels with the call, each
// field is formatted straight into the unit's buffer, and an input line is
// read into one fixed buffer.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <type_traits>

#include "scanlib/dialog/layout.h"

namespace scanlib {

inline constexpr int CONSOLE_IN = 5;
inline constexpr int CONSOLE_OUT = 6;
inline constexpr int RECORD_BYTES = 512;

inline constexpr int IOS_EOF = -1;
inline constexpr int IOS_BAD_NUMBER = 10016;
// A whole number that its item cannot hold (-2147483648 to 2147483647 for a
// four-byte item, -32768 to 32767 for a two-byte one): refused, never cut.
inline constexpr int IOS_INT_RANGE = 10017;
inline constexpr int IOS_FILE_EXISTS = 10032;
inline constexpr int IOS_BLANK_NAME = 10014;
inline constexpr int IOS_LINE_TOO_LONG = 10018;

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
// A scan being written to output unit UNIT begins here, and ends here: the
// record layer brackets the header and data records of every scan it writes.
// A unit that carries scans keeps whole scans only: should the process end
// on an unhandled failure (an input that ends inside a scan, a write that
// fails, a failure elsewhere), or a flush of the unit fail on close, rewind
// or stop, the file is first cut back to the end of the last scan that is
// wholly in it; every whole scan before it stays, and output of a scan cut
// short is dropped. A scan that was whole in the buffer counts only once its
// last record reached the file. Nothing for a unit that is not connected.
// A text file that must be whole or empty (the calibration-factor file)
// calls begin_scan before its one line and never end_scan: its start is its
// only whole point, so a line not written out in full is cut back to nothing.
void begin_scan(int unit);
void end_scan(int unit);
void rewind_unit(int unit);

// The stop of a run that ends as it should: writes out and closes every
// file, then writes TEXT (the closing line) on standard output at the current
// position with no line end; exit status 0. A file that cannot be written
// out is an unhandled failure ("STOP") on that file's unit, and TEXT is not
// written: a closing line means that every file of the run is complete.
[[noreturn]] void stop_run(std::string_view text);

// The stop after a fatal fault ("#ERROR"): TEXT first, then every file
// written out and closed, exit status 0; a file that cannot be written out
// is the same unhandled failure after the text.
[[noreturn]] void stop_error(std::string_view text);

// An input or output failure no statement handles: report on standard error
// ("? " lines naming the failure and the unit), close all files, status 255.
[[noreturn]] void io_fail(int unit, std::string_view what, std::string_view statement);

// The same for a failed statement's status (as the *_status forms return it):
// the report names the failure in words (the operating system's text for its
// error numbers).
[[noreturn]] void io_fail_status(int unit, int ios, std::string_view statement);

namespace unitio {
struct Unit;
}

namespace textio_detail {

template <class T>
inline constexpr bool always_false = false;

template <class T>
struct is_char_array : std::false_type {};
template <std::size_t N>
struct is_char_array<std::array<char, N>> : std::true_type {};

// The kind of a value written by a statement.
template <class T>
consteval layout::Kind out_kind() {
  using U = std::remove_cvref_t<T>;
  if constexpr (std::is_same_v<U, std::int16_t> || std::is_same_v<U, std::int32_t>) {
    return layout::Kind::Int;
  } else if constexpr (std::is_same_v<U, float> || std::is_same_v<U, double>) {
    return layout::Kind::Real;
  } else if constexpr (is_char_array<U>::value || std::is_same_v<U, std::span<char>> ||
                       std::is_same_v<U, std::span<const char>> ||
                       std::is_convertible_v<const U&, std::string_view>) {
    return layout::Kind::Text;
  } else {
    static_assert(always_false<U>,
                  "a statement's value is a text, std::int16_t, std::int32_t, float or double");
    return layout::Kind::Text;
  }
}

// The kind of a destination filled by a read.
template <class T>
consteval layout::Kind in_kind() {
  using U = std::remove_reference_t<T>;
  if constexpr (std::is_same_v<U, std::int16_t> || std::is_same_v<U, std::int32_t>) {
    static_assert(std::is_lvalue_reference_v<T>, "a read fills a variable");
    return layout::Kind::Int;
  } else if constexpr (std::is_same_v<U, float> || std::is_same_v<U, double>) {
    static_assert(std::is_lvalue_reference_v<T>, "a read fills a variable");
    return layout::Kind::Real;
  } else if constexpr (is_char_array<U>::value) {
    static_assert(std::is_lvalue_reference_v<T>, "a read fills a variable");
    return layout::Kind::Text;
  } else if constexpr (std::is_same_v<std::remove_cv_t<U>, std::span<char>>) {
    return layout::Kind::Text;
  } else {
    static_assert(always_false<U>,
                  "a read fills a std::int16_t, std::int32_t, float, double, "
                  "std::array<char, N> or std::span<char>");
    return layout::Kind::Text;
  }
}

// Called only while the compiler evaluates a layout: a call here is not a
// constant expression, so the build stops and shows the layout.
void layout_is_malformed(const char* why);
void an_A_item_takes_a_value_that_is_not_a_text();
void an_I_item_takes_a_value_that_is_not_an_integer();
void an_F_E_or_G_item_takes_a_value_that_is_not_a_real();
void no_item_of_the_layout_takes_the_last_values();

const char* runtime_check(std::string_view text, layout::Table& table, const layout::Kind* kinds,
                          std::size_t n);

}  // namespace textio_detail

// A layout composed while the program runs, written runtime_layout{text}
// where a statement takes its layout (see the head of this file).
struct runtime_layout {
  std::string_view text;
};

// The layout of a statement whose values are of the kinds K. Made from a
// literal or a named constant, it is parsed and checked against K while the
// code is compiled (consteval): a fault calls one of the functions above,
// which stops the build with the layout in the compiler's notes. What the
// statement receives is the parsed table alone.
template <layout::Kind... K>
class basic_layout {
 public:
  template <class S>
    requires std::is_convertible_v<const S&, std::string_view>
  consteval basic_layout(const S& text) {
    const std::string_view s(text);
    if (const char* why = layout::parse(s, table_)) textio_detail::layout_is_malformed(why);
    constexpr layout::Kind kinds[sizeof...(K) + 1] = {K..., layout::Kind::Text};
    switch (layout::check(table_, kinds, sizeof...(K))) {
      case layout::Misfit::None: break;
      case layout::Misfit::NotText: textio_detail::an_A_item_takes_a_value_that_is_not_a_text(); break;
      case layout::Misfit::NotInteger: textio_detail::an_I_item_takes_a_value_that_is_not_an_integer(); break;
      case layout::Misfit::NotReal: textio_detail::an_F_E_or_G_item_takes_a_value_that_is_not_a_real(); break;
      case layout::Misfit::NoItem: textio_detail::no_item_of_the_layout_takes_the_last_values(); break;
    }
  }
  // A layout composed at run time: parsed and checked when the statement
  // runs; a fault is reported by the statement (and ends the process).
  basic_layout(runtime_layout r) {
    constexpr layout::Kind kinds[sizeof...(K) + 1] = {K..., layout::Kind::Text};
    table_.fault = textio_detail::runtime_check(r.text, table_, kinds, sizeof...(K));
  }
  constexpr const layout::Table& table() const { return table_; }

 private:
  layout::Table table_;
};

template <class... T>
using layout_for_output = basic_layout<textio_detail::out_kind<T>()...>;
template <class... T>
using layout_for_input = basic_layout<textio_detail::in_kind<T>()...>;

namespace textio_detail {

// One formatted write statement: the walk through its layout and the unit's
// buffer (or the text variable) the fields go into.
class FormattedWrite {
 public:
  FormattedWrite(int unit, const layout::Table& table);
  FormattedWrite(std::span<char> text, const layout::Table& table);
  void text(std::string_view v);
  void integer(std::int32_t v);
  void real(float v);
  void real(double v);
  // Acts on the items after the last value, ends the line; the status.
  int finish();
  // A text variable: fails when the line did not fit, blanks the rest.
  void finish_text();

 private:
  const layout::Item& next_data();
  bool control(const layout::Item& it);
  char* reserve(int w);
  void put(const char* p, std::size_t n);
  void fill(char c, std::size_t n);
  void line_end();
  void literal(const layout::Item& it);
  void settle_pending();

  layout::Walk walk_;
  unitio::Unit* unit_ = nullptr;  // nullptr for a text variable
  int unit_number_;
  // A text variable's characters; an empty one may have no storage at all,
  // so the flag, not the pointer, tells a text variable from a unit.
  bool to_text_ = false;
  char* buf_ = nullptr;
  std::size_t len_ = 0;
  std::size_t cap_ = 0;
  int ios_ = 0;          // the statement's first failure
  bool over_ = false;    // a text variable's line did not fit
  int scale_ = 0;        // 0P at the start of every statement
  std::size_t pending_ = 0;  // columns passed by X, blank once something follows
  bool dollar_ = false;  // the last item acted on was "$"
};

// One formatted read statement.
class FormattedRead {
 public:
  FormattedRead(int unit, const layout::Table& table);
  FormattedRead(std::string_view text, const layout::Table& table);
  int status() const { return ios_; }
  int get(std::span<char> v);
  int get(std::int16_t& v);
  int get(std::int32_t& v);
  int get(float& v);
  int get(double& v);
  int finish();
  // Nothing but blanks stands on the line after the columns read so far,
  // and the line was kept whole.
  bool rest_blank() const;

 private:
  const layout::Item* next_data();
  const char* field(const layout::Item& it, std::size_t& m);
  int next_line();

  layout::Walk walk_;
  int unit_;
  std::string_view text_;
  bool is_text_;
  bool used_ = false;
  const char* line_ = nullptr;
  std::size_t n_ = 0;
  bool cut_ = false;
  std::size_t col_ = 0;
  int ios_ = 0;
};

// One free-format write statement.
class ListWrite {
 public:
  explicit ListWrite(int unit);
  void text(std::string_view v);
  void integer(std::int32_t v);
  void real(float v);
  void real(double v);
  void finish();

 private:
  unitio::Unit* unit_;
  int unit_number_;
  int ios_ = 0;
  bool first_ = true;
  bool after_text_ = false;
};

// One free-format read statement.
class ListRead {
 public:
  ListRead(int unit, std::string_view text, bool is_text);
  int status() const { return ios_; }
  bool done() const { return ios_ != 0 || slash_; }
  void get(std::span<char> v);
  void get(std::int16_t& v);
  void get(std::int32_t& v);
  void get(float& v);
  void get(double& v);

 private:
  enum class Tok : std::uint8_t { Value, Null, Slash };
  bool next(bool text_item, const char*& p, std::size_t& n);
  bool next_line();
  void finish_value();

  int unit_;
  std::string_view text_;
  bool is_text_;
  bool used_ = false;
  const char* line_ = nullptr;
  std::size_t n_ = 0;
  bool cut_ = false;
  bool have_ = false;
  std::size_t pos_ = 0;
  // The separator after the last value has not had its comma yet: a comma
  // met next, on this line or a later one, is that separator, not a null.
  bool want_comma_ = false;
  // A repeat count still to be handed out: R more values of the same text.
  std::int32_t repeat_ = 0;
  Tok rep_tok_ = Tok::Value;
  const char* rep_p_ = nullptr;
  std::size_t rep_n_ = 0;
  bool rep_quoted_ = false;  // the value stood in quotes: a text, never a number
  int ios_ = 0;
  bool slash_ = false;
};

template <class T>
std::string_view as_text(const T& v) {
  using U = std::remove_cvref_t<T>;
  if constexpr (is_char_array<U>::value || std::is_same_v<U, std::span<char>> ||
                std::is_same_v<U, std::span<const char>>) {
    return std::string_view(v.data(), v.size());
  } else {
    return std::string_view(v);
  }
}

// Hands one value to a write statement by its type.
template <class W, class T>
void put(W& w, const T& v) {
  constexpr layout::Kind k = out_kind<T>();
  if constexpr (k == layout::Kind::Int) {
    w.integer(static_cast<std::int32_t>(v));
  } else if constexpr (k == layout::Kind::Real) {
    w.real(v);
  } else {
    w.text(as_text(v));
  }
}

template <class R, class T>
auto get(R& r, T&& v) {
  using U = std::remove_cvref_t<T>;
  if constexpr (is_char_array<U>::value) {
    return r.get(std::span<char>(v.data(), v.size()));
  } else {
    return r.get(v);
  }
}

}  // namespace textio_detail

namespace textio_detail {

template <class... T>
int write_unit(int unit, const layout::Table& table, const T&... values) {
  FormattedWrite w(unit, table);
  (put(w, values), ...);
  return w.finish();
}

template <class Source, class... T>
int read_from(Source source, const layout::Table& table, T&&... values) {
  FormattedRead r(source, table);
  int ios = r.status();
  ((ios == 0 ? void(ios = get(r, values)) : void()), ...);
  return ios == 0 ? r.finish() : ios;
}

}  // namespace textio_detail

// Formatted write on a unit, and into a text variable used as a one-line file.
template <class... T>
int write_fmt_status(int unit, const layout_for_output<T...>& layout, const T&... values) {
  return textio_detail::write_unit(unit, layout.table(), values...);
}

template <class... T>
void write_fmt(int unit, const layout_for_output<T...>& layout, const T&... values) {
  if (int ios = textio_detail::write_unit(unit, layout.table(), values...))
    io_fail_status(unit, ios, "formatted WRITE");
}

template <class... T>
void write_fmt(std::span<char> text, const layout_for_output<T...>& layout, const T&... values) {
  textio_detail::FormattedWrite w(text, layout.table());
  (textio_detail::put(w, values), ...);
  w.finish_text();
}

// Formatted read from a unit, and from a text variable.
template <class... T>
int read_fmt_status(int unit, const layout_for_input<T&&...>& layout, T&&... values) {
  return textio_detail::read_from(unit, layout.table(), static_cast<T&&>(values)...);
}

template <class... T>
void read_fmt(int unit, const layout_for_input<T&&...>& layout, T&&... values) {
  if (int ios = textio_detail::read_from(unit, layout.table(), static_cast<T&&>(values)...))
    io_fail_status(unit, ios, "formatted READ");
}

template <class... T>
int read_fmt(std::string_view text, const layout_for_input<T&&...>& layout, T&&... values) {
  return textio_detail::read_from(text, layout.table(), static_cast<T&&>(values)...);
}

// One answer line: read as read_fmt_status(unit, "A", text) reads it (the
// first LEN(TEXT) characters of the line, a shorter line padded with
// blanks, the whole line consumed), with LONGER set when the line held more
// than TEXT keeps: a character other than a blank after its first LEN(TEXT)
// columns, or more columns than an input line is kept with (the columns
// lost count as characters). Returns the read's status; LONGER is set only
// when the read succeeds.
int read_answer_status(int unit, std::span<char> text, bool& longer);

// Free-format (list) write and read.
template <class... T>
void write_list(int unit, const T&... values) {
  textio_detail::ListWrite w(unit);
  (textio_detail::put(w, values), ...);
  w.finish();
}

namespace textio_detail {
template <class... T>
int list_read(ListRead& r, T&&... values) {
  [[maybe_unused]] constexpr layout::Kind kinds[] = {in_kind<T&&>()..., layout::Kind::Text};
  ((r.done() ? void() : void(get(r, values))), ...);
  return r.status();
}
}  // namespace textio_detail

template <class... T>
int read_list_status(int unit, T&&... values) {
  textio_detail::ListRead r(unit, {}, unit < 0);
  return textio_detail::list_read(r, static_cast<T&&>(values)...);
}

template <class... T>
void read_list(int unit, T&&... values) {
  if (int ios = read_list_status(unit, static_cast<T&&>(values)...))
    io_fail_status(unit, ios, "free-format READ");
}

template <class... T>
int read_list(std::string_view text, T&&... values) {
  textio_detail::ListRead r(-1, text, true);
  return textio_detail::list_read(r, static_cast<T&&>(values)...);
}

}  // namespace scanlib
