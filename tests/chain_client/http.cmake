zw_add_test(test_chain_client_http LABEL chain_client
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/http/http_client_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/http/https_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/http/extra_ca_verifier_test.cpp
  LIBS zw_chain_client zw_testnet)
