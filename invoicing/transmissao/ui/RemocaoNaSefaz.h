// Whether an invoice may be deleted, asked of the authority of its own model and environment.
#pragma once

#include "invoicing/transmissao/LiberaRemocao.h"

namespace kiv::platform::db {
class Connection;
}

namespace kiv::invoicing::transmissao::ui {

class TDMFaturamento;

// Points the component at the services of the invoice's model (NF-e or NFC-e) and environment, then asks:
// an attempted send is never deleted while the authority may hold it.
[[nodiscard]] LiberacaoRemocao liberaRemocaoNaSefaz(TDMFaturamento& dm, platform::db::Connection& conn, int idNfSaida,
                                                    int idUsuario);

} // namespace kiv::invoicing::transmissao::ui
