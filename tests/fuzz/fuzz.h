// fuzz.h - what every fuzz harness shares: a private folder for the files a
// harness hands to the library, the console redirected so that message lines
// cost nothing, and the check that turns a broken rule into a crash report.
//
// The library ends the process on an unhandled input failure (a file that
// ends inside a record or inside a scan, the end of the console input). That
// is the documented end of a run, not a fault, and a harness must never walk
// into it: a process that exits would stop the fuzzer without a report. Each
// harness therefore knows enough of the file layout to hand the library only
// inputs on which such a failure cannot happen, and fuzzes everything else.
#pragma once

#include <fcntl.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

namespace fuzz {

// A broken rule: says which, and aborts, which libFuzzer reports as a crash
// with the input that caused it.
[[noreturn]] inline void broken(const char* rule, const char* file, int line) {
  std::fprintf(stderr, "fuzz check failed at %s:%d: %s\n", file, line, rule);
  std::abort();
}
#define FUZZ_CHECK(cond)                                         \
  do {                                                           \
    if (!(cond)) ::fuzz::broken(#cond, __FILE__, __LINE__);      \
  } while (0)

// The harness's own folder, made once per process.
inline const std::string& folder() {
  static const std::string dir = [] {
    const char* base = std::getenv("TMPDIR");
    std::string t = std::string(base != nullptr && *base != '\0' ? base : "/tmp") + "/scanfuzz-XXXXXX";
    std::vector<char> buf(t.begin(), t.end());
    buf.push_back('\0');
    if (::mkdtemp(buf.data()) == nullptr) {
      std::perror("mkdtemp");
      std::abort();
    }
    return std::string(buf.data());
  }();
  return dir;
}

inline std::string path(std::string_view name) { return folder() + "/" + std::string(name); }

// Writes BYTES as the file NAME of the folder, replacing it.
inline std::string put(std::string_view name, const std::uint8_t* bytes, std::size_t n) {
  const std::string p = path(name);
  const int fd = ::open(p.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (fd < 0) std::abort();
  while (n > 0) {
    const ssize_t k = ::write(fd, bytes, n);
    if (k <= 0) std::abort();
    bytes += k;
    n -= static_cast<std::size_t>(k);
  }
  ::close(fd);
  return p;
}
inline std::string put(std::string_view name, std::string_view text) {
  return put(name, reinterpret_cast<const std::uint8_t*>(text.data()), text.size());
}

inline std::vector<std::uint8_t> get(std::string_view name) {
  std::vector<std::uint8_t> v;
  std::FILE* f = std::fopen(path(name).c_str(), "rb");
  if (f == nullptr) return v;
  std::uint8_t buf[4096];
  std::size_t k;
  while ((k = std::fread(buf, 1, sizeof buf, f)) > 0) v.insert(v.end(), buf, buf + k);
  std::fclose(f);
  return v;
}

inline void remove(std::string_view name) { ::unlink(path(name).c_str()); }

// Points descriptor FD (0 or 1) at the file NAME of the folder.
inline void point(int fd, std::string_view name, int flags) {
  const int f = ::open(path(name).c_str(), flags | O_CLOEXEC, 0600);
  if (f < 0 || ::dup2(f, fd) < 0) std::abort();
  ::close(f);
}

// The console output goes to a file of the folder, emptied before each input,
// so that the message lines a call writes can be read back.
inline void console_to_file() { point(1, "console", O_WRONLY | O_CREAT | O_TRUNC); }
inline std::string console_text() {
  const std::vector<std::uint8_t> v = get("console");
  return std::string(v.begin(), v.end());
}

// The same bytes, compared bit for bit (a not-a-number equals itself).
template <class T>
bool same_bits(const T& a, const T& b) {
  return std::memcmp(&a, &b, sizeof(T)) == 0;
}

}  // namespace fuzz
