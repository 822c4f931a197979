zw_add_test(test_chain_client_rlp LABEL chain_client
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/utils/rlp_test.cpp
  LIBS zw_chain_client)
