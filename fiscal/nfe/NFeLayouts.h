// NF-e web-service layouts, schemas, models, versions and the NF-e reader of event codes.
#pragma once

#include "fiscal/base/DFeEnums.h"

#include <QString>
#include <cstdint>

namespace kiv::fiscal::nfe {

// Declares the vocabulary of NF-e services and the functions that translate it. A layout picks a
// service name through LayOutToServico and a schema through LayOutToSchemaNFe; that schema then
// becomes a text through SchemaNFeToStr or, for events, SchemaEventoToStr. Models and versions
// have their own pairs of conversions to text and number. Functions that read a text or a double
// report through the ok reference, which callers pass in as a variable of their own.
enum class TLayOut : std::uint8_t {
    LayNfeRecepcao, LayNfeRetRecepcao, LayNfeCancelamento, LayNfeInutilizacao, LayNfeConsulta,
    LayNfeStatusServico, LayNfeCadastro, LayNFeCCe, LayNFeEvento, LayNFeEventoAN, LayNFeConsNFeDest,
    LayNFeDownloadNFe, LayNfeAutorizacao, LayNfeRetAutorizacao, LayAdministrarCSCNFCe, LayDistDFeInt,
    LayNFCeEPEC, LayNFeURLQRCode, LayURLConsultaNFe, LayURLConsultaNFCe
};

// Member names are data: SchemaNFeToStr derives the schema name from them.
#define KIV_SCHEMA_NFE(X) \
    X(schErro) X(schNfe) X(schcancNFe) X(schInutNFe) X(schEnvCCe) X(schEnvEventoCancNFe) X(schEnvConfRecebto) \
    X(schEnvEPEC) X(schconsReciNFe) X(schconsSitNFe) X(schconsStatServ) X(schconsCad) X(schenvEvento)         \
    X(schconsNFeDest) X(schdownloadNFe) X(schretEnviNFe) X(schadmCscNFCe) X(schdistDFeInt) X(scheventoEPEC)    \
    X(schCancSubst) X(schPedProrrog1) X(schPedProrrog2) X(schCanPedProrrog1) X(schCanPedProrrog2)             \
    X(schManifDestConfirmacao) X(schManifDestCiencia) X(schManifDestDesconhecimento)                           \
    X(schManifDestOperNaoRealizada) X(schCompEntrega) X(schCancCompEntrega) X(schAtorInteressadoNFe)           \
    X(schInsucessoEntregaNFe) X(schCancInsucessoEntregaNFe) X(schConcFinanceira) X(schCancConcFinanceira)      \
    X(schCancGenerico) X(schPagIntegLibCredPresAdq) X(schImporALCZFM)                                          \
    X(schPerecPerdaRouboFurtoTranspContratFornec) X(schFornecNaoRealizPagAntec) X(schSolicApropCredPres)       \
    X(schDestItemConsPessoal) X(schPerecPerdaRouboFurtoTranspContratAqu) X(schAceiteDebitoApuracaoNotaCredito) \
    X(schImobilizacaoItem) X(schSolicApropCredCombustivel) X(schSolicApropCredBensServicos)                    \
    X(schManifPedTransfCredIBSSucessao) X(schManifPedTransfCredCBSSucessao) X(schAtualizacaoDataPrevisaoEntrega)

#define KIV_SCHEMA_MEMBRO(m) m,
// Expands the list into the enumerators, numbered from 0 in list order. A schema is added in
// KIV_SCHEMA_NFE alone, and the name array in the .cpp follows; the std::uint8_t base leaves room
// for 256 members.
enum class TSchemaNFe : std::uint8_t { KIV_SCHEMA_NFE(KIV_SCHEMA_MEMBRO) };
#undef KIV_SCHEMA_MEMBRO

// The positions are 0 and 1, not the fiscal codes 55 and 65; those come from ModeloDFToStr.
// TGeralConfNFe saves the position in its ini file, so the order has to stay.
enum class TpcnModeloDF : std::uint8_t { moNFe, moNFCe };
// Saved by position in the ini file as well: ve400 is stored as 3. New versions belong at the end.
enum class TpcnVersaoDF : std::uint8_t { ve200, ve300, ve310, ve400 };
// The position doubles as the version number in VersaoQrCodeToDbl, so members must stay in order
// from 0.
enum class TpcnVersaoQrCode : std::uint8_t { veqr000, veqr100, veqr200, veqr300 };

QString LayOutToServico(TLayOut v);
TLayOut ServicoToLayOut(bool& ok, const QString& s);
TSchemaNFe LayOutToSchemaNFe(TLayOut v);
QString SchemaNFeToStr(TSchemaNFe v);
QString SchemaEventoToStr(TSchemaNFe v);
QString ModeloDFToStr(TpcnModeloDF v);
TpcnModeloDF StrToModeloDF(bool& ok, const QString& s);
QString ModeloDFToPrefixo(TpcnModeloDF v);
QString VersaoDFToStr(TpcnVersaoDF v);
// Takes the nearest version band at or below the number, and ve200 for anything under 3.0.
TpcnVersaoDF DblToVersaoDF(bool& ok, double versao);
double VersaoDFToDbl(TpcnVersaoDF v);
QString VersaoQrCodeToStr(TpcnVersaoQrCode v);
double VersaoQrCodeToDbl(TpcnVersaoQrCode v);
TZUDaTipoEvento StrToTpEvento(bool& ok, const QString& codigo);

// Registers StrToTpEvento under "NFe"; called once while the program starts.
void RegistrarConversoesNFe();

} // namespace kiv::fiscal::nfe
