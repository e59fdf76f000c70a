// labels_test.cpp - unit texts, label composition, escape replacement and the
// finished labels of data values and sample axes.
#include <gtest/gtest.h>

#include <array>
#include <climits>
#include <cstdint>
#include <string>
#include <string_view>

#include "scanlib/scanfile/labels.h"

namespace scanlib {
namespace {

// A composed label written with "{" for ESC "J" and "}" for ESC "L", so that
// the tables stay readable.
std::string esc(std::string_view s) {
  // Each '{' becomes the two bytes ESC 'J' and each '}' becomes ESC 'L', and other characters pass
  // through unchanged. So "CM{-1}" (6 characters) comes out as 8 bytes, which is the N expected
  // for SSUNTX code 1.
  std::string r;
  for (char c : s) {
    if (c == '{') r += "\x1bJ";
    else if (c == '}') r += "\x1bL";
    else r += c;
  }
  return r;
}

// Cuts the array at the N the routine under test reported, so each comparison covers exactly the
// label it says it wrote.
template <std::size_t L>
std::string first(const std::array<char, L>& t, std::int32_t n) {
  return std::string(t.data(), static_cast<std::size_t>(n));
}

// The characters after N must be blanks.
template <std::size_t L>
bool blank_after(const std::array<char, L>& t, std::int32_t n) {
  // Checks positions N through L-1. The arrays are first filled with 'x' or another mark, so a
  // pass shows the routine blanked the tail itself. An N equal to L checks nothing and passes.
  for (std::size_t i = static_cast<std::size_t>(n); i < L; ++i)
    if (t[i] != ' ') return false;
  return true;
}

// Value-initialization leaves every other header word zero, so each row describes a header by
// these eight words alone, taken in the order QQDKND, QQDYUN, QQDYPW, QQDXUN, QQDRAT, QQCYUN,
// QQCYPW, QQCXUN.
SCNHDR header(std::int32_t kind, std::int32_t dyun, std::int32_t dypw, std::int32_t dxun,
              std::int32_t drat, std::int32_t cyun, std::int32_t cypw, std::int32_t cxun) {
  SCNHDR h{};
  hw(h, QQDKND) = kind;
  hw(h, QQDYUN) = dyun;
  hw(h, QQDYPW) = dypw;
  hw(h, QQDXUN) = dxun;
  hw(h, QQDRAT) = drat;
  hw(h, QQCYUN) = cyun;
  hw(h, QQCYPW) = cypw;
  hw(h, QQCXUN) = cxun;
  return h;
}

using UnitText = void (*)(std::int32_t, std::span<char>, std::int32_t&, std::int32_t&);

// Each row gives a routine, a code, the expected composed text with braces for escapes, its byte
// length and the atom flag. Lengths count each escape as two bytes, so "PHOTONS/CM{2}-SEC-SR"
// shows 20 characters but N is 22. Texts containing '/' or '-' report atom 0. Codes outside a
// routine's table, such as 4, -1, 7 or 10, give "*" with N 1 and atom 1.
TEST(UnitTexts, EveryCodeAndAnUnknownOne) {
  struct Row { const char* routine; UnitText f; std::int32_t code; const char* text; std::int32_t n, atom; };
  const Row rows[] = {
      {.routine = "YUNTXT", .f = YUNTXT, .code = 0, .text = "ARB", .n = 3, .atom = 1},
      {.routine = "YUNTXT", .f = YUNTXT, .code = 1, .text = "VOLTS", .n = 5, .atom = 1},
      {.routine = "YUNTXT", .f = YUNTXT, .code = 2, .text = "PHOTONS/CM{2}-SEC-SR", .n = 22, .atom = 0},
      {.routine = "YUNTXT", .f = YUNTXT, .code = 3, .text = "WATTS/CM{2}-SR", .n = 16, .atom = 0},
      {.routine = "YUNTXT", .f = YUNTXT, .code = 4, .text = "*", .n = 1, .atom = 1},
      {.routine = "YUNTXT", .f = YUNTXT, .code = -1, .text = "*", .n = 1, .atom = 1},
      {.routine = "XUNTXT", .f = XUNTXT, .code = 0, .text = "SMP", .n = 3, .atom = 1},
      {.routine = "XUNTXT", .f = XUNTXT, .code = 1, .text = "SCM", .n = 3, .atom = 1},
      {.routine = "XUNTXT", .f = XUNTXT, .code = 2, .text = "CM", .n = 2, .atom = 1},
      {.routine = "XUNTXT", .f = XUNTXT, .code = 3, .text = "SEC", .n = 3, .atom = 1},
      {.routine = "XUNTXT", .f = XUNTXT, .code = 7, .text = "*", .n = 1, .atom = 1},
      {.routine = "SSUNTX", .f = SSUNTX, .code = 0, .text = "SCM{-1}", .n = 9, .atom = 1},
      {.routine = "SSUNTX", .f = SSUNTX, .code = 1, .text = "CM{-1}", .n = 8, .atom = 1},
      {.routine = "SSUNTX", .f = SSUNTX, .code = 2, .text = "HZ", .n = 2, .atom = 1},
      {.routine = "SSUNTX", .f = SSUNTX, .code = 3, .text = "*", .n = 1, .atom = 1},
      {.routine = "ISUNTX", .f = ISUNTX, .code = 0, .text = "SCM", .n = 3, .atom = 1},
      {.routine = "ISUNTX", .f = ISUNTX, .code = 1, .text = "CM", .n = 2, .atom = 1},
      {.routine = "ISUNTX", .f = ISUNTX, .code = 2, .text = "SEC", .n = 3, .atom = 1},
      {.routine = "ISUNTX", .f = ISUNTX, .code = 3, .text = "*", .n = 1, .atom = 1},
      {.routine = "DIGTXT", .f = DIGTXT, .code = 0, .text = "0", .n = 1, .atom = 1},
      {.routine = "DIGTXT", .f = DIGTXT, .code = 9, .text = "9", .n = 1, .atom = 1},
      {.routine = "DIGTXT", .f = DIGTXT, .code = 10, .text = "*", .n = 1, .atom = 1},
      {.routine = "DIGTXT", .f = DIGTXT, .code = -1, .text = "*", .n = 1, .atom = 1},
  };
  for (const Row& r : rows) {
    std::array<char, 64> t;
    t.fill('x');
    // -5 lies outside every expected N and atom, so a routine that skips either output fails here.
    std::int32_t n = -5, atom = -5;
    r.f(r.code, t, n, atom);
    SCOPED_TRACE(std::string(r.routine) + " " + std::to_string(r.code));
    // The routines write raw escape bytes, so the brace form is expanded before comparing.
    EXPECT_EQ(first(t, n), esc(r.text));
    EXPECT_EQ(n, r.n);
    EXPECT_EQ(atom, r.atom);
    EXPECT_TRUE(blank_after(t, n));
  }
}

// DUNLBL returns the finished label, with each ESC 'J' replaced by SUP and each ESC 'L' by SUB.
// From the rows, the power word shows as word plus one: 0 is plain, 1 is squared, and 11 gives
// "^*" for 12. A negative shown power turns the whole label into "*", including INT_MAX, whose
// plus one wraps. With "^" and " " each exponent shrinks by two bytes, so the photon unit is 22
// bytes composed and 20 finished.
TEST(DataLabel, FinishedLabelsOfHeaders) {
  struct Row {
    const char* what;
    SCNHDR h;
    const char* sup; const char* sub;
    const char* text; std::int32_t n, atom;
  };
  // Kind 0 rows show the data unit alone, while kind 1 rows append '-' and the x unit. With the
  // ratio word 1 the calibrated unit becomes the divisor and equal factors cancel. With the ratio
  // word 0 the calibrated words are ignored even when set. Empty SUP and SUB strings drop the
  // escape pairs entirely, so N falls from 13 to 9.
  const Row rows[] = {
      {.what = "interferogram in volts", .h = header(0, 1, 0, 2, 0, 0, 0, 0), .sup = "^", .sub = " ",
       .text = "VOLTS", .n = 5, .atom = 1},
      {.what = "spectrum in volts per wavenumber", .h = header(1, 1, 0, 2, 0, 0, 0, 0), .sup = "^",
       .sub = " ", .text = "VOLTS-CM", .n = 8, .atom = 0},
      {.what = "squared volts", .h = header(1, 1, 1, 2, 0, 0, 0, 0), .sup = "^", .sub = " ",
       .text = "VOLTS^2 -CM", .n = 11, .atom = 0},
      {.what = "ratio of equal units", .h = header(1, 1, 0, 2, 1, 1, 0, 2), .sup = "^", .sub = " ",
       .text = "1", .n = 1, .atom = 1},
      {.what = "ratio of radiance to volts", .h = header(1, 3, 0, 2, 1, 1, 0, 2), .sup = "^", .sub = " ",
       .text = "(WATTS/CM^2 -SR)/VOLTS", .n = 22, .atom = 0},
      {.what = "photon interferogram", .h = header(0, 2, 0, 0, 0, 0, 0, 0), .sup = "^", .sub = " ",
       .text = "PHOTONS/CM^2 -SEC-SR", .n = 20, .atom = 0},
      {.what = "power 12 shows a star", .h = header(0, 1, 11, 0, 0, 0, 0, 0), .sup = "^", .sub = " ",
       .text = "VOLTS^* ", .n = 8, .atom = 1},
      {.what = "negative power", .h = header(0, 1, -2, 0, 0, 0, 0, 0), .sup = "^", .sub = " ", .text = "*",
       .n = 1, .atom = 1},
      {.what = "largest power word wraps to a negative power", .h = header(0, 1, INT_MAX, 0, 0, 0, 0, 0),
       .sup = "^", .sub = " ", .text = "*", .n = 1, .atom = 1},
      {.what = "ratio leaves only the denominator", .h = header(1, 1, 0, 2, 1, 1, 1, 2), .sup = "^",
       .sub = " ", .text = "1/VOLTS", .n = 7, .atom = 0},
      {.what = "ratio keeps the square of the numerator", .h = header(1, 1, 1, 2, 1, 1, 0, 2), .sup = "^",
       .sub = " ", .text = "VOLTS", .n = 5, .atom = 1},
      {.what = "no ratio ignores the calibrated units", .h = header(1, 1, 0, 2, 0, 1, 5, 2), .sup = "^",
       .sub = " ", .text = "VOLTS-CM", .n = 8, .atom = 0},
      {.what = "angle brackets", .h = header(1, 1, 1, 2, 0, 0, 0, 0), .sup = "<", .sub = ">",
       .text = "VOLTS<2>-CM", .n = 11, .atom = 0},
      {.what = "blanks", .h = header(1, 1, 1, 2, 0, 0, 0, 0), .sup = " ", .sub = " ", .text = "VOLTS 2 -CM",
       .n = 11, .atom = 0},
      {.what = "empty marks", .h = header(1, 1, 1, 2, 0, 0, 0, 0), .sup = "", .sub = "", .text = "VOLTS2-CM",
       .n = 9, .atom = 0},
      {.what = "unknown units", .h = header(1, 9, 0, 9, 0, 0, 0, 0), .sup = "^", .sub = " ", .text = "*-*",
       .n = 3, .atom = 0},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.what);
    std::array<char, 64> t;
    t.fill('x');
    std::int32_t n = 0, atom = 0;
    DUNLBL(r.h, 1, r.sup, r.sub, t, n, atom);
    EXPECT_EQ(first(t, n), r.text);
    EXPECT_EQ(n, r.n);
    EXPECT_EQ(atom, r.atom);
    EXPECT_TRUE(blank_after(t, n));
  }
}

// This uses the same header as the squared-volts row. DATLBL keeps the escapes, giving 13 bytes
// for the 11 visible characters of "VOLTS{2}-CM". LBLESC then finishes it in place to the 11-byte
// form that DUNLBL returns directly.
TEST(DataLabel, ComposedLabelKeepsItsEscapes) {
  std::array<char, 64> t;
  std::int32_t n = 0, atom = 0;
  DATLBL(header(1, 1, 1, 2, 0, 0, 0, 0), 1, t, n, atom);
  EXPECT_EQ(first(t, n), esc("VOLTS{2}-CM"));
  EXPECT_EQ(n, 13);
  EXPECT_EQ(atom, 0);
  LBLESC(t, n, "^", " ");
  EXPECT_EQ(first(t, n), "VOLTS^2 -CM");
  EXPECT_EQ(n, 11);
}

TEST(DataLabel, LongestLabelsAreComposedWholeAndCutOnlyAtTheCallersText) {
  // Squared photon flux per second over cubed radiance per sample: longer
  // than a 64-character working text while its escapes are in place.
  const SCNHDR h = header(1, 2, 1, 3, 1, 3, 2, 0);
  // The header's numerator is unit 2 squared with x unit 3, and its divisor is unit 3 cubed with x
  // unit 0. This finished text is 57 characters long.
  const std::string whole = "((PHOTONS/CM^2 -SEC-SR)^2 -SEC)/((WATTS/CM^2 -SR)^3 -SMP)";

  std::array<char, 128> wide;
  std::int32_t n = 0, atom = 1;
  DATLBL(h, 1, wide, n, atom);
  // The extra eight comes from four exponents, each carrying an ESC 'J' and ESC 'L' pair that the
  // finished form shows as one '^' and one blank. That makes 65 composed bytes.
  EXPECT_EQ(n, static_cast<std::int32_t>(whole.size()) + 8);
  EXPECT_EQ(atom, 0);
  // DUNLBL works from the header alone, so the composed text already in wide is simply replaced.
  DUNLBL(h, 1, "^", " ", wide, n, atom);
  EXPECT_EQ(first(wide, n), whole);

  // A 32-character text receives the first 32 characters and N says so;
  // nothing is written beyond it.
  std::array<char, 40> guarded;
  // Bytes 32 to 39 lie outside the 32-byte span and keep their '#' only if the routines respect
  // its size.
  guarded.fill('#');
  std::span<char> narrow(guarded.data(), 32);
  DUNLBL(h, 1, "^", " ", narrow, n, atom);
  EXPECT_EQ(n, 32);
  EXPECT_EQ(std::string(guarded.data(), 32), whole.substr(0, 32));
  EXPECT_EQ(std::string(guarded.data() + 32, 8), "########");

  // The composed form of the same label, cut at 32, is still finished safely.
  DATLBL(h, 1, narrow, n, atom);
  // N is clipped to the span length even though the composed label needs 65 bytes.
  EXPECT_EQ(n, 32);
  LBLESC(narrow, n, "^", " ");
  // Only a bound is checked. Each escape pair inside the cut shrinks by one byte when replaced, so
  // N ends at or below 32.
  EXPECT_LE(n, 32);
  EXPECT_EQ(std::string(guarded.data() + 32, 8), "########");
}

// For kind 1 the label comes from QQSSUN through the SSUNTX texts, and QQISUN is ignored. For kind
// 0 it comes from QQISUN through the ISUNTX texts. "CM{-1}" finishes as "CM^-1 " with the default
// marks, six bytes including its trailing blank.
TEST(SampleLabel, ByDataKind) {
  struct Row {
    const char* what; std::int32_t kind, isun, ssun;
    const char* sup; const char* sub; const char* text; std::int32_t n;
  };
  const Row rows[] = {
      {.what = "spectrum in wavenumbers", .kind = 1, .isun = 0, .ssun = 1, .sup = "^", .sub = " ",
       .text = "CM^-1 ", .n = 6},
      {.what = "spectrum, angle brackets", .kind = 1, .isun = 0, .ssun = 1, .sup = "<", .sub = ">",
       .text = "CM<-1>", .n = 6},
      {.what = "spectrum in scaled wavenumbers", .kind = 1, .isun = 0, .ssun = 0, .sup = "^", .sub = " ",
       .text = "SCM^-1 ", .n = 7},
      {.what = "spectrum in hertz", .kind = 1, .isun = 2, .ssun = 2, .sup = "^", .sub = " ", .text = "HZ",
       .n = 2},
      {.what = "interferogram in centimetres", .kind = 0, .isun = 1, .ssun = 0, .sup = "^", .sub = " ",
       .text = "CM", .n = 2},
      {.what = "interferogram unit unknown", .kind = 0, .isun = 5, .ssun = 0, .sup = "^", .sub = " ",
       .text = "*", .n = 1},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.what);
    SCNHDR h{};
    hw(h, QQDKND) = r.kind;
    hw(h, QQISUN) = r.isun;
    hw(h, QQSSUN) = r.ssun;
    std::array<char, 32> t;
    t.fill('x');
    std::int32_t n = 0, atom = 0;
    SUNLBL(h, r.sup, r.sub, t, n, atom);
    EXPECT_EQ(first(t, n), r.text);
    EXPECT_EQ(n, r.n);
    EXPECT_EQ(atom, 1);
    EXPECT_TRUE(blank_after(t, n));
  }
}

// Kind 2 matches neither table, so SUNLBL only replaces the escapes of the 8-byte label it is
// given. That leaves "AB^3 C" in 6 bytes, and the atom flag passed in stays 0.
TEST(SampleLabel, OtherKindFinishesTheLabelPassedIn) {
  SCNHDR h{};
  hw(h, QQDKND) = 2;
  std::array<char, 32> t;
  t.fill(' ');
  const std::string in = esc("AB{3}C");
  std::copy(in.begin(), in.end(), t.begin());
  std::int32_t n = static_cast<std::int32_t>(in.size()), atom = 0;
  SUNLBL(h, "^", " ", t, n, atom);
  EXPECT_EQ(first(t, n), "AB^3 C");
  EXPECT_EQ(n, 6);
  EXPECT_EQ(atom, 0);
}

TEST(PowerText, RationalPowers) {
  struct Row { std::int32_t num, iden; const char* text; std::int32_t n, atom; };
  const Row rows[] = {
      {2, 4, "1/2", 3, 0},
      {-2, 4, "-1/2", 4, 0},
      {2, -4, "-1/2", 4, 0},
      {-2, -4, "1/2", 3, 0},
      {3, 0, "*", 1, 1},
      {0, 5, "0", 1, 1},
      {4, 2, "2", 1, 1},
      {6, 4, "3/2", 3, 0},
      {-3, 1, "-3", 2, 0},
      {12, 1, "*", 1, 1},
      {1, 12, "1/*", 3, 0},
      {INT_MIN, 1, "-*", 2, 0},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(std::to_string(r.num) + "/" + std::to_string(r.iden));
    // t is not prefilled, so only the leading N characters are compared.
    std::array<char, 16> t;
    std::int32_t n = 0, atom = 0;
    POWTXT(r.num, r.iden, t, n, atom);
    EXPECT_EQ(first(t, n), r.text);
    EXPECT_EQ(n, r.n);
    EXPECT_EQ(atom, r.atom);
  }
}

// POWLBL raises an atom directly, parenthesizes any other label first, and returns an atom. A
// power that reduces to 1 (3/3) returns the input with its own atom flag, and power 0 or a base of
// "1" gives "1". MULLBL joins with '-', parenthesizes the non-atom left operand of these rows and
// drops a factor of "1". DIVLBL gives "1" for equal operands, ignoring trailing blanks. It returns
// the numerator for a divisor of "1" and parenthesizes non-atom operands on either side.
TEST(LabelAlgebra, PowersProductsQuotientsParentheses) {
  enum Op { POW, MUL, DIV, PAR };
  struct Row {
    Op op; const char* t1; std::int32_t a1; const char* t2; std::int32_t a2;
    std::int32_t num, iden; const char* text; std::int32_t atom;
  };
  // PARLBL wraps only a non-atom, as in "(A-B)", and both of its rows end as atoms.
  const Row rows[] = {
      {.op = POW, .t1 = "VOLTS", .a1 = 1, .t2 = "", .a2 = 0, .num = 2, .iden = 1, .text = "VOLTS{2}",
       .atom = 1},
      {.op = POW, .t1 = "A/B", .a1 = 0, .t2 = "", .a2 = 0, .num = 2, .iden = 1, .text = "(A/B){2}",
       .atom = 1},
      {.op = POW, .t1 = "A/B", .a1 = 0, .t2 = "", .a2 = 0, .num = 1, .iden = 2, .text = "(A/B){1/2}",
       .atom = 1},
      {.op = POW, .t1 = "VOLTS", .a1 = 1, .t2 = "", .a2 = 0, .num = 3, .iden = 3, .text = "VOLTS", .atom = 1},
      {.op = POW, .t1 = "A/B", .a1 = 0, .t2 = "", .a2 = 0, .num = 1, .iden = 1, .text = "A/B", .atom = 0},
      {.op = POW, .t1 = "VOLTS", .a1 = 1, .t2 = "", .a2 = 0, .num = 0, .iden = 1, .text = "1", .atom = 1},
      {.op = POW, .t1 = "1", .a1 = 1, .t2 = "", .a2 = 0, .num = 5, .iden = 1, .text = "1", .atom = 1},
      {.op = POW, .t1 = "VOLTS", .a1 = 1, .t2 = "", .a2 = 0, .num = -1, .iden = 1, .text = "VOLTS{-1}",
       .atom = 1},
      {.op = MUL, .t1 = "VOLTS", .a1 = 1, .t2 = "CM", .a2 = 1, .num = 0, .iden = 0, .text = "VOLTS-CM",
       .atom = 0},
      {.op = MUL, .t1 = "A/B", .a1 = 0, .t2 = "CM", .a2 = 1, .num = 0, .iden = 0, .text = "(A/B)-CM",
       .atom = 0},
      {.op = MUL, .t1 = "1", .a1 = 1, .t2 = "CM", .a2 = 1, .num = 0, .iden = 0, .text = "CM", .atom = 1},
      {.op = MUL, .t1 = "A-B", .a1 = 0, .t2 = "1", .a2 = 1, .num = 0, .iden = 0, .text = "A-B", .atom = 0},
      {.op = MUL, .t1 = "1", .a1 = 1, .t2 = "1", .a2 = 1, .num = 0, .iden = 0, .text = "1", .atom = 1},
      {.op = DIV, .t1 = "VOLTS", .a1 = 1, .t2 = "VOLTS", .a2 = 1, .num = 0, .iden = 0, .text = "1",
       .atom = 1},
      {.op = DIV, .t1 = "VOLTS", .a1 = 1, .t2 = "VOLTS ", .a2 = 1, .num = 0, .iden = 0, .text = "1",
       .atom = 1},
      {.op = DIV, .t1 = "VOLTS", .a1 = 1, .t2 = "1", .a2 = 1, .num = 0, .iden = 0, .text = "VOLTS",
       .atom = 1},
      {.op = DIV, .t1 = "1", .a1 = 1, .t2 = "A-B", .a2 = 0, .num = 0, .iden = 0, .text = "1/(A-B)",
       .atom = 0},
      {.op = DIV, .t1 = "A-B", .a1 = 0, .t2 = "C/D", .a2 = 0, .num = 0, .iden = 0, .text = "(A-B)/(C/D)",
       .atom = 0},
      {.op = DIV, .t1 = "VOLTS", .a1 = 1, .t2 = "CM", .a2 = 1, .num = 0, .iden = 0, .text = "VOLTS/CM",
       .atom = 0},
      {.op = PAR, .t1 = "A-B", .a1 = 0, .t2 = "", .a2 = 0, .num = 0, .iden = 0, .text = "(A-B)", .atom = 1},
      {.op = PAR, .t1 = "AB", .a1 = 1, .t2 = "", .a2 = 0, .num = 0, .iden = 0, .text = "AB", .atom = 1},
  };
  for (const Row& r : rows) {
    // The routines take composed labels, so the operands are expanded here. Their byte counts,
    // escapes included, are passed as the lengths.
    const std::string t1 = esc(r.t1), t2 = esc(r.t2);
    const auto n1 = static_cast<std::int32_t>(t1.size());
    const auto n2 = static_cast<std::int32_t>(t2.size());
    // The enum converts to its number, so the trace shows 0 to 3 for POW, MUL, DIV and PAR.
    SCOPED_TRACE(std::string(r.t1) + " op " + std::to_string(r.op) + " " + r.t2);
    std::array<char, 64> t;
    t.fill('x');
    std::int32_t n = 0, atom = 0;
    switch (r.op) {
      case POW: POWLBL(t1, n1, r.a1, r.num, r.iden, t, n, atom); break;
      case MUL: MULLBL(t1, n1, r.a1, t2, n2, r.a2, t, n, atom); break;
      case DIV: DIVLBL(t1, n1, r.a1, t2, n2, r.a2, t, n, atom); break;
      case PAR: PARLBL(t1, n1, r.a1, t, n, atom); break;
    }
    EXPECT_EQ(first(t, n), esc(r.text));
    EXPECT_EQ(atom, r.atom);
    EXPECT_TRUE(blank_after(t, n));
  }
}

// The same array serves as both operand and output, and N and ATOM double as inputs and results.
// "A-B" squared becomes the atom "(A-B){2}", and dividing that label by itself yields "1". So the
// operands are read correctly while the output overwrites them.
TEST(LabelAlgebra, OutputMayBeTheInput) {
  std::array<char, 64> t;
  t.fill(' ');
  const std::string in = "A-B";
  std::copy(in.begin(), in.end(), t.begin());
  std::int32_t n = 3, atom = 0;
  POWLBL({t.data(), t.size()}, n, atom, 2, 1, t, n, atom);
  EXPECT_EQ(first(t, n), esc("(A-B){2}"));
  EXPECT_EQ(atom, 1);
  DIVLBL({t.data(), t.size()}, n, atom, {t.data(), t.size()}, n, atom, t, n, atom);
  EXPECT_EQ(first(t, n), "1");
}

TEST(LabelAlgebra, ZeroDenominatorOfThePower) {
  // POWLBL leaves its output alone.
  std::array<char, 16> t;
  // The sentinels 'q', 7 and 9 differ from any result, so any write by POWLBL would show.
  t.fill('q');
  std::int32_t n = 7, atom = 9;
  POWLBL("VOLTS", 5, 1, 2, 0, t, n, atom);
  EXPECT_EQ(std::string(t.data(), 16), std::string(16, 'q'));
  EXPECT_EQ(n, 7);
  EXPECT_EQ(atom, 9);
  // A composed label with powers over 0 is unknown.
  std::array<char, 64> c;
  // CMPLBL takes the numerator's y unit, y power, x unit and x power, then the divisor's four, and
  // the common denominator last. Here that denominator is 0.
  CMPLBL(1, 1, 2, 1, 0, 0, 0, 0, 0, c, n, atom);
  EXPECT_EQ(first(c, n), "*");
  EXPECT_EQ(atom, 1);
}

TEST(LabelAlgebra, NegativePowersInTestOrderGiveAStar) {
  struct Row { std::int32_t yp1, xp1, yp2, xp2, iden; };
  // Each row has exactly one negative input: one of the four powers, or the common denominator in
  // the last row.
  const Row rows[] = {{-1, 0, 0, 0, 1}, {0, -1, 0, 0, 1}, {0, 0, -1, 0, 1},
                      {0, 0, 0, -1, 1}, {1, 1, 0, 0, -1}};
  for (const Row& r : rows) {
    std::array<char, 64> t;
    std::int32_t n = 0, atom = 0;
    CMPLBL(1, r.yp1, 2, r.xp1, 1, r.yp2, 2, r.xp2, r.iden, t, n, atom);
    EXPECT_EQ(first(t, n), "*");
    EXPECT_EQ(atom, 1);
  }
}

TEST(LabelAlgebra, CancellationOfEqualUnits) {
  struct Row { std::int32_t yp1, xp1, yp2, xp2; const char* text; };
  // The label is (VOLTS^YP1-CM^XP1)/(VOLTS^YP2-CM^XP2) with like units combined. For 3,1,1,1,
  // VOLTS gets 3-1 = 2 and CM gets 0, giving "VOLTS{2}". For 1,1,3,2, VOLTS gets -2 and CM gets
  // -1, and both move below the bar as "1/(VOLTS{2}-CM)".
  const Row rows[] = {
      {3, 1, 1, 1, "VOLTS{2}"},
      {1, 1, 3, 2, "1/(VOLTS{2}-CM)"},
      {2, 2, 2, 2, "1"},
      {1, 0, 0, 1, "VOLTS/CM"},
  };
  for (const Row& r : rows) {
    std::array<char, 64> t;
    std::int32_t n = 0, atom = 0;
    CMPLBL(1, r.yp1, 2, r.xp1, 1, r.yp2, 2, r.xp2, 1, t, n, atom);
    EXPECT_EQ(first(t, n), esc(r.text)) << r.yp1 << r.xp1 << r.yp2 << r.xp2;
  }
}

// LBLESC replaces ESC 'J' by SUP and ESC 'L' by SUB in place. An ESC followed by anything else is
// kept, so in ESC ESC 'J' 'A' the first ESC stays and the pair after it is replaced. A lone ESC at
// the end is dropped.
TEST(Escapes, Replacement) {
  struct Row { std::string in; const char* sup; const char* sub; std::string out; };
  const Row rows[] = {
      {"\x1b\x1bJA", "^", " ", "\x1b^A"},
      {"A\x1b", "^", " ", "A"},
      {"\x1bX", "^", " ", "\x1bX"},
      {"CM\x1bJ-1\x1bL", "^", " ", "CM^-1 "},
      {"CM\x1bJ-1\x1bL", "<", ">", "CM<-1>"},
      {"X\x1bJ2\x1bL", "**", "", "X**2"},
      {"PLAIN", "^", " ", "PLAIN"},
      {"", "^", " ", ""},
  };
  for (const Row& r : rows) {
    std::array<char, 32> t;
    // The array is blank-filled so the tail check holds after a label shrinks.
    t.fill(' ');
    std::copy(r.in.begin(), r.in.end(), t.begin());
    auto n = static_cast<std::int32_t>(r.in.size());
    LBLESC(t, n, r.sup, r.sub);
    EXPECT_EQ(first(t, n), r.out) << r.in;
    EXPECT_TRUE(blank_after(t, n));
  }
}

// Three ESC 'J' pairs with a four-letter SUP would finish at 12 characters, but the span passed is
// only 8 long. The text therefore stops at "ABCDABCD", N is 8, and bytes 8 to 11 keep their
// blanks.
TEST(Escapes, NoWriteBeyondTheTextOrTheBuffer) {
  // Marks that widen the label cut it at the text's end.
  std::array<char, 12> t;
  t.fill(' ');
  const std::string in = "\x1bJ\x1bJ\x1bJ";
  std::copy(in.begin(), in.end(), t.begin());
  std::int32_t n = 6;
  LBLESC(std::span<char>(t.data(), 8), n, "ABCD", "");
  EXPECT_EQ(n, 8);
  EXPECT_EQ(std::string(t.data(), 12), "ABCDABCD    ");

  // An N beyond the text is clipped to it.
  std::array<char, 4> s = {'A', 'B', 'C', 'D'};
  // N is clipped to the span size of 4. A negative N clips to 0, and the whole span is then
  // blanked.
  n = 1000;
  LBLESC(s, n, "^", " ");
  EXPECT_EQ(n, 4);
  n = -3;
  LBLESC(s, n, "^", " ");
  EXPECT_EQ(n, 0);
  EXPECT_EQ(std::string(s.data(), 4), "    ");

  // A finished label longer than the 128-character buffer stops there.
  std::array<char, 200> w;
  w.fill(' ');
  // Fifty ESC 'J' pairs would each become "xyz", 150 characters in all, which exceeds
  // LBL_ESC_BUFLEN. N stops at that length and everything after it in the 200-byte array is blank.
  for (int i = 0; i < 100; i += 2) { w[i] = '\x1b'; w[i + 1] = 'J'; }
  n = 100;
  LBLESC(w, n, "xyz", "");
  EXPECT_EQ(n, LBL_ESC_BUFLEN);
  EXPECT_TRUE(blank_after(w, n));
}

TEST(Gcd, MagnitudesAndZero) {
  struct Row { std::int32_t i, j; std::int64_t g; };
  // IGCD works on magnitudes, and a zero argument yields the other argument's magnitude. The
  // INT_MIN pair gives 2147483648, which the 64-bit result column can hold.
  const Row rows[] = {{12, 18, 6}, {-12, 18, 6}, {12, -18, 6}, {7, 7, 7}, {1, 9, 1},
                      {0, 5, 5}, {5, 0, 5}, {INT_MIN, INT_MIN, 2147483648LL},
                      {INT_MAX, 1, 1}};
  for (const Row& r : rows) EXPECT_EQ(IGCD(r.i, r.j), r.g) << r.i << "," << r.j;
}

}  // namespace
}  // namespace scanlib
