// MDF-e enumerations and their codes: layout version, schemas, web-service operations, the component's activity and
// the coded fields of the manifest; the reader of MDF-e event codes.
#pragma once

#include "fiscal/base/DFeEnums.h"

#include <QString>
#include <cstdint>

namespace kiv::fiscal::mdfe {

inline constexpr const char* kNamespaceMDFe = "http://www.portalfiscal.inf.br/mdfe";
// The namespace as the attribute text the shared messages take.
[[nodiscard]] QString AtributoNamespaceMDFe();

// Member order is data: the first member is every field's default and every lookup's fall-back.
enum class TStatusZUDaMDFe : std::uint8_t {
    stMDFeIdle, stMDFeStatusServico, stMDFeRecepcao, stMDFeRetRecepcao, stMDFeConsulta, stMDFeRecibo, stMDFeEmail,
    stMDFeEvento, stMDFeDistDFeInt, stMDFeEnvioWebService
};
enum class TVersaoMDFe : std::uint8_t { ve100, ve300 };
enum class TSchemaMDFe : std::uint8_t {
    schErro, schMDFe, schEventoMDFe, schconsReciMDFe, schconsSitMDFe, schconsStatServMDFe, schmdfeModalAereo,
    schmdfeModalAquaviario, schmdfeModalFerroviario, schmdfeModalRodoviario, schevCancMDFe, schevEncMDFe,
    schevIncCondutorMDFe, schdistDFeInt, schconsMDFeNaoEnc, schevInclusaoDFeMDFe, schevPagtoOperMDFe,
    schevConfirmaServMDFe, schevAlteracaoPagtoServMDFe
};
enum class TLayOutMDFe : std::uint8_t {
    LayMDFeRecepcao, LayMDFeRetRecepcao, LayMDFeConsulta, LayMDFeStatusServico, LayMDFeEvento, LayMDFeConsNaoEnc,
    LayMDFeDistDFeInt, LayMDFeRecepcaoSinc, LayMDFeURLQRCode, LayURLConsultaMDFe
};
enum class TTpEmitenteMDFe : std::uint8_t { teTransportadora, teTranspCargaPropria, teTranspCTeGlobalizado };
enum class TModalMDFe : std::uint8_t { moRodoviario, moAereo, moAquaviario, moFerroviario };
enum class TTransportadorMDFe : std::uint8_t { ttNenhum, ttETC, ttTAC, ttCTC };
enum class TRspSegMDFe : std::uint8_t { rsEmitente, rsTomadorServico };
enum class TCarga : std::uint8_t {
    tcGranelSolido, tcGranelLiquido, tcFrigorificada, tcConteinerizada, tcCargaGeral, tcNeogranel,
    tcPerigosaGranelSolido, tcPerigosaGranelLiquido, tcPerigosaCargaFrigorificada, tcPerigosaConteinerizada,
    tcPerigosaCargaGeral, tcGranelPressurizada
};
enum class TIndPag : std::uint8_t { ipVista, ipPrazo };
enum class TComp : std::uint8_t { tcValePedagio, tcImpostos, tcDespesas, tcFrete, tcOutros };
enum class TtpValePed : std::uint8_t { tvpNenhum, tvpTAG, tvpCupom, tvpCartao, tvpLeituraPlaca };
enum class TcategCombVeic : std::uint8_t {
    tcNenhum, tcVeicCom2Eixos, tcVeicCom3Eixos, tcVeicCom4Eixos, tcVeicCom5Eixos, tcVeicCom6Eixos, tcVeicCom7Eixos,
    tcVeicCom8Eixos, tcVeicCom9Eixos, tcVeicCom10Eixos, tcVeicComAcima10Eixos
};
enum class TtpAntecip : std::uint8_t { taNenhum, taNaoPermiteAntecipar, taPermiteAntecipar, taPermiteAnteciparComConfirmacao };

// Code conversions: member to code (empty when it has none) and code to member (compared without regard to case,
// untrimmed; no match gives the first member with ok false).
QString TpEmitenteToStr(TTpEmitenteMDFe v);
TTpEmitenteMDFe StrToTpEmitente(bool& ok, const QString& s);
QString ModalToStr(TModalMDFe v);
TModalMDFe StrToModal(bool& ok, const QString& s);
QString TransportadorToStr(TTransportadorMDFe v);
TTransportadorMDFe StrToTransportador(bool& ok, const QString& s);
QString RspSegToStr(TRspSegMDFe v);
TRspSegMDFe StrToRspSeg(bool& ok, const QString& s);
QString RspSegToDescricao(TRspSegMDFe v);
QString TpCargaToStr(TCarga v);
TCarga StrToTpCarga(bool& ok, const QString& s);
QString IndPagMDFeToStr(TIndPag v);
TIndPag StrToIndPagMDFe(bool& ok, const QString& s);
QString TpCompToStr(TComp v);
TComp StrToTpComp(bool& ok, const QString& s);
// The high-performance flag of a payment: "1" or nothing.
QString IndAltoDesempToStr(TIndicador v);
TIndicador StrToIndAltoDesemp(bool& ok, const QString& s);
QString TpValePedToStr(TtpValePed v);
TtpValePed StrToTpValePed(bool& ok, const QString& s);
QString CategCombVeicToStr(TcategCombVeic v);
TcategCombVeic StrToCategCombVeic(bool& ok, const QString& s);
QString TpAntecipToStr(TtpAntecip v);
TtpAntecip StrToTpAntecip(bool& ok, const QString& s);

QString VersaoMDFeToStr(TVersaoMDFe v);
double VersaoMDFeToDbl(TVersaoMDFe v);
TVersaoMDFe DblToVersaoMDFe(bool& ok, double d);
// The layout version of a modal group; empty when either value lies outside its enumeration.
QString VersaoModalMDFeToStr(TVersaoMDFe versao, TModalMDFe modal);

QString LayOutMDFeToServico(TLayOutMDFe v);
TLayOutMDFe ServicoToLayOutMDFe(bool& ok, const QString& s);
TSchemaMDFe LayOutMDFeToSchema(TLayOutMDFe v);
// The member's name without "sch": "MDFe", "evCancMDFe", "Erro".
QString SchemaMDFeToStr(TSchemaMDFe v);
// The stem of the schema file as the published package names it (looked up case-exactly): "mdfe", "eventoMDFe",
// "evCancMDFe"; the other members' names as SchemaMDFeToStr gives them.
QString NomeArquivoSchemaMDFe(TSchemaMDFe v);

TZUDaTipoEvento StrToTpEventoMDFe(bool& ok, const QString& s);
// Registers StrToTpEventoMDFe under "MDFe"; the first MDF-e component does it.
void RegistrarConversoesMDFe();

} // namespace kiv::fiscal::mdfe
