# The customer's satellite registers, lists, credit limit and attachments.
list(APPEND KIV_CLIENTES_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/TfrmCad_Status_Cliente.cpp
  ${CMAKE_CURRENT_LIST_DIR}/TfrmCad_Clientes_Contatos.cpp
  ${CMAKE_CURRENT_LIST_DIR}/TfrmCad_Clientes_Autorizados.cpp
  ${CMAKE_CURRENT_LIST_DIR}/TfrmCad_Clientes_Entrega.cpp
  ${CMAKE_CURRENT_LIST_DIR}/TfrmCad_Clientes_Credito_Compra.cpp
  ${CMAKE_CURRENT_LIST_DIR}/TfrmConsulta_PedidosClientes.cpp
  ${CMAKE_CURRENT_LIST_DIR}/TfrmHistorico_Clientes_Credito.cpp
  ${CMAKE_CURRENT_LIST_DIR}/TfrmLimite_Credito.cpp
  ${CMAKE_CURRENT_LIST_DIR}/TfrmNovo_Anexo.cpp)
