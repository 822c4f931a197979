zw_add_bench(bench_chain_client
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/chain_client_bench.cpp
  LIBS zw_chain_client PkgConfig::SECP256K1)
