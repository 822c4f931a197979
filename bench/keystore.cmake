zw_add_bench(bench_keystore
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/keystore_bench.cpp
  LIBS zw_keystore)
