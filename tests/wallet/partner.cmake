zw_add_test(test_wallet_partner LABEL wallet
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/partner/partner_flows_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/partner/delegated_transactions_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/wallet_test_support.cpp
    ${CMAKE_CURRENT_LIST_DIR}/temp_dir.cpp
  LIBS zw_wallet zw_testnet)
target_include_directories(test_wallet_partner PRIVATE ${CMAKE_CURRENT_LIST_DIR})
