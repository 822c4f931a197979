zw_add_test(test_network_config LABEL network
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/config/shared_preferences_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/config/origin_table_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/config/configuration_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/config/log_print_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/config/current_locale_test.cpp
  LIBS zw_network zw_network_test_support)
# Runs alone in its process: it checks what the getters do before the first
# configuration, which no other test of the binary may have run.
zw_add_test(test_network_config_fresh LABEL network
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/config/fresh_process_test.cpp
  LIBS zw_network zw_network_test_support)
