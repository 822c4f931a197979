zw_add_bench(bench_wallet
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/wallet_bench.cpp
  LIBS zw_wallet)
