zw_add_test(test_wallet_drive LABEL wallet
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/cloud_drive/google_drive_client_test.cpp
  LIBS zw_wallet zw_testnet)
