zw_add_test(test_keystore_records LABEL keystore
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/data/service_records_test.cpp
          ${CMAKE_CURRENT_LIST_DIR}/extinterface/external_records_test.cpp
  LIBS zw_keystore)
