// What the order area calls of receivables, boletos and invoicing, as interfaces, so that it does
// not wait for those areas.
#pragma once

#include "platform/decimal/Decimal.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>

namespace kiv::platform::db {
class Connection;
}

namespace kiv::sales {

struct NotaSaidaPedido;

struct TituloReceber {
    QString titulo;
    int idCliente = 0;
    int numPedido = 0;
    QString idOs;            // empty here
    int tipoTitulo = 0;
    int operacaoCobranca = 0;
    int localizacao = 0;
    platform::Decimal valor;
    QDate vencimento;
};

// gera_titulo_receber: a "NORMAL" title dated with the order's date; runs in the caller's
// transaction. Returns the new id_contas_receber.
class GeradorTitulos {
public:
    virtual ~GeradorTitulos() = default;
    virtual int geraTituloReceber(platform::db::Connection& conn, const TituloReceber& t) = 0;
    // Several at once, in their order (one by one unless the form writes them together).
    virtual QList<int> geraTitulosReceber(platform::db::Connection& conn, const QList<TituloReceber>& titulos)
    {
        QList<int> ids;
        for (const TituloReceber& t : titulos)
            ids << geraTituloReceber(conn, t);
        return ids;
    }
};

// The database form.
class GeradorTitulosBanco final : public GeradorTitulos {
public:
    int geraTituloReceber(platform::db::Connection& conn, const TituloReceber& t) override;
    QList<int> geraTitulosReceber(platform::db::Connection& conn, const QList<TituloReceber>& titulos) override;
};

// gera_boleto: registers and fills the boleto of a title; raises the bank's rejection text,
// "Não veio retorno do banco" or "Título não encontrado". `imprime` prints the boletos filled.
class EmissorBoletos {
public:
    virtual ~EmissorBoletos() = default;
    virtual void geraBoleto(int idContasReceber, bool semRegistro) = 0;
    virtual void imprime(bool previa) = 0;
};

// The invoicing services the counter's NF-e dialog calls.
class FaturamentoPedidos {
public:
    virtual ~FaturamentoPedidos() = default;
    // The invoice row with the dialog's values, its order link and the order's lines (invoicing's own tables), in the
    // caller's transaction on `conn`.
    virtual void gravaNota(platform::db::Connection& conn, NotaSaidaPedido& nota) = 0;
    // gera_nf_saida_pedido: completes the order's latest invoice of the model in its own
    // transaction; 0 after a failure it has reported.
    virtual int geraNfSaidaPedido(const QStringList& pedidos, const QString& tipo, const QString& origem,
                                  const QString& quarto) = 0;
    // carrega_nfe_nf_saida: loads the invoice as the NF-e component's only document; returns the
    // number given to it.
    virtual int carregaNfeNfSaida(int idNfSaida) = 0;
    // The invoice's transmission row holding its number, unless it has one already (invoicing's record
    // of transmissions).
    virtual void registraEnvio(int idNfSaida, int nnf) = 0;
    // The transmission window, modal: signs, sends, records the outcome, finishes an authorised invoice.
    virtual void transmiteNfe() = 0;
    // The receivable titles the finishing left open; empty when it left none.
    [[nodiscard]] virtual QList<int> titulosAbertos() = 0;
    // Whether the order's earlier attempt may be deleted to be sent again: one the authority may hold is
    // asked about first, and its outcome recorded. The reason when it may not.
    [[nodiscard]] virtual std::optional<QString> recusaApagarTentativa(int idNfSaida) = 0;
};

} // namespace kiv::sales
