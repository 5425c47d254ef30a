kiv_add_test(test_clientes_satelites
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_satelites.cpp
  DEPS kiv::clientes kiv::shell_ui_testing kiv::platform_ui_testing kiv::platform_schema kiv::test_pg Qt6::Test
  WIDGETS)
