// units.h - the two file units the record layer and scan I/O tests work
// through, opened as record files and closed again whatever a test did.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "scanlib/scanfile/records.h"

namespace scanfiletest {

constexpr int IN = 1;
constexpr int OUT = 2;

// Closes the test's units whatever the test did with them.
struct UnitGuard {
  ~UnitGuard() {
    scanlib::close_unit(IN);
    scanlib::close_unit(OUT);
  }
};

inline void open_in(const std::string& path) {
  ASSERT_EQ(scanlib::open_unit(IN, path, scanlib::FileKind::Records, false), 0);
}
inline void open_out(const std::string& path) {
  ASSERT_EQ(scanlib::open_unit(OUT, path, scanlib::FileKind::Records, true), 0);
}

}  // namespace scanfiletest
