// child.h - runs library code in a child process with a given console input
// and returns its console output and exit status, for the routines that end
// the program (a stop, or "#ERROR" on a faulty answer).
#pragma once

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "support/scanfixture.h"

namespace childrun {

struct ChildRun {
  int status = -1;   // exit status, -1 when the child did not exit normally
  std::string out;   // everything it wrote on standard output
};

// Runs BODY in a child with INPUT as its console input. BODY ends the child
// itself (stop or fatal stop); returning from it exits with status 99.
inline ChildRun run_child(const std::string& input, const std::function<void()>& body) {
  scanfix::TempDir dir;
  const std::string in = dir.file("answers"), out = dir.file("console");
  scanfix::write_file(in, std::vector<std::uint8_t>(input.begin(), input.end()));
  std::fflush(nullptr);
  const pid_t pid = ::fork();
  if (pid == 0) {
    const int fi = ::open(in.c_str(), O_RDONLY);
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

}  // namespace childrun
