// Receivable titles typed by hand: new titles and their instalments, a cheque received as a title,
// the change of an open title with its log line, and the receivables screen's undo of a settlement
// and deletion. Each write checks the title again under its row lock and the user's right first.
#pragma once

#include "platform/decimal/Decimal.h"

#include <QDate>
#include <QList>
#include <QString>
#include <functional>
#include <optional>

namespace kiv::platform::db {
class Connection;
}

namespace kiv::finance::receber {

// A log row on the log connection: table, description, reason (type "ALERTA").
using GravaLog = std::function<void(const QString& tabela, const QString& descricao, const QString& motivo)>;

struct DadosCheque {
    QString banco;
    QString agencia;
    QString cpfcnpj;
    QString emitente;
    QString endereco;
    QString numero;
    QString complemento;
    QString cidade;
    QString uf;
    QString cep;
    QString fone;
    QString status;
};

struct TituloReceber {
    int idCliente = 0;
    int tipo = 0;
    int localizacao = 0;
    int operacao = 0;
    QString titulo;
    QDate emissao;
    QDate vencimento;
    std::optional<platform::Decimal> valor;
    QString obs;
    bool cheque = false;
    DadosCheque chq;
    QString versao;          // the row's version when read (leTitulo)
};

// A refused check: the message and the objectName of the control it concerns.
struct Falha {
    QString mensagem;
    QString campo;
};

// An amount as typed in the shop's format ("1.234,56"; "10.50" from a keypad); a sign kept.
[[nodiscard]] std::optional<platform::Decimal> leValor(const QString& texto);

// ---- new titles

struct Parcela {
    QString titulo;
    QDate vencimento;
    platform::Decimal valor;
};

// The checks of "Salvar", in order; `valorTexto` is the value field as typed.
[[nodiscard]] std::optional<Falha> checaNovoTitulo(const TituloReceber& t, const QString& valorTexto);
// Instalment i of n is "<numero>-i", of the whole value, due `vencimento` plus i-1 months.
[[nodiscard]] QList<Parcela> geraParcelas(const QString& numero, const platform::Decimal& valor, const QDate& vencimento,
                                          int quantidade);
// The first title number that occurs twice in the list.
[[nodiscard]] std::optional<QString> tituloRepetido(const QList<Parcela>& parcelas);
// A title of that customer and type with that number, other than `exceto`.
[[nodiscard]] bool tituloExiste(platform::db::Connection& conn, int idCliente, int tipo, const QString& titulo,
                                int exceto = 0);

struct GravacaoParcelas {
    QList<int> ids;          // the titles written, in order
    QString mensagem;        // why nothing was written
};
// Writes every instalment in one transaction, or none: a number that exists already, or the
// missing right to add titles, writes nothing.
[[nodiscard]] GravacaoParcelas gravaParcelas(platform::db::Connection& conn, bool podeIncluir, const TituloReceber& t,
                                             const QList<Parcela>& parcelas);

// The earlier cheque of that issuer's document, when there is one.
[[nodiscard]] std::optional<DadosCheque> chequeAnterior(platform::db::Connection& conn, const QString& cpfcnpj);

// ---- cheque received at a settlement, the point of sale or the cash desk

struct ChequeCaixa {
    int idCliente = 0;
    int tipo = 0;
    int localizacao = 0;
    int operacao = 0;
    QString numero;
    QDate emissao;
    QDate vencimento;
    platform::Decimal valor;
    QString obs;
    DadosCheque chq;
};

struct GravacaoCheque {
    QString mensagem;              // the refusal; empty when written
    int id = 0;
    platform::Decimal restante;    // the amount still to cover afterwards
};
// The checks of a cheque before it is written: the refusal, or empty.
[[nodiscard]] QString confereCheque(const ChequeCaixa& c, const platform::Decimal& restante);
// One cheque as one title, in the caller's transaction; the remaining amount goes down by its value.
[[nodiscard]] GravacaoCheque gravaCheque(platform::db::Connection& conn, const ChequeCaixa& c,
                                         const platform::Decimal& restante);

// ---- change of an open title

[[nodiscard]] TituloReceber leTitulo(platform::db::Connection& conn, int id);
[[nodiscard]] std::optional<Falha> checaEdicao(const TituloReceber& t);
// "ALTERADO TITULO <n>", with the value and due date changes.
[[nodiscard]] QString textoLogAlteracao(const TituloReceber& antes, const TituloReceber& depois);

struct Desfecho {
    bool feito = false;
    QString mensagem;   // the refusal
};
class TDMFinanceiro;

// Saves the change when the title is still open, off the bank and as `antes.versao` read it
// (shell::kRegistroAlterado otherwise); the log row once it is kept. With `financeiro`, a title whose
// boleto is registered online keeps its customer, type and number, and its new due date or value
// goes to the bank first (BoletoBanco.h); the title takes it when the bank has.
[[nodiscard]] Desfecho gravaEdicao(platform::db::Connection& conn, bool podeAlterar, int id, const TituloReceber& antes,
                                   const TituloReceber& depois, const GravaLog& log, TDMFinanceiro* financeiro = nullptr);

// ---- the receivables screen's undo of a settlement and deletion

// The order has an invoice transmission of that status ("AUTORIZADA", "CANCELADA").
[[nodiscard]] bool pedidoComNota(platform::db::Connection& conn, int numPedido, const QString& status);
// Clears the payment of a paid title and deletes its settlement rows, in one transaction.
[[nodiscard]] Desfecho recuperaTitulo(platform::db::Connection& conn, bool liberado, int id, const GravaLog& log);
// Marks an unsettled title without a live boleto "EXCLUIDO" with the reason appended to its remarks.
// `liberadoBaixado`: a supervisor released the deletion of a written-off boleto. With `financeiro`, a
// boleto registered online is cancelled at the bank first (with the same release).
[[nodiscard]] Desfecho excluiTitulo(platform::db::Connection& conn, bool podeExcluir, bool liberadoBaixado, int id,
                                    const QString& motivo, const GravaLog& log, TDMFinanceiro* financeiro = nullptr);

} // namespace kiv::finance::receber
