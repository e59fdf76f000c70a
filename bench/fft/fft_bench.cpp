// fft_bench.cpp - times RFFT at 1024, 8192 and 65536 points beside FFTW's
// single-precision real-to-complex transform of the same size (planned with
// FFTW_MEASURE) and prints the ratio of the two.
//
// RFFT works in place, so each of its iterations first restores the input
// (a copy of n + 2 reals); the copy is timed on its own and taken off before
// the ratio is formed. FFTW's out-of-place transform keeps its input. Each
// vector-instruction variant of RFFT that the processor has is timed too;
// the ratio is that of the variant the program uses.
#include <benchmark/benchmark.h>
#include <fftw3.h>

#include <cstdio>
#include <cstring>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "programs/fourierx/fft.h"
#include "scanlib/kernels/isa.h"

namespace {

constexpr int kSizes[] = {1024, 8192, 65536};

std::vector<float> input(int n) {
  std::mt19937 gen(n);
  std::uniform_real_distribution<float> d(-1.0f, 1.0f);
  std::vector<float> v(n + 2, 0.0f);
  for (int i = 0; i < n; ++i) v[i] = d(gen);
  return v;
}

bool select(int path) {
  using scanlib::isa::Route;
  const Route p = path == 0 ? Route::portable : path == 1 ? Route::avx2 : Route::avx512;
  return scanlib::isa::choose(p);
}
void select_best() {
  if (!select(2) && !select(1)) select(0);
}

void BM_RFFT(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  const int path = static_cast<int>(state.range(1));
  if (path >= 0 && !select(path)) {
    state.SkipWithError("variant not available on this processor");
    return;
  }
  if (path < 0) select_best();
  const std::vector<float> x = input(n);
  std::vector<float> a = x;
  fourierx::RFFT(a, n, -1);  // fills the twiddle tables once
  for (auto _ : state) {
    std::memcpy(a.data(), x.data(), sizeof(float) * a.size());
    fourierx::RFFT(a, n, -1);
    benchmark::DoNotOptimize(a.data());
    benchmark::ClobberMemory();
  }
  select_best();
}

void BM_Copy(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  const std::vector<float> x = input(n);
  std::vector<float> a = x;
  for (auto _ : state) {
    std::memcpy(a.data(), x.data(), sizeof(float) * a.size());
    benchmark::DoNotOptimize(a.data());
    benchmark::ClobberMemory();
  }
}

void BM_FFTW(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  float* in = fftwf_alloc_real(n);
  fftwf_complex* out = fftwf_alloc_complex(n / 2 + 1);
  fftwf_plan plan = fftwf_plan_dft_r2c_1d(n, in, out, FFTW_MEASURE);
  const std::vector<float> x = input(n);
  std::memcpy(in, x.data(), sizeof(float) * n);
  for (auto _ : state) {
    fftwf_execute(plan);
    benchmark::DoNotOptimize(out);
    benchmark::ClobberMemory();
  }
  fftwf_destroy_plan(plan);
  fftwf_free(out);
  fftwf_free(in);
}

// Sizes; the second argument of RFFT is the variant (-1 the one in use,
// 0 plain, 1 AVX2, 2 AVX-512).
BENCHMARK(BM_RFFT)->ArgsProduct({{1024, 8192, 65536}, {-1, 0, 1, 2}});
BENCHMARK(BM_Copy)->Arg(1024)->Arg(8192)->Arg(65536);
BENCHMARK(BM_FFTW)->Arg(1024)->Arg(8192)->Arg(65536);

// Keeps every run's real time per iteration (in nanoseconds) by name.
class Recorder : public benchmark::ConsoleReporter {
 public:
  std::map<std::string, double> ns;
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& r : runs)
      if (r.run_type == Run::RT_Iteration && !r.error_occurred)
        ns[r.benchmark_name()] = r.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier(r.time_unit) * 1e9;
    ConsoleReporter::ReportRuns(runs);
  }
};

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  Recorder rec;
  benchmark::RunSpecifiedBenchmarks(&rec);
  std::printf("\nRFFT (the variant in use, input copy taken off) against FFTW r2c, single precision:\n");
  for (int n : kSizes) {
    const std::string sz = std::to_string(n);
    const auto ours = rec.ns.find("BM_RFFT/" + sz + "/-1");
    const auto copy = rec.ns.find("BM_Copy/" + sz);
    const auto fftw = rec.ns.find("BM_FFTW/" + sz);
    if (ours == rec.ns.end() || copy == rec.ns.end() || fftw == rec.ns.end()) continue;
    const double t = ours->second - copy->second;
    std::printf("  n = %6d: RFFT %9.2f us, FFTW %9.2f us, ratio %.2f\n", n, t / 1e3, fftw->second / 1e3,
                t / fftw->second);
  }
  benchmark::Shutdown();
  return 0;
}
