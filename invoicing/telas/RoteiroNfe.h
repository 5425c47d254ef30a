// One NF-e's road from its orders to the customer's mail: the invoice built again from its orders (items, values,
// instalments) all or nothing, checked, filled into the component and numbered, then handed to the transmission,
// whose authorisation records the after-step (receivables, boletos, mail) pending in its own transaction; the road
// runs that step once, takes it up again after a stop, and never twice. The screens ask their questions and call
// the steps in this order.
#pragma once

#include "invoicing/ConfiguracaoFaturamento.h"
#include "invoicing/transmissao/PosAutorizacao.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

namespace kiv::platform::db {
class Connection;
}
namespace kiv::fiscal::nfe {
class TZUDaNFe;
}

namespace kiv::invoicing::telas {

class RoteiroNfe {
public:
    struct Ambiente {
        ConfiguracaoFaturamento configuracao;
        int idUsuario = 0;
        QDate hoje;
        // The after-authorisation step over the windows (receivables, boletos, mail).
        transmissao::PassoPosAutorizacao posAutorizacao;
    };
    RoteiroNfe(platform::db::Connection& conn, AvisosFaturamento& avisos, Ambiente ambiente);

    // What the invoice is built from, as the screen holds it.
    struct Origem {
        int idNfSaida = 0;
        QList<int> pedidos;           // the linked orders
        int numPedidoDevolucao = 0;   // the warranty of a supplier invoice
        QString tipoFaturamento;      // the invoice's column
        QString tipoCombo;            // the screen's "Tipo de Faturamento"
        EntradasTela telas;           // the screen's condition and presence
    };
    // Step 1: the items made again from the orders and, with `recalcula`, the values and instalments; all or
    // nothing. The invoice's id, or 0 when it was refused (the reason shown through the notices).
    [[nodiscard]] int reconstroi(const Origem& origem, bool recalcula);
    // Step 2: the checks before issue, then the document filled into `componente` and its number recorded; false
    // when it may not be sent (the reason shown through `alerta` or the notices).
    [[nodiscard]] bool prepara(const Origem& origem, int idNfSaida, const QStringList& chavesDevolucao,
                               fiscal::nfe::TZUDaNFe& componente,
                               const std::function<void(const QString& titulo, const QString& texto)>& alerta);
    // Step 3 is the transmission window's; an authorisation found afterwards by consulting the authority ("2° Via")
    // is recorded here, with its after-step pending, in one transaction.
    void registraAutorizacaoRecuperada(int idEnvio, int idNfSaida, int nnf, const QString& chave, const QString& xml);
    // Step 4, for an authorised invoice whose after-step is still pending
    // ("2° Via"): runs it; whether it ran.
    bool concluiAutorizada(int idNfSaida);
    // After a login: every pending after-step, each on its own; the failures' texts.
    [[nodiscard]] QStringList retomaPendentes();

private:
    platform::db::Connection& m_conn;
    AvisosFaturamento& m_avisos;
    Ambiente m_ambiente;
};

} // namespace kiv::invoicing::telas
