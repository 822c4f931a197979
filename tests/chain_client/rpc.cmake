zw_add_test(test_chain_client_rpc LABEL chain_client
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/core/records_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/core/reply_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/core/hostile_reply_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/protocol/zor_client_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/protocol/web3_provider_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/eth/eth_client_test.cpp
  LIBS zw_chain_client zw_testnet)
zw_add_test(test_chain_client_request_ids LABEL chain_client
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/request_ids_test.cpp
  LIBS zw_chain_client zw_testnet)
