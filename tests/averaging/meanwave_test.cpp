// meanwave_test.cpp - meanwave run as the operator runs it: spectra paired by
// direction and source frame, lone templates, pairs across ranges and
// across rejected scans, and the dialogue's fatal faults.
#include <gtest/gtest.h>

#include "averaging/samples.h"

namespace {

using namespace avgsamples;

// Every expected console text below is built through T, so each carries the MEANWAVE name the
// program prints.
const Tag& T = MEANWAVE;
// Wherever both files open, the console shows a blank line and three prompts before any scan is
// read, so every such row begins with START.
const std::string START = BLANK + ASK_IN + ASK_AVG + ASK_RNG;   // files open, first range asked

// Shown when a scan cannot pair with the held template and takes its place. six() pads to six
// digits, so now(2) ends in 000002, the same form that tmpl() and eof_after() use.
std::string now(int n) { return msg("MEANWAVE TEMPLATE SCAN now " + six(n)); }

// Forward and reverse scans of three frames, in turn, with varied weights.
const std::vector<Spectrum> ALTERNATING = {
    spectrum(1, 0, 1, 1), spectrum(2, 1, 1, 2), spectrum(3, 0, 2, 3),
    spectrum(4, 1, 2, 1), spectrum(5, 1, 3, 2), spectrum(6, 0, 3, 5)};

// Two forward scans of one frame, then a reverse one.
const std::vector<Spectrum> SAME_DIRECTION = {spectrum(1, 0, 7, 2), spectrum(2, 0, 7, 1),
                                              spectrum(3, 1, 7, 4)};

// A forward and a reverse scan of different frames.
const std::vector<Spectrum> OTHER_FRAME = {spectrum(1, 0, 1, 3), spectrum(2, 1, 2, 1)};

// Three scans that pair in turn: the last is left alone.
const std::vector<Spectrum> ODD = {spectrum(1, 0, 4, 1), spectrum(2, 1, 4, 1),
                                   spectrum(3, 0, 5, 2)};

// A pair with an interferogram and a spectrum of another apodization
// between its two scans.
const std::vector<Spectrum> INTERRUPTED = {spectrum(1, 1, 9, 2), with(spectrum(2, 0, 9, 1), QQDKND, 0),
                                           with(spectrum(3, 0, 9, 1), QQAPOD, 2),
                                           spectrum(4, 0, 9, 6)};

// Direction code 2 pairs with a forward scan; two scans of direction 2 do
// not pair.
const std::vector<Spectrum> BOTH = {spectrum(1, 2, 1, 1), spectrum(2, 0, 1, 1),
                                    spectrum(3, 2, 1, 1), spectrum(4, 2, 1, 1)};

// Each row gets a fresh copy of these files, and check_row requires them to be left as given. So
// exists.scn still holding its text shows that the average file was refused, not overwritten.
std::map<std::string, std::vector<std::uint8_t>> given() {
  std::vector<std::uint8_t> shortened = file_of(ODD);
  // Cutting one record from the end keeps scan 3's header readable but leaves its data short. That
  // ends the last fault row with status 255.
  shortened.resize(shortened.size() - scanfix::REC);   // scan 3 lacks its data record
  const std::string keep = "keep me\n";
  return {{"alt.scn", file_of(ALTERNATING)},
          {"same.scn", file_of(SAME_DIRECTION)},
          {"frame.scn", file_of(OTHER_FRAME)},
          {"odd.scn", file_of(ODD)},
          {"gap.scn", file_of(INTERRUPTED)},
          {"both.scn", file_of(BOTH)},
          {"short.scn", shortened},
          {"empty.scn", {}},
          {"exists.scn", std::vector<std::uint8_t>(keep.begin(), keep.end())}};
}

// A "," answer reads the whole file: each row ends with end of input after the last scan. A paired
// mean takes direction code 2, and a lone template keeps its own (KEEP). Worked: scans 1 and 2 of
// ALTERNATING weigh 1 and 2, so each value is near (v1 + 2·v2)/3, the count is 3 and the duration
// is 701 + 702 = 1403.
TEST(MeanwaveConsole, Pairs) {
  const auto& A = ALTERNATING;
  // Each row holds what it shows, the fixtures, the answers typed in order, the whole console text
  // and the files expected besides the fixtures. The status is 0 unless a row gives one.
  const Row rows[] = {
      {"alternating forward and reverse scans of equal frames: one mean per pair",
       given(), {"alt.scn", "avg.scn", ","},
       START + T.tmpl(1) + T.tmpl(3) + T.tmpl(5) + T.eof_after(6) + T.ok(),
       {{"avg.scn", {mean_of(A, {1, 2}, 2), mean_of(A, {3, 4}, 2), mean_of(A, {5, 6}, 2)}}}},
      {"two scans of one direction: the first is written alone, the second takes over",
       given(), {"same.scn", "avg.scn", ","},
       START + T.tmpl(1) + now(2) + T.eof_after(3) + T.ok(),
       {{"avg.scn", {mean_of(SAME_DIRECTION, {1}, KEEP), mean_of(SAME_DIRECTION, {2, 3}, 2)}}}},
      {"different frames do not pair; the last template is written at the end",
       given(), {"frame.scn", "avg.scn", ","},
       START + T.tmpl(1) + now(2) + T.eof_after(2) + T.ok(),
       {{"avg.scn", {mean_of(OTHER_FRAME, {1}, KEEP), mean_of(OTHER_FRAME, {2}, KEEP)}}}},
      {"an odd number of scans that pair in turn",
       given(), {"odd.scn", "avg.scn", ","},
       START + T.tmpl(1) + T.tmpl(3) + T.eof_after(3) + T.ok(),
       {{"avg.scn", {mean_of(ODD, {1, 2}, 2), mean_of(ODD, {3}, KEEP)}}}},
      {"rejected scans between the two scans of a pair do not break it",
       given(), {"gap.scn", "avg.scn", ","},
       START + T.tmpl(1) + T.reject("SCAN NOT SPECTRUM", 2) +
           T.reject("APODIZATION MISMATCH", 3) + T.eof_after(4) + T.ok(),
       {{"avg.scn", {mean_of(INTERRUPTED, {1, 4}, 2)}}}},
      {"direction code 2 differs from 0 but not from itself",
       given(), {"both.scn", "avg.scn", ","},
       START + T.tmpl(1) + T.tmpl(3) + now(4) + T.eof_after(4) + T.ok(),
       {{"avg.scn", {mean_of(BOTH, {1, 2}, 2), mean_of(BOTH, {3}, KEEP), mean_of(BOTH, {4}, KEEP)}}}},
  };
  for (const Row& row : rows) check_row("meanwave", row);
}

// The range prompt returns after each range, and "0,0" or "0," ends the run without reading on, so
// these rows show no end-of-input message. A held template outlives the prompt: scan 2, read in
// the second range, still pairs with scan 1.
TEST(MeanwaveConsole, Ranges) {
  const auto& A = ALTERNATING;
  // In the rewind row the mean keeps scan 4's header as template but, by mean_of's merge, scan 3's
  // earlier begin stamp.
  const Row rows[] = {
      {"a pair across two ranges", given(), {"alt.scn", "avg.scn", "1,1", "2,3", "0,0"},
       START + T.tmpl(1) + ASK_RNG + T.tmpl(3) + ASK_RNG + T.ok(),
       {{"avg.scn", {mean_of(A, {1, 2}, 2), mean_of(A, {3}, KEEP)}}}},
      {"a range behind the current scan rewinds: the later scan is the template",
       given(), {"alt.scn", "avg.scn", "4,4", "3,3", "0,"},
       START + T.tmpl(4) + ASK_RNG + ASK_RNG + T.ok(),
       {{"avg.scn", {mean_of(A, {4, 3}, 2)}}}},
      {"a scan named twice is used twice", given(), {"alt.scn", "avg.scn", "1,2", "2,2", "0,0"},
       START + T.tmpl(1) + ASK_RNG + T.tmpl(2) + ASK_RNG + T.ok(),
       {{"avg.scn", {mean_of(A, {1, 2}, 2), mean_of(A, {2}, KEEP)}}}},
      {"#FROM left out is 1; a #TO past the end ends the run with the final write",
       given(), {"alt.scn", "avg.scn", "U,3", "4,99"},
       START + T.tmpl(1) + T.tmpl(3) + ASK_RNG + T.tmpl(5) + T.eof_after(6) + T.ok(),
       {{"avg.scn", {mean_of(A, {1, 2}, 2), mean_of(A, {3, 4}, 2), mean_of(A, {5, 6}, 2)}}}},
      {"0,0 at once writes an empty average file", given(), {"alt.scn", "avg.scn", "0,0"},
       START + T.ok(), {{"avg.scn", {}}}},
      {"an empty input", given(), {"empty.scn", "avg.scn", "1,5"},
       START + T.eof_after(0) + T.ok(), {{"avg.scn", {}}}},
  };
  for (const Row& row : rows) check_row("meanwave", row);
}

// Rows without a status end with #ERROR and status 0. Only a console input that runs out, or a
// scan cut short, gives status 255. Faults while opening the files leave no new file; later faults
// leave the average file in place.
TEST(MeanwaveConsole, Faults) {
  // "5,3", FROM above TO, and "-1,4", a negative FROM, give the same three messages.
  const std::string BAD_RANGE =
      msg("TSTNUM   01> - NUMBER OUT OF RANGE") + T.m("04> - ILLEGAL SCAN RANGE") + ERROR;
  // After "1,3", scans 1 and 2 are written as a pair. Scan 3, held as the template, is lost when
  // the fault ends the run.
  const Row rows[] = {
      {"a missing input", given(), {"nofile.scn"},
       BLANK + ASK_IN + msg("TSTIOS   01> - ERROR, IOSTAT = 000002") +
           msg("OPFINP   01> - FILE OPEN ERROR") + T.m("01> - INPUT FILE") + ERROR,
       {}},
      {"an existing average file is left untouched", given(), {"alt.scn", "exists.scn"},
       BLANK + ASK_IN + ASK_AVG + msg("TSTIOS   01> - ERROR, IOSTAT = 010032") +
           msg("OPFOUT   01> - FILE OPEN ERROR") + T.m("02> - AVERAGE FILE") + ERROR,
       {}},
      {"5,3", given(), {"alt.scn", "avg.scn", "5,3"}, START + BAD_RANGE, {{"avg.scn", {}}}},
      {"-1,4", given(), {"alt.scn", "avg.scn", "-1,4"}, START + BAD_RANGE, {{"avg.scn", {}}}},
      {"one entry", given(), {"alt.scn", "avg.scn", "3"},
       START + msg("GETNUM   03> - WRONG NUMBER OF ENTRIES") + T.m("04> - ? SCAN RANGE") + ERROR,
       {{"avg.scn", {}}}},
      {"a fault after a range leaves the held template unwritten", given(),
       {"alt.scn", "avg.scn", "1,3", "X,1"},
       START + T.tmpl(1) + T.tmpl(3) + ASK_RNG + msg("GETNUM   02> - ENTRY NOT LEGAL NUMBER") +
           T.m("04> - ? SCAN RANGE") + ERROR,
       {{"avg.scn", {mean_of(ALTERNATING, {1, 2}, 2)}}}},
      {"the console input ends", given(), {"alt.scn", "avg.scn", "1,2"}, START + T.tmpl(1) + ASK_RNG,
       {{"avg.scn", {mean_of(ALTERNATING, {1, 2}, 2)}}}, 255},
      {"the input ends inside a scan's data", given(), {"short.scn", "avg.scn", ","},
       START + T.tmpl(1), {{"avg.scn", {}, false}}, 255},
  };
  for (const Row& row : rows) check_row("meanwave", row);
}

}  // namespace
