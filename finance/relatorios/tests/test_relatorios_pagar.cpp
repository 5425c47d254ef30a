// The payables report window's reports on a small fixture: clauses and order, totals per group,
// the supplier curve, the merged expense-account list, the printed reports.
#include "finance/relatorios/RelatoriosPagar.h"
#include "finance/relatorios/tests/BaseRelatorio.h"

#include <QRegularExpression>

namespace kiv::finance::relatorios {
namespace {

using teste::linhas;

// Runs the payables reports by the name shown in the report window, through the single entry point
// relatorioPagar. Tests place titles with the titulo helper, set a FiltroPagar and compare either
// several fields through linhas or one field through titulos. They reuse and change one filter as
// they go, so a setting stays in force until it is cleared or the filter is reset, and the order
// of the steps matters. The printed text is checked for the headings and for totals that the
// datasets do not show.
class RelatoriosPagar : public teste::BaseRelatorio {
protected:
    RelatoriosPagar() : BaseRelatorio(QStringLiteral("relatorios_pagar")) {}
    void SetUp() override
    {
        // The sequence is moved to 1000 because titulo inserts explicit low ids; a row inserted
        // without an id then cannot collide with them. The account codes are text with leading
        // zeros, and the third supplier's name is long enough to be cut by the supplier curve.
        banco.sql("insert into empresa (fantasia) values ('LOJA KIV');"
                  "insert into fornecedores (codigo, razao_social, ativo, telefone1) values (1, 'ALFA', 'SIM', '5133334444'),"
                  " (2, 'BETA', 'SIM', null), (3, 'GAMA COMERCIO DE FERRAGENS E MATERIAIS DE CONSTRUCAO LTDA', 'SIM', null);"
                  "insert into tipostitulo (codigo, descricao) values (1, 'DUPLICATA');"
                  "insert into localizatitulo (codigo, descricao) values (1, 'CARTEIRA'), (2, 'BANCO');"
                  "insert into planocontadespesa (codigo, descricao) values ('00003', 'ALUGUEL'), ('00004', 'ENERGIA');"
                  "insert into bancos (codigo, banco) values (1, 'CAIXA GERAL'), (2, 'BANCO DO BRASIL');"
                  "select setval('contas_pagar_id_contas_pagar_seq', 1000)");
    }
    // id, supplier, number, value, due, paid value or null, payment date or null, location, account, bank
    void titulo(int id, int f, const char* n, const char* valor, const char* venc, const char* pago = "null",
                const char* pagamento = "null", int local = 1, const char* plano = "00003", const char* banco_ = "null")
    {
        // The paid value, payment date and bank go into the statement without quotes so that the
        // word null can be passed; a payment date must therefore bring its own quotes, as in
        // "'2026-03-13'". Each arg call fills the lowest numbered markers left, so the calls must
        // keep the order of the columns: %1, %2, then %3 to %7, %8, and last %9 and %10.
        banco.sql(QStringLiteral("insert into contas_pagar (id_contas_pagar, id_fornecedor, codigo_tipo_titulo, titulo, valor,"
                                 " data_emissao, data_vencimento, valor_pago, data_pagamento, status, localizacao, planocontadespesa,"
                                 " id_banco_pagamento) values (%1, %2, 1, '%3', %4, '2026-03-01', '%5', %6, %7, 'NORMAL', %8, '%9', %10)")
                      .arg(id)
                      .arg(f)
                      .arg(QString::fromLatin1(n), QString::fromLatin1(valor), QString::fromLatin1(venc), QString::fromLatin1(pago),
                           QString::fromLatin1(pagamento))
                      .arg(local)
                      .arg(QString::fromLatin1(plano), QString::fromLatin1(banco_))
                      .toUtf8()
                      .constData());
    }
    QStringList titulos(const QString& relatorio, const FiltroPagar& f, const char* alias, const char* campo = "titulo")
    {
        // The report result is a temporary that lives until the end of this statement, long enough
        // for linhas to copy the cells into strings.
        return linhas(*relatorioPagar(conn(), relatorio, f).conjunto(QLatin1String(alias)), {campo});
    }
};

TEST_F(RelatoriosPagar, FornecedorLocalizacaoPagosEOrdem)
{
    // Paid three days after its due date, at location BANCO and from bank 1.
    titulo(1, 1, "A100", "100", "2026-03-10", "100", "'2026-03-13'", 2, "00003", "1");
    titulo(2, 1, "A50", "50", "2026-03-05");
    // Paid with 40 against a value of 30, which keeps the paid and issued totals apart.
    titulo(3, 1, "A30", "30", "2026-03-07", "40", "'2026-03-07'", 1, "00004", "2");
    titulo(4, 2, "B10", "10", "2026-03-01", "10", "'2026-03-01'", 1, "00004", "1");
    banco.sql("insert into contas_pagar (id_fornecedor, titulo, valor, status) values (1, 'EXCL', 999, 'EXCLUIDO')");
    FiltroPagar f;
    f.fantasia = QStringLiteral("LOJA KIV");
    const auto forn = relatorioPagar(conn(), QStringLiteral("TÍTULOS POR FORNECEDOR"), f);
    // The overpaid A30 shows nothing left to pay, not -10. The excluded title of 999 is missing
    // although the filter asks for no situation.
    EXPECT_EQ(linhas(*forn.conjunto(QStringLiteral("frxDBContas_Pagar_Fornecedor")), {"fornecedor", "titulo", "a_pagar"}),
              (QStringList {QStringLiteral("ALFA|A100|0,00"), QStringLiteral("ALFA|A50|50,00"), QStringLiteral("ALFA|A30|0,00"),
                            QStringLiteral("BETA|B10|0,00")}));
    const QString texto = pdf(forn);
    // These are ALFA's own totals, as B10 would make the first 190: issued 100 + 50 + 30 = 180,
    // paid 100 + 40 = 140. The amount to pay is 50, not 180 - 140 = 40, because the excess paid on
    // A30 does not reduce what is open on A50.
    EXPECT_TRUE(texto.contains(QStringLiteral("Total Emitido: 180,00"))) << texto.toStdString();
    EXPECT_TRUE(texto.contains(QStringLiteral("Total Pago: 140,00")));
    EXPECT_TRUE(texto.contains(QStringLiteral("Total a Pagar: 50,00")));
    EXPECT_TRUE(texto.contains(QStringLiteral("RELAÇÃO DE TÍTULOS POR FORNECEDOR")));

    // Without a date filter: entered titles by payment date then supplier; by location then settlement date.
    EXPECT_EQ(titulos(QStringLiteral("TÍTULOS CADASTRADOS"), f, "frxDBRel_Tabelas"),
              (QStringList {QStringLiteral("B10"), QStringLiteral("A30"), QStringLiteral("A100"), QStringLiteral("A50")}));
    // BANCO has code 2 and CARTEIRA code 1, so the locations are ordered by description and not by
    // code.
    EXPECT_EQ(titulos(QStringLiteral("TÍTULOS POR LOCALIZAÇÃO"), f, "frxDBContas_Pagar_Localizacao", "localizacao_1").first(),
              QStringLiteral("BANCO"));
    // The expense account does not narrow the location list; the situation does not narrow the paid list.
    f.plano = QStringLiteral("00004");
    EXPECT_EQ(titulos(QStringLiteral("TÍTULOS POR LOCALIZAÇÃO"), f, "frxDBContas_Pagar_Localizacao").size(), 4);
    // The account does narrow this report, to A30 and B10, the two titles charged to 00004.
    EXPECT_EQ(titulos(QStringLiteral("TÍTULOS CADASTRADOS"), f, "frxDBRel_Tabelas").size(), 2);
    f.plano.clear();
    f.situacao = QStringLiteral("ABERTOS");
    EXPECT_EQ(titulos(QStringLiteral("TÍTULOS CADASTRADOS"), f, "frxDBRel_Tabelas"), QStringList {QStringLiteral("A50")});
    const auto pagos = relatorioPagar(conn(), QStringLiteral("TÍTULOS PAGOS"), f);
    // The filter still says ABERTOS, yet all three paid titles are listed, in order of payment.
    // Days late run from due date to payment date: A100 was due on the 10th and paid on the 13th,
    // which gives 3.
    EXPECT_EQ(linhas(*pagos.conjunto(QStringLiteral("frxDBContas_Pagar_Pagos")), {"titulo", "dias_atraso"}),
              (QStringList {QStringLiteral("B10|0,00"), QStringLiteral("A30|0,00"), QStringLiteral("A100|3,00")}));
    const QString p1 = pdf(pagos);
    // The page shows the days as a number followed by D. The optional space allows for how
    // pdftotext splits the text, and the word boundaries keep 13 D or a longer word starting with
    // D from matching.
    EXPECT_TRUE(p1.contains(QRegularExpression(QStringLiteral("\\b3 ?D\\b")))) << p1.toStdString();

    f.situacao = QStringLiteral("TODOS");
    f.pagamento = {true, QDate(2026, 3, 1), QDate(2026, 3, 31)};
    const auto fonte = relatorioPagar(conn(), QStringLiteral("RELAÇÃO DE PAGAMENTOS POR FONTE"), f);
    // Payments are grouped by the name of the paying bank and follow the payment date within it.
    // A50 has neither a payment date nor a bank and drops out.
    EXPECT_EQ(linhas(*fonte.conjunto(QStringLiteral("frxDBPagamentoPorFonte")), {"banco", "titulo"}),
              (QStringList {QStringLiteral("BANCO DO BRASIL|A30"), QStringLiteral("CAIXA GERAL|B10"), QStringLiteral("CAIXA GERAL|A100")}));
    EXPECT_EQ(fonte.textos.value(QStringLiteral("Memo12")),
              QStringLiteral("RELAÇÃO DE PAGAMENTOS POR FONTE - DATA PAGAMENTO: 01/03/2026 A 31/03/2026"));
    const QString f2 = pdf(fonte);
    EXPECT_TRUE(f2.contains(QStringLiteral("Total da Fonte:"))) << f2.toStdString();
    // The sum over both banks of what was paid, 100 + 40 + 10; the titles' values would give only
    // 140.
    EXPECT_TRUE(f2.contains(QStringLiteral("R$ 150,00"))) << f2.toStdString();
}

TEST_F(RelatoriosPagar, DiasACurvaABCEDespesas)
{
    titulo(1, 1, "S1", "100", "2026-03-14");   // a Saturday
    titulo(2, 2, "S2", "200", "2026-03-14");
    titulo(3, 3, "S3", "300", "2026-03-14", "null", "null", 1, "00004");
    titulo(4, 3, "M1", "300", "2026-03-16", "300", "'2026-03-16'");
    FiltroPagar f;
    f.situacao = QStringLiteral("ABERTOS");
    const auto d = relatorioPagar(conn(), QStringLiteral("TÍTULOS A PAGAR"), f);
    // One row per due date, with the weekday in words. M1, due on the 16th, is paid, so ABERTOS
    // leaves only the 14th.
    EXPECT_EQ(linhas(*d.conjunto(QStringLiteral("frxDBTitulos_a_pagar")), {"vencimento", "dia"}),
              QStringList {QStringLiteral("14/03/2026|SABADO")});
    // The titles of each day are in a second dataset beside the days: S1, S2 and S3, whose 100 +
    // 200 + 300 make the printed 600,00.
    EXPECT_EQ(d.conjunto(QStringLiteral("frxDBTitulos_a_pagar_Titulos"))->rowCount(), 3);
    const QString texto = pdf(d);
    EXPECT_TRUE(texto.contains(QStringLiteral("Total a pagar no dia 14/03/2026:"))) << texto.toStdString();
    EXPECT_TRUE(texto.contains(QStringLiteral("600,00")));
    f.plano = QStringLiteral("00004");
    EXPECT_EQ(titulos(QStringLiteral("TÍTULOS A PAGAR"), f, "frxDBTitulos_a_pagar_Titulos"), QStringList {QStringLiteral("S3")});

    // Shares 60, 30, 10 of 1000; a name longer than 40 characters is cut.
    f = FiltroPagar {};
    // A title of value zero leaves ALFA's sum at 100.
    titulo(5, 1, "X1", "0", "2026-03-20");
    titulo(6, 2, "B2", "100", "2026-03-20");
    const auto abc = relatorioPagar(conn(), QStringLiteral("CURVA ABC P/ FORNECEDOR"), f);
    // Open and paid titles count together: supplier 3 has S3 and M1, 300 + 300 = 600, and BETA has
    // 200 + 100 = 300. Suppliers come by falling value and acumulado adds up the shares: 60, then
    // 90, then 100.
    EXPECT_EQ(linhas(*abc.conjunto(QStringLiteral("frxDBABC_Fornecedor")), {"fornecedor", "valor", "perc", "acumulado"}),
              (QStringList {QStringLiteral("GAMA COMERCIO DE FERRAGENS E MATERIAIS D|600,00|60,00|60,00"),
                            QStringLiteral("BETA|300,00|30,00|90,00"), QStringLiteral("ALFA|100,00|10,00|100,00")}));
    f.situacao = QStringLiteral("PAGOS");
    // Shares are taken of the filtered total: with M1 as the only paid title, its supplier holds
    // 100 percent.
    EXPECT_EQ(linhas(*relatorioPagar(conn(), QStringLiteral("CURVA ABC P/ FORNECEDOR"), f).conjunto(QStringLiteral("frxDBABC_Fornecedor")),
                     {"valor", "perc", "acumulado"}),
              QStringList {QStringLiteral("300,00|100,00|100,00")});
    EXPECT_TRUE(pdf(abc).contains(QStringLiteral("CURVA ABC DE FORNECEDORES")));

    // Expense accounts: a withdrawal charged to account 3 beside the titles; a title before a withdrawal of its date.
    banco.sql("insert into caixa (tipo_registro, data, total, obs, id_fornecedor, id_planocontadespesa) values"
              " ('RETIRADA', '2026-03-16', 80, 'LUZ', 1, '00003'), ('RECEBIMENTO', '2026-03-16', 55, 'VENDA', null, '00003')");
    f = FiltroPagar {};
    // The withdrawal has no issue date, so its own date, 16 March, has to fall within this period.
    f.emissao = {true, QDate(2026, 3, 1), QDate(2026, 3, 31)};
    const auto desp = relatorioPagar(conn(), QStringLiteral("TÍTULOS P/ P. DE CONTAS/DESPESAS"), f);
    // Within account 3 the unpaid titles precede those with a payment date. The withdrawal has no
    // title number and shows its 80 both as value and as paid. The receipt of 55 is charged to the
    // same account but is not an expense, so it does not appear. Account 00003 is shown as 3,
    // without the leading zeros.
    EXPECT_EQ(linhas(*desp.conjunto(QStringLiteral("frxdbContas_Pagar_Despesa")),
                     {"codigo_plano", "titulo", "tipo_titulo", "data_pagamento", "valor_titulo", "valor_pago", "origem"}),
              (QStringList {QStringLiteral("3|S1|DUPLICATA||100,00|0,00|C. PAGAR"), QStringLiteral("3|S2|DUPLICATA||200,00|0,00|C. PAGAR"),
                            QStringLiteral("3|X1|DUPLICATA||0,00|0,00|C. PAGAR"), QStringLiteral("3|B2|DUPLICATA||100,00|0,00|C. PAGAR"),
                            QStringLiteral("3|M1|DUPLICATA|16/03/2026|300,00|300,00|C. PAGAR"),
                            QStringLiteral("3||RETIRADA|16/03/2026|80,00|80,00|CAIXA"),
                            QStringLiteral("4|S3|DUPLICATA||300,00|0,00|C. PAGAR")}));
    // The chart: paid amount per account.
    ASSERT_EQ(desp.graficos.size(), 1);
    EXPECT_EQ(desp.graficos[0].rotulos, (QStringList {QStringLiteral("ALUGUEL"), QStringLiteral("ENERGIA")}));
    // ALUGUEL is M1's 300 plus the withdrawal's 80; its unpaid titles add nothing. ENERGIA has
    // only the unpaid S3 and still keeps its place with zero, so labels and values stay paired by
    // position.
    EXPECT_EQ(desp.graficos[0].valores, (QList<Decimal> {Decimal(380), Decimal(0)}));
    const QString dt = pdf(desp);
    EXPECT_TRUE(dt.contains(QStringLiteral("Total da Despesa/C.Custo:"))) << dt.toStdString();
    EXPECT_TRUE(dt.contains(QStringLiteral("ALUGUEL")));
    f.origem = QStringLiteral("CAIXA");
    const auto caixa = relatorioPagar(conn(), QStringLiteral("TÍTULOS P/ P. DE CONTAS/DESPESAS"), f);
    EXPECT_EQ(linhas(*caixa.conjunto(QStringLiteral("frxdbContas_Pagar_Despesa")), {"tipo_titulo", "origem"}),
              QStringList {QStringLiteral("RETIRADA|CAIXA")});
    // The issue date filter is still on, but this heading carries no period, unlike that of the
    // payments by bank.
    EXPECT_EQ(caixa.textos.value(QStringLiteral("Memo12")), QStringLiteral("RELAÇÃO DE TÍTULOS POR PLANO DE CONTAS/DESPESAS"));
}

TEST_F(RelatoriosPagar, TodosImprimemComTitulo)
{
    // A100 has a payment, a bank and an account, which lets it appear in the paid list and the
    // list by bank as well as in the general ones.
    titulo(1, 1, "A100", "100", "2026-03-10", "100", "'2026-03-13'", 2, "00003", "1");
    titulo(2, 2, "B50", "50", "2026-03-05");
    FiltroPagar f;
    f.fantasia = QStringLiteral("LOJA KIV");
    // The name that selects a report and the heading it prints are separate texts and differ in
    // more than a prefix, as with the expense accounts. Both hold accented letters as UTF-8 bytes,
    // hence the conversion with fromUtf8 below.
    const struct {
        const char* nome;
        const char* titulo;
    } casos[] = {
        {"TÍTULOS CADASTRADOS", "RELAÇÃO DE TÍTULOS CADASTRADOS"},
        {"TÍTULOS A PAGAR", "RELAÇÃO DE TÍTULOS A PAGAR"},
        {"TÍTULOS POR FORNECEDOR", "RELAÇÃO DE TÍTULOS POR FORNECEDOR"},
        {"TÍTULOS POR LOCALIZAÇÃO", "RELAÇÃO DE TÍTULOS POR LOCALIZAÇÃO"},
        {"TÍTULOS PAGOS", "RELAÇÃO DE TÍTULOS PAGOS"},
        {"TÍTULOS P/ P. DE CONTAS/DESPESAS", "RELAÇÃO DE TÍTULOS POR PLANO DE CONTAS/DESPESAS"},
        {"CURVA ABC P/ FORNECEDOR", "CURVA ABC DE FORNECEDORES"},
        {"RELAÇÃO DE PAGAMENTOS POR FONTE", "RELAÇÃO DE PAGAMENTOS POR FONTE"},
    };
    for (const auto& c : casos) {
        // The expectations do not stop the loop, so the trace tells which report a failure belongs
        // to.
        SCOPED_TRACE(c.nome);
        const QString t = pdf(relatorioPagar(conn(), QString::fromUtf8(c.nome), f));
        EXPECT_TRUE(t.contains(QString::fromUtf8(c.titulo))) << t.toStdString();
        EXPECT_TRUE(t.contains(QStringLiteral("LOJA KIV")));
        // The supplier curve has one line per supplier and no title numbers, so it is exempt.
        // Comparing through string_view compares the characters and not the addresses of the two
        // literals.
        EXPECT_TRUE(t.contains(QStringLiteral("A100")) || c.nome == std::string_view("CURVA ABC P/ FORNECEDOR"));
    }
    // By location: grouped with a subtotal per location and the totals at the end.
    const QString loc = pdf(relatorioPagar(conn(), QStringLiteral("TÍTULOS POR LOCALIZAÇÃO"), f));
    EXPECT_TRUE(loc.contains(QStringLiteral("Subtotal:")));
    // In this report the figure is the sum of both titles' values, 100 + 50, with the paid A100
    // included; the report by supplier counts only the open amount under the same label.
    EXPECT_TRUE(loc.contains(QStringLiteral("Total a Pagar: 150,00"))) << loc.toStdString();
    EXPECT_TRUE(loc.contains(QStringLiteral("Total Pago: 100,00")));
}

} // namespace
} // namespace kiv::finance::relatorios
