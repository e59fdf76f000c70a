// bbcalib - radiometric calibration against an external black body: writes
// the instrument's response, point by point on the black-body scan's grid,
// as the gain-corrected black-body signal, less the gain-corrected
// background when one is given, divided by the black-body term at the
// point's true wavenumber.
//
// The black-body term is the Planck form c1 t^2 / (exp(c2 t / T) - 1) at
// true wavenumber t and temperature T, times the geometrical factor and the
// wavelength factor (wlfact.h). True wavenumbers come from the correction
// coefficients of the calibration-factor file, the identity when it cannot
// be opened. The first scan of each scan file is used. The background is
// optional: a background that cannot be opened, read or loaded, or whose
// usable range does not cover the working range, is dropped and the run
// goes on without it. The answers are not checked.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

#include "programs/single/bbcalib/wlfact.h"
#include "programs/single/loading.h"
#include "programs/single/owndialog.h"
#include "scanlib/dialog/dialog.h"
#include "scanlib/dialog/textio.h"
#include "scanlib/kernels/convert.h"
#include "scanlib/scanfile/hdrfields.h"
#include "scanlib/scanfile/header.h"
#include "scanlib/scanfile/scanio.h"
#include "scanlib/spectral/interp.h"
#include "scanlib/spectral/wavecorr.h"

namespace bbcalib {
namespace {

// The calibration-factor file is read and closed before unit 1 carries the
// black-body scan file.
constexpr std::int32_t CALIB_UNIT = 1;
constexpr std::int32_t BLACKBODY_UNIT = 1;
constexpr std::int32_t BACKGROUND_UNIT = 2;
constexpr std::int32_t OUTPUT_UNIT = 3;

constexpr std::string_view ASK_RANGE = "$Do you wish to set the wavenumber range [Y/N] >";
constexpr std::string_view ASK_FROM_TO = "$Do slide wavenumbers from,to:";
constexpr std::string_view ASK_BLACKBODY = " INPUT EXTERNAL BB FILENAME: ";
constexpr std::string_view ASK_BACKGROUND = " INPUT BACKGROUND FILENAME : ";
constexpr std::string_view ASK_OUTPUT = " OUTPUT FILENAME = ";
constexpr std::string_view ASK_CALIB = " INPUT WAVELENGTH CALIB. FACTOR FILENAME: ";
constexpr std::string_view ASK_TEMP = "$ENTER THE EXTERNAL BB TEMP IN KELVIN >";
constexpr std::string_view ASK_GEOMETRY = "$ENTER  GEOMETRICAL FACTOR FOR CALIB. >";

constexpr std::string_view MSG_OPEN_BLACKBODY = " ERROR OPENING BLACK BOLDY FILE";
constexpr std::string_view MSG_OPEN_OUTPUT = " ERROR OPENING OUTPUT FILE";
constexpr std::string_view MSG_BLACKBODY_HEADER = " ERROR READING BLACK BOLDY FILE";
constexpr std::string_view MSG_BLACKBODY_EOF = " EOF ON BLACK BOLDY FILE";
constexpr std::string_view MSG_BACKGROUND_HEADER = " ERROR READING BACKGROUND FILE";
constexpr std::string_view MSG_BACKGROUND_EOF = " EOF ON BACKGROUND FILE";
constexpr std::string_view MSG_NOT_COVERED_1 = " Wavenumber range of background not the";
constexpr std::string_view MSG_NOT_COVERED_2 = " same as Black-Body.  No background used";
constexpr std::string_view MSG_BLACKBODY_LOAD = " ERROR READING BLACK BODY SPECTRUM";
constexpr std::string_view MSG_BACKGROUND_LOAD = " ERROR READING BACKGROUND SPECTRUM";
constexpr std::string_view MSG_STORE = " ERROR ON WRITE TO OUTPUT FILE";

// The radiation constants of the black-body term, as single reals.
constexpr float RAD_C1 = 753.46075f;
constexpr float RAD_C2 = 1.438833f;

// The two data arrays: 65536 single reals each, zero at start. The
// black-body array receives the response in place.
constexpr std::size_t DATA_SIZE = 65536;
std::array<float, DATA_SIZE> blackbody{};
std::array<float, DATA_SIZE> background{};

// The correction coefficients C1..C5; the file gives at most C1..C4.
std::array<double, scanlib::WVCOEF_COUNT> coef{};

// The effective gain of an array header: the four-byte product of its three
// gains, each taken as 1 when below 1.
float effective_gain(const scanlib::SCNHDR& ahdr) {
  std::uint32_t g = 1;
  for (int word : {scanlib::QQGAN1, scanlib::QQGAN2, scanlib::QQGAN3}) {
    const std::int32_t v = scanlib::hw(ahdr, word);
    g *= static_cast<std::uint32_t>(v < 1 ? 1 : v);
  }
  return static_cast<float>(static_cast<std::int32_t>(g));
}

// C1..C5: the identity, then as many of C1..C4 as the calibration-factor
// file gives, in order, up to its end or the first item that is not a
// number. A file that does not open leaves the identity, without a word.
void read_coefficients(std::string_view name) {
  coef = {1.0, 0.0, 0.0, 0.0, 0.0};
  if (scanlib::open_unit(CALIB_UNIT, name, scanlib::FileKind::Text, false) != 0) return;
  // A short or faulty list keeps what it read: the status is not needed.
  (void)scanlib::read_list_status(CALIB_UNIT, coef[0], coef[1], coef[2], coef[3]);
  scanlib::close_unit(CALIB_UNIT);
}

// The background at nominal wavenumber X, interpolated as SPTVAL does. Over
// the working range the window stays within the loaded background; at the
// black-body guard points beyond it the window reaches past the loaded
// samples, and there each missing sample is taken as the nearest loaded one,
// so the background continues level past its ends.
float background_at(const scanlib::SCNHDR& ahdr, std::span<const float> bg, double x) {
  double s = 0.0;
  double b = 0.0;
  scanlib::SPTLIN(ahdr, s, b);
  const double p = scanlib::XTOIND(x, s, b);
  const std::int64_t cell = scanlib::trunc_i4(p);
  const auto nb = static_cast<std::int64_t>(bg.size());
  if (scanlib::value_inside(bg.size(), p)) return scanlib::ITPR(bg, p, 0);
  if (nb < 1) return 0.0f;

  // A window of samples cell-8 .. cell+9 at local numbers 1..18: the local
  // index 9 + (P - cell) lies in cell 9, or in cell 10 should the sum round
  // up, and both cells' samples are there.
  constexpr std::int64_t WINDOW = 18;
  constexpr std::int64_t SHIFT = 9;
  std::array<float, WINDOW> w{};
  for (std::int64_t k = 1; k <= WINDOW; ++k) {
    const std::int64_t i = std::clamp<std::int64_t>(cell - SHIFT + k, 1, nb);
    w[static_cast<std::size_t>(k - 1)] = bg[static_cast<std::size_t>(i - 1)];
  }
  return scanlib::ITPR(w, static_cast<double>(SHIFT) + (p - static_cast<double>(cell)), 0);
}

// The response in place of the loaded black-body points: every point
// loaded, the working range and its guard points (one value per point), is
// divided by the black-body term at its true wavenumber; 0 where the
// signal, less the background, is not above 0, and at wavenumbers of 0 or
// below. The points are counted, not bounded by a wavenumber: on the loaded
// array's own axis the last guard point lies a unit in the last place off
// the end of the working range plus 8 points, or up to half a point above
// it when TO was rounded up, and a bound there would leave it as loaded.
void calibrate(const scanlib::SCNHDR& bbahdr, float temp, float geom, float gbb, bool with_background,
               const scanlib::SCNHDR& bgahdr, float gbg) {
  double s = 0.0;
  double b = 0.0;
  scanlib::SPTLIN(bbahdr, s, b);
  const std::span<const float> bg(background.data(), single::loaded_values(bgahdr, DATA_SIZE));
  const std::size_t n = single::loaded_values(bbahdr, DATA_SIZE);
  for (std::size_t i = 1; i <= n; ++i) {
    const double x = static_cast<double>(i) * s + b;
    float& point = blackbody[i - 1];
    // A point at wavenumber 0 or below (the guard points of a spectrum that
    // starts at 0) has no true wavenumber and no black-body term: it is 0.
    if (x <= 0.0) {
      point = 0.0f;
      continue;
    }
    const double t = scanlib::TRUWV(coef, x);
    const double e = std::exp(static_cast<double>(RAD_C2) * t / static_cast<double>(temp));
    float p = static_cast<float>(static_cast<double>(RAD_C1) * t * t / (e - 1.0));
    p = static_cast<float>((static_cast<double>(p) * static_cast<double>(geom)) *
                           static_cast<double>(WLFACT(t)));

    double signal = static_cast<double>(point) * static_cast<double>(gbb);
    if (with_background) {
      // The background at the nominal wavenumber, not the true one.
      signal -= static_cast<double>(background_at(bgahdr, bg, x)) * static_cast<double>(gbg);
    }
    point = static_cast<float>(signal);
    point = point > 0.0f ? point / p : 0.0f;
  }
}

}  // namespace
}  // namespace bbcalib

int main() {
  using namespace scanlib;
  using namespace bbcalib;

  double from = 0.0;
  double to = 0.0;
  single::Name blackbody_name;
  single::Name background_name;
  single::Name output_name;
  single::Name calib_name;
  blackbody_name.fill(' ');
  background_name.fill(' ');
  output_name.fill(' ');
  calib_name.fill(' ');
  float temp = 0.0f;
  float geom = 0.0f;

  bool with_background = false;
  const bool whole_range = !single::read_range(ASK_RANGE, ASK_FROM_TO, from, to);
  single::ask(ASK_BLACKBODY);
  single::read_name(blackbody_name);
  single::ask(ASK_BACKGROUND);
  single::read_name(background_name);
  single::ask(ASK_OUTPUT);
  single::read_name(output_name);
  single::ask(ASK_CALIB);
  single::read_name(calib_name);
  single::say(ASK_TEMP);
  single::read_numbers(temp);
  single::say(ASK_GEOMETRY);
  single::read_numbers(geom);

  read_coefficients(single::text(calib_name));

  std::int32_t ierr = 0;
  OPFINP(BLACKBODY_UNIT, single::text(blackbody_name), ierr);
  ERRSTP(ierr, MSG_OPEN_BLACKBODY);
  OPFINP(BACKGROUND_UNIT, single::text(background_name), ierr);
  with_background = ierr == 0;
  OPFOUT(OUTPUT_UNIT, single::text(output_name), ierr);
  ERRSTP(ierr, MSG_OPEN_OUTPUT);

  SCNHDR bbhdr{};
  SCNHDR bghdr{};
  SCNHDR bbahdr{};
  SCNHDR bgahdr{};
  // The first scan of each file: one counter, the current and the wanted
  // scan alike.
  std::int32_t curscn = 1;
  std::int32_t ieof = 0;

  GETHDR(BLACKBODY_UNIT, bbhdr, curscn, curscn, ierr, ieof);
  ERRSTP(ierr, MSG_BLACKBODY_HEADER);
  ERRSTP(ieof, MSG_BLACKBODY_EOF);

  // The working range: the black body's usable range, narrowed to the
  // operator's.
  double s1 = 0.0;
  double s2 = 0.0;
  SPTRNG(bbhdr, s1, s2);
  double w1 = s1;
  double w2 = s2;
  if (!whole_range) {
    w1 = s1 > from ? s1 : from;
    w2 = s2 < to ? s2 : to;
  }

  // The background must cover the working range.
  double w1b = w1;
  double w2b = w2;
  if (with_background) {
    GETHDR(BACKGROUND_UNIT, bghdr, curscn, curscn, ierr, ieof);
    if (ierr != 0) {
      write_list(CONSOLE_OUT, MSG_BACKGROUND_HEADER);
      with_background = false;
    } else if (ieof != 0) {
      write_list(CONSOLE_OUT, MSG_BACKGROUND_EOF);
      with_background = false;
    } else {
      double s1b = 0.0;
      double s2b = 0.0;
      SPTRNG(bghdr, s1b, s2b);
      w1b = s1b > w1 ? s1b : w1;
      w2b = s2b < w2 ? s2b : w2;
      // Ends that differ by rounding only are the same wavenumber.
      const double margin = single::rounding_margin(bbhdr, bghdr, w1, w2);
      if (!single::same_end(w1b, w1, margin) || !single::same_end(w2b, w2, margin)) {
        write_list(CONSOLE_OUT, MSG_NOT_COVERED_1);
        write_list(CONSOLE_OUT, MSG_NOT_COVERED_2);
        with_background = false;
      }
    }
  }

  GETSPT(BLACKBODY_UNIT, bbhdr, blackbody, bbahdr, DTYP_R4, single::real_rep(bbhdr), w1, w2, ierr);
  ERRSTP(ierr, MSG_BLACKBODY_LOAD);
  const float gbb = effective_gain(bbahdr);

  float gbg = 0.0f;
  if (with_background) {
    GETSPT(BACKGROUND_UNIT, bghdr, background, bgahdr, DTYP_R4, single::real_rep(bghdr), w1b, w2b, ierr);
    if (ierr != 0) {
      write_list(CONSOLE_OUT, MSG_BACKGROUND_LOAD);
      with_background = false;
    } else {
      gbg = effective_gain(bgahdr);
    }
  }

  calibrate(bbahdr, temp, geom, gbb, with_background, bgahdr, gbg);

  // The response is per unit of effective gain.
  hw(bbahdr, QQGAN1) = 1;
  hw(bbahdr, QQGAN2) = 1;
  hw(bbahdr, QQGAN3) = 1;
  single::store_loaded(OUTPUT_UNIT, bbhdr, blackbody, bbahdr, ierr);
  ERRSTP(ierr, MSG_STORE);

  stop_run(single::STOP_OK);
}
