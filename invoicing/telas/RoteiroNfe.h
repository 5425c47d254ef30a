// One invoice's road from its orders to the customer's mail: the invoice built from its orders (items, values,
// instalments) all or nothing, checked, filled into the component and numbered, then handed to the transmission,
// whose authorisation records the after-step (receivables, boletos, mail) pending in its own transaction; the road
// runs that step once, takes it up again after a stop, and never twice. The outgoing-invoice screen, the order
// counter's NF-e and the NFC-e screen ask their questions and call the steps in this order. What the building
// says is shown once its transaction has ended, so no row stays locked while a notice is open.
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
namespace kiv::invoicing {
struct PedidoFaturamento;
struct CargaNfe;
}
namespace kiv::finance::liquidacao {
class LancamentosCaixa;
}

namespace kiv::invoicing::telas {

// Why the order may not be issued as an NFC-e again, from its invoices as a whole: an authorised one, or an attempt
// (a linked invoice never sent is one too) that was not cancelled; empty when it may.
[[nodiscard]] QString recusaNovaNfce(platform::db::Connection& conn, int numPedido);

class RoteiroNfe {
public:
    // What the transmission is handed.
    struct Envio {
        int idNfSaida = 0;
        int idCondicaoPagamento = 0;   // the screen's condition, 0 for the invoice's own
        int numPedido = 0;             // the NFC-e's order
    };
    struct Ambiente {
        ConfiguracaoFaturamento configuracao;
        int idUsuario = 0;
        QDate hoje;
        // The after-authorisation step over the windows (receivables, boletos, mail).
        transmissao::PassoPosAutorizacao posAutorizacao;
        // The transmission over its window: signs, sends, records the outcome and, once authorised, runs the
        // after-step.
        std::function<void(const Envio&)> transmissao;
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
    // Step 1 of the order counter and the NFC-e: the invoice the order's latest row of the model completed from
    // the orders (gera_nf_saida_pedido), in one transaction; its id, 0 when it was refused.
    [[nodiscard]] int geraDosPedidos(const PedidoFaturamento& pedido, const EntradasTela& telas);
    // Step 1 of the NFC-e screen, once its questions are answered: under the order's lock, the order checked again
    // (another workstation may have issued it meanwhile), then, with `caixaProprio` and no cash entry of the order,
    // the sale's entry written through the cash register's writer, then the invoice; all in one transaction, all
    // or nothing.
    struct GeracaoNfce {
        int idNfSaida = 0;   // 0: nothing was written
        QString recusa;      // the order was issued meanwhile: why it may not be again
    };
    [[nodiscard]] GeracaoNfce geraNfce(const PedidoFaturamento& pedido, const EntradasTela& telas,
                                       finance::liquidacao::LancamentosCaixa* caixaProprio);
    // Step 2 in two halves: the checks before issue (false when it may not be sent, the reason through `alerta`)...
    [[nodiscard]] bool confere(int numPedido, const QString& tipo, const QString& tipoCombo, const QStringList& chavesDevolucao,
                               const std::function<void(const QString& titulo, const QString& texto)>& alerta);
    // ... and the document filled into `componente` as its only document with its number recorded for the
    // transmission; not loaded (the reason shown) leaves nothing to send.
    CargaNfe carrega(int idNfSaida, fiscal::nfe::TZUDaNFe& componente);
    // Step 3: the transmission.
    void transmite(const Envio& envio);
    // What the after-step left for the order counter's boletos: the invoice's titles nothing was paid of.
    [[nodiscard]] QList<int> titulosAbertos(int idNfSaida);
    // An authorisation found afterwards by consulting the authority ("2° Via") is recorded here, with its
    // after-step pending, in one transaction.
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
