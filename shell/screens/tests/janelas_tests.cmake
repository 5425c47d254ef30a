kiv_add_test(test_config_local
  SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/tests/test_config_local.cpp
  DEPS kiv::shell_screens kiv::platform_ui_testing
  WIDGETS)

kiv_add_test(test_erros
  SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/tests/test_erros.cpp
  DEPS kiv::shell_screens kiv::shell_ui_testing kiv::test_pg kiv::test_mariadb kiv::platform_schema kiv::platform_ui_testing
  WIDGETS)

kiv_add_test(test_dashboard
  SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/tests/test_dashboard.cpp
  DEPS kiv::shell_screens kiv::shell_ui_testing kiv::test_pg kiv::platform_schema kiv::platform_ui_testing
  WIDGETS)

kiv_add_test(test_ferramentas
  SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/tests/test_ferramentas.cpp
  DEPS kiv::shell_screens kiv::shell_ui_testing kiv::test_pg kiv::platform_schema kiv::platform_ui_testing
  WIDGETS)

kiv_add_test(test_ferramentas_janelas
  SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/tests/test_ferramentas_janelas.cpp
  DEPS kiv::shell_screens kiv::platform_ui_testing
  WIDGETS)

# Offscreen pictures for the documentation: test_dashboard_grab <folder> (not a test).
add_executable(test_dashboard_grab ${CMAKE_CURRENT_SOURCE_DIR}/tests/test_dashboard_grab.cpp)
target_link_libraries(test_dashboard_grab PRIVATE kiv::shell_screens kiv::shell_ui_testing kiv::test_pg kiv::platform_schema
  kiv::platform_ui_testing kiv_warnings)
target_precompile_headers(test_dashboard_grab REUSE_FROM kiv_pch_widgets)

kiv_add_test(test_janelas_atualizacao
  SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/tests/test_janelas_atualizacao.cpp
  DEPS kiv::shell_screens kiv::shell_ui_testing kiv::test_pg kiv::test_mariadb kiv::test_ftp kiv::platform_schema kiv::platform_ui_testing Qt6::Test
  WIDGETS)

# Offscreen pictures for the documentation: grab_atualizacao <folder> (not a test).
add_executable(grab_atualizacao ${CMAKE_CURRENT_SOURCE_DIR}/tests/grab_atualizacao.cpp)
target_link_libraries(grab_atualizacao PRIVATE kiv::shell_screens kiv::shell_ui_testing kiv::test_pg kiv::test_mariadb kiv::platform_schema
  kiv::platform_ui_testing kiv_warnings)
target_precompile_headers(grab_atualizacao REUSE_FROM kiv_pch_widgets)
