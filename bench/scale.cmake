# The home at 1, 10 and 100 wallets against the local test network: its first
# filled frame, its memory, a full refresh and a coin's detail.
if(ZW_APP)
  if(NOT TARGET zw_testnet)
    add_subdirectory(${PROJECT_SOURCE_DIR}/tests/testnet ${CMAKE_BINARY_DIR}/tests/testnet)
  endif()
  add_executable(bench_scale ${CMAKE_CURRENT_LIST_DIR}/scale_bench.cpp
    ${PROJECT_SOURCE_DIR}/tests/network/updater/updater_test_bed.cpp)
  target_include_directories(bench_scale PRIVATE ${PROJECT_SOURCE_DIR}/tools/appspeed
    ${PROJECT_SOURCE_DIR}/tests/network ${PROJECT_SOURCE_DIR}/tests/network/updater)
  target_link_libraries(bench_scale PRIVATE zw_home zw_network zw_testnet benchmark::benchmark)
  zw_app_level(bench_scale OFF)
  target_compile_definitions(bench_scale PRIVATE ZW_BENCH_ASSET_ROOT="${PROJECT_SOURCE_DIR}")
endif()
