// fourierx_floor.cpp - the floor that fourierx's scan loop is measured
// against: reading every scan of an interferogram file (header record and
// data records, two-byte samples made single reals), FFTW's single-precision
// real-to-complex transform of each scan, and writing as many output records
// as fourierx writes for it (a header record and the complex single reals of
// the whole alias band with its guard points), nothing else.
//
//   fourierx_floor make FILE NSCANS     writes the benchmark's input file
//   fourierx_floor spawn PROGRAM        runs PROGRAM (standard input and output
//                                       passed on) and writes its peak resident
//                                       memory in KB and its wall time in
//                                       seconds on standard error
//   fourierx_floor [benchmark flags]    times the floor on $FOURIERX_BENCH_FILE
//
// The spawn mode exists because a process's peak resident memory includes
// whatever its parent held when it forked: a launcher this small stays
// below the program it measures.
//
// bench/fourierx/run_bench.py drives both and times fourierx on the same file.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <fftw3.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr int REC = 512;
constexpr int NPTS = 65536;              // two-byte samples per scan
constexpr int NREC = NPTS / 256;         // data records per scan
constexpr int CENTRE = NPTS / 2 - 1;     // QQICEN: samples before the centre
// fourierx's spectrum of such a scan: NPTS/2 + 1 bins and 8 guard bins at
// each end, complex single reals, in whole records after the header.
constexpr int OUT_VALUES = 2 * (NPTS / 2 + 17);
constexpr int OUT_RECORDS = (OUT_VALUES * 4 + REC - 1) / REC;

// Header words written by the generator (word numbers of the scan header).
constexpr int QQSYSV = 65, QQDTYP = 66, QQDKND = 67, QQDREP = 68, QQMOTN = 72, QQISUN = 93,
              QQBORD = 94, QQFLEN = 131, QQDSIZ = 132, QQDSCL = 133, QQSRCF = 134,
              QQADDS = 140, QQISMP = 145, QQISLP = 146, QQIOFF = 147, QQILEN = 148,
              QQICEN = 149;

void put_word(std::array<std::uint8_t, REC>& rec, int k, std::int32_t v) {
  if (k <= 128) {
    rec[static_cast<std::size_t>(k - 1)] = static_cast<std::uint8_t>(v & 0xFF);
    return;
  }
  const auto u = static_cast<std::uint32_t>(v);
  for (int b = 0; b < 4; ++b)
    rec[static_cast<std::size_t>(128 + 4 * (k - 129) + b)] = static_cast<std::uint8_t>(u >> (8 * b));
}

// A broadband centre burst with a little dispersion and noise, forward and
// reverse scans in turn: two-byte samples near full scale.
int make_file(const char* path, int nscans) {
  std::FILE* f = std::fopen(path, "wbx");
  if (f == nullptr) {
    std::perror(path);
    return 1;
  }
  std::vector<double> base(NPTS);
  for (int j = 0; j < NPTS; ++j) {
    const double t = j - (CENTRE + 1) - 0.2;
    base[static_cast<std::size_t>(j)] = std::exp(-t * t / 18.0) * std::cos(0.9 * t + 0.002 * t * t) +
                                        0.01 * std::cos(0.37 * t) * std::exp(-std::abs(t) / 4000.0);
  }
  std::vector<std::uint8_t> data(static_cast<std::size_t>(NREC) * REC);
  std::uint32_t seed = 12345;
  for (int s = 0; s < nscans; ++s) {
    std::array<std::uint8_t, REC> h{};
    for (int k = 1; k <= 64; ++k) put_word(h, k, 32);
    put_word(h, QQSYSV, 2);
    put_word(h, QQDTYP, 0);
    put_word(h, QQDKND, 0);
    put_word(h, QQDREP, 0);
    put_word(h, QQMOTN, s % 2);
    put_word(h, QQISUN, 1);
    put_word(h, QQBORD, 1);
    put_word(h, QQFLEN, NREC);
    put_word(h, QQDSIZ, NPTS);
    put_word(h, QQDSCL, 0);
    put_word(h, QQSRCF, s / 2 + 1);
    put_word(h, QQADDS, 1);
    put_word(h, QQISMP, 316400);
    put_word(h, QQISLP, 1);
    put_word(h, QQIOFF, -CENTRE);
    put_word(h, QQILEN, NPTS);
    put_word(h, QQICEN, CENTRE);
    for (int j = 0; j < NPTS; ++j) {
      seed = seed * 69069u + 1u;
      const double noise = ((seed >> 8) / 16777216.0 - 0.5) * 8.0;
      const auto v = static_cast<std::int16_t>(std::lround(30000.0 * base[static_cast<std::size_t>(j)] + noise));
      const auto u = static_cast<std::uint16_t>(v);
      data[static_cast<std::size_t>(2 * j)] = static_cast<std::uint8_t>(u & 0xFF);
      data[static_cast<std::size_t>(2 * j + 1)] = static_cast<std::uint8_t>(u >> 8);
    }
    if (std::fwrite(h.data(), 1, REC, f) != REC || std::fwrite(data.data(), 1, data.size(), f) != data.size()) {
      std::perror(path);
      std::fclose(f);
      return 1;
    }
  }
  return std::fclose(f) == 0 ? 0 : 1;
}

// Reads the whole file scan by scan, record by record, and transforms each
// scan with FFTW. The plan is made once, outside the timing.
void BM_ReadAndFftw(benchmark::State& state) {
  const char* path = std::getenv("FOURIERX_BENCH_FILE");
  if (path == nullptr) {
    state.SkipWithError("FOURIERX_BENCH_FILE is not set");
    return;
  }
  float* in = fftwf_alloc_real(NPTS);
  fftwf_complex* out = fftwf_alloc_complex(NPTS / 2 + 1);
  fftwf_plan plan = fftwf_plan_dft_r2c_1d(NPTS, in, out, FFTW_MEASURE);
  std::array<std::uint8_t, REC> rec{};
  std::vector<std::uint8_t> outrec(static_cast<std::size_t>(OUT_RECORDS + 1) * REC);
  const std::string outpath = std::string(path) + ".floor-out";
  std::int64_t scans = 0;
  for (auto _ : state) {
    const int fd = ::open(path, O_RDONLY);
    const int ofd = ::open(outpath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd < 0 || ofd < 0) {
      state.SkipWithError("cannot open the benchmark files");
      break;
    }
    scans = 0;
    while (::read(fd, rec.data(), REC) == REC) {
      for (int r = 0; r < NREC; ++r) {
        if (::read(fd, rec.data(), REC) != REC) break;
        for (int j = 0; j < 256; ++j) {
          std::int16_t v;
          std::memcpy(&v, &rec[static_cast<std::size_t>(2 * j)], 2);
          in[256 * r + j] = static_cast<float>(v) * (1.0f / 32768.0f);
        }
      }
      fftwf_execute(plan);
      // The header record and the spectrum's records, as fourierx stores
      // them, in one write.
      std::memcpy(outrec.data() + REC + 64, out, sizeof(fftwf_complex) * (NPTS / 2 + 1));
      if (::write(ofd, outrec.data(), outrec.size()) != static_cast<ssize_t>(outrec.size()))
        state.SkipWithError("cannot write the output");
      ++scans;
    }
    ::close(fd);
    ::close(ofd);
  }
  ::unlink(outpath.c_str());
  state.counters["scans"] = static_cast<double>(scans);
  fftwf_destroy_plan(plan);
  fftwf_free(in);
  fftwf_free(out);
}
BENCHMARK(BM_ReadAndFftw)->Unit(benchmark::kMillisecond)->UseRealTime();

int spawn(const char* prog) {
  const auto start = std::chrono::steady_clock::now();
  const pid_t pid = ::fork();
  if (pid < 0) return 1;
  if (pid == 0) {
    ::execl(prog, prog, static_cast<char*>(nullptr));
    ::_exit(127);
  }
  int status = 0;
  struct rusage ru {};
  if (::wait4(pid, &status, 0, &ru) != pid) return 1;
  const std::chrono::duration<double> wall = std::chrono::steady_clock::now() - start;
  std::fprintf(stderr, "%ld %.6f\n", ru.ru_maxrss, wall.count());
  return WIFEXITED(status) ? WEXITSTATUS(status) : 1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 4 && std::string(argv[1]) == "make") return make_file(argv[2], std::atoi(argv[3]));
  if (argc == 3 && std::string(argv[1]) == "spawn") return spawn(argv[2]);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
