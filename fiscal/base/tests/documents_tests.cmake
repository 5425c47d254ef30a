kiv_add_test(test_fiscal_documents
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/test_dfe_enums.cpp
    ${CMAKE_CURRENT_LIST_DIR}/test_xml_writer.cpp
    ${CMAKE_CURRENT_LIST_DIR}/test_dfe_util.cpp
    ${CMAKE_CURRENT_LIST_DIR}/test_extenso_report.cpp
    ${CMAKE_CURRENT_LIST_DIR}/test_ibge.cpp
    ${CMAKE_CURRENT_LIST_DIR}/test_gerador_leitor.cpp
  DEPS kiv::fiscal_base ZLIB::ZLIB)
