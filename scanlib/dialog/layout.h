// layout.h - the parsed form of a layout ("1X,0P,F9.3,",",1P,E11.4"), and
// the walk through it that writing, reading and the compile-time check share.
//
// Everything here is constexpr: a layout written in the code is parsed and
// checked against the types of its values while the code is compiled (see
// textio.h), and the table that results is what the statement walks at run
// time. The same parser serves the few layouts that are composed at run time.
//
// Blanks outside literals are ignored, letters may be of either case and the
// commas between items may be left out where the items stay distinct
// ("1PE11.4", "A/"). A layout enclosed as a whole in one pair of parentheses
// without a count is the same layout without them; with a count, even 1
// ("1(I2,2(I3))"), the pair is a group like any other, and the layout starts
// again there when values remain. A repeated edit item ("3I5") is kept as a
// group of its own, which is never the point where the layout starts again.
//
// The table is small and of fixed size (it travels with every statement), so
// a layout holds at most MAX_ITEMS items after parsing; the parentheses
// around a whole layout, being no group, take no place in it.
//
// This header belongs to the text runtime; textio.h includes it for its
// statement templates, and nothing else uses it directly.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace scanlib::layout {

enum class Op : std::uint8_t { X, A, I, F, E, G, P, Slash, Dollar, BN, Lit, Open, Close };

// What a data item takes: the kind of a statement's value as the compiler
// sees its type.
enum class Kind : std::uint8_t { Text, Int, Real };

// Four bytes an item: the operation, four flags and 24 bits of numbers,
// packed so that a layout's whole table stays small enough to travel with
// every statement. What the numbers hold depends on the item:
//   A         the width (when HAS_W)
//   I         the width and the minimum digits
//   F, E, G   the width and the digits; E and G: the exponent digits
//   X         the columns;     Slash  how many lines end;     P  the factor
//   Lit       the offset of its text in the layout and its length
//   Open      the repeat count
class Item {
 public:
  static constexpr std::uint8_t HAS_W = 1;        // A: a width; E, G: an exponent width
  static constexpr std::uint8_t DOUBLED = 2;      // Lit: holds a doubled quotation mark
  static constexpr std::uint8_t REPEAT_ONLY = 4;  // Open: made from "rI5", not written as a group
  static constexpr std::uint8_t APOSTROPHE = 8;   // Lit: quoted with ' rather than "

  constexpr Item() = default;
  static constexpr Item make(Op op, std::uint8_t flags, std::uint32_t payload) {
    Item it;
    it.bits_ = static_cast<std::uint32_t>(op) | (std::uint32_t{flags} << 4) | (payload << 8);
    return it;
  }
  // A numeric field: W 1..1024, D 0..1023, E 1..9.
  static constexpr Item field(Op op, std::uint8_t flags, int w, int d, int e) {
    return make(op, flags,
                static_cast<std::uint32_t>(w - 1) | (static_cast<std::uint32_t>(d) << 10) |
                    (static_cast<std::uint32_t>(e) << 20));
  }

  constexpr Op op() const { return static_cast<Op>(bits_ & 0xF); }
  constexpr bool has(std::uint8_t f) const { return ((bits_ >> 4) & f) != 0; }
  constexpr std::int32_t count() const { return static_cast<std::int32_t>(bits_ >> 8); }
  constexpr std::int32_t factor() const { return static_cast<std::int32_t>(bits_) >> 8; }
  constexpr int w() const { return static_cast<int>((bits_ >> 8) & 0x3FF) + 1; }
  constexpr int d() const { return static_cast<int>((bits_ >> 18) & 0x3FF); }
  constexpr int e() const { return static_cast<int>(bits_ >> 28); }
  constexpr std::size_t lit_offset() const { return (bits_ >> 8) & 0xFFF; }
  constexpr std::size_t lit_length() const { return bits_ >> 20; }
  constexpr char quote() const { return has(APOSTROPHE) ? '\'' : '"'; }

 private:
  std::uint32_t bits_ = 0;
};

inline constexpr int MAX_ITEMS = 24;
inline constexpr int MAX_FIELD = 1024;   // widest numeric field
inline constexpr int MAX_DIGITS = 1023;  // most digits of a numeric field
inline constexpr int MAX_DEPTH = 16;     // nesting of groups
inline constexpr std::int32_t MAX_COUNT = 1000000;
inline constexpr std::size_t MAX_LAYOUT = 4095;  // longest layout text

struct Table {
  std::array<Item, MAX_ITEMS> items{};
  const char* text = nullptr;   // the layout's characters, for its literals
  std::uint8_t n = 0;
  std::uint8_t restart = 0;     // where the layout starts again when values remain
  bool has_data = false;        // holds an A, I, F, E or G item
  const char* fault = nullptr;  // a layout composed at run time that failed its check
};

constexpr bool is_data(Op op) {
  return op == Op::A || op == Op::I || op == Op::F || op == Op::E || op == Op::G;
}

namespace detail {

struct Parser {
  std::string_view s;
  Table& L;
  std::size_t i = 0;

  constexpr void blanks() {
    while (i < s.size() && (s[i] == ' ' || s[i] == '\t')) ++i;
  }
  constexpr bool digit() const { return i < s.size() && s[i] >= '0' && s[i] <= '9'; }
  // An unsigned number; false when there is no digit or it is too large.
  constexpr bool number(std::int32_t& v, std::int32_t limit) {
    if (!digit()) return false;
    std::int64_t r = 0;
    while (digit()) {
      r = r * 10 + (s[i] - '0');
      if (r > limit) return false;
      ++i;
    }
    v = static_cast<std::int32_t>(r);
    return true;
  }
  constexpr char upper() const {
    char c = s[i];
    return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
  }
  constexpr bool room(int k) const { return L.n + k <= MAX_ITEMS; }
  constexpr void add(Item it) { L.items[L.n++] = it; }

  // A "(" without a count at the very start may enclose the whole layout,
  // and is then no group: it is not stored while it is open (OUTER), nor
  // when it has closed (CLOSED) unless an item follows, which makes it a
  // group after all.
  bool outer = false;
  bool closed = false;

  // Something follows the first pair: it is a group of count 1 after all.
  constexpr const char* outer_is_a_group() {
    closed = false;
    if (!room(2)) return "layout has too many items";
    for (int k = L.n; k > 0; --k) L.items[k] = L.items[k - 1];
    L.items[0] = Item::make(Op::Open, 0, 1);
    ++L.n;
    add(Item::make(Op::Close, 0, 0));
    return nullptr;
  }

  // Parses the whole layout; nullptr, or what is wrong with it.
  constexpr const char* run() {
    if (s.size() > MAX_LAYOUT) return "layout too long";
    int depth = 0;
    for (;;) {
      blanks();
      if (i >= s.size()) break;
      if (s[i] == ',') {
        ++i;
        continue;
      }
      if (closed) {
        if (const char* why = outer_is_a_group()) return why;
      }
      // A repeat count, a column count or a scale factor in front.
      bool has_r = false, neg = false;
      std::int32_t r = 1;
      if (s[i] == '+' || s[i] == '-') {
        neg = s[i] == '-';
        ++i;
        if (!number(r, MAX_COUNT)) return "sign without a number";
        has_r = true;
      } else if (digit()) {
        if (!number(r, MAX_COUNT)) return "count too large";
        has_r = true;
      }
      blanks();
      if (i >= s.size()) return "count without an item";
      const char c = upper();
      if (c == 'P') {
        if (!has_r) return "P without a scale factor";
        ++i;
        if (!room(1)) return "layout has too many items";
        add(Item::make(Op::P, 0, static_cast<std::uint32_t>(neg ? -r : r) & 0xFFFFFFu));
        continue;
      }
      if (neg || (has_r && r == 0)) return "count must be positive";
      switch (c) {
        case 'X':
        case '/':
          ++i;
          if (!room(1)) return "layout has too many items";
          add(Item::make(c == 'X' ? Op::X : Op::Slash, 0, static_cast<std::uint32_t>(r)));
          break;
        case '$':
          if (has_r) return "count before $";
          ++i;
          if (!room(1)) return "layout has too many items";
          add(Item::make(Op::Dollar, 0, 0));
          break;
        case '(':
          ++i;
          if (depth == MAX_DEPTH) return "groups nested too deep";
          ++depth;
          if (L.n == 0 && depth == 1 && !has_r) {
            outer = true;
            break;
          }
          if (!room(1)) return "layout has too many items";
          add(Item::make(Op::Open, 0, static_cast<std::uint32_t>(r)));
          break;
        case ')':
          if (has_r) return "count before )";
          ++i;
          if (depth == 0) return "unmatched )";
          --depth;
          if (outer && depth == 0) {
            outer = false;
            closed = true;
            break;
          }
          if (!room(1)) return "layout has too many items";
          add(Item::make(Op::Close, 0, 0));
          break;
        case '"':
        case '\'': {
          if (has_r) return "count before a literal";
          const char q = s[i++];
          const std::size_t start = i;
          bool doubled = false;
          for (;;) {
            if (i >= s.size()) return "literal without its closing mark";
            if (s[i] == q) {
              if (i + 1 < s.size() && s[i + 1] == q) {
                doubled = true;
                i += 2;
                continue;
              }
              break;
            }
            ++i;
          }
          if (!room(1)) return "layout has too many items";
          std::uint8_t flags = 0;
          if (q == '\'') flags |= Item::APOSTROPHE;
          if (doubled) flags |= Item::DOUBLED;
          add(Item::make(Op::Lit, flags,
                         static_cast<std::uint32_t>(start) | (static_cast<std::uint32_t>(i - start) << 12)));
          ++i;
          break;
        }
        case 'B':
          if (has_r) return "count before BN";
          ++i;
          blanks();
          if (i >= s.size() || upper() != 'N') return "unknown item B";
          ++i;
          if (!room(1)) return "layout has too many items";
          add(Item::make(Op::BN, 0, 0));
          break;
        case 'A':
        case 'I':
        case 'F':
        case 'E':
        case 'G': {
          ++i;
          const Op op = c == 'A' ? Op::A : c == 'I' ? Op::I : c == 'F' ? Op::F : c == 'E' ? Op::E : Op::G;
          Item it;
          if (c == 'A') {
            std::int32_t w = 0;
            std::uint8_t flags = 0;
            if (digit()) {
              if (!number(w, MAX_COUNT) || w == 0) return "bad width of A";
              flags = Item::HAS_W;
            }
            it = Item::make(Op::A, flags, static_cast<std::uint32_t>(w));
          } else {
            std::int32_t w = 0, d = 0, e = 2;
            std::uint8_t flags = 0;
            if (!number(w, MAX_FIELD) || w == 0) return "numeric item without a valid width";
            if (c == 'I') {
              d = 1;
              if (i < s.size() && s[i] == '.') {
                ++i;
                if (!number(d, MAX_DIGITS)) return "bad minimum digits";
              }
            } else {
              if (i >= s.size() || s[i] != '.') return "real item without its digits";
              ++i;
              if (!number(d, MAX_DIGITS)) return "bad digits";
              if ((c == 'E' || c == 'G') && i + 1 < s.size() && (s[i] == 'E' || s[i] == 'e') &&
                  s[i + 1] >= '0' && s[i + 1] <= '9') {
                ++i;
                if (!number(e, 9) || e == 0) return "bad exponent digits";
                flags = Item::HAS_W;
              }
            }
            it = Item::field(op, flags, w, d, e);
          }
          L.has_data = true;
          if (r == 1) {
            if (!room(1)) return "layout has too many items";
            add(it);
          } else {
            if (!room(3)) return "layout has too many items";
            add(Item::make(Op::Open, Item::REPEAT_ONLY, static_cast<std::uint32_t>(r)));
            add(it);
            add(Item::make(Op::Close, 0, 0));
          }
          break;
        }
        default:
          return "unknown item";
      }
    }
    if (depth != 0) return "unmatched (";
    L.restart = 0;
    int level = 0;
    for (int k = 0; k < L.n; ++k) {
      const Item& it = L.items[k];
      if (it.op() == Op::Open) {
        if (level == 0 && !it.has(Item::REPEAT_ONLY)) L.restart = static_cast<std::uint8_t>(k);
        ++level;
      } else if (it.op() == Op::Close) {
        --level;
      }
    }
    return nullptr;
  }
};

}  // namespace detail

// Parses TEXT into OUT; nullptr, or what is wrong with the layout.
constexpr const char* parse(std::string_view text, Table& out) {
  out = Table{};
  out.text = text.data();
  detail::Parser p{text, out};
  return p.run();
}

// The walk through a parsed layout: groups repeated by their counts, and the
// start again at the last outer group when values remain after the end.
struct Walk {
  // The frames are written before they are read: left uninitialised, so a
  // statement does not clear them.
  constexpr explicit Walk(const Table* table) : L(table) {}

  const Table* L;
  struct Frame {
    int open;
    std::int32_t left;
  };
  Frame stack[MAX_DEPTH];
  int depth = 0;
  int ip = 0;
  bool restarted = false;
  int taken = 0;  // values taken since the layout last started again

  // The next item to act on, the groups' own items passed; nullptr at the
  // end of the layout. The caller moves on with ++ip after acting on it.
  constexpr const Item* next() {
    for (;;) {
      if (ip == L->n) return nullptr;
      const Item& it = L->items[static_cast<std::size_t>(ip)];
      if (it.op() == Op::Open) {
        stack[depth++] = {ip, it.count()};
        ++ip;
      } else if (it.op() == Op::Close) {
        if (--stack[depth - 1].left > 0) {
          ip = stack[depth - 1].open + 1;
        } else {
          --depth;
          ++ip;
        }
      } else {
        return &it;
      }
    }
  }
  // At the layout's end with values remaining: start again from the last
  // group; false when no item would ever take them.
  constexpr bool again() {
    if (!L->has_data || (restarted && taken == 0)) return false;
    depth = 0;
    ip = L->restart;
    restarted = true;
    taken = 0;
    return true;
  }
};

constexpr bool suits(Op op, Kind k) {
  switch (op) {
    case Op::A: return k == Kind::Text;
    case Op::I: return k == Kind::Int;
    default: return k == Kind::Real;
  }
}

// Why a layout cannot take a statement's values.
enum class Misfit : std::uint8_t { None, NotText, NotInteger, NotReal, NoItem };

// Takes N values of the given kinds through the layout as a statement would.
constexpr Misfit check(const Table& L, const Kind* kinds, std::size_t n) {
  Walk w(&L);
  for (std::size_t k = 0; k < n; ++k) {
    for (;;) {
      const Item* it = w.next();
      if (it == nullptr) {
        if (!w.again()) return Misfit::NoItem;
        continue;
      }
      ++w.ip;
      if (!is_data(it->op())) continue;
      if (!suits(it->op(), kinds[k])) {
        return it->op() == Op::A ? Misfit::NotText : it->op() == Op::I ? Misfit::NotInteger : Misfit::NotReal;
      }
      ++w.taken;
      break;
    }
  }
  return Misfit::None;
}

constexpr const char* misfit_text(Misfit m) {
  switch (m) {
    case Misfit::NotText: return "an A item takes a value that is not a text";
    case Misfit::NotInteger: return "an I item takes a value that is not an integer";
    case Misfit::NotReal: return "an F, E or G item takes a value that is not a real";
    case Misfit::NoItem: return "no item of the layout takes the values";
    default: return nullptr;
  }
}

}  // namespace scanlib::layout
