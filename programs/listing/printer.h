// printer.h - the listing printer of the value listing programs: the values
// of one scan after another on a print file, either paged with page
// headings, a heading for each scan and several entries per row (PAGE), or
// as a plain list of one line per value (LIST).
//
// One printer per program: wavelist prints wavenumber and value pairs,
// frnglist sample number and value pairs; the program chooses its variant
// when it starts the printer. The printer keeps its state between calls,
// checks nothing and reports nothing; it never closes the print file.
//
// Calling order: PRTINI once; then for each scan PRTSCN, PRTVAL for every
// value in order, PRTEND.
#pragma once

#include <cstdint>
#include <string_view>

#include "scanlib/scanfile/header.h"

namespace listing {

// Which program's printer: the entries per row, the abscissa and the unit
// labels differ between the two.
enum class Variant { Wavelist, Frnglist };

// Format codes.
inline constexpr std::int32_t FMT_PAGE = 1;
inline constexpr std::int32_t FMT_LIST = 2;   // any code other than 1 lists

// Component codes of PRTSCN.
inline constexpr std::int32_t COMP_RE = 1;
inline constexpr std::int32_t COMP_IM = 2;
inline constexpr std::int32_t COMP_AM = 3;
inline constexpr std::int32_t COMP_PH = 4;

// Lines on a page after its form-feed line.
inline constexpr std::int32_t LINE_LIMIT = 42;

// Starts the printer on print unit IUNIT with the page title TITLE (cut or
// padded to 64 characters) and format code IFMT; takes the date and time
// stamp of every page heading now. Writes nothing.
void PRTINI(Variant variant, std::int32_t iunit, std::string_view title, std::int32_t ifmt);

// Heading of scan ISCAN (file header IHDR, component code ICOMP), on a page
// of its own. Nothing in LIST format.
void PRTSCN(const scanlib::SCNHDR& ihdr, std::int32_t iscan, std::int32_t icomp);

// One entry: a wavenumber (wavelist) or a sample number (frnglist) and its
// value.
void PRTVAL(double x, float v);
void PRTVAL(std::int32_t x, float v);

// Writes the pending entries of the current scan as a last, shorter row.
void PRTEND();

// Writes the page heading; called by the routines above.
void PAGHDR();

}  // namespace listing
