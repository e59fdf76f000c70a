// owndialog.cpp - the single-spectrum programs' own dialogue: every read
// but the one that returns its status ends the run with " *OK" at the end
// of the input or on a failed read.
#include "programs/single/owndialog.h"

#include <array>

#include "scanlib/dialog/dialog.h"
#include "scanlib/dialog/textio.h"

namespace single {

void ask(std::string_view prompt) { scanlib::write_fmt(scanlib::CONSOLE_OUT, "A,$", prompt); }

void say(std::string_view line) { scanlib::write_fmt(scanlib::CONSOLE_OUT, "A", line); }

int read_line_status(std::span<char> text) {
  return scanlib::read_fmt_status(scanlib::CONSOLE_IN, "A", text);
}

void read_line(std::span<char> text) {
  if (read_line_status(text) != 0) scanlib::stop_run(STOP_OK);
}

int read_name_status(std::span<char> name) {
  bool longer = false;
  const int ios = scanlib::read_answer_status(scanlib::CONSOLE_IN, name, longer);
  if (ios == 0 && longer) scanlib::ERRSTP(1, scanlib::long_answer_text(" ", name.size()));
  return ios;
}

void read_name(std::span<char> name) {
  if (read_name_status(name) != 0) scanlib::stop_run(STOP_OK);
}

bool read_range(std::string_view range_prompt, std::string_view from_to_prompt, double& from,
                double& to) {
  std::array<char, 1> answer{' '};
  say(range_prompt);
  read_line(answer);
  if (answer[0] != 'Y' && answer[0] != 'y') return false;
  say(from_to_prompt);
  read_numbers(from, to);
  return true;
}

}  // namespace single
