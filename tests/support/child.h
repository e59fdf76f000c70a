// child.h - the one way the tests run something in a child process: a
// program of the suite (or any executable), or a piece of library code for
// the routines that end the process (a stop, "#ERROR" on a faulty answer, an
// unhandled input failure). The child gets INPUT on its standard input,
// closed after it; standard output and standard error come back byte for
// byte, drained together so that neither can stall the child, with the exit
// status; a child still running after TIMEOUT is killed. A program may be
// run with the size of the files it writes limited, as on a full disk.
//
//   child::Result r = child::run_program(path, {"arg"}, "answer\n", dir.path());
//   child::Result s = child::run_body("", [] { stop_run("#X"); });
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace child {

struct Result {
  std::string out;            // standard output, as written
  std::string err;            // standard error, as written
  int status = -1;            // exit status, -1 when the child did not exit
  int signal = 0;             // the signal that ended it, if one did
  bool timed_out = false;     // killed after the time limit
};

inline constexpr std::chrono::milliseconds DEFAULT_TIMEOUT = std::chrono::seconds(30);

// What the child may use. FILE_SIZE: the largest size, in bytes, of any file
// it writes (none when negative); a write beyond it fails with EFBIG, much
// as a full disk fails a write. The signal SIGXFSZ that the system sends
// then is ignored in the child, unless SHELL_LIMIT asks for the signal's
// default action, as a limit set in the shell (ulimit -f) leaves it: the
// programs must then ignore it themselves.
struct Limits {
  std::int64_t file_size = -1;
  bool shell_limit = false;
};

// Runs the executable PROGRAM with ARGS in the folder CWD (the test's own
// folder when empty).
Result run_program(const std::string& program, const std::vector<std::string>& args,
                   std::string_view input, const std::string& cwd = "",
                   std::chrono::milliseconds timeout = DEFAULT_TIMEOUT, Limits limits = {});

// Runs BODY in a copy of the test process. BODY is expected to end the
// process itself; when it returns, the child flushes its C streams and exits
// with status 99.
Result run_body(std::string_view input, const std::function<void()>& body,
                std::chrono::milliseconds timeout = DEFAULT_TIMEOUT);

}  // namespace child
