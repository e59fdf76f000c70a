// lists_fuzz.cpp - the two text files the single-spectrum programs read as
// free-format lists: the calibration-factor file (one read of up to four or
// five coefficients) and the line list of a parameters file (one read of a
// position and a strength per entry, up to a fixed number of entries).
//
// Input: the text of the file.
//
// What must hold:
//   - a read of five coefficients takes the same first four values as a
//     read of four from the same file, from the same former values, and
//     stops the same way unless the read of four was complete;
//   - the line list never takes more entries than its arrays hold, and every
//     entry the loop counts came from a read that succeeded.
#include <array>
#include <cstdint>
#include <string>

#include "fuzz/fuzz.h"
#include "scanlib/dialog/textio.h"

namespace {

using namespace scanlib;
constexpr int UNIT = 3;
constexpr std::size_t LINES = 64;   // entries the line list holds

int open_text() { return open_unit(UNIT, fuzz::path("list"), FileKind::Text, false); }

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::point(1, "console", O_WRONLY | O_CREAT | O_TRUNC);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::put("list", data, size);

  // Calibration factors.
  const std::array<double, 5> former = {1.5, -2.5, 3.5, -4.5, 5.5};
  std::array<double, 5> four = former, five = former;
  if (open_text() != 0) std::abort();
  const int st4 = read_list_status(UNIT, {four[0], four[1], four[2], four[3]});
  close_unit(UNIT);
  if (open_text() != 0) std::abort();
  const int st5 = read_list_status(UNIT, {five[0], five[1], five[2], five[3], five[4]});
  close_unit(UNIT);
  FUZZ_CHECK(st4 >= -1 && st5 >= -1);
  for (int k = 0; k < 4; ++k) FUZZ_CHECK(fuzz::same_bits(four[k], five[k]));
  FUZZ_CHECK(fuzz::same_bits(four[4], former[4]));
  if (st4 != 0) FUZZ_CHECK(st5 == st4);
  if (st5 == 0) FUZZ_CHECK(st4 == 0);

  // Line list.
  std::array<double, LINES> position;
  std::array<float, LINES> strength;
  position.fill(-1.0);
  strength.fill(-1.0f);
  if (open_text() != 0) std::abort();
  std::size_t n = 0;
  int st = 0;
  while (n < LINES) {
    st = read_list_status(UNIT, {position[n], strength[n]});
    if (st != 0) break;
    ++n;
  }
  close_unit(UNIT);
  FUZZ_CHECK(n <= LINES);
  FUZZ_CHECK(st >= -1);
  return 0;
}
