// frnglist - lists the samples of interferogram scans on a print file,
// sample number and value, paged with headings or as a plain list.
//
// The print format, the sample range and the component are answered once
// for the whole run; then scan ranges are answered again and again. A last
// sample left out takes each scan's own last point. Samples are numbered
// from 0, points from 1. A scan that cannot be loaded is skipped with a
// message; a range starting at 0, or the end of the input file, ends the
// run. Every faulty answer is fatal.
#include <array>
#include <cstdint>
#include <limits>
#include <span>
#include <string_view>

#include "programs/listing/printer.h"
#include "scanlib/dialog/dialog.h"
#include "scanlib/dialog/textio.h"
#include "scanlib/kernels/scalar.h"
#include "scanlib/scanfile/header.h"
#include "scanlib/scanfile/rangedlg.h"
#include "scanlib/scanfile/scanio.h"

namespace frnglist {
namespace {

using namespace scanlib;

constexpr std::int32_t INPUT_UNIT = 1;
constexpr std::int32_t PRINT_UNIT = 2;

// Every prompt is 33 characters, the last a blank.
constexpr std::string_view ASK_INPUT = "ENTER INPUT FILE NAME   (NAME) : ";
constexpr std::string_view ASK_PRINT = "ENTER PRINT FILE NAME   (NAME) : ";
constexpr std::string_view ASK_FORMAT = "PRINT FORMAT       (PAGE/LIST) : ";
constexpr std::string_view ASK_RANGE = "PRINT SAMPLES      (#FROM,#TO) : ";
constexpr std::string_view ASK_COMPONENT = "USE COMPONENT    (RE/IM/AM/PH) : ";
constexpr std::string_view ASK_SCANS = "ACCESS SCANS       (#FROM,#TO) : ";

constexpr bool prompt_shape(std::string_view p) { return p.size() == 33 && p.back() == ' '; }
static_assert(prompt_shape(ASK_INPUT) && prompt_shape(ASK_PRINT) && prompt_shape(ASK_FORMAT) &&
              prompt_shape(ASK_RANGE) && prompt_shape(ASK_COMPONENT) && prompt_shape(ASK_SCANS));

constexpr std::string_view MSG_INPUT = "FRNGLIST 01> - INPUT FILE";
constexpr std::string_view MSG_PRINT = "FRNGLIST 02> - PRINT FILE";
constexpr std::string_view MSG_FORMAT = "FRNGLIST 03> - ? PRINT FORMAT";
constexpr std::string_view MSG_RANGE_ANSWER = "FRNGLIST 04> - ? SAMPLE RANGE ";
constexpr std::string_view MSG_RANGE = "FRNGLIST 04> - ILLEGAL SAMPLE RANGE";
constexpr std::string_view MSG_COMPONENT = "FRNGLIST 05> - ? COMPONENT";
constexpr std::string_view MSG_SCANS_ANSWER = "FRNGLIST 06> - ? SCANS";
constexpr std::string_view MSG_SCANS = "FRNGLIST 06> - SCAN RANGE ERROR";
constexpr std::string_view MSG_TRACE = "FRNGLIST 09>";
constexpr std::string_view MSG_EOF = "FRNGLIST 09> - END OF INPUT";
constexpr std::string_view MSG_SKIP = "FRNGLIST 10> - SCAN ";
constexpr std::string_view STOP_OK = "#FRNGLIST     - OK";

constexpr std::int32_t DEFAULT_LAST_SCAN = 10000;

// Values one scan may load: complex points take two each.
constexpr std::size_t ARRAY_SIZE = 100000;

// Representation loaded for each component (RE, IM, AM, PH).
constexpr std::array<std::int32_t, 4> COMPONENT_REP = {DREP_REAL, DREP_IMAG, DREP_CMPLX, DREP_CMPLX};

using Name = std::array<char, 64>;

// The sample range as answered; a last sample left out is each scan's own.
struct Range {
  std::int32_t from = 0, to = 0;
  bool to_unset = false;
};

std::array<float, ARRAY_SIZE> data;

std::string_view text(const Name& n) { return {n.data(), n.size()}; }

std::int32_t ask_letter(std::string_view prompt, std::string_view list, std::string_view msg) {
  std::int32_t ipos = 0;
  std::int32_t ierr = 0;
  PROMPT(prompt);
  GETABR(list, ipos, ierr);
  ERRSTP(ierr, msg);
  return ipos;
}

Range ask_range() {
  Range r;
  std::int32_t uf = 0, ut = 0, n3 = 0, u3 = 0, ierr = 0;
  PROMPT(ASK_RANGE);
  GETNUM(2, r.from, uf, r.to, ut, n3, u3, ierr);
  ERRSTP(ierr, MSG_RANGE_ANSWER);
  if (uf != 0) r.from = 0;
  r.to_unset = ut != 0;
  TSTNUM(r.from, 0, r.to_unset ? r.from : r.to, ierr);
  ERRSTP(ierr, MSG_RANGE);
  return r;
}

// Loads and lists the scan whose header has just been read; false when the
// scan cannot be loaded (its data are then still unread).
bool list_scan(const SCNHDR& ihdr, std::int32_t curscn, const Range& answer, std::int32_t icomp) {
  // Point numbers are sample numbers + 1; the last sample number has no point.
  constexpr std::int32_t I4_MAX = std::numeric_limits<std::int32_t>::max();
  if (answer.from == I4_MAX || (!answer.to_unset && answer.to == I4_MAX)) return false;
  const std::int32_t i1 = answer.from + 1;
  const std::int32_t i2 = answer.to_unset ? hw(ihdr, QQILEN) : answer.to + 1;

  SCNHDR ahdr;
  std::int32_t ierr = 0;
  GETINT(INPUT_UNIT, ihdr, data, ahdr, DTYP_R4, COMPONENT_REP[static_cast<std::size_t>(icomp - 1)],
         i1, i2, ierr);
  if (ierr != 0) return false;

  listing::PRTSCN(ihdr, curscn, icomp);
  const std::int32_t n = hw(ahdr, QQILEN);
  std::int32_t k = answer.from;
  for (std::int32_t i = 1; i <= n; ++i, ++k) {
    const auto at = static_cast<std::size_t>(i - 1);
    float v;
    if (icomp == listing::COMP_RE || icomp == listing::COMP_IM) {
      v = data[at];
    } else {
      const std::array<float, 2> pair = {data[2 * at], data[2 * at + 1]};
      v = icomp == listing::COMP_AM ? CMAG(pair) : CPHASE(pair);
    }
    listing::PRTVAL(k, v);
  }
  listing::PRTEND();
  return true;
}

}  // namespace
}  // namespace frnglist

int main() {
  using namespace scanlib;
  using namespace frnglist;

  Name fname, pname;
  std::int32_t ierr = 0;

  BLKLIN(1);
  PROMPT(ASK_INPUT);
  GETLIN(fname);
  OPFINP(INPUT_UNIT, text(fname), ierr);
  ERRSTP(ierr, MSG_INPUT);
  PROMPT(ASK_PRINT);
  GETLIN(pname);
  OPTOUT(PRINT_UNIT, text(pname), ierr);
  ERRSTP(ierr, MSG_PRINT);
  const std::int32_t ifmt = ask_letter(ASK_FORMAT, "PL", MSG_FORMAT);
  const Range range = ask_range();
  const std::int32_t icomp = ask_letter(ASK_COMPONENT, "RIAP", MSG_COMPONENT);

  std::int32_t curscn = 1;
  listing::PRTINI(listing::Variant::Frnglist, PRINT_UNIT, text(fname), ifmt);

  SCNHDR ihdr{};
  for (;;) {
    std::int32_t ifrom = 0, ito = 0;
    ASKRNG(ASK_SCANS, DEFAULT_LAST_SCAN, MSG_SCANS_ANSWER, MSG_SCANS, ifrom, ito);
    if (ifrom == 0) break;
    // Counted in 64 bits: a #TO at the largest integer must not wrap.
    bool ended = false;
    for (std::int64_t n = ifrom; n <= ito; ++n) {
      std::int32_t ieof = 0;
      RNGHDR(INPUT_UNIT, ihdr, curscn, static_cast<std::int32_t>(n), MSG_TRACE, MSG_EOF, ieof);
      if (ieof != 0) {
        ended = true;
        break;
      }
      if (!list_scan(ihdr, curscn, range, icomp)) {
        MSGINT(MSG_SKIP, curscn);
        SKPSCN(INPUT_UNIT, ihdr);
      }
      ++curscn;
    }
    if (ended) break;
  }
  stop_run(STOP_OK);
}
