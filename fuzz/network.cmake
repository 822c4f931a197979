zw_add_fuzzer(fuzz_network_config
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/network_config_fuzz.cpp
  LIBS zw_network)
