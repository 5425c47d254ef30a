#include "fiscal/base/TTimeZoneConf.h"

#include "fiscal/base/DFeTexto.h"

#include "fiscal/base/EZUDaException.h"
#include "fiscal/base/FiscalAuxiliar.h"

namespace kiv::fiscal {

namespace {

int parDigitos(const QString& s)
{
    bool ok = false;
    const int v = s.toInt(&ok);
    return ok ? v : -99;
}

QDate nesimoDomingo(int ano, int mes, int n)
{
    QDate d(ano, mes, 1);
    while (d.dayOfWeek() != Qt::Sunday)
        d = d.addDays(1);
    return d.addDays(7 * (n - 1));
}

QDate pascoa(int ano)
{
    const int a = ano % 19, b = ano / 100, c = ano % 100, d = b / 4, e = b % 4;
    const int f = (b + 8) / 25, g = (b - f + 1) / 3, h = (19 * a + b - d - g + 15) % 30;
    const int i = c / 4, k = c % 4, l = (32 + 2 * e + 2 * i - h - k) % 7, m = (a + 11 * h + 22 * l) / 451;
    const int mes = (h + l - 7 * m + 114) / 31, dia = ((h + l - 7 * m + 114) % 31) + 1;
    return QDate(ano, mes, dia);
}

} // namespace

void TTimeZoneConf::setModoDeteccao(TTimeZoneModoDeteccao modo)
{
    if (modo == m_modo)
        return;
    m_modo = modo;
    if (m_modo != TTimeZoneModoDeteccao::tzManual)
        m_timeZoneStr.clear();
    else if (m_timeZoneStr.isEmpty())
        m_timeZoneStr = TimeZoneDoSistema();
}

void TTimeZoneConf::setTimeZoneStr(const QString& valor)
{
    if (valor == m_timeZoneStr)
        return;
    if (m_modo != TTimeZoneModoDeteccao::tzManual) {
        m_timeZoneStr.clear();
        return;
    }
    if (valor.trimmed().isEmpty()) {
        m_timeZoneStr = TimeZoneDoSistema();
        return;
    }
    if (valor.size() != 6)
        throw EZUDaException(QStringLiteral("Tamanho de TimeZone deve ser 6. Ex: -03:00"));
    if (valor[0] != QLatin1Char('+') && valor[0] != QLatin1Char('-'))
        throw EZUDaException(QStringLiteral("Primeiro caractere deve ser \"+,-\". Ex: -03:00"));
    if (valor[3] != QLatin1Char(':'))
        throw EZUDaException(QStringLiteral("Quarto caractere deve ser \":\". Ex: -03:00"));
    const int hora = parDigitos(valor.mid(1, 2));
    if (hora < -11 || hora > 14)
        throw EZUDaException(QStringLiteral("Hora deve estar entre -11 a +14. Ex: -03:00"));
    const int minuto = parDigitos(valor.mid(4, 2));
    if (minuto < 0 || minuto > 59)
        throw EZUDaException(QStringLiteral("Minuto deve estar entre 0 a 59. Ex: -03:00"));
    m_timeZoneStr = valor;
}

void TTimeZoneConf::Assign(const TTimeZoneConf& source)
{
    m_modo = source.m_modo;
    m_timeZoneStr = source.m_timeZoneStr;
}

QString TTimeZoneConf::TimeZoneParaUF(int codigoUF, const QDateTime& dataHora) const
{
    // A value read with its offset, or made in a zone, is written with its own: a document read
    // and written again says the same instant whatever the workstation's zone.
    if (const std::optional<int> proprio = FusoProprio(dataHora))
        return TextoFuso(*proprio);
    switch (m_modo) {
    case TTimeZoneModoDeteccao::tzManual:
        return m_timeZoneStr.isEmpty() ? TimeZoneDoSistema() : m_timeZoneStr;
    case TTimeZoneModoDeteccao::tzPCN:
        return TimeZoneDaUF(codigoUF, dataHora.date());
    case TTimeZoneModoDeteccao::tzSistema:
        break;
    }
    // The program's clock times are the server's in the company's state's zone, whatever the machine's: a document
    // of a state takes that state's offset, one of no state the machine's in force at that clock time.
    if (!CodigoUFToSiglaUF(codigoUF).isEmpty())
        return TimeZoneDaUF(codigoUF, dataHora.date());
    const QDateTime local(dataHora.date(), dataHora.time(), Qt::LocalTime);
    return TextoFuso(local.isValid() ? local.offsetFromUtc() : QDateTime::currentDateTime().offsetFromUtc());
}

QDateTime TTimeZoneConf::NoFusoDaUF(const QDateTime& lido, int codigoUF)
{
    if (DataVazia(lido) || FusoProprio(lido) || CodigoUFToSiglaUF(codigoUF).isEmpty())
        return lido;
    return NoFuso(lido, TimeZoneDaUF(codigoUF, lido.date()));
}

QDateTime TTimeZoneConf::InstanteNaUF(const QDateTime& instante, int codigoUF)
{
    const auto segundos = [](const QString& fuso) {
        return (fuso.startsWith(QLatin1Char('-')) ? -1 : 1) * (fuso.mid(1, 2).toInt() * 3600 + fuso.mid(4, 2).toInt() * 60);
    };
    // The day by the standard offset; inside an old summer period the state's summer offset then applies.
    const QDate dia = instante.toOffsetFromUtc(segundos(TimeZoneDaUF(codigoUF, QDate()))).date();
    return instante.toOffsetFromUtc(segundos(TimeZoneDaUF(codigoUF, dia)));
}

QString TTimeZoneConf::TimeZoneDaUF(int codigoUF, const QDate& data)
{
    const QString uf = CodigoUFToSiglaUF(codigoUF);
    const bool verao = EmHorarioDeVerao(data);
    static const QStringList quatro{"AM", "RR", "RO", "MT", "MS"};
    static const QStringList comVerao{"GO", "MG", "ES", "RJ", "SP", "PR", "SC", "RS", "DF"};
    if (uf == QLatin1String("AC"))
        return QStringLiteral("-05:00");
    if (quatro.contains(uf)) {
        if (verao && (uf == QLatin1String("MT") || uf == QLatin1String("MS")))
            return QStringLiteral("-03:00");
        return QStringLiteral("-04:00");
    }
    if (verao && comVerao.contains(uf))
        return QStringLiteral("-02:00");
    return QStringLiteral("-03:00");
}

bool TTimeZoneConf::EmHorarioDeVerao(const QDate& data)
{
    if (!data.isValid())
        return false;
    // Periods of the standing rule (2008 to the last one, ended February 2019): from the third
    // Sunday of October (the first of November in 2018) to the third Sunday of February, a week
    // later when that is the Carnival Sunday.
    const auto inicio = [](int ano) {
        return ano == 2018 ? nesimoDomingo(2018, 11, 1) : nesimoDomingo(ano, 10, 3);
    };
    const auto fim = [](int ano) {
        QDate d = nesimoDomingo(ano, 2, 3);
        if (d == pascoa(ano).addDays(-49))
            d = d.addDays(7);
        return d;
    };
    for (int ano = 2008; ano <= 2018; ++ano)
        if (data >= inicio(ano) && data < fim(ano + 1))
            return true;
    return false;
}

} // namespace kiv::fiscal
