// rollmean_test.cpp - rollmean run as the operator runs it: blocks of scan
// positions, short last blocks, blocks without an accepted spectrum, the
// direction filter, the block length answer and the fatal faults.
#include <gtest/gtest.h>

#include "averaging/samples.h"

namespace {

using namespace avgsamples;

const Tag& T = ROLLMEAN;
// All four prompts come before any scan is read, so every row that gets past the number prompt
// begins with ASKED.
const std::string ASKED = BLANK + ASK_IN + ASK_AVG + ASK_DIR + ASK_NUM;

// Seven spectra with varied weights and directions.
const std::vector<Spectrum> SEVEN = {spectrum(1, 0, 1, 1), spectrum(2, 1, 1, 2),
                                     spectrum(3, 0, 2, 1), spectrum(4, 1, 2, 3),
                                     spectrum(5, 0, 3, 1), spectrum(6, 1, 3, 1),
                                     spectrum(7, 2, 4, 2)};

// Two spectra, two interferograms, a spectrum: the second block of two has
// nothing to average.
std::vector<Spectrum> gapped() {
  // Scans 3 and 4 are interferograms (data kind 0). With blocks of 2, each of them is rejected, so
  // block 3–4 writes no mean and shows no template.
  return {spectrum(1, 0, 1, 1), spectrum(2, 0, 1, 1), with(spectrum(3, 0, 1, 1), QQDKND, 0),
          with(spectrum(4, 0, 1, 1), QQDKND, 0), spectrum(5, 0, 1, 1)};
}

// Each block takes its own template: the second block's spectra are longer
// than the first block's.
std::vector<Spectrum> lengths() {
  // Scans 3 and 4 get SLEN + 8 = 48 points padded with 0.5, and settle() makes the size words
  // agree. The second block's mean then holds 48 points, which only a template taken within that
  // block gives.
  std::vector<Spectrum> v = {spectrum(1, 0, 1, 1), spectrum(2, 0, 1, 2), spectrum(3, 0, 1, 1),
                             spectrum(4, 0, 1, 3)};
  for (int k = 2; k < 4; ++k) {
    scanfix::word(v[static_cast<std::size_t>(k)].h, QQSLEN) = SLEN + 8;
    v[static_cast<std::size_t>(k)].v.resize(SLEN + 8, 0.5f);
    settle(v[static_cast<std::size_t>(k)]);
  }
  return v;
}

std::map<std::string, std::vector<std::uint8_t>> given() {
  std::vector<std::uint8_t> shortened = file_of(SEVEN);
  // With scan 7's data record gone, blocks 1–3 and 4–6 still show their templates before the run
  // dies with status 255.
  shortened.resize(shortened.size() - scanfix::REC);   // scan 7 lacks its data record
  const std::string keep = "keep me\n";
  return {{"seven.scn", file_of(SEVEN)},
          {"gap.scn", file_of(gapped())},
          {"len.scn", file_of(lengths())},
          {"short.scn", shortened},
          {"empty.scn", {}},
          {"exists.scn", std::vector<std::uint8_t>(keep.begin(), keep.end())}};
}

// Written means take direction code 2 under B, even for the lone scan 7, 0 under F and 1 under R.
// The filter skips scans without a message. Under F with blocks of 2, scans 2, 4 and 6 (code 1)
// drop out while scan 7 (code 2) passes. Under R with blocks of 4, block 1–4 averages scans 2 and
// 4, and block 5–7 averages scans 6 and 7.
TEST(RollmeanConsole, Blocks) {
  const auto& S = SEVEN;
  // gapped() and lengths() build new vectors, so G and L are held by value, not by reference.
  const auto G = gapped();
  const auto L = lengths();
  const Row rows[] = {
      {"blocks of 3 over 7 scans: 1-3, 4-6 and 7", given(), {"seven.scn", "avg.scn", "B", "3"},
       ASKED + T.tmpl(1) + T.tmpl(4) + T.tmpl(7) + T.eof_after(7) + T.ok(),
       {{"avg.scn", {mean_of(S, {1, 2, 3}, 2), mean_of(S, {4, 5, 6}, 2), mean_of(S, {7}, 2)}}}},
      {"U gives blocks of 2", given(), {"seven.scn", "avg.scn", "B", "U"},
       ASKED + T.tmpl(1) + T.tmpl(3) + T.tmpl(5) + T.tmpl(7) + T.eof_after(7) + T.ok(),
       {{"avg.scn",
         {mean_of(S, {1, 2}, 2), mean_of(S, {3, 4}, 2), mean_of(S, {5, 6}, 2), mean_of(S, {7}, 2)}}}},
      {"an empty answer gives blocks of 2; a block ending at the end of the file",
       given(), {"gap.scn", "avg.scn", "B", ""},
       ASKED + T.tmpl(1) + T.reject("SCAN NOT SPECTRUM", 3) + T.reject("SCAN NOT SPECTRUM", 4) +
           T.tmpl(5) + T.eof_after(5) + T.ok(),
       {{"avg.scn", {mean_of(G, {1, 2}, 2), mean_of(G, {5}, 2)}}}},
      {"the direction filter: skipped scans count as positions of their block", given(),
       {"seven.scn", "avg.scn", "F", "2"},
       ASKED + T.tmpl(1) + T.tmpl(3) + T.tmpl(5) + T.tmpl(7) + T.eof_after(7) + T.ok(),
       {{"avg.scn",
         {mean_of(S, {1}, 0), mean_of(S, {3}, 0), mean_of(S, {5}, 0), mean_of(S, {7}, 0)}}}},
      {"R with blocks of 4", given(), {"seven.scn", "avg.scn", "R", "4"},
       ASKED + T.tmpl(2) + T.tmpl(6) + T.eof_after(7) + T.ok(),
       {{"avg.scn", {mean_of(S, {2, 4}, 1), mean_of(S, {6, 7}, 1)}}}},
      {"each block has a template of its own", given(), {"len.scn", "avg.scn", "B", "2"},
       ASKED + T.tmpl(1) + T.tmpl(3) + T.eof_after(4) + T.ok(),
       {{"avg.scn", {mean_of(L, {1, 2}, 2), mean_of(L, {3, 4}, 2)}}}},
      {"one block holds the whole file", given(), {"seven.scn", "avg.scn", "B", "1000000"},
       ASKED + T.tmpl(1) + T.eof_after(7) + T.ok(),
       {{"avg.scn", {mean_of(S, {1, 2, 3, 4, 5, 6, 7}, 2)}}}},
      {"an empty input", given(), {"empty.scn", "avg.scn", "B", "3"},
       ASKED + T.eof_after(0) + T.ok(), {{"avg.scn", {}}}},
  };
  for (const Row& row : rows) check_row("rollmean", row);
}

// A block length of 0 or below shows only the program's own message. A letter, or two entries,
// shows the reader's GETNUM message first. A bad direction letter stops before the number prompt.
// Each fault after the average file's name leaves that file present and empty.
TEST(RollmeanConsole, Faults) {
  const std::string NOT_POSITIVE = T.m("04> - NUMBER MUST BE POSITIVE") + ERROR;
  const Row rows[] = {
      {"a block length of 0", given(), {"seven.scn", "avg.scn", "B", "0"}, ASKED + NOT_POSITIVE,
       {{"avg.scn", {}}}},
      {"a negative block length", given(), {"seven.scn", "avg.scn", "B", "-3"}, ASKED + NOT_POSITIVE,
       {{"avg.scn", {}}}},
      {"a letter for the block length", given(), {"seven.scn", "avg.scn", "B", "A"},
       ASKED + msg("GETNUM   02> - ENTRY NOT LEGAL NUMBER") + T.m("04> - ILLEGAL NUMBER ENTRY") +
           ERROR,
       {{"avg.scn", {}}}},
      {"two block lengths", given(), {"seven.scn", "avg.scn", "B", "2,3"},
       ASKED + msg("GETNUM   03> - WRONG NUMBER OF ENTRIES") + T.m("04> - ILLEGAL NUMBER ENTRY") +
           ERROR,
       {{"avg.scn", {}}}},
      {"a direction letter not offered", given(), {"seven.scn", "avg.scn", "Q"},
       BLANK + ASK_IN + ASK_AVG + ASK_DIR + msg("GETABR   01> - ENTRY NOT RECOGNIZED") +
           T.m("03> - SCAN DIRECTION ENTRY ILLEGAL") + ERROR,
       {{"avg.scn", {}}}},
      {"a missing input", given(), {"nofile.scn"},
       BLANK + ASK_IN + msg("TSTIOS   01> - ERROR, IOSTAT = 000002") +
           msg("OPFINP   01> - FILE OPEN ERROR") + T.m("01> - INPUT FILE") + ERROR,
       {}},
      {"an existing average file", given(), {"seven.scn", "exists.scn"},
       BLANK + ASK_IN + ASK_AVG + msg("TSTIOS   01> - ERROR, IOSTAT = 010032") +
           msg("OPFOUT   01> - FILE OPEN ERROR") + T.m("02> - AVERAGE FILE") + ERROR,
       {}},
      {"the input ends inside a scan's data: the blocks before it are written", given(),
       {"short.scn", "avg.scn", "B", "3"}, ASKED + T.tmpl(1) + T.tmpl(4),
       {{"avg.scn", {}, false}}, 255},
      {"the console input ends", given(), {"seven.scn", "avg.scn", "B"},
       BLANK + ASK_IN + ASK_AVG + ASK_DIR + ASK_NUM, {{"avg.scn", {}}}, 255},
  };
  for (const Row& row : rows) check_row("rollmean", row);
}

}  // namespace
