// layout.h - the parsed form of a layout ("1X,0P,F9.3,",",1P,E11.4").
//
// A layout is parsed into a short fixed table of edit items on the caller's
// stack, so a statement never allocates. Blanks outside literals are
// ignored, letters may be of either case and the commas between items may be
// left out where the items stay distinct ("1PE11.4", "A/"). A layout
// enclosed as a whole in one pair of parentheses is the same layout without
// them. A repeated edit item ("3I5") is kept as a group of its own, which is
// never the point where the layout starts again when values remain.
//
// This header is internal to the text runtime.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace scanlib::layout {

enum class Op : std::uint8_t { X, A, I, F, E, G, P, Slash, Dollar, BN, Lit, Open, Close };

// Trivial on purpose: a layout's table is filled item by item, never
// cleared as a whole, which keeps the parse of a short layout cheap.
struct Item {
  Op op;
  bool has_w;        // A: a width was given; E, G: an exponent width was given
  bool doubled;      // Lit: holds a doubled quotation mark
  bool repeat_only;  // Open: made from "rI5", not written as a group
  char quote;        // Lit: its quotation mark
  std::int32_t w;    // width; X: columns; P: scale factor; Open: repeat count
  std::int32_t d;    // digits (I: minimum digits m)
  std::int32_t e;    // exponent digits
  std::int32_t other;// Open: index of its Close; Close: index of its Open
  std::uint32_t lit; // Lit: offset of its text in the layout string
  std::uint32_t lit_len;
};

inline constexpr int MAX_ITEMS = 160;
inline constexpr int MAX_FIELD = 1024;   // widest numeric field
inline constexpr int MAX_DEPTH = 16;     // nesting of groups

struct Layout {
  std::array<Item, MAX_ITEMS> items;  // left uninitialised beyond n
  int n;
  int restart;    // where the layout starts again when values remain
  bool has_data;  // holds an A, I, F, E or G item
};

// Parses TEXT; false with WHY set when the layout is malformed.
bool parse(std::string_view text, Layout& out, const char*& why);

inline bool is_data(Op op) {
  return op == Op::A || op == Op::I || op == Op::F || op == Op::E || op == Op::G;
}

}  // namespace scanlib::layout
