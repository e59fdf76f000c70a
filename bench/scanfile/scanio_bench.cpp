// scanio_bench.cpp - loading, storing and copying scans against plain
// buffered reading and writing of the same bytes (stdio, 512-byte records,
// from and to the page cache).
//
//   Load: a 65536-point two-byte interferogram into single reals (GETINT).
//   Store: 65536 single reals to a two-byte file with the headroom shift
//          (PUTINT).
//   Copy: every scan of a file of about 100 MB (CPYSCN).
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include <unistd.h>

#include "scanlib/dialog/textio.h"
#include "scanlib/scanfile/header.h"
#include "scanlib/scanfile/scanio.h"

namespace {

using namespace scanlib;

// A two-byte scan of this length fills 65536 * 2 / 512 = 256 data records; with its header record
// a pass moves 257 records.
constexpr std::int32_t POINTS = 65536;
constexpr std::int32_t COPY_SCANS = 100;
// 262144 points at 128 four-byte values a record is 2048 data records a scan.
constexpr std::int32_t COPY_POINTS = 2048 * 128;   // 2048 four-byte records a scan

// Built once per process, with the pid in the name; main removes the directory and everything in
// it after the last benchmark.
std::string work_dir() {
  static const std::string dir = [] {
    auto d = std::filesystem::temp_directory_path() / ("scanio-bench-" + std::to_string(::getpid()));
    std::filesystem::create_directories(d);
    return d.string();
  }();
  return dir;
}

// The error_code overload returns quietly when the file is not there, where the plain overload
// would throw.
void remove_if_there(const std::string& p) {
  std::error_code ec;
  std::filesystem::remove(p, ec);
}

SCNHDR ifg_header(std::int32_t typ, std::int32_t points) {
  SCNHDR h{};
  // The words from QQDSRC up to QQSYSV are filled with blanks; the fields set after this overwrite
  // the ones they need.
  for (int w = QQDSRC; w < QQSYSV; ++w) hw(h, w) = ' ';
  hw(h, QQDTYP) = typ;
  hw(h, QQDKND) = DKND_IFG;
  hw(h, QQDREP) = DREP_REAL;
  hw(h, QQILEN) = points;
  // The centre is half the length, for example 32768 for 65536 points.
  hw(h, QQICEN) = points / 2;
  hw(h, QQISLP) = 1;
  hw(h, QQIDUR) = 1000;
  return h;
}

// Writes NSCANS interferograms of POINTS values of type TYP with the library
// (the file under test is then read back by the benchmarks).
std::string make_file(const std::string& name, std::int32_t typ, std::int32_t nscans,
                      std::int32_t points) {
  // The array header always says single reals; typ only chooses how the values are stored. The
  // load benchmark and its plain counterpart each rebuild the same file, so both read identical
  // bytes.
  const std::string path = work_dir() + "/" + name;
  remove_if_there(path);
  std::vector<float> a(static_cast<std::size_t>(points));
  for (std::size_t i = 0; i < a.size(); ++i)
    a[i] = static_cast<float>(std::sin(0.001 * static_cast<double>(i)) * std::exp(-1e-5 * static_cast<double>(i)));
  SCNHDR ha = ifg_header(DTYP_R4, points), hf{};
  if (open_unit(3, path, FileKind::Records, true) != 0) std::abort();
  for (std::int32_t k = 0; k < nscans; ++k) {
    std::int32_t ierr = 0;
    PUTINT(3, hf, a, ha, typ, DREP_REAL, 1, points, ierr);
    if (ierr != 0) std::abort();
  }
  close_unit(3);
  return path;
}

// Plain buffered reading of a file's records, the reference for loading and
// copying.
void read_plain(std::FILE* f, std::size_t records, unsigned char* rec) {
  // Each pass starts again from the first record; a short read aborts instead of timing a partial
  // pass.
  std::rewind(f);
  for (std::size_t r = 0; r < records; ++r) {
    if (std::fread(rec, 1, RECORD_BYTES, f) != RECORD_BYTES) std::abort();
    benchmark::DoNotOptimize(rec);
  }
}

void BM_LoadTwoByteIfgIntoReals(benchmark::State& state) {
  const std::string path = make_file("load.scn", DTYP_I2, 1, POINTS);
  // The unit stays open for all passes, so opening the file is not timed.
  if (open_unit(1, path, FileKind::Records, false) != 0) std::abort();
  static std::vector<float> a(POINTS);
  SCNHDR hf{}, ha{};
  for (auto _ : state) {
    std::int32_t cur = 2, ierr = 0, ieof = 0;
    GETHDR(1, hf, cur, 1, ierr, ieof);   // rewinds to scan 1
    GETINT(1, hf, a, ha, DTYP_R4, DREP_REAL, 1, POINTS, ierr);
    if (ierr != 0 || ieof != 0) std::abort();
    benchmark::DoNotOptimize(a.data());
    benchmark::ClobberMemory();
  }
  close_unit(1);
  // 257 records of 512 bytes, 131584 bytes each pass.
  state.SetBytesProcessed(state.iterations() * (1 + POINTS / 256) * RECORD_BYTES);
}
BENCHMARK(BM_LoadTwoByteIfgIntoReals);

// Reads the same records of the same file through stdio, with no conversion.
void BM_PlainReadOfTheSameBytes(benchmark::State& state) {
  const std::string path = make_file("load.scn", DTYP_I2, 1, POINTS);
  std::FILE* f = std::fopen(path.c_str(), "rb");
  unsigned char rec[RECORD_BYTES];
  for (auto _ : state) read_plain(f, 1 + POINTS / 256, rec);
  std::fclose(f);
  state.SetBytesProcessed(state.iterations() * (1 + POINTS / 256) * RECORD_BYTES);
}
BENCHMARK(BM_PlainReadOfTheSameBytes);

void BM_StoreRealsToTwoByteFile(benchmark::State& state) {
  const std::string path = work_dir() + "/store.scn";
  remove_if_there(path);
  if (open_unit(2, path, FileKind::Records, true) != 0) std::abort();
  static std::vector<float> a(POINTS);
  // Values lie within plus or minus 3.7 and are converted to two-byte integers on every pass.
  for (std::size_t i = 0; i < a.size(); ++i) a[i] = static_cast<float>(std::cos(0.002 * static_cast<double>(i)) * 3.7);
  const SCNHDR ha = ifg_header(DTYP_R4, POINTS);
  SCNHDR hf{};
  for (auto _ : state) {
    rewind_unit(2);   // writes out what the last pass left, then starts again at record 1
    std::int32_t ierr = 0;
    PUTINT(2, hf, a, ha, DTYP_I2, DREP_REAL, 1, POINTS, ierr);
    if (ierr != 0) std::abort();
  }
  close_unit(2);
  state.SetBytesProcessed(state.iterations() * (1 + POINTS / 256) * RECORD_BYTES);
}
BENCHMARK(BM_StoreRealsToTwoByteFile);

void BM_PlainWriteOfTheSameBytes(benchmark::State& state) {
  const std::string path = work_dir() + "/store-plain.scn";
  std::FILE* f = std::fopen(path.c_str(), "wb");
  unsigned char rec[RECORD_BYTES] = {};
  for (auto _ : state) {
    // Buffered data is flushed before rewinding, so each pass's records reach the file as in the
    // library path.
    std::fflush(f);
    std::rewind(f);
    for (int r = 0; r < 1 + POINTS / 256; ++r) {
      // The first byte changes with the record number, so consecutive records are not identical.
      rec[0] = static_cast<unsigned char>(r);
      if (std::fwrite(rec, 1, RECORD_BYTES, f) != RECORD_BYTES) std::abort();
    }
  }
  std::fclose(f);
  state.SetBytesProcessed(state.iterations() * (1 + POINTS / 256) * RECORD_BYTES);
}
BENCHMARK(BM_PlainWriteOfTheSameBytes);

// 100 scans of 1 + 2048 records each are 204900 records, 104908800 bytes at 512 a record.
constexpr std::size_t COPY_RECORDS = COPY_SCANS * (1 + COPY_POINTS / 128);

void BM_CopyScansOf100MB(benchmark::State& state) {
  const std::string in = make_file("copy-in.scn", DTYP_I4, COPY_SCANS, COPY_POINTS);
  const std::string out = work_dir() + "/copy-out.scn";
  remove_if_there(out);
  if (open_unit(1, in, FileKind::Records, false) != 0) std::abort();
  if (open_unit(2, out, FileKind::Records, true) != 0) std::abort();
  SCNHDR h{};
  for (auto _ : state) {
    rewind_unit(2);
    std::int32_t cur = COPY_SCANS + 1;   // rewinds to scan 1
    for (std::int32_t k = 1; k <= COPY_SCANS; ++k) {
      std::int32_t ierr = 0, ieof = 0;
      GETHDR(1, h, cur, k, ierr, ieof);
      if (ierr != 0 || ieof != 0) std::abort();
      CPYSCN(1, h, 2);
      // After copying scan k, cur is k + 1, the scan asked for next.
      ++cur;
    }
  }
  close_unit(1);
  close_unit(2);
  // The product is cast to the signed 64-bit count that SetBytesProcessed takes.
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * COPY_RECORDS * RECORD_BYTES));
}
BENCHMARK(BM_CopyScansOf100MB)->Unit(benchmark::kMillisecond);

void BM_PlainCopyOfTheSameBytes(benchmark::State& state) {
  const std::string in = make_file("copy-in.scn", DTYP_I4, COPY_SCANS, COPY_POINTS);
  const std::string out = work_dir() + "/copy-plain.scn";
  std::FILE* fi = std::fopen(in.c_str(), "rb");
  std::FILE* fo = std::fopen(out.c_str(), "wb");
  unsigned char rec[RECORD_BYTES];
  for (auto _ : state) {
    std::rewind(fi);
    std::fflush(fo);
    std::rewind(fo);
    for (std::size_t r = 0; r < COPY_RECORDS; ++r) {
      if (std::fread(rec, 1, RECORD_BYTES, fi) != RECORD_BYTES) std::abort();
      if (std::fwrite(rec, 1, RECORD_BYTES, fo) != RECORD_BYTES) std::abort();
    }
  }
  std::fclose(fi);
  std::fclose(fo);
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * COPY_RECORDS * RECORD_BYTES));
}
BENCHMARK(BM_PlainCopyOfTheSameBytes)->Unit(benchmark::kMillisecond);

}  // namespace

// A main of its own, unlike BENCHMARK_MAIN, so the work directory can be removed after every
// benchmark has run; the error_code keeps a failed removal from throwing.
int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  std::error_code ec;
  std::filesystem::remove_all(work_dir(), ec);
  return 0;
}
