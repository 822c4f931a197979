zw_add_test(test_network_explorer_requests LABEL network
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/explorer/explorer_requests_test.cpp
  LIBS zw_network)

zw_add_test(test_network_explorer_client LABEL network
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/explorer/zor_scan_client_test.cpp
  LIBS zw_network zw_testnet zw_network_test_support)
