zw_add_test(test_wallet_value LABEL wallet
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/transaction/value_converter_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/transaction/calc_result_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/transaction/transaction_assembler_test.cpp
  LIBS zw_wallet)
