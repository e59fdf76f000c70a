// transform.h - the transform settings of a fourierx run and the per-scan
// transform that turns one interferogram scan into one spectrum scan.
//
// The settings are asked once at the start of the run (main.cpp) and hold for
// every scan; only FROM and TO change afterwards, and only when the operator
// left them out: each scan then replaces them by the edges of its own alias
// band before it uses them.
//
// The working storage is fixed for the whole run and lives in transform.cpp:
// the working array of 100000 single reals (8 complex guard pairs, the data,
// 8 complex guard pairs) and the phase array of 2050 single reals. No scan
// allocates anything.
#pragma once

#include <cstdint>

#include "scanlib/scanfile/header.h"

namespace fourierx {

// Units of the two scan files.
inline constexpr std::int32_t INPUT_UNIT = 1;
inline constexpr std::int32_t OUTPUT_UNIT = 2;

// Fixed storage: the working array and the phase array, in single reals.
inline constexpr std::int32_t WORK_SIZE = 100000;
inline constexpr std::int32_t PHASE_SIZE = 2050;
// Single reals of the guard pairs at each end of the spectrum.
inline constexpr std::int32_t GUARD_REALS = 16;
// The largest phase transform the phase array holds (bins 0..NPHFFT/2 need
// NPHFFT + 2 reals).
inline constexpr std::int32_t MAX_NPHFFT = 2048;

// Integration unit: per sample, or per sample spacing.
inline constexpr std::int32_t UNIT_SMPL = 0;
inline constexpr std::int32_t UNIT_DELX = 1;

// Phase weight codes (QQPWGT).
inline constexpr std::int32_t PWGT_FLAT = 0;
inline constexpr std::int32_t PWGT_STEP = 1;
inline constexpr std::int32_t PWGT_RAMP = 2;

struct Settings {
  bool subtract_dc = false;
  std::int32_t xunit = UNIT_SMPL;
  std::int32_t apod = 0;            // QQAPOD code 0..5
  bool interpolate = false;
  std::int32_t file_type = 0;       // output QQDTYP 0..2
  std::int32_t file_rep = 0;        // output QQDREP 0..2
  double from = 0.0;                // output range, wavenumbers
  double to = 0.0;
  bool from_unset = false;          // replaced per scan by the alias band edge
  bool to_unset = false;
  std::int32_t centre = 0;          // replaces each scan's QQICEN when set
  bool centre_unset = true;
  std::int32_t nshort = 1;          // SHORT and LONG of the transform range
  std::int32_t nlong = 1;
  std::int32_t nphase = 1;          // phase points n
  bool phase_unset = true;          // no phase spectrum, no phase weighting
  std::int32_t phase_weight = PWGT_FLAT;

  // Sizes derived from the answers (all within the fixed storage once the
  // dialogue has accepted them).
  std::int32_t npts = 1;            // samples loaded: SHORT + LONG - 1
  std::int32_t napod = 1;           // apodization width: 2 max(SHORT, LONG) - 1
  std::int32_t nsym = 1;            // double-sided part: 2 min(SHORT, LONG) - 1
  std::int32_t nfft = 2;            // transform size, a power of 2
  std::int32_t nhalf = 1;           // NFFT / 2: bins 0..NHALF
  std::int32_t nphz = 1;            // phase points: 2n - 1
  std::int32_t nphfft = 1;          // phase transform size, a power of 2
};

// What became of one scan.
enum class ScanOutcome {
  Stored,    // one spectrum scan was appended to the output unit
  Skipped,   // message 16 or 17 was written; the caller skips the scan's data
};

// Runs the per-scan transform of the scan whose file header IHDRF was just
// read from the input unit (which stands at the scan's first data record).
// A given centre answer is written into IHDRF's QQICEN. A storing failure is
// fatal: message 19 and the stop with "#ERROR".
ScanOutcome transform_scan(Settings& s, scanlib::SCNHDR& ihdrf);

}  // namespace fourierx
