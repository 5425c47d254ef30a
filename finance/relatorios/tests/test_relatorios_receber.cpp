// The receivables reports on a small fixture: filters as bound clauses, shares and totals, the
// printed reports.
#include "finance/relatorios/RelatoriosReceber.h"
#include "finance/relatorios/tests/BaseRelatorio.h"

namespace kiv::finance::relatorios {
namespace {

using teste::linhas;

// Each test adds its own titles through titulo, calls the report function on the fixture's
// connection and reads the resulting datasets with linhas, which gives one string per row with the
// chosen fields joined by "|". Layout checks go through pdf, which returns the text of the printed
// report. A test that changes rows with banco.sql must call the report function again, because the
// data already gathered belongs to the earlier query.
class RelatoriosReceber : public teste::BaseRelatorio {
protected:
    RelatoriosReceber() : BaseRelatorio(QStringLiteral("relatorios_receber")) {}
    void SetUp() override
    {
        // Only registers are filled here, with no title, so the rows in a report are the ones the
        // test itself added. Each customer has a segment of its own, which lets the two ABC curves
        // be checked on the same three amounts. The phones cover a filled, an empty and a null
        // value, and the overdue summary depends on all three.
        banco.sql("insert into empresa (fantasia) values ('LOJA KIV');"
                  "insert into segmercado (codigo, descricao) values (1, 'VAREJO'), (2, 'CONSTRUCAO'), (3, 'INDUSTRIA');"
                  "insert into clientes (id_cliente, nome, ativo, segmento, telefone1) values (1, 'ANA', 'SIM', 1, '51998765432'),"
                  " (2, 'BRUNO', 'SIM', 2, ''), (3, 'CARLA', 'SIM', 3, null);"
                  "insert into tipostitulo (codigo, descricao) values (1, 'DUPLICATA');"
                  "insert into localizatitulo (codigo, descricao) values (1, 'CARTEIRA'), (2, 'BANCO');"
                  "insert into operacaocobranca (codigo, descricao) values (1, 'SIMPLES')");
    }
    // Inserts one title of type 1, status NORMAL and location 1. The texts go into the statement
    // as they are: a quote inside numero must arrive doubled, while valor and pago are bare SQL
    // numbers. Without pago or pagamento the column is null, which makes an open title. The text
    // in extra runs as a second statement after the insert, so it can change the row just created,
    // such as its status or location.
    void titulo(int id, int cliente, const char* numero, const char* valor, const char* emissao, const char* vencimento,
                const char* pago = nullptr, const char* pagamento = nullptr, const char* extra = "")
    {
        // The id and the customer fill %1 and %2 first; the seven strings then go in with a single
        // arg call, so a percent sign inside one of them is not taken for a place marker.
        banco.sql(QStringLiteral("insert into contas_receber (id_contas_receber, id_cliente, codigo_tipo_titulo, titulo, valor,"
                                 " data_emissao, data_vencimento, valor_pago, data_pagamento, status, localizacao)"
                                 " values (%1, %2, 1, '%3', %4, '%5', '%6', %7, %8, 'NORMAL', 1);%9")
                      .arg(id)
                      .arg(cliente)
                      .arg(QString::fromUtf8(numero), QString::fromLatin1(valor), QString::fromLatin1(emissao),
                           QString::fromLatin1(vencimento), pago ? QString::fromLatin1(pago) : QStringLiteral("null"),
                           pagamento ? QStringLiteral("'%1'").arg(QString::fromLatin1(pagamento)) : QStringLiteral("null"),
                           QString::fromLatin1(extra))
                      .toUtf8()
                      .constData());
    }
    static FiltroReceber todos()
    {
        FiltroReceber f;
        f.situacao = QStringLiteral("TODOS");
        f.fantasia = QStringLiteral("LOJA KIV");
        return f;
    }
};

TEST_F(RelatoriosReceber, FiltrosSufixoENumeroDigitado)
{
    titulo(1, 1, "000000045-001/002", "10", "2026-03-01", "2026-03-10");
    titulo(2, 2, "000004512-001/001", "20", "2026-03-01", "2026-03-10");
    titulo(3, 3, "000000099-001/001", "30", "2026-03-01", "2026-03-10");
    // The doubled quote is SQL escaping; the number stored is O'BRIEN-1.
    titulo(4, 3, "O''BRIEN-1", "40", "2026-03-01", "2026-03-10");
    auto f = todos();
    f.titulo = QStringLiteral("45");
    // Captures f by reference and runs the report again at each call, so a change to the filter
    // shows in the next call without rebuilding anything.
    const auto nomes = [&] {
        return linhas(*relatorioReceber(conn(), QStringLiteral("TITULOS P/ VENDEDOR-REPRESENTANTE"), f)
                           .conjunto(QStringLiteral("frxDBContas_Receber_Vendedor_Representante")),
                      {"titulo"});
    };
    // A typed 45 is found inside the number, past the leading zeros: 000000045 and 000004512 both
    // hold it, 000000099 does not.
    EXPECT_EQ(nomes(), (QStringList {QStringLiteral("000000045-001/002"), QStringLiteral("000004512-001/001")}));
    // A quote typed in the number is a character to match, never part of the statement.
    f.titulo = QStringLiteral("O'B");
    EXPECT_EQ(nomes(), QStringList {QStringLiteral("O'BRIEN-1")});
    // No stored number contains this text, so the right answer is an empty list. Pasted into the
    // statement, its quotes would close the literal and change the condition.
    f.titulo = QStringLiteral("' or ''='");
    EXPECT_TRUE(nomes().isEmpty());

    f.titulo.clear();
    f.emissao = {true, QDate(2026, 3, 1), QDate(2026, 3, 31)};
    EXPECT_EQ(sufixoPeriodo(f), QStringLiteral(" - DATA EMISSÃO: 01/03/2026 A 31/03/2026"));
    f.vencimento = {true, QDate(2026, 3, 5), QDate(2026, 3, 20)};
    // The issue period is still set here, yet the heading names the due dates: with both periods
    // on, the due period is the one shown.
    EXPECT_EQ(sufixoPeriodo(f), QStringLiteral(" - DATA VENCIMENTO: 05/03/2026 A 20/03/2026"));
    f.cliente = 3;
    // The customer and both periods apply together. Both titles of customer 3 were issued on 01/03
    // and fall due on 10/03, inside the two ranges.
    EXPECT_EQ(nomes(), (QStringList {QStringLiteral("000000099-001/001"), QStringLiteral("O'BRIEN-1")}));
}

TEST_F(RelatoriosReceber, CurvasABCEDescontos)
{
    titulo(1, 1, "A1", "500", "2026-03-01", "2026-03-10", "500", "2026-03-10");
    titulo(2, 2, "B1", "300", "2026-03-01", "2026-03-10", "300", "2026-03-10");
    titulo(3, 3, "C1", "200", "2026-03-01", "2026-03-10", "200", "2026-03-10");
    auto f = todos();
    const auto cli = relatorioReceber(conn(), QStringLiteral("ABC P/ CLIENTE"), f);
    // Largest first, with shares of the 1.000,00 total: 500 is 50,00, 300 is 30,00 and brings the
    // running share to 80,00, and 200 closes it at 100,00.
    EXPECT_EQ(linhas(*cli.conjunto(QStringLiteral("frxDBABC_Cliente")), {"cliente", "valor", "perc", "acumulado"}),
              (QStringList {QStringLiteral("ANA|500,00|50,00|50,00"), QStringLiteral("BRUNO|300,00|30,00|80,00"),
                            QStringLiteral("CARLA|200,00|20,00|100,00")}));
    const auto seg = relatorioReceber(conn(), QStringLiteral("ABC P/ SEGMENTO"), f);
    // By segment the rows run from the smallest amount up, so the running share starts at 20,00
    // for 200, reaches 50,00 with the next 300 and 100,00 with the last 500.
    EXPECT_EQ(linhas(*seg.conjunto(QStringLiteral("frxDBABC_Segmento")), {"segmento", "valor", "acumulado"}),
              (QStringList {QStringLiteral("INDUSTRIA|200,00|20,00"), QStringLiteral("CONSTRUCAO|300,00|50,00"),
                            QStringLiteral("VAREJO|500,00|100,00")}));
    const QString texto = pdf(cli);
    EXPECT_TRUE(texto.contains(QStringLiteral("CURVA ABC - CLIENTE"))) << texto.toStdString();
    // The printed total, 500 + 300 + 200.
    EXPECT_TRUE(texto.contains(QStringLiteral("1.000,00")));

    banco.sql("update contas_receber set desconto_titulo = 10, valor = 100, valor_pago = 90 where titulo = 'A1';"
              "update contas_receber set desconto_titulo = 5, valor = 200, valor_pago = 195 where titulo = 'B1'");
    const auto desc = relatorioReceber(conn(), QStringLiteral("DESCONTOS CONCEDIDOS"), f);
    // C1 has no discount and stays out, which leaves A1 and B1.
    EXPECT_EQ(desc.conjunto(QStringLiteral("frxDBDesconto_Concedido"))->rowCount(), 2);
    const QString d = pdf(desc);
    EXPECT_TRUE(d.contains(QStringLiteral("RELAÇÃO DE DESCONTOS CONCEDIDOS"))) << d.toStdString();
    // The discount of 5 on B1's 200 is 2,50 percent.
    EXPECT_TRUE(d.contains(QStringLiteral("2,50")));
    // A1's 10 on 100 is 10,00 percent; with B1's 2,50 the two add up to 12,50.
    EXPECT_TRUE(d.contains(QStringLiteral("12,50")));
}

TEST_F(RelatoriosReceber, JurosNaoRecebidosEAtrasados)
{
    // The fine is 2 percent once and the interest 0.033 percent for each day late; the amounts
    // expected below rest on both.
    banco.sql("insert into despesafinanc (multa, juros) values (2, 0.033)");
    titulo(1, 1, "J1", "100", "2026-03-01", "2026-03-10", "100", "2026-03-20");
    titulo(2, 2, "J2", "100", "2026-03-01", "2026-03-10", "100", "2026-03-10");
    const auto j = relatorioReceber(conn(), QStringLiteral("RELACAO DE JUROS NÃO RECEBIDOS"), todos());
    // J1 was paid ten days late: 100 + 2,00 fine + 0,33 interest (10 x 0.033 percent) gives 102,33
    // to charge against 100,00 paid. J2 was paid on its due date, owes nothing more and is not
    // listed.
    EXPECT_EQ(linhas(*j.conjunto(QStringLiteral("frxDBJuros_Nao_Recebidos")), {"titulo", "valor_cobrar", "valor_pago"}),
              QStringList {QStringLiteral("J1|102,33|100,00")});
    const QString texto = pdf(j);
    EXPECT_TRUE(texto.contains(QStringLiteral("RELAÇÃO DE JUROS NÃO COBRADOS")));
    EXPECT_TRUE(texto.contains(QStringLiteral("2,33"))) << texto.toStdString();

    // Overdue on 2026-03-10: due before it, issued on or before the reference date, not deleted.
    banco.sql("delete from contas_receber;"
              "insert into clientes_valor_credito (id_cliente, limite) values (1, 1000)");
    titulo(10, 1, "V1", "300", "2026-02-01", "2026-03-01");
    titulo(11, 1, "V2", "200", "2026-02-01", "2026-03-09");
    titulo(12, 1, "HOJE", "50", "2026-02-01", "2026-03-10");
    // Already past due on the 10th, but issued on the 9th, one day after the 08/03 reference date
    // of the filter, so it must not appear.
    titulo(13, 1, "DEPOIS", "70", "2026-03-09", "2026-03-05");
    titulo(14, 2, "B1", "40", "2026-02-01", "2026-03-02");
    // The helper inserts status NORMAL, so the deleted state is set by the extra statement right
    // after the insert.
    titulo(15, 2, "EXCL", "99", "2026-02-01", "2026-03-02", nullptr, nullptr,
           "update contas_receber set status = 'EXCLUIDO' where id_contas_receber = 15");
    // The two dates do different work: the first, 08/03, limits the issue date, and the second,
    // 10/03, is the day the delay is counted to. The fourth value is resumo, off here for the
    // title by title list.
    FiltroAtrasoReceber a {QDate(2026, 3, 8), QDate(2026, 3, 10), true, false, -1, -1, -1, -1, -1, QStringLiteral("LOJA KIV")};
    // Days run from the due date to 10/03: V1 from 01/03 is 9, V2 from 09/03 is 1, B1 from 02/03
    // is 8. HOJE falls due on the 10th itself and is not late yet.
    EXPECT_EQ(linhas(*contasReceberAtraso(conn(), a).conjunto(QStringLiteral("frxDBTitulos_Atraso")), {"cliente", "titulo", "dias_atraso"}),
              (QStringList {QStringLiteral("ANA|V1|9"), QStringLiteral("ANA|V2|1"), QStringLiteral("BRUNO|B1|8")}));
    // The summary counts and averages only the overdue titles: not the paid, deleted, due-today or later ones,
    // and its average is over titles (9, 1, 8, 30 days: 12), not over the customers' averages (5, 8, 30: 14).
    titulo(16, 1, "PAGO", "80", "2026-01-01", "2026-01-10", "80", "2026-01-10");
    // From 08/02 to 10/03 is 30 days, 20 left in February and 10 in March. One title this late
    // moves the average over titles away from the average over customers.
    titulo(17, 3, "C1", "25", "2026-01-01", "2026-02-08");
    a.resumo = true;
    const auto r = contasReceberAtraso(conn(), a);
    // ANA owes 300 + 200 = 500 of a limit of 1.000, so 500 is left, and her two titles average (9
    // + 1) / 2 = 5 days. BRUNO and CARLA have no limit row, which leaves limit and balance blank
    // instead of zero. An empty phone and a null one both come out blank.
    EXPECT_EQ(linhas(*r.conjunto(QStringLiteral("frxDBTitulos_Atraso_Resumo")),
                     {"cliente", "total", "limite", "saldo", "cont", "dias_atraso", "telefone"}),
              (QStringList {QStringLiteral("ANA|500,00|1.000,00|500,00|2|5,00|(51) 99876-5432"),
                            QStringLiteral("BRUNO|40,00|||1|8,00|"), QStringLiteral("CARLA|25,00|||1|30,00|")}));
    const QString resumo = pdf(r);
    EXPECT_TRUE(resumo.contains(QStringLiteral("RELAÇÃO DE TÍTULOS EM ATRASO")));
    // Total and average each whole, in boxes of their own.
    EXPECT_TRUE(resumo.contains(QStringLiteral("565,00"))) << resumo.toStdString();
    EXPECT_TRUE(resumo.contains(QStringLiteral("Atraso médio: 12 Dias"))) << resumo.toStdString();
}

TEST_F(RelatoriosReceber, ListasAgrupadasEPorCliente)
{
    titulo(1, 1, "D1", "10", "2025-06-01", "2025-06-15");
    titulo(2, 2, "D2", "20", "2025-06-01", "2025-06-15");
    // Paid on its due date, and the only title of that day, so it shows what happens to a day
    // whose titles are all settled.
    titulo(3, 1, "D3", "30", "2025-06-02", "2025-06-16", "30", "2025-06-16");
    auto f = todos();
    f.emissao = {true, QDate(2025, 6, 1), QDate(2025, 6, 30)};
    const auto r = relatorioReceber(conn(), QStringLiteral("TÍTULOS A RECEBER"), f);
    // One row for each due date, not for each title: D1 and D2 share the 15th, a Sunday.
    EXPECT_EQ(linhas(*r.conjunto(QStringLiteral("frxDBTitulos_Receber")), {"vencimento", "dia"}),
              (QStringList {QStringLiteral("15/06/2025|DOMINGO"), QStringLiteral("16/06/2025|SEGUNDA")}));
    // Two blanks before the dash: the heading ends in one and the suffix of sufixoPeriodo begins
    // with another.
    EXPECT_EQ(r.textos.value(QStringLiteral("Memo12")),
              QStringLiteral("RELAÇÃO DE TÍTULOS A RECEBER  - DATA EMISSÃO: 01/06/2025 A 30/06/2025"));
    const QString texto = pdf(r);
    // The day with its year: a list across a year end names each day once.
    EXPECT_TRUE(texto.contains(QStringLiteral("Total a receber no dia 15/06/2025:"))) << texto.toStdString();
    // 10 + 20 + 30: without a due period the paid D3 is still part of the total.
    EXPECT_TRUE(texto.contains(QStringLiteral("60,00")));

    // With the due dates filtered, a paid title leaves the list but its day stays.
    f.vencimento = {true, QDate(2025, 6, 1), QDate(2025, 6, 30)};
    const auto v = relatorioReceber(conn(), QStringLiteral("TÍTULOS A RECEBER"), f);
    EXPECT_EQ(v.conjunto(QStringLiteral("frxDBTitulos_Receber"))->rowCount(), 2);
    // D1 and D2 only. The row count of the days above is also 2, because the 16th remains without
    // a title under it.
    EXPECT_EQ(v.conjunto(QStringLiteral("frxDBTitulos_Receber_Titulos"))->rowCount(), 2);

    // Per customer: the invoice number, a cancelled invoice, none; the unused advance credit.
    banco.sql("insert into nf_saida (id_nf_saida) values (1), (2);"
              "insert into nf_saida_envios (id_nf_saida, status, nnf) values (1, 'AUTORIZADA', 321), (2, 'AUTORIZADA', 322),"
              " (2, 'CANCELADA', 322);"
              "update contas_receber set id_nf_saida = 1 where titulo = 'D1';"
              "update contas_receber set id_nf_saida = 2 where titulo = 'D3';"
              "insert into clientes_credito_compra (id_cliente, valor, data_utilizacao) values (1, 50, null), (1, 30, null),"
              " (1, 70, '2025-06-01')");
    f = todos();
    const auto c = relatorioReceber(conn(), QStringLiteral("P/ CLIENTE"), f);
    // ANA's credit is 50 + 30; the 70 has a date of use and no longer counts. BRUNO has no credit
    // and gets a blank, not zero. CARLA has no title and is not listed.
    EXPECT_EQ(linhas(*c.conjunto(QStringLiteral("frxDBClientes")), {"cliente", "credito"}),
              (QStringList {QStringLiteral("ANA|80,00"), QStringLiteral("BRUNO|")}));
    // Titles follow the order of the customers, so ANA's D1 and D3 come before BRUNO's D2. Invoice
    // 2 has an authorised and a cancelled row: the cancelled one decides the text, and D3 must
    // still appear only once. D2 has no invoice and shows a dash.
    EXPECT_EQ(linhas(*c.conjunto(QStringLiteral("frxDBClientes_CR")), {"titulo", "notafiscal", "tem_desconto"}),
              (QStringList {QStringLiteral("D1|321|NAO"), QStringLiteral("D3|NF Canc|NAO"), QStringLiteral("D2|-|NAO")}));
    EXPECT_EQ(c.conjunto(QStringLiteral("frxDBClientes_OBS"))->rowCount(), 3);
    const QString cli = pdf(c);
    EXPECT_TRUE(cli.contains(QStringLiteral("RELAÇÃO DE TÍTULOS POR CLIENTE"))) << cli.toStdString();
    EXPECT_TRUE(cli.contains(QStringLiteral("Crédito Antecipado:")));
}

TEST_F(RelatoriosReceber, LiquidadosEmitidosLocalizacaoETodosImprimem)
{
    banco.sql("insert into modalidadepag (codigo, descricao, caixa) values (1, 'DINHEIRO', 'SIM'), (2, 'BOLETO', 'NAO')");
    titulo(1, 1, "L1", "100", "2026-03-01", "2026-03-05", "100", "2026-03-06");
    titulo(2, 2, "L2", "50", "2026-03-02", "2026-03-05", "50", "2026-03-06");
    // Moved to location 2, BANCO, so that the location report has a place that customer 1 does not
    // reach.
    titulo(3, 3, "L3", "70", "2026-03-03", "2026-03-09", nullptr, nullptr,
           "update contas_receber set localizacao = 2 where id_contas_receber = 3");
    titulo(4, 1, "L4", "20", "2026-02-01", "2026-03-09");
    // L1 is settled in two parts, 60 in a mode that passes through the cash desk and 40 in one
    // that does not; L2 is settled whole in the second mode.
    banco.sql("insert into contas_receber_liquidacao (id_contas_receber, id_modalidade, valor) values"
              " (1, 1, 60), (1, 2, 40), (2, 2, 50)");
    auto f = todos();
    // A title settled in two parts counts once per part.
    auto r = relatorioReceber(conn(), QStringLiteral("TÍTULOS LIQUIDADOS"), f);
    // L1 enters with its full 100 for each of its two parts and L2 with 50: 100 + 100 + 50 =
    // 250,00.
    EXPECT_EQ(linhas(*r.conjunto(QStringLiteral("frxDBTitulos_Liquidados_Resumo")), {"data_pagamento", "valor", "valor_pago"}),
              QStringList {QStringLiteral("06/03/2026|250,00|250,00")});
    f.passouNoCaixa = QStringLiteral("SIM");
    r = relatorioReceber(conn(), QStringLiteral("TÍTULOS LIQUIDADOS"), f);
    // Only L1's cash part passes the filter, and the sum takes the title's whole 100,00, not the
    // 60 of that part.
    EXPECT_EQ(linhas(*r.conjunto(QStringLiteral("frxDBTitulos_Liquidados_Resumo")), {"valor"}), QStringList {QStringLiteral("100,00")});
    f.passouNoCaixa.clear();
    // ANALÍTICO fills the dataset with a row for each title and part, where the steps above read
    // the summary.
    f.tipo = QStringLiteral("ANALÍTICO");
    r = relatorioReceber(conn(), QStringLiteral("TÍTULOS LIQUIDADOS"), f);
    // No order of its own: the title without an order shows "SIM" under the order's discount.
    EXPECT_EQ(linhas(*r.conjunto(QStringLiteral("frxDBTitulos_Liquidados")), {"titulo", "tem_desconto"}),
              (QStringList {QStringLiteral("L1|SIM"), QStringLiteral("L1|SIM"), QStringLiteral("L2|SIM")}));

    // Issued: the customer footer only for a period of two days or more.
    f = todos();
    f.emissao = {true, QDate(2026, 3, 1), QDate(2026, 3, 1)};
    EXPECT_FALSE(relatorioReceber(conn(), QStringLiteral("TÍTULOS EMITIDOS"), f).visiveis.value(QStringLiteral("Footer1")));
    // Moving the end to the next day makes the period two days long, which is enough for the
    // footer.
    f.emissao.fim = QDate(2026, 3, 2);
    r = relatorioReceber(conn(), QStringLiteral("TÍTULOS EMITIDOS"), f);
    EXPECT_TRUE(r.visiveis.value(QStringLiteral("Footer1")));
    // L1 was issued on the 1st and L2 on the 2nd; L3 of the 3rd and L4 of February fall outside
    // the period.
    EXPECT_EQ(linhas(*r.conjunto(QStringLiteral("frxDBRel_Titulos_Emitidos")), {"cliente"}),
              (QStringList {QStringLiteral("ANA"), QStringLiteral("BRUNO")}));

    // By location: the locations where the filters find titles, each with all its titles.
    f = todos();
    f.cliente = 1;
    r = relatorioReceber(conn(), QStringLiteral("TÍTULOS P/ LOCALIZAÇÃO"), f);
    EXPECT_EQ(linhas(*r.conjunto(QStringLiteral("frxDBTitulos_Localizacao")), {"descricao"}), QStringList {QStringLiteral("CARTEIRA")});
    // L2 belongs to customer 2 and is listed all the same: the customer filter picks the
    // locations, not the titles inside them. BANCO holds only L3, of customer 3, and is left out.
    EXPECT_EQ(linhas(*r.conjunto(QStringLiteral("frxDBTitulos_Localizacao_Titulos")), {"titulo"}),
              (QStringList {QStringLiteral("L1"), QStringLiteral("L2"), QStringLiteral("L4")}));
    const QString loc = pdf(r);
    EXPECT_TRUE(loc.contains(QStringLiteral("Total da Localizacao:"))) << loc.toStdString();
    // All the titles in CARTEIRA: 100 + 50 + 20.
    EXPECT_TRUE(loc.contains(QStringLiteral("170,00")));

    // Every report of the window prints with its title.
    const struct {
        const char* nome;
        const char* titulo;
    } casos[] = {
        {"P/ CLIENTE", "RELAÇÃO DE TÍTULOS POR CLIENTE"},
        {"TÍTULOS EMITIDOS", "RELAÇÃO DE TÍTULOS EMITIDOS"},
        {"TÍTULOS A RECEBER", "RELAÇÃO DE TÍTULOS A RECEBER"},
        {"TÍTULOS P/ LOCALIZAÇÃO", "RELAÇÃO DE TÍTULOS POR LOCALIZAÇÃO"},
        {"TÍTULOS LIQUIDADOS", "RELAÇÃO DE TÍTULOS LIQUIDADOS"},
        {"RELACAO DE JUROS NÃO RECEBIDOS", "RELAÇÃO DE JUROS NÃO COBRADOS"},
        {"ABC P/ SEGMENTO", "CURVA ABC - SEGMENTO"},
        {"ABC P/ CLIENTE", "CURVA ABC - CLIENTE"},
        {"DESCONTOS CONCEDIDOS", "RELAÇÃO DE DESCONTOS CONCEDIDOS"},
        {"TITULOS P/ VENDEDOR-REPRESENTANTE", "RELAÇÃO DE TÍTULOS POR VENDEDOR E REPRESENTANTE"},
    };
    // Drops the customer filter of the location step, so the reports run over all the rows of this
    // test.
    f = todos();
    for (const auto& c : casos) {
        // Adds the report's name to a failure message, as the checks in the loop are the same for
        // all the cases.
        SCOPED_TRACE(c.nome);
        const QString t = pdf(relatorioReceber(conn(), QString::fromUtf8(c.nome), f));
        EXPECT_TRUE(t.contains(QString::fromUtf8(c.titulo))) << t.toStdString();
        EXPECT_TRUE(t.contains(QStringLiteral("LOJA KIV")));
    }
    // Prints the overdue report as a list and as a summary; L3 and L4, open and due on 09/03, are
    // one day late on the 10th.
    for (const bool resumo : {false, true}) {
        FiltroAtrasoReceber a {QDate(2026, 3, 10), QDate(2026, 3, 10), false, resumo, -1, -1, -1, -1, -1, QStringLiteral("LOJA KIV")};
        EXPECT_TRUE(pdf(contasReceberAtraso(conn(), a)).contains(QStringLiteral("Total")));
    }
    // An empty name selects no report: the data comes back without a layout name, so callers can
    // test modelo.
    EXPECT_TRUE(relatorioReceber(conn(), QString(), f).modelo.isEmpty());
}

} // namespace
} // namespace kiv::finance::relatorios
