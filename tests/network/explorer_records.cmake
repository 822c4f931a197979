zw_add_test(test_network_explorer_records LABEL network
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/explorer_records/zor_explorer_records_test.cpp
          ${CMAKE_CURRENT_LIST_DIR}/explorer_records/ether_explorer_records_test.cpp
  LIBS zw_network)
target_include_directories(test_network_explorer_records PRIVATE ${CMAKE_CURRENT_LIST_DIR}/explorer_records)
