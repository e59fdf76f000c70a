// formatted.cpp - formatted write and read statements: one layout, a list of
// values, on a unit or on a text variable used as a one-line file.
//
// The layout arrives parsed and checked against the values (textio.h), so a
// statement only walks its table: each value's call acts on the items in
// front of its data item and formats the value straight into the unit's
// buffer.

#include <cerrno>
#include <cstring>

#include "scanlib/dialog/fields.h"
#include "scanlib/dialog/layout.h"
#include "scanlib/dialog/textio.h"
#include "scanlib/dialog/unitio.h"

namespace scanlib::textio_detail {
namespace {

using layout::Item;
using layout::Op;
using unitio::TEXT_VARIABLE;

constexpr const char* WRITE_STATEMENT = "formatted WRITE";
constexpr const char* READ_STATEMENT = "formatted READ";

// Where a field goes when the statement has already failed.
char g_scratch[layout::MAX_FIELD];

[[noreturn]] void layout_fail(int unit, const char* why, const char* statement) {
  char what[128];
  std::size_t n = std::strlen(why);
  if (n > 100) n = 100;
  std::memcpy(what, "Layout error: ", 14);
  std::memcpy(what + 14, why, n);
  io_fail(unit, std::string_view(what, 14 + n), statement);
}

}  // namespace

// ---------------------------------------------------------------- write

FormattedWrite::FormattedWrite(int unit, const layout::Table& table)
    : walk_{&table}, unit_number_(unit) {
  if (table.fault != nullptr) layout_fail(unit, table.fault, WRITE_STATEMENT);
  unit_ = unitio::out_unit(unit, ios_);
}

FormattedWrite::FormattedWrite(std::span<char> text, const layout::Table& table)
    : walk_{&table}, unit_number_(TEXT_VARIABLE), to_text_(true), buf_(text.data()), cap_(text.size()) {
  if (table.fault != nullptr) layout_fail(TEXT_VARIABLE, table.fault, WRITE_STATEMENT);
}

char* FormattedWrite::reserve(int w) {
  const auto n = static_cast<std::size_t>(w);
  if (!to_text_) {
    if (ios_ != 0) return g_scratch;
    if (n > unitio::UNIT_BUFFER - unit_->len) {
      ios_ = unitio::flush(*unit_);
      if (ios_ != 0) return g_scratch;
    }
    char* out = unit_->buf + unit_->len;
    unit_->len += n;
    return out;
  }
  if (over_ || n > cap_ - len_) {
    over_ = true;
    return g_scratch;
  }
  char* out = buf_ + len_;
  len_ += n;
  return out;
}

void FormattedWrite::put(const char* p, std::size_t n) {
  if (!to_text_) {
    if (ios_ == 0) ios_ = unitio::put(*unit_, p, n);
    return;
  }
  if (over_ || n > cap_ - len_) {
    over_ = true;
    return;
  }
  if (n == 0) return;  // an empty text into a text variable that may have no storage
  std::memcpy(buf_ + len_, p, n);
  len_ += n;
}

void FormattedWrite::fill(char c, std::size_t n) {
  if (!to_text_) {
    if (ios_ == 0) ios_ = unitio::fill(*unit_, c, n);
    return;
  }
  if (over_ || n > cap_ - len_) {
    over_ = true;
    return;
  }
  if (n == 0) return;
  std::memset(buf_ + len_, c, n);
  len_ += n;
}

// A text variable holds one line: a second one does not fit.
void FormattedWrite::line_end() {
  if (!to_text_) {
    put("\r\n", 2);
  } else {
    over_ = true;
  }
  pending_ = 0;
  dollar_ = false;
}

void FormattedWrite::settle_pending() {
  if (pending_ != 0) {
    fill(' ', pending_);
    pending_ = 0;
  }
}

void FormattedWrite::literal(const Item& it) {
  settle_pending();
  const char* p = walk_.L->text + it.lit_offset();
  const std::size_t n = it.lit_length();
  if (!it.has(Item::DOUBLED)) return put(p, n);
  // A doubled quotation mark inside stands for one.
  const char q = it.quote();
  for (std::size_t i = 0; i < n; ++i) {
    put(p + i, 1);
    if (p[i] == q) ++i;
  }
}

// Acts on the items up to the next data item and returns it; at the end of
// the layout the line ends and the layout starts again at its last group.
const Item& FormattedWrite::next_data() {
  for (;;) {
    const Item* it = walk_.next();
    if (it == nullptr) {
      // Checked with the values: a layout that gets here has a data item.
      if (!walk_.again()) layout_fail(unit_number_, "no item takes the values", WRITE_STATEMENT);
      line_end();
      continue;
    }
    ++walk_.ip;
    if (!control(*it)) {
      settle_pending();
      dollar_ = false;
      ++walk_.taken;
      return *it;
    }
  }
}

// Acts on one item that takes no value (blanks, line ends, "$", scale
// factor, BN, literal); false for a data item, which is left to the caller.
bool FormattedWrite::control(const Item& it) {
  switch (it.op()) {
    case Op::X:
      pending_ += static_cast<std::size_t>(it.count());
      dollar_ = false;
      return true;
    case Op::Slash:
      for (std::int32_t k = 0; k < it.count(); ++k) line_end();
      return true;
    case Op::Dollar:
      dollar_ = true;
      return true;
    case Op::P:
      scale_ = it.factor();
      dollar_ = false;
      return true;
    case Op::BN:
      return true;
    case Op::Lit:
      literal(it);
      dollar_ = false;
      return true;
    default:
      return false;
  }
}

void FormattedWrite::text(std::string_view v) {
  const Item& it = next_data();
  if (!it.has(Item::HAS_W)) return put(v.data(), v.size());
  const auto w = static_cast<std::size_t>(it.count());
  if (w >= v.size()) {
    fill(' ', w - v.size());
    put(v.data(), v.size());
  } else {
    put(v.data(), w);
  }
}

void FormattedWrite::integer(std::int32_t v) {
  const Item& it = next_data();
  fields::put_i(reserve(it.w()), it.w(), it.d(), v);
}

namespace {

template <class T>
void put_real(char* out, const Item& it, int scale, T v) {
  switch (it.op()) {
    case Op::F: return fields::put_f(out, it.w(), it.d(), v);
    case Op::E: return fields::put_e(out, it.w(), it.d(), it.e(), it.has(Item::HAS_W), scale, v);
    default: return fields::put_g(out, it.w(), it.d(), it.e(), it.has(Item::HAS_W), scale, v);
  }
}

}  // namespace

void FormattedWrite::real(float v) {
  const Item& it = next_data();
  put_real(reserve(it.w()), it, scale_, v);
}

void FormattedWrite::real(double v) {
  const Item& it = next_data();
  put_real(reserve(it.w()), it, scale_, v);
}

int FormattedWrite::finish() {
  // The list is exhausted: on only as far as the next data item.
  for (;;) {
    const Item* it = walk_.next();
    if (it == nullptr || layout::is_data(it->op())) break;
    ++walk_.ip;
    control(*it);
  }
  if (to_text_) return 0;
  if (!dollar_) line_end();
  if (ios_ == 0 && unit_ != nullptr) ios_ = unitio::end_statement(*unit_);
  return ios_;
}

void FormattedWrite::finish_text() {
  finish();
  if (over_) io_fail(TEXT_VARIABLE, "Write past the end of a text variable", WRITE_STATEMENT);
  if (len_ < cap_) std::memset(buf_ + len_, ' ', cap_ - len_);
}

// ---------------------------------------------------------------- read

FormattedRead::FormattedRead(int unit, const layout::Table& table)
    : walk_{&table}, unit_(unit), is_text_(false) {
  if (table.fault != nullptr) layout_fail(unit, table.fault, READ_STATEMENT);
  ios_ = next_line();
}

FormattedRead::FormattedRead(std::string_view text, const layout::Table& table)
    : walk_{&table}, unit_(TEXT_VARIABLE), text_(text), is_text_(true) {
  if (table.fault != nullptr) layout_fail(TEXT_VARIABLE, table.fault, READ_STATEMENT);
  ios_ = next_line();
}

int FormattedRead::next_line() {
  col_ = 0;
  if (is_text_) {
    if (used_) return IOS_EOF;
    used_ = true;
    // An empty text variable may have no storage: read it as an empty line.
    line_ = text_.data() != nullptr ? text_.data() : "";
    n_ = text_.size();
    cut_ = false;
    return 0;
  }
  unitio::Line line;
  if (int ios = unitio::read_line(unit_, line)) return ios;
  line_ = line.p;
  n_ = line.n;
  cut_ = line.cut;
  return 0;
}

// Acts on the items up to the next data item and returns it; nullptr with
// the status set when a line that "/" or a new start of the layout needs
// cannot be read.
const Item* FormattedRead::next_data() {
  for (;;) {
    const Item* it = walk_.next();
    if (it == nullptr) {
      if (!walk_.again()) layout_fail(unit_, "no item takes the values", READ_STATEMENT);
      if ((ios_ = next_line()) != 0) return nullptr;
      continue;
    }
    ++walk_.ip;
    switch (it->op()) {
      case Op::X:
        col_ += static_cast<std::size_t>(it->count());
        break;
      case Op::Slash:
        for (std::int32_t k = 0; k < it->count(); ++k) {
          if ((ios_ = next_line()) != 0) return nullptr;
        }
        break;
      case Op::Lit:
        col_ += it->lit_length();  // a literal passes over its own width
        break;
      case Op::Dollar:
      case Op::P:
      case Op::BN:
        break;
      default:
        ++walk_.taken;
        return it;
    }
  }
}

int FormattedRead::get(std::span<char> v) {
  const Item* it = next_data();
  if (it == nullptr) return ios_;
  const std::size_t w = it->has(Item::HAS_W) ? static_cast<std::size_t>(it->count()) : v.size();
  if (cut_ && col_ + w > n_) return ios_ = IOS_LINE_TOO_LONG;
  // The field's characters; columns past the line end are blanks.
  std::size_t have = col_ < n_ ? n_ - col_ : 0;
  if (have > w) have = w;
  const char* f = line_ + (col_ < n_ ? col_ : 0);
  const std::size_t len = v.size();
  char* dst = v.data();
  if (w >= len) {
    // The rightmost LEN characters of the field.
    const std::size_t skip = w - len;
    for (std::size_t i = 0; i < len; ++i) {
      const std::size_t k = skip + i;
      dst[i] = k < have ? f[k] : ' ';
    }
  } else {
    for (std::size_t i = 0; i < len; ++i) dst[i] = (i < w && i < have) ? f[i] : ' ';
  }
  col_ += w;
  return 0;
}

// The characters of a numeric field: a comma inside its width ends it early
// and is consumed. Returns the start and sets M, or nullptr with the status.
const char* FormattedRead::field(const Item& it, std::size_t& m) {
  const auto w = static_cast<std::size_t>(it.w());
  if (cut_ && col_ + w > n_) {
    ios_ = IOS_LINE_TOO_LONG;
    return nullptr;
  }
  std::size_t have = col_ < n_ ? n_ - col_ : 0;
  if (have > w) have = w;
  const char* f = line_ + (col_ < n_ ? col_ : 0);
  m = have;
  std::size_t used = w;
  if (const void* c = std::memchr(f, ',', have)) {
    m = static_cast<std::size_t>(static_cast<const char*>(c) - f);
    used = m + 1;
  }
  col_ += used;
  return f;
}

int FormattedRead::get(std::int16_t& v) {
  const Item* it = next_data();
  if (it == nullptr) return ios_;
  std::size_t m = 0;
  const char* f = field(*it, m);
  if (f == nullptr) return ios_;
  return ios_ = fields::read_int(f, m, v);
}

int FormattedRead::get(std::int32_t& v) {
  const Item* it = next_data();
  if (it == nullptr) return ios_;
  std::size_t m = 0;
  const char* f = field(*it, m);
  if (f == nullptr) return ios_;
  return ios_ = fields::read_int(f, m, v);
}

int FormattedRead::get(float& v) {
  const Item* it = next_data();
  if (it == nullptr) return ios_;
  std::size_t m = 0;
  const char* f = field(*it, m);
  if (f == nullptr) return ios_;
  return ios_ = fields::read_real(f, m, it->d(), v);
}

int FormattedRead::get(double& v) {
  const Item* it = next_data();
  if (it == nullptr) return ios_;
  std::size_t m = 0;
  const char* f = field(*it, m);
  if (f == nullptr) return ios_;
  return ios_ = fields::read_real(f, m, it->d(), v);
}

int FormattedRead::finish() {
  if (ios_ != 0) return ios_;
  // The list is exhausted: the rest of the line is skipped, but a "/" met
  // before the next data item still takes its line.
  for (;;) {
    const Item* it = walk_.next();
    if (it == nullptr || layout::is_data(it->op())) break;
    ++walk_.ip;
    if (it->op() == Op::Slash) {
      for (std::int32_t k = 0; k < it->count(); ++k) {
        if ((ios_ = next_line()) != 0) return ios_;
      }
    }
  }
  return 0;
}

bool FormattedRead::rest_blank() const {
  if (cut_) return false;
  for (std::size_t i = col_; i < n_; ++i) {
    if (line_[i] != ' ') return false;
  }
  return true;
}

}  // namespace scanlib::textio_detail

namespace scanlib {
namespace {

// The statement of an answer line, its layout made at the call as every
// statement's is.
int read_answer(int unit, const layout_for_input<std::span<char>&>& layout, std::span<char> text,
                bool& longer) {
  textio_detail::FormattedRead r(unit, layout.table());
  int ios = r.status();
  if (ios == 0) ios = r.get(text);
  if (ios != 0) return ios;
  longer = !r.rest_blank();
  return r.finish();
}

}  // namespace

int read_answer_status(int unit, std::span<char> text, bool& longer) {
  return read_answer(unit, "A", text, longer);
}

}  // namespace scanlib
