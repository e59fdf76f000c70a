// frngorth - averages the interferogram scans of one scan file into one
// weighted mean, written at the end to the average file, and writes for
// every interferogram after the first one scaled residual scan to the
// orthogonal file.
//
// The first interferogram accepted (the template) becomes the initial mean
// and fixes the file type and representation of every scan written. Each
// later interferogram is aligned with the mean either by point number (ABS)
// or at its centre point (REL); the common range only ever shrinks, each
// loaded scan narrowing it to its own points (a scan that is not loaded
// leaves it as it was), and the mean is written over the range that all
// accepted scans share.
//
// The weights are the co-added scan counts QQADDS. Folding scan x with
// count Qc into a mean m of summed count Qm, with s = Qm + Qc:
//   m <- m + (Qc/s) (x - m)            the weighted mean of all folded so far
//   r  = sqrt(Qc Qm / s) (x - m_old)   the residual written for the scan
// Successive residuals of a run are mutually orthogonal contrasts of the
// weighted data. The mean is kept in double reals; the points, the two
// factors and the residuals are single reals.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

#include "scanlib/dialog/dialog.h"
#include "scanlib/dialog/textio.h"
#include "scanlib/kernels/convert.h"
#include "scanlib/scanfile/hdrfields.h"
#include "scanlib/scanfile/header.h"
#include "scanlib/scanfile/rangedlg.h"
#include "scanlib/scanfile/records.h"
#include "scanlib/scanfile/scanio.h"

namespace frngorth {
namespace {

using scanlib::hw;
using scanlib::SCNHDR;

constexpr std::int32_t INPUT_UNIT = 1;
constexpr std::int32_t ORTHO_UNIT = 2;
constexpr std::int32_t AVERAGE_UNIT = 3;

// Every prompt is 37 characters, the last a blank.
constexpr std::string_view ASK_INPUT = "ENTER INPUT FILE NAME       (NAME) : ";
constexpr std::string_view ASK_ORTHO = "ENTER ORTHOGONAL FILE NAME  (NAME) : ";
constexpr std::string_view ASK_AVERAGE = "ENTER AVERAGE FILE NAME     (NAME) : ";
constexpr std::string_view ASK_TYPE = "SAMPLE RANGE TYPE        (ABS/REL) : ";
constexpr std::string_view ASK_SCANS = "ACCESS SCANS           (#FROM,#TO) : ";

constexpr bool prompt_shape(std::string_view p) { return p.size() == 37 && p.back() == ' '; }
static_assert(prompt_shape(ASK_INPUT) && prompt_shape(ASK_ORTHO) && prompt_shape(ASK_AVERAGE) &&
              prompt_shape(ASK_TYPE) && prompt_shape(ASK_SCANS));

constexpr std::string_view MSG_INPUT = "FRNGORTH 01> - INPUT FILE";
constexpr std::string_view MSG_ORTHO = "FRNGORTH 02> - OUTPUT FILE";
constexpr std::string_view MSG_AVERAGE = "FRNGORTH 03> - AVERAGE FILE";
constexpr std::string_view MSG_TYPE = "FRNGORTH 04> - RANGE TYPE ENTRY ILLEGAL";
constexpr std::string_view MSG_ANSWER = "FRNGORTH 05> - ? SCAN RANGE";
constexpr std::string_view MSG_RANGE = "FRNGORTH 05> - ILLEGAL SCAN RANGE";
constexpr std::string_view MSG_TRACE = "FRNGORTH 06>";
constexpr std::string_view MSG_EOF = "FRNGORTH 06> - END OF INPUT";
constexpr std::string_view MSG_NOT_IFG = "FRNGORTH 07> - SCAN NOT INTERFEROGRAM";
constexpr std::string_view MSG_LOAD = "FRNGORTH 08> - INTERFEROGRAM LOAD FAIL";
constexpr std::string_view MSG_SKIP = "FRNGORTH 09> - SCAN ";
constexpr std::string_view MSG_TEMPLATE = "FRNGORTH 10> - TEMPLATE SCAN IS ";
constexpr std::string_view MSG_ORTHO_OUT = "FRNGORTH 11> - ORTHOGONAL FILE OUTPUT";
constexpr std::string_view MSG_AVERAGE_OUT = "FRNGORTH 12> - AVERAGE FILE OUTPUT";
constexpr std::string_view MSG_COUNT = "FRNGORTH 13> - ILLEGAL CO-ADD COUNT";
constexpr std::string_view STOP_OK = "#FRNGORTH - OK";

// A range whose #TO is left out reaches this far.
constexpr std::int32_t TO_DEFAULT = 10000;

// Values the mean and the current scan can hold; a larger scan fails its
// load (the loading routines check the range against the array).
constexpr std::size_t MAX_VALUES = 100000;

enum class RangeType { Abs = 1, Rel = 2 };

// The mean and the current scan's points (after the fold: its residual).
std::array<double, MAX_VALUES> mean_values;
std::array<float, MAX_VALUES> points;

// What one run carries from scan to scan.
struct Run {
  RangeType type = RangeType::Abs;
  // ABS: the common length. REL: points kept before and after the centre.
  // Set by the template, afterwards shrunk by each later scan loaded.
  std::int32_t len = 0;
  std::int32_t before = 0;
  std::int32_t after = 0;
  // File type and representation of every scan written.
  std::int32_t ttyp = 0;
  std::int32_t trep = 0;
  bool template_pending = true;
  SCNHDR fhdr{};   // file header of the current scan
  SCNHDR chdr{};   // array header of the current scan's points
  SCNHDR mhdr{};   // array header of the mean; all 0 until the template
};

using scanlib::clamp_i4;

// Header counts are four-byte integers and add with wrap-around.
std::int32_t add_i4(std::int32_t a, std::int32_t b) { return scanlib::wrap_add(a, b); }

// Points after the centre point QQICEN + 1 (QQICEN points lie before it).
std::int64_t points_after(const SCNHDR& h) {
  return std::int64_t{hw(h, scanlib::QQILEN)} - hw(h, scanlib::QQICEN) - 1;
}

// REL aligns at the centre point QQICEN + 1: a scan whose centre is not one
// of its points has nothing to align, and would leave a negative count of
// points before or after the centre for the rest of the run.
bool centre_inside(const SCNHDR& h) {
  return hw(h, scanlib::QQICEN) >= 0 && points_after(h) >= 0;
}

// ABS aligns points 1 to L, L only shrinking: a later scan without a point
// would narrow L to nothing, and every scan after it would then fail its
// load, so the average of the good scans would be lost.
bool has_points(const SCNHDR& h) { return hw(h, scanlib::QQILEN) >= 1; }

// The weights must make a mean: no negative count, and a positive sum with
// the mean's (two scans counted 0 would give factors that are not numbers).
bool usable_count(const Run& r) {
  const std::int32_t qc = hw(r.fhdr, scanlib::QQADDS);
  if (qc < 0) return false;
  if (r.template_pending) return true;
  return add_i4(hw(r.mhdr, scanlib::QQADDS), qc) > 0;
}

// Folds the N values X(1..N) into the mean from value K0 on (K0 >= 1 and
// K0 + N - 1 within the mean, by the alignment); X receives the residuals.
// QM is the mean's summed count before this scan, QC the scan's.
void fold(std::span<double> m, std::span<float> x, std::int64_t k0, std::int64_t n,
          std::int32_t qm, std::int32_t qc) {
  const std::int32_t s = add_i4(qm, qc);
  const double quot = static_cast<double>(qc) / static_cast<double>(s);
  const float a = static_cast<float>(quot);
  const float b = static_cast<float>(std::sqrt(quot * static_cast<double>(qm)));
  for (std::int64_t j = 1; j <= n; ++j) {
    double& mk = m[static_cast<std::size_t>(k0 + j - 2)];
    float& xj = x[static_cast<std::size_t>(j - 1)];
    const double d = static_cast<double>(xj) - mk;
    mk = mk + static_cast<double>(a) * d;
    xj = static_cast<float>(static_cast<double>(b) * d);
  }
}

// The first interferogram: the whole scan becomes the mean, and the common
// range is all of its points (a candidate that fails its load sets none).
bool take_template(Run& r, std::int32_t nxtscn) {
  const std::int32_t len = hw(r.fhdr, scanlib::QQILEN);
  r.ttyp = hw(r.fhdr, scanlib::QQDTYP);
  r.trep = hw(r.fhdr, scanlib::QQDREP);
  std::int32_t ierr = 0;
  scanlib::GETINT(INPUT_UNIT, r.fhdr, mean_values, r.mhdr, scanlib::DTYP_R8, r.trep, 1, len, ierr);
  if (ierr != 0) {
    scanlib::PUTMSG(MSG_LOAD);
    return false;
  }
  if (r.type == RangeType::Abs) {
    r.len = len;
  } else {
    r.before = hw(r.fhdr, scanlib::QQICEN);
    r.after = clamp_i4(points_after(r.fhdr));
  }
  scanlib::MSGINT(MSG_TEMPLATE, nxtscn);
  r.template_pending = false;
  return true;
}

// A later interferogram: load the points it shares with the mean, fold them
// into the mean and write the residual. The common range narrowed to this
// scan is kept only once the scan is loaded: a scan that fails its load is
// in neither the mean nor the residuals, so it must not cut their points.
bool take_later(Run& r) {
  const std::int32_t len = hw(r.fhdr, scanlib::QQILEN);
  const std::int32_t cen = hw(r.fhdr, scanlib::QQICEN);
  std::int32_t keep_len = r.len, keep_before = r.before, keep_after = r.after;
  std::int64_t i1 = 1, i2 = 0, k0 = 1;
  if (r.type == RangeType::Abs) {
    keep_len = std::min(r.len, len);
    i2 = keep_len;
  } else {
    keep_before = std::min(r.before, cen);
    keep_after = clamp_i4(std::min<std::int64_t>(r.after, points_after(r.fhdr)));
    i1 = std::int64_t{cen} + 1 - keep_before;
    i2 = std::int64_t{cen} + 1 + keep_after;
    k0 = std::int64_t{hw(r.mhdr, scanlib::QQICEN)} + 1 - keep_before;
  }
  std::int32_t ierr = 0;
  scanlib::GETINT(INPUT_UNIT, r.fhdr, points, r.chdr, scanlib::DTYP_R4, r.trep, clamp_i4(i1),
                  clamp_i4(i2), ierr);
  if (ierr != 0) {
    scanlib::PUTMSG(MSG_LOAD);
    return false;
  }
  r.len = keep_len;
  r.before = keep_before;
  r.after = keep_after;
  std::int64_t n = hw(r.chdr, scanlib::QQILEN);
  if (r.trep == scanlib::DREP_CMPLX) {
    k0 = 2 * k0 - 1;
    n = 2 * n;
  }
  fold(mean_values, points, k0, n, hw(r.mhdr, scanlib::QQADDS), hw(r.chdr, scanlib::QQADDS));
  scanlib::ADDHDR(r.chdr, r.mhdr);
  scanlib::PUTINT(ORTHO_UNIT, r.chdr, points, r.chdr, r.ttyp, r.trep, 1, hw(r.chdr, scanlib::QQILEN),
                  ierr);
  scanlib::ERRSTP(ierr, MSG_ORTHO_OUT);
  return true;
}

// One scan of a range, positioned on: true when it was loaded (accepted),
// false when it was rejected with its messages and its data are still to
// be skipped.
bool take_scan(Run& r, std::int32_t nxtscn) {
  if (hw(r.fhdr, scanlib::QQDKND) != scanlib::DKND_IFG) {
    scanlib::PUTMSG(MSG_NOT_IFG);
    return false;
  }
  if (!usable_count(r)) {
    scanlib::PUTMSG(MSG_COUNT);
    return false;
  }
  if (r.type == RangeType::Rel && !centre_inside(r.fhdr)) {
    scanlib::PUTMSG(MSG_LOAD);
    return false;
  }
  if (r.type == RangeType::Abs && !r.template_pending && !has_points(r.fhdr)) {
    scanlib::PUTMSG(MSG_LOAD);
    return false;
  }
  return r.template_pending ? take_template(r, nxtscn) : take_later(r);
}

constexpr scanlib::RangeDialogue SCAN_RANGES = {
    .prompt = ASK_SCANS, .itodef = TO_DEFAULT, .ansmsg = MSG_ANSWER,
    .rngmsg = MSG_RANGE, .errmsg = MSG_TRACE, .eofmsg = MSG_EOF};

// Range answers until the operator answers #FROM = 0 or the input ends.
void run_ranges(Run& r) {
  std::int32_t curscn = 1;
  scanlib::walk_ranges(INPUT_UNIT, SCAN_RANGES, r.fhdr, curscn,
                       [&](SCNHDR& h, std::int32_t nxtscn) {
                         if (!take_scan(r, nxtscn)) {
                           scanlib::MSGINT(MSG_SKIP, nxtscn);
                           scanlib::SKPSCN(INPUT_UNIT, h);
                         }
                       });
}

// The mean as its header describes it. Before a template is accepted the
// header is all 0 (two-byte data) and the mean holds no values, so the
// storing routines refuse the range on its own terms.
scanlib::DataView mean_data(const Run& r) {
  if (r.template_pending) return std::span<const std::int16_t>{};
  return std::span<const double>(mean_values);
}

// The mean over the range every accepted scan shares, then the stop.
[[noreturn]] void write_mean(Run& r) {
  std::int64_t i1 = 1, i2 = r.len;
  if (r.type == RangeType::Rel) {
    const std::int64_t c = hw(r.mhdr, scanlib::QQICEN);
    i1 = c + 1 - r.before;
    i2 = c + 1 + r.after;
  }
  std::int32_t ierr = 0;
  scanlib::PUTINT(AVERAGE_UNIT, r.mhdr, mean_data(r), r.mhdr, r.ttyp, r.trep, clamp_i4(i1),
                  clamp_i4(i2), ierr);
  scanlib::ERRSTP(ierr, MSG_AVERAGE_OUT);
  scanlib::stop_run(STOP_OK);
}

}  // namespace
}  // namespace frngorth

int main() {
  using namespace frngorth;

  static Run run;
  scanlib::FileName fname{};
  std::int32_t ierr = 0;

  scanlib::BLKLIN(1);
  scanlib::PROMPT(ASK_INPUT);
  scanlib::GETLIN(fname, ierr);
  if (ierr == 0) scanlib::OPFINP(INPUT_UNIT, scanlib::text_of(fname), ierr);
  scanlib::ERRSTP(ierr, MSG_INPUT);
  scanlib::PROMPT(ASK_ORTHO);
  scanlib::GETLIN(fname, ierr);
  if (ierr == 0) scanlib::OPFOUT(ORTHO_UNIT, scanlib::text_of(fname), ierr);
  scanlib::ERRSTP(ierr, MSG_ORTHO);
  scanlib::PROMPT(ASK_AVERAGE);
  scanlib::GETLIN(fname, ierr);
  if (ierr == 0) scanlib::OPFOUT(AVERAGE_UNIT, scanlib::text_of(fname), ierr);
  scanlib::ERRSTP(ierr, MSG_AVERAGE);

  run.type = scanlib::ASKABR(ASK_TYPE, "AR", MSG_TYPE) == 1 ? RangeType::Abs : RangeType::Rel;

  run_ranges(run);
  write_mean(run);
}
