# Links to outside systems: the central database, version check and structure update, FTP exports,
# component settings and the maker's news.
list(APPEND KIV_SHELL_SOURCES
  ${CMAKE_CURRENT_SOURCE_DIR}/CentralDb.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/ChaveSite.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/AtualizacaoEstrutura.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/AtualizacaoFtp.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/ConfiguraComponentes.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/Noticias.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/BaixaAtualizador.cpp)
list(APPEND KIV_SHELL_LIBS kiv::platform_schema kiv::platform_net kiv::fiscal_nfe PostgreSQL::PostgreSQL)
