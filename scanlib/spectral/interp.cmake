# Sixteen-point interpolation: kernels, per-cell coefficients and resampler.
target_sources(scanlib PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/interp.cpp)

# The kernels round double sums to single reals and widen them again before
# combining; GCC 12's straight-line vectorizer drops that round trip when it
# pairs the real and imaginary parts, changing the results in the last bit.
set_source_files_properties(${CMAKE_CURRENT_LIST_DIR}/interp.cpp
  TARGET_DIRECTORY scanlib
  PROPERTIES COMPILE_OPTIONS "$<$<CXX_COMPILER_ID:GNU>:-fno-tree-slp-vectorize>")
