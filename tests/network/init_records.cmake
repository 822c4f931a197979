zw_add_test(test_network_init_records LABEL network
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/initialize/init_response_test.cpp
  LIBS zw_network)
