// dialog.h - the operator's side of a library-dialogue program: prompts,
// one-line answers, letter and number answers, range checks, numbered message
// lines, the fatal stop, and the opening of scan and print files.
//
// The console is the process's standard input (answers, one line per read)
// and standard output (prompts, message lines, stop texts); every output line
// ends with CR LF. A message line is " #" and a message text: a tag padded to
// eight characters, a blank, a two-digit step and ">", then " - " and the
// text ("GETNUM   03> - WRONG NUMBER OF ENTRIES"); a trace line stops after
// the ">" ("GETSPT   02>").
//
// Faults are error flags: IERR = 0 for success, 1 for failure, and when it is
// 1 the routine has already written its own message line. None of these
// routines decides that a fault is fatal, except ERRSTP (and ASKABR, which
// calls it): the caller decides, usually by passing the flag to ERRSTP with
// its own message.
//
// What ends the process here:
//   - ERRSTP with a non-zero flag: the message line, then "#ERROR", all files
//     closed, exit status 0. Library routines call it too (ASKABR, the range
//     dialogue of the scan file layer, and TRUWV of the wavenumber
//     correction when it fails to converge), so those faults end the run
//     from inside the library.
//   - The end of the console input, or a failed read of it, in GETLIN and so
//     in every answer routine: the unhandled input failure of the text
//     runtime (report on standard error, all files closed, non-zero status).
//
// A text argument that a routine fills is a fixed-length text variable
// (std::span<char>, blank-padded); a text argument it only reads is a
// std::string_view, examined in its full length, trailing blanks included.
// The routines share no state with the programs; the only state they keep
// is the memory of the number answers (GETNUM, GETFLT, GETDBL) and their own
// scratch variables. Not re-entrant.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

namespace scanlib {

// ---- Output ---------------------------------------------------------------

// " #" and TEXT, no line end: the answer is typed on the same line.
void PROMPT(std::string_view text);

// " #" and TEXT, then the line end.
void PUTMSG(std::string_view text);

// The line of PUTMSG with IVAL appended as six digits with leading zeros
// (layout I6.6); a negative IVAL or one above 999999 shows as six asterisks.
void MSGINT(std::string_view text, std::int32_t ival);

// PUTMSG(TEXT) when IERR is non-zero; nothing otherwise.
void ERRMSG(std::int32_t ierr, std::string_view text);

// The fatal stop. IERR = 0: nothing, and it returns. Otherwise PUTMSG(TEXT),
// then "#ERROR" at the start of the next line with no line end after it, all
// files closed (buffered output written) and the process ends with status 0;
// it does not return.
void ERRSTP(std::int32_t ierr, std::string_view text);

// N lines holding a single blank each; nothing when N is 0 or negative.
void BLKLIN(std::int32_t n);

// On unit IUNIT, one line holding a blank and the form feed character.
void NEWPAG(std::int32_t iunit);

// ---- Answers --------------------------------------------------------------

// One console line into TEXT: its first LEN(TEXT) characters, a shorter line
// padded with blanks, and IERR = 0. A line that holds more than TEXT keeps,
// anything but blanks after its first LEN(TEXT) columns, would name another
// file or other numbers than the ones typed: it is refused with IERR = 1 and
// the message "GETLIN   01> - ANSWER LONGER THAN " LEN(TEXT) " CHARACTERS"
// (TEXT then holds the line's first LEN(TEXT) characters). The line is
// consumed either way.
void GETLIN(std::span<char> text, std::int32_t& ierr);

// The words that refuse an answer holding more than the LEN characters its
// text keeps: HEAD, then "ANSWER LONGER THAN ", LEN in digits and
// " CHARACTERS" (HEAD cut to 40 characters). The text lives in storage of
// the routine's own until its next call.
std::string_view long_answer_text(std::string_view head, std::size_t len);

// Letter answer. Reads one line; only its first character counts (an empty
// line gives a blank), upper-cased, and the rest is discarded whatever it
// holds, so a letter answer is never refused for its length. IPOS = its
// position (from 1) in LIST, the allowed upper-case letters, and IERR = 0. A character not in LIST:
// IPOS = LEN(LIST) + 1, IERR = 1, message "GETABR   01> - ENTRY NOT
// RECOGNIZED". There is no default answer.
void GETABR(std::string_view list, std::int32_t& ipos, std::int32_t& ierr);

// The letter question of a library-dialogue program: PROMPT(PROMPT), then
// GETABR(LIST); an answer not in LIST is fatal (ERRSTP with ERRMSG after
// GETABR's message, so the process ends). Returns the position of the
// answer's letter in LIST, from 1.
std::int32_t ASKABR(std::string_view prompt, std::string_view list, std::string_view errmsg);

// Number answer of ICNT (1 to 3) four-byte integers. Reads one line of 64
// characters with GETLIN (a longer line is refused there: IERR = 1 after
// GETLIN's message, nothing examined, no output touched), upper-cased, and
// splits it at every comma; the line's end closes the last entry, so an empty
// line holds one empty entry. An entry that is empty or begins with "U" is not
// given; any other entry is read whole with layout BN,I64 (blanks ignored, an
// entry of blanks only is a given 0, leading zeros as many as the line
// holds). Entries beyond the third are read and checked, then dropped.
//
// Memory: the routine remembers, per position 1 to 3, the last value it read
// successfully there and the position's not-given flag, all 0 when the
// process starts; they survive from call to call whatever was asked in
// between. On return (IERR 0, or the count fault 03) Nk and Uk are the
// remembered value and flag of position k: an entry left out (Uk = 1), or a
// position this line did not reach, hands back the value read there by some
// earlier call, never a default. Callers apply their own default when Uk = 1.
//
// Reports (IERR = 1, message line):
//   01 "ILLEGAL ICNT": ICNT outside 1..3; no line is read, nothing changes.
//   02 "ENTRY NOT LEGAL NUMBER": an entry is not a number, or is a whole
//      number outside -2147483648 to 2147483647 (refused, never cut); the
//      outputs are not touched, but positions read before the bad entry have
//      taken their new values into the memory.
//   03 "WRONG NUMBER OF ENTRIES": the line holds another number of entries
//      than ICNT; the outputs are assigned as on success.
void GETNUM(std::int32_t icnt, std::int32_t& n1, std::int32_t& u1, std::int32_t& n2,
            std::int32_t& u2, std::int32_t& n3, std::int32_t& u3, std::int32_t& ierr);

// GETNUM for single reals (entries read whole with BN,F64.0, tag GETFLT), with a
// memory of its own.
void GETFLT(std::int32_t icnt, float& x1, std::int32_t& u1, float& x2, std::int32_t& u2,
            float& x3, std::int32_t& u3, std::int32_t& ierr);

// GETNUM for double reals (entries read whole with BN,F64.0, tag GETDBL), with a
// memory of its own.
void GETDBL(std::int32_t icnt, double& x1, std::int32_t& u1, double& x2, std::int32_t& u2,
            double& x3, std::int32_t& u3, std::int32_t& ierr);

// ---- Checks (no console input) --------------------------------------------

// IERR = 1 when the input/output status IOS is positive, with the message
// "TSTIOS   01> - ERROR, IOSTAT = " and IOS in six digits; 0 (success) and
// negative statuses (end of file, end of record) give IERR = 0, no message.
void TSTIOS(std::int32_t ios, std::int32_t& ierr);

// IERR = 1 unless IMIN <= I <= IMAX, with "TSTNUM   01> - NUMBER OUT OF
// RANGE"; else 0.
void TSTNUM(std::int32_t i, std::int32_t imin, std::int32_t imax, std::int32_t& ierr);

// IERR = 1 unless XMIN <= X and X <= XMAX both hold (so a value that is not
// a number fails), with "TSTFLT   01> - NUMBER OUT OF RANGE"; else 0.
void TSTFLT(float x, float xmin, float xmax, std::int32_t& ierr);

// TSTFLT for double reals, message "TSTDBL   01> - NUMBER OUT OF RANGE".
void TSTDBL(double x, double xmin, double xmax, std::int32_t& ierr);

// ---- Text routines --------------------------------------------------------

// Position of the first character of TEXT that is not a blank; LEN(TEXT) + 1
// when there is none.
std::int32_t IFNBLK(std::string_view text);

// Position of the last character of TEXT that is not a blank; 0 when there
// is none.
std::int32_t ILNBLK(std::string_view text);

// Changes the letters a to z of TEXT in place to A to Z; every other
// character stays.
void UPCASE(std::span<char> text);

// ---- File names and file opening ------------------------------------------

// A file name as the operator answered it: the first FILE_NAME_LEN
// characters of the answer line (GETLIN), blank-padded, used as typed (never
// upper-cased); the open routines drop its leading and trailing blanks.
// A program whose names have another length keeps them in a FileNameOf<N>.
inline constexpr std::size_t FILE_NAME_LEN = 64;
template <std::size_t N>
using FileNameOf = std::array<char, N>;
using FileName = FileNameOf<FILE_NAME_LEN>;

// The whole of a fixed-length text variable, its padding included, as the
// read-only text argument the routines take.
constexpr std::string_view text_of(std::span<const char> text) {
  return {text.data(), text.size()};
}

// Each opens unit IUNIT on the file FNAME (a unit already connected is first
// disconnected) and reports a refused open with IERR = 1 and two message
// lines: TSTIOS's line with the status, then the routine's own
// "<tag>   01> - FILE OPEN ERROR". The status is the system's error number
// (2 no such file, 3 no such folder, 5 access denied), 10032 for a new file
// whose name exists, 10014 for a name of blanks only. After a refusal the
// unit is not connected. None of them stops the program. Every open asks for
// read and write access and shares both.
// OPFINP: an existing scan file, 512-byte records.
void OPFINP(std::int32_t iunit, std::string_view fname, std::int32_t& ierr);
// OPFOUT: a new scan file, 512-byte records; an existing file is refused and
// left untouched.
void OPFOUT(std::int32_t iunit, std::string_view fname, std::int32_t& ierr);
// OPTINP: an existing text file.
void OPTINP(std::int32_t iunit, std::string_view fname, std::int32_t& ierr);
// OPTOUT: a new text (print) file, created at once; an existing file is
// refused.
void OPTOUT(std::int32_t iunit, std::string_view fname, std::int32_t& ierr);

}  // namespace scanlib
