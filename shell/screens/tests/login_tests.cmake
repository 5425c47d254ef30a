# The fake fingerprint reader library, with the vendor library's entry points.
add_library(fake_digital SHARED ${CMAKE_CURRENT_SOURCE_DIR}/tests/fake_digital.cpp)
target_link_libraries(fake_digital PRIVATE kiv_warnings)
set_target_properties(fake_digital PROPERTIES CXX_VISIBILITY_PRESET hidden)

set(KIV_LOGIN_TEST_DEPS kiv::shell_screens kiv::shell_ui_testing kiv::test_pg kiv::platform_ui_testing kiv::platform_schema Qt6::Test)

kiv_add_test(test_login
  SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/tests/test_login.cpp ${CMAKE_CURRENT_SOURCE_DIR}/tests/test_login_digital.cpp
  DEPS ${KIV_LOGIN_TEST_DEPS}
  WIDGETS)
kiv_add_test(test_liberacao_master
  SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/tests/test_liberacao_master.cpp
  DEPS ${KIV_LOGIN_TEST_DEPS}
  WIDGETS)
foreach(t test_login test_liberacao_master)
  if(TARGET ${t})
    add_dependencies(${t} fake_digital)
    target_compile_definitions(${t} PRIVATE KIV_FAKE_DIGITAL_LIB="$<TARGET_FILE:fake_digital>")
  endif()
endforeach()

# Offscreen pictures of the windows for the documentation: login_screens <folder>.
add_executable(login_screens ${CMAKE_CURRENT_SOURCE_DIR}/tests/test_login_grab.cpp)
target_link_libraries(login_screens PRIVATE kiv::shell_screens kiv::shell_ui_testing kiv::platform_ui_testing kiv::platform_schema
  kiv::test_pg kiv_warnings)
