// console.cpp - the console-level test harness: running a program in a fresh
// folder through pipes, the clock of the header stamps, and the comparisons.
#include "console/console.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <sstream>
#include <stdexcept>

namespace console {
namespace {

// Days from 1970-01-01 to the civil date Y-M-D (Gregorian throughout).
std::int64_t days_from_civil(std::int64_t y, unsigned m, unsigned d) {
  y -= m <= 2;
  const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
  const unsigned yoe = static_cast<unsigned>(y - era * 400);
  const unsigned doy = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + d - 1;
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + static_cast<std::int64_t>(doe) - 719468;
}

// Day number of 1970-01-01 when 0001-01-01 is day 1.
constexpr std::int64_t DAY_OF_1970 = 719163;

std::string visible(std::string_view s) {
  std::string v;
  for (char c : s) {
    if (c == '\r') v += "\\r";
    else if (c == '\n') v += "\\n\n";
    else if (static_cast<unsigned char>(c) < 32 || c == 127) {
      char hex[8];
      std::snprintf(hex, sizeof hex, "\\x%02X", static_cast<unsigned char>(c));
      v += hex;
    } else v += c;
  }
  return v;
}

void set_nonblocking(int fd) { ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_NONBLOCK); }

void close_fd(int& fd) {
  if (fd >= 0) ::close(fd);
  fd = -1;
}

}  // namespace

std::string answers(std::initializer_list<std::string_view> lines) {
  std::string s;
  for (std::string_view l : lines) {
    s += l;
    s += '\n';
  }
  return s;
}

std::string line(std::string_view text) {
  std::string s(text);
  s += "\r\n";
  return s;
}

std::string lines(std::initializer_list<std::string_view> texts) {
  std::string s;
  for (std::string_view t : texts) s += line(t);
  return s;
}

std::string program_path(std::string_view name) {
  if (!name.empty() && name.front() == '/') return std::string(name);
  const char* dir = std::getenv("SCAN_BIN_DIR");
  if (dir == nullptr || *dir == '\0') throw std::runtime_error("SCAN_BIN_DIR is not set");
  return std::string(dir) + "/" + std::string(name);
}

std::int64_t local_clock_ms() {
  timespec ts{};
  ::clock_gettime(CLOCK_REALTIME, &ts);
  const time_t secs = ts.tv_sec;
  std::tm t{};
  ::localtime_r(&secs, &t);
  const std::int64_t day =
      days_from_civil(t.tm_year + 1900, static_cast<unsigned>(t.tm_mon + 1),
                      static_cast<unsigned>(t.tm_mday)) + DAY_OF_1970;
  const std::int64_t ms = ((t.tm_hour * 60 + t.tm_min) * 60 + t.tm_sec) * 1000LL +
                          ts.tv_nsec / 1000000;
  return (day - 1) * 86400000LL + ms;
}

Folder::Folder() {
  const char* tmp = std::getenv("TMPDIR");
  std::string tmpl = std::string(tmp != nullptr && *tmp != '\0' ? tmp : "/tmp") + "/console-XXXXXX";
  if (::mkdtemp(tmpl.data()) == nullptr) throw std::runtime_error("cannot make a temporary folder");
  path_ = tmpl;
}

Folder::~Folder() {
  std::error_code ec;
  std::filesystem::remove_all(path_, ec);
}

std::string Folder::file(std::string_view name) const { return path_ + "/" + std::string(name); }

void Folder::put(std::string_view name, const std::vector<std::uint8_t>& bytes) const {
  scanfix::write_file(file(name), bytes);
}

void Folder::put(std::string_view name, std::string_view text) const {
  put(name, std::vector<std::uint8_t>(text.begin(), text.end()));
}

std::vector<std::uint8_t> Folder::get(std::string_view name) const {
  return scanfix::read_file(file(name));
}

bool Folder::exists(std::string_view name) const {
  std::error_code ec;
  return std::filesystem::exists(file(name), ec);
}

std::vector<std::string> Folder::files() const {
  std::vector<std::string> names;
  for (const auto& e : std::filesystem::directory_iterator(path_))
    names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

Result Folder::run(std::string_view name, std::string_view input,
                   std::chrono::milliseconds timeout) const {
  const std::string prog = program_path(name);
  if (::access(prog.c_str(), X_OK) != 0) throw std::runtime_error("no program " + prog);

  // A program that ends before reading all its answers must not take the
  // test down with it.
  ::signal(SIGPIPE, SIG_IGN);

  int in[2], out[2], err[2];
  if (::pipe2(in, O_CLOEXEC) != 0 || ::pipe2(out, O_CLOEXEC) != 0 || ::pipe2(err, O_CLOEXEC) != 0)
    throw std::runtime_error("cannot make pipes");

  Result r;
  r.started_ms = local_clock_ms();
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  std::fflush(nullptr);
  const pid_t pid = ::fork();
  if (pid < 0) throw std::runtime_error("cannot fork");
  if (pid == 0) {
    // Only async-signal-safe calls from here to exec.
    ::signal(SIGPIPE, SIG_DFL);
    if (::chdir(path_.c_str()) != 0 || ::dup2(in[0], 0) < 0 || ::dup2(out[1], 1) < 0 ||
        ::dup2(err[1], 2) < 0)
      ::_exit(126);
    char* argv[] = {const_cast<char*>(prog.c_str()), nullptr};
    ::execv(prog.c_str(), argv);
    ::_exit(127);
  }
  ::close(in[0]);
  ::close(out[1]);
  ::close(err[1]);
  int fin = in[1], fout = out[0], ferr = err[0];
  set_nonblocking(fin);
  std::size_t sent = 0;
  if (input.empty()) close_fd(fin);

  char buf[65536];
  while (fout >= 0 || ferr >= 0) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) {
      r.timed_out = true;
      ::kill(pid, SIGKILL);
      break;
    }
    pollfd fds[3];
    nfds_t n = 0;
    int which[3];
    if (fin >= 0) { fds[n] = {fin, POLLOUT, 0}; which[n++] = 0; }
    if (fout >= 0) { fds[n] = {fout, POLLIN, 0}; which[n++] = 1; }
    if (ferr >= 0) { fds[n] = {ferr, POLLIN, 0}; which[n++] = 2; }
    const int k = ::poll(fds, n, static_cast<int>(std::min<std::int64_t>(left.count(), 1000)));
    if (k < 0 && errno != EINTR) throw std::runtime_error("poll failed");
    for (nfds_t i = 0; k > 0 && i < n; ++i) {
      if (fds[i].revents == 0) continue;
      if (which[i] == 0) {
        const ssize_t w = ::write(fin, input.data() + sent, input.size() - sent);
        if (w > 0) sent += static_cast<std::size_t>(w);
        if ((w < 0 && errno != EAGAIN && errno != EINTR) || sent == input.size()) close_fd(fin);
      } else {
        int& fd = which[i] == 1 ? fout : ferr;
        std::string& dst = which[i] == 1 ? r.out : r.err;
        const ssize_t m = ::read(fd, buf, sizeof buf);
        if (m > 0) dst.append(buf, static_cast<std::size_t>(m));
        else if (m == 0 || (errno != EAGAIN && errno != EINTR)) close_fd(fd);
      }
    }
  }
  close_fd(fin);
  close_fd(fout);
  close_fd(ferr);

  int st = 0;
  while (::waitpid(pid, &st, 0) < 0 && errno == EINTR) {
  }
  r.ended_ms = local_clock_ms();
  if (WIFEXITED(st)) r.status = WEXITSTATUS(st);
  if (WIFSIGNALED(st)) r.signal = WTERMSIG(st);
  return r;
}

::testing::AssertionResult same_bytes(std::string_view expected, std::string_view actual) {
  if (expected == actual) return ::testing::AssertionSuccess();
  std::size_t at = 0;
  while (at < expected.size() && at < actual.size() && expected[at] == actual[at]) ++at;
  return ::testing::AssertionFailure()
         << "first difference at byte " << at << "\n--- expected ---\n" << visible(expected)
         << "\n--- actual ---\n" << visible(actual) << "\n---";
}

::testing::AssertionResult stamped_during(const scanfix::Header& hdr, const Result& run,
                                          int slack_s) {
  const std::int64_t day = scanfix::word(hdr, 129);
  const std::int64_t ms = scanfix::word(hdr, 130);
  const std::int64_t stamp = (day - 1) * 86400000LL + ms;
  const std::int64_t slack = slack_s * 1000LL;
  if (ms >= 0 && ms < 86400000 && stamp >= run.started_ms - slack && stamp <= run.ended_ms + slack)
    return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure()
         << "creation stamp day " << day << " ms " << ms << " is not within " << slack_s
         << " s of the run (day " << run.started_ms / 86400000 + 1 << " ms "
         << run.started_ms % 86400000 << " to ms " << run.ended_ms % 86400000 << ")";
}

::testing::AssertionResult same_header(const scanfix::Header& expected, const scanfix::Header& actual,
                                       const Result& run) {
  std::ostringstream diff;
  int bad = 0;
  for (int k = 1; k <= 224; ++k) {
    if (k == 129 || k == 130) continue;
    if (scanfix::word(expected, k) != scanfix::word(actual, k) && ++bad <= 12)
      diff << "\n  word " << k << ": expected " << scanfix::word(expected, k) << ", got "
           << scanfix::word(actual, k);
  }
  if (bad > 0) return ::testing::AssertionFailure() << bad << " header words differ" << diff.str();
  return stamped_during(actual, run);
}

::testing::AssertionResult same_scans(const std::vector<scanfix::Scan>& expected,
                                      const std::vector<std::uint8_t>& actual, const Result& run) {
  std::vector<scanfix::Scan> got;
  try {
    got = scanfix::split_scans(actual);
  } catch (const std::exception& e) {
    return ::testing::AssertionFailure() << "not a scan file (" << actual.size() << " bytes): " << e.what();
  }
  if (got.size() != expected.size())
    return ::testing::AssertionFailure() << "expected " << expected.size() << " scans, found " << got.size();
  for (std::size_t i = 0; i < got.size(); ++i) {
    if (auto h = same_header(expected[i].header, got[i].header, run); !h)
      return ::testing::AssertionFailure() << "scan " << i + 1 << ": " << h.message();
    const auto& a = expected[i].data;
    const auto& b = got[i].data;
    if (a != b) {
      std::size_t at = 0;
      while (at < a.size() && at < b.size() && a[at] == b[at]) ++at;
      return ::testing::AssertionFailure()
             << "scan " << i + 1 << ": data differ at byte " << at << " of the data records ("
             << a.size() << " bytes expected, " << b.size() << " found)";
    }
  }
  return ::testing::AssertionSuccess();
}

}  // namespace console
