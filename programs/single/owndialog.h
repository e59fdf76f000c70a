// owndialog.h - the dialogue of their own that the single-spectrum programs
// share: fixed-layout prompts, names read as plain lines, numbers read
// free-format, no checks on the answers, and the closing text " *OK".
//
// Whatever the question, the end of the console input or a read that fails
// ends the run at once with " *OK" and status 0: that is how an operator
// leaves these programs. Fatal faults after the dialogue go through the
// library's ERRSTP with the program's own text (one that begins with a
// blank, so the console shows " # ERROR ...").
#pragma once

#include <array>
#include <cstddef>
#include <initializer_list>
#include <span>
#include <string_view>

#include "scanlib/dialog/textio.h"

namespace single {

// The closing text of a normal run; it carries its own leading blank.
inline constexpr std::string_view STOP_OK = " *OK";

// File names are the first 64 characters of their line, blank-padded.
inline constexpr std::size_t NAME_LEN = 64;
using Name = std::array<char, NAME_LEN>;

inline std::string_view text(const Name& name) { return {name.data(), name.size()}; }

// A prompt that leaves the cursor after it: the text as it stands, no line end.
void ask(std::string_view prompt);

// A text written with layout A: shown as written (a leading "$" included),
// then the line ends.
void say(std::string_view line);

// One line with layout A into TEXT: its first LEN(TEXT) characters, a
// shorter line padded with blanks.
void read_line(std::span<char> text);

// One free-format read: the items take values from as many lines as they
// need; an item given a null value keeps what it held.
void read_numbers(std::initializer_list<scanlib::In> items);

}  // namespace single
