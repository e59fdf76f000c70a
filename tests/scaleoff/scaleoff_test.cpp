// scaleoff_test.cpp - scaleoff run as the operator runs it: one spectrum scan
// of a file, scaled and offset into a new file of one scan.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "support/spectra.h"

namespace {

using namespace spectra;

// Console texts of the program. A literal prompt leaves the cursor after it;
// the "$" lines are written as they stand and end their line.
const std::string ASK_IN = " INPUT  FILE  : ";
const std::string ASK_FRAME = " ENTER THE FRAME TO GET    : ";
const std::string ASK_SCALE = console::line("$Enter the scaling factor  >");
const std::string ASK_OFFSET = console::line("$Enter the offset value    >");
const std::string ASK_OUT = " OUTPUT FILENAME = ";
const std::string START = ASK_IN + ASK_FRAME + ASK_SCALE + ASK_OFFSET + ASK_OUT;

// Single reals of every sign and size, none a round number.
std::vector<float> reals(int n, int seed) {
  std::vector<float> v;
  for (int k = 0; k < n; ++k)
    v.push_back(static_cast<float>((k * 37 + seed) % 101 - 50) * 0.173f + static_cast<float>(k) * 1e-3f);
  return v;
}

Scan real_scan(const Axis& a, int tag, std::int32_t rep = 0) {
  Scan s{header(a, rep, tag), Type::R4, reals(rep == 2 ? 2 * a.len : a.len, tag), {}, {}};
  return s;
}

// The fixture scans of in.scn, numbered as their frames.
std::vector<Scan> in_scans() {
  std::vector<Scan> v;
  v.push_back(real_scan({100, 40}, 1));                       // 1: single reals
  Scan third = real_scan({200, 33}, 2);                       // 2: holds 1/3 for the rounding row
  for (int k = 0; k < 33; k += 3) third.r4[k] = 1.0f / 3.0f;
  v.push_back(third);
  Scan i2{header({150, 300}, 0, 3), Type::I2, {}, {}, {}};   // 3: two-byte integers, 2 records
  scanfix::word(i2.h, QQDSCL) = 3;
  for (int k = 0; k < 300; ++k) i2.i2.push_back(static_cast<std::int16_t>(k * 211 - 31000));
  v.push_back(i2);
  Scan i4{header({120, 150}, 0, 4), Type::I4, {}, {}, {}};   // 4: four-byte integers
  scanfix::word(i4.h, QQDSCL) = -2;
  for (int k = 0; k < 150; ++k)
    i4.i4.push_back(static_cast<std::int32_t>(k * 14000017 - 1050000000));
  v.push_back(i4);
  v.push_back(real_scan({300, 20}, 5, 2));                    // 5: complex pairs
  Scan ifg = real_scan({100, 40}, 6);                         // 6: an interferogram
  scanfix::word(ifg.h, QQDKND) = 0;
  v.push_back(ifg);
  v.push_back(real_scan({50, 25}, 7, 1));                     // 7: an imaginary part
  return v;
}

std::vector<Fixture> fixtures() {
  const std::vector<Scan> in = in_scans();
  std::vector<std::uint8_t> short_file = file_of({in[0], in[2]});
  short_file.resize(short_file.size() - scanfix::REC);   // the two-byte scan lacks its last record
  Scan lying = real_scan({100, 40}, 9);
  scanfix::word(lying.h, QQSLEN) = 300;                  // more points than its one record holds
  const std::string keep = "keep me\n";
  return {
      {"in.scn", file_of(in)},
      {"rev.scn", file_of({in[2], in[0]}, scanfix::Order::Reverse)},
      {"lying.scn", file_of({lying})},
      {"short.scn", short_file},
      {"empty.scn", {}},
      {"exists.scn", std::vector<std::uint8_t>(keep.begin(), keep.end())},
  };
}

// scale * x + offset in double precision, rounded once.
float affine(float x, float scale, float offset) {
  return static_cast<float>(double{scale} * double{x} + double{offset});
}

// What scaleoff writes for SCAN: every loaded value scaled and offset (a
// complex pair as a complex number), gains 1, single reals.
scanfix::Scan result(const Scan& scan, float scale, float offset) {
  std::vector<float> v = scan.loaded();
  const bool complex = scanfix::word(scan.h, QQDREP) == 2;
  for (std::size_t k = 0; k < v.size(); ++k)
    v[k] = affine(v[k], scale, complex && k % 2 == 1 ? 0.0f : offset);
  scanfix::Header h = scan.h;
  scanfix::word(h, QQGAN1) = 1;
  scanfix::word(h, QQGAN2) = 1;
  scanfix::word(h, QQGAN3) = 1;
  return written(h, v);
}

TEST(ScaleoffConsole, Results) {
  const std::vector<Scan> in = in_scans();
  const std::vector<Fixture> fx = fixtures();

  // The rounding row only shows a fault when single-precision arithmetic
  // gives another value than the double form.
  const float third = 1.0f / 3.0f;
  volatile float three = 3.0f;
  ASSERT_NE(three * third + -1.0f, affine(third, 3.0f, -1.0f));

  const Row rows[] = {
      {"scale 1 and offset 0 copy the usable range and guard points, gains become 1",
       {"in.scn", "1", "1", "0", "out.scn"}, START + OK, {{"out.scn", {result(in[0], 1.0f, 0.0f)}}}},
      {"scale 0 writes the offset at every point", {"in.scn", "1", "0", "2.5", "out.scn"},
       START + OK, {{"out.scn", {result(in[0], 0.0f, 2.5f)}}}},
      {"formed in double precision, rounded once", {"in.scn", "2", "3", "-1", "out.scn"},
       START + OK, {{"out.scn", {result(in[1], 3.0f, -1.0f)}}}},
      {"a negative scale, an exponent in the offset", {"in.scn", "2", "-2.5", "1.5E-3", "out.scn"},
       START + OK, {{"out.scn", {result(in[1], -2.5f, 1.5e-3f)}}}},
      {"two-byte integers are written as single reals", {"in.scn", "3", "2", "0.5", "out.scn"},
       START + OK, {{"out.scn", {result(in[2], 2.0f, 0.5f)}}}},
      {"four-byte integers are written as single reals", {"in.scn", "4", "0.001", "-7", "out.scn"},
       START + OK, {{"out.scn", {result(in[3], 0.001f, -7.0f)}}}},
      {"complex pairs: both parts scaled, the offset on the real part",
       {"in.scn", "5", "2", "1", "out.scn"}, START + OK, {{"out.scn", {result(in[4], 2.0f, 1.0f)}}}},
      {"an imaginary part", {"in.scn", "7", "-1", "0.25", "out.scn"}, START + OK,
       {{"out.scn", {result(in[6], -1.0f, 0.25f)}}}},
      {"a foreign-order two-byte scan", {"rev.scn", "1", "1.5", "0", "out.scn"}, START + OK,
       {{"out.scn", {result(in[2], 1.5f, 0.0f)}}}},
      {"a foreign-order single-real scan after a skipped one", {"rev.scn", "2", "4", "4", "out.scn"},
       START + OK, {{"out.scn", {result(in[0], 4.0f, 4.0f)}}}},

      // Answers: names as typed, numbers free-format.
      {"names lose their leading blanks", {"   in.scn", "1", "1", "0", "  o u t"}, START + OK,
       {{"o u t", {result(in[0], 1.0f, 0.0f)}}}},
      {"a name of 64 characters, blanks after it",
       {"in.scn", "1", "1", "0", std::string(64, 'n') + "   "}, START + OK,
       {{std::string(64, 'n'), {result(in[0], 1.0f, 0.0f)}}}},
      {"a name longer than 64 characters is refused, nothing created",
       {"in.scn", "1", "1", "0", std::string(64, 'n') + "ignored"},
       START + fatal(" ANSWER LONGER THAN 64 CHARACTERS"), {}},
      {"so is an input name, before any file is opened",
       {"in.scn" + std::string(58, ' ') + "x", "1", "1", "0", "out.scn"},
       ASK_IN + fatal(" ANSWER LONGER THAN 64 CHARACTERS"), {}},
      {"empty lines before a number are passed over", {"in.scn", "", "  ", "2", "", "3", "-1", "out.scn"},
       START + OK, {{"out.scn", {result(in[1], 3.0f, -1.0f)}}}},
      {"the rest of a number line is dropped", {"in.scn", "2 7", "3, 9", "-1 x", "out.scn"},
       START + OK, {{"out.scn", {result(in[1], 3.0f, -1.0f)}}}},
      {"a null scale keeps 0", {"in.scn", "1", ",", "4", "out.scn"}, START + OK,
       {{"out.scn", {result(in[0], 0.0f, 4.0f)}}}},
  };
  for (const Row& row : rows) check_row("scaleoff", fx, row);
}

TEST(ScaleoffConsole, Faults) {
  const std::vector<Fixture> fx = fixtures();
  const std::string LOAD = " ERROR READING MODEL SPECTRUM";

  const Row rows[] = {
      // The end of the console input, or an answer that does not read, ends
      // the run at once with the closing text: nothing is opened.
      {"no answer at all", {}, ASK_IN + OK, {}},
      {"input ends after the name", {"in.scn"}, ASK_IN + ASK_FRAME + OK, {}},
      {"input ends after the frame", {"in.scn", "1"}, ASK_IN + ASK_FRAME + ASK_SCALE + OK, {}},
      {"input ends after the scale", {"in.scn", "1", "1"},
       ASK_IN + ASK_FRAME + ASK_SCALE + ASK_OFFSET + OK, {}},
      {"input ends after the offset", {"in.scn", "1", "1", "0"}, START + OK, {}},
      {"a frame that is not a number", {"nofile.scn", "two", "1", "0", "out.scn"},
       ASK_IN + ASK_FRAME + OK, {}},
      {"a frame with a point", {"in.scn", "1.5"}, ASK_IN + ASK_FRAME + OK, {}},
      {"a scale that is not a number", {"in.scn", "1", "x", "0", "out.scn"},
       ASK_IN + ASK_FRAME + ASK_SCALE + OK, {}},

      // Fatal faults. The output is created before the scan is read and
      // stays empty.
      {"the input file does not exist", {"nofile.scn", "1", "1", "0", "out.scn"},
       START + NO_FILE + fatal(" ERROR OPENING MODEL FILE"), {}},
      {"the output file exists and is left alone", {"in.scn", "1", "1", "0", "exists.scn"},
       START + FILE_EXISTS + fatal(" ERROR OPENING OUTPUT FILE"), {}},
      {"frame 0", {"in.scn", "0", "1", "0", "out.scn"},
       START + msg("GETHDR   02> - NXTSCN VALUE IS .LT. 1") + fatal(" ERROR READING MODEL FILE"),
       {{"out.scn", {}}}},
      {"a null frame keeps 0", {"in.scn", ",", "1", "0", "out.scn"},
       START + msg("GETHDR   02> - NXTSCN VALUE IS .LT. 1") + fatal(" ERROR READING MODEL FILE"),
       {{"out.scn", {}}}},
      {"a frame beyond the last scan", {"in.scn", "8", "1", "0", "out.scn"},
       START + eof_after("000007") + fatal(" ERROR READING MODEL FILE"), {{"out.scn", {}}}},
      {"an empty input file", {"empty.scn", "1", "1", "0", "out.scn"},
       START + eof_after("000000") + fatal(" ERROR READING MODEL FILE"), {{"out.scn", {}}}},
      {"an interferogram", {"in.scn", "6", "1", "0", "out.scn"},
       START + msg("GETSPT   01> - SCAN NOT SPECTRUM") + fatal(LOAD), {{"out.scn", {}}}},
      {"a header that claims more points than its records hold", {"lying.scn", "1", "1", "0", "out.scn"},
       START + msg("LDINDX   05> RANGE BEYOND SCAN DATA") + msg("GETSPT   02>") + fatal(LOAD),
       {{"out.scn", {}}}},

      // An input file that ends inside the scan's data is an unhandled failure.
      {"the input ends inside the scan's data", {"short.scn", "2", "1", "0", "out.scn"}, START,
       {{"out.scn", {}, false}}, 255},
  };
  for (const Row& row : rows) check_row("scaleoff", fx, row);
}

// A scan of exactly the array's length is processed whole; one point more
// fails in the load, before anything is read. The large files are written
// only for these runs.
TEST(ScaleoffConsole, ArrayLimit) {
  const Scan full = real_scan({10, 65536}, 10);
  const std::vector<Fixture> fx = {
      {"full.scn", file_of({full})},
      {"over.scn", file_of({real_scan({10, 65537}, 11)})},
  };
  const Row rows[] = {
      {"a scan that fills the array exactly", {"full.scn", "1", "0.5", "-0.5", "out.scn"},
       START + OK, {{"out.scn", {result(full, 0.5f, -0.5f)}}}},
      {"a scan one point longer than the array", {"over.scn", "1", "1", "0", "out.scn"},
       START + msg("LDINDX   04> RANGE TOO LARGE FOR ARRAY") + msg("GETSPT   02>") +
           fatal(" ERROR READING MODEL SPECTRUM"),
       {{"out.scn", {}}}},
  };
  for (const Row& row : rows) check_row("scaleoff", fx, row);
}

}  // namespace
