// probe.cpp - a stand-in program for the harness's own tests: does what the
// first line of its standard input says.
//   echo      copies the rest of standard input to standard output
//   flood N   writes N bytes to standard output and to standard error
//             before reading anything more
//   hang      never ends
//   file NAME writes NAME in its working folder
//   exit N    ends with status N
//   abort     ends by a signal
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

int main() {
  char cmd[256] = {};
  if (std::fgets(cmd, sizeof cmd, stdin) == nullptr) return 9;
  std::string c(cmd);
  if (!c.empty() && c.back() == '\n') c.pop_back();
  if (c == "echo") {
    int ch;
    while ((ch = std::getchar()) != EOF) std::putchar(ch);
    return 0;
  }
  if (c.rfind("flood ", 0) == 0) {
    const long n = std::atol(c.c_str() + 6);
    for (long i = 0; i < n; ++i) {
      std::putchar('a' + static_cast<int>(i % 26));
      std::fputc('z' - static_cast<int>(i % 26), stderr);
    }
    return 0;
  }
  if (c == "hang") {
    for (;;) ::pause();
  }
  if (c.rfind("file ", 0) == 0) {
    std::FILE* f = std::fopen(c.c_str() + 5, "wb");
    if (f == nullptr) return 8;
    std::fputs("made here", f);
    std::fclose(f);
    return 0;
  }
  if (c.rfind("exit ", 0) == 0) return std::atoi(c.c_str() + 5);
  if (c == "abort") std::abort();
  return 7;
}
