zw_add_fuzzer(fuzz_explorer_records
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/explorer_records_fuzz.cpp
  LIBS zw_network)
