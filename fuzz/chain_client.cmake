zw_add_fuzzer(fuzz_rlp_decode
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/rlp_decode.cpp
  LIBS zw_chain_client)
