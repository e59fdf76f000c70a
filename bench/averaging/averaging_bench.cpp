// averaging_bench.cpp - what averaging adds to reading: a file of 20 spectra
// of 100000 single reals (the largest the programs hold) is read scan by
// scan, once loading only, once as dirmean does it (template checks, load,
// weighted double sum, header merge, and the mean written at the end).
#include <benchmark/benchmark.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>

#include <unistd.h>

#include "programs/averaging/spectrum_mean.h"
#include "scanlib/dialog/textio.h"
#include "scanlib/scanfile/header.h"
#include "scanlib/scanfile/scanio.h"

namespace {

using namespace scanlib;

constexpr std::int32_t SCANS = 20;
constexpr std::int32_t POINTS = 100000;

std::string work_dir() {
  // The lambda runs once per process, so both benchmarks share one directory; the process id in
  // its name keeps concurrent runs from sharing files.
  static const std::string dir = [] {
    auto d = std::filesystem::temp_directory_path() / ("averaging-bench-" + std::to_string(::getpid()));
    std::filesystem::create_directories(d);
    return d.string();
  }();
  return dir;
}

void remove_if_there(const std::string& p) {
  // The error_code overload of remove makes a missing file a no-op instead of an exception.
  std::error_code ec;
  std::filesystem::remove(p, ec);
}

// At 100000 floats this buffer is 400000 bytes; static storage keeps it off the stack, and
// make_file refills it for each scan.
std::array<float, POINTS> values;
averaging::Arrays work;

// SCANS spectra of POINTS single reals, written with the library.
std::string make_file() {
  const std::string path = work_dir() + "/spectra.scn";
  remove_if_there(path);
  SCNHDR ha{}, hf{};
  // Fills every header word from QQDSRC up to, but not including, QQSYSV with spaces before the
  // typed fields are set.
  for (int w = QQDSRC; w < QQSYSV; ++w) hw(ha, w) = ' ';
  hw(ha, QQDTYP) = DTYP_R4;
  hw(ha, QQDKND) = DKND_SPT;
  hw(ha, QQDREP) = DREP_REAL;
  hw(ha, QQDYUN) = 1;
  hw(ha, QQSSUN) = 1;
  hw(ha, QQSTSZ) = 2000;
  hw(ha, QQSSMP) = 50000;
  hw(ha, QQSSLP) = 1;
  hw(ha, QQSOFF) = 100;
  hw(ha, QQSLEN) = POINTS;
  hw(ha, QQADDS) = 1;
  // Unit 3 is opened for writing (last argument true); any nonzero result ends the process.
  if (open_unit(3, path, FileKind::Records, true) != 0) std::abort();
  for (std::int32_t k = 0; k < SCANS; ++k) {
    for (std::size_t i = 0; i < values.size(); ++i)
      values[i] = static_cast<float>(std::sin(0.001 * static_cast<double>(i) + k));
    std::int32_t ierr = 0;
    // STINDX stores one scan of POINTS single reals under header ha; a nonzero ierr aborts.
    STINDX(3, hf, values, ha, DTYP_R4, DREP_REAL, 1, POINTS, ierr);
    if (ierr != 0) std::abort();
  }
  close_unit(3);
  return path;
}

void BM_LoadOnly(benchmark::State& state) {
  // The file is rebuilt before the timing loop starts, so its writing is never timed.
  const std::string path = make_file();
  if (open_unit(1, path, FileKind::Records, false) != 0) std::abort();
  SCNHDR hf{}, ha{};
  for (auto _ : state) {
    std::int32_t cur = SCANS + 1;   // rewinds to scan 1
    for (std::int32_t k = 1; k <= SCANS; ++k) {
      std::int32_t ierr = 0, ieof = 0;
      GETHDR(1, hf, cur, k, ierr, ieof);
      LDINDX(1, hf, work.values, ha, DTYP_R4, DREP_REAL, 1, POINTS, ierr);
      if (ierr != 0 || ieof != 0) std::abort();
      ++cur;
    }
    // Keeps the loaded values observable so the loads are not optimised away.
    benchmark::DoNotOptimize(work.values.data());
  }
  close_unit(1);
  // Items are scans, so the reported rate is scans per second.
  state.SetItemsProcessed(state.iterations() * SCANS);
}
BENCHMARK(BM_LoadOnly)->Unit(benchmark::kMillisecond);

void BM_DirectionMean(benchmark::State& state) {
  const std::string path = make_file();
  const std::string out = work_dir() + "/mean.scn";
  remove_if_there(out);
  if (open_unit(1, path, FileKind::Records, false) != 0) std::abort();
  if (open_unit(2, out, FileKind::Records, true) != 0) std::abort();
  SCNHDR hf{}, ha{}, ho{};
  averaging::Template tmpl;
  for (auto _ : state) {
    // Rewinding the output each pass makes every mean overwrite the last instead of appending to
    // it.
    rewind_unit(2);
    std::int32_t cur = SCANS + 1;
    for (std::int32_t k = 1; k <= SCANS; ++k) {
      std::int32_t ierr = 0, ieof = 0;
      GETHDR(1, hf, cur, k, ierr, ieof);
      if (ierr != 0 || ieof != 0) std::abort();
      // The flag is false only for the first scan; any rejected scan aborts the run.
      if (!averaging::accept_scan(averaging::MEANWAVE_TEXTS, hf, k, k > 1, tmpl, work.values, ha))
        std::abort();
      // Within each pass, start_mean runs exactly once, on the first scan, before any join_mean
      // adds to work.sum and ho.
      if (k == 1) {
        averaging::start_mean(ha, tmpl, work.values, work.sum, ho);
      } else {
        averaging::join_mean(ha, tmpl, work.values, work.sum, ho);
      }
      ++cur;
    }
    // The mean is written once per pass, after all SCANS scans are summed.
    if (averaging::write_mean(averaging::MEANWAVE_TEXTS, ho, tmpl, work.sum, work.values) != 0)
      std::abort();
  }
  close_unit(1);
  close_unit(2);
  state.SetItemsProcessed(state.iterations() * SCANS);
}
BENCHMARK(BM_DirectionMean)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
