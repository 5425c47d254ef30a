kiv_add_test(test_shell_permissoes
  SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/test_permissoes.cpp ${PROJECT_SOURCE_DIR}/shell/ui/tests/BancoTeste.cpp
  DEPS kiv::shell kiv::platform_schema kiv::test_pg)
