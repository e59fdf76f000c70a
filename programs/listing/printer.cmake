# The listing printer and the dialogue shared by wavelist and frnglist.
add_library(listing_printer STATIC ${CMAKE_CURRENT_LIST_DIR}/printer.cpp
            ${CMAKE_CURRENT_LIST_DIR}/listrun.cpp)
target_include_directories(listing_printer PUBLIC ${PROJECT_SOURCE_DIR})
target_link_libraries(listing_printer PUBLIC scanlib)
