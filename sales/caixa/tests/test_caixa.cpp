// The cash register against a real PostgreSQL with the shipped structure: opening and numbering,
// the sale's recording and its rollback, entries, maintenance, vouchers, and the report texts.
#include "finance/liquidacao/ValesFinanceiro.h"
#include "platform/db/Connection.h"
#include "platform/testing/PgFaultProxy.h"
#include "sales/caixa/BalcaoCaixa.h"
#include "sales/caixa/ModalidadesCaixa.h"
#include "sales/caixa/GravacaoVenda.h"
#include "sales/caixa/InstanciaUnica.h"
#include "sales/caixa/LancamentosCaixa.h"
#include "sales/caixa/RegistroCaixa.h"
#include "sales/caixa/RelatoriosCaixa.h"
#include "sales/caixa/RelatoriosFechamento.h"
#include "sales/caixa/Vales.h"
#include "sales/caixa/ui/TfrmCaixa.h"
#include "sales/caixa/ui/TfrmCaixa_Visualiza.h"
#include "shell/Gravacao.h"
#include "shell/testing/ConexaoTeste.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <latch>
#include <memory>
#include <thread>
#include <tuple>
#include <vector>

using namespace kiv::sales::caixa;
using kiv::platform::Decimal;
using kiv::platform::db::Connection;

// GoogleTest finds PrintTo by argument-dependent lookup, so it has to stand in QString's own
// namespace; the macros open that namespace when Qt was built with one and do nothing otherwise.
// Without it a failed comparison would not show readable text. The quotes make blanks at the ends
// visible, which matters here because report lines and some messages are compared with their
// padding.
QT_BEGIN_NAMESPACE
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }
QT_END_NAMESPACE

namespace {

// Amounts are written as text with a dot for the decimals, so no expected value passes through a
// binary floating-point number on its way to Decimal.
Decimal d(const char* s) { return Decimal::parse(QString::fromLatin1(s)); }
// The three helpers build the runs of blanks, dashes and asterisks of the expected report lines,
// so that a width can be read as a number. For example, the 17 characters of "TROCO DE INICIO: "
// plus 9 blanks plus the 6 of "100,00" give a line of 32.
QString sp(int n) { return QString(n, QLatin1Char(' ')); }
QString h(int n) { return QString(n, QLatin1Char('-')); }
QString ast(int n) { return QString(n, QLatin1Char('*')); }

// The fixture gives the tests a database with one company, eight users, five payment modalities,
// two payment conditions and two unattended orders, and helpers that bring a register to a known
// state. Tests drive the cash desk functions through the connection and then check the tables with
// plain SQL, so a wrong row is noticed even when the function reports success. The codes are fixed
// and the tests use them as literals: changing a seed value here means following it through the
// expected texts.
class CaixaTest : public kiv::shell::testing::ConexaoTeste {
public:
    // GoogleTest runs this before every test of the fixture, so a test can alter or delete seed
    // rows without arranging to put them back.
    void SetUp() override
    {
        criaBanco(QStringLiteral("caixa"));
        // What the tests lean on: modality 1 is cash, 3 pays by voucher, 4 by customer credit and
        // 5 makes titles; condition 1 is payment at once and condition 2 has two instalments.
        // Order 5807 takes 1 of the 10 pieces in stock for 65, and order 5900 takes 2 pieces for
        // 12,50 and is meant for delivery. Customer 5 has a credit limit of 1000.
        sql("insert into empresa (razaosocial, fantasia, uf, tipo_titulo_default, consiste_vendas_caixa)"
            " values ('LOJA KIV LTDA', 'LOJA KIV', 'SP', 1, 'NAO');"
            "insert into usuarios (idusuario, nome) values (1, 'ANA'), (2, 'BETO'), (3, 'CAIO'), (4, 'DORA'),"
            " (5, 'EDU'), (6, 'FABI'), (7, 'GIL'), (8, 'HELO');"
            "insert into modalidadepag (codigo, descricao, caixa, estoque, titulos, cheque, controla_recebiveis,"
            " tipo_modalidade, ativo) values"
            " (1, 'DINHEIRO', 'SIM', 'SIM', 'NAO', 'NAO', 'NAO', 'NORMAL', 'SIM'),"
            " (2, 'CARTAO DEBITO', 'SIM', 'SIM', 'NAO', 'NAO', 'NAO', 'NORMAL', 'SIM'),"
            " (3, 'VALE', 'SIM', 'SIM', 'NAO', 'NAO', 'NAO', 'VALE', 'SIM'),"
            " (4, 'CREDITO', 'SIM', 'SIM', 'NAO', 'NAO', 'NAO', 'CREDITO', 'SIM'),"
            " (5, 'CREDIARIO', 'SIM', 'SIM', 'SIM', 'NAO', 'NAO', 'NORMAL', 'SIM');"
            "insert into condicaopag (codigo, descricao, parcelas, diasprimparc, diasdemaisparc, cobranca, ativo) values"
            " (1, 'A VISTA', 0, 0, 0, 'NAO', 'SIM'), (2, '2X', 2, 0, 30, 'SIM', 'SIM');"
            "insert into vendedores (codigo, nome, ativo) values (3, 'JOAO', 'SIM');"
            "insert into clientes (id_cliente, nome, ativo) values (5, 'MARIA', 'SIM');"
            "insert into localizatitulo (codigo, descricao, dias) values (1, 'CARTEIRA', 0);"
            "insert into tipostitulo (codigo, descricao, soma_credito) values (1, 'DUPLICATA', 'SIM');"
            "insert into clientes_valor_credito (id_cliente, limite, localizacao, id_operacao_cobranca, prazo_inatividade,"
            " num_max_dias) values (5, 1000, 1, 1, 0, 0);"
            "insert into planocontadespesa (codigo, descricao) values ('00001', 'DESPESAS GERAIS');"
            "insert into marca (codigo, marca) values (1, 'ACME');"
            "insert into produtos (id_produto, codigo_produto, descricao, codigo_grupo1) values (10, 'P10', 'PARAFUSO', 1);"
            "insert into estoque (codigo, codigo_marca, estoque, estoque_oferta, preco_varejo, preco_atacado, preco_custo,"
            " qtde_desconto, desconto_varejo, desconto_atacado) values (10, 1, 10, 0, 65, 60, 30, 0, 0, 0);"
            "insert into pedidos (num_pedido, data_pedido, codigo_cliente, codigo_vendedor, codigo_cond_pag, situacao,"
            " total_bruto, total_liquido, valor_frete, tipo_entrega, origem, tipo_venda) values"
            " (5807, current_date, 5, 3, 1, 'NAO ATENDIDO', 65, 65, 0, 'RETIRA', 'BALCAO', 'PEDIDO'),"
            " (5900, current_date, 5, 3, 1, 'NAO ATENDIDO', 12.50, 12.50, 0, 'ENTREGA', 'BALCAO', 'PEDIDO');"
            "insert into itens_pedido (num_pedido, item_pedido, id_produto, codigo_marca, quantidade, preco, desconto, total)"
            " values (5807, 1, 10, 1, 1, 65, 0, 65), (5900, 1, 10, 1, 2, 6.25, 0, 12.50);");
        // The day comes from the server because the rows are dated with current_date. The
        // workstation's own clock could be on another day around midnight or in another time zone,
        // and the expected dates would then differ.
        hoje = conn->selectValue(QStringLiteral("select current_date")).toDate();
        ctx.usuario = QStringLiteral("ANA");
        ctx.hoje = hoje;
    }




    // Opens a register and hands back its identity. The check inside does not stop the test, so
    // after a refusal the caller goes on with whatever register the result holds. An opening
    // change of "0" writes the header row alone; another amount also writes a change row and its
    // payment row.
    Caixa abre(int usuario, const char* troco)
    {
        const auto r = abreCaixa(*conn, usuario, d(troco));
        EXPECT_EQ(r.erro, QString());
        return r.caixa;
    }

    // Order 5807 (65,00) paid 50,00 and 20,00 in cash, 5,00 change.
    VendaCaixa vendaDuasLinhas(const Caixa& c)
    {
        VendaCaixa venda;
        venda.caixa = c;
        venda.idUsuario = 1;
        venda.numPedido = 5807;
        venda.hora = QStringLiteral("10:00:00");
        // These totals belong to the two rows below: 50 + 20 = 70 received, less 65 net, leaves 5
        // of change. A test that swaps the rows has to set totalParcial and troco again, or the
        // sale would no longer agree with its own lines.
        venda.totalPedido = venda.totalLiquido = d("65");
        venda.totalParcial = d("70");
        venda.troco = d("5");
        venda.idCondicao = 1;
        LinhaPagamento a;
        a.idModalidade = 1;
        a.modalidade = QStringLiteral("DINHEIRO");
        a.valor = d("50");
        LinhaPagamento b = a;
        b.valor = d("20");
        venda.linhas = {a, b};
        return venda;
    }

    // The fixture day: opening 100,00; the two-row sale; its reversal; a withdrawal of 30,00 split
    // over two modality rows (cash 20,00, debit card 10,00).
    Caixa diaCompleto()
    {
        // The steps depend on each other: the sale needs the open register, and the reversal needs
        // the sale to have been recorded. The day's closing total follows from them as 100 + 65 -
        // 65 - 30 = 70, the figure the report tests expect.
        const Caixa c = abre(1, "100");
        const auto g = gravaVenda(*conn, vendaDuasLinhas(c), {});
        EXPECT_EQ(g.erro, QString());
        Lancamento estorno;
        estorno.tipo = kEstorno;
        estorno.valor = d("65");
        estorno.numPedido = 5807;
        estorno.obs = historicoPadrao(kEstorno);
        EXPECT_EQ(gravaLancamento(*conn, c, 1, estorno).erro, QString());
        Lancamento retirada;
        retirada.tipo = kRetirada;
        retirada.valor = d("30");
        retirada.idModalidade = 1;
        retirada.planoConta = QStringLiteral("00001");
        retirada.obs = historicoPadrao(kRetirada);
        // The withdrawal is recorded with one payment row and split afterwards in SQL, which needs
        // the id returned here. The entry's total stays 30 while its rows become 20 and 10. The id
        // is put into the text itself because that text holds two statements and is run without
        // bound parameters.
        const auto r = gravaLancamento(*conn, c, 1, retirada);
        EXPECT_EQ(r.erro, QString());
        (void)conn->exec(QStringLiteral("update caixa_modalidades set valor = 20 where id_caixa = :id;"
                                        "insert into caixa_modalidades (id_caixa, id_modalidade_pagamento, valor) values (:id, 2, 10)")
                             .replace(QStringLiteral(":id"), QString::number(r.idCaixa)),
                         {}, kiv::platform::db::Repeat::Never);
        return c;
    }

    // The report headers write the day with dashes. The register's status text and the order rows
    // of the consistency report use slashes instead, so those tests format the day themselves.
    QString dia() const { return hoje.toString(QStringLiteral("dd-MM-yyyy")); }

    QDate hoje;
    ContextoRelatorio ctx;
};

// Compares line by line up to the shorter list and only then the lengths. A missing or extra line
// therefore cannot index past the end, and the first differing line is reported by its number,
// counted from 1, before the difference in length.
void comparaLinhas(const QStringList& obtido, const QStringList& esperado)
{
    for (int i = 0; i < std::min(obtido.size(), esperado.size()); ++i) {
        EXPECT_EQ(obtido.at(i), esperado.at(i)) << "line " << i + 1;
    }
    EXPECT_EQ(obtido.size(), esperado.size());
}

// ---- opening and numbering

TEST_F(CaixaTest, AberturaNumeraPorDiaEGravaOTrocoInicial)
{
    // Users 1 and 2 open on the same day and get numbers 1 and 2, so the numbering runs over the
    // day and not per user. In between, a second opening by user 1 is refused because that user's
    // register is still open.
    const Caixa a = abre(1, "0");
    EXPECT_EQ(a.numCaixa, 1);
    EXPECT_EQ(v("select count(*) from caixa"), QStringLiteral("1")) << "change 0 writes the header only";
    EXPECT_EQ(abreCaixa(*conn, 1, d("10")).erro, QStringLiteral("O caixa já está aberto"));
    const Caixa b = abre(2, "50");
    EXPECT_EQ(b.numCaixa, 2);
    // Both rows of an opening are in the same table. The header carries the opening time and the
    // change row does not, so the missing time is what picks out the 50,00 entry here.
    EXPECT_EQ(v("select total || ' ' || operacao || ' ' || obs from caixa where id_usuario = 2 and hora_abertura is null"),
              QStringLiteral("50.00 + Troco inicial"));
    EXPECT_EQ(v("select m.id_modalidade_pagamento || ' ' || m.valor from caixa_modalidades m"
                " join caixa c on c.id_caixa = m.id_caixa where c.id_usuario = 2"),
              QStringLiteral("1 50.00"));
    // Only the start of the status text is compared, up to the day, since what comes after it is
    // not fixed by the test. A user without a register gets the plain closed text.
    const auto status = verificaCaixaAberto(*conn, 2, QStringLiteral("BETO"));
    EXPECT_TRUE(status.aberto);
    EXPECT_TRUE(status.estado.startsWith(QStringLiteral("Caixa aberto em: ") + hoje.toString(QStringLiteral("dd/MM/yyyy"))));
    EXPECT_EQ(status.numero, QStringLiteral("Num caixa: 2"));
    EXPECT_EQ(verificaCaixaAberto(*conn, 3, QStringLiteral("CAIO")).estado, QStringLiteral("Caixa fechado"));
}

TEST_F(CaixaTest, AberturaRecusaCadastrosIncompletos)
{
    // The cases run one after the other on the same database, so the second has to remove the card
    // row of the first; otherwise the card refusal would come back and hide the missing cash
    // modality. Customer 99 does not exist in the seed, which is what makes the card unlinked.
    struct Caso {
        const char* ajuste;
        const char* erro;
    } casos[] = {
        {"insert into cartao_credito (id_cartao_credito, cartao, id_cliente) values (1, 'VISA', 99)",
         "Cartão de crédito sem cliente vinculado, ajuste isso antes de abrir o caixa"},
        {"delete from cartao_credito; update modalidadepag set ativo = 'NAO' where codigo = 1",
         "Modalidade dinheiro não localizada, ajuste isso antes de abrir o caixa"},
    };
    for (const auto& c : casos) {
        sql(c.ajuste);
        EXPECT_EQ(abreCaixa(*conn, 1, d("10")).erro, QString::fromUtf8(c.erro));
        // The refusal has to come before any row is written: not even a header may remain.
        EXPECT_EQ(v("select count(*) from caixa"), QStringLiteral("0"));
    }
}

TEST_F(CaixaTest, CaixaDeOntemNaoFechadoSegueAbertoComSuaData)
{
    // A header with an opening time and no closing time is an open register, whatever its day. It
    // is inserted directly because abreCaixa gives no way to choose yesterday.
    sql("insert into caixa (id_usuario, tipo_registro, data, hora_abertura, num_caixa, obs)"
        " values (1, 'ABERTURA', current_date - 1, '08:00', 3, 'Abertura de Caixa')");
    const auto c = caixaAberto(*conn, 1);
    ASSERT_TRUE(c);
    EXPECT_EQ(c->data, hoje.addDays(-1));
    EXPECT_TRUE(verificaCaixaAberto(*conn, 1, QStringLiteral("ANA")).estado.startsWith(QStringLiteral("Caixa não foi fechado em: ")));
    Lancamento reforco;
    reforco.tipo = kReforco;
    reforco.valor = d("10");
    reforco.idModalidade = 1;
    ASSERT_EQ(gravaLancamento(*conn, *c, 1, reforco).erro, QString());
    // The entry takes the register's own day and number 3, not the day on which it is typed. Dated
    // today, it would fall outside the register it belongs to.
    EXPECT_EQ(v("select data = current_date - 1 and num_caixa = 3 from caixa where tipo_registro = 'REFORÇO'"), QStringLiteral("true"));
}

// The answer to a cash entry's COMMIT lost: the entry's next "Gravar" (the window kept it) asks the server
// first, so one entry stands whichever way the session was cut.
TEST_F(CaixaTest, LancamentoComConfirmacaoPerdidaGravaUmaVez)
{
    using kiv::testing::PgFaultProxy;
    const auto aberto = abreCaixa(*conn, 1, Decimal());
    ASSERT_EQ(aberto.erro, QString());
    const auto c = caixaAberto(*conn, 1);
    ASSERT_TRUE(c);
    // servidorFora turns new connections away, so the question after the lost answer cannot be put
    // to the server. gravaNaPrimeira is whether the first call is expected to report success by
    // itself.
    struct Caso {
        const char* nome;
        PgFaultProxy::Cut corte;
        bool servidorFora;
        bool gravaNaPrimeira;
    };
    // In the first case the entry was stored and the question finds it, so the call succeeds. In
    // the second nothing was stored and the call can say so for certain. In the third the entry
    // stands but nobody can be asked, so the result is uncertain and the second attempt has to
    // discover the existing row.
    const Caso casos[] = {
        {"gravado, resposta perdida", PgFaultProxy::Cut::AfterCommit, false, true},
        {"não gravado", PgFaultProxy::Cut::BeforeCommit, false, false},
        {"gravado, servidor fora ao perguntar", PgFaultProxy::Cut::AfterCommit, true, false},
    };
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.nome);
        // Each case starts without a reinforcement entry. The payment rows go first because they
        // are found through the entry's id, which is gone once the entry is deleted.
        sql("delete from caixa_modalidades where id_caixa in (select id_caixa from caixa where tipo_registro = 'REFORÇO');"
            "delete from caixa where tipo_registro = 'REFORÇO'");
        PgFaultProxy proxy(kiv::testing::PgTestServer::instance().port());
        // Only this connection runs through the proxy. The checks below use the fixture's direct
        // connection and see what the server really holds, even while the proxy refuses.
        auto estacao = kiv::shell::testing::conexaoTestePela(db, proxy.port());
        // One mark serves both attempts of a case, and this is what ties the second call to the
        // first. It is declared inside the loop so that the next case starts with a new one.
        kiv::platform::db::SaveMark marca;
        Lancamento reforco;
        reforco.tipo = kReforco;
        reforco.valor = d("10");
        reforco.idModalidade = 1;
        proxy.cutNextCommit(k.corte);
        proxy.refuseConnections(k.servidorFora);
        auto r = gravaLancamento(*estacao, *c, 1, reforco, &marca);
        // The refusal is lifted before the second attempt; the server is back when the operator
        // presses the button again.
        proxy.refuseConnections(false);
        // Proves that the commit was really interrupted. Without this check the test could pass on
        // an undisturbed save.
        EXPECT_EQ(proxy.commitsCut(), 1);
        if (!k.gravaNaPrimeira) {
            EXPECT_NE(r.erro, QString());
            // A failed save that is known to have stored nothing is not uncertain. The flag is set
            // only in the case where the server could not be asked.
            EXPECT_EQ(r.incerto, k.servidorFora) << "only an unanswered question keeps the window";
            r = gravaLancamento(*estacao, *c, 1, reforco, &marca);
        }
        EXPECT_EQ(r.erro, QString());
        // The ids of the entries found are joined into one text, so a duplicate would give
        // something like "7,8" and fail, and a single row must also be the very one the call
        // reported.
        EXPECT_EQ(v("select string_agg(id_caixa::text, ',') from caixa where tipo_registro = 'REFORÇO'"), QString::number(r.idCaixa));
        EXPECT_EQ(v("select count(*) from caixa_modalidades m join caixa c on c.id_caixa = m.id_caixa"
                    " where c.tipo_registro = 'REFORÇO'"),
                  QStringLiteral("1"));
    }
}

// Eight workstations open registers at the same moment, then eight tills spend one voucher.
TEST_F(CaixaTest, OitoEstacoesAoMesmoTempo)
{
    // Every thread gets a connection of its own; the fixture's connection is used only by the main
    // thread, before the threads start and after they have ended.
    std::vector<std::unique_ptr<Connection>> estacoes;
    for (int i = 0; i < 8; ++i)
        estacoes.push_back(conecta());
    // The vector has its full size before the threads start, and thread i writes only to element
    // i, so no lock is needed and nothing is reallocated under them.
    std::vector<ResultadoAbertura> aberturas(8);
    {
        // The latch holds back the threads until the eighth has arrived, so the calls overlap as
        // far as possible instead of running one after the other. It is declared before the
        // threads, and they are joined inside the same block, so it outlives them.
        std::latch largada(8);
        std::vector<std::thread> t;
        for (int i = 0; i < 8; ++i)
            t.emplace_back([&, i] {
                largada.arrive_and_wait();
                aberturas[i] = abreCaixa(*estacoes[i], i + 1, d("10"));
            });
        for (auto& x : t)
            x.join();
    }
    // A set drops duplicates, so two registers with the same number would leave fewer than eight
    // elements, and a gap in the numbering would put a wrong number among them.
    QSet<int> numeros;
    for (const auto& a : aberturas) {
        EXPECT_EQ(a.erro, QString());
        numeros.insert(a.caixa.numCaixa);
    }
    EXPECT_EQ(numeros, (QSet<int> {1, 2, 3, 4, 5, 6, 7, 8}));

    sql("insert into vale (num_vale, codigo_seguranca, valor, data, sequencia) values (77, '4815162342', 65, current_date, 1)");
    // Each till gets an order of its own, 7000 to 7007. The voucher is then the only thing they
    // compete for, and no sale can be refused because its order was already recorded.
    for (int i = 0; i < 8; ++i)
        sql(QStringLiteral("insert into pedidos (num_pedido, data_pedido, codigo_cliente, codigo_cond_pag, situacao, total_bruto,"
                           " total_liquido, valor_frete) values (%1, current_date, 5, 1, 'ATENDIDO', 65, 65, 0)")
                .arg(7000 + i)
                .toUtf8()
                .constData());
    std::vector<ResultadoGravacao> gravacoes(8);
    {
        std::latch largada(8);
        std::vector<std::thread> t;
        for (int i = 0; i < 8; ++i)
            t.emplace_back([&, i] {
                VendaCaixa venda;
                venda.caixa = aberturas[i].caixa;
                venda.idUsuario = i + 1;
                venda.numPedido = 7000 + i;
                // The voucher of 65 pays the order exactly, so there is no change and no
                // counter-voucher to add to the voucher table.
                venda.totalPedido = venda.totalLiquido = venda.totalParcial = d("65");
                venda.idCondicao = 1;
                LinhaPagamento vale;
                vale.idModalidade = 3;
                vale.valor = d("65");
                vale.vale = 77;
                vale.codigoSeguranca = QStringLiteral("4815162342");
                venda.linhas = {vale};
                largada.arrive_and_wait();
                gravacoes[i] = gravaVenda(*estacoes[i], venda, {});
            });
        for (auto& x : t)
            x.join();
    }
    // Exactly one sale may win, but which one is left open. The losers must get the ordinary
    // refusal for a used voucher rather than a database error, and the order noted on the voucher
    // must be the winner's.
    int gravadas = 0;
    int vencedor = 0;
    for (int i = 0; i < 8; ++i) {
        if (gravacoes[i].erro.isEmpty()) {
            ++gravadas;
            vencedor = 7000 + i;
        } else {
            EXPECT_EQ(gravacoes[i].erro, QStringLiteral("Esse vale já foi utilizado"));
        }
    }
    EXPECT_EQ(gravadas, 1);
    EXPECT_EQ(v("select num_pedido_utilizado from vale where num_vale = 77"), QString::number(vencedor));
    EXPECT_EQ(v("select count(*) from caixa where tipo_registro = 'VENDA'"), QStringLiteral("1"));
}

// ---- recording

// A server error the program does not expect reaches the cashier in Portuguese, its text only in the log.
const QString kErroBanco = QStringLiteral("Erro no banco de dados; nada foi gravado. Contate o suporte.");

// Makes the recording fail at one write after another and checks that nothing of the sale stays
// behind. For each step a trigger raises an error in the table concerned, the sale is tried, and a
// snapshot of the tables is compared with the one taken before. At the end the same sale goes
// through on the same connection, which shows that the failures left neither data nor an open
// transaction.
TEST_F(CaixaTest, GravacaoDesfazTudoQuandoUmPassoFalha)
{
    // A sale that goes through every step: a voucher worth more than the order (its change is a
    // counter-voucher), customer credit, a term condition (titles) and an item (stock).
    sql("insert into vale (num_vale, codigo_seguranca, valor, data, sequencia, num_pedido_devolucao)"
        " values (41, '1234567890', 70, current_date, 1, 900);"
        "insert into clientes_credito_compra (id_cliente, data, valor, descricao) values (5, current_date, 50, 'DEVOLUCAO');"
        "update empresa set tipo_titulo_default = 1;"
        "create function falha_injetada() returns trigger language plpgsql as $$"
        " begin raise exception 'falha injetada em %', tg_table_name; end $$;");
    const Caixa c = abre(1, "0");
    VendaCaixa venda;
    venda.caixa = c;
    venda.idUsuario = 1;
    venda.numPedido = 5807;
    venda.hora = QStringLiteral("11:00:00");
    venda.totalPedido = venda.totalLiquido = d("65");
    // The voucher of 70 and the 10 of credit make 80 received against 65 net. The 15 of change is
    // what the counter-voucher must carry later.
    venda.totalParcial = d("80");
    venda.troco = d("15");
    venda.idCondicao = 2;
    LinhaPagamento vale;
    vale.idModalidade = 3;
    vale.valor = d("70");
    vale.vale = 41;
    vale.codigoSeguranca = QStringLiteral("1234567890");
    LinhaPagamento credito;
    credito.idModalidade = 4;
    credito.valor = d("10");
    venda.linhas = {vale, credito};

    // The snapshot joins the figures of the tables the sale writes to into one text. The coalesce
    // calls are needed because in SQL a single null would turn the whole concatenation into null,
    // and two nulls would then compare as equal snapshots.
    const auto estado = [this] {
        return v("select (select count(*) from caixa where num_pedido = 5807) || '|'"
                 " || (select count(*) from caixa_modalidades) || '|'"
                 " || coalesce((select num_pedido_utilizado::text from vale where num_vale = 41), '-') || '|'"
                 " || (select count(*) from vale) || '|'"
                 " || (select count(*) || ':' || coalesce(sum(valor), 0) from clientes_credito_compra where data_utilizacao is null) || '|'"
                 " || (select estoque from estoque where codigo = 10) || '|'"
                 " || (select count(*) from estoque_movimentacao) || '|'"
                 " || (select count(*) from contas_receber) || '|'"
                 " || (select trim(situacao) from pedidos where num_pedido = 5807)");
    };
    const QString antes = estado();
    // gatilho is the middle of a create trigger statement. Its fourth word has to be the table
    // name, because the loop cuts the name out of it to drop the trigger again. The when clauses
    // separate steps that write to the same table, such as the sale row and the later update with
    // its change.
    struct Passo {
        const char* nome;
        const char* gatilho;
    } passos[] = {
        {"sale row", "before insert on caixa for each row when (new.tipo_registro = 'VENDA')"},
        {"payment rows", "before insert on caixa_modalidades for each row"},
        {"voucher", "before update on vale for each row"},
        {"customer credit", "before update on clientes_credito_compra for each row"},
        {"credit remainder", "before insert on clientes_credito_compra for each row"},
        {"change", "before update on caixa for each row when (new.troco is not null)"},
        {"counter-voucher", "before insert on vale for each row"},
        {"order", "before update on pedidos for each row"},
        {"stock", "before insert on estoque_movimentacao for each row"},
        {"titles", "before insert on contas_receber for each row"},
    };
    for (const auto& p : passos) {
        sql((QStringLiteral("create trigger falha ") + QString::fromLatin1(p.gatilho) + QStringLiteral(" execute function falha_injetada()"))
                .toUtf8()
                .constData());
        const auto r = gravaVenda(*conn, venda, {});
        // The injected text must not reach the cashier, who gets the general message only.
        EXPECT_EQ(r.erro, kErroBanco) << p.nome;
        EXPECT_EQ(estado(), antes) << p.nome;
        // A transaction left open would drag the following statements of this connection with it,
        // including the next trial.
        EXPECT_FALSE(conn->inTransaction()) << p.nome;
        // For "before insert on caixa for each row", words 0 to 2 are "before insert on" and word
        // 3 is "caixa". Dropping a trigger in PostgreSQL needs its table, and a trigger left in
        // place would make the next step fail for the wrong reason.
        const QString tabela = QString::fromLatin1(p.gatilho).section(QLatin1Char(' '), 3, 3);
        sql((QStringLiteral("drop trigger falha on ") + tabela).toUtf8().constData());
    }

    // The operator presses "Gravar" again once the fault is gone.
    const auto r = gravaVenda(*conn, venda, {});
    ASSERT_EQ(r.erro, QString());
    // The row holds 65 of sale, 80 received and 15 of change, and the change is put down to
    // modality 3, the voucher.
    EXPECT_EQ(conn->selectValue(QStringLiteral("select total || ' ' || total_recebido || ' ' || troco || ' ' || id_modalidade_troco"
                                               " from caixa where id_caixa = :id"),
                                {{QStringLiteral("id"), r.idCaixa}})
                  .toString(),
              QStringLiteral("65.00 80.00 15.00 3"));
    EXPECT_EQ(v("select num_pedido_utilizado from vale where num_vale = 41"), QStringLiteral("5807"));
    ASSERT_EQ(r.contraVales.size(), 1);
    // The counter-voucher is worth the change, 80 - 65 = 15, and takes over sequence 1 and return
    // 900 from voucher 41, so the customer's remaining money can still be traced to the original
    // return.
    EXPECT_EQ(conn->selectValue(QStringLiteral("select valor || ' ' || tipo || ' ' || sequencia || ' ' || num_pedido_devolucao"
                                               " from vale where num_vale = :n"),
                                {{QStringLiteral("n"), r.contraVales.first().first}})
                  .toString(),
              QStringLiteral("15.00 CONTRA VALE 1 900"));
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^[0-9]{10}$"))
                    .match(v("select codigo_seguranca from vale where tipo = 'CONTRA VALE'"))
                    .hasMatch());
    EXPECT_EQ(v("select string_agg(valor::text, ' ' order by id_cliente_credito_compra) from clientes_credito_compra"
                " where data_utilizacao is null"),
              QStringLiteral("40.00")) << "50,00 of credit, 10,00 spent: a new row holds 40,00";
    EXPECT_EQ(v("select estoque from estoque where codigo = 10"), QStringLiteral("9.0000"));
    // Condition 2 has two instalments and each payment row is split by itself: 70 gives 35 + 35
    // and 10 gives 5 + 5. Both rows use the same two title numbers, which is why each number
    // appears twice.
    EXPECT_EQ(v("select string_agg(titulo || '=' || valor, ' ' order by titulo) from contas_receber"),
              QStringLiteral("000005807-001/002=35.00 000005807-001/002=5.00 000005807-002/002=35.00 000005807-002/002=5.00"));
    // The order ends as attended and as a sale. It takes condition 2 from the sale, and its
    // modality, 3, is that of the first payment row.
    EXPECT_EQ(v("select trim(situacao) || ' ' || tipo_venda || ' ' || codigo_cond_pag || ' ' || codigo_modalidade from pedidos"
                " where num_pedido = 5807"),
              QStringLiteral("ATENDIDO VENDA 2 3"));
    EXPECT_EQ(gravaVenda(*conn, venda, {}).erro, QStringLiteral("Pedido já passou pelo caixa"));
}

TEST_F(CaixaTest, GravacaoRecusaValeRepetidoECaixaFechado)
{
    sql("insert into vale (num_vale, codigo_seguranca, valor, data, sequencia) values (42, '1111111111', 30, current_date, 1)");
    const Caixa c = abre(1, "0");
    VendaCaixa venda = vendaDuasLinhas(c);
    LinhaPagamento vale;
    vale.idModalidade = 3;
    vale.valor = d("30");
    vale.vale = 42;
    vale.codigoSeguranca = QStringLiteral("1111111111");
    // The same voucher stands in two rows of one sale. It is still open when the recording starts,
    // so a check against its state at that moment would let both through. The sale has to fail as
    // a whole, and the checks below want the voucher open again.
    venda.linhas = {vale, vale};
    venda.totalParcial = d("60");
    venda.troco = Decimal();
    EXPECT_EQ(gravaVenda(*conn, venda, {}).erro, QStringLiteral("Esse vale já foi utilizado"));
    EXPECT_EQ(v("select count(*) from caixa where num_pedido = 5807"), QStringLiteral("0"));
    EXPECT_EQ(v("select coalesce(num_pedido_utilizado::text, 'aberto') from vale where num_vale = 42"), QStringLiteral("aberto"));

    // The register is closed behind the caller's back while c still describes it as it was when
    // opened. The recording has to ask the database and not rely on the struct it is given.
    sql("update caixa set hora_fechamento = '18:00'");
    EXPECT_EQ(gravaVenda(*conn, vendaDuasLinhas(c), {}).erro, QStringLiteral("Caixa não está aberto"));
}

// One "spent" condition for every road: a voucher used in a settlement (date of use, no order)
// pays no more at the counter, neither in the look-up nor in the recording.
TEST_F(CaixaTest, ValeGastoEmQualquerCaminhoNaoPagaNoCaixa)
{
    // Four states of a voucher: 51 stays open, 52 is spent below by a settlement, 53 has both an
    // order and a date of use, and 54 is deleted.
    sql("insert into vale (num_vale, codigo_seguranca, valor, data, sequencia) values"
        " (51, '5151', 30, current_date, 1), (52, '5252', 30, current_date, 1),"
        " (53, '5353', 30, current_date, 1), (54, '5454', 30, current_date, 1);"
        "update vale set num_pedido_utilizado = 5900, data_utilizado = current_date where num_vale = 53;"
        "update vale set deletado = 'SIM' where num_vale = 54");
    // The settlement marks the use by date and leaves the order empty, which the next line makes
    // sure of. A test of "spent" that looked at the order number alone would take voucher 52 for
    // open.
    ASSERT_TRUE(kiv::finance::liquidacao::utilizaVale(*conn, 52, QStringLiteral("5252"), QStringLiteral(" | liquidação"), hoje));
    ASSERT_EQ(v("select coalesce(num_pedido_utilizado::text, 'sem pedido') from vale where num_vale = 52"), QStringLiteral("sem pedido"));
    // A wrong code and a deleted voucher get the same answer, so the till does not learn whether
    // the number exists. Only a matching code reveals that the voucher was used.
    const struct {
        int vale;
        const char* codigo;
        const char* erro;
    } casos[] = {
        {51, "5151", ""},
        {51, "9999", "Vale não encontrado"},
        {52, "5252", "Esse vale já foi utilizado"},
        {53, "5353", "Esse vale já foi utilizado"},
        {54, "5454", "Vale não encontrado"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.vale);
        const auto r = consultaValeResgate(*conn, QString::number(c.vale), QString::fromLatin1(c.codigo));
        EXPECT_EQ(r.erro, QString::fromUtf8(c.erro));
        if (r.erro.isEmpty()) {
            EXPECT_EQ(r.vale.valor, d("30"));
        }
    }

    // The recording spends only an open voucher.
    const Caixa caixa = abre(1, "0");
    for (const int numVale : {52, 53, 54}) {
        SCOPED_TRACE(numVale);
        VendaCaixa venda = vendaDuasLinhas(caixa);
        LinhaPagamento vale;
        vale.idModalidade = 3;
        vale.valor = d("30");
        vale.vale = numVale;
        // The seeded codes repeat the voucher's number, and 52 * 101 = 5252 rebuilds them. With
        // the right code given, the refusal can only come from the voucher's state.
        vale.codigoSeguranca = QString::number(numVale * 101);
        venda.linhas.replace(0, vale);
        // The voucher's 30 and 35 in cash make exactly 65, so the totals agree without change and
        // are no reason for a refusal.
        venda.linhas[1].valor = d("35");
        venda.totalParcial = d("65");
        venda.troco = Decimal();
        EXPECT_EQ(gravaVenda(*conn, venda, {}).erro, QStringLiteral("Esse vale já foi utilizado"));
        EXPECT_EQ(v("select count(*) from caixa where num_pedido = 5807"), QStringLiteral("0"));
    }
    // The refused sale must not have put its order on the voucher that the settlement spent.
    EXPECT_EQ(v("select coalesce(num_pedido_utilizado::text, 'sem pedido') from vale where num_vale = 52"), QStringLiteral("sem pedido"));
}

// A term sale's titles get their boleto after the commit only when the default title type makes
// boletos.
TEST_F(CaixaTest, TitulosDaVendaAPrazoComBoletoPeloTipoDeTitulo)
{
    // The three stored values are yes, no and null, and only the first makes boletos. The expected
    // number is 2 because the sale has two instalments.
    const struct {
        const char* geraBoleto;
        int boletos;
    } casos[] = {{"SIM", 2}, {"NAO", 0}, {nullptr, 0}};
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.geraBoleto ? caso.geraBoleto : "null");
        // Clears the previous round. The payment rows go before the entries they belong to, and
        // the order goes back to unattended; a sale row left behind would have the next round
        // refused as already recorded.
        sql("delete from contas_receber; delete from caixa_modalidades; delete from caixa;"
            "update pedidos set situacao = 'NAO ATENDIDO' where num_pedido = 5807");
        (void)conn->exec(QStringLiteral("update tipostitulo set gera_boleto = :g where codigo = 1"),
                         {{QStringLiteral("g"), caso.geraBoleto ? QVariant(QString::fromLatin1(caso.geraBoleto)) : QVariant()}},
                         kiv::platform::db::Repeat::Never);
        const Caixa c = abre(1, "0");
        VendaCaixa venda = vendaDuasLinhas(c);
        // Condition 2 with modality 5, the one that makes titles, and a single row of 65 give two
        // titles, whatever the title type says about boletos.
        venda.idCondicao = 2;
        LinhaPagamento prazo;
        prazo.idModalidade = 5;
        prazo.valor = d("65");
        venda.linhas = {prazo};
        venda.totalParcial = d("65");
        venda.troco = Decimal();
        const auto r = gravaVenda(*conn, venda, {});
        ASSERT_EQ(r.erro, QString());
        EXPECT_EQ(v("select count(*) from contas_receber where num_pedido = 5807"), QStringLiteral("2"));
        ASSERT_EQ(r.boletos.size(), caso.boletos);
        // The ids handed back must be titles of this very order, since the boletos are made from
        // them after the commit.
        for (const int id : r.boletos)
            EXPECT_EQ(conn->selectValue(QStringLiteral("select num_pedido from contas_receber where id_contas_receber = :i"),
                                        {{QStringLiteral("i"), id}})
                          .toInt(),
                      5807);
    }
}

TEST_F(CaixaTest, ParcelasSomamOValor)
{
    // 100 / 3 gives 33,33, and three times that is 99,99. The missing cent goes to the first
    // instalment, so the parts add up to the amount again.
    EXPECT_EQ(parcelas(d("100"), 3), (QList<Decimal> {d("33.34"), d("33.33"), d("33.33")}));
    // The title number is the order padded to nine digits, then the instalment and the number of
    // instalments with three digits each.
    EXPECT_EQ(textoTitulo(507, 2, 3), QStringLiteral("000000507-002/003"));
}

// ---- cash desk checks

TEST_F(CaixaTest, PesquisaDoPedidoNoCaixa)
{
    // The register is checked before the order: even a good order is refused while the user has
    // none open.
    EXPECT_EQ(pesquisaPedido(*conn, 1, 5807).erro, QStringLiteral("Caixa não está aberto"));
    const Caixa c = abre(1, "0");
    sql("insert into pedidos (num_pedido, situacao) values (1, 'RECUPERADO'), (2, 'EXCLUIDO'), (3, 'CANCELADO')");
    // Order 4 is never inserted and stands for an unknown number. The last case has an empty text
    // and shows that an unattended order passes.
    struct Caso {
        int pedido;
        const char* erro;
    } casos[] = {
        {1, "Pedido com status recuperado não pode passar no caixa, regrave ele no balcão"},
        {2, "Pedido excluido não pode passar no caixa"},
        {3, "Pedido cancelado não pode passar no caixa"},
        {4, "Pedido não encontrado"},
        {5807, ""},
    };
    for (const auto& k : casos) {
        EXPECT_EQ(pesquisaPedido(*conn, 1, k.pedido).erro, QString::fromUtf8(k.erro)) << k.pedido;
    }
    ASSERT_EQ(gravaVenda(*conn, vendaDuasLinhas(c), {}).erro, QString());
    EXPECT_EQ(pesquisaPedido(*conn, 1, 5807).erro, QStringLiteral("Pedido já passou pelo caixa"));
}

// The desk's settings from the company row, the TEF start only with an active TEF modality, and the closing's warning
// from the fourth invoice in error on.
TEST_F(CaixaTest, AjustesDoCaixaPelaEmpresaEModalidades)
{
    // The first two fields are what the company row stores and the last two what the desk must
    // read from it. Only "NAO" switches a setting off, also with a blank behind it; null, an empty
    // text and "S" leave it on.
    struct Caso {
        const char* altera;
        const char* semNota;
        bool alteraModalidade;
        bool vendeSemNota;
    } casos[] = {{nullptr, nullptr, true, true}, {"NAO", "NAO ", false, false}, {"SIM", "NAO", true, false}, {"", "S", true, true}};
    for (const auto& k : casos) {
        // A null pointer becomes an empty QVariant, which is bound as SQL null, so the table can
        // tell null from an empty text.
        const auto texto = [](const char* t) { return t ? QVariant(QString::fromLatin1(t)) : QVariant(); };
        (void)conn->exec(QStringLiteral("update empresa set altera_modalidade_caixa = :a, vende_sem_nota = :s"),
                         {{QStringLiteral("a"), texto(k.altera)}, {QStringLiteral("s"), texto(k.semNota)}},
                         kiv::platform::db::Repeat::Never);
        const PreferenciasCaixa pref = preferenciasCaixa(*conn);
        EXPECT_EQ(pref.alteraModalidade, k.alteraModalidade) << (k.altera ? k.altera : "null");
        EXPECT_EQ(pref.vendeSemNota, k.vendeSemNota) << (k.semNota ? k.semNota : "null");
    }

    EXPECT_FALSE(temModalidadeTef(*conn));
    // Neither row may count: the first says no, with blanks around the word, and the second says
    // yes but is inactive.
    sql("insert into modalidadepag (codigo, descricao, tef, ativo) values (30, 'SEM TEF', ' NAO ', 'SIM'), (31, 'TEF INATIVO', 'SIM', 'NAO')");
    EXPECT_FALSE(temModalidadeTef(*conn));
    sql("insert into modalidadepag (codigo, descricao, tef, ativo) values (32, 'CREDITO', 'SIM', 'SIM')");
    EXPECT_TRUE(temModalidadeTef(*conn));

    // Three failures and an authorised transmission stay below the limit, and the fourth failure
    // brings the warning. All of them belong to invoice 1, so it is the transmissions that are
    // counted.
    sql("insert into nf_saida (id_nf_saida) values (1);"
        "insert into nf_saida_envios (id_nf_saida, status) values (1, 'ERRO'), (1, 'ERRO'), (1, 'ERRO'), (1, 'AUTORIZADA')");
    EXPECT_EQ(avisoNotasComErro(*conn), QString());
    sql("insert into nf_saida_envios (id_nf_saida, status) values (1, 'ERRO')");
    EXPECT_EQ(avisoNotasComErro(*conn), QStringLiteral("Existem 4 notas com erro, corrija os erros antes de continuar"));
}

// How the desk takes each modality's line, from the modality's register row.
TEST_F(CaixaTest, CobrancaPelaModalidade)
{
    // The rows mix nulls, empty texts and trailing blanks on purpose. For the tef column "SIM "
    // and a text other than yes or no both make a card line, while null, "NAO" and an empty text
    // do not.
    sql("insert into modalidadepag (codigo, descricao, cheque, tef, tipo_modalidade, controla_recebiveis, ativo) values"
        " (20, 'CHEQUE ', 'SIM', null, 'NORMAL', 'NAO', 'SIM'), (21, 'CREDITO TEF', 'NAO', 'SIM ', 'NORMAL', 'SIM', 'SIM'),"
        " (22, 'DEBITO SEM TEF', null, 'NAO', null, null, 'SIM'), (23, 'PIX', 'NAO', '', 'PIX ', 'NAO', 'SIM'),"
        " (24, 'POS', 'NAO', 'PAYGO', 'NORMAL', 'SIM', 'SIM')");
    struct Caso {
        int modalidade;
        const char* esperado;   // cheque, card, PIX, voucher, receivables, description
    } casos[] = {
        {20, "cheque . . . . CHEQUE"}, {21, ". cartao . . recebiveis CREDITO TEF"}, {22, ". . . . . DEBITO SEM TEF"},
        {23, ". . pix . . PIX"},       {3, ". . . vale . VALE"},                   {24, ". cartao . . recebiveis POS"},
        {99, ". . . . . "},
    };
    for (const auto& k : casos) {
        const CobrancaModalidade c = cobrancaModalidade(*conn, k.modalidade);
        const auto marca = [](bool sim, const char* nome) { return QString::fromLatin1(sim ? nome : "."); };
        // The five flags and the description are joined into one text, with a dot for a flag that
        // is off, so a failure shows the whole row at once. Modality 99 does not exist and gives
        // five dots and an empty description, which is why that expected text ends in a blank.
        const QString visto = QStringList {marca(c.cheque, "cheque"), marca(c.cartao, "cartao"), marca(c.pix, "pix"),
                                           marca(c.vale, "vale"), marca(c.controlaRecebiveis, "recebiveis"), c.descricao}
                                  .join(QLatin1Char(' '));
        EXPECT_EQ(visto, QString::fromLatin1(k.esperado)) << k.modalidade;
    }
}

// The change and what is left to pay as payment lines are added against the net total.
TEST(SaldoVendaTest, TrocoERestante)
{
    // With 65 net, 50 paid leaves 15 to pay and 70 paid gives 5 of change. In these cases change
    // and remainder are never both above zero. The amounts of a few cents watch that no rounding
    // creeps in.
    struct Caso {
        const char* liquido;
        const char* pago;
        const char* troco;
        const char* restante;
    } casos[] = {{"65", "0", "0", "65"}, {"65", "50", "0", "15"}, {"65", "65", "0", "0"}, {"65", "70", "5", "0"},
                 {"0.10", "0.05", "0", "0.05"}, {"0", "0", "0", "0"}};
    for (const auto& k : casos) {
        const SaldoVenda s = saldoVenda(d(k.liquido), d(k.pago));
        EXPECT_EQ(s.troco, d(k.troco)) << k.liquido << " " << k.pago;
        EXPECT_EQ(s.restante, d(k.restante)) << k.liquido << " " << k.pago;
    }
}

// The recording's CPF/CNPJ by the presence indicator: in person none is needed; otherwise one of a customer in the
// register; a run of zeros counts as none.
TEST_F(CaixaTest, DocumentoDaVendaPelaPresenca)
{
    // Customer 6 is found by CPF and customer 7 by CNPJ, which are kept in different columns, so
    // the search has to look in both.
    sql("insert into clientes (id_cliente, nome, ativo, cpf, cgc) values"
        " (6, 'JOSE', 'SIM', '12345678909', null), (7, 'OFICINA', 'SIM', null, '11222333000181')");
    // Presence 1 is the in-person case: nothing has to be typed, and a number missing from the
    // register is accepted. For the other values tried here a document is required. Blanks around
    // it are removed, a run of zeros counts as empty, and a refusal for a missing customer still
    // returns the typed number.
    struct Caso {
        int presenca;
        const char* digitado;
        const char* documento;
        const char* erro;
    } casos[] = {
        {1, "", "", ""},
        {1, "99999999999", "99999999999", ""},
        {1, "00000000000", "", ""},
        {0, "", "", "Esta venda exige CFP/ CNPJ"},
        {2, " 00000000000000 ", "", "Esta venda exige CFP/ CNPJ"},
        {2, " 12345678909 ", "12345678909", ""},
        {4, "11222333000181", "11222333000181", ""},
        {5, "99999999999", "99999999999", "Este cliente precisa estar no cadastro de clientes"},
        {3, "11222333000182", "11222333000182", "Este cliente precisa estar no cadastro de clientes"},
    };
    for (const auto& k : casos) {
        // This local d hides the helper of the same name inside the loop, so a Decimal cannot be
        // written as d("...") here.
        const auto d = confereDocumentoVenda(*conn, k.presenca, QString::fromUtf8(k.digitado));
        EXPECT_EQ(d.documento, QString::fromUtf8(k.documento)) << k.presenca << " " << k.digitado;
        EXPECT_EQ(d.erro, QString::fromUtf8(k.erro)) << k.presenca << " " << k.digitado;
    }
}

TEST_F(CaixaTest, ConferenciaDeCreditoEVencidosComLiberacao)
{
    abre(1, "0");
    // Condition 2 makes this a term sale, which the credit and overdue checks are about. The
    // company setting allows overdue customers through with a password, the mode in which a
    // release is asked for.
    sql("update pedidos set tipo_venda = 'ORÇAMENTO', codigo_cond_pag = 2 where num_pedido = 5807;"
        "update empresa set titulo_barra_venda = 'COM SENHA'");
    // Read after the update, so that the order carries the changed type and condition into the
    // checks.
    PedidoCaixa p = pesquisaPedido(*conn, 1, 5807).pedido;
    VendaCaixa venda;
    venda.numPedido = 5807;
    venda.totalLiquido = venda.totalParcial = d("65");
    venda.idCondicao = 2;
    LinhaPagamento l;
    l.idModalidade = 5;
    l.valor = d("65");
    venda.linhas = {l};
    // pedidos counts how often a release was asked for and libera is the answer to be given. Both
    // are captured by reference, so the test can change the answer between calls to confereVenda.
    int pedidos = 0;
    bool libera = false;
    const auto liberacao = [&] {
        ++pedidos;
        return libera;
    };
    EXPECT_EQ(confereVenda(*conn, p, venda, QStringLiteral("BALCAO"), liberacao).erro, QString());

    // A limit of 60 is below the sale's 65. The first call passed under the seeded limit of 1000.
    sql("update clientes_valor_credito set limite = 60");
    auto c = confereVenda(*conn, p, venda, QStringLiteral("BALCAO"), liberacao);
    EXPECT_EQ(c.titulo, QStringLiteral("Erro"));
    EXPECT_EQ(c.erro, QStringLiteral("Valor do pedido ultrapassou limite de crédito"));
    EXPECT_EQ(confereVenda(*conn, p, venda, QStringLiteral("AUTOMATICO"), liberacao).erro, QString()) << "skipped for AUTOMATICO";
    sql("delete from clientes_valor_credito");
    EXPECT_EQ(confereVenda(*conn, p, venda, QStringLiteral("BALCAO"), liberacao).erro,
              QStringLiteral("Valor do pedido ultrapassou limite de crédito")) << "no credit row is a limit of 0";

    // The credit row comes back with a limit of 1000, so the credit check passes and the overdue
    // check is reached. The title fell due three days ago and no days of grace are set.
    sql("insert into clientes_valor_credito (id_cliente, limite, localizacao, prazo_inatividade, num_max_dias)"
        " values (5, 1000, 1, 0, 0);"
        "insert into contas_receber (id_cliente, valor, data_vencimento, localizacao, codigo_tipo_titulo)"
        " values (5, 10, current_date - 3, 1, 1)");
    EXPECT_EQ(confereVenda(*conn, p, venda, QStringLiteral("BALCAO"), liberacao).erro,
              QStringLiteral("Cliente com títulos vencidos, venda não permitida"));
    // Only this last call may have asked for a release; the credit refusals before it were given
    // without asking.
    EXPECT_EQ(pedidos, 1);
    libera = true;
    EXPECT_EQ(confereVenda(*conn, p, venda, QStringLiteral("BALCAO"), liberacao).erro, QString()) << "passes with the release";
    sql("update empresa set titulo_barra_venda = 'SIM'");
    EXPECT_EQ(confereVenda(*conn, p, venda, QStringLiteral("BALCAO"), liberacao).erro,
              QStringLiteral("Cliente com títulos vencidos, venda não permitida"));
    EXPECT_EQ(pedidos, 2) << "SIM asks nobody";

    // 70 received for 65 would mean change on a term sale. The overdue title is still there and
    // the setting still bars it, so getting this text shows that the change is checked first.
    venda.totalParcial = d("70");
    EXPECT_EQ(confereVenda(*conn, p, venda, QStringLiteral("BALCAO"), liberacao).erro, QStringLiteral("Condição a prazo não pode gerar troco"));
    // The numbers after the order are the condition and the modality. Condition 2 does not take
    // cash, and condition 1 does not take the modality that makes titles. The last case asks for
    // 10 of credit while the customer has none.
    EXPECT_EQ(confereLinha(*conn, p, 2, 1, d("10")), QStringLiteral("Essa venda exige uma modalidade a prazo"));
    EXPECT_EQ(confereLinha(*conn, p, 1, 5, d("10")), QStringLiteral("Essa venda exige uma modalidade a vista"));
    EXPECT_EQ(confereLinha(*conn, p, 1, 4, d("10")), QStringLiteral("Crédito maior que o disponível no cliente"));
}

// ---- entries and maintenance

TEST_F(CaixaTest, LancamentosEEstorno)
{
    const Caixa c = abre(1, "0");
    Lancamento estorno;
    estorno.tipo = kEstorno;
    estorno.valor = d("65");
    estorno.numPedido = 5807;
    // The order has not been sold yet, so there is nothing to reverse. The same struct is used
    // again after the sale and then succeeds.
    EXPECT_EQ(gravaLancamento(*conn, c, 1, estorno).erro, QStringLiteral("Este pedido não passou no caixa."));
    ASSERT_EQ(gravaVenda(*conn, vendaDuasLinhas(c), {}).erro, QString());
    ASSERT_EQ(gravaLancamento(*conn, c, 1, estorno).erro, QString());
    // The reversal gets a payment row for each row of the sale, 50 and 20 in the same order,
    // although the caller gave only the amount and the order.
    EXPECT_EQ(v("select string_agg(cm.valor::text, ' ' order by cm.id_caixa_modalidades) from caixa c"
                " join caixa_modalidades cm on cm.id_caixa = c.id_caixa where c.tipo_registro = 'ESTORNO'"),
              QStringLiteral("50.00 20.00"));
    EXPECT_EQ(gravaLancamento(*conn, c, 1, estorno).erro, QStringLiteral("Este pedido ja foi extornado anteriormente."));
    // The order typed into a reversal: attended, with the amount of its sale's entry; else refused.
    sql("insert into pedidos (num_pedido, situacao) values (7001, 'ATENDIDO '), (7002, 'NAO ATENDIDO'), (7003, 'EXCLUIDO')");
    // The amount is optional: order 7001 is attended, so it is accepted, but it has no sale in the
    // register and hence no amount. Its stored situation ends in a blank, which must not matter.
    // Order 9999 does not exist and gets the same refusal as one not attended.
    struct Caso {
        int pedido;
        const char* erro;
        std::optional<Decimal> valor;
    } casos[] = {
        {5807, "", d("65")},
        {7001, "", std::nullopt},
        {7002, "Pedido não atendido não pode ser recuperado", std::nullopt},
        {7003, "Pedido não atendido não pode ser recuperado", std::nullopt},
        {9999, "Pedido não atendido não pode ser recuperado", std::nullopt},
    };
    for (const auto& k : casos) {
        const PedidoEstorno p = pedidoDoEstorno(*conn, k.pedido);
        EXPECT_EQ(p.erro, QString::fromUtf8(k.erro)) << k.pedido;
        EXPECT_EQ(p.valor, k.valor) << k.pedido;
    }

    Lancamento credito;
    credito.tipo = kCrCliente;
    credito.valor = d("40");
    credito.idModalidade = 1;
    // An entry of this type needs a customer, because it also books the amount as that customer's
    // credit: 40 becomes available, and nothing remains once the entry is deleted.
    credito.idCliente = 5;
    const auto r = gravaLancamento(*conn, c, 1, credito);
    ASSERT_EQ(r.erro, QString());
    EXPECT_EQ(creditoDisponivel(*conn, 5), d("40"));
    // Deleting it takes the credit back.
    EXPECT_EQ(deletaLancamento(*conn, r.idCaixa), QString());
    EXPECT_EQ(creditoDisponivel(*conn, 5), Decimal());
}

// A closed register's figures are final: "Reabrir" takes a supervisor's release, and without it nothing opens.
TEST_F(CaixaTest, ReabrirPedeALiberacaoDoSupervisor)
{
    // The register is opened and closed through the normal functions, so the window finds a real
    // closing to undo.
    const Caixa c = abre(1, "10");
    ASSERT_EQ(imprimeFechamentoCaixa(*conn, c.idCaixa, true, ctx).erro, QString());
    QStringList pedidos;
    bool libera = false;
    ServicosCaixa s;
    s.conn = conn.get();
    s.alerta = [](const QString&, const QString&) {};
    s.confirma = [](const QString&, const QString&) { return true; };
    // Stands in for the supervisor's password window. It writes down which program code and which
    // right were asked for and returns the answer chosen by the test.
    s.liberacao = [&](const QString& codigo, const QString& coluna, const QString&) {
        pedidos << codigo + QLatin1Char('/') + coluna;
        return libera;
    };
    ui::TfrmCaixa_Visualiza w(s);
    // The day has to be in the field before mostrar, which fills the list from it.
    w.medt1->setText(hoje.toString(QStringLiteral("dd/MM/yyyy")));
    w.mostrar();
    ASSERT_EQ(w.grdCaixas->rowCount(), 1);
    w.grdCaixas->setCurrentCell(0, 0);
    w.reabrir();
    // One request was made, for the master right, and the refusal left the register closed.
    EXPECT_EQ(pedidos, QStringList {QStringLiteral("C0100/master")});
    EXPECT_FALSE(caixaAberto(*conn, 1));
    libera = true;
    // The row is selected again for the second try, so that it does not depend on the selection
    // surviving the first.
    w.grdCaixas->setCurrentCell(0, 0);
    w.reabrir();
    EXPECT_TRUE(caixaAberto(*conn, 1));
}

TEST_F(CaixaTest, ReaberturaEExclusoes)
{
    const Caixa c = abre(1, "10");
    // Nothing to reopen: the register has not been closed yet.
    EXPECT_EQ(podeReabrir(*conn, c.idCaixa), QStringLiteral("Somente um caixa fechado pode ser reaberto."));
    EXPECT_EQ(deletaCaixa(*conn, c.idCaixa), QStringLiteral("Caixa com movimento não pode ser deletado"))
        << "the opening change alone is a movement";
    const auto venda = gravaVenda(*conn, vendaDuasLinhas(c), {});
    ASSERT_EQ(venda.erro, QString());
    // A sale's entry cannot simply be removed, since the order, the stock and the titles hang on
    // it; the message points to the reversal, which is the way back.
    EXPECT_EQ(deletaLancamento(*conn, venda.idCaixa), QStringLiteral("Lançamento de venda não pode ser deletado: faça o estorno do pedido"));

    ASSERT_EQ(imprimeFechamentoCaixa(*conn, c.idCaixa, true, ctx).erro, QString());
    // This register also has movements, yet the text is the one for a closed register, so that
    // condition is looked at first.
    EXPECT_EQ(deletaCaixa(*conn, c.idCaixa), QStringLiteral("Caixa fechado não pode ser deletado"));
    EXPECT_EQ(reabreCaixa(*conn, c.idCaixa), QString());
    EXPECT_TRUE(caixaAberto(*conn, 1));

    // Yesterday's closed register cannot be reopened once a row of today exists.
    sql("insert into caixa (id_usuario, tipo_registro, data, hora_abertura, hora_fechamento, num_caixa)"
        " values (2, 'ABERTURA', current_date - 1, '08:00', '18:00', 1)");
    // Yesterday's register belongs to user 2, who has no row today at this point. The rows of user
    // 1 are enough to block it, so the rule looks at the whole shop and not at the user.
    const int ontem = v("select id_caixa from caixa where data = current_date - 1").toInt();
    EXPECT_EQ(reabreCaixa(*conn, ontem), QStringLiteral("Depois que um caixa é aberto, não é possivel reabrir"));

    // Opened without change, the register consists of its header alone. That is the one state
    // shown here in which it may be deleted.
    const Caixa vazio = abre(2, "0");
    EXPECT_EQ(deletaCaixa(*conn, vazio.idCaixa), QString());
    EXPECT_FALSE(caixaAberto(*conn, 2));

    // The invoice has two transmissions with the same number, one sent and one authorised. This
    // serves both the refusal that follows and the later check that the list shows the invoice
    // only once.
    sql("insert into nf_saida (id_nf_saida, num_pedido, modelo, serie, tpnf, vnf) values (1, 5807, '65', '1', '1', 70);"
        "insert into nf_saida_pedidos (id_nf_saida, num_pedido) values (1, 5807);"
        "insert into nf_saida_envios (id_nf_saida, status, nnf) values (1, 'ENVIADA', 321), (1, 'AUTORIZADA', 321)");
    EXPECT_EQ(podeDeletarLancamento(*conn, venda.idCaixa), QStringLiteral("Lançamento que gerou nota não pode ser deletado"));

    // A receipt of settled titles: deleting it would leave them paid with no money in the register.
    sql("insert into caixa (tipo_registro, data, num_caixa, id_usuario, total, operacao, obs)"
        " select 'RECEBIMENTO', data, num_caixa, id_usuario, 30, '+', 'Liq CR | 000000100-001/001' from caixa"
        " where id_caixa = " + QString::number(c.idCaixa));
    // The receipt is copied in SQL from the register's header, which gives it the same day, number
    // and user, so it counts as an entry of that register.
    const int recebimento = v("select id_caixa from caixa where tipo_registro = 'RECEBIMENTO'").toInt();
    EXPECT_EQ(deletaLancamento(*conn, recebimento),
              QStringLiteral("Lançamento de recebimento de títulos não pode ser deletado: os títulos liquidados por ele continuariam pagos"));
    EXPECT_EQ(v("select count(*) from caixa where tipo_registro = 'RECEBIMENTO'"), QStringLiteral("1"));

    // The register list's "NF" tab: the register's authorised invoices, once each.
    ServicosCaixa s;
    s.conn = conn.get();
    s.alerta = [](const QString&, const QString&) {};
    ui::TfrmCaixa_Visualiza w(s);
    w.medt1->setText(hoje.toString(QStringLiteral("dd/MM/yyyy")));
    w.mostrar();
    // Selecting the cell only marks the register; selecionaCaixa then fills the tabs of the marked
    // row.
    w.grdCaixas->setCurrentCell(0, 0);
    w.selecionaCaixa();
    ASSERT_EQ(w.grdNF->rowCount(), 1);
    QStringList linha;
    for (int col = 0; col < w.grdNF->columnCount(); ++col)
        linha << w.grdNF->item(0, col)->text();
    // The columns are the register's number, the order, the invoice number, model, series, kind
    // and value. The 70,00 is the invoice's own value and not the order's 65.
    EXPECT_EQ(linha, (QStringList{QString::number(c.numCaixa), QStringLiteral("5807"), QStringLiteral("321"), QStringLiteral("65"),
                                  QStringLiteral("1"), QStringLiteral("1"), QStringLiteral("70,00")}));
}

TEST_F(CaixaTest, CancelamentoTefSoEmCaixaAberto)
{
    const Caixa c = abre(1, "0");
    EXPECT_EQ(gravaCancelamentoTef(*conn, c.idCaixa, 1, 2, d("30"), QStringLiteral("12:00:00")).erro, QString());
    // The header is the only row with an opening time, and an opening without change writes no
    // other row, so the condition leaves just the cancellation. It goes out as a withdrawal with a
    // minus.
    EXPECT_EQ(v("select tipo_registro || ' ' || operacao || ' ' || obs || ' ' || total from caixa where hora_abertura is null"),
              QStringLiteral("RETIRADA - TEF cancelado 30.00"));
    // Only the header carries the closing time. Afterwards a cancellation would change a register
    // whose figures are final, so it is refused.
    sql("update caixa set hora_fechamento = '18:00' where hora_abertura is not null");
    EXPECT_EQ(gravaCancelamentoTef(*conn, c.idCaixa, 1, 2, d("30"), QStringLiteral("12:00:00")).erro,
              QStringLiteral("O caixa do pagamento está fechado: o cancelamento TEF só é lançado em um caixa aberto"));
}

// ---- vouchers

TEST_F(CaixaTest, RegrasDoVale)
{
    // The return of 50 is the ceiling for the voucher made from it: 50,01 is refused and exactly
    // 50 is accepted.
    sql("insert into pedido_devolucao (num_pedido, sequencia, total, data) values (900, 1, 50, current_date)");
    Vale novo = novoVale(*conn);
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^[0-9]{10}$")).match(novo.codigoSeguranca).hasMatch());
    novo.numPedidoDevolucao = 900;
    novo.sequencia = 1;
    novo.valor = d("50.01");
    EXPECT_EQ(gravaVale(*conn, novo, ModoVale::Insere), QStringLiteral("Campo valor deve ser menor que o valor total do pedido de devolução"));
    novo.valor = d("50");
    ASSERT_EQ(gravaVale(*conn, novo, ModoVale::Insere), QString());
    // The amount of 10 is well within the return, so only the pair of return and sequence, already
    // taken by the first voucher, can cause the refusal.
    Vale segundo = novoVale(*conn);
    segundo.numPedidoDevolucao = 900;
    segundo.sequencia = 1;
    segundo.valor = d("10");
    EXPECT_EQ(gravaVale(*conn, segundo, ModoVale::Insere), QStringLiteral("Já existe um vale criado para essa devolução"));

    // The voucher is read back by the number that gravaVale wrote into novo. Dereferencing the
    // optional needs that row to exist, which the assertion on the save has made sure of.
    Vale liquida = *leVale(*conn, novo.numVale);
    liquida.numPedidoUtilizado = 5807;
    // The voucher was made today, so a use dated yesterday would lie before it. The same day is
    // allowed.
    liquida.dataUtilizado = hoje.addDays(-1);
    EXPECT_EQ(gravaVale(*conn, liquida, ModoVale::Liquida), QStringLiteral("Campo data utilizado deve ser maior ou igual a data do vale."));
    liquida.dataUtilizado = hoje;
    ASSERT_EQ(gravaVale(*conn, liquida, ModoVale::Liquida), QString());
    EXPECT_EQ(podeReimprimir(*leVale(*conn, novo.numVale)), QStringLiteral("Vale já utilizado bloqueado reimpressão "));
    // The order of the steps matters from here on: a used voucher can be neither reprinted nor
    // deleted, and only after recuperaVale has cleared the use does the deletion below succeed.
    EXPECT_EQ(excluiVale(*conn, novo.numVale, QStringLiteral("erro")), QStringLiteral("Vale utilizado não pode ser deletado"));
    ASSERT_EQ(recuperaVale(*conn, novo.numVale), QString());
    EXPECT_EQ(podeReimprimir(*leVale(*conn, novo.numVale)), QString());

    ASSERT_EQ(excluiVale(*conn, novo.numVale, QStringLiteral("emitido errado")), QString());
    // The reason is added at the end of the remarks, so what was written there before is kept.
    EXPECT_TRUE(leVale(*conn, novo.numVale)->obs.endsWith(QStringLiteral(" | Motivo Exclusão: emitido errado |")));
    // A deleted voucher disappears from the ordinary searches and is found only by the search for
    // deleted ones. At redemption it counts as not found.
    EXPECT_TRUE(pesquisaVales(*conn, {CampoPesquisa::NumVale, {}, 0}).vales.isEmpty());
    EXPECT_EQ(pesquisaVales(*conn, {CampoPesquisa::Excluido, {}, 0}).vales.size(), 1);
    EXPECT_EQ(consultaValeResgate(*conn, QString::number(novo.numVale), novo.codigoSeguranca).erro, QStringLiteral("Vale não encontrado"));
    // The text has the form of a date but names a day that does not exist. It is refused and not
    // moved to the next valid day.
    EXPECT_EQ(pesquisaVales(*conn, {CampoPesquisa::Data, QStringLiteral("31/02/2026"), 0}).erro,
              QStringLiteral("O campo Data: \"31/02/2026\" não é uma data (dia/mês/ano)."));
}

// The list's columns beside the voucher's own and the customer filter of the search.
TEST_F(CaixaTest, PesquisaDeValesComColunasDosPedidosEFiltroDeCliente)
{
    // Voucher 81 comes from a return of order 5807 and was spent on order 5900; voucher 82 has
    // neither. The return is worth 40 and the order 65, so the test can tell which of the two
    // totals is shown.
    sql("insert into clientes (id_cliente, nome, ativo) values (6, 'JOSE', 'SIM');"
        "insert into pedido_devolucao (num_pedido, sequencia, total, data, usuario) values (5807, 1, 40, current_date, 2);"
        "insert into vale (num_vale, codigo_seguranca, valor, data, sequencia, num_pedido_devolucao, num_pedido_utilizado,"
        " data_utilizado) values (81, '8181', 40, current_date, 1, 5807, 5900, current_date),"
        " (82, '8282', 5, current_date, 1, null, null, null)");
    const auto todos = pesquisaVales(*conn, {CampoPesquisa::NumVale, {}, 0});
    ASSERT_EQ(todos.erro, QString());
    ASSERT_EQ(todos.vales.size(), 2);
    // The newest voucher comes first, so 82 has index 0 and 81 index 1. These are references into
    // the result, which has to stay alive while they are used.
    const Vale& usado = todos.vales.at(1);
    ASSERT_EQ(usado.numVale, 81);
    // This is the total of the returned order, 65, and not the 40 of the return itself.
    EXPECT_EQ(usado.valorDevolucao, d("65"));
    EXPECT_EQ(usado.valorUtilizado, d("12.50"));
    EXPECT_EQ(usado.cliente, QStringLiteral("MARIA"));
    // The user is the one who entered the return, user 2, while the customer is that of the
    // returned order.
    EXPECT_EQ(usado.usuario, QStringLiteral("BETO"));
    // Without a return there is no order to take a customer or a total from. The row still has to
    // appear, with those columns empty.
    const Vale& troco = todos.vales.at(0);
    EXPECT_EQ(troco.cliente, QString());
    EXPECT_EQ(troco.valorDevolucao, Decimal());

    // Customer 5 finds only the voucher whose return is theirs, customer 6 finds none, and 0 means
    // no filter at all.
    const struct {
        int cliente;
        QList<int> vales;
    } casos[] = {{5, {81}}, {6, {}}, {0, {82, 81}}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.cliente);
        QList<int> achados;
        for (const auto& x : pesquisaVales(*conn, {CampoPesquisa::NumVale, {}, c.cliente}).vales)
            achados << x.numVale;
        EXPECT_EQ(achados, c.vales);
    }
    // The filter joins the other conditions.
    EXPECT_EQ(pesquisaVales(*conn, {CampoPesquisa::NumVale, QStringLiteral("82"), 5}).vales.size(), 0);
    EXPECT_EQ(pesquisaVales(*conn, {CampoPesquisa::NumPedido, QStringLiteral("5807"), 5}).vales.size(), 1);
}

// ---- report texts

TEST_F(CaixaTest, FechamentoResumidoSoComAbertura)
{
    // Opened and not closed: the false below only previews, so the header prints 00:00 as the
    // closing time.
    const Caixa c = abre(1, "100");
    const auto r = imprimeFechamentoCaixa(*conn, c.idCaixa, false, ctx);
    ASSERT_EQ(r.erro, QString());
    // Sections without data still print their headings, so the positions of later lines depend on
    // how many rows the earlier sections have. The blank lines are part of the expected text.
    comparaLinhas(r.linhas,
                  {"LOJA KIV", "   Usuário: ANA", "     Caixa: 1", "      Data: " + dia(), "Fechamento: 00:00", "", h(50),
                   "PEDIDO    ESPECIE          VALOR  TROCO MODALIDADE", "--------- ----------- ---------- ------ ----------",
                   "TROCO DE INICIO: " + sp(9) + "100,00", "", "", "TOTAL DE VENDAS NO DIA: " + sp(4) + "0,00",
                   "TOTAL DO FECHAMENTO: " + sp(5) + "100,00", "", "", "TOTAL DE NFE: " + sp(14) + "0,00",
                   "TOTAL DE NFCE: " + sp(13) + "0,00", "", "", "** Total do fechamento **", "", h(39),
                   "MODALIDADE                        VALOR", "---------------------- ----------------",
                   "DINHEIRO" + sp(15) + sp(10) + "100,00", "", "", "** RESUMO POR OPERAÇÃO DE VENDA **", "", h(39),
                   "MODALIDADE                        VALOR", "---------------- ----------------------", "", "",
                   "** RESUMO POR OPERACAO DE CAIXA **", "", h(39), "OPERAÇÃO                          VALOR",
                   "------------------------ --------------", "Troco de abertura" + sp(13) + sp(3) + "100,00"});
    // Fixes the width of the total lines by itself: 17 characters of label, 9 blanks and 6 for the
    // amount.
    EXPECT_EQ(r.linhas.at(9).size(), 32);
}

TEST_F(CaixaTest, TotaisDeNotasContamSoAUltimaTransmissaoAutorizada)
{
    const Caixa c = abre(1, "0");
    // Invoice 1 counts with 30,00. Invoice 2 was authorised but failed in its last transmission,
    // so its 100 is left out. Invoice 3 failed first and was authorised afterwards, so its 7,50
    // counts. Invoice 4 is authorised but dated yesterday.
    sql("insert into nf_saida (id_nf_saida, modelo, vnf, demi) values (1, '65', 30, current_date), (2, '55', 100, current_date),"
        " (3, '55', 7.5, current_date), (4, '65', 9, current_date - 1);"
        "insert into nf_saida_envios (id_nf_saida, status) values (1, 'AUTORIZADA'), (2, 'AUTORIZADA'), (2, 'ERRO'),"
        " (3, 'ERRO'), (3, 'AUTORIZADA'), (4, 'AUTORIZADA')");
    const auto r = imprimeFechamentoCaixa(*conn, c.idCaixa, false, ctx);
    ASSERT_EQ(r.erro, QString());
    // The index works because nothing was sold: without sale or entry lines the two invoice totals
    // are the 17th and 18th lines.
    EXPECT_EQ(r.linhas.at(16), "TOTAL DE NFE: " + sp(14) + "7,50");
    EXPECT_EQ(r.linhas.at(17), "TOTAL DE NFCE: " + sp(12) + "30,00");
}

TEST_F(CaixaTest, FechamentoResumidoDoDia)
{
    const Caixa c = diaCompleto();
    const auto r = imprimeFechamentoCaixa(*conn, c.idCaixa, false, ctx);
    ASSERT_EQ(r.erro, QString());
    // The withdrawal takes one line here although it has two payment rows; its split shows only
    // further down, where the debit card stands at -10,00. The closing total is 100 + 65 - 65 - 30
    // = 70.
    comparaLinhas(r.linhas,
                  {"LOJA KIV", "   Usuário: ANA", "     Caixa: 1", "      Data: " + dia(), "Fechamento: 00:00", "", h(50),
                   "PEDIDO    ESPECIE          VALOR  TROCO MODALIDADE", "--------- ----------- ---------- ------ ----------",
                   "TROCO DE INICIO: " + sp(9) + "100,00", "", "", "TOTAL DE VENDAS NO DIA: " + sp(3) + "65,00",
                   sp(10) + "ESTORNO" + sp(4) + sp(6) + "65,00" + " DINHEIRO", sp(10) + "RETIRADA" + sp(3) + sp(6) + "30,00" + " DINHEIRO",
                   "TOTAL DO FECHAMENTO: " + sp(6) + "70,00", "", "", "TOTAL DE NFE: " + sp(14) + "0,00",
                   "TOTAL DE NFCE: " + sp(13) + "0,00", "", "", "** Total do fechamento **", "", h(39),
                   "MODALIDADE                        VALOR", "---------------------- ----------------",
                   "CARTAO DEBITO" + sp(10) + sp(10) + "-10,00", "DINHEIRO" + sp(15) + sp(11) + "75,00", "", "",
                   "** RESUMO POR OPERAÇÃO DE VENDA **", "", h(39), "MODALIDADE                        VALOR",
                   "---------------- ----------------------", "DINHEIRO" + sp(10) + sp(16) + "65,00", "", "",
                   "** RESUMO POR OPERACAO DE CAIXA **", "", h(39), "OPERAÇÃO                          VALOR",
                   "------------------------ --------------", "Troco de abertura" + sp(13) + sp(3) + "100,00",
                   "Total de vendas" + sp(15) + sp(4) + "65,00", "Total de retiradas" + sp(12) + sp(4) + "30,00",
                   "Total de estornos" + sp(13) + sp(4) + "65,00"});
}

TEST_F(CaixaTest, FechamentoCompletoDoDiaComConsistencia)
{
    const Caixa c = diaCompleto();
    // Set after the day was recorded, so it affects only the report and not the sale and entries
    // made by diaCompleto.
    sql("update empresa set consiste_vendas_caixa = 'COMPLETO'");
    const auto r = imprimeConsistenciaCaixa(*conn, c.idCaixa, false, ctx);
    ASSERT_EQ(r.erro, QString());
    // 10 letters, 63 blanks and 5 letters make 78, the width of the full report.
    const QString linhaModalidade = "MODALIDADE" + sp(63) + "VALOR";
    // The 5,00 of change is taken from the first payment row alone: 50 - 5 = 45 and 20 - 0 = 20,
    // together the 65 of the sale. An entry is listed once for each of its payment rows with its
    // whole amount, so those lines are not meant to be added up; the total of 70 counts the entry
    // once. Order 5900 closes the report because it was never attended.
    comparaLinhas(
        r.linhas,
        {"LOJA KIV", "   Usuário: ANA", "     Caixa: 1", "      Data: " + dia(), "Fechamento: 00:00", "", h(78),
         "PEDIDO    ESPECIE                     RECEBIDO           TROCO         LIQUIDO",
         "--------- -------------------- --------------- --------------- ---------------", "TROCO DE INICIO: " + sp(55) + "100,00", "",
         "5807" + sp(6) + "DINHEIRO Extornado" + sp(2) + sp(11) + "50,00" + sp(12) + "5,00" + sp(11) + "45,00",
         sp(10) + "DINHEIRO Extornado" + sp(2) + sp(11) + "20,00" + sp(12) + "0,00" + sp(11) + "20,00", "",
         "TOTAL DE VENDAS NO DIA: " + sp(49) + "65,00", "",
         "ESTORNO" + sp(5) + "Estorno de caixa" + sp(24) + "DINHEIRO" + sp(8) + sp(5) + "65,00",
         "ESTORNO" + sp(5) + "Estorno de caixa" + sp(24) + "DINHEIRO" + sp(8) + sp(5) + "65,00",
         "RETIRADA" + sp(4) + "(DESPESAS G" + sp(1) + ") " + "Retirada de caixa" + sp(9) + "DINHEIRO" + sp(8) + sp(5) + "30,00",
         "RETIRADA" + sp(4) + "(DESPESAS G" + sp(1) + ") " + "Retirada de caixa" + sp(9) + "CARTAO DEBITO" + sp(3) + sp(5) + "30,00", "",
         "TOTAL DO FECHAMENTO: " + sp(52) + "70,00", "", "", ast(28) + " Total do fechamento " + ast(29), "", h(78), linhaModalidade,
         h(78), "CARTAO DEBITO" + sp(10) + sp(49) + "-10,00", "DINHEIRO" + sp(15) + sp(50) + "75,00", "", "",
         ast(24) + " RESUMO POR OPERAÇÃO DE VENDA " + ast(24), "", h(78), linhaModalidade, h(78),
         "DINHEIRO" + sp(15) + sp(50) + "65,00", "", "Nº de tickets" + sp(62) + sp(2) + "1", "Ticket médio" + sp(60) + "70,00" + sp(3),
         "", "", ast(24) + " RESUMO POR OPERACAO DE CAIXA " + ast(24), "", h(78), "OPERAÇÃO" + sp(65) + "VALOR", h(78),
         "Troco de abertura" + sp(13) + sp(42) + "100,00", "Total de vendas" + sp(15) + sp(43) + "65,00",
         "Total de retiradas" + sp(12) + sp(43) + "30,00", "Total de estornos" + sp(13) + sp(43) + "65,00", "", "",
         ast(27) + " RELATÓRIO DE CONSISTENCIA DO CAIXA " + ast(42), "", h(105),
         "Pedido    Data       Cliente         Condição       Total Transp.    Vendedor  Situacao     ORIGEM       ",
         "--------- ---------- --------------- ---------- --------- ---------- --------- ------------ -------------",
         "5900" + sp(6) + hoje.toString(QStringLiteral("dd/MM/yyyy")) + " " + "MARIA" + sp(11) + "A VISTA" + sp(3) + sp(5) + "12,50" + " "
             + sp(11) + "JOAO" + sp(6) + "NAO ATENDIDO" + sp(3) + "BALCAO" + sp(9)});
    // Checks the width of the lines between the heading and the consistency table, whose own lines
    // are wider. Blank separators are skipped.
    for (int i = 6; i < 41; ++i)
        if (!r.linhas.at(i).isEmpty()) {
            EXPECT_EQ(r.linhas.at(i).size(), 78) << "line " << i + 1;
        }
    // The situation and origin pads are measured on their first 10 characters.
    EXPECT_EQ(r.linhas.last().size(), 109);
}

TEST_F(CaixaTest, FechamentoTeleDoDia)
{
    const Caixa c = diaCompleto();
    // Adds the product to the register's product table for today, before the report is asked for
    // its item section.
    sql("insert into caixa_produtos (num_caixa, data, id_produto, id_marca) values (1, current_date, 10, 1)");
    const auto r = imprimeFechamentoTele(*conn, c.idCaixa, false, ctx);
    ASSERT_EQ(r.erro, QString());
    const QString qtdeProduto = "---- ----------------------------------";
    // The 3 pieces match the 1 of order 5807 and the 2 of order 5900. The sections by kind of
    // delivery show only order 5807, which went through the register, so the delivery part stays
    // empty. The count by situation covers both orders, one attended and one not.
    comparaLinhas(r.linhas,
                  {"LOJA KIV", "Usuário: ANA", "  Caixa: 1", "   Data: " + dia(), "", "", "", "** Fechamento dos Itens **", "", h(39),
                   "Qtde Produto", qtdeProduto, "3    PARAFUSO", "03   Total", "", "", "** Fechamento por tipo de entrega **", "",
                   "**              ENTREGA              **", h(39), "Qtde Produto", qtdeProduto, "",
                   "**              RETIRA              **", h(39), "Qtde Produto", qtdeProduto, "1    PARAFUSO", "", "** TOTAL **",
                   "1    RETIRA", "1    TOTAL", "", "", "** Pedidos por Situação **", "", h(39), "Qtde Situacao", qtdeProduto,
                   "1    ATENDIDO", "1    NAO ATENDIDO", "", "", "", "", "", "** Pedidos cancelados **", "", h(39), "Pedido    Valor",
                   "--------- -----------------------------", "", "", "", h(39), "PEDIDO    ESPECIE               VALOR S",
                   "--------- --------------- -------------", "TROCO DE INICIO: " + sp(9) + "100,00", "",
                   "5807" + sp(6) + "DINHEIRO" + sp(10) + sp(4) + "50,00 A", sp(10) + "DINHEIRO" + sp(10) + sp(4) + "20,00 A", "",
                   "TOTAL DE VENDAS NO DIA: " + sp(3) + "65,00", sp(10) + "ESTORNO" + sp(4) + sp(6) + "65,00",
                   sp(10) + "RETIRADA" + sp(3) + sp(6) + "30,00", "TOTAL DO FECHAMENTO: " + sp(6) + "70,00", "", "",
                   "** Total do fechamento **", "", h(39), "MODALIDADE                        VALOR", "---------------------- ----------------",
                   "CARTAO DEBITO" + sp(10) + sp(10) + "-10,00", "DINHEIRO" + sp(15) + sp(11) + "75,00"});
}

TEST_F(CaixaTest, FechamentoCarimbaNaMesmaTransacao)
{
    const Caixa c = abre(1, "100");
    const auto r = imprimeFechamentoCaixa(*conn, c.idCaixa, true, ctx);
    ASSERT_EQ(r.erro, QString());
    // The time is read back from the table in the same form the report uses. Comparing the two
    // shows that the printed closing time is the stored one and not a second reading of the clock.
    const QString carimbo = conn->selectValue(QStringLiteral("select to_char(hora_fechamento, 'HH24:MI') from caixa where id_caixa = :id"),
                                              {{QStringLiteral("id"), c.idCaixa}})
                                .toString();
    EXPECT_EQ(r.linhas.at(4), "Fechamento: " + carimbo);
    EXPECT_FALSE(caixaAberto(*conn, 1));
    // The register was just closed, so the other report cannot close it a second time.
    EXPECT_EQ(imprimeConsistenciaCaixa(*conn, c.idCaixa, true, ctx).erro, QStringLiteral("Caixa está fechado"));
    Lancamento reforco;
    reforco.tipo = kReforco;
    reforco.valor = d("10");
    reforco.idModalidade = 1;
    // c was taken while the register was open. The entry is refused all the same, because the
    // state is looked up in the database.
    EXPECT_EQ(gravaLancamento(*conn, c, 1, reforco).erro, QStringLiteral("Caixa não está aberto"));

    const auto totais = totaisPorTipo(*conn, c);
    EXPECT_EQ(totais.value(kAbertura), d("100"));
    // No sale was made, so asking for its total gives zero and not an error.
    EXPECT_EQ(totais.value(kVenda), Decimal());
}

TEST_F(CaixaTest, ResumoDoPeriodoComSaldoAutomaticoDeTroco)
{
    // Builds three closed registers, on the three days before today, each with a header and an
    // opening change of 100. The second argument gives the change rows the ids 901 to 903, which
    // the payment rows need.
    for (int dia = 1; dia <= 3; ++dia)
        sql(QStringLiteral("insert into caixa (id_usuario, tipo_registro, data, hora_abertura, hora_fechamento, num_caixa)"
                           " values (1, 'ABERTURA', current_date - %1, '08:00', '18:00', 1);"
                           "insert into caixa (id_caixa, id_usuario, tipo_registro, operacao, data, total, total_recebido, num_caixa)"
                           " values (%2, 1, 'ABERTURA', '+', current_date - %1, 100, 100, 1);"
                           "insert into caixa_modalidades (id_caixa, id_modalidade_pagamento, valor) values (%2, 1, 100);")
                .arg(4 - dia)
                .arg(900 + dia)
                .toUtf8()
                .constData());
    sql("insert into caixa (id_caixa, id_usuario, tipo_registro, operacao, data, total, total_recebido, num_caixa, num_pedido)"
        " values (910, 1, 'VENDA', '+', current_date - 2, 40, 40, 1, 5807),"
        " (911, 1, 'RETIRADA', '-', current_date - 1, 10, 10, 1, null);"
        "insert into caixa_modalidades (id_caixa, id_modalidade_pagamento, valor) values (910, 1, 40), (911, 1, 10)");
    const QDate d1 = hoje.addDays(-3);
    const QDate d2 = hoje.addDays(-1);
    sql("update empresa set saldo_automatico_troco = 'SIM'");
    const QString grupo = "DINHEIRO" + sp(15) + sp(11) + "40,00";
    const QString sublinha = "---------------------- ----------------";
    // With the automatic balance the same 100 passes from day to day and is counted once: 100 + 40
    // - 10 = 130.
    comparaLinhas(resumoCaixa(*conn, d1, d2, ctx),
                  {"LOJA KIV", "Usuário: ANA",
                   "Data de: " + d1.toString(QStringLiteral("dd-MM-yyyy")) + " à " + d2.toString(QStringLiteral("dd-MM-yyyy")), "", "", "",
                   "**   RESUMO POR OPERACAO DE CAIXA    **", "", h(39), "OPERAÇÃO                          VALOR",
                   "------------------------ --------------", "Troco de abertura" + sp(13) + sp(3) + "100,00",
                   "Total de vendas" + sp(15) + sp(4) + "40,00", "Total de retiradas" + sp(12) + sp(4) + "10,00", "",
                   "Total" + sp(24) + sp(4) + "130,00", "", "", "**  Resumo por modalidade de venda   **", "", h(39),
                   "MODALIDADE                        VALOR", sublinha, grupo, "", "Total" + sp(24) + sp(5) + "40,00", "", "",
                   "**  Resumo por modalidade de entrada  **", "", h(39), "MODALIDADE                        VALOR", sublinha, grupo, "",
                   "Total" + sp(24) + sp(5) + "40,00", "", "", "Nº de tickets " + sp(24) + "1", "Ticket médio " + sp(21) + "40,00"});
    // Without it the change of each opening is added up, 3 * 100 = 300, and the total becomes 300
    // + 40 - 10 = 330. The data is the same; only the company setting has changed.
    sql("update empresa set saldo_automatico_troco = 'NAO'");
    const auto semSaldo = resumoCaixa(*conn, d1, d2, ctx);
    EXPECT_EQ(semSaldo.at(11), "Troco de abertura" + sp(13) + sp(3) + "300,00");
    EXPECT_EQ(semSaldo.at(15), "Total" + sp(24) + sp(4) + "330,00");
}

// A sale paid in two entries is one ticket; a reversed payment leaves the method sections as it leaves the total.
TEST_F(CaixaTest, ResumoUmTicketPorVendaEEstornoForaDasModalidades)
{
    // Order 6001 is paid in two entries, 100 in cash and 50,01 by card. Order 6003 is sold for
    // 54,50 and reversed in full. The sales add up to 100 + 50,01 + 150,01 + 54,50 = 354,52, and
    // 300,02 stays after the reversal.
    sql("insert into caixa (id_caixa, id_usuario, tipo_registro, operacao, data, total, total_recebido, num_caixa, num_pedido) values"
        " (920, 1, 'VENDA', '+', current_date - 1, 100, 100, 1, 6001), (921, 1, 'VENDA', '+', current_date - 1, 50.01, 50.01, 1, 6001),"
        " (922, 1, 'VENDA', '+', current_date - 1, 150.01, 150.01, 1, 6002), (923, 1, 'VENDA', '+', current_date - 1, 54.50, 54.50, 1, 6003),"
        " (924, 1, 'ESTORNO', '-', current_date - 1, 54.50, 54.50, 1, 6003);"
        "insert into caixa_modalidades (id_caixa, id_modalidade_pagamento, valor) values"
        " (920, 1, 100), (921, 2, 50.01), (922, 1, 150.01), (923, 2, 54.50), (924, 2, 54.50)");
    const QDate d = hoje.addDays(-1);
    const auto l = resumoCaixa(*conn, d, d, ctx);
    // Finds a line by how it begins, so the test does not depend on positions. When nothing
    // matches it returns an empty text, and the comparison then fails with the expected line
    // shown.
    const auto linha = [&l](const QString& inicio) {
        for (const auto& x : l)
            if (x.startsWith(inicio))
                return x;
        return QString();
    };
    EXPECT_EQ(linha("Total de vendas"), "Total de vendas" + sp(15) + sp(3) + "354,52");
    EXPECT_EQ(linha("Total de estornos"), "Total de estornos" + sp(13) + sp(4) + "54,50");
    // 50,01 by card is what stays of the card: the reversed 54,50 is off the section, as off the total.
    EXPECT_EQ(l.count("CARTAO DEBITO" + sp(10) + sp(11) + "50,01"), 2);
    EXPECT_EQ(l.count("DINHEIRO" + sp(15) + sp(10) + "250,01"), 2);
    // The operations' total and both method sections agree.
    EXPECT_EQ(l.count("Total" + sp(24) + sp(4) + "300,02"), 3);
    // Three sales (the reversed one was a sale too) over 354,52 of sales.
    EXPECT_EQ(linha("Nº de tickets"), "Nº de tickets " + sp(24) + "3");
    // 354,52 / 3 = 118,173..., printed as 118,17. Counting entries instead of orders would have
    // divided by four.
    EXPECT_EQ(linha("Ticket médio"), "Ticket médio " + sp(20) + "118,17");
}

// The NFC-e and NF-e listings: one row per authorised transmission of an invoice of that model
// for an order of the period; the template's title, company and total.
TEST_F(CaixaTest, ListagensDeNotasAutorizadasDoPeriodo)
{
    // Order 5900 is moved ten days back, so the length of the period decides whether its invoice
    // is listed. Invoice 1 has one failed and two authorised transmissions, and invoice 2 is of
    // the other model.
    sql("update empresa set fantasia = 'LOJA KIV';"
        "update clientes set nome = 'MARIA' where id_cliente = 5;"
        "update pedidos set data_pedido = current_date - 10 where num_pedido = 5900;"
        "insert into nf_saida (id_nf_saida, num_pedido, modelo, cpfcnpj, vnf) values"
        " (1, 5807, '65', '12345678909', 65), (2, 5807, '55', '11222333000181', 65), (3, 5900, '65', '', 12.50);"
        "insert into nf_saida_envios (id_nf_saida, status, nnf) values"
        " (1, 'ERRO', 10), (1, 'AUTORIZADA', 11), (2, 'AUTORIZADA', 501), (3, 'AUTORIZADA', 9), (1, 'AUTORIZADA', 12)");
    // Turns the data source into one text per row. Decimal needs its own branch because QVariant
    // does not by itself know how to write a foreign type as text and would give an empty one.
    const auto linhasDe = [](const kiv::platform::report::MemoryDataSource& m) {
        QStringList out;
        for (int i = 0; i < m.rowCount(); ++i) {
            QStringList l;
            for (int c = 0; c < m.fieldNames().size(); ++c) {
                const QVariant x = m.value(i, c);
                l << (x.metaType() == QMetaType::fromType<Decimal>() ? x.value<Decimal>().toString() : x.toString());
            }
            out << l.join(u'|');
        }
        return out;
    };
    // The number of days is how far back the period begins. With 0 only order 5807 is in it, and
    // its invoice gives two rows because it was authorised twice, as 11 and 12; the failed 10 is
    // missing. With 10 days order 5900 joins, and the rows follow the order in which the
    // transmissions were inserted.
    const struct {
        ModeloListagem modelo;
        int dias;
        QStringList linhas;
    } casos[] = {
        {ModeloListagem::Nfce, 0, {"MARIA|12345678909|5807|11|65.00", "MARIA|12345678909|5807|12|65.00"}},
        {ModeloListagem::Nfce, 10, {"MARIA|12345678909|5807|11|65.00", "MARIA||5900|9|12.50", "MARIA|12345678909|5807|12|65.00"}},
        {ModeloListagem::Nfe, 10, {"MARIA|11222333000181|5807|501|65.00"}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.dias);
        EXPECT_EQ(linhasDe(*notasAutorizadas(*conn, c.modelo, hoje.addDays(-c.dias), hoje)), c.linhas);
    }

    // The listing reads its templates from below the program folder it is given, so a temporary
    // one is built with the same subfolders and the shipped templates are copied into it. The
    // environment variable with the source folder has to be set, or the copy fails and the test
    // stops.
    QTemporaryDir pasta;
    const QString modelos = pasta.path() + QStringLiteral("/relatorios/caixa");
    ASSERT_TRUE(QDir().mkpath(modelos));
    for (const char* nome : {"rel_nfce.fr3", "rel_nfc.fr3"})
        ASSERT_TRUE(QFile::copy(qEnvironmentVariable("KIV_SOURCE_DIR") + QStringLiteral("/resources/relatorios/caixa/") + QLatin1String(nome),
                                modelos + QLatin1Char('/') + QLatin1String(nome)));
    const QString de = hoje.addDays(-10).toString(QStringLiteral("dd/MM/yyyy"));
    const QString ate = hoje.toString(QStringLiteral("dd/MM/yyyy"));
    // The totals are those of the rows above: 65 + 65 + 12,50 = 142,50 for the first model and 65
    // for the second.
    for (const auto& [modelo, titulo, total] : {std::tuple {ModeloListagem::Nfce, "RELATÓRIO DE NFCE de", "142,50"},
                                                std::tuple {ModeloListagem::Nfe, "RELATÓRIO DE NFC de", "65,00"}}) {
        SCOPED_TRACE(titulo);
        auto m = listagemNotas(*conn, pasta.path() + QLatin1Char('/'), modelo, de, ate);
        // The pages exist only after prepare, so it has to run before they are counted and
        // rendered.
        m.report.prepare();
        ASSERT_EQ(m.report.pageCount(), 1);
        QStringList textos;
        // Lines and frames are left out; only the texts of the page are collected, and these are
        // looked up whole and not by position.
        for (const auto& item : m.report.renderPage(0).items)
            if (item.kind == kiv::platform::report::RenderedItem::Kind::Text)
                textos << item.text;
        EXPECT_TRUE(textos.contains(QString::fromUtf8(titulo) + de + QStringLiteral(" até ") + ate)) << textos.join(u'|').toStdString();
        EXPECT_TRUE(textos.contains(QStringLiteral("LOJA KIV")));
        EXPECT_TRUE(textos.contains(QString::fromLatin1(total))) << textos.join(u'|').toStdString();
        EXPECT_TRUE(textos.contains(QStringLiteral("KIV")));
    }
    // A day that does not exist ends the listing with an exception, unlike the voucher search,
    // which returns its refusal as text.
    EXPECT_THROW((void)listagemNotas(*conn, pasta.path() + QLatin1Char('/'), ModeloListagem::Nfe, QStringLiteral("31/02/2026"), ate),
                 std::exception);
}

TEST_F(CaixaTest, AuditoriaPorTipoEFiltro)
{
    diaCompleto();
    ctx.hoje = hoje;
    // The audit is asked for by register number and day, so the day's list is checked first: one
    // register, and it is user 1's.
    const auto caixas = caixasDoDia(*conn, hoje);
    ASSERT_EQ(caixas.size(), 1);
    EXPECT_EQ(caixas.first().usuario, QStringLiteral("ANA"));
    FiltroAuditoria f;
    f.tipoRegistro = kRetirada;
    const auto porTipo = auditoriaCaixa(*conn, 1, hoje, TipoAuditoria::PorTipo, f, ctx);
    // The first six lines are the heading and are skipped. What remains are the withdrawal's two
    // payment rows and their sum, while the sale and the reversal are filtered out by the type.
    comparaLinhas(porTipo.mid(6),
                  {"TIPO REG TIPO DESP    OBS                  MODALIDADE                    TOTAL",
                   "-------- ------------ -------------------- -------------------- --------------",
                   "RETIRADA (DESPESAS G)" + sp(1) + "Retirada de caixa" + sp(3) + "DINHEIRO" + sp(13) + sp(10) + "30,00",
                   "RETIRADA (DESPESAS G)" + sp(1) + "Retirada de caixa" + sp(3) + "CARTAO DEBITO" + sp(8) + sp(10) + "30,00",
                   "Total: " + sp(66) + "60,00"});
    // Only the card is set, and no type of entry. Of the whole day just the withdrawal's second
    // row was by card, so it is the one expected.
    FiltroAuditoria cartao;
    cartao.idModalidade = 2;
    const auto filtro = auditoriaCaixa(*conn, 1, hoje, TipoAuditoria::Filtro, cartao, ctx);
    EXPECT_EQ(filtro.at(8), QString());
    EXPECT_EQ(filtro.at(9), "RETIRADA (DESPESAS G)" + sp(1) + "Retirada de caixa" + sp(3) + "CARTAO DEBITO" + sp(8) + sp(10) + "30,00");
}

} // namespace

namespace {

// Checks that being alone is decided anew at every call and not once at construction: the first
// object answers yes, then no while a second one lives on the same file, and yes again after the
// block has destroyed it. While both are alive neither counts as the only one, so both have to
// give way.
TEST(InstanciaUnicaTest, OutraInstanciaSeguraOFechamento)
{
    QTemporaryDir pasta;
    const QString arquivo = pasta.filePath(QStringLiteral("kiv_instancia.lock"));
    InstanciaUnica esta(arquivo);
    EXPECT_TRUE(esta.unica());
    {
        InstanciaUnica outra(arquivo);
        EXPECT_FALSE(esta.unica());
        EXPECT_FALSE(outra.unica());
    }
    EXPECT_TRUE(esta.unica()) << "the other instance ended";

    // A file that cannot be made is no guard at all.
    InstanciaUnica semPasta(pasta.filePath(QStringLiteral("nao/existe/kiv_instancia.lock")));
    // The folder does not exist, so the file cannot be made. The guard then answers that it is not
    // alone, which makes a caller hold back instead of going ahead unprotected.
    EXPECT_FALSE(semPasta.valida());
    EXPECT_FALSE(semPasta.unica());
}

} // namespace

namespace {

// Invoicing as the cash desk sees it: the build returns the id the test sets, the validation
// passes or not, and each call is written down.
class NfceFalsa final : public EmissorNfce {
public:
    // Each method notes its call with the arguments before it answers, so the list shows both
    // which steps ran and in what order.
    int geraNfSaidaPedido(int numPedido, const QString& documento, int presenca) override
    {
        chamadas << QStringLiteral("gera %1 [%2] %3").arg(numPedido).arg(documento).arg(presenca);
        return id;
    }
    bool validaNfSaida(int numPedido) override
    {
        chamadas << QStringLiteral("valida %1").arg(numPedido);
        return valida;
    }
    void transmiteNfce(int idNfSaida, int numPedido) override
    {
        chamadas << QStringLiteral("transmite %1 %2").arg(idNfSaida).arg(numPedido);
    }
    // The default of 0 stands for a build that failed; a test that wants an invoice has to set
    // another id.
    int id = 0;
    bool valida = true;
    QStringList chamadas;
};

TEST(NfceDoCaixaTest, SoTransmiteUmaNotaMontadaEValida)
{
    // A build that returns 0 ends with an error and no further call. An invoice that does not
    // validate ends without transmission and with an empty text, so the caller cannot take an
    // empty result for a transmitted invoice. Only the third case goes through the three steps,
    // with the id of the build passed on to the transmission.
    struct Caso {
        int id;
        bool valida;
        const char* erro;
        QStringList chamadas;
    } casos[] = {
        {0, true, "Erro ao salvar a nota", {QStringLiteral("gera 5807 [12345678909] 1")}},
        {31, false, "", {QStringLiteral("gera 5807 [12345678909] 1"), QStringLiteral("valida 5807")}},
        {31, true, "", {QStringLiteral("gera 5807 [12345678909] 1"), QStringLiteral("valida 5807"), QStringLiteral("transmite 31 5807")}},
    };
    for (const auto& c : casos) {
        NfceFalsa nfce;
        nfce.id = c.id;
        nfce.valida = c.valida;
        EXPECT_EQ(emiteNfce(nfce, 5807, QStringLiteral("12345678909"), 1), QString::fromUtf8(c.erro));
        EXPECT_EQ(nfce.chamadas, c.chamadas);
    }
}

} // namespace

// ---- typed amounts and windows left open

// The discount window and a payment line take the shop's numbers, bounded; the message names the
// field. A discount equal to the whole order is refused in both modes.
TEST_F(CaixaTest, EntradasAbsurdasDoCaixa)
{
    // The shared end of the messages for a text that is no number. Each case puts the field's name
    // and the typed text in front of it.
    const QString naoNumero = QStringLiteral(" não é um número: use algarismos, a vírgula para os decimais e o ponto para os milhares.");
    // A null valor means that the amount is not looked at, as in the refused cases. percentual
    // plays a part only in the discount table; the payment lines leave it false.
    struct Caso {
        bool percentual;
        const char* texto;
        QString erro;
        const char* valor;
    };
    // The order is worth 65. As an amount, 65,01 is over the bound and 65 itself is refused as the
    // whole order. As a percentage, 10 gives 6,50, while 100 comes to the same 65 and is refused
    // in the same words. "1,234" has three decimals because the comma is the decimal sign.
    const Caso descontos[] = {
        {false, "-1", QStringLiteral("O campo Desconto não pode ser negativo."), nullptr},
        {false, "0", {}, "0"},
        {false, "6,50", {}, "6.50"},
        {false, "65,01", QStringLiteral("O campo Desconto não pode passar de 65,00."), nullptr},
        {false, "65", QStringLiteral("Valor do desconto não pode ser maior que o valor do pedido"), nullptr},
        {false, "1,234", QStringLiteral("O campo Desconto aceita no máximo 2 casas decimais."), nullptr},
        {false, "1e3", QStringLiteral("O campo Desconto: \"1e3\"") + naoNumero, nullptr},
        {false, "dez", QStringLiteral("O campo Desconto: \"dez\"") + naoNumero, nullptr},
        {true, "10", {}, "6.50"},
        {true, "100", QStringLiteral("Valor do desconto não pode ser maior que o valor do pedido"), nullptr},
        {true, "101", QStringLiteral("O campo Desconto não pode passar de 100%."), nullptr},
        {true, "-5", QStringLiteral("O campo Desconto não pode ser negativo."), nullptr},
        {true, "1e3", QStringLiteral("O campo Desconto: \"1e3\"") + naoNumero, nullptr},
    };
    for (const Caso& c : descontos) {
        SCOPED_TRACE(std::string(c.texto) + (c.percentual ? " %" : ""));
        const Desconto r = leDesconto(c.percentual, QString::fromLatin1(c.texto), d("65"), d("65"));
        EXPECT_EQ(r.erro, c.erro);
        if (c.valor)
            EXPECT_EQ(r.valor, d(c.valor));
    }
    // The dot is accepted as a separator of thousands, so "1.234,56" is 1234.56. The row of nines
    // has one digit more than the 13 allowed. An exponent or a currency sign makes the text no
    // number.
    const Caso linhas[] = {
        {false, "-1", QStringLiteral("O campo Valor não pode ser negativo."), nullptr},
        {false, "0", {}, "0"},   // a voucher line carries no amount of its own
        {false, "1.234,56", {}, "1234.56"},
        {false, "10,505", QStringLiteral("O campo Valor aceita no máximo 2 casas decimais."), nullptr},
        {false, "99999999999999", QStringLiteral("O campo Valor aceita no máximo 13 dígitos antes da vírgula."), nullptr},
        {false, "1e3", QStringLiteral("O campo Valor: \"1e3\"") + naoNumero, nullptr},
        {false, "R$ 5", QStringLiteral("O campo Valor: \"R$ 5\"") + naoNumero, nullptr},
    };
    for (const Caso& c : linhas) {
        SCOPED_TRACE(c.texto);
        const Desconto r = leValorLinha(QString::fromLatin1(c.texto));
        EXPECT_EQ(r.erro, c.erro);
        if (c.valor)
            EXPECT_EQ(r.valor, d(c.valor));
    }
}

// The discount window: the kind and the value; a refused value keeps the window and changes nothing.
TEST_F(CaixaTest, JanelaDeDesconto)
{
    (void)abre(1, "0");
    QStringList alertas;
    ServicosCaixa s;
    s.conn = conn.get();
    s.usuario = [] { return UsuarioCaixa {1, QStringLiteral("ANA"), QString()}; };
    // The alerts are collected instead of shown, so the test can check that only the wrong text
    // brought one.
    s.alerta = [&alertas](const QString&, const QString& t) { alertas << t; };
    s.confirma = [](const QString&, const QString&) { return true; };
    s.liberacao = [](const QString&, const QString&, const QString&) { return true; };
    ui::TfrmCaixa desk(s);
    desk.edt1->setText(QStringLiteral("5807"));
    desk.pesquisaPedido();
    ASSERT_EQ(desk.Edit3->text(), QStringLiteral("65,00"));
    QStringList vistos;
    // Takes the place of the modal opening. The desk hands over the finished window and the test
    // works it inside this call, so when it returns the desk goes on as if the operator had closed
    // it.
    desk.abreDesconto = [&vistos](ui::TfrmCaixa_Desconto& j) {
        j.show();
        vistos << j.cbb1->currentText() + u' ' + j.edt1->text();
        // The text is refused, so the window has to be still visible afterwards, which the next
        // entry in vistos records.
        j.edt1->setText(QStringLiteral("abc"));
        j.confirma();
        vistos << (j.isVisible() ? QStringLiteral("aberta") : QStringLiteral("fechada"));
        // Index 1 is the percentage. saiDesconto stands for leaving the field and writes 10 as
        // 10,00; the confirmation then takes 10% of 65, which is 6,50.
        j.cbb1->setCurrentIndex(1);
        j.edt1->setText(QStringLiteral("10"));
        j.saiDesconto();
        vistos << j.edt1->text();
        j.confirma();
    };
    desk.desconto();
    EXPECT_EQ(vistos, (QStringList{QStringLiteral("Valor 0,00"), QStringLiteral("aberta"), QStringLiteral("10,00")}));
    EXPECT_EQ(alertas, QStringList{QStringLiteral("O campo Desconto: \"abc\" não é um número: use algarismos, a vírgula para os"
                                                  " decimais e o ponto para os milhares.")});
    // The accepted discount has reached the desk: 65,00 - 6,50 = 58,50 net.
    EXPECT_EQ(desk.edtDesconto->text(), QStringLiteral("6,50"));
    EXPECT_EQ(desk.edtTotal_Liquido->text(), QStringLiteral("58,50"));
    desk.cancela();
}

// Windows left open while another station moves on: the order changed at the counter, recorded at
// another till, or the register closed there; each save is refused with its reason and writes nothing.
TEST_F(CaixaTest, JanelaDesatualizadaRecusada)
{
    const Caixa c = abre(1, "0");
    // The second connection plays the other station. Its changes are committed at once and are not
    // part of anything the first connection has in progress.
    auto outra = conecta();
    const auto em = [&outra](const QString& texto) { (void)outra->exec(texto, {}, kiv::platform::db::Repeat::Never); };
    struct Caso {
        const char* nome;
        // muda is what the other station does between calling up the order and saving the sale,
        // and desfaz puts the data back so that the next case fails for its own reason only.
        std::function<void()> muda;
        std::function<void()> desfaz;
        QString erro;
    };
    // The first change sets a column to its own value. No figure differs, but PostgreSQL still
    // writes a new row version, and that is enough for the sale to be refused. It needs no
    // undoing, because the next round calls up the order again and gets the new mark.
    const Caso casos[] = {
        {"pedido alterado no balcão", [&] { em(QStringLiteral("update pedidos set total_bruto = total_bruto where num_pedido = 5807")); },
         [] {}, kiv::shell::kRegistroAlterado},
        {"pedido gravado em outro caixa",
         [&] { em(QStringLiteral("insert into caixa (tipo_registro, num_pedido, data, num_caixa) values ('VENDA', 5807, current_date, 9)")); },
         [&] { em(QStringLiteral("delete from caixa where num_caixa = 9")); }, QStringLiteral("Pedido já passou pelo caixa")},
        {"caixa fechado em outra estação",
         [&] { em(QStringLiteral("update caixa set hora_fechamento = '18:00' where id_caixa = %1").arg(c.idCaixa)); },
         [&] { em(QStringLiteral("update caixa set hora_fechamento = null where id_caixa = %1").arg(c.idCaixa)); },
         QStringLiteral("Caixa não está aberto")},
    };
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.nome);
        const auto chamado = pesquisaPedido(*conn, 1, 5807);
        ASSERT_EQ(chamado.erro, QString());
        VendaCaixa venda = vendaDuasLinhas(c);
        // The mark read when the order was called up goes along with the sale. Comparing it on
        // saving is how a change made in between is noticed.
        venda.versaoPedido = chamado.pedido.versao;
        k.muda();
        EXPECT_EQ(gravaVenda(*conn, venda, {}).erro, k.erro);
        // The register was opened without change, so there are no payment rows at all unless the
        // refused sale has left some.
        EXPECT_EQ(v("select count(*) from caixa_modalidades"), QStringLiteral("0"));
        EXPECT_EQ(v("select situacao from pedidos where num_pedido = 5807"), QStringLiteral("NAO ATENDIDO"));
        k.desfaz();
    }
    // Called up again, the same sale goes through.
    VendaCaixa venda = vendaDuasLinhas(c);
    venda.versaoPedido = pesquisaPedido(*conn, 1, 5807).pedido.versao;
    EXPECT_EQ(gravaVenda(*conn, venda, {}).erro, QString());

    // An entry deleted at another station, then deleted here from the list still showing it.
    Lancamento reforco;
    reforco.tipo = QStringLiteral("REFORÇO");
    reforco.valor = d("10");
    reforco.idModalidade = 1;
    // The id is kept as a list on the screen would keep it. The other station deletes the entry
    // first, and the second deletion must be told that there is nothing left and not report
    // success.
    const int id = gravaLancamento(*conn, c, 1, reforco).idCaixa;
    ASSERT_GT(id, 0);
    EXPECT_EQ(deletaLancamento(*outra, id), QString());
    EXPECT_EQ(deletaLancamento(*conn, id), QStringLiteral("Lançamento não encontrado"));
}

// The buttons beside the cash entries' look-ups take the record chosen in the search; the order
// button of a reversal fills the order and its sale's amount.
TEST_F(CaixaTest, BotoesDosLancamentos)
{
    const Caixa c = abre(1, "0");
    // A reversal needs an order that went through the register; its 65 is the amount that the
    // order button has to fetch at the end.
    ASSERT_EQ(gravaVenda(*conn, vendaDuasLinhas(c), {}).erro, QString());
    sql("insert into fornecedores (codigo, fantasia, ativo) values (7, 'ACME DIST', 'SIM')");
    ServicosCaixa s;
    s.conn = conn.get();
    s.usuario = [] { return UsuarioCaixa {1, QStringLiteral("ANA"), QString()}; };
    s.alerta = [](const QString&, const QString&) {};
    // The search windows are replaced by functions that return a record at once, as if the user
    // had chosen it. The last one, abreJanela, only notes which register window was to be opened.
    s.consultaFornecedor = [](QWidget*) { return std::optional<int>(7); };
    s.consultaCliente = [](QWidget*) { return std::optional<int>(5); };
    s.consultaPedidos = [](QWidget*) { return std::optional<int>(5807); };
    QStringList abertas;
    s.abreJanela = [&abertas](const QString& classe) { abertas << classe; };
    ui::TfrmCaixa_Lancamentos w(s, c);
    // The kind of entry decides which look-ups are usable. For a withdrawal the customer and the
    // order are disabled, so the kind has to be changed before the buttons further down are
    // pressed.
    w.cbbTipo->setCurrentText(QStringLiteral("RETIRADA"));
    EXPECT_FALSE(w.btnCliente->isEnabled());
    EXPECT_FALSE(w.btnPedido->isEnabled());
    w.btnFornecedor->click();
    // The search returns only the code 7. That the box shows the name proves the code was found
    // among its entries.
    EXPECT_EQ(w.cbbFornecedor->currentText(), QStringLiteral("ACME DIST"));
    w.btnModalidade->click();
    w.btnPlano->click();
    EXPECT_EQ(abertas, (QStringList{QStringLiteral("TfrmCad_Modalidade_Pagamento"), QStringLiteral("TfrmCad_Plano_Conta_Despesa")}));
    w.cbbTipo->setCurrentText(QStringLiteral("RECEBIMENTO"));
    w.btnCliente->click();
    EXPECT_EQ(w.cbbCliente->currentText(), QStringLiteral("MARIA"));
    w.cbbTipo->setCurrentText(QStringLiteral("ESTORNO"));
    ASSERT_TRUE(w.btnPedido->isEnabled());
    w.btnPedido->click();
    EXPECT_EQ(w.edt3->text(), QStringLiteral("5807"));
    // Only the order came from the search. The amount was looked up from the order's sale entry,
    // so the operator does not have to type it.
    EXPECT_EQ(w.edt1->text(), QStringLiteral("65,00"));
}
