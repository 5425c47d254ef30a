// What the own layouts in JSON share: values for the ordered JSON writer, and the settings of a provider
// whose files are all JSON.
#pragma once

#include "fiscal/nfse/providers/TZUDaNFSeXProvider.h"
#include "platform/decimal/Decimal.h"

#include <nlohmann/json.hpp>

#include <QString>

namespace kiv::fiscal::nfse::json {

using J = nlohmann::ordered_json;

[[nodiscard]] inline J texto(const QString& s) { return s.toStdString(); }
// An amount as a JSON number: the shortest text that gives it back ("100.5").
[[nodiscard]] inline J numero(const platform::Decimal& d) { return d.toDouble(); }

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
