zw_add_test(test_chain_client_keys LABEL chain_client
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/crypto/hash_test.cpp ${CMAKE_CURRENT_LIST_DIR}/crypto/ec_key_pair_test.cpp
  LIBS zw_chain_client)
