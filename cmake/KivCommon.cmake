# Shared build rules: warnings, the Qt precompiled headers and the test helper.

add_library(kiv_warnings INTERFACE)
target_compile_options(kiv_warnings INTERFACE
  -Wall -Wextra -Wpedantic -Wshadow=local -Wnon-virtual-dtor -Wcast-align
  -Woverloaded-virtual -Wformat=2 -Wimplicit-fallthrough)
target_compile_definitions(kiv_warnings INTERFACE
  QT_NO_KEYWORDS QT_NO_FOREACH QT_USE_QSTRINGBUILDER)

# One precompiled header for Qt Core and one for Widgets; targets reuse them so each is built once.
add_library(kiv_pch_core STATIC ${CMAKE_CURRENT_LIST_DIR}/pch_dummy.cpp)
target_link_libraries(kiv_pch_core PUBLIC Qt6::Core kiv_warnings)
target_precompile_headers(kiv_pch_core PRIVATE ${CMAKE_CURRENT_LIST_DIR}/pch_core.h)

add_library(kiv_pch_widgets STATIC ${CMAKE_CURRENT_LIST_DIR}/pch_dummy.cpp)
target_link_libraries(kiv_pch_widgets PUBLIC Qt6::Widgets kiv_warnings)
target_precompile_headers(kiv_pch_widgets PRIVATE ${CMAKE_CURRENT_LIST_DIR}/pch_widgets.h)

# kiv_use_pch(target [WIDGETS]): our warnings and the shared precompiled header.
function(kiv_use_pch target)
  cmake_parse_arguments(ARG "WIDGETS" "" "" ${ARGN})
  if(ARG_WIDGETS)
    target_precompile_headers(${target} REUSE_FROM kiv_pch_widgets)
  else()
    target_precompile_headers(${target} REUSE_FROM kiv_pch_core)
  endif()
  target_link_libraries(${target} PRIVATE kiv_warnings)
endfunction()

# kiv_add_test(name SOURCES a.cpp b.cpp DEPS kiv::x kiv::y [CORE | WIDGETS] [LABELS l] [ENV VAR=VAL])
#   CORE: a QCoreApplication main, for the tests of logic targets, which must run with no screen at all;
#   otherwise a QApplication main (offscreen); WIDGETS picks the Widgets precompiled header.
function(kiv_add_test name)
  if(NOT KIV_BUILD_TESTS)
    return()
  endif()
  cmake_parse_arguments(ARG "CORE;WIDGETS" "" "SOURCES;DEPS;LABELS;ENV" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} GTest::gtest GTest::gmock kiv_warnings)
  if(ARG_CORE)
    target_link_libraries(${name} PRIVATE kiv_platform_testing_main_core)
  else()
    target_link_libraries(${name} PRIVATE kiv_platform_testing_main)
  endif()
  if(ARG_WIDGETS)
    target_precompile_headers(${name} REUSE_FROM kiv_pch_widgets)
  else()
    target_precompile_headers(${name} REUSE_FROM kiv_pch_core)
  endif()
  add_test(NAME ${name} COMMAND ${name})
  # KIV_TEST_PG_TEMPLATE: the throwaway clusters of the run are copies of one made once (platform/testing).
  set(env "QT_QPA_PLATFORM=offscreen" "KIV_SOURCE_DIR=${PROJECT_SOURCE_DIR}"
    "KIV_TEST_PG_TEMPLATE=${CMAKE_BINARY_DIR}/test-pg/cluster" ${ARG_ENV})
  set_tests_properties(${name} PROPERTIES ENVIRONMENT "${env}" TIMEOUT 600)
  if(ARG_LABELS)
    set_tests_properties(${name} PROPERTIES LABELS "${ARG_LABELS}")
  endif()
endfunction()
