zw_add_fuzzer(fuzz_ztk_decode
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/ztk_decode_fuzz.cpp
  LIBS zw_chain_client)
