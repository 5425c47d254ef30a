kiv_add_test(test_outside_estrutura SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/test_atualizacao_estrutura.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/test_central_db.cpp
  DEPS kiv::shell kiv::platform_schema kiv::test_pg kiv::test_mariadb)
kiv_add_test(test_outside_ftp SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/test_atualizacao_ftp.cpp
  DEPS kiv::shell kiv::test_pg kiv::test_ftp)
kiv_add_test(test_outside_componentes SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/test_configura_componentes.cpp
  DEPS kiv::shell)
kiv_add_test(test_outside_atualizador SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/test_baixa_atualizador.cpp
  DEPS kiv::shell kiv::platform_net_testing kiv::platform_crypto_testing)
kiv_add_test(test_outside_chave_site SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/test_chave_site.cpp
  DEPS kiv::shell kiv::platform_schema kiv::test_pg)
