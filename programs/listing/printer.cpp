// printer.cpp - page and line keeping of the listing printer.
//
// A full row is written only when the entry after it arrives (or by PRTEND),
// so a page never ends with a heading and no row under it except for a scan
// that has no value at all. Every scan starts a page of its own; the page
// number runs over the whole print file.
#include "programs/listing/printer.h"

#include <array>
#include <span>
#include <tuple>
#include <type_traits>
#include <utility>

#include "scanlib/dialog/dates.h"
#include "scanlib/dialog/dialog.h"
#include "scanlib/dialog/textio.h"
#include "scanlib/kernels/convert.h"
#include "scanlib/scanfile/hdrfields.h"
#include "scanlib/scanfile/labels.h"

namespace listing {
namespace {

constexpr std::size_t TITLE_LEN = 64;
constexpr std::size_t STAMP_LEN = 19;
constexpr std::size_t LABEL_LEN = 32;
// The group count of the row layouts, and so the most entries a row holds.
constexpr std::int32_t MAX_ENTRIES = 10;

constexpr std::string_view PAGE_LAYOUT = "(6X,\"PAGE \",I3.3,5X,A,5X,A,/)";
constexpr std::string_view SOURCE_LAYOUT = "(6X,\"SOURCE: \",A,5X,\"REMARK: \",A)";
constexpr std::string_view SCAN_LAYOUT =
    "(6X,\"SCAN: \",I4.4,5X,\"FRAME: \",I4.4,5X,\"DATE: \",A,5X,\"TIME: \",A)";
constexpr std::string_view UNITS_LAYOUT = "(6X,\"SAMPLE UNITS: \",A,5X,\"DATA UNITS: \",A,/)";

constexpr std::string_view WAVE_ROW = "(4X,10(2X,0P,F9.3,1X,1P,E11.4))";
constexpr std::string_view WAVE_LINE = "(1X,0P,F9.3,\",\",1P,E11.4)";
constexpr std::string_view FRNG_ROW = "(4X,10(2X,I6.6,1X,1P,E11.4))";
constexpr std::string_view FRNG_LINE = "(1X,I6.6,\",\",1P,E11.4)";

struct State {
  Variant variant = Variant::Wavelist;
  std::int32_t unit = 2;
  std::int32_t fmt = FMT_PAGE;
  std::array<char, TITLE_LEN> title{};
  std::int32_t title_len = 0;
  std::array<char, STAMP_LEN> stamp{};
  std::int32_t page = 1;
  std::int32_t line = 1;
  std::int32_t per_row = 4;
  std::array<double, MAX_ENTRIES> wave{};
  std::array<std::int32_t, MAX_ENTRIES> sample{};
  std::array<float, MAX_ENTRIES> value{};
  std::int32_t entry = 1;   // 1 + the pending entries
};

State st;

// One row of N entries, abscissa and value in turn, through the variant's
// row layout (which ends the row after the last entry): the wavenumbers
// (double) take WAVE_ROW, the sample numbers (four-byte) FRNG_ROW.
template <class X, std::size_t... I>
void write_row(const std::array<X, MAX_ENTRIES>& xs, std::index_sequence<I...>) {
  std::apply(
      [](const auto&... v) {
        if constexpr (std::is_same_v<X, double>) {
          scanlib::write_fmt(st.unit, WAVE_ROW, v...);
        } else {
          scanlib::write_fmt(st.unit, FRNG_ROW, v...);
        }
      },
      std::tuple_cat(std::tie(xs[I], st.value[I])...));
}

template <class X, std::size_t... N>
void write_pending(const std::array<X, MAX_ENTRIES>& xs, std::int32_t count,
                   std::index_sequence<N...>) {
  // Picks the row writer for COUNT entries (1..MAX_ENTRIES).
  ((count == static_cast<std::int32_t>(N) + 1 ? write_row(xs, std::make_index_sequence<N + 1>{})
                                               : void()),
   ...);
}

void new_page() {
  scanlib::NEWPAG(st.unit);
  ++st.page;
  st.line = 1;
}

// The pending entries as one row, on a new page when this one is full.
void flush_row() {
  if (st.line > LINE_LIMIT) new_page();
  if (st.line == 1) PAGHDR();
  const std::int32_t count = st.entry - 1;
  if (st.variant == Variant::Wavelist) {
    write_pending(st.wave, count, std::make_index_sequence<MAX_ENTRIES>{});
  } else {
    write_pending(st.sample, count, std::make_index_sequence<MAX_ENTRIES>{});
  }
  ++st.line;
  st.entry = 1;
}

void put_text(std::span<char> dst, std::string_view src) {
  for (std::size_t i = 0; i < dst.size(); ++i) dst[i] = i < src.size() ? src[i] : ' ';
}

// The sample-axis and data labels of the heading, LABEL_LEN characters each.
// Labels are finished in a working text wide enough for any label and then
// cut, so a long composed label loses only what the heading cannot show.
void unit_labels(const scanlib::SCNHDR& ihdr, std::int32_t icomp,
                 std::array<char, LABEL_LEN>& sample, std::array<char, LABEL_LEN>& data) {
  std::array<char, scanlib::LBL_ESC_BUFLEN> work;
  std::int32_t n = 0;
  std::int32_t iatom = 1;
  if (st.variant == Variant::Wavelist) {
    work.fill(' ');
    n = 0;
    scanlib::SUNLBL(ihdr, "^", " ", work, n, iatom);
    put_text(sample, {work.data(), static_cast<std::size_t>(n)});
  } else {
    put_text(sample, "SAMPLES");
  }
  if (icomp == COMP_PH) {
    put_text(data, "RADIANS");
  } else if (st.variant == Variant::Wavelist) {
    scanlib::DUNLBL(ihdr, 1, "^", " ", work, n, iatom);
    put_text(data, {work.data(), static_cast<std::size_t>(n)});
  } else {
    scanlib::DATLBL(ihdr, 1, work, n, iatom);
    scanlib::LBLESC(work, n, "<", ">");
    put_text(data, {work.data(), static_cast<std::size_t>(n)});
  }
}

}  // namespace

void PRTINI(Variant variant, std::int32_t iunit, std::string_view title, std::int32_t ifmt) {
  st.variant = variant;
  st.per_row = variant == Variant::Wavelist ? 4 : 5;
  scanlib::DTMSTR(st.stamp);
  put_text(st.title, title);
  st.title_len = scanlib::ILNBLK({st.title.data(), st.title.size()});
  st.unit = iunit;
  st.fmt = ifmt;
  st.page = 1;
  st.line = 1;
  st.entry = 1;
}

void PAGHDR() {
  const std::string_view title(st.title.data(), static_cast<std::size_t>(st.title_len));
  scanlib::write_fmt(st.unit, PAGE_LAYOUT, st.page, st.stamp, title);
  st.line += 2;
}

void PRTSCN(const scanlib::SCNHDR& ihdr, std::int32_t iscan, std::int32_t icomp) {
  if (st.fmt != FMT_PAGE) return;
  if (st.line != 1) new_page();
  PAGHDR();

  std::array<char, scanlib::HDR_TEXT_LEN> source;
  std::array<char, scanlib::HDR_TEXT_LEN> remark;
  scanlib::GETSRC(ihdr, source);
  scanlib::GETRMK(ihdr, remark);
  scanlib::write_fmt(st.unit, SOURCE_LAYOUT, source, remark);

  std::array<char, 8> date;
  std::array<char, 12> time;
  scanlib::IBDSTR(ihdr, date);
  scanlib::IBTSTR(ihdr, time);
  scanlib::write_fmt(st.unit, SCAN_LAYOUT,
                     iscan, scanlib::hw(ihdr, scanlib::QQSRCF), date, time);

  std::array<char, LABEL_LEN> sample;
  std::array<char, LABEL_LEN> data;
  unit_labels(ihdr, icomp, sample, data);
  scanlib::write_fmt(st.unit, UNITS_LAYOUT, sample, data);
  st.line += 4;
}

void PRTVAL(double x, float v) {
  if (st.fmt != FMT_PAGE) {
    if (st.variant == Variant::Wavelist) {
      scanlib::write_fmt(st.unit, WAVE_LINE, x, v);
    } else {
      scanlib::write_fmt(st.unit, FRNG_LINE, scanlib::trunc_i4(x), v);
    }
    return;
  }
  if (st.entry > st.per_row) flush_row();
  const auto k = static_cast<std::size_t>(st.entry - 1);
  st.wave[k] = x;
  st.sample[k] = scanlib::trunc_i4(x);
  st.value[k] = v;
  ++st.entry;
}

void PRTVAL(std::int32_t x, float v) {
  if (st.fmt != FMT_PAGE) {
    if (st.variant == Variant::Wavelist) {
      scanlib::write_fmt(st.unit, WAVE_LINE, static_cast<double>(x), v);
    } else {
      scanlib::write_fmt(st.unit, FRNG_LINE, x, v);
    }
    return;
  }
  if (st.entry > st.per_row) flush_row();
  const auto k = static_cast<std::size_t>(st.entry - 1);
  st.wave[k] = static_cast<double>(x);
  st.sample[k] = x;
  st.value[k] = v;
  ++st.entry;
}

void PRTEND() {
  if (st.fmt != FMT_PAGE || st.entry <= 1) return;
  flush_row();
}

}  // namespace listing
