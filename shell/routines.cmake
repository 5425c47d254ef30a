# Sales tax and order routines of the shared routine unit.
list(APPEND KIV_SHELL_SOURCES
  ${CMAKE_CURRENT_SOURCE_DIR}/uFuncoes_Impostos.cpp)
