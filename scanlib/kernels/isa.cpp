// isa.cpp - what the processor offers, and the route in use.
#include "scanlib/kernels/isa.h"

namespace scanlib::isa {
namespace {

// Reports which instruction-set routes the processor can run and holds the route in use, set to
// the widest supported one on first query and replaceable through choose. The AVX-512 route needs
// all four feature sets its wrappers are compiled for.
bool processor_has(Route r) {
  switch (r) {
    case Route::portable: return true;
#if SCANLIB_ISA_MAX >= 1
    case Route::avx2:
      __builtin_cpu_init();
      return __builtin_cpu_supports("avx2");
#endif
#if SCANLIB_ISA_MAX >= 2
    case Route::avx512:
      __builtin_cpu_init();
      return __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512dq") &&
             __builtin_cpu_supports("avx512vl") && __builtin_cpu_supports("avx512bw");
#endif
    // Routes that SCANLIB_ISA_MAX leaves out of this build land here, so they are never available.
    default: return false;
  }
}

Route widest() {
  if (processor_has(Route::avx512)) return Route::avx512;
  if (processor_has(Route::avx2)) return Route::avx2;
  return Route::portable;
}

// Chosen on first use; the programs are single-threaded.
Route& current() {
  // Initialised once, on the first call; choose assigns through the returned reference.
  static Route r = widest();
  return r;
}

}  // namespace

bool available(Route r) { return processor_has(r); }

Route active() { return current(); }

bool choose(Route r) {
  if (!available(r)) return false;
  current() = r;
  return true;
}

const char* name(Route r) {
  switch (r) {
    case Route::avx2: return "AVX2";
    case Route::avx512: return "AVX-512";
    default: return "portable";
  }
}

}  // namespace scanlib::isa
