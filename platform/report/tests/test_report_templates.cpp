// The delivered templates: every table report and the delivery receipt render from fixture rows.
#include "platform/report/Barcode.h"
#include "platform/report/Report.h"
#include "platform/report/ReportError.h"
#include "platform/report/ReportExport.h"
#include "platform/report/TemplateLocator.h"
#include "ReportTestSupport.h"

#include <QDate>
#include <QFile>
#include <gtest/gtest.h>

using namespace kiv::platform::report;
using namespace kiv::platform::report::testing;

namespace {

// KIV_SOURCE_DIR must point to the source tree when the tests run. If it is unset, the path
// becomes "/resources" and the templates are not found there.
QString resources()
{
    return QString::fromLocal8Bit(qgetenv("KIV_SOURCE_DIR")) + QStringLiteral("/resources");
}

// "a|b|c" fields; values "#1.5" are numbers, "@2024-01-31" dates, the rest text.
MemoryDataSource table(const char* fields, std::initializer_list<const char*> rows)
{
    // Empty parts are kept by the split, so "a||c" still gives three values and each value lines
    // up with its field by position.
    MemoryDataSource d(QString::fromUtf8(fields).split(u'|'));
    for (const char* row : rows) {
        QVariantList values;
        for (const QString& v : QString::fromUtf8(row).split(u'|')) {
            // The marker is cut off before parsing, so "#1.5" becomes the decimal 1.5. Numbers
            // here use a point, while the pages print a comma. A text value cannot itself begin
            // with # or @.
            if (v.startsWith(u'#'))
                values.append(QVariant::fromValue(kiv::platform::Decimal::parse(v.mid(1))));
            else if (v.startsWith(u'@'))
                values.append(QDate::fromString(v.mid(1), Qt::ISODate));
            else
                values.append(v);
        }
        d.addRow(values);
    }
    // The table is returned by value. The caller must keep it in a variable, since a report is
    // given its address.
    return d;
}

// One case of the table reports. The values of row follow the order of fields and use the markers
// of table(). The expected texts are the printed form, which may differ from the input: in R0700
// the number 5 prints as "05", in R0900 0.033 prints as "0,03", and in R1000 the text "01001"
// prints as "01.001".
struct TableReport {
    const char* code;
    // Empty for reports without a customised template, such as R0300; choose() then receives an
    // empty first path.
    const char* customised;
    const char* standard;
    const char* title;
    const char* fields;
    const char* row;
    const char* expected; // "|"-separated texts the page must show
};

// Templates, titles and columns as the menu's table reports use them.
const TableReport kReports[] = {
    {"R0100", "relatorios\\personalizados\\movimento_estoque.fr3", "relatorios\\TABELAS\\movimento_estoque.fr3",
     "RELAÇÃO DE CÓDIGOS DE MOVIMENTO DE ESTOQUE", "codigo|descricao|tipodoc|tributaicm|tributaipi|estoque|informaqtd",
     "5102|VENDA DE MERCADORIA|NF|SIM|NAO|SIM|SIM", "5102|VENDA DE MERCADORIA"},
    {"R0200", "relatorios\\personalizados\\motivo_devolucao.fr3", "relatorios\\tabelas\\motivo_devolucao.fr3",
     "RELAÇÃO DE MOTIVO DE DEVOLUÇÃO", "codigo|descricao|retorna", "#3|PRODUTO COM DEFEITO|NAO", "PRODUTO COM DEFEITO"},
    {"R0300", "", "relatorios\\modalidade_reembolco.fr3", "RELAÇÃO DE MODALIDADES DE REEMBOLÇO",
     "codigo|descricao|lanca_credito|modelo_impressao|libera_master", "#1|VALE TROCA|SIM|VALE|NAO", "VALE TROCA"},
    {"R0400", "", "relatorios\\unidade_produtos.fr3", "RELAÇÃO DE UNIDADES DE PRODUTOS", "codigo|descricao|abreviatura",
     "#1|UNIDADE|UN", "UNIDADE"},
    {"R0500", "", "relatorios\\MARCAS.fr3", "RELAÇÃO DE MARCAS", "codigo|marca|ativo", "#7|FERRAMENTAS SUL|SIM", "FERRAMENTAS SUL"},
    {"R0600", "relatorios\\personalizados\\tipos_titulo.fr3", "relatorios\\tabelas\\tipos_titulo.fr3",
     "RELAÇÃO DE TIPOS DE TÍTULOS", "codigo|descricao|soma_credito|gera_boleto|ativo", "#2|DUPLICATA|SIM|SIM|SIM",
     "DUPLICATA"},
    {"R0700", "relatorios\\personalizados\\localiza_titulo.fr3", "relatorios\\tabelas\\localiza_titulo.fr3",
     "RELAÇÃO DE LOCALIZAÇÃO DE TÍITULOS", "codigo|descricao|dias|ativo", "#1|CARTEIRA|#5|SIM", "CARTEIRA|05"},
    {"R0800", "relatorios\\personalizados\\operacao_cobranca.fr3", "relatorios\\tabelas\\operacao_cobranca.fr3",
     "RELAÇÃO DE OPERAÇÕES DE COBRANÇA", "codigo|descricao|ativo", "#1|SIMPLES|SIM", "SIMPLES"},
    {"R0900", "relatorios\\personalizados\\despesa_financeira.fr3", "relatorios\\tabelas\\despesa_financeira.fr3",
     "RELAÇÃO DE DESPESAS FINANCEIRAS", "multa|juros", "#2|#0.033", "2,00|0,03"},
    {"R1000", "relatorios\\personalizados\\plano_conta_despesa.fr3", "relatorios\\tabelas\\plano_conta_despesa.fr3",
     "RELAÇÃO DE PLANOS DE CONTAS DE DESPESAS",
     "codigo|descricao|desp_proc_mov_caixa|desp_proc_extra_caixa|desp_proc_contas_pagar|tipo_despesa",
     "01001|ALUGUEL|SIM|NAO|SIM|FIXA", "01.001|ALUGUEL"},
    {"R1500", "relatorios\\personalizados\\icms_interestadual.fr3", "relatorios\\tabelas\\icms_interestadual.fr3",
     "RELAÇÃO DE ICMS INTERESTADUAL", "uforigem|ufdestino|substtributario|incentivo|aliquota_interna",
     "RS|SC|SIM|NAO|#17", "SC|17,00 %"},
    {"R1600", "relatorios\\personalizados\\classificacao_fiscal.fr3", "relatorios\\tabelas\\classificacao_fiscal.fr3",
     "RELAÇÃO DE ALIQUOTAS DE IPI", "codigo|classificacao|descricao|cest|saida_cst_ipi|saida_aliq_ipi",
     "#1|73181500|PARAFUSOS|1000100|50|#6.5", "73181500|6,50"},
    {"1700", "relatorios\\personalizados\\icms_interna.fr3", "relatorios\\tabelas\\icms_interna.fr3",
     "RELAÇÃO DE ALIQUOTAS DE ICMS INTERNA", "codigo|descricao|aliquota|p_red_base|p_diferido|aplica_sn",
     "#1|ICMS 17|#17|#0|#0|NAO", "ICMS 17|17,00"},
    {"R1800", "relatorios\\personalizados\\codigo_situacao_tributaria.fr3",
     "relatorios\\tabelas\\codigo_situacao_tributaria.fr3", "RELAÇÃO DOS CÓDIGOS DE SITUAÇÃO TRIBUTÁRIA",
     "codigo|descricao|simples|icms|st", "0102|TRIBUTADA SEM PERMISSAO DE CREDITO|SIM|SIM|NAO", "0102"},
    {"R1900", "relatorios\\personalizados\\reducao_base_calculo.fr3", "relatorios\\reducao_base_calculo.fr3",
     "RELAÇÃO DA REDUÇÃO DA BASE DE CÁLCULO",
     "codigo|descricao|rd_ent_no_estado|rd_ent_fr_estado|rd_sai_no_estado|rd_sai_fr_estado|mensagem",
     "#1|MAQUINAS|#41.67|#0|#41.67|#0|BASE REDUZIDA CONFORME CONVENIO", "41,67|BASE REDUZIDA CONFORME CONVENIO"},
    {"R1100", "relatorios\\personalizados\\condicao_pagamento.fr3", "relatorios\\condicao_pagamento.fr3",
     "RELAÇÃO DE CONDIÇÕES DE PAGAMENTO",
     "codigo|descricao|parcelas|percprimparc|diasprimparc|percdemaisparc|diasdemaisparc|desconto|acrescimo|cobranca|"
     "perm_desconto|ativo",
     "#4|30/60/90|#3|#33.34|#30|#33.33|#30|#0|#0|BOLETO|SIM|SIM", "30/60/90|33,34"},
    {"R1200", "relatorios\\personalizados\\modalidade_pagamento.fr3", "relatorios\\tabelas\\modalidade_pagamento.fr3",
     "RELAÇÃO DE MODALIDADES DE PAGAMENTO",
     "codigo|descricao|operacao|caixa|cheque|estoque|titulos|pagacomissao|permite_desc|desc_normal|desc_especial|"
     "tipo_modalidade|ativo",
     "#1|DINHEIRO|+|SIM|NAO|SIM|NAO|SIM|SIM|#5|#10|NORMAL|SIM", "DINHEIRO|10,00"},
    {"R1300", "relatorios\\personalizados\\frete.fr3", "relatorios\\frete.fr3", "RELAÇÃO DE FRETES",
     "codigo|descricao|valor", "#1|CENTRO|#1234.5", "CENTRO|1.234,50"},
    {"R1400", "relatorios\\personalizados\\cartao_credito.fr3", "relatorios\\tabelas\\cartao_credito.fr3",
     "RELAÇÃO DOS CARTÕES DE CRÉDITO",
     "id_cartao_credito|cartao|id_cliente|taxa1|taxa2|taxa3|taxa4|taxa5|taxa6|taxa7|taxa8|taxa9|taxa10|taxa11|taxa12|"
     "parcela_minima",
     "#1|VISA|#120|#2.5|#3|#3|#3|#3|#3|#3|#3|#3|#3|#3|#4.99|#50", "VISA|2,50|4,99"},
    {"R2000", "relatorios\\personalizados\\mensagem_fecha_venda.fr3", "relatorios\\tabelas\\mensagem_fecha_venda.fr3",
     "RELAÇÃO DE MENSAGENS DE FECHAMENTO DE VENDA", "codigo|descricao1|descricao2|descricao3",
     "#1|OBRIGADO PELA PREFERENCIA|VOLTE SEMPRE|TROCAS EM 7 DIAS", "VOLTE SEMPRE|TROCAS EM 7 DIAS"},
    {"R2100", "relatorios\\personalizados\\mensagem_garantia_servico.fr3",
     "relatorios\\tabelas\\mensagem_garantia_servico.fr3", "RELAÇÃO DE MENSAGENS DE GARANTIA DE SERVIÇO",
     "id_msggarantiaos|nome|mensagem|ativo", "#1|PADRAO|GARANTIA DE 90 DIAS PARA OS SERVICOS EXECUTADOS|SIM",
     "PADRAO|GARANTIA DE 90 DIAS"},
    {"R2400", "relatorios\\personalizados\\comissao_produto.fr3", "relatorios\\tabelas\\comissao_produto.fr3",
     "RELAÇÃO DE COMISSÕES DE PRODUTOS",
     "desconto1|desconto2|desconto3|comissao1|comissao2|comissao3|id_comissao_prod|descricao|valor1|valor2|data_cadastro",
     "#0|#5|#10|#3|#2|#1|#1|TABELA PADRAO|#0|#1000|@2024-03-15", "TABELA PADRAO|15/03/2024|1000,00"},
    {"R2200", "relatorios\\personalizados\\status_cliente.fr3", "relatorios\\tabelas\\status_cliente.fr3",
     "RELAÇÃO DE STATUS DE CLIENTE", "codigo|descricao|venda|cor", "#1|NORMAL|SIM|clWhite", "NORMAL"},
    {"R2300", "relatorios\\personalizados\\segmento_mercado.fr3", "relatorios\\tabelas\\segmento_mercado.fr3",
     "RELAÇÃO DE SEGMENTOS DE MERCADO", "codigo|descricao|permite_desc", "#1|CONSTRUTORAS|NAO", "CONSTRUTORAS"},
    {"R2500", "relatorios\\personalizados\\comissao_servico.fr3", "relatorios\\tabelas\\comissao_servico.fr3",
     "RELAÇÃO DE COMISSÕES DE SERVIÇOS",
     "desconto1|desconto2|desconto3|comissao1|comissao2|comissao3|id_comissao_serv|descricao|valor1|valor2|data_cadastro",
     "#0|#5|#10|#8|#6|#4|#2|MECANICA|#0|#500|@2024-05-02", "MECANICA|8,00 %"},
    {"R2600", "relatorios\\personalizados\\grupos.fr3", "relatorios\\tabelas\\grupos.fr3",
     "RELAÇÃO DE GRUPOS DE PRODUTOS", "codigo_grupo1|grupo1", "#1|FERRAGENS", "FERRAGENS|PARAFUSOS|SEXTAVADOS"},
};

// Holds no set-up of its own; it only ties the cases in kReports to the test body below.
class TableReports : public ::testing::TestWithParam<TableReport> {};

} // namespace

TEST_P(TableReports, RenderToPdfWithCompanyAndTitle)
{
    const TableReport& t = GetParam();
    const TemplateLocator locator(resources());
    // The paths in kReports use backslashes and mixed letter case, such as "TABELAS" beside
    // "tabelas", so the locator has to turn them into a real file name before fromFile opens it.
    const QString file = locator.choose(QString::fromUtf8(t.customised), QString::fromUtf8(t.standard));
    Report report = Report::fromFile(file);
    // The same row is given twice, so the table has more than one line but still fits on the
    // single page expected below. The text checks do not tell the two lines apart.
    MemoryDataSource data = table(t.fields, {t.row, t.row});
    // These two tables continue the group in R2600: codigo_grupo1 1 is FERRAGENS, which owns group
    // 10 PARAFUSOS, which owns group 100 SEXTAVADOS. They are registered for the other reports
    // too, but only R2600 expects their texts.
    MemoryDataSource g2 = table("codigo_grupo2|grupo2|codigo_grupo1", {"#10|PARAFUSOS|#1"});
    MemoryDataSource g3 = table("codigo_grupo3|grupo3|codigo_grupo2", {"#100|SEXTAVADOS|#10"});
    // Reports find their tables by these names. The report receives addresses, so the three tables
    // must stay alive until exportPdf has run.
    report.setDataSource(QStringLiteral("frxDBRel_Tabelas"), &data);
    report.setDataSource(QStringLiteral("frxDBRel_Tabelas2"), &g2);
    report.setDataSource(QStringLiteral("frxDBRel_Tabelas3"), &g3);
    // The company name and the title are written into named text objects from code. The checks
    // below find them only if the template prints memo5 and memo12.
    report.setText(QStringLiteral("memo5"), QStringLiteral("LOJA DE FERRAGENS CENTRAL"));
    report.setText(QStringLiteral("memo12"), QString::fromUtf8(t.title));
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("r.pdf"));
    exportPdf(report, pdf);
    EXPECT_EQ(pdfPages(pdf), 1);
    const QString text = pdfText(pdf);
    EXPECT_TRUE(text.contains(QString::fromUtf8(t.title))) << text.toStdString();
    EXPECT_TRUE(text.contains(u"LOJA DE FERRAGENS CENTRAL"));
    EXPECT_TRUE(text.contains(u"Página: 1 de 1"));
    // Each part is looked for on its own, in any position, so "2,00|0,03" means two separate
    // searches.
    for (const QString& e : QString::fromUtf8(t.expected).split(u'|'))
        EXPECT_TRUE(text.contains(e)) << e.toStdString() << "\n" << text.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Menu, TableReports, ::testing::ValuesIn(kReports),
                         [](const ::testing::TestParamInfo<TableReport>& p) {
                             // The code becomes part of the test name, as in "code_R0100". It must
                             // be unique and contain only letters, digits or underscores, as
                             // GoogleTest requires of such names.
                             return std::string("code_") + p.param.code;
                         });

namespace {

// One receipt with its order and items. A test changes the members first and then calls lines(),
// which builds a fresh report on each call and so picks up the changes.
struct Receipt {
    QString razaosocial;
    // The blank at the start of " AP 3" matters: the form prints street, number and complement
    // with nothing between them, so the line reads "RUA DAS FLORES120 AP 3".
    MemoryDataSource pedido = table("num_pedido|data_pedido|vendedor|cliente_codigo|cliente_razao|cliente_fone|"
                                    "cliente_endereco|cliente_numero|cliente_complemento|cliente_bairro|cliente_cidade",
                                    {"#1234|@2024-06-10|MARIA|#77|JOSE DA SILVA|5133334444|RUA DAS FLORES|120| AP 3|"
                                     "CENTRO|PORTO ALEGRE"});
    // The four quantities cover the column of four characters: "1,5" and "10" and "2" are padded
    // on the left, and "12345" is wider than the column. The last description is too long for the
    // line.
    MemoryDataSource itens = table("quantidade|abreviatura|descricao",
                                   {"#1.5|KG|PREGO 18X27", "#10|UN|TELHA", "#12345|UN|AREIA",
                                    "#2|PC|CHAPA DE ACO GALVANIZADO 0,50MM 1,00X2,00M LISA X"});

    QStringList lines()
    {
        // The template is found and loaded on every call, so nothing set on one report carries
        // over to the next.
        const TemplateLocator locator(resources());
        Report report = Report::fromFile(locator.find(QStringLiteral("relatorios/comprovante_entrega.fr3")));
        // The company name is a variable and not a field of Pedido, so it still prints when the
        // order is missing.
        report.setVariable(QStringLiteral("razaosocial"), razaosocial);
        report.setDataSource(QStringLiteral("Pedido"), &pedido);
        report.setDataSource(QStringLiteral("Itens"), &itens);
        return renderTextLines(report, 0);
    }
};

} // namespace

TEST(DeliveryReceipt, LinesAreThoseOfTheFortyEightColumnForm)
{
    Receipt r;
    r.razaosocial = QStringLiteral("FERRAGENS");
    r.razaosocial = QStringLiteral("CASA SILVA"); // 10 characters: 25 - 5 = 20 blanks
    const QStringList l = r.lines();
    // The highest index read below is 40. Stopping here on a short result avoids reading past the
    // end of the list.
    ASSERT_GT(l.size(), 40);
    EXPECT_EQ(l.at(0), QString(20, u' ') + QStringLiteral("CASA SILVA"));
    EXPECT_EQ(l.at(1), QStringLiteral("------------ COMPROVANTE DE ENTREGA ------------"));
    // The order number is a decimal but prints without a thousands separator: 1234, not 1.234.
    EXPECT_EQ(l.at(2), QStringLiteral("NUMERO DO PEDIDO: 1234"));
    EXPECT_EQ(l.at(3), QStringLiteral("NOME DO VENDEDOR: MARIA"));
    // Two blanks before the label bring its colon under that of "NUMERO DO PEDIDO:", at 17
    // characters. The date 2024-06-10 prints with the day first.
    EXPECT_EQ(l.at(4), QStringLiteral("  DATA DO PEDIDO: 10/06/2024"));
    EXPECT_EQ(l.at(5), QString(48, u'-'));
    // Indexes that are skipped, such as 6, 8 and 10, are covered only by the width check at the
    // end.
    EXPECT_EQ(l.at(7), QStringLiteral("  NOME MOTORISTA:__________________"));
    EXPECT_EQ(l.at(9), QStringLiteral("  CAMINHAO PLACAS:__________________"));
    EXPECT_EQ(l.at(11), QStringLiteral("------------ RELACAO DE MERCADORIAS ------------"));
    EXPECT_EQ(l.at(13), QStringLiteral("QTDE  UN  DESCRICAO"));
    EXPECT_EQ(l.at(14), QString(48, u'-'));
    EXPECT_EQ(l.at(15), QStringLiteral(" 1,5  KG  PREGO 18X27"));  // one leading blank
    EXPECT_EQ(l.at(16), QStringLiteral("  10  UN  TELHA"));
    // A quantity wider than four characters is printed whole and pushes the rest of its line to
    // the right.
    EXPECT_EQ(l.at(17), QStringLiteral("12345  UN  AREIA"));       // five characters: none
    // Quantity, unit and the blanks around them take 4 + 2 + 2 + 2 = 10 columns, which leaves 38
    // of the 48 for the description.
    EXPECT_EQ(l.at(18), QStringLiteral("   2  PC  CHAPA DE ACO GALVANIZADO 0,50MM 1,00X2")); // cut to 38
    // The client block follows the items directly: they start at index 15 and there are four, so
    // it begins at 19. Adding an item to the fixture moves this index and all the later ones.
    EXPECT_EQ(l.at(19), QStringLiteral("------------- INFORMACOES DO CLIENTE -----------"));
    EXPECT_EQ(l.at(21), QStringLiteral("CLIENTE: JOSE DA SILVA"));
    EXPECT_EQ(l.at(22), QStringLiteral("ENDEREC: RUA DAS FLORES120 AP 3"));
    EXPECT_EQ(l.at(23), QStringLiteral("         CENTRO - PORTO ALEGRE"));
    EXPECT_EQ(l.at(24), QStringLiteral("   FONE: 5133334444 COD CLI: 77"));
    // This rule and the one at index 40 have 47 dashes, while those at 5 and 14 have 48. The
    // difference belongs to the expected form.
    EXPECT_EQ(l.at(25), QString(47, u'-'));
    EXPECT_EQ(l.at(27), QStringLiteral("   AS MERCADORIAS SERAO DESCARREGADAS AO LADO"));
    EXPECT_EQ(l.at(31), QStringLiteral("   POSTERIORES."));
    EXPECT_EQ(l.at(36), QStringLiteral("ASSINATURA_________________"));
    EXPECT_EQ(l.at(38), QStringLiteral("DATA DA ENTREGA_____________"));
    EXPECT_EQ(l.at(40), QString(47, u'-'));
    // Checks the lines not named above as well, so no text may run over the 48 columns.
    for (const QString& line : l)
        EXPECT_LE(line.size(), 48) << line.toStdString();
}

TEST(DeliveryReceipt, EdgeCasesOfNameAndMissingOrder)
{
    Receipt r;
    r.razaosocial = QString(60, u'X'); // 25 - 30 is not positive: no blanks, and the name is not lost
    QStringList l = r.lines();
    // The 60 characters wrap into 48 and 12. The extra line moves the heading from index 1 to
    // index 2.
    EXPECT_EQ(l.at(0), QString(48, u'X'));
    EXPECT_EQ(l.at(1), QString(12, u'X'));
    EXPECT_EQ(l.at(2), QStringLiteral("------------ COMPROVANTE DE ENTREGA ------------"));

    // an order that does not exist: empty fields, no items
    Receipt none;
    none.razaosocial = QStringLiteral("CASA SILVA");
    // Clearing the tables leaves both sources registered but without rows, so the fixed labels
    // must print with nothing after them.
    none.pedido.clear();
    none.itens.clear();
    l = none.lines();
    // The line ends at the colon: the blank that stands before 1234 in the full receipt is not
    // there.
    EXPECT_EQ(l.at(2), QStringLiteral("NUMERO DO PEDIDO:"));
    EXPECT_EQ(l.at(14), QString(48, u'-'));
    // Without items the client block moves up from index 19 to 15, and the client line from 21 to
    // 17.
    EXPECT_EQ(l.at(15), QStringLiteral("------------- INFORMACOES DO CLIENTE -----------"));
    EXPECT_EQ(l.at(17), QStringLiteral("CLIENTE:"));
}

TEST(DeliveryReceipt, RendersToPdfOnARoll)
{
    Receipt r;
    r.razaosocial = QStringLiteral("CASA SILVA");
    const TemplateLocator locator(resources());
    // The report is built here and not through lines(), because the test needs the object itself
    // to export it and to ask for its page size.
    Report report = Report::fromFile(locator.find(QStringLiteral("relatorios/comprovante_entrega.fr3")));
    report.setVariable(QStringLiteral("razaosocial"), r.razaosocial);
    report.setDataSource(QStringLiteral("Pedido"), &r.pedido);
    report.setDataSource(QStringLiteral("Itens"), &r.itens);
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("c.pdf"));
    exportPdf(report, pdf);
    EXPECT_EQ(pdfPages(pdf), 1);
    const QString text = pdfText(pdf);
    EXPECT_TRUE(text.contains(u"------------ COMPROVANTE DE ENTREGA ------------")) << text.toStdString();
    EXPECT_TRUE(text.simplified().contains(u"12345 UN AREIA")) << text.toStdString(); // the reader squeezes blanks
    EXPECT_TRUE(text.contains(u"ASSINATURA_________________"));
    // Read after the export, so it describes a page that has been laid out.
    const QSizeF size = report.pageSize(0);
    EXPECT_DOUBLE_EQ(size.width(), 80);
    // 41 * 3.6 is 147.6, so the page must be longer than that. The text form of the same receipt
    // has at least 41 lines.
    EXPECT_GT(size.height(), 41 * 3.6);
}

TEST(DocumentedExample, RendersAsDescribed)
{
    // The template comes from the documentation itself, so an edit to the example in reports.md
    // can make this test fail.
    QFile doc(QString::fromLocal8Bit(qgetenv("KIV_SOURCE_DIR")) + QStringLiteral("/docs/reports.md"));
    ASSERT_TRUE(doc.open(QIODevice::ReadOnly));
    const QString md = QString::fromUtf8(doc.readAll());
    // Takes the first XML block of the document. Another example placed before it would be tested
    // in its place.
    const qsizetype start = md.indexOf(u"<?xml");
    const qsizetype end = md.indexOf(u"</report>", start);
    // indexOf gives -1 when a marker is missing. The two checks stop the test before a wrong slice
    // is parsed.
    ASSERT_GT(start, 0);
    ASSERT_GT(end, start);
    // The 9 is the length of "</report>", so the closing tag stays in the slice and the XML is
    // complete.
    Report report(ReportTemplate::parse(md.mid(start, end - start + 9), QStringLiteral("reports.md")));
    // The two ACME rows stand together and give the group line its figures: 2 items, 10.5 + 20 =
    // 30,50. ZETA brings the total to 3. Only P2 has a note, which is the one the "Obs.:" check
    // looks for.
    MemoryDataSource rows = table("codigo_produto|descricao|marca|preco|obs",
                                  {"P1|MARTELO|ACME|#10.5|", "P2|SERROTE|ACME|#20|CABO DE MADEIRA", "P3|TRENA|ZETA|#7.25|"});
    report.setDataSource(QStringLiteral("frxDBRel_Tabelas"), &rows);
    report.setText(QStringLiteral("memo5"), QStringLiteral("LOJA CENTRAL"));
    QTemporaryDir dir;
    exportPdf(report, dir.filePath(QStringLiteral("e.pdf")));
    const QString text = pdfText(dir.filePath(QStringLiteral("e.pdf")));
    EXPECT_TRUE(text.contains(u"LOJA CENTRAL"));
    EXPECT_TRUE(text.contains(u"LISTA DE PREÇOS - VAREJO"));
    EXPECT_TRUE(text.contains(u"2 itens de ACME, soma R$ 30,50")) << text.toStdString();
    EXPECT_TRUE(text.contains(u"Obs.: CABO DE MADEIRA"));
    EXPECT_TRUE(text.contains(u"Total: 3 itens"));
}

TEST(Danfce, RollAndSheetWithQrCodeAndNamedParts)
{
    // One name is written with a backslash and the other with a slash, so the locator is tried
    // with both separators. Both layouts must show the same texts.
    for (const QString& name : {QStringLiteral("dfe\\DANFeNFCe.fr3"), QStringLiteral("dfe/DANFeNFCeA4.fr3")}) {
        SCOPED_TRACE(name.toStdString());
        const TemplateLocator locator(resources());
        Report report = Report::fromFile(locator.find(name));
        // The address contains "|" characters, which table() would split into separate fields. It
        // is kept as a plain string and reaches the page only through the picture set below.
        const QString url = QStringLiteral("https://www.sefaz.rs.gov.br/NFCE/NFCE-COM.aspx?p=43250112345678000195650010000000011000000019|2|1|1|0A1B2C");
        MemoryDataSource ident = table("Chave|NNF|Serie|DEmi|URL|MensagemFiscal",
                                       {"4325 0112 3456 7800 0195 6501 0000 0000 1100 0000 0019|1|1|10/01/2025 10:30:00||"});
        MemoryDataSource emit = table("XNome|CNPJ|IE|DADOS_ENDERECO", {"LOJA DE FERRAGENS LTDA|12.345.678/0001-95|1234567890|"
                                                                        "RUA A, 10 - CENTRO - PORTO ALEGRE - RS"});
        MemoryDataSource dest = table("Consumidor", {"CONSUMIDOR NÃO IDENTIFICADO"});
        // Quantities and amounts are text already in printed form here, hence the commas and no #
        // marker. The lines add up to 39,90 + 45,00 = 84,90, the VProd given in calc.
        MemoryDataSource prod = table("CProd|DescricaoProduto|Quantidade|Unidade|ValorUnitario|VProd",
                                      {"001|MARTELO UNHA 27MM|1,000|UN|39,90|39,90", "002|PREGO 17X27 KG|2,500|KG|18,00|45,00"});
        // Filled by hand because table() produces neither doubles nor null values. VOutro is null
        // and VFrete and VSeg are zero, and the page must still show "Acréscimos R$ 0,00". The
        // amounts agree: 84.9 less the discount of 4.9 is 80.0.
        MemoryDataSource calc({QStringLiteral("VProd"), QStringLiteral("VDesc"), QStringLiteral("VOutro"), QStringLiteral("VFrete"),
                               QStringLiteral("VSeg"), QStringLiteral("VNF"), QStringLiteral("VTotTrib"), QStringLiteral("VTribFonte")});
        calc.addRow({84.9, 4.9, QVariant(), 0.0, 0.0, 80.0, 12.34, QStringLiteral("(Fonte: IBPT)")});
        // 100 paid less 20 of change is the 80,00 due. The change is a row like the others, with
        // its label in tPag.
        MemoryDataSource pag = table("tPag|vPag", {"Dinheiro|#100", "Troco R$|#20"});
        // One row with an empty value, which differs from the empty list {} used for tables
        // without rows.
        MemoryDataSource info = table("OBS", {""});
        MemoryDataSource param = table("QtdeItens|Contingencia_Descricao|Contingencia_Valor|nProt|dhRecbto|Sistema|Usuario|Imagem|"
                                       "LogoCarregado",
                                       {"#2|PROTOCOLO DE AUTORIZAÇÃO DE USO||143250000012345||KIV|||"});
        // The names on the left are those the templates use for their tables. The pointers refer
        // to locals of this loop pass, which stay alive until the export and the checks are done.
        const QList<std::pair<QString, const ReportDataSource*>> sets = {
            {QStringLiteral("Identificacao"), &ident}, {QStringLiteral("Emitente"), &emit},
            {QStringLiteral("Destinatario"), &dest},   {QStringLiteral("DadosProdutos"), &prod},
            {QStringLiteral("CalculoImposto"), &calc}, {QStringLiteral("Pagamento"), &pag},
            {QStringLiteral("InformacoesAdicionais"), &info}, {QStringLiteral("Parametros"), &param},
        };
        for (const auto& [alias, source] : sets)
            report.setDataSource(alias, source);
        for (const QString& object : report.objectNames()) {
            // Compares the first 9 characters, the length of "ImgQrCode", so an object with
            // something after that prefix gets the picture too.
            if (object.left(9) == u"ImgQrCode")
                report.onBeforePrint(object, [&](PrintedObject& o) { o.picture = qrCodeImage(url); });
        }
        report.setVisible(QStringLiteral("ReportTitle1"), false); // no logo
        report.setVisible(QStringLiteral("Memo25"), false);
        QTemporaryDir dir;
        const QString pdf = dir.filePath(QStringLiteral("nfce.pdf"));
        exportPdf(report, pdf);
        EXPECT_EQ(pdfPages(pdf), 1);
        // Runs of blanks and line breaks become one blank, so a label and its value match even
        // when the layout puts a gap between them.
        const QString text = pdfText(pdf).simplified();
        for (const char* s : {"LOJA DE FERRAGENS LTDA", "Documento Auxiliar da Nota Fiscal de Consumidor Eletrônica",
                              "MARTELO UNHA 27MM", "QTD. TOTAL DE ITENS 2", "Valor a Pagar R$ 80,00", "Descontos R$ 4,90",
                              "Acréscimos R$ 0,00", "Dinheiro 100,00", "Troco R$ 20,00", "R$ 12,34 (Fonte: IBPT)",
                              "NFC-e nº 1 Série 1", "CONSUMIDOR NÃO IDENTIFICADO"}) {
            EXPECT_TRUE(text.contains(QString::fromUtf8(s))) << s << "\n" << text.toStdString();
        }
        // The description in Parametros is that of a normal authorisation, so no contingency
        // notice may appear.
        EXPECT_FALSE(text.contains(u"CONTINGÊNCIA"));
        // Reads the code back from the finished PDF, which checks the picture as printed and not
        // only the string handed to qrCodeImage. The temporary directory is given as work space.
        const QStringList symbols = decodeSymbols(pdf, dir.path());
        EXPECT_TRUE(symbols.contains(QStringLiteral("QR-Code:") + url)) << symbols.join(u',').toStdString();
    }
}

namespace {

// The DANFE tables of one NF-e, as the DANFE printer fills them.
struct DanfeTables {
    // Id and Chave hold the same 44 digits, Chave in groups of four for reading. The barcode check
    // expects the unbroken form, so the two must be changed together.
    MemoryDataSource ident = table("Id|Chave|NNF|Serie|DEmi|DSaiEnt|HoraSaida|NatOp|TpNF",
                                   {"43250112345678000195550010000012341000012345|"
                                    "4325 0112 3456 7800 0195 5500 1000 0012 3410 0001 2345|000.001.234|1|10/01/2025|"
                                    "10/01/2025|10:30:00|VENDA DE MERCADORIA|1"});
    MemoryDataSource emit = table("XNome|CNPJ|IE|IEST|DADOS_ENDERECO",
                                  {"LOJA DE FERRAGENS LTDA|12.345.678/0001-95|0961234567||RUA A, 10 - CENTRO"});
    MemoryDataSource dest = table("XNome|CNPJCPF|XLgr|Nro|XCpl|XBairro|CEP|XMun|Fone|UF|IE",
                                  {"CONSTRUTORA EXEMPLO SA|98.765.432/0001-10|AV. B|200||CENTRO|90000-000|PORTO ALEGRE||RS|"});
    MemoryDataSource calc = table("VBC|VICMS|VBCST|VST|VProd|VFrete|VSeg|VDesc|VOutro|VIPI|VNF|VTotTrib",
                                  {"#1000|#170|#0|#0|#1000|#0|#0|#0|#0|#0|#1000|#0"});
    MemoryDataSource transp = table("XNome|ModFrete|CNPJCPF|XEnder|XMun|UF|IE", {"|0 - POR CONTA DO EMITENTE||||| "});
    // This table and the three after it have columns but no rows, so the report knows the fields
    // while the blocks have nothing to print. The billing test fills fat and dup.
    MemoryDataSource veic = table("PLACA|UF", {});
    MemoryDataSource vol = table("QVol|Esp|Marca|NVol|PesoB|PesoL", {});
    MemoryDataSource fat = table("iForma|Pagamento|nFat|vOrig|vDesc|vLiq", {});
    MemoryDataSource dup = table("NDup|DVenc|VDup|ChaveNFe", {});
    MemoryDataSource info = table("OBS", {"PEDIDO 4567"});
    MemoryDataSource param = table("ResumoCanhoto|ConsultaAutenticidade|Contingencia_Descricao|Contingencia_Valor|"
                                   "LogoCarregado|Mensagem0|Sistema|Usuario",
                                   {"|Consulta de autenticidade no portal nacional da NF-e|PROTOCOLO DE AUTORIZAÇÃO DE USO|"
                                    "143250000012345 10/01/2025 10:30:05||SEM VALOR FISCAL|KIV|"});
    // Rows are added in the constructor, because their number depends on the test. The order of
    // the names must match the order of the values there.
    MemoryDataSource prod{{QStringLiteral("CProd"), QStringLiteral("DescricaoProduto"), QStringLiteral("NCM"), QStringLiteral("CST"),
                           QStringLiteral("CFOP"), QStringLiteral("Unidade"), QStringLiteral("Quantidade"),
                           QStringLiteral("ValorUnitario"), QStringLiteral("VProd"), QStringLiteral("vBC"), QStringLiteral("vICMS"),
                           QStringLiteral("pICMS"), QStringLiteral("vIPI"), QStringLiteral("pIPI")}};

    // The number of items decides the number of pages: 70 run over to a second page and 3 stay on
    // one.
    explicit DanfeTables(int items)
    {
        // Counting starts at 1, so with 70 items the last one reads "PRODUTO NUMERO 70", the text
        // used to show that no row was lost at the end.
        for (int i = 1; i <= items; ++i)
            prod.addRow({QStringLiteral("P%1").arg(i), QStringLiteral("PRODUTO NUMERO %1").arg(i), QStringLiteral("73181500"),
                         QStringLiteral("000"), QStringLiteral("5102"), QStringLiteral("UN"), QStringLiteral("1,0000"),
                         QStringLiteral("14,2857"), QStringLiteral("14,29"), QStringLiteral("14,29"), QStringLiteral("2,43"),
                         QStringLiteral("17,00"), QStringLiteral("0,00"), QStringLiteral("0,00")});
    }

    // The returned report refers to the tables of this object, so the DanfeTables must outlive it.
    // Tests that need other rows change the members before calling this.
    Report report()
    {
        const TemplateLocator locator(resources());
        Report r = Report::fromFile(locator.find(QStringLiteral("dfe\\DANFeRetrato.fr3")));
        const QList<std::pair<QString, const ReportDataSource*>> sets = {
            {QStringLiteral("Identificacao"), &ident}, {QStringLiteral("Emitente"), &emit},
            {QStringLiteral("Destinatario"), &dest},   {QStringLiteral("DadosProdutos"), &prod},
            {QStringLiteral("CalculoImposto"), &calc}, {QStringLiteral("Transportador"), &transp},
            {QStringLiteral("Veiculo"), &veic},        {QStringLiteral("Volumes"), &vol},
            {QStringLiteral("Fatura"), &fat},          {QStringLiteral("Duplicatas"), &dup},
            {QStringLiteral("InformacoesAdicionais"), &info}, {QStringLiteral("Parametros"), &param},
        };
        for (const auto& [alias, source] : sets)
            r.setDataSource(alias, source);
        return r;
    }
};

} // namespace

TEST(Danfe, PortraitPagesWithFirstPageBlocksAndKeyBarcode)
{
    DanfeTables t(70);
    Report report = t.report();
    const QString id = QStringLiteral("43250112345678000195550010000012341000012345");
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("nfe.pdf"));
    exportPdf(report, pdf);
    const int pages = pdfPages(pdf);
    // Page 2 is read below, so the test stops if it does not exist. The exact count is left open
    // and goes into the "FOLHA 1/n" texts instead.
    ASSERT_GE(pages, 2);
    const QString first = pdfPageText(pdf, 1);
    const QString second = pdfPageText(pdf, 2);
    EXPECT_TRUE(first.contains(u"RECEBEMOS DE LOJA DE FERRAGENS LTDA")) << first.toStdString();
    EXPECT_TRUE(first.contains(u"DESTINATÁRIO / REMETENTE"));
    EXPECT_TRUE(first.contains(u"CONSTRUTORA EXEMPLO SA"));
    EXPECT_TRUE(first.contains(QStringLiteral("FOLHA 1/%1").arg(pages)));
    EXPECT_TRUE(first.contains(u"1.000,00"));
    // The heading of the items appears once on each of the two pages checked, while the recipient,
    // tax and receipt blocks must be missing from the second.
    EXPECT_EQ(first.count(u"DADOS DOS PRODUTOS / SERVIÇOS"), 1);
    EXPECT_FALSE(second.contains(u"DESTINATÁRIO / REMETENTE")) << second.toStdString();
    EXPECT_FALSE(second.contains(u"CÁLCULO DO IMPOSTO"));
    EXPECT_FALSE(second.contains(u"RECEBEMOS DE"));
    EXPECT_TRUE(second.contains(QStringLiteral("FOLHA 2/%1").arg(pages)));
    EXPECT_EQ(second.count(u"DADOS DOS PRODUTOS / SERVIÇOS"), 1);
    // Searched in the whole document, because the page that holds the last item depends on the
    // page count.
    EXPECT_TRUE(pdfText(pdf).contains(u"PRODUTO NUMERO 70"));
    // The decoded barcode must give the 44 digits without the blanks of the printed key.
    EXPECT_TRUE(decodeSymbols(pdf, dir.path()).contains(QStringLiteral("CODE-128:") + id));
}

namespace {

// One combination of invoice and duplicates, with the texts the first page must and must not show.
struct BillingCase {
    const char* name;
    // Such a list does not own its strings: a copied case still points to the arrays created with
    // kBilling. Those last for the whole run because kBilling has namespace scope; a case built in
    // a local temporary would not have that.
    std::initializer_list<const char*> fatura;     // iForma|Pagamento|nFat|vOrig|vDesc|vLiq
    int duplicates;
    std::initializer_list<const char*> expected;   // texts on page 1, in this order
    std::initializer_list<const char*> absent;
};

// In the first case 1050 less 50 gives 1000, shared among seven duplicates, which print five to a
// row and then two. Since simplified() flattens the page, a row reads label by label: all its
// numbers, then all its dates, then all its values.
const BillingCase kBilling[] = {
    {"InvoiceAndSevenDuplicates", {"#1|DADOS DA FATURA|000001234|#1050|#50|#1000"}, 7,
     {"DESTINATÁRIO / REMETENTE", "FATURA / DUPLICATAS", "DADOS DA FATURA",
      "Número: 000001234 Valor original: 1.050,00 Desconto: 50,00 Valor líquido: 1.000,00", "DUPLICATAS",
      "Número: 001 Número: 002 Número: 003 Número: 004 Número: 005",
      "Vencimento: 10/02/2025 Vencimento: 10/03/2025 Vencimento: 10/04/2025 Vencimento: 10/05/2025 Vencimento: 10/06/2025",
      "Valor: 142,86 Valor: 142,86 Valor: 142,86 Valor: 142,86 Valor: 142,86", "Número: 006 Número: 007",
      "Valor: 142,86 Valor: 142,84", "CÁLCULO DO IMPOSTO", "DADOS DOS PRODUTOS / SERVIÇOS"},
     {"Número: 008"}},
    // layout 4.00 without an invoice number: the invoice table stays empty, the duplicates keep the heading
    {"DuplicatesWithoutInvoice", {}, 2,
     {"DESTINATÁRIO / REMETENTE", "FATURA / DUPLICATAS", "Número: 001 Número: 002", "CÁLCULO DO IMPOSTO"},
     {"DADOS DA FATURA", "Número: 003"}},
    // layout 3.10, payment in cash: the form of payment without invoice values
    {"CashPaymentOnOlderLayout", {"#0|PAGAMENTO À VISTA||||"}, 0,
     {"FATURA / DUPLICATAS", "PAGAMENTO À VISTA", "CÁLCULO DO IMPOSTO"},
     {"Número:", "Vencimento:", "Valor original"}},
    // no invoice and no duplicates (or the printer does not show them): no block at all
    {"NoInvoiceNoDuplicates", {}, 0,
     {"DESTINATÁRIO / REMETENTE", "CÁLCULO DO IMPOSTO", "DADOS DOS PRODUTOS / SERVIÇOS"},
     {"FATURA", "DUPLICATAS", "Número:", "Vencimento:"}},
};

// Holds no set-up; each case builds its own DanfeTables in the test body.
class DanfeBilling : public ::testing::TestWithParam<BillingCase> {};

} // namespace

TEST_P(DanfeBilling, InvoiceAndDuplicatesBlock)
{
    const BillingCase& c = GetParam();
    DanfeTables t(3);
    // An empty fatura leaves the table with its columns and no rows, as in the cases without an
    // invoice.
    t.fat = table("iForma|Pagamento|nFat|vOrig|vDesc|vLiq", c.fatura);
    // The digits of Id in DanfeTables with "NFe" in front, written into the ChaveNFe field of each
    // duplicate.
    const QString key = QStringLiteral("NFe43250112345678000195550010000012341000012345");
    // Duplicate i falls due on the 10th of month 1 + i, so the first is 10/02/2025 and the seventh
    // 10/08/2025. From i = 12 the month would be 13, an invalid date that formats as empty text.
    for (int i = 1; i <= c.duplicates; ++i) {
        // With seven duplicates the last takes the rounding difference: 6 * 142.86 + 142.84 =
        // 1000.00, the net value of the invoice. With two, both are 142.86.
        const QString value = i == c.duplicates && c.duplicates == 7 ? QStringLiteral("142.84") : QStringLiteral("142.86");
        // Pads the number to three digits, so 1 becomes "001", as the expected texts have it.
        t.dup.addRow({QStringLiteral("%1").arg(i, 3, 10, QLatin1Char('0')),
                      QDate(2025, 1 + i, 10).toString(QStringLiteral("dd/MM/yyyy")),
                      QVariant::fromValue(kiv::platform::Decimal::parse(value)), key});
    }
    Report report = t.report();
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("nfe.pdf"));
    exportPdf(report, pdf);
    // The checks read only page 1, so the whole document has to fit there.
    ASSERT_EQ(pdfPages(pdf), 1);
    const QString text = pdfPageText(pdf, 1).simplified();
    qsizetype at = 0;
    for (const char* e : c.expected) {
        // Starts at the previous hit, which enforces the order of the texts. In the first case
        // "DUPLICATAS" is searched from the invoice values onward, so the earlier "FATURA /
        // DUPLICATAS" heading cannot satisfy it.
        const qsizetype found = text.indexOf(QString::fromUtf8(e), at);
        EXPECT_GE(found, 0) << "\"" << e << "\" missing or out of order in\n" << text.toStdString();
        // A missing text leaves the position unchanged, so the remaining texts are still checked
        // from the last one found.
        if (found >= 0)
            at = found;
    }
    // These are searched in the whole page, whatever the position. A short text such as "Número:"
    // therefore also rules out that label in every other block.
    for (const char* a : c.absent)
        EXPECT_FALSE(text.contains(QString::fromUtf8(a))) << a << "\n" << text.toStdString();
}

// The case name becomes the end of the test name, so it must be unique and have no blanks or
// punctuation.
INSTANTIATE_TEST_SUITE_P(Cases, DanfeBilling, ::testing::ValuesIn(kBilling),
                         [](const ::testing::TestParamInfo<BillingCase>& p) { return std::string(p.param.name); });
