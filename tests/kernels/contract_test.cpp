// A kernel called with a zero step or a section that leaves its array stops
// the process with a report instead of touching memory that is not the
// array's.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <functional>
#include <vector>

#include "scanlib/kernels/kernels.h"

using namespace scanlib;

TEST(Contract, BrokenSectionsStopWithAReport) {
  struct Row {
    const char* what;
    std::function<void()> call;
  };
  const std::vector<Row> rows = {
      {"ZERR", [] { std::vector<float> a(4); ZERR(a, 1, 4, 0); }},
      {"SETI", [] { std::vector<std::int32_t> a(4); SETI(a, 1, 5, 1, 7); }},
      {"ADDS", [] { std::vector<std::int16_t> a(4); ADDS(a, 0, 3, 1, 1); }},
      {"MULD", [] { std::vector<double> a(4); MULD(a, 4, -2, -3, 2.0); }},
      {"CZERD", [] { std::vector<double> a(5); CZERD(a, 2, 3, 1); }},
      {"PAKR", [] { std::vector<float> a(6), b(2); PAKR(a, 1, 6, 2, b); }},
      {"CPAKI", [] { std::vector<std::int32_t> a(6), b(3); CPAKI(a, 1, 2, 1, b); }},
      {"DOTR", [] { std::vector<float> a(6), b(3); float s; DOTR(a, b, 1, 6, 1, s); }},
      {"MXMNR", [] { std::vector<float> a(3); std::int32_t x, y; MXMNR(a, 4, 1, 1, x, y); }},
      {"BEXPS", [] { std::vector<std::int16_t> a(3); std::int32_t s; BEXPS(a, 1, 3, 0, s); }},
      {"ROTI", [] { std::vector<std::int32_t> a(5); ROTI(a, 1, 3, 6); }},
      {"CROTR", [] { std::vector<float> a(5); CROTR(a, 1, 2, 3); }},
      {"APODR", [] { std::vector<float> a(5); APODR(a, 0, 5, 3, 4, [](float x) { return x; }); }},
  };
  for (const Row& r : rows) {
    EXPECT_DEATH(r.call(), std::string("\\? ") + r.what + ": array section outside") << r.what;
  }
}

// The same sections inside the array, and empty ones anywhere, are fine.
TEST(Contract, SectionsAtTheEdgesAreAccepted) {
  std::vector<float> a(6, 1.0f), b(3, 0.0f);
  PAKR(a, 1, 6, 2, b);
  ZERR(a, 7, 6, 1);
  ZERR(a, 100, 1, 1);
  ADDR(a, -5, -6, 1, 1.0f);
  CZERR(a, 3, 3, 1);
  ROTR(a, 1, 7, 6);
  std::int32_t x = 0, y = 0;
  MXMNR(a, 6, 1, 1, x, y);
  EXPECT_EQ(x, 6);
  EXPECT_EQ(b, (std::vector<float>{1, 1, 1}));
  EXPECT_EQ(a, (std::vector<float>{1, 1, 1, 1, 0, 0}));
}
