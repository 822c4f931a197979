zw_add_test(test_chain_client_ztk LABEL chain_client
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/ztk/ztk_value_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ztk/ztk_payload_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ztk/ztk_decode_errors_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ztk/ztk_round_trip_test.cpp
  LIBS zw_chain_client)
