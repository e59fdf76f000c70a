# The record layer of scan files, scan positioning, loading and storing, and
# the scan range dialogue.
set(records_sources
  ${CMAKE_CURRENT_LIST_DIR}/records.cpp
  ${CMAKE_CURRENT_LIST_DIR}/scanio.cpp
  ${CMAKE_CURRENT_LIST_DIR}/rangedlg.cpp)
target_sources(scanlib PRIVATE ${records_sources})

# Loading and storing convert whole records in step-1 loops; let GCC version
# them into vector code (element results do not change: no reassociation).
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  set_source_files_properties(${records_sources} TARGET_DIRECTORY scanlib
    PROPERTIES COMPILE_OPTIONS "-ftree-loop-vectorize;-fvect-cost-model=dynamic")
endif()
