# Unit labels of scan values and sample axes.
target_sources(scanlib PRIVATE ${CMAKE_CURRENT_LIST_DIR}/labels.cpp)
