// peakpick - finds, for each expected peak position of a positions file, the
// strongest maximum of a spectrum within half its apodized resolution, and
// lists the value carried with the position, the position found, the peak's
// weight (the magnitude of the second derivative per wavenumber squared)
// and the expected position in a new text file.
//
// The spectrum is the first scan of a scan file, loaded over its whole
// usable range. The positions file starts with one number that is read and
// ignored; then each entry is SWN, W (table positions) or SWN, V, W
// (calculated positions, V ignored), one free-format read each. An entry
// with no maximum in its window, or a window the search refuses, is reported
// on the console and writes nothing, so the list keeps the order of the
// positions file with gaps.
//
// The two text files are opened before the spectrum file, without any
// failure handling of the program's own: a positions file that does not open
// or an output list that cannot be created ends the process with the text
// runtime's report. A fatal fault with the spectrum leaves the list empty.
#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

#include "programs/single/loading.h"
#include "programs/single/owndialog.h"
#include "scanlib/dialog/dialog.h"
#include "scanlib/dialog/textio.h"
#include "scanlib/scanfile/hdrfields.h"
#include "scanlib/scanfile/header.h"
#include "scanlib/scanfile/scanio.h"
#include "scanlib/spectral/value.h"

namespace peakpick {
namespace {

constexpr std::int32_t SPECTRUM_UNIT = 1;
constexpr std::int32_t POSITIONS_UNIT = 2;
constexpr std::int32_t PEAKS_UNIT = 3;

constexpr std::string_view ASK_SPECTRUM = " Enter the spectrum data filename:     ";
constexpr std::string_view ASK_POSITIONS = " Enter the filename of peak positions: ";
constexpr std::string_view ASK_PEAKS = " Enter the output filename for peaks:  ";
constexpr std::string_view ASK_MODE = " Table (T) or Calculated (C) positions:";

// Closing texts besides " *OK"; each carries its own leading blank.
constexpr std::string_view STOP_EOF = " EOF READ, EXIT";
constexpr std::string_view STOP_ERROR = " ERROR EXIT";

constexpr std::string_view MSG_OPEN = " ERROR OPENING SPECTRUM FILE";
constexpr std::string_view MSG_HEADER = " ERROR READING SPECTRUM FILE HEADER";
constexpr std::string_view MSG_NO_SCAN = " EOF ON SPECTRUM FILE";
constexpr std::string_view MSG_LOAD = " ERROR READING SPECTRUM DATA";
constexpr std::string_view MSG_NO_PEAK = "ERROR FINDING PEAK AT S=";

// The spectrum array: 100000 single reals. The load refuses a scan whose
// range and guard points would not fit, so the array is never overrun.
constexpr std::size_t DATA_SIZE = 100000;
std::array<float, DATA_SIZE> data{};

// The search keeps only the strongest maximum of each window.
constexpr std::int32_t MAXPK = 1;
constexpr std::int32_t MODE_MAXIMA = 0;

// The status of a console answer: the end of the input and a failed read
// each end the run with their own closing text.
void answered(int ios) {
  if (ios == scanlib::IOS_EOF) scanlib::stop_run(STOP_EOF);
  if (ios != 0) scanlib::stop_run(STOP_ERROR);
}

// One free-format read of the positions file. The end of the file gives
// END_TEXT (the first record is required, the entries after it are not); a
// read that fails ends the run with " ERROR EXIT", the records already
// written staying in the list.
template <class... T>
void read_positions(std::string_view end_text, T&... items) {
  const int ios = scanlib::read_list_status(POSITIONS_UNIT, items...);
  if (ios == scanlib::IOS_EOF) scanlib::stop_run(end_text);
  if (ios != 0) scanlib::stop_run(STOP_ERROR);
}

}  // namespace
}  // namespace peakpick

int main() {
  using namespace scanlib;
  using namespace peakpick;

  single::Name spectrum_name;
  single::Name positions_name;
  single::Name peaks_name;
  spectrum_name.fill(' ');
  positions_name.fill(' ');
  peaks_name.fill(' ');
  std::array<char, 1> mode_answer{' '};

  single::ask(ASK_SPECTRUM);
  answered(single::read_name_status(spectrum_name));
  single::ask(ASK_POSITIONS);
  answered(single::read_name_status(positions_name));
  single::ask(ASK_PEAKS);
  answered(single::read_name_status(peaks_name));

  single::open_text(POSITIONS_UNIT, single::text(positions_name), false);
  single::open_text(PEAKS_UNIT, single::text(peaks_name), true);

  std::int32_t ierr = 0;
  OPFINP(SPECTRUM_UNIT, single::text(spectrum_name), ierr);
  ERRSTP(ierr, MSG_OPEN);

  SCNHDR fhdr{};
  SCNHDR ahdr{};
  std::int32_t curscn = 1;
  std::int32_t ieof = 0;
  GETHDR(SPECTRUM_UNIT, fhdr, curscn, 1, ierr, ieof);
  ERRSTP(ierr, MSG_HEADER);
  ERRSTP(ieof, MSG_NO_SCAN);

  double w1 = 0.0;
  double w2 = 0.0;
  SPTRNG(fhdr, w1, w2);
  GETSPT(SPECTRUM_UNIT, fhdr, data, ahdr, DTYP_R4, hw(fhdr, QQDREP), w1, w2, ierr);
  ERRSTP(ierr, MSG_LOAD);
  const std::span<const float> spectrum(data.data(), single::loaded_values(ahdr, DATA_SIZE));

  // Each window reaches half the apodized resolution to either side; the
  // search steps one point at a time.
  double res = 0.0;
  APDRES(ahdr, res);
  const double half_width = res * 0.5;
  double s = 0.0;
  double b = 0.0;
  SPTLIN(ahdr, s, b);

  single::ask(ASK_MODE);
  answered(single::read_line_status(mode_answer));
  const bool table = mode_answer[0] == 'T' || mode_answer[0] == 't';

  float first = 0.0f;
  read_positions(STOP_ERROR, first);

  // A null value in an entry leaves the item as the previous entry had it.
  float swn = 0.0f;
  float v = 0.0f;
  float w = 0.0f;
  std::array<double, MAXPK> pos{};
  std::array<float, MAXPK> wgt{};
  for (;;) {
    if (table) {
      read_positions(single::STOP_OK, swn, w);
    } else {
      read_positions(single::STOP_OK, swn, v, w);
    }
    const double xlo = static_cast<double>(swn) - half_width;
    const double xhi = static_cast<double>(swn) + half_width;
    std::int32_t npk = 0;
    SPTPKS(spectrum, ahdr, xlo, xhi, s, MAXPK, MODE_MAXIMA, pos, wgt, npk, ierr);
    if (ierr != 0 || npk == 0) {
      write_list(CONSOLE_OUT, MSG_NO_PEAK, swn);
      continue;
    }
    write_list(PEAKS_UNIT, w, static_cast<float>(pos[0]), wgt[0], swn);
  }
}
