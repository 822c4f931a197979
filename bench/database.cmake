zw_add_bench(bench_database
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/database_bench.cpp
  LIBS zw_database)
