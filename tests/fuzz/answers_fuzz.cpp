// answers_fuzz.cpp - the operator's number and letter answers: GETNUM,
// GETFLT, GETDBL and GETABR on any answer line, a few calls per input so
// that the remembered values of earlier calls come into play.
//
// Input: for each call a byte choosing the routine and its entry count (or
// letter list), then the answer line up to a line end. The answers are the
// console input; the console output is read back for the message lines.
//
// What must hold, against the harness's own reading of the answer (the line
// cut to 64 columns after tab expansion, upper-cased, split at commas up to
// its last non-blank):
//   - an entry count outside 1..3 is refused with message 01, no line read
//     and no output touched; a bad entry (message 02) touches no output;
//   - a line with anything but blanks past its 64th column is refused with
//     GETLIN's message alone and touches no output;
//   - otherwise all six outputs are set, the error flag is 1 exactly when the
//     entries do not number ICNT (message 03), each flag of a position the
//     line reached says whether its entry was left out (empty or "U..."),
//     and an entry of digits only, however long, reads as that number: a
//     whole number beyond four bytes is refused with message 02, never cut;
//   - a letter answer gives the position of its first character in the list,
//     or the list's length plus one and message 01.
#include <fuzzer/FuzzedDataProvider.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "fuzz/fuzz.h"
#include "scanlib/dialog/dialog.h"

namespace {

using namespace scanlib;

// The columns of LINE: carriage returns dropped, tabs expanded to the next
// multiple of 8.
std::string expanded(const std::string& line) {
  std::string c;
  for (char ch : line) {
    if (ch == '\r') continue;
    if (ch == '\t') {
      do c += ' ';
      while (c.size() % 8 != 0);
      continue;
    }
    c += ch;
  }
  return c;
}

// Something other than a blank stands past the 64 columns a number answer
// keeps: GETLIN refuses the line.
bool longer_than_64(const std::string& line) {
  const std::string c = expanded(line);
  return c.size() > 64 && c.find_first_not_of(' ', 64) != std::string::npos;
}

// The 64 columns GETLIN keeps of LINE, blanks after the end.
std::string columns(const std::string& line) {
  std::string c = expanded(line);
  c.resize(64, ' ');
  for (char& ch : c)
    if (ch >= 'a' && ch <= 'z') ch = static_cast<char>(ch - 'a' + 'A');
  return c;
}

std::vector<std::string> entries(const std::string& cols) {
  const std::size_t last = cols.find_last_not_of(' ');
  const std::string used = last == std::string::npos ? "" : cols.substr(0, last + 1);
  std::vector<std::string> e;
  std::size_t start = 0;
  for (;;) {
    const std::size_t comma = used.find(',', start);
    if (comma == std::string::npos) {
      e.push_back(used.substr(start));
      return e;
    }
    e.push_back(used.substr(start, comma - start));
    start = comma + 1;
  }
}

// The digits of ENTRY without its blanks and leading zeros (the whole entry
// is read, however long) into D; false unless it holds digits and nothing else.
bool digits_only(const std::string& entry, std::string& d) {
  d.clear();
  bool any = false;
  for (char ch : entry) {
    if (ch == ' ') continue;
    if (ch < '0' || ch > '9') return false;
    any = true;
    if (d.empty() && ch == '0') continue;
    d += ch;
  }
  if (any && d.empty()) d = "0";
  return any;
}

bool has(const std::string& console, const char* text) { return console.find(text) != std::string::npos; }

template <class T>
struct Outs {
  T x[3];
  std::int32_t u[3] = {-9, -9, -9};
  Outs() {
    for (T& v : x) v = static_cast<T>(-777);
  }
  bool same(const Outs& o) const {
    for (int k = 0; k < 3; ++k)
      if (!fuzz::same_bits(x[k], o.x[k]) || u[k] != o.u[k]) return false;
    return true;
  }
};

template <class T, class Call>
void number_answer(const char* tag, std::int32_t icnt, const std::string& line, Call call) {
  Outs<T> o;
  const Outs<T> before = o;
  std::int32_t ierr = 9;
  fuzz::console_to_file();
  call(icnt, o.x[0], o.u[0], o.x[1], o.u[1], o.x[2], o.u[2], ierr);
  const std::string console = fuzz::console_text();
  const std::string m01 = std::string(tag) + "   01>", m02 = std::string(tag) + "   02>",
                    m03 = std::string(tag) + "   03>";
  if (icnt < 1 || icnt > 3) {
    FUZZ_CHECK(ierr == 1 && has(console, m01.c_str()) && o.same(before));
    return;
  }
  if (longer_than_64(line)) {
    FUZZ_CHECK(ierr == 1 && has(console, "GETLIN   01> - ANSWER LONGER THAN 64 CHARACTERS") &&
               !has(console, m02.c_str()) && !has(console, m03.c_str()) && o.same(before));
    return;
  }
  if (has(console, m02.c_str())) {
    FUZZ_CHECK(ierr == 1 && o.same(before));
    return;
  }
  const std::vector<std::string> e = entries(columns(line));
  const bool count_ok = static_cast<std::int32_t>(e.size()) == icnt;
  FUZZ_CHECK(ierr == (count_ok ? 0 : 1));
  FUZZ_CHECK(has(console, m03.c_str()) == !count_ok);
  for (std::size_t k = 0; k < 3; ++k) {
    FUZZ_CHECK(o.u[k] == 0 || o.u[k] == 1);
    if (k >= e.size()) continue;
    const bool left_out = e[k].empty() || e[k][0] == 'U';
    FUZZ_CHECK(o.u[k] == (left_out ? 1 : 0));
    if (left_out) continue;
    std::string d;
    if (!digits_only(e[k], d)) continue;
    if constexpr (std::is_same_v<T, std::int32_t>) {
      // The entry was read (no message 02), so it fits four bytes.
      FUZZ_CHECK(d.size() <= 10 && std::stoll(d) <= 2147483647LL);
      FUZZ_CHECK(o.x[k] == std::stoll(d));
    } else if (d.size() <= (std::is_same_v<T, float> ? 7u : 15u)) {
      // Digits that the element type holds exactly.
      FUZZ_CHECK(o.x[k] == static_cast<T>(std::stod(d)));
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::console_to_file();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzedDataProvider in(data, size);
  // The calls and their lines, decided first, so that the console input
  // holds exactly the lines the calls read.
  struct Call {
    int routine;
    std::int32_t icnt;
    std::string list, line;
  };
  std::vector<Call> calls;
  std::string answers;
  while (in.remaining_bytes() > 0 && calls.size() < 4) {
    Call c;
    c.routine = in.ConsumeIntegralInRange(0, 3);
    c.icnt = in.ConsumeIntegralInRange<std::int32_t>(-1, 4);
    if (c.routine == 3) {
      const char letters[] = "YNABCU ";
      const std::size_t n = in.ConsumeIntegralInRange<std::size_t>(0, 4);
      for (std::size_t k = 0; k < n; ++k) c.list += letters[in.ConsumeIntegralInRange<std::size_t>(0, 6)];
    }
    std::string line = in.ConsumeRandomLengthString(200);
    line = line.substr(0, line.find('\n'));
    c.line = line;
    const bool reads = c.routine == 3 || (c.icnt >= 1 && c.icnt <= 3);
    if (reads) answers += line + "\n";
    calls.push_back(c);
  }
  fuzz::put("answers", answers);
  fuzz::point(0, "answers", O_RDONLY);

  for (const Call& c : calls) {
    switch (c.routine) {
      case 0: number_answer<std::int32_t>("GETNUM", c.icnt, c.line, GETNUM); break;
      case 1: number_answer<float>("GETFLT", c.icnt, c.line, GETFLT); break;
      case 2: number_answer<double>("GETDBL", c.icnt, c.line, GETDBL); break;
      default: {
        std::int32_t ipos = -5, ierr = 9;
        fuzz::console_to_file();
        GETABR(c.list, ipos, ierr);
        const char first = columns(c.line)[0];
        const std::size_t at = c.list.find(first);
        if (at == std::string::npos) {
          FUZZ_CHECK(ierr == 1 && ipos == static_cast<std::int32_t>(c.list.size()) + 1);
          FUZZ_CHECK(has(fuzz::console_text(), "GETABR   01>"));
        } else {
          FUZZ_CHECK(ierr == 0 && ipos == static_cast<std::int32_t>(at) + 1);
        }
        break;
      }
    }
  }
  return 0;
}
