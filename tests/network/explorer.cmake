zw_add_test(test_network_explorer_requests LABEL network
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/explorer/explorer_requests_test.cpp
  LIBS zw_network)
