// A shop at scale: many stations at once (a hundred unless told), each closing counter orders, PDV sales and
// payables through the program's own save routines at a human pace, over 40 popular products and 1,000 others;
// once with every line drawn from the whole catalogue, once with nine lines in ten from the popular ones. Each
// save is timed (p50/p95/p99 per kind of save), and in turn with it the station runs a bare transaction (libpq)
// that locks the same stock rows and writes one row, under the same load. Deadlocks (the server's count), saves
// run again and saves refused are counted; at the end stock, ledger, titles and cash must reconcile exactly
// with what the stations saved, and no number may repeat. Before the stations, one station alone saves a
// fixed series of each kind while the server counts what each save sends (pg_stat_statements): statements,
// round trips and server time (planning and execution) per save, with `--comandos` each statement's share.
// Goal: every kind's p95 at most 50 ms and no save refused, at both mixes.
//   bench_estacoes [--segundos 60] [--estacoes 100] [--pausa 250] [--mistura ambas|catalogo|populares]
//                  [--contagem 40] [--comandos 1]
#include "finance/pagar/ContasPagar.h"
#include "platform/db/Connection.h"
#include "platform/db/LocalZone.h"
#include "platform/testing/PgTestServer.h"
#include "sales/SessaoPedido.h"
#include "sales/caixa/RegistroCaixa.h"
#include "sales/pdv/VendaPdv.h"
#include "shell/Gravacao.h"
#include "shell/testing/BancoTeste.h"

#include <libpq-fe.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QRandomGenerator>
#include <QSet>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

using namespace kiv;
using platform::Decimal;
using platform::db::Connection;

namespace {

// The popular products are simply ids 1 to 40 and the others 41 to 1040; no column marks them.
// semeia() numbers the catalogue from 1 without gaps and produto() draws ids from the same ranges,
// so the two must change together.
constexpr int kPopulares = 40;
constexpr int kOutros = 1000;
constexpr int kProdutos = kPopulares + kOutros;
// Used twice: semeia() writes it as every product's stock, and the reconciliation subtracts the
// final stock from it to find what left. It must also exceed what a whole run can sell of one
// product.
const Decimal kEstoqueInicial(1000000);

struct Opcoes {
    int segundos = 60;
    int estacoes = 100;
    int pausaMs = 250;   // mean pause between two saves of a station
    QString mistura = QStringLiteral("ambas");
    int contagem = 40;   // saves of each kind counted at the server; 0: none
    bool comandos = false;
};

// The kinds of save, each judged on its own: a quick one must not hide a slow one in a pooled figure.
enum Tipo { Pedido, Venda, Pagar, kTipos };
// Indexed by Tipo, so the order must follow the enum; kTipos is the number of kinds and sizes
// every per-kind array.
const char* const kNomesTipos[kTipos] = {"order close (counter order)", "PDV sale (cash)", "payable"};

// Nearest rank on a sorted copy; v is taken by value so the caller's samples keep their order.
// With 20 samples and p = 0.95 the index is 0.95 * 19 + 0.5 = 18.55, cut to 18: the 19th smallest
// value.
double percentil(std::vector<double> v, double p)
{
    // Without samples there is no last element to index: size() - 1 would wrap around. The figure
    // is then 0.
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    const auto i = static_cast<size_t>(p * static_cast<double>(v.size() - 1) + 0.5);
    return v[std::min(i, v.size() - 1)];
}

double ms(const QElapsedTimer& t) { return static_cast<double>(t.nsecsElapsed()) / 1e6; }

// Atomic because the stations' threads add to it at the same time; mistura() sets it back to zero
// before each run.
std::atomic<int> g_repeticoes {0};
// Installed by main() as the wait between two tries of a save. It counts the repeat and then hands
// over to the random wait, so the retries still back off while being counted.
void contaRepeticao(int vez)
{
    ++g_repeticoes;
    shell::detalhe::esperaAleatoria(vez);
}

// The shop: a user, register and seller per station, customers, conditions, modalities, suppliers, and the
// catalogue with barcodes and a large stock (so no sale is refused for want of it). The rows as the set-up writes
// them (the server's superuser), the registers opened by the program on its login.
void semeia(Connection& c, const QString& banco, int estacoes)
{
    // The fixed ids here are what the stations use: seller 3, customer 5 with a very high credit
    // limit, condition 1 with modality 1 (cash), condition 3 with modality 2 (titles in three
    // instalments), suppliers 1 to 20. Prices run from 1 to 50. Each barcode is 789 plus the id
    // padded to ten digits, so product 7 has 7890000000007, which venda() rebuilds. bench_nua
    // belongs to the superuser, hence the grant to the program's role; analyze gives the planner
    // statistics for the freshly filled tables.
    c.execSql(QStringLiteral(
        "insert into empresa (razaosocial, fantasia, uf, vende_sem_estoque, tipo_desconto_produto, tipo_titulo_default,"
        " condicao_pagamento_default, modalidade_pagamento_default, ordem_preferencial_impressao, codigoclientedefault,"
        " taxa, vende_sem_nota, geratitapgvenda, titulo_barra_venda)"
        " values ('LOJA', 'LOJA', 'SP', 'SIM', '=', 1, 1, 2, 'INCLUSAO', 1, 'NAO', 'SIM', 'SIM', 'NAO');"
        "insert into usuarios (idusuario, nome, atudemcaixa) select u, 'ESTACAO ' || u, 'BALCAO'"
        " from generate_series(1, %1) u;"
        "insert into marca (codigo, marca) values (1, 'ACME');"
        "insert into nivel_grupo1 (codigo_grupo1, grupo1, venda_sem_estoque) values (1, 'GERAL', 'SIM');"
        "insert into comissao_prod (id_comissao_prod, descricao, desconto) values (1, 'PADRAO', 5);"
        "insert into vendedores (codigo, nome, ativo, tabela_comissao, perm_desc_itens) values (3, 'JOAO', 'SIM', 1, 'SIM');"
        "insert into clientes (id_cliente, nome, ativo, preco_padrao, uf, vendedor) values"
        " (1, 'CONSUMIDOR', 'SIM', 'VAREJO', 'SP', 3), (5, 'MARIA', 'SIM', 'VAREJO', 'SP', 3);"
        "insert into clientes_valor_credito (id_cliente, limite, localizacao, id_operacao_cobranca, prazo_inatividade,"
        " num_max_dias) values (5, 999999999, 1, 1, 0, 0);"
        "insert into localizatitulo (codigo, descricao, dias) values (1, 'CARTEIRA', 0);"
        "insert into tipostitulo (codigo, descricao, soma_credito) values (1, 'DUPLICATA', 'SIM');"
        "insert into operacaocobranca (codigo, descricao) values (1, 'CARTEIRA');"
        "insert into planocontadespesa (codigo, descricao) values ('00001', 'DESPESAS GERAIS');"
        "insert into condicaopag (codigo, descricao, parcelas, percprimparc, diasprimparc, diasdemaisparc, cobranca, ativo)"
        " values (1, 'A VISTA', 0, 100, 0, 0, 'NAO', 'SIM'), (3, '3X', 3, 0, 30, 30, 'SIM', 'SIM');"
        "insert into modalidadepag (codigo, descricao, caixa, estoque, titulos, cheque, controla_recebiveis,"
        " tipo_modalidade, tef, permite_desc, ativo) values"
        " (1, 'DINHEIRO', 'SIM', 'SIM', 'NAO', 'NAO', 'NAO', 'NORMAL', 'NAO', 'SIM', 'SIM'),"
        " (2, 'BOLETO', 'NAO', 'SIM', 'SIM', 'NAO', 'NAO', 'NORMAL', 'NAO', 'SIM', 'SIM');"
        "insert into fornecedores (codigo, razao_social, ativo) select f, 'FORNECEDOR ' || f, 'SIM' from generate_series(1, 20) f;"
        "insert into produtos (id_produto, codigo_produto, descricao, codigo_grupo1)"
        " select i, 'P' || i, 'PRODUTO ' || i, 1 from generate_series(1, %2) i;"
        "insert into estoque (codigo, codigo_marca, estoque, estoque_oferta, preco_varejo, preco_atacado, preco_custo,"
        " qtde_desconto, desconto_varejo, desconto_atacado, ativo)"
        " select i, 1, %3, 0, 1 + i % 50, 1 + i % 50, 1, 0, 0, 0, 'SIM' from generate_series(1, %2) i;"
        "insert into produtos_codigo_barras (id_produto, id_marca, codigo_barras)"
        " select i, 1, '789' || lpad(i::text, 10, '0') from generate_series(1, %2) i;"
        "create table bench_nua (estacao integer, n integer);"
        "grant insert on bench_nua to %4;"
        "analyze;")
                  .arg(estacoes)
                  .arg(kProdutos)
                  .arg(kEstoqueInicial.toString())
                  .arg(QLatin1String(shell::testing::kPapelProgramaTeste)));
    const auto programa = shell::testing::conexaoTeste(banco);
    for (int u = 1; u <= estacoes; ++u) {
        // Station u works as user u, so each one needs a register of its own open before its first
        // PDV sale.
        const auto r = sales::caixa::abreCaixa(*programa, u, Decimal());
        // A shop with a register still closed would give meaningless figures, so the set-up stops
        // here; nothing in the bench catches this.
        if (!r.erro.isEmpty())
            throw std::runtime_error(r.erro.toStdString());
    }
}

// What one station saved and what its saves took.
struct Estacao {
    // Also the user id in orders and PDV sales, and part of the payables' document numbers.
    int id = 0;
    std::unique_ptr<Connection> conn;
    // A refused save leaves its time here too, so these sizes count attempts that reached the
    // save, not successes.
    std::vector<double> salvar[kTipos], nua;  // ms per save of each kind; the bare transaction in turn
    // Filled after a save succeeds; a product on two lines of one sale adds up under one key.
    std::map<int, Decimal> vendido;           // product -> quantity saved
    Decimal caixa, receber, pagar;            // PDV sales, order titles, payables saved
    int titulosReceber = 0, titulosPagar = 0;
    // Numbers of closed orders and of PDV sales together: both are checked against the same table
    // of orders.
    QList<int> pedidos;
    int recusados = 0;
    QStringList erros;
};

// Around each timed save: what the server counted for it, when the series is being counted.
class Contador {
public:
    virtual ~Contador() = default;
    // Called just before the clock starts, so whatever the counter does here stays out of the
    // measured time.
    virtual void antes(Estacao& e) = 0;
    // Called once the time has been stored, after a refused save as well, so each antes() has its
    // depois().
    virtual void depois(Estacao& e, Tipo tipo) = 0;
};

class Estacoes {
public:
    Estacoes(const QString& banco, const Opcoes& o, bool populares) : m_banco(banco), m_opcoes(o), m_populares(populares) {}

    void roda()
    {
        // All sessions are opened, one after another, before any thread starts: connecting is not
        // part of a save, and m_estacoes must not grow once threads refer to its elements.
        for (int e = 1; e <= m_opcoes.estacoes; ++e) {
            auto est = std::make_unique<Estacao>();
            est->id = e;
            est->conn = shell::testing::conexaoTeste(m_banco);
            m_estacoes.push_back(std::move(est));
        }
        // One common deadline for all stations. It is tested between cycles, so a save begun
        // before it is finished and counted.
        const auto fim = std::chrono::steady_clock::now() + std::chrono::seconds(m_opcoes.segundos);
        std::vector<std::thread> threads;
        // Each thread holds a reference to its element of m_estacoes and works on that Estacao
        // alone, with its own connection; that is why the station's figures need no lock.
        for (auto& e : m_estacoes)
            threads.emplace_back([this, &e, fim] { estacao(*e, fim); });
        // After the joins no thread writes any more, so the caller may read the stations' figures.
        for (auto& t : threads)
            t.join();
    }

    // One station alone saving `n` of each kind in turn, at no pause, each counted.
    void serie(int n, Contador& contador)
    {
        // Held for the length of the series and cleared at its end; the contador must outlive this
        // call.
        m_contador = &contador;
        auto est = std::make_unique<Estacao>();
        est->id = 1;
        est->conn = shell::testing::conexaoTeste(m_banco);
        // A fixed seed, so each run of the bench draws the same orders, sales and payables and the
        // counts can be compared between runs.
        QRandomGenerator r(4242);
        for (int i = 0; i < n; ++i) {
            // linhas(r) is drawn before pedido() starts and takes its own draw for the terms;
            // changing this order changes the series.
            pedido(*est, r, linhas(r));
            venda(*est, linhas(r));
            // i + 1 keeps the document numbers of the series distinct: E1-1, E1-2 and so on.
            titulo(*est, r, i + 1);
        }
        // A refused save is still counted at the server, so its message is shown to explain
        // figures that look odd.
        for (const QString& erro : est->erros)
            std::printf("  refused in the series: %s\n", qPrintable(erro));
        m_estacoes.push_back(std::move(est));
        m_contador = nullptr;
    }

    const std::vector<std::unique_ptr<Estacao>>& estacoes() const { return m_estacoes; }
    // The stations' sessions end.
    void encerra() { m_estacoes.clear(); }

private:
    int produto(QRandomGenerator& r) const
    {
        // Nine draws in ten stay within ids 1 to 40. The tenth goes to the whole catalogue, which
        // holds the popular ones too, so their real share is 0.9 + 0.1 * 40 / 1040, about 90.4%.
        if (m_populares && r.bounded(10) < 9)
            return 1 + static_cast<int>(r.bounded(kPopulares));
        return 1 + static_cast<int>(r.bounded(kProdutos));
    }

    // One to eight lines of one to three units each, as pairs of product and quantity. A product
    // may come up twice; the users of the list have to add such lines up, not overwrite them.
    QList<std::pair<int, int>> linhas(QRandomGenerator& r) const
    {
        QList<std::pair<int, int>> l;
        const int n = 1 + static_cast<int>(r.bounded(8));
        for (int i = 0; i < n; ++i)
            l.append({produto(r), 1 + static_cast<int>(r.bounded(3))});
        return l;
    }

    // The bare floor of a sale: the same stock rows locked in order, one row written, committed.
    void nua(Estacao& e, const QList<std::pair<int, int>>& ls)
    {
        // Repeated products may stay in the list: any() matches a stock row once however often its
        // id is named.
        QStringList ids;
        for (const auto& [p, q] : ls)
            ids << QString::number(p);
        // Ordering by codigo makes two stations with common products take the row locks in the
        // same sequence, so bare transactions wait for each other instead of deadlocking. The
        // whole text goes to the server in one PQexec, so the floor costs a single round trip.
        const QByteArray sql = QStringLiteral("begin; select 1 from estoque where codigo = any('{%1}') and codigo_marca = 1"
                                              " order by codigo for no key update; insert into bench_nua values (%2, %3); commit")
                                   .arg(ids.join(u','))
                                   .arg(e.id)
                                   .arg(ls.size())
                                   .toUtf8();
        QElapsedTimer t;
        t.start();
        // PQexec returns the result of the last command it ran: the commit when all went well, or
        // the error of the statement that stopped the rest.
        PGresult* r = PQexec(e.conn->native(), sql.constData());
        e.nua.push_back(ms(t));
        if (PQresultStatus(r) != PGRES_COMMAND_OK) {
            // Read before the rollback below, which replaces the connection's error message.
            e.erros << QString::fromUtf8(PQerrorMessage(e.conn->native()));
            PQclear(r);
            // The explicit begin leaves the session in a failed transaction after an error;
            // without this the station's next save on the same connection would be refused by the
            // server.
            PQclear(PQexec(e.conn->native(), "rollback"));
            return;
        }
        PQclear(r);
    }

    void pedido(Estacao& e, QRandomGenerator& r, const QList<std::pair<int, int>>& ls)
    {
        sales::ServicosPedido s;
        // Taxes come back as an empty value and the release below is always granted, so no order
        // waits for a calculation or a person that is not there.
        s.impostos = [](const QString&, int, int, const Decimal&) { return shell::ValoresIpiSt {}; };
        s.liberacao = [](const QString&, const QString&) { return true; };
        sales::SessaoPedido sessao(*e.conn, *e.conn, sales::UsuarioPedido {e.id, QStringLiteral("ESTACAO"), QStringLiteral("BALCAO")},
                                   std::move(s));
        // Turns a step's result into "stop here": false when it carries no error, otherwise it
        // notes the step and message, counts one refusal and cancels the session. Callers must
        // return at once on true, so an order is counted as refused at most once.
        const auto falha = [&](const char* passo, const sales::Resultado& res) {
            if (!res)
                return false;
            e.erros << QStringLiteral("%1: %2").arg(QLatin1String(passo), res->mensagem);
            ++e.recusados;
            (void)sessao.cancela();
            return true;
        };
        // The second step runs only if the first succeeded, since || stops at the first true.
        if (falha("novo", sessao.novo()) || falha("cliente", sessao.defineCliente(5)))
            return;
        for (const auto& [p, q] : ls)
            if (falha("item", sessao.adicionaItem(p, 1, Decimal(q))))
                return;
        // Half the orders are on terms (condition 3, modality 2) and half are cash (condition 1,
        // modality 1), so closings with and without titles are both measured.
        const bool prazo = r.bounded(2) == 0;
        sessao.cabecalho().codigo_cond_pag = prazo ? 3 : 1;
        sessao.cabecalho().codigo_modalidade = prazo ? 2 : 1;
        // The terms and lines are all set by now; the check below and the total read after it rest
        // on this calculation.
        sessao.calcula();
        if (falha("verifica", sessao.verificaGravacao()))
            return;
        // Number and total are taken before the close and booked as expected figures only if it
        // succeeds.
        const int num = sessao.cabecalho().num_pedido;
        const Decimal total = sessao.cabecalho().total_liquido;
        comeca(e);
        QElapsedTimer t;
        t.start();
        // Only the closing is timed; building the order above is left out, as it is spread over
        // the attendant's typing.
        const auto res = sessao.fecha();
        e.salvar[Pedido].push_back(ms(t));
        termina(e, Pedido);
        if (falha("fecha", res))
            return;
        e.pedidos << num;
        for (const auto& [p, q] : ls)
            e.vendido[p] += Decimal(q);
        // Condition 3 has three instalments, so an order on terms must leave three titles that
        // together make its total. A cash order adds nothing to receber or caixa; it is checked
        // through stock and order number.
        if (prazo) {
            e.receber += total;
            e.titulosReceber += 3;
        }
    }

    void venda(Estacao& e, const QList<std::pair<int, int>>& ls)
    {
        sales::pdv::ServicosPdv s;
        s.conn = e.conn.get();
        s.idUsuario = e.id;
        // Declared before the sale because the alert callback writes to it by reference for as
        // long as pdv lives.
        QStringList alertas;
        s.alerta = [&alertas](const QString& t) { alertas << t; };
        // Every question is answered yes and every request for text is declined, with printing and
        // logging empty, so the sale runs through without a screen or printer.
        s.confirma = [](const QString&) { return true; };
        s.texto = [](const QString&, const QString&, const QString&) -> std::optional<QString> { return std::nullopt; };
        s.liberacao = [](const QString&, const QString&) { return true; };
        s.imprimeComprovanteVenda = [](int) {};
        s.gravaLog = [](const QString&) {};
        sales::pdv::VendaPdv pdv(s);
        pdv.defineVendedor(3);
        for (const auto& [p, q] : ls)
            for (int i = 0; i < q; ++i) {
                // One scan per unit: a line of quantity 3 enters the same barcode three times. The
                // number is padded to ten digits exactly as semeia() stored it.
                pdv.digita(QStringLiteral("789%1").arg(p, 10, 10, QLatin1Char('0')));
                pdv.tecla(sales::pdv::Tecla::Enter);
            }
        pdv.tecla(sales::pdv::Tecla::F11);
        // Read after F11 and before the payment, which must cover exactly this amount.
        const Decimal total = pdv.aPagar();
        comeca(e);
        QElapsedTimer t;
        t.start();
        // Paying the full amount with modality 1 completes the sale, so the save happens inside
        // this one call and this is what is timed. The amount is passed as text with a decimal
        // comma.
        pdv.adicionaLinha(1, total.toString(QLatin1Char(',')));
        e.salvar[Venda].push_back(ms(t));
        termina(e, Venda);
        // An alert at any point of the sale, even during the scans, counts as a refusal, because
        // then the saved sale might not match the lines drawn.
        if (pdv.numPedidoGravado() <= 0 || !alertas.isEmpty()) {
            ++e.recusados;
            e.erros << QStringLiteral("pdv: ") + alertas.join(u'|');
            (void)pdv.cancelaVenda();
            return;
        }
        e.pedidos << pdv.numPedidoGravado();
        // The cash expected in the register's VENDA rows; closed orders add nothing to it.
        e.caixa += total;
        for (const auto& [p, q] : ls)
            e.vendido[p] += Decimal(q);
    }

    void titulo(Estacao& e, QRandomGenerator& r, int n)
    {
        // Supplier, type, location, operation and plan all name rows that semeia() created.
        finance::pagar::NovoTitulo t;
        t.idFornecedor = 1 + static_cast<int>(r.bounded(20));
        t.tipo = 1;
        t.localizacao = 1;
        t.operacao = 1;
        t.plano = QStringLiteral("00001");
        t.emissao = QDate::currentDate();
        t.digitacao = t.emissao;
        const Decimal valor = Decimal(10 + static_cast<int>(r.bounded(990)));
        // Station and running number make the document distinct across the shop: the third payable
        // of station 7 is E7-3. The amount, from 10 to 999, is passed with a count of 2 and a
        // first date 30 days ahead.
        const auto parcelas = finance::pagar::parcelasNovoTitulo(QStringLiteral("E%1-%2").arg(e.id).arg(n), valor, 2,
                                                                  t.emissao.addDays(30));
        comeca(e);
        QElapsedTimer c;
        c.start();
        // adiciona() reports failure by throwing, where fecha() returns a result. Both paths
        // therefore store the time and end the count themselves, the failed one before anything
        // else.
        try {
            finance::pagar::adiciona(*e.conn, t, parcelas);
            e.salvar[Pagar].push_back(ms(c));
            termina(e, Pagar);
            // The instalments are added up rather than taking valor, so the expected sum is made
            // of the very rows handed over to be saved.
            for (const auto& p : parcelas)
                e.pagar += p.valor;
            e.titulosPagar += int(parcelas.size());
        } catch (const std::exception& ex) {
            e.salvar[Pagar].push_back(ms(c));
            termina(e, Pagar);
            ++e.recusados;
            e.erros << QStringLiteral("pagar: ") + shell::mensagemErro(ex);
        }
    }

    void estacao(Estacao& e, std::chrono::steady_clock::time_point fim)
    {
        // Each station has its own repeatable sequence, and another one per mix: station 3 starts
        // from 23757 for the whole catalogue and 23758 for the popular mix. How far it gets still
        // depends on timing.
        QRandomGenerator r(static_cast<quint32>(e.id * 7919 + (m_populares ? 1 : 0)));
        int n = 0;
        while (std::chrono::steady_clock::now() < fim) {
            // Of ten cycles on average four close an order, four make a PDV sale and two save a
            // payable.
            const int tipo = static_cast<int>(r.bounded(10));
            // Drawn even when the turn is a payable, which has no lines, because the bare
            // transaction needs rows to lock in every cycle.
            const auto ls = linhas(r);
            try {
                if (tipo < 4)
                    pedido(e, r, ls);
                else if (tipo < 8)
                    venda(e, ls);
                else
                    titulo(e, r, ++n);
            } catch (const std::exception& ex) {
                // An exception leaving the thread would end the whole program. Here it becomes one
                // refusal and the station goes on, so a single failure shows in the report with
                // the rest of the figures.
                ++e.recusados;
                e.erros << QString::fromUtf8(ex.what());
            }
            // Run after the save, on the same connection and products, so both meet the same load
            // and contention.
            nua(e, ls);
            // With the default 250 this is 125 plus 0 to 249, so 125 to 374 ms. The random part
            // keeps the stations from falling into step; max() is there because bounded() needs a
            // positive limit when --pausa is 0.
            const int pausa = m_opcoes.pausaMs / 2 + static_cast<int>(r.bounded(std::max(1, m_opcoes.pausaMs)));
            std::this_thread::sleep_for(std::chrono::milliseconds(pausa));
        }
    }

    // Without a counter, as in the timed runs, this costs one test of a pointer. Each kind of save
    // calls it and termina() in pairs around the timed call.
    void comeca(Estacao& e)
    {
        if (m_contador)
            m_contador->antes(e);
    }
    void termina(Estacao& e, Tipo tipo)
    {
        if (m_contador)
            m_contador->depois(e, tipo);
    }

    QString m_banco;
    Opcoes m_opcoes;
    bool m_populares;
    std::vector<std::unique_ptr<Estacao>> m_estacoes;
    // Not owned; set during serie() and null otherwise.
    Contador* m_contador = nullptr;
};

// What the server counted for each save of the series (pg_stat_statements, reset before each save by the superuser,
// who may reset and read every session's counts): its statements and their planning and execution time; the round
// trips are the station's connection's own count.
class ContadorServidor : public Contador {
public:
    // A session of its own, so its queries do not enter the station's round trips; the select in
    // depois() also leaves out every statement naming pg_stat_statements, its own included.
    explicit ContadorServidor(const QString& banco) : m_conn(shell::testing::conexaoSuperusuario(banco)), m_banco(banco) {}

    void antes(Estacao& e) override
    {
        // First let the server book the last statement of the work before this save, then reset.
        // The other way round, that statement would land in this save's figures.
        fecha(e);
        (void)m_conn->exec(QStringLiteral("select pg_stat_statements_reset()"), {}, platform::db::Repeat::Never);
        // The connection's running total at the start; depois() subtracts it to get this save's
        // round trips.
        m_idas = e.conn->statementCount();
    }

    void depois(Estacao& e, Tipo tipo) override
    {
        // (each save ends outside a transaction: all it sent is counted by now)
        const auto r = m_conn->exec(QStringLiteral("select s.query, s.calls, s.total_plan_time + s.total_exec_time, s.total_plan_time"
                                                   " from pg_stat_statements s join pg_database d on d.oid = s.dbid"
                                                   " where d.datname = :b and s.query not like '%pg_stat_statements%'"),
                                    {{QStringLiteral("b"), m_banco}}, platform::db::Repeat::Never);
        Total& t = m_totais[tipo];
        ++t.saves;
        t.idas += static_cast<double>(e.conn->statementCount() - m_idas);
        // One text may come back in several rows, so they are added up under it. tempo already
        // contains the planning time: plano is a part of it, not an extra.
        for (int i = 0; i < r.rows(); ++i) {
            const double calls = r.text(i, 1).toDouble();
            const double tempo = r.text(i, 2).toDouble();
            const double plano = r.text(i, 3).toDouble();
            t.comandos += calls;
            t.ms += tempo;
            t.plano += plano;
            auto& q = t.porTexto[r.text(i, 0)];
            q.calls += calls;
            q.ms += tempo;
            q.plano += plano;
        }
    }

    void imprime(bool comandos) const
    {
        std::printf("one station alone, per save, counted at the server (pg_stat_statements):\n");
        std::printf("  %-40s %8s %11s %11s %10s %10s\n", "", "saves", "statements", "round trips", "server ms", "planning");
        for (int k = 0; k < kTipos; ++k) {
            const Total& t = m_totais[k];
            // A kind that was never saved has no averages; dividing by its zero saves would print
            // nonsense.
            if (!t.saves)
                continue;
            std::printf("  %-40s %8d %11.1f %11.1f %10.3f %10.3f\n", kNomesTipos[k], t.saves, t.comandos / t.saves,
                        t.idas / t.saves, t.ms / t.saves, t.plano / t.saves);
        }
        if (comandos)
            for (int k = 0; k < kTipos; ++k) {
                const Total& t = m_totais[k];
                // Payables appear in the table above but get no list of statements.
                if (!t.saves || k == Pagar)
                    continue;
                std::printf("  %s, each statement per save (calls, server ms, of which planning):\n", kNomesTipos[k]);
                std::vector<std::pair<QString, PorTexto>> v(t.porTexto.begin(), t.porTexto.end());
                // Costliest first by total server time. As every entry is divided by the same
                // number of saves, the order per save is the same.
                std::sort(v.begin(), v.end(), [](const auto& a, const auto& b) { return a.second.ms > b.second.ms; });
                // simplified() folds a query's line breaks and indents into single spaces, so each
                // statement takes one line, cut at 140 characters.
                for (const auto& [texto, q] : v)
                    std::printf("    %6.2f %8.3f %8.3f  %s\n", q.calls / t.saves, q.ms / t.saves, q.plano / t.saves,
                                qPrintable(texto.simplified().left(140)));
            }
        std::printf("\n");
    }

private:
    // A statement run in an open transaction is counted when the session's next one starts: a bare one
    // (not the program's, not in its round trips) counts it in the right save.
    static void fecha(Estacao& e) { PQclear(PQexec(e.conn->native(), "select 1")); }

    struct PorTexto {
        double calls = 0, ms = 0, plano = 0;
    };
    // Sums over all saves of a kind; imprime() divides them by saves. They are doubles so that
    // this gives fractions such as 12.5 statements per save.
    struct Total {
        int saves = 0;
        double comandos = 0, idas = 0, ms = 0, plano = 0;
        std::map<QString, PorTexto> porTexto;
    };
    std::unique_ptr<Connection> m_conn;
    QString m_banco;
    quint64 m_idas = 0;
    Total m_totais[kTipos];
};

// The series counted at the server, on a shop of its own.
void contaNoServidor(const Opcoes& o)
{
    const QString banco = shell::testing::bancoComEstrutura(QStringLiteral("bench_estacoes_contagem"));
    {
        // The set-up session lives in this block alone and is closed before the counting begins.
        auto conn = shell::testing::conexaoSuperusuario(banco);
        // One station is enough: serie() works as station 1.
        semeia(*conn, banco, 1);
        // Creates the view and the reset function in this database; the module itself is loaded
        // when the server starts, through the settings in main().
        conn->execSql(QStringLiteral("create extension if not exists pg_stat_statements"));
        // Counted here only: the stations' runs are not slowed by it.
        conn->execSql(QStringLiteral("alter database %1 set pg_stat_statements.track = 'top'").arg(conn->quoteIdentifier(banco)));
    }
    ContadorServidor contador(banco);
    // Lines come from the whole catalogue here, whatever mixes were asked for.
    Estacoes run(banco, o, false);
    run.serie(o.contagem, contador);
    run.encerra();
    contador.imprime(o.comandos);
    kiv::testing::PgTestServer::instance().dropDatabase(banco);
}

Decimal decimal(Connection& c, const QString& sql)
{
    // sum() over no rows is null, which counts as zero: a short run without a single payable then
    // compares 0 with 0.
    const QVariant v = c.selectValue(sql);
    return v.isNull() ? Decimal() : Decimal::parse(v.toString(), QLatin1Char('.'));
}

// One mix: a fresh shop, the stations' run, the figures and the reconciliation. False when a goal or a check failed.
bool mistura(const Opcoes& o, bool populares)
{
    const QString banco = shell::testing::bancoComEstrutura(QStringLiteral("bench_estacoes"));
    auto conn = shell::testing::conexaoSuperusuario(banco);
    semeia(*conn, banco, o.estacoes);
    // The server's count runs on from the set-up, so it is taken now and subtracted from the one
    // after the run.
    const qint64 deadlocksAntes =
        conn->selectValue(QStringLiteral("select deadlocks from pg_stat_database where datname = current_database()")).toLongLong();
    g_repeticoes = 0;
    Estacoes run(banco, o, populares);
    QElapsedTimer relogio;
    relogio.start();
    run.roda();
    // Measured, not taken from the option: opening the sessions and finishing the last cycle make
    // the run longer than o.segundos, and the saves per second are divided by this.
    const double segundos = static_cast<double>(relogio.nsecsElapsed()) / 1e9;

    std::vector<double> salvar[kTipos], todos, nua;
    std::map<int, Decimal> vendido;
    Decimal caixa, receber, pagar;
    int titulosReceber = 0, titulosPagar = 0, recusados = 0;
    QList<int> pedidos;
    QStringList erros;
    for (const auto& e : run.estacoes()) {
        for (int k = 0; k < kTipos; ++k) {
            salvar[k].insert(salvar[k].end(), e->salvar[k].begin(), e->salvar[k].end());
            todos.insert(todos.end(), e->salvar[k].begin(), e->salvar[k].end());
        }
        nua.insert(nua.end(), e->nua.begin(), e->nua.end());
        // Stations sell the same products, so quantities are added per product across them.
        for (const auto& [p, q] : e->vendido)
            vendido[p] += q;
        caixa += e->caixa;
        receber += e->receber;
        pagar += e->pagar;
        titulosReceber += e->titulosReceber;
        titulosPagar += e->titulosPagar;
        recusados += e->recusados;
        pedidos += e->pedidos;
        erros += e->erros;
    }
    // The stations' sessions end, so the server's counts are in.
    run.encerra();
    const qint64 deadlocks =
        conn->selectValue(QStringLiteral("select deadlocks from pg_stat_database where datname = current_database()")).toLongLong()
        - deadlocksAntes;

    std::printf("%s: %d stations for %.0f s, %d products (%d popular)\n",
                populares ? "nine lines in ten from the popular products" : "every line from the whole catalogue",
                o.estacoes, segundos, kProdutos, kPopulares);
    std::printf("  saves %zu (%.1f/s), refused %d, run again after a conflict %d, deadlocks %lld\n", todos.size(),
                static_cast<double>(todos.size()) / segundos, recusados, g_repeticoes.load(), deadlocks);
    std::printf("  %-40s %8s %8s %8s %8s\n", "", "saves", "p50 ms", "p95 ms", "p99 ms");
    bool p95 = true;
    for (int k = 0; k < kTipos; ++k) {
        // Judged kind by kind, and one kind over 50 ms is enough to fail the mix; the pooled
        // figures below are for reading only.
        const bool ok = percentil(salvar[k], 0.95) <= 50;
        p95 = p95 && ok;
        std::printf("  %-40s %8zu %8.2f %8.2f %8.2f   (goal p95 <= 50 ms: %s)\n", kNomesTipos[k], salvar[k].size(),
                    percentil(salvar[k], 0.5), percentil(salvar[k], 0.95), percentil(salvar[k], 0.99), ok ? "met" : "NOT MET");
    }
    std::printf("  %-40s %8zu %8.2f %8.2f %8.2f\n", "  every save", todos.size(), percentil(todos, 0.5),
                percentil(todos, 0.95), percentil(todos, 0.99));
    std::printf("  %-40s %8zu %8.2f %8.2f %8.2f\n", "  bare: the rows locked, one row, commit", nua.size(), percentil(nua, 0.5),
                percentil(nua, 0.95), percentil(nua, 0.99));
    // Percentile over percentile, not save by save: a p95 of 12 ms against a bare 4 ms prints
    // 3.00.
    std::printf("  %-40s %8s %8.2f %8.2f %8.2f\n", "  ratio every save / bare", "", percentil(todos, 0.5) / percentil(nua, 0.5),
                percentil(todos, 0.95) / percentil(nua, 0.95), percentil(todos, 0.99) / percentil(nua, 0.99));
    // The first five different messages are enough to see the causes; under load the same one can
    // come hundreds of times.
    QStringList vistos;
    for (const QString& e : erros)
        if (!vistos.contains(e) && vistos.size() < 5)
            vistos << e;
    for (const QString& e : vistos)
        std::printf("  refused: %s\n", qPrintable(e));

    // Reconciliation.
    QStringList falhas;
    int linhasErradas = 0;
    // The left join keeps products without any movement, with a ledger sum of 0, so stock that
    // changed without a ledger row is found too. The seed gives each product one brand, hence one
    // row per product.
    const auto estoques = conn->exec(QStringLiteral("select e.codigo, e.estoque, coalesce(sum(m.qtde), 0) from estoque e"
                                                    " left join estoque_movimentacao m on m.id_produto = e.codigo"
                                                    "  and m.codigo_marca = e.codigo_marca"
                                                    " group by e.codigo, e.estoque order by e.codigo"),
                                     {}, platform::db::Repeat::IfSafe);
    for (int i = 0; i < estoques.rows(); ++i) {
        const int p = estoques.text(i, 0).toInt();
        // Stock and ledger are each compared with what the stations sold. After 7 units sold the
        // stock must read 999993, so 7 left, and the movements must sum to 7.
        const Decimal saiu = kEstoqueInicial - Decimal::parse(estoques.text(i, 1), QLatin1Char('.'));
        const Decimal razao = Decimal::parse(estoques.text(i, 2), QLatin1Char('.'));
        // A product no station sold must be untouched, so its expected figure is zero.
        const Decimal esperado = vendido.count(p) ? vendido.at(p) : Decimal();
        if (saiu != esperado || razao != esperado)
            ++linhasErradas;
    }
    if (linhasErradas)
        falhas << QStringLiteral("%1 stock rows differ from the sales saved").arg(linhasErradas);
    // Limited to VENDA rows, since the register may hold others, such as those of its opening.
    const Decimal caixaBanco = decimal(*conn, QStringLiteral("select sum(total) from caixa where tipo_registro = 'VENDA'"));
    if (caixaBanco != caixa)
        falhas << QStringLiteral("cash %1 against %2 saved").arg(caixaBanco.toString(), caixa.toString());
    const Decimal receberBanco = decimal(*conn, QStringLiteral("select sum(valor) from contas_receber"));
    const int nReceber = conn->selectValue(QStringLiteral("select count(*) from contas_receber")).toInt();
    // Sum and number are both compared: a missing title could hide behind another of a wrong
    // amount if only the sums were checked.
    if (receberBanco != receber || nReceber != titulosReceber)
        falhas << QStringLiteral("receivables %1 in %2 titles against %3 in %4 saved")
                      .arg(receberBanco.toString())
                      .arg(nReceber)
                      .arg(receber.toString())
                      .arg(titulosReceber);
    const Decimal pagarBanco = decimal(*conn, QStringLiteral("select sum(valor) from contas_pagar"));
    const int nPagar = conn->selectValue(QStringLiteral("select count(*) from contas_pagar")).toInt();
    if (pagarBanco != pagar || nPagar != titulosPagar)
        falhas << QStringLiteral("payables %1 in %2 titles against %3 in %4 saved")
                      .arg(pagarBanco.toString())
                      .arg(nPagar)
                      .arg(pagar.toString())
                      .arg(titulosPagar);
    // A number handed out twice makes the set smaller than the list. Comparing the list with the
    // attended orders also shows an order that was saved without its station knowing, or reported
    // as saved and missing.
    const QSet<int> unicos(pedidos.begin(), pedidos.end());
    const int atendidos = conn->selectValue(QStringLiteral("select count(*) from pedidos where trim(situacao) = 'ATENDIDO'")).toInt();
    if (unicos.size() != pedidos.size() || atendidos != pedidos.size())
        falhas << QStringLiteral("%1 order numbers saved, %2 distinct, %3 attended orders")
                      .arg(pedidos.size())
                      .arg(unicos.size())
                      .arg(atendidos);
    // Looks for repeats in the database itself, because the stations keep sums and counts of their
    // titles but not the numbers.
    if (conn->selectValue(QStringLiteral("select count(*) from (select titulo from contas_receber group by titulo having count(*) > 1) x"))
            .toInt()
        > 0)
        falhas << QStringLiteral("a receivable title number repeats");
    std::printf("  reconciled: %s\n\n", falhas.isEmpty() ? "stock, ledger, cash, titles exact; no number repeats"
                                                         : qPrintable(falhas.join(QStringLiteral("; "))));
    // PostgreSQL refuses to drop a database that has sessions on it unless forced, so this one is
    // closed first.
    conn.reset();
    kiv::testing::PgTestServer::instance().dropDatabase(banco);
    // Repeats and deadlocks are reported but do not fail the mix by themselves; a refusal, a slow
    // kind or a difference in the reconciliation does.
    return falhas.isEmpty() && recusados == 0 && p95;
}

} // namespace

int main(int argc, char** argv)
{
    platform::db::readLocalZoneOnce();
    QCoreApplication app(argc, argv);
    Opcoes o;
    // Arguments are read as pairs of name and value. An unknown name is skipped with its value,
    // and a last name without a value is ignored.
    for (int i = 1; i + 1 < argc; i += 2) {
        // atoi() gives 0 for text that is not a number, so the lower limits here and below also
        // settle such input: --segundos abc runs for one second.
        if (!std::strcmp(argv[i], "--segundos"))
            o.segundos = std::max(1, std::atoi(argv[i + 1]));
        else if (!std::strcmp(argv[i], "--estacoes"))
            o.estacoes = std::max(1, std::atoi(argv[i + 1]));
        else if (!std::strcmp(argv[i], "--pausa"))
            o.pausaMs = std::max(0, std::atoi(argv[i + 1]));
        else if (!std::strcmp(argv[i], "--mistura"))
            o.mistura = QString::fromLatin1(argv[i + 1]);
        else if (!std::strcmp(argv[i], "--contagem"))
            o.contagem = std::max(0, std::atoi(argv[i + 1]));
        else if (!std::strcmp(argv[i], "--comandos"))
            o.comandos = std::atoi(argv[i + 1]) != 0;
    }
    // A session for each station, the shop's own and a few for the series and the test cluster's housekeeping.
    kiv::testing::PgTestServer::setServerSettings(
        {QStringLiteral("max_connections=%1").arg(o.estacoes + 20), QStringLiteral("shared_preload_libraries=pg_stat_statements"),
         QStringLiteral("pg_stat_statements.track=none"), QStringLiteral("pg_stat_statements.track_planning=on")});
    // Set before any station exists, so that repeats are counted from the first save on.
    shell::detalhe::defineEsperaRepeticao(&contaRepeticao);
    bool ok = true;
    // The series is for information and does not touch the exit code; --contagem 0 leaves it out.
    if (o.contagem > 0)
        contaNoServidor(o);
    // Each mix is excluded by the other's name, so ambas, or any other word, runs both. mistura()
    // stands left of && so that the second mix still runs after the first has failed.
    if (o.mistura != QLatin1String("populares"))
        ok = mistura(o, false) && ok;
    if (o.mistura != QLatin1String("catalogo"))
        ok = mistura(o, true) && ok;
    return ok ? 0 : 1;
}
