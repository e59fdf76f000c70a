// text_fuzz.cpp - the formatted and free-format readers on any text: each
// read is made twice, from a text file and from a text variable holding the
// same line, into items of several shapes.
//
// Input: one byte choosing the read (free-format or one of the layouts the
// suite reads with, and the items), then the text. An empty text is read
// from a text variable without storage, and two of the reads fill a text
// item without storage.
//
// What must hold:
//   - the status is 0, -1 (end of the file) or a positive failure number;
//   - a line with no line end, carriage return or tab reads the same from a
//     file and from a text variable: the same status and the same item
//     values, bit for bit (an item that no value reached keeps its former
//     value in both);
//   - text items are filled within their length;
//   - a statement that writes nothing into a text variable without storage
//     (the read's layout with no values, or an empty text item) ends
//     normally.
#include <fuzzer/FuzzedDataProvider.h>

#include <array>
#include <cstdint>
#include <cstring>
#include <string>

#include "fuzz/fuzz.h"
#include "scanlib/dialog/textio.h"

namespace {

using namespace scanlib;
constexpr int UNIT = 3;

// All the items a read may fill, with recognisable former values.
struct Items {
  std::int32_t i[3] = {-111, -222, -333};
  std::int16_t s = -444;
  float f[3] = {-1.25f, -2.5f, -3.75f};
  double d[5] = {-10.5, -20.5, -30.5, -40.5, -50.5};
  std::array<char, 8> t8;
  std::array<char, 4> t4;
  std::array<char, 64> t64;
  std::array<char, 16> t16;
  std::array<char, 0> t0;
  Items() {
    t8.fill('#');
    t4.fill('#');
    t64.fill('#');
    t16.fill('#');
  }
  // Member by member, bit for bit (no padding compared).
  bool operator==(const Items& o) const {
    return std::memcmp(i, o.i, sizeof i) == 0 && std::memcmp(&s, &o.s, sizeof s) == 0 &&
           std::memcmp(f, o.f, sizeof f) == 0 && std::memcmp(d, o.d, sizeof d) == 0 && t8 == o.t8 &&
           t4 == o.t4 && t64 == o.t64 && t16 == o.t16;
  }
};

// A read: a layout (none for a free-format read) and the shape of its items.
struct Pick {
  const char* layout;
  int shape;
};
// The layouts the suite reads with, and a few more of the notation; then the
// free-format reads; then the reads into a text item without storage.
constexpr Pick PICKS[] = {
    {"A", 0},           {"(A)", 1},          {"BN,I12", 2},        {"BN,F25.0", 3},
    {"BN,F25.0", 4},    {"I5,F10.3", 5},     {"2(I3,1X),A4", 6},   {"E15.7,G11.4", 7},
    {"F8.2,/,I4", 8},   {"I2,I2.2,1X,A", 9}, {"3F6.2", 10},        {"1P,E11.4,2X,I6.6", 11},
    {nullptr, 20},      {nullptr, 21},       {nullptr, 22},        {nullptr, 23},
    {nullptr, 24},      {nullptr, 25},       {"A,I5", 12},         {nullptr, 26},
};
constexpr int NPICKS = sizeof PICKS / sizeof PICKS[0];

// Reads with items of SHAPE from SOURCE (a unit or a text): R(items...)
template <class Read>
int read_shape(int shape, Items& it, Read r) {
  switch (shape) {
    case 0: return r(it.t64);
    case 1: return r(it.t16);
    case 2: return r(it.i[0]);
    case 3: return r(it.d[0]);
    case 4: return r(it.f[0]);
    case 5: return r(it.i[0], it.f[0]);
    case 6: return r(it.i[0], it.i[1], it.t4);
    case 7: return r(it.d[0], it.f[0]);
    case 8: return r(it.d[0], it.i[0]);
    case 9: return r(it.s, it.i[0], it.t8);
    case 10: return r(it.f[0], it.f[1], it.f[2]);
    case 11: return r(it.d[0], it.i[0]);
    case 12: return r(it.t0, it.i[0]);
    // Free-format shapes.
    case 20: return r(it.i[0], it.i[1]);
    case 21: return r(it.d[0], it.f[0]);
    case 22: return r(it.d[0], it.d[1], it.d[2], it.d[3], it.d[4]);
    case 23: return r(it.t8, it.i[0]);
    case 24: return r(it.s, it.d[0], it.t4);
    case 26: return r(it.t0, it.i[0]);
    default: return r(it.f[0], it.f[1], it.f[2]);
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::point(1, "console", O_WRONLY | O_CREAT | O_TRUNC);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  const Pick& pick = PICKS[data[0] % NPICKS];
  const std::string text(reinterpret_cast<const char*>(data + 1), size - 1);
  const bool free_format = pick.layout == nullptr;
  const int shape = pick.shape;
  const char* layout = free_format ? "" : pick.layout;
  // An empty text: a text variable without storage.
  const std::string_view variable = text.empty() ? std::string_view() : std::string_view(text);

  fuzz::put("text", text);
  if (open_unit(UNIT, fuzz::path("text"), FileKind::Text, false) != 0) std::abort();
  Items from_file;
  // The layout is data here (the input picks it): it is checked when the read runs.
  const int st_file = read_shape(shape, from_file, [&](auto&... items) {
    return free_format ? read_list_status(UNIT, items...)
                       : read_fmt_status(UNIT, runtime_layout{layout}, items...);
  });
  close_unit(UNIT);
  FUZZ_CHECK(st_file >= -1);

  Items from_text;
  const int st_text = read_shape(shape, from_text, [&](auto&... items) {
    return free_format ? read_list(variable, items...) : read_fmt(variable, runtime_layout{layout}, items...);
  });
  FUZZ_CHECK(st_text >= -1);

  // Nothing written: no layout here writes anything in front of its first data item.
  std::array<char, 0> none;
  if (!free_format) write_fmt(none, runtime_layout{layout});
  write_fmt(none, "A", from_text.t0);

  if (text.find_first_of("\n\r\t") == std::string::npos && !text.empty()) {
    FUZZ_CHECK(st_file == st_text);
    FUZZ_CHECK(from_file == from_text);
  }
  return 0;
}
