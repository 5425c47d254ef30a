kiv_add_test(test_clientes
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_clientes_regras.cpp ${CMAKE_CURRENT_LIST_DIR}/test_clientes.cpp
  DEPS kiv::clientes kiv::shell_ui_testing kiv::platform_ui_testing kiv::platform_schema kiv::test_pg Qt6::Test
  WIDGETS)

# Offscreen pictures of the customer register for the documentation: clientes_screens <folder>.
if(KIV_BUILD_TESTS)
  add_executable(clientes_screens ${CMAKE_CURRENT_LIST_DIR}/grab_clientes.cpp)
  target_link_libraries(clientes_screens PRIVATE kiv::clientes kiv::shell_ui_testing kiv::platform_ui_testing kiv::platform_schema
    kiv::test_pg kiv_warnings)
  target_precompile_headers(clientes_screens REUSE_FROM kiv_pch_widgets)
endif()
