// lsq_bench.cpp - cost of wavefit's least-squares module at the sizes it
// meets: the calibration fit (up to 500 points, four columns) with its
// covariance, and a mid-sized non-negative problem.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

#include "programs/standalone/lsq.h"

namespace {

// The calibration model's columns X, 1/X, 1/X^3, X^3 over a band of
// wavenumbers, each scaled to unit length as the fit program does.
void calibration_design(int npts, std::vector<float>& a, std::vector<float>& s) {
  a.assign(std::size_t(npts) * 4, 0.0f);
  s.assign(std::size_t(npts), 0.0f);
  for (int i = 0; i < npts; ++i) {
    const double x = 700.0 + 3000.0 * i / npts;
    const double c[4] = {x, 1 / x, 1 / (x * x * x), x * x * x};
    for (int j = 0; j < 4; ++j) a[std::size_t(j) * npts + i] = static_cast<float>(c[j]);
    s[i] = static_cast<float>(x * (1.0 + 2e-6) + 0.01 * std::sin(i));
  }
  for (int j = 0; j < 4; ++j) {
    double ss = 0;
    for (int i = 0; i < npts; ++i) ss += double(a[std::size_t(j) * npts + i]) * a[std::size_t(j) * npts + i];
    const float cn = static_cast<float>(std::sqrt(ss));
    for (int i = 0; i < npts; ++i) a[std::size_t(j) * npts + i] /= cn;
  }
}

void BM_LsqpivCalibrationFit(benchmark::State& state) {
  const int npts = static_cast<int>(state.range(0));
  std::vector<float> a0, s0;
  calibration_design(npts, a0, s0);
  std::vector<float> a, s, rnorm(1), h(4), g(4);
  std::vector<std::int32_t> ip(4);
  std::int32_t krank = 0;
  for (auto _ : state) {
    a = a0;
    s = s0;
    wavefit::LSQPIV(a, npts, npts, 4, s, npts, 1, 0.0f, krank, rnorm, h, g, ip);
    wavefit::COVMAT(a, npts, npts, 4, ip);
    benchmark::DoNotOptimize(a.data());
    benchmark::DoNotOptimize(s.data());
  }
  state.SetItemsProcessed(state.iterations() * npts);
}
BENCHMARK(BM_LsqpivCalibrationFit)->Arg(12)->Arg(100)->Arg(500);

void BM_NnlsRandom(benchmark::State& state) {
  const int m = static_cast<int>(state.range(0)), n = static_cast<int>(state.range(1));
  std::mt19937 rng(5);
  std::uniform_real_distribution<float> d(-1, 1);
  std::vector<float> a0(std::size_t(m) * n), b0(m);
  for (auto& v : a0) v = d(rng);
  for (auto& v : b0) v = d(rng);
  std::vector<float> a, b, x(n), w(n), zz(m);
  std::vector<std::int32_t> index(n);
  float rnorm = 0;
  std::int32_t mode = 0;
  for (auto _ : state) {
    a = a0;
    b = b0;
    wavefit::NNLS(a, m, m, n, b, x, rnorm, w, zz, index, mode);
    benchmark::DoNotOptimize(x.data());
  }
}
BENCHMARK(BM_NnlsRandom)->Args({20, 10})->Args({100, 40});

}  // namespace

BENCHMARK_MAIN();
