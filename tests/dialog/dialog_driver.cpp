// dialog_driver.cpp - runs the dialogue routines in the order its arguments
// give, on the real console, so that tests can check the bytes a program
// shows, the answers it takes and how it ends.
//
// Each routine is one word followed by its arguments; results are written
// as formatted lines starting with "=". Output arguments start at -99 so
// that an argument the routine leaves alone shows as -99.

#include <array>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "scanlib/dialog/dialog.h"
#include "scanlib/dialog/textio.h"

using namespace scanlib;

namespace {

// A word that holds no number reads as 0, which the tests use for a default unit or count.
std::int32_t num(const char* s) { return static_cast<std::int32_t>(std::strtol(s, nullptr, 10)); }
// The tests rely on strtod accepting "nan" to check that a not-a-number value fails the range
// tests.
double real(const char* s) { return std::strtod(s, nullptr); }

}  // namespace

// The words run one after another in a single process, so state a routine keeps, such as GETNUM's
// remembered values or an open unit, carries from one word to the next. A missing argument or an
// unknown word ends the run with status 120, and running past the last word returns 0.
int main(int argc, char** argv) {
  int i = 1;
  // Calling this past the last argument exits at once with 120, so a word cut short prints no
  // result line.
  auto arg = [&]() -> const char* {
    if (i >= argc) std::exit(120);
    return argv[i++];
  };
  while (i < argc) {
    std::string_view cmd = arg();
    if (cmd == "prompt") {
      PROMPT(arg());
    } else if (cmd == "putmsg") {
      PUTMSG(arg());
    } else if (cmd == "msgint") {
      // Reading the text first fixes the order of the two arguments, which the order of evaluation
      // inside one call would not.
      const char* t = arg();
      MSGINT(t, num(arg()));
    } else if (cmd == "errmsg") {
      // The flag is read before the text for the same reason: the two arg() calls inside ERRMSG's
      // argument list would be unordered.
      std::int32_t e = num(arg());
      ERRMSG(e, arg());
    } else if (cmd == "errstp") {
      std::int32_t e = num(arg());
      ERRSTP(e, arg());
    } else if (cmd == "blklin") {
      BLKLIN(num(arg()));
    } else if (cmd == "newpag") {
      NEWPAG(num(arg()));
    } else if (cmd == "getlin") {
      std::array<char, 256> buf;
      std::size_t n = static_cast<std::size_t>(num(arg()));
      // The span is exactly as wide as the requested length, so the brackets printed around it
      // show any blank padding or any cut.
      std::span<char> text(buf.data(), n);
      std::int32_t ierr = -99;
      GETLIN(text, ierr);
      // The flag follows the text only when it is not 0.
      if (ierr == 0) {
        write_fmt(CONSOLE_OUT, "\"=[\",A,\"]\"", std::string_view(text.data(), text.size()));
      } else {
        write_fmt(CONSOLE_OUT, "\"=[\",A,\"]\",I4", std::string_view(text.data(), text.size()), ierr);
      }
    } else if (cmd == "getabr") {
      std::int32_t ipos = -99, ierr = -99;
      GETABR(arg(), ipos, ierr);
      write_fmt(CONSOLE_OUT, "\"=\",2I4", ipos, ierr);
    } else if (cmd == "getnum") {
      std::int32_t n1 = -99, u1 = -99, n2 = -99, u2 = -99, n3 = -99, u3 = -99, ierr = -99;
      GETNUM(num(arg()), n1, u1, n2, u2, n3, u3, ierr);
      // The layout repeats I12,I4 three times and ends with I4, the same widths as the tests' nums
      // helper.
      write_fmt(CONSOLE_OUT, "\"=\",3(I12,I4),I4", n1, u1, n2, u2, n3, u3, ierr);
    } else if (cmd == "getflt") {
      float x1 = -99, x2 = -99, x3 = -99;
      std::int32_t u1 = -99, u2 = -99, u3 = -99, ierr = -99;
      GETFLT(num(arg()), x1, u1, x2, u2, x3, u3, ierr);
      // This is the same layout as getdbl's, so one helper in the tests formats the results of
      // both.
      write_fmt(CONSOLE_OUT, "\"=\",3(F12.4,I4),I4", x1, u1, x2, u2, x3, u3, ierr);
    } else if (cmd == "getdbl") {
      double x1 = -99, x2 = -99, x3 = -99;
      std::int32_t u1 = -99, u2 = -99, u3 = -99, ierr = -99;
      GETDBL(num(arg()), x1, u1, x2, u2, x3, u3, ierr);
      write_fmt(CONSOLE_OUT, "\"=\",3(F12.4,I4),I4", x1, u1, x2, u2, x3, u3, ierr);
    } else if (cmd == "tstios") {
      std::int32_t ierr = -99;
      TSTIOS(num(arg()), ierr);
      write_fmt(CONSOLE_OUT, "\"=\",I4", ierr);
    } else if (cmd == "tstnum") {
      std::int32_t a = num(arg()), b = num(arg()), c = num(arg()), ierr = -99;
      TSTNUM(a, b, c, ierr);
      write_fmt(CONSOLE_OUT, "\"=\",I4", ierr);
    } else if (cmd == "tstflt") {
      float a = static_cast<float>(real(arg())), b = static_cast<float>(real(arg())),
            c = static_cast<float>(real(arg()));
      std::int32_t ierr = -99;
      TSTFLT(a, b, c, ierr);
      write_fmt(CONSOLE_OUT, "\"=\",I4", ierr);
    } else if (cmd == "tstdbl") {
      double a = real(arg()), b = real(arg()), c = real(arg());
      std::int32_t ierr = -99;
      TSTDBL(a, b, c, ierr);
      write_fmt(CONSOLE_OUT, "\"=\",I4", ierr);
    } else if (cmd == "opfinp" || cmd == "opfout" || cmd == "optinp" || cmd == "optout") {
      // The unit is read before the name so that the arguments keep their order; exactly one of
      // the four opens below matches the word.
      std::int32_t unit = num(arg()), ierr = -99;
      const char* name = arg();
      if (cmd == "opfinp") OPFINP(unit, name, ierr);
      if (cmd == "opfout") OPFOUT(unit, name, ierr);
      if (cmd == "optinp") OPTINP(unit, name, ierr);
      if (cmd == "optout") OPTOUT(unit, name, ierr);
      write_fmt(CONSOLE_OUT, "\"=\",I4", ierr);
    } else if (cmd == "readrec") {
      std::array<std::uint8_t, RECORD_BYTES> rec{};
      read_record(num(arg()), rec);
      // This shows only the first and last byte of a 512-byte record, which are enough to show the
      // right record was read.
      write_fmt(CONSOLE_OUT, "\"=\",2I4", std::int32_t{rec[0]}, std::int32_t{rec[511]});
    } else if (cmd == "readline") {
      std::array<char, 40> text;
      std::int32_t unit = num(arg());
      // An input line is read into 40 columns, so a short line comes back padded with blanks.
      read_fmt(unit, "A", text);
      write_fmt(CONSOLE_OUT, "\"=[\",A,\"]\"", std::string_view(text.data(), text.size()));
    } else if (cmd == "writeline") {
      std::int32_t unit = num(arg());
      write_fmt(unit, "A", arg());
    } else if (cmd == "stop") {
      // Any words after a stop are never reached.
      stop_run(arg());
    } else {
      return 120;
    }
  }
  return 0;
}
