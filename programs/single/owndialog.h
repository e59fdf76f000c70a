// owndialog.h - the dialogue of their own that the single-spectrum programs
// share: fixed-layout prompts, names read as plain lines, numbers read
// free-format, no checks on the answers but a name's length, and the
// closing text " *OK".
//
// Whatever the question, the end of the console input or a read that fails
// ends the run at once with " *OK" and status 0: that is how an operator
// leaves these programs (read_line_status alone leaves the ending to its
// caller). A name longer than the program keeps, and the fatal faults
// after the dialogue, go through the library's ERRSTP with the program's
// own text (one that begins with a blank, so the console shows
// " # ERROR ...").
#pragma once

#include <array>
#include <cstddef>
#include <span>
#include <string_view>

#include "scanlib/dialog/dialog.h"
#include "scanlib/dialog/textio.h"

namespace single {

// The closing text of a normal run; it carries its own leading blank.
inline constexpr std::string_view STOP_OK = " *OK";

// File names are the first 64 characters of their line, blank-padded
// (unless a program keeps them in a text of its own length).
using Name = scanlib::FileName;

// A name as answered, padding included.
inline std::string_view text(std::span<const char> name) { return scanlib::text_of(name); }

// A prompt that leaves the cursor after it: the text as it stands, no line end.
void ask(std::string_view prompt);

// A text written with layout A: shown as written (a leading "$" included),
// then the line ends.
void say(std::string_view line);

// One line with layout A into TEXT: its first LEN(TEXT) characters, a
// shorter line padded with blanks, the rest discarded (a letter answer
// takes its first character).
void read_line(std::span<char> text);

// One line with layout A into TEXT, as read_line, but the read's status is
// returned (0, or the end of the input, or a failed read) and the run goes
// on: for the programs that end or retry in their own way.
int read_line_status(std::span<char> text);

// A file name: read_line and read_line_status for names. A line that holds
// more than NAME keeps (anything but blanks after its first LEN(NAME)
// columns) would name another file: the run ends at once through ERRSTP
// with " ANSWER LONGER THAN nn CHARACTERS", nn being LEN(NAME).
void read_name(std::span<char> name);
int read_name_status(std::span<char> name);

// The optional wavenumber range: asks RANGE_PROMPT (a Y/N answer); on Y or
// y asks FROM_TO_PROMPT and reads FROM and TO. True when a range was given.
bool read_range(std::string_view range_prompt, std::string_view from_to_prompt, double& from,
                double& to);

// One free-format read: the items take values from as many lines as they
// need; an item given a null value keeps what it held.
template <class... T>
void read_numbers(T&... items) {
  if (scanlib::read_list_status(scanlib::CONSOLE_IN, items...) != 0) scanlib::stop_run(STOP_OK);
}

}  // namespace single
