/*
 * Translates enumeration members to their code texts and back. One macro stamps out a writer, a
 * trying reader and a strict reader per enumeration, all three working from the same constant
 * table, so a pair cannot drift apart. ICMS situation codes are written out by hand because
 * reading and writing use different tables. Two generic lookups work on lists supplied by the
 * caller instead.
 */
#include "fiscal/base/DFeEnums.h"

#include "fiscal/base/CodeTables.h"
#include "fiscal/base/DFeTabelas_p.h"

namespace kiv::fiscal {

using detail::strictFrom;
using detail::strictToStr;
using detail::strictTryFrom;
using namespace detail;


// Check ok before using the result: with texts {"A","B"} and values {1,2}, "b" gives 2 with ok
// true, while "x" gives 1 with ok false. Entries beyond the shorter list are ignored.
QVariant StrToEnumeradoVariant(bool& ok, const QString& text, const QStringList& texts, const QVariantList& values)
{
    ok = false;
    for (qsizetype i = 0; i < texts.size() && i < values.size(); ++i)
        if (QString::compare(text, texts.at(i), Qt::CaseInsensitive) == 0) {
            ok = true;
            return values.at(i);
        }
    return values.isEmpty() ? QVariant() : values.first();
}

// The loop runs on after a match, so values {1,2,1} with texts {"a","b","c"} turn 1 into "c". No
// match leaves a null string.
QString EnumeradoVariantToStr(const QVariant& value, const QStringList& texts, const QVariantList& values)
{
    QString out;
    for (qsizetype i = 0; i < texts.size() && i < values.size(); ++i)
        if (values.at(i) == value)
            out = texts.at(i);
    return out;
}

// The writer takes the table as a template argument, so it must be a compile-time constant; the
// readers take it as an ordinary argument.
#define KIV_STRICT(Name, Enum, table, message)                                                    \
    QString Name##ToStr(Enum v) { return strictToStr<table>(v); }                                 \
    bool TryStrTo##Name(const QString& s, Enum& out) { return strictTryFrom(s, out, table); }     \
    Enum StrTo##Name(const QString& s) { return strictFrom<Enum>(s, table, message); }

KIV_STRICT(ZUDaTipoImpressao, TZUDaTipoImpressao, kTipoImpressao, "Valor string inválido para TZUDaTipoImpressao: %s")
KIV_STRICT(ZUDaTipoAmbiente, TZUDaTipoAmbiente, kTipoAmbiente, "Valor string inválido para TZUDaTipoAmbiente: %s")
KIV_STRICT(ZUDaProcessoEmissao, TZUDaProcessoEmissao, kProcessoEmissao,
           "Valor string inválido para TZUDaProcessoEmissao: %s")
KIV_STRICT(Indicador, TIndicador, kIndicador, "Valor string inválido para TIndicador: %s")
KIV_STRICT(OrigemMercadoria, TOrigemMercadoria, kOrigem, "Valor string inválido para TOrigemMercadoria: %s")
KIV_STRICT(CSOSNIcms, TCSOSNIcms, kCSOSN, "Valor string inválido para TCSOSNIcms: %s")
KIV_STRICT(CSTPis, TCSTPis, kCSTPisCofins, "Valor string inválido para TCSTPIS: %s")
KIV_STRICT(CSTCofins, TCSTCofins, kCSTPisCofins, "Valor string inválido para TCSTCofins: %s")
KIV_STRICT(IndIEDest, TindIEDest, kIndIEDest, "Valor string inválido para TindIEDest: %s")
KIV_STRICT(TpEnteGov, TtpEnteGov, kTpEnteGov, "Valor string inválido para TtpEnteGov: %s")
KIV_STRICT(TpOperGov, TtpOperGov, kTpOperGov, "Valor string inválido para TtpOperGov: %s")
KIV_STRICT(CSTIBSCBS, TCSTIBSCBS, kCSTIBSCBS, "Valor string inválido para TCSTIBSCBS: %s")
KIV_STRICT(CCredPres, TcCredPres, kCCredPres, "Valor string inválido para TcCredPres: %s")
KIV_STRICT(IndAceitacao, TIndAceitacao, kIndAceitacao, "Valor string inválido para TIndAceitacao: %s")
KIV_STRICT(TpALCZFMCBS, TtpALCZFMCBS, kTpALCZFMCBS, "Valor string inválido para TtpALCZFMCBS: %s")
#undef KIV_STRICT

QString IndicadorExToStr(TIndicadorEx v) { return strictToStr(v, kIndicadorEx); }
QString TipoNFeToStr(TTipoNFe v) { return strictToStr(v, kTipoNFe); }
QString TpIntegraToStr(TtpIntegra v) { return strictToStr(v, kTpIntegra); }
QString RegTribISSQNToStr(TRegTribISSQN v) { return strictToStr(v, kRegTribISSQN); }
QString IndIncentivoToStr(TindIncentivo v) { return strictToStr(v, kIndIncentivo); }

// Members that share an official code are written with it but read only from their own text.
QString CSTIcmsToStr(TCSTIcms v) { return strictToStr<kCSTIcmsEscrita>(v); }
bool TryStrToCSTIcms(const QString& s, TCSTIcms& out) { return strictTryFrom(s, out, kCSTIcmsLeitura); }
TCSTIcms StrToCSTIcms(const QString& s)
{
    return strictFrom<TCSTIcms>(s, kCSTIcmsLeitura, "Valor string inválido para TCSTIcms: %s");
}

// The table needs one entry per member, in the enumeration's order. csosn103, ordinal 3, gives
// "102" and csosn203, ordinal 6, gives "202"; csosnVazio gives an empty text.
QString CSOSNIcmsToGrupoICMSSN(TCSOSNIcms v)
{
    // ICMSSN group written for each CSOSN, in member order.
    static constexpr std::array<SV, 11> kGrupoICMSSN{"", "101", "102", "102", "201", "202", "202", "102", "102",
                                                     "500", "900"};
    return strictToStr(v, kGrupoICMSSN);
}


} // namespace kiv::fiscal
