zw_add_test(test_chain_client_transaction LABEL chain_client
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/core/zor_transaction_test.cpp
          ${CMAKE_CURRENT_LIST_DIR}/eth/core/eth_transaction_test.cpp
  LIBS zw_chain_client)
