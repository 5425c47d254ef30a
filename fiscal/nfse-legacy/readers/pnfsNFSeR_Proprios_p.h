// What the readers of the towns' own layouts share: digits, the service-list item in its dotted form,
// money in the record's precision, the fixed date forms and the withheld-ISS words.
#pragma once

#include "fiscal/nfse-legacy/pnfsNFSe.h"
#include "fiscal/nfse-legacy/pnfsNFSeW.h"
#include "fiscal/nfse-legacy/pnfsRespostas.h"
#include "fiscal/nfse-legacy/readers/pnfsLeitorXml.h"
#include "platform/text/Digits.h"
#include "platform/text/Numbers.h"

#include <QDate>
#include <QDateTime>

namespace kiv::fiscal::nfselegado::proprios {

inline QString digitos(const QString& s) { return platform::digitsOf(s); }

// The digits as a sub-item of the service list: a bare group number n stands for n.01, four digits at
// least, written "GG.SS" (1401 and 14.01 give 14.01, 7 gives 07.01, nothing gives 00.01).
inline QString itemDotado(const QString& texto)
{
    qlonglong v = platform::longOrZero(digitos(texto));
    if (v < 100)
        v = v * 100 + 1;
    const QString t = QStringLiteral("%1").arg(v, 4, 10, QLatin1Char('0'));
    return t.left(2) + QLatin1Char('.') + t.mid(2, 2);
}

inline QString descricaoItem(bool tabelaExterna, const QString& item)
{
    const QString codigo = digitos(item);
    return tabelaExterna ? pnfsConversao::ItemListaServicoToDescricaoArquivo(codigo)
                         : pnfsConversao::ItemListaServicoToDescricao(codigo);
}

// Currency keeps four places, halves to the even digit.
inline Moeda moeda4(const Moeda& m) { return m.round(4); }
inline Moeda deDouble(double d) { return Moeda::fromDouble(d, 6); }
inline Moeda percentual(const Moeda& base, double aliquota)
{
    return moeda4(base * deDouble(aliquota) / Moeda(100));
}

// A whole number the layout requires: a text that is not one fails the reading with its tag.
inline int inteiroEstrito(const QString& s, const QString& tag)
{
    if (const std::optional<int> v = platform::intOrNone(s))
        return *v;
    throw ELeituraNFSe(QStringLiteral("Tag <%1> com conteúdo inválido. %2").arg(tag, s));
}

// An amount the layout writes with a comma or a point: read the same on every workstation; an empty
// text is 0, one that is no number fails the reading.
inline Moeda decimalEstrito(const QString& s, const QString& tag)
{
    const QString t = s.trimmed();
    if (t.isEmpty())
        return {};
    QString so;
    for (const QChar c : t)
        if (c != QLatin1Char('.') && c != QLatin1Char(',') && c != QLatin1Char('-'))
            so += c;
    bool ok = !so.isEmpty();
    for (const QChar c : so)
        ok = ok && c.isDigit();
    if (!ok)
        throw ELeituraNFSe(QStringLiteral("Tag <%1> com conteúdo inválido. %2").arg(tag, s));
    return TLeitorXml::DecimalDe(t);
}

inline TDataHora diaDe(const QDate& d, const QTime& t = QTime(0, 0))
{
    return double(QDate(1899, 12, 30).daysTo(d)) + double(t.msecsSinceStartOfDay()) / 86400000.0;
}

inline TDataHora agora()
{
    const QDateTime a = QDateTime::currentDateTime();
    return diaDe(a.date(), QTime(a.time().hour(), a.time().minute(), a.time().second()));
}

inline TDataHora hoje() { return diaDe(QDate::currentDate()); }

// "mm/yyyy" and "yyyymm" of a date, whatever the workstation writes dates as.
inline QString mesAno(TDataHora d)
{
    return d == 0 ? QString() : pnfsNFSeW::DataHoraDe(d).toString(QStringLiteral("MM/yyyy"));
}
inline QString anoMes(TDataHora d)
{
    return d == 0 ? QString() : pnfsNFSeW::DataHoraDe(d).toString(QStringLiteral("yyyyMM"));
}

inline QString aEsquerda(const QString& s, int n) { return s.size() >= n ? s : QString(n - s.size(), QLatin1Char('0')) + s; }

} // namespace kiv::fiscal::nfselegado::proprios
