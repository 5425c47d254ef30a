// Goods returns on a real database: save, undo and save again for each kind of refund, the
// refusals that protect a spent voucher, and the NF-e of return made once per return.
#include "purchasing/devolucao/Devolucoes.h"
#include "purchasing/devolucao/NfeDevolucao.h"

#include "shell/Gravacao.h"
#include "shell/MenuPrincipal.h"
#include "shell/Tdmgeral.h"
#include "shell/testing/BancoTeste.h"

#include <gtest/gtest.h>

using namespace kiv::purchasing::devolucao;
using kiv::platform::Decimal;

namespace {

// For expected texts with accents, which must be decoded as UTF-8 to equal the program's messages.
QString s(const char* t) { return QString::fromUtf8(t); }
// Amounts are parsed from text so that comparisons are exact; 22.50 never passes through a double.
Decimal d(const char* t) { return Decimal::parse(QString::fromLatin1(t)); }

// Order 100: product 10 (4 at 25,00) and product 11 (2 at 45,00, listed at 50,00), 10 % off the
// order, 12,00 freight: gross 200, item discount 10, discount 19, net 183. Stock 7 and 3.
class Devolucoes : public ::testing::Test {
protected:
    // GoogleTest builds a new fixture object for each test, so every case starts from the rows of
    // SetUp and not from what another case left.
    kiv::shell::testing::BancoTeste banco {QStringLiteral("devolucao")};

    void SetUp() override
    {
        // The company is in RS and the customer in SP, which makes the NF-e test interstate.
        // Reason 1 goes back to stock and reason 2 does not; refund 1 gives a credit, 2 a voucher
        // and 3 nothing. Order 101 stays open to be refused.
        banco.sql("insert into usuarios (idusuario, nome, ativo) values (1, 'ANA', 'SIM');"
                  "insert into empresa (razaosocial, fantasia, cnpj, uf, gera_devolucao_caixa)"
                  " values ('LOJA LTDA', 'LOJA', '11222333000181', 'RS', 'SIM');"
                  "insert into clientes (id_cliente, nome, ativo, uf, indicador_ie) values (5, 'MARIA', 'SIM', 'SP', 'CONTRIBUINTE');"
                  "insert into marca (codigo, marca) values (1, 'GERAL');"
                  "insert into produtos (id_produto, codigo_produto, descricao) values (10, 'P10', 'FILTRO'), (11, 'P11', 'CORREIA');"
                  "insert into estoque (codigo, codigo_marca, estoque, preco_custo) values (10, 1, 7, 12), (11, 1, 3, 30);"
                  "insert into motivodevolucao (codigo, descricao, retorna) values (1, 'DEVOLUCAO', 'SIM'), (2, 'GARANTIA', 'NAO');"
                  "insert into modalidade_reembolco (codigo, descricao, lanca_credito, modelo_impressao, libera_master) values"
                  " (1, 'CREDITO', 'SIM', 'NENHUM', 'NAO'), (2, 'VALE', 'NAO', 'VALE', 'NAO'), (3, 'NADA', 'NAO', 'NENHUM', 'NAO');"
                  "insert into pedidos (num_pedido, situacao, codigo_cliente, perc_desconto, valor_frete, total_bruto,"
                  " desconto_produtos, desconto, total_liquido) values (100, 'ATENDIDO', 5, 10, 12, 200, 10, 19, 183),"
                  " (101, 'ABERTO', 5, 0, 0, 0, 0, 0, 0);"
                  "insert into itens_pedido (num_pedido, item_pedido, id_produto, codigo_marca, quantidade, quantidade_devolvida,"
                  " preco, preco_original, total) values (100, 1, 10, 1, 4, 0, 25, 25, 100), (100, 2, 11, 1, 2, 0, 45, 50, 90)");
    }

    // The data module's own connection. Tests that need a second workstation open another one
    // beside it.
    Connection& conn() { return banco.dm->dmgeral->UniConnection1; }
    QString valor(const char* sql) { return banco.value(sql); }

    // Stock, order totals, order items, credit, open and withdrawn vouchers, DV ledger rows.
    QString estado()
    {
        // One text holds all that a save may touch, so a single comparison also catches changes
        // nobody expected. The casts fix two decimals; vouchers read as open count/open
        // sum/withdrawn count, and the ledger as rows/quantity. concat_ws skips nulls, so an empty
        // table would shorten the text rather than blank it.
        return valor("select concat_ws(' | ',"
                     " (select string_agg(estoque::numeric(15,2)::text, ',' order by codigo) from estoque),"
                     " (select concat_ws(',', total_bruto::numeric(15,2), desconto_produtos::numeric(15,2), desconto::numeric(15,2),"
                     "   total_liquido::numeric(15,2), valor_frete::numeric(15,2)) from pedidos where num_pedido = 100),"
                     " (select string_agg(quantidade_devolvida::numeric(15,2) || '/' || total::numeric(15,2), ',' order by item_pedido)"
                     "   from itens_pedido where num_pedido = 100),"
                     " 'credito ' || (select coalesce(sum(valor), 0) from clientes_credito_compra),"
                     " 'vales ' || (select count(*) filter (where deletado = 'NAO') || '/' || coalesce(sum(valor) filter (where deletado = 'NAO'), 0)"
                     "   || '/' || count(*) filter (where deletado = 'SIM') from vale),"
                     " 'dv ' || (select count(*) || '/' || coalesce(sum(qtde), 0)::numeric(15,2) from estoque_movimentacao where tipo_dcto = 'DV'))");
    }

    // Builds the header as a new window would, with a fixed date. Nothing is stored yet, and the
    // sequence is just the next one free at this moment.
    Devolucao nova(int modalidade)
    {
        Devolucao dev = novaDevolucao(conn(), 100, false, QString(), QDate(2026, 12, 1));
        dev.modalidadeReembolso = modalidade;
        return dev;
    }

    // Takes (product, quantity, reason) and fills them into the order's items as read now, so
    // earlier returns are already counted. Products that are not named yield no line.
    QList<LinhaDevolucao> linhas(const QList<std::tuple<int, const char*, int>>& qs)
    {
        QList<ItemPedido> itens = itensPedido(conn(), 100);
        for (const auto& [produto, qtde, motivo] : qs)
            for (auto& i : itens)
                if (i.idProduto == produto) {
                    i.quantidadeADevolver = d(qtde);
                    i.iidMotivo = motivo;
                }
        return linhasDosItens(itens);
    }

    // Sets the total from the lines before saving, as a caller must. Both arguments are references
    // because the save writes back to them, for instance the sequence it really used. A line
    // without a reason makes value() throw.
    ResultadoGravacao grava(Devolucao& dev, QList<LinhaDevolucao>& ls)
    {
        dev.total = totalLinhas(ls).value();
        return gravaDevolucao(conn(), dev, ls, {}, 1);
    }

    QStringList logs;
    // The returned function holds a pointer to the fixture and collects the log texts in logs, so
    // it must not outlive the test.
    GravaLog log() { return [this](const kiv::shell::LogRecord& r) { logs << r.descricao; }; }
};

// The untouched state up to the credit. It stops before the vouchers, whose withdrawn count
// depends on what was done before.
constexpr const char* kOriginal = "7.00,3.00 | 200.00,10.00,19.00,183.00,12.00 | 0.00/100.00,0.00/90.00 | credito 0 | ";

// One round of the cycle test: what is returned, how it is refunded, and the state expected after
// the save and after the undo.
struct Caso {
    // Shown by SCOPED_TRACE, so a failure says which round it belongs to.
    const char* nome;
    // A code of modalidade_reembolco as seeded: 1 credit, 2 voucher, 3 no refund.
    int modalidade;
    // Same (product, quantity, reason) order that linhas() takes.
    QList<std::tuple<int, const char*, int>> linhas;
    // The refund for the lines, not the order's new net: 2 x 22.50 + 1 x 40.50 = 85.50 in the
    // first round.
    const char* total;
    const char* gravada;    // estado() after each save
    const char* desfeita;   // after the undo
};

// Saves, undoes, saves again and deletes for each refund. In the first round 2 of product 10 and 1
// of product 11 remain: gross 50 + 50 = 100, item discount 5, 10 % of 95 = 9.50, and with 12
// freight a net of 97.50. When everything is returned the freight goes to zero too, though it is
// no part of the 171.00 refunded.
TEST_F(Devolucoes, GravaDesfazEGravaDeNovoFicamConsistentes)
{
    // Unit values refunded: 25 - 10 % = 22,50 and 45 - 10 % = 40,50.
    const Caso casos[] = {
        {"credito, duas linhas que voltam ao estoque", 1, {{10, "2", 1}, {11, "1", 1}}, "85.50",
         "9.00,4.00 | 100.00,5.00,9.50,97.50,12.00 | 2.00/50.00,1.00/45.00 | credito 85.50 | vales 0/0/0 | dv 2/3.00",
         "7.00,3.00 | 200.00,10.00,19.00,183.00,12.00 | 0.00/100.00,0.00/90.00 | credito 0 | vales 0/0/0 | dv 0/0.00"},
        {"vale, parcial, motivo que não volta ao estoque", 2, {{10, "1", 2}}, "22.50",
         "7.00,3.00 | 175.00,10.00,16.50,160.50,12.00 | 1.00/75.00,0.00/90.00 | credito 0 | vales 1/22.50/0 | dv 0/0.00",
         "7.00,3.00 | 200.00,10.00,19.00,183.00,12.00 | 0.00/100.00,0.00/90.00 | credito 0 | vales 0/0/1 | dv 0/0.00"},
        {"pedido inteiro sem reembolso: tudo a zero, o frete também", 3, {{10, "4", 1}, {11, "2", 1}}, "171.00",
         "11.00,5.00 | 0.00,0.00,0.00,0.00,0.00 | 4.00/0.00,2.00/0.00 | credito 0 | vales 0/0/0 | dv 2/6.00",
         "7.00,3.00 | 200.00,10.00,19.00,183.00,12.00 | 0.00/100.00,0.00/90.00 | credito 0 | vales 0/0/0 | dv 0/0.00"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        // An undo keeps the voucher as withdrawn, so the rows of the previous round are cleared or
        // they would show in estado().
        banco.sql("delete from vale; delete from clientes_credito_compra");
        // Also proves that the previous round's delete put stock, order and ledger back. It is an
        // ASSERT because the later figures mean nothing from another starting point.
        ASSERT_EQ(estado(), QString::fromLatin1(kOriginal) + QStringLiteral("vales 0/0/0 | dv 0/0.00"));
        Devolucao dev = nova(c.modalidade);
        QList<LinhaDevolucao> ls = linhas(c.linhas);
        ASSERT_EQ(totalLinhas(ls).value(), d(c.total));
        ASSERT_TRUE(grava(dev, ls).gravada);
        EXPECT_EQ(estado(), s(c.gravada));
        EXPECT_EQ(valor("select situacao from pedido_devolucao where num_pedido = 100"), QStringLiteral("GERADA"));

        // An empty text is success. The undo reverses the effects but keeps the return, now marked
        // as not generated, so it can be edited.
        ASSERT_EQ(modificaDevolucao(conn(), dev, log()), QString());
        EXPECT_EQ(estado(), s(c.desfeita));
        EXPECT_EQ(valor("select situacao from pedido_devolucao where num_pedido = 100"), QStringLiteral("NAO GERADA"));

        // The lines are read back from the database, as for a reopened return, instead of reusing
        // those of the first save.
        ls = carregaLinhas(conn(), dev.numPedido, dev.sequencia);
        ASSERT_TRUE(grava(dev, ls).gravada);
        // A voucher return has its withdrawn voucher besides the new open one.
        QString esperado = s(c.gravada);
        // The undo withdrew the first voucher and the second save issued a new one: one open for
        // 22.50 and one withdrawn.
        if (c.modalidade == 2)
            esperado.replace(QStringLiteral("vales 1/22.50/0"), QStringLiteral("vales 1/22.50/1"));
        EXPECT_EQ(estado(), esperado);

        // Deletes while the return is saved, so its effects have to be taken back as well; the
        // next round's opening check relies on it.
        ASSERT_EQ(excluiDevolucao(conn(), dev, log()), QString());
        // Two counts set side by side as text: "00" is zero returns and zero items.
        EXPECT_EQ(valor("select count(*) from pedido_devolucao") + valor("select count(*) from itens_pedido_devolucao"),
                  QStringLiteral("00"));
    }
}

// A return puts back the quantity on hand only: the offer stock, its discounts and the online-store
// mark stay as they were, on the save and on its undo.
TEST_F(Devolucoes, DevolucaoMexeSoNaQuantidadeEmEstoque)
{
    // Gives the neighbouring columns values of their own, so that overwriting them with zero or
    // null would show.
    banco.sql("update estoque set estoque_oferta = 5, desconto_varejo = 10, desconto_atacado = 8, atualizado_site = '2026-12-01'"
              " where codigo = 10");
    // Read without casts, hence the four stored decimals in the expected text.
    const auto linha = [this] {
        return valor("select concat_ws('|', estoque, estoque_oferta, desconto_varejo, desconto_atacado, atualizado_site)"
                     " from estoque where codigo = 10");
    };
    Devolucao dev = nova(1);
    QList<LinhaDevolucao> ls = linhas({{10, "2", 1}});
    ASSERT_TRUE(grava(dev, ls).gravada);
    // 7 + 2 = 9 on hand, everything else as set above.
    EXPECT_EQ(linha(), QStringLiteral("9.0000|5.0000|10.0000|8.0000|2026-12-01"));
    EXPECT_EQ(valor("select qtde from estoque_movimentacao where tipo_dcto = 'DV'"), QStringLiteral("2.0000"));
    ASSERT_EQ(modificaDevolucao(conn(), dev, log()), QString());
    // The undo subtracts the same 2, and the other columns must survive this second write too.
    EXPECT_EQ(linha(), QStringLiteral("7.0000|5.0000|10.0000|8.0000|2026-12-01"));
}

// A stored return saved again (a second press, another call of the save) posts nothing again: the
// stock, the order and the refund stay as the first save left them.
TEST_F(Devolucoes, DevolucaoGravadaNaoGravaDuasVezes)
{
    Devolucao dev = nova(1);
    QList<LinhaDevolucao> ls = linhas({{10, "1", 1}});
    ASSERT_TRUE(grava(dev, ls).gravada);
    // The state after the first save is the reference for all the repeats.
    const QString depois = estado();
    for (int vez = 0; vez < 3; ++vez) {
        SCOPED_TRACE(vez);
        // Uses the same dev and lines that the first save filled in, as a second press of the
        // button would.
        const ResultadoGravacao r = grava(dev, ls);
        EXPECT_FALSE(r.gravada);
        EXPECT_EQ(r.erro, s("Essa devolução já foi gravada; use Modificar para alterá-la."));
        EXPECT_EQ(estado(), depois);
    }
    // 7 + 1 = 8: one posting for four calls. A repeated one would have given 9 or more.
    EXPECT_EQ(valor("select estoque::numeric(15,2) from estoque where codigo = 10"), QStringLiteral("8.00"));
}

// Two returns of the same product in one order share the stock row and the order item, so undoing
// the first must take back its own share and leave the other's.
TEST_F(Devolucoes, DesfazerUmaDevolucaoLevaSoOsSeusMovimentos)
{
    Devolucao a = nova(3);
    QList<LinhaDevolucao> la = linhas({{10, "1", 1}});
    ASSERT_TRUE(grava(a, la).gravada);
    Devolucao b = nova(3);
    // The first return is stored by now, so the next one is proposed as 2.
    EXPECT_EQ(b.sequencia, 2);
    QList<LinhaDevolucao> lb = linhas({{10, "2", 1}});
    ASSERT_TRUE(grava(b, lb).gravada);
    // 7 + 1 + 2 = 10 with both returns posted.
    EXPECT_EQ(valor("select estoque::numeric(15,2) from estoque where codigo = 10"), QStringLiteral("10.00"));

    ASSERT_EQ(recuperaDevolucao(conn(), a, log()), QString());
    // The ledger row left is the second return's, with its quantity of 2.
    EXPECT_EQ(valor("select count(*) || '/' || sum(qtde)::numeric(15,2) from estoque_movimentacao where tipo_dcto = 'DV'"),
              QStringLiteral("1/2.00"));
    // 10 - 1 = 9: just the first return's piece leaves the stock again.
    EXPECT_EQ(valor("select estoque::numeric(15,2) from estoque where codigo = 10"), QStringLiteral("9.00"));
    // 3 were marked as returned; taking back 1 leaves the second return's 2.
    EXPECT_EQ(valor("select quantidade_devolvida::numeric(15,2) from itens_pedido where num_pedido = 100 and item_pedido = 1"),
              QStringLiteral("2.00"));
    EXPECT_TRUE(logs.contains(s("DEVOLUÇÃO DO PEDIDO 100 RECUPERADO")));
}

// A save that fails on one line must leave no trace of the other, neither in the tables nor in the
// caller's objects.
TEST_F(Devolucoes, GravacaoDesfeitaNaoDeixaNadaEscrito)
{
    banco.sql("delete from estoque where codigo = 11");   // the posting cannot find the stock row
    Devolucao dev = nova(2);
    // Product 10 could be posted and product 11 cannot, so the unchanged 7.00 below shows that
    // nothing of the good line was kept.
    QList<LinhaDevolucao> ls = linhas({{10, "1", 1}, {11, "1", 1}});
    const ResultadoGravacao r = grava(dev, ls);
    EXPECT_FALSE(r.gravada);
    EXPECT_FALSE(r.erro.isEmpty());
    // Refund 2 issues a voucher, but a failed save must not report a number for one that does not
    // exist.
    EXPECT_EQ(r.numVale, 0);
    // Returns, their items, vouchers and ledger rows, then the stock of product 10.
    EXPECT_EQ(valor("select concat_ws('/', (select count(*) from pedido_devolucao), (select count(*) from itens_pedido_devolucao),"
                    " (select count(*) from vale), (select count(*) from estoque_movimentacao),"
                    " (select estoque::numeric(15,2) from estoque where codigo = 10))"),
              QStringLiteral("0/0/0/0/7.00"));
    // The lines must not keep ids of rows that were never stored, or they would look like saved
    // ones on the next try.
    for (const auto& l : ls)
        EXPECT_EQ(l.id, 0);
}

// Once the customer has spent the refund the return can no longer be changed or deleted, or the
// money would be given twice.
TEST_F(Devolucoes, ValeGastoOuCreditoUsadoImpedemModificarEExcluir)
{
    Devolucao dev = nova(2);
    QList<LinhaDevolucao> ls = linhas({{10, "1", 1}});
    ASSERT_TRUE(grava(dev, ls).gravada);
    // While the voucher is unspent nothing blocks the change, so the refusals below come from the
    // updates alone.
    EXPECT_EQ(bloqueioAlteracao(conn(), dev), QString());
    // Either mark counts as spent. The second statement clears the date again, so there the order
    // number has to block by itself.
    for (const char* gasto : {"update vale set data_utilizado = current_date", "update vale set data_utilizado = null, num_pedido_utilizado = 900"}) {
        SCOPED_TRACE(gasto);
        banco.sql(gasto);
        EXPECT_EQ(bloqueioAlteracao(conn(), dev), s("Vale dessa devolução já foi utilizado"));
    }
    // A second return on the other item of the same order, this time refunded as credit.
    Devolucao c = nova(1);
    QList<LinhaDevolucao> lc = linhas({{11, "1", 1}});
    ASSERT_TRUE(grava(c, lc).gravada);
    // For a credit the date of use is the mark.
    banco.sql("update clientes_credito_compra set data_utilizacao = current_date");
    EXPECT_EQ(bloqueioAlteracao(conn(), c), s("Crédito dessa devolução já foi utilizado"));
}

// Each call gets past the checks met before and runs into the next one, so the order of the alerts
// is also the order of the checks.
TEST_F(Devolucoes, ConferenciasDaGravacao)
{
    QStringList alertas, liberacoes;
    // Captured by reference below, so changing it later changes the supervisor's answer without
    // building the callbacks again.
    bool libera = false;
    Interacao ui;
    ui.alerta = [&alertas](const QString&, const QString& m) { alertas << m; };
    ui.confirma = [](const QString&) { return true; };
    ui.libera = [&](const QString& codigo, const QString&, const QString&) {
        liberacoes << codigo;
        return libera;
    };
    // From here on refund 1 needs a supervisor's release.
    banco.sql("update modalidade_reembolco set libera_master = 'SIM' where codigo = 1");
    Devolucao dev = nova(1);
    // With no lines the save stops before the supervisor is asked; the release list further down
    // still holds one entry.
    EXPECT_FALSE(confereGravacao(conn(), dev, {}, ui));
    // 5 of product 10 when the order holds 4. The release is asked for first, so the refusal below
    // hides the quantity error.
    QList<LinhaDevolucao> ls = linhas({{10, "5", 1}});
    EXPECT_FALSE(confereGravacao(conn(), dev, ls, ui));   // supervisor refused: asked once, no message
    EXPECT_EQ(liberacoes, QStringList {QStringLiteral("B0200")});
    libera = true;
    // The same lines again, now released, reach the quantity check.
    EXPECT_FALSE(confereGravacao(conn(), dev, ls, ui));
    dev.tipoNfe = QStringLiteral("COM NFE");
    // Allowed quantities but two reasons, which a return with NF-e does not accept.
    ls = linhas({{10, "1", 1}, {11, "1", 2}});
    EXPECT_FALSE(confereGravacao(conn(), dev, ls, ui));
    // With 44 digits in chaveNfe the same two-reason lines are accepted.
    dev.chaveNfe = QString(44, u'1');
    EXPECT_TRUE(confereGravacao(conn(), dev, ls, ui));
    // Three alerts for four refusals: the supervisor's "no" adds none.
    EXPECT_EQ(alertas, (QStringList {s("Nenhum item para devolver"), s("Quantidade maior do que a permitida"),
                                     s("Só é possível fazer devolução de um mesmo motivo")}));
    // Reason 0 is none at all, and then there is no total rather than a total of zero.
    QList<LinhaDevolucao> semMotivo = linhas({{10, "1", 0}});
    EXPECT_FALSE(totalLinhas(semMotivo).has_value());
}

// Walks one order through the answers of the search, from unknown to cancelled NF-e, and then
// through the refusals of a new return.
TEST_F(Devolucoes, PesquisaDoPedidoDaNovaDevolucao)
{
    // 999 does not exist, 101 is still open, and 100 is fulfilled but has no invoice yet.
    EXPECT_EQ(pesquisaPedido(conn(), 999).erro, s("Pedido não encontrado"));
    EXPECT_EQ(pesquisaPedido(conn(), 101).erro, s("Somente pedidos atendidos podem ser devolvidos"));
    EXPECT_EQ(pesquisaPedido(conn(), 100).mensagem, s("Venda feita sem NFe"));
    // The invoice is tied to the order and has an authorised transmission row, which turns the
    // answer to a sale with NF-e and enables the key.
    banco.sql("insert into nf_saida (id_nf_saida, num_pedido) values (50, 100);"
              "insert into nf_saida_pedidos (id_nf_saida, num_pedido) values (50, 100);"
              "insert into nf_saida_envios (id_nf_saida, status, nnf, chave) values (50, 'AUTORIZADA', 321, '4326')");
    const PesquisaPedido p = pesquisaPedido(conn(), 100);
    EXPECT_EQ(p.mensagem, s("Venda feita com NFe"));
    EXPECT_TRUE(p.vendaComNfe);
    EXPECT_TRUE(p.chaveHabilitada);
    // One digit short. No callbacks are set, so this refusal does not depend on anyone's answer.
    EXPECT_EQ(confereNovaDevolucao(conn(), 100, p, QString(43, u'1'), true, {}), s("Chave da NFe inválida"));
    // Without a key the return needs a release, and this supervisor declines.
    Interacao recusa;
    recusa.libera = [](const QString&, const QString&, const QString&) { return false; };
    EXPECT_EQ(confereNovaDevolucao(conn(), 100, p, QString(), true, recusa),
              s("Não foi possivel gerar a nota, um usuário master precisa liberar"));
    // Stands beside the authorised row instead of replacing it: the cancellation decides the
    // message.
    banco.sql("insert into nf_saida_envios (id_nf_saida, status) values (50, 'CANCELADA')");
    EXPECT_EQ(pesquisaPedido(conn(), 100).mensagem, s("Venda feita com NFe mas foi cancelada"));
    // With the setting at 'NAO' the same order is refused because it did not pass the till.
    banco.sql("update empresa set gera_devolucao_caixa = 'NAO'");
    EXPECT_EQ(confereNovaDevolucao(conn(), 100, pesquisaPedido(conn(), 100), QString(), false, {}),
              s("Pedido não passou no caixa"));

    // "&Todos" on an order already wholly returned leaves nothing to return.
    banco.sql("update itens_pedido set quantidade_devolvida = quantidade");
    // Returned equals sold on both items, so filling in "all" comes to zero and yields no lines.
    QList<ItemPedido> itens = itensPedido(conn(), 100);
    devolveTodos(conn(), itens);
    EXPECT_TRUE(linhasDosItens(itens).isEmpty());
}

// Runs the preparation twice with the same request and expects the second run to reuse what the
// first one stored.
TEST_F(Devolucoes, GerarNfeDuasVezesDaUmaGarantiaEUmaNota)
{
    // Supplies what the preparation looks up: a supplier with the company's own cnpj, the payment
    // mode for "DEVOLUCAO" and a condition without instalments. Invoice 50 is the original sale,
    // with 10 invoiced of product 10.
    banco.sql("insert into fornecedores (codigo, razao_social, cgc, uf) values (8, 'LOJA LTDA', '11222333000181', 'RS');"
              "insert into modalidadepag (codigo, descricao, ativo) values (3, 'SEM PAGAMENTO', 'SIM');"
              "insert into condicaopag (codigo, descricao, parcelas) values (1, 'A VISTA', 0);"
              "insert into nf_saida (id_nf_saida, num_pedido) values (50, 100);"
              "insert into nf_saida_itens (id_nf_saida, id_produto, id_marca, qcom) values (50, 10, 1, 10)");
    Devolucao dev = nova(3);
    QList<LinhaDevolucao> ls = linhas({{10, "3", 1}});
    ASSERT_TRUE(grava(dev, ls).gravada);
    PedidoNfeDevolucao p;
    p.dev = dev;
    p.linhas = ls;
    // Ties the return to the sale's invoice, whose quantity is the base of the percentage.
    p.idNfSaidaVenda = 50;
    p.chave = QStringLiteral("43261211222333000181550010000003211000003210");
    p.motivo = QStringLiteral("Num do pedido Original: 100");
    p.finalidade = QStringLiteral("DEVOLUCAO");
    p.idUsuario = 1;
    p.nomeUsuario = QStringLiteral("ANA");
    p.agora = QDateTime(QDate(2026, 12, 1), QTime(10, 0));
    const PreparoNfe a = preparaNfeDevolucao(conn(), p);
    ASSERT_EQ(a.erro, QString());
    const PreparoNfe b = preparaNfeDevolucao(conn(), p);
    // Equal ids mean that the existing rows were rewritten, not deleted and created anew.
    EXPECT_EQ(b.idGarantia, a.idGarantia);
    EXPECT_EQ(b.idNfSaida, a.idNfSaida);
    // Four counts side by side: one order, one return invoice, one order item and one invoice
    // item. The sale's own invoice 50 is left out.
    EXPECT_EQ(valor("select count(*) from garantias") + valor("select count(*) from nf_saida where num_pedido_devolucao is not null")
                  + valor("select count(*) from itens_garantia") + valor("select count(*) from nf_saida_itens where id_nf_saida <> 50"),
              QStringLiteral("1111"));
    // 3 of the 10 invoiced: 30 %; the customer is of another state than the company.
    EXPECT_EQ(valor("select perc::numeric(9,0) || ' ' || cfop || ' ' || chave || ' ' || situacao || ' ' || g.frete"
                    " from itens_garantia i join garantias g using (id_garantia)"),
              s("30 6202 43261211222333000181550010000003211000003210 ABERTA SEM OCORRÊNCIA DE TRANSPORTE"));
    // The header code is 2202 for a return from another state; '-' stands for a null marca.
    EXPECT_EQ(valor("select natop || ' ' || tpnf || ' ' || tipo_faturamento || ' ' || coalesce(marca, '-') || ' ' || infcpl"
                    " from nf_saida where num_pedido_devolucao is not null"),
              s("2202 ENTRADA FORNECEDOR - Garantia/ Devoluçõe: ") + QString::number(a.idGarantia));

    // The preparation reads the tables afresh, so the missing mode stops it although the order
    // already exists.
    banco.sql("delete from modalidadepag");
    EXPECT_EQ(preparaNfeDevolucao(conn(), p).erro, s("Modalidade SEM PAGAMENTO não encontrada, nota cancelada"));
    banco.sql("delete from fornecedores");
    // The payment mode is still missing here, so this message also shows that the supplier is
    // checked first.
    EXPECT_EQ(preparaNfeDevolucao(conn(), p).erro, s("A EMPRESA EMITENTE DA NOTA PRECISA ESTAR CADASTRADA COMO FORNECEDORA."));
    // Wrong length, and then the right length with a letter in it.
    EXPECT_FALSE(chaveValida(QString(43, u'1')));
    EXPECT_FALSE(chaveValida(QString(43, u'1') + u'A'));
}

// Two workstations return goods of the same order at the same time, each window showing the
// sequence it read: each return gets its own sequence, and together they never return more than
// the order holds.
TEST_F(Devolucoes, DuasEstacoesDevolvemOMesmoPedido)
{
    // A session of its own on the same database, as a second workstation has.
    auto outra = kiv::shell::testing::conexaoTeste(banco.db);
    Devolucao a = nova(3);
    // Created before the first return is stored, so it proposes the same sequence.
    Devolucao b = novaDevolucao(*outra, 100, false, QString(), QDate(2026, 12, 1));
    b.modalidadeReembolso = 3;
    ASSERT_EQ(a.sequencia, 1);
    ASSERT_EQ(b.sequencia, 1);   // both windows show the same one

    // All three sets are read before either save: 3 of product 10 for a; 3 more and 1 of product
    // 11 for b; and that 1 alone for c.
    QList<LinhaDevolucao> la = linhas({{10, "3", 1}});
    QList<LinhaDevolucao> lb = linhas({{10, "3", 1}, {11, "1", 1}});
    QList<LinhaDevolucao> lc = linhas({{11, "1", 1}});
    Interacao ui;
    ui.confirma = [](const QString&) { return true; };
    a.obs = b.obs = QStringLiteral("TROCA");
    // Both checks pass on what each window read: 3 of 4 is allowed to each.
    ASSERT_TRUE(confereGravacao(conn(), a, la, ui));
    // The check knows just what its window read. The limit has to be enforced again in the save,
    // which this test is about.
    ASSERT_TRUE(confereGravacao(*outra, b, lb, ui));

    ASSERT_TRUE(grava(a, la).gravada);
    b.total = totalLinhas(lb).value();
    // Together 3 + 3 = 6 of 4 sold, so the save refuses. The whole return falls, including its
    // acceptable line of product 11.
    const ResultadoGravacao rb = gravaDevolucao(*outra, b, lb, {}, 1);
    EXPECT_FALSE(rb.gravada);
    EXPECT_EQ(rb.erro, s("Quantidade maior do que a permitida"));
    // A refused save must not move the window on to another sequence.
    EXPECT_EQ(b.sequencia, 1);

    // Returning what is left works, under the next free sequence.
    Devolucao c = novaDevolucao(*outra, 100, false, QString(), QDate(2026, 12, 1));
    c.sequencia = 1;   // still showing the sequence the window read before the other save
    c.modalidadeReembolso = 3;
    c.total = totalLinhas(lc).value();
    const ResultadoGravacao rc = gravaDevolucao(*outra, c, lc, {}, 1);
    ASSERT_TRUE(rc.gravada) << rc.erro.toStdString();
    // The save replaced the outdated 1 with the next free number and wrote it back to c.
    EXPECT_EQ(c.sequencia, 2);
    // Builds "sequence:product x quantity" for each return, showing that the first one was not
    // overwritten.
    EXPECT_EQ(valor("select string_agg(sequencia || ':' || (select string_agg(id_produto || 'x' || qtd_devolvida::numeric(15,0), ',')"
                    " from itens_pedido_devolucao i where i.num_pedido = d.num_pedido and i.sequencia = d.sequencia), ' '"
                    " order by sequencia) from pedido_devolucao d"),
              QStringLiteral("1:10x3 2:11x1"));
    // 3 of 4 and 1 of 2 returned, with nothing from the refused attempt.
    EXPECT_EQ(valor("select string_agg(quantidade_devolvida::numeric(15,0)::text, ',' order by item_pedido) from itens_pedido"
                    " where num_pedido = 100"),
              QStringLiteral("3,1"));
    // 7 + 3 = 10 and 3 + 1 = 4.
    EXPECT_EQ(valor("select string_agg(estoque::numeric(15,0)::text, ',' order by codigo) from estoque"), QStringLiteral("10,4"));
}

// A window holds a return that another workstation saves, undoes or deletes meanwhile: its save or
// undo is refused with the shared message and posts or takes back nothing a second time.
TEST_F(Devolucoes, JanelaDesatualizadaNaoRepeteOEstoque)
{
    auto outra = kiv::shell::testing::conexaoTeste(banco.db);
    Devolucao dev = nova(3);
    QList<LinhaDevolucao> ls = linhas({{10, "2", 1}});
    ASSERT_TRUE(grava(dev, ls).gravada);
    // Takes the 2 back out of stock, so both workstations now see an editable return.
    ASSERT_EQ(modificaDevolucao(conn(), dev, log()), QString());   // this window: back to editing

    // The other workstation saves the same return from its own window.
    Devolucao delaOutra = *carregaDevolucao(*outra, 100, dev.sequencia);
    delaOutra.gravada = true;
    QList<LinhaDevolucao> lo = carregaLinhas(*outra, 100, dev.sequencia);
    ASSERT_TRUE(gravaDevolucao(*outra, delaOutra, lo, {}, 1).gravada);
    // The lines are read afresh, so what is outdated in this window is the header dev alone.
    ls = carregaLinhas(conn(), dev.numPedido, dev.sequencia);
    const ResultadoGravacao r = grava(dev, ls);
    EXPECT_FALSE(r.gravada);
    // Tells the window to load the return again rather than let the user retry with the old data.
    EXPECT_TRUE(r.recarregar);
    EXPECT_EQ(r.erro, kiv::shell::kRegistroAlterado);
    // 7 + 2 = 9 from the other workstation's save; posting again would have made it 11.
    EXPECT_EQ(valor("select estoque::numeric(15,0) from estoque where codigo = 10"), QStringLiteral("9"));

    // The other workstation undoes it; this window, still holding it as saved, undoes it too.
    ASSERT_EQ(modificaDevolucao(*outra, delaOutra, log()), QString());
    // Set by hand to imitate a window that still shows the return as saved after the other one has
    // undone it.
    dev.situacao = QStringLiteral("GERADA");
    EXPECT_EQ(modificaDevolucao(conn(), dev, log()), kiv::shell::kRegistroAlterado);
    // Back to 7 once; a second undo would have left 5.
    EXPECT_EQ(valor("select estoque::numeric(15,0) from estoque where codigo = 10"), QStringLiteral("7"));
    // Likewise 0 and not -2. Order 101 has no items, so the item number alone finds the row.
    EXPECT_EQ(valor("select quantidade_devolvida::numeric(15,0) from itens_pedido where item_pedido = 1"), QStringLiteral("0"));
}

// Both refusals name the field and the product, so the user can find the line to correct.
TEST_F(Devolucoes, QuantidadeNegativaERecusadaPeloNome)
{
    QStringList alertas;
    Interacao ui;
    ui.alerta = [&alertas](const QString&, const QString& m) { alertas << m; };
    ui.confirma = [](const QString&) { return true; };
    Devolucao dev = nova(3);
    dev.obs = QStringLiteral("TROCA");
    QList<LinhaDevolucao> ls = linhas({{10, "1", 1}});
    // Changed after the lines were built, because the check must judge the line itself and not
    // rely on how it came about.
    ls[0].qtdDevolvida = d("-1");
    EXPECT_FALSE(confereGravacao(conn(), dev, ls, ui));
    // Five decimals, one more than the field takes; the amount is refused and not rounded.
    ls[0].qtdDevolvida = d("1.00001");
    EXPECT_FALSE(confereGravacao(conn(), dev, ls, ui));
    EXPECT_EQ(alertas, (QStringList{s("O campo Qtd. devolvida do produto P10 não pode ser negativo."),
                                    s("O campo Qtd. devolvida do produto P10 aceita no máximo 4 casas decimais.")}));
    // The check alone stores nothing, whether it refuses or not.
    EXPECT_EQ(valor("select count(*) from pedido_devolucao"), QStringLiteral("0"));
}

} // namespace
