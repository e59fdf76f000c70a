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

namespace scanlib::textio_detail {
namespace {

constexpr const char* WRITE_STATEMENT = "free-format WRITE";

// The unquoted text of a quoted value; a line holds at most this much.
char g_quoted[unitio::LINE_CAPACITY];

// The largest repeat count (r*value) a list read takes.
constexpr std::int32_t MAX_REPEAT = 1000000000;

bool blank(char c) { return c == ' ' || c == '\t'; }
bool ends(char c) { return c == ' ' || c == '\t' || c == ',' || c == '/'; }

}  // namespace

// ---------------------------------------------------------------- write

ListWrite::ListWrite(int unit) : unit_number_(unit) {
  unit_ = unitio::out_unit(unit, ios_);
  if (unit_ != nullptr) ios_ = unitio::put(*unit_, " ", 1);
}

void ListWrite::text(std::string_view v) {
  if (ios_ != 0) return;
  if (!first_ && !after_text_) ios_ = unitio::put(*unit_, " ", 1);
  if (ios_ == 0) ios_ = unitio::put(*unit_, v.data(), v.size());
  after_text_ = true;
  first_ = false;
}

void ListWrite::integer(std::int32_t v) {
  if (ios_ != 0) return;
  char buf[fields::FREE_MAX];
  const int n = fields::free_int(buf, v);
  ios_ = unitio::put(*unit_, buf, static_cast<std::size_t>(n));
  after_text_ = false;
  first_ = false;
}

void ListWrite::real(float v) {
  if (ios_ != 0) return;
  char buf[fields::FREE_MAX];
  const int n = fields::free_real(buf, fields::expand(v), false);
  ios_ = unitio::put(*unit_, buf, static_cast<std::size_t>(n));
  after_text_ = false;
  first_ = false;
}

void ListWrite::real(double v) {
  if (ios_ != 0) return;
  char buf[fields::FREE_MAX];
  const int n = fields::free_real(buf, fields::expand(v), true);
  ios_ = unitio::put(*unit_, buf, static_cast<std::size_t>(n));
  after_text_ = false;
  first_ = false;
}

void ListWrite::finish() {
  if (ios_ == 0) ios_ = unitio::put(*unit_, "\r\n", 2);
  if (ios_ == 0) ios_ = unitio::end_statement(*unit_);
  if (ios_ != 0) unitio::fail_status(unit_number_, ios_, WRITE_STATEMENT);
}

// ---------------------------------------------------------------- read

ListRead::ListRead(int unit, std::string_view text, bool is_text)
    : unit_(unit), text_(text), is_text_(is_text) {}

// The next line of the list; false with the status set when there is none.
bool ListRead::next_line() {
  if (is_text_) {
    if (used_) {
      ios_ = IOS_EOF;
      return false;
    }
    used_ = true;
    // An empty text variable may have no storage: read it as an empty line.
    line_ = text_.data() != nullptr ? text_.data() : "";
    n_ = text_.size();
    cut_ = false;
  } else {
    unitio::Line line;
    if ((ios_ = unitio::read_line(unit_, line)) != 0) return false;
    line_ = line.p;
    n_ = line.n;
    cut_ = line.cut;
  }
  have_ = true;
  pos_ = 0;
  return true;
}

// Passes the separator after a value: blanks and at most one comma. When
// the line ends first, the comma may still come at the start of a later line.
void ListRead::finish_value() {
  while (pos_ < n_ && blank(line_[pos_])) ++pos_;
  if (pos_ < n_ && line_[pos_] == ',') {
    ++pos_;
    want_comma_ = false;
  } else {
    want_comma_ = true;
  }
}

// The next value of the list for an item (TEXT_ITEM lets quotes delimit):
// true with its characters; false for a null value, at a slash (SLASH_ set)
// or on a failure or the end of the file (the status set).
bool ListRead::next(bool text_item, const char*& p, std::size_t& n) {
  if (repeat_ > 0) {
    --repeat_;
    p = rep_p_;
    n = rep_n_;
    // A quoted text is no number, however often it is repeated: a number
    // item fails on it as it would on the text with its quotes.
    if (rep_tok_ == Tok::Value && rep_quoted_ && !text_item) {
      ios_ = IOS_BAD_NUMBER;
      return false;
    }
    return rep_tok_ == Tok::Value;
  }
  for (;;) {
    if (have_) {
      while (pos_ < n_ && blank(line_[pos_])) ++pos_;
      if (pos_ < n_) {
        // The comma of the separator after the last value.
        if (line_[pos_] == ',' && want_comma_) {
          ++pos_;
          want_comma_ = false;
          continue;
        }
        break;
      }
      // Values past the columns that were kept are lost: never guess.
      if (cut_) {
        ios_ = IOS_LINE_TOO_LONG;
        return false;
      }
    }
    if (!next_line()) return false;
  }
  want_comma_ = false;
  char c = line_[pos_];
  if (c == ',') {
    // Directly after a separating comma, or at the start of the list.
    ++pos_;
    return false;
  }
  if (c == '/') {
    slash_ = true;
    return false;
  }
  // A repeat count: digits and "*" (looked for only in a value that has a
  // "*" before its end).
  std::size_t q = pos_;
  std::size_t end = pos_;
  while (end < n_ && !ends(line_[end])) ++end;
  if (std::memchr(line_ + pos_, '*', end - pos_) != nullptr) {
    while (q < n_ && line_[q] >= '0' && line_[q] <= '9') ++q;
  }
  std::int32_t r = 1;
  if (q > pos_ && q < n_ && line_[q] == '*') {
    // A count too large to take is refused as a whole number out of range,
    // never cut to a smaller one; a count of 0 repeats nothing and is no
    // number at all.
    std::int32_t rr = 0;
    int ios = fields::read_int(line_ + pos_, q - pos_, rr);
    if (ios == 0 && rr > MAX_REPEAT) ios = IOS_INT_RANGE;
    if (ios == 0 && rr == 0) ios = IOS_BAD_NUMBER;
    if (ios != 0) {
      ios_ = ios;
      return false;
    }
    r = rr;
    pos_ = q + 1;
    if (pos_ >= n_ || ends(line_[pos_])) {
      // r* alone: r null values.
      finish_value();
      rep_tok_ = Tok::Null;
      repeat_ = r - 1;
      return false;
    }
  }
  c = line_[pos_];
  rep_quoted_ = text_item && (c == '\'' || c == '"');
  if (rep_quoted_) {
    std::size_t k = 0;
    ++pos_;
    while (pos_ < n_) {
      if (line_[pos_] == c) {
        if (pos_ + 1 < n_ && line_[pos_ + 1] == c) {
          g_quoted[k++] = c;
          pos_ += 2;
          continue;
        }
        ++pos_;
        break;
      }
      g_quoted[k++] = line_[pos_++];
    }
    p = g_quoted;
    n = k;
  } else {
    const std::size_t s = pos_;
    if (r == 1) {
      pos_ = end;  // the end of the value found above
    } else {
      while (pos_ < n_ && !ends(line_[pos_])) ++pos_;
    }
    if (pos_ == n_ && cut_) {
      ios_ = IOS_LINE_TOO_LONG;
      return false;
    }
    p = line_ + s;
    n = pos_ - s;
  }
  finish_value();
  rep_tok_ = Tok::Value;
  rep_p_ = p;
  rep_n_ = n;
  repeat_ = r - 1;
  return true;
}

// A value that is empty, as in a quoted empty text, is stored as such.
void ListRead::get(std::span<char> v) {
  const char* p = nullptr;
  std::size_t n = 0;
  if (!next(true, p, n) || v.empty()) return;
  const std::size_t k = n < v.size() ? n : v.size();
  std::memcpy(v.data(), p, k);
  std::memset(v.data() + k, ' ', v.size() - k);
}

void ListRead::get(std::int16_t& v) {
  const char* p = nullptr;
  std::size_t n = 0;
  if (!next(false, p, n)) return;
  ios_ = fields::read_int(p, n, v);
}

void ListRead::get(std::int32_t& v) {
  const char* p = nullptr;
  std::size_t n = 0;
  if (!next(false, p, n)) return;
  ios_ = fields::read_int(p, n, v);
}

void ListRead::get(float& v) {
  const char* p = nullptr;
  std::size_t n = 0;
  if (!next(false, p, n)) return;
  ios_ = fields::read_real(p, n, 0, v);
}

void ListRead::get(double& v) {
  const char* p = nullptr;
  std::size_t n = 0;
  if (!next(false, p, n)) return;
  ios_ = fields::read_real(p, n, 0, v);
}

}  // namespace scanlib::textio_detail
