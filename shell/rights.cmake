# User rights, the supervisor release check, the administrator and voucher codes, the fingerprint reader.
list(APPEND KIV_SHELL_SOURCES
  ${CMAKE_CURRENT_SOURCE_DIR}/uPermissoes.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/CIDBio.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/LeitorDigital.cpp)
