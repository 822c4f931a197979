zw_add_test(test_wallet_send_zor LABEL wallet
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/transaction/send_zor_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/wallet_test_support.cpp
    ${CMAKE_CURRENT_LIST_DIR}/temp_dir.cpp
  LIBS zw_wallet zw_testnet)
target_include_directories(test_wallet_send_zor PRIVATE ${CMAKE_CURRENT_LIST_DIR})
zw_add_test(test_wallet_send_eth LABEL wallet
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/transaction/send_eth_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/wallet_test_support.cpp
    ${CMAKE_CURRENT_LIST_DIR}/temp_dir.cpp
  LIBS zw_wallet zw_testnet)
target_include_directories(test_wallet_send_eth PRIVATE ${CMAKE_CURRENT_LIST_DIR})
target_compile_definitions(test_wallet_send_eth PRIVATE ZW_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
zw_add_test(test_wallet_send_registry LABEL wallet
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/transaction/send_through_registry_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/wallet_test_support.cpp
    ${CMAKE_CURRENT_LIST_DIR}/temp_dir.cpp
  LIBS zw_wallet zw_network zw_testnet)
target_include_directories(test_wallet_send_registry PRIVATE ${CMAKE_CURRENT_LIST_DIR})
