# Compiles layout_fault.cpp with one fault chosen (FAULT, empty for none) and
# checks the outcome: without a fault the file must compile; with one the
# compile must fail, and its messages must show the layout (LAYOUT) and the
# reason (WHY).
execute_process(
  COMMAND ${CXX} -std=c++20 -fsyntax-only -I${TOP} ${FAULT_FLAG} ${SOURCE}
  RESULT_VARIABLE rc
  OUTPUT_VARIABLE out
  ERROR_VARIABLE err)
set(messages "${out}${err}")
if(NOT FAULT_FLAG)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "the statements without a fault do not compile:\n${messages}")
  endif()
  return()
endif()
if(rc EQUAL 0)
  message(FATAL_ERROR "${FAULT_FLAG}: the faulty layout compiled")
endif()
foreach(want IN ITEMS "${LAYOUT}" "${WHY}")
  string(FIND "${messages}" "${want}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "${FAULT_FLAG}: the messages do not show \"${want}\":\n${messages}")
  endif()
endforeach()
