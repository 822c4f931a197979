zw_add_fuzzer(fuzz_log_redaction
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/log_redaction_fuzz.cpp
  LIBS zw_common)
