kiv_add_test(test_menu
  SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/tests/test_menu.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/tests/test_relatorios.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/tests/test_principal.cpp
  DEPS kiv::shell_screens kiv::shell_ui_testing kiv::test_pg kiv::platform_ui_testing kiv::platform_schema Qt6::Test
  ENV "KIV_PRIMEIRO_USUARIO=$<TARGET_FILE:kiv-primeiro-usuario>"
  WIDGETS)
if(TARGET test_menu)
  add_dependencies(test_menu kiv-primeiro-usuario)
endif()

# The main window with its menu open, for the documentation: principal_screen <file.png>.
if(KIV_BUILD_TESTS)
  add_executable(principal_screen ${CMAKE_CURRENT_SOURCE_DIR}/tests/grab_principal.cpp)
  target_link_libraries(principal_screen PRIVATE kiv::shell_screens kiv_warnings)
endif()
