// Closing a service order: the checks and questions first (date, condition against modality, the
// customer's credit), then one transaction that locks the order row, refuses a window older than the
// row or an order already closed, and makes the parts order a served sale with the services item, its
// stock movements and its receivable titles. On any error nothing of it stays.
#pragma once

#include "platform/decimal/Decimal.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>
#include <functional>
#include <optional>

namespace kiv::platform::db {
class Connection;
}

namespace kiv::services::os {

using platform::Decimal;

// A message for the alert box.
struct Mensagem {
    QString titulo;
    QString texto;
};

// What the closing window shows of the order.
struct TelaFechamento {
    int idOs = 0;
    QString versao;            // the row's version, handed back to the closing
    int idCliente = 0;
    QString cliente;
    QString documento;         // CPF or CNPJ, formatted
    Decimal liquido;
    Decimal liquidoGeral;
    QString pecas;             // the parts value as the order screen shows it
    QDate dataOs;
    QDate previsaoEntrega;
    int idCondicao = 0;
    int idModalidade = 0;
    QString situacao;
    struct OsAberta {
        int idOs = 0;
        QDate data;
    };
    QList<OsAberta> abertasDoCliente;   // "OS Abertas do Cliente"
};

// The order as the closing window shows it; none when the order does not exist.
[[nodiscard]] std::optional<TelaFechamento> carregaFechamento(platform::db::Connection& conn, int idOs);

// A row of a payment condition or modality list (active rows, by description).
struct Opcao {
    int codigo = 0;
    QString descricao;
};
[[nodiscard]] QList<Opcao> condicoesAtivas(platform::db::Connection& conn);
[[nodiscard]] QList<Opcao> modalidadesAtivas(platform::db::Connection& conn);

// 999.999.999-99 for 11 characters, else 99.999.999/9999-99 (as far as the text goes).
[[nodiscard]] QString formataCpfCnpj(const QString& documento);

// What the user chose on the closing window.
struct PedidoFechamento {
    int idOs = 0;
    QString versao;            // from carregaFechamento; a changed row is refused
    QString dataFechamento;    // "dd/mm/yyyy" as typed
    int idCondicao = 0;
    int idModalidade = 0;
};

// What the closing asks of the program.
struct ServicosFechamento {
    int idUsuario = 0;
    QString usuario;
    // The workstation's clock (the closing date's bounds, the orders' times).
    std::function<QDateTime()> agora;
    // Yes/No question ("Alerta").
    std::function<bool(const QString& titulo, const QString& texto)> confirma;
    // An alert shown on the way, the closing going on.
    std::function<void(const QString& titulo, const QString& texto)> alerta;
    // The user's right, or a supervisor's release on the spot.
    std::function<bool(const QString& codigo, const QString& coluna, const QString& motivo)> liberacao;
};

struct ResultadoFechamento {
    enum class Desfecho {
        Fechada,      // stored
        Desistiu,     // the user answered No
        Recusada,     // `mensagem` says why; nothing written
        Recarregar,   // the order changed on another workstation: the screen reloads
    };
    Desfecho desfecho = Desfecho::Recusada;
    std::optional<Mensagem> mensagem;
    bool focoCondicao = false;   // the overdue refusal puts the focus on the condition
    int numPedidoPecas = 0;      // the parts order, when closed
    [[nodiscard]] bool fechada() const { return desfecho == Desfecho::Fechada; }
};

// The company's service product, which carries the services on the parts order: the refusal of the
// "Fecha OS" button when it is not configured or not in the product register.
[[nodiscard]] std::optional<Mensagem> confereProdutoServico(platform::db::Connection& conn);

// The whole closing. `conn` runs the transaction; the audit row goes through `logs` after it commits.
[[nodiscard]] ResultadoFechamento fechaOS(platform::db::Connection& conn, platform::db::Connection& logs,
                                          const PedidoFechamento& pedido, const ServicosFechamento& servicos);

// The instalments of `total` in `parcelas`: two decimals each, the first carrying the remainder.
[[nodiscard]] QList<Decimal> valoresParcelas(const Decimal& total, int parcelas);

} // namespace kiv::services::os
