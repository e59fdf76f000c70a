// dirmean_test.cpp - dirmean run as the operator runs it: one mean of the
// spectra of the chosen direction over all ranges, the direction filter,
// the runs that write nothing, and the dialogue's fatal faults.
#include <gtest/gtest.h>

#include "averaging/samples.h"

namespace {

using namespace avgsamples;

// The expected console text is built from the MEANWAVE tag's helpers (template, end-of-file,
// reject and tagged message lines), which dirmean shares.
const Tag& T = MEANWAVE;
// The prompts a run shows before its first scan: a blank line, then input file, average file,
// direction and scan range.
const std::string START = BLANK + ASK_IN + ASK_AVG + ASK_DIR + ASK_RNG;

// Directions forward, reverse, both, forward, reverse.
const std::vector<Spectrum> MIXED = {spectrum(1, 0, 1, 2), spectrum(2, 1, 1, 1),
                                     spectrum(3, 2, 2, 3), spectrum(4, 0, 2, 1),
                                     spectrum(5, 1, 3, 4)};

// Only reverse scans.
const std::vector<Spectrum> REVERSE = {spectrum(1, 1, 1, 1), spectrum(2, 1, 2, 1)};

// Weights that cancel: the summed count of the mean is 0.
const std::vector<Spectrum> NO_WEIGHT = {spectrum(1, 0, 1, 1), spectrum(2, 0, 1, -1)};

// Each row gets a fresh set of files; exists.scn is plain text, there only so that opening it as
// the average file fails.
std::map<std::string, std::vector<std::uint8_t>> given() {
  const std::string keep = "keep me\n";
  return {{"mix.scn", file_of(MIXED)},
          {"rev.scn", file_of(REVERSE)},
          {"zero.scn", file_of(NO_WEIGHT)},
          {"exists.scn", std::vector<std::uint8_t>(keep.begin(), keep.end())}};
}

// The last argument of mean_of follows the answer: 2 for B, 0 for F, 1 for R, the same codes as
// the second argument of spectrum. The direction answer is read without regard to case and may be
// a whole word, as "f" and "Reverse" show. With F, scan 3 (both directions) joins scans 1 and 4.
TEST(DirmeanConsole, Directions) {
  const auto& M = MIXED;
  const Row rows[] = {
      {"B takes every spectrum", given(), {"mix.scn", "avg.scn", "B", ","},
       START + T.tmpl(1) + T.eof_after(5) + T.ok(),
       {{"avg.scn", {mean_of(M, {1, 2, 3, 4, 5}, 2)}}}},
      {"F takes forward scans and scans of both directions", given(), {"mix.scn", "avg.scn", "f", ","},
       START + T.tmpl(1) + T.eof_after(5) + T.ok(), {{"avg.scn", {mean_of(M, {1, 3, 4}, 0)}}}},
      {"R: the first reverse scan is the template; others pass without a message", given(),
       {"mix.scn", "avg.scn", "Reverse", ","}, START + T.tmpl(2) + T.eof_after(5) + T.ok(),
       {{"avg.scn", {mean_of(M, {2, 3, 5}, 1)}}}},
      {"no scan of the direction: nothing written", given(), {"rev.scn", "avg.scn", "F", ","},
       START + T.eof_after(2) + T.ok(), {{"avg.scn", {}}}},
      {"a summed count of 0: the mean is not written and the run ends well", given(),
       {"zero.scn", "avg.scn", "B", ","},
       START + T.tmpl(1) + T.eof_after(2) + T.m("10> - NO POSITIVE WEIGHT, AVERAGE NOT WRITTEN") +
           T.ok(),
       {{"avg.scn", {}}}},
  };
  for (const Row& row : rows) check_row("dirmean", row);
}

// A range of "0,0" or "0," ends range entry. With F, "3,9" takes scans 3 and 4 only, since scan 5
// is reverse, and the end of the file after scan 5 writes the mean.
TEST(DirmeanConsole, Ranges) {
  const auto& M = MIXED;
  const Row rows[] = {
      {"one mean over several ranges, written after the last", given(),
       {"mix.scn", "avg.scn", "B", "4,5", "1,1", "0,0"},
       START + T.tmpl(4) + ASK_RNG + ASK_RNG + T.ok(), {{"avg.scn", {mean_of(M, {4, 5, 1}, 2)}}}},
      {"a scan named twice counts twice", given(), {"mix.scn", "avg.scn", "B", "2,3", "3,3", "0,0"},
       START + T.tmpl(2) + ASK_RNG + ASK_RNG + T.ok(), {{"avg.scn", {mean_of(M, {2, 3, 3}, 2)}}}},
      {"a range past the end ends the run with the mean", given(),
       {"mix.scn", "avg.scn", "F", "3,9"}, START + T.tmpl(3) + T.eof_after(5) + T.ok(),
       {{"avg.scn", {mean_of(M, {3, 4}, 0)}}}},
      {"#FROM 0 at once", given(), {"mix.scn", "avg.scn", "B", "0,"}, START + T.ok(),
       {{"avg.scn", {}}}},
  };
  for (const Row& row : rows) check_row("dirmean", row);
}

// When a file fault stops the run before the average file exists, the row expects no files at all.
TEST(DirmeanConsole, Faults) {
  // The prompts up to the direction only: a bad direction ends the run before the range is asked.
  const std::string ASKED = BLANK + ASK_IN + ASK_AVG + ASK_DIR;
  // An unknown or empty letter gives the reader's message first, then dirmean's own, then ERROR.
  const std::string BAD_DIR =
      msg("GETABR   01> - ENTRY NOT RECOGNIZED") + T.m("03> - SCAN DIRECTION ENTRY ILLEGAL") + ERROR;
  // In the last row "3,1" runs backwards, so the sums of scans 1 and 2 are dropped and avg.scn
  // stays empty.
  const Row rows[] = {
      {"a missing input", given(), {"nofile.scn"},
       BLANK + ASK_IN + msg("TSTIOS   01> - ERROR, IOSTAT = 000002") +
           msg("OPFINP   01> - FILE OPEN ERROR") + T.m("01> - INPUT FILE") + ERROR,
       {}},
      {"an existing average file", given(), {"mix.scn", "exists.scn"},
       BLANK + ASK_IN + ASK_AVG + msg("TSTIOS   01> - ERROR, IOSTAT = 010032") +
           msg("OPFOUT   01> - FILE OPEN ERROR") + T.m("02> - AVERAGE FILE") + ERROR,
       {}},
      {"a direction letter not offered", given(), {"mix.scn", "avg.scn", "X"}, ASKED + BAD_DIR,
       {{"avg.scn", {}}}},
      {"an empty direction answer", given(), {"mix.scn", "avg.scn", ""}, ASKED + BAD_DIR,
       {{"avg.scn", {}}}},
      {"a range fault after scans were summed writes no mean", given(),
       {"mix.scn", "avg.scn", "B", "1,2", "3,1"},
       START + T.tmpl(1) + ASK_RNG + msg("TSTNUM   01> - NUMBER OUT OF RANGE") +
           T.m("04> - ILLEGAL SCAN RANGE") + ERROR,
       {{"avg.scn", {}}}},
  };
  for (const Row& row : rows) check_row("dirmean", row);
}

}  // namespace
