zw_add_test(test_wallet_keystore_files LABEL wallet
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/keystore_io/keystore_files_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/wallet_test_support.cpp
    ${CMAKE_CURRENT_LIST_DIR}/temp_dir.cpp
  LIBS zw_wallet)
target_include_directories(test_wallet_keystore_files PRIVATE ${CMAKE_CURRENT_LIST_DIR})
