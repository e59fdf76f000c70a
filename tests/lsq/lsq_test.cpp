// lsq_test.cpp - Householder transformations, pivoted least squares and the
// covariance matrix of wavefit's least-squares module.
#include "programs/standalone/lsq.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "lsq/reference.h"

namespace {

using wavefit::COVIDX;
using wavefit::COVMAT;
using wavefit::HHTRAN;
using wavefit::LSQPIV;

constexpr float kPad = 99.0f;  // filler of rows past the used ones

// A column-stored single-real matrix with a leading dimension larger than its
// row count, so that writes past the used rows show up.
struct Mat {
  int ld, m, n;
  std::vector<float> v;
  Mat(int ld_, int m_, int n_) : ld(ld_), m(m_), n(n_), v(std::size_t(ld_) * std::max(n_, 1), kPad) {}
  float& operator()(int i, int j) { return v[std::size_t(j - 1) * ld + (i - 1)]; }
  // Fills rows 1..m from values written row by row.
  static Mat rows(int m, int n, std::initializer_list<float> vals, int extra = 2) {
    Mat a(m + extra, m, n);
    auto it = vals.begin();
    for (int i = 1; i <= m; ++i)
      for (int j = 1; j <= n; ++j) a(i, j) = *it++;
    return a;
  }
  void expect_pads_untouched(const std::string& what) {
    for (int j = 1; j <= n; ++j)
      for (int i = m + 1; i <= ld; ++i) EXPECT_EQ((*this)(i, j), kPad) << what << " row " << i;
  }
};

// ---------------------------------------------------------------- HHTRAN

struct HhCase {
  const char* name;
  std::vector<float> u;  // pivot at 1, range 2..size
};

TEST(Hhtran, ConstructsAReflectionThatZeroesTheRange) {
  const HhCase cases[] = {
      {"3,4", {3, 4}},
      {"negative pivot", {-3, 4}},
      {"zero pivot", {0, 0, 5}},
      {"large", {3e30f, -4e30f}},
      {"tiny", {3e-30f, 4e-30f, 0}},
      {"range already zero", {-2, 0, 0}},
  };
  for (const auto& c : cases) {
    const int m = static_cast<int>(c.u.size());
    std::vector<float> u = c.u;
    double norm = 0;
    for (float e : c.u) norm += double(e) * e;
    norm = std::sqrt(norm);
    float up = 0;
    // Construct only (no vectors), then apply to a copy of the original
    // vector and to a second vector.
    HHTRAN(1, 1, 2, m, u, 1, up, {}, 1, 1, 0);
    const double expect_s = c.u[0] > 0 ? -norm : norm;
    EXPECT_NEAR(u[0], expect_s, 1e-6 * norm) << c.name;
    EXPECT_NEAR(up, c.u[0] - expect_s, 1e-6 * norm) << c.name;
    for (int i = 1; i < m; ++i) EXPECT_EQ(u[i], c.u[i]) << c.name << ": range is kept";

    std::vector<float> cv = c.u;
    cv.resize(2 * m);
    for (int i = 0; i < m; ++i) cv[m + i] = float(i + 1) * (c.u[0] == 0 ? 1.0f : c.u[0]);
    const std::vector<float> before = cv;
    HHTRAN(2, 1, 2, m, u, 1, up, cv, 1, m, 2);
    EXPECT_NEAR(cv[0], expect_s, 1e-6 * norm) << c.name;
    for (int i = 1; i < m; ++i) EXPECT_NEAR(cv[i], 0.0, 1e-6 * norm) << c.name;
    // The second vector keeps its length (the transformation is orthogonal)
    // and equals Q applied in double precision.
    const double b = double(up) * u[0];
    double dot = before[m] * double(up);
    for (int i = 1; i < m; ++i) dot += before[m + i] * double(u[i]);
    for (int i = 0; i < m; ++i) {
      const double ui = i == 0 ? up : u[i];
      const double want = before[m + i] + dot / b * ui;
      EXPECT_NEAR(cv[m + i], want, 1e-6 * std::fabs(before[m]) * m) << c.name << " element " << i;
    }
  }
}

TEST(Hhtran, StridedRowAndVectors) {
  // u is row 1 of a 3 by 4 matrix (increment = leading dimension 3); the
  // vectors to transform are rows 2 and 3 (element step 3, vector step 1),
  // as in the reduction of a trapezoid from the right.
  Mat a = Mat::rows(3, 4, {1, 2, -2, 4,
                           5, 6, 7, 8,
                           -1, 0.5f, 3, 2}, 0);
  const Mat orig = a;
  float up = 0;
  HHTRAN(1, 1, 2, 4, std::span<float>(a.v), 3, up, std::span<float>(a.v).subspan(1), 3, 1, 2);
  EXPECT_NEAR(a(1, 1), -5.0f, 1e-6f);  // |(1,2,-2,4)| = 5, sign opposite to 1
  EXPECT_NEAR(up, 6.0f, 1e-6f);
  // Rows 2 and 3 against Q = I + u u^T / b in double, u = (up, 2, -2, 4).
  const double u[4] = {up, 2, -2, 4};
  const double b = double(up) * a(1, 1);
  for (int r = 2; r <= 3; ++r) {
    double dot = 0;
    Mat o = orig;
    for (int k = 0; k < 4; ++k) dot += o(r, k + 1) * u[k];
    for (int k = 0; k < 4; ++k)
      EXPECT_NEAR(a(r, k + 1), o(r, k + 1) + dot / b * u[k], 1e-5) << "row " << r << " col " << k + 1;
  }
}

TEST(Hhtran, OutOfRangeIndexesChangeNothing) {
  struct Case {
    const char* name;
    int mode, lpivot, l1, m;
    float u0;
  } cases[] = {
      {"pivot 0", 1, 0, 2, 3, 3},
      {"pivot equals L1", 1, 2, 2, 3, 3},
      {"pivot after L1", 1, 3, 2, 3, 3},
      {"L1 beyond M", 1, 1, 4, 3, 3},
      {"apply with zero pivot element", 2, 1, 2, 3, 0},
  };
  for (const auto& c : cases) {
    std::vector<float> u = {c.u0, 4, 5};
    std::vector<float> cv = {1, 2, 3};
    float up = 7;
    HHTRAN(c.mode, c.lpivot, c.l1, c.m, u, 1, up, cv, 1, 3, 1);
    EXPECT_EQ(u, (std::vector<float>{c.u0, 4, 5})) << c.name;
    EXPECT_EQ(cv, (std::vector<float>{1, 2, 3})) << c.name;
    EXPECT_EQ(up, 7.0f) << c.name;
  }
}

// ---------------------------------------------------------------- LSQPIV

struct SolveCase {
  const char* name;
  int m, n;
  std::vector<float> a;  // row by row
  std::vector<float> b;
  float tau;
  int krank;
  std::vector<double> x;
  double rnorm;
  std::vector<int> ip;
  double tol;
};

// Runs LSQPIV with padded storage and checks everything it returns.
void check_solve(const SolveCase& c) {
  SCOPED_TRACE(c.name);
  Mat a(c.m + 2, c.m, c.n);
  for (int i = 1; i <= c.m; ++i)
    for (int j = 1; j <= c.n; ++j) a(i, j) = c.a[std::size_t(i - 1) * c.n + (j - 1)];
  const int mdb = std::max(c.m, c.n) + 1;
  std::vector<float> b(mdb, 77.0f);  // rows past M are solution storage only
  for (int i = 0; i < c.m; ++i) b[i] = c.b[i];
  b[mdb - 1] = kPad;
  std::vector<float> rnorm(1, -1), h(c.n, 55), g(c.n, 55);
  std::vector<std::int32_t> ip(c.n, 55);
  std::int32_t krank = -1;
  LSQPIV(a.v, a.ld, c.m, c.n, b, mdb, 1, c.tau, krank, rnorm, h, g, ip);
  EXPECT_EQ(krank, c.krank);
  for (int j = 0; j < c.n; ++j) EXPECT_NEAR(b[j], c.x[j], c.tol) << "x" << j + 1;
  EXPECT_NEAR(rnorm[0], c.rnorm, c.tol);
  EXPECT_EQ(ip, std::vector<std::int32_t>(c.ip.begin(), c.ip.end()));
  // Pivot scalars of row transformations exist only for a deficient rank.
  for (int j = krank; j < c.n && krank < c.n; ++j) EXPECT_EQ(g[j], 0.0f) << "G" << j + 1;
  a.expect_pads_untouched("A");
  EXPECT_EQ(b[mdb - 1], kPad);
}

TEST(Lsqpiv, SystemsSolvedByHand) {
  const double third = 1.0 / 3.0;
  const SolveCase cases[] = {
      // Normal equations [[2,1],[1,2]] x = (5,6).
      {.name = "full rank, equal lengths keep their order", .m = 3, .n = 2, .a = {1, 0, 0, 1, 1, 1},
       .b = {1, 2, 4}, .tau = 0.0f, .krank = 2, .x = {4 * third, 7 * third}, .rnorm = std::sqrt(third),
       .ip = {1, 2}, .tol = 1e-5},
      // Column 2 is longer and goes first; [[2,3],[3,25]] x = (3,18).
      {.name = "interchange", .m = 3, .n = 2, .a = {1, 0, 1, 3, 0, 4}, .b = {1, 2, 3}, .tau = 0.0f,
       .krank = 2, .x = {21.0 / 41, 27.0 / 41}, .rnorm = std::sqrt(1025.0) / 41, .ip = {2, 2}, .tol = 1e-5},
      {.name = "square nonsingular, exact", .m = 2, .n = 2, .a = {2, 1, 1, 3}, .b = {3, 5}, .tau = 0.0f,
       .krank = 2, .x = {0.8, 1.4}, .rnorm = 0.0, .ip = {2, 2}, .tol = 1e-6},
      {.name = "two identical columns share the weight", .m = 3, .n = 2, .a = {1, 1, 2, 2, 2, 2},
       .b = {2, 4, 4}, .tau = 1e-3f, .krank = 1, .x = {1, 1}, .rnorm = 0.0, .ip = {1, 2}, .tol = 1e-5},
      // x = (1,1,0) + t(1,1,-1) is shortest at t = -2/3.
      {.name = "third column the sum of two: minimal length", .m = 4, .n = 3,
       .a = {1, 0, 1, 0, 1, 1, 1, 0, 1, 0, 1, 1}, .b = {1, 1, 1, 1}, .tau = 1e-4f, .krank = 2,
       .x = {third, third, 2 * third}, .rnorm = 0.0, .ip = {3, 2, 3}, .tol = 1e-5},
      {.name = "fewer rows than columns: shortest solution", .m = 1, .n = 2, .a = {3, 4}, .b = {5},
       .tau = 0.0f, .krank = 1, .x = {0.6, 0.8}, .rnorm = 0.0, .ip = {2, 0}, .tol = 1e-6},
      {.name = "zero matrix: rank 0, solution 0", .m = 2, .n = 2, .a = {0, 0, 0, 0}, .b = {1, 2}, .tau = 0.0f,
       .krank = 0, .x = {0, 0}, .rnorm = std::sqrt(5.0), .ip = {1, 2}, .tol = 1e-6},
      {.name = "longest column first, leftmost among equals", .m = 3, .n = 3,
       .a = {1, 0, 0, 0, 100, 0, 0, 0, 100}, .b = {1, 1, 1}, .tau = 0.0f, .krank = 3, .x = {1, 0.01, 0.01},
       .rnorm = 0.0, .ip = {2, 3, 3}, .tol = 1e-6},
      {.name = "tolerance above a diagonal element cuts the rank", .m = 2, .n = 2, .a = {1, 0, 0, 1e-3f},
       .b = {1, 1}, .tau = 1e-2f, .krank = 1, .x = {1, 0}, .rnorm = 1.0, .ip = {1, 2}, .tol = 1e-6},
  };
  for (const auto& c : cases) check_solve(c);
}

TEST(Lsqpiv, PivotsFollowRecomputedLengthsOnceDowndatesLoseTheirDigits) {
  // Three columns close to (1, 0, 0): after the first pivot the remaining
  // squared lengths are near 1e-7, below the rounding of the downdated
  // values, so they must be recomputed to pick the longest remaining column.
  // The expected records follow from the exact lengths.
  struct Case {
    std::vector<float> cols;
    std::vector<std::int32_t> ip;
  } cases[] = {
      {{1, -3e-4f, 6e-4f, 1, -1e-4f, 7e-4f, 1, 0, 9e-4f}, {3, 3, 3}},
      {{1, 4e-4f, 5e-4f, 1, 2e-4f, 2e-4f, 1, 4e-4f, 1e-4f}, {1, 3, 3}},
      {{1, -5e-4f, 8e-4f, 1, -9e-4f, 0, 1, 2e-4f, 2e-4f}, {1, 3, 3}},
  };
  for (const auto& c : cases) {
    std::vector<float> a = c.cols, b(3, 1), rn(1), h(3), g(3);
    std::vector<std::int32_t> ip(3);
    std::int32_t krank = 0;
    LSQPIV(a, 3, 3, 3, b, 3, 1, 0.0f, krank, rn, h, g, ip);
    EXPECT_EQ(ip, c.ip);
  }
}

TEST(Lsqpiv, SeveralRightHandSidesMatchSingleSolves) {
  const int m = 6, n = 3;
  std::mt19937 rng(7);
  std::uniform_real_distribution<float> d(-1, 1);
  Mat a0(m + 1, m, n);
  for (int i = 1; i <= m; ++i)
    for (int j = 1; j <= n; ++j) a0(i, j) = d(rng) * float(j * j);
  const int mdb = m + 3;
  std::vector<float> b2(std::size_t(mdb) * 2, kPad);
  for (int i = 0; i < m; ++i) {
    b2[i] = d(rng);
    b2[mdb + i] = d(rng);
  }
  Mat a = a0;
  std::vector<float> both = b2, rn(2), h(n), g(n);
  std::vector<std::int32_t> ip(n);
  std::int32_t k2 = 0;
  LSQPIV(a.v, a.ld, m, n, both, mdb, 2, 0.0f, k2, rn, h, g, ip);
  for (int jb = 0; jb < 2; ++jb) {
    Mat a1 = a0;
    std::vector<float> one(b2.begin() + jb * mdb, b2.begin() + (jb + 1) * mdb), rn1(1);
    std::int32_t k1 = 0;
    LSQPIV(a1.v, a1.ld, m, n, one, mdb, 1, 0.0f, k1, rn1, h, g, ip);
    EXPECT_EQ(k1, k2);
    for (int i = 0; i < n; ++i) EXPECT_EQ(both[jb * mdb + i], one[i]) << "rhs " << jb + 1;
    EXPECT_EQ(rn[jb], rn1[0]);
    EXPECT_EQ(both[jb * mdb + mdb - 1], kPad);
  }
}

TEST(Lsqpiv, EmptyProblemsChangeNothingButTheRecord) {
  const int dims[][2] = {{0, 2}, {2, 0}, {0, 0}, {-1, 2}};
  for (const auto& d : dims) {
    const int m = d[0], n = d[1];
    SCOPED_TRACE("M=" + std::to_string(m) + " N=" + std::to_string(n));
    std::vector<float> a(4, 3.0f), b = {1, 2, 3}, rnorm = {4, 5};
    std::vector<float> h(2, 6.0f), g(2, 6.0f);
    std::vector<std::int32_t> ip(2, 9);
    std::int32_t krank = 8;
    LSQPIV(a, 2, m, n, b, 3, 2, 0.0f, krank, rnorm, h, g, ip);
    EXPECT_EQ(krank, 0);
    EXPECT_EQ(a, std::vector<float>(4, 3.0f));
    EXPECT_EQ(b, (std::vector<float>{1, 2, 3}));
    EXPECT_EQ(rnorm, (std::vector<float>{4, 5}));
    // The interchange record and pivot scalars show zeros, not leftovers.
    const float hg = n >= 1 ? 0.0f : 6.0f;
    const std::int32_t r = n >= 1 ? 0 : 9;
    EXPECT_EQ(ip, std::vector<std::int32_t>(2, r));
    EXPECT_EQ(h, std::vector<float>(2, hg));
    EXPECT_EQ(g, std::vector<float>(2, hg));
  }
}

// ------------------------------------------------ against the reference

struct RandomCase {
  unsigned seed;
  int m, n;
  float spread;  // column scales 10^[-spread, spread]
};

TEST(Lsqpiv, RandomOverdeterminedSystemsMatchReference) {
  const RandomCase cases[] = {
      {1, 4, 1, 0}, {2, 5, 2, 1}, {3, 8, 3, 2}, {4, 12, 4, 2}, {5, 20, 4, 3},
      {6, 40, 5, 1}, {7, 60, 6, 2}, {8, 7, 6, 0}, {9, 500, 4, 2}, {10, 30, 4, 4},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE("seed " + std::to_string(c.seed));
    std::mt19937 rng(c.seed);
    std::uniform_real_distribution<float> d(-1, 1);
    std::vector<double> scale(c.n);
    for (auto& s : scale) s = std::pow(10.0, double(c.spread) * d(rng));
    Mat a(c.m + 1, c.m, c.n);
    std::vector<double> ad(std::size_t(c.m) * c.n), bd(c.m);
    for (int j = 1; j <= c.n; ++j)
      for (int i = 1; i <= c.m; ++i) {
        a(i, j) = static_cast<float>(scale[j - 1] * d(rng));
        ad[std::size_t(j - 1) * c.m + (i - 1)] = a(i, j);
      }
    std::vector<float> b(c.m + 1, kPad);
    for (int i = 0; i < c.m; ++i) {
      b[i] = d(rng);
      bd[i] = b[i];
    }
    const lsqref::Fit ref = lsqref::solve(ad, bd, c.m, c.n);
    ASSERT_TRUE(ref.ok);

    std::vector<float> rn(1), h(c.n), g(c.n);
    std::vector<std::int32_t> ip(c.n);
    std::int32_t krank = 0;
    LSQPIV(a.v, a.ld, c.m, c.n, b, c.m + 1, 1, 0.0f, krank, rn, h, g, ip);
    ASSERT_EQ(krank, c.n);
    for (int j = 1; j <= c.n; ++j) EXPECT_GE(ip[j - 1], j);

    // Compare in the scaled unknowns x_j * |column j|, where a well-posed
    // single-precision fit is accurate to a few units of 1e-7 relative.
    std::vector<double> cn(c.n, 0);
    for (int j = 0; j < c.n; ++j) {
      for (int i = 0; i < c.m; ++i) cn[j] += ad[std::size_t(j) * c.m + i] * ad[std::size_t(j) * c.m + i];
      cn[j] = std::sqrt(cn[j]);
    }
    double xs = 0;
    for (int j = 0; j < c.n; ++j) xs = std::max(xs, std::fabs(double(ref.x[j]) * cn[j]));
    for (int j = 0; j < c.n; ++j)
      EXPECT_NEAR(b[j] * cn[j], double(ref.x[j]) * cn[j], 2e-5 * xs + 1e-6) << "x" << j + 1;
    EXPECT_NEAR(rn[0], double(ref.rnorm), 1e-5 * double(ref.rnorm) + 1e-6);
    EXPECT_EQ(b[c.m], kPad);

    COVMAT(a.v, a.ld, c.m, c.n, ip);
    double cs = 0;
    for (int j = 0; j < c.n; ++j) cs = std::max(cs, double(ref.cov[std::size_t(j) * c.n + j]) * cn[j] * cn[j]);
    for (int i = 1; i <= c.n; ++i)
      for (int j = i; j <= c.n; ++j)
        EXPECT_NEAR(a(i, j) * cn[i - 1] * cn[j - 1],
                    double(ref.cov[std::size_t(j - 1) * c.n + (i - 1)]) * cn[i - 1] * cn[j - 1],
                    2e-5 * cs)
            << "cov(" << i << "," << j << ")";
    a.expect_pads_untouched("A");
  }
}

// ---------------------------------------------------------------- COVMAT

TEST(Covmat, HandFactors) {
  struct Case {
    const char* name;
    int m, n;
    std::vector<float> a;  // rows of the input matrix, factored first by LSQPIV
    std::vector<double> cov;  // expected upper triangle by rows, input order
  } cases[] = {
      {"identity", 2, 2, {1, 0, 0, 1}, {1, 0, 1}},
      // Column 2 is pivoted first; the variances come back in input order.
      {"interchange", 3, 2, {1, 0, 1, 3, 0, 4}, {25.0 / 41, -3.0 / 41, 2.0 / 41}},
      // Pivots 3 then 3 again (the first column moved there); the inverse of
      // [[4,2,0],[2,2,0],[0,0,9]] comes back in input order.
      {"three columns, two interchanges", 3, 3, {2, 1, 0, 0, 0, 3, 0, 1, 0},
       {0.5, -0.5, 0, 1, 0, 1.0 / 9}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Mat a(c.m + 1, c.m, c.n);
    for (int i = 1; i <= c.m; ++i)
      for (int j = 1; j <= c.n; ++j) a(i, j) = c.a[std::size_t(i - 1) * c.n + (j - 1)];
    std::vector<float> b(c.m, 0), rn(1), h(c.n), g(c.n);
    std::vector<std::int32_t> ip(c.n);
    std::int32_t krank = 0;
    LSQPIV(a.v, a.ld, c.m, c.n, b, c.m, 1, 0.0f, krank, rn, h, g, ip);
    ASSERT_EQ(krank, c.n);
    COVMAT(a.v, a.ld, c.m, c.n, ip);
    auto want = c.cov.begin();
    for (int i = 1; i <= c.n; ++i)
      for (int j = i; j <= c.n; ++j) EXPECT_NEAR(a(i, j), *want++, 1e-6) << i << "," << j;
    a.expect_pads_untouched("A");
  }
}

TEST(Covmat, ZeroDiagonalStaysZeroAndZeroRecordExchangesNothing) {
  // R = [[2, 1], [0, 0]]: no division by the zero element, no exchange for a
  // record of zeros (what LSQPIV leaves for columns it never reached).
  std::vector<float> a = {2, 0, 1, 0};
  const std::vector<std::int32_t> ip = {0, 0};
  COVMAT(a, 2, 2, 2, ip);
  EXPECT_FLOAT_EQ(a[0], 0.25f);
  EXPECT_EQ(a[2], 0.0f);
  EXPECT_EQ(a[3], 0.0f);
}

// ---------------------------------------------------------------- COVIDX

TEST(Covidx, PermutedStorageGivesTheSameInverseInPlace) {
  // R upper triangular 3 by 3, stored with column J in column IX(J).
  const float r[3][3] = {{2, -1, 0.5f}, {0, 4, 1}, {0, 0, -0.25f}};
  const std::vector<std::int32_t> ix = {3, 1, 2};
  const int ld = 4;
  std::vector<float> plain(std::size_t(ld) * 3, kPad), perm(std::size_t(ld) * 3, kPad);
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) {
      plain[std::size_t(j) * ld + i] = r[i][j];
      perm[std::size_t(ix[j] - 1) * ld + i] = r[i][j];
    }
  const std::vector<std::int32_t> none = {1, 2, 3};
  COVMAT(plain, ld, 3, 3, none);
  COVIDX(perm, ld, 3, 3, ix);
  // (R^T R)^-1 in long double for the expected values.
  std::vector<double> rd(9);
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) rd[std::size_t(j) * 3 + i] = r[i][j];
  const lsqref::Fit ref = lsqref::solve(rd, {0, 0, 0}, 3, 3);
  ASSERT_TRUE(ref.ok);
  for (int i = 0; i < 3; ++i)
    for (int j = i; j < 3; ++j) {
      const float got = perm[std::size_t(ix[j] - 1) * ld + i];
      EXPECT_EQ(got, plain[std::size_t(j) * ld + i]) << i + 1 << "," << j + 1;
      EXPECT_NEAR(got, double(ref.cov[std::size_t(j) * 3 + i]), 1e-5) << i + 1 << "," << j + 1;
    }
  for (int j = 0; j < 3; ++j) EXPECT_EQ(perm[std::size_t(j) * ld + 3], kPad);
}

}  // namespace
