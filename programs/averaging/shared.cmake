# What the spectrum averaging programs meanwave, dirmean and rollmean share
# (their texts, template checks, weighted sums and the writing of a mean),
# as a small library of its own that the three programs and their tests link.
add_library(spectrum_mean STATIC ${CMAKE_CURRENT_LIST_DIR}/spectrum_mean.cpp)
target_link_libraries(spectrum_mean PUBLIC scanlib)
# The weighted sums and the scaling run over up to 100000 values per scan;
# loop vectorization keeps every value's rounding as written (no reduction
# is reordered, and contraction stays off).
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  set_source_files_properties(${CMAKE_CURRENT_LIST_DIR}/spectrum_mean.cpp
    PROPERTIES COMPILE_OPTIONS "-ftree-loop-vectorize;-fvect-cost-model=dynamic")
endif()
