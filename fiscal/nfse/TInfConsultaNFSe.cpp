/*
 * Fills the request records for an NFS-e service from one section of an INI text each. Every
 * LerFromIni builds its own IniFile from the argument and copies its fixed section key by key into
 * the fields, so the calls share no state and can run in any order. Codes pass through the
 * StrTo... converters and dates through the ini:: readers, while plain texts are copied as read. A
 * call overwrites each field it reads, so a reused record does not keep old values for keys that
 * are now absent.
 */
#include "fiscal/nfse/TInfConsultaNFSe.h"

#include "fiscal/base/EZUDaException.h"
#include "fiscal/nfse/NFSeIniValores.h"
#include "platform/ini/IniString.h"


namespace kiv::fiscal::nfse {

using platform::Decimal;
using platform::IniFile;

using ini::LerDataComoTexto;
using ini::LerDataDireta;

namespace {
Decimal decimalTolerante(const IniFile& ini, QStringView secao, QStringView chave) { return ini::LerDecimal(ini, secao, chave); }
} // namespace

bool TInfConsultaNFSe::LerFromIni(const QString& AIniStr)
{
    const IniFile ini = platform::iniDe(AIniStr);
    const QString s = QStringLiteral("ConsultarNFSe");
    bool ok = false;
    // A missing key is read as the code "1" and takes the same conversion as a written one. An
    // unknown code is not reported through the return value.
    tpConsulta = StrTotpConsulta(ok, ini.readString(s, u"tpConsulta", QStringLiteral("1")));
    tpPeriodo = StrTotpPeriodo(ok, ini.readString(s, u"tpPeriodo", QStringLiteral("1")));
    tpRetorno = StrTotpRetorno(ok, ini.readString(s, u"tpRetorno", QStringLiteral("XML")));
    NumeroIniNFSe = ini.readString(s, u"NumeroIniNFSe");
    NumeroFinNFSe = ini.readString(s, u"NumeroFinNFSe");
    SerieNFSe = ini.readString(s, u"SerieNFSe");
    NumeroLote = ini.readString(s, u"NumeroLote");
    // A text that is no date raises here, after the fields above were assigned: with a bad
    // DataFinal the record holds the new DataInicial and the old CNPJPrestador. Do not use the
    // record after an exception.
    DataInicial = LerDataComoTexto(ini, s, u"DataInicial");
    DataFinal = LerDataComoTexto(ini, s, u"DataFinal");
    CNPJPrestador = ini.readString(s, u"CNPJPrestador");
    IMPrestador = ini.readString(s, u"IMPrestador");
    CNPJTomador = ini.readString(s, u"CNPJTomador");
    IMTomador = ini.readString(s, u"IMTomador");
    CNPJInter = ini.readString(s, u"CNPJInter");
    IMInter = ini.readString(s, u"IMInter");
    RazaoInter = ini.readString(s, u"RazaoInter");
    CadEconomico = ini.readString(s, u"CadEconomico");
    CodServ = ini.readString(s, u"CodServ");
    CodVerificacao = ini.readString(s, u"CodVerificacao");
    ChaveNFSe = ini.readString(s, u"ChaveNFSe");
    Pagina = ini.readInteger(s, u"Pagina", 1);
    NumeroRps = ini.readString(s, u"NumeroRps");
    DataRecibo = LerDataComoTexto(ini, s, u"DataRecibo");
    return true;
}

bool TInfConsultaLinkNFSe::LerFromIni(const QString& AIniStr)
{
    const IniFile ini = platform::iniDe(AIniStr);
    const QString s = QStringLiteral("ConsultarLinkNFSe");
    Competencia = LerDataDireta(ini, s, u"Competencia");
    DtEmissao = LerDataDireta(ini, s, u"DtEmissao");
    // An integer here, unlike the text NumeroRps of TInfConsultaNFSe, so a missing key and "0"
    // look the same and leading zeros are not kept.
    NumeroRps = ini.readInteger(s, u"NumeroRps", 0);
    NumeroNFSe = ini.readString(s, u"NumeroNFSe");
    SerieNFSe = ini.readString(s, u"SerieNFSe");
    SerieRps = ini.readString(s, u"SerieRps");
    TipoRps = ini.readString(s, u"TipoRps");
    CnpjCpfToma = ini.readString(s, u"CnpjCpfToma");
    Pagina = ini.readInteger(s, u"Pagina", 0);
    return true;
}

bool TInfCancelamento::LerFromIni(const QString& AIniStr)
{
    const IniFile ini = platform::iniDe(AIniStr);
    const QString s = QStringLiteral("CancelarNFSe");
    NumeroNFSe = ini.readString(s, u"NumeroNFSe");
    SerieNFSe = ini.readString(s, u"SerieNFSe");
    ChaveNFSe = ini.readString(s, u"ChaveNFSe");
    DataEmissaoNFSe = LerDataDireta(ini, s, u"DataEmissaoNFSe");
    CodCancelamento = ini.readString(s, u"CodCancelamento");
    MotCancelamento = ini.readString(s, u"MotCancelamento");
    NumeroLote = ini.readString(s, u"NumeroLote");
    NumeroRps = ini.readInteger(s, u"NumeroRps", 0);
    SerieRps = ini.readString(s, u"SerieRps");
    ValorNFSe = decimalTolerante(ini, s, u"ValorNFSe");
    CodVerificacao = ini.readString(s, u"CodVerificacao");
    email = ini.readString(s, u"email");
    NumeroNFSeSubst = ini.readString(s, u"NumeroNFSeSubst");
    SerieNFSeSubst = ini.readString(s, u"SerieNFSeSubst");
    CodServ = ini.readString(s, u"CodServ");
    CodMunicipio = ini.readInteger(s, u"CodMunicipio", 0);
    CNPJCPFTomador = ini.readString(s, u"CNPJCPFTomador");
    return true;
}

bool TInfEvento::LerFromIni(const QString& AIniStr)
{
    const IniFile ini = platform::iniDe(AIniStr);
    // The invoice text of TNFSeIniWriter also has a section with this name, filled there from
    // Servico.Evento, so the name alone does not tell which kind of text was given.
    const QString s = QStringLiteral("Evento");
    // Alias for the nested record. Its ID has no key here and keeps what it held before the call.
    TpedRegEvento& p = pedRegEvento;
    p.tpAmb = ini.readInteger(s, u"tpAmb", 0);
    p.verAplic = ini.readString(s, u"verAplic");
    p.dhEvento = LerDataDireta(ini, s, u"dhEvento");
    p.chNFSe = ini.readString(s, u"chNFSe");
    p.nPedRegEvento = ini.readInteger(s, u"nPedRegEvento", 0);
    bool ok = false;
    p.tpEvento = StrTotpEvento(ok, ini.readString(s, u"tpEvento", QStringLiteral("e101101")));
    p.cMotivo = ini.readInteger(s, u"cMotivo", 0);
    p.xMotivo = ini.readString(s, u"xMotivo");
    p.chSubstituta = ini.readString(s, u"chSubstituta");
    return true;
}

} // namespace kiv::fiscal::nfse
