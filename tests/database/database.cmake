zw_add_test(test_database LABEL database
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/db_test_support.cpp
          ${CMAKE_CURRENT_LIST_DIR}/schema_test.cpp
          ${CMAKE_CURRENT_LIST_DIR}/table_layer_test.cpp
          ${CMAKE_CURRENT_LIST_DIR}/local_store_db_test.cpp
          ${CMAKE_CURRENT_LIST_DIR}/memory_db_test.cpp
          ${CMAKE_CURRENT_LIST_DIR}/services_db_test.cpp
          ${CMAKE_CURRENT_LIST_DIR}/personalize_db_test.cpp
          ${CMAKE_CURRENT_LIST_DIR}/watch_test.cpp
          ${CMAKE_CURRENT_LIST_DIR}/db_config_test.cpp
  LIBS zw_database zw_data SQLite::SQLite3)
