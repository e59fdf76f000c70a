// labels.h - unit labels: the physical unit of a scan's values and of its
// sample axis, composed from the unit codes of the header.
//
// A label is a triple (TEXT, N, IATOM): TEXT is a blank-padded text variable,
// N the number of its significant characters, IATOM 1 when the label can be a
// factor or the base of a power without parentheses and 0 when it is compound.
// While a label is composed, a superscript is marked by the escape pairs
// ESC "J" (begin) and ESC "L" (end); LBLESC replaces them by texts the caller
// chooses once the label is finished ("^" and a blank on a print file).
//
// Every routine writes at most as many characters as its TEXT holds and keeps
// N within that length, so a label too long for the caller's variable is cut
// there rather than written past its end. An input label is read from the
// first N characters of its text (N is clipped to the text's length), and an
// output may share its storage with an input.
//
// Reports and ends: no routine here has an error flag, writes a message or
// ends the process; a code without a unit gives the label "*".
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "scanlib/scanfile/header.h"

namespace scanlib {

// The escape character that begins and ends a superscript mark.
inline constexpr char LBL_ESC = '\x1b';
// Length of the working texts in which labels are composed and finished:
// room for the longest label the unit codes can give, escapes included. A
// caller's text of this length never cuts a label.
inline constexpr int LBL_ESC_BUFLEN = 128;

// Unit texts by code (anything unknown gives "*"): YUNTXT of a data value
// unit (QQDYUN, QQCYUN), XUNTXT of an X unit (QQDXUN, QQCXUN), SSUNTX of a
// spectrum sample unit (QQSSUN), ISUNTX of an interferogram sample unit
// (QQISUN), DIGTXT of a digit 0..9.
void YUNTXT(std::int32_t code, std::span<char> text, std::int32_t& n, std::int32_t& iatom);
void XUNTXT(std::int32_t code, std::span<char> text, std::int32_t& n, std::int32_t& iatom);
void SSUNTX(std::int32_t code, std::span<char> text, std::int32_t& n, std::int32_t& iatom);
void ISUNTX(std::int32_t code, std::span<char> text, std::int32_t& n, std::int32_t& iatom);
void DIGTXT(std::int32_t code, std::span<char> text, std::int32_t& n, std::int32_t& iatom);

// Finished label of the data values (escapes replaced by SUP and SUB).
void DUNLBL(const SCNHDR& ihdr, std::int32_t iden, std::string_view sup, std::string_view sub,
            std::span<char> text, std::int32_t& n, std::int32_t& iatom);
// Finished label of the sample axis; for a data kind that is neither an
// interferogram nor a spectrum, the label passed in has its escapes replaced.
void SUNLBL(const SCNHDR& ihdr, std::string_view sup, std::string_view sub, std::span<char> text,
            std::int32_t& n, std::int32_t& iatom);
// Data label with its escapes still in place: (QQDYUN^(QQDYPW+1) times, for
// a spectrum, QQDXUN) over the calibration units when QQDRAT is set, every
// power divided by IDEN.
void DATLBL(const SCNHDR& ihdr, std::int32_t iden, std::span<char> text, std::int32_t& n,
            std::int32_t& iatom);

// (YU1^YP1 * XU1^XP1) / (YU2^YP2 * XU2^XP2), every power divided by IDEN.
void CMPLBL(std::int32_t yu1, std::int32_t yp1, std::int32_t xu1, std::int32_t xp1,
            std::int32_t yu2, std::int32_t yp2, std::int32_t xu2, std::int32_t xp2,
            std::int32_t iden, std::span<char> text, std::int32_t& n, std::int32_t& iatom);

// Label T raised to the rational power NUM/IDEN (IDEN 0 leaves T2 as it was).
void POWLBL(std::string_view t, std::int32_t n, std::int32_t iatom, std::int32_t num,
            std::int32_t iden, std::span<char> t2, std::int32_t& n2, std::int32_t& iatom2);
// Text of the rational number NUM/IDEN.
void POWTXT(std::int32_t num, std::int32_t iden, std::span<char> text, std::int32_t& n,
            std::int32_t& iatom);
// Product and quotient of two labels.
void MULLBL(std::string_view t1, std::int32_t n1, std::int32_t a1, std::string_view t2,
            std::int32_t n2, std::int32_t a2, std::span<char> t, std::int32_t& n,
            std::int32_t& iatom);
void DIVLBL(std::string_view t1, std::int32_t n1, std::int32_t a1, std::string_view t2,
            std::int32_t n2, std::int32_t a2, std::span<char> t, std::int32_t& n,
            std::int32_t& iatom);
// T2 = T in parentheses when T is compound, else a copy of T.
void PARLBL(std::string_view t, std::int32_t n, std::int32_t iatom, std::span<char> t2,
            std::int32_t& n2, std::int32_t& iatom2);
// T2 = T.
void CPYLBL(std::string_view t, std::int32_t n, std::int32_t iatom, std::span<char> t2,
            std::int32_t& n2, std::int32_t& iatom2);

// Greatest common divisor of |I| and |J| (wide enough for |-2^31|); a zero
// argument gives the magnitude of the other.
std::int64_t IGCD(std::int32_t i, std::int32_t j);

// Replaces the superscript escapes of a composed label in place: ESC "J" by
// SUP, ESC "L" by SUB; N becomes the new length.
void LBLESC(std::span<char> text, std::int32_t& n, std::string_view sup, std::string_view sub);

}  // namespace scanlib
