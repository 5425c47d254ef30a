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
    LeitorCamposCnab(const CnabValues& v, int linha, QStringList& erros) : m_mapa(&v), m_linha(linha), m_erros(erros) {}
    LeitorCamposCnab(const CnabLidos& v, int linha, QStringList& erros) : m_lidos(&v), m_linha(linha), m_erros(erros) {}

    [[nodiscard]] QString texto(const char* nome) const
    {
        return m_lidos ? m_lidos->value(QLatin1String(nome)) : m_mapa->value(QLatin1String(nome));
    }

    [[nodiscard]] std::optional<qlonglong> inteiro(const char* nome) const
    {
        QString guarda;
        return inteiro(campo(nome, guarda), nome);
    }
    // The cents as the division by 100 gives them: no trailing zeros past the point.
    [[nodiscard]] platform::Decimal valor(const char* nome) const
    {
        qlonglong v = inteiro(nome).value_or(0);
        int casas = 2;
        while (casas > 0 && v % 10 == 0) {
            v /= 10;
            --casas;
        }
        return platform::Decimal::fromParts(v, casas);
    }
    // "ddmmyy" or "ddmmyyyy"; blanks and zeros are no date, anything else that is no date is
    // the line's fault.
    [[nodiscard]] QDate data(const char* nome) const
    {
        QString guarda;
        const QStringView t = campo(nome, guarda);
        const auto n = inteiro(t, nome);
        if (!n || *n <= 0)
            return {};
        // all digits here: each part is the number its digits make, none past the field's end
        const auto parte = [t](qsizetype i, qsizetype largura) {
            int v = 0;
            for (qsizetype k = i; k < i + largura && k < t.size(); ++k)
                v = v * 10 + (t[k].unicode() - u'0');
            return v;
        };
        const int ano = t.size() == 8 ? parte(4, 4) : 2000 + parte(4, 2);
        const QDate d(ano, parte(2, 2), parte(0, 2));
        if (!d.isValid())
            m_erros << QStringLiteral("Linha %1: campo %2 não é uma data: \"%3\"").arg(m_linha).arg(QLatin1String(nome), t.toString());
        return d.isValid() ? d : QDate();
    }
    // A code that must be a number: blanks are a line's fault too.
    [[nodiscard]] int codigo(const char* nome) const
    {
        QString guarda;
        const QStringView t = campo(nome, guarda);
        if (t.trimmed().isEmpty()) {
            m_erros << QStringLiteral("Linha %1: campo %2 em branco").arg(m_linha).arg(QLatin1String(nome));
            return 0;
        }
        return int(inteiro(t, nome).value_or(0));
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
    // The field's text: a view of the line read, or of `guarda` holding the map's value.
    [[nodiscard]] QStringView campo(const char* nome, QString& guarda) const
    {
        if (m_lidos)
            return m_lidos->vista(QLatin1String(nome));
        guarda = m_mapa->value(QLatin1String(nome));
        return guarda;
    }
    [[nodiscard]] std::optional<qlonglong> inteiro(QStringView t, const char* nome) const
    {
        // Most fields are all digits: read in one pass.
        if (!t.isEmpty() && t.size() <= 18) {
            qlonglong n = 0;
            qsizetype i = 0;
            for (unsigned d; i < t.size() && (d = unsigned(t[i].unicode()) - u'0') <= 9; ++i)
                n = n * 10 + d;
            if (i == t.size())
                return n;
        }
        if (t.trimmed().isEmpty())
            return std::nullopt;
        const bool digitos = std::all_of(t.cbegin(), t.cend(), [](QChar c) { return c >= u'0' && c <= u'9'; });
        bool ok = digitos;
        qlonglong n = 0;
        if (digitos && t.size() <= 18)
            for (const QChar c : t)
                n = n * 10 + (c.unicode() - u'0');
        else if (digitos)
            n = t.toLongLong(&ok);
        if (!ok) {
            m_erros << QStringLiteral("Linha %1: campo %2 não numérico: \"%3\"").arg(m_linha).arg(QLatin1String(nome), t.toString());
            return std::nullopt;
        }
        return n;
    }

    const CnabValues* m_mapa = nullptr;
    const CnabLidos* m_lidos = nullptr;
    int m_linha;
    QStringList& m_erros;
};

} // namespace kiv::finance::boleto
