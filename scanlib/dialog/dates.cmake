# Day numbers, times of day, date and time texts and the local clock.
target_sources(scanlib PRIVATE ${CMAKE_CURRENT_LIST_DIR}/dates.cpp)
