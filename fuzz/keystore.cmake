zw_add_fuzzer(fuzz_keystore_json
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/keystore_json.cpp
  LIBS zw_keystore)
zw_add_fuzzer(fuzz_session_cipher
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/session_cipher_fuzz.cpp
  LIBS zw_keystore)
zw_add_fuzzer(fuzz_bitcoin_text
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/bitcoin_text_fuzz.cpp
  LIBS zw_keystore)
