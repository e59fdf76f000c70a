// dialog.cpp - the operator's side of a library-dialogue program: prompts,
// message lines, one-line, letter and number answers, range checks and the
// small text routines they use.

#include "scanlib/dialog/dialog.h"

#include <algorithm>
#include <array>
#include <charconv>

#include "scanlib/dialog/textio.h"

namespace scanlib {

void PROMPT(std::string_view text) { write_fmt(CONSOLE_OUT, "1X,A,A,$", "#", text); }

void PUTMSG(std::string_view text) { write_fmt(CONSOLE_OUT, "1X,A,A", "#", text); }

void MSGINT(std::string_view text, std::int32_t ival) {
  write_fmt(CONSOLE_OUT, "1X,A,A,I6.6", "#", text, ival);
}

void ERRMSG(std::int32_t ierr, std::string_view text) {
  if (ierr != 0) PUTMSG(text);
}

void ERRSTP(std::int32_t ierr, std::string_view text) {
  if (ierr == 0) return;
  PUTMSG(text);
  stop_error("#ERROR");
}

void BLKLIN(std::int32_t n) {
  for (std::int32_t i = 0; i < n; ++i) write_list(CONSOLE_OUT);
}

void NEWPAG(std::int32_t iunit) { write_fmt(iunit, "1X,A", "\f"); }

void GETLIN(std::span<char> text, std::int32_t& ierr) {
  bool longer = false;
  if (int ios = read_answer_status(CONSOLE_IN, text, longer)) io_fail_status(CONSOLE_IN, ios, "formatted READ");
  ierr = longer ? 1 : 0;
  if (ierr != 0) PUTMSG(long_answer_text("GETLIN   01> - ", text.size()));
}

std::string_view long_answer_text(std::string_view head, std::size_t len) {
  static constexpr std::string_view before = "ANSWER LONGER THAN ";
  static constexpr std::string_view after = " CHARACTERS";
  static std::array<char, 96> text;
  head = head.substr(0, 40);
  char* p = std::copy(head.begin(), head.end(), text.data());
  p = std::copy(before.begin(), before.end(), p);
  p = std::to_chars(p, text.data() + text.size(), len).ptr;
  p = std::copy(after.begin(), after.end(), p);
  return {text.data(), static_cast<std::size_t>(p - text.data())};
}

void GETABR(std::string_view list, std::int32_t& ipos, std::int32_t& ierr) {
  // Only the first character counts: the line is read as any line with
  // layout A, whatever its length.
  std::array<char, 1> answer;
  read_fmt(CONSOLE_IN, "A", answer);
  UPCASE(answer);
  std::size_t i = list.find(answer[0]);
  if (i != std::string_view::npos) {
    ipos = static_cast<std::int32_t>(i) + 1;
    ierr = 0;
    return;
  }
  ipos = static_cast<std::int32_t>(list.size()) + 1;
  ierr = 1;
  PUTMSG("GETABR   01> - ENTRY NOT RECOGNIZED");
}

std::int32_t ASKABR(std::string_view prompt, std::string_view list, std::string_view errmsg) {
  std::int32_t ipos = 0;
  std::int32_t ierr = 0;
  PROMPT(prompt);
  GETABR(list, ipos, ierr);
  ERRSTP(ierr, errmsg);
  return ipos;
}

namespace {

// What a number answer routine remembers from call to call: the last value
// read at each of the three positions and whether the latest answer left
// the position out.
template <class T>
struct Memory {
  std::array<T, 3> value{};
  std::array<std::int32_t, 3> not_given{};
};

struct Messages {
  std::string_view icnt, entry, count;
};

// The columns of a number answer line.
constexpr std::size_t ANSWER_COLUMNS = 64;

// One entry read as a number, the whole of it: the field is as wide as the
// answer line, which no entry passes, so no digit of an entry is left unread
// (BN,I64 for an integer, BN,F64.0 for a real). A whole number its four
// bytes cannot hold fails the read as a letter would.
int read_entry(std::string_view entry, std::int32_t& v) { return read_fmt(entry, "BN,I64", v); }
int read_entry(std::string_view entry, float& v) { return read_fmt(entry, "BN,F64.0", v); }
int read_entry(std::string_view entry, double& v) { return read_fmt(entry, "BN,F64.0", v); }

template <class T>
void get_numbers(Memory<T>& mem, const Messages& msg, std::int32_t icnt, T& x1, std::int32_t& u1, T& x2, std::int32_t& u2, T& x3,
                 std::int32_t& u3, std::int32_t& ierr) {
  if (icnt < 1 || icnt > 3) {
    ierr = 1;
    PUTMSG(msg.icnt);
    return;
  }
  std::array<char, ANSWER_COLUMNS> line;
  GETLIN(line, ierr);
  if (ierr != 0) return;
  UPCASE(line);
  // The examined text is the line up to its last non-blank and one comma,
  // so the line's end always ends the last entry.
  const std::size_t last = static_cast<std::size_t>(ILNBLK(std::string_view(line.data(), line.size())));
  std::int32_t count = 0;
  std::size_t start = 0;
  for (std::size_t i = 0; i <= last; ++i) {
    if (i < last && line[i] != ',') continue;
    std::string_view entry(line.data() + start, i - start);
    start = i + 1;
    std::size_t k = static_cast<std::size_t>(count++);
    if (entry.empty() || entry[0] == 'U') {
      if (k < 3) mem.not_given[k] = 1;
      continue;
    }
    T v{};
    if (read_entry(entry, v) != 0) {
      ierr = 1;
      PUTMSG(msg.entry);
      return;
    }
    if (k < 3) {
      mem.value[k] = v;
      mem.not_given[k] = 0;
    }
  }
  ierr = count != icnt ? 1 : 0;
  if (ierr != 0) PUTMSG(msg.count);
  x1 = mem.value[0];
  x2 = mem.value[1];
  x3 = mem.value[2];
  u1 = mem.not_given[0];
  u2 = mem.not_given[1];
  u3 = mem.not_given[2];
}

Memory<std::int32_t> g_num;
Memory<float> g_flt;
Memory<double> g_dbl;

}  // namespace

void GETNUM(std::int32_t icnt, std::int32_t& n1, std::int32_t& u1, std::int32_t& n2,
            std::int32_t& u2, std::int32_t& n3, std::int32_t& u3, std::int32_t& ierr) {
  static constexpr Messages msg{"GETNUM   01> - ILLEGAL ICNT", "GETNUM   02> - ENTRY NOT LEGAL NUMBER",
                                "GETNUM   03> - WRONG NUMBER OF ENTRIES"};
  get_numbers(g_num, msg, icnt, n1, u1, n2, u2, n3, u3, ierr);
}

void GETFLT(std::int32_t icnt, float& x1, std::int32_t& u1, float& x2, std::int32_t& u2,
            float& x3, std::int32_t& u3, std::int32_t& ierr) {
  static constexpr Messages msg{"GETFLT   01> - ILLEGAL ICNT", "GETFLT   02> - ENTRY NOT LEGAL NUMBER",
                                "GETFLT   03> - WRONG NUMBER OF ENTRIES"};
  get_numbers(g_flt, msg, icnt, x1, u1, x2, u2, x3, u3, ierr);
}

void GETDBL(std::int32_t icnt, double& x1, std::int32_t& u1, double& x2, std::int32_t& u2,
            double& x3, std::int32_t& u3, std::int32_t& ierr) {
  static constexpr Messages msg{"GETDBL   01> - ILLEGAL ICNT", "GETDBL   02> - ENTRY NOT LEGAL NUMBER",
                                "GETDBL   03> - WRONG NUMBER OF ENTRIES"};
  get_numbers(g_dbl, msg, icnt, x1, u1, x2, u2, x3, u3, ierr);
}

void TSTIOS(std::int32_t ios, std::int32_t& ierr) {
  ierr = ios > 0 ? 1 : 0;
  if (ierr != 0) MSGINT("TSTIOS   01> - ERROR, IOSTAT = ", ios);
}

void TSTNUM(std::int32_t i, std::int32_t imin, std::int32_t imax, std::int32_t& ierr) {
  ierr = (i < imin || i > imax) ? 1 : 0;
  if (ierr != 0) PUTMSG("TSTNUM   01> - NUMBER OUT OF RANGE");
}

// Written so that a value that is not a number fails too.
void TSTFLT(float x, float xmin, float xmax, std::int32_t& ierr) {
  ierr = (xmin > x || !(x <= xmax)) ? 1 : 0;
  if (ierr != 0) PUTMSG("TSTFLT   01> - NUMBER OUT OF RANGE");
}

void TSTDBL(double x, double xmin, double xmax, std::int32_t& ierr) {
  ierr = (xmin > x || !(x <= xmax)) ? 1 : 0;
  if (ierr != 0) PUTMSG("TSTDBL   01> - NUMBER OUT OF RANGE");
}

std::int32_t IFNBLK(std::string_view text) {
  std::size_t i = text.find_first_not_of(' ');
  return static_cast<std::int32_t>(i == std::string_view::npos ? text.size() : i) + 1;
}

std::int32_t ILNBLK(std::string_view text) {
  std::size_t i = text.find_last_not_of(' ');
  return i == std::string_view::npos ? 0 : static_cast<std::int32_t>(i) + 1;
}

void UPCASE(std::span<char> text) {
  for (char& c : text) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
}

}  // namespace scanlib
