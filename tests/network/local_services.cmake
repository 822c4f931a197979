zw_add_test(test_network_local_services LABEL network
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/testnet/local_services_test.cpp
  LIBS zw_network zw_testnet zw_network_test_support)
