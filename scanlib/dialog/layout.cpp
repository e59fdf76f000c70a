// layout.cpp - parsing of the layout notation into a table of edit items.

#include "scanlib/dialog/layout.h"

namespace scanlib::layout {
namespace {

constexpr std::int32_t MAX_COUNT = 1000000;

struct Parser {
  std::string_view s;
  std::size_t i = 0;
  Layout& L;
  const char*& why;

  bool fail(const char* w) {
    why = w;
    return false;
  }
  void blanks() {
    while (i < s.size() && (s[i] == ' ' || s[i] == '\t')) ++i;
  }
  bool digit() const { return i < s.size() && s[i] >= '0' && s[i] <= '9'; }
  // An unsigned number; false when there is no digit or it is too large.
  bool number(std::int32_t& v, std::int32_t limit) {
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
  char upper() const {
    char c = s[i];
    return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
  }
  Item& add(Op op) {
    Item& it = L.items[static_cast<std::size_t>(L.n++)];
    it.op = op;
    it.has_w = false;
    it.doubled = false;
    it.repeat_only = false;
    it.quote = '"';
    it.w = 0;
    it.d = 0;
    it.e = 2;
    it.other = 0;
    it.lit = 0;
    it.lit_len = 0;
    return it;
  }
  bool room(int k) { return L.n + k <= MAX_ITEMS || fail("layout has too many items"); }

  bool run() {
    int stack[MAX_DEPTH];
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
        if (!number(r, MAX_COUNT)) return fail("sign without a number");
        has_r = true;
      } else if (digit()) {
        if (!number(r, MAX_COUNT)) return fail("count too large");
        has_r = true;
      }
      blanks();
      if (i >= s.size()) return fail("count without an item");
      char c = upper();
      if (c == 'P') {
        if (!has_r) return fail("P without a scale factor");
        ++i;
        if (!room(1)) return false;
        add(Op::P).w = neg ? -r : r;
        continue;
      }
      if (neg || (has_r && r == 0)) return fail("count must be positive");
      switch (c) {
        case 'X': {
          ++i;
          if (!room(1)) return false;
          add(Op::X).w = r;
          break;
        }
        case '/': {
          ++i;
          if (!room(r)) return false;
          for (std::int32_t k = 0; k < r; ++k) add(Op::Slash);
          break;
        }
        case '$': {
          if (has_r) return fail("count before $");
          ++i;
          if (!room(1)) return false;
          add(Op::Dollar);
          break;
        }
        case '(': {
          ++i;
          if (depth == MAX_DEPTH) return fail("groups nested too deep");
          if (!room(1)) return false;
          stack[depth++] = L.n;
          add(Op::Open).w = r;
          break;
        }
        case ')': {
          if (has_r) return fail("count before )");
          ++i;
          if (depth == 0) return fail("unmatched )");
          if (!room(1)) return false;
          int open = stack[--depth];
          Item& close = add(Op::Close);
          close.other = open;
          L.items[static_cast<std::size_t>(open)].other = L.n - 1;
          break;
        }
        case '"':
        case '\'': {
          if (has_r) return fail("count before a literal");
          char q = s[i++];
          std::size_t start = i;
          bool doubled = false;
          for (;;) {
            if (i >= s.size()) return fail("literal without its closing mark");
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
          if (!room(1)) return false;
          Item& it = add(Op::Lit);
          it.quote = q;
          it.doubled = doubled;
          it.lit = static_cast<std::uint32_t>(start);
          it.lit_len = static_cast<std::uint32_t>(i - start);
          ++i;
          break;
        }
        case 'B': {
          if (has_r) return fail("count before BN");
          ++i;
          blanks();
          if (i >= s.size() || upper() != 'N') return fail("unknown item B");
          ++i;
          if (!room(1)) return false;
          add(Op::BN);
          break;
        }
        case 'A':
        case 'I':
        case 'F':
        case 'E':
        case 'G': {
          ++i;
          Item it{};
          it.op = c == 'A' ? Op::A : c == 'I' ? Op::I : c == 'F' ? Op::F : c == 'E' ? Op::E : Op::G;
          it.e = 2;
          it.quote = '"';
          if (c == 'A') {
            if (digit()) {
              if (!number(it.w, MAX_COUNT) || it.w == 0) return fail("bad width of A");
              it.has_w = true;
            }
          } else {
            if (!number(it.w, MAX_FIELD) || it.w == 0) return fail("numeric item without a valid width");
            if (c == 'I') {
              it.d = 1;
              if (i < s.size() && s[i] == '.') {
                ++i;
                if (!number(it.d, MAX_FIELD)) return fail("bad minimum digits");
              }
            } else {
              if (i >= s.size() || s[i] != '.') return fail("real item without its digits");
              ++i;
              if (!number(it.d, MAX_FIELD)) return fail("bad digits");
              if ((c == 'E' || c == 'G') && i + 1 < s.size() && (s[i] == 'E' || s[i] == 'e') &&
                  s[i + 1] >= '0' && s[i + 1] <= '9') {
                ++i;
                if (!number(it.e, 9) || it.e == 0) return fail("bad exponent digits");
                it.has_w = true;
              }
            }
          }
          L.has_data = true;
          if (r == 1) {
            if (!room(1)) return false;
            L.items[static_cast<std::size_t>(L.n++)] = it;
          } else {
            if (!room(3)) return false;
            int open = L.n;
            Item& o = add(Op::Open);
            o.w = r;
            o.repeat_only = true;
            o.other = open + 2;
            L.items[static_cast<std::size_t>(L.n++)] = it;
            add(Op::Close).other = open;
          }
          break;
        }
        default:
          return fail("unknown item");
      }
    }
    if (depth != 0) return fail("unmatched (");
    // One pair of parentheses around the whole layout is no group.
    if (L.n >= 2 && L.items[0].op == Op::Open && L.items[0].w == 1 && L.items[0].other == L.n - 1) {
      for (int k = 1; k < L.n - 1; ++k) {
        Item it = L.items[static_cast<std::size_t>(k)];
        if (it.op == Op::Open || it.op == Op::Close) it.other -= 1;
        L.items[static_cast<std::size_t>(k - 1)] = it;
      }
      L.n -= 2;
    }
    L.restart = 0;
    int level = 0;
    for (int k = 0; k < L.n; ++k) {
      const Item& it = L.items[static_cast<std::size_t>(k)];
      if (it.op == Op::Open) {
        if (level == 0 && !it.repeat_only) L.restart = k;
        ++level;
      } else if (it.op == Op::Close) {
        --level;
      }
    }
    return true;
  }
};

}  // namespace

bool parse(std::string_view text, Layout& out, const char*& why) {
  out.n = 0;
  out.restart = 0;
  out.has_data = false;
  Parser p{text, 0, out, why};
  return p.run();
}

}  // namespace scanlib::layout
