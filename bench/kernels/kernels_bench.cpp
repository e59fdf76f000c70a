// Timing of the kernels the transform runs on every scan, on 65536 single
// reals, beside memcpy and memset of the same bytes.
#include <benchmark/benchmark.h>

#include <array>
#include <cstring>
#include <vector>

#include "scanlib/kernels/kernels.h"

namespace {

constexpr std::int32_t kN = 65536;

std::vector<float> ramp() {
  std::vector<float> v(kN);
  for (std::int32_t i = 0; i < kN; ++i) v[i] = 0.001f * static_cast<float>(i % 1000);
  return v;
}

void BM_memcpy(benchmark::State& state) {
  std::vector<float> a = ramp(), b(kN);
  for (auto _ : state) {
    std::memcpy(b.data(), a.data(), kN * sizeof(float));
    benchmark::DoNotOptimize(b.data());
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(state.iterations() * kN * sizeof(float));
}
BENCHMARK(BM_memcpy);

void BM_memmove_in_place(benchmark::State& state) {
  std::vector<float> a = ramp();
  for (auto _ : state) {
    std::memmove(a.data(), a.data() + 1, (kN - 1) * sizeof(float));
    benchmark::DoNotOptimize(a.data());
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(state.iterations() * kN * sizeof(float));
}
BENCHMARK(BM_memmove_in_place);

void BM_memset(benchmark::State& state) {
  std::vector<float> a = ramp();
  for (auto _ : state) {
    std::memset(a.data(), 0, kN * sizeof(float));
    benchmark::DoNotOptimize(a.data());
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(state.iterations() * kN * sizeof(float));
}
BENCHMARK(BM_memset);

void BM_ZERR(benchmark::State& state) {
  std::vector<float> a = ramp();
  for (auto _ : state) {
    scanlib::ZERR(a, 1, kN, 1);
    benchmark::DoNotOptimize(a.data());
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(state.iterations() * kN * sizeof(float));
}
BENCHMARK(BM_ZERR);

void BM_PAKR(benchmark::State& state) {
  std::vector<float> a = ramp(), b(kN);
  for (auto _ : state) {
    scanlib::PAKR(a, 1, kN, 1, b);
    benchmark::DoNotOptimize(b.data());
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(state.iterations() * kN * sizeof(float));
}
BENCHMARK(BM_PAKR);

void BM_MULR(benchmark::State& state) {
  std::vector<float> a = ramp();
  for (auto _ : state) {
    scanlib::MULR(a, 1, kN, 1, 1.0f);
    benchmark::DoNotOptimize(a.data());
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(state.iterations() * kN * sizeof(float));
}
BENCHMARK(BM_MULR);

void BM_SUBR(benchmark::State& state) {
  std::vector<float> a = ramp();
  for (auto _ : state) {
    scanlib::SUBR(a, 1, kN, 1, 0.0f);
    benchmark::DoNotOptimize(a.data());
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(state.iterations() * kN * sizeof(float));
}
BENCHMARK(BM_SUBR);

// The argument is the position I2 that comes first: the transform rotates its
// centre to the front, which lies anywhere from near the start (single-sided
// scans) to the middle (double-sided).
void BM_ROTR(benchmark::State& state) {
  std::vector<float> a = ramp();
  const auto i2 = static_cast<std::int32_t>(state.range(0));
  for (auto _ : state) {
    scanlib::ROTR(a, 1, i2, kN);
    benchmark::DoNotOptimize(a.data());
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(state.iterations() * kN * sizeof(float));
}
BENCHMARK(BM_ROTR)->Arg(2)->Arg(1001)->Arg(4097)->Arg(20001)->Arg(32769)->Arg(40001)->Arg(65536);

// The sum is taken in visiting order in double precision, a chain of
// dependent additions: it is not copy-like and cannot be.
void BM_DOTR(benchmark::State& state) {
  std::vector<float> a = ramp(), b = ramp();
  float s = 0;
  for (auto _ : state) {
    scanlib::DOTR(a, b, 1, kN, 1, s);
    benchmark::DoNotOptimize(s);
  }
  state.SetBytesProcessed(state.iterations() * kN * sizeof(float));
}
BENCHMARK(BM_DOTR);

}  // namespace
BENCHMARK_MAIN();
