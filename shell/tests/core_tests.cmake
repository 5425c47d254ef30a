kiv_add_test(test_shell_startup SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/test_startup.cpp DEPS kiv::shell kiv::test_pg)
kiv_add_test(test_shell_pedidos SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/test_pedidos.cpp
  DEPS kiv::shell kiv::shell_testing kiv::test_pg)
