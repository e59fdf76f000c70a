// run_program.h - runs a program with given bytes on its standard input and
// returns its standard output, standard error and exit status, byte for byte.
#pragma once

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "scratch.h"

namespace scantest {

struct Outcome {
  std::string out;
  std::string err;
  int status = -1;  // exit status, or -1 when the program did not exit normally
};

inline Outcome run_program(const std::string& path, const std::vector<std::string>& args,
                       const std::string& input, const std::string& cwd = scratch_dir()) {
  static int serial = 0;
  const std::string base = scratch_dir() + "/run" + std::to_string(++serial);
  const std::string in = base + ".in", out = base + ".out", err = base + ".err";
  put_file(in, input);
  pid_t pid = ::fork();
  if (pid == 0) {
    int fi = ::open(in.c_str(), O_RDONLY);
    int fo = ::open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    int fe = ::open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fi < 0 || fo < 0 || fe < 0 || ::chdir(cwd.c_str()) != 0) ::_exit(120);
    ::dup2(fi, 0);
    ::dup2(fo, 1);
    ::dup2(fe, 2);
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(path.c_str()));
    for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    ::execv(path.c_str(), argv.data());
    ::_exit(121);
  }
  Outcome r;
  int st = 0;
  ::waitpid(pid, &st, 0);
  if (WIFEXITED(st)) r.status = WEXITSTATUS(st);
  r.out = file_bytes(out);
  r.err = file_bytes(err);
  return r;
}

}  // namespace scantest
