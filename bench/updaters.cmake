# The balance updater against the local test network and ganache (Node.js and
# the ganache package of tools/npm). The network is built here too when the
# tests are not.
if(NOT TARGET zw_testnet)
  add_subdirectory(${PROJECT_SOURCE_DIR}/tests/testnet ${CMAKE_BINARY_DIR}/tests/testnet)
endif()
zw_add_bench(bench_updaters
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/updaters_bench.cpp
    ${PROJECT_SOURCE_DIR}/tests/network/updater/updater_test_bed.cpp
  LIBS zw_network zw_testnet)
target_include_directories(bench_updaters PRIVATE
  ${PROJECT_SOURCE_DIR}/tests/network ${PROJECT_SOURCE_DIR}/tests/network/updater
  # The bare requests of the floor go through the core's libcurl loader.
  $<TARGET_PROPERTY:CURL::libcurl,INTERFACE_INCLUDE_DIRECTORIES>)
