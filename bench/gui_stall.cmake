# The GUI thread's longest stall above the idle loop's while the core works:
# unlock, key creation, a refresh's results reaching the home, a coin opened.
if(ZW_APP)
  add_executable(bench_gui_stall ${CMAKE_CURRENT_LIST_DIR}/gui_stall_bench.cpp)
  target_include_directories(bench_gui_stall PRIVATE ${PROJECT_SOURCE_DIR}/tools/appspeed)
  target_link_libraries(bench_gui_stall PRIVATE zw_home benchmark::benchmark)
  zw_app_level(bench_gui_stall OFF)
  target_compile_definitions(bench_gui_stall PRIVATE ZW_BENCH_ASSET_ROOT="${PROJECT_SOURCE_DIR}")
endif()
