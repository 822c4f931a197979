zw_add_test(test_chain_client_hex LABEL chain_client
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/utils/hex_test.cpp
  LIBS zw_chain_client)
