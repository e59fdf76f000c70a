// section.cpp - the one way out of a kernel whose caller broke its contract.
#include "scanlib/kernels/section.h"

#include <cstdio>
#include <cstdlib>

namespace scanlib::section {

void outside(const char* routine) {
  std::fprintf(stderr, "? %s: array section outside the array or step 0\n", routine);
  std::fflush(stderr);
  std::abort();
}

}  // namespace scanlib::section
