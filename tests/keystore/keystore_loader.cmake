set(keystore_loader_tests ${CMAKE_CURRENT_LIST_DIR}/keystore_loader)
zw_add_test(test_keystore_crypto LABEL keystore
  SOURCES ${keystore_loader_tests}/crypto_test.cpp ${keystore_loader_tests}/scrypt_test.cpp
  LIBS zw_keystore)
zw_add_test(test_keystore_record LABEL keystore
  SOURCES ${keystore_loader_tests}/keystore_test.cpp ${keystore_loader_tests}/keystores_test.cpp
          ${keystore_loader_tests}/keystore_file_test.cpp
  LIBS zw_keystore)
# Brings its own native scrypt routine, so it is a program of its own.
zw_add_test(test_keystore_native_scrypt LABEL keystore
  SOURCES ${keystore_loader_tests}/native_scrypt_test.cpp
  LIBS zw_keystore OpenSSL::Crypto)
foreach(t test_keystore_crypto test_keystore_record test_keystore_native_scrypt)
  target_include_directories(${t} PRIVATE ${CMAKE_CURRENT_LIST_DIR})
endforeach()
