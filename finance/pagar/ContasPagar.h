// Payable titles of one branch: the list and its filters, the totals, deletion, reopening, the
// settlement with its spreading, new titles, expenses, changes and the grouping into new titles.
#pragma once

#include "platform/db/SqlParams.h"
#include "platform/decimal/Decimal.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>
#include <stdexcept>

namespace kiv::platform::db {
class Connection;
class PgResult;
}
namespace kiv::shell {
class TDMSeparado;
}

namespace kiv::finance::pagar {

using kiv::platform::Decimal;

// A refusal: nothing was written; the text is the user's message.
class Recusa : public std::runtime_error {
public:
    explicit Recusa(const QString& texto) : std::runtime_error(texto.toStdString()), m_texto(texto) {}
    [[nodiscard]] const QString& texto() const { return m_texto; }

private:
    QString m_texto;
};

// Who acts, for the log rows.
struct Autor {
    kiv::shell::TDMSeparado* separado = nullptr;   // none: no log row (never in the program)
    QString usuario;
};

// A statement with its bound values.
struct Consulta {
    QString sql;
    kiv::platform::db::Params params;
};

// --- the list ---
struct FiltroContasPagar {
    int idFilial = 0;
    bool excluidos = false;   // "Títulos Excluídos"
    bool abertos = true;      // "Títulos Abertos"
    bool porEmissao = false, porVencimento = false, porPagamento = false;
    QDate emissaoIni, emissaoFim, vencimentoIni, vencimentoFim, pagamentoIni, pagamentoFim;
    int fornecedor = -1, tipo = -1, banco = -1, localizacao = -1, operacao = -1;
    QString plano;            // expense account code; counts when greater than 0
    QString titulo;           // part of a title number
};
[[nodiscard]] Consulta consultaContasPagar(const FiltroContasPagar& f);

struct TituloPagar {
    int id = 0;
    QString versao;   // the row's version as the list read it (shell::kColunaVersao)
    int idFornecedor = 0;
    QString fornecedor, tipo, titulo, operacao, localizacao, planoconta, banco, status, obs;
    QDate emissao, vencimento, pagamento, liquidacao;
    Decimal valor, multa, juros, desconto, valorPago;
};
[[nodiscard]] QList<TituloPagar> carregaTitulos(kiv::platform::db::Connection& conn, const Consulta& c);

struct TotaisPagar {
    Decimal vencidos, aVencer, geral;
};
[[nodiscard]] TotaisPagar calculaTotais(const QList<TituloPagar>& lista, const QDate& hoje);
// Painted red: due before today and nothing paid.
[[nodiscard]] bool emAtraso(const TituloPagar& t, const QDate& hoje);
// "valor_pago= null or valor_pago=0"
[[nodiscard]] QList<TituloPagar> semPagamento(const QList<TituloPagar>& lista);

// Marks the title "EXCLUIDO" with the reason appended to obs and a log row. The title is read again
// under its row lock: one settled meanwhile at another desk is refused ("Somente títulos não
// liquidados podem ser excluidos"), one deleted or changed since `versaoLida` (the list's read;
// empty: not compared) with shell::kRegistroAlterado.
void excluiTitulo(kiv::platform::db::Connection& conn, const Autor& autor, int id, const QString& motivo,
                  const QString& versaoLida = {});
// Clears the payment of a title (interest, fine, discount, bank and status stay). Needs the right;
// writes a log row.
void recuperaTitulo(kiv::platform::db::Connection& conn, const Autor& autor, int id, bool temDireito);

// --- settlement ---
struct TituloLiquidacao {
    int id = 0;
    int idFornecedor = 0;
    QString titulo;
    QDate vencimento;
    Decimal valor;
    bool liquida = true;
    QString versao;   // the row's version as the window read it (empty: only the value is compared)
};
struct ValoresLiquidacao {
    QDate pagamento;
    Decimal multa, juros, desconto, totalLiquido;
    int banco = -1;   // none when not greater than 0
};
[[nodiscard]] Decimal totalMarcado(const QList<TituloLiquidacao>& titulos);
// Titles + fine + interest − discount.
[[nodiscard]] Decimal liquidoEsperado(const QList<TituloLiquidacao>& titulos, const ValoresLiquidacao& v);
// What each marked title takes: shares in proportion to face value, rounded to the cent, the
// residue of each amount on the last title, so every column adds up to what was typed.
struct Partilha {
    int id = 0;
    Decimal valorPago, juros, multa, desconto;
};
[[nodiscard]] QList<Partilha> partilha(const QList<TituloLiquidacao>& titulos, const ValoresLiquidacao& v);
// The checks of "&Liquidar" in order; "" when it may go on. `caixa` tells a plain message box from
// the alert ("Alerta").
struct Conferencia {
    QString texto;
    bool caixa = false;
};
[[nodiscard]] Conferencia confereLiquidacao(const QList<TituloLiquidacao>& titulos, const ValoresLiquidacao& v,
                                            const QDateTime& agora);
// Writes the shares, the payment date, the server's date as settlement date and the bank when
// chosen, in one transaction. Returns the ids settled. Each title is read again under its lock: one
// deleted, changed (its value or version) since the window read it is refused with
// shell::kRegistroAlterado, one paid meanwhile with "Esse título já foi liquidado.".
QList<int> liquida(kiv::platform::db::Connection& conn, const QList<TituloLiquidacao>& titulos, const ValoresLiquidacao& v);

// --- new titles ---
struct Parcela {
    QString titulo;
    QDate vencimento;
    Decimal valor;
};
// "NUM-001/003" … cut to 17 characters; each instalment the whole value; due dates a month apart.
[[nodiscard]] QList<Parcela> parcelasNovoTitulo(const QString& numero, const Decimal& valor, int n, const QDate& vencimento);
struct NovoTitulo {
    int idFornecedor = 0, tipo = 0, localizacao = 0, operacao = 0, idFilial = 0;
    QString plano, obs;
    QDate emissao, digitacao;
};
// A "NORMAL" title of that supplier, type and number exists.
[[nodiscard]] bool existeNormal(kiv::platform::db::Connection& conn, int fornecedor, int tipo, const QString& titulo);
// Any title, whatever its status.
[[nodiscard]] bool existeQualquer(kiv::platform::db::Connection& conn, int fornecedor, int tipo, const QString& titulo);
// The first repeated number of the list; "" when none.
[[nodiscard]] QString numeroRepetido(const QList<Parcela>& parcelas);
// Checks every instalment first (value bounds, repeated numbers) and writes all of them in one
// transaction, or none; a number another workstation saved at the same moment is refused by the
// database's key with "Esse título já existe!".
void adiciona(kiv::platform::db::Connection& conn, const NovoTitulo& t, const QList<Parcela>& parcelas);

struct Despesa {
    int idFornecedor = 0, tipo = 0, localizacao = 0, operacao = 0, idFilial = 0;
    QString titulo, plano, obs;
    QDate lancamento;
    Decimal valor;
};
// The expense as a title paid on its date.
void gravaDespesa(kiv::platform::db::Connection& conn, const Despesa& d);

// The edit window's values.
struct EdicaoTitulo {
    int id = 0;
    int idFornecedor = 0, tipo = 0, localizacao = 0, operacao = 0;
    QString titulo, plano, obs;
    QDate emissao, vencimento;
    QString valorTexto;
    QString versao;   // the row's version when the window loaded it; empty: not compared
};
// The checks of the edit window; "" when it may be saved.
[[nodiscard]] QString confereEdicao(kiv::platform::db::Connection& conn, const EdicaoTitulo& e, int fornecedorAntes,
                                    int tipoAntes, const QString& tituloAntes);
// Reads the title again under its row lock and refuses, writing nothing: one settled meanwhile
// ("Esse título não pode ser alterado."), one deleted or changed since the window loaded it
// (shell::kRegistroAlterado), a value out of bounds, a number that exists.
void gravaEdicao(kiv::platform::db::Connection& conn, const EdicaoTitulo& e);

// --- grouping ---
struct TituloAgrupado {
    int id = 0;
    QString titulo;
    Decimal valor;
    bool ok = true;
};
struct NovaParcela {
    QString titulo;
    QDate emissao, vencimento;
    Decimal valor;
};
// N instalments of (total − discount) ÷ N to the cent, due every 30 days from the emission, the
// residue on the last; numbered "001/003" … for the user to change.
[[nodiscard]] QList<NovaParcela> geraAgrupamento(const Decimal& total, const Decimal& desconto, int n, const QDate& emissao);
struct Agrupamento {
    int idFornecedor = 0, idFilial = 0, tipo = 0, localizacao = 0, operacao = 0;
    QString plano;
    Decimal total, desconto;
};
// The checks of "&Gravar"; "" when it may be saved.
[[nodiscard]] QString confereAgrupamento(kiv::platform::db::Connection& conn, const Agrupamento& a,
                                         const QList<NovaParcela>& novos);
// Inserts the new titles and removes the ticked old ones (a log row each), in one transaction.
// Returns the numbers of the grouped titles.
QStringList gravaAgrupamento(kiv::platform::db::Connection& conn, const Autor& autor, const Agrupamento& a,
                             const QList<TituloAgrupado>& antigos, const QList<NovaParcela>& novos);

// --- small readers shared with the windows ---
// "1.234,56" → 1234.56 in the shop's format (shell::leNumero); nothing when it is no number.
[[nodiscard]] std::optional<Decimal> leValor(const QString& texto);
// "Valor" of a title as typed: the amount, or the message of the window's check: empty ("Campo valor
// é obrigatório"), zero or negative (`maiorQueZero`, each window's own wording), not a number, more
// than two places or thirteen digits.
struct ValorDigitado {
    std::optional<Decimal> valor;
    QString mensagem;
};
[[nodiscard]] ValorDigitado confereValor(const QString& texto, const QString& maiorQueZero);
[[nodiscard]] QString formataValor(const Decimal& v, const QString& mascara = QStringLiteral("###,##0.00"));

} // namespace kiv::finance::pagar
