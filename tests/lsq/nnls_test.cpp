// nnls_test.cpp - plane rotations and non-negative least squares of wavefit's
// least-squares module.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "lsq/reference.h"
#include "programs/standalone/lsq.h"

namespace {

using wavefit::GIVAPP;
using wavefit::GIVROT;
using wavefit::NNLS;

// ---------------------------------------------------------------- GIVROT

TEST(Givrot, RotationsMapThePairOntoTheFirstAxis) {
  // Each case gives the pair and the expected cosine, sine and length. The signs of cs and sn
  // follow a and b, and sig is never negative. The zero pair must give cs 0, sn 1, sig 0. With b =
  // 1e30, squaring b overflows a float, so the last case can only give sig 1e30 if no square is
  // formed at full scale.
  struct Case {
    float a, b, cs, sn, sig;
  } cases[] = {
      {0, 0, 0, 1, 0},     {3, 4, 0.6f, 0.8f, 5},   {4, 3, 0.8f, 0.6f, 5},
      {-3, 4, -0.6f, 0.8f, 5}, {3, -4, 0.6f, -0.8f, 5}, {-5, 0, -1, 0, 5},
      {0, -2, 0, -1, 2},   {1e-30f, 1e30f, 0, 1, 1e30f},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.a) + "," + std::to_string(c.b));
    // Presetting the outputs to 9 makes any output that GIVROT leaves unwritten fail the checks.
    float cs = 9, sn = 9, sig = 9;
    GIVROT(c.a, c.b, cs, sn, sig);
    EXPECT_NEAR(cs, c.cs, 1e-7f);
    EXPECT_NEAR(sn, c.sn, 1e-7f);
    EXPECT_FLOAT_EQ(sig, c.sig);
    // A zero pair has no direction to rotate, so only its returned values are checked.
    if (c.a == 0 && c.b == 0) continue;
    float x = c.a, y = c.b;
    // Applying the rotation to its own pair must give (sig, 0). For example, (3, 4) with cs 0.6
    // and sn 0.8 gives x = 0.6*3 + 0.8*4 = 5 and y = -0.8*3 + 0.6*4 = 0.
    GIVAPP(cs, sn, x, y);
    EXPECT_FLOAT_EQ(x, c.sig);
    // The tolerance scales with sig, so the 1e30 case is checked relative to its size.
    EXPECT_NEAR(y, 0.0f, 1e-7f * c.sig);
  }
}

// The rotation gives x' = cs*x + sn*y and y' = cs*y - sn*x. In the case (0, 1, 2, 7), y' = -2 only
// if the old x is used. Computing y' from the new x = 7 would give -7.
TEST(Givapp, UsesTheOldPairForBothResults) {
  struct Case {
    float cs, sn, x, y, x2, y2;
  } cases[] = {
      {0.6f, 0.8f, 3, 4, 5, 0},
      {0.6f, 0.8f, 1, 0, 0.6f, -0.8f},
      {0, 1, 2, 7, 7, -2},
      {1, 0, 2, 7, 2, 7},
  };
  for (const auto& c : cases) {
    float x = c.x, y = c.y;
    GIVAPP(c.cs, c.sn, x, y);
    EXPECT_FLOAT_EQ(x, c.x2);
    EXPECT_NEAR(y, c.y2, 1e-6f);
  }
}

// ---------------------------------------------------------------- NNLS

struct Result {
  // These are copies handed to NNLS, which overwrites them in place. The field a keeps the padded
  // layout built by run_nnls.
  std::vector<float> a, b, x, w, zz;
  std::vector<std::int32_t> index;
  // The sentinel -1 shows whether NNLS wrote rnorm and mode.
  float rnorm = -1;
  std::int32_t mode = -1;
  std::string console;
};

// A stored by columns with leading dimension m + 1; the extra row must stay.
Result run_nnls(int m, int n, const std::vector<float>& cols, const std::vector<float>& b) {
  Result r;
  // The leading dimension is one more than m. The spare row in each column is filled with 99, and
  // the check after the call confirms that NNLS reads and writes only the first m rows.
  const int mda = m + 1;
  r.a.assign(std::size_t(mda) * n, 99.0f);
  for (int j = 0; j < n; ++j)
    for (int i = 0; i < m; ++i) r.a[std::size_t(j) * mda + i] = cols[std::size_t(j) * m + i];
  r.b = b;
  // Each work array starts at 55 so that entries NNLS should set but leaves alone stay visible.
  r.x.assign(n, 55);
  r.w.assign(n, 55);
  r.zz.assign(m, 55);
  r.index.assign(n, 55);
  // Standard output is captured around the call, so the console field holds exactly what NNLS
  // printed. In the successful cases this must be empty.
  testing::internal::CaptureStdout();
  NNLS(r.a, mda, m, n, r.b, r.x, r.rnorm, r.w, r.zz, r.index, r.mode);
  r.console = testing::internal::GetCapturedStdout();
  for (int j = 0; j < n; ++j) EXPECT_EQ(r.a[std::size_t(j) * mda + m], 99.0f) << "pad row";
  return r;
}

// The optimality conditions: X >= 0, a permutation in INDEX, and a dual
// vector that is 0 for free variables and not positive for those held at 0.
void expect_optimal(const Result& r, int n, float tol) {
  // INDEX holds 1-based column numbers. Sorted, it must read 1..n, with every column appearing
  // once.
  std::vector<std::int32_t> sorted = r.index;
  std::sort(sorted.begin(), sorted.end());
  for (int j = 0; j < n; ++j) EXPECT_EQ(sorted[j], j + 1);
  for (int j = 0; j < n; ++j) {
    EXPECT_GE(r.x[j], 0.0f) << "x" << j + 1;
    // A free variable must have a dual value of exactly 0. A variable held at 0 may have a dual
    // value up to tol above 0, allowing for rounding.
    if (r.x[j] > 0) {
      EXPECT_EQ(r.w[j], 0.0f) << "w" << j + 1;
    } else {
      EXPECT_LE(r.w[j], tol) << "w" << j + 1;
    }
  }
}

struct NnlsCase {
  const char* name;
  int m, n;
  std::vector<float> cols;  // by columns
  std::vector<float> b;
  std::vector<double> x;
  double rnorm;
  std::vector<double> w;  // dual vector at the end
};

TEST(Nnls, HandCases) {
  const double third = 1.0 / 3.0;
  const NnlsCase cases[] = {
      {.name = "one constraint active", .m = 2, .n = 2, .cols = {1, 0, 0, 1}, .b = {1, -1}, .x = {1, 0},
       .rnorm = 1, .w = {0, -1}},
      {.name = "unconstrained solution already positive", .m = 3, .n = 2, .cols = {1, 0, 1, 0, 1, 1},
       .b = {1, 2, 4}, .x = {4 * third, 7 * third}, .rnorm = std::sqrt(third), .w = {0, 0}},
      {.name = "every constraint active", .m = 2, .n = 2, .cols = {1, 0, 0, 1}, .b = {-1, -1}, .x = {0, 0},
       .rnorm = std::sqrt(2.0), .w = {-1, -1}},
      {.name = "positive set fills the rows", .m = 1, .n = 2, .cols = {3, 4}, .b = {5}, .x = {0, 1.25},
       .rnorm = 0, .w = {0, 0}},
      // Column 2 has the largest gradient and enters first but is 0 at the
      // solution: it leaves again and rotations restore the triangle.
      {.name = "variable leaves and the triangle is restored", .m = 3, .n = 3,
       .cols = {0, 2, 2, 2, -3, 1, 2, -2, 0}, .b = {3, -1, 1}, .x = {2 * third, 0, 4 * third},
       .rnorm = std::sqrt(third), .w = {0, -2 * third, 0}},
      // Column 4 repeats column 1: once column 1 is free, column 4 is refused
      // as dependent on the triangle and its dual value is cleared.
      {.name = "dependent column refused", .m = 3, .n = 4, .cols = {3, 3, 3, 3, 2, 1, -3, 1, 1, 3, 3, 3},
       .b = {-3, 1, 2}, .x = {0.125, 0, 1.125, 0}, .rnorm = std::sqrt(0.5), .w = {0, -0.5, 0, 0}},
      // B is column 2 and column 4 the sum of columns 1 and 2: one step of
      // the inner loop takes more than one variable to zero.
      {.name = "several variables reach zero together", .m = 3, .n = 4,
       .cols = {1, 2, 1, 2, 1, 1, 2, 1, -1, 3, 3, 2}, .b = {2, 1, 1}, .x = {0, 1, 0, 0}, .rnorm = 0,
       .w = {0, 0, 0, 0}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const Result r = run_nnls(c.m, c.n, c.cols, c.b);
    // Across these tests, mode 1 is a normal finish, 2 means empty dimensions and 3 means the
    // iteration limit was reached.
    EXPECT_EQ(r.mode, 1);
    EXPECT_EQ(r.console, "");
    for (int j = 0; j < c.n; ++j) {
      EXPECT_NEAR(r.x[j], c.x[j], 1e-5) << "x" << j + 1;
      EXPECT_NEAR(r.w[j], c.w[j], 1e-5) << "w" << j + 1;
    }
    EXPECT_NEAR(r.rnorm, c.rnorm, 1e-5);
    expect_optimal(r, c.n, 1e-5f);
  }
}

struct RandomCase {
  unsigned seed;
  int m, n;
};

TEST(Nnls, RandomProblemsMatchExhaustiveSearch) {
  const RandomCase cases[] = {
      {11, 3, 2}, {12, 4, 3}, {13, 6, 4}, {14, 8, 5}, {15, 10, 6},
      {16, 5, 5}, {17, 20, 6}, {18, 2, 4}, {19, 3, 6}, {20, 12, 3},
  };
  int with_both_sets = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE("seed " + std::to_string(c.seed));
    // Fixed seeds make each random problem repeat from run to run.
    std::mt19937 rng(c.seed);
    std::uniform_real_distribution<float> d(-1, 1);
    std::vector<float> cols(std::size_t(c.m) * c.n), b(c.m);
    for (auto& v : cols) v = d(rng);
    for (auto& v : b) v = d(rng);
    const Result r = run_nnls(c.m, c.n, cols, b);
    ASSERT_EQ(r.mode, 1);
    // The reference receives the same float inputs widened to double. It then searches every set
    // of free columns in long double, so both solvers work on identical data.
    const lsqref::Fit ref = lsqref::nonneg(std::vector<double>(cols.begin(), cols.end()),
                                           std::vector<double>(b.begin(), b.end()), c.m, c.n);
    ASSERT_TRUE(ref.ok);
    EXPECT_NEAR(r.rnorm, double(ref.rnorm), 1e-5);
    // With fewer rows than columns the minimizer need not be unique.
    if (c.m >= c.n) {
      for (int j = 0; j < c.n; ++j) EXPECT_NEAR(r.x[j], double(ref.x[j]), 1e-4) << "x" << j + 1;
    }
    expect_optimal(r, c.n, 1e-5f);
    // This counts exact zeros, which relies on NNLS storing a variable held at its bound as 0.0
    // exactly.
    const auto zeros = std::count(r.x.begin(), r.x.end(), 0.0f);
    // Only mixed outcomes are counted; all-zero and all-positive solutions do not exercise the
    // bound logic.
    if (zeros > 0 && zeros < c.n) ++with_both_sets;
  }
  EXPECT_GE(with_both_sets, 5) << "the table should exercise active constraints";
}

TEST(Nnls, EmptyProblemsReportMode2AndClearTheWorkArrays) {
  // The pairs cover zero rows, zero columns and a negative row count.
  const int dims[][2] = {{0, 2}, {2, 0}, {-1, 1}};
  for (const auto& dm : dims) {
    const int m = dm[0], n = dm[1];
    SCOPED_TRACE("M=" + std::to_string(m) + " N=" + std::to_string(n));
    std::vector<float> a(4, 3), b = {1, 2}, x(2, 55), w(2, 55), zz(2, 55);
    std::vector<std::int32_t> index(2, 55);
    float rnorm = 7;
    std::int32_t mode = 0;
    NNLS(a, 2, m, n, b, x, rnorm, w, zz, index, mode);
    EXPECT_EQ(mode, 2);
    // On mode 2, rnorm, B and A are left exactly as passed in.
    EXPECT_EQ(rnorm, 7.0f);
    EXPECT_EQ(b, (std::vector<float>{1, 2}));
    EXPECT_EQ(a, std::vector<float>(4, 3));
    // Only the first max(n, 0) entries of X, W and INDEX are cleared, and the first max(m, 0)
    // entries of ZZ. For M=2 N=0, only ZZ becomes 0 while X, W and INDEX keep 55. For M=-1 N=1,
    // only X[0], W[0] and INDEX[0] are cleared.
    const std::size_t nn = std::size_t(std::max(n, 0)), mm = std::size_t(std::max(m, 0));
    for (std::size_t j = 0; j < 2; ++j) {
      EXPECT_EQ(x[j], j < nn ? 0.0f : 55.0f);
      EXPECT_EQ(w[j], j < nn ? 0.0f : 55.0f);
      EXPECT_EQ(index[j], j < nn ? 0 : 55);
      EXPECT_EQ(zz[j], j < mm ? 0.0f : 55.0f);
    }
  }
}

TEST(Nnls, IterationLimitIsReportedOnTheConsole) {
  // Columns of very different lengths (about 1e-3 to 1e4): single-precision
  // rounding makes variables enter and leave until the 3*N iterations run
  // out. Found by search; stored exactly.
  const int m = 5, n = 7;
  // Hexadecimal float literals keep each value bit-exact, so the same sequence of iterations
  // recurs.
  const std::vector<float> cols = {
      -0x1.07579ap-3f, -0x1.c75862p-5f, 0x1.62a556p-4f,  0x1.44383ap-3f,  -0x1.18504ep-3f,
      0x1.9ddfaep+10f, -0x1.1723a2p+12f, 0x1.6c83eep+8f, 0x1.366262p+11f, 0x1.1d5a4cp+11f,
      -0x1.fcbbe4p-1f, 0x1.15f54ep+3f,  0x1.043ffep+2f,  0x1.678deep+1f,  0x1.5c2fbcp+2f,
      -0x1.cc64cep-6f, 0x1.cc7572p-5f,  -0x1.22b07cp-13f, 0x1.cee4f8p-5f, -0x1.baf4d4p-7f,
      0x1.7e945ap-13f, -0x1.78318cp-11f, -0x1.6f0908p-11f, -0x1.448592p-11f, -0x1.9219p-11f,
      -0x1.012234p-4f, -0x1.b3a2dp-2f,  -0x1.5a7748p-6f, 0x1.c0dbe4p-5f,  -0x1.7729dp-3f,
      0x1.c88142p+6f,  -0x1.42b166p+5f, -0x1.b5d1dp+6f,  -0x1.85c894p+6f, 0x1.afe8c2p+6f,
  };
  const std::vector<float> b = {0x1.ae5cp-9f, -0x1.36a14p-1f, -0x1.2a9728p-3f, 0x1.ec3734p-1f,
                                -0x1.440aecp-1f};
  const Result r = run_nnls(m, n, cols, b);
  EXPECT_EQ(r.mode, 3);
  // The message is written with a CR LF ending.
  EXPECT_EQ(r.console, "0 NNLS QUITTING ON ITERATION COUNT.\r\n");
  // After the iteration limit, the result is checked only for finite, non-negative values, not for
  // optimality.
  for (int j = 0; j < n; ++j) {
    EXPECT_TRUE(std::isfinite(r.x[j])) << "x" << j + 1;
    EXPECT_GE(r.x[j], 0.0f) << "x" << j + 1;
  }
  EXPECT_TRUE(std::isfinite(r.rnorm));
}

}  // namespace
