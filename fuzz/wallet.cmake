zw_add_fuzzer(fuzz_value_text
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/value_text_fuzz.cpp
  LIBS zw_wallet PkgConfig::ICU)
zw_add_fuzzer(fuzz_delegated_body
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/delegated_body_fuzz.cpp
  LIBS zw_wallet)
zw_add_fuzzer(fuzz_history_decode
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/history_decode_fuzz.cpp
  LIBS zw_wallet)
zw_add_fuzzer(fuzz_keystore_import_file
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/keystore_import_file_fuzz.cpp
  LIBS zw_wallet)
