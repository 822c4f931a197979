# Transaction assembly, keystore files and the cloud drive client: the flows
# of subsystem 2 that read and write the databases and use the node registry.
# They sit above zw_network, so they are their own library, zw_wallet, built
# from three folders that the keystore library's glob leaves out.
set(wallet_dirs utils/transaction utils/keystore_io utils/cloud_drive)
set(wallet_sources "")
foreach(dir ${wallet_dirs})
  file(GLOB_RECURSE found CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/*.cpp)
  list(APPEND wallet_sources ${found})
endforeach()
add_library(zw_wallet STATIC ${wallet_sources})
target_include_directories(zw_wallet PUBLIC ${PROJECT_SOURCE_DIR}/src)
target_link_libraries(zw_wallet
  PUBLIC zw_network zw_database zw_keystore zw_chain_client zw_common
         nlohmann_json::nlohmann_json Boost::headers
  PRIVATE PkgConfig::ICU)
