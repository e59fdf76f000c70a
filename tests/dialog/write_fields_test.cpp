// The field rules of formatted output, one value per row, written into a
// text variable of exactly the field's width.

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "scanlib/dialog/fields.h"
#include "scanlib/dialog/textio.h"

namespace {

struct Row {
  const char* layout;
  char kind;  // 'i' four-byte integer, 'h' two-byte, 'f' single real, 'd' double real
  double value;
  const char* expected;
};

std::string write_one(const Row& r) {
  std::vector<char> buf(std::string(r.expected).size());
  std::span<char> text(buf.data(), buf.size());
  switch (r.kind) {
    case 'i': scanlib::write_fmt(text, scanlib::runtime_layout{r.layout}, static_cast<std::int32_t>(r.value)); break;
    case 'h': scanlib::write_fmt(text, scanlib::runtime_layout{r.layout}, static_cast<std::int16_t>(r.value)); break;
    case 'f': scanlib::write_fmt(text, scanlib::runtime_layout{r.layout}, static_cast<float>(r.value)); break;
    default: scanlib::write_fmt(text, scanlib::runtime_layout{r.layout}, r.value); break;
  }
  return std::string(buf.data(), buf.size());
}

const double inf = std::numeric_limits<double>::infinity();
const double nan = std::numeric_limits<double>::quiet_NaN();

void check(const std::vector<Row>& rows) {
  for (const Row& r : rows) {
    EXPECT_EQ(write_one(r), r.expected) << r.layout << " of " << r.value << " (" << r.kind << ")";
  }
}

TEST(WriteFields, Integers) {
  check({
      {"I6.6", 'i', 123, "000123"},
      {"I6.6", 'i', 12, "000012"},
      {"I2.2", 'i', 5, "05"},
      {"I2.2", 'i', -5, "**"},      // needs three columns
      {"I3", 'i', 1000, "***"},
      {"I4.4", 'i', -1, "****"},    // needs five columns
      {"I5.3", 'i', -7, " -007"},
      {"I4", 'i', 0, "   0"},       // zero in Iw is a single 0
      {"I11", 'i', -2147483648.0, "-2147483648"},
      {"I10", 'i', -2147483648.0, "**********"},
      {"I6", 'h', -32768, "-32768"},
  });
}

TEST(WriteFields, Fixed) {
  check({
      {"F9.3", 'd', -12345.678, "*********"},
      {"F9.3", 'd', -123.456, " -123.456"},
      {"F6.3", 'd', -0.0001, " 0.000"},   // rounds to zero: no sign
      {"F4.3", 'd', 0.5, ".500"},         // no room for the 0
      {"F6.3", 'd', 0.5, " 0.500"},
      {"F5.0", 'd', 12.4, "  12."},
      {"F5.0", 'd', 0.4, "   0."},
      {"F4.1", 'd', -0.25, "-0.3"},       // half away from zero
      {"F4.1", 'd', 0.05, " 0.1"},
      {"F4.1", 'd', 0.04, " 0.0"},
      {"F5.1", 'd', 99.96, "100.0"},      // the carry adds a digit
      {"F4.1", 'd', 99.96, "****"},
      {"F9.3", 'f', 500.0123f, "  500.012"},
      {"F13.1", 'd', 1.0e10, "10000000000.0"},
      {"F25.3", 'd', 1.0e20, "100000000000000000000.000"},
  });
}

// The decimal expansion is the value's correctly rounded 8 (single) or 16
// (double) significant digits; the last written digit is rounded half up
// on that expansion, not on the binary value.
TEST(WriteFields, RoundingOnTheDecimalExpansion) {
  check({
      {"F5.2", 'f', 2.675, " 2.68"},        // the single real is 2.67499995...
      {"F8.3", 'd', 1000.0005, "1000.001"}, // the double is 1000.000499999...
      {"F5.2", 'd', 2.675, " 2.68"},
      {"F4.2", 'f', 0.125, "0.13"},         // an exact half rounds up
      {"1P,E10.3", 'f', 1.0005, " 1.001E+00"},
      {"F12.9", 'f', 0.1, " 0.100000000"},  // digits past the 8th are zeros
      {"F20.17", 'd', 0.1, " 0.10000000000000000"},
  });
}

TEST(WriteFields, Exponent) {
  check({
      {"1P,E11.4", 'd', 1234.5, " 1.2345E+03"},
      {"1P,E11.4", 'd', -0.001234, "-1.2340E-03"},
      {"1P,E8.2", 'd', 0.5, "5.00E-01"},
      {"1P,E11.4", 'd', 0.0, " 0.0000E+00"},
      {"1P,E8.2", 'd', -1.0, "********"},   // a negative value needs nine columns
      {"1P,E9.2", 'd', -1.0, "-1.00E+00"},
      {"1P,E11.4", 'd', 9.99996, " 1.0000E+01"},
      {"E11.4", 'd', 1234.5, " 0.1235E+04"},   // 0P: the point first
      {"E9.4", 'd', 1234.5, ".1235E+04"},      // no room for the 0
      {"E11.4", 'd', 0.0, " 0.0000E+00"},
      {"1P,E10.3", 'd', 1.0e200, " 1.000+200"},  // three digits push the E out
      {"1P,E10.3", 'd', -1.0e-200, "-1.000-200"},
      {"1P,E12.3E3", 'd', 1.0e-200, "  1.000E-200"},
      {"1P,E10.3E1", 'd', 5.0e3, "  5.000E+3"},
      {"1P,E10.3E1", 'd', 5.0e13, "**********"},
      {"1P,E11.4", 'f', -1.0e-40, "-9.9999E-41"},   // a subnormal single
      {"1P,E11.4", 'd', -0.0, " 0.0000E+00"},       // negative zero is zero
  });
}

TEST(WriteFields, General) {
  check({
      {"1P,G11.4", 'd', 0.5, " 0.5000    "},
      {"1P,G11.4", 'd', 123.456, "  123.5    "},
      {"1P,G11.4", 'd', 0.05, " 5.0000E-02"},
      {"1P,G11.4", 'd', 123456.0, " 1.2346E+05"},
      {"1P,G11.4", 'd', 1234.0, "  1234.    "},
      {"1P,G11.4", 'd', 0.0, " 0.0000    "},  // a zero takes d decimals
      {"G11.4", 'd', 0.05, " 0.5000E-01"},     // the scale factor applies to E only
      {"1P,G12.4E3", 'd', 0.5, " 0.5000     "},
      {"1P,G11.4", 'd', 9999.6, " 9.9996E+03"},  // rounds past 4 digits: exponent form
  });
}

// Infinities and values that are not numbers: three letters, right-aligned,
// a minus sign when the sign bit is set; asterisks when they do not fit.
TEST(WriteFields, InfinityAndNaN) {
  check({
      {"1P,G11.4", 'd', nan, "        NaN"},
      {"1P,G11.4", 'd', -nan, "       -NaN"},
      {"F9.3", 'd', inf, "      INF"},
      {"F9.3", 'd', -inf, "     -INF"},
      {"1P,E11.4", 'f', inf, "        INF"},
      {"F3.1", 'd', -inf, "***"},
      {"F3.1", 'd', inf, "INF"},
  });
}

TEST(WriteFields, Texts) {
  char buf[6];
  scanlib::write_fmt(std::span<char>(buf), "A6", "abc");
  EXPECT_EQ(std::string(buf, 6), "   abc");
  scanlib::write_fmt(std::span<char>(buf), "A2,A", "abc", "xyz");
  EXPECT_EQ(std::string(buf, 6), "abxyz ");
}

// The 8- or 16-digit expansion every real field starts from is worked out in
// whole numbers; it must be the correctly rounded one that the standard
// library's conversion gives, at the edges of its range (powers of ten,
// carries into a new digit, subnormals, the largest values) and on values
// spread over every exponent.
template <class T>
std::string library_digits(T x) {
  const int nd = sizeof(T) == 4 ? 8 : 16;
  char buf[64];
  const auto r = std::to_chars(buf, buf + sizeof buf, std::fabs(x), std::chars_format::scientific, nd - 1);
  std::string text(buf, r.ptr);
  const std::size_t e = text.find('e');
  const int exp10 = std::stoi(text.substr(e + 1)) + 1;
  text.erase(e);
  text.erase(1, 1);  // the point
  return text + " E" + std::to_string(exp10);
}

template <class T>
std::string own_digits(T x) {
  const scanlib::fields::Decimal d = scanlib::fields::expand(x);
  return std::string(d.dig, static_cast<std::size_t>(d.nd)) + " E" + std::to_string(d.exp10);
}

template <class T, class Bits>
void expansions_agree(std::uint64_t seed) {
  std::vector<T> values;
  for (int k = -45; k <= 38; ++k) {
    const T p = static_cast<T>(std::pow(10.0L, k));
    values.insert(values.end(), {p, std::nextafter(p, T(0)), std::nextafter(p, T(1e30))});
  }
  values.insert(values.end(), {std::numeric_limits<T>::max(), std::numeric_limits<T>::min(),
                               std::numeric_limits<T>::denorm_min(), T(9.99999995), T(0.1),
                               T(2.675), T(1000.0005), T(4596.0625)});
  for (int i = 0; i < 200000; ++i) {
    seed = seed * 6364136223846793005ULL + 1442695040888963407ULL;
    const Bits b = static_cast<Bits>(seed >> (64 - 8 * sizeof(Bits)));
    T x;
    std::memcpy(&x, &b, sizeof x);
    if (std::isfinite(x) && x != 0) values.push_back(x);
  }
  int bad = 0;
  for (T x : values) {
    if (x == 0 || !std::isfinite(x)) continue;
    if (own_digits(x) != library_digits(x) && ++bad <= 5)
      ADD_FAILURE() << "value " << static_cast<double>(x) << ": " << own_digits(x) << " instead of "
                    << library_digits(x);
  }
}

TEST(WriteFields, ExpansionIsTheCorrectlyRoundedOne) {
  expansions_agree<float, std::uint32_t>(1);
  expansions_agree<double, std::uint64_t>(2);
}

}  // namespace
