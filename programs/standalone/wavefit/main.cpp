// wavefit - fits the wavenumber calibration model to a calibration table and
// writes the coefficients as a calibration-factor file.
//
// The table pairs the true wavenumber X of reference lines with the
// wavenumber S at which the instrument shows them. The program fits
//   S = C1*X + C2/X + C3/X^3 + C4*X^3
// by linear least squares (pivoted Householder, columns scaled to unit
// length first), prints the coefficients with their error estimates, the
// residual, the column order and every point's fit, and writes C1..C4 on one
// free-format line: the correction model of the spectrum programs with its
// fifth coefficient left out.
//
// The dialogue is the program's own, on the console, without checks of the
// answers but a name's length (128 characters at most). A table that does
// not determine the fit (fewer than four distinct abscissae, a rank below
// four, or a coefficient that is not finite) gets its report as far as the
// coefficients and the column order, then a line that says why, no
// calibration-factor line and "#ERROR": the spectrum programs must not take
// not-a-numbers for a calibration. A factor file that cannot be written out
// in full (a full disk, a file-size limit) is left empty, with the report of
// the failed write. The program otherwise ends without a closing line.
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

#include "programs/standalone/lsq.h"
#include "scanlib/dialog/dialog.h"
#include "scanlib/dialog/textio.h"

namespace wavefit {
namespace {

constexpr int TABLE_UNIT = 1;
constexpr int OUTPUT_UNIT = 2;

constexpr std::string_view ASK_TABLE = "$ENTER THE FILENAME OF CM-1; S CM-1 >";
constexpr std::string_view ASK_OUTPUT = "$ENTER THE OUTPUT FILENAME >";

constexpr std::string_view POINT_LINE =
    R"(1X," CM-1=",F9.3," SCM-1=",F8.3," ORIG=",F8.3," DIFF=",F6.3)";

// The calibration-factor line: C1..C4 with nine significant digits, enough
// for each single real to read back bit for bit, in the columns of a
// free-format line (a blank, then for each value a blank and a sign column).
// The values go out as double reals: the exact value of each single real,
// rounded once to nine digits.
constexpr std::string_view FACTORS_LINE = "1X,1P,4E16.8";

// Why no calibration-factor line is written.
constexpr std::string_view SAY_TOO_FEW = " ERROR, FEWER THAN 4 DISTINCT CM-1 VALUES, NO FACTORS WRITTEN";
constexpr std::string_view SAY_RANK = " ERROR, RANK OF A BELOW 4, NO FACTORS WRITTEN";
constexpr std::string_view SAY_NOT_FINITE = " ERROR, A COEFFICIENT IS NOT FINITE, NO FACTORS WRITTEN";
constexpr std::string_view STOP_ERROR = "#ERROR";

constexpr std::size_t NAME_LENGTH = 128;
using Name = scanlib::FileNameOf<NAME_LENGTH>;

// The table holds at most MAXPTS pairs; the model has NCOEF terms.
constexpr std::int32_t MAXPTS = 500;
constexpr std::int32_t NCOEF = 4;
// Pseudorank tolerance: only an exactly vanishing pivot lowers the rank.
constexpr float TAU = 0.0f;

// Asks for a file name and opens it; the end of the console input (or a
// failed read) ends the run quietly. A line that holds more than the name
// keeps would name another file: it is refused as a file that cannot be
// opened is, by the report on standard error.
void ask_and_open(std::string_view prompt, Name& name, int unit, bool create_new) {
  scanlib::write_fmt(scanlib::CONSOLE_OUT, "A", prompt);
  bool longer = false;
  if (scanlib::read_answer_status(scanlib::CONSOLE_IN, name, longer) != 0) scanlib::stop_run("");
  if (longer) scanlib::io_fail(scanlib::CONSOLE_IN, scanlib::long_answer_text("", name.size()), "formatted READ");
  const int ios = scanlib::open_unit(unit, scanlib::text_of(name),
                                     scanlib::FileKind::Text, create_new);
  if (ios != 0) scanlib::io_fail_status(unit, ios, "OPEN");
}

// The fit's working storage, sized at build time.
struct Work {
  std::array<float, static_cast<std::size_t>(MAXPTS) * NCOEF> a{};  // design matrix, by columns
  std::array<float, MAXPTS> x{};
  std::array<float, MAXPTS> s{};     // right-hand side, then solution, then fitted values
  std::array<float, MAXPTS> orig{};  // the S values as read
  std::array<float, NCOEF> cnorm{};
  std::array<float, NCOEF> cf{};
  std::array<float, NCOEF> sig{};
  std::array<float, NCOEF> h{};
  std::array<float, NCOEF> g{};
  std::array<std::int32_t, NCOEF> ip{};
  std::array<float, 1> rnorm{};
  std::int32_t krank = 0;

  // Element (I, J) of the design matrix, numbered from 1.
  float& A(std::int32_t i, std::int32_t j) {
    return a[static_cast<std::size_t>(j - 1) * MAXPTS + static_cast<std::size_t>(i - 1)];
  }
};

Work w;

// Reads pairs until the table ends, a pair cannot be read, or MAXPTS pairs
// are in; each pair read fills its row of the design matrix.
std::int32_t read_table() {
  for (std::int32_t i = 1; i <= MAXPTS; ++i) {
    const auto k = static_cast<std::size_t>(i - 1);
    if (scanlib::read_list_status(TABLE_UNIT, w.x[k], w.s[k]) != 0) return i - 1;
    w.orig[k] = w.s[k];
    const double x = w.x[k];
    const double x3 = x * x * x;
    w.A(i, 1) = w.x[k];
    w.A(i, 2) = 1.0f / w.x[k];
    w.A(i, 3) = static_cast<float>(1.0 / x3);
    w.A(i, 4) = static_cast<float>(x3);
  }
  return MAXPTS;
}

// The number of distinct abscissae among X(1..NPTS), counted up to LIMIT.
// The four terms need four distinct abscissae; rounding can hide a lost
// rank from the pivoting, so they are counted rather than left to it. Every
// term changes sign with X, so X and -X give the same row up to its sign:
// they count as one.
std::int32_t distinct_x(std::int32_t npts, std::int32_t limit) {
  std::int32_t count = 0;
  for (std::size_t i = 0; i < static_cast<std::size_t>(npts) && count < limit; ++i) {
    bool seen = false;
    for (std::size_t j = 0; j < i && !seen; ++j) seen = std::fabs(w.x[j]) == std::fabs(w.x[i]);
    if (!seen) ++count;
  }
  return count;
}

// Why the fit cannot be written as calibration factors; empty when it can.
std::string_view undetermined(std::int32_t npts) {
  if (distinct_x(npts, NCOEF) < NCOEF) return SAY_TOO_FEW;
  if (w.krank < NCOEF) return SAY_RANK;
  for (float c : w.cf)
    if (!std::isfinite(c)) return SAY_NOT_FINITE;
  return {};
}

[[noreturn]] void run() {
  Name table;
  Name output;
  ask_and_open(ASK_TABLE, table, TABLE_UNIT, false);
  ask_and_open(ASK_OUTPUT, output, OUTPUT_UNIT, true);

  const std::int32_t npts = read_table();
  scanlib::write_list(scanlib::CONSOLE_OUT, " THE NUMBER OF POINTS TO BE FIT=", npts);

  // Columns of unit length keep the pivoting and the rank decision fair
  // between terms of very different size.
  for (std::int32_t j = 1; j <= NCOEF; ++j) {
    float sum = 0.0f;
    for (std::int32_t i = 1; i <= npts; ++i) sum = sum + w.A(i, j) * w.A(i, j);
    const float cn = std::sqrt(sum);
    w.cnorm[static_cast<std::size_t>(j - 1)] = cn;
    for (std::int32_t i = 1; i <= npts; ++i) w.A(i, j) = w.A(i, j) / cn;
  }

  LSQPIV(w.a, MAXPTS, npts, NCOEF, w.s, MAXPTS, 1, TAU, w.krank, w.rnorm, w.h, w.g, w.ip);

  for (std::size_t j = 0; j < NCOEF; ++j) w.cf[j] = w.s[j] / w.cnorm[j];

  // Without full rank there is no covariance; the error estimates are then
  // formed from the factor's diagonal as it stands.
  if (w.krank < NCOEF) {
    scanlib::write_list(scanlib::CONSOLE_OUT, " WARNING, A IS OF RANK ", w.krank);
  } else {
    COVMAT(w.a, MAXPTS, npts, NCOEF, w.ip);
  }

  const float var = w.rnorm[0] * w.rnorm[0] / static_cast<float>(npts - w.krank);
  for (std::int32_t j = 1; j <= NCOEF; ++j) {
    const auto k = static_cast<std::size_t>(j - 1);
    w.sig[k] = std::sqrt(w.A(j, j) * var) / w.cnorm[k];
    scanlib::write_list(scanlib::CONSOLE_OUT, " X(", j, ")=", w.cf[k], " +/- ", w.sig[k]);
  }
  const float rms = std::sqrt(var);
  scanlib::write_list(scanlib::CONSOLE_OUT, " RMS ERROR = ", rms);
  scanlib::write_list(scanlib::CONSOLE_OUT,
                      " COLUMN ORDER=", w.ip[0], w.ip[1], w.ip[2], w.ip[3]);

  // The calibration-factor file, only for a fit the table determines.
  if (const std::string_view why = undetermined(npts); !why.empty()) {
    scanlib::write_list(scanlib::CONSOLE_OUT, why);
    scanlib::stop_error(STOP_ERROR);
  }
  // The spectrum programs read the first numbers of this file as the
  // coefficients, so a line cut short by a failed write would be taken for
  // a calibration. The file's start is therefore marked as its one whole
  // point, as a scan file marks the end of each scan: should the line not
  // reach the file in full, the run ends with the report and the file is
  // cut back to nothing.
  scanlib::begin_scan(OUTPUT_UNIT);
  scanlib::write_fmt(OUTPUT_UNIT, FACTORS_LINE, static_cast<double>(w.cf[0]),
                     static_cast<double>(w.cf[1]), static_cast<double>(w.cf[2]),
                     static_cast<double>(w.cf[3]));

  // Every point against the unscaled coefficients.
  float sumsq = 0.0f;
  for (std::size_t i = 0; i < static_cast<std::size_t>(npts); ++i) {
    const float x = w.x[i];
    const float x2 = x * x;
    w.s[i] = x * ((((w.cf[2] / x2 + w.cf[1]) / x2) + w.cf[0]) + x2 * w.cf[3]);
    const float diff = w.orig[i] - w.s[i];
    sumsq = sumsq + diff * diff;
    scanlib::write_fmt(scanlib::CONSOLE_OUT, POINT_LINE, x, w.s[i], w.orig[i], diff);
  }
  const float rms2 = std::sqrt(sumsq / static_cast<float>(npts - NCOEF));
  scanlib::write_list(scanlib::CONSOLE_OUT, " RMS ERROR =", rms2);

  scanlib::stop_run("");
}

}  // namespace
}  // namespace wavefit

int main() { wavefit::run(); }
