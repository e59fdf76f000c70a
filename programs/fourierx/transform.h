// transform.h - the transform settings of a fourierx run, the storage the
// run keeps from scan to scan, and the per-scan transform that turns one
// interferogram scan into one spectrum scan.
//
// What a run carries lives in two places the program owns (main.cpp):
//   - Settings: asked once at the start and fixed from then on. The
//     transform only reads them; an output range end the operator left out
//     is taken per scan from that scan's own alias band, never written back.
//   - RunStore: the fixed working storage (the working array of 100000
//     single reals with 8 complex guard pairs at each end of the data, the
//     phase array of 2050 single reals, the window weight tables and the two
//     headers). Every scan overwrites what it reads before it reads it; the
//     weight tables are kept while the centre position stays the same.
// No scan allocates anything.
#pragma once

#include <array>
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

// The transform settings and the sizes derived from them.
struct Settings {
  bool subtract_dc = false;
  std::int32_t xunit = UNIT_SMPL;
  std::int32_t apod = 0;            // QQAPOD code 0..5
  bool interpolate = false;
  std::int32_t file_type = 0;       // output QQDTYP 0..2
  std::int32_t file_rep = 0;        // output QQDREP 0..2
  double from = 0.0;                // output range, wavenumbers
  double to = 0.0;
  bool from_unset = false;          // per scan: the edge of its alias band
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

// The largest transform the working array holds (NFFT + 34 <= WORK_SIZE).
inline constexpr std::int32_t MAX_NFFT = 65536;

// Window weights formed on a table of ones: they depend only on the
// settings and the centre position (one of two values in a run), so a table
// is kept until the centre position changes. Multiplying a sample by its
// entry gives the same single real as weighting the sample directly.
struct WeightTable {
  std::int32_t cpos = 0;   // the centre position the weights are for; 0: none
  alignas(64) std::array<float, MAX_NFFT> w;
};

// The fixed storage of a run. The arrays start on cache lines, as separate
// static arrays would.
struct RunStore {
  alignas(64) std::array<float, WORK_SIZE> work;     // guard pairs, data, guard pairs
  alignas(64) std::array<float, PHASE_SIZE> phase;   // the phase points and their transform
  WeightTable phase_weights;             // the phase weighting (ST, RA)
  WeightTable apod_weights;              // the apodization window
  scanlib::SCNHDR ahdr;                  // array header of the working array
  scanlib::SCNHDR ohdr;                  // file header of the stored spectrum
};

// What became of one scan.
enum class ScanOutcome {
  Stored,    // one spectrum scan was appended to the output unit
  Skipped,   // message 16 or 17 was written; the caller skips the scan's data
};

// Runs the per-scan transform with settings S and the run's storage STORE on
// the scan whose file header IHDRF was just read from the input unit (which
// stands at the scan's first data record). Reports Stored (one spectrum scan
// appended to the output unit, the input unit at the next scan's header) or
// Skipped (message 16 or 17 written; the scan's data are still to be
// skipped by the caller). A given centre answer is written into IHDRF's
// QQICEN. A storing failure ends the process: the library's messages,
// message 19 and "#ERROR".
ScanOutcome transform_scan(const Settings& s, RunStore& store, scanlib::SCNHDR& ihdrf);

}  // namespace fourierx
