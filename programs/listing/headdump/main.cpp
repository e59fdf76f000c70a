// headdump - prints one summary line per scan of a whole scan file on a new
// print file, 35 lines to a page under a page heading.
//
// Each line shows values derived from the header alone: the source frame,
// the interferogram's begin date and time, its points on either side of the
// centre, its modulation in volts, the usable wavenumber range, the apodized
// resolution and the source text. No scan data is read. The run goes from
// scan 1 to the end of the input file.
#include <array>
#include <cmath>
#include <cstdint>
#include <string_view>

#include "programs/listing/headopen.h"
#include "scanlib/dialog/dialog.h"
#include "scanlib/dialog/textio.h"
#include "scanlib/kernels/scalar.h"
#include "scanlib/scanfile/hdrfields.h"
#include "scanlib/scanfile/header.h"
#include "scanlib/scanfile/rangedlg.h"
#include "scanlib/scanfile/scanio.h"

namespace headdump {
namespace {

using namespace headlisting;

// Every prompt is 29 characters, the last a blank.
constexpr std::string_view ASK_INPUT = "INPUT FILE NAME     (NAME) : ";
constexpr std::string_view ASK_PRINT = "PRINT FILE NAME     (NAME) : ";

constexpr bool prompt_shape(std::string_view p) { return p.size() == 29 && p.back() == ' '; }
static_assert(prompt_shape(ASK_INPUT) && prompt_shape(ASK_PRINT));

constexpr std::string_view MSG_INPUT = "HEADDUMP 01> - INPUT FILE";
constexpr std::string_view MSG_PRINT = "HEADDUMP 02> - PRINT FILE";
constexpr std::string_view MSG_TRACE = "HEADDUMP 03>";
constexpr std::string_view MSG_EOF = "HEADDUMP 03> - END OF INPUT FILE";
constexpr std::string_view STOP_OK = "#HEADDUMP     - OK";

// Summary lines on a page; the five lines of the heading are not counted.
constexpr std::int32_t LINES_PER_PAGE = 35;

constexpr std::string_view PAGE_LINE = "/,6X,\"PAGE \",I3.3,5X,A,5X,A,/";
constexpr std::string_view COLUMN_HEADING =
    "6X,\"SCAN\",2X,\"SRCF\",4X,\"DATE\",9X,\"TIME\",6X,\"LEFT\",4X,\"RIGHT\",3X,\"IMOD\","
    "4X,\"SBEG\",3X,\"SEND\",4X,\"RESL\",4X,\"SOURCE\",/";
constexpr std::string_view SUMMARY_LINE =
    "6X,I4,2X,I4,2X,A,2X,A,2X,I6,2X,I6,2X,F6.3,2X,I5,2X,I5,2X,1P,E8.2,2X,A";

// The page heading: the page number, the stamp and the input file name TITLE
// without its trailing blanks, then the column heading.
void HDPAGE(std::int32_t iunit, std::string_view title, std::string_view stamp,
            std::int32_t ipage) {
  const std::string_view name = title.substr(0, static_cast<std::size_t>(scanlib::ILNBLK(title)));
  scanlib::write_fmt(iunit, PAGE_LINE, ipage, stamp, name);
  scanlib::write_fmt(iunit, COLUMN_HEADING);
}

// How near a whole wavenumber, in points of the spectrum, an end of the
// usable range must lie to be taken as that whole wavenumber.
constexpr double WHOLE_MARGIN = 1e-6;

// X, or the whole number nearest to it when X lies within a millionth of a
// point (POINT, the point spacing) of it. An end worked out from the header
// may lie a unit in the last place beside the whole wavenumber it stands
// for, and the ceiling or floor taken of it would then be one off.
double whole_if_near(double x, double point) {
  const double whole = std::round(x);
  return std::fabs(x - whole) <= WHOLE_MARGIN * std::fabs(point) ? whole : x;
}

// The summary line of scan ISCAN. Every column is derived for every scan,
// interferograms and spectra alike; words a scan does not use give what the
// header routines make of them.
void print_summary(const scanlib::SCNHDR& hdr, std::int32_t iscan) {
  using namespace scanlib;
  std::array<char, 8> date;
  std::array<char, 12> time;
  IBDSTR(hdr, date);
  IBTSTR(hdr, time);

  std::int32_t left = 0;
  std::int32_t right = 0;
  IFGSID(hdr, left, right);

  // Modulation in volts, in single reals: converter steps times the step.
  float vlsb = 0.0f;
  ADCLSB(hdr, vlsb);
  const float imod = static_cast<float>(hw(hdr, QQIMOD)) * vlsb;

  double s1 = 0.0;
  double s2 = 0.0;
  double point = 0.0;
  SPTRNG(hdr, s1, s2);
  SPTSLP(hdr, point);
  const std::int32_t sbeg = ICEILD(whole_if_near(s1, point));
  const std::int32_t send = IFLORD(whole_if_near(s2, point));

  double resl = 0.0;
  APDRES(hdr, resl);

  std::array<char, HDR_TEXT_LEN> src;
  GETSRC(hdr, src);
  const std::string_view full(src.data(), src.size());
  const std::string_view source = full.substr(0, static_cast<std::size_t>(ILNBLK(full)));

  write_fmt(PRINT_UNIT, SUMMARY_LINE,
            iscan, hw(hdr, QQSRCF), date, time, left, right, imod, sbeg, send, resl, source);
}

}  // namespace
}  // namespace headdump

int main() {
  using namespace scanlib;
  using namespace headdump;

  Name input;
  Name print;
  Stamp stamp;
  open_files(ASK_INPUT, ASK_PRINT, MSG_INPUT, MSG_PRINT, input, print, stamp);

  const std::string_view title = text(input);
  const std::string_view stamp_text(stamp.data(), stamp.size());
  std::int32_t curscn = 1;
  std::int32_t line = 1;
  std::int32_t page = 1;
  HDPAGE(PRINT_UNIT, title, stamp_text, page);

  // One range without a dialogue: every scan number from 1 on (as far as a
  // four-byte number reaches), until the end of the input file.
  SCNHDR hdr{};
  walk_range(INPUT_UNIT, hdr, curscn, 1, INT32_MAX, MSG_TRACE, MSG_EOF,
             [&](SCNHDR& h, std::int32_t nxtscn) {
               SKPSCN(INPUT_UNIT, h);
               if (line > LINES_PER_PAGE) {
                 line = 1;
                 page = bump(page);
                 NEWPAG(PRINT_UNIT);
                 HDPAGE(PRINT_UNIT, title, stamp_text, page);
               }
               print_summary(h, nxtscn);
               line = bump(line);
             });
  stop_run(STOP_OK);
}
