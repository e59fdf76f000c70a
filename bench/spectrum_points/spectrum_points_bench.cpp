// spectrum_points_bench.cpp - per-point costs of the routines the
// single-spectrum programs call once per spectrum point or per line: the
// spectrum value at a wavenumber (ratio and calibration), the scan line
// shape (synthetic spectra, once per line in a point's window), the true
// wavenumber (once per point), and a whole peak search over a long spectrum.
#include <benchmark/benchmark.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <vector>

#include "scanlib/scanfile/hdrfields.h"
#include "scanlib/scanfile/header.h"
#include "scanlib/spectral/value.h"
#include "scanlib/spectral/wavecorr.h"

namespace {

using namespace scanlib;

constexpr std::int32_t kLen = 100000;

// A real spectrum of kLen points, bin width 0.5 from 1000, resolution 5.
SCNHDR header(std::int32_t apod) {
  SCNHDR h{};
  hw(h, QQDKND) = DKND_SPT;
  hw(h, QQDTYP) = DTYP_R4;
  hw(h, QQDREP) = DREP_REAL;
  hw(h, QQSTSZ) = 200000;
  hw(h, QQSSMP) = 100000;
  hw(h, QQSSLP) = 1;
  hw(h, QQSOFF) = 2000;
  hw(h, QQSLEN) = kLen;
  hw(h, QQISMP) = 40000;
  hw(h, QQISLP) = 1;
  hw(h, QQRESL) = 50000;
  hw(h, QQAPOD) = apod;
  return h;
}

std::vector<float> spectrum() {
  std::vector<float> a(kLen);
  for (std::int32_t i = 1; i <= kLen; ++i)
    a[static_cast<std::size_t>(i - 1)] = static_cast<float>(std::sin(0.3 * i) + 0.25 * std::cos(0.071 * i));
  return a;
}

// SPTVAL at every point's wavenumber shifted by a third of a bin, as a ratio
// against a divisor on a slightly different grid does.
void BM_SPTVAL(benchmark::State& state) {
  const SCNHDR h = header(1);
  const std::vector<float> a = spectrum();
  double s, b;
  SPTLIN(h, s, b);
  std::int32_t i = 20;
  for (auto _ : state) {
    benchmark::DoNotOptimize(SPTVAL(h, a, INDTOX(i + 0.3333, s, b), 0));
    if (++i > kLen - 20) i = 20;
  }
}
BENCHMARK(BM_SPTVAL);

void BM_SCNILS(benchmark::State& state) {
  const SCNHDR h = header(static_cast<std::int32_t>(state.range(0)));
  double dv = -50.0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(SCNILS(h, dv));
    dv += 0.0137;
    if (dv > 50.0) dv = -50.0;
  }
}
BENCHMARK(BM_SCNILS)->Arg(0)->Arg(1)->Arg(5);

void BM_TRUWV(benchmark::State& state) {
  const std::array<double, 5> cf{1.0000035, 0.75, -2.0e3, 1.5e-12, 0.0};
  double y = 500.0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(TRUWV(cf, y));
    y += 0.25;
    if (y > 5000.0) y = 500.0;
  }
}
BENCHMARK(BM_TRUWV);

// A search over the whole usable range of the spectrum with the default step
// of one wavenumber (2 points), keeping 100 peaks; items are points.
void BM_SPTPKS(benchmark::State& state) {
  const SCNHDR h = header(1);
  const std::vector<float> a = spectrum();
  double s1, s2;
  SPTRNG(h, s1, s2);
  std::array<double, 100> pos{};
  std::array<float, 100> wgt{};
  std::int32_t npk = 0, ierr = 0;
  for (auto _ : state) {
    SPTPKS(a, h, s1, s2, 0.0, 100, 0, pos, wgt, npk, ierr);
    benchmark::DoNotOptimize(npk);
  }
  state.SetItemsProcessed(state.iterations() * (kLen - 16));
}
BENCHMARK(BM_SPTPKS)->Unit(benchmark::kMillisecond);

}  // namespace
BENCHMARK_MAIN();
