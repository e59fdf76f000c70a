// header.h - the scan header: 224 signed 32-bit words numbered from 1, the
// keyword of every word, the codes shared by the whole suite and the values
// of the header stamp.
//
// Every scan in a file and every data array in memory carries one header.
// The suite addresses header words only through the named constants below
// and the one accessor hw(), so that a word number is never written as a bare
// number and an index outside 1..224 can never touch memory beyond the array.
//
// Areas of the header (widths are those of the 512-byte header record):
//   words   1- 64  two 32-character texts, one character code per word (1 byte)
//   words  65-128  small fields: codes and flags (1 byte; low 8 bits written)
//   words 129-192  integer fields: counts, stamps, axes, coefficients (4 bytes)
//   words 193-224  user area: carried through copies, never interpreted
//
// Reports and ends: hw() ends the process when handed a word number outside
// 1..224 (a fault of the calling code); HDRKEY reports nothing.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string_view>

#include "scanlib/kernels/convert.h"   // wrap_add, for sums of header words

namespace scanlib {

using SCNHDR = std::array<std::int32_t, 224>;

// Word counts and area boundaries.
inline constexpr int HDR_WORDS = 224;        // words in a header
inline constexpr int HDR_TEXT_LEN = 32;      // characters in each header text
inline constexpr int HDR_LAST_BYTE_WORD = 128;   // words 1..128 are one byte in the file
inline constexpr int HDR_FIRST_USER_WORD = 193;  // words 193..224 are the user area

// Keywords: each constant is the number of the word it names.
inline constexpr int QQDSRC = 1;    // source text, words 1..32
inline constexpr int QQRMRK = 33;   // remark text, words 33..64
inline constexpr int QQSYSV = 65;   // format version
inline constexpr int QQDTYP = 66;   // data type code
inline constexpr int QQDKND = 67;   // data kind code
inline constexpr int QQDREP = 68;   // representation code
inline constexpr int QQDYUN = 69;   // unit code of the data values
inline constexpr int QQDXUN = 70;   // X unit code of the data unit label
inline constexpr int QQDEVC = 71;
inline constexpr int QQMOTN = 72;   // scan direction: 0 forward, 1 reverse, 2 both
inline constexpr int QQCDWN = 73;
inline constexpr int QQGAN1 = 74;   // gains; the effective gain is their product
inline constexpr int QQGAN2 = 75;
inline constexpr int QQGAN3 = 76;
inline constexpr int QQTTYP = 77;   // transform type
inline constexpr int QQTSFT = 78;   // transform shift
inline constexpr int QQPHCR = 79;   // phase-corrected flag
inline constexpr int QQAPOD = 80;   // apodization code 0..5
inline constexpr int QQNTRP = 81;   // interpolation flag
inline constexpr int QQPWGT = 82;   // phase weight code
inline constexpr int QQSSUN = 83;   // sample unit of a spectrum axis
inline constexpr int QQCYUN = 84;   // calibrated Y unit code
inline constexpr int QQCXUN = 85;   // calibrated X unit code
inline constexpr int QQDYPW = 86;   // power of the data Y unit minus 1
inline constexpr int QQCYPW = 87;   // power of the calibrated Y unit minus 1
inline constexpr int QQDINV = 88;   // inverted-data flag
inline constexpr int QQDRAT = 89;   // ratio flag
inline constexpr int QQGCOR = 90;
inline constexpr int QQSCOR = 91;   // 1 when the five coefficients are stored
inline constexpr int QQCTYP = 92;
inline constexpr int QQISUN = 93;   // sample unit of an interferogram axis
inline constexpr int QQBORD = 94;   // byte-order flag
inline constexpr int QQFCDY = 129;  // creation day number
inline constexpr int QQFCMS = 130;  // creation time of day, milliseconds
inline constexpr int QQFLEN = 131;  // data records after the header record
inline constexpr int QQDSIZ = 132;  // stored values (two per complex point)
inline constexpr int QQDSCL = 133;  // scale exponent
inline constexpr int QQSRCF = 134;  // source frame number
inline constexpr int QQIBDY = 135;  // interferogram begin: day number
inline constexpr int QQIBMS = 136;  // interferogram begin: milliseconds
inline constexpr int QQIEDY = 137;  // interferogram end: day number
inline constexpr int QQIEMS = 138;  // interferogram end: milliseconds
inline constexpr int QQIDUR = 139;  // duration
inline constexpr int QQADDS = 140;  // co-added scans, the averaging weight
inline constexpr int QQISIZ = 141;
inline constexpr int QQADBT = 142;  // bits of the A/D converter
inline constexpr int QQADRG = 143;  // range of the A/D converter, microvolts
inline constexpr int QQADSB = 144;
inline constexpr int QQISMP = 145;  // interferogram sample interval
inline constexpr int QQISLP = 146;  // interferogram index step
inline constexpr int QQIOFF = 147;  // interferogram index of point 1
inline constexpr int QQILEN = 148;  // interferogram length in points
inline constexpr int QQICEN = 149;  // points before the interferogram centre
inline constexpr int QQIMOD = 150;  // modulation in converter steps
inline constexpr int QQISUB = 151;
inline constexpr int QQIAVG = 152;
inline constexpr int QQTBEG = 153;
inline constexpr int QQTLEN = 154;
inline constexpr int QQTCEN = 155;
inline constexpr int QQTSIZ = 156;  // transform size
inline constexpr int QQRESL = 157;  // resolution length in interferogram points
inline constexpr int QQPHSZ = 158;  // phase points
inline constexpr int QQAPAR = 159;
inline constexpr int QQSSMP = 160;  // sample interval of the transformed interferogram
inline constexpr int QQSTSZ = 161;  // transform size times interferogram index step
inline constexpr int QQSSLP = 162;  // spectrum bin step
inline constexpr int QQSOFF = 163;  // bin number of spectrum point 1
inline constexpr int QQSLEN = 164;  // spectrum length, guard points included
inline constexpr int QQCFA0 = 165;  // coefficient pairs: mantissa, exponent of 2
inline constexpr int QQCFA1 = 166;
inline constexpr int QQCFB0 = 167;
inline constexpr int QQCFB1 = 168;
inline constexpr int QQCFC0 = 169;
inline constexpr int QQCFC1 = 170;
inline constexpr int QQCFD0 = 171;
inline constexpr int QQCFD1 = 172;
inline constexpr int QQCFE0 = 173;
inline constexpr int QQCFE1 = 174;
inline constexpr int QQALIA = 175;  // alias band number

// Data type codes (QQDTYP). Double reals occur only in array headers.
inline constexpr std::int32_t DTYP_I2 = 0;
inline constexpr std::int32_t DTYP_I4 = 1;
inline constexpr std::int32_t DTYP_R4 = 2;
inline constexpr std::int32_t DTYP_R8 = 3;

// Data kind codes (QQDKND).
inline constexpr std::int32_t DKND_IFG = 0;   // interferogram
inline constexpr std::int32_t DKND_SPT = 1;   // spectrum

// Representation codes (QQDREP). Complex data are interleaved (real, imaginary)
// pairs, so a complex scan of n points holds 2n values.
inline constexpr std::int32_t DREP_REAL = 0;
inline constexpr std::int32_t DREP_IMAG = 1;
inline constexpr std::int32_t DREP_CMPLX = 2;

// Scale exponent offsets: a stored two-byte value v stands for
// v * 2**(QQDSCL - 15), a four-byte value for v * 2**(QQDSCL - 31).
inline constexpr std::int32_t DSCL_I2_SHIFT = 15;
inline constexpr std::int32_t DSCL_I4_SHIFT = 31;

// Header stamp: every header written to a scan file carries these.
inline constexpr std::int32_t STAMP_SYSV = 2;   // QQSYSV, the format version
inline constexpr std::int32_t STAMP_BORD = 1;   // QQBORD, least significant byte first

// Called only when a word number outside 1..224 reaches hw(): a fault in the
// calling code, never in the data. Reports the word and ends the process.
[[noreturn]] void header_word_out_of_range(int word);

// The one accessor for header words 1..224.
constexpr std::int32_t& hw(SCNHDR& h, int word) {
  if (word < 1 || word > HDR_WORDS) header_word_out_of_range(word);
  return h[static_cast<std::size_t>(word - 1)];
}
constexpr const std::int32_t& hw(const SCNHDR& h, int word) {
  if (word < 1 || word > HDR_WORDS) header_word_out_of_range(word);
  return h[static_cast<std::size_t>(word - 1)];
}

// The keyword table: entry i (numbered from 1, stored at i-1) names word i;
// words without a meaning carry "UNDEFD".
extern const std::array<std::string_view, HDR_WORDS> KEYTAB;

// KEY = keyword of word I, or "WHAT ?" for any I outside 1..224; cut or
// blank-padded to the length of KEY.
void HDRKEY(std::span<char> key, std::int32_t i);

}  // namespace scanlib
