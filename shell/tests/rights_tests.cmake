kiv_add_test(test_shell_permissoes
  SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/test_permissoes.cpp
  DEPS kiv::shell kiv::shell_testing kiv::test_pg)
