/*
 * Checks the printed receipts, settlement summaries, vouchers and voucher reports against rows in
 * a test database. The tests insert or update rows, settle titles through the shared fixture where
 * needed, build a report, and then look for fragments of text in the PDF it exports to. Row counts
 * on the report's data are compared directly, without going through the PDF. Settling must come
 * before building a receipt or summary, and marking as printed comes after, because the receipt
 * tape leaves out titles already marked.
 */
#include "finance/liquidacao/ReciboLiquidacao.h"
#include "finance/liquidacao/ValesFinanceiro.h"
#include "finance/liquidacao/tests/BaseLiquidacao.h"
#include "platform/report/ReportExport.h"

#include <QProcess>
#include <QTemporaryDir>

using namespace kiv::finance::liquidacao;
using namespace kiv::finance::liquidacao::testing;

namespace {

// The variable must hold the source root; when it is unset the result is just "/resources/", at
// the root of the file system.
QString recursos() { return qEnvironmentVariable("KIV_SOURCE_DIR") + QStringLiteral("/resources/"); }

// The text of the report as printed, read back from its PDF by poppler's pdftotext.
QString textoImpresso(kiv::platform::report::Report& r)
{
    // The directory and the PDF in it are deleted when this object goes out of scope, so the text
    // has to be read before the function returns.
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("r.pdf"));
    kiv::platform::report::exportPdf(r, pdf);
    QProcess p;
    // The final "-" sends the text to standard output, and -layout keeps the cells of a row on one
    // line. The program must be on the PATH; if it can't start, the text is empty and the checks
    // for expected fragments fail.
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    p.waitForFinished();
    // Collapsing each run of whitespace to one space lets the tests match a whole row, such as
    // "VALE 30,00", whatever the column widths are.
    return QString::fromUtf8(p.readAllStandardOutput()).simplified();
}

// Fixture for the tests below, adding a settlement that runs without a window and returns the ids
// of the settled titles, ready to hand to the summary.
class Recibos : public BaseLiquidacao {
protected:
    // Settles titles of a customer as the window would, with these payments.
    QList<int> liquida(const QList<int>& titulos, int cliente, const QList<PagamentoLiquidacao>& pagamentos)
    {
        auto l = nova();
        EXPECT_TRUE(l.abre(titulos, cliente).carregado);
        if (titulos.size() > 1)
            l.inverteTodos();
        for (const auto& p : pagamentos)
            l.adiciona(p);
        // The callbacks stand in for the user: alerts are dropped, questions are answered yes, and
        // a due date, if asked for, is 30 days ahead.
        InteracaoLiquidacao ui;
        ui.alerta = [](const QString&) {};
        ui.confirma = [](const QString&) { return true; };
        ui.dataVencimento = [] { return QDate::currentDate().addDays(30); };
        const auto r = l.liquida(campos(l), ui);
        EXPECT_TRUE(r.liquidado) << r.erro.toStdString();
        return r.liquidados;
    }
};

TEST_F(Recibos, FitaListaOsTitulosDoClienteEAsModalidadesEMarcaImpressos)
{
    // A title of another customer, settled below as well, shows that the tape is limited to the
    // customer it is built for.
    banco.sql("insert into contas_receber (id_contas_receber, id_cliente, titulo, data_vencimento, valor, status)"
              " values (20, 6, 'OUTRO', current_date, 80, 'NORMAL')");
    // The two payments, 250 and 30, add up to the 280,00 that titles 10 and 11 total on the tape
    // (70,00 + 210,00).
    auto dinheiro = pagamento(1, "250");
    dinheiro.modalidade = s("DINHEIRO");
    auto vale = pagamento(3, "30", 50, "4455");
    vale.modalidade = s("VALE");
    const auto liquidados = liquida({10, 11}, 5, {vale, dinheiro});
    EXPECT_EQ(liquidados, (QList<int> {10, 11}));
    (void)liquida({20}, 6, {pagamento(1, "80")});

    auto fita = montaReciboFita(conn(), recursos(), 5, {vale, dinheiro});
    const QString texto = textoImpresso(fita.report);
    const QString vencimento10 = QDate::currentDate().addDays(-10).toString(s("dd/MM/yyyy"));
    for (const QString& esperado :
         {s("COMPROVANTE DE PAGAMENTO"), s("LOJA KIV"), s("RUA A 10 SALA 2"), s("CENTRO"), s("PORTO ALEGRE RS"),
          s("11.222.333/0001-81"), s("123456789"), s("MARIA DA SILVA"), QString(s("T10 ") + vencimento10 + s(" 70,00")),
          s("T11 "), s("210,00"), s("Total: 280,00"), s("Modalidade Valor"), s("VALE 30,00"), s("DINHEIRO 250,00")})
        EXPECT_TRUE(texto.contains(esperado)) << esperado.toStdString() << "\n" << texto.toStdString();
    EXPECT_FALSE(texto.contains(s("OUTRO")));

    marcaImpressos(conn());
    // Without coalesce the null of title 12 would make its whole string null, and string_agg would
    // skip it instead of showing "12=-". Title 12 was not settled here, so it stays unmarked,
    // while title 20 is marked although it was not on the tape.
    EXPECT_EQ(valor("select string_agg(id_contas_receber || '=' || coalesce(impresso, '-'), ',' order by id_contas_receber)"
                    " from contas_receber where id_contas_receber in (10, 11, 12, 20)"),
              s("10=SIM,11=SIM,12=-,20=SIM"));
    // Printed once, the tape has no title left to list.
    auto depois = montaReciboFita(conn(), recursos(), 5, {dinheiro});
    EXPECT_EQ(depois.dados->rowCount(), 0);
}

TEST_F(Recibos, ResumoA4ComCreditoDebitoESaldo)
{
    banco.sql("insert into contas_receber (id_contas_receber, id_cliente, titulo, data_vencimento, valor, status)"
              " values (20, 6, 'OUTRO', current_date, 100, 'NORMAL'), (21, 6, 'MAIS', current_date, 100, 'NORMAL')");
    auto dinheiro = pagamento(1, "110");
    dinheiro.modalidade = s("DINHEIRO");
    const auto a = liquida({20}, 6, {dinheiro});
    // Paid 110 on 100: the surplus became credit and the title shows its full due; a title settled
    // for less shows "Deb".
    banco.sql("update contas_receber set valor_pago = 110 where id_contas_receber = 20");
    // Paying 90 on a title of 100 leaves the difference of -10,00 that the summary marks "Deb".
    const auto b = liquida({21}, 6, {pagamento(1, "90")});
    const auto c = liquida({10}, 5, {pagamento(1, "100")});

    // The summary covers the ids passed in, so title 10 of customer 5, settled as c, must not
    // appear. The modalities come from the payment list given here: it holds just the 110 in cash,
    // while the titles total 110 + 90 = 200,00.
    auto resumo = montaResumoLiquidacoes(conn(), recursos(), a + b, {dinheiro});
    EXPECT_EQ(resumo.dados->rowCount(), 2);
    const QString texto = textoImpresso(resumo.report);
    const QString hoje = QDate::currentDate().toString(s("dd/MM/yyyy"));
    for (const QString& esperado :
         {QString(s("RELAÇÃO DE LIQUIDAÇÕES - DATA:") + hoje), s("Empresa: LOJA KIV"), s("JOSE SOUZA OUTRO"), s("110,00 10,00 Cre"),
          s("JOSE SOUZA MAIS"), s("90,00 -10,00 Deb"), s("Total: 200,00"), s("Débito Gerado: 0,00"), s("DINHEIRO 110,00"),
          s("Página: 1 de 1")})
        EXPECT_TRUE(texto.contains(esperado)) << esperado.toStdString() << "\n" << texto.toStdString();
    EXPECT_FALSE(texto.contains(s("MARIA")));

    // No title in the list: no lines, the modalities still printed.
    auto vazio = montaResumoLiquidacoes(conn(), recursos(), {}, {dinheiro});
    EXPECT_EQ(vazio.dados->rowCount(), 0);
    EXPECT_TRUE(textoImpresso(vazio.report).contains(s("DINHEIRO 110,00")));

    // The mark after an A4 print reaches other customers' settled titles too.
    marcaImpressos(conn());
    EXPECT_EQ(valor(QStringLiteral("select impresso from contas_receber where id_contas_receber = %1").arg(c.first()).toUtf8()),
              s("SIM"));
}

TEST_F(Recibos, ImpressaoDoVale)
{
    // Voucher 50 is linked to order 700 through num_pedido_devolucao, and that link leads to the
    // customer, the seller, the returned item and the reason. Voucher 60 shares the link but has
    // another type, and 61 has neither type nor link.
    banco.sql("insert into unidadeprod (codigo, descricao, abreviatura) values (1, 'UNIDADE', 'UN');"
              "insert into produtos (id_produto, codigo_produto, descricao, unidade_saida) values (10, 'P10', 'PARAFUSO', 1);"
              "insert into motivodevolucao (codigo, descricao) values (1, 'DEFEITO');"
              "insert into vendedores (codigo, nome) values (3, 'JOAO');"
              "insert into pedidos (num_pedido, data_pedido, codigo_cliente, codigo_vendedor) values (700, current_date, 5, 3);"
              "insert into pedido_devolucao (num_pedido, sequencia, total, data, usuario) values (700, 1, 30, current_date, 1);"
              "insert into itens_pedido_devolucao (num_pedido, sequencia, id_produto, qtd_devolvida, motivo_devolucao)"
              " values (700, 1, 10, 2, 1);"
              "update vale set num_pedido_devolucao = 700, valor = 1345.67 where num_vale = 50;"
              "insert into vale (num_vale, codigo_seguranca, valor, data, sequencia, tipo, num_pedido_devolucao)"
              " values (60, '1', 12.5, current_date, 1, 'CONTRA VALE', 700),"
              " (61, '2', 8, current_date, 1, null, null)");
    // A fixed moment, passed in as the time of printing, keeps the expected date and time
    // independent of the clock.
    const QDateTime agora(QDate(2026, 12, 27), QTime(9, 41));
    auto v = montaVale(conn(), recursos(), 50, 1, agora);
    QString texto = textoImpresso(v.report);
    // The amount 1345.67 is expected twice, in figures with Brazilian separators and spelled out
    // in words.
    for (const QString& esperado :
         {s("VALE N°: 50"), s("R$ 1.345,67"), s("(Um Mil, Trezentos e Quarenta e Cinco Reais e Sessenta e Sete Centavos)"),
          s("4455"), s("MARIA DA SILVA"), s("JOAO"), s("DEFEITO"), s("ANA"), s("P10 PARAFUSO UN 2"), s("27/12/2026"), s("09:41")})
        EXPECT_TRUE(texto.contains(esperado)) << esperado.toStdString() << "\n" << texto.toStdString();

    // The type stored in the row changes the heading from "VALE" to "CONTRA VALE".
    auto contra = montaVale(conn(), recursos(), 60, 1, agora);
    EXPECT_TRUE(textoImpresso(contra.report).contains(s("CONTRA VALE N°: 60")));

    // A point-of-sale voucher: no return, so no lines and no customer.
    auto pdv = montaVale(conn(), recursos(), 61, 1, agora);
    EXPECT_EQ(pdv.itens->rowCount(), 0);
    texto = textoImpresso(pdv.report);
    EXPECT_TRUE(texto.contains(s("VALE N°: 61"))) << texto.toStdString();
    EXPECT_FALSE(texto.contains(s("MARIA")));
    // With no items, the column heading of the item table must be left out too.
    EXPECT_FALSE(texto.contains(s("Descrição")));
}

TEST_F(Recibos, RelatorioDeVales)
{
    // Vouchers 50 and 51 go to customer 5 and seller 3 through order 700, and 52 goes to customer
    // 6 and seller 4 through order 701. Voucher 53 is moved 40 days back so that the issue date
    // filter can single it out.
    banco.sql("insert into vendedores (codigo, nome) values (3, 'JOAO'), (4, 'PEDRO');"
              "insert into modalidade_reembolco (codigo, descricao) values (1, 'VALE TROCA');"
              "insert into pedidos (num_pedido, data_pedido, codigo_cliente, codigo_vendedor) values"
              " (700, current_date, 5, 3), (701, current_date, 6, 4);"
              "insert into pedido_devolucao (num_pedido, sequencia, total, modalidade_reembolso) values (700, 1, 30, 1);"
              "update vale set num_pedido_devolucao = 700 where num_vale in (50, 51);"
              "update vale set num_pedido_devolucao = 701 where num_vale = 52;"
              "update vale set data = current_date - 40 where num_vale = 53");
    // Builds the report for a filter and joins the voucher numbers in row order, so the
    // expectations also fix the sorting. Looking the column up by name keeps this independent of
    // the column order.
    const auto numeros = [this](const FiltroVales& f) {
        auto m = montaRelatorioVales(conn(), recursos(), f);
        QStringList n;
        for (int i = 0; i < m.dados->rowCount(); ++i)
            n << m.dados->value(i, m.dados->fieldNames().indexOf(QStringLiteral("num_vale"))).toString();
        return n.join(QLatin1Char(','));
    };
    FiltroVales todos;
    EXPECT_EQ(numeros(todos), s("50,52,53,54"));   // 51 withdrawn: never listed
    FiltroVales usados;
    // Used and unused vouchers split the unfiltered list: 52 and 54 here, 50 and 53 below.
    usados.situacao = SituacaoVale::Utilizados;
    EXPECT_EQ(numeros(usados), s("52,54"));
    FiltroVales abertos;
    abertos.situacao = SituacaoVale::NaoUtilizados;
    EXPECT_EQ(numeros(abertos), s("50,53"));
    FiltroVales cliente;
    cliente.idCliente = 5;   // vouchers without an order (point of sale) have no customer
    EXPECT_EQ(numeros(cliente), s("50"));
    FiltroVales vendedor;
    vendedor.idVendedor = 4;
    EXPECT_EQ(numeros(vendedor), s("52"));
    FiltroVales emissao;
    emissao.porEmissao = true;
    // The range runs from 45 to 30 days ago, so the voucher issued 40 days ago falls inside it and
    // those issued later do not.
    emissao.emissaoDe = QDate::currentDate().addDays(-45);
    emissao.emissaoAte = QDate::currentDate().addDays(-30);
    EXPECT_EQ(numeros(emissao), s("53"));
    FiltroVales uso;
    uso.porUtilizacao = true;
    // Both ends are today and vouchers 52 and 54 are still found, so the range includes its
    // limits.
    uso.utilizacaoDe = uso.utilizacaoAte = QDate::currentDate();
    EXPECT_EQ(numeros(uso), s("52,54"));
    FiltroVales numero;
    numero.numVale = 53;
    EXPECT_EQ(numeros(numero), s("53"));
    numero.numVale = 51;   // withdrawn, even asked for by its number
    // No rows join to an empty string.
    EXPECT_EQ(numeros(numero), QString());

    // Customer 5 leaves voucher 50 alone in the report, so the grand total equals its value,
    // 30,00. The text "VALE TROCA" is reached through the refund modality of the return on order
    // 700.
    auto m = montaRelatorioVales(conn(), recursos(), cliente);
    const QString texto = textoImpresso(m.report);
    for (const QString& esperado : {s("RELAÇÃO DE VALES"), s("LOJA KIV"), s("MARIA DA SILVA"), s("JOAO"), s("VALE TROCA"),
                                    s("Total Geral: 30,00"), s("Reembolço")})
        EXPECT_TRUE(texto.contains(esperado)) << esperado.toStdString() << "\n" << texto.toStdString();
}

} // namespace
