// fields.cpp - the field rules for writing and reading one value.

#include "scanlib/dialog/fields.h"

#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <system_error>

#include "scanlib/dialog/textio.h"

namespace scanlib::fields {
namespace {

template <class T>
constexpr int precision_of() {
  return sizeof(T) == 4 ? 8 : 16;
}

constexpr std::uint64_t POW10[20] = {1ULL,
                                     10ULL,
                                     100ULL,
                                     1000ULL,
                                     10000ULL,
                                     100000ULL,
                                     1000000ULL,
                                     10000000ULL,
                                     100000000ULL,
                                     1000000000ULL,
                                     10000000000ULL,
                                     100000000000ULL,
                                     1000000000000ULL,
                                     10000000000000ULL,
                                     100000000000000ULL,
                                     1000000000000000ULL,
                                     10000000000000000ULL,
                                     100000000000000000ULL,
                                     1000000000000000000ULL,
                                     10000000000000000000ULL};

// 10^k for k = -40 .. 40, near enough to choose between two guesses of a
// value's decimal exponent (a wrong choice costs one more try, no more).
struct Tens {
  double v[81] = {};
  constexpr Tens() {
    v[40] = 1.0;
    for (int k = 1; k <= 40; ++k) {
      v[40 + k] = v[39 + k] * 10.0;
      v[40 - k] = v[41 - k] / 10.0;
    }
  }
};
constexpr Tens TENS;

// "00" to "99", for writing digits two at a time.
struct Pairs {
  char c[200] = {};
  constexpr Pairs() {
    for (int i = 0; i < 100; ++i) {
      c[2 * i] = static_cast<char>('0' + i / 10);
      c[2 * i + 1] = static_cast<char>('0' + i % 10);
    }
  }
};
constexpr Pairs PAIRS;

// Eight digits of V (below 10^8) at P.
void eight_digits(char* p, std::uint32_t v) {
  const std::uint32_t hi = v / 10000, lo = v % 10000;
  std::memcpy(p, PAIRS.c + 2 * (hi / 100), 2);
  std::memcpy(p + 2, PAIRS.c + 2 * (hi % 100), 2);
  std::memcpy(p + 4, PAIRS.c + 2 * (lo / 100), 2);
  std::memcpy(p + 6, PAIRS.c + 2 * (lo % 100), 2);
}

// The sign and the kinds of value that have no digits.
template <class T>
bool special_kind(T x, Decimal& r) {
  r.nd = precision_of<T>();
  r.neg = std::signbit(x);
  if (std::isnan(x)) {
    r.nan = true;
    return true;
  }
  if (std::isinf(x)) {
    r.inf = true;
    return true;
  }
  if (x == 0) {
    r.zero = true;
    std::memset(r.dig, '0', static_cast<std::size_t>(r.nd));
    return true;
  }
  return false;
}

// The expansion of a finite value that is not zero by whole-number
// arithmetic: the value is M times 2^E2 exactly, so M times 10^S times 2^E2
// is the value scaled to ND digits before the point, and a shift splits it
// into those digits and the exact rest, which rounds the last digit
// correctly (an exact half to even, as every correctly rounded conversion
// does). False for the values whose scaled form does not fit 128 bits (very
// large, very small and subnormal values); they take the library's
// conversion.
template <class T>
bool expand_exact(T x, Decimal& r) {
  using u128 = unsigned __int128;
  std::uint64_t mant = 0;
  int e2 = 0;
  if constexpr (sizeof(T) == 4) {
    std::uint32_t b = 0;
    std::memcpy(&b, &x, 4);
    const int be = static_cast<int>((b >> 23) & 0xFFu);
    mant = b & 0x7FFFFFu;
    if (be == 0) return false;
    mant |= 0x800000u;
    e2 = be - 150;
  } else {
    std::uint64_t b = 0;
    std::memcpy(&b, &x, 8);
    const int be = static_cast<int>((b >> 52) & 0x7FFu);
    mant = b & ((std::uint64_t{1} << 52) - 1);
    if (be == 0) return false;
    mant |= std::uint64_t{1} << 52;
    e2 = be - 1075;
  }
  const int nd = r.nd;
  // The value lies in [2^(L-1), 2^L); 78913 / 2^18 is just below log10(2),
  // so the estimate of the digits before the point is at most one short.
  const int L = (sizeof(T) == 4 ? 24 : 53) + e2;
  int e10 = (((L - 1) * 78913) >> 18) + 1;
  if (e10 >= -40 && e10 <= 40 && static_cast<double>(x) >= TENS.v[40 + e10]) ++e10;
  for (int attempt = 0; attempt < 3; ++attempt) {
    const int sc = nd - e10;
    if (sc < 0 || sc > 19) return false;
    const u128 n = static_cast<u128>(mant) * POW10[sc];
    u128 q = 0;
    bool up = false;
    if (e2 >= 0) {
      if (e2 > 10) return false;  // n has at most 117 bits
      q = n << e2;
    } else {
      const int sh = -e2;
      if (sh > 127) return false;
      q = n >> sh;
      const u128 rest = n & ((u128{1} << sh) - 1);
      const u128 half = u128{1} << (sh - 1);
      up = rest > half || (rest == half && (q & 1) != 0);
    }
    if (q >= POW10[nd]) {
      ++e10;
      continue;
    }
    if (q < POW10[nd - 1]) {
      --e10;
      continue;
    }
    std::uint64_t dgt = static_cast<std::uint64_t>(q) + (up ? 1 : 0);
    if (dgt == POW10[nd]) {
      dgt = POW10[nd - 1];
      ++e10;
    }
    if (nd == 8) {
      eight_digits(r.dig, static_cast<std::uint32_t>(dgt));
    } else {
      eight_digits(r.dig, static_cast<std::uint32_t>(dgt / 100000000u));
      eight_digits(r.dig + 8, static_cast<std::uint32_t>(dgt % 100000000u));
    }
    r.exp10 = e10;
    return true;
  }
  return false;
}

// The first ND significant digits, correctly rounded from the exact binary
// value.
template <class T>
Decimal expand_any(T x) {
  Decimal r;
  if (special_kind(x, r)) return r;
  if (expand_exact(std::fabs(x), r)) return r;
  const int m = r.nd;
  // d.dddddd...e+XX
  char buf[48];
  auto res = std::to_chars(buf, buf + sizeof buf, std::fabs(x), std::chars_format::scientific, m - 1);
  const char* p = buf;
  r.dig[0] = *p++;
  ++p;  // the point
  for (int i = 1; i < m; ++i) r.dig[i] = *p++;
  ++p;  // 'e'
  bool eneg = *p == '-';
  ++p;
  int ex = 0;
  while (p < res.ptr) ex = ex * 10 + (*p++ - '0');
  r.exp10 = (eneg ? -ex : ex) + 1;
  return r;
}

// The expansion rounded half up to KEEP significant digits; the digits past
// the expansion are zeros.
struct Kept {
  char dig[17];
  int n = 0;      // digits stored
  int exp10 = 0;
  bool zero = true;
  char at(int i) const { return (i >= 0 && i < n) ? dig[i] : '0'; }
};

Kept keep_digits(const Decimal& x, int keep) {
  Kept k;
  if (x.zero || keep < 0) return k;
  if (keep == 0) {
    if (x.dig[0] >= '5') {
      k.dig[0] = '1';
      k.n = 1;
      k.exp10 = x.exp10 + 1;
      k.zero = false;
    }
    return k;
  }
  k.zero = false;
  k.exp10 = x.exp10;
  // The whole array: a copy of fixed size costs two moves, not a call.
  static_assert(sizeof k.dig == sizeof x.dig);
  std::memcpy(k.dig, x.dig, sizeof k.dig);
  if (keep >= x.nd) {
    k.n = x.nd;
    return k;
  }
  k.n = keep;
  if (x.dig[keep] >= '5') {
    int i = keep - 1;
    while (i >= 0 && k.dig[i] == '9') k.dig[i--] = '0';
    if (i >= 0) {
      ++k.dig[i];
    } else {
      k.dig[0] = '1';
      ++k.exp10;
    }
  }
  return k;
}

void stars(char* out, int w) { std::memset(out, '*', static_cast<std::size_t>(w)); }

// Short runs of blanks in front of a field, stored in pieces of fixed size:
// a loop here would become a call to memset, which costs more than the run.
void blanks(char* out, std::ptrdiff_t n) {
  static constexpr char eight[8] = {' ', ' ', ' ', ' ', ' ', ' ', ' ', ' '};
  for (; n >= 8; n -= 8, out += 8) std::memcpy(out, eight, 8);
  if (n & 4) {
    std::memcpy(out, eight, 4);
    out += 4;
  }
  if (n & 2) {
    std::memcpy(out, eight, 2);
    out += 2;
  }
  if (n & 1) *out = ' ';
}

void special(char* out, int w, const Decimal& x) {
  int need = 3 + (x.neg ? 1 : 0);
  if (w < need) return stars(out, w);
  blanks(out, w - need);
  char* p = out + (w - need);
  if (x.neg) *p++ = '-';
  std::memcpy(p, x.nan ? "NaN" : "INF", 3);
}

// Writes the digits of A (at least M of them) ending just before END;
// returns the count written.
int put_digits(char* end, std::uint32_t a, int m) {
  int n = 0;
  while (a != 0) {
    *--end = static_cast<char>('0' + a % 10);
    a /= 10;
    ++n;
  }
  while (n < m) {
    *--end = '0';
    ++n;
  }
  return n;
}

int count_digits(std::uint32_t a) {
  int n = 1;
  while (a >= 10) {
    a /= 10;
    ++n;
  }
  return n;
}

// The field writers on an expansion.
void write_f(char* out, int w, int d, const Decimal& x) {
  if (x.inf || x.nan) {
    return special(out, w, x);
  }
  const int keep = x.zero ? -1 : x.exp10 + d;
  Kept k = keep_digits(x, keep);
  bool neg = x.neg && !k.zero;  // a value that rounds to zero has no sign
  int X = k.zero ? 0 : k.exp10;
  int intd = X > 0 ? X : 0;
  int need = (neg ? 1 : 0) + intd + 1 + d;
  if (need > w) {
    return stars(out, w);
  }
  bool lead0 = intd == 0 && need < w;
  if (lead0) ++need;
  char* p = out + w;
  for (int j = d; j >= 1; --j) *--p = k.at(X + j - 1);
  *--p = '.';
  for (int i = intd - 1; i >= 0; --i) *--p = k.at(i);
  if (lead0) *--p = '0';
  if (neg) *--p = '-';
  blanks(out, p - out);
}

void write_e(char* out, int w, int d, int e, bool has_e, int k, const Decimal& x) {
  if (x.inf || x.nan) {
    return special(out, w, x);
  }
  int sig = k > 0 ? d + 1 : d + k;
  if (sig <= 0 || k > d + 1) {
    return stars(out, w);
  }
  Kept kd = keep_digits(x, x.zero ? -1 : sig);
  bool neg = x.neg && !kd.zero;
  int ex = kd.zero ? 0 : kd.exp10 - k;
  std::uint32_t a = ex < 0 ? static_cast<std::uint32_t>(-ex) : static_cast<std::uint32_t>(ex);
  int elen;
  bool letter;
  int edig;
  if (has_e) {
    if (count_digits(a) > e) {
      return stars(out, w);
    }
    letter = true;
    edig = e;
    elen = e + 2;
  } else if (a <= 99) {
    letter = true;
    edig = 2;
    elen = 4;
  } else if (a <= 999) {
    // Three exponent digits push the letter out.
    letter = false;
    edig = 3;
    elen = 4;
  } else {
    return stars(out, w);
  }
  int mlen = k > 0 ? sig + 1 : 1 + d;
  int need = (neg ? 1 : 0) + mlen + elen;
  if (need > w) {
    return stars(out, w);
  }
  bool lead0 = k <= 0 && need < w;
  if (lead0) ++need;
  char* p = out + w;
  put_digits(p, a, edig);
  p -= edig;
  *--p = ex < 0 ? '-' : '+';
  if (letter) *--p = 'E';
  if (k > 0) {
    for (int i = sig - 1; i >= k; --i) *--p = kd.at(i);
    *--p = '.';
    for (int i = k - 1; i >= 0; --i) *--p = kd.at(i);
  } else {
    for (int i = sig - 1; i >= 0; --i) *--p = kd.at(i);
    for (int i = 0; i < -k; ++i) *--p = '0';
    *--p = '.';
    if (lead0) *--p = '0';
  }
  if (neg) *--p = '-';
  blanks(out, p - out);
}

void write_g(char* out, int w, int d, int e, bool has_e, int k, const Decimal& x) {
  if (x.inf || x.nan) {
    return special(out, w, x);
  }
  int n = has_e ? e + 2 : 4;
  int fixed_d = -1;
  if (x.zero) {
    fixed_d = d;
  } else if (d > 0) {
    int N = keep_digits(x, d).exp10;
    if (N >= 0 && N <= d) fixed_d = d - N;
  }
  if (fixed_d < 0) return write_e(out, w, d, e, has_e, k, x);
  if (w - n <= 0) {
    return stars(out, w);
  }
  // Fixed form: the scale factor does not apply, the exponent's columns stay blank.
  write_f(out, w - n, fixed_d, x);
  if (out[0] == '*' && out[w - n - 1] == '*') {
    return stars(out, w);
  }
  blanks(out + (w - n), n);
}

}  // namespace

Decimal expand(float x) { return expand_any(x); }
Decimal expand(double x) { return expand_any(x); }

void put_i(char* out, int w, int m, std::int32_t v) {
  bool neg = v < 0;
  // Unsigned magnitude: the most negative value has no positive twin.
  std::uint32_t a = neg ? 0u - static_cast<std::uint32_t>(v) : static_cast<std::uint32_t>(v);
  int nd = a == 0 ? 0 : count_digits(a);
  if (nd < m) nd = m;
  int need = nd + (neg ? 1 : 0);
  if (need > w) return stars(out, w);
  blanks(out, w - need);
  put_digits(out + w, a, m);
  if (neg) out[w - need] = '-';
}

template <class T>
void put_f(char* out, int w, int d, T v) {
  write_f(out, w, d, expand_any(v));
}

template <class T>
void put_e(char* out, int w, int d, int e, bool has_e, int k, T v) {
  write_e(out, w, d, e, has_e, k, expand_any(v));
}

template <class T>
void put_g(char* out, int w, int d, int e, bool has_e, int k, T v) {
  write_g(out, w, d, e, has_e, k, expand_any(v));
}

template void put_f(char*, int, int, float);
template void put_f(char*, int, int, double);
template void put_e(char*, int, int, int, bool, int, float);
template void put_e(char*, int, int, int, bool, int, double);
template void put_g(char*, int, int, int, bool, int, float);
template void put_g(char*, int, int, int, bool, int, double);

int free_int(char* out, std::int32_t v) {
  bool neg = v < 0;
  std::uint32_t a = neg ? 0u - static_cast<std::uint32_t>(v) : static_cast<std::uint32_t>(v);
  int nd = count_digits(a);
  out[0] = ' ';
  out[1] = neg ? '-' : ' ';
  put_digits(out + 2 + nd, a, 1);
  return 2 + nd;
}

int free_real(char* out, const Decimal& x, bool dbl) {
  char* p = out;
  *p++ = ' ';
  *p++ = (x.neg && !x.zero) ? '-' : ' ';
  if (x.inf || x.nan) {
    std::memcpy(p, x.nan ? "NaN" : "INF", 3);
    return 5;
  }
  const int sig = dbl ? 15 : 6;
  int N = 0;
  Kept k;
  if (!x.zero) {
    k = keep_digits(x, sig);
    N = k.exp10;
  }
  if (x.zero || (N >= 0 && N <= sig)) {
    if (N == 0) *p++ = '0';
    for (int i = 0; i < N; ++i) *p++ = k.at(i);
    *p++ = '.';
    for (int i = N; i < sig; ++i) *p++ = k.at(i);
    return static_cast<int>(p - out);
  }
  Kept m = keep_digits(x, sig + 1);
  int ex = m.exp10 - 1;
  *p++ = m.at(0);
  *p++ = '.';
  for (int i = 1; i <= sig; ++i) *p++ = m.at(i);
  *p++ = 'E';
  *p++ = ex < 0 ? '-' : '+';
  int ed = dbl ? 3 : 2;
  std::uint32_t a = ex < 0 ? static_cast<std::uint32_t>(-ex) : static_cast<std::uint32_t>(ex);
  put_digits(p + ed, a, ed);
  p += ed;
  return static_cast<int>(p - out);
}

namespace {

// Any magnitude from INT_CAP on lies beyond both integer items: the digits
// are summed in 64 bits, and OVER records that the sum reached it. The sum
// may wrap after that (past 19 digits), but OVER stays, so a run of digits of
// any length is refused, never cut; leading zeros add nothing to the sum.
constexpr std::uint64_t INT_CAP = std::uint64_t{1} << 32;

template <class T>
int read_int_any(const char* p, std::size_t n, T& v) {
  std::uint64_t acc = 0;
  bool over = false;
  bool neg = false, sign = false, digits = false;
  for (std::size_t i = 0; i < n; ++i) {
    char c = p[i];
    if (c == ' ' || c == '\t') continue;
    if ((c == '+' || c == '-') && !sign && !digits) {
      sign = true;
      neg = c == '-';
    } else if (c >= '0' && c <= '9') {
      acc = acc * 10u + static_cast<std::uint64_t>(c - '0');
      over |= acc >= INT_CAP;
      digits = true;
    } else {
      return IOS_BAD_NUMBER;
    }
  }
  if (sign && !digits) return IOS_BAD_NUMBER;
  // The negative side holds one more than the positive.
  constexpr auto top = static_cast<std::uint64_t>(std::numeric_limits<T>::max());
  if (over || acc > top + (neg ? 1u : 0u)) return IOS_INT_RANGE;
  const auto s = static_cast<std::int64_t>(acc);
  v = static_cast<T>(neg ? -s : s);
  return 0;
}

}  // namespace

int read_int(const char* p, std::size_t n, std::int32_t& v) { return read_int_any(p, n, v); }
int read_int(const char* p, std::size_t n, std::int16_t& v) { return read_int_any(p, n, v); }

namespace {

// Significant digits kept for the conversion. Every value halfway between
// two neighbouring doubles (or floats) has fewer significant digits than
// this, so the digits kept, followed by one non-zero digit when any digit
// past them is not zero, lie on the same side of every such value as the
// whole field: the conversion rounds as it would on all the digits.
constexpr int MAX_SIG = 800;

bool word_is(const char* w, std::size_t wn, const char* ref) {
  std::size_t rn = std::strlen(ref);
  if (wn != rn) return false;
  for (std::size_t i = 0; i < wn; ++i) {
    char c = w[i];
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    if (c != ref[i]) return false;
  }
  return true;
}

// The common field: an optional sign, then only digits, one point and an E
// exponent, nothing else, is exactly the form std::from_chars reads; it is
// taken in one correctly rounded conversion. A field without a point whose
// last D digits are decimals, one with blanks, a D exponent, a sign alone
// for an exponent, a value out of range or anything unusual goes the long
// way, which also decides what is not a number.
template <class T>
bool read_plain(const char* p, std::size_t n, int d, T& v) {
  std::size_t i = 0;
  bool neg = false;
  if (i < n && (p[i] == '+' || p[i] == '-')) {
    neg = p[i] == '-';
    ++i;
  }
  // A digit or the point first: no word (INF, NAN) takes this way.
  if (i == n || (!(p[i] >= '0' && p[i] <= '9') && p[i] != '.')) return false;
  if (d > 0 && std::memchr(p + i, '.', n - i) == nullptr) return false;
  T r{};
  const auto res = std::from_chars(p + i, p + n, r, std::chars_format::general);
  if (res.ec != std::errc() || res.ptr != p + n) return false;
  v = neg ? -r : r;
  return true;
}

template <class T>
int read_real_any(const char* p, std::size_t n, int d, T& v) {
  if (read_plain(p, n, d, v)) return 0;
  std::size_t i = 0;
  auto skip = [&] {
    while (i < n && (p[i] == ' ' || p[i] == '\t')) ++i;
  };
  skip();
  bool neg = false, sign = false;
  if (i < n && (p[i] == '+' || p[i] == '-')) {
    neg = p[i] == '-';
    sign = true;
    ++i;
    skip();
  }
  if (i < n && (p[i] == 'I' || p[i] == 'i' || p[i] == 'N' || p[i] == 'n')) {
    char w[9];
    std::size_t wn = 0;
    for (; i < n; ++i) {
      if (p[i] == ' ' || p[i] == '\t') continue;
      if (wn == sizeof w) return IOS_BAD_NUMBER;
      w[wn++] = p[i];
    }
    if (word_is(w, wn, "INF") || word_is(w, wn, "INFINITY")) {
      v = neg ? -std::numeric_limits<T>::infinity() : std::numeric_limits<T>::infinity();
      return 0;
    }
    if (word_is(w, wn, "NAN")) {
      v = std::copysign(std::numeric_limits<T>::quiet_NaN(), neg ? T(-1) : T(1));
      return 0;
    }
    return IOS_BAD_NUMBER;
  }
  char sig[MAX_SIG + 24];
  int ns = 0;           // significant digits kept
  long dropped = 0;     // significant digits beyond MAX_SIG, before the point
  bool sticky = false;  // a digit beyond MAX_SIG is not zero
  bool point = false, digits = false;
  long frac = 0;        // kept digits after the point
  for (; i < n; ++i) {
    char c = p[i];
    if (c == ' ' || c == '\t') continue;
    if (c >= '0' && c <= '9') {
      digits = true;
      if (ns == 0 && c == '0') {
        if (point) ++frac;   // a leading zero after the point still counts
        continue;
      }
      if (ns < MAX_SIG) {
        sig[ns++] = c;
        if (point) ++frac;
      } else {
        if (!point) ++dropped;
        if (c != '0') sticky = true;
      }
    } else if (c == '.' && !point) {
      point = true;
    } else {
      break;
    }
  }
  long ex = 0;
  if (i < n) {
    char c = p[i];
    bool letter = c == 'E' || c == 'e' || c == 'D' || c == 'd';
    if (!letter && c != '+' && c != '-') return IOS_BAD_NUMBER;
    if (!digits) return IOS_BAD_NUMBER;
    bool eneg = false;
    if (letter) {
      ++i;
      skip();
      if (i < n && (p[i] == '+' || p[i] == '-')) {
        eneg = p[i] == '-';
        ++i;
      }
    } else {
      eneg = c == '-';
      ++i;
    }
    bool edig = false;
    for (; i < n; ++i) {
      char e = p[i];
      if (e == ' ' || e == '\t') continue;
      if (e < '0' || e > '9') return IOS_BAD_NUMBER;
      edig = true;
      if (ex < 100000000) ex = ex * 10 + (e - '0');
    }
    if (!edig) return IOS_BAD_NUMBER;
    if (eneg) ex = -ex;
  }
  if (!digits && (sign || point)) return IOS_BAD_NUMBER;
  if (ns == 0) {
    v = neg ? T(-0.0) : T(0);
    return 0;
  }
  // value = sig * 10^(ex - decimals + dropped)
  long scale = ex - (point ? frac : d) + dropped;
  if (sticky) {
    // One more digit, below the last kept: the value just above the digits kept.
    sig[ns++] = '1';
    --scale;
  }
  if (scale > 100000000) scale = 100000000;
  if (scale < -100000000) scale = -100000000;
  int len = ns;
  sig[len++] = 'e';
  auto er = std::to_chars(sig + len, sig + sizeof sig, scale);
  len = static_cast<int>(er.ptr - sig);
  T r{};
  auto res = std::from_chars(sig, sig + len, r, std::chars_format::scientific);
  if (res.ec == std::errc::result_out_of_range) {
    r = (scale + ns > 0) ? std::numeric_limits<T>::infinity() : T(0);
  } else if (res.ec != std::errc()) {
    return IOS_BAD_NUMBER;
  }
  v = neg ? -r : r;
  return 0;
}

}  // namespace

int read_real(const char* p, std::size_t n, int d, double& v) { return read_real_any(p, n, d, v); }
int read_real(const char* p, std::size_t n, int d, float& v) { return read_real_any(p, n, d, v); }

}  // namespace scanlib::fields
