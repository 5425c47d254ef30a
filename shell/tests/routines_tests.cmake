kiv_add_test(test_funcoes_impostos
  SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/test_funcoes_impostos.cpp
  DEPS kiv::shell)
