// fields.h - the field rules: how one value becomes the characters of its
// field, and how the characters of a field become a value.
//
// Output of a real starts from its decimal expansion, correctly rounded to 8
// significant digits for a single real and 16 for a double real; the last
// written digit is then rounded half up on that expansion. So the single
// real nearest 2.675 is written 2.68 by F5.2, as the operator expects from
// the value typed, and no field ever shows more digits than the value holds.
//
// This header is internal to the text runtime.
#pragma once

#include <cstddef>
#include <cstdint>

#include "scanlib/dialog/textio.h"

namespace scanlib::fields {

// Decimal expansion: value = 0.D1 D2 ... Dn times 10^exp10 (D1 non-zero
// unless the value is zero).
struct Decimal {
  bool neg = false;   // sign bit set (also for a negative zero or a NaN)
  bool inf = false;
  bool nan = false;
  bool zero = false;
  int nd = 0;         // 8 or 16
  int exp10 = 0;
  char dig[17] = {};
};

Decimal expand(float x);
Decimal expand(double x);

// Each writer fills exactly W characters at OUT (W <= layout::MAX_FIELD).
// A real field costs one correctly rounded conversion of the value to its 8
// or 16 digits, done in whole-number arithmetic for all but very large,
// very small and subnormal values.
void put_i(char* out, int w, int m, std::int32_t v);
template <class T>
void put_f(char* out, int w, int d, T v);
template <class T>
void put_e(char* out, int w, int d, int e, bool has_e, int k, T v);
template <class T>
void put_g(char* out, int w, int d, int e, bool has_e, int k, T v);

// Free-format items, written at OUT; the return is the count of characters
// (at most FREE_MAX). Integers and reals begin with their blank and sign
// column.
inline constexpr int FREE_MAX = 40;
int free_int(char* out, std::int32_t v);
int free_real(char* out, const Decimal& x, bool dbl);

// Reading of numeric fields; blanks and tabs anywhere are ignored and a field
// of nothing else reads as 0. Returns 0, or IOS_BAD_NUMBER when a character
// cannot stand in the number (the value is then left alone).
// Integer: optional sign and digits, leading zeros as many as the field
// holds. A value the item cannot hold is IOS_INT_RANGE (a character that
// cannot stand in a number anywhere in the field is IOS_BAD_NUMBER first):
// cut to the item's bytes it would be another number.
int read_int(const char* p, std::size_t n, std::int32_t& v);
int read_int(const char* p, std::size_t n, std::int16_t& v);
// Real: optional sign, digits with at most one point, optional exponent (E
// or D with optional sign, or a sign alone); without a point the last D
// digits are decimals. INF, INFINITY and NAN (either case, optional sign)
// are the only words taken.
int read_real(const char* p, std::size_t n, int d, double& v);
int read_real(const char* p, std::size_t n, int d, float& v);
}  // namespace scanlib::fields
