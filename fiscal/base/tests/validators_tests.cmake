kiv_add_test(test_validador
  SOURCES
    ${CMAKE_CURRENT_SOURCE_DIR}/test_validador.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/test_ie.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/test_formatacao.cpp
  DEPS kiv::fiscal_base)
