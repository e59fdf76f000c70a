// isa.h - the one place where the library and the programs choose, at run
// time, between the instruction-set routes of a hot loop: the portable route
// (any processor), AVX2 (256-bit vectors) and AVX-512 (512-bit vectors).
//
// A routed loop is written once, as an always-inline function template (the
// body), and compiled for each route by the wrappers below, which differ only
// in the instruction set the compiler may use. Every route does the same
// IEEE operations in the same order and no multiply-add is ever formed, so
// the routes give the same bits; the widest route this processor has is the
// one in use, unless a test or a benchmark chooses another.
//
// The build option SCAN_ISA=portable compiles the portable routes only (for
// processors or compilers without these instruction sets, or to compare);
// SCAN_ISA=avx2 leaves out the AVX-512 routes.
//
// A body must take no vector-typed arguments and return none: a wrapper
// compiled for one instruction set is called from code compiled for the
// baseline, and wide vectors would change the calling convention between
// them. Pointers, integers and scalars are fine.
#pragma once

#include <utility>

// SCANLIB_ISA_MAX: 0 portable only, 1 up to AVX2, 2 up to AVX-512.
#ifndef SCANLIB_ISA_MAX
#define SCANLIB_ISA_MAX 2
#endif
#if !(defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__)))
#undef SCANLIB_ISA_MAX
#define SCANLIB_ISA_MAX 0
#endif

// Instruction-set attributes of the wrappers. AVX2 does not include FMA, and
// the build forbids contraction besides.
#define SCANLIB_TARGET_AVX2 __attribute__((target("avx2")))
#define SCANLIB_TARGET_AVX512 __attribute__((target("avx512f,avx512dq,avx512vl,avx512bw")))
// The body of a routed loop: inlined into each wrapper, so that it is
// compiled with the wrapper's instruction set.
#define SCANLIB_ROUTE_BODY inline __attribute__((always_inline))

namespace scanlib::isa {

enum class Route { portable, avx2, avx512 };

// Whether this build holds the route and this processor can run it. The
// portable route is always available.
bool available(Route r);

// The route in use: the widest available one, or the one chosen last.
Route active();

// Makes R the route in use (tests and benchmarks). Returns false and changes
// nothing when R is not available.
bool choose(Route r);

// "portable", "AVX2" or "AVX-512".
const char* name(Route r);

namespace detail {
// Flattened: the whole body, with everything it calls, is compiled for the
// wrapper's instruction set.
#define SCANLIB_ROUTE_WRAPPER __attribute__((flatten))
template <auto Body, class... A>
SCANLIB_ROUTE_WRAPPER auto portable_route(A... a) {
  return Body(a...);
}
#if SCANLIB_ISA_MAX >= 1
template <auto Body, class... A>
SCANLIB_TARGET_AVX2 SCANLIB_ROUTE_WRAPPER auto avx2_route(A... a) {
  return Body(a...);
}
#endif
#if SCANLIB_ISA_MAX >= 2
template <auto Body, class... A>
SCANLIB_TARGET_AVX512 SCANLIB_ROUTE_WRAPPER auto avx512_route(A... a) {
  return Body(a...);
}
#endif
}  // namespace detail

// Runs the loop body BODY (a pointer to an always-inline function) with the
// arguments A, compiled for the route in use.
template <auto Body, class... A>
auto routed(A... a) {
  switch (active()) {
#if SCANLIB_ISA_MAX >= 2
    case Route::avx512: return detail::avx512_route<Body, A...>(a...);
#endif
#if SCANLIB_ISA_MAX >= 1
    case Route::avx2: return detail::avx2_route<Body, A...>(a...);
#endif
    default: return detail::portable_route<Body, A...>(a...);
  }
}

// The same with one body per route, for loops whose vector width differs by
// route (the body for a route may only be called where its instruction set
// is enabled, so each must be named separately).
template <auto Portable, auto Avx2, auto Avx512, class... A>
auto routed3(A... a) {
  switch (active()) {
#if SCANLIB_ISA_MAX >= 2
    case Route::avx512: return detail::avx512_route<Avx512, A...>(a...);
#endif
#if SCANLIB_ISA_MAX >= 1
    case Route::avx2: return detail::avx2_route<Avx2, A...>(a...);
#endif
    default: return detail::portable_route<Portable, A...>(a...);
  }
}

}  // namespace scanlib::isa
