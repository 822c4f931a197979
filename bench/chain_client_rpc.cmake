# The local test network is built here too when the tests are not.
if(NOT TARGET zw_testnet)
  add_subdirectory(${PROJECT_SOURCE_DIR}/tests/testnet ${CMAKE_BINARY_DIR}/tests/testnet)
endif()
zw_add_bench(bench_chain_client_rpc
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/chain_client_rpc_bench.cpp
  LIBS zw_chain_client zw_testnet)
