// owndialog.cpp - the single-spectrum programs' own dialogue: every read
// ends the run with " *OK" at the end of the input or on a failed read.
#include "programs/single/owndialog.h"

#include "scanlib/dialog/textio.h"

namespace single {

void ask(std::string_view prompt) { scanlib::write_fmt(scanlib::CONSOLE_OUT, "A,$", {prompt}); }

void say(std::string_view line) { scanlib::write_fmt(scanlib::CONSOLE_OUT, "A", {line}); }

void read_line(std::span<char> text) {
  if (scanlib::read_fmt_status(scanlib::CONSOLE_IN, "A", {text}) != 0) scanlib::stop_run(STOP_OK);
}

void read_numbers(std::initializer_list<scanlib::In> items) {
  if (scanlib::read_list_status(scanlib::CONSOLE_IN, items) != 0) scanlib::stop_run(STOP_OK);
}

}  // namespace single
