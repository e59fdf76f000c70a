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

#include "programs/listing/listrun.h"
#include "scanlib/dialog/dialog.h"
#include "scanlib/dialog/textio.h"
#include "scanlib/kernels/scalar.h"
#include "scanlib/scanfile/header.h"
#include "scanlib/scanfile/scanio.h"

namespace frnglist {
namespace {

using namespace scanlib;

constexpr listing::Texts TEXTS = {
    .ask_input = "ENTER INPUT FILE NAME   (NAME) : ",
    .ask_print = "ENTER PRINT FILE NAME   (NAME) : ",
    .ask_format = "PRINT FORMAT       (PAGE/LIST) : ",
    .ask_component = "USE COMPONENT    (RE/IM/AM/PH) : ",
    .ask_scans = "ACCESS SCANS       (#FROM,#TO) : ",
    .msg_input = "FRNGLIST 01> - INPUT FILE",
    .msg_print = "FRNGLIST 02> - PRINT FILE",
    .msg_format = "FRNGLIST 03> - ? PRINT FORMAT",
    .msg_component = "FRNGLIST 05> - ? COMPONENT",
    .msg_scans_answer = "FRNGLIST 06> - ? SCANS",
    .msg_scans = "FRNGLIST 06> - SCAN RANGE ERROR",
    .msg_trace = "FRNGLIST 09>",
    .msg_eof = "FRNGLIST 09> - END OF INPUT",
    .msg_skip = "FRNGLIST 10> - SCAN ",
    .stop_ok = "#FRNGLIST     - OK",
};

constexpr std::string_view ASK_RANGE = "PRINT SAMPLES      (#FROM,#TO) : ";
constexpr std::string_view MSG_RANGE_ANSWER = "FRNGLIST 04> - ? SAMPLE RANGE ";
constexpr std::string_view MSG_RANGE = "FRNGLIST 04> - ILLEGAL SAMPLE RANGE";

// Every prompt is 33 characters, the last a blank.
static_assert(listing::prompts_shaped(TEXTS, 33) && listing::prompt_shape(ASK_RANGE, 33));

// Values one scan may load: complex points take two each.
constexpr std::size_t ARRAY_SIZE = 100000;

// The sample range as answered; a last sample left out is each scan's own.
struct Range {
  std::int32_t from = 0, to = 0;
  bool to_unset = false;
};

std::array<float, ARRAY_SIZE> data;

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
  const std::int32_t drep = listing::COMPONENT_REP[static_cast<std::size_t>(icomp - 1)];
  GETINT(listing::INPUT_UNIT, ihdr, data, ahdr, DTYP_R4, drep, i1, i2, ierr);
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
  using namespace frnglist;
  listing::run_listing(TEXTS, listing::Variant::Frnglist, ask_range, list_scan);
}
