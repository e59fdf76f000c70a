// loading.cpp - the single-spectrum programs' shared file and loading pieces.
#include "programs/single/loading.h"

#include <algorithm>

#include "scanlib/dialog/textio.h"

namespace single {

std::size_t loaded_values(const scanlib::SCNHDR& ahdr, std::size_t capacity) {
  const std::int32_t n = scanlib::hw(ahdr, scanlib::QQDSIZ);
  return n < 1 ? 0 : std::min(static_cast<std::size_t>(n), capacity);
}

std::int32_t real_rep(const scanlib::SCNHDR& fhdr) {
  const std::int32_t rep = scanlib::hw(fhdr, scanlib::QQDREP);
  return rep == scanlib::DREP_CMPLX ? scanlib::DREP_REAL : rep;
}

void open_text(std::int32_t unit, std::string_view name, bool create_new) {
  const int ios = scanlib::open_unit(unit, name, scanlib::FileKind::Text, create_new);
  if (ios != 0) scanlib::io_fail_status(unit, ios, "OPEN");
}

}  // namespace single
