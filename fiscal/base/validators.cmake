# Document validators, state registration rules and document formatting.
list(APPEND KIV_FISCAL_BASE_SOURCES
  ${CMAKE_CURRENT_SOURCE_DIR}/TZUDaCalcDigito.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/TZUDaValidador.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/ZUDaIERules.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/ZUDaFormatacao.cpp)
