// layout_fault.cpp - statements whose layouts must not compile. Built only by
// the layout_compile_fault tests, one fault at a time (the macro names it);
// with none defined, the file compiles, which shows the faults are the only
// reason the others fail.

#include <array>
#include <cstdint>

#include "scanlib/dialog/textio.h"

namespace {

[[maybe_unused]] void statements(double x, float v, std::int32_t n) {
  using namespace scanlib;
  std::array<char, 8> name{};
  write_fmt(2, "1X,0P,F9.3,1P,E11.4", x, v);
  read_fmt(1, "A,I5", name, n);
  // A count of 1 makes the whole layout a group, where it starts again.
  write_fmt(2, "1(F5.1,2(I3))", x, n, n, x, n);
  // 24 items; the parentheses around the whole layout take no place.
  write_fmt(2, "(I1,I1,I1,I1,I1,I1,I1,I1,I1,I1,I1,I1,I1,I1,I1,I1,I1,I1,I1,I1,I1,I1,I1,I1)", n);
#if defined(FAULT_SYNTAX)
  // I without its width.
  write_fmt(2, "1X,F9.3,I", x, n);
#elif defined(FAULT_WRITE_TYPE)
  // The wavenumber (a real) where the sample number (an integer) belongs.
  write_fmt(2, "1X,I6.6,1P,E11.4", x, v);
#elif defined(FAULT_READ_TYPE)
  // A text read into an integer.
  read_fmt(1, "A,F5.0", name, n);
#elif defined(FAULT_AFTER_RESTART)
  // Right for the first line; the layout starts again at its group, where
  // the text meets the I item.
  write_fmt(2, "A,(I5)", name, n, n, name);
#elif defined(FAULT_OUTER_PAIR)
  // Parentheses around the whole layout without a count are no group: the
  // layout starts again at 2(I3), where the second real meets an I item.
  write_fmt(2, "(F5.1,2(I3))", x, n, n, x, n);
#elif defined(FAULT_TOO_MANY)
  // 25 items.
  write_fmt(2, "(I1,I1,I1,I1,I1,I1,I1,I1,I1,I1,I1,I1,I1,I1,I1,I1,I1,I1,I1,I1,I1,I1,I1,I1,I1)", n);
#elif defined(FAULT_NO_ITEM)
  // A value and no item to take it, even when the layout starts again.
  write_fmt(2, "1X,2X", n);
#endif
}

}  // namespace
