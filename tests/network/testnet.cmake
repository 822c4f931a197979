zw_add_test(test_network_testnet LABEL network
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/testnet/local_test_network_test.cpp
  LIBS zw_network zw_testnet zw_network_test_support)
target_compile_definitions(test_network_testnet PRIVATE
  ZW_TESTNET_PROGRAM="$<TARGET_FILE:zw_testnet_server>")
add_dependencies(test_network_testnet zw_testnet_server)

zw_add_test(test_network_demo_data LABEL network
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/testnet/demo_data_test.cpp
  LIBS zw_network zw_testnet_demo zw_network_test_support)
