// spectrum_mean.cpp - the dialogue pieces, template checks, weighting and
// writing that the spectrum averaging programs share.
#include "programs/averaging/spectrum_mean.h"

#include <algorithm>

#include "scanlib/dialog/dialog.h"
#include "scanlib/scanfile/hdrfields.h"
#include "scanlib/scanfile/labels.h"
#include "scanlib/scanfile/scanio.h"

namespace averaging {

using scanlib::hw;
using scanlib::SCNHDR;

namespace {

std::string_view text(const Name& name) { return scanlib::text_of(name); }

// The first OUT.size() characters of a finished label, built in a buffer
// long enough for any label so that a long one is cut only here. Superscript
// and subscript marks both become a blank.
void data_label(const SCNHDR& h, std::span<char> out) {
  std::array<char, scanlib::LBL_ESC_BUFLEN> buf;
  buf.fill(' ');
  std::int32_t n = 0;
  std::int32_t iatom = 1;
  scanlib::DUNLBL(h, 1, " ", " ", buf, n, iatom);
  std::copy_n(buf.begin(), out.size(), out.begin());
}

void sample_label(const SCNHDR& h, std::span<char> out) {
  std::array<char, scanlib::LBL_ESC_BUFLEN> buf;
  buf.fill(' ');
  std::int32_t n = 0;
  std::int32_t iatom = 1;
  scanlib::SUNLBL(h, " ", " ", buf, n, iatom);
  std::copy_n(buf.begin(), out.size(), out.begin());
}

// Two texts compared with the shorter padded with blanks.
bool same_text(std::string_view a, std::string_view b) {
  if (a.size() > b.size()) std::swap(a, b);
  if (b.substr(0, a.size()) != a) return false;
  return b.find_first_not_of(' ', a.size()) == std::string_view::npos;
}

// Two reals differ only when they are ordered and unequal: a value that is
// not a number never makes a mismatch.
bool differ(double a, double b) { return a < b || a > b; }

// The values a mean sums and scales: the template's count, which a
// successful load has already fitted to the arrays.
std::size_t value_count(const Template& tmpl, std::size_t capacity) {
  return std::min(static_cast<std::size_t>(std::max(tmpl.dsiz, 0)), capacity);
}

}  // namespace

void open_files(const Texts& tx) {
  Name fname;
  std::int32_t ierr = 0;
  scanlib::PROMPT(ASK_INPUT);
  scanlib::GETLIN(fname, ierr);
  if (ierr == 0) scanlib::OPFINP(INPUT_UNIT, text(fname), ierr);
  scanlib::ERRSTP(ierr, tx.input);
  scanlib::PROMPT(ASK_AVERAGE);
  scanlib::GETLIN(fname, ierr);
  if (ierr == 0) scanlib::OPFOUT(AVERAGE_UNIT, text(fname), ierr);
  scanlib::ERRSTP(ierr, tx.average);
}

std::int32_t ask_direction(const Texts& tx) {
  return scanlib::ASKABR(ASK_DIRECTION, DIRECTION_LETTERS, tx.direction) - 1;
}

bool direction_matches(std::int32_t dir, std::int32_t motn) {
  return dir == MOTN_BOTH || motn == MOTN_BOTH || motn == dir;
}

void take_template(const SCNHDR& fhdr, Template& tmpl) {
  data_label(fhdr, tmpl.data_label);
  sample_label(fhdr, tmpl.sample_label);
  scanlib::SPTSLP(fhdr, tmpl.step);
  scanlib::SPTOFF(fhdr, tmpl.offset);
  scanlib::IFGRES(fhdr, tmpl.resolution);
  tmpl.slen = hw(fhdr, scanlib::QQSLEN);
  tmpl.apod = hw(fhdr, scanlib::QQAPOD);
  tmpl.dtyp = hw(fhdr, scanlib::QQDTYP);
  tmpl.drep = hw(fhdr, scanlib::QQDREP);
  tmpl.dsiz = hw(fhdr, scanlib::QQDSIZ);
}

std::string_view mismatch(const Texts& tx, const SCNHDR& fhdr, const Template& tmpl) {
  std::array<char, DATA_LABEL_LEN> dlabel;
  std::array<char, SAMPLE_LABEL_LEN> slabel;
  data_label(fhdr, dlabel);
  sample_label(fhdr, slabel);
  if (dlabel != tmpl.data_label) return tx.data_unit;
  if (!same_text({tmpl.sample_label.data(), tmpl.sample_label.size()},
                 {slabel.data(), slabel.size()})) {
    return tx.sample_unit;
  }
  double v = 0.0;
  scanlib::SPTSLP(fhdr, v);
  if (differ(v, tmpl.step)) return tx.sample_size;
  scanlib::SPTOFF(fhdr, v);
  if (differ(v, tmpl.offset)) return tx.sample_offset;
  if (hw(fhdr, scanlib::QQSLEN) != tmpl.slen) return tx.sample_count;
  if (hw(fhdr, scanlib::QQAPOD) != tmpl.apod) return tx.apodization;
  scanlib::IFGRES(fhdr, v);
  if (differ(v, tmpl.resolution)) return tx.resolution;
  return {};
}

bool accept_scan(const Texts& tx, const SCNHDR& fhdr, std::int32_t nxtscn, bool have_template,
                 Template& tmpl, std::span<float> values, SCNHDR& ahdr) {
  std::string_view fault;
  if (hw(fhdr, scanlib::QQDKND) != scanlib::DKND_SPT) {
    fault = tx.not_spectrum;
  } else {
    if (have_template) {
      fault = mismatch(tx, fhdr, tmpl);
    } else {
      take_template(fhdr, tmpl);
    }
    if (fault.empty()) {
      // LDINDX refuses a range that does not fit the array, and reads no
      // record when it refuses.
      std::int32_t ierr = 0;
      scanlib::LDINDX(INPUT_UNIT, fhdr, values, ahdr, scanlib::DTYP_R4, tmpl.drep, 1, tmpl.slen,
                      ierr);
      if (ierr != 0) fault = tx.load_fail;
    }
  }
  if (fault.empty()) return true;
  scanlib::PUTMSG(fault);
  scanlib::MSGINT(tx.scan, nxtscn);
  scanlib::SKPSCN(INPUT_UNIT, fhdr);
  return false;
}

// The weight is the scan's co-added count as a single real; the product of
// two single reals is exact in double precision.
void start_mean(const SCNHDR& ahdr, Template& tmpl, std::span<const float> values,
                std::span<double> sum, SCNHDR& ohdr) {
  // The mean is summed, scaled and written in the representation and value
  // count its first scan was loaded with. These differ from the file
  // header's only for a scan that takes over a lone template (it was loaded
  // in that template's representation, not necessarily its own) and for a
  // header whose value count disagrees with its length.
  tmpl.drep = hw(ahdr, scanlib::QQDREP);
  tmpl.dsiz = hw(ahdr, scanlib::QQDSIZ);
  const double w = static_cast<float>(hw(ahdr, scanlib::QQADDS));
  const std::size_t n = value_count(tmpl, std::min(values.size(), sum.size()));
  for (std::size_t i = 0; i < n; ++i) sum[i] = w * static_cast<double>(values[i]);
  scanlib::CPYHDR(ahdr, ohdr);
}

void join_mean(const SCNHDR& ahdr, const Template& tmpl, std::span<const float> values,
               std::span<double> sum, SCNHDR& ohdr) {
  const double w = static_cast<float>(hw(ahdr, scanlib::QQADDS));
  const std::size_t n = value_count(tmpl, std::min(values.size(), sum.size()));
  for (std::size_t i = 0; i < n; ++i) sum[i] += w * static_cast<double>(values[i]);
  scanlib::ADDHDR(ahdr, ohdr);
}

std::int32_t write_mean(const Texts& tx, SCNHDR& ohdr, const Template& tmpl,
                        std::span<double> sum, std::span<float> out) {
  const std::int32_t adds = hw(ohdr, scanlib::QQADDS);
  if (adds <= 0) {
    scanlib::PUTMSG(tx.no_weight);
    return 0;
  }
  const double r = static_cast<float>(1.0 / static_cast<double>(adds));
  const std::size_t n = value_count(tmpl, std::min(out.size(), sum.size()));
  for (std::size_t i = 0; i < n; ++i) {
    out[i] = static_cast<float>(r * sum[i]);
    sum[i] = 0.0;
  }
  std::int32_t ierr = 0;
  scanlib::STINDX(AVERAGE_UNIT, ohdr, out, ohdr, tmpl.dtyp, tmpl.drep, 1, tmpl.slen, ierr);
  return ierr;
}

void fold_directed(const Texts& tx, Mean& m, std::int32_t dir, const SCNHDR& fhdr,
                   std::int32_t nxtscn, Arrays& work) {
  // Scans of the other direction are passed over without a message.
  if (!direction_matches(dir, hw(fhdr, scanlib::QQMOTN))) {
    scanlib::SKPSCN(INPUT_UNIT, fhdr);
    return;
  }
  SCNHDR ahdr{};
  if (!accept_scan(tx, fhdr, nxtscn, m.have_template, m.tmpl, work.values, ahdr)) return;
  if (!m.have_template) {
    scanlib::MSGINT(tx.template_is, nxtscn);
    start_mean(ahdr, m.tmpl, work.values, work.sum, m.ohdr);
    hw(m.ohdr, scanlib::QQMOTN) = dir;
    m.have_template = true;
  } else {
    join_mean(ahdr, m.tmpl, work.values, work.sum, m.ohdr);
  }
}

void write_directed(const Texts& tx, Mean& m, Arrays& work) {
  if (!m.have_template) return;
  const std::int32_t ierr = write_mean(tx, m.ohdr, m.tmpl, work.sum, work.values);
  scanlib::ERRSTP(ierr, tx.output);
}

}  // namespace averaging
