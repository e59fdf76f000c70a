# Apodization windows, their cubic tables and the instrument line shapes.
target_sources(scanlib PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/windows.cpp
  ${CMAKE_CURRENT_LIST_DIR}/kbtables.cpp)
