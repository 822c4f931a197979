zw_add_fuzzer(fuzz_records
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/records_fuzz.cpp
  LIBS zw_data zw_extinterface)
