# Spectrum value, line shape and peak search; wavenumber correction and the
# radiance functions.
target_sources(scanlib PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/value.cpp
  ${CMAKE_CURRENT_LIST_DIR}/wavecorr.cpp)
