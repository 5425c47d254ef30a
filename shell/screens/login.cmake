# Login and the supervisor release.
list(APPEND KIV_SCREENS_SOURCES
  ${CMAKE_CURRENT_SOURCE_DIR}/TfrmLogin.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/TfrmLiberacao_Master.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/CredenciaisUsuario.cpp)
