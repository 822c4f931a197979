zw_add_test(test_chain_client_abi LABEL chain_client
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/eth/abi_test.cpp
  LIBS zw_chain_client)
