zw_add_fuzzer(fuzz_jsonrpc_reply
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/jsonrpc_reply_fuzz.cpp
  LIBS zw_chain_client)
zw_add_fuzzer(fuzz_abi_decode
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/abi_decode_fuzz.cpp
  LIBS zw_chain_client)
