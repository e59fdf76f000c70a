// printer_bench.cpp - cost of putting one scan of values on a print file
// through the listing printer, paged and listed, beside the floor of the
// same plain lines written with snprintf and stdio.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdio>
#include <string>

#include "programs/listing/printer.h"
#include "scanlib/dialog/textio.h"
#include "scanlib/scanfile/hdrfields.h"

namespace {

// The unit number the printer writes through: open_unit attaches the print file to it and PRTINI
// is told to use it.
constexpr int PRINT_UNIT = 2;

// The process id in the name keeps two benchmark processes that run at once from writing the same
// file.
std::string bench_path() {
  return "/tmp/printer_bench_" + std::to_string(::getpid()) + ".lst";
}

// A spectrum header with source BENCH and three unit fields set, handed to PRTSCN once per pass
// before the values.
scanlib::SCNHDR spectrum_header() {
  scanlib::SCNHDR h{};
  scanlib::SETSRC(h, "BENCH");
  scanlib::hw(h, scanlib::QQDKND) = scanlib::DKND_SPT;
  scanlib::hw(h, scanlib::QQSSUN) = 1;
  scanlib::hw(h, scanlib::QQDYUN) = 1;
  scanlib::hw(h, scanlib::QQDXUN) = 2;
  return h;
}

// Each pass runs the whole printing cycle, from opening the unit to PRTEND and the close, so the
// time covers setup and teardown as well as n values; range(0) is n, and items are values.
void print_scan(benchmark::State& state, std::int32_t ifmt) {
  const std::int64_t n = state.range(0);
  const std::string path = bench_path();
  const scanlib::SCNHDR h = spectrum_header();
  for (auto _ : state) {
    // Deleting first means no pass writes onto what the previous pass left.
    std::remove(path.c_str());
    scanlib::open_unit(PRINT_UNIT, path, scanlib::FileKind::Text, true);
    listing::PRTINI(listing::Variant::Wavelist, PRINT_UNIT, "bench.spc", ifmt);
    listing::PRTSCN(h, 1, listing::COMP_RE);
    for (std::int64_t i = 0; i < n; ++i)
      listing::PRTVAL(1000.0 + 0.125 * static_cast<double>(i), 0.001f * static_cast<float>(i));
    listing::PRTEND();
    scanlib::close_unit(PRINT_UNIT);
  }
  std::remove(path.c_str());
  state.SetItemsProcessed(state.iterations() * n);
}

void BM_PrintPage(benchmark::State& state) { print_scan(state, listing::FMT_PAGE); }
void BM_PrintList(benchmark::State& state) { print_scan(state, listing::FMT_LIST); }

// The LIST lines written directly: what formatting and writing cost without
// the layout interpreter.
void BM_SnprintfFloor(benchmark::State& state) {
  const std::int64_t n = state.range(0);
  const std::string path = bench_path();
  char line[64];
  for (auto _ : state) {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    for (std::int64_t i = 0; i < n; ++i) {
      // For i = 1 this gives "  1000.125, 1.0000E-03" and CR LF, 24 bytes, well inside the 64-byte
      // buffer.
      const int len = std::snprintf(line, sizeof line, " %9.3f,%11.4E\r\n", 1000.0 + 0.125 * static_cast<double>(i),
                                    static_cast<double>(0.001f * static_cast<float>(i)));
      // snprintf returns the length without the terminating NUL, so only the formatted text is
      // written.
      std::fwrite(line, 1, static_cast<std::size_t>(len), f);
    }
    std::fclose(f);
  }
  std::remove(path.c_str());
  state.SetItemsProcessed(state.iterations() * n);
}

BENCHMARK(BM_PrintPage)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PrintList)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SnprintfFloor)->Arg(100000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
