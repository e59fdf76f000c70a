// child.cpp - running a child process with pipes on its three standard
// streams.
#include "support/child.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <stdexcept>

namespace child {
namespace {

void close_fd(int& fd) {
  if (fd >= 0) ::close(fd);
  fd = -1;
}

// Forks; the child connects the pipes to its standard streams, changes to
// CWD when one is given and runs START, which must not return (it execs or
// ends the process). The parent feeds INPUT and collects both outputs.
Result run(std::string_view input, const std::string& cwd, std::chrono::milliseconds timeout,
           const std::function<void()>& start) {
  // A child that ends before reading all its input must not take the test
  // down with it.
  ::signal(SIGPIPE, SIG_IGN);

  int in[2], out[2], err[2];
  if (::pipe2(in, O_CLOEXEC) != 0 || ::pipe2(out, O_CLOEXEC) != 0 || ::pipe2(err, O_CLOEXEC) != 0)
    throw std::runtime_error("cannot make pipes");

  Result r;
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  std::fflush(nullptr);
  const pid_t pid = ::fork();
  if (pid < 0) throw std::runtime_error("cannot fork");
  if (pid == 0) {
    ::signal(SIGPIPE, SIG_DFL);
    if ((!cwd.empty() && ::chdir(cwd.c_str()) != 0) || ::dup2(in[0], 0) < 0 ||
        ::dup2(out[1], 1) < 0 || ::dup2(err[1], 2) < 0)
      ::_exit(126);
    start();
    ::_exit(127);
  }
  ::close(in[0]);
  ::close(out[1]);
  ::close(err[1]);
  int fin = in[1], fout = out[0], ferr = err[0];
  ::fcntl(fin, F_SETFL, ::fcntl(fin, F_GETFL) | O_NONBLOCK);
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
  if (WIFEXITED(st)) r.status = WEXITSTATUS(st);
  if (WIFSIGNALED(st)) r.signal = WTERMSIG(st);
  return r;
}

}  // namespace

Result run_program(const std::string& program, const std::vector<std::string>& args,
                   std::string_view input, const std::string& cwd,
                   std::chrono::milliseconds timeout, Limits limits) {
  // The argument list is built before the fork: only async-signal-safe
  // calls are made between the fork and the exec.
  std::vector<char*> argv;
  argv.push_back(const_cast<char*>(program.c_str()));
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  return run(input, cwd, timeout, [&] {
    if (limits.file_size >= 0) {
      const rlimit lim{static_cast<rlim_t>(limits.file_size), static_cast<rlim_t>(limits.file_size)};
      if (::setrlimit(RLIMIT_FSIZE, &lim) != 0) ::_exit(126);
      ::signal(SIGXFSZ, limits.shell_limit ? SIG_DFL : SIG_IGN);   // kept across the exec
    }
    ::execv(program.c_str(), argv.data());
  });
}

Result run_body(std::string_view input, const std::function<void()>& body,
                std::chrono::milliseconds timeout) {
  return run(input, "", timeout, [&] {
    body();
    std::fflush(nullptr);
    ::_exit(99);
  });
}

}  // namespace child
