#pragma once

// Reading and writing the JSON of the REST bank clients: an absent member reads as an empty
// text, zero or an empty array; amounts become fixed point with four places.

#include "BoletoWSTipos.h"
#include "finance/boleto/TZUDaTitulo.h"
#include "platform/decimal/Decimal.h"
#include "platform/text/Numbers.h"

#include <QString>

#include <nlohmann/json.hpp>

#include <optional>

namespace kiv::finance::boleto::json {

using J = nlohmann::ordered_json;

inline const J& membro(const J& j, const char* chave)
{
    static const J nada;
    if (!j.is_object())
        return nada;
    const auto it = j.find(chave);
    return it == j.end() ? nada : *it;
}

inline QString texto(const J& j, const char* chave)
{
    const J& v = membro(j, chave);
    if (v.is_string())
        return QString::fromStdString(v.get<std::string>());
    if (v.is_number_integer() || v.is_number_unsigned())
        return QString::fromStdString(v.dump());
    if (v.is_number_float())
        return QString::number(v.get<double>(), 'g', 15);
    return {};
}

inline double real(const J& j, const char* chave)
{
    const J& v = membro(j, chave);
    if (v.is_number())
        return v.get<double>();
    return v.is_string() ? QString::fromStdString(v.get<std::string>()).toDouble() : 0.0;
}

inline std::optional<qint64> inteiro(const QString& texto) { return platform::longOrNone(texto); }

inline qint64 inteiroJ(const J& j, const char* chave) { return inteiro(texto(j, chave)).value_or(0); }

inline platform::Decimal moeda(const J& j, const char* chave)
{
    const J& v = membro(j, chave);
    if (v.is_string()) {
        const auto d = platform::Decimal::tryParse(QString::fromStdString(v.get<std::string>()), QLatin1Char('.'));
        return d ? d->round(4, platform::RoundingMode::HalfUp) : platform::Decimal();
    }
    return v.is_number() ? platform::Decimal::fromDouble(v.get<double>(), 4) : platform::Decimal();
}

inline const J& lista(const J& j, const char* chave)
{
    static const J vazia = J::array();
    const J& v = membro(j, chave);
    return v.is_array() ? v : vazia;
}

inline std::string u8(const QString& s) { return s.toStdString(); }

// Letters and digits only, upper-cased (a CPF or CNPJ as the banks want it).
inline QString letrasEDigitos(const QString& texto)
{
    QString r;
    for (const QChar c : texto.toUpper())
        if ((c >= QLatin1Char('0') && c <= QLatin1Char('9')) || (c >= QLatin1Char('A') && c <= QLatin1Char('Z')))
            r += c;
    return r;
}

// The title's interest code as a number: an empty code is first set from its interest kind
// (the layout may refuse it); an empty or non-numeric code counts as 3 (exempt).
inline qint64 CodigoMoraEnvio(TZUDaTitulo& t)
{
    if (t.CodigoMora.isEmpty()) {
        switch (t.CodigoMoraJuros) {
        case TZUDaCodigoJuros::cjValorDia: t.setCodigoMora(QStringLiteral("1")); break;
        case TZUDaCodigoJuros::cjTaxaMensal: t.setCodigoMora(QStringLiteral("2")); break;
        case TZUDaCodigoJuros::cjIsento: t.setCodigoMora(QStringLiteral("3")); break;
        default: break;
        }
    }
    return inteiro(t.CodigoMora).value_or(3);
}

} // namespace kiv::finance::boleto::json
