zw_add_test(test_network_init_records LABEL network
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/initialize/init_response_test.cpp
          ${CMAKE_CURRENT_LIST_DIR}/initialize/init_request_test.cpp
  LIBS zw_network zw_network_test_support)

zw_add_test(test_network_init_exchange LABEL network
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/initialize/init_exchange_test.cpp
  LIBS zw_network zw_testnet zw_network_test_support)
