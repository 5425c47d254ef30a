// Before an invoice is deleted or its document built again under a new key: what is on record decides, and a send
// that was attempted is first asked to the authority by its key, so an authorised document is never lost and its
// number never issued twice.
#pragma once

#include "invoicing/transmissao/RegistroEnvios.h"

#include <QString>

namespace kiv::platform::db {
class Connection;
}

namespace kiv::invoicing::transmissao {

class EmissorDFe;

struct LiberacaoRemocao {
    bool livre = false;
    // The state after the consultation: an outcome found at the authority is recorded on the invoice first.
    EstadoDocumento estado = EstadoDocumento::SemEnvio;
    bool consultada = false;  // the authority was asked
    QString mensagem;         // why not, when the authority's answer decided it
};

// The component must already point at the services of the invoice's model and environment.
[[nodiscard]] LiberacaoRemocao liberaRemocao(platform::db::Connection& conn, EmissorDFe& emissor, int idNfSaida,
                                             int idUsuario);

} // namespace kiv::invoicing::transmissao
