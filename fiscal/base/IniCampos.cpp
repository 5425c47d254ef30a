/*
 * Converts numbers, dates and texts to the form they have in an INI file and back. IniSaida
 * gathers sections and keys in memory and writes them out at the end with escaped values;
 * IniEntrada looks a key up under several names and undoes the escapes. The writers use a decimal
 * comma and day-first dates, which the readers here accept, so a change of form has to be made on
 * both sides.
 */
#include "fiscal/base/IniCampos.h"

#include <QRegularExpression>
#include <cmath>

namespace kiv::fiscal::ini {

namespace {

QString semZerosFinais(QString t)
{
    // Without a point the zeros belong to the number: "2.50" becomes "2.5", "100" stays.
    if (t.contains(u'.')) {
        while (t.endsWith(u'0'))
            t.chop(1);
        if (t.endsWith(u'.'))
            t.chop(1);
    }
    return t;
}

// Stands for "no date": written for an invalid date-time, and read back as a null one when its
// time is midnight.
const QDate kDiaZero(1899, 12, 30);

} // namespace

QString decimalIni(const Decimal& d)
{
    QString t = semZerosFinais(d.toString());
    if (t == QLatin1String("-0"))
        t = QStringLiteral("0");
    return t.replace(u'.', u',');
}

QString realIni(double d)
{
    // Keeps about 15 significant digits: 1234.5 has four before the point, so 11 decimals are
    // asked for and the zeros then dropped. max(1.0, ...) keeps log10 away from zero, and values
    // below 1 get 14 decimals.
    QString t = semZerosFinais(QString::number(d, 'f', 15 - std::min(15, int(std::log10(std::max(1.0, std::abs(d)))) + 1)));
    if (t == QLatin1String("-0"))
        t = QStringLiteral("0");
    return t.replace(u'.', u',');
}

Decimal decimalDeIni(const QString& texto, const Decimal& padrao)
{
    QString t = texto.trimmed();
    // The last separator is the decimal one and the earlier ones are dropped: "9.876,54" is read
    // as 9876.54, "1.234" as 1.234.
    const qsizetype ultimo = std::max(t.lastIndexOf(u'.'), t.lastIndexOf(u','));
    if (ultimo >= 0) {
        QString antes = t.left(ultimo);
        antes.remove(u'.');
        antes.remove(u',');
        t = antes + u'.' + t.mid(ultimo + 1);
    }
    const std::optional<Decimal> d = Decimal::tryParse(t, QLatin1Char('.'));
    return d ? *d : padrao;
}

QString dataIni(const QDateTime& d)
{
    return (d.isValid() ? d.date() : kDiaZero).toString(QStringLiteral("dd/MM/yyyy"));
}

QString dataHoraIni(const QDateTime& d)
{
    if (!d.isValid() || d.time() == QTime(0, 0))
        return dataIni(d);
    return dataIni(d) + u' ' + d.time().toString(QStringLiteral("HH:mm:ss"));
}

QString dataHoraFixaIni(const QDateTime& d)
{
    return dataIni(d) + u' ' + (d.isValid() ? d.time() : QTime(0, 0)).toString(QStringLiteral("HH:mm:ss"));
}

QDateTime dataHoraDeIni(const QString& texto)
{
    const QString t = texto.trimmed();
    if (t.isEmpty() || t == QLatin1String("0"))
        return {};
    static const QRegularExpression re(
        QStringLiteral("^(\\d{1,2})[/.-](\\d{1,2})[/.-](\\d{2,4})(?: +(\\d{1,2}):(\\d{1,2})(?::(\\d{1,2}))?)?$"));
    const auto m = re.match(t);
    if (m.hasMatch()) {
        // Two-digit years split at 50: 49 is 2049, 50 is 1950.
        int ano = m.captured(3).toInt();
        if (m.captured(3).size() <= 2)
            ano += ano < 50 ? 2000 : 1900;
        const QDate d(ano, m.captured(2).toInt(), m.captured(1).toInt());
        // Time parts that are absent read as 0, so a date alone means midnight.
        const QTime h(m.captured(4).toInt(), m.captured(5).toInt(), m.captured(6).toInt());
        if (d.isValid() && h.isValid())
            return d == kDiaZero && h == QTime(0, 0) ? QDateTime() : QDateTime(d, h);
    }
    throw EZUDaException(QStringLiteral("'%1' não é uma data e hora válida").arg(t));
}

int inteiroDeIni(const QString& texto, int padrao)
{
    const QString t = texto.trimmed();
    bool ok = false;
    int v = 0;
    // The prefix is cut off before the base-16 reading and the minus put back after it: "-0x1F" is
    // -31.
    if (t.startsWith(QLatin1String("0x"), Qt::CaseInsensitive))
        v = t.mid(2).toInt(&ok, 16);
    else if (t.startsWith(QLatin1String("-0x"), Qt::CaseInsensitive))
        v = -t.mid(3).toInt(&ok, 16);
    else
        v = t.toInt(&ok, 10);
    return ok ? v : padrao;
}

int inteiroEstrito(const QString& texto)
{
    bool ok = false;
    const int v = texto.trimmed().toInt(&ok, 10);
    if (!ok)
        throw EZUDaException(QStringLiteral("'%1' não é um valor inteiro válido").arg(texto));
    return v;
}

QString escaparValor(const QString& v)
{
    QString out;
    out.reserve(v.size());
    for (qsizetype i = 0; i < v.size(); ++i) {
        const QChar c = v[i];
        if (c == u'\\') {
            out += QLatin1String("\\\\");
            // a pair and an "x41" after it would still read as an inline-INI escape: "\\e" (nothing) parts them
            if (i + 1 < v.size() && (v[i + 1] == u'x' || v[i + 1] == u'X'))
                out += QLatin1String("\\e");
        } else if (c == u'\r') {
            out += QLatin1String("\\r");
        } else if (c == u'\n') {
            out += QLatin1String("\\n");
        } else {
            out += c;
        }
    }
    return out;
}

QString desescaparValor(const QString& v)
{
    if (!v.contains(u'\\'))
        return v;
    QString out;
    out.reserve(v.size());
    for (qsizetype i = 0; i < v.size(); ++i) {
        const QChar c = v[i];
        if (c == u'\\' && i + 1 < v.size()) {
            const QChar n = v[i + 1];
            if (n == u'\\') {
                out += n;
                ++i;
                // Skips the separator escaparValor puts between a backslash and an "x". It cannot
                // be taken for content, since a real backslash there would be doubled.
                if (i + 2 < v.size() && v[i + 1] == u'\\' && v[i + 2] == u'e')
                    i += 2;
                continue;
            }
            if (n == u'r' || n == u'n') {
                out += n == u'r' ? QChar(u'\r') : QChar(u'\n');
                ++i;
                continue;
            }
        }
        // A backslash before any other character, or at the end, stays as it is.
        out += c;
    }
    return out;
}

void IniSaida::gravar(const QString& secao, const QString& chave, const QString& valor)
{
    // Names match in any letter case. A repeated key gets the new value but keeps its first place
    // and spelling.
    Secao* s = nullptr;
    for (Secao& x : m_secoes)
        if (x.nome.compare(secao, Qt::CaseInsensitive) == 0)
            s = &x;
    if (!s)
        s = &m_secoes.emplaceBack(Secao{secao, {}});
    for (auto& kv : s->chaves) {
        if (kv.first.compare(chave, Qt::CaseInsensitive) == 0) {
            kv.second = valor;
            return;
        }
    }
    s->chaves.append({chave, valor});
}

QString IniSaida::texto() const
{
    QString out;
    for (const Secao& s : m_secoes) {
        out += u'[' + s.nome + QLatin1String("]\r\n");
        for (const auto& kv : s.chaves)
            out += kv.first + u'=' + escaparValor(kv.second) + QLatin1String("\r\n");
    }
    return out;
}

QString IniEntrada::texto(const QString& secao, const QStringList& nomes, const QString& padrao) const
{
    // The first name present wins, even with an empty value; `padrao` is for when none exists.
    for (const QString& n : nomes)
        if (const std::optional<QString> v = m_ini.value(secao, n))
            return desescaparValor(*v);
    return padrao;
}

QString secaoNumerada(const QString& base, int numero, int largura)
{
    // left() holds the width: 7 in three places gives "007", 1234 gives "123".
    return base + QString::number(numero).rightJustified(largura, u'0').left(largura);
}

} // namespace kiv::fiscal::ini
