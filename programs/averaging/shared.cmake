# What the spectrum averaging programs meanwave, dirmean and rollmean share
# (their texts, template checks, weighted sums and the writing of a mean),
# as a small library of its own that the three programs and their tests link.
add_library(spectrum_mean STATIC ${CMAKE_CURRENT_LIST_DIR}/spectrum_mean.cpp)
target_link_libraries(spectrum_mean PUBLIC scanlib)
