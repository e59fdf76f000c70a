// scaleoff - scales and offsets one spectrum scan: every loaded point X
// becomes scale * X + offset, the gains become 1, and the result is written
// as the one scan of a new scan file, over the scan's whole usable range and
// its guard points, as single reals.
//
// The operator names the input file, the number of the scan wanted, the
// scale, the offset and the output file; the answers are not checked. Both
// files are opened after the dialogue and the output is created before the
// scan is read, so a later fatal fault leaves it empty.
#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "programs/single/owndialog.h"
#include "scanlib/dialog/dialog.h"
#include "scanlib/dialog/textio.h"
#include "scanlib/scanfile/hdrfields.h"
#include "scanlib/scanfile/header.h"
#include "scanlib/scanfile/scanio.h"

namespace scaleoff {
namespace {

constexpr std::int32_t INPUT_UNIT = 1;
constexpr std::int32_t OUTPUT_UNIT = 3;

constexpr std::string_view ASK_INPUT = " INPUT  FILE  : ";
constexpr std::string_view ASK_FRAME = " ENTER THE FRAME TO GET    : ";
constexpr std::string_view ASK_SCALE = "$Enter the scaling factor  >";
constexpr std::string_view ASK_OFFSET = "$Enter the offset value    >";
constexpr std::string_view ASK_OUTPUT = " OUTPUT FILENAME = ";

constexpr std::string_view MSG_OPEN_INPUT = " ERROR OPENING MODEL FILE";
constexpr std::string_view MSG_OPEN_OUTPUT = " ERROR OPENING OUTPUT FILE";
constexpr std::string_view MSG_HEADER = " ERROR READING MODEL FILE";
constexpr std::string_view MSG_LOAD = " ERROR READING MODEL SPECTRUM";
constexpr std::string_view MSG_STORE = " ERROR ON WRITE TO OUTPUT FILE";

// The data array: 65536 single reals, zero at start.
constexpr std::size_t DATA_SIZE = 65536;
std::array<float, DATA_SIZE> data{};

// scale * x + offset in double precision, rounded once to a single real.
float scaled(float x, float scale, float offset) {
  return static_cast<float>(static_cast<double>(scale) * static_cast<double>(x) +
                            static_cast<double>(offset));
}

// Every loaded point of the array described by AHDR. A complex point is a
// (real, imaginary) pair and takes scale * X + offset as a complex number:
// both parts scaled, the offset added to the real part. The count comes
// from the array header the load wrote, and never passes the array.
void scale_points(const scanlib::SCNHDR& ahdr, float scale, float offset) {
  using scanlib::hw;
  const bool complex = hw(ahdr, scanlib::QQDREP) == scanlib::DREP_CMPLX;
  const std::int64_t per_point = complex ? 2 : 1;
  const std::int64_t n = std::min<std::int64_t>(hw(ahdr, scanlib::QQSLEN),
                                                static_cast<std::int64_t>(DATA_SIZE) / per_point);
  for (std::int64_t i = 0; i < n; ++i) {
    const std::size_t k = static_cast<std::size_t>(i * per_point);
    data[k] = scaled(data[k], scale, offset);
    if (complex) data[k + 1] = scaled(data[k + 1], scale, 0.0f);
  }
}

}  // namespace
}  // namespace scaleoff

int main() {
  using namespace scanlib;
  using namespace scaleoff;

  single::Name input;
  single::Name output;
  input.fill(' ');
  output.fill(' ');
  std::int32_t frame = 0;
  float scale = 0.0f;
  float offset = 0.0f;

  single::ask(ASK_INPUT);
  single::read_name(input);
  single::ask(ASK_FRAME);
  single::read_numbers(frame);
  single::say(ASK_SCALE);
  single::read_numbers(scale);
  single::say(ASK_OFFSET);
  single::read_numbers(offset);
  single::ask(ASK_OUTPUT);
  single::read_name(output);

  std::int32_t ierr = 0;
  OPFINP(INPUT_UNIT, single::text(input), ierr);
  ERRSTP(ierr, MSG_OPEN_INPUT);
  OPFOUT(OUTPUT_UNIT, single::text(output), ierr);
  ERRSTP(ierr, MSG_OPEN_OUTPUT);

  SCNHDR fhdr{};
  SCNHDR ahdr{};
  std::int32_t curscn = 1;
  std::int32_t ieof = 0;
  GETHDR(INPUT_UNIT, fhdr, curscn, frame, ierr, ieof);
  if (ierr != 0 || ieof != 0) ERRSTP(1, MSG_HEADER);

  double w1 = 0.0;
  double w2 = 0.0;
  SPTRNG(fhdr, w1, w2);
  GETSPT(INPUT_UNIT, fhdr, data, ahdr, DTYP_R4, hw(fhdr, QQDREP), w1, w2, ierr);
  ERRSTP(ierr, MSG_LOAD);

  scale_points(ahdr, scale, offset);

  // The gains are not applied to the data: the result simply carries none.
  hw(ahdr, QQGAN1) = 1;
  hw(ahdr, QQGAN2) = 1;
  hw(ahdr, QQGAN3) = 1;

  PUTSPT(OUTPUT_UNIT, fhdr, data, ahdr, hw(ahdr, QQDTYP), hw(ahdr, QQDREP), w1, w2, ierr);
  ERRSTP(ierr, MSG_STORE);

  stop_run(single::STOP_OK);
}
