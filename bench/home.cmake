# The wallet home on the real databases, drawn offscreen: from a balance
# write's commit to the card's repaint.
if(ZW_APP)
  add_executable(bench_home ${CMAKE_CURRENT_LIST_DIR}/home_bench.cpp)
  target_include_directories(bench_home PRIVATE ${PROJECT_SOURCE_DIR}/tools/appspeed)
  target_link_libraries(bench_home PRIVATE zw_home benchmark::benchmark)
  zw_app_level(bench_home OFF)
  target_compile_definitions(bench_home PRIVATE ZW_BENCH_ASSET_ROOT="${PROJECT_SOURCE_DIR}")
endif()
