# single_common: what the single-spectrum programs share, their own
# dialogue (owndialog.h) and their file and loading pieces (loading.h).
# Each program links it beside scanlib.
add_library(single_common STATIC ${CMAKE_CURRENT_LIST_DIR}/owndialog.cpp
            ${CMAKE_CURRENT_LIST_DIR}/loading.cpp)
target_include_directories(single_common PUBLIC ${PROJECT_SOURCE_DIR})
target_link_libraries(single_common PUBLIC scanlib)
