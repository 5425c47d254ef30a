// What the own layouts in JSON share: values for the ordered JSON writer, the reading of a reply's members,
// and the settings of a provider whose files are all JSON.
#pragma once

#include "fiscal/nfse/NFSeIniValores.h"
#include "fiscal/nfse/providers/TZUDaNFSeXProvider.h"
#include "platform/decimal/Decimal.h"
#include "platform/text/Json.h"

#include <nlohmann/json.hpp>

#include <QJsonObject>
#include <QJsonValue>
#include <QString>

namespace kiv::fiscal::nfse::json {

using J = nlohmann::ordered_json;

[[nodiscard]] inline J texto(const QString& s) { return s.toStdString(); }
// An amount as a JSON number: the shortest text that gives it back ("100.5").
[[nodiscard]] inline J numero(const platform::Decimal& d) { return d.toDouble(); }

// A member as text, blanks around it dropped as the XML readers drop them: a code or a number comes as a
// string from one town and as a JSON number from the next.
[[nodiscard]] inline QString textoDe(const QJsonObject& o, const char* chave) { return platform::jsonText(o, chave).trimmed(); }
// An amount to `casas` places, whether a JSON number or a text with "." or "," for the decimals; what is
// neither reads as zero.
[[nodiscard]] inline platform::Decimal decimalDe(const QJsonObject& o, const char* chave, int casas)
{
    const QJsonValue v = o.value(QLatin1String(chave));
    if (v.isDouble())
        return platform::Decimal::fromDouble(v.toDouble(), casas);
    return ini::DecimalTolerante(v.toString()).round(casas);
}

// Every file of the exchange in JSON, no certificate on the connection, queries of the NFS-e off.
inline void SemCertificadoEmJson(TConfigGeral& g)
{
    g.UseCertificateHTTP = false;
    g.ConsultaNFSe = false;
    g.FormatoArqEnvio = g.FormatoArqRetorno = g.FormatoArqEnvioSoap = g.FormatoArqRetornoSoap = g.FormatoArqRecibo =
        g.FormatoArqNota = TFormatoArq::tfaJson;
    g.Autenticacao.RequerCertificado = false;
}

} // namespace kiv::fiscal::nfse::json
