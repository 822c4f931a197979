zw_add_test(test_chain_client_signing LABEL chain_client
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/crypto/signing_test.cpp
  LIBS zw_chain_client)
