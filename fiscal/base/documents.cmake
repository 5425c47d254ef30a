# Fiscal-document base: codes and conversions, XML writer and reader bases, access key,
# fiscal validations, municipality codes and amounts in words.
find_package(CURL REQUIRED)
find_package(ZLIB REQUIRED)
pkg_check_modules(KIV_LIBZIP REQUIRED IMPORTED_TARGET libzip)

set(_kiv_doc_dir ${CMAKE_CURRENT_LIST_DIR})

# The municipality list goes into the library, so a first run needs no network.
set(_kiv_ibge_tsv ${_kiv_doc_dir}/data/ibge-municipios.tsv)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${_kiv_ibge_tsv})
file(READ ${_kiv_ibge_tsv} KIV_IBGE_MUNICIPIOS)
file(CONFIGURE OUTPUT ${CMAKE_CURRENT_BINARY_DIR}/ibge_municipios_tsv.cpp
  CONTENT "// Generated from fiscal/base/data/ibge-municipios.tsv; do not edit.\nextern const char kIbgeMunicipiosTsv[];\nconst char kIbgeMunicipiosTsv[] = R\"KIVIBGE(@KIV_IBGE_MUNICIPIOS@)KIVIBGE\";\n"
  @ONLY)

list(APPEND KIV_FISCAL_BASE_SOURCES
  ${_kiv_doc_dir}/DFeEnums.cpp
  ${_kiv_doc_dir}/DFeCodigos.cpp
  ${_kiv_doc_dir}/DFeTexto.cpp
  ${_kiv_doc_dir}/XmlTexto.cpp
  ${_kiv_doc_dir}/CampoXml.cpp
  ${_kiv_doc_dir}/TSignature.cpp
  ${_kiv_doc_dir}/TZUDaXmlWriter.cpp
  ${_kiv_doc_dir}/TZUDaXmlReader.cpp
  ${_kiv_doc_dir}/FiscalAuxiliar.cpp
  ${_kiv_doc_dir}/TTimeZoneConf.cpp
  ${_kiv_doc_dir}/TGerador.cpp
  ${_kiv_doc_dir}/TLeitor.cpp
  ${_kiv_doc_dir}/DFeUtil.cpp
  ${_kiv_doc_dir}/ValidacoesFiscais.cpp
  ${_kiv_doc_dir}/TZUDaDFeReport.cpp
  ${_kiv_doc_dir}/lookups/TZUDaIBGE.cpp
  ${_kiv_doc_dir}/lookups/TZUDaExtenso.cpp
  ${CMAKE_CURRENT_BINARY_DIR}/ibge_municipios_tsv.cpp
)

set(KIV_FISCAL_BASE_LIBS ${KIV_FISCAL_BASE_LIBS} kiv::platform_xml CURL::libcurl ZLIB::ZLIB PkgConfig::KIV_LIBZIP)
