#include "fiscal/nfse/TInfConsultaNFSe.h"

#include "fiscal/base/EZUDaException.h"
#include "platform/ini/IniString.h"

#include <QRegularExpression>

#include <optional>

namespace kiv::fiscal::nfse {

using platform::Decimal;
using platform::IniFile;

namespace {

// A date, or a date and time, in the shop's short form: day/month/year, then hh:mm[:ss].
std::optional<QDateTime> dataCurta(const QString& texto)
{
    static const QRegularExpression re(
        QStringLiteral("^(\\d{1,2})/(\\d{1,2})/(\\d{2}|\\d{4})(?: +(\\d{1,2}):(\\d{1,2})(?::(\\d{1,2}))?)?$"));
    const auto m = re.match(texto.trimmed());
    if (!m.hasMatch())
        return std::nullopt;
    int ano = m.captured(3).toInt();
    if (m.captured(3).size() == 2)
        ano += ano < 50 ? 2000 : 1900;
    const QDate d(ano, m.captured(2).toInt(), m.captured(1).toInt());
    const QTime h(m.captured(4).toInt(), m.captured(5).toInt(), m.captured(6).toInt());
    if (!d.isValid() || !h.isValid())
        return std::nullopt;
    // Day zero of the stored dates is "no date".
    if (d == QDate(1899, 12, 30) && h == QTime(0, 0))
        return QDateTime();
    return QDateTime(d, h);
}

// "0" or empty: no date; any other text must be a date.
QDateTime dataComoTexto(const IniFile& ini, QStringView secao, QStringView chave)
{
    const QString t = ini.readString(secao, chave, QStringLiteral("0"));
    if (t.isEmpty() || t == u"0")
        return {};
    if (const auto d = dataCurta(t))
        return *d;
    throw EZUDaException(QStringLiteral("'%1' não é uma data válida").arg(t));
}

// Missing or unreadable: no date.
QDateTime dataDireta(const IniFile& ini, QStringView secao, QStringView chave)
{
    return dataCurta(ini.readString(secao, chave)).value_or(QDateTime());
}

// "." and "," both mark the decimals; when several appear, the last one does and the others are dropped.
Decimal decimalTolerante(const IniFile& ini, QStringView secao, QStringView chave)
{
    QString t = ini.readString(secao, chave).trimmed();
    const qsizetype ultimo = std::max(t.lastIndexOf(u'.'), t.lastIndexOf(u','));
    QString limpo;
    for (qsizetype i = 0; i < t.size(); ++i) {
        const QChar c = t.at(i);
        if (c == u'.' || c == u',') {
            if (i == ultimo)
                limpo += u'.';
        } else {
            limpo += c;
        }
    }
    if (limpo.isEmpty())
        return {};
    return Decimal::tryParse(limpo, QLatin1Char('.')).value_or(Decimal());
}

} // namespace

bool TInfConsultaNFSe::LerFromIni(const QString& AIniStr)
{
    const IniFile ini = platform::iniDe(AIniStr);
    const QString s = QStringLiteral("ConsultarNFSe");
    bool ok = false;
    tpConsulta = StrTotpConsulta(ok, ini.readString(s, u"tpConsulta", QStringLiteral("1")));
    tpPeriodo = StrTotpPeriodo(ok, ini.readString(s, u"tpPeriodo", QStringLiteral("1")));
    tpRetorno = StrTotpRetorno(ok, ini.readString(s, u"tpRetorno", QStringLiteral("XML")));
    NumeroIniNFSe = ini.readString(s, u"NumeroIniNFSe");
    NumeroFinNFSe = ini.readString(s, u"NumeroFinNFSe");
    SerieNFSe = ini.readString(s, u"SerieNFSe");
    NumeroLote = ini.readString(s, u"NumeroLote");
    DataInicial = dataComoTexto(ini, s, u"DataInicial");
    DataFinal = dataComoTexto(ini, s, u"DataFinal");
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
    DataRecibo = dataComoTexto(ini, s, u"DataRecibo");
    return true;
}

bool TInfConsultaLinkNFSe::LerFromIni(const QString& AIniStr)
{
    const IniFile ini = platform::iniDe(AIniStr);
    const QString s = QStringLiteral("ConsultarLinkNFSe");
    Competencia = dataDireta(ini, s, u"Competencia");
    DtEmissao = dataDireta(ini, s, u"DtEmissao");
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
    DataEmissaoNFSe = dataDireta(ini, s, u"DataEmissaoNFSe");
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
    const QString s = QStringLiteral("Evento");
    TpedRegEvento& p = pedRegEvento;
    p.tpAmb = ini.readInteger(s, u"tpAmb", 0);
    p.verAplic = ini.readString(s, u"verAplic");
    p.dhEvento = dataDireta(ini, s, u"dhEvento");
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
