zw_add_test(test_chain_client_ztk LABEL chain_client
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/ztk/ztk_value_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ztk/ztk_payload_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ztk/ztk_decode_errors_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ztk/ztk_round_trip_test.cpp
  LIBS zw_chain_client)
# The fuzz target's property over its seed corpus; it aborts on a violation.
zw_add_test(test_chain_client_ztk_corpus LABEL chain_client
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/ztk/ztk_corpus_test.cpp
    ${PROJECT_SOURCE_DIR}/fuzz/ztk_decode_fuzz.cpp
  LIBS zw_chain_client)
