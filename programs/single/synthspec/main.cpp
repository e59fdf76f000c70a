// synthspec - builds synthetic spectrum scans that resemble a measured one.
//
// The first scan of a template scan file gives the grid (points, spacing,
// range, resolution and apodization, and so the instrument line shape) and
// the header; a calibration-factor file gives the wavenumber correction; each
// synthetic spectra parameters file gives a list of lines, each a true
// wavenumber and a strength. For every parameters file one scan goes to the
// output file: at every template point, the sum over the lines near it of
// the line shape at the distance from the line's nominal position, times the
// line's strength and the slope of the wavenumber correction there.
//
// The dialogue is the program's own: prompts written as lines, names read
// as plain lines of at most 32 characters (a longer name ends the run with
// "#ERROR", whichever question it answers), no other checks. The run
// goes on until the console input ends at the question for the next
// parameters file, and then stops without a closing text.
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

#include "programs/single/loading.h"
#include "programs/single/owndialog.h"
#include "programs/single/synthspec/synth.h"
#include "scanlib/dialog/dialog.h"
#include "scanlib/dialog/textio.h"
#include "scanlib/scanfile/hdrfields.h"
#include "scanlib/scanfile/header.h"
#include "scanlib/scanfile/scanio.h"
#include "scanlib/spectral/value.h"
#include "scanlib/spectral/wavecorr.h"

namespace synthspec {
namespace {

constexpr std::int32_t TEMPLATE_UNIT = 1;
constexpr std::int32_t PARAMS_UNIT = 1;   // the template is closed by then
constexpr std::int32_t COEF_UNIT = 2;
constexpr std::int32_t OUTPUT_UNIT = 2;   // takes the unit over from the coefficients

constexpr std::string_view ASK_TEMPLATE_1 = " Enter the datafile you wish the synthetic spectra";
constexpr std::string_view ASK_TEMPLATE_2 = "$                           to resemble  [32A1] > ";
constexpr std::string_view ASK_COEF_1 = " Enter the filename of the wavelength calibration";
constexpr std::string_view ASK_COEF_2 = "$                               factors [128A1] > ";
constexpr std::string_view ASK_OUTPUT = "$Enter the name of the output file       [32A1] > ";
constexpr std::string_view ASK_NORM_1 = " DO YOU WANT TO NORMALIZE THE BANDS ";
constexpr std::string_view ASK_NORM_2 = "$                            TO UNIT AREA [Y/N] > ";
constexpr std::string_view ASK_PARAMS = "$Enter the name of the synthetic spectra parameters   > ";

constexpr std::string_view SAY_COUNT = " NUMBER OF POINTS READ=";

constexpr std::string_view MSG_OPEN = " Error on input file open";
constexpr std::string_view MSG_HEADER = " Error on input file read";
constexpr std::string_view MSG_LOAD = " Error on input data read";
constexpr std::string_view MSG_STORE = " ERROR ON OUTPUT FILE WRITE";

// The end of a run that has nothing more to say.
constexpr std::string_view NO_TEXT = "";

// File names are the first 32 characters of their line, blank-padded.
constexpr std::size_t NAME_LEN = 32;
using Name = scanlib::FileNameOf<NAME_LEN>;

// The template array (overwritten by each synthetic spectrum) and the line
// list, zero at start.
std::array<float, MAX_POINTS> spectrum{};
std::array<double, MAX_LINES> positions{};
std::array<float, MAX_LINES> strengths{};

// The line list of the open parameters file: entries of a true wavenumber
// and a strength, each one free-format read, the wavenumber replaced at once
// by its nominal position. The end of the file or the full list ends it; an
// entry that is not numbers ends the process. Returns the number read.
std::int32_t read_lines(std::span<const double, 5> cf) {
  std::int32_t n = 0;
  for (std::size_t k = 0; k < MAX_LINES; ++k) {
    const int ios = scanlib::read_list_status(PARAMS_UNIT, positions[k], strengths[k]);
    if (ios == scanlib::IOS_EOF) break;
    if (ios != 0) scanlib::io_fail_status(PARAMS_UNIT, ios, "free-format READ");
    positions[k] = scanlib::WVPOLY(cf, positions[k]);
    ++n;
  }
  return n;
}

}  // namespace
}  // namespace synthspec

int main() {
  using namespace scanlib;
  using namespace synthspec;

  Name template_name;
  Name coef_name;
  Name output_name;
  Name params_name;
  template_name.fill(' ');
  coef_name.fill(' ');
  output_name.fill(' ');
  params_name.fill(' ');
  std::int32_t ierr = 0;

  // The template: the first scan, whole (usable range and guard points).
  single::say(ASK_TEMPLATE_1);
  single::say(ASK_TEMPLATE_2);
  if (single::read_name_status(template_name) != 0) stop_run(NO_TEXT);
  OPFINP(TEMPLATE_UNIT, single::text(template_name), ierr);
  ERRSTP(ierr, MSG_OPEN);
  SCNHDR fhdr{};
  SCNHDR ahdr{};
  std::int32_t curscn = 1;
  std::int32_t ieof = 0;
  GETHDR(TEMPLATE_UNIT, fhdr, curscn, 1, ierr, ieof);
  if (ierr != 0 || ieof != 0) ERRSTP(1, MSG_HEADER);
  double w1 = 0.0;
  double w2 = 0.0;
  SPTRNG(fhdr, w1, w2);
  // Real parts only: a complex template gives its real parts, a template of
  // imaginary parts alone is refused by the load. A template larger than
  // the array is refused by the load too.
  GETSPT(TEMPLATE_UNIT, fhdr, spectrum, ahdr, DTYP_R4, DREP_REAL, w1, w2, ierr);
  ERRSTP(ierr, MSG_LOAD);
  close_unit(TEMPLATE_UNIT);
  SETSRC(ahdr, single::text(template_name));

  Grid grid;
  SPTSLP(ahdr, grid.s);
  SPTOFF(ahdr, grid.x1);
  grid.n = hw(ahdr, QQSLEN);
  ILSZER(ahdr, NLOBES, grid.cutoff);

  // The wavenumber correction: all zero unless the file sets them. Without
  // an answer the file is skipped; a file that ends or holds something else
  // before its fifth number leaves the rest at zero and stays open.
  std::array<double, WVCOEF_COUNT> cf{};
  single::say(ASK_COEF_1);
  single::say(ASK_COEF_2);
  if (single::read_name_status(coef_name) == 0) {
    single::open_text(COEF_UNIT, single::text(coef_name), false);
    if (read_list_status(COEF_UNIT, cf[0], cf[1], cf[2], cf[3], cf[4]) == 0) close_unit(COEF_UNIT);
  }

  // The output file: asked for until it can be created.
  for (;;) {
    single::say(ASK_OUTPUT);
    const int ios = single::read_name_status(output_name);
    if (ios == IOS_EOF) stop_run(NO_TEXT);
    if (ios != 0) continue;
    OPFOUT(OUTPUT_UNIT, single::text(output_name), ierr);
    if (ierr == 0) break;
  }

  // Running numbers count in 32 bits and wrap rather than overflow.
  std::uint32_t running = 1;
  bool normalize = true;
  std::array<char, 1> answer{' '};
  single::say(ASK_NORM_1);
  single::say(ASK_NORM_2);
  if (single::read_line_status(answer) != 0) stop_run(NO_TEXT);
  if (answer[0] == 'N' || answer[0] == 'n') normalize = false;

  // One synthetic scan for each parameters file, until the console ends.
  for (;;) {
    for (;;) {
      single::say(ASK_PARAMS);
      const int ios = single::read_name_status(params_name);
      if (ios == IOS_EOF) stop_run(NO_TEXT);
      if (ios != 0) continue;
      if (open_unit(PARAMS_UNIT, single::text(params_name), FileKind::Text, false) == 0) break;
    }
    SETRMK(ahdr, single::text(params_name));
    hw(ahdr, QQSRCF) = static_cast<std::int32_t>(running);

    const std::int32_t nlines = read_lines(cf);
    write_list(CONSOLE_OUT, SAY_COUNT, nlines);
    close_unit(PARAMS_UNIT);

    HSORT2(positions, strengths, nlines);
    if (normalize) NRMSUM(strengths, nlines);
    synthesize(ahdr, grid, cf, positions, strengths, nlines, spectrum);

    // The array header is the header of the scan: the store stamps it and
    // sets its type, length and record count in place.
    PUTSPT(OUTPUT_UNIT, ahdr, spectrum, ahdr, DTYP_R4, hw(ahdr, QQDREP), w1, w2, ierr);
    ERRSTP(ierr, MSG_STORE);
    ++running;
  }
}
