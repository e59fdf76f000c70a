// synthspec_bench.cpp - the cost of one synthetic scan: sorting a full line
// list, and spreading it over a full template grid, with the lines over the
// grid and with every line below it. The last case is timed also with a
// start mark that moves only to lines inside a window, to show what passing
// the lines below a window at once saves.
//
// BM_Workload/R and BM_Floor are the measured pair (run_bench.py alternates
// them): 40,000 lines over a 65536-point template whose resolution spans 20
// points, spread and written as one scan on route R (0 portable, 1 AVX2,
// 2 AVX-512), beside a floor that visits the same line-shape points and
// evaluates one platform sine and one expm1 in double at each, and writes
// the same number of values.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <span>
#include <string>
#include <vector>

#include <unistd.h>

#include "programs/single/synthspec/synth.h"
#include "scanlib/kernels/isa.h"
#include "scanlib/scanfile/hdrfields.h"
#include "scanlib/scanfile/header.h"
#include "scanlib/spectral/value.h"
#include "scanlib/spectral/wavecorr.h"

namespace {

constexpr std::array<double, 5> CF{1.0000012, 0.5, 0.0, 1e-13, 0.0};

// Kaiser-Bessel 1 at nominal resolution 0.25; grid spacing 0.06.
scanlib::SCNHDR header() {
  scanlib::SCNHDR h{};
  scanlib::hw(h, scanlib::QQDKND) = scanlib::DKND_SPT;
  scanlib::hw(h, scanlib::QQAPOD) = 1;
  scanlib::hw(h, scanlib::QQISMP) = 1000000000;
  scanlib::hw(h, scanlib::QQISLP) = 1;
  scanlib::hw(h, scanlib::QQRESL) = 40;
  return h;
}

synthspec::Grid grid(const scanlib::SCNHDR& h) {
  synthspec::Grid g{0.06, 2000.0, static_cast<std::int32_t>(synthspec::MAX_POINTS), 0.0};
  scanlib::ILSZER(h, synthspec::NLOBES, g.cutoff);
  return g;
}

struct List {
  std::vector<double> pos;
  std::vector<float> str;
};

List lines(double lo, double hi) {
  std::mt19937 gen(3);
  std::uniform_real_distribution<double> u(lo, hi);
  List l;
  for (std::size_t k = 0; k < synthspec::MAX_LINES; ++k) {
    l.pos.push_back(u(gen));
    l.str.push_back(static_cast<float>(k % 17) + 0.5f);
  }
  return l;
}

void BM_Hsort2(benchmark::State& st) {
  const List l = lines(2000.0, 8000.0);
  for (auto _ : st) {
    List w = l;
    synthspec::HSORT2(w.pos, w.str, static_cast<std::int32_t>(w.pos.size()));
    benchmark::DoNotOptimize(w.pos.data());
  }
}
BENCHMARK(BM_Hsort2)->Unit(benchmark::kMillisecond);

void synth_case(benchmark::State& st, double lo, double hi) {
  const scanlib::SCNHDR h = header();
  const synthspec::Grid g = grid(h);
  List l = lines(lo, hi);
  synthspec::HSORT2(l.pos, l.str, static_cast<std::int32_t>(l.pos.size()));
  std::vector<float> out(synthspec::MAX_POINTS);
  for (auto _ : st) {
    synthspec::synthesize(h, g, CF, l.pos, l.str, static_cast<std::int32_t>(l.pos.size()), out);
    benchmark::DoNotOptimize(out.data());
  }
}

// 40000 lines over the 6000 wavenumbers of the grid.
void BM_SynthesizeOverGrid(benchmark::State& st) { synth_case(st, 2000.0, 8000.0); }
BENCHMARK(BM_SynthesizeOverGrid)->Unit(benchmark::kMillisecond);

// 40000 lines below the grid: every point has an empty window.
void BM_SynthesizeLinesBelow(benchmark::State& st) { synth_case(st, 500.0, 1900.0); }
BENCHMARK(BM_SynthesizeLinesBelow)->Unit(benchmark::kMillisecond);

// The same with the start mark moved only to a line inside a window: every
// point looks at all 40000 lines again.
void BM_LinesBelowMarkAtWindowsOnly(benchmark::State& st) {
  const scanlib::SCNHDR h = header();
  const synthspec::Grid g = grid(h);
  List l = lines(500.0, 1900.0);
  synthspec::HSORT2(l.pos, l.str, static_cast<std::int32_t>(l.pos.size()));
  std::vector<float> out(synthspec::MAX_POINTS);
  for (auto _ : st) {
    std::size_t m = 0;
    for (std::size_t i = 0; i < out.size(); ++i) {
      const double x = static_cast<double>(i) * g.s + g.x1;
      const double slope = scanlib::WVDRV(CF, scanlib::TRUWV(CF, x));
      float v = 0.0f;
      bool in = false;
      for (std::size_t k = m; k < l.pos.size(); ++k) {
        const double d = l.pos[k] - x;
        if (d < -g.cutoff) continue;
        if (d > g.cutoff) break;
        if (!in) {
          m = k;
          in = true;
        }
        v = static_cast<float>(static_cast<double>(v) +
                               static_cast<double>(scanlib::SCNILS(h, d)) * slope * static_cast<double>(l.str[k]));
      }
      out[i] = v;
    }
    benchmark::DoNotOptimize(out.data());
  }
}
BENCHMARK(BM_LinesBelowMarkAtWindowsOnly)->Unit(benchmark::kMillisecond)->Iterations(2);

// ---- the measured pair ----

constexpr std::int32_t WORK_POINTS = 65536;
constexpr double WORK_STEP = 0.0125;  // the resolution 0.25 spans 20 points
constexpr double WORK_START = 2000.0;

struct Workload {
  scanlib::SCNHDR h = header();
  synthspec::Grid g{WORK_STEP, WORK_START, WORK_POINTS, 0.0};
  List l;
  std::vector<float> out = std::vector<float>(WORK_POINTS);
  Workload() {
    scanlib::ILSZER(h, synthspec::NLOBES, g.cutoff);
    l = lines(WORK_START, WORK_START + WORK_STEP * (WORK_POINTS - 1));
    synthspec::HSORT2(l.pos, l.str, static_cast<std::int32_t>(l.pos.size()));
  }
};

// Writes the scan's values as the program's output would hold them: a
// header record and the data records of 128 single reals.
void write_scan(const std::vector<float>& v) {
  static const std::string path = [] {
    const char* dir = std::getenv("TMPDIR");
    return std::string(dir != nullptr ? dir : "/tmp") + "/synthspec_bench_" + std::to_string(::getpid()) + ".scn";
  }();
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (f == nullptr) std::abort();
  std::array<unsigned char, 512> head{};
  std::fwrite(head.data(), 1, head.size(), f);
  std::fwrite(v.data(), sizeof(float), v.size(), f);
  std::fclose(f);
  std::remove(path.c_str());
}

void BM_Workload(benchmark::State& st) {
  const auto route = static_cast<scanlib::isa::Route>(st.range(0));
  if (!scanlib::isa::choose(route)) {
    st.SkipWithError("route not available");
    return;
  }
  Workload w;
  for (auto _ : st) {
    synthspec::synthesize(w.h, w.g, CF, w.l.pos, w.l.str, static_cast<std::int32_t>(w.l.pos.size()), w.out);
    write_scan(w.out);
  }
  if (!scanlib::isa::choose(scanlib::isa::Route::avx512) && !scanlib::isa::choose(scanlib::isa::Route::avx2))
    scanlib::isa::choose(scanlib::isa::Route::portable);
}
BENCHMARK(BM_Workload)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

// The same points of the same windows, one sine and one expm1 each.
void BM_Floor(benchmark::State& st) {
  Workload w;
  double r;
  scanlib::IFGRES(w.h, r);
  const double gpi = 3.141592653589793 / r;
  std::int64_t evaluated = 0;
  for (auto _ : st) {
    evaluated = 0;
    std::size_t m = 0;
    for (std::size_t i = 0; i < w.out.size(); ++i) {
      const double x = static_cast<double>(i) * w.g.s + w.g.x1;
      const double slope = scanlib::WVDRV(CF, scanlib::TRUWV(CF, x));
      float v = 0.0f;
      for (std::size_t k = m; k < w.l.pos.size(); ++k) {
        const double d = w.l.pos[k] - x;
        if (d < -w.g.cutoff) {
          m = k + 1;
          continue;
        }
        if (d > w.g.cutoff) break;
        const double a = d * gpi;
        v = static_cast<float>(static_cast<double>(v) +
                               (std::sin(a) + std::expm1(0.4 * a)) * slope * static_cast<double>(w.l.str[k]));
        ++evaluated;
      }
      w.out[i] = v;
    }
    write_scan(w.out);
  }
  st.counters["points"] = static_cast<double>(evaluated);
}
BENCHMARK(BM_Floor)->Unit(benchmark::kMillisecond);

}  // namespace
BENCHMARK_MAIN();
