# Certificates, XML signing, schema checks, HTTPS transport, the SOAP frame, the component base and its configuration.
set(_kiv_tr_dir ${CMAKE_CURRENT_LIST_DIR})

# The NF-e services table goes into the library, so a component finds its addresses without a file beside it.
set(_kiv_ws_ini ${PROJECT_SOURCE_DIR}/resources/dfe/ws/ZUDaNFeServicos.ini)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${_kiv_ws_ini})
file(READ ${_kiv_ws_ini} KIV_ZUDA_NFE_SERVICOS)
file(CONFIGURE OUTPUT ${CMAKE_CURRENT_BINARY_DIR}/zuda_nfe_servicos_ini.cpp
  CONTENT "// Generated from resources/dfe/ws/ZUDaNFeServicos.ini; do not edit.\nextern const char kZUDaNFeServicosIni[];\nconst char kZUDaNFeServicosIni[] = R\"KIVWS(@KIV_ZUDA_NFE_SERVICOS@)KIVWS\";\n"
  @ONLY)
list(APPEND KIV_FISCAL_BASE_SOURCES
  ${_kiv_tr_dir}/ssl/TDFeSSLCryptClass.cpp
  ${_kiv_tr_dir}/ssl/TDFeSSLHttpClass.cpp
  ${_kiv_tr_dir}/ssl/TDFeSSLXmlSignClass.cpp
  ${_kiv_tr_dir}/ssl/TDFeSSL.cpp
  ${_kiv_tr_dir}/ssl/TDFeOpenSSL.cpp
  ${_kiv_tr_dir}/ssl/TDFeWinCrypt.cpp
  ${_kiv_tr_dir}/ssl/TDFeHttpOpenSSL.cpp
  ${_kiv_tr_dir}/ssl/TDFeSSLXmlSignLibXml2.cpp
  ${_kiv_tr_dir}/TConfiguracoes.cpp
  ${_kiv_tr_dir}/TZUDaDFe.cpp
  ${_kiv_tr_dir}/TZUDaMailSmtp.cpp
  ${_kiv_tr_dir}/TDFeWebService.cpp
  ${_kiv_tr_dir}/integrator/TZUDaIntegrador.cpp
  ${_kiv_tr_dir}/integrator/TEnviarPagamento.cpp
  ${_kiv_tr_dir}/lookups/TZUDaConsultaCNPJ.cpp
  ${CMAKE_CURRENT_BINARY_DIR}/zuda_nfe_servicos_ini.cpp
)
list(APPEND KIV_FISCAL_BASE_LIBS kiv::platform_crypto kiv::platform_net kiv::platform_ini)
