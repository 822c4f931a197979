zw_add_fuzzer(fuzz_keystore_json
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/keystore_json.cpp
  LIBS zw_keystore)
