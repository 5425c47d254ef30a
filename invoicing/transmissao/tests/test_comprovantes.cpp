// The texts of the cash desk's papers, the cancellation letter, and the service invoice's RPS number and checks.
#include "TransmissaoTeste.h"

#include "invoicing/transmissao/Comprovantes.h"
#include "invoicing/transmissao/ModelosFaturamento.h"
#include "platform/report/ReportExport.h"
#include "platform/report/tests/ReportTestSupport.h"

using namespace kiv::invoicing::transmissao;
using namespace kiv::invoicing::transmissao::testing;
using kiv::platform::Decimal;

namespace {

// The connections and the database are static in the base fixture and set up once, so rows added
// by one test are still there for the next. That is why each test here works with ids of its own,
// and why a change to the single empresa row has to be undone.
class ComprovantesTeste : public TransmissaoTeste {};

// The point goes before the last four digits and the first two become the area code, so
// 11987654321 splits into 11, 98765 and 4321. The masked form gives the same result as the bare
// digits, and seven digits come back unchanged.
TEST(Telefone, TenDigitsAsAreaCodeAndNumber)
{
    const struct {
        const char* guardado;
        const char* impresso;
    } casos[] = {
        {"1133334444", "(11) 3333.4444"},
        {"(11)3333-4444", "(11) 3333.4444"},   // kept with the register's mask
        {"11987654321", "(11) 98765.4321"},    // a mobile keeps its last digit
        {"", ""},                              // no phone: nothing, not "() ."
        {"   ", ""},
        {"3333444", "3333444"},                // no area code: as typed
    };
    for (const auto& c : casos)
        EXPECT_EQ(formata_telefone(QString::fromLatin1(c.guardado)), QString::fromLatin1(c.impresso)) << c.guardado;
}

// The sale receipt's item line as the roll prints it: quantity and unit price with the decimals they have.
TEST(SaleReceipt, ItemLineKeepsTheDecimalsOfQuantityAndPrice)
{
    // Quantity shows only the decimals it has, the unit price at least two (18 becomes 18,00 but
    // 0.3333 stays 0,3333), and the total two. The total is given and not worked out on the line:
    // 3 x 0.3333 is 0.9999, yet the 1 passed in prints as 1,00.
    const struct {
        const char* quantidade;
        const char* preco;
        const char* total;
        const char* linha;
    } casos[] = {
        {"1", "1.122", "1.12", "  1 x 1,122 = 1,12  - 0,00"},
        {"1000", "1.122", "1122", "  1.000 x 1,122 = 1.122,00  - 0,00"},
        {"2.5", "18", "45", "  2,5 x 18,00 = 45,00  - 0,00"},
        {"0.125", "39.9", "4.99", "  0,125 x 39,90 = 4,99  - 0,00"},
        {"3", "0.3333", "1", "  3 x 0,3333 = 1,00  - 0,00"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.linha);
        // Built in memory, so no database is needed. The item is filled by position: a change in
        // the field order of ItemComprovante has to be followed here.
        ComprovanteVenda v;
        v.itens << ItemComprovante {QStringLiteral("P1"), QStringLiteral("PREGO"), QStringLiteral("9"),
                                    Decimal::parse(QString::fromLatin1(c.quantidade)), Decimal::parse(QString::fromLatin1(c.preco)),
                                    Decimal(), Decimal::parse(QString::fromLatin1(c.total))};
        // The text is read from the rendered page and not from the memo map, so the template is
        // tested too. If memoItens were missing, itens would stay empty and the comparison would
        // fail.
        kiv::platform::report::Report r = relatorioFaturamento(ModeloFaturamento::frxRel_Caixa, memosComprovanteVenda(v), 0);
        QString itens;
        for (const auto& i : r.renderPage(0).items)
            if (i.objectName == u"memoItens")
                itens = i.text;
        EXPECT_EQ(itens, QStringLiteral("P1 PREGO\n") + QString::fromLatin1(c.linha));
    }
}

TEST_F(ComprovantesTeste, CashEntryReceipt)
{
    // Three stretches with a letter each show where the note is cut: the expected lines hold the
    // 39 a's and the 79 b's, and none of the 12 c's.
    const QString obs = QString(39, QLatin1Char('a')) + QString(79, QLatin1Char('b')) + QString(12, QLatin1Char('c'));
    sql(QStringLiteral("insert into modalidadepag (codigo, descricao) values (61, 'DINHEIRO'), (62, 'CARTAO')"));
    sql(QStringLiteral("insert into clientes (id_cliente, nome) values (61, 'JOAO DA SILVA')"));
    sql(QStringLiteral("insert into caixa (id_caixa, num_caixa, data, tipo_registro, total, obs, id_cliente) values"
                       " (601, 2, '2026-03-05', 'SANGRIA', 1234.5, '%1', 61)").arg(obs));
    // The entry is split over two payment kinds, 1000 + 234.5 = 1234.5. The receipt is expected to
    // show the full total, 1.234,50, but only DINHEIRO as the kind.
    sql(QStringLiteral("insert into caixa_modalidades (id_caixa, id_modalidade_pagamento, valor) values (601, 61, 1000),"
                       " (601, 62, 234.5)"));
    struct Caso {
        const char* nome;
        const char* fantasia;
        const char* linha;
    };
    // LOJA MODELO has 11 characters and so gets 9 blanks to reach 20 columns; the 25-character
    // name is already wider and is neither padded nor cut.
    const Caso casos[] = {
        {"a short name is pushed right to 20 columns", "LOJA MODELO", "         LOJA MODELO"},
        {"a name of 25 characters has no leading blanks", "LOJA MODELO DE TESTES ABC", "LOJA MODELO DE TESTES ABC"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        sql(QStringLiteral("update empresa set fantasia = '%1'").arg(QString::fromLatin1(c.fantasia)));
        const QStringList l = linhasLancamentoCaixa(*conn, 601, QStringLiteral("ANA"));
        const QString hifens(39, QLatin1Char('-'));
        // The whole list is compared, so the order of the lines, the blank ones and the padding
        // inside the labels all count. The title is padded to 39 columns, the width of the hyphen
        // rules.
        EXPECT_EQ(l, (QStringList {hifens, QStringLiteral("  COMPROVANTE DE LANÇAMENTO DE CAIXA   "), hifens,
                                   QString::fromLatin1(c.linha), QStringLiteral("   Usuário: ANA"),
                                   QStringLiteral("     Caixa: 2"), QStringLiteral("      Data: 05-03-2026"), QString(),
                                   QStringLiteral("      Tipo: SANGRIA"), QStringLiteral("     Valor: 1.234,50"),
                                   QStringLiteral("   Cliente: JOAO DA SILVA"), QStringLiteral("Modalidade: DINHEIRO"),
                                   QStringLiteral("OBS: "), QString(39, QLatin1Char('a')), QString(79, QLatin1Char('b')),
                                   QString(), QString(), QStringLiteral("Assinatura:_______________________      ")}));
    }
    // The empresa row is shared, and CancellationLetter expects this name in memo2.
    sql(QStringLiteral("update empresa set fantasia = 'LOJA MODELO'"));
}

// One item of 90 plus a charge of 5 makes 95, and the 100 paid leaves 5. The figure 5 is also the
// order's discount, so the values of memo20 and memo30 do not tell by themselves which amount each
// one shows.
TEST_F(ComprovantesTeste, SaleReceiptTotalsWithTheServiceCharge)
{
    sql(QStringLiteral("insert into produtos (id_produto, codigo_produto, descricao) values (71, 'P71', 'PARAFUSO')"));
    sql(QStringLiteral("insert into pedidos (num_pedido, total_liquido, desconto) values (701, 90, 5)"));
    sql(QStringLiteral("insert into itens_pedido (num_pedido, item_pedido, id_produto, quantidade, preco, preco_original,"
                       " desconto, total) values (701, 1, 71, 2, 45, 50, 10, 90)"));
    sql(QStringLiteral("insert into modalidadepag (codigo, descricao) values (63, 'PIX') on conflict do nothing"));
    sql(QStringLiteral("insert into caixa (id_caixa, num_pedido) values (701, 701)"));
    sql(QStringLiteral("insert into caixa_modalidades (id_caixa, id_modalidade_pagamento, valor) values (701, 63, 100)"));
    const ComprovanteVenda r = comprovanteVenda(*conn, 701, Decimal(5), true);
    // The order has one item; the second is the line added for the service charge. The size is
    // asserted because both are indexed below.
    ASSERT_EQ(r.itens.size(), 2);
    EXPECT_EQ(r.itens[0].desconto, Decimal(5)) << "10 % of the list price 50";
    EXPECT_EQ(r.itens[1].codigo_produto, QStringLiteral("TX"));
    EXPECT_EQ(r.itens[1].total, Decimal(5));
    EXPECT_EQ(r.memos.value(QStringLiteral("memo35")), QStringLiteral("90,00")) << "taxa NAO: the charge is not in the gross total";
    EXPECT_EQ(r.memos.value(QStringLiteral("memo24")), QStringLiteral("95,00"));
    EXPECT_EQ(r.memos.value(QStringLiteral("memo16")), QStringLiteral("100,00"));
    EXPECT_EQ(r.memos.value(QStringLiteral("memo20")), QStringLiteral("5,00"));
    EXPECT_EQ(r.memos.value(QStringLiteral("memo30")), QStringLiteral("5,00"));
    EXPECT_EQ(r.memos.value(QStringLiteral("memo27")), QStringLiteral("(11) 3333.4444"));
    // Masked here, while the cancellation letter carries the same CNPJ as bare digits.
    EXPECT_EQ(r.memos.value(QStringLiteral("memo52")), QStringLiteral("11.222.333/0001-81"));
    EXPECT_EQ(r.memos.value(QStringLiteral("memo11")), QStringLiteral("RUA A 10 SALA 2"));
    EXPECT_EQ(notaPromissoria(*conn, 701).value(QStringLiteral("memo11")), QStringLiteral("RUA A10SALA 2"))
        << "the promissory note runs street, number and complement together";
}

TEST_F(ComprovantesTeste, CardVoucherInstalments)
{
    sql(QStringLiteral("insert into clientes (id_cliente, nome) values (81, 'ANA'), (82, 'BIA') on conflict do nothing"));
    sql(QStringLiteral("insert into pedidos (num_pedido, data_pedido) values (811, '2026-03-05'), (812, '2026-03-05'),"
                       " (813, '2026-03-05')"));
    // Order 811 has unequal titles on purpose of the trace: 40 + 30 + 30 = 100, and 100 in 3 gives
    // 33,34 and twice 33,33. The voucher thus divides the sum by the number of titles and does not
    // print the stored values. Order 813 gets no titles.
    sql(QStringLiteral("insert into contas_receber (num_pedido, id_cliente, valor) values (811, 81, 40), (811, 81, 30),"
                       " (811, 81, 30), (812, 82, 30), (812, 82, 30), (812, 82, 30)"));
    struct Caso {
        const char* nome;
        int pedido;
        const char* conexao;
        QStringList memos;  // memo7|memo2|memo3|memo4
    };
    const Caso casos[] = {
        {"100.00 in 3: the first instalment takes the cent", 811, "DESCONECTADO",
         {"Ped: 811|Parcelado em 3 vez(es)| Em 1x de R$ 33,34|e 2x R$ 33,33"}},
        {"90.00 in 3: equal instalments", 812, "DESCONECTADO", {"Ped: 812|Parcelado em 3 vez(es)| de R$ 30,00|"}},
        {"no titles: no voucher", 813, "DESCONECTADO", {}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        QStringList r;
        for (const Memos& m : comprovantesCartao(*conn, c.pedido, QString::fromLatin1(c.conexao)))
            r << QStringList {m.value(QStringLiteral("memo7")), m.value(QStringLiteral("memo2")),
                              m.value(QStringLiteral("memo3")), m.value(QStringLiteral("memo4"))}
                     .join(QLatin1Char('|'));
        // Comparing lists also fixes the number of vouchers: one each for 811 and 812, none for
        // 813.
        EXPECT_EQ(r, c.memos);
    }
    // The paper feed is kept as text; what is not a number counts as 0.
    EXPECT_EQ(avancoImpressora(QStringLiteral("12")), 12);
    EXPECT_EQ(avancoImpressora(QStringLiteral("x")), 0);
}

TEST_F(ComprovantesTeste, CancellationLetter)
{
    const int id = NovaNota(QStringLiteral("55"), NormalComSTeIPI);
    // The authorisation has a date and the cancellation row below is inserted without one, so the
    // 01/03/2026 expected in memo14 shows that the letter looks up the invoice's other row.
    sql(QStringLiteral("insert into nf_saida_envios (id_nf_saida, nnf, status, data) values (%1, 321, 'AUTORIZADA',"
                       " '2026-03-01')").arg(id));
    // the cancellation's row, as the event left it
    kiv::platform::db::Query q(*admin, QStringLiteral("insert into nf_saida_envios (id_nf_saida, nnf, status, obs) values"
                                                " (:id, 321, 'CANCELADA', 'Erro de digitacao') returning id_nf_saida_envio"));
    q.setParam(QStringLiteral("id"), id);
    q.open();
    // Takes the id of the cancellation's row, not of the invoice. The letter's date is passed in,
    // so the result does not depend on the day the test runs.
    const auto m = cartaCancelamento(*conn, q.field(0).asInteger(), QDate(2026, 3, 9));
    ASSERT_TRUE(m);
    EXPECT_EQ(m->value(QStringLiteral("memo12")), QStringLiteral("321"));
    EXPECT_EQ(m->value(QStringLiteral("memo13")), QStringLiteral("09/03/2026"));
    EXPECT_EQ(m->value(QStringLiteral("memo14")), QStringLiteral("01/03/2026")) << "the authorisation's date";
    EXPECT_EQ(m->value(QStringLiteral("memo2")), QStringLiteral("LOJA MODELO"));
    EXPECT_EQ(m->value(QStringLiteral("memo3")), QStringLiteral("11222333000181"));
    // An id with no row gives an empty optional, not a letter with blank fields.
    EXPECT_FALSE(cartaCancelamento(*conn, 999999, QDate(2026, 3, 9)));

    // The letter as printed.
    auto r = relatorioFaturamento(ModeloFaturamento::frxCancelamento, *m);
    const QString pdf = pasta.filePath(QStringLiteral("cancelamento.pdf"));
    kiv::platform::report::exportPdf(r, pdf);
    // simplified() turns line breaks and runs of blanks into single blanks, so a sentence wrapped
    // in the PDF is still found.
    const QString texto = kiv::platform::report::testing::pdfText(pdf).simplified();
    for (const char* esperado : {"COMUNICAÇÃO DE CANCELAMENTO DE DOCUMENTO FISCAL", "Número NFe 321",
                                 "Data do Cancelamento: 09/03/2026", "Emitido por KIV - ORV Vuzuzeri",
                                 "Comunicamos que foi efetuado o cancelamento do documento fiscal acima identificado."})
        EXPECT_TRUE(texto.contains(QString::fromUtf8(esperado))) << esperado << "\n" << texto.toStdString();
}

TEST_F(ComprovantesTeste, NextRpsAndServiceInvoiceChecks)
{
    // The number depends on the rows in the table, so it has to start empty.
    sql(QStringLiteral("delete from nf_servico"));
    EXPECT_EQ(proximo_numero_rps(*conn), 101) << "nfse_inicial 100 and no invoice numbered 100 or more";
    sql(QStringLiteral("insert into nf_servico (rps) values (5), (99)"));
    EXPECT_EQ(proximo_numero_rps(*conn), 101) << "numbers below nfse_inicial are ignored";
    sql(QStringLiteral("insert into nf_servico (rps) select generate_series(100, 120)"));
    // Rows 100 to 120 reach nfse_inicial, so the highest of them now counts: 120 + 1 = 121.
    EXPECT_EQ(proximo_numero_rps(*conn), 121);

    // The cases below that name a tax code or a list item point at these rows with id 1; 0 and
    // null stand for nothing chosen.
    sql(QStringLiteral("insert into codigo_trib_mun (id_codigo_trib_mun, codigo) values (1, '0107')"));
    sql(QStringLiteral("insert into item_lista_servico (id_lista_item_servico, codigo) values (1, '14.01')"));
    struct Caso {
        const char* nome;
        const char* valores;  // descricao, total_servicos, id_codigo_trib_mun, natureza_operacao, id_item_lista_servico
        const char* falta;
    };
    // The third case has all five fields at fault and expects only the message on the description,
    // which fixes that check as the first. The cases after it break one field each. For the total
    // only zero is refused, which is why -10 passes.
    const Caso casos[] = {
        {"complete", "'REVISAO', 150, 1, 'TRIBUTACAO NO MUNICIPIO', 1", ""},
        {"a negative total passes", "'REVISAO', -10, 1, 'TRIBUTACAO NO MUNICIPIO', 1", ""},
        {"several faults: only the first", "'', 0, 0, '', 0", "Campo descrição do serviço obrigatório"},
        {"zero total", "'REVISAO', 0, 1, 'X', 1", "Campo total dos serviços inválido"},
        {"no tax code", "'REVISAO', 1, null, 'X', 1", "Campo código de tributação inválido"},
        {"no nature", "'REVISAO', 1, 1, '', 1", "Campo natureza da operação inválido"},
        {"no list item", "'REVISAO', 1, 1, 'X', 0", "Campo item da lista de serviço inválido"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        kiv::platform::db::Query q(*conn, QStringLiteral("insert into nf_servico (descricao, total_servicos, id_codigo_trib_mun,"
                                                    " natureza_operacao, id_item_lista_servico) values (%1)"
                                                    " returning id_nf_servico").arg(QString::fromLatin1(c.valores)));
        q.open();
        // The messages have accents and the source is UTF-8, so fromLatin1, enough for the plain
        // ASCII values above, would garble them.
        EXPECT_EQ(faltaNfServico(*conn, q.field(0).asInteger()), QString::fromUtf8(c.falta));
    }
}

} // namespace
