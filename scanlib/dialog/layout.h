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
// is the same layout without them. A repeated edit item ("3I5") is kept as a
// group of its own, which is never the point where the layout starts again
// when values remain.
//
// The table is small and of fixed size (it travels with every statement), so
// a layout holds at most MAX_ITEMS items after parsing.
//
// This header is internal to the text runtime.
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

// Eight bytes an item. The meaning of W and D depends on the item:
//   A         W the width (when HAS_W)
//   I         W the width, D the minimum digits
//   F, E, G   W the width, D the digits; E and G: exponent digits in the flags
//   X         W the columns;     Slash  W how many lines end;     P  W the factor
//   Lit       W the offset of its text in the layout, D its length
//   Open      W the repeat count, D the index of its Close
//   Close     D the index of its Open
struct Item {
  Op op = Op::X;
  std::uint8_t flags = 0;
  std::uint16_t d = 0;
  std::int32_t w = 0;

  static constexpr std::uint8_t HAS_W = 1;        // A: a width; E, G: an exponent width
  static constexpr std::uint8_t DOUBLED = 2;      // Lit: holds a doubled quotation mark
  static constexpr std::uint8_t REPEAT_ONLY = 4;  // Open: made from "rI5", not written as a group
  static constexpr std::uint8_t APOSTROPHE = 8;   // Lit: quoted with ' rather than "

  constexpr bool has(std::uint8_t f) const { return (flags & f) != 0; }
  constexpr int e() const { return flags >> 4; }  // exponent digits (2 unless given)
  constexpr char quote() const { return has(APOSTROPHE) ? '\'' : '"'; }
};

inline constexpr int MAX_ITEMS = 24;
inline constexpr int MAX_FIELD = 1024;   // widest numeric field
inline constexpr int MAX_DEPTH = 16;     // nesting of groups
inline constexpr std::int32_t MAX_COUNT = 1000000;
inline constexpr std::size_t MAX_TEXT = 65535;  // longest literal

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
  constexpr Item& add(Op op) {
    Item& it = L.items[L.n++];
    it = Item{};
    it.op = op;
    it.flags = 2 << 4;
    return it;
  }

  // Parses the whole layout; nullptr, or what is wrong with it.
  constexpr const char* run() {
    std::uint8_t stack[MAX_DEPTH] = {};
    int depth = 0;
    for (;;) {
      blanks();
      if (i >= s.size()) break;
      if (s[i] == ',') {
        ++i;
        continue;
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
        add(Op::P).w = neg ? -r : r;
        continue;
      }
      if (neg || (has_r && r == 0)) return "count must be positive";
      switch (c) {
        case 'X':
          ++i;
          if (!room(1)) return "layout has too many items";
          add(Op::X).w = r;
          break;
        case '/':
          ++i;
          if (!room(1)) return "layout has too many items";
          add(Op::Slash).w = r;
          break;
        case '$':
          if (has_r) return "count before $";
          ++i;
          if (!room(1)) return "layout has too many items";
          add(Op::Dollar);
          break;
        case '(':
          ++i;
          if (depth == MAX_DEPTH) return "groups nested too deep";
          if (!room(1)) return "layout has too many items";
          stack[depth++] = L.n;
          add(Op::Open).w = r;
          break;
        case ')': {
          if (has_r) return "count before )";
          ++i;
          if (depth == 0) return "unmatched )";
          if (!room(1)) return "layout has too many items";
          const std::uint8_t open = stack[--depth];
          add(Op::Close).d = open;
          L.items[open].d = static_cast<std::uint16_t>(L.n - 1);
          break;
        }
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
          if (i - start > MAX_TEXT) return "literal too long";
          if (!room(1)) return "layout has too many items";
          Item& it = add(Op::Lit);
          if (q == '\'') it.flags |= Item::APOSTROPHE;
          if (doubled) it.flags |= Item::DOUBLED;
          it.w = static_cast<std::int32_t>(start);
          it.d = static_cast<std::uint16_t>(i - start);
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
          add(Op::BN);
          break;
        case 'A':
        case 'I':
        case 'F':
        case 'E':
        case 'G': {
          ++i;
          Item it{};
          it.op = c == 'A' ? Op::A : c == 'I' ? Op::I : c == 'F' ? Op::F : c == 'E' ? Op::E : Op::G;
          int e = 2;
          std::int32_t d = 0;
          if (c == 'A') {
            if (digit()) {
              if (!number(it.w, MAX_COUNT) || it.w == 0) return "bad width of A";
              it.flags |= Item::HAS_W;
            }
          } else {
            if (!number(it.w, MAX_FIELD) || it.w == 0) return "numeric item without a valid width";
            if (c == 'I') {
              d = 1;
              if (i < s.size() && s[i] == '.') {
                ++i;
                if (!number(d, MAX_FIELD)) return "bad minimum digits";
              }
            } else {
              if (i >= s.size() || s[i] != '.') return "real item without its digits";
              ++i;
              if (!number(d, MAX_FIELD)) return "bad digits";
              if ((c == 'E' || c == 'G') && i + 1 < s.size() && (s[i] == 'E' || s[i] == 'e') &&
                  s[i + 1] >= '0' && s[i + 1] <= '9') {
                ++i;
                std::int32_t ee = 0;
                if (!number(ee, 9) || ee == 0) return "bad exponent digits";
                e = ee;
                it.flags |= Item::HAS_W;
              }
            }
          }
          it.d = static_cast<std::uint16_t>(d);
          it.flags = static_cast<std::uint8_t>((it.flags & 0x0F) | (e << 4));
          L.has_data = true;
          if (r == 1) {
            if (!room(1)) return "layout has too many items";
            L.items[L.n++] = it;
          } else {
            if (!room(3)) return "layout has too many items";
            const std::uint8_t open = L.n;
            Item& o = add(Op::Open);
            o.w = r;
            o.flags |= Item::REPEAT_ONLY;
            o.d = static_cast<std::uint16_t>(open + 2);
            L.items[L.n++] = it;
            add(Op::Close).d = open;
          }
          break;
        }
        default:
          return "unknown item";
      }
    }
    if (depth != 0) return "unmatched (";
    // One pair of parentheses around the whole layout is no group.
    if (L.n >= 2 && L.items[0].op == Op::Open && L.items[0].w == 1 && L.items[0].d == L.n - 1) {
      for (int k = 1; k < L.n - 1; ++k) {
        Item it = L.items[k];
        if (it.op == Op::Open || it.op == Op::Close) it.d = static_cast<std::uint16_t>(it.d - 1);
        L.items[k - 1] = it;
      }
      L.n = static_cast<std::uint8_t>(L.n - 2);
      L.items[L.n] = Item{};
      L.items[L.n + 1] = Item{};
    }
    L.restart = 0;
    int level = 0;
    for (int k = 0; k < L.n; ++k) {
      const Item& it = L.items[k];
      if (it.op == Op::Open) {
        if (level == 0 && !it.has(Item::REPEAT_ONLY)) L.restart = static_cast<std::uint8_t>(k);
        ++level;
      } else if (it.op == Op::Close) {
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
      if (it.op == Op::Open) {
        stack[depth++] = {ip, it.w};
        ++ip;
      } else if (it.op == Op::Close) {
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
      if (!is_data(it->op)) continue;
      if (!suits(it->op, kinds[k])) {
        return it->op == Op::A ? Misfit::NotText : it->op == Op::I ? Misfit::NotInteger : Misfit::NotReal;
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
