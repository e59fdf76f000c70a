// fourierx - turns the interferogram scans of one scan file into spectrum
// scans written to a new scan file.
//
// The operator answers the transform settings once, then gives scan ranges
// again and again; every scan of a range is transformed and stored, or
// skipped with a message when its output range does not fit its alias band
// or its samples cannot be loaded. A range starting at 0, or the end of the
// input file, ends the run. Every faulty answer is fatal.
#include <cmath>
#include <cstdint>
#include <limits>
#include <string_view>

#include "programs/fourierx/transform.h"
#include "scanlib/dialog/dialog.h"
#include "scanlib/dialog/textio.h"
#include "scanlib/kernels/convert.h"
#include "scanlib/kernels/scalar.h"
#include "scanlib/scanfile/header.h"
#include "scanlib/scanfile/rangedlg.h"
#include "scanlib/scanfile/scanio.h"

namespace fourierx {
namespace {

// Every prompt is 38 characters, the last a blank.
constexpr std::string_view ASK_INPUT = "ENTER INPUT FILE NAME        (NAME) : ";
constexpr std::string_view ASK_OUTPUT = "ENTER OUTPUT FILE NAME       (NAME) : ";
constexpr std::string_view ASK_DC = "SUBTRACT DC ?                 (Y/N) : ";
constexpr std::string_view ASK_XUNIT = "SELECT INTEGRATION UNIT (SMPL/DELX) : ";
constexpr std::string_view ASK_APOD = "APODIZATION TYPE      (0/1/2/3/4/5) : ";
constexpr std::string_view ASK_INTERP = "INTERPOLATION ?               (Y/N) : ";
constexpr std::string_view ASK_PRECISION = "OUTPUT PRECISION         (LO/HI/RE) : ";
constexpr std::string_view ASK_COMPONENTS = "OUTPUT COMPONENTS     (RE/IM/CMPLX) : ";
constexpr std::string_view ASK_RANGE = "OUTPUT FREQUENCY RANGE    (FROM,TO) : ";
constexpr std::string_view ASK_CENTRE = "CENTER POINT               (SAMPLE) : ";
constexpr std::string_view ASK_TRANSFORM = "TRANSFORM RANGE        (SHORT,LONG) : ";
constexpr std::string_view ASK_PHASE = "PHASE DATA POINTS         (SAMPLES) : ";
constexpr std::string_view ASK_WEIGHT = "PHASE WEIGHT TYPE        (FL/ST/RA) : ";
constexpr std::string_view ASK_SCANS = "TRANSFORM SCANS         (#FROM,#TO) : ";

constexpr bool prompt_shape(std::string_view p) { return p.size() == 38 && p.back() == ' '; }
static_assert(prompt_shape(ASK_INPUT) && prompt_shape(ASK_OUTPUT) && prompt_shape(ASK_DC) &&
              prompt_shape(ASK_XUNIT) && prompt_shape(ASK_APOD) && prompt_shape(ASK_INTERP) &&
              prompt_shape(ASK_PRECISION) && prompt_shape(ASK_COMPONENTS) &&
              prompt_shape(ASK_RANGE) && prompt_shape(ASK_CENTRE) &&
              prompt_shape(ASK_TRANSFORM) && prompt_shape(ASK_PHASE) &&
              prompt_shape(ASK_WEIGHT) && prompt_shape(ASK_SCANS));

constexpr std::string_view STOP_OK = "#FOURIERX     - OK";

// The working array holds the transform and 34 more reals (bin NHALF's
// pair and the guard pairs); the phase array holds the phase transform.
constexpr std::int64_t WORK_EXTRA = 34;
constexpr std::int32_t DEFAULT_LAST_SCAN = 10000;

constexpr std::int64_t I4_MAX = std::numeric_limits<std::int32_t>::max();

using scanlib::ASKABR;
using scanlib::clamp_i4;

// 2 to the power NBITS(n) for any positive n, in 64 bits: NBITS takes four
// bytes, and a width beyond them needs at least 2^32 anyway.
std::int64_t power_above(std::int64_t n) {
  if (n > I4_MAX) return std::int64_t{1} << 32;
  return std::int64_t{1} << scanlib::NBITS(static_cast<std::int32_t>(n));
}

// The dialogue of the transform settings, steps 3 to 13.
void ask_settings(Settings& s) {
  std::int32_t ierr = 0;

  s.subtract_dc = ASKABR(ASK_DC, "NY", "FOURIERX 03> - ? SUBTRACT DC") == 2;
  s.xunit = ASKABR(ASK_XUNIT, "SD", "FOURIERX 04> - ? X AXIS") == 2 ? UNIT_DELX : UNIT_SMPL;
  s.apod = ASKABR(ASK_APOD, "012345", "FOURIERX 05> - ? APODIZATION TYPE") - 1;
  s.interpolate = ASKABR(ASK_INTERP, "NY", "FOURIERX 06> - ? INTERPOLATION") == 2;
  s.file_type = ASKABR(ASK_PRECISION, "LHR", "FOURIERX 07> - ? OUTPUT PRECISION") - 1;
  s.file_rep = ASKABR(ASK_COMPONENTS, "RIC", "FOURIERX 08> - ? OUTPUT COMPONENTS") - 1;

  // Output range. Both not-given flags stay set for the run: each scan then
  // takes the edges of its own alias band.
  {
    double x3 = 0.0;
    std::int32_t uf = 0, ut = 0, u3 = 0;
    scanlib::PROMPT(ASK_RANGE);
    scanlib::GETDBL(2, s.from, uf, s.to, ut, x3, u3, ierr);
    scanlib::ERRSTP(ierr, "FOURIERX 09> - ? WAVENUMBER RANGE");
    s.from_unset = uf != 0;
    s.to_unset = ut != 0;
    if (s.from_unset) s.from = 0.0;
    if (s.to_unset) s.to = s.from;
    scanlib::TSTDBL(s.from, 0.0, s.to, ierr);
    // An infinite end passes the comparison but has no bin.
    if (!std::isfinite(s.from) || !std::isfinite(s.to)) ierr = 1;
    scanlib::ERRSTP(ierr, "FOURIERX 09> - ? ILLEGAL RANGE");
  }

  // Centre: when given it replaces every scan's own QQICEN.
  {
    std::int32_t n2 = 0, n3 = 0, uc = 0, u2 = 0, u3 = 0;
    scanlib::PROMPT(ASK_CENTRE);
    scanlib::GETNUM(1, s.centre, uc, n2, u2, n3, u3, ierr);
    scanlib::ERRSTP(ierr, "FOURIERX 10> - ? CENTER POINT");
    s.centre_unset = uc != 0;
    if (!s.centre_unset && s.centre < 0) scanlib::ERRSTP(1, "FOURIERX 10> - ? ILLEGAL CENTER POINT");
  }

  // Transform range and the sizes that follow from it, in 64 bits so that
  // no answer can wrap a size past the check of the working array.
  {
    std::int32_t n3 = 0, us = 0, ul = 0, u3 = 0;
    scanlib::PROMPT(ASK_TRANSFORM);
    scanlib::GETNUM(2, s.nshort, us, s.nlong, ul, n3, u3, ierr);
    scanlib::ERRSTP(ierr, "FOURIERX 11> - ? TRANSFORM RANGE");
    if (us != 0 || ul != 0) scanlib::ERRSTP(1, "FOURIERX 11> - ? DEFAULTS IN TRANSFORM RANGE");
    if (s.nshort < 1 || s.nlong < 1) scanlib::ERRSTP(1, "FOURIERX 11> - ? ILLEGAL TRANSFORM RANGE");
    const std::int64_t lo = s.nshort < s.nlong ? s.nshort : s.nlong;
    const std::int64_t hi = s.nshort < s.nlong ? s.nlong : s.nshort;
    const std::int64_t npts = std::int64_t{s.nshort} + s.nlong - 1;
    const std::int64_t napod = 2 * hi - 1;
    const std::int64_t nsym = 2 * lo - 1;
    std::int64_t nfft = power_above(napod);
    if (s.interpolate) nfft *= 2;
    // A one-point transform has no bins to band by (NHALF would be 0).
    if (nfft < 2) scanlib::ERRSTP(1, "FOURIERX 11> - ? ILLEGAL TRANSFORM RANGE");
    scanlib::TSTNUM(clamp_i4(nfft + WORK_EXTRA), 1, WORK_SIZE, ierr);
    scanlib::ERRSTP(ierr, "FOURIERX 11> - ? TRANSFORM TOO BIG FOR ARRAY");
    // Accepted sizes fit four bytes: NFFT is at most 65536.
    s.npts = static_cast<std::int32_t>(npts);
    s.napod = static_cast<std::int32_t>(napod);
    s.nsym = static_cast<std::int32_t>(nsym);
    s.nfft = static_cast<std::int32_t>(nfft);
    s.nhalf = s.nfft / 2;
  }

  // Phase points, symmetric about the centre.
  {
    std::int32_t n2 = 0, n3 = 0, un = 0, u2 = 0, u3 = 0;
    scanlib::PROMPT(ASK_PHASE);
    scanlib::GETNUM(1, s.nphase, un, n2, u2, n3, u3, ierr);
    scanlib::ERRSTP(ierr, "FOURIERX 12> - ? PHASE POINTS");
    s.phase_unset = un != 0;
    if (s.phase_unset) s.nphase = 1;
    const std::int64_t nphz = 2 * std::int64_t{s.nphase} - 1;
    scanlib::TSTNUM(clamp_i4(nphz), 1, s.nsym, ierr);
    scanlib::ERRSTP(ierr, "FOURIERX 12> - ? ILLEGAL OR TOO MANY PHZ PTS");
    s.nphz = static_cast<std::int32_t>(nphz);
    s.nphfft = static_cast<std::int32_t>(power_above(nphz));
    scanlib::TSTNUM(s.nphfft, 1, MAX_NPHFFT, ierr);
    scanlib::ERRSTP(ierr, "FOURIERX 12> - ? PHASE TOO BIG FOR ARRAY");
  }

  // Asked, and checked, even when no phase points were given.
  s.phase_weight = ASKABR(ASK_WEIGHT, "FSR", "FOURIERX 13> - ? PHASE WEIGHT") - 1;
}

// The scan ranges, step 14, and what happens to each scan of them.
constexpr scanlib::RangeDialogue SCAN_RANGES = {
    .prompt = ASK_SCANS, .itodef = DEFAULT_LAST_SCAN,
    .ansmsg = "FOURIERX 14> - ? SCAN RANGE", .rngmsg = "FOURIERX 14> - ILLEGAL SCAN RANGE",
    .errmsg = "FOURIERX 15>", .eofmsg = "FOURIERX 15> - END OF INPUT"};

// The scan loop: ranges until #FROM 0 or the end of the input file; every
// scan is transformed and stored, or skipped with message 18.
void run_scans(const Settings& s, RunStore& store) {
  scanlib::SCNHDR ihdr{};
  std::int32_t curscn = 1;
  scanlib::walk_ranges(INPUT_UNIT, SCAN_RANGES, ihdr, curscn,
                       [&](scanlib::SCNHDR& h, std::int32_t nxtscn) {
                         if (transform_scan(s, store, h) == ScanOutcome::Skipped) {
                           scanlib::MSGINT("FOURIERX 18> - SCAN ", nxtscn);
                           scanlib::SKPSCN(INPUT_UNIT, h);
                         }
                       });
}

}  // namespace
}  // namespace fourierx

int main() {
  using namespace fourierx;

  scanlib::FileName fname{};
  std::int32_t ierr = 0;

  scanlib::BLKLIN(1);
  scanlib::PROMPT(ASK_INPUT);
  scanlib::GETLIN(fname, ierr);
  if (ierr == 0) scanlib::OPFINP(INPUT_UNIT, scanlib::text_of(fname), ierr);
  scanlib::ERRSTP(ierr, "FOURIERX 01> - ? INPUT FILE");
  scanlib::PROMPT(ASK_OUTPUT);
  scanlib::GETLIN(fname, ierr);
  if (ierr == 0) scanlib::OPFOUT(OUTPUT_UNIT, scanlib::text_of(fname), ierr);
  scanlib::ERRSTP(ierr, "FOURIERX 02> - ? OUTPUT FILE");

  // The run-wide state: the settings, fixed once the dialogue has accepted
  // them, and the transform's fixed storage.
  static Settings settings;
  static RunStore store;
  ask_settings(settings);
  run_scans(settings, store);
  scanlib::stop_run(STOP_OK);
}
