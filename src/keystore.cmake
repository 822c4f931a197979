# Subsystem 2 (keys, keystore files, transaction records shared with servers)
# spans four folders; one library holds them all. Sources are globbed so that
# work on different folders does not collide in one list.
set(keystore_dirs zor_keystore_loader utils data extinterface)
set(keystore_sources "")
foreach(dir ${keystore_dirs})
  file(GLOB_RECURSE found CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/*.cpp)
  list(APPEND keystore_sources ${found})
endforeach()
if(keystore_sources)
  add_library(zw_keystore STATIC ${keystore_sources})
  target_include_directories(zw_keystore PUBLIC ${PROJECT_SOURCE_DIR}/src)
  target_link_libraries(zw_keystore
    PUBLIC zw_chain_client zw_common nlohmann_json::nlohmann_json Boost::headers
    PRIVATE OpenSSL::Crypto PkgConfig::CRYPTOPP PkgConfig::ICU ${CMAKE_DL_LIBS})
  # Key derivation finds its native scrypt routine by name in the running
  # process (dlsym): every program linking the library pulls the routine in
  # (unless it defines its own) and exports it.
  target_link_options(zw_keystore INTERFACE
    "LINKER:--undefined=crypto_scrypt" "LINKER:--export-dynamic-symbol=crypto_scrypt")
endif()
