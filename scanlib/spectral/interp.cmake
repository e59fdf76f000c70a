# Sixteen-point interpolation: kernels, per-cell coefficients and resampler.
target_sources(scanlib PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/interp.cpp)

