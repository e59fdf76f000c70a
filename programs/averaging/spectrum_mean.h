// spectrum_mean.h - what the three spectrum averaging programs (meanwave,
// dirmean, rollmean) share: their dialogue and message texts, the template
// scan and the consistency checks every further scan must pass against it,
// the acceptance of one positioned scan, the weighted double-precision sum
// and the writing of a mean to the average file.
//
// A mean is built like this: the first accepted spectrum becomes the
// template; every scan is weighted by its co-added scan count QQADDS (as a
// single real), the products are summed in double precision, the headers
// are merged with ADDHDR, and the mean is the sum times the single-real
// reciprocal of the summed count, rounded to single reals. The template
// fixes what every scan of the mean must agree with (units, axis, length,
// apodization, resolution) and the file type, representation and length of
// the written mean.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string_view>

#include "scanlib/dialog/dialog.h"
#include "scanlib/scanfile/header.h"
#include "scanlib/scanfile/rangedlg.h"

namespace averaging {

inline constexpr std::int32_t INPUT_UNIT = 1;
inline constexpr std::int32_t AVERAGE_UNIT = 2;

// Every array holds this many values; a scan that needs more fails its load
// and is rejected.
inline constexpr std::size_t MAX_VALUES = 100000;

// File names are answered in 64 characters and used as typed.
using Name = scanlib::FileName;

// Lengths in which the unit labels are kept and compared.
inline constexpr std::size_t DATA_LABEL_LEN = 40;
inline constexpr std::size_t SAMPLE_LABEL_LEN = 40;
inline constexpr std::size_t TEMPLATE_SAMPLE_LABEL_LEN = 10;

// Scans of the range answer not given a #TO reach this far (in practice:
// the end of the input file).
inline constexpr std::int32_t TO_DEFAULT = 1000000;

// Direction codes (QQMOTN) and the letters that choose them, in code order.
inline constexpr std::int32_t MOTN_BOTH = 2;
inline constexpr std::string_view DIRECTION_LETTERS = "FRB";

// The prompts: 37 characters each, the last a blank.
inline constexpr std::string_view ASK_INPUT = "ENTER INPUT FILE NAME       (NAME) : ";
inline constexpr std::string_view ASK_AVERAGE = "ENTER AVERAGE FILE NAME     (NAME) : ";
inline constexpr std::string_view ASK_DIRECTION = "USE SCAN DIRECTIONS (FOR/REV/BOTH) : ";
inline constexpr std::string_view ASK_COUNT = "NUMBER OF SCANS TO AVERAGE  (#AVG) : ";
inline constexpr std::string_view ASK_RANGE = "ACCESS SCANS           (#FROM,#TO) : ";

// The message lines of one program; meanwave and dirmean speak as MEANWAVE,
// rollmean as ROLLMEAN.
struct Texts {
  std::string_view input;           // input file not opened
  std::string_view average;         // average file not created
  std::string_view direction;       // direction answer not F, R or B
  std::string_view range_answer;    // range answer not two numbers
  std::string_view range_illegal;   // range not 0 <= #FROM <= #TO
  std::string_view position;        // trace line when positioning fails
  std::string_view end_of_input;
  std::string_view not_spectrum;
  std::string_view data_unit;
  std::string_view sample_unit;
  std::string_view sample_size;
  std::string_view sample_offset;
  std::string_view sample_count;
  std::string_view apodization;
  std::string_view resolution;
  std::string_view load_fail;
  std::string_view scan;            // followed by the scan number
  std::string_view template_is;     // followed by the scan number
  std::string_view output;          // the mean could not be stored
  std::string_view no_weight;       // the summed count is not positive
  std::string_view stop_ok;
};

inline constexpr Texts MEANWAVE_TEXTS{
    "MEANWAVE 01> - INPUT FILE",
    "MEANWAVE 02> - AVERAGE FILE",
    "MEANWAVE 03> - SCAN DIRECTION ENTRY ILLEGAL",
    "MEANWAVE 04> - ? SCAN RANGE",
    "MEANWAVE 04> - ILLEGAL SCAN RANGE",
    "MEANWAVE 05>",
    "MEANWAVE 05> - END OF INPUT",
    "MEANWAVE 06> - SCAN NOT SPECTRUM",
    "MEANWAVE 06> - DATA UNIT MISMATCH",
    "MEANWAVE 06> - SAMPLE UNIT MISMATCH",
    "MEANWAVE 06> - SAMPLE SIZE MISMATCH",
    "MEANWAVE 06> - SAMPLE OFFSET MISMATCH",
    "MEANWAVE 06> - SAMPLE COUNT MISMATCH",
    "MEANWAVE 06> - APODIZATION MISMATCH",
    "MEANWAVE 06> - RESOLUTION MISMATCH",
    "MEANWAVE 06> - SPECTRUM LOAD FAIL",
    "MEANWAVE 07> - SCAN ",
    "MEANWAVE 08> - TEMPLATE SCAN IS ",
    "MEANWAVE 09> - AVERAGE FILE OUTPUT",
    "MEANWAVE 10> - NO POSITIVE WEIGHT, AVERAGE NOT WRITTEN",
    "#MEANWAVE     - OK",
};

inline constexpr Texts ROLLMEAN_TEXTS{
    "ROLLMEAN 01> - INPUT FILE",
    "ROLLMEAN 02> - AVERAGE FILE",
    "ROLLMEAN 03> - SCAN DIRECTION ENTRY ILLEGAL",
    "ROLLMEAN 04> - ? SCAN RANGE",
    "ROLLMEAN 04> - ILLEGAL SCAN RANGE",
    "ROLLMEAN 05>",
    "ROLLMEAN 05> - END OF INPUT",
    "ROLLMEAN 06> - SCAN NOT SPECTRUM",
    "ROLLMEAN 06> - DATA UNIT MISMATCH",
    "ROLLMEAN 06> - SAMPLE UNIT MISMATCH",
    "ROLLMEAN 06> - SAMPLE SIZE MISMATCH",
    "ROLLMEAN 06> - SAMPLE OFFSET MISMATCH",
    "ROLLMEAN 06> - SAMPLE COUNT MISMATCH",
    "ROLLMEAN 06> - APODIZATION MISMATCH",
    "ROLLMEAN 06> - RESOLUTION MISMATCH",
    "ROLLMEAN 06> - SPECTRUM LOAD FAIL",
    "ROLLMEAN 07> - SCAN ",
    "ROLLMEAN 08> - TEMPLATE SCAN IS ",
    "ROLLMEAN 09> - AVERAGE FILE OUTPUT",
    "ROLLMEAN 10> - NO POSITIVE WEIGHT, AVERAGE NOT WRITTEN",
    "#ROLLMEAN     - OK",
};

// What every scan of a mean is compared with, and what the mean is loaded
// and written as.
struct Template {
  std::array<char, DATA_LABEL_LEN> data_label{};
  std::array<char, TEMPLATE_SAMPLE_LABEL_LEN> sample_label{};
  double step = 0.0;         // spectral axis step (SPTSLP)
  double offset = 0.0;       // wavenumber of point 1 (SPTOFF)
  double resolution = 0.0;   // nominal resolution (IFGRES)
  std::int32_t slen = 0;     // points loaded and stored: 1..slen
  std::int32_t apod = 0;
  std::int32_t dtyp = 0;     // file type of the written mean
  std::int32_t drep = 0;     // representation loaded and written
  std::int32_t dsiz = 0;     // values summed and scaled
};

// The working storage of a program, kept for the whole run.
struct Arrays {
  std::array<float, MAX_VALUES> values{};   // the loaded scan
  std::array<double, MAX_VALUES> sum{};
};

// A mean in the making: its template, whether one has been taken yet, and
// the merged header of the scans folded into it.
struct Mean {
  Template tmpl;
  bool have_template = false;
  scanlib::SCNHDR ohdr{};
};

// The input and average files: opens unit 1 and creates unit 2 after the
// two name prompts; a failure is fatal with the program's message.
void open_files(const Texts& tx);

// Asks the scan direction; returns the direction code 0 (forward),
// 1 (reverse) or 2 (both). A letter other than F, R, B is fatal.
std::int32_t ask_direction(const Texts& tx);

// True when a scan of direction code MOTN takes part under the chosen
// direction code DIR: DIR is both, the scan is both, or they agree.
bool direction_matches(std::int32_t dir, std::int32_t motn);

// The template values of the spectrum whose file header is FHDR.
void take_template(const scanlib::SCNHDR& fhdr, Template& tmpl);

// The message of the first consistency check that the spectrum FHDR fails
// against TMPL, or an empty text when it passes them all.
std::string_view mismatch(const Texts& tx, const scanlib::SCNHDR& fhdr, const Template& tmpl);

// The acceptance of the scan on which the input unit is positioned (file
// header FHDR, number NXTSCN). Without a template (HAVE_TEMPLATE false) the
// template values are taken from FHDR first; with one, FHDR must agree with
// it. An accepted scan's values are loaded into VALUES, its array header
// into AHDR, and the result is true. A rejected scan gets its messages, its
// data are skipped, a held template stays as it was, and the result is
// false.
bool accept_scan(const Texts& tx, const scanlib::SCNHDR& fhdr, std::int32_t nxtscn,
                 bool have_template, Template& tmpl, std::span<float> values,
                 scanlib::SCNHDR& ahdr);

// The loaded scan (array header AHDR) becomes the template of a new mean:
// TMPL takes the representation and value count it was loaded with, the
// sum starts with its weighted values and OHDR with its array header.
void start_mean(const scanlib::SCNHDR& ahdr, Template& tmpl, std::span<const float> values,
                std::span<double> sum, scanlib::SCNHDR& ohdr);

// The loaded scan (array header AHDR) joins the mean: its weighted values
// are added to the sum and its header merged into OHDR.
void join_mean(const scanlib::SCNHDR& ahdr, const Template& tmpl, std::span<const float> values,
               std::span<double> sum, scanlib::SCNHDR& ohdr);

// Forms the mean of the sum into OUT, setting each sum value to 0 as it is
// used, and stores it as a new scan on the average unit with the template's
// file type, representation and length. Returns the error flag of the
// store. A mean whose summed count is not positive would have no finite
// values: it is not written, a message says so, and the flag is 0.
std::int32_t write_mean(const Texts& tx, scanlib::SCNHDR& ohdr, const Template& tmpl,
                        std::span<double> sum, std::span<float> out);

// The fold of dirmean and rollmean for the scan on which the input unit is
// positioned (file header FHDR, number NXTSCN): a scan whose direction does
// not match DIR is skipped without a message; an accepted one starts the
// mean M (which then carries the direction code DIR) or joins it.
void fold_directed(const Texts& tx, Mean& m, std::int32_t dir, const scanlib::SCNHDR& fhdr,
                   std::int32_t nxtscn, Arrays& work);

// Writes the mean M of dirmean and rollmean if it has a template, through the
// loaded-values array; a failed store is fatal.
void write_directed(const Texts& tx, Mean& m, Arrays& work);

// The range walk of meanwave and dirmean: range answers until #FROM = 0 or
// the end of the input file; PROCESS(nxtscn) is called for every scan of a
// range once the input unit is positioned on it (its header in FHDR) and
// must load or skip its data.
template <class F>
void walk_ranges(const Texts& tx, scanlib::SCNHDR& fhdr, F&& process) {
  const scanlib::RangeDialogue ranges = {
      .prompt = ASK_RANGE, .itodef = TO_DEFAULT, .ansmsg = tx.range_answer,
      .rngmsg = tx.range_illegal, .errmsg = tx.position, .eofmsg = tx.end_of_input};
  std::int32_t curscn = 1;
  scanlib::walk_ranges(INPUT_UNIT, ranges, fhdr, curscn,
                       [&](scanlib::SCNHDR&, std::int32_t nxtscn) { process(nxtscn); });
}

}  // namespace averaging
