set(keystore_utils_tests ${CMAKE_CURRENT_LIST_DIR}/utils)
zw_add_test(test_keystore_utils LABEL keystore
  SOURCES ${keystore_utils_tests}/base58_check_test.cpp ${keystore_utils_tests}/bitcoin_wif_tools_test.cpp
          ${keystore_utils_tests}/currency_test.cpp ${keystore_utils_tests}/key_derivation_method_test.cpp
  LIBS zw_keystore)
