// Telephone sales: the small cash register of the telephone window, the telephone order with its
// totals, save, cancel, delete and recovery, the caller found by telephone, the finish with a
// deliverer, and the opening and delivery reports. No screens here: the windows call these. The
// register's rows go through the cash register's writer, `lancamentos`.
#pragma once

#include "platform/decimal/Decimal.h"
#include "sales/telefone/LinhasConsulta.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <QTime>
#include <functional>
#include <optional>

namespace kiv::platform::db {
class Connection;
}
namespace kiv::shell {
class Tdmgeral;
class TDMSeparado;
}

namespace kiv::finance::liquidacao {
class LancamentosCaixa;
}

namespace kiv::sales::telefone {

using platform::Decimal;
using platform::db::Connection;

inline constexpr char kProgramaTele[] = "B0100";

// ---- the register

struct CaixaTele {
    int idCaixa = 0;
    QDate data;
    int numCaixa = 0;
    QTime horaAbertura;
};

[[nodiscard]] QDate dataServidor(Connection& conn);
[[nodiscard]] QTime horaServidor(Connection& conn);

// The company's `tipo_fechamento` is "AGRUPADO": any user's open register counts.
[[nodiscard]] bool caixaAgrupado(Connection& conn);
// The open register: opened and not closed; the user's own unless grouped.
[[nodiscard]] std::optional<CaixaTele> caixaAberto(Connection& conn, int idUsuario, bool agrupado);

struct CabecalhoCaixa {
    QString estado;
    QString usuario;
    QString caixa;
};
[[nodiscard]] CabecalhoCaixa cabecalhoCaixa(const std::optional<CaixaTele>& caixa, const QDate& servidor,
                                            const QString& nomeUsuario);
// "Abre": none when a register may be opened, else the refusal.
[[nodiscard]] std::optional<QString> recusaAbertura(const std::optional<CaixaTele>& caixa, const QDate& servidor);

// The next number of a day counter ("CAIXA", "CONTAGEM"), in the caller's transaction: the
// counter row stays locked until it ends, so two workstations never take the same number. A
// counter met for the first time starts after the highest number the day already holds.
[[nodiscard]] int proximoNumeroDia(Connection& conn, const QString& nome, const QDate& dia);

struct ProdutoRetirado {
    int idProduto = 0;
    int idMarca = 0;
    QString codigo;
    QString descricao;
    QString qtde;   // as typed; empty when none
};
// "Pesquisa": the active stock rows, of one first-level group when given.
[[nodiscard]] QList<ProdutoRetirado> produtosParaRetirada(Connection& conn, std::optional<int> grupo1);

struct Abertura {
    int idCaixa = 0;
    int numCaixa = 0;
    QDate data;
};
// Opens the register in one transaction: the opening row, the initial change with its payment
// row (when above 0 and a modality "DINHEIRO…" exists) and one `caixa_produtos` row per line.
[[nodiscard]] Abertura abreCaixa(Connection& conn, finance::liquidacao::LancamentosCaixa& lancamentos, int idUsuario,
                                 const Decimal& troco, const QList<ProdutoRetirado>& produtos);
[[nodiscard]] QStringList relatorioAbertura(const QString& fantasia, const QString& usuario, int numCaixa,
                                            const QDate& hoje, const Decimal& troco,
                                            const QList<ProdutoRetirado>& produtos);
// The close-out report of the register whose opening row is `idCaixa`: products taken out against
// those sold, orders by delivery type and by status, deleted orders, payments per modality, totals.
[[nodiscard]] QStringList relatorioFechamento(Connection& conn, int idCaixa);
// Stamps the server time as the register's closing time.
void fechaCaixa(Connection& conn, finance::liquidacao::LancamentosCaixa& lancamentos, int idCaixa);

// The delivery report ("ENTREGAS") of the period, one block per active deliverer with freight.
[[nodiscard]] QStringList relatorioEntregas(Connection& conn, const QDate& de, const QDate& ate,
                                            const QString& usuario, const QDate& hoje);

// A number as plain text: "," for decimals, no trailing zeros ("10", "12,5").
[[nodiscard]] QString textoNumero(const Decimal& v);
// An amount typed or shown as "#,##0.00"; text that is not a number reads 0.
[[nodiscard]] Decimal leValor(const QString& texto);

// ---- the order

struct ItemTele {
    int idProduto = 0;
    int codigoMarca = 0;
    int itemPedido = 0;
    Decimal quantidade {1};
    Decimal quantidadeDevolvida {0};
    Decimal preco {0};
    Decimal precoOriginal {0};
    Decimal desconto {0};
    Decimal total {0};
    Decimal st {0};
    Decimal ipi {0};
    QString codigoProduto;
    QString descricao;
    QString marca;
};

struct PedidoTele {
    int numPedido = 0;   // 0 until stored
    QDate dataPedido;
    QTime horaPedido;
    QDate dataEntrega;
    int codigoCliente = 0;
    int codigoVendedor = 0;
    int codigoModalidade = 0;
    int codigoCondPag = 0;
    int codigoTransportadora = 0;
    QString tipoEntrega;
    QString tipoVenda;
    QString situacao;
    QString origem;
    QString mensagem;
    QString obraEncerrada;
    Decimal valorFrete {0};
    Decimal percDesconto {0};
    Decimal totalBruto {0};
    Decimal totalLiquido {0};
    Decimal desconto {0};
    Decimal ipi {0};
    Decimal st {0};
    int idUsuario = 0;
    int contagem = 0;
    QString versao;   // the row's version as read with it; empty for a new order
    QList<ItemTele> itens;
};

// The orders of the last seven days (168 hours before the server's clock), by date and time.
[[nodiscard]] QList<int> pedidosSeteDias(Connection& conn);
// The orders of the last three calendar months, by number (the list while a new order is taken).
[[nodiscard]] QList<int> pedidosTresMeses(Connection& conn);
[[nodiscard]] std::optional<PedidoTele> carregaPedido(Connection& conn, int numPedido);

// "&Novo": the defaults on the open register's date; the seller linked to the user.
[[nodiscard]] PedidoTele novoPedido(Connection& conn, const CaixaTele& caixa, int idUsuario);
// An item from the product look-up's stock row, at the retail price.
[[nodiscard]] std::optional<ItemTele> itemDoProduto(Connection& conn, int idProduto, int codigoMarca);

// (quantity − returned) × price, round2.
void recalculaItem(ItemTele& item);
// The window's item grid: its columns, the texts of the item on row `linha` (numbered from 0), and a text typed
// into the quantity or the net price, read by the column's caption: the item recalculated, or the refusal with
// the item as it was.
struct ColunaItemTele {
    enum : int { It, Codigo, Descricao, Marca, Qtde, PrLiquido, Total };
};
[[nodiscard]] QStringList titulosItensTele();
[[nodiscard]] QStringList textosItemTele(const ItemTele& item, int linha);
[[nodiscard]] QString alteraItemTele(ItemTele& item, int coluna, const QString& texto);
// Gross total: a raised price counts unrounded, else the original price rounded; net = gross +
// freight (the typed percentage is stored but does not enter).
void calculaTotais(PedidoTele& pedido);
// The save checks in order, then the bounds of each typed value (quantity above zero,
// price not negative, discount 0–100 %); none when it may be saved.
[[nodiscard]] std::optional<QString> recusaGravacao(const PedidoTele& pedido);

// The change: "Recebido" − "Total"; none when below the total.
[[nodiscard]] std::optional<Decimal> troco(const Decimal& total, const Decimal& recebido);

// The save, in one transaction: the order's register payment rows of the open register's day
// (a modified order's), the day's count, the header (a new number from the sequence), the
// items numbered 1, 2, 3 …, the `caixa` sale row and its payment row. A stored order is read
// again under a lock: one finished, deleted or changed at another workstation since it was read
// is refused (shell::GravacaoRecusada, shell::RegistroAlterado). Throws when "Recebido" is below
// the total, a value is out of bounds, or on a database error (then nothing is stored).
int gravaPedido(Connection& conn, finance::liquidacao::LancamentosCaixa& lancamentos, PedidoTele& pedido, const CaixaTele& caixa,
                const Decimal& recebido, int idUsuario);
// "&Cancela" of an order never stored: kept as "CANCELADO", without items, zero totals.
void cancelaNovo(Connection& conn, PedidoTele& pedido);

[[nodiscard]] std::optional<QString> recusaModificacao(const QString& situacao);
[[nodiscard]] std::optional<QString> recusaExclusao(const QString& situacao);
// Deletion in one transaction: the order's cash rows with their payment rows, then "EXCLUIDO";
// its items stay. The status is read again under the lock: an order finished meanwhile is refused
// (shell::GravacaoRecusada). The log row is written after the commit.
void excluiPedido(Connection& conn, finance::liquidacao::LancamentosCaixa& lancamentos, shell::TDMSeparado& separado, int numPedido,
                  const QString& usuario);

struct Recusa {
    QString titulo;
    QString texto;
};
struct PerguntasRecuperacao {
    std::function<bool(const QString& pergunta)> confirma;
    std::function<bool()> liberaMaster;   // "master" of "B0100", or a supervisor's release
};
// "Recupera": the refusals in order; an "EXCLUIDO" order goes back to "NAO ATENDIDO",
// another is recovered with its cash rows removed in the same transaction, then logged. Returns
// the refusal, or none (also when a question was declined).
[[nodiscard]] std::optional<Recusa> recuperaPedido(shell::Tdmgeral& dm, finance::liquidacao::LancamentosCaixa& lancamentos,
                                                   shell::TDMSeparado& separado, bool caixaAberto, int numPedido, const QString& usuario,
                                                   const PerguntasRecuperacao& perguntas);

// ---- the finish with a deliverer

// The orders offered: "NAO ATENDIDO" and "RECUPERADO" of any date; with a typed number, that
// order alone whatever its status (text that is not a number lists none).
[[nodiscard]] QList<Linha> pedidosParaFinalizar(Connection& conn, const QString& numeroDigitado);
// "Confirma", in one transaction. An open order becomes "ATENDIDO" with its message in upper case,
// the deliverer and, when dated later than its delivery date, the server date as delivery date;
// each item's stock goes out with its share of the freight. An "ATENDIDO" order only changes its
// deliverer; an "EXCLUIDO" or "CANCELADO" one is refused. Returns the refusal, or none.
[[nodiscard]] std::optional<QString> finalizaVenda(Connection& conn, int numPedido, int codigoTransportadora,
                                                   int idUsuario);

// ---- the caller found by telephone

struct ClienteTele {
    int idCliente = 0;
    QString telefone1;
    QString telefone2;
    QString nome;
    QString endereco;
    QString numero;
    QString complemento;
    QString referencia;
    QString cep;
    QString bairro;
    QString cidade;
    QString uf;
    QString observacao;
    QString status;   // statuscliente.descricao
    QString cor;      // statuscliente.cor
};

// The first customer whose `telefone1` is the number, with his status.
[[nodiscard]] std::optional<ClienteTele> clientePorTelefone(Connection& conn, const QString& telefone);
// The company's state, district and city, proposed for a caller not on file.
[[nodiscard]] ClienteTele clienteNovoDaEmpresa(Connection& conn, const QString& telefone);
// "Preencha todos os campos" when a required field is empty.
[[nodiscard]] std::optional<QString> recusaCliente(const ClienteTele& c);
// Updates the first customer of the number, or registers a new one ("FISICA", CPF
// "00000000000", active) with his three satellite rows; one transaction. Returns his id.
int gravaCliente(Connection& conn, const ClienteTele& c);

} // namespace kiv::sales::telefone
