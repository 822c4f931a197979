# Needs Node.js and the ganache package of tools/npm (scripts/install-deps);
# fails, never skips, when they are missing.
zw_add_test(test_chain_client_ganache LABEL chain_client TIMEOUT 300
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/eth/ganache_test.cpp
  LIBS zw_chain_client zw_testnet)
