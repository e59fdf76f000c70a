// fft_test.cpp - the complex and real FFTs: the same bits as the literal
// algorithm at every size, the plain DFT within rounding, the round trip
// through the inverse, and the worked examples.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>
#include <vector>

#include "fft/literal_fft.h"
#include "programs/fourierx/fft.h"
#include "support/routes.h"

namespace fourierx {
namespace {

constexpr std::int32_t kMaxSize = 65536;

std::vector<float> random_floats(std::size_t count, std::uint32_t seed) {
  std::mt19937 gen(seed);
  std::uniform_real_distribution<float> d(-1.0f, 1.0f);
  std::vector<float> v(count);
  for (float& x : v) x = d(gen);
  return v;
}

// The same bits, except that two not-a-numbers count as equal whatever
// their sign and payload.
::testing::AssertionResult same_bits(const std::vector<float>& got, const std::vector<float>& want) {
  for (std::size_t i = 0; i < want.size(); ++i) {
    if (std::isnan(got[i]) && std::isnan(want[i])) continue;
    if (std::memcmp(&got[i], &want[i], sizeof(float)) != 0)
      return ::testing::AssertionFailure() << "position " << i + 1 << ": " << got[i] << " instead of " << want[i];
  }
  return ::testing::AssertionSuccess();
}

// Every instruction-set route must give the same bits; one this build or
// this processor lacks is reported as skipped.
class FftRoute : public support::RouteTest {};
INSTANTIATE_TEST_SUITE_P(Routes, FftRoute, ::testing::ValuesIn(support::ALL_ROUTES), support::route_name);

enum class Routine { cfft, rfft, rffti };

void run(Routine r, std::vector<float>& a, std::int32_t n, std::int32_t isign, bool lit) {
  switch (r) {
    case Routine::cfft:
      lit ? literal::CFFT(a, n, isign) : CFFT(a, n, isign);
      break;
    case Routine::rfft:
      lit ? literal::RFFT(a, n, isign) : RFFT(a, n, isign);
      break;
    case Routine::rffti:
      lit ? literal::RFFTI(a, n, isign) : RFFTI(a, n, isign);
      break;
  }
}

// Every power of two up to the largest size, both signs, on each route.
TEST_P(FftRoute, SameAsTheLiteralAlgorithmAtEverySize) {
  struct Row { Routine routine; const char* name; };
  const Row rows[] = {{Routine::cfft, "CFFT"}, {Routine::rfft, "RFFT"}, {Routine::rffti, "RFFTI"}};
  {
    for (const Row& row : rows) {
      for (std::int32_t n = 1; n <= kMaxSize; n *= 2) {
        for (std::int32_t isign : {-1, 1}) {
          const std::size_t len = row.routine == Routine::cfft ? 2 * std::size_t(n) : std::size_t(n) + 2;
          std::vector<float> want = random_floats(len, 1000u * n + (isign > 0));
          std::vector<float> got = want;
          run(row.routine, want, n, isign, true);
          run(row.routine, got, n, isign, false);
          ASSERT_TRUE(same_bits(got, want))
              << row.name << " n " << n << " sign " << isign;
        }
      }
    }
  }
}

// Sizes that are not powers of 2 are outside the transforms' domain, but
// they are not refused: they get the literal algorithm's result and stay
// inside the array.
TEST(FftBits, OtherSizesFollowTheLiteralAlgorithm) {
  for (std::int32_t n : {3, 5, 6, 12, 24, 40, 48, 96, 100, 1000, 1536, 6144}) {
    for (Routine r : {Routine::cfft, Routine::rfft, Routine::rffti}) {
      const std::size_t len = r == Routine::cfft ? 2 * std::size_t(n) : std::size_t(n) + 2;
      std::vector<float> want = random_floats(len, n);
      std::vector<float> got = want;
      run(r, want, n, -1, true);
      run(r, got, n, -1, false);
      ASSERT_TRUE(same_bits(got, want)) << "n " << n << " routine " << int(r);
    }
  }
}

// Zeros of both signs, infinities, not-a-numbers and values of very
// different size take the same path through the arithmetic.
TEST_P(FftRoute, SameAsTheLiteralAlgorithmOnUnusualValues) {
  const float unusual[] = {0.0f, -0.0f, std::numeric_limits<float>::infinity(),
                            -std::numeric_limits<float>::infinity(), std::numeric_limits<float>::quiet_NaN(),
                            1e-40f, 3e38f, -3e38f, 1e-30f};
  {
    for (std::int32_t n : {8, 64, 128, 4096}) {
      std::mt19937 gen(n);
      for (int trial = 0; trial < 4; ++trial) {
        std::vector<float> want = random_floats(2 * std::size_t(n) + 2, gen());
        for (float& x : want)
          if (gen() % 4 == 0) x = unusual[gen() % std::size(unusual)];
        // Mostly signed zeros: they show a skipped or a made product.
        if (trial == 0)
          for (float& x : want) x = (gen() % 2) ? 0.0f : -0.0f;
        for (Routine r : {Routine::cfft, Routine::rfft, Routine::rffti}) {
          std::vector<float> w = want, g = want;
          run(r, w, n, trial % 2 ? 1 : -1, true);
          run(r, g, n, trial % 2 ? 1 : -1, false);
          ASSERT_TRUE(same_bits(g, w)) << "n " << n << " trial " << trial << " routine " << int(r);
        }
      }
    }
  }
}

// The plain DFT in long double at bins k, with exact angles from j*k mod n.
struct Dft {
  std::int32_t n;
  std::vector<long double> c, s;
  explicit Dft(std::int32_t size) : n(size), c(size), s(size) {
    for (std::int32_t t = 0; t < n; ++t) {
      const long double a = 2.0L * 3.141592653589793238462643383279503L * t / n;
      c[t] = std::cos(a);
      s[t] = std::sin(a);
    }
  }
  // sum of x(j) exp(sign 2 pi i j k / n); x complex (xi may be null).
  void bin(const float* xr, const float* xi, std::size_t stride, std::int32_t k, std::int32_t isign,
           long double& re, long double& im) const {
    re = im = 0.0L;
    for (std::int64_t j = 0; j < n; ++j) {
      const std::int64_t t = (j * k) % n;
      const long double wr = c[t], wi = isign > 0 ? s[t] : -s[t];
      const long double ar = xr[j * stride], ai = xi ? xi[j * stride] : 0.0L;
      re += ar * wr - ai * wi;
      im += ar * wi + ai * wr;
    }
  }
};

// Bins to check: all of them for small sizes, an even spread for large.
std::vector<std::int32_t> bins_to_check(std::int32_t count) {
  std::vector<std::int32_t> k;
  const std::int32_t step = count <= 1024 ? 1 : count / 512;
  for (std::int32_t i = 0; i < count; i += step) k.push_back(i);
  if (k.back() != count - 1) k.push_back(count - 1);
  return k;
}

// Error of each checked bin, relative to the rms of the input times
// sqrt(n) (the size of a bin of random data): a few single-real roundings
// per pass.
double bound(std::int32_t n) { return 2e-7 * (std::log2(double(n)) + 1.0); }

TEST(FftAccuracy, CfftIsTheDft) {
  for (std::int32_t n = 1; n <= 65536; n *= 2) {
    for (std::int32_t isign : {-1, 1}) {
      const std::vector<float> x = random_floats(2 * std::size_t(n), 7u * n + (isign > 0));
      std::vector<float> a = x;
      CFFT(a, n, isign);
      double rms = 0.0;
      for (float v : x) rms += double(v) * v;
      rms = std::sqrt(rms / (2.0 * n));
      const Dft dft(n);
      double worst = 0.0;
      for (std::int32_t k : bins_to_check(n)) {
        long double re, im;
        dft.bin(x.data(), x.data() + 1, 2, k, isign, re, im);
        worst = std::max(worst, double(std::hypot(a[2 * k] - re, a[2 * k + 1] - im)));
      }
      EXPECT_LT(worst / (rms * std::sqrt(double(n))), bound(n)) << "n " << n << " sign " << isign;
    }
  }
}

TEST(FftAccuracy, RfftIsTheDftOfRealSamples) {
  for (std::int32_t n = 2; n <= 65536; n *= 2) {
    for (std::int32_t isign : {-1, 1}) {
      const std::vector<float> x = random_floats(std::size_t(n) + 2, 11u * n + (isign > 0));
      std::vector<float> a = x;
      RFFT(a, n, isign);
      double rms = 0.0;
      for (std::int32_t j = 0; j < n; ++j) rms += double(x[j]) * x[j];
      rms = std::sqrt(rms / n);
      const Dft dft(n);
      double worst = 0.0;
      for (std::int32_t k : bins_to_check(n / 2 + 1)) {
        long double re, im;
        dft.bin(x.data(), nullptr, 1, k, isign, re, im);
        worst = std::max(worst, double(std::hypot(a[2 * k] - re, a[2 * k + 1] - im)));
      }
      EXPECT_LT(worst / (rms * std::sqrt(double(n))), bound(n)) << "n " << n << " sign " << isign;
      EXPECT_EQ(a[1], 0.0f);
      EXPECT_EQ(a[n + 1], 0.0f);
    }
  }
}

// RFFT with one sign and RFFTI with the other give n times the samples.
TEST(FftAccuracy, RfftiUndoesRfft) {
  for (std::int32_t n = 2; n <= 65536; n *= 2) {
    for (std::int32_t isign : {-1, 1}) {
      const std::vector<float> x = random_floats(std::size_t(n) + 2, 13u * n + (isign > 0));
      std::vector<float> a = x;
      RFFT(a, n, isign);
      RFFTI(a, n, -isign);
      double worst = 0.0;
      for (std::int32_t j = 0; j < n; ++j) worst = std::max(worst, std::fabs(a[j] / double(n) - x[j]));
      EXPECT_LT(worst, bound(n)) << "n " << n << " sign " << isign;
    }
  }
}

TEST(FftExamples, SmallRealTransforms) {
  const float r = 0.7071068f;
  struct Case {
    std::vector<float> in;
    std::int32_t isign;
    std::vector<float> bins;
  };
  const Case cases[] = {
      {{1, 2, 3, 4}, -1, {10, 0, -2, 2, -2, 0}},
      {{0, 1, 0, 0}, -1, {1, 0, 0, -1, -1, 0}},
      {{0, 1, 0, 0}, 1, {1, 0, 0, 1, -1, 0}},
      {{0, 1, 0, 0, 0, 0, 0, 0}, -1, {1, 0, r, -r, 0, -1, -r, -r, -1, 0}},
      {{3, 5}, -1, {8, 0, -2, 0}},
      {{3, 5}, 1, {8, 0, -2, 0}},
  };
  for (const Case& c : cases) {
    std::vector<float> a = c.in;
    a.resize(c.in.size() + 2, 99.0f);
    RFFT(a, std::int32_t(c.in.size()), c.isign);
    for (std::size_t i = 0; i < c.bins.size(); ++i)
      EXPECT_NEAR(a[i], c.bins[i], 1e-7) << "n " << c.in.size() << " sign " << c.isign << " position " << i + 1;
  }
}

TEST(FftExamples, SizeOneAndTwo) {
  std::vector<float> a = {1.5f, -2.5f, 7.0f};
  const std::vector<float> before = a;
  RFFT(a, 1, -1);
  EXPECT_EQ(a, before);
  RFFTI(a, 1, 1);
  EXPECT_EQ(a, before);
  CFFT(a, 1, -1);
  EXPECT_EQ(a, before);
  // One radix-2 pass.
  std::vector<float> c = {1.0f, 2.0f, 3.0f, 5.0f};
  CFFT(c, 2, -1);
  EXPECT_EQ(c, (std::vector<float>{4.0f, 7.0f, -2.0f, -3.0f}));
}

// A unit impulse at element 2 gives exp(sign 2 pi i k / n) in every bin:
// the check that the passes of each size (one radix-4 pass and a radix-2
// pass at 8, two radix-4 passes at 16) are put together in the right order.
TEST(FftExamples, ImpulseGivesThePhaseRamp) {
  for (std::int32_t n : {2, 4, 8, 16, 32, 64, 128}) {
    for (std::int32_t isign : {-1, 1}) {
      std::vector<float> a(2 * n, 0.0f);
      a[2] = 1.0f;
      CFFT(a, n, isign);
      for (std::int32_t k = 0; k < n; ++k) {
        const double ang = isign * 2.0 * M_PI * k / n;
        EXPECT_NEAR(a[2 * k], std::cos(ang), 3e-7) << n << " " << k;
        EXPECT_NEAR(a[2 * k + 1], std::sin(ang), 3e-7) << n << " " << k;
      }
    }
  }
}

TEST(Bitrev, ReversesElementsAndBlocks) {
  struct Case { std::int32_t n, m; };
  const Case cases[] = {{1, 1}, {2, 1}, {4, 1}, {8, 1}, {16, 1}, {32, 1}, {1024, 1},
                        {8, 2}, {16, 4}, {64, 4}, {64, 8}, {4, 4}, {8, 8}};
  for (const Case& c : cases) {
    std::vector<float> a(2 * c.n);
    for (std::int32_t e = 0; e < c.n; ++e) {
      a[2 * e] = float(e);
      a[2 * e + 1] = float(-e);
    }
    BITREV(a, c.n, c.m);
    const std::int32_t blocks = c.n / c.m;
    int bits = 0;
    while ((1 << bits) < blocks) ++bits;
    for (std::int32_t e = 0; e < c.n; ++e) {
      const std::int32_t b = e / c.m;
      std::int32_t r = 0;
      for (int i = 0; i < bits; ++i)
        if (b >> i & 1) r |= 1 << (bits - 1 - i);
      const float want = float(r * c.m + e % c.m);
      ASSERT_EQ(a[2 * e], want) << "n " << c.n << " m " << c.m << " element " << e + 1;
      ASSERT_EQ(a[2 * e + 1], -want);
    }
  }
}

// A call whose elements do not fit the array stops instead of writing
// beyond it.
TEST(FftDeathTest, ShortArraysStop) {
  std::vector<float> a(16);
  EXPECT_DEATH(CFFT(a, 16, -1), "CFFT");
  EXPECT_DEATH(RFFT(a, 16, -1), "RFFT");
  EXPECT_DEATH(RFFTI(a, 16, -1), "RFFTI");
  EXPECT_DEATH(BITREV(a, 16, 1), "BITREV");
}

}  // namespace
}  // namespace fourierx
