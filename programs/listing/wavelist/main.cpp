// wavelist - lists the values of spectrum scans on a print file, at
// wavenumbers spaced by a step and interpolated from the stored points,
// paged with headings or as a plain list.
//
// The print format, the wavenumber range with its step and the component are
// answered once for the whole run; then scan ranges are answered again and
// again. A range left out takes each scan's own usable range, a step left
// out each scan's own point spacing. A scan that cannot be loaded is skipped
// with a message; a range starting at 0, or the end of the input file, ends
// the run. Every faulty answer is fatal.
#include <array>
#include <complex>
#include <cstdint>
#include <span>
#include <string_view>

#include "programs/listing/printer.h"
#include "scanlib/dialog/dialog.h"
#include "scanlib/dialog/textio.h"
#include "scanlib/kernels/scalar.h"
#include "scanlib/scanfile/hdrfields.h"
#include "scanlib/scanfile/header.h"
#include "scanlib/scanfile/rangedlg.h"
#include "scanlib/scanfile/scanio.h"
#include "scanlib/spectral/interp.h"

namespace wavelist {
namespace {

using namespace scanlib;

constexpr std::int32_t INPUT_UNIT = 1;
constexpr std::int32_t PRINT_UNIT = 2;

// Every prompt is 36 characters, the last a blank.
constexpr std::string_view ASK_INPUT = "ENTER INPUT FILE NAME      (NAME) : ";
constexpr std::string_view ASK_PRINT = "ENTER PRINT FILE NAME      (NAME) : ";
constexpr std::string_view ASK_FORMAT = "PRINT FORMAT          (PAGE/LIST) : ";
constexpr std::string_view ASK_RANGE = "PRINT WAVENUMBERS (#FROM,#TO,#BY) : ";
constexpr std::string_view ASK_COMPONENT = "USE COMPONENT       (RE/IM/AM/PH) : ";
constexpr std::string_view ASK_SCANS = "ACCESS SCANS          (#FROM,#TO) : ";

constexpr bool prompt_shape(std::string_view p) { return p.size() == 36 && p.back() == ' '; }
static_assert(prompt_shape(ASK_INPUT) && prompt_shape(ASK_PRINT) && prompt_shape(ASK_FORMAT) &&
              prompt_shape(ASK_RANGE) && prompt_shape(ASK_COMPONENT) && prompt_shape(ASK_SCANS));

constexpr std::string_view MSG_INPUT = "WAVELIST 01> - INPUT FILE";
constexpr std::string_view MSG_PRINT = "WAVELIST 02> - PRINT FILE";
constexpr std::string_view MSG_FORMAT = "WAVELIST 03> - ? PRINT FORMAT";
constexpr std::string_view MSG_RANGE_ANSWER = "WAVELIST 04> - ? SAMPLE RANGE ";
constexpr std::string_view MSG_RANGE = "WAVELIST 04> - ILLEGAL SAMPLE RANGE";
constexpr std::string_view MSG_COMPONENT = "WAVELIST 05> - ? COMPONENT";
constexpr std::string_view MSG_SCANS_ANSWER = "WAVELIST 06> - ? SCANS";
constexpr std::string_view MSG_SCANS = "WAVELIST 06> - SCAN RANGE ERROR";
constexpr std::string_view MSG_TRACE = "WAVELIST 09>";
constexpr std::string_view MSG_EOF = "WAVELIST 09> - END OF INPUT";
constexpr std::string_view MSG_SKIP = "WAVELIST 10> - SCAN ";
constexpr std::string_view STOP_OK = "#WAVELIST     - OK";

constexpr std::int32_t DEFAULT_LAST_SCAN = 10000;

// Values one scan may load: complex points take two each.
constexpr std::size_t ARRAY_SIZE = 100000;

// Representation loaded for each component (RE, IM, AM, PH).
constexpr std::array<std::int32_t, 4> COMPONENT_REP = {DREP_REAL, DREP_IMAG, DREP_CMPLX, DREP_CMPLX};

using Name = std::array<char, 64>;

// The wavenumber range as answered; entries left out are filled per scan.
struct Range {
  double from = 0.0, to = 0.0, by = 0.0;
  bool from_unset = false, to_unset = false, by_unset = false;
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
  std::int32_t uf = 0, ut = 0, ub = 0, ierr = 0;
  PROMPT(ASK_RANGE);
  GETDBL(3, r.from, uf, r.to, ut, r.by, ub, ierr);
  ERRSTP(ierr, MSG_RANGE_ANSWER);
  r.from_unset = uf != 0;
  r.to_unset = ut != 0;
  r.by_unset = ub != 0;
  const double from = r.from_unset ? 0.0 : r.from;
  const double to = r.to_unset ? from : r.to;
  TSTDBL(from, 0.0, to, ierr);
  // The listing runs upward from #FROM, so a given step must be positive
  // (a step of 0 or below, or one that is not a number, would never end).
  if (ierr == 0 && !r.by_unset && !(r.by > 0.0)) ierr = 1;
  ERRSTP(ierr, MSG_RANGE);
  return r;
}

// True when adding BY to X changes it: a step too small for the wavenumbers
// it is added to would hold the listing in place forever.
bool advances(double x, double by) { return x + by > x; }

// The value at fractional array index XI of the loaded points.
float value_at(std::span<const float> a, double xi, std::int32_t icomp) {
  if (icomp == listing::COMP_RE || icomp == listing::COMP_IM) return ITPR(a, xi, 0);
  const std::complex<float> z = CITPR(a, xi, 0);
  const std::array<float, 2> pair = {z.real(), z.imag()};
  return icomp == listing::COMP_AM ? CMAG(pair) : CPHASE(pair);
}

// Loads and lists the scan whose header has just been read; false when the
// scan cannot be loaded (its data are then still unread).
bool list_scan(const SCNHDR& ihdr, std::int32_t curscn, const Range& answer, std::int32_t icomp) {
  double from = answer.from, to = answer.to, by = answer.by;
  double first, last;
  SPTRNG(ihdr, first, last);
  if (answer.from_unset) from = first;
  if (answer.to_unset) to = last;
  if (answer.by_unset) SPTSLP(ihdr, by);
  // A spacing of 0 or below (or a step that cannot move past the range's
  // wavenumbers) could not run the listing upward: the spectrum is refused.
  // Any other scan is left to the load, which says why it refuses it.
  const bool upward = by > 0.0 && advances(from, by) && advances(to, by);
  if (hw(ihdr, QQDKND) == DKND_SPT && !upward) return false;

  SCNHDR ahdr;
  std::int32_t ierr = 0;
  GETSPT(INPUT_UNIT, ihdr, data, ahdr, DTYP_R4, COMPONENT_REP[static_cast<std::size_t>(icomp - 1)],
         from, to, ierr);
  if (ierr != 0) return false;

  double s, b;
  SPTLIN(ahdr, s, b);
  const bool inverted = hw(ahdr, QQDINV) == 1;
  const std::span<const float> loaded(data.data(), static_cast<std::size_t>(hw(ahdr, QQDSIZ)));

  listing::PRTSCN(ihdr, curscn, icomp);
  for (double w = from; w <= to; w += by) {
    float v = value_at(loaded, XTOIND(w, s, b), icomp);
    if (inverted) v = icomp == listing::COMP_PH ? -v : 1.0f / v;
    listing::PRTVAL(w, v);
  }
  listing::PRTEND();
  return true;
}

}  // namespace
}  // namespace wavelist

int main() {
  using namespace scanlib;
  using namespace wavelist;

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
  listing::PRTINI(listing::Variant::Wavelist, PRINT_UNIT, text(fname), ifmt);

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
