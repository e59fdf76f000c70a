// interp_bench.cpp - cost of the sixteen-point interpolation: one kernel
// evaluation per order, real and complex, and the resampler at increasing
// densities of target points per cell (one per cell runs the kernel for
// every point; from two per cell on, most points cost one polynomial).
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "scanlib/spectral/interp.h"

namespace {

constexpr int kLen = 100000;

std::vector<float> series(int len) {
  std::vector<float> a(len);
  for (int i = 1; i <= len; ++i)
    a[i - 1] = static_cast<float>(std::sin(0.3 * i) + 0.25 * std::cos(0.071 * i));
  return a;
}

// Fractional indices spread over the series, away from its ends.
std::vector<double> indices(int count) {
  std::vector<double> x(count);
  std::uint32_t seed = 12345;
  for (double& v : x) {
    seed = seed * 1664525u + 1013904223u;
    v = 10.0 + (kLen - 20) * (static_cast<double>(seed) / 4294967296.0);
  }
  return x;
}

void BM_ITPR(benchmark::State& state) {
  const std::vector<float> a = series(kLen);
  const std::vector<double> x = indices(4096);
  const auto order = static_cast<std::int32_t>(state.range(0));
  std::size_t j = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(scanlib::ITPR(a, x[j], order));
    j = (j + 1) & 4095;
  }
}
BENCHMARK(BM_ITPR)->Arg(0)->Arg(1)->Arg(2);

void BM_CITPR(benchmark::State& state) {
  const std::vector<float> ca = series(2 * kLen);
  const std::vector<double> x = indices(4096);
  const auto order = static_cast<std::int32_t>(state.range(0));
  std::size_t j = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(scanlib::CITPR(ca, x[j], order));
    j = (j + 1) & 4095;
  }
}
BENCHMARK(BM_CITPR)->Arg(0)->Arg(1)->Arg(2);

// Resampling 20000 cells at range(0) points per cell; items are points.
void BM_RSMP(benchmark::State& state) {
  const auto per_cell = static_cast<int>(state.range(0));
  const auto ityp = static_cast<std::int32_t>(state.range(1));
  const int width = ityp == 1 ? 2 : 1;
  const std::vector<float> a = series(width * kLen);
  std::vector<double> x;
  for (int c = 20; c < 20020; ++c)
    for (int p = 0; p < per_cell; ++p) x.push_back(c + (p + 0.5) / per_cell);
  std::vector<float> b(width * x.size());
  const auto n = static_cast<std::int32_t>(x.size());
  for (auto _ : state) {
    scanlib::RSMP(a, x, b, n, 0.0, 1.0, 0, ityp);
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_RSMP)->ArgsProduct({{1, 2, 4, 16}, {0, 1}});

}  // namespace

BENCHMARK_MAIN();
