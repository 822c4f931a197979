zw_add_test(test_network_initialize LABEL network
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/initialize/api_list_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/initialize/user_agent_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/initialize/web3_provider_test.cpp
  LIBS zw_network zw_network_test_support)
zw_add_test(test_network_services LABEL network
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/initialize/http_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/initialize/node_list_test.cpp
  LIBS zw_network zw_testnet zw_network_test_support)
