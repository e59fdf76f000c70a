// formatted.cpp - formatted write and read statements: one layout, a list of
// values, on a unit or on a text variable used as a one-line file.
//
// The layout is parsed on the caller's stack for every statement (a short
// layout costs less to parse than one field costs to write), and each field
// is formatted straight into the unit's buffer.

#include <cerrno>
#include <cstring>

#include "scanlib/dialog/fields.h"
#include "scanlib/dialog/layout.h"
#include "scanlib/dialog/textio.h"
#include "scanlib/dialog/unitio.h"

namespace scanlib {
namespace {

using layout::Item;
using layout::Layout;
using layout::Op;

using unitio::TEXT_VARIABLE;

// Output on a unit: the statement's first failure is kept and ends output.
struct UnitSink {
  explicit UnitSink(unitio::Unit* unit) : u(unit) {}
  unitio::Unit* u;
  int ios = 0;
  char scratch[layout::MAX_FIELD];
  bool text_variable() const { return false; }
  void put(const char* p, std::size_t n) {
    if (ios == 0) ios = unitio::put(*u, p, n);
  }
  void fill(char c, std::size_t n) {
    if (ios == 0) ios = unitio::fill(*u, c, n);
  }
  void line_end() { put("\r\n", 2); }
  // Room for a field of W characters, written in place when the buffer has it.
  char* reserve(int w) {
    if (ios == 0 && static_cast<std::size_t>(w) > unitio::UNIT_BUFFER - u->len) ios = unitio::flush(*u);
    if (ios != 0) return scratch;
    return u->buf + u->len;
  }
  void commit(int w) {
    if (ios == 0) u->len += static_cast<std::size_t>(w);
  }
};

// Output into a text variable: one line; more than it holds, or a second
// line, is a failure.
struct TextSink {
  TextSink(char* b, std::size_t c) : buf(b), cap(c) {}
  char* buf;
  std::size_t cap;
  std::size_t len = 0;
  bool over = false;
  char scratch[layout::MAX_FIELD];
  bool text_variable() const { return true; }
  void put(const char* p, std::size_t n) {
    if (over || n > cap - len) {
      over = true;
      return;
    }
    std::memcpy(buf + len, p, n);
    len += n;
  }
  void fill(char c, std::size_t n) {
    if (over || n > cap - len) {
      over = true;
      return;
    }
    std::memset(buf + len, c, n);
    len += n;
  }
  void line_end() { over = true; }
  char* reserve(int w) {
    if (over || static_cast<std::size_t>(w) > cap - len) {
      over = true;
      return scratch;
    }
    return buf + len;
  }
  void commit(int w) {
    if (!over) len += static_cast<std::size_t>(w);
  }
};

[[noreturn]] void layout_fail(int unit, const char* why, const char* statement) {
  char what[128];
  std::size_t n = std::strlen(why);
  if (n > 100) n = 100;
  std::memcpy(what, "Layout error: ", 14);
  std::memcpy(what + 14, why, n);
  io_fail(unit, std::string_view(what, 14 + n), statement);
}

void put_literal(auto& s, std::string_view text, const Item& it) {
  const char* p = text.data() + it.lit;
  if (!it.doubled) return s.put(p, it.lit_len);
  // A doubled quotation mark inside stands for one.
  for (std::uint32_t i = 0; i < it.lit_len; ++i) {
    s.put(p + i, 1);
    if (p[i] == it.quote) ++i;
  }
}

// Writes one value by its edit item; false when item and value disagree.
template <class Sink>
bool put_value(Sink& s, const Item& it, const Out& v, int scale) {
  if (it.op == Op::A) {
    if (v.kind != Out::Kind::Text) return false;
    std::size_t len = v.s.size();
    if (!it.has_w) {
      s.put(v.s.data(), len);
    } else {
      std::size_t w = static_cast<std::size_t>(it.w);
      if (w >= len) {
        s.fill(' ', w - len);
        s.put(v.s.data(), len);
      } else {
        s.put(v.s.data(), w);
      }
    }
    return true;
  }
  if (it.op == Op::I) {
    if (v.kind != Out::Kind::Int2 && v.kind != Out::Kind::Int4) return false;
    char* out = s.reserve(it.w);
    fields::put_i(out, it.w, it.d, v.i);
    s.commit(it.w);
    return true;
  }
  fields::Decimal x;
  if (v.kind == Out::Kind::Real4) {
    x = fields::expand(v.f);
  } else if (v.kind == Out::Kind::Real8) {
    x = fields::expand(v.d);
  } else {
    return false;
  }
  char* out = s.reserve(it.w);
  if (it.op == Op::F) {
    fields::put_f(out, it.w, it.d, x);
  } else if (it.op == Op::E) {
    fields::put_e(out, it.w, it.d, it.e, it.has_w, scale, x);
  } else {
    fields::put_g(out, it.w, it.d, it.e, it.has_w, scale, x);
  }
  s.commit(it.w);
  return true;
}

// The walk through a parsed layout that writing and reading share: groups
// repeated by their counts, and the return to the last outer group when
// values remain after the layout's end.
struct Walk {
  explicit Walk(const Layout& layout) : L(layout) {}
  const Layout& L;
  struct Frame {
    int open;
    int left;
  } stack[layout::MAX_DEPTH];
  int depth = 0;
  int ip = 0;
  bool restarted = false;
  int taken = 0;  // values taken since the layout last started again

  // A group's open or close moves the walk itself; true when IT was one.
  bool group(const Item& it) {
    if (it.op == Op::Open) {
      stack[depth++] = {ip, it.w};
      ++ip;
      return true;
    }
    if (it.op == Op::Close) {
      if (--stack[depth - 1].left > 0) {
        ip = stack[depth - 1].open + 1;
      } else {
        --depth;
        ++ip;
      }
      return true;
    }
    return false;
  }
  // At the layout's end with values remaining: start again from the last
  // group, unless no item would ever take them.
  void again(int unit, const char* statement) {
    if (!L.has_data || (restarted && taken == 0)) layout_fail(unit, "no item takes the values", statement);
    depth = 0;
    ip = L.restart;
    restarted = true;
    taken = 0;
  }
};

template <class Sink>
void run_write(Sink& s, int unit, std::string_view text, std::initializer_list<Out> values) {
  static constexpr const char* statement = "formatted WRITE";
  Layout L;
  const char* why = nullptr;
  if (!layout::parse(text, L, why)) layout_fail(unit, why, statement);

  const Out* v = values.begin();
  const Out* end = values.end();
  Walk walk(L);
  int scale = 0;          // 0P at the start of every statement
  std::size_t pending = 0;// columns passed by X, blank once something follows
  bool dollar = false;    // the last item acted on was "$"
  for (;;) {
    if (walk.ip == L.n) {
      if (v == end) break;
      // Values remain: a new line, and the layout again from its last group.
      walk.again(unit, statement);
      s.line_end();
      pending = 0;
      dollar = false;
      continue;
    }
    const Item& it = L.items[static_cast<std::size_t>(walk.ip)];
    if (walk.group(it)) continue;
    switch (it.op) {
      case Op::X:
        pending += static_cast<std::size_t>(it.w);
        dollar = false;
        break;
      case Op::Slash:
        s.line_end();
        pending = 0;
        dollar = false;
        break;
      case Op::Dollar:
        dollar = true;
        break;
      case Op::P:
        scale = it.w;
        dollar = false;
        break;
      case Op::BN:
        break;
      case Op::Lit:
        if (pending) {
          s.fill(' ', pending);
          pending = 0;
        }
        put_literal(s, text, it);
        dollar = false;
        break;
      default:  // a data item
        if (v == end) goto done;
        if (pending) {
          s.fill(' ', pending);
          pending = 0;
        }
        if (!put_value(s, it, *v, scale)) layout_fail(unit, "item does not suit the value", statement);
        ++v;
        ++walk.taken;
        dollar = false;
        break;
    }
    ++walk.ip;
  }
done:
  if (!dollar && !s.text_variable()) s.line_end();
}

// Reads one value of its field; false when item and value disagree, IOS
// set to the status of a field that cannot be read.
bool get_value(const unitio::Line& line, std::size_t& col, const Item& it, const In& v, int& ios) {
  ios = 0;
  std::size_t w;
  if (it.op == Op::A) {
    if (v.kind != In::Kind::Text) return false;
    w = it.has_w ? static_cast<std::size_t>(it.w) : v.len;
  } else {
    bool is_int = v.kind == In::Kind::Int2 || v.kind == In::Kind::Int4;
    if ((it.op == Op::I) != is_int || v.kind == In::Kind::Text) return false;
    w = static_cast<std::size_t>(it.w);
  }
  if (line.cut && col + w > line.n) {
    ios = unitio::IOS_LINE_TOO_LONG;
    return true;
  }
  // The field's characters; columns past the line end are blanks.
  std::size_t have = col < line.n ? line.n - col : 0;
  if (have > w) have = w;
  const char* f = line.p + (col < line.n ? col : 0);
  if (it.op == Op::A) {
    char* dst = static_cast<char*>(v.p);
    if (w >= v.len) {
      // The rightmost LEN characters of the field.
      std::size_t skip = w - v.len;
      for (std::size_t i = 0; i < v.len; ++i) {
        std::size_t k = skip + i;
        dst[i] = k < have ? f[k] : ' ';
      }
    } else {
      for (std::size_t i = 0; i < v.len; ++i) dst[i] = (i < w && i < have) ? f[i] : ' ';
    }
    col += w;
    return true;
  }
  // A comma inside the field ends it early and is consumed.
  std::size_t m = have;
  std::size_t used = w;
  if (const void* c = std::memchr(f, ',', have)) {
    m = static_cast<std::size_t>(static_cast<const char*>(c) - f);
    used = m + 1;
  }
  col += used;
  ios = fields::read_number(v, f, m, it.d);
  return true;
}

int run_read(unitio::LineSource& src, int unit, std::string_view text, std::initializer_list<In> values) {
  static constexpr const char* statement = "formatted READ";
  Layout L;
  const char* why = nullptr;
  if (!layout::parse(text, L, why)) layout_fail(unit, why, statement);

  unitio::Line line;
  if (int ios = src.next(line)) return ios;
  std::size_t col = 0;
  const In* v = values.begin();
  const In* end = values.end();
  Walk walk(L);
  for (;;) {
    if (walk.ip == L.n) {
      if (v == end) break;
      walk.again(unit, statement);
      if (int ios = src.next(line)) return ios;
      col = 0;
      continue;
    }
    const Item& it = L.items[static_cast<std::size_t>(walk.ip)];
    if (walk.group(it)) continue;
    switch (it.op) {
      case Op::X:
        col += static_cast<std::size_t>(it.w);
        break;
      case Op::Slash:
        if (int ios = src.next(line)) return ios;
        col = 0;
        break;
      case Op::Lit:
        col += it.lit_len;  // a literal passes over its own width
        break;
      case Op::Dollar:
      case Op::P:
      case Op::BN:
        break;
      default: {
        if (v == end) return 0;
        int ios = 0;
        if (!get_value(line, col, it, *v, ios)) layout_fail(unit, "item does not suit the value", statement);
        if (ios != 0) return ios;
        ++v;
        ++walk.taken;
        break;
      }
    }
    ++walk.ip;
  }
  return 0;
}

}  // namespace

int write_fmt_status(int unit, std::string_view layout_text, std::initializer_list<Out> items) {
  int ios = 0;
  unitio::Unit* u = unitio::out_unit(unit, ios);
  if (u == nullptr) return ios;
  UnitSink s(u);
  run_write(s, unit, layout_text, items);
  if (s.ios == 0) s.ios = unitio::end_statement(*u);
  return s.ios;
}

void write_fmt(int unit, std::string_view layout_text, std::initializer_list<Out> items) {
  if (int ios = write_fmt_status(unit, layout_text, items)) unitio::fail_status(unit, ios, "formatted WRITE");
}

void write_fmt(std::span<char> text, std::string_view layout_text, std::initializer_list<Out> items) {
  TextSink s(text.data(), text.size());
  run_write(s, TEXT_VARIABLE, layout_text, items);
  if (s.over) io_fail(TEXT_VARIABLE, "Write past the end of a text variable", "formatted WRITE");
  std::memset(text.data() + s.len, ' ', text.size() - s.len);
}

int read_fmt_status(int unit, std::string_view layout_text, std::initializer_list<In> items) {
  unitio::LineSource src{unit, {}, false};
  return run_read(src, unit, layout_text, items);
}

void read_fmt(int unit, std::string_view layout_text, std::initializer_list<In> items) {
  if (int ios = read_fmt_status(unit, layout_text, items)) unitio::fail_status(unit, ios, "formatted READ");
}

int read_fmt(std::string_view text, std::string_view layout_text, std::initializer_list<In> items) {
  unitio::LineSource src{TEXT_VARIABLE, text, true};
  return run_read(src, TEXT_VARIABLE, layout_text, items);
}

}  // namespace scanlib
