# The scan header, its keyword table and the header field routines.
target_sources(scanlib PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/header.cpp
  ${CMAKE_CURRENT_LIST_DIR}/hdrfields.cpp)
