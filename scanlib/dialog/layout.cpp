// layout.cpp - the run-time side of layouts: the check of a layout composed
// while the program runs, and the two functions whose only use is to stop
// the build when a layout in the code is faulty.

#include "scanlib/dialog/layout.h"

#include "scanlib/dialog/textio.h"

namespace scanlib::textio_detail {

// Reached only during compile-time evaluation, where a call to a function
// that is not constexpr ends the evaluation with an error naming it; the
// error's notes show the layout and the values' types.
void layout_is_malformed(const char*) {}
void an_A_item_takes_a_value_that_is_not_a_text() {}
void an_I_item_takes_a_value_that_is_not_an_integer() {}
void an_F_E_or_G_item_takes_a_value_that_is_not_a_real() {}
void no_item_of_the_layout_takes_the_last_values() {}

const char* runtime_check(std::string_view text, layout::Table& table, const layout::Kind* kinds,
                          std::size_t n) {
  if (const char* why = layout::parse(text, table)) return why;
  return layout::misfit_text(layout::check(table, kinds, n));
}

}  // namespace scanlib::textio_detail
