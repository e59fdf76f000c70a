// header.cpp - the keyword table and HDRKEY, which names a header word for the
// full header listing.
#include "scanlib/scanfile/header.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace scanlib {

namespace {

// The named words of the small-field area (65..94) and of the integer area
// (129..175), in word order; every other word outside the texts is "UNDEFD".
constexpr std::string_view SMALL_KEYS[] = {
    "QQSYSV", "QQDTYP", "QQDKND", "QQDREP", "QQDYUN", "QQDXUN", "QQDEVC", "QQMOTN",
    "QQCDWN", "QQGAN1", "QQGAN2", "QQGAN3", "QQTTYP", "QQTSFT", "QQPHCR", "QQAPOD",
    "QQNTRP", "QQPWGT", "QQSSUN", "QQCYUN", "QQCXUN", "QQDYPW", "QQCYPW", "QQDINV",
    "QQDRAT", "QQGCOR", "QQSCOR", "QQCTYP", "QQISUN", "QQBORD"};
constexpr std::string_view INT_KEYS[] = {
    "QQFCDY", "QQFCMS", "QQFLEN", "QQDSIZ", "QQDSCL", "QQSRCF", "QQIBDY", "QQIBMS",
    "QQIEDY", "QQIEMS", "QQIDUR", "QQADDS", "QQISIZ", "QQADBT", "QQADRG", "QQADSB",
    "QQISMP", "QQISLP", "QQIOFF", "QQILEN", "QQICEN", "QQIMOD", "QQISUB", "QQIAVG",
    "QQTBEG", "QQTLEN", "QQTCEN", "QQTSIZ", "QQRESL", "QQPHSZ", "QQAPAR", "QQSSMP",
    "QQSTSZ", "QQSSLP", "QQSOFF", "QQSLEN", "QQCFA0", "QQCFA1", "QQCFB0", "QQCFB1",
    "QQCFC0", "QQCFC1", "QQCFD0", "QQCFD1", "QQCFE0", "QQCFE1", "QQALIA"};

static_assert(std::size(SMALL_KEYS) == QQBORD - QQSYSV + 1);
static_assert(std::size(INT_KEYS) == QQALIA - QQFCDY + 1);

constexpr std::array<std::string_view, HDR_WORDS> make_keytab() {
  std::array<std::string_view, HDR_WORDS> t{};
  for (auto& k : t) k = "UNDEFD";
  for (int w = QQDSRC; w < QQRMRK; ++w) t[w - 1] = "QQDSRC";
  for (int w = QQRMRK; w < QQSYSV; ++w) t[w - 1] = "QQRMRK";
  for (int w = QQSYSV; w <= QQBORD; ++w) t[w - 1] = SMALL_KEYS[w - QQSYSV];
  for (int w = QQFCDY; w <= QQALIA; ++w) t[w - 1] = INT_KEYS[w - QQFCDY];
  return t;
}

}  // namespace

constinit const std::array<std::string_view, HDR_WORDS> KEYTAB = make_keytab();

// The named constants and the table must agree word for word.
static_assert(make_keytab()[QQDTYP - 1] == "QQDTYP");
static_assert(make_keytab()[QQBORD - 1] == "QQBORD");
static_assert(make_keytab()[QQFLEN - 1] == "QQFLEN");
static_assert(make_keytab()[QQSLEN - 1] == "QQSLEN");
static_assert(make_keytab()[QQALIA - 1] == "QQALIA");

void header_word_out_of_range(int word) {
  std::fprintf(stderr, "? header word %d outside 1 to %d\n", word, HDR_WORDS);
  std::abort();
}

void HDRKEY(std::span<char> key, std::int32_t i) {
  const std::string_view k = (i >= 1 && i <= HDR_WORDS) ? KEYTAB[static_cast<std::size_t>(i - 1)]
                                                        : std::string_view("WHAT ?");
  const std::size_t n = std::min(key.size(), k.size());
  std::copy_n(k.begin(), n, key.begin());
  std::fill(key.begin() + static_cast<std::ptrdiff_t>(n), key.end(), ' ');
}

}  // namespace scanlib
