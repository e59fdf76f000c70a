// dialog.h - the operator's side of a library-dialogue program: prompts,
// one-line answers, letter and number answers, range checks, numbered message
// lines and the fatal stop.
//
// A text argument that a routine fills is a fixed-length text variable
// (std::span<char>, blank-padded); a text argument it only reads is a
// std::string_view, examined in its full length, trailing blanks included.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

namespace scanlib {

void PROMPT(std::string_view text);
void PUTMSG(std::string_view text);
void MSGINT(std::string_view text, std::int32_t ival);
void ERRMSG(std::int32_t ierr, std::string_view text);
void ERRSTP(std::int32_t ierr, std::string_view text);
void BLKLIN(std::int32_t n);
void NEWPAG(std::int32_t iunit);

void GETLIN(std::span<char> text);
void GETABR(std::string_view list, std::int32_t& ipos, std::int32_t& ierr);
void GETNUM(std::int32_t icnt, std::int32_t& n1, std::int32_t& u1, std::int32_t& n2,
            std::int32_t& u2, std::int32_t& n3, std::int32_t& u3, std::int32_t& ierr);
void GETFLT(std::int32_t icnt, float& x1, std::int32_t& u1, float& x2, std::int32_t& u2,
            float& x3, std::int32_t& u3, std::int32_t& ierr);
void GETDBL(std::int32_t icnt, double& x1, std::int32_t& u1, double& x2, std::int32_t& u2,
            double& x3, std::int32_t& u3, std::int32_t& ierr);

void TSTIOS(std::int32_t ios, std::int32_t& ierr);
void TSTNUM(std::int32_t i, std::int32_t imin, std::int32_t imax, std::int32_t& ierr);
void TSTFLT(float x, float xmin, float xmax, std::int32_t& ierr);
void TSTDBL(double x, double xmin, double xmax, std::int32_t& ierr);

std::int32_t IFNBLK(std::string_view text);
std::int32_t ILNBLK(std::string_view text);
void UPCASE(std::span<char> text);

// File opening (scan files as 512-byte record files, print files as text).
void OPFINP(std::int32_t iunit, std::string_view fname, std::int32_t& ierr);
void OPFOUT(std::int32_t iunit, std::string_view fname, std::int32_t& ierr);
void OPTINP(std::int32_t iunit, std::string_view fname, std::int32_t& ierr);
void OPTOUT(std::int32_t iunit, std::string_view fname, std::int32_t& ierr);

}  // namespace scanlib
