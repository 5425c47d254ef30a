#pragma once

// Numbers and dates of one return line, shared by the 240 and 400 readers.

#include "CnabRecord.h"
#include "platform/decimal/Decimal.h"

#include <QDate>
#include <QStringList>

#include <algorithm>
#include <optional>

namespace kiv::finance::boleto {

// Reads the numbers and dates of one return line. A blank field is 0; any other non-digit is
// that line's fault, reported and read as 0 (or -1 where the layout says so).
class LeitorCamposCnab {
public:
    LeitorCamposCnab(const CnabValues& v, int linha, QStringList& erros) : m_v(v), m_linha(linha), m_erros(erros) {}

    [[nodiscard]] QString texto(const char* nome) const { return m_v.value(QLatin1String(nome)); }

    [[nodiscard]] std::optional<qlonglong> inteiro(const char* nome) const
    {
        const QString t = texto(nome);
        if (t.trimmed().isEmpty())
            return std::nullopt;
        bool ok = false;
        const qlonglong n = t.toLongLong(&ok);
        if (!ok || !std::all_of(t.cbegin(), t.cend(), [](QChar c) { return c >= u'0' && c <= u'9'; })) {
            m_erros << QStringLiteral("Linha %1: campo %2 não numérico: \"%3\"").arg(m_linha).arg(QLatin1String(nome), t);
            return std::nullopt;
        }
        return n;
    }
    [[nodiscard]] platform::Decimal valor(const char* nome) const
    {
        return platform::Decimal(inteiro(nome).value_or(0)) / platform::Decimal(100);
    }
    // "ddmmyy" or "ddmmyyyy"; blanks and zeros are no date, anything else that is no date is
    // the line's fault.
    [[nodiscard]] QDate data(const char* nome) const
    {
        const auto n = inteiro(nome);
        if (!n || *n <= 0)
            return {};
        const QString t = texto(nome);
        const int ano = t.size() == 8 ? t.mid(4, 4).toInt() : 2000 + t.mid(4, 2).toInt();
        const QDate d(ano, t.mid(2, 2).toInt(), t.left(2).toInt());
        if (!d.isValid())
            m_erros << QStringLiteral("Linha %1: campo %2 não é uma data: \"%3\"").arg(m_linha).arg(QLatin1String(nome), t);
        return d.isValid() ? d : QDate();
    }
    // A code that must be a number: blanks are a line's fault too.
    [[nodiscard]] int codigo(const char* nome) const
    {
        if (texto(nome).trimmed().isEmpty()) {
            m_erros << QStringLiteral("Linha %1: campo %2 em branco").arg(m_linha).arg(QLatin1String(nome));
            return 0;
        }
        return int(inteiro(nome).value_or(0));
    }
    // A number kept as text, such as a nosso número taken from the line: its digits, blanks
    // trimmed; any other character is the line's fault.
    [[nodiscard]] QString digitos(const QString& campo, const char* nome) const
    {
        const QString t = campo.trimmed();
        QString d;
        for (const QChar c : t)
            if (c >= u'0' && c <= u'9')
                d += c;
        if (d.size() != t.size())
            m_erros << QStringLiteral("Linha %1: campo %2 não numérico: \"%3\"").arg(m_linha).arg(QLatin1String(nome), t);
        return d;
    }
    [[nodiscard]] int linha() const { return m_linha; }

private:
    const CnabValues& m_v;
    int m_linha;
    QStringList& m_erros;
};

} // namespace kiv::finance::boleto
