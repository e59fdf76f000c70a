// textio_floor.cpp - the floors that the text-heavy programs are measured
// against, and the inputs they are measured on.
//
// A floor does the same reading and writing as its program, with plain
// read/write calls and std::to_chars / std::from_chars in place of the
// layout interpreter, and writes an output of exactly the program's size:
//
//   textio_floor make-spectra FILE       ten single-real spectra of 65536 points
//   textio_floor make-ifgs FILE          ten two-byte interferograms of 65536 samples
//   textio_floor make-records FILE N     N time-series records of ten values
//   textio_floor wavelist IN OUT         wavelist LIST of every usable point, real part
//   textio_floor frnglist IN OUT         frnglist LIST of every sample
//   textio_floor timefilt IN OUT         timefilt with the filter on, records far apart
//   textio_floor spawn PROGRAM [ARGS]    runs PROGRAM (standard input and output passed
//                                        on) and writes its peak resident memory in KB,
//                                        its wall time and its processor time (user and
//                                        system) in seconds on standard error
//
// bench/text_bench.py drives them.
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "scanlib/scanfile/header.h"

namespace {

using namespace scanlib;  // header word numbers only

constexpr int REC = 512;
constexpr int NSCANS = 10;
constexpr int NPTS = 65536;
constexpr std::size_t BUF = 256 * 1024;

void put_word(std::array<std::uint8_t, REC>& rec, int k, std::int32_t v) {
  if (k <= 128) {
    rec[static_cast<std::size_t>(k - 1)] = static_cast<std::uint8_t>(v & 0xFF);
    return;
  }
  const auto u = static_cast<std::uint32_t>(v);
  for (int b = 0; b < 4; ++b)
    rec[static_cast<std::size_t>(128 + 4 * (k - 129) + b)] = static_cast<std::uint8_t>(u >> (8 * b));
}

std::int32_t get_word(const std::uint8_t* rec, int k) {
  if (k <= 128) return static_cast<std::int8_t>(rec[k - 1]);
  std::uint32_t u = 0;
  for (int b = 0; b < 4; ++b) u |= static_cast<std::uint32_t>(rec[128 + 4 * (k - 129) + b]) << (8 * b);
  return static_cast<std::int32_t>(u);
}

std::array<std::uint8_t, REC> common_header(int scan) {
  std::array<std::uint8_t, REC> h{};
  for (int k = 1; k <= 64; ++k) put_word(h, k, 32);
  const char* src = "BENCH SOURCE";
  for (int k = 0; src[k] != '\0'; ++k) put_word(h, QQDSRC + k, src[k]);
  put_word(h, QQSYSV, 2);
  put_word(h, QQBORD, 1);
  put_word(h, QQSRCF, scan + 1);
  put_word(h, QQADDS, 1);
  put_word(h, QQIBDY, 730120);
  put_word(h, QQIBMS, 3723004);
  return h;
}

int write_all(int fd, const void* p, std::size_t n) {
  const char* c = static_cast<const char*>(p);
  while (n > 0) {
    const ssize_t k = ::write(fd, c, n);
    if (k < 0) return 1;
    c += k;
    n -= static_cast<std::size_t>(k);
  }
  return 0;
}

int create(const char* path) {
  const int fd = ::open(path, O_WRONLY | O_CREAT | O_EXCL, 0644);
  if (fd < 0) std::perror(path);
  return fd;
}

// Spectra from 500 cm-1 in steps of 1/16 cm-1, smooth values with a little
// structure, stored as single reals.
int make_spectra(const char* path) {
  const int fd = create(path);
  if (fd < 0) return 1;
  std::vector<float> v(NPTS);
  for (int s = 0; s < NSCANS; ++s) {
    std::array<std::uint8_t, REC> h = common_header(s);
    put_word(h, QQDTYP, 2);
    put_word(h, QQDKND, 1);
    put_word(h, QQDREP, 0);
    put_word(h, QQDYUN, 1);
    put_word(h, QQDXUN, 2);
    put_word(h, QQSSUN, 1);
    put_word(h, QQFLEN, NPTS / 128);
    put_word(h, QQDSIZ, NPTS);
    put_word(h, QQSTSZ, 10000);
    put_word(h, QQSSMP, 16000000);  // a bin of 1/16 cm-1
    put_word(h, QQSSLP, 1);
    put_word(h, QQSOFF, 8000);
    put_word(h, QQSLEN, NPTS);
    for (int i = 0; i < NPTS; ++i)
      v[static_cast<std::size_t>(i)] = static_cast<float>(1.0e-3 * (1.5 + std::sin(0.001 * i + s)) +
                                                          2.0e-6 * std::cos(0.37 * i));
    if (write_all(fd, h.data(), REC) != 0 || write_all(fd, v.data(), v.size() * 4) != 0) return 1;
  }
  return ::close(fd);
}

// Interferograms: a centre burst and noise, two-byte samples.
int make_ifgs(const char* path) {
  const int fd = create(path);
  if (fd < 0) return 1;
  std::vector<std::int16_t> v(NPTS);
  std::uint32_t seed = 12345;
  for (int s = 0; s < NSCANS; ++s) {
    std::array<std::uint8_t, REC> h = common_header(s);
    put_word(h, QQDTYP, 0);
    put_word(h, QQDKND, 0);
    put_word(h, QQDREP, 0);
    put_word(h, QQISUN, 1);
    put_word(h, QQFLEN, NPTS / 256);
    put_word(h, QQDSIZ, NPTS);
    put_word(h, QQDSCL, 0);
    put_word(h, QQISMP, 316400);
    put_word(h, QQISLP, 1);
    put_word(h, QQIOFF, -(NPTS / 2 - 1));
    put_word(h, QQILEN, NPTS);
    put_word(h, QQICEN, NPTS / 2 - 1);
    for (int j = 0; j < NPTS; ++j) {
      seed = seed * 69069u + 1u;
      const double t = j - NPTS / 2;
      const double noise = ((seed >> 8) / 16777216.0 - 0.5) * 64.0;
      v[static_cast<std::size_t>(j)] =
          static_cast<std::int16_t>(std::lround(30000.0 * std::exp(-t * t / 18.0) * std::cos(0.9 * t) + noise));
    }
    if (write_all(fd, h.data(), REC) != 0 || write_all(fd, v.data(), v.size() * 2) != 0) return 1;
  }
  return ::close(fd);
}

// Records 15 minutes apart (so every record is written as read when the
// maximum delta time is 10 minutes); one in a hundred has a negative value
// and is dropped by the filter.
int make_records(const char* path, long n) {
  std::FILE* f = std::fopen(path, "wx");
  if (f == nullptr) {
    std::perror(path);
    return 1;
  }
  std::uint32_t seed = 777;
  auto rnd = [&seed] {
    seed = seed * 1664525u + 1013904223u;
    return (seed >> 8) / 16777216.0;
  };
  for (long r = 0; r < n; ++r) {
    const long day = 730000 + r / 96;
    const double hour = (r % 96) * 0.25;
    const double a = (r % 100 == 37 ? -1.0 : 1.0) * (10.0 + 5.0 * rnd());
    std::fprintf(f, "%ld %.7f %.5f %.5f %.5f %.5f %.4f %.4f %.4f %ld\n", day, hour, a, 0.1 + rnd(),
                 20.0 + rnd(), 0.2 + rnd(), 100.0 * rnd(), 50.0 * rnd() - 25.0, 1.0e-3 * rnd(),
                 static_cast<long>(1000 * rnd()));
  }
  return std::fclose(f) == 0 ? 0 : 1;
}

// ---------------------------------------------------------------- floors

struct Out {
  int fd;
  char buf[BUF];
  std::size_t len = 0;
  void flush() {
    if (write_all(fd, buf, len) != 0) std::exit(1);
    len = 0;
  }
  char* room(std::size_t n) {
    if (BUF - len < n) flush();
    return buf + len;
  }
};

struct In {
  int fd;
  char buf[BUF];
  std::size_t len = 0, pos = 0;
  bool record(void* dst, std::size_t n) {
    char* d = static_cast<char*>(dst);
    while (n > 0) {
      if (pos == len) {
        const ssize_t k = ::read(fd, buf, BUF);
        if (k <= 0) return false;
        len = static_cast<std::size_t>(k);
        pos = 0;
      }
      std::size_t k = len - pos < n ? len - pos : n;
      std::memcpy(d, buf + pos, k);
      pos += k;
      d += k;
      n -= k;
    }
    return true;
  }
};

// Right-aligns the characters [p, e) in a field of W columns at OUT.
void field(char* out, int w, const char* p, const char* e) {
  const auto n = static_cast<int>(e - p);
  if (n > w) {
    std::memset(out, '*', static_cast<std::size_t>(w));
    return;
  }
  std::memset(out, ' ', static_cast<std::size_t>(w - n));
  std::memcpy(out + (w - n), p, static_cast<std::size_t>(n));
}

template <class T, class... A>
void conv(char* out, int w, T v, A... a) {
  char t[64];
  const auto r = std::to_chars(t, t + sizeof t, v, a...);
  for (char* c = t; c < r.ptr; ++c)
    if (*c == 'e') *c = 'E';
  field(out, w, t, r.ptr);
}

int open_in(const char* path) {
  const int fd = ::open(path, O_RDONLY);
  if (fd < 0) std::perror(path);
  return fd;
}

int floor_wavelist(const char* in_path, const char* out_path) {
  static In in;
  static Out out;
  in.fd = open_in(in_path);
  out.fd = create(out_path);
  if (in.fd < 0 || out.fd < 0) return 1;
  static std::array<std::uint8_t, REC> h;
  static std::vector<float> v(NPTS);
  while (in.record(h.data(), REC)) {
    const std::int32_t slen = get_word(h.data(), QQSLEN);
    const double width = 1.0 / (get_word(h.data(), QQSTSZ) * 1e-10 * get_word(h.data(), QQSSMP));
    const std::int32_t soff = get_word(h.data(), QQSOFF);
    if (!in.record(v.data(), static_cast<std::size_t>(get_word(h.data(), QQFLEN)) * REC)) return 1;
    for (std::int32_t i = 9; i <= slen - 8; ++i) {
      char* p = out.room(24);
      p[0] = ' ';
      conv(p + 1, 9, (soff + (i - 1)) * width, std::chars_format::fixed, 3);
      p[10] = ',';
      conv(p + 11, 11, v[static_cast<std::size_t>(i - 1)], std::chars_format::scientific, 4);
      p[22] = '\r';
      p[23] = '\n';
      out.len += 24;
    }
  }
  out.flush();
  return ::close(out.fd);
}

int floor_frnglist(const char* in_path, const char* out_path) {
  static In in;
  static Out out;
  in.fd = open_in(in_path);
  out.fd = create(out_path);
  if (in.fd < 0 || out.fd < 0) return 1;
  static std::array<std::uint8_t, REC> h;
  static std::vector<std::int16_t> v(NPTS);
  while (in.record(h.data(), REC)) {
    const std::int32_t ilen = get_word(h.data(), QQILEN);
    const float scale = std::ldexp(1.0f, get_word(h.data(), QQDSCL) - 15);
    if (!in.record(v.data(), static_cast<std::size_t>(get_word(h.data(), QQFLEN)) * REC)) return 1;
    for (std::int32_t k = 0; k < ilen; ++k) {
      char* p = out.room(21);
      p[0] = ' ';
      char t[16];
      const auto r = std::to_chars(t, t + sizeof t, k);
      const auto n = static_cast<int>(r.ptr - t);
      std::memset(p + 1, '0', static_cast<std::size_t>(6 - n));
      std::memcpy(p + 7 - n, t, static_cast<std::size_t>(n));
      p[7] = ',';
      conv(p + 8, 11, static_cast<float>(v[static_cast<std::size_t>(k)]) * scale,
           std::chars_format::scientific, 4);
      p[19] = '\r';
      p[20] = '\n';
      out.len += 21;
    }
  }
  out.flush();
  return ::close(out.fd);
}

// Records read with from_chars, those with a value not above 0 dropped, the
// others written as 108-column lines with to_chars.
int floor_timefilt(const char* in_path, const char* out_path) {
  static char buf[BUF + 4096];
  static Out out;
  const int fd = open_in(in_path);
  out.fd = create(out_path);
  if (fd < 0 || out.fd < 0) return 1;
  std::size_t len = 0;
  for (;;) {
    const ssize_t k = ::read(fd, buf + len, BUF);
    if (k < 0) return 1;
    len += static_cast<std::size_t>(k);
    const char* p = buf;
    const char* end = buf + len;
    for (;;) {
      const char* nl = static_cast<const char*>(std::memchr(p, '\n', static_cast<std::size_t>(end - p)));
      if (nl == nullptr) break;
      std::int32_t day = 0, iq = 0;
      float x[8] = {};
      const char* c = p;
      auto skip = [&] {
        while (c < nl && (*c == ' ' || *c == ',')) ++c;
      };
      skip();
      c = std::from_chars(c, nl, day).ptr;
      for (float& f : x) {
        skip();
        c = std::from_chars(c, nl, f).ptr;
      }
      skip();
      c = std::from_chars(c, nl, iq).ptr;
      p = nl + 1;
      if (!(x[1] > 0.0f && x[3] > 0.0f)) continue;
      char* o = out.room(110);
      o[0] = ' ';
      conv(o + 1, 6, day);
      o[7] = ' ';
      conv(o + 8, 11, x[0], std::chars_format::fixed, 7);
      int at = 19;
      for (int j = 1; j <= 7; ++j) {
        o[at++] = ' ';
        if (j == 3 || j == 4) {
          conv(o + at, 9, x[j], std::chars_format::fixed, 4);
          at += 9;
        } else {
          conv(o + at, 11, x[j], std::chars_format::scientific, 3);
          at += 11;
        }
      }
      o[at++] = ' ';
      conv(o + at, 8, iq);
      at += 8;
      o[at++] = '\r';
      o[at++] = '\n';
      out.len += static_cast<std::size_t>(at);
    }
    len = static_cast<std::size_t>(end - p);
    std::memmove(buf, p, len);
    if (k == 0) break;
  }
  out.flush();
  ::close(fd);
  return ::close(out.fd);
}

int spawn(char** argv) {
  const auto start = std::chrono::steady_clock::now();
  const pid_t pid = ::fork();
  if (pid < 0) return 1;
  if (pid == 0) {
    ::execv(argv[0], argv);
    ::_exit(127);
  }
  int status = 0;
  struct rusage ru {};
  if (::wait4(pid, &status, 0, &ru) != pid) return 1;
  const std::chrono::duration<double> wall = std::chrono::steady_clock::now() - start;
  const double cpu = static_cast<double>(ru.ru_utime.tv_sec + ru.ru_stime.tv_sec) +
                     1e-6 * static_cast<double>(ru.ru_utime.tv_usec + ru.ru_stime.tv_usec);
  std::fprintf(stderr, "%ld %.6f %.6f\n", ru.ru_maxrss, wall.count(), cpu);
  return WIFEXITED(status) ? WEXITSTATUS(status) : 1;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string_view mode = argc > 1 ? argv[1] : "";
  if (mode == "make-spectra" && argc == 3) return make_spectra(argv[2]);
  if (mode == "make-ifgs" && argc == 3) return make_ifgs(argv[2]);
  if (mode == "make-records" && argc == 4) return make_records(argv[2], std::atol(argv[3]));
  if (mode == "wavelist" && argc == 4) return floor_wavelist(argv[2], argv[3]);
  if (mode == "frnglist" && argc == 4) return floor_frnglist(argv[2], argv[3]);
  if (mode == "timefilt" && argc == 4) return floor_timefilt(argv[2], argv[3]);
  if (mode == "spawn" && argc >= 3) return spawn(argv + 2);
  std::fprintf(stderr, "usage: see the head of textio_floor.cpp\n");
  return 2;
}
