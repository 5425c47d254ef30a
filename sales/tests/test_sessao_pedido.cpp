// A counter order session against a real PostgreSQL with the shipped structure: saving, closing,
// stock postings, titles, failures, two workstations, delete and recover.
#include "platform/db/Connection.h"
#include "platform/testing/PgFaultProxy.h"
#include "platform/testing/PgTestServer.h"
#include "sales/CreditoCliente.h"
#include "sales/FichaAtendimento.h"
#include "sales/ImpressaoPedido.h"
#include "sales/NotaPedido.h"
#include "platform/report/ReportExport.h"
#include "sales/PedidoExclusao.h"
#include "invoicing/NotaDoPedido.h"
#include "invoicing/transmissao/RegistroEnvios.h"
#include "sales/SessaoPedido.h"
#include "sales/caixa/GravadorCaixa.h"
#include "shell/Valores.h"
#include "shell/testing/BancoTeste.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <QMap>
#include <functional>
#include <stdexcept>

using namespace kiv::sales;
using kiv::platform::Decimal;
using kiv::platform::db::Connection;
using kiv::shell::testing::BancoTeste;

// GoogleTest finds PrintTo through the namespace of the argument's type, so it has to be declared
// in the one QString lives in; these macros open it also when Qt was built inside a namespace of
// its own. Failed comparisons then show the text in quotes.
QT_BEGIN_NAMESPACE
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }
QT_END_NAMESPACE

namespace {

// Takes the figure as text, so cents such as 26.66 are compared exactly.
Decimal d(const char* s) { return Decimal::parse(QString::fromLatin1(s)); }

// Titles that fail on the n-th instalment, as a bank or a full disk would.
class TitulosQueFalham final : public GeradorTitulos {
public:
    // falha counts from 1. Being a number of calls and not of a title, it covers the whole life of
    // the object: a second closing with the same generator goes on counting.
    explicit TitulosQueFalham(int falha) : m_falha(falha) {}
    int geraTituloReceber(Connection& conn, const TituloReceber& t) override
    {
        // The count goes up before the comparison, so with 3 the third call throws. The first two
        // titles have by then really been written, which gives the rollback something to undo.
        if (++m_chamadas == m_falha)
            throw std::runtime_error("falha no título");
        return GeradorTitulosBanco().geraTituloReceber(conn, t);
    }

private:
    int m_falha;
    int m_chamadas = 0;
};

// The invoicing area as the NF-e dialog sees it: the build returns the order's latest goods
// invoice, the transmission records the outcome the test sets.
class FaturamentoFalso final : public FaturamentoPedidos {
public:
    // Only a reference is kept, so the connection must outlive this object.
    explicit FaturamentoFalso(Connection& c) : m_conn(c) {}
    // The invoice row is invoicing's, written by its routine.
    void gravaNota(Connection& c, NotaSaidaPedido& nota) override { kiv::invoicing::gravaNotaDoPedido(c, nota); }
    int geraNfSaidaPedido(const QStringList& pedidos, const QString& tipo, const QString& origem,
                          const QString& quarto) override
    {
        // The call is noted before the failure switch is looked at, so a build that fails still
        // appears in chamadas.
        chamadas << QStringLiteral("gera %1 %2 %3 [%4]").arg(pedidos.join(QLatin1Char(',')), tipo, origem, quarto);
        if (falhaGeracao)
            return 0;
        // Stands in for the build by looking up the latest invoice of model 55 for the first order
        // in the list. It creates nothing, so the invoice row must have been written already, and
        // the list may not be empty.
        return m_conn.selectValue(QStringLiteral("select max(id_nf_saida) from nf_saida where modelo = '55' and num_pedido = ")
                                  + pedidos.first())
            .toInt();
    }
    int carregaNfeNfSaida(int id) override
    {
        // The id is remembered for transmiteNfe(), which gets no argument of its own. The fixed
        // number returned, 4321, is the one the test later expects in the transmission row.
        carregada = id;
        chamadas << QStringLiteral("carrega %1").arg(id);
        return 4321;
    }
    // The transmission row is invoicing's, written by its record of transmissions.
    void registraEnvio(int idNfSaida, int nnf) override
    {
        kiv::invoicing::transmissao::RegistroEnvios(m_conn).insereNumeroSeNovo(idNfSaida, nnf);
    }
    void transmiteNfe() override
    {
        // Writes the status chosen by the test instead of calling a tax service. It updates the
        // rows of the invoice loaded last, so carregaNfeNfSaida() and registraEnvio() must have
        // run before it; with no such row the update changes nothing.
        chamadas << QStringLiteral("transmite");
        m_conn.execSql(QStringLiteral("update nf_saida_envios set status = '%1' where id_nf_saida = %2")
                           .arg(status)
                           .arg(carregada));
    }
    QList<int> titulosAbertos() override { return titulos; }
    std::optional<QString> recusaApagarTentativa(int) override { return std::nullopt; }

    // Starts as a rejected transmission, so a test that wants an authorised invoice has to ask for
    // it.
    QString status = QStringLiteral("ERRO");
    bool falhaGeracao = false;
    QList<int> titulos;
    QStringList chamadas;

private:
    Connection& m_conn;
    int carregada = 0;
};

// Boletos whose titles the bank accepts, rejects with its text, or leaves unanswered.
class BoletosFalsos final : public EmissorBoletos {
public:
    void geraBoleto(int id, bool semRegistro) override
    {
        EXPECT_FALSE(semRegistro);   // registered online where the bank does it
        // The id is stored before the refusal is thrown, since imprime() is not told which title
        // it prints. A refused title stays out of impressos as long as the caller does not print
        // after the exception.
        m_atual = id;
        if (recusas.contains(id))
            throw std::runtime_error(recusas.value(id).toStdString());
    }
    void imprime(bool previa) override
    {
        EXPECT_TRUE(previa);
        // Notes the title of the latest geraBoleto(), so the list shows both which boletos were
        // printed and in what order.
        impressos << m_atual;
    }
    QMap<int, QString> recusas;
    QList<int> impressos;

private:
    int m_atual = 0;
};

// Gives every test its own database with one small shop in it and a session ready for a new order.
// Sessions edit on principal() and also get segunda(), a separate connection. Tests that need
// another workstation open one with outraEstacao() and build a further session on it with
// criaSessao(). The release request is answered by liberaSupervisor, and its reasons are collected
// in pedidosLiberacao.
class SessaoPedidoTest : public ::testing::Test {
public:
    void SetUp() override
    {
        b = std::make_unique<BancoTeste>(QStringLiteral("vendas"));
        // Many expected figures hang on these rows. The sequence stands at 11, so the first new
        // order is 12. The prices 60 and 40 make an order of 100. Condition 4 has four instalments
        // with 20 % in the first, condition 1 none; modality 2 makes titles, modality 6 does not.
        // The seller may give 5 %, the credit limit is 1000, and stock is 10 and 5. Changing one
        // of them shifts results in several tests.
        b->sql("insert into empresa (razaosocial, uf, vende_sem_estoque, tipo_desconto_produto, tipo_titulo_default,"
               " condicao_pagamento_default, modalidade_pagamento_default, ordem_preferencial_impressao)"
               " values ('LOJA', 'SP', 'NAO', '=', 1, 4, 2, 'INCLUSAO');"
               "insert into usuarios (idusuario, nome, atudemcaixa) values (1, 'ANA', 'BALCAO');"
               "insert into marca (codigo, marca) values (1, 'ACME');"
               "insert into nivel_grupo1 (codigo_grupo1, grupo1, venda_sem_estoque) values (1, 'GERAL', 'SIM');"
               "insert into produtos (id_produto, codigo_produto, descricao, codigo_grupo1) values"
               " (10, 'P10', 'PARAFUSO', 1), (11, 'P11', 'PORCA', 1);"
               "insert into estoque (codigo, codigo_marca, estoque, estoque_oferta, preco_varejo, preco_atacado,"
               " preco_custo, qtde_desconto, desconto_varejo, desconto_atacado) values"
               " (10, 1, 10, 0, 60, 55, 30, 0, 0, 0), (11, 1, 5, 0, 40, 35, 20, 0, 0, 0);"
               "insert into comissao_prod (id_comissao_prod, descricao, desconto) values (1, 'PADRAO', 5);"
               "insert into vendedores (codigo, nome, ativo, tabela_comissao, perm_desc_itens) values"
               " (3, 'JOAO', 'SIM', 1, 'SIM');"
               "insert into clientes (id_cliente, nome, ativo, preco_padrao, uf, vendedor) values"
               " (5, 'MARIA', 'SIM', 'VAREJO', 'SP', 3);"
               "insert into clientes_valor_credito (id_cliente, limite, localizacao, id_operacao_cobranca,"
               " prazo_inatividade, num_max_dias) values (5, 1000, 1, 1, 0, 0);"
               "insert into localizatitulo (codigo, descricao, dias) values (1, 'CARTEIRA', 0);"
               "insert into tipostitulo (codigo, descricao, soma_credito) values (1, 'DUPLICATA', 'SIM');"
               "insert into condicaopag (codigo, descricao, parcelas, percprimparc, diasprimparc, diasdemaisparc,"
               " cobranca, ativo) values (4, '4X', 4, 20, 30, 30, 'SIM', 'SIM'), (1, 'A VISTA', 0, 100, 0, 0, 'NAO', 'SIM');"
               "insert into modalidadepag (codigo, descricao, titulos, permite_desc, ativo) values"
               " (2, 'BOLETO', 'SIM', 'SIM', 'SIM'), (6, 'DINHEIRO', 'NAO', 'SIM', 'SIM');"
               "select setval('pedidos_num_pedido_seq', 11);");
        // The session is made after the rows, so it finds company, user and seller already in
        // place.
        sessao = criaSessao(principal());
    }

    Connection& principal() { return b->dm->dmgeral->UniConnection1; }
    Connection& segunda() { return b->dm->DMSeparado->ConSeparado; }

    // Tests pass their own edit connection to play another workstation, or their own title
    // generator to make it fail. Left empty, the generator is the session's own, the one that
    // writes real rows in contas_receber.
    std::unique_ptr<SessaoPedido> criaSessao(Connection& edicao, std::shared_ptr<GeradorTitulos> titulos = {})
    {
        ServicosPedido s;
        // No IPI or ST for any product, so the totals in these tests are plain prices, discounts
        // and freight.
        s.impostos = [](const QString&, int, int, const Decimal&) { return kiv::shell::ValoresIpiSt {}; };
        // The callback holds a pointer to the fixture, so a session may not outlive the test. It
        // notes the reason and gives the answer set in liberaSupervisor, which is a refusal unless
        // a test changes it.
        s.liberacao = [this](const QString&, const QString& motivo) {
            pedidosLiberacao << motivo;
            return liberaSupervisor;
        };
        s.titulos = std::move(titulos);
        return std::make_unique<SessaoPedido>(edicao, segunda(), UsuarioPedido {1, QStringLiteral("ANA"),
                                                                               QStringLiteral("BALCAO")},
                                              std::move(s));
    }

    // A connection of its own to the same database, so it sees committed rows only and meets the
    // session's row locks as another user's program would.
    std::unique_ptr<Connection> outraEstacao() { return kiv::shell::testing::conexaoTeste(b->db); }

    // New sale for MARIA: one PARAFUSO at 60 and one PORCA at 40, 4 instalments.
    void pedidoDeCem(SessaoPedido& s)
    {
        // The session's calls return a refusal or nothing, so ASSERT_FALSE means "accepted".
        // Inside this helper a failed ASSERT leaves the helper, not the test that called it.
        ASSERT_FALSE(s.novo());
        ASSERT_FALSE(s.defineCliente(5));
        ASSERT_FALSE(s.adicionaItem(10, 1, 1));
        ASSERT_FALSE(s.adicionaItem(11, 1, 1));
        // The condition and the modality are written straight into the header, past the session's
        // own methods, so calcula() is needed afterwards to bring the totals in line with them.
        s.cabecalho().codigo_cond_pag = 4;
        s.cabecalho().codigo_modalidade = 2;
        s.calcula();
    }

    QString v(const char* sql) { return b->value(sql); }

    // Declared ahead of sessao on purpose to keep: members are destroyed in reverse order, so the
    // session goes first, while the connections it refers to still exist.
    std::unique_ptr<BancoTeste> b;
    // The cash register's own writer of its rows, as the program hands it down.
    kiv::sales::caixa::GravadorCaixa caixaLinhas;
    std::unique_ptr<SessaoPedido> sessao;
    QStringList pedidosLiberacao;
    bool liberaSupervisor = false;
};

TEST_F(SessaoPedidoTest, VendaFechadaGravaEstoqueTitulosEData)
{
    pedidoDeCem(*sessao);
    EXPECT_EQ(sessao->cabecalho().num_pedido, 12);
    EXPECT_EQ(sessao->cabecalho().total_liquido, d("100.00"));
    // The order of calls used throughout: verificaGravacao() answers whether the order may be
    // saved, and fecha() then saves and posts it. A successful closing also ends the editing, as
    // the next lines check.
    ASSERT_FALSE(sessao->verificaGravacao());
    ASSERT_FALSE(sessao->fecha());
    EXPECT_FALSE(sessao->editando());

    // The column pads its text with blanks to 12 characters, the length of "NAO ATENDIDO". Here
    // the padding is written out; the other tests use trim().
    EXPECT_EQ(v("select situacao from pedidos where num_pedido = 12"), QStringLiteral("ATENDIDO    "));
    EXPECT_EQ(v("select origem from pedidos where num_pedido = 12"), QStringLiteral("BALCÃO"));
    EXPECT_EQ(v("select string_agg(item_pedido || ':' || id_produto || ':' || total, ',' order by item_pedido)"
                " from itens_pedido where num_pedido = 12"),
              QStringLiteral("1:10:60.00,2:11:40.00"));
    // One unit of each product was sold: 10 - 1 and 5 - 1.
    EXPECT_EQ(v("select estoque from estoque where codigo = 10"), QStringLiteral("9.0000"));
    EXPECT_EQ(v("select estoque from estoque where codigo = 11"), QStringLiteral("4.0000"));
    // The ledger holds one row per item with the code for a sale, and ties back to the order
    // through document type PE and its number.
    EXPECT_EQ(v("select string_agg(codigo_movimento_estoque || ':' || tipo_dcto || ':' || num_documento || ':' || qtde,"
                " ',' order by id_produto) from estoque_movimentacao"),
              QStringLiteral("5102:PE:12:1.0000,5102:PE:12:1.0000"));
    // The four amounts add up to 100.00, the cent lost in splitting 80 by three being taken from
    // the second title. The due dates lie 30, 60, 90 and 120 days after the issue date, so the
    // check does not depend on the day it runs.
    EXPECT_EQ(v("select string_agg(titulo || '=' || valor || '@' || (data_vencimento - data_emissao), ','"
                " order by titulo) from contas_receber where num_pedido = 12 and status = 'NORMAL'"),
              QStringLiteral("000000012-001/004=20.00@30,000000012-002/004=26.66@60,"
                             "000000012-003/004=26.67@90,000000012-004/004=26.67@120"));
    EXPECT_EQ(v("select data_ult_pedido = current_date from clientes where id_cliente = 5"), QStringLiteral("t"));
}

// The round trips of an order's closing do not grow with its items or its instalments: the items, the titles and
// the stock go in set-based statements. A statement sent per item or per title fails here.
TEST_F(SessaoPedidoTest, IdasDoFechamentoNaoCrescemComOsItens)
{
    // EXPECT and not ASSERT is used inside, because a failed ASSERT returns without a value and
    // this function has to return the count.
    const auto idas = [&](int itens) -> qint64 {
        EXPECT_FALSE(sessao->novo());
        EXPECT_FALSE(sessao->defineCliente(5));
        // The two products take turns, so with four items each stock row is met twice and repeated
        // products are covered too.
        for (int i = 0; i < itens; ++i)
            EXPECT_FALSE(sessao->adicionaItem(i % 2 ? 11 : 10, 1, 1));
        sessao->cabecalho().codigo_cond_pag = 4;
        sessao->cabecalho().codigo_modalidade = 2;
        sessao->calcula();
        EXPECT_FALSE(sessao->verificaGravacao());
        // Both connections are counted, and the count starts after the check, so the difference
        // holds the statements of fecha() alone. A statement moved from one connection to the
        // other would not lower it.
        const quint64 antes = principal().statementCount() + segunda().statementCount();
        EXPECT_FALSE(sessao->fecha());
        return static_cast<qint64>(principal().statementCount() + segunda().statementCount() - antes);
    };
    (void)idas(2);  // the session's first save prepares its statements
    // The edit transaction asked after, its savepoint, the order with its items, the condition, the customer's
    // collection, the four titles, the stock (its rows locked in order, then changed with the ledger), the
    // customer's latest order, the mark, the savepoint let go, the COMMIT, and the order, its items and its
    // customer read back.
    constexpr qint64 kIdasFechamento = 15;
    // Twice as many items must give the same figure. A single statement sent per item would
    // already make the two runs differ by 2.
    for (const int n : {2, 4})
        EXPECT_EQ(idas(n), kIdasFechamento) << n << " items";
    // Three orders were closed with four titles each. Their items were 2 + 2 + 4, which gives the
    // eight movements of the next line.
    EXPECT_EQ(v("select count(*) from contas_receber"), QStringLiteral("12"));
    EXPECT_EQ(v("select count(*) from estoque_movimentacao"), QStringLiteral("8"));
}

TEST_F(SessaoPedidoTest, FreteRepartidoNasMovimentacoes)
{
    // A freight needs a delivery address: without this row verificaGravacao() would refuse the
    // order, as the case "frete sem endereço" shows.
    b->sql("insert into clientes_entrega (id_cliente_entrega, id_cliente, endereco) values (8, 5, 'RUA A');");
    pedidoDeCem(*sessao);
    sessao->defineCliente(5);
    // The 10 are shared out by the value of the lines, 60 and 40 out of 100, which is the 6.0000
    // and 4.0000 found in the movements. The unit prices in them stay 60 and 40, without the
    // freight.
    sessao->defineFrete(d("10"));
    sessao->cabecalho().tipo_venda = QStringLiteral("BRINDE");
    ASSERT_FALSE(sessao->verificaGravacao());
    ASSERT_FALSE(sessao->fecha());
    EXPECT_EQ(v("select string_agg(codigo_movimento_estoque || ':' || frete || ':' || preco, ',' order by id_produto)"
                " from estoque_movimentacao"),
              QStringLiteral("5910:6.0000:60.0000,5910:4.0000:40.0000"));
    // Not a "VENDA": no titles and no latest-order date.
    EXPECT_EQ(v("select count(*) from contas_receber"), QStringLiteral("0"));
    EXPECT_EQ(v("select data_ult_pedido from clientes where id_cliente = 5"), QString());
}

TEST_F(SessaoPedidoTest, OrcamentoNaoMovimentaNada)
{
    pedidoDeCem(*sessao);
    sessao->cabecalho().tipo_venda = QStringLiteral("ORÇAMENTO");
    ASSERT_FALSE(sessao->verificaGravacao());
    ASSERT_FALSE(sessao->fecha());
    // A quote is saved and its editing ends like that of a sale, but its status stays "NAO
    // ATENDIDO", and neither the stock nor the receivables get a row.
    EXPECT_EQ(v("select trim(situacao) from pedidos where num_pedido = 12"), QStringLiteral("NAO ATENDIDO"));
    EXPECT_EQ(v("select count(*) from estoque_movimentacao"), QStringLiteral("0"));
    EXPECT_EQ(v("select count(*) from contas_receber"), QStringLiteral("0"));
}

// A saved order opened again, an item taken out and another changed: the order holds only the items as they
// are now, and the stock moves by those alone, a transfer at each product's cost.
TEST_F(SessaoPedidoTest, PedidoAlteradoGravaSoOsItensDeAgora)
{
    // The order is first stored as a quote, so its two items are in the database while the stock
    // is still untouched. What the stock shows at the end therefore comes from the second closing
    // alone.
    pedidoDeCem(*sessao);
    sessao->cabecalho().tipo_venda = QStringLiteral("ORÇAMENTO");
    ASSERT_FALSE(sessao->verificaGravacao());
    ASSERT_FALSE(sessao->fecha());

    ASSERT_FALSE(sessao->modifica(12));
    ASSERT_EQ(sessao->itens().size(), 2);
    // Taking out the first line moves the other up, so index 0 on the next line is now product 11.
    sessao->removeItem(0);
    ASSERT_FALSE(sessao->alteraQuantidade(0, d("2")));
    sessao->cabecalho().tipo_venda = QStringLiteral("TRANSFERENCIA");
    sessao->calcula();
    ASSERT_FALSE(sessao->verificaGravacao());
    ASSERT_FALSE(sessao->fecha());

    // The row of product 10 must be gone. Had the closing only written the present items over the
    // old ones, it would still be here.
    EXPECT_EQ(v("select string_agg(id_produto || ':' || quantidade, ',' order by item_pedido) from itens_pedido"
                " where num_pedido = 12"),
              QStringLiteral("11:2.0000"));
    // Product 11 moves with the code of a transfer and at its cost of 20, not at its price of 40.
    EXPECT_EQ(v("select string_agg(id_produto || ':' || codigo_movimento_estoque || ':' || qtde || ':' || preco, ','"
                " order by id_produto) from estoque_movimentacao"),
              QStringLiteral("11:5901:2.0000:20.0000"));
    // Product 10 keeps its 10, since it was taken out before anything was posted; product 11 goes
    // from 5 to 3.
    EXPECT_EQ(v("select string_agg(estoque::text, ',' order by codigo) from estoque"), QStringLiteral("10.0000,3.0000"));
    ASSERT_EQ(sessao->itens().size(), 1);
    EXPECT_EQ(sessao->itens().first().id_produto, 11);
}

TEST_F(SessaoPedidoTest, RecusasDaGravacao)
{
    struct Caso {
        const char* nome;
        // Receives the test as well as the session, since some refusals come from the order typed
        // and others from the shop's rows in the database.
        std::function<void(SessaoPedidoTest&, SessaoPedido&)> prepara;
        const char* titulo;
        const char* mensagem;
    };
    // Each case spoils one thing in an order that would otherwise pass, so the message tells which
    // rule spoke. The two refusals over terms cross the pairs: condition 4 with four instalments
    // against modality 6, which makes no titles, and condition 1 with no instalments against
    // modality 2, which makes them.
    const Caso casos[] = {
        {"sem vendedor", [](auto&, SessaoPedido& s) { s.defineVendedor(0); }, "Erro", "Campo vendedor obrigatório"},
        {"sem cliente", [](auto&, SessaoPedido& s) { s.cabecalho().codigo_cliente = 0; }, "Erro",
         "O campo cliente é obrigatório"},
        {"sem itens", [](auto&, SessaoPedido& s) { s.removeItem(0), s.removeItem(0); }, "Erro",
         "Você precisa adicionar pelo menos 1 item ao pedido"},
        {"sem condição", [](SessaoPedidoTest& t, SessaoPedido& s) {
             t.b->sql("update empresa set exige_condicao = 'SIM'");
             s.cabecalho().codigo_cond_pag = 0;
         }, "Erro", "Você precisa selecionar a condição de pagamento"},
        {"sem modalidade", [](SessaoPedidoTest& t, SessaoPedido& s) {
             t.b->sql("update empresa set exige_modalidade_pgto = 'SIM'");
             s.cabecalho().codigo_modalidade = 0;
         }, "Erro", "Campo modalidade de pagamento obrigatório"},
        {"sem tipo", [](auto&, SessaoPedido& s) { s.cabecalho().tipo_venda.clear(); }, "Erro",
         "Você precisa selecionar o \"Tipo de Pedido\""},
        {"prazo com modalidade à vista", [](auto&, SessaoPedido& s) { s.cabecalho().codigo_modalidade = 6; }, "Alerta",
         "Essa venda exige uma modalidade a prazo"},
        {"à vista com modalidade a prazo", [](auto&, SessaoPedido& s) { s.cabecalho().codigo_cond_pag = 1; }, "Alerta",
         "Essa venda exige uma modalidade que que tenha um numero de parcelas maior que 1"},
        {"estoque curto", [](SessaoPedidoTest& t, auto&) { t.b->sql("update estoque set estoque = 0 where codigo = 11"); },
         "Alerta", "Produto P11 sem estoque suficiente para essa venda"},
        {"grupo sem estoque", [](SessaoPedidoTest& t, auto&) {
             // Here the company allows a sale without stock and the product's group does not, and
             // the group's refusal must win. In the case before it is the other way round, the
             // group allowing and the company not, and the sale is refused as well.
             t.b->sql("update estoque set estoque = 0 where codigo = 10;"
                      "update nivel_grupo1 set venda_sem_estoque = 'NAO'; update empresa set vende_sem_estoque = 'SIM'");
         }, "Alerta", "O Grupo do Produto P10 não permite venda sem estoque"},
        {"sem localização", [](SessaoPedidoTest& t, auto&) {
             t.b->sql("update clientes_valor_credito set localizacao = 0");
         }, "Alerta", "Este cliente precisa ter uma localização de título"},
        {"sem operação", [](SessaoPedidoTest& t, auto&) {
             t.b->sql("update clientes_valor_credito set id_operacao_cobranca = 0");
         }, "Alerta", "Este cliente precisa ter uma operação de cobrança padrão"},
        {"títulos vencidos", [](SessaoPedidoTest& t, auto&) {
             // Location 1 gives no days of grace, so a title five days past its date counts as
             // overdue.
             t.b->sql("update empresa set titulo_barra_venda = 'SIM';"
                      "insert into contas_receber (id_cliente, valor, data_vencimento, status, localizacao)"
                      " values (5, 10, current_date - 5, 'NORMAL', 1)");
         }, "Erro", "Cliente com títulos vencidos, venda não permitida"},
        {"limite de crédito", [](SessaoPedidoTest& t, auto&) {
             // A limit of 99 is one below the order's 100.
             t.b->sql("update empresa set limite_barra_venda = 'SIM'; update clientes_valor_credito set limite = 99");
         }, "Erro", "Valor do pedido ultrapassou limite de crédito"},
        {"frete obrigatório", [](SessaoPedidoTest& t, auto&) { t.b->sql("update empresa set indica_frete = 'SIM'"); },
         "Erro", "Você precisa selecionar o frete"},
        {"frete sem endereço", [](auto&, SessaoPedido& s) { s.defineFrete(d("10")); }, "Erro",
         "Você precisa escolher o endereço de entrega"},
        {"entrega antes do pedido", [](auto&, SessaoPedido& s) {
             s.cabecalho().data_entrega = s.cabecalho().data_pedido.addDays(-1);
         }, "Erro", "Data entrega menor que a data do pedido"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        // Puts back what the cases change in the database, so that none of them meets the rule
        // switched on by the one before. A new case that touches another column has to add it
        // here.
        b->sql("update empresa set exige_condicao = null, exige_modalidade_pgto = null, vende_sem_estoque = 'NAO',"
               " titulo_barra_venda = null, limite_barra_venda = null, indica_frete = null;"
               "update estoque set estoque = 10; update nivel_grupo1 set venda_sem_estoque = 'SIM';"
               "update clientes_valor_credito set localizacao = 1, id_operacao_cobranca = 1, limite = 1000;"
               "delete from contas_receber;");
        // A fresh session for each case, since the last one was left with a spoiled order. They
        // share one edit connection, which is why the loop ends with cancela().
        auto s = criaSessao(principal());
        pedidoDeCem(*s);
        c.prepara(*this, *s);
        const auto r = s->verificaGravacao();
        // Stops here when nothing was refused, because the lines below read through r.
        ASSERT_TRUE(r);
        EXPECT_EQ(r->titulo, QString::fromUtf8(c.titulo));
        EXPECT_EQ(r->mensagem, QString::fromUtf8(c.mensagem));
        // A refusal leaves the order open, so the clerk can put it right and save again.
        EXPECT_TRUE(s->editando());
        ASSERT_FALSE(s->cancela());
    }
    // The quote passes even with overdue titles and above the limit.
    b->sql("update empresa set titulo_barra_venda = 'SIM', limite_barra_venda = 'SIM';"
           "update clientes_valor_credito set limite = 1;"
           "insert into contas_receber (id_cliente, valor, data_vencimento, status, localizacao)"
           " values (5, 10, current_date - 5, 'NORMAL', 1)");
    auto s = criaSessao(principal());
    pedidoDeCem(*s);
    s->cabecalho().tipo_venda = QStringLiteral("ORÇAMENTO");
    const auto orcamento = s->verificaGravacao();
    // The text after << is built only when the expectation fails, which is when there is a refusal
    // to read; on a pass orcamento is empty and is not touched.
    EXPECT_FALSE(orcamento) << orcamento->mensagem.toStdString();
}

TEST_F(SessaoPedidoTest, FalhaNoFechamentoNaoDeixaNada)
{
    // Two titles are written and the third one throws, so the closing breaks off in the middle of
    // its postings.
    auto s = criaSessao(principal(), std::make_shared<TitulosQueFalham>(3));
    pedidoDeCem(*s);
    ASSERT_FALSE(s->verificaGravacao());
    const auto falha = s->fecha();
    ASSERT_TRUE(falha);
    // The cause is appended to the fixed text after a carriage return, so the clerk sees what the
    // database or the generator reported.
    EXPECT_EQ(falha->mensagem, QStringLiteral("Erro ao gravar o pedido, execute esta operação novamente \rfalha no título"));
    EXPECT_TRUE(s->editando());
    // The status in memory has to go back too. Left at "ATENDIDO", the screen would show an order
    // as closed that was not.
    EXPECT_EQ(s->cabecalho().situacao, QStringLiteral("NAO ATENDIDO"));
    // Seen from another workstation nothing changed; in the edit transaction neither.
    auto outra = outraEstacao();
    // Asks on the connection it is given, since the answer depends on whose transaction looks.
    // Null and "no row" both come back as an empty string.
    auto valor = [](Connection& c, const char* sql) {
        const auto res = c.exec(QString::fromUtf8(sql), {}, kiv::platform::db::Repeat::IfSafe);
        return res.rows() && !res.isNull(0, 0) ? res.text(0, 0) : QString();
    };
    // The other workstation would not see uncommitted rows in any case, so the edit connection is
    // asked as well: there the postings must have been undone inside the transaction that is still
    // open.
    for (Connection* c : {outra.get(), &principal()}) {
        EXPECT_EQ(valor(*c, "select string_agg(estoque::text, ',' order by codigo) from estoque"),
                  QStringLiteral("10.0000,5.0000"));
        EXPECT_EQ(valor(*c, "select count(*) from estoque_movimentacao"), QStringLiteral("0"));
        EXPECT_EQ(valor(*c, "select count(*) from contas_receber"), QStringLiteral("0"));
        EXPECT_EQ(valor(*c, "select count(*) from itens_pedido"), QStringLiteral("0"));
    }
    EXPECT_EQ(valor(principal(), "select trim(situacao) from pedidos where num_pedido = 12"),
              QStringLiteral("NAO ATENDIDO"));
    // The order can be saved again once the fault is gone: a missing stock row is the next one.
    b->sql("delete from estoque where codigo = 11");
    // The second attempt fails for another reason, the stock row that was just deleted, and again
    // leaves no movement. The session is still usable afterwards, as the cancela() at the end
    // shows.
    EXPECT_TRUE(s->fecha());
    EXPECT_EQ(valor(*outra, "select count(*) from estoque_movimentacao"), QStringLiteral("0"));
    b->sql("insert into estoque (codigo, codigo_marca, estoque, preco_varejo) values (11, 1, 5, 40)");
    ASSERT_FALSE(s->cancela());
}

TEST_F(SessaoPedidoTest, DuasEstacoesNoMesmoPedido)
{
    b->sql("insert into pedidos (num_pedido, situacao, codigo_cliente, codigo_vendedor) values (40, 'NAO ATENDIDO', 5, 3)");
    // Opening the order for change takes its lock, which is held until the session cancels or
    // closes.
    ASSERT_FALSE(sessao->modifica(40));
    // The second session needs a connection of its own. On the first one it would be inside the
    // same transaction, and a transaction does not conflict with its own locks.
    auto conexao = outraEstacao();
    auto segundaSessao = criaSessao(*conexao);
    const auto r = segundaSessao->modifica(40);
    ASSERT_TRUE(r);
    EXPECT_EQ(r->titulo, QStringLiteral("Alerta"));
    EXPECT_EQ(r->mensagem, QStringLiteral("Este pedido não pode ser editado pois está aberto por outro usuário"));
    EXPECT_FALSE(segundaSessao->editando());
    // A refused opening may not leave a transaction behind, as it would stay open with no order on
    // the screen to end it.
    EXPECT_FALSE(conexao->inTransaction());
    // Deleting it from the second workstation is refused the same way.
    const auto e = excluiPedido(*conexao, *b->dm->DMSeparado, 40, QStringLiteral("ANA"),
                                {[] { return true; }, [] { return true; }, [] { return QStringLiteral("X"); }});
    ASSERT_TRUE(e);
    EXPECT_EQ(e->mensagem, QStringLiteral("Este pedido não pode ser excluido pois está aberto por outro usuário"));
    ASSERT_FALSE(sessao->cancela());
    // After the first session cancels, the same call that was refused succeeds, which shows that
    // the refusal came from the lock and not from the order.
    EXPECT_FALSE(segundaSessao->modifica(40));
    ASSERT_FALSE(segundaSessao->cancela());
}

TEST_F(SessaoPedidoTest, CancelarNovoGuardaONumero)
{
    // The row of a new order outlives its cancelling: number 12 is stored as "CANCELADO" with a
    // note and its item, so that the series has no unexplained gap.
    ASSERT_FALSE(sessao->novo());
    ASSERT_FALSE(sessao->adicionaItem(10, 1, 2));
    ASSERT_FALSE(sessao->cancela());
    EXPECT_EQ(v("select trim(situacao) || '|' || mensagem_interna from pedidos where num_pedido = 12"),
              QStringLiteral("CANCELADO|INCLUSÃO CANCELADA PELO USUÁRIO"));
    EXPECT_EQ(v("select count(*) from itens_pedido where num_pedido = 12"), QStringLiteral("1"));
    ASSERT_FALSE(sessao->novo());
    // The cancelled number is not handed out again.
    EXPECT_EQ(sessao->cabecalho().num_pedido, 13);
    ASSERT_FALSE(sessao->cancela());
}

TEST_F(SessaoPedidoTest, RecuperarEExcluirDevolvemOEstoque)
{
    pedidoDeCem(*sessao);
    ASSERT_FALSE(sessao->verificaGravacao());
    ASSERT_FALSE(sessao->fecha());
    // No questions are supplied: an attended order is refused without them and has to be recovered
    // before it can be deleted.
    const auto recusaExcluir = excluiPedido(principal(), *b->dm->DMSeparado, 12, QStringLiteral("ANA"), {});
    ASSERT_TRUE(recusaExcluir);
    EXPECT_EQ(recusaExcluir->mensagem, QStringLiteral("Pedido Atendido não pode ser excluído."));

    const PerguntasRecuperacao sim {[] { return true; }, [] { return true; }};
    // A paid title of another order, 99, must not stand in the way of recovering order 12.
    b->sql("insert into contas_receber (num_pedido, valor, valor_pago) values (99, 1, 1)");
    ASSERT_FALSE(recuperaPedido(*b->dm->dmgeral, *b->dm->DMSeparado, 12, QStringLiteral("ANA"), sim));
    EXPECT_EQ(v("select trim(situacao) from pedidos where num_pedido = 12"), QStringLiteral("RECUPERADO"));
    // Back to the opening figures, 9 + 1 and 4 + 1.
    EXPECT_EQ(v("select string_agg(estoque::text, ',' order by codigo) from estoque"), QStringLiteral("10.0000,5.0000"));
    EXPECT_EQ(v("select count(*) from contas_receber where num_pedido = 12"), QStringLiteral("0"));
    EXPECT_EQ(v("select count(*) from estoque_movimentacao"), QStringLiteral("0"));
    EXPECT_EQ(v("select count(*) from logs where descricao = 'PEDIDO 12 RECUPERADO'"), QStringLiteral("1"));

    // The status is now "RECUPERADO", and only "ATENDIDO" may be recovered; a second run would
    // otherwise put the stock back twice.
    const auto segunda = recuperaPedido(*b->dm->dmgeral, *b->dm->DMSeparado, 12, QStringLiteral("ANA"), sim);
    ASSERT_TRUE(segunda);
    EXPECT_EQ(segunda->mensagem, QStringLiteral("Somente pedidos atendidos podem ser recuperados"));

    // A reason prompt answered blank is asked again; the order becomes "EXCLUIDO" with its reason.
    QStringList respostas {QString(), QStringLiteral("DESISTIU")};
    ASSERT_FALSE(excluiPedido(principal(), *b->dm->DMSeparado, 12, QStringLiteral("ANA"),
                              {[] { return true; }, [] { return true; },
                               [&respostas]() -> std::optional<QString> { return respostas.takeFirst(); }}));
    EXPECT_EQ(v("select trim(situacao) from pedidos where num_pedido = 12"), QStringLiteral("EXCLUIDO"));
    EXPECT_TRUE(v("select mensagem from pedidos where num_pedido = 12").endsWith(QStringLiteral(" MOTIVO EXCLUSÃO: DESISTIU")));
    // The stock came back with the recovery, so the deletion must leave it alone; returning it
    // again would give 11 and 6.
    EXPECT_EQ(v("select string_agg(estoque::text, ',' order by codigo) from estoque"), QStringLiteral("10.0000,5.0000"));
    EXPECT_EQ(v("select count(*) from logs where descricao = 'PEDIDO 12 FOI EXCLUIDO ' and tipo = 'ALERTA'"),
              QStringLiteral("1"));
    // Her only order deleted: no latest-order date.
    EXPECT_EQ(v("select data_ult_pedido from clientes where id_cliente = 5"), QString());
}

TEST_F(SessaoPedidoTest, RecuperacaoConfereDeNovoSobATrava)
{
    pedidoDeCem(*sessao);
    ASSERT_FALSE(sessao->verificaGravacao());
    ASSERT_FALSE(sessao->fecha());
    auto outra = outraEstacao();
    // The state after the closing and before any recovery: attended, stock taken, four titles. It
    // also checks that a refusal left no transaction open on the edit connection.
    const auto nadaMudou = [this] {
        EXPECT_EQ(v("select trim(situacao) from pedidos where num_pedido = 12"), QStringLiteral("ATENDIDO"));
        EXPECT_EQ(v("select string_agg(estoque::text, ',' order by codigo) from estoque"), QStringLiteral("9.0000,4.0000"));
        EXPECT_EQ(v("select count(*) from contas_receber where num_pedido = 12"), QStringLiteral("4"));
        EXPECT_FALSE(principal().inTransaction());
    };
    // The cash desk takes the order while the question is open: the recovery is refused.
    const PerguntasRecuperacao caixaNoMeio {[&outra] {
                                                outra->execSql(QStringLiteral("insert into caixa (num_pedido) values (12)"));
                                                return true;
                                            },
                                            [] { return true; }};
    auto r = recuperaPedido(*b->dm->dmgeral, *b->dm->DMSeparado, 12, QStringLiteral("ANA"), caixaNoMeio);
    ASSERT_TRUE(r);
    EXPECT_EQ(r->mensagem, QStringLiteral("Pedido já lançado no caixa não pode ser recuperado"));
    nadaMudou();
    outra->execSql(QStringLiteral("delete from caixa where num_pedido = 12"));

    // Another workstation holds the order's row: refused at once.
    outra->startTransaction();
    (void)outra->exec(QStringLiteral("select 1 from pedidos where num_pedido = 12 for update"), {},
                      kiv::platform::db::Repeat::Never);
    const PerguntasRecuperacao sim {[] { return true; }, [] { return true; }};
    r = recuperaPedido(*b->dm->dmgeral, *b->dm->DMSeparado, 12, QStringLiteral("ANA"), sim);
    ASSERT_TRUE(r);
    EXPECT_EQ(r->titulo, QStringLiteral("Alerta"));
    EXPECT_EQ(r->mensagem, QStringLiteral("Este pedido não pode ser editado pois está aberto por outro usuário"));
    nadaMudou();
    outra->rollback();
    // With the lock gone the same call goes through, so the two refusals have left nothing behind
    // that hinders it.
    EXPECT_FALSE(recuperaPedido(*b->dm->dmgeral, *b->dm->DMSeparado, 12, QStringLiteral("ANA"), sim));
    EXPECT_EQ(v("select trim(situacao) from pedidos where num_pedido = 12"), QStringLiteral("RECUPERADO"));
}

TEST_F(SessaoPedidoTest, ExclusaoCanceladaNaoMudaNada)
{
    b->sql("insert into pedidos (num_pedido, situacao, codigo_cliente) values (41, 'CANCELADO', 5)");
    // Both confirmations are given and the reason comes back without a value, which means the
    // prompt was cancelled. A blank text is different: it makes the prompt appear again.
    const auto r = excluiPedido(principal(), *b->dm->DMSeparado, 41, QStringLiteral("ANA"),
                                {[] { return true; }, [] { return true; }, [] { return std::optional<QString>(); }});
    ASSERT_TRUE(r);
    EXPECT_EQ(r->mensagem, QStringLiteral("Operação Cancelada !"));
    EXPECT_FALSE(principal().inTransaction());
    EXPECT_EQ(v("select trim(situacao) from pedidos where num_pedido = 41"), QStringLiteral("CANCELADO"));
    // The lock went with the rollback: another workstation takes it at once.
    auto conexao = outraEstacao();
    conexao->startTransaction();
    EXPECT_NO_THROW((void)conexao->exec(QStringLiteral("select 1 from pedidos where num_pedido = 41 for update nowait"), {},
                                        kiv::platform::db::Repeat::Never));
    conexao->rollback();
}

TEST_F(SessaoPedidoTest, PedidoDeLiberacaoDeDesconto)
{
    pedidoDeCem(*sessao);
    // The discount is taken even though it is too high; it sets the mark desc_maior on the line,
    // and the refusal waits until the order is saved. The price is 60 less 10 %.
    ASSERT_FALSE(sessao->alteraDesconto(0, d("10")));   // above the seller's 5 %
    EXPECT_EQ(sessao->itens()[0].preco, d("54.00"));
    EXPECT_TRUE(sessao->itens()[0].desc_maior);
    // The first attempt asks the supervisor, gets the fixture's refusal and leaves a request in
    // liberacao_master.
    auto r = sessao->verificaGravacao();
    ASSERT_TRUE(r);
    EXPECT_EQ(r->mensagem, QStringLiteral("Desconto maior que o permitido"));
    EXPECT_EQ(pedidosLiberacao, QStringList {QStringLiteral("Desconto ultrapassa o limite do vendedor ou da modalidade")});
    // The amounts in the message are the order before and after the discount: 60 + 40 and 54 + 40.
    // The row is found by type and order number.
    EXPECT_EQ(v("select msg from liberacao_master where tipo = 'PEDIDO' and chave = '12'"),
              QStringLiteral("Vendedor JOAO solicitando desconto para o cliente MARIA, pedido de 100,00 por 94,00"));
    // Not answered yet: refused, and the request stays for the supervisor.
    r = sessao->verificaGravacao();
    ASSERT_TRUE(r);
    EXPECT_EQ(r->mensagem, QStringLiteral("Desconto não autorizado"));
    EXPECT_EQ(v("select count(*) from liberacao_master"), QStringLiteral("1"));
    // Plays the supervisor answering later. The next check passes and uses the release up: the
    // request is deleted.
    b->sql("update liberacao_master set liberado = 'SIM'");
    EXPECT_FALSE(sessao->verificaGravacao());
    EXPECT_EQ(v("select count(*) from liberacao_master"), QStringLiteral("0"));
    ASSERT_FALSE(sessao->cancela());
}

TEST_F(SessaoPedidoTest, PosicaoDeCredito)
{
    // Customer 6 has no credit row; location 2 gives 3 days of grace.
    b->sql("insert into clientes (id_cliente, nome, ativo) values (6, 'PEDRO', 'SIM');"
           "insert into localizatitulo (codigo, descricao, dias) values (2, 'BANCO', 3);"
           "insert into clientes_credito_compra (id_cliente, valor) values (6, 50), (6, 7);"
           "update clientes_credito_compra set data_utilizacao = current_date where valor = 7;"
           "insert into contas_receber (id_cliente, titulo, valor, despesa_bancaria, data_vencimento, data_pagamento,"
           " valor_pago, status, localizacao) values"
           " (6, 'ONTEM', 100, null, current_date - 1, null, null, 'NORMAL', 2),"
           " (6, 'VENCIDO', 30, 2, current_date - 10, null, 0, 'NORMAL', 1),"
           " (6, 'CINCO', 20, null, current_date - 60, current_date - 55, 20, 'NORMAL', 1),"
           " (6, 'QUARENTA', 10, null, current_date - 90, current_date - 50, 10, 'NORMAL', 1),"
           " (6, 'SEM LOCAL', 999, null, current_date - 10, null, null, 'NORMAL', null),"
           " (6, 'EXCLUIDO', 5, null, current_date - 10, null, null, 'EXCLUIDO', 1);"
           "insert into pedidos (num_pedido, codigo_cliente, situacao, codigo_cond_pag, total_liquido, valor_frete)"
           " values (70, 6, 'ATENDIDO', 1, 110, 10), (71, 6, 'ATENDIDO', 4, 500, 0), (72, 6, 'EXCLUIDO', 1, 80, 0);");
    const ResumoCredito r = resumoCredito(principal(), 6);
    // Without a credit row the limit is 0 and no error arises.
    EXPECT_EQ(r.limite, d("0"));
    // The credit of 7 has a date of use and no longer counts.
    EXPECT_EQ(r.creditos, d("50"));
    // Only VENCIDO is overdue here. ONTEM is one day past its date but inside the three days of
    // its location, so its 100 are still to fall due, and SEM LOCAL with its 999 is in neither
    // sum.
    EXPECT_EQ(r.vencidas, d("30"));
    EXPECT_EQ(r.aVencer, d("100"));
    EXPECT_EQ(r.totalReceber, d("130"));
    EXPECT_EQ(r.comprasPrazo, d("162"));   // 100 + 30 + 2 + 20 + 10
    // Order 70 is the one counted, 110 less its freight of 10. Order 71 was sold in instalments,
    // and order 72 is deleted.
    EXPECT_EQ(r.comprasVista, d("100"));   // the cash order without its freight
    EXPECT_EQ(r.totalGeral, d("262"));
    // Limit 0 plus credits 50 minus the 130 still to receive. The figure may go below zero and is
    // not cut off.
    EXPECT_EQ(r.limiteDisponivel, d("-80"));
    // Counts the titles regardless of their status, so even the deleted one is in the six.
    EXPECT_EQ(r.totalTitulos, 6);
    EXPECT_EQ(r.pagosAtraso, 2);
    // CINCO was paid 5 days late and QUARENTA 40 days late: 45 / 2.
    EXPECT_EQ(r.mediaAtraso, d("22.5"));

    const auto vencidos = titulosCliente(principal(), 6, FiltroTitulos::Vencidos);
    QStringList nomes;
    for (const auto& t : vencidos)
        nomes << t.titulo;
    // Unlike the sum above, the list of overdue titles does show SEM LOCAL, which has no location
    // to give it days of grace.
    EXPECT_EQ(nomes, (QStringList {QStringLiteral("VENCIDO"), QStringLiteral("SEM LOCAL")}));
    const auto todos = titulosCliente(principal(), 6, FiltroTitulos::Todos);
    // The deleted title is left out of the list, so five of the six rows remain.
    ASSERT_EQ(todos.size(), 5);
    EXPECT_EQ(todos[0].titulo, QStringLiteral("ONTEM"));
    EXPECT_FALSE(todos[0].vencido);
    // The days are counted from the due date even while the grace lasts, so a title can be one day
    // late without being overdue.
    EXPECT_EQ(todos[0].diasAtraso, 1);
    EXPECT_EQ(titulosCliente(principal(), 6, FiltroTitulos::Pagos).size(), 2);
}

TEST_F(SessaoPedidoTest, ImpressaoDoPedido)
{
    pedidoDeCem(*sessao);
    ASSERT_FALSE(sessao->verificaGravacao());
    ASSERT_FALSE(sessao->fecha());
    // Returns product 11 in full after the closing, so the order has one line to print and one to
    // leave out.
    b->sql("update itens_pedido set quantidade_devolvida = quantidade where id_produto = 11");
    kiv::sales::ImpressaoPedido dados(principal(), 12);
    EXPECT_EQ(dados.pedido.rowCount(), 1);
    EXPECT_EQ(dados.itens.rowCount(), 1);   // the item returned in full is not printed
    EXPECT_EQ(dados.receber.rowCount(), 4);
    EXPECT_TRUE(dados.itens.fieldNames().contains(QStringLiteral("codigo_marca_1")));
    EXPECT_TRUE(dados.pedido.fieldNames().contains(QStringLiteral("cliente_nome")));
    // Order number 0 gives empty data sets and no error.
    EXPECT_EQ(kiv::sales::ImpressaoPedido(principal(), 0).pedido.rowCount(), 0);

    // The standard template from the program's folder, a customised one of the same name first.
    QTemporaryDir pasta;
    const QString origem = qEnvironmentVariable("KIV_SOURCE_DIR") + QStringLiteral("/resources/relatorios/atendimento/pedido.fr3");
    // QFile::copy does not create folders, so the path has to exist before the template goes in. A
    // temporary folder is used so that the customised template can be added later without touching
    // the program's own.
    ASSERT_TRUE(QDir(pasta.path()).mkpath(QStringLiteral("relatorios/atendimento")));
    ASSERT_TRUE(QFile::copy(origem, pasta.filePath(QStringLiteral("relatorios/atendimento/pedido.fr3"))));
    auto padrao = dados.monta(pasta.path());
    const QString texto = kiv::platform::report::renderText(padrao, 120);
    EXPECT_TRUE(texto.contains(QStringLiteral("PEDIDO 12"))) << texto.toStdString();
    EXPECT_TRUE(texto.contains(QStringLiteral("PARAFUSO")));
    EXPECT_FALSE(texto.contains(QStringLiteral("PORCA")));
    EXPECT_TRUE(texto.contains(QStringLiteral("000000012-002/004")));
    // The order's totals close the form, below its items.
    const auto totais = texto.indexOf(QStringLiteral("Total Líquido:"));
    EXPECT_GT(totais, texto.indexOf(QStringLiteral("PARAFUSO"))) << texto.toStdString();
    // Looks at the rest of the line that starts with the caption, so a 100,00 elsewhere on the
    // page does not satisfy the check. The total is the stored one and does not drop for the
    // returned item.
    EXPECT_TRUE(texto.mid(totais).section(u'\n', 0, 0).contains(QStringLiteral("100,00"))) << texto.toStdString();
    ASSERT_TRUE(QDir(pasta.path()).mkpath(QStringLiteral("relatorios/personalizados")));
    QFile proprio(pasta.filePath(QStringLiteral("relatorios/personalizados/pedido.fr3")));
    ASSERT_TRUE(proprio.open(QIODevice::WriteOnly));
    proprio.write("<report title=\"P\"><page size=\"A4\"/><masterData name=\"M\" dataset=\"frxDBImpressao_pedido\""
                  " height=\"5\"><text x=\"0\" y=\"0\" w=\"100\" h=\"5\">LOJA PROPRIA [num_pedido]</text></masterData></report>");
    // Closing writes the buffered text to the disk; monta() would otherwise read an empty or
    // partial file.
    proprio.close();
    auto personalizado = dados.monta(pasta.path());
    // The standard template is still in its folder, so the text proves that the customised one is
    // preferred and not merely used for want of another. The field in brackets is filled from the
    // order's data.
    EXPECT_TRUE(kiv::platform::report::renderText(personalizado, 120).contains(QStringLiteral("LOJA PROPRIA 12")));
}

TEST_F(SessaoPedidoTest, PassagemParaNfe)
{
    // Order 50 can be invoiced, 51 is not attended, and 52 uses modality 6, for which nfe_balcao
    // is not set. The customer moves to RJ while the company stays in SP, so the sale crosses a
    // state border. The three rows in error belong to invoices that have nothing to do with these
    // orders.
    b->sql("update modalidadepag set nfe_balcao = 'SIM' where codigo = 2;"
           "update empresa set fatura_sem_caixa = 'NAO', data_base_duplicata = 'PEDIDO';"
           "update clientes set uf = 'RJ' where id_cliente = 5;"
           "update produtos set peso_bruto = case id_produto when 10 then 2 else 3 end, peso_liquido = 1;"
           "insert into pedidos (num_pedido, situacao, codigo_cliente, codigo_modalidade, codigo_cond_pag, data_pedido,"
           " valor_frete) values (50, 'ATENDIDO', 5, 2, 4, date '2026-03-02', 7.5), (51, 'NAO ATENDIDO', 5, 2, 4, null, 0),"
           " (52, 'ATENDIDO', 5, 6, 1, null, 0);"
           "insert into itens_pedido (num_pedido, item_pedido, id_produto, codigo_marca, quantidade) values"
           " (50, 1, 10, 1, 1), (50, 2, 10, 1, 5), (50, 3, 11, 1, 10);"
           "insert into nf_saida_envios (id_nf_saida, status) values (900, 'ERRO'), (901, 'ERRO'), (902, 'ERRO');");
    const QDate hoje = QDate::currentDate();
    auto prepara = [&](int n) { return preparaNfe(principal(), n, 1, hoje, QStringLiteral("KIV")); };
    // With a modality that does not ask for the NF-e at the counter, the answer is to open the
    // other invoice window.
    EXPECT_TRUE(prepara(52).abreNfSaida);
    auto r = prepara(51);
    ASSERT_TRUE(r.recusa);
    EXPECT_EQ(r.recusa->mensagem, QStringLiteral("Somente pedidos atendidos podem gerar NFe"));
    // The company does not invoice without a register, and none is open yet. The opening inserted
    // below, of today and of user 1, removes this refusal.
    r = prepara(50);
    ASSERT_TRUE(r.recusa);
    EXPECT_EQ(r.recusa->mensagem, QStringLiteral("É preciso abrir o caixa antes de fazer uma NFe"));
    b->sql("insert into caixa (tipo_registro, data, hora_abertura, id_usuario) values ('ABERTURA', current_date, '08:00', 1)");
    r = prepara(50);   // three transmissions in error anywhere still go on
    ASSERT_FALSE(r.recusa);
    EXPECT_FALSE(r.tentativa);
    // Three lines with unit weights 2, 2 and 3 give 7. With the quantities 1, 5 and 10 counted in,
    // it would be 42.
    EXPECT_EQ(r.nota.pesob, d("7"));   // one unit weight per item, whatever its quantity
    EXPECT_EQ(r.nota.pesol, d("3"));
    // The first digit turns from 5 to 6 because customer and company are in different states.
    EXPECT_EQ(r.nota.natop, QStringLiteral("6102"));
    EXPECT_EQ(r.nota.modfrete, QStringLiteral("Sem ocorrência de transporte"));
    // data_base_duplicata is 'PEDIDO', so the date comes from the order and not from the day of
    // the invoice.
    EXPECT_EQ(r.nota.data_duplicata, QDate(2026, 3, 2));
    EXPECT_EQ(r.nota.vfrete, d("7.5"));
    EXPECT_EQ(r.nota.marca, QStringLiteral("KIV"));

    // An earlier attempt with errors only is offered for deletion; the deletion takes all its rows.
    b->sql("insert into nf_saida (id_nf_saida, num_pedido, modelo) values (77, 50, '55');"
           "insert into nf_saida_envios (id_nf_saida, status) values (77, 'ERRO');"
           "insert into nf_saida_itens (id_nf_saida) values (77); insert into nf_saida_pedidos values (77, 50);"
           "insert into nf_saida_modalidades (id_nf_saida) values (77); insert into nf_saida_faturas (id_nf_saida) values (77);"
           "insert into nf_saida_devolucao (id_nf_saida) values (77);");
    // The new attempt is the fourth transmission in error, one more than is let through. Deleting
    // one of the others brings the count back to three, and the attempt 77 is then offered.
    r = prepara(50);
    ASSERT_TRUE(r.recusa);
    EXPECT_EQ(r.recusa->mensagem, QStringLiteral("Existem 4 notas com erro, corrija os erros antes de continuar"));
    b->sql("delete from nf_saida_envios where id_nf_saida = 900");
    r = prepara(50);
    ASSERT_FALSE(r.recusa);
    EXPECT_EQ(r.tentativa, 77);
    apagaTentativaNfe(principal(), 77);
    // One sum over all the tables, so a row left in any of them makes it differ from 0. The
    // transmissions are counted for invoice 77 alone, because those of 901 and 902 must stay.
    EXPECT_EQ(v("select (select count(*) from nf_saida) + (select count(*) from nf_saida_itens)"
                " + (select count(*) from nf_saida_pedidos) + (select count(*) from nf_saida_modalidades)"
                " + (select count(*) from nf_saida_faturas) + (select count(*) from nf_saida_devolucao)"
                " + (select count(*) from nf_saida_envios where id_nf_saida = 77)"),
              QStringLiteral("0"));
    // Authorised, cancelled or corrected: refused with its status.
    b->sql("insert into nf_saida (id_nf_saida, num_pedido, modelo) values (78, 50, '55');"
           "insert into nf_saida_envios (id_nf_saida, status) values (78, 'ERRO'), (78, 'CANCELADA');");
    // One row in error and one with another status: the latter decides, so the invoice cannot be
    // taken for a failed attempt and deleted.
    r = prepara(50);
    ASSERT_TRUE(r.recusa);
    EXPECT_EQ(r.recusa->mensagem, QStringLiteral("Nota já transmitida. Status: CANCELADA"));
}

TEST_F(SessaoPedidoTest, FaixasDeCondicaoDoCliente)
{
    ASSERT_FALSE(sessao->novo());
    ASSERT_FALSE(sessao->defineCliente(5));
    // No bands: every active condition, and a new order keeps the company's default.
    EXPECT_EQ(sessao->condicoesPermitidas(), (QList<int> {4, 1}));
    // The bands are added while the order is open, and the next item already follows them. They
    // leave 50 to 50.01 without overlap and end at 80.
    b->sql("insert into clientes_condicao (id_cliente, id_condicao, valori, valorf) values (5, 1, 0, 50), (5, 4, 50.01, 80)");
    ASSERT_FALSE(sessao->adicionaItem(11, 1, 1));   // 40: only the cash condition's band
    EXPECT_EQ(sessao->condicoesPermitidas(), QList<int> {1});
    // The total of 40 is outside the band of condition 4, so the header moves from that default to
    // the one condition that fits.
    EXPECT_EQ(sessao->cabecalho().codigo_cond_pag, 1);
    // 40 + 60 = 100 is above the last band. No condition is left to offer, and the header goes
    // back to 0 instead of keeping one that does not apply.
    ASSERT_FALSE(sessao->adicionaItem(10, 1, 1));   // 100: no band holds it
    EXPECT_TRUE(sessao->condicoesPermitidas().isEmpty());
    EXPECT_EQ(sessao->cabecalho().codigo_cond_pag, 0);
    ASSERT_FALSE(sessao->cancela());
}

TEST_F(SessaoPedidoTest, RegrasDosItens)
{
    // Product 10 gets a standing discount of 5 % at multiples of 10, and 30 in stock; its price
    // stays 60. The seller loses the right to discount items until the update further down.
    b->sql("update estoque set qtde_desconto = 10, desconto_varejo = 5, estoque = 30 where codigo = 10;"
           "update vendedores set perm_desc_itens = 'NAO'");
    ASSERT_FALSE(sessao->novo());
    sessao->defineCliente(5);
    ASSERT_FALSE(sessao->adicionaItem(11, 1, 1));
    // A seller without the right to discount items: the typed net price is refused and the item
    // is left as it was.
    const auto r = sessao->alteraPreco(0, d("36"));
    ASSERT_TRUE(r);
    EXPECT_EQ(r->mensagem, QStringLiteral("Este vendedor não tem permissão de dar desconto nos itens do pedido"));
    EXPECT_EQ(sessao->itens()[0].preco, d("40.00"));
    // The right is given back while the order is open, and the same price is accepted at once.
    b->sql("update vendedores set perm_desc_itens = 'SIM'");
    ASSERT_FALSE(sessao->alteraPreco(0, d("36")));
    // From 40 to 36 is 10 %: a typed net price is turned into a discount on the list price.
    EXPECT_EQ(sessao->itens()[0].desconto, d("10.0000"));
    EXPECT_EQ(sessao->itens()[0].preco, d("36.00"));
    // Above the list price there is nothing to discount: the price typed is kept and the discount
    // goes to 0.
    ASSERT_FALSE(sessao->alteraPreco(0, d("48")));
    EXPECT_EQ(sessao->itens()[0].desconto, d("0"));
    EXPECT_EQ(sessao->itens()[0].preco, d("48"));
    // Quantity 0 becomes 1; the standing discount follows multiples of 10 with "=".
    EXPECT_EQ(sessao->alteraQuantidade(0, d("0"))->mensagem, QStringLiteral("Quantidade precisa ser maior que zero"));
    EXPECT_EQ(sessao->itens()[0].quantidade, d("1"));
    // 20 is a multiple of 10, so 5 % comes off: 57.00. With 15 the discount is taken back and the
    // price returns to 60.00, so the rule is applied anew at each change of quantity.
    ASSERT_FALSE(sessao->adicionaItem(10, 1, 20));
    EXPECT_EQ(sessao->itens()[1].desconto, d("5"));
    EXPECT_EQ(sessao->itens()[1].preco, d("57.00"));
    ASSERT_FALSE(sessao->alteraQuantidade(1, d("15")));
    EXPECT_EQ(sessao->itens()[1].desconto, d("0"));
    EXPECT_EQ(sessao->itens()[1].preco, d("60.00"));
    // The list price may not go below the stock row's.
    EXPECT_EQ(sessao->alteraPrecoOriginal(1, d("59"))->mensagem, QStringLiteral("Valor não pode ser menor que o original"));
    ASSERT_FALSE(sessao->cancela());
}

TEST_F(SessaoPedidoTest, GeracaoDaNfeDoPedido)
{
    // Order 50 has a line returned in full (3 of 3) and a line of the same product returned in
    // part (1 of 4); order 60 has a null as returned quantity. The registers are one opened today
    // and one opened yesterday.
    b->sql("update empresa set fatura_sem_caixa = 'NAO'; update modalidadepag set nfe_balcao = 'SIM';"
           "insert into pedidos (num_pedido, situacao, codigo_cliente, codigo_modalidade, codigo_cond_pag, data_pedido,"
           " total_liquido) values (50, 'ATENDIDO', 5, 2, 4, date '2026-03-02', 100), (60, 'ATENDIDO', 5, 2, 4, null, 30);"
           "insert into itens_pedido (num_pedido, item_pedido, id_produto, codigo_marca, quantidade, quantidade_devolvida)"
           " values (50, 1, 10, 1, 2, 0), (50, 2, 11, 1, 3, 3), (50, 3, 11, 1, 4, 1), (60, 1, 10, 1, 1, null);"
           "insert into caixa (tipo_registro, data, hora_abertura, id_usuario, num_caixa)"
           " values ('ABERTURA', current_date, '08:00', 1, 3), ('ABERTURA', current_date - 1, '08:00', 1, 2);");
    const auto caixas = caixasAbertos(principal(), QDate::currentDate());
    ASSERT_EQ(caixas.size(), 1);   // today's only
    EXPECT_EQ(caixas[0].nome, QStringLiteral("ANA"));
    EXPECT_EQ(caixas[0].num_caixa, 3);

    FaturamentoFalso fat(principal());
    BoletosFalsos boletos;
    auto nota = preparaNfe(principal(), 50, 1, QDate::currentDate(), QString()).nota;
    const QTime agora(14, 5, 9);
    // The company requires a register and none is given. The refusal comes before the first write
    // and before invoicing is called.
    auto g = geraNfePedido(principal(), nota, std::nullopt, &caixaLinhas, 1, agora, fat, boletos);
    ASSERT_TRUE(g.recusa);
    EXPECT_EQ(g.recusa->titulo, QStringLiteral("Alerta"));
    EXPECT_EQ(g.recusa->mensagem, QStringLiteral("Selecione um caixa"));
    EXPECT_EQ(v("select (select count(*) from nf_saida) + (select count(*) from caixa where tipo_registro = 'VENDA')"),
              QStringLiteral("0"));
    EXPECT_TRUE(fat.chamadas.isEmpty());

    // Recovered on another workstation after the checks: refused under the order's lock.
    b->sql("update pedidos set situacao = 'RECUPERADO' where num_pedido = 50");
    // The order was fine when nota was prepared, so the status has to be read again here. The
    // order is put back to attended afterwards, since the rest of the test goes on with the same
    // nota.
    g = geraNfePedido(principal(), nota, caixas[0], &caixaLinhas, 1, agora, fat, boletos);
    ASSERT_TRUE(g.recusa);
    EXPECT_EQ(g.recusa->mensagem, QStringLiteral("Somente pedidos atendidos podem gerar NFe"));
    EXPECT_EQ(v("select (select count(*) from nf_saida) + (select count(*) from caixa where tipo_registro = 'VENDA')"),
              QStringLiteral("0"));
    EXPECT_FALSE(principal().inTransaction());
    b->sql("update pedidos set situacao = 'ATENDIDO' where num_pedido = 50");

    // Rejected transmission: everything written once, the dialog stays.
    nota.placa = QStringLiteral("abc1d23");
    // A rejected transmission is not a refusal: recusa stays empty, autorizada is false, and what
    // was written remains.
    g = geraNfePedido(principal(), nota, caixas[0], &caixaLinhas, 1, agora, fat, boletos);
    EXPECT_FALSE(g.recusa);
    EXPECT_FALSE(g.autorizada);
    // The call puts the id of the stored row into nota. Later calls with the same nota find it
    // there and continue with that invoice.
    ASSERT_NE(nota.id_nf_saida, 0);
    const QString id = QString::number(nota.id_nf_saida);
    // The build, the loading and the transmission must come in this order, as each works with the
    // invoice the previous step settled.
    EXPECT_EQ(fat.chamadas, (QStringList {QStringLiteral("gera 50 NFE CLIENTE []"), QStringLiteral("carrega ") + id,
                                          QStringLiteral("transmite")}));
    // The time is the one handed in, so it can be compared exactly, and the register is number 3
    // from the list of open ones. Joined to a text, a boolean reads "true"; selected alone it
    // comes as "t".
    EXPECT_EQ(v("select hora || ' ' || tipo_registro || ' ' || num_caixa || ' ' || (data = current_date) || ' '"
                " || id_cliente || ' ' || id_usuario || ' ' || total || ' ' || total_recebido || ' ' || operacao"
                " from caixa where num_pedido = 50"),
              QStringLiteral("14:05:09 VENDA 3 true 5 1 100.00 100.00 +"));
    EXPECT_EQ(v("select m.valor || ' ' || m.id_modalidade_pagamento || ' ' || m.id_prazo_pagamento from caixa_modalidades m"
                " join caixa c on c.id_caixa = m.id_caixa where c.num_pedido = 50"),
              QStringLiteral("100.00 2 4"));
    // The plate was typed in small letters and is stored in capitals.
    EXPECT_EQ(v("select num_pedido || ' ' || modelo || ' ' || tpnf || ' ' || nvol || ' ' || esp || ' ' || placa"
                " from nf_saida"),
              QStringLiteral("50 55 SAIDA 001/001 CAIXA ABC1D23"));
    // Puts five facts into one text: cash entries, payment rows, order links, products of the
    // items, and number with status of the transmissions. A repeated run that adds a row to any of
    // them changes it.
    auto conta = [&] {
        return v("select (select count(*) from caixa where num_pedido = 50) || '/'"
                 " || (select count(*) from caixa_modalidades) || '/' || (select count(*) from nf_saida_pedidos) || '/'"
                 " || (select string_agg(id_produto::text, ',' order by id_nf_saida_itens) from nf_saida_itens) || '/'"
                 " || (select string_agg(nnf || ' ' || status, ',') from nf_saida_envios)");
    };
    EXPECT_EQ(conta(), QStringLiteral("1/1/1/10,11/4321 ERRO"));   // the item fully returned has no row

    // "Gerar" again over the stored row, now authorised: no second cash entry, link, items or
    // transmission; the boletos stop at the first the bank does not take.
    b->sql("update nf_saida_envios set status = null");
    // erro is what geraNfePedido() throws, and impressos the titles printed up to then.
    struct Caso {
        const char* nome;
        QMap<int, QString> recusas;
        QString erro;
        QList<int> impressos;
    };
    // The titles go in the order 7, 8, 9. If 8 is refused, 7 has been printed and 9 is not tried;
    // if 7 gets no answer, nothing is printed.
    const QList<Caso> casos = {
        {"aceitos", {}, {}, {7, 8, 9}},
        {"recusado pelo banco", {{8, QStringLiteral("Nosso número inválido")}}, QStringLiteral("Nosso número inválido"), {7}},
        {"sem retorno", {{7, QStringLiteral("Não veio retorno do banco")}}, QStringLiteral("Não veio retorno do banco"), {}},
    };
    fat.status = QStringLiteral("AUTORIZADA");
    fat.titulos = {7, 8, 9};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        BoletosFalsos bol;
        bol.recusas = c.recusas;
        QString erro;
        try {
            // The bank's refusal comes out as an exception, so g is not assigned in that case. The
            // invoice itself stays authorised, which the count after the loop's catch confirms.
            g = geraNfePedido(principal(), nota, caixas[0], &caixaLinhas, 1, agora, fat, bol);
            EXPECT_TRUE(g.autorizada);
        } catch (const std::exception& e) {
            erro = QString::fromUtf8(e.what());
        }
        EXPECT_EQ(erro, c.erro);
        EXPECT_EQ(bol.impressos, c.impressos);
        EXPECT_EQ(conta(), QStringLiteral("1/1/1/10,11/4321 AUTORIZADA"));
    }

    // A failed build still opens the transmission; nothing authorised, no boletos.
    fat.falhaGeracao = true;
    BoletosFalsos bol;
    // Although the status is set to "AUTORIZADA", a build that returned 0 must not be reported as
    // authorised.
    g = geraNfePedido(principal(), nota, caixas[0], &caixaLinhas, 1, agora, fat, bol);
    EXPECT_FALSE(g.autorizada);
    EXPECT_TRUE(bol.impressos.isEmpty());
    EXPECT_EQ(fat.chamadas.last(), QStringLiteral("transmite"));

    // No register asked for when the company invoices without one; an order already received at
    // the cash desk gets no second entry.
    fat.falhaGeracao = false;
    fat.status = QStringLiteral("ERRO");
    b->sql("update empresa set fatura_sem_caixa = 'SIM'");
    auto outra = preparaNfe(principal(), 60, 1, QDate::currentDate(), QString()).nota;
    // The company now invoices without a register, so an empty choice is accepted and no cash
    // entry is made.
    g = geraNfePedido(principal(), outra, std::nullopt, &caixaLinhas, 1, agora, fat, bol);
    EXPECT_FALSE(g.recusa);
    EXPECT_EQ(v("select count(*) from caixa where num_pedido = 60"), QStringLiteral("0"));
    EXPECT_EQ(v("select count(*) from nf_saida_itens i join nf_saida n on n.id_nf_saida = i.id_nf_saida"
                " where n.num_pedido = 60"),
              QStringLiteral("1"));   // an empty returned quantity counts as none
    b->sql("update empresa set fatura_sem_caixa = 'NAO';"
           "insert into caixa (tipo_registro, num_pedido, data) values ('VENDA', 60, current_date)");
    // The register is required again and one is given, but the sale entry just inserted shows the
    // order as received, so the count stays at 1.
    g = geraNfePedido(principal(), outra, caixas[0], &caixaLinhas, 1, agora, fat, bol);
    EXPECT_EQ(v("select count(*) from caixa where num_pedido = 60"), QStringLiteral("1"));

    // "Imprimir NF" takes the authorised goods invoice only.
    b->sql("update nf_saida set chave = '35260312345678000199550010000043211000043210' where num_pedido = 50");
    EXPECT_EQ(chaveNotaAutorizada(principal(), 50), QStringLiteral("35260312345678000199550010000043211000043210"));
    // Order 60 has an invoice, but its transmission ended in error, so there is no key to print
    // from.
    EXPECT_FALSE(chaveNotaAutorizada(principal(), 60));
    // (the fixture turns the authorised invoice into another model past the database's guard)
    b->sql("set session_replication_role = replica; update nf_saida set modelo = '65' where num_pedido = 50;"
           " set session_replication_role = origin");
    // Key and status are unchanged; the model alone now shuts the invoice out.
    EXPECT_FALSE(chaveNotaAutorizada(principal(), 50));
}

// Two workstations open the NF-e of one order before either generates it: the later one is refused under the
// order's lock, whatever became of the first's invoice, and writes nothing (no second invoice, cash entry or link).
TEST_F(SessaoPedidoTest, DuasEstacoesNaNfeDoMesmoPedido)
{
    // No register is required here, so the cash desk cannot be the cause of a refusal.
    b->sql("update empresa set fatura_sem_caixa = 'SIM'; update modalidadepag set nfe_balcao = 'SIM';"
           "insert into pedidos (num_pedido, situacao, codigo_cliente, codigo_modalidade, codigo_cond_pag, data_pedido,"
           " total_liquido) values (70, 'ATENDIDO', 5, 2, 4, date '2026-03-02', 100), (71, 'ATENDIDO', 5, 2, 4, null, 30);"
           "insert into itens_pedido (num_pedido, item_pedido, id_produto, codigo_marca, quantidade) values"
           " (70, 1, 10, 1, 2), (71, 1, 10, 1, 1)");
    struct Caso {
        const char* nome;
        int pedido;
        const char* primeira;  // what the first workstation's transmission came to
        const char* mensagem;
    };
    const Caso casos[] = {
        {"a primeira ainda prepara a nota", 70, "ERRO", "Pedido está em outra preparação de nota"},
        {"a primeira já autorizou", 71, "AUTORIZADA", "Nota já transmitida. Status: AUTORIZADA"},
    };
    BoletosFalsos bol;
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        FaturamentoFalso fat(principal());
        fat.status = QString::fromLatin1(c.primeira);
        auto outra = kiv::shell::testing::conexaoTeste(b->db);
        auto minha = preparaNfe(principal(), c.pedido, 1, QDate::currentDate(), QString()).nota;
        // Both workstations pass the checks before either one generates, which is the moment the
        // lock has to cover. Preparing the second after the first had finished would test
        // preparaNfe() and not geraNfePedido().
        auto dela = preparaNfe(*outra, c.pedido, 1, QDate::currentDate(), QString()).nota;
        auto g = geraNfePedido(*outra, dela, std::nullopt, &caixaLinhas, 1, QTime(9, 0), fat, bol);
        ASSERT_FALSE(g.recusa);
        // Counts the invoices of this order and the links of all orders. The text must live until
        // v() returns, which it does, since temporaries last to the end of the full expression.
        const QString antes = v(QStringLiteral("select count(*) || '/' || (select count(*) from nf_saida_pedidos) from nf_saida"
                                               " where num_pedido = %1").arg(c.pedido).toUtf8().constData());
        // The links are counted for the whole table, so the second case also sees the one left by
        // order 70.
        EXPECT_EQ(antes, QStringLiteral("1/%1").arg(c.pedido == 70 ? 1 : 2));
        // Forgets the first workstation's calls, so that whatever is in the list afterwards was
        // made by the second.
        fat.chamadas.clear();
        g = geraNfePedido(principal(), minha, std::nullopt, &caixaLinhas, 1, QTime(9, 1), fat, bol);
        ASSERT_TRUE(g.recusa);
        EXPECT_EQ(g.recusa->mensagem, QString::fromUtf8(c.mensagem));
        EXPECT_TRUE(fat.chamadas.isEmpty()) << fat.chamadas.join(u'|').toStdString();
        // No id was handed to the refused nota, so it cannot be mistaken for a stored invoice
        // later.
        EXPECT_EQ(minha.id_nf_saida, 0);
        EXPECT_EQ(v(QStringLiteral("select count(*) || '/' || (select count(*) from nf_saida_pedidos) from nf_saida"
                                   " where num_pedido = %1").arg(c.pedido).toUtf8().constData()),
                  antes);
        EXPECT_FALSE(principal().inTransaction());
    }
}

// "Copia": a new order with the old header and items; an item whose current list price rose
// above its old net price takes that price with its old discount, the other keeps its prices.
TEST_F(SessaoPedidoTest, CopiaDoPedido)
{
    // Product 10 now lists at 60, above the old net price of 45; product 11 lists at 40, below the
    // old 43.20. Each line thus takes one of the two paths. One unit of the first was returned in
    // the old order.
    b->sql("insert into pedidos (num_pedido, situacao, codigo_cliente, codigo_vendedor, tipo_venda, codigo_cond_pag,"
           " codigo_modalidade, data_pedido) values (40, 'ATENDIDO', 5, 3, 'VENDA', 4, 2, date '2026-01-10');"
           "insert into itens_pedido (num_pedido, item_pedido, id_produto, codigo_marca, quantidade, quantidade_devolvida,"
           " preco_original, desconto, preco, total) values"
           " (40, 1, 10, 1, 2, 1, 50, 10, 45, 90), (40, 2, 11, 1, 1, 0, 45, 4, 43.20, 43.20);"
           "update estoque set preco_varejo = 60 where codigo = 10;"   // above the old net 45
           "update estoque set preco_varejo = 40 where codigo = 11;");  // below the old net 43.20
    ASSERT_FALSE(sessao->copia(40));
    ASSERT_TRUE(sessao->editando());
    const auto& c = sessao->cabecalho();
    EXPECT_EQ(c.num_pedido, 12);   // the next number of the sequence
    EXPECT_EQ(c.codigo_cliente, 5);
    EXPECT_EQ(c.codigo_vendedor, 3);
    EXPECT_EQ(c.tipo_venda, QStringLiteral("VENDA"));
    EXPECT_EQ(c.codigo_cond_pag, 4);
    EXPECT_EQ(c.codigo_modalidade, 2);
    // The copy is dated today, not 2026-01-10.
    EXPECT_EQ(c.data_pedido, QDate::currentDate());
    const auto& itens = sessao->itens();
    ASSERT_EQ(itens.size(), 2);
    struct Caso {
        int item;
        const char* original;
        const char* desconto;
        const char* preco;
    };
    for (const Caso& k : {Caso {1, "60", "10", "54"}, Caso {2, "45", "4", "43.20"}}) {
        SCOPED_TRACE(k.item);
        const auto& i = itens[k.item - 1];
        EXPECT_EQ(i.item_pedido, k.item);
        EXPECT_EQ(i.preco_original, d(k.original));
        EXPECT_EQ(i.desconto, d(k.desconto));
        EXPECT_EQ(i.preco, d(k.preco));
        // What was returned in the old order says nothing about the new one: the quantity of 2 is
        // copied, the returned 1 is not.
        EXPECT_EQ(i.quantidade_devolvida, d("0"));
    }
    EXPECT_EQ(itens[0].quantidade, d("2"));
    ASSERT_FALSE(sessao->cancela());
}

TEST_F(SessaoPedidoTest, AvisosDosPadroesDaEmpresa)
{
    const QString cond = QStringLiteral("Atenção: condição de pagamento default inválida, ajuste no configurador (Kiv_Conf, menu "
                       "Parâmetros > Gerais, página Vendas > Parâmetros do Pedido, campo Condição de pagamento Padrão.)");
    const QString mod = QStringLiteral("Atenção: modalidade de pagamento default inválida, ajuste no configurador (Kiv_Conf, menu "
                       "Parâmetros > Gerais, página Vendas > Parâmetros do Pedido, campo Modalidade Padrão)");
    struct Caso {
        const char* empresa;
        QStringList avisos;
    };
    // A number that does not exist, a null and a 0 are treated alike as invalid. With both
    // defaults bad, the warning on the condition comes first.
    const Caso casos[] = {
        {"condicao_pagamento_default = 4, modalidade_pagamento_default = 2", {}},
        {"condicao_pagamento_default = 99, modalidade_pagamento_default = 2", {cond}},
        {"condicao_pagamento_default = 4, modalidade_pagamento_default = null", {mod}},
        {"condicao_pagamento_default = null, modalidade_pagamento_default = 0", {cond, mod}},
    };
    for (const Caso& c : casos) {
        b->sql(QStringLiteral("update empresa set %1").arg(QLatin1String(c.empresa)).toStdString().c_str());
        EXPECT_EQ(sessao->avisosPadroes(), c.avisos) << c.empresa;
    }
    // An inactive default is not among the lists the window offers.
    b->sql("update empresa set condicao_pagamento_default = 4, modalidade_pagamento_default = 2;"
           "update modalidadepag set ativo = 'NAO' where codigo = 2");
    // The modality still exists in its table; being inactive is enough for the warning.
    EXPECT_EQ(sessao->avisosPadroes(), QStringList {mod});
}

TEST_F(SessaoPedidoTest, MensagemLongaGravadaInteira)
{
    pedidoDeCem(*sessao);
    sessao->cabecalho().mensagem = QString(1500, QLatin1Char('M'));
    ASSERT_FALSE(sessao->verificaGravacao());
    ASSERT_FALSE(sessao->fecha());
    EXPECT_EQ(v("select length(mensagem) from pedidos where num_pedido = 12"), QStringLiteral("1500"));

    // The deletion reason is appended whole even to a full message.
    b->sql("update pedidos set situacao = 'ABERTO', mensagem = repeat('X', 2000) where num_pedido = 12");
    ASSERT_FALSE(excluiPedido(principal(), *b->dm->DMSeparado, 12, QStringLiteral("ANA"),
                              {[] { return true; }, [] { return true; },
                               []() -> std::optional<QString> { return QStringLiteral("DESISTIU"); }}));
    // The length stays at 2000 while the reason stands complete at the end, so it is the old text
    // that gives way.
    EXPECT_EQ(v("select length(mensagem) from pedidos where num_pedido = 12"), QStringLiteral("2000"));
    EXPECT_TRUE(v("select mensagem from pedidos where num_pedido = 12").endsWith(QStringLiteral(" MOTIVO EXCLUSÃO: DESISTIU")));
}

// Absurd input at the order's grid and totals: the field refuses what does not read (by its caption),
// the session refuses what reads but is out of bounds, and an order that got a bad value by another
// path is refused at "Gravar" and at the closing. The stored order, the stock and the titles stay as
// they were.
TEST_F(SessaoPedidoTest, ValoresAbsurdosNaoFecham)
{
    using kiv::shell::TipoValor;
    const QString naoNumero = QStringLiteral(
        "\" não é um número: use algarismos, a vírgula para os decimais e o ponto para os milhares.");
    // Each text is tried twice: at the field, which names it by its caption, and then as a bare
    // number at the session, as if it had come by another path.
    struct Caso {
        const char* campo;   // the grid's column or the totals' caption
        const char* texto;
        QString mensagem;
    } casos[] = {
        {"Pr Liquido", "-60", QStringLiteral("O campo Pr Liquido não pode ser negativo.")},
        {"Pr Unitário", "-1", QStringLiteral("O campo Pr Unitário não pode ser negativo.")},
        {"%Desc", "150", QStringLiteral("O campo %Desc não pode passar de 100%.")},
        {"%Desc", "-10", QStringLiteral("O campo %Desc não pode ser negativo.")},
        {"%Desc", "10,123456", QStringLiteral("O campo %Desc aceita no máximo 4 casas decimais.")},
        {"Qtd", "-3", QStringLiteral("O campo Qtd não pode ser negativo.")},
        {"Qtd", "1e3", QStringLiteral("O campo Qtd: \"1e3") + naoNumero},
        {"Qtd", "três", QStringLiteral("O campo Qtd: \"três") + naoNumero},
        {"Qtd", "123456789012", QStringLiteral("O campo Qtd aceita no máximo 11 dígitos antes da vírgula.")},
        {"Desc Pedido (%)", "250", QStringLiteral("O campo Desc Pedido (%) não pode passar de 100%.")},
    };
    pedidoDeCem(*sessao);
    // One text with the order's status and total, the counts of items, movements and titles, and
    // the stock of product 10. Comparing it with antes after each case shows that the refused
    // value reached none of them.
    const QByteArray foto = "select trim(situacao) || '|' || coalesce(total_liquido::text, '') || '|'"
                            " || (select count(*) from itens_pedido) || '|' || (select count(*) from estoque_movimentacao)"
                            " || '|' || (select count(*) from contas_receber) || '|'"
                            " || (select estoque from estoque where codigo = 10) from pedidos where num_pedido = 12";
    const QString antes = v(foto.constData());
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.campo) + " " + c.texto);
        const QString campo = QString::fromUtf8(c.campo);
        // The kind of value decides the bounds: a quantity takes 11 digits before the comma, a
        // percentage goes up to 100 with 4 decimals, and prices may not be negative.
        const TipoValor tipo = campo == u"Qtd"                                ? TipoValor::Quantidade
            : (campo == u"%Desc" || campo == u"Desc Pedido (%)")              ? TipoValor::DescontoPercentual
                                                                               : TipoValor::PrecoUnitario;
        EXPECT_EQ(kiv::shell::leValor(tipo, campo, QString::fromUtf8(c.texto)).mensagem, c.mensagem);
        // leNumero() only reads the text and does not apply the field's bounds, so -60 and 250
        // come through as numbers. Texts that are no number at all, such as "1e3", end here, as
        // there is nothing to give the session.
        const auto n = kiv::shell::leNumero(QString::fromUtf8(c.texto), true);
        if (!n.ok())
            continue;
        // A copy of the lines before the change, to compare with after the refusal.
        const auto itens = sessao->itens();
        Resultado r;
        if (campo == u"Qtd")
            r = sessao->alteraQuantidade(0, *n.valor);
        else if (campo == u"%Desc")
            r = sessao->alteraDesconto(0, *n.valor);
        else if (campo == u"Pr Liquido")
            r = sessao->alteraPreco(0, *n.valor);
        else if (campo == u"Pr Unitário")
            r = sessao->alteraPrecoOriginal(0, *n.valor);
        if (campo == u"Desc Pedido (%)") {
            // Typed in the totals box or reached by a target total: "Gravar" and the closing refuse it.
            sessao->cabecalho().perc_desconto = *n.valor;
            sessao->calcula();
            const auto g = sessao->verificaGravacao();
            ASSERT_TRUE(g);
            EXPECT_EQ(g->mensagem, c.mensagem);
            // fecha() repeats the check by itself. A caller that ignores the answer of
            // verificaGravacao() still cannot store the order.
            const auto f = sessao->fecha();
            ASSERT_TRUE(f);
            EXPECT_EQ(f->mensagem, c.mensagem);
            // Back to 0, or the order would be refused for this discount in whatever comes next.
            sessao->cabecalho().perc_desconto = Decimal(0);
            sessao->calcula();
        } else {
            ASSERT_TRUE(r);
            // A quantity below zero keeps the grid's own rule: back to 1 with its message.
            EXPECT_EQ(r->mensagem, campo == u"Qtd" && n.valor->isNegative()
                                       ? QStringLiteral("Quantidade precisa ser maior que zero")
                                       : c.mensagem);
            EXPECT_EQ(sessao->itens()[0].preco, itens[0].preco);
            EXPECT_EQ(sessao->itens()[0].desconto, itens[0].desconto);
        }
        EXPECT_EQ(v(foto.constData()), antes);
    }
    // A discount by a target total above the gross one, or below zero, gives no surcharge and no
    // negative order.
    const auto alvo = descontoParaValor(d("100"), QStringLiteral("-60,00"));
    ASSERT_TRUE(alvo);
    sessao->cabecalho().perc_desconto = *alvo;
    sessao->calcula();
    const auto g = sessao->verificaGravacao();
    ASSERT_TRUE(g);
    EXPECT_EQ(g->mensagem, QStringLiteral("O campo Desc Pedido (%) não pode passar de 100%."));
    EXPECT_EQ(v(foto.constData()), antes);
    ASSERT_FALSE(sessao->cancela());

    // A stored order whose line holds a negative price (written before the bounds): opened for
    // change, it is refused at "Gravar" and at the closing, so it never closes with negative titles.
    b->sql("insert into pedidos (num_pedido, situacao, codigo_cliente, codigo_vendedor, codigo_cond_pag, codigo_modalidade,"
           " tipo_venda, data_pedido) values (40, 'NAO ATENDIDO', 5, 3, 4, 2, 'VENDA', current_date);"
           "insert into itens_pedido (num_pedido, item_pedido, id_produto, codigo_marca, quantidade, quantidade_devolvida,"
           " preco, preco_original, desconto, total) values (40, 1, 10, 1, 1, 0, -60, 60, 200, -60)");
    // Opening the stored order is allowed, so it can be corrected. The line breaks two bounds, a
    // negative price and a discount of 200 %, and the message names the discount.
    ASSERT_FALSE(sessao->modifica(40));
    const auto g40 = sessao->verificaGravacao();
    ASSERT_TRUE(g40);
    EXPECT_EQ(g40->mensagem, QStringLiteral("O campo %Desc não pode passar de 100%."));
    const auto f40 = sessao->fecha();
    ASSERT_TRUE(f40);
    EXPECT_EQ(f40->mensagem, g40->mensagem);
    EXPECT_EQ(v("select count(*) from contas_receber"), QStringLiteral("0"));
    EXPECT_EQ(v("select count(*) from estoque_movimentacao"), QStringLiteral("0"));
    EXPECT_EQ(v("select trim(situacao) from pedidos where num_pedido = 40"), QStringLiteral("NAO ATENDIDO"));
}

// A hundred million units fit the quantity column: typed into the grid they are taken, and "Gravar" closes the order
// with its titles worked out to the cent. What a line or the order comes to beyond its own column (13 digits) is
// refused naming that column, at the grid and at "Gravar", and writes nothing.
TEST_F(SessaoPedidoTest, QuantidadeGrandeGravaAteOQueAsColunasGuardam)
{
    pedidoDeCem(*sessao);
    // The dots are thousands separators, so this is 99 999 999; times 60 it gives the total of the
    // next line.
    ASSERT_FALSE(alteraItem(*sessao, 0, ColunaItem::Qtd, QStringLiteral("99.999.999")));
    EXPECT_EQ(sessao->itens()[0].total, d("5999999940.00"));
    // fecha() is called without verificaGravacao(), which would refuse this quantity for want of
    // stock: there are 10, and the company does not sell beyond them.
    ASSERT_FALSE(sessao->fecha());
    EXPECT_EQ(v("select string_agg(quantidade || ':' || total, ',' order by item_pedido) from itens_pedido"
                " where num_pedido = 12"),
              QStringLiteral("99999999.0000:5999999940.00,1.0000:40.00"));
    // 5999999940 + 40. The titles add up to the same figure to the cent, so splitting loses
    // nothing at this size either.
    EXPECT_EQ(v("select total_liquido || '|' || sum(c.valor) || '|' || count(*) from pedidos p join contas_receber c"
                " on c.num_pedido = p.num_pedido where p.num_pedido = 12 group by total_liquido"),
              QStringLiteral("5999999980.00|5999999980.00|4"));
    // 10 - 99999999: the closing itself posts the stock below zero.
    EXPECT_EQ(v("select estoque from estoque where codigo = 10"), QStringLiteral("-99999989.0000"));

    // Typed at the grid: the first line's quantity, after its "Pr Unitário", then the second line's quantity.
    struct Caso {
        // The limits in figures: 49999999999 at 60 and at 40 come to 4999999999900, 13 digits, and
        // pass. 99999999999 at 1000 has 14 digits and is refused on its line. At 90 the first line
        // still has 13, but with the second at 40 the order comes to 12999999999870, so the
        // refusal falls on the second line.
        const char* nome;
        const char* preco;           // "Pr Unitário" of the first line, or nothing
        const char* quantidade;      // typed into "Qtd" of both lines
        const char* precoDepois;     // "Pr Unitário" of the first line typed after the quantities, or nothing
        int linha;                   // the line refused, -1 for none
        QString mensagem;
    } casos[] = {
        {"eleven digits at 60,00 and 40,00", nullptr, "49.999.999.999", nullptr, -1, {}},
        {"a line past its column", "1000", "99.999.999.999", nullptr, 0,
         QStringLiteral("O campo Total aceita no máximo 13 dígitos antes da vírgula.")},
        {"a price raising it past", nullptr, "9.999.999.999", "10000", 0,
         QStringLiteral("O campo Total aceita no máximo 13 dígitos antes da vírgula.")},
        {"the order past its column", "90", "99.999.999.999", nullptr, 1,
         QStringLiteral("O campo Total Liquido aceita no máximo 13 dígitos antes da vírgula.")},
    };
    // Cancelled orders are left out, because cancelling a new order keeps its row and the count
    // would grow with the cases.
    const QByteArray foto = "select (select count(*) from pedidos where situacao <> 'CANCELADO') || '|'"
                            " || (select count(*) from contas_receber) || '|' || (select count(*) from estoque_movimentacao)";
    const auto novoDeDuasLinhas = [this] {
        // The first case closes with huge quantities and leaves the stock far below zero, so it is
        // set to 10 again for the next order.
        b->sql("update estoque set estoque = 10");
        ASSERT_FALSE(sessao->novo());
        ASSERT_FALSE(sessao->defineCliente(5));
        ASSERT_FALSE(sessao->adicionaItem(10, 1, 1));
        ASSERT_FALSE(sessao->adicionaItem(11, 1, 1));
        sessao->cabecalho().codigo_cond_pag = 4;
        sessao->cabecalho().codigo_modalidade = 2;
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        novoDeDuasLinhas();
        const QString antes = v(foto.constData());
        Resultado r;
        if (c.preco)
            ASSERT_FALSE(sessao->alteraPrecoOriginal(0, d(c.preco)));
        ItemPedido visto;   // the line as it stood before the step refused
        // The loop stops at the first refusal, and visto then holds the line that was refused, as
        // it stood just before. If both quantities pass, the price typed afterwards gets the same
        // treatment.
        for (int l = 0; l < 2 && !r; ++l) {
            visto = sessao->itens()[l];
            r = alteraItem(*sessao, l, ColunaItem::Qtd, QString::fromLatin1(c.quantidade));
        }
        if (!r && c.precoDepois) {
            visto = sessao->itens()[0];
            r = sessao->alteraPrecoOriginal(0, d(c.precoDepois));
        }
        EXPECT_EQ(r ? r->mensagem : QString(), c.mensagem);
        if (c.linha < 0) {
            ASSERT_FALSE(sessao->fecha());
            // The highest order number is the one just closed; its total must equal the sum of its
            // titles.
            EXPECT_EQ(v("select total_liquido || '|' || sum(c.valor) from pedidos p join contas_receber c"
                        " on c.num_pedido = p.num_pedido group by p.num_pedido having p.num_pedido = max(p.num_pedido)"
                        " order by p.num_pedido desc limit 1"),
                      QStringLiteral("4999999999900.00|4999999999900.00"));
            // The closing has ended the editing, so there is nothing to cancel in this case.
            continue;
        }
        // The refused line keeps what it had, and nothing is written.
        const ItemPedido& agora = sessao->itens()[c.linha];
        // Quantity, price and total are compared together: a refused change may not leave the line
        // half altered, with a new quantity beside an old total.
        EXPECT_EQ(agora.quantidade, visto.quantidade);
        EXPECT_EQ(agora.preco_original, visto.preco_original);
        EXPECT_EQ(agora.total, visto.total);
        EXPECT_EQ(v(foto.constData()), antes);
        ASSERT_FALSE(sessao->cancela());
    }

    // A discount taken off after the order was worked out lifts it past its column: "Gravar" refuses it.
    novoDeDuasLinhas();
    const QString antes = v(foto.constData());
    ASSERT_FALSE(sessao->alteraPrecoOriginal(0, d("90")));
    // With half taken off, the order comes to 6499999999935, which has 13 digits, so both
    // quantities are accepted.
    sessao->cabecalho().perc_desconto = Decimal(50);
    sessao->calcula();
    ASSERT_FALSE(alteraItem(*sessao, 0, ColunaItem::Qtd, QStringLiteral("99.999.999.999")));
    ASSERT_FALSE(alteraItem(*sessao, 1, ColunaItem::Qtd, QStringLiteral("99.999.999.999")));
    // No calcula() follows, so the header still carries the halved total. The check has to work
    // the order out again to see that it is now 12999999999870.
    sessao->cabecalho().perc_desconto = Decimal(0);
    const QString mensagem = QStringLiteral("O campo Total Liquido aceita no máximo 13 dígitos antes da vírgula.");
    // The stock is short as well, yet the message is about the total: the bounds of the columns
    // are checked before the stock.
    const auto g = sessao->verificaGravacao();
    ASSERT_TRUE(g);
    EXPECT_EQ(g->mensagem, mensagem);
    const auto f = sessao->fecha();
    ASSERT_TRUE(f);
    EXPECT_EQ(f->mensagem, mensagem);
    EXPECT_EQ(v(foto.constData()), antes);
}

// A text typed into the order grid's columns, one after the other on the first line: read by the column's
// caption, handed to the session's rule, or ignored where the column is not typed into; the line shows the outcome.
TEST_F(SessaoPedidoTest, ValorDigitadoNaGradeDeItens)
{
    const QString naoNumero = QStringLiteral(
        "\" não é um número: use algarismos, a vírgula para os decimais e o ponto para os milhares.");
    // The cases build on one another on the same line, so their order matters: 0 is refused but
    // puts the quantity at 1, then 2,5 is accepted. With 3 % off, 60 becomes 58,20, and the last
    // case shows 2,5 × 58,20 = 145,50, as typing into the total is ignored without a message.
    struct Caso {
        int coluna;
        const char* texto;
        QString mensagem;
        const char* depois;   // the column's text afterwards
    } casos[] = {
        {ColunaItem::Qtd, "3", {}, "3"},
        {ColunaItem::Qtd, "abc", QStringLiteral("O campo Qtd: \"abc") + naoNumero, "3"},
        {ColunaItem::Qtd, "0", QStringLiteral("Quantidade precisa ser maior que zero"), "1"},
        {ColunaItem::Qtd, "1e3", QStringLiteral("O campo Qtd: \"1e3") + naoNumero, "1"},
        {ColunaItem::Qtd, "2,5", {}, "2,5"},
        {ColunaItem::PercDesc, "3", {}, "3,0000"},
        {ColunaItem::PercDesc, "150", QStringLiteral("O campo %Desc não pode passar de 100%."), "3,0000"},
        {ColunaItem::PrLiquido, "-1", QStringLiteral("O campo Pr Líquido não pode ser negativo."), "58,20"},
        {ColunaItem::PrUnitario, "-5", QStringLiteral("O campo Pr Unitário não pode ser negativo."), "60,00"},
        {ColunaItem::InfAdicionais, "ENTREGAR DE MANHÃ", {}, "ENTREGAR DE MANHÃ"},
        {ColunaItem::Total, "999", {}, "145,50"},
    };
    pedidoDeCem(*sessao);
    for (const Caso& c : casos) {
        SCOPED_TRACE(titulosItens().at(c.coluna).toStdString() + " " + c.texto);
        const Resultado r = alteraItem(*sessao, 0, c.coluna, QString::fromUtf8(c.texto));
        EXPECT_EQ(r ? r->mensagem : QString(), c.mensagem);
        // Reads the cell as the grid would show it, so the check also covers the format: four
        // decimals for the discount, two for prices, and none added to a quantity.
        EXPECT_EQ(textosItem(sessao->itens().at(0)).at(c.coluna), QString::fromUtf8(c.depois));
    }
    EXPECT_EQ(textosItem(sessao->itens().at(1)).at(ColunaItem::Qtd), QStringLiteral("1")) << "the other line is untouched";
}

// The "Grade" page's cells as the user reads them.
TEST(FichaAtendimento, TextoDaCelulaDaGrade)
{
    using kiv::platform::db::FieldType;
    // A time loses its fraction and its offset and is not moved to another zone. A number without
    // a mask is shown as the database gave it, a mask on a text is ignored, and an empty cell
    // stays empty whatever its type.
    struct Caso {
        const char* texto;
        FieldType tipo;
        const char* mascara;
        const char* esperado;
    } casos[] = {
        {"2026-12-20", FieldType::Date, "", "20/12/2026"},
        {"2026-12-20 14:03:05.25-03", FieldType::DateTime, "", "20/12/2026 14:03:05"},
        {"1234.5", FieldType::Decimal, "#,##0.00", "1.234,50"},
        {"1234.5", FieldType::Decimal, "", "1234.5"},
        {"BALCÃO", FieldType::String, "#,##0.00", "BALCÃO"},
        {"", FieldType::Date, "", ""},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(textoCelulaGrade(QString::fromUtf8(c.texto), c.tipo, QString::fromUtf8(c.mascara)), QString::fromUtf8(c.esperado))
            << c.texto;
}

// The freight picker's row of an order: by amount, and none when the order chose none.
TEST(FichaAtendimento, LinhaDoFrete)
{
    const QStringList valores = {QStringLiteral("10.00"), QStringLiteral("25.5"), QStringLiteral("0")};
    struct Caso {
        bool escolhido;
        const char* valor;
        // Row 0 stands for "no freight", so the amounts start at row 1. They are compared as
        // numbers, 25.50 matching 25.5. A chosen freight of 0 is a row like the others, while an
        // amount not in the list, or one never chosen, gives row 0.
        int linha;
    } casos[] = {{true, "25.50", 2}, {true, "10", 1}, {true, "0", 3}, {true, "7", 0}, {false, "10", 0}};
    for (const Caso& c : casos) {
        CabecalhoPedido cab;
        cab.freteEscolhido = c.escolhido;
        cab.valor_frete = d(c.valor);
        EXPECT_EQ(linhaFrete(valores, cab), c.linha) << c.valor;
    }
    // Ten digits get the mask with four before the hyphen, eleven the one with five.
    EXPECT_EQ(mascaraTelefone(QStringLiteral("1133334444")), QStringLiteral("(99)9999-9999;0;_"));
    EXPECT_EQ(mascaraTelefone(QStringLiteral("11999998888")), QStringLiteral("(99)99999-9999;0;_"));
}

// The layout's columns over the orders: titles, widths (none when unset), the mask, a field the orders do
// not have left empty, newest first.
TEST_F(SessaoPedidoTest, GradeNoLeiauteDaLoja)
{
    b->sql("insert into pedidos (num_pedido, situacao, data_pedido, codigo_cliente, total_liquido) values"
           " (30, 'ATENDIDO', '2026-12-01', 5, 1234.5), (31, 'ATENDIDO', '2026-12-02', 5, null);"
           "insert into telas (tabela, campo, campo_exibicao, largura, mascara, posicao) values"
           " ('ATENDIMENTO_GRADE', 'NUM_PEDIDO', null, 60, null, 0),"
           " ('ATENDIMENTO_GRADE', 'total_liquido', 'Total', null, '#,##0.00', 1),"
           " ('ATENDIMENTO_GRADE', 'nao_existe', 'Nada', 40, null, 2),"
           " ('ATENDIMENTO_GRADE', 'cliente', 'Cliente', 200, null, 3)");
    const GradePedidos g = gradePedidos(principal(), {30, 31});
    // Where the layout gives no title, the field's own name is used. NUM_PEDIDO in capitals still
    // finds its column.
    EXPECT_EQ(g.titulos, (QStringList {QStringLiteral("NUM_PEDIDO"), QStringLiteral("Total"), QStringLiteral("Nada"),
                                       QStringLiteral("Cliente")}));
    // An unset width is passed on as -1, which cannot be confused with a real one. The column of
    // the unknown field keeps its place and its width.
    EXPECT_EQ(g.larguras, (QList<int> {60, -1, 40, 200}));
    // The orders were asked for as 30, 31 and come back with the later one first.
    EXPECT_EQ(g.numeros, (QList<int> {31, 30}));
    ASSERT_EQ(g.linhas.size(), 2);
    // A null total gives an empty cell, not a formatted 0,00.
    EXPECT_EQ(g.linhas[0], (QStringList {QStringLiteral("31"), QString(), QString(), QStringLiteral("MARIA")}));
    EXPECT_EQ(g.linhas[1], (QStringList {QStringLiteral("30"), QStringLiteral("1.234,50"), QString(), QStringLiteral("MARIA")}));
    EXPECT_TRUE(gradePedidos(principal(), {}).linhas.isEmpty());
}

// What one closing of pedidoDeCem leaves, seen from another workstation: the order attended once, its two items,
// the stock taken once, two movements and four titles.
void esperaUmPedidoDeCem(BancoTeste& b)
{
    // Read over the whole table, without naming the order, so a second order stored by a repeated
    // save would show up in the text. The counts below work the same way.
    EXPECT_EQ(b.value("select string_agg(num_pedido || ':' || trim(situacao), ',') from pedidos"), QStringLiteral("12:ATENDIDO"));
    EXPECT_EQ(b.value("select count(*) from itens_pedido"), QStringLiteral("2"));
    EXPECT_EQ(b.value("select string_agg(estoque::text, ',' order by codigo) from estoque"), QStringLiteral("9.0000,4.0000"));
    EXPECT_EQ(b.value("select count(*) from estoque_movimentacao"), QStringLiteral("2"));
    EXPECT_EQ(b.value("select count(*) from contas_receber"), QStringLiteral("4"));
}

// The answer to the closing's COMMIT lost: asked about on a new session, so the clerk's second "Gravar" stores the
// order once, and an order that did not commit is still on the screen to be saved.
struct CasoCorte {
    // nome becomes part of the test's name, and corte says on which side of the COMMIT the
    // connection is cut. servidorFora also keeps the session from connecting again, so it cannot
    // find out what happened, and gravaNaPrimeira is the outcome expected of the first closing.
    const char* nome;
    kiv::testing::PgFaultProxy::Cut corte;
    bool servidorFora;
    bool gravaNaPrimeira;
};

// Adds the parameter to the fixture, so these tests start from the same shop and the same helpers.
class SessaoPedidoCorte : public SessaoPedidoTest, public ::testing::WithParamInterface<CasoCorte> {};

TEST_P(SessaoPedidoCorte, SegundoGravarGravaUmaVez)
{
    const CasoCorte& k = GetParam();
    // Only the edit connection goes through the proxy. The checks at the end reach the server
    // directly, so the cut does not disturb them. Declared first, the proxy is also destroyed
    // after the connection that uses it.
    kiv::testing::PgFaultProxy proxy(kiv::testing::PgTestServer::instance().port());
    auto edicao = kiv::shell::testing::conexaoTestePela(b->db, proxy.port());
    auto s = criaSessao(*edicao);
    pedidoDeCem(*s);
    ASSERT_FALSE(s->verificaGravacao());
    // Set just before fecha(), so that the COMMIT hit is the one of the closing.
    proxy.cutNextCommit(k.corte);
    proxy.refuseConnections(k.servidorFora);
    const auto primeira = s->fecha();
    // The server can be reached again from here on, or the second attempt could not succeed.
    proxy.refuseConnections(false);
    // Makes sure the cut really took place; without it the cases would pass as ordinary closings.
    EXPECT_EQ(proxy.commitsCut(), 1);
    // If the session can ask and learns that the order was stored, the first call is a success. If
    // it was not stored, or the question cannot be put, the clerk is told that the order is still
    // on the screen.
    if (k.gravaNaPrimeira) {
        EXPECT_FALSE(primeira) << primeira->mensagem.toStdString();
    } else {
        ASSERT_TRUE(primeira);
        EXPECT_TRUE(primeira->mensagem.contains(QStringLiteral("O pedido digitado continua na tela"))) << primeira->mensagem.toStdString();
        EXPECT_TRUE(s->editando());
        EXPECT_EQ(s->itens().size(), 2);
        ASSERT_FALSE(s->verificaGravacao());
        // In the case where the COMMIT did arrive but the server could not be asked, the order is
        // already stored at this point. This call must notice that and not post stock and titles a
        // second time.
        const auto segunda = s->fecha();
        EXPECT_FALSE(segunda) << segunda->mensagem.toStdString();
    }
    EXPECT_FALSE(s->editando());
    EXPECT_EQ(s->cabecalho().situacao, QStringLiteral("ATENDIDO"));
    esperaUmPedidoDeCem(*b);
}

// The four combinations of cut and reachability; just one of them is settled at the first attempt.
// GoogleTest builds the test names from nome, so these must be unique and made of letters, digits
// or underscores.
INSTANTIATE_TEST_SUITE_P(
    Cortes, SessaoPedidoCorte,
    ::testing::Values(CasoCorte {"GravadaRespostaPerdida", kiv::testing::PgFaultProxy::Cut::AfterCommit, false, true},
                      CasoCorte {"NaoGravada", kiv::testing::PgFaultProxy::Cut::BeforeCommit, false, false},
                      CasoCorte {"GravadaServidorForaAoPerguntar", kiv::testing::PgFaultProxy::Cut::AfterCommit, true, false},
                      CasoCorte {"NaoGravadaServidorForaAoPerguntar", kiv::testing::PgFaultProxy::Cut::BeforeCommit, true, false}),
    [](const auto& info) { return std::string(info.param.nome); });

// The database restarts while an order is typed: the window keeps it, and the next "Gravar" opens the edit
// transaction again and stores it, a new order under the number it was given and a changed order as changed; a
// changed order another workstation changed meanwhile is reloaded instead.
TEST_F(SessaoPedidoTest, PedidoDigitadoSobreviveAoReinicioDoBanco)
{
    auto& servidor = kiv::testing::PgTestServer::instance();
    pedidoDeCem(*sessao);
    // A server shared with others may not be restarted, in which case the test is skipped. The
    // restart cuts every connection and with it the edit transaction of the open order.
    if (!servidor.restart())
        GTEST_SKIP() << "the test server is not this process's own";
    EXPECT_TRUE(sessao->editando());
    // The transaction is opened again by this check and not by the closing, as the refusal of
    // order 41 below shows. The order must still come out as number 12, stored once.
    ASSERT_FALSE(sessao->verificaGravacao());
    const auto r = sessao->fecha();
    ASSERT_FALSE(r) << r->mensagem.toStdString();
    esperaUmPedidoDeCem(*b);

    // Two quotes without items, identical but for the number: 40 is changed by this session alone,
    // 41 also by someone else. Condition 1 goes with modality 6, so the terms pass the check.
    b->sql("insert into pedidos (num_pedido, situacao, codigo_cliente, codigo_vendedor, codigo_cond_pag, codigo_modalidade,"
           " tipo_venda, data_pedido, hora_pedido, data_entrega, id_usuario) select n, 'NAO ATENDIDO', 5, 3, 1, 6, 'ORÇAMENTO',"
           " current_date, localtime(0), current_date, 1 from unnest(array[40, 41]) n");
    ASSERT_FALSE(sessao->modifica(40));
    ASSERT_FALSE(sessao->adicionaItem(11, 1, 3));
    ASSERT_TRUE(servidor.restart());
    ASSERT_FALSE(sessao->verificaGravacao());
    const auto alterado = sessao->fecha();
    ASSERT_FALSE(alterado) << alterado->mensagem.toStdString();
    EXPECT_EQ(v("select string_agg(id_produto || ':' || quantidade, ',') from itens_pedido where num_pedido = 40"),
              QStringLiteral("11:3.0000"));

    ASSERT_FALSE(sessao->modifica(41));
    ASSERT_FALSE(sessao->adicionaItem(11, 1, 3));
    ASSERT_TRUE(servidor.restart([&] {}));
    // The restart ended the transaction that held the lock on this row, so the change can go in
    // while the order is still on the first screen.
    b->sql("update pedidos set mensagem = 'MUDOU NA OUTRA ESTACAO' where num_pedido = 41");
    const auto recusa = sessao->verificaGravacao();
    ASSERT_TRUE(recusa);
    EXPECT_TRUE(recusa->mensagem.contains(QStringLiteral("foi alterado ou aberto em outra estação"))) << recusa->mensagem.toStdString();
    // The typed item is given up here: saving it would overwrite the other workstation's change.
    // The editing has ended, and the database holds no item for the order.
    EXPECT_FALSE(sessao->editando());
    EXPECT_EQ(v("select count(*) from itens_pedido where num_pedido = 41"), QStringLiteral("0"));
}

} // namespace
