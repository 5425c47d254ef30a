// The rules behind the point-of-sale dialogs against a real PostgreSQL: the credit-sale checks
// with their cases (at the PDV and at the cash desk, which share them) and the quick product registration's code
// and barcode.
#include "platform/db/Connection.h"
#include "sales/caixa/BalcaoCaixa.h"
#include "sales/pdv/CadastroRapidoPdv.h"
#include "sales/pdv/VendaPrazo.h"
#include "shell/testing/ConexaoTeste.h"

#include <gtest/gtest.h>
#include <memory>
#include <thread>

using namespace kiv::sales::pdv;
using kiv::platform::Decimal;
using kiv::platform::db::Connection;

// gtest looks PrintTo up by argument type, so the overload has to live in the namespace of
// QString; these macros open that namespace when Qt is built inside one and expand to nothing
// otherwise. With it, a failed comparison prints readable text.
QT_BEGIN_NAMESPACE
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }
QT_END_NAMESPACE

namespace {

// Amounts are parsed from text, so a boundary such as 150.01 never passes through a binary double,
// where the cent could shift.
Decimal d(const char* s) { return Decimal::parse(QString::fromLatin1(s)); }

// Each test gets a fresh fixture object, and SetUp runs before its body, so the rows below are the
// common starting point of all three tests.
class RegrasPdv : public kiv::shell::testing::ConexaoTeste {
public:
    void SetUp() override
    {
        criaBanco(QStringLiteral("pdvregras"));
        // Later expectations lean on these rows. Code '41' is the highest numeric product code,
        // and 'P10' is not a number. Rows inserted with explicit ids don't advance their
        // sequences, hence the setval calls: the next product gets id 101 and the next brand can't
        // collide with brand 1. Location 2 has 5 days and location 1 has none; title type 1 is
        // marked to count against credit and type 2 is not.
        sql("insert into empresa (razaosocial, titulo_barra_venda) values ('LOJA', 'SIM');"
            "insert into clientes (id_cliente, nome) values (5, 'MARIA');"
            "insert into condicaopag (codigo, descricao, parcelas, diasprimparc, diasdemaisparc, cobranca, ativo) values"
            " (1, 'A VISTA', 0, 0, 0, 'NAO', 'SIM'), (3, '3X', 3, 30, 30, 'SIM', 'SIM'), (4, '2X SEM LIMITE', 2, 30, 30, 'NAO', 'SIM'),"
            " (6, '6X', 6, 30, 30, 'SIM', 'SIM'), (9, '10X', 10, 30, 30, 'SIM', 'SIM');"
            "insert into localizatitulo (codigo, descricao, dias) values (1, 'CARTEIRA', 0), (2, 'BANCO', 5);"
            "insert into tipostitulo (codigo, descricao, soma_credito) values (1, 'DUPLICATA', 'SIM'), (2, 'CHEQUE', 'NAO');"
            "insert into marca (codigo, marca) values (1, 'ACME'); select setval('marca_codigo_seq', 1);"
            "insert into produtos (id_produto, codigo_produto, descricao) values (10, 'P10', 'PARAFUSO'), (11, '41', 'PORCA');"
            "select setval('produtos_id_produto_seq', 100);"
            "insert into produtos_codigo_barras (id_produto, id_marca, codigo_barras) values (10, 1, '7891000'), (11, 1, 'ABC-1');");
    }

};

// Every case runs against freshly reset rows, first through confereVendaPrazo and then, for the
// rules both tills share, through the cash desk's confereVenda on the same rows.
TEST_F(RegrasPdv, ConferenciaDaVendaAPrazo)
{
    struct Caso {
        const char* nome;
        const char* preparo;   // after the customer's record is reset to limit 1000 with operation and location
        // Chooses which checks apply: 1 has no instalments and passes even with no credit record,
        // 3 has instalments with cobranca 'SIM' and meets the full set, and 4 has instalments with
        // cobranca 'NAO', so 5000 passes against a limit of 1000.
        int condicao;
        // The limit is inclusive. With 900 open and a purchase credit of 50, a sale of 150 gives
        // 900 + 150 - 50 = 1000 and passes; 150.01 gives 1000.01 and is refused. The extra 300 in
        // the exact case is of type 2 and leaves the sum alone.
        const char* valor;
        const char* erro;
        // True where overdue titles don't refuse the sale outright but need a release; erro is
        // then empty, so the two results must be checked together.
        bool liberacao;
    };
    // Day limits are tested on both sides. At location 2, with 5 days, a title due 5 days ago is
    // refused and one due 4 days ago passes; num_max_dias = 10 lets 9 days pass at location 1,
    // which has none of its own. With prazo_inatividade = 90, a last order 91 days old is refused
    // and one 90 days old passes, even beside an older one of 120. A customer with no orders
    // passes too.
    const Caso casos[] = {
        {"condição à vista sem registro de crédito", "delete from clientes_valor_credito", 1, "5000", "", false},
        {"sem operação de cobrança", "update clientes_valor_credito set id_operacao_cobranca = null, localizacao = null", 3, "10", "Cliente sem uma operação de cobrança padrão, altere no cadastro de clientes.", false},
        {"sem localização", "update clientes_valor_credito set localizacao = null", 3, "10", "Cliente sem uma localização padrão, altere no cadastro de clientes.", false},
        {"limite exato", "insert into contas_receber (id_cliente, valor, data_vencimento, codigo_tipo_titulo, localizacao) values (5, 900, current_date + 10, 1, 1);"
                         "insert into contas_receber (id_cliente, valor, data_vencimento, codigo_tipo_titulo, localizacao) values (5, 300, current_date + 10, 2, 1);"
                         "insert into clientes_credito_compra (id_cliente, valor) values (5, 50)", 3, "150", "", false},
        {"um centavo acima do limite", "insert into contas_receber (id_cliente, valor, data_vencimento, codigo_tipo_titulo, localizacao) values (5, 900, current_date + 10, 1, 1);"
                                       "insert into clientes_credito_compra (id_cliente, valor) values (5, 50)", 3, "150.01", "Valor do pedido ultrapassou limite de crédito", false},
        {"condição sem cobrança não olha o limite", "", 4, "5000", "", false},
        {"vencido no fim da carência", "insert into contas_receber (id_cliente, valor, data_vencimento, codigo_tipo_titulo, localizacao) values (5, 10, current_date - 5, 1, 2)", 3, "10", "Cliente com títulos vencidos, venda não permitida", false},
        {"ainda na carência", "insert into contas_receber (id_cliente, valor, data_vencimento, codigo_tipo_titulo, localizacao) values (5, 10, current_date - 4, 1, 2)", 3, "10", "", false},
        {"tolerância de 10 dias", "update clientes_valor_credito set num_max_dias = 10;"
                                  "insert into contas_receber (id_cliente, valor, data_vencimento, codigo_tipo_titulo, localizacao) values (5, 10, current_date - 9, 1, 1)", 3, "10", "", false},
        {"vencido pago não conta", "insert into contas_receber (id_cliente, valor, data_vencimento, data_pagamento, codigo_tipo_titulo, localizacao) values (5, 10, current_date - 30, current_date, 1, 1)", 3, "10", "", false},
        {"com senha", "update empresa set titulo_barra_venda = 'COM SENHA';"
                      "insert into contas_receber (id_cliente, valor, data_vencimento, codigo_tipo_titulo, localizacao) values (5, 10, current_date - 30, 1, 1)", 3, "10", "", true},
        {"vencidos ignorados", "update empresa set titulo_barra_venda = 'NAO';"
                               "insert into contas_receber (id_cliente, valor, data_vencimento, codigo_tipo_titulo, localizacao) values (5, 10, current_date - 30, 1, 1)", 3, "10", "", false},
        {"cadastro defasado", "update clientes_valor_credito set prazo_inatividade = 90;"
                              "insert into pedidos (codigo_cliente, data_pedido) values (5, current_date - 91)", 3, "10", "Cliente com cadastro defasado", false},
        {"última compra dentro do prazo", "update clientes_valor_credito set prazo_inatividade = 90;"
                                          "insert into pedidos (codigo_cliente, data_pedido) values (5, current_date - 120), (5, current_date - 90)", 3, "10", "", false},
        {"sem pedido nenhum", "update clientes_valor_credito set prazo_inatividade = 90", 3, "10", "", false},
        // A title without a location has no grace: it is overdue at both tills.
        {"vencido sem localização", "insert into contas_receber (id_cliente, valor, data_vencimento, codigo_tipo_titulo) values (5, 10, current_date - 1, 1)", 3, "10", "Cliente com títulos vencidos, venda não permitida", false},
        {"sem localização, com senha", "update empresa set titulo_barra_venda = 'COM SENHA';"
                                       "insert into contas_receber (id_cliente, valor, data_vencimento, codigo_tipo_titulo) values (5, 10, current_date - 1, 1)", 3, "10", "", true},
        // An order without a date is no last purchase: the dated one decides.
        {"pedido sem data", "update clientes_valor_credito set prazo_inatividade = 90;"
                            "insert into pedidos (codigo_cliente, data_pedido) values (5, current_date - 91), (5, null)", 3, "10", "Cliente com cadastro defasado", false},
    };
    // The cash desk asks the same of an order on a term condition; a release refused is its refusal.
    const auto balcao = [this](const Caso& c) {
        kiv::sales::caixa::PedidoCaixa pedido;
        pedido.numPedido = 1;
        pedido.idCliente = 5;
        pedido.tipoVenda = QStringLiteral("ORÇAMENTO");
        pedido.totalLiquido = d(c.valor);
        kiv::sales::caixa::VendaCaixa venda;
        venda.totalLiquido = venda.totalParcial = d(c.valor);
        venda.idCondicao = c.condicao;
        // Records whether the check called the release callback, which the returned error alone
        // would not show.
        bool pediu = false;
        const auto r = kiv::sales::caixa::confereVenda(*conn, pedido, venda, QStringLiteral("MANUAL"), [&pediu] {
            pediu = true;
            // Always refusing turns a needed release into an error that can be compared below.
            return false;
        });
        // Checks both directions: the release is requested when the case needs it and not
        // requested in any other case.
        EXPECT_EQ(pediu, c.liberacao) << "cash desk";
        EXPECT_EQ(r.erro, c.liberacao ? kTitulosVencidos : QString::fromUtf8(c.erro)) << "cash desk";
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        // Cases change the company setting as well as the customer's rows, so both are restored;
        // otherwise 'COM SENHA' or a leftover title would carry into the next case. The location
        // is 1, so a title gets days of grace only when the case supplies them.
        sql("delete from contas_receber; delete from clientes_credito_compra; delete from pedidos; delete from clientes_valor_credito;"
            "update empresa set titulo_barra_venda = 'SIM';"
            "insert into clientes_valor_credito (id_cliente, limite, localizacao, id_operacao_cobranca, prazo_inatividade, num_max_dias)"
            " values (5, 1000, 1, 1, 0, 0)");
        // An empty preparo means the case runs on the reset rows as they are.
        if (*c.preparo)
            sql(c.preparo);
        const auto r = confereVendaPrazo(*conn, 5, c.condicao, d(c.valor));
        EXPECT_EQ(r.erro, QString::fromUtf8(c.erro));
        EXPECT_EQ(r.exigeLiberacao, c.liberacao);
        // The PDV's own demands of the customer's record come before the shared checks.
        if (!QString::fromUtf8(c.erro).startsWith(QStringLiteral("Cliente sem uma")))
            balcao(c);
    }
}

TEST_F(RegrasPdv, CondicoesDoCliente)
{
    // The record exists but names no conditions, which yields nullopt, a different answer from an
    // empty list.
    sql("insert into clientes_valor_credito (id_cliente, limite) values (5, 1000)");
    EXPECT_EQ(condicoesCliente(*conn, 5, d("100")), std::nullopt);
    sql("update clientes_valor_credito set condicao1 = 3, condicao2 = 6, condicao3 = 9, valor_compra1 = 200, valor_compra2 = 500");
    // Condition 1 is in the list although the record doesn't name it, and condicao1 needs no
    // minimum here. valor_compra1 opens condicao2 and valor_compra2 opens condicao3, so 199.99
    // stays one cent short of condition 6.
    EXPECT_EQ(condicoesCliente(*conn, 5, d("199.99")), (QList<int> {1, 3}));
    // The thresholds are inclusive: exactly 200 adds condition 6, and exactly 500 adds 9. List
    // equality also fixes the order.
    EXPECT_EQ(condicoesCliente(*conn, 5, d("200")), (QList<int> {1, 3, 6}));
    EXPECT_EQ(condicoesCliente(*conn, 5, d("500")), (QList<int> {1, 3, 6, 9}));
}

TEST_F(RegrasPdv, CadastroRapidoDeProduto)
{
    // The next numeric code, not the number of products; letters kept as they are.
    auto r = gravaProdutoRapido(*conn, {QStringLiteral("ABC-2"), QStringLiteral("ARRUELA"), QStringLiteral("1.234,50"), 0, 0, {}, {}});
    EXPECT_EQ(r.erro, QString());
    // 41 + 1; counting the two seeded products would have given 3.
    EXPECT_EQ(r.codigoProduto, QStringLiteral("42"));
    // The price typed as "1.234,50" is read with a dot for thousands and a comma for decimals, and
    // the one value fills both retail and wholesale. Id 101 follows from the sequence set in
    // SetUp, and the casts fix two decimals in the text.
    EXPECT_EQ(v("select preco_varejo::numeric(15,2) || ' ' || preco_atacado::numeric(15,2) from estoque where codigo = 101"),
              QStringLiteral("1234.50 1234.50"));
    struct Recusa {
        const char* codigo;
        const char* preco;
        const char* erro;
    };
    // Barcode 7891000 is also found when padded with zeros to 14 digits, and one with letters is
    // matched as well. The last two rows use an unused barcode, so only the price can cause the
    // refusal.
    for (const Recusa& c : {Recusa {"7891000", "1", "Código de barras informado já existe cadastrado"},
                            Recusa {"00000007891000", "1", "Código de barras informado já existe cadastrado"},
                            Recusa {"ABC-1", "1", "Código de barras informado já existe cadastrado"},
                            Recusa {"", "1", "Digite o código de barras"},
                            Recusa {"555", "um real", "Valor inválido"},
                            Recusa {"555", "-1", "Valor inválido"}}) {
        SCOPED_TRACE(c.codigo);
        const auto x = gravaProdutoRapido(*conn, {QString::fromLatin1(c.codigo), QStringLiteral("X"), QString::fromLatin1(c.preco), 0, 0, {}, {}});
        EXPECT_EQ(x.erro, QString::fromUtf8(c.erro));
        // A refusal leaves the id at 0, so callers can't mistake it for a saved product.
        EXPECT_EQ(x.idProduto, 0);
    }
    // Two seeded products plus ARRUELA: none of the refusals left a row behind.
    EXPECT_EQ(v("select count(*) from produtos"), QStringLiteral("3"));
    // Only ACME was seeded, so the successful registration above created this brand itself.
    EXPECT_EQ(v("select count(*) from marca where btrim(marca) = 'DIVERSOS'"), QStringLiteral("1"));
    // Two workstations at once: two codes, one brand, and one barcode each.
    QString erros[2];
    std::thread a([&] {
        // Each thread opens its own connection, as a workstation would; one PostgreSQL connection
        // can't serve two threads at the same time.
        auto c = conecta();
        erros[0] = gravaProdutoRapido(*c, {QStringLiteral("111"), QStringLiteral("A"), QStringLiteral("1"), 0, 0, {}, {}}).erro;
    });
    std::thread b([&] {
        auto c = conecta();
        erros[1] = gravaProdutoRapido(*c, {QStringLiteral("222"), QStringLiteral("B"), QStringLiteral("1"), 0, 0, {}, {}}).erro;
    });
    // Both joins must come before the checks: they make the writes to erros visible here and
    // ensure both registrations have ended before the queries run.
    a.join();
    b.join();
    EXPECT_EQ(erros[0], QString());
    EXPECT_EQ(erros[1], QString());
    // Either thread may come first, so the codes are compared as a sorted pair and not tied to a
    // product. They follow 42; a shared reading of the highest code would give 43 twice. Filtering
    // by id > 101 tolerates gaps in the sequence.
    EXPECT_EQ(v("select string_agg(codigo_produto, ' ' order by codigo_produto) from produtos where id_produto > 101"), QStringLiteral("43 44"));
    // Both registrations reused the existing brand row instead of adding another.
    EXPECT_EQ(v("select count(*) from marca where btrim(marca) = 'DIVERSOS'"), QStringLiteral("1"));
}

} // namespace
