kiv_add_test(test_fiscal_transport
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/test_transport_ssl.cpp
    ${CMAKE_CURRENT_LIST_DIR}/test_transport_ws.cpp
    ${CMAKE_CURRENT_LIST_DIR}/test_integrador.cpp
    ${CMAKE_CURRENT_LIST_DIR}/test_consulta_cnpj.cpp
    ${CMAKE_CURRENT_LIST_DIR}/test_mail_smtp.cpp
  DEPS kiv::fiscal_base kiv::platform_crypto_testing kiv::platform_net_testing kiv::platform_net_smtp_testing)
