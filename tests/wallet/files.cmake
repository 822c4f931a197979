zw_add_test(test_wallet_files LABEL wallet
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/keystore_io/end_with_checker_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/keystore_io/atomic_file_writer_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/keystore_io/export_file_writer_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/keystore_io/documents_directory_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/temp_dir.cpp
  LIBS zw_wallet)
target_include_directories(test_wallet_files PRIVATE ${CMAKE_CURRENT_LIST_DIR})
# An export run in a child process and killed with SIGKILL at random points.
add_executable(zw_export_kill_child ${CMAKE_CURRENT_LIST_DIR}/keystore_io/export_kill_child.cpp)
target_link_libraries(zw_export_kill_child PRIVATE zw_wallet)
zw_add_test(test_wallet_export_kill LABEL wallet
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/keystore_io/export_kill_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/wallet_test_support.cpp
    ${CMAKE_CURRENT_LIST_DIR}/temp_dir.cpp
  LIBS zw_wallet)
target_include_directories(test_wallet_export_kill PRIVATE ${CMAKE_CURRENT_LIST_DIR})
target_compile_definitions(test_wallet_export_kill
  PRIVATE ZW_EXPORT_KILL_CHILD="$<TARGET_FILE:zw_export_kill_child>")
add_dependencies(test_wallet_export_kill zw_export_kill_child)
