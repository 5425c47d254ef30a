# The main window, its menu as data, the window registry, the table reports, the special commands
# and the printer list.
list(APPEND KIV_SCREENS_SOURCES
  ${CMAKE_CURRENT_SOURCE_DIR}/MenuPrincipal.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/MenuJanelas.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/RelatoriosTabelas.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/ComandosMenu.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/TfrmLista_Impressoras.cpp)
