zw_add_test(test_wallet_files LABEL wallet
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/keystore_io/end_with_checker_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/keystore_io/atomic_file_writer_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/keystore_io/export_file_writer_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/keystore_io/documents_directory_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/temp_dir.cpp
  LIBS zw_wallet)
target_include_directories(test_wallet_files PRIVATE ${CMAKE_CURRENT_LIST_DIR})
