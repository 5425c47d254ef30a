# Start-up, connections and the main data modules.
list(APPEND KIV_SHELL_SOURCES
  ${CMAKE_CURRENT_SOURCE_DIR}/Globals.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/TDMSeparado.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/Tdmgeral.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/TDMExtra.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/DataModules.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/Logs.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/uFuncoes_Pedidos.cpp)
