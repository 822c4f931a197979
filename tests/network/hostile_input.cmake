# Every reader of outside files and lists against the hostile-input table.
zw_add_test(test_network_hostile_input LABEL network
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/hostile_input_test.cpp
  LIBS zw_updater_test_bed)
target_include_directories(test_network_hostile_input PRIVATE ${CMAKE_CURRENT_LIST_DIR})
