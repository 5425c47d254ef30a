// "NFSe Novo": the columns of a new service invoice from a closed service order, a registered customer or a
// customer typed in; the screen shows them in its editors and "Gravar" writes them.
#pragma once

#include "invoicing/nfse/NotasServico.h"

namespace kiv::invoicing::nfse {

enum class OrigemNota { Os, Cliente, Livre };

struct PedidoNovaNota {
    OrigemNota origem = OrigemNota::Os;
    QString os;                 // the service order's number as typed
    int idCliente = 0;          // the chosen customer
    CamposNota livre;           // the typed customer ("cliente_*" columns)
    int idTribNfse = 0;         // the "Tributação" choice, 0 for none
    int idCodigoTribMun = 0;    // the municipal code and service-list item current in their lists
    int idItemListaServico = 0;
    bool reforma = false;       // "Reforma tributária" "SIM"
};

// The new note's columns, the taxes computed from the chosen profile. A refusal ("Selecione uma OS", "OS já
// lançada para geração da NFS-e.", ...) throws shell::GravacaoRecusada.
[[nodiscard]] CamposNota novaNotaServico(platform::db::Connection& conn, const PedidoNovaNota& pedido);

// The profile of the order's customer, or of the customer (0 for none).
[[nodiscard]] int perfilDaOs(platform::db::Connection& conn, const QString& os);
[[nodiscard]] int perfilDoCliente(platform::db::Connection& conn, int idCliente);

// The company's special regime as the note's regime text.
[[nodiscard]] QString regimeDaEmpresa(const QString& nfseRegEspTrib);

} // namespace kiv::invoicing::nfse
