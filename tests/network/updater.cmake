# The updaters against the local test network. The balance tests need
# Node.js and the ganache package of tools/npm (scripts/install-deps); they
# fail, never skip, when those are missing.
zw_add_test(test_network_updater_parts LABEL network
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/updater/whole_coins_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/updater/single_flight_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/updater/bounded_pool_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/updater/explorer_time_test.cpp
  LIBS zw_network)
add_library(zw_updater_test_bed STATIC ${CMAKE_CURRENT_LIST_DIR}/updater/updater_test_bed.cpp)
target_link_libraries(zw_updater_test_bed PUBLIC zw_network zw_testnet zw_network_test_support GTest::gtest)
zw_add_test(test_network_balance_updater LABEL network TIMEOUT 300
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/updater/balance_updater_test.cpp
  LIBS zw_updater_test_bed)
zw_add_test(test_network_coin_list_updater LABEL network
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/updater/coin_list_updater_test.cpp
  LIBS zw_updater_test_bed)
zw_add_test(test_network_history_updater LABEL network
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/updater/history_updater_test.cpp
  LIBS zw_updater_test_bed)
zw_add_test(test_network_data_refresh LABEL network
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/updater/data_refresh_test.cpp
  LIBS zw_updater_test_bed)
zw_add_test(test_network_configured_updaters LABEL network
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/updater/configured_updaters_test.cpp
  LIBS zw_updater_test_bed)
