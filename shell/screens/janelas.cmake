# Local settings, the error handler, notifications and dashboard, and the administrator's tool windows.
list(APPEND KIV_SCREENS_SOURCES
  ${CMAKE_CURRENT_SOURCE_DIR}/TfrmConfiguracao_Local.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/TratadorErros.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/GraficoVendas.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/TfrmNotificacoes.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/TfrmDashboard.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/AcessoAdministrador.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/TfrmSQL.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/TfrmLogs.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/TfrmAjustes.cpp)
list(APPEND KIV_SCREENS_SOURCES
  ${CMAKE_CURRENT_SOURCE_DIR}/TfrmSobre.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/TfrmSuporte.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/TfrmNoticias.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/TfrmAtualizacao.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/TfrmAtualizacao_FTP.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/TfrmAjuda.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/TfrmEscolhe_Certificado.cpp)
