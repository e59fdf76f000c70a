// loading.h - the file and loading pieces the single-spectrum programs
// share: how many values a load filled, the one-real-per-point
// representation, and the opening of text files the programs do not check.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "scanlib/scanfile/header.h"

namespace single {

// Values of the array described by AHDR that its load filled, as the array
// header counts them, never more than CAPACITY (the array's size).
std::size_t loaded_values(const scanlib::SCNHDR& ahdr, std::size_t capacity);

// The representation a scan with file header FHDR is loaded as to give one
// real value per point: a complex scan gives its real part, any other
// representation is taken as it is stored.
std::int32_t real_rep(const scanlib::SCNHDR& fhdr);

// Opens a text file the program does not check: a failure ends the process
// with the runtime's report, as any unhandled input or output failure does.
void open_text(std::int32_t unit, std::string_view name, bool create_new);

}  // namespace single
