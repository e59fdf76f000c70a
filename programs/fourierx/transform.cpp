// transform.cpp - the per-scan transform of fourierx: one interferogram scan
// of the input unit becomes one spectrum scan on the output unit.
//
// The order is fixed: alias band and output range, the samples around the
// centre, loading, mean removal, sample-spacing scaling, the phase spectrum
// and the phase weighting, apodization, zero filling, rotation of the centre
// to the front, the real FFT, phase correction, band order, guard points, the
// spectrum fields of the array header, storing.
//
// Layout of the working array (single reals, numbered from 1):
//   1 .. 16             8 complex guard pairs below bin 0
//   17 ..               the data: the NPTS loaded samples, then the NFFT
//                       transform input, then bins 0..NHALF as pairs
//   NFFT+19 .. NFFT+34  8 complex guard pairs above bin NHALF
// "Position p" below is element 16 + p, so the data span starts at element 17.
#include "programs/fourierx/transform.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <limits>
#include <span>
#include <string_view>

#include "programs/fourierx/fft.h"
#include "scanlib/dialog/dialog.h"
#include "scanlib/kernels/convert.h"
#include "scanlib/kernels/kernels.h"
#include "scanlib/scanfile/hdrfields.h"
#include "scanlib/scanfile/records.h"
#include "scanlib/scanfile/scanio.h"
#include "scanlib/spectral/windows.h"

namespace fourierx {
namespace {

using scanlib::hw;
using scanlib::SCNHDR;

using scanlib::clamp_i4;

constexpr std::int64_t I4_MIN = std::numeric_limits<std::int32_t>::min();
constexpr std::int64_t I4_MAX = std::numeric_limits<std::int32_t>::max();

// The window of each apodization code 1..5 (code 0, the boxcar, leaves the
// samples as they are).
constexpr scanlib::WindowFunction KB_WINDOWS[5] = {scanlib::APKB1, scanlib::APKB2,
                                                   scanlib::APKB3, scanlib::APKB4,
                                                   scanlib::APKB5};

// The bin number of wavenumber W, when it is a finite four-byte integer.
bool bin_of(double w, double k, std::int64_t& bin) {
  const double v = w * k;
  if (!std::isfinite(v) || !scanlib::fits_i4(std::round(v))) return false;
  bin = scanlib::nint_i4(v);
  return true;
}

constexpr std::string_view MSG_STORE = "FOURIERX 19> - ? SPECT. OUTPUT FAIL";

ScanOutcome skip_out_of_range() {
  scanlib::ERRMSG(1, "FOURIERX 16> - FREQ. OUT OF RANGE");
  return ScanOutcome::Skipped;
}

// Weights positions 1..NPTS of DATA with window W about centre position
// CPOS over width IWID, through the table T.
void weigh(WeightTable& t, std::span<float> data, std::int32_t npts, std::int32_t cpos,
           std::int32_t iwid, scanlib::WindowFunction w) {
  if (t.cpos != cpos) {
    const std::span<float> table(t.w.data(), static_cast<std::size_t>(npts));
    scanlib::SETR(table, 1, npts, 1, 1.0f);
    scanlib::APODR(table, 1, npts, cpos, iwid, w);
    t.cpos = cpos;
  }
  for (std::size_t i = 0; i < static_cast<std::size_t>(npts); ++i) data[i] = t.w[i] * data[i];
}

}  // namespace

ScanOutcome transform_scan(const Settings& s, RunStore& store, SCNHDR& ihdrf) {
  // The run's storage, by the names the steps below use.
  std::array<float, WORK_SIZE>& work = store.work;
  std::array<float, PHASE_SIZE>& phase = store.phase;
  SCNHDR& ahdr = store.ahdr;
  SCNHDR& ohdr = store.ohdr;
  const std::int32_t nfft = s.nfft;
  const std::int32_t nhalf = s.nhalf;
  const std::int32_t npts = s.npts;

  // Sample spacing; the bin number of wavenumber w is w * K.
  double dx = 0.0;
  scanlib::IFGSLP(ihdrf, dx);
  const double k = static_cast<double>(nfft) * dx;

  // Output range: ends the operator left out become the edges of this
  // scan's own alias band, for this scan only.
  const double alia = static_cast<double>(hw(ihdrf, scanlib::QQALIA));
  const double from = s.from_unset ? alia / (2.0 * dx) : s.from;
  const double to = s.to_unset ? (alia + 1.0) / (2.0 * dx) : s.to;

  // Alias band. A scan without a usable sample spacing has no bins at all,
  // and bins beyond the four-byte range cannot be stored in a header.
  if (!(dx > 0.0) || !std::isfinite(dx)) return skip_out_of_range();
  std::int64_t bin_from = 0;
  std::int64_t bin_to = 0;
  if (!bin_of(from, k, bin_from) || !bin_of(to, k, bin_to)) return skip_out_of_range();
  const std::int64_t b = bin_from / nhalf;
  if (bin_to > (b + 1) * nhalf) return skip_out_of_range();
  if (b * nhalf - scanlib::GUARD_POINTS < I4_MIN ||
      (b + 1) * nhalf + scanlib::GUARD_POINTS > I4_MAX) {
    return skip_out_of_range();
  }

  // Samples around the centre: the SHORT - 1 samples go to the side of the
  // centre that faces the nearer end of the interferogram.
  if (!s.centre_unset) hw(ihdrf, scanlib::QQICEN) = s.centre;
  const std::int64_t c = hw(ihdrf, scanlib::QQICEN);
  const std::int64_t before =
      2 * c < static_cast<std::int64_t>(hw(ihdrf, scanlib::QQILEN)) ? s.nshort - 1 : s.nlong - 1;
  const std::int64_t first = c - before + 1;
  const std::int64_t last = first + npts - 1;
  const std::int32_t cpos = static_cast<std::int32_t>(before + 1);

  const std::span<float> all(work);
  const std::span<float> data = all.subspan(GUARD_REALS);

  // Load the samples as single reals.
  std::int32_t ierr = 0;
  scanlib::GETINT(INPUT_UNIT, ihdrf, data, ahdr, scanlib::DTYP_R4, scanlib::DREP_REAL,
                  clamp_i4(first), clamp_i4(last), ierr);
  if (ierr != 0) {
    scanlib::ERRMSG(1, "FOURIERX 17> - INTERFER. LOAD FAIL");
    return ScanOutcome::Skipped;
  }

  // Mean removal: the sum in data order, in a double real.
  if (s.subtract_dc) {
    double sum = 0.0;
    for (std::int32_t i = 0; i < npts; ++i) sum += static_cast<double>(data[i]);
    const float mean = static_cast<float>(sum / static_cast<double>(npts));
    scanlib::SUBR(data, 1, npts, 1, mean);
  }

  // Integration over the sample spacing.
  if (s.xunit == UNIT_DELX) scanlib::MULR(data, 1, npts, 1, static_cast<float>(dx));

  // Phase spectrum from the double-sided points, then the phase weighting.
  const bool correct = !s.phase_unset && s.nphz > 1;
  if (!s.phase_unset) {
    if (correct) {
      const std::int32_t n = s.nphase;
      const std::span<float> ph(phase);
      scanlib::PAKR(data, cpos - n + 1, cpos + n - 1, 1, ph);
      scanlib::APODR(ph, 1, s.nphz, n, s.nphz, scanlib::APKB5);
      scanlib::ZERR(ph, s.nphz + 1, s.nphfft, 1);
      scanlib::ROTR(ph, 1, n, s.nphfft);
      RFFT(ph, s.nphfft, -1);
    }
    // The side with fewer samples gets the weights from 0 to 1.
    const std::int32_t width = 2 * before < npts ? s.nsym : -s.nsym;
    if (s.phase_weight == PWGT_STEP) weigh(store.phase_weights, data, npts, cpos, width, STEPWT);
    if (s.phase_weight == PWGT_RAMP) weigh(store.phase_weights, data, npts, cpos, width, RAMPWT);
  }

  // Apodization: the longer side ends just inside the window's edge.
  if (s.apod >= 1 && s.apod <= 5) {
    weigh(store.apod_weights, data, npts, cpos, s.napod, KB_WINDOWS[s.apod - 1]);
  }

  // Zero filling, the centre sample to the front, and the transform.
  scanlib::ZERR(data, npts + 1, nfft, 1);
  scanlib::ROTR(data, 1, cpos, nfft);
  RFFT(data, nfft, -1);

  if (correct) PHCORR(data, nfft, phase, s.nphfft);

  // Wavenumber rises along the array in every band: odd bands come out of
  // the transform backwards. Then the guard pairs, mirrored from the bins
  // next to each end.
  if (b % 2 != 0) CREVR(data, 1, nhalf);
  CMIRR(all, 1 + scanlib::GUARD_POINTS, nhalf, scanlib::GUARD_POINTS);

  // The array header now describes the spectrum in the working array: bins
  // 0..NHALF and the guard pairs at both ends. Its axis word QQSTSZ is the
  // transform size times the interferogram's index step; a product beyond
  // four bytes would give the spectrum another bin width, so such a
  // spectrum cannot be stored.
  const std::int64_t tstsz = std::int64_t{nfft} * hw(ahdr, scanlib::QQISLP);
  scanlib::ERRSTP(scanlib::is_i4(tstsz) ? 0 : 1, MSG_STORE);
  const std::int64_t first_bin = b * nhalf - scanlib::GUARD_POINTS;   // bin of the array's point 1
  const std::int32_t nused = nfft + 2 + 2 * GUARD_REALS;
  const std::int32_t isun = hw(ahdr, scanlib::QQISUN);
  hw(ahdr, scanlib::QQDKND) = scanlib::DKND_SPT;
  hw(ahdr, scanlib::QQDSIZ) = nused;
  hw(ahdr, scanlib::QQDREP) = scanlib::DREP_CMPLX;
  hw(ahdr, scanlib::QQDXUN) = s.xunit == UNIT_SMPL ? 0 : isun + 1;
  hw(ahdr, scanlib::QQTTYP) = 2;
  hw(ahdr, scanlib::QQTSFT) = 0;
  hw(ahdr, scanlib::QQPHCR) = s.phase_unset ? 0 : 1;
  if (!s.phase_unset) {
    hw(ahdr, scanlib::QQPHSZ) = s.nphz;
    hw(ahdr, scanlib::QQPWGT) = s.phase_weight;
  }
  hw(ahdr, scanlib::QQRESL) = s.phase_unset ? npts : s.napod;
  hw(ahdr, scanlib::QQAPOD) = s.apod;
  hw(ahdr, scanlib::QQNTRP) = s.interpolate ? 1 : 0;
  hw(ahdr, scanlib::QQTSIZ) = nfft;
  hw(ahdr, scanlib::QQSSUN) = isun;
  hw(ahdr, scanlib::QQSSMP) = hw(ahdr, scanlib::QQISMP);
  hw(ahdr, scanlib::QQSTSZ) = static_cast<std::int32_t>(tstsz);
  hw(ahdr, scanlib::QQSSLP) = 1;
  hw(ahdr, scanlib::QQSOFF) = static_cast<std::int32_t>(first_bin);
  hw(ahdr, scanlib::QQSLEN) = nhalf + 2 * scanlib::GUARD_POINTS + 1;
  hw(ahdr, scanlib::QQALIA) = static_cast<std::int32_t>(b);

  // Store the bins the band check chose for FROM and TO, widened by the
  // guard points. They are handed over as the wavenumbers of those bins on
  // the spectrum's own axis: FROM and TO themselves, rounded again on that
  // axis, could fall to the other neighbour when they lie half-way between
  // two bins, and the store would then take a bin the check never allowed.
  double sa = 0.0;
  double ba = 0.0;
  scanlib::SPTLIN(ahdr, sa, ba);
  const double w1 = scanlib::INDTOX(static_cast<double>(bin_from - first_bin + 1), sa, ba);
  const double w2 = scanlib::INDTOX(static_cast<double>(bin_to - first_bin + 1), sa, ba);
  const std::span<const float> spectrum(work.data(), static_cast<std::size_t>(nused));
  scanlib::PUTSPT(OUTPUT_UNIT, ohdr, spectrum, ahdr, s.file_type, s.file_rep, w1, w2, ierr);
  scanlib::ERRSTP(ierr, MSG_STORE);
  return ScanOutcome::Stored;
}

}  // namespace fourierx
