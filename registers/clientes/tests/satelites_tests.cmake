kiv_add_test(test_clientes_satelites
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_satelites.cpp ${PROJECT_SOURCE_DIR}/shell/ui/tests/BancoTeste.cpp
  DEPS kiv::clientes kiv::platform_ui_testing kiv::platform_schema kiv::test_pg Qt6::Test
  WIDGETS)
