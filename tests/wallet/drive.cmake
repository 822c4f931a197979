zw_add_test(test_wallet_drive LABEL keystore
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/cloud_drive/google_drive_client_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/fake_drive.cpp
    ${CMAKE_CURRENT_LIST_DIR}/drive_test_transport.cpp
  LIBS zw_wallet PkgConfig::HTTPLIB)
target_include_directories(test_wallet_drive PRIVATE ${CMAKE_CURRENT_LIST_DIR})
