// header_test.cpp - the keyword table, HDRKEY and the header word accessor.
#include <gtest/gtest.h>

#include <array>
#include <climits>
#include <string>
#include <string_view>

#include "scanlib/scanfile/header.h"

namespace scanlib {
namespace {

// Fills the key with '?' before HDRKEY writes it, so any column HDRKEY left unwritten would show
// in the result and fail the comparison.
std::string key_of(std::int32_t i, std::size_t len = 6) {
  std::string key(len, '?');
  HDRKEY(key, i);
  return key;
}

TEST(HdrKey, NamesEveryWordAndRejectsOthers) {
  struct Row { std::int32_t word; std::string_view key; };
  // The rows take both ends of each range of words: 1–32 and 33–64 repeat one text keyword, 95–128
  // and 176–224 are UNDEFD, and anything outside 1–224, including INT_MIN and INT_MAX, gives "WHAT
  // ?".
  const Row rows[] = {
      {1, "QQDSRC"},   {32, "QQDSRC"},  {33, "QQRMRK"},  {64, "QQRMRK"},
      {65, "QQSYSV"},  {94, "QQBORD"},  {95, "UNDEFD"},  {128, "UNDEFD"},
      {129, "QQFCDY"}, {175, "QQALIA"}, {176, "UNDEFD"}, {192, "UNDEFD"},
      {193, "UNDEFD"}, {224, "UNDEFD"}, {0, "WHAT ?"},   {-1, "WHAT ?"},
      {225, "WHAT ?"}, {INT_MIN, "WHAT ?"}, {INT_MAX, "WHAT ?"},
  };
  for (const Row& r : rows) EXPECT_EQ(key_of(r.word), r.key) << "word " << r.word;
}

TEST(HdrKey, KeyIsCutOrBlankPaddedToItsLength) {
  EXPECT_EQ(key_of(QQDTYP, 4), "QQDT");
  EXPECT_EQ(key_of(QQDTYP, 9), "QQDTYP   ");
  // An out-of-range word is padded too: "WHAT ?" gains two blanks to fill eight columns.
  EXPECT_EQ(key_of(0, 8), "WHAT ?  ");
}

// The named constants and the keyword table are two listings of the same
// words: a constant with a wrong number would address the wrong field.
TEST(HdrKey, EveryNamedConstantMatchesItsKeyword) {
  struct Row { int word; std::string_view key; };
  const Row rows[] = {
      {QQDSRC, "QQDSRC"}, {QQRMRK, "QQRMRK"}, {QQSYSV, "QQSYSV"}, {QQDTYP, "QQDTYP"},
      {QQDKND, "QQDKND"}, {QQDREP, "QQDREP"}, {QQDYUN, "QQDYUN"}, {QQDXUN, "QQDXUN"},
      {QQDEVC, "QQDEVC"}, {QQMOTN, "QQMOTN"}, {QQCDWN, "QQCDWN"}, {QQGAN1, "QQGAN1"},
      {QQGAN2, "QQGAN2"}, {QQGAN3, "QQGAN3"}, {QQTTYP, "QQTTYP"}, {QQTSFT, "QQTSFT"},
      {QQPHCR, "QQPHCR"}, {QQAPOD, "QQAPOD"}, {QQNTRP, "QQNTRP"}, {QQPWGT, "QQPWGT"},
      {QQSSUN, "QQSSUN"}, {QQCYUN, "QQCYUN"}, {QQCXUN, "QQCXUN"}, {QQDYPW, "QQDYPW"},
      {QQCYPW, "QQCYPW"}, {QQDINV, "QQDINV"}, {QQDRAT, "QQDRAT"}, {QQGCOR, "QQGCOR"},
      {QQSCOR, "QQSCOR"}, {QQCTYP, "QQCTYP"}, {QQISUN, "QQISUN"}, {QQBORD, "QQBORD"},
      {QQFCDY, "QQFCDY"}, {QQFCMS, "QQFCMS"}, {QQFLEN, "QQFLEN"}, {QQDSIZ, "QQDSIZ"},
      {QQDSCL, "QQDSCL"}, {QQSRCF, "QQSRCF"}, {QQIBDY, "QQIBDY"}, {QQIBMS, "QQIBMS"},
      {QQIEDY, "QQIEDY"}, {QQIEMS, "QQIEMS"}, {QQIDUR, "QQIDUR"}, {QQADDS, "QQADDS"},
      {QQISIZ, "QQISIZ"}, {QQADBT, "QQADBT"}, {QQADRG, "QQADRG"}, {QQADSB, "QQADSB"},
      {QQISMP, "QQISMP"}, {QQISLP, "QQISLP"}, {QQIOFF, "QQIOFF"}, {QQILEN, "QQILEN"},
      {QQICEN, "QQICEN"}, {QQIMOD, "QQIMOD"}, {QQISUB, "QQISUB"}, {QQIAVG, "QQIAVG"},
      {QQTBEG, "QQTBEG"}, {QQTLEN, "QQTLEN"}, {QQTCEN, "QQTCEN"}, {QQTSIZ, "QQTSIZ"},
      {QQRESL, "QQRESL"}, {QQPHSZ, "QQPHSZ"}, {QQAPAR, "QQAPAR"}, {QQSSMP, "QQSSMP"},
      {QQSTSZ, "QQSTSZ"}, {QQSSLP, "QQSSLP"}, {QQSOFF, "QQSOFF"}, {QQSLEN, "QQSLEN"},
      {QQCFA0, "QQCFA0"}, {QQCFA1, "QQCFA1"}, {QQCFB0, "QQCFB0"}, {QQCFB1, "QQCFB1"},
      {QQCFC0, "QQCFC0"}, {QQCFC1, "QQCFC1"}, {QQCFD0, "QQCFD0"}, {QQCFD1, "QQCFD1"},
      {QQCFE0, "QQCFE0"}, {QQCFE1, "QQCFE1"}, {QQALIA, "QQALIA"},
  };
  for (const Row& r : rows) EXPECT_EQ(key_of(r.word), r.key) << "word " << r.word;
  // Each keyword names its own word (text areas excepted), so none repeats.
  int named = 0;
  // Starts at QQSYSV because QQDSRC and QQRMRK name the 64 text words, not one each; KEYTAB is
  // indexed from zero, hence w - 1.
  for (int w = QQSYSV; w <= HDR_WORDS; ++w) named += KEYTAB[static_cast<std::size_t>(w - 1)] != "UNDEFD";
  // Of the 79 rows, all but QQDSRC and QQRMRK must be the only non-UNDEFD entries, so 77 distinct
  // named words are expected.
  EXPECT_EQ(named, static_cast<int>(std::size(rows)) - 2);
}

// hw(h, w) addresses h[w - 1]; the checks pin word 1 to h[0], HDR_WORDS to h[223] and QQDTYP to
// h[65].
TEST(HeaderWord, AccessorIsNumberedFromOne) {
  SCNHDR h{};
  hw(h, 1) = 11;
  hw(h, HDR_WORDS) = 224;
  hw(h, QQDTYP) = 2;
  EXPECT_EQ(h[0], 11);
  EXPECT_EQ(h[223], 224);
  EXPECT_EQ(h[65], 2);
  // Reads through a const reference so that the const overload of hw is exercised too.
  const SCNHDR& c = h;
  EXPECT_EQ(hw(c, QQDTYP), 2);
}

// Zero, negative, one-past-the-end and INT_MIN words must each abort with a message containing
// "header word" rather than touch memory outside the header.
TEST(HeaderWordDeathTest, WordOutsideTheHeaderStopsTheProcess) {
  SCNHDR h{};
  for (int w : {0, -1, HDR_WORDS + 1, INT_MIN}) {
    EXPECT_DEATH(hw(h, w) = 1, "header word") << "word " << w;
  }
}

}  // namespace
}  // namespace scanlib
