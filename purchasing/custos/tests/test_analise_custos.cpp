// Cost analysis of an incoming invoice against a real database: the cost figures, the proposed
// prices and their edits, the save with its log rows, and a run after a save that failed halfway.
#include "purchasing/custos/AnaliseCustos.h"
#include "purchasing/custos/tests/BancoCustos.h"

#include <functional>

using namespace kiv::purchasing::custos;
using kiv::platform::Decimal;
using kiv::purchasing::RegrasCusto;

namespace {

// Reads the figure from text, so an expected 10.3 never passes through binary floating point.
Decimal d(const char* t) { return Decimal::parse(QString::fromLatin1(t)); }

// Takes SIM or NAO for each tax and the two rates in percent. In the cases below, NAO for ICMS
// takes that tax out of the cost as a credit and SIM leaves it in. With pis and cofins left at 0,
// the PIS/COFINS flag does not change the figures.
RegrasAnalise regras(const char* icms, const char* ipi, const char* st, const char* pisCofins, const char* pis = "0",
                     const char* cofins = "0")
{
    RegrasAnalise r;
    r.custo = RegrasCusto::daEmpresa(QString::fromLatin1(icms), QString::fromLatin1(ipi), QString::fromLatin1(st),
                                     QString::fromLatin1(pisCofins), d(pis), d(cofins));
    return r;
}

// Adds the rows an invoice refers to: a company, supplier 44, brand 1 and products 1 to 4. The
// stock table stays empty, so each test inserts the stock rows it needs. The usual path is nota()
// to store an invoice, busca() to load it, then edits on the loaded rows or a call to
// gravaAnalise.
class AnaliseCustosBanco : public kiv::purchasing::custos::testing::BancoCustos {
protected:
    void SetUp() override
    {
        // The base SetUp opens m_conn, which sql() needs, so it has to run first.
        BancoCustos::SetUp();
        sql(QStringLiteral(
            "insert into empresa (razaosocial, icms_entrada, ipi_entrada, st_entrada, piscofins_entrada, aliqpispasep,"
            " aliqcofins, markup_varejo, markup_atacado, markup_site) values"
            " ('LOJA', 'NAO', 'NAO', 'NAO', 'NAO', 0, 0, 'LIVRE', 'LIVRE', 'LIVRE');"
            "insert into fornecedores (codigo, razao_social) values (44, 'DISTRIBUIDORA SUL');"
            "insert into marca (codigo, marca) values (1, 'ACME');"
            "insert into produtos (id_produto, codigo_produto, descricao) values"
            " (1, 'P1', 'PARAFUSO'), (2, 'P2', 'PORCA'), (3, 'P3', 'ARRUELA'), (4, 'P4', 'REBITE');"));
    }

    // An invoice of supplier 44 with its items (product, qtde_real, valor_real and the totals) and
    // the ledger row of each item, as the posting writes them.
    int nota(int numero, const QString& itens, const char* analise = "NAO")
    {
        sql(QStringLiteral("insert into nf_entrada (numero_nf, id_fornecedor, data_emissao, data_saida, analise)"
                           " values (%1, 44, '2026-03-16', '2026-03-16', '%2')")
                .arg(numero)
                .arg(QString::fromLatin1(analise)));
        // The highest id is the invoice just inserted, since ids rise with each insert and nothing
        // else adds invoices to this test's database.
        const QString id = valor(QStringLiteral("select max(id_nf_entrada) from nf_entrada"));
        // q fills both qcom and qtde_real, and vr both vuncom and valor_real, so purchase units
        // equal stock units in these invoices. vr is the price of one unit, while fr to st are
        // totals of the item: a freight of 5 with q = 10 is 0.5 a unit.
        sql(QStringLiteral("insert into nf_entrada_itens (id_nf_entrada, id_produto, id_marca, qtde_real, qcom, vuncom,"
                           " valor_real, vfrete, vseg, voutro, vdesc, difal, vicms, vprod, i_vipi, vicmsst)"
                           " select %1, p, 1, q, q, vr, vr, fr, sg, ou, de, di, ic, vp, ip, st from (values %2)"
                           " as t(p, q, vr, fr, sg, ou, de, di, ic, vp, ip, st)")
                .arg(id, itens));
        // The ledger rows carry the invoice's number and supplier, the same pair that gravaAnalise
        // receives. analise is not set here; the save test counts the rows that turn to SIM.
        sql(QStringLiteral("insert into estoque_movimentacao (id_produto, codigo_marca, tipo_dcto, num_documento, data,"
                           " codigo_fornecedor, qtde) select id_produto, id_marca, 'NF', '%1', '2026-03-16', 44, qtde_real"
                           " from nf_entrada_itens where id_nf_entrada = %2")
                .arg(numero)
                .arg(id));
        return id.toInt();
    }

    // Searches with the supplier and date that nota() writes, so the number alone tells the
    // invoices apart. A refused load comes back as text in erro.
    AnaliseCarregada busca(int numero, const RegrasAnalise& r)
    {
        return buscaAnalise(*m_conn, {.numero = QString::number(numero), .fornecedor = 44, .data = QDate(2026, 3, 16)}, r);
    }
};

// Checks the arithmetic without saving anything: first the unit cost under different tax rules,
// then the prices proposed from the stock row's markups, and last the edits, where price, markup
// and discount are worked out from one another.
TEST_F(AnaliseCustosBanco, CostFiguresAndProposedPrices)
{
    // Stock rows: retail markup 50 (or 0), wholesale 20, site 0, discounts.
    sql(QStringLiteral("insert into estoque (codigo, codigo_marca, estoque, preco_custo, custo_medio, markup_varejo,"
                       " markup_atacado, markup_site, preco_varejo, desconto_varejo) values"
                       " (1, 1, 0, 0, 0, 50, 20, 0, 0, 0), (2, 1, 0, 0, 0, 0, 0, 0, 0, 0), (3, 1, 0, 0, 0, 50, 0, 0, 0, 10)"));
    // The expected figures are per unit while item holds totals, so a case with a quantity above 1
    // also checks the division by qtde_real.
    struct Caso {
        const char* nome;
        const char* item;      // p, q, valor_real, frete, seguro, outras, desconto, difal, icms, vprod, ipi, st
        RegrasAnalise regras;
        const char* custoNovo;
        const char* frete;
    };
    // First case: 10 + 5/10 freight - 2/10 discount = 10.3. Second: the same less 18/10 of ICMS =
    // 8.5. Third: ICMS stays in the cost but leaves the base of the other credits, 10 - 1.8 = 8.2;
    // 1.65 % of that is 0.1353, rounded to 0.14, and 7.6 % is 0.6232, rounded to 0.62, which gives
    // 10 - 0.76 = 9.24.
    const Caso casos[] = {
        {"freight and discount per unit, every tax credited", "(1, 10, 10, 5, 0, 0, 2, 0, 0, 100, 0, 0)",
         regras("NAO", "NAO", "NAO", "NAO"), "10.3", "0.5"},
        {"credited ICMS leaves the cost", "(1, 10, 10, 5, 0, 0, 2, 0, 18, 100, 0, 0)", regras("NAO", "NAO", "NAO", "NAO"),
         "8.5", "0.5"},
        {"PIS and COFINS credits, each rounded", "(1, 10, 10, 0, 0, 0, 0, 0, 18, 100, 0, 0)",
         regras("SIM", "NAO", "NAO", "NAO", "1.65", "7.6"), "9.24", "0"},
        {"IPI and insurance count, a box of 12 in own units", "(1, 120, 2, 12, 0, 0, 6, 0, 0, 240, 24, 0)",
         regras("SIM", "SIM", "SIM", "SIM"), "2.25", "0.1"},
        {"ICMS-ST and other costs count", "(1, 1, 100, 0, 4, 6, 0, 0, 12, 100, 10, 15.72)",
         regras("SIM", "SIM", "SIM", "SIM"), "135.72", "0"},
    };
    // A new number for each case makes busca() find that case's invoice alone. The stock row of
    // product 1 can be shared because nothing is saved in this test.
    int numero = 100;
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        nota(++numero, QString::fromLatin1(c.item));
        const AnaliseCarregada a = busca(numero, c.regras);
        ASSERT_TRUE(a.erro.isEmpty()) << a.erro.toStdString();
        // ASSERT and not EXPECT: without a row, linhas[0] below would read outside the list.
        ASSERT_EQ(a.linhas.size(), 1);
        // Fourth case: 2 + 12/120 - 6/120 + 24/120 = 2.25. Fifth: 100 + 4 + 6 + 10 + 15.72 =
        // 135.72; its ICMS of 12 is neither added nor taken off, as it is already inside the price
        // and is not credited.
        EXPECT_EQ(a.linhas[0].custoNovo, d(c.custoNovo));
        EXPECT_EQ(a.linhas[0].frete, d(c.frete));
        EXPECT_FALSE(a.jaAnalisada);
    }

    // Retail markup 50 on a new cost of 20 proposes 30; markup 0 proposes 0; the discount of the
    // stock row gives the price and markup after it.
    nota(200, QStringLiteral("(1, 1, 20, 0, 0, 0, 0, 0, 0, 20, 0, 0), (2, 1, 20, 0, 0, 0, 0, 0, 0, 20, 0, 0),"
                             " (3, 1, 20, 0, 0, 0, 0, 0, 0, 20, 0, 0)"));
    AnaliseCarregada a = busca(200, regras("NAO", "NAO", "NAO", "NAO"));
    ASSERT_EQ(a.linhas.size(), 3);
    // 20 x 1.5 = 30 for retail and 20 x 1.2 = 24 for wholesale. The site markup of 0 proposes 0,
    // not the bare cost of 20.
    EXPECT_EQ(a.linhas[0].varejo.sugerido, Decimal(30));
    EXPECT_EQ(a.linhas[0].atacado.sugerido, Decimal(24));
    EXPECT_EQ(a.linhas[0].site.sugerido, Decimal(0));
    EXPECT_EQ(a.linhas[1].varejo.sugerido, Decimal(0));
    // 30 less 10 % is 27, and 27 over a cost of 20 is a markup of 35 %.
    EXPECT_EQ(a.linhas[2].varejo.liquido, Decimal(27));
    EXPECT_EQ(a.linhas[2].varejo.markupLiquido, Decimal(35));
    // item counts from 1, in the order the items were inserted.
    EXPECT_EQ(a.linhas[0].item, 1);
    EXPECT_EQ(a.linhas[2].item, 3);

    // Typing a retail discount of 10 on 30 (new cost 20): 27 and 35.
    LinhaAnalise l = a.linhas[0];
    editaDesconto(l, Lista::Varejo, Decimal(10));
    EXPECT_EQ(l.varejo.liquido, Decimal(27));
    EXPECT_EQ(l.varejo.markupLiquido, Decimal(35));
    // The price after the discount gives the discount back.
    editaLiquido(l, Lista::Varejo, Decimal(24));
    // 24 is 20 % below the suggested 30, and 24 over a cost of 20 is a markup of 20 %. The
    // suggested price stays put while the discount is worked backwards.
    EXPECT_EQ(l.varejo.desconto, Decimal(20));
    EXPECT_EQ(l.varejo.markupLiquido, Decimal(20));
    // A markup gives the suggested price, a suggested price the markup.
    editaMarkup(l, Lista::Atacado, Decimal(40));
    // 20 x 1.4 = 28.
    EXPECT_EQ(l.atacado.sugerido, Decimal(28));
    // Getting a markup from a price divides by the new cost, so this edit can be refused and
    // returns a bool. Here 25 / 20 gives 25 %.
    ASSERT_TRUE(editaSugerido(l, Lista::Site, Decimal(25)));
    EXPECT_EQ(l.site.markup, Decimal(25));
    QList<LinhaAnalise> linhas {l};
    // Writing the field directly leaves the markup behind; recalculaMarkups derives it again from
    // the price, and 32 / 20 gives 60 %.
    linhas[0].varejo.sugerido = Decimal(32);
    recalculaMarkups(linhas);
    EXPECT_EQ(linhas[0].varejo.markup, Decimal(60));
}

// Covers the loads that end in a message, and the two zeros that would otherwise become divisors:
// the item's quantity and the new cost.
TEST_F(AnaliseCustosBanco, LoadRefusalsAndZeroDivisions)
{
    sql(QStringLiteral("insert into estoque (codigo, codigo_marca, estoque, preco_custo) values (1, 1, 0, 0), (2, 1, 0, 0)"));
    const RegrasAnalise r = regras("NAO", "NAO", "NAO", "NAO");
    // An empty number or a supplier of 0 counts as a field not filled in, and gets that message
    // instead of the one for an invoice that was not found.
    EXPECT_EQ(buscaAnalise(*m_conn, {.numero = {}, .fornecedor = 44, .data = QDate(2026, 3, 16)}, r).erro, kPreenchaCampos);
    EXPECT_EQ(buscaAnalise(*m_conn, {.numero = QStringLiteral("1"), .fornecedor = 0, .data = QDate(2026, 3, 16)}, r).erro,
              kPreenchaCampos);
    const AnaliseCarregada nenhuma = busca(999, r);
    EXPECT_EQ(nenhuma.erro, kDocumentoNaoEncontrado);
    EXPECT_TRUE(nenhuma.alerta);

    // The second item has product 0, which the load reports as not linked. One such item refuses
    // the whole invoice: the good first item is not returned either.
    nota(300, QStringLiteral("(1, 5, 10, 0, 0, 0, 0, 0, 0, 50, 0, 0), (0, 5, 10, 0, 0, 0, 0, 0, 0, 50, 0, 0)"));
    const AnaliseCarregada solto = busca(300, r);
    EXPECT_EQ(solto.erro, kNaoVinculado);
    EXPECT_TRUE(solto.linhas.isEmpty());

    // A zero quantity cannot give a unit cost: the load stops and says why.
    nota(301, QStringLiteral("(1, 5, 10, 0, 0, 0, 0, 0, 0, 50, 0, 0), (2, 0, 10, 0, 0, 0, 0, 0, 0, 0, 0, 0)"));
    // Only the second item has a quantity of 0, so the empty list below shows that no partial
    // result is handed over.
    const AnaliseCarregada zero = busca(301, r);
    EXPECT_TRUE(zero.erro.startsWith(kiv::purchasing::kQuantidadeZero)) << zero.erro.toStdString();
    EXPECT_TRUE(zero.linhas.isEmpty());

    // A zero new cost: no markup from a price, and the row stays as it was.
    nota(302, QStringLiteral("(1, 5, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0)"));
    AnaliseCarregada a = busca(302, r);
    ASSERT_EQ(a.linhas.size(), 1);
    LinhaAnalise l = a.linhas[0];
    // With a cost of 0 no markup can lead to a price of 10. The edit returns false and leaves the
    // suggested price at 0, so price and markup never disagree.
    EXPECT_FALSE(editaSugerido(l, Lista::Varejo, Decimal(10)));
    EXPECT_EQ(l.varejo.sugerido, Decimal(0));

    // An invoice already analysed is no error: it loads with its rows, and jaAnalisada tells the
    // caller. Refusing to save it again is up to gravaAnalise.
    nota(303, QStringLiteral("(1, 5, 10, 0, 0, 0, 0, 0, 0, 50, 0, 0)"), "SIM");
    const AnaliseCarregada feita = busca(303, r);
    EXPECT_TRUE(feita.erro.isEmpty());
    EXPECT_TRUE(feita.jaAnalisada);
    EXPECT_EQ(feita.linhas.size(), 1);
}

// Saves two rows that start differently: product 1 already has stock, a cost and prices, while
// product 2 starts from 0. Afterwards it checks the stock rows, the logs, the ledger and the
// invoice.
TEST_F(AnaliseCustosBanco, SaveWritesTheAcceptedValuesWithTheirLogs)
{
    // atualizado_site starts with a date, so a null afterwards shows that the save cleared it.
    // atualizadoc and atualizadov are not given here; on product 1 the save fills the first, as
    // the cost changes, and leaves the second null, as no price does.
    sql(QStringLiteral("insert into estoque (codigo, codigo_marca, estoque, preco_custo, custo_medio, markup_varejo,"
                       " markup_atacado, markup_site, preco_varejo, preco_atacado, preco_site, desconto_varejo,"
                       " desconto_atacado, desconto_site, atualizado_site) values"
                       " (1, 1, 5, 10, 10, 50, 20, 0, 18, 14.4, 0, 0, 0, 0, current_date),"
                       " (2, 1, 0, 0, 0, 100, 0, 0, 0, 0, 0, 0, 0, 0, current_date)"));
    const int id = nota(400, QStringLiteral("(1, 5, 12, 0, 0, 0, 0, 0, 0, 60, 0, 0), (2, 2, 3, 0, 0, 0, 0, 0, 0, 6, 0, 0)"));
    AnaliseCarregada a = busca(400, regras("NAO", "NAO", "NAO", "NAO"));
    ASSERT_EQ(a.linhas.size(), 2);
    // Retail of the first row stays at the current 18: no retail price written, nor logged.
    ASSERT_TRUE(editaSugerido(a.linhas[0], Lista::Varejo, Decimal(18)));
    // The 20 % markup proposes 12 x 1.2 = 14.4, which is the stored wholesale price already, so
    // the discount is the one wholesale value that changes. The retail 18 is likewise 12 x 1.5,
    // which is why markup_varejo stays at 50.
    editaDesconto(a.linhas[0], Lista::Atacado, Decimal(5));
    auto logs = conecta();
    // The time is passed in, so the log query below can look for the fixed date 2026-03-18.
    const ResultadoGravacao r =
        gravaAnalise(*m_conn, *logs, {.idNfEntrada = id, .numero = QStringLiteral("400"), .fornecedor = 44,
                                      .usuario = QStringLiteral("ANA"), .agora = QDateTime(QDate(2026, 3, 18), QTime(10, 0))},
                     a.linhas, [](const LinhaAnalise&) { return true; });
    ASSERT_TRUE(r.ok) << r.erro.toStdString();
    EXPECT_EQ(r.linhasGravadas, 2);
    // Cost 10 with 5 in stock, 5 bought at 12: cost 12, average 11; a current cost of 0 takes the new one.
    EXPECT_EQ(valor(QStringLiteral("select concat_ws('|', preco_custo::float8, custo_medio::float8, preco_varejo::float8,"
                                   " markup_varejo::float8, preco_atacado::float8, desconto_atacado::float8,"
                                   " atualizado_site is null, atualizadoc is not null, atualizadov is null)"
                                   " from estoque where codigo = 1")),
              QStringLiteral("12|11|18|50|14.4|5|t|t|t"));
    // Product 2 had no stock, so its average is simply the new cost of 3, and the markup of 100 %
    // gives a retail price of 6.
    EXPECT_EQ(valor(QStringLiteral("select concat_ws('|', preco_custo::float8, custo_medio::float8, preco_varejo::float8)"
                                   " from estoque where codigo = 2")),
              QStringLiteral("3|3|6"));
    // Aggregating by id_log checks the order as well: within a row the retail price comes first,
    // then the cost, then the wholesale discount. The wholesale price of 14.4 did not change and
    // has no entry.
    EXPECT_EQ(valor(QStringLiteral("select string_agg(descricao, ' / ' order by id_log) from logs where motivo = 'ANÁLISE DE CUSTO'"
                                   " and tabela = 'ESTOQUE' and tipo = 'ALERTA' and usuario = 'ANA' and data = '2026-03-18'")),
              QStringLiteral("ALTERADO O PREÇO DE CUSTO DO PRODUTO PARAFUSO de 10 para 12 / "
                             "ALTERADO O DESCONTO ATACADO DO PRODUTO PARAFUSO de 0 para 5 / "
                             "ALTERADO O PREÇO VAREJO DO PRODUTO PORCA de 0 para 6 / "
                             "ALTERADO O PREÇO DE CUSTO DO PRODUTO PORCA de 0 para 3"));
    // One ledger row for each of the two items.
    EXPECT_EQ(valor(QStringLiteral("select count(*) from estoque_movimentacao where analise = 'SIM' and num_documento = '400'")),
              QStringLiteral("2"));
    // A boolean joined with || reads true, while concat_ws in the stock query above prints it as
    // t.
    EXPECT_EQ(valor(QStringLiteral("select analise || '|' || (data_analise is not null) || '|' || (hora_analise is not null)"
                                   " from nf_entrada where id_nf_entrada = ") + QString::number(id)),
              QStringLiteral("SIM|true|true"));
    EXPECT_TRUE(busca(400, regras("NAO", "NAO", "NAO", "NAO")).jaAnalisada);
}

// The callback is asked about a row whose three markups are all 0. Product 1 has a retail markup
// of 50 and 0 in the other two, and raises no question.
TEST_F(AnaliseCustosBanco, ZeroMarkupsAskAndCancelWritesNothing)
{
    sql(QStringLiteral("insert into estoque (codigo, codigo_marca, estoque, preco_custo, markup_varejo, markup_atacado,"
                       " markup_site) values (1, 1, 0, 1, 50, 0, 0), (2, 1, 0, 1, 0, 0, 0)"));
    const int id = nota(500, QStringLiteral("(1, 1, 2, 0, 0, 0, 0, 0, 0, 2, 0, 0), (2, 1, 2, 0, 0, 0, 0, 0, 0, 2, 0, 0)"));
    const AnaliseCarregada a = busca(500, regras("NAO", "NAO", "NAO", "NAO"));
    auto logs = conecta();
    QStringList perguntados;
    const ResultadoGravacao r = gravaAnalise(*m_conn, *logs, {.idNfEntrada = id, .numero = QStringLiteral("500"), .fornecedor = 44,
                                                              .usuario = {}, .agora = QDateTime::currentDateTime()},
                                             a.linhas, [&perguntados](const LinhaAnalise& l) {
                                                 perguntados << l.descricao;
                                                 // A no has to stop product 1 too, though it comes
                                                 // first and was not asked about: its cost is still 1
                                                 // below. Rows are saved one by one, so the question
                                                 // must be settled before the first of them is
                                                 // written.
                                                 return false;
                                             });
    EXPECT_TRUE(r.cancelada);
    EXPECT_EQ(perguntados, QStringList {QStringLiteral("PORCA")});
    EXPECT_EQ(valor(QStringLiteral("select preco_custo::float8 from estoque where codigo = 1")), QStringLiteral("1"));
    EXPECT_EQ(valor(QStringLiteral("select count(*) from logs")), QStringLiteral("0"));
}

// The third of three rows is blocked by a trigger. Rows saved before the failure stay saved, the
// invoice stays open, and a second run must not count the same purchase twice in the averages.
TEST_F(AnaliseCustosBanco, RunAfterAPartialFailureStartsFromTheStoredOldCost)
{
    // The trigger raises only for codes listed in the table falha_teste. Deleting the row for
    // product 3 later lets the same save pass with the trigger still in place.
    sql(QStringLiteral("insert into estoque (codigo, codigo_marca, estoque, preco_custo, custo_medio, markup_varejo) values"
                       " (1, 1, 5, 10, 10, 50), (2, 1, 10, 4, 4, 50), (3, 1, 0, 1, 1, 50);"
                       "create table falha_teste (codigo integer);"
                       "insert into falha_teste values (3);"
                       "create function falha_teste() returns trigger language plpgsql as $$ begin"
                       " if exists (select 1 from falha_teste where codigo = new.codigo) then"
                       " raise exception 'estoque bloqueado'; end if; return new; end $$;"
                       "create trigger falha_teste before update on estoque for each row execute function falha_teste()"));
    // A new cost of more places than the stock row keeps: run again from the stored (rounded) cost,
    // the average would move.
    const int id = nota(600, QStringLiteral("(1, 5, 12.345, 0, 0, 0, 0, 0, 0, 61.725, 0, 0), (2, 10, 5, 0, 0, 0, 0, 0, 0, 50, 0, 0),"
                                            " (3, 1, 2, 0, 0, 0, 0, 0, 0, 2, 0, 0)"));
    const RegrasAnalise r = regras("NAO", "NAO", "NAO", "NAO");
    auto logs = conecta();
    const GravacaoAnalise g {.idNfEntrada = id, .numero = QStringLiteral("600"), .fornecedor = 44, .usuario = {},
                             .agora = QDateTime::currentDateTime()};
    const auto sim = [](const LinhaAnalise&) { return true; };

    // The rows are loaded just before this save, so they hold the costs from before any write.
    const ResultadoGravacao primeira = gravaAnalise(*m_conn, *logs, g, busca(600, r).linhas, sim);
    EXPECT_FALSE(primeira.ok);
    // Products 1 and 2 are kept even though product 3 fails after them.
    EXPECT_EQ(primeira.linhasGravadas, 2);
    EXPECT_TRUE(primeira.erro.startsWith(QStringLiteral("Erro ao salvar, motivo: "))) << primeira.erro.toStdString();
    EXPECT_TRUE(primeira.erro.contains(QStringLiteral("estoque bloqueado")));
    // Product 1: (5 x 10 + 5 x 12.345) / 10 = 11.1725, kept as 11.17, with the cost 12.345 kept as
    // 12.34. Product 2: (10 x 4 + 10 x 5) / 20 = 4.5. Product 3 still has its old figures.
    EXPECT_EQ(valor(QStringLiteral("select string_agg(concat_ws(':', codigo, preco_custo::float8, custo_medio::float8), ' '"
                                   " order by codigo) from estoque")),
              QStringLiteral("1:12.34:11.17 2:5:4.5 3:1:1"));
    // The invoice must not be marked yet: once it is SIM a save is refused, and product 3 could no
    // longer be finished.
    EXPECT_EQ(valor(QStringLiteral("select analise from nf_entrada where id_nf_entrada = ") + QString::number(id)),
              QStringLiteral("NAO"));

    // Loaded again for editing: the saved rows start from the cost they had before the first run.
    sql(QStringLiteral("delete from falha_teste"));
    const AnaliseCarregada de_novo = busca(600, r);
    ASSERT_TRUE(de_novo.erro.isEmpty());
    EXPECT_FALSE(de_novo.jaAnalisada);
    ASSERT_EQ(de_novo.linhas.size(), 3);
    // The stock row now holds 12.34 and 11.17, yet the load gives 10 for both, the figures from
    // before the first run. Product 3 was not written, so its current cost is still the 1 it
    // started with.
    EXPECT_EQ(de_novo.linhas[0].custoAtual, Decimal(10));
    EXPECT_EQ(de_novo.linhas[0].custoMedio, Decimal(10));
    EXPECT_EQ(de_novo.linhas[2].custoAtual, Decimal(1));
    // All three rows go in again, not just the one that failed, so the result depends on the old
    // costs loaded above.
    const ResultadoGravacao segunda = gravaAnalise(*m_conn, *logs, g, de_novo.linhas, sim);
    // Had product 1 started from its saved average, it would now come to (5 x 11.17 + 5 x 12.345)
    // / 10 = 11.7575 instead of 11.17. Product 3 had no stock, so its average becomes the new cost
    // of 2.
    ASSERT_TRUE(segunda.ok) << segunda.erro.toStdString();
    // The same figures as one run without the failure.
    EXPECT_EQ(valor(QStringLiteral("select string_agg(concat_ws(':', codigo, preco_custo::float8, custo_medio::float8), ' '"
                                   " order by codigo) from estoque")),
              QStringLiteral("1:12.34:11.17 2:5:4.5 3:2:2"));
    EXPECT_EQ(valor(QStringLiteral("select analise from nf_entrada where id_nf_entrada = ") + QString::number(id)),
              QStringLiteral("SIM"));
    EXPECT_TRUE(busca(600, r).jaAnalisada);
}

// Two desks: this window ran "Buscar"; the other desk changes the stock row's prices or finishes the
// analysis of the same invoice; then "&Atualizar" runs here. Each row: the message, nothing written, no log.
TEST_F(AnaliseCustosBanco, AStaleWindowWritesNoPriceOver)
{
    // The cases change a price, the cost with its average, or just the invoice's flag. The last
    // one leaves the stock row as it was loaded, so comparing stock values cannot catch it; the
    // save has to look at the invoice too.
    const struct {
        const char* nome;
        const char* outraMesa;
        QString erro;
    } casos[] = {
        {"prices changed at another desk", "update estoque set preco_varejo = 20 where codigo = 1",
         QStringLiteral("O registro foi alterado em outra estação. Os dados serão recarregados.")},
        {"cost changed by another analysis", "update estoque set preco_custo = 11, custo_medio = 10.5 where codigo = 1",
         QStringLiteral("O registro foi alterado em outra estação. Os dados serão recarregados.")},
        {"analysis finished at another desk", "update nf_entrada set analise = 'SIM'", kJaAtualizado},
    };
    // outra plays the other desk, in a session apart from the one that loads and saves.
    auto outra = conecta();
    auto logs = conecta();
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        // Every case uses number 700 and product 1, so the tables are emptied first, the items
        // before the invoice they belong to. With a single invoice left, the update of nf_entrada
        // in the last case needs no where clause.
        sql(QStringLiteral("delete from estoque_movimentacao; delete from nf_entrada_itens; delete from nf_entrada; delete from estoque;"
                           "insert into estoque (codigo, codigo_marca, estoque, preco_custo, custo_medio, markup_varejo,"
                           " preco_varejo) values (1, 1, 5, 10, 10, 50, 18)"));
        const int id = nota(700, QStringLiteral("(1, 5, 12, 0, 0, 0, 0, 0, 0, 60, 0, 0)"));
        AnaliseCarregada a = busca(700, regras("NAO", "NAO", "NAO", "NAO"));
        ASSERT_EQ(a.linhas.size(), 1);
        // This falls between the load and the save: a still holds the price 18, the cost 10 and an
        // open invoice, while the database has moved on.
        outra->execSql(QString::fromUtf8(c.outraMesa));
        const QString antes = valor(QStringLiteral("select estoque::text from estoque"));
        const ResultadoGravacao r =
            gravaAnalise(*m_conn, *logs, {.idNfEntrada = id, .numero = QStringLiteral("700"), .fornecedor = 44, .usuario = {},
                                          .agora = QDateTime::currentDateTime()},
                         a.linhas, [](const LinhaAnalise&) { return true; });
        EXPECT_FALSE(r.ok);
        EXPECT_EQ(r.erro, c.erro);
        // The refusal comes before the row is written, so none is counted as saved.
        EXPECT_EQ(r.linhasGravadas, 0);
        EXPECT_EQ(valor(QStringLiteral("select estoque::text from estoque")), antes);
        // The logs are not emptied between cases, so a 0 here also speaks for the cases that ran
        // before.
        EXPECT_EQ(valor(QStringLiteral("select count(*) from logs")), QStringLiteral("0"));
        EXPECT_EQ(valor(QStringLiteral("select count(*) from estoque_movimentacao where analise = 'SIM'")), QStringLiteral("0"));
    }
}

// Values edited in the grid that reach "&Atualizar" out of bounds: each refused by name, nothing written.
TEST_F(AnaliseCustosBanco, AbsurdValuesAreRefusedByName)
{
    // One stock row and one invoice serve all the cases, which works only while a refused save
    // leaves both as they were.
    sql(QStringLiteral("insert into estoque (codigo, codigo_marca, estoque, preco_custo, custo_medio, markup_varejo,"
                       " preco_varejo) values (1, 1, 5, 10, 10, 50, 18)"));
    const int id = nota(800, QStringLiteral("(1, 5, 12, 0, 0, 0, 0, 0, 0, 60, 0, 0)"));
    const AnaliseCarregada a = busca(800, regras("NAO", "NAO", "NAO", "NAO"));
    ASSERT_EQ(a.linhas.size(), 1);
    // muda writes the fields directly, without the edit functions, so the limits tested are those
    // of gravaAnalise itself. The wholesale price has 12 digits before the decimal point against a
    // limit of 11, and the discount is 150 against a limit of 100.
    const struct {
        const char* nome;
        std::function<void(LinhaAnalise&)> muda;
        const char* erro;
    } casos[] = {
        {"a negative new cost", [](LinhaAnalise& l) { l.custoNovo = d("-12"); },
         "Erro ao salvar, motivo: PARAFUSO: O campo Custo Novo não pode ser negativo."},
        {"a negative retail price", [](LinhaAnalise& l) { l.varejo.sugerido = d("-1"); },
         "Erro ao salvar, motivo: PARAFUSO: O campo Preço Varejo não pode ser negativo."},
        {"a price past its column", [](LinhaAnalise& l) { l.atacado.sugerido = d("123456789012"); },
         "Erro ao salvar, motivo: PARAFUSO: O campo Preço Atacado aceita no máximo 11 dígitos antes da vírgula."},
        {"a discount over 100 %", [](LinhaAnalise& l) { l.site.desconto = d("150"); },
         "Erro ao salvar, motivo: PARAFUSO: O campo Desconto Site não pode passar de 100%."},
    };
    auto logs = conecta();
    const QString antes = valor(QStringLiteral("select estoque::text from estoque"));
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        // Each case works on a copy of the loaded rows, so only one field is out of bounds and the
        // message can be traced to it.
        QList<LinhaAnalise> linhas = a.linhas;
        c.muda(linhas[0]);
        const ResultadoGravacao r =
            gravaAnalise(*m_conn, *logs, {.idNfEntrada = id, .numero = QStringLiteral("800"), .fornecedor = 44, .usuario = {},
                                          .agora = QDateTime::currentDateTime()},
                         linhas, [](const LinhaAnalise&) { return true; });
        EXPECT_FALSE(r.ok);
        // The whole text is compared: prefix, product description, field and limit. The literals
        // hold accented letters in UTF-8, which fromLatin1 would garble.
        EXPECT_EQ(r.erro, QString::fromUtf8(c.erro));
        EXPECT_EQ(valor(QStringLiteral("select estoque::text from estoque")), antes);
        EXPECT_EQ(valor(QStringLiteral("select count(*) from logs")), QStringLiteral("0"));
        // The invoice stays open, so it can be saved once the value is put right.
        EXPECT_EQ(valor(QStringLiteral("select analise from nf_entrada")), QStringLiteral("NAO"));
    }
}

// A row whose save fails writes no log rows: the logs describe only what was kept.
TEST_F(AnaliseCustosBanco, ARolledBackRowLeavesNoLogRows)
{
    // The trigger fails the update of product 2 alone, so product 1, which comes first in the
    // invoice, is saved before the error.
    sql(QStringLiteral("insert into estoque (codigo, codigo_marca, estoque, preco_custo, custo_medio, markup_varejo) values"
                       " (1, 1, 5, 10, 10, 50), (2, 1, 0, 1, 1, 50);"
                       "create function falha_teste() returns trigger language plpgsql as $$ begin"
                       " if new.codigo = 2 then raise exception 'estoque bloqueado'; end if; return new; end $$;"
                       "create trigger falha_teste before update on estoque for each row execute function falha_teste()"));
    const int id = nota(900, QStringLiteral("(1, 5, 12, 0, 0, 0, 0, 0, 0, 60, 0, 0), (2, 1, 2, 0, 0, 0, 0, 0, 0, 2, 0, 0)"));
    // logs is a session of its own, so a rollback on m_conn does not take back what was committed
    // through it. The log rows of a product may therefore be kept only once its stock row is, or
    // product 2 would leave entries for changes that never happened.
    auto logs = conecta();
    const ResultadoGravacao r =
        gravaAnalise(*m_conn, *logs, {.idNfEntrada = id, .numero = QStringLiteral("900"), .fornecedor = 44, .usuario = {},
                                      .agora = QDateTime::currentDateTime()},
                     busca(900, regras("NAO", "NAO", "NAO", "NAO")).linhas, [](const LinhaAnalise&) { return true; });
    // The reason shown is the bare text raised by the trigger, with nothing from the server around
    // it.
    EXPECT_EQ(r.erro, QStringLiteral("Erro ao salvar, motivo: estoque bloqueado"));
    EXPECT_EQ(r.linhasGravadas, 1);
    // Without this check the test would also pass if no log were written at all.
    EXPECT_NE(valor(QStringLiteral("select count(*) from logs where descricao like '%PARAFUSO%'")), QStringLiteral("0"));
    EXPECT_EQ(valor(QStringLiteral("select count(*) from logs where descricao like '%PORCA%'")), QStringLiteral("0"));
}

} // namespace
