// child.h - runs library code in a child process and returns its
// console output and exit status, for the routines that end the program.
#pragma once

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <functional>
#include <string>

#include "support/scanfixture.h"

namespace spectral2test {

struct ChildRun {
  int status = -1;   // exit status, -1 when the child did not exit normally
  std::string out;   // everything it wrote on standard output
};

// BODY runs with an empty console input; returning from it exits with 99.
inline ChildRun run_child(const std::function<void()>& body) {
  scanfix::TempDir dir;
  const std::string out = dir.file("console");
  std::fflush(nullptr);
  const pid_t pid = ::fork();
  if (pid == 0) {
    const int fi = ::open("/dev/null", O_RDONLY);
    const int fo = ::open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (fi < 0 || fo < 0 || ::dup2(fi, 0) < 0 || ::dup2(fo, 1) < 0) ::_exit(98);
    body();
    std::fflush(nullptr);
    ::_exit(99);
  }
  ChildRun r;
  int st = 0;
  ::waitpid(pid, &st, 0);
  r.status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
  const auto bytes = scanfix::read_file(out);
  r.out.assign(bytes.begin(), bytes.end());
  return r;
}

}  // namespace spectral2test
