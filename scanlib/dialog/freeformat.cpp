// freeformat.cpp - free-format (list) write and read statements.
//
// A list line starts with one blank; numbers carry a blank and a sign column
// in front, texts stand as they are. A list read takes values separated by
// blanks, commas or line ends from as many lines as it needs, with null
// values, repeat counts, a slash that ends the list early and quoted texts.

#include <cstring>

#include "scanlib/dialog/fields.h"
#include "scanlib/dialog/textio.h"
#include "scanlib/dialog/unitio.h"

namespace scanlib {
namespace {

using unitio::TEXT_VARIABLE;
constexpr const char* READ_STATEMENT = "free-format READ";
constexpr const char* WRITE_STATEMENT = "free-format WRITE";

// The unquoted text of a quoted value; a line holds at most this much.
char g_quoted[unitio::LINE_CAPACITY];

enum class Tok { Value, Null, Slash };

struct Reader {
  explicit Reader(unitio::LineSource& s) : src(s) {}
  unitio::LineSource& src;
  unitio::Line line;
  bool have = false;
  std::size_t pos = 0;
  // A repeat count still to be handed out: R more values of the same text.
  std::int32_t repeat = 0;
  Tok rep_tok = Tok::Value;
  const char* rep_p = nullptr;
  std::size_t rep_n = 0;

  static bool blank(char c) { return c == ' ' || c == '\t'; }
  static bool ends(char c) { return c == ' ' || c == '\t' || c == ',' || c == '/'; }

  // The next value of the list for an item; TEXT_ITEM lets quotes delimit.
  int next(bool text_item, Tok& tok, const char*& p, std::size_t& n) {
    if (repeat > 0) {
      --repeat;
      tok = rep_tok;
      p = rep_p;
      n = rep_n;
      return 0;
    }
    for (;;) {
      if (have) {
        while (pos < line.n && blank(line.p[pos])) ++pos;
        if (pos < line.n) break;
        // Values past the columns that were kept are lost: never guess.
        if (line.cut) return unitio::IOS_LINE_TOO_LONG;
      }
      if (int ios = src.next(line)) return ios;
      have = true;
      pos = 0;
    }
    char c = line.p[pos];
    if (c == ',') {
      ++pos;
      tok = Tok::Null;
      return 0;
    }
    if (c == '/') {
      tok = Tok::Slash;
      return 0;
    }
    // A repeat count: digits and "*".
    std::size_t q = pos;
    while (q < line.n && line.p[q] >= '0' && line.p[q] <= '9') ++q;
    std::int32_t r = 1;
    if (q > pos && q < line.n && line.p[q] == '*') {
      std::uint32_t rr = 0;
      if (fields::read_int(line.p + pos, q - pos, rr) != 0 || rr == 0 || rr > 1000000000u) return IOS_BAD_NUMBER;
      r = static_cast<std::int32_t>(rr);
      pos = q + 1;
      if (pos >= line.n || ends(line.p[pos])) {
        // r* alone: r null values.
        tok = Tok::Null;
        p = nullptr;
        n = 0;
        finish_value();
        rep_tok = Tok::Null;
        repeat = r - 1;
        return 0;
      }
    }
    c = line.p[pos];
    if (text_item && (c == '\'' || c == '"')) {
      std::size_t k = 0;
      ++pos;
      while (pos < line.n) {
        if (line.p[pos] == c) {
          if (pos + 1 < line.n && line.p[pos + 1] == c) {
            g_quoted[k++] = c;
            pos += 2;
            continue;
          }
          ++pos;
          break;
        }
        g_quoted[k++] = line.p[pos++];
      }
      p = g_quoted;
      n = k;
    } else {
      std::size_t s = pos;
      while (pos < line.n && !ends(line.p[pos])) ++pos;
      if (pos == line.n && line.cut) return unitio::IOS_LINE_TOO_LONG;
      p = line.p + s;
      n = pos - s;
    }
    tok = Tok::Value;
    finish_value();
    rep_tok = tok;
    rep_p = p;
    rep_n = n;
    repeat = r - 1;
    return 0;
  }

  // Passes the separator after a value: blanks and at most one comma.
  void finish_value() {
    while (pos < line.n && blank(line.p[pos])) ++pos;
    if (pos < line.n && line.p[pos] == ',') ++pos;
  }
};

int assign(const In& v, const char* p, std::size_t n) {
  switch (v.kind) {
    case In::Kind::Text: {
      char* dst = static_cast<char*>(v.p);
      std::size_t k = n < v.len ? n : v.len;
      std::memcpy(dst, p, k);
      std::memset(dst + k, ' ', v.len - k);
      return 0;
    }
    default:
      return fields::read_number(v, p, n, 0);
  }
}

int run_read(unitio::LineSource& src, std::initializer_list<In> items) {
  Reader rd(src);
  for (const In& v : items) {
    Tok tok;
    const char* p = nullptr;
    std::size_t n = 0;
    if (int ios = rd.next(v.kind == In::Kind::Text, tok, p, n)) return ios;
    if (tok == Tok::Slash) return 0;     // the remaining items keep their values
    if (tok == Tok::Null) continue;      // this item keeps its value
    // A value that is empty, as in a quoted empty text, is written as such.
    if (int ios = assign(v, p, n)) return ios;
  }
  return 0;
}

}  // namespace

void write_list(int unit, std::initializer_list<Out> items) {
  int ios = 0;
  unitio::Unit* u = unitio::out_unit(unit, ios);
  if (u != nullptr) {
    char buf[fields::FREE_MAX];
    ios = unitio::put(*u, " ", 1);
    bool first = true, after_text = false;
    for (const Out& v : items) {
      if (ios != 0) break;
      int n = 0;
      switch (v.kind) {
        case Out::Kind::Text:
          if (!first && !after_text) ios = unitio::put(*u, " ", 1);
          if (ios == 0) ios = unitio::put(*u, v.s.data(), v.s.size());
          after_text = true;
          first = false;
          continue;
        case Out::Kind::Int2:
        case Out::Kind::Int4:
          n = fields::free_int(buf, v.i);
          break;
        case Out::Kind::Real4:
          n = fields::free_real(buf, fields::expand(v.f), false);
          break;
        case Out::Kind::Real8:
          n = fields::free_real(buf, fields::expand(v.d), true);
          break;
      }
      ios = unitio::put(*u, buf, static_cast<std::size_t>(n));
      after_text = false;
      first = false;
    }
    if (ios == 0) ios = unitio::put(*u, "\r\n", 2);
    if (ios == 0) ios = unitio::end_statement(*u);
  }
  if (ios != 0) unitio::fail_status(unit, ios, WRITE_STATEMENT);
}

int read_list_status(int unit, std::initializer_list<In> items) {
  // Unit -1, the text variables' own number, reads as an empty text.
  unitio::LineSource src{unit, {}, unit == TEXT_VARIABLE};
  return run_read(src, items);
}

void read_list(int unit, std::initializer_list<In> items) {
  if (int ios = read_list_status(unit, items)) unitio::fail_status(unit, ios, READ_STATEMENT);
}

int read_list(std::string_view text, std::initializer_list<In> items) {
  unitio::LineSource src{TEXT_VARIABLE, text, true};
  return run_read(src, items);
}

}  // namespace scanlib
