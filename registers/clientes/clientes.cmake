# The customer register, its checks, its own edit connection and the windows the menu opens.
list(APPEND KIV_CLIENTES_SOURCES
  ${CMAKE_CURRENT_SOURCE_DIR}/ClientesRegras.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/ClientesEdicao.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/LojaClientes.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/TfrmCad_Clientes.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/TfrmCad_ClientesUi.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/JanelasClientes.cpp)
