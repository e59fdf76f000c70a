// loading.h - the file and loading pieces the single-spectrum programs
// share: how many values a load filled, the one-real-per-point
// representation, when the ends of two scans' ranges are one wavenumber,
// the store of what a load filled, and the opening of text files the
// programs do not check.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "scanlib/scanfile/header.h"
#include "scanlib/scanfile/records.h"

namespace single {

// Values of the array described by AHDR that its load filled, as the array
// header counts them, never more than CAPACITY (the array's size).
std::size_t loaded_values(const scanlib::SCNHDR& ahdr, std::size_t capacity);

// The representation a scan with file header FHDR is loaded as to give one
// real value per point: a complex scan gives its real part, any other
// representation is taken as it is stored.
std::int32_t real_rep(const scanlib::SCNHDR& fhdr);

// The margin within which two ends of a working range W1..W2 count as one
// wavenumber when they were worked out from two spectrum headers, HDR and
// HDRQ: the same wavenumber comes out of two headers a few units in the
// last place apart. It is a millionth of a point of the finer of the two
// grids, and no less than 32 units in the last place of the larger end; a
// range that truly falls short of another, by a point or a part of one,
// stays short of it.
double rounding_margin(const scanlib::SCNHDR& hdr, const scanlib::SCNHDR& hdrq, double w1,
                       double w2);

// Whether two range ends are the same wavenumber within MARGIN.
bool same_end(double a, double b, double margin);

// Stores the points a spectrum load filled into ARR (array header AHDR) as
// one new scan on UNIT, of the array's own type and representation; FHDR is
// the file header built, IERR the storing routine's flag. The range handed
// to the store is the array's own usable range, so it takes exactly the
// points loaded, guard points included: the working range's ends, rounded
// again on the array's axis (which starts at another point than the
// file's), could fall to a neighbouring point where they lie half-way
// between two.
void store_loaded(std::int32_t unit, scanlib::SCNHDR& fhdr, scanlib::DataView arr,
                  const scanlib::SCNHDR& ahdr, std::int32_t& ierr);

// Opens a text file the program does not check: a failure ends the process
// with the runtime's report, as any unhandled input or output failure does.
void open_text(std::int32_t unit, std::string_view name, bool create_new);

}  // namespace single
