// Customer goods returns: the return and its lines, the new-return search, the order's items, the
// save with its stock, order, credit and voucher effects, and the undo that takes them back.
#pragma once

#include "platform/decimal/Decimal.h"
#include "shell/Logs.h"

#include <QDate>
#include <QList>
#include <QString>
#include <functional>
#include <optional>

namespace kiv::platform::db {
class Connection;
}

namespace kiv::purchasing::devolucao {

using platform::Decimal;
using platform::db::Connection;

struct Devolucao {
    int numPedido = 0;
    int sequencia = 0;
    QDate data;
    int modalidadeReembolso = 0;
    int usuario = 0;
    Decimal total;
    QString obs;
    QString situacao = QStringLiteral("NAO GERADA");
    QString tipoNfe = QStringLiteral("SEM NFE");
    QString chaveNfe;
    bool gravada = false;   // the row exists in pedido_devolucao
};

struct LinhaDevolucao {
    int id = 0;             // id_itens_pedido_devolucao; 0 for a line not stored yet
    int idProduto = 0;
    int codigoMarca = 0;
    QString codigoProduto, descricao, marca;
    Decimal qtdDevolvida;
    Decimal precoUnitario;
    int motivo = 0;         // motivo_devolucao
    Decimal qtdPedido;      // the order item's quantity
    Decimal qtdJaDevolvida; // returned on the order item by earlier returns
};

// What the return window asks of the user.
struct Interacao {
    std::function<void(const QString& titulo, const QString& mensagem)> alerta;
    std::function<bool(const QString& pergunta)> confirma;
    // The user's right or a supervisor's, asked once.
    std::function<bool(const QString& codigo, const QString& coluna, const QString& motivo)> libera;
};

// Total of the lines, as the window sums them when the grid loses the focus; nothing with the
// message "Escolha o motivo da devolução" when a line with a quantity has no reason.
[[nodiscard]] std::optional<Decimal> totalLinhas(const QList<LinhaDevolucao>& linhas);

// Highest sequence of the order's returns + 1: what a new return shows; its save takes the next free
// one under the order's lock when another return took this one meanwhile.
[[nodiscard]] int proximaSequencia(Connection& conn, int numPedido);
[[nodiscard]] QList<Devolucao> listaDevolucoes(Connection& conn);   // newest first
[[nodiscard]] std::optional<Devolucao> carregaDevolucao(Connection& conn, int numPedido, int sequencia);
[[nodiscard]] QList<LinhaDevolucao> carregaLinhas(Connection& conn, int numPedido, int sequencia);
// The derived `modalidade`: the cash desk's payment modality of the order, else the order's own.
[[nodiscard]] QString modalidadePedido(Connection& conn, int numPedido);

// ---- new-return dialog
struct PesquisaPedido {
    QString erro;           // "Pedido não encontrado", "Somente pedidos atendidos podem ser devolvidos"
    QString mensagem;       // the red label
    bool vendaComNfe = false;
    bool chaveHabilitada = false;
    bool chaveLimpa = false;
};
[[nodiscard]] PesquisaPedido pesquisaPedido(Connection& conn, int numPedido);
// "OK": the refusal shown, or empty when the dialog may close.
[[nodiscard]] QString confereNovaDevolucao(Connection& conn, int numPedido, const PesquisaPedido& pesquisa,
                                           const QString& chave, bool chaveHabilitada, const Interacao& ui);
// The return "&Novo" appends (not stored until saved).
[[nodiscard]] Devolucao novaDevolucao(Connection& conn, int numPedido, bool vendaComNfe, const QString& chave,
                                      const QDate& hoje);

// ---- item dialog
struct ItemPedido {
    int idProduto = 0;
    int codigoMarca = 0;
    QString codigo, descricao, marca;
    Decimal quantidade, quantidadeDevolvida, quantidadeADevolver;
    Decimal desconto;   // shown only
    Decimal preco;      // the price less the order's percentage discount
    int iidMotivo = 0;
};
[[nodiscard]] QList<ItemPedido> itensPedido(Connection& conn, int numPedido);
// "&Todos": every line returns what is left, with the first reason whose description has "DEV".
void devolveTodos(Connection& conn, QList<ItemPedido>& itens);
// The return lines an OK of the item dialog appends (lines with something to return).
[[nodiscard]] QList<LinhaDevolucao> linhasDosItens(const QList<ItemPedido>& itens);

// ---- save and undo
struct ResultadoGravacao {
    bool gravada = false;   // committed; false: checks refused or the transaction rolled back
    QString erro;           // the user's text after a rollback
    bool recarregar = false;   // the return changed at another workstation since it was read
    int numVale = 0;
    QString modeloImpressao;   // of the refund modality: "VALE", "AUTORIZACAO", "NENHUM"
};
// The save's checks, in order, each asked once; true when the save may go on.
[[nodiscard]] bool confereGravacao(Connection& conn, const Devolucao& dev, const QList<LinhaDevolucao>& linhas,
                                   const Interacao& ui);
// The writes of the save in one transaction, under the order's row lock: the return read again (a
// saved one must still be as the window read it, else shell::kRegistroAlterado), a new one's sequence
// taken anew when another return of the order took it, the quantities checked again against what
// the order still holds. `removidas`: stored lines taken out of the return.
[[nodiscard]] ResultadoGravacao gravaDevolucao(Connection& conn, Devolucao& dev, QList<LinhaDevolucao>& linhas,
                                               const QList<int>& removidas, int idUsuario);

using GravaLog = std::function<void(const shell::LogRecord& registro)>;
// recupera: takes back the stock, the order, the credit and the voucher of the saved return, in
// one transaction; the return row is not changed. Empty on success, else the error text.
[[nodiscard]] QString recuperaDevolucao(Connection& conn, const Devolucao& dev, const GravaLog& log);

// "&Modificar" and "&Excluir Dev": the refusal, or empty.
[[nodiscard]] QString bloqueioAlteracao(Connection& conn, const Devolucao& dev);
// Undo (when saved) and set back to "NAO GERADA".
[[nodiscard]] QString modificaDevolucao(Connection& conn, Devolucao& dev, const GravaLog& log);
// Undo (when saved) and delete the return with its lines.
[[nodiscard]] QString excluiDevolucao(Connection& conn, const Devolucao& dev, const GravaLog& log);

// True when an NF-e of the return is needed after the save.
[[nodiscard]] bool precisaNfeDevolucao(Connection& conn, const Devolucao& dev);
// The sale's own NF-e: its id and key, when it has a key.
struct NfeVenda {
    int idNfSaida = 0;
    QString chave;
};
[[nodiscard]] NfeVenda nfeDaVenda(Connection& conn, int numPedido);

} // namespace kiv::purchasing::devolucao
