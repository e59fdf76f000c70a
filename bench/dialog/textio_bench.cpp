// textio_bench.cpp - the listing hot path: lines of a value listing written
// to a print file through the layout interpreter.

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdio>
#include <string>

#include "scanlib/dialog/textio.h"

namespace {

using namespace scanlib;

std::string scratch_name() {
  char name[64];
  std::snprintf(name, sizeof name, "/tmp/bench_textio_%d.txt", static_cast<int>(::getpid()));
  return name;
}

// One million lines of the plain LIST layout (abscissa, comma, value) per
// iteration, into a new file that is closed (written out) inside the timing.
void BM_ListLines(benchmark::State& state) {
  const std::string name = scratch_name();
  const int lines = static_cast<int>(state.range(0));
  for (auto _ : state) {
    ::unlink(name.c_str());
    if (open_unit(2, name, FileKind::Text, true) != 0) {
      state.SkipWithError("cannot create the scratch file");
      break;
    }
    float x = 500.0f;
    for (int i = 0; i < lines; ++i) {
      float y = 1.0e-3f * static_cast<float>(i % 977) - 0.31f;
      write_fmt(2, "1X,0P,F9.3,\",\",1P,E11.4", x, y);
      x += 0.0123f;
    }
    close_unit(2);
  }
  ::unlink(name.c_str());
  state.SetItemsProcessed(state.iterations() * lines);
}
BENCHMARK(BM_ListLines)->Arg(1000000)->Unit(benchmark::kMillisecond);

// The same line written into a text variable: the field rules alone.
void BM_FieldsOnly(benchmark::State& state) {
  char line[32];
  float x = 500.0f;
  for (auto _ : state) {
    write_fmt(std::span<char>(line), "1X,0P,F9.3,\",\",1P,E11.4", x, x * 0.37f);
    x += 0.0123f;
    benchmark::DoNotOptimize(line);
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_FieldsOnly);

}  // namespace

BENCHMARK_MAIN();
