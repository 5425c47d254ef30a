// The telemarketing agenda: the user's seller, the due rule, the agenda rows with their computed
// columns, the credit boxes and panels of a customer, contacts recorded and edited, the simple
// screen's call list, the maintenance selection and transfer, the ranking of customers by
// product and the offers. No screens here.
#pragma once

#include "platform/decimal/Decimal.h"
#include "sales/telefone/LinhasConsulta.h"

#include <QDate>
#include <QDateTime>
#include <QStringList>
#include <functional>
#include <optional>

namespace kiv::platform::db {
class Connection;
}

namespace kiv::sales::telemarketing {

using platform::Decimal;
using platform::db::Connection;

// The workstation's clock and the database server's date; tests set both.
struct Relogio {
    std::function<QDateTime()> agora;
    std::function<QDate()> dataServidor;
    // The clocks of the machine and of the connection's server.
    static Relogio doSistema(Connection& conn);
};

struct VendedorUsuario {
    int codigo = 0;   // 0 when the user has no linked seller
    QString nome;
    [[nodiscard]] bool existe() const { return codigo > 0; }
};
[[nodiscard]] VendedorUsuario vendedorDoUsuario(Connection& conn, int idUsuario);

// Who sees what: every seller's customers ("MASTER" of "B0300"), or the user's seller's only.
struct Visao {
    bool master = false;
    int vendedor = 0;
};

// The agenda's columns, in order; the customer's store login and password are never read.
[[nodiscard]] const QStringList& colunasAgenda();

// The customers due on `hoje` (no date, or on or before it), dated ones first by date, then by hour
// latest first with the hourless first; `dias`, `total` and `tp` against the server date.
// `soAtivos`: only customers whose `ativo` is "SIM" ("Limpar Filtros X" for a user without "MASTER").
[[nodiscard]] QList<Linha> agendaDevida(Connection& conn, const Relogio& relogio, const Visao& visao, bool soAtivos = false);
// The agenda holding one customer (the offers' and the ranking's choice; 0 holds none).
[[nodiscard]] QList<Linha> agendaDoCliente(Connection& conn, const Relogio& relogio, int idCliente);

struct CreditoAgenda {
    Decimal limite {0};
    Decimal creditos {0};
    Decimal abertos {0};
    [[nodiscard]] Decimal total() const { return limite + creditos; }
    [[nodiscard]] Decimal restante() const { return limite + creditos - abertos; }
    // "R$ #,##0.00" with a limit above zero, else "0.00" (Brazilian separators).
    [[nodiscard]] QString textoTotal() const;
    [[nodiscard]] QString textoRestante() const;
};
[[nodiscard]] CreditoAgenda creditoCliente(Connection& conn, int idCliente);

// "Clientes de hoje: n" and "Clientes total: n".
[[nodiscard]] QStringList contadores(Connection& conn, int linhasAgenda, const Visao& visao);

// Panels of a customer. A history grows with the shop's years: its lists come a page at a time, the
// newest first, `desde` rows already shown skipped.
inline constexpr int kPaginaHistorico = 50;
[[nodiscard]] QList<Linha> pedidosDoCliente(Connection& conn, int idCliente, int desde = 0, int quantos = kPaginaHistorico);
[[nodiscard]] QList<Linha> itensPedidoAgenda(Connection& conn, int numPedido);
// the simple screen's: the item lines of the newest orders
[[nodiscard]] QList<Linha> itensPedidosDoCliente(Connection& conn, int idCliente, int desde = 0,
                                                 int quantos = 4 * kPaginaHistorico);
[[nodiscard]] QList<Linha> maisVendidos(Connection& conn, int idCliente);            // at most 100
[[nodiscard]] QList<Linha> historicoCliente(Connection& conn, int idCliente, int desde = 0, int quantos = kPaginaHistorico);
[[nodiscard]] QList<Linha> contatosCliente(Connection& conn, int idCliente);

// Three-state title sort of the in-memory grids: ascending, then descending on the same column.
struct OrdemTitulo {
    QString coluna;
    bool descendente = false;
    void clica(const QString& c);
};

// ---- contacts

struct TipoHistorico {
    int id = 0;
    QString tipo;
    std::optional<int> diasAvanco;
};
[[nodiscard]] QList<TipoHistorico> tiposAtivos(Connection& conn);
// The proposed next contact: now plus the type's days ahead, or now.
[[nodiscard]] QDate propostaAgendamento(const QDateTime& agora, std::optional<int> diasAvanco);
[[nodiscard]] QDate propostaInicial(Connection& conn, const QDateTime& agora);   // + `dias_tele_vendas`

struct NovoContato {
    int idCliente = 0;
    int idTipoHistorico = 0;
    QString historico;
    QDate agendamento;
    std::optional<QTime> hora;   // "Hora" ticked
    int idVendedor = 0;
};
// "Preencha todos os campos", then the six-month and past-date rules against the workstation's clock.
[[nodiscard]] std::optional<QString> recusaContato(const NovoContato& c, const QDateTime& agora);
// The contact row, the scheduling row (with "Hora") and the customer's agenda dates, in one transaction.
void gravaContato(Connection& conn, const NovoContato& c, const QDateTime& agora);

struct EdicaoHistorico {
    int idClientesTelemarketing = 0;
    int idCliente = 0;
    int idTipoHistorico = 0;
    QString historico;
    QDate data;
    std::optional<QTime> hora;
    int idVendedor = 0;
};
[[nodiscard]] std::optional<QString> recusaEdicao(const EdicaoHistorico& e);
void gravaEdicao(Connection& conn, const EdicaoHistorico& e);

// ---- the simple screen's call list

struct FiltroSimples {
    bool semContato = true;   // "Clientes sem contato"
    // The filter dialog: "Pesquisa" picks one customer; "Filtrar" adds its criteria.
    std::optional<int> clientePesquisa;
    bool filtrado = false;
    QString vendedorNome, representanteNome, cidade, bairro, rua;
    int segmento = 0;
    int tipo = 0;
    QString tipoData = QStringLiteral("SEM DATA");   // "ÚLTIMA LIGAÇÃO", "ÚLTIMA COMPRA"
    QDate de, ate;
};
// The 30-day cut-off: the server date less 30 days; "before" is strict.
[[nodiscard]] bool semContatoDesde(const Linha& cliente, const QDate& corte);
// The list and, with a date range, the period text it sets (empty when it sets none).
struct ListaSimples {
    QList<Linha> linhas;
    std::optional<QString> periodo;
};
[[nodiscard]] ListaSimples listaClientes(Connection& conn, const Relogio& relogio, const Visao& visao,
                                         const FiltroSimples& f);
// The filter dialog's search: "Inicia" (prefix) or "Contido" (anywhere).
[[nodiscard]] QList<Linha> pesquisaClientes(Connection& conn, const QString& argumento, bool contido);

// ---- maintenance and transfer

struct FiltroManutencao {
    int vendedor = 0;
    int representante = 0;
    QString tipo;   // the type's name
    QString uf, bairro, cidade, nomeCliente;
    int segmento = 0;
    QString contato = QStringLiteral("Sem filtro");   // "Por data", "Por dias"
    QDate dataInicial, dataFinal;
    QString diasDe, diasAte;
    QString diasSemCompra;
    bool mostrarPedidos = false;
};
struct LinhaManutencao {
    bool ok = false;
    QString vendedor, cliente, representante, tp;
    QDate dataContato;
    QString diasSemContato;
    QDate dtcad;
    std::optional<int> qtdv;
    int idCliente = 0;
    QString rua, cidade, estado;
    QDate dataVenda;
    std::optional<int> diasSemVenda;
    QString ramoAtividade;
};
[[nodiscard]] QList<LinhaManutencao> filtraManutencao(Connection& conn, const FiltroManutencao& f, const QDateTime& agora);
// "Marcar/Desmarcar todos": flips every row.
void inverteMarcas(QList<LinhaManutencao>& linhas);
// The marked customers go to `vendedor`, in one transaction. Returns how many.
int transfereClientes(Connection& conn, const QList<LinhaManutencao>& linhas, int vendedor);

// ---- the ranking of customers by product

struct LinhaRanking {
    QString cliente;
    Decimal qtd {0};
    QDate ultimaCompra;
    int pedido = 0;
    int idCliente = 0;
};
struct Ranking {
    QList<LinhaRanking> linhas;
    Decimal qtdTotal {0};   // each customer's quantity brought to a whole number, halves to even
};
[[nodiscard]] Ranking rankingPorProduto(Connection& conn, int idProduto, const QDate& de, const QDate& ate,
                                        const Visao& visao);

// ---- reports

struct FiltroRelatorio {
    int vendedor = 0;
    int cliente = 0;
    int tipo = 0;
    bool porData = true;
    QDate de, ate;
};
// "Relatórios de últimas ligações": seller, date, time, type ("VENDA" shown empty), customer.
[[nodiscard]] QList<Linha> ultimasLigacoes(Connection& conn, const FiltroRelatorio& f);
struct VendedorProdutividade {
    int codigo = 0;
    QString nome;
    int totalPedidos = 0;
    Decimal totalVendas {0};
    QList<QPair<QString, int>> contagens;   // type name → count
};
// "Relatórios de Produtividade": sellers with sales, their counts without "VENDA" and untyped rows.
// `todos` (the sales-and-calls report) keeps inactive sellers and counts those rows under "".
[[nodiscard]] QList<VendedorProdutividade> produtividade(Connection& conn, const FiltroRelatorio& f, bool todos);
// "Retatório de Vendas/Ligações": the sellers' contact rows, then their sales ("VENDA"), by seller, date, time.
struct EntradaContato {
    QString vendedor, cliente, tipo;
    QDate data;
    QString hora;
};
[[nodiscard]] QList<EntradaContato> vendasLigacoes(Connection& conn, const FiltroRelatorio& f);
// The title of each report, with its period when filtered by date.
[[nodiscard]] QString tituloRelatorio(int tipoRelatorio, const FiltroRelatorio& f);
// The report's lines as text for the preview and the print.
[[nodiscard]] QStringList textoRelatorio(Connection& conn, int tipoRelatorio, const FiltroRelatorio& f,
                                         const QString& fantasia);

// ---- offers

[[nodiscard]] QList<Linha> ofertas(Connection& conn);
[[nodiscard]] QList<Linha> compradores(Connection& conn, int idProduto, int vendedor);

} // namespace kiv::sales::telemarketing
