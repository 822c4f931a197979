zw_add_test(test_network_join LABEL network
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/join/join_register_test.cpp
  LIBS zw_network zw_network_test_support)

zw_add_test(test_network_join_exchange LABEL network
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/join/join_exchange_test.cpp
  LIBS zw_network zw_testnet zw_network_test_support)
