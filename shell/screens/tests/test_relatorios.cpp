// The table reports, the delivery receipt and the checks before the PDV, against a real
// PostgreSQL with the shipped structure.
#include "platform/report/ReportExport.h"
#include "platform/ui/testing/FakeDialogService.h"
#include "shell/screens/ComandosMenu.h"
#include "shell/screens/RelatoriosTabelas.h"
#include "shell/screens/TfrmPrincipal.h"
#include "shell/testing/BancoTeste.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <algorithm>
#include <gtest/gtest.h>

using namespace kiv::shell;
using kiv::shell::ui::MenuJanelas;
using kiv::platform::ui::testing::FakeDialogService;
using kiv::shell::testing::BancoTeste;

namespace {

// The folder comes from KIV_SOURCE_DIR when the test runs. With the variable unset the path
// shrinks to /resources, so the suite has to be started with it set.
QString recursos()
{
    return qEnvironmentVariable("KIV_SOURCE_DIR") + QStringLiteral("/resources");
}

// Renders the report to r.pdf in the given folder and has pdftotext write its words to standard
// output, which is what the final "-" asks for. The -layout switch keeps the cells of a printed
// row on one text line, and the checks on quantity, unit and name rely on that. The next report
// overwrites the same PDF.
QString pdfText(kiv::platform::report::ReportDocument& doc, const QString& pasta)
{
    const QString pdf = pasta + QStringLiteral("/r.pdf");
    kiv::platform::report::exportPdf(doc, pdf);
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    // waitForFinished is also false when pdftotext could not be started. Both failures come back
    // as an empty string, which is why tests assert that the text is not empty before looking for
    // words in it.
    if (!p.waitForFinished(60000) || p.exitCode() != 0)
        return {};
    return QString::fromUtf8(p.readAllStandardOutput());
}

// Each test gets a new database copy and a main window whose callbacks record instead of showing:
// dialog names go to mostradas, report text to texto. The callbacks keep a pointer to the fixture,
// so a window must not outlive it; the tests hold theirs as locals.
class RelatoriosTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        banco = std::make_unique<BancoTeste>(QStringLiteral("menu_relatorios"));
        banco->sql("insert into empresa (razaosocial, fantasia, cnpj) values ('KIV COMERCIO DE PECAS LTDA', 'KIV PECAS', '11222333000181')");
        // The data modules were started before the company row existed, so the query is opened
        // again to pick it up. Its statement is replaced first, and later tests only need close
        // and open to read a changed company.
        banco->dm->dmgeral->qryEmpresa.close();
        banco->dm->dmgeral->qryEmpresa.setSql(QStringLiteral("select * from empresa"));
        banco->dm->dmgeral->qryEmpresa.open();
    }

    // Builds the window with each permission granted and modal dialogs noted by name but not run,
    // so a click returns at once. The folder passed in is where the window finds report templates:
    // the shipped resources, or a test's own copy.
    std::unique_ptr<TfrmPrincipal> principal(const QString& pasta)
    {
        PrincipalContexto ctx;
        ctx.dm = banco->dm.get();
        ctx.dialogs = &dialogs;
        ctx.pastaTrabalho = pasta;
        ctx.tem_permissao = [](const QString&, const QString&) { return true; };
        ctx.mostraModal = [this](QDialog& j) { mostradas << j.objectName(); };
        // The report is turned into text while the window still holds it; just the text outlives
        // the call. A second report replaces the first one's text.
        ctx.mostraRelatorio = [this](kiv::platform::report::ReportDocument& doc) { texto = pdfText(doc, dir.path()); };
        return std::make_unique<TfrmPrincipal>(std::move(ctx));
    }

    QTemporaryDir dir;
    std::unique_ptr<BancoTeste> banco;
    FakeDialogService dialogs;
    QStringList mostradas;
    // It is not cleared between clicks, so an empty value shows that no report came out only as
    // long as none was shown earlier in the same test.
    QString texto;
};

// Goes the whole way from the menu click through the statement and the template to the printed
// text. The expected total of 2 also relies on the status table being empty before the insert.
TEST_F(RelatoriosTest, TableReportRunsItsStatementAndShowsTitleCompanyAndRows)
{
    banco->sql("insert into statuscliente (descricao, venda, cor) values ('BLOQUEADO', 'NAO', 'VERMELHO'), ('ATIVO', 'SIM', 'VERDE')");
    auto janela = principal(recursos());
    janela->click(u"StatusdoCliente4");
    ASSERT_FALSE(texto.isEmpty());
    EXPECT_TRUE(texto.contains(QStringLiteral("RELAÇÃO DE STATUS DE CLIENTE"))) << texto.toStdString();
    EXPECT_TRUE(texto.contains(QStringLiteral("KIV PECAS")));
    EXPECT_TRUE(texto.contains(QStringLiteral("BLOQUEADO")));
    EXPECT_TRUE(texto.contains(QStringLiteral("VERMELHO")));
    EXPECT_TRUE(texto.contains(QStringLiteral("Total de registros: 2")));

    // Product groups: three levels, each under its parent.
    banco->sql("insert into nivel_grupo1 (codigo_grupo1, grupo1) values (1, 'MOTOR'), (2, 'FREIO');"
               "insert into nivel_grupo2 (codigo_grupo2, grupo2, codigo_grupo1) values (10, 'PISTAO', 1), (20, 'PASTILHA', 2);"
               "insert into nivel_grupo3 (codigo_grupo3, grupo3, codigo_grupo2) values (100, 'ANEL DE PISTAO', 10)");
    janela->click(u"GruposdeProdutos4");
    EXPECT_TRUE(texto.contains(QStringLiteral("RELAÇÃO DE GRUPOS DE PRODUTOS")));
    // The names are listed in the order they must be printed. FREIO has code 2 and MOTOR code 1,
    // yet FREIO comes first, so groups follow their names and not their codes. PISTAO is also part
    // of ANEL DE PISTAO: were the child printed first, the search for PISTAO would hit inside it,
    // eight letters past its start, and the positions would no longer ascend.
    QList<qsizetype> posicoes;
    for (const char* nome : {"FREIO", "PASTILHA", "MOTOR", "PISTAO", "ANEL DE PISTAO"})
        posicoes << texto.indexOf(QString::fromLatin1(nome));
    // A name that is not found gives -1. With the first position at least 0 and the list
    // ascending, none of the later ones can be missing either.
    EXPECT_GE(posicoes.first(), 0);
    EXPECT_TRUE(std::is_sorted(posicoes.begin(), posicoes.end())) << texto.toStdString();
}

// Walks the whole table of reports, so a new entry is covered without a change here. The reports
// are prepared straight from their entries, without the window, and mostly on empty tables: each
// must still give at least one page.
TEST_F(RelatoriosTest, EveryTableReportRendersOnTheShippedStructure)
{
    // Columns the reimbursement register has not shipped yet.
    banco->sql("alter table modalidade_reembolco add column if not exists descricao varchar(40),"
               " add column if not exists lanca_credito varchar(3), add column if not exists modelo_impressao varchar(40),"
               " add column if not exists libera_master varchar(3)");
    for (const RelatorioTabela& r : relatoriosTabelas()) {
        SCOPED_TRACE(r.codigo.toString().toStdString());
        // The exception is caught inside the loop, so one broken report is recorded under its code
        // and the rest are still tried.
        try {
            RelatorioTabelaPreparado preparado(r, banco->dm->dmgeral->UniConnection1, recursos(), QStringLiteral("KIV"));
            EXPECT_GE(preparado.report().pageCount(), 1);
        } catch (const std::exception& e) {
            ADD_FAILURE() << e.what();
        }
    }
}

// Runs the same report twice on a private template folder: first with the standard file alone,
// then with a file of the same name under personalizados, which must take its place.
TEST_F(RelatoriosTest, CustomisedTemplateWinsOverTheStandardOne)
{
    // The folders have to be there first, because QFile::copy does not create them. Working on a
    // copy also keeps the customised file out of the shipped resources.
    QDir(dir.path()).mkpath(QStringLiteral("base/relatorios/tabelas"));
    QDir(dir.path()).mkpath(QStringLiteral("base/relatorios/personalizados"));
    const QString base = dir.filePath(QStringLiteral("base"));
    const QString padrao = recursos() + QStringLiteral("/relatorios/tabelas/status_cliente.fr3");
    ASSERT_TRUE(QFile::copy(padrao, base + QStringLiteral("/relatorios/tabelas/status_cliente.fr3")));

    const RelatorioTabela* r = relatorioDaTabela(u"R2200");
    ASSERT_NE(r, nullptr);
    {
        RelatorioTabelaPreparado preparado(*r, banco->dm->dmgeral->UniConnection1, base, QString());
        EXPECT_TRUE(preparado.arquivo().endsWith(QStringLiteral("tabelas/status_cliente.fr3")));
    }
    QFile f(padrao);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    QByteArray xml = f.readAll();
    // The changed label is the marker: it reaches the printed text only if the customised file was
    // the one loaded.
    xml.replace("Total de registros", "Status da loja");
    QFile custom(base + QStringLiteral("/relatorios/personalizados/status_cliente.fr3"));
    ASSERT_TRUE(custom.open(QIODevice::WriteOnly));
    custom.write(xml);
    // Closing writes out what QFile still buffers. The object lives until the end of the test, so
    // without this the click below could read an incomplete template.
    custom.close();
    auto janela = principal(base);
    janela->click(u"StatusdoCliente4");
    EXPECT_TRUE(texto.contains(QStringLiteral("Status da loja")));
}

// Compares the receipt line by line with the text expected on 48-column paper, then tries a
// company name that is too long and an order that does not exist.
TEST_F(RelatoriosTest, DeliveryReceiptIsFortyEightColumns)
{
    // The shipped structure may not carry the order's delivery address and the item's product yet.
    banco->sql("alter table pedidos add column if not exists codigo_entrega integer;"
               "alter table itens_pedido add column if not exists id_produto integer;"
               "alter table itens_pedido add column if not exists quantidade numeric(15,4)");
    // The three items cover the cases of the item line: a fraction with a unit, a name too long
    // for the paper, and a quantity wider than its column on a product with no unit.
    banco->sql("insert into clientes (id_cliente, nome, telefone1) values (55, 'JOAO DA SILVA', '5133334444');"
               "insert into clientes_entrega (id_cliente_entrega, id_cliente, endereco, numero, complemento, bairro, cidade)"
               " values (9, 55, 'RUA DAS FLORES', '120', 'AP 3', 'CENTRO', 'PORTO ALEGRE');"
               "insert into vendedores (codigo, nome) values (4, 'MARIA');"
               "insert into unidadeprod (codigo, descricao, abreviatura) values (1, 'UNIDADE', 'UN'), (2, 'METRO', 'MT');"
               "insert into produtos (id_produto, descricao, unidade_saida) values"
               " (10, 'CIMENTO', 1), (11, 'VERGALHAO DE ACO CA-50 DE DEZ MILIMETROS COM DOZE METROS', 2), (12, 'AREIA', null);"
               "insert into pedidos (num_pedido, data_pedido, codigo_cliente, codigo_vendedor, codigo_entrega)"
               " values (321, '2024-12-10', 55, 4, 9);"
               "insert into itens_pedido (num_pedido, item_pedido, id_produto, quantidade) values"
               " (321, 1, 10, 1.5), (321, 2, 11, 12), (321, 3, 12, 12345)");

    ComprovanteEntrega c(banco->dm->dmgeral->UniConnection1, recursos(), QStringLiteral("321"),
                         QStringLiteral("KIV COMERCIO"));
    const QString dash48(48, u'-');
    const QString dash47(47, u'-');
    // An item line is a quantity padded to 4 columns, two blanks, the unit, two blanks and the
    // name. With a two-letter unit that prefix takes 10 columns, so the long name is cut at 38
    // letters to end at column 48. The quantity 12345 is not cut but pushes the line to the right,
    // and a missing unit leaves no blanks in its place, hence the four blanks before AREIA.
    // Decimals use a comma and lose their trailing zeros.
    const QStringList esperado = {
        QString(19, u' ') + QStringLiteral("KIV COMERCIO"),
        QStringLiteral("------------ COMPROVANTE DE ENTREGA ------------"),
        QStringLiteral("NUMERO DO PEDIDO: 321"),
        QStringLiteral("NOME DO VENDEDOR: MARIA"),
        QStringLiteral("  DATA DO PEDIDO: 10/12/2024"),
        dash48,
        QString(),
        QStringLiteral("  NOME MOTORISTA:__________________"),
        QString(),
        QStringLiteral("  CAMINHAO PLACAS:__________________"),
        QString(),
        QStringLiteral("------------ RELACAO DE MERCADORIAS ------------"),
        QString(),
        QStringLiteral("QTDE  UN  DESCRICAO"),
        dash48,
        QStringLiteral(" 1,5  UN  CIMENTO"),
        QStringLiteral("  12  MT  VERGALHAO DE ACO CA-50 DE DEZ MILIMETR"),
        QStringLiteral("12345    AREIA"),
        QStringLiteral("------------- INFORMACOES DO CLIENTE -----------"),
        QString(),
        QStringLiteral("CLIENTE: JOAO DA SILVA"),
        QStringLiteral("ENDEREC: RUA DAS FLORES120AP 3"),
        QStringLiteral("         CENTRO - PORTO ALEGRE"),
        QStringLiteral("   FONE: 5133334444 COD CLI: 55"),
        dash47,
        QString(),
        QStringLiteral("   AS MERCADORIAS SERAO DESCARREGADAS AO LADO"),
        QStringLiteral("   DO CAMINHAO, COM RECOLHIMENTO POR CONTA DO"),
        QStringLiteral("   COMPRADOR.  CONFIRA SEU MATERIAL NO ATO DA"),
        QStringLiteral("   ENTREGA.   NAO   ACEITAREMOS   RECLAMACOES"),
        QStringLiteral("   POSTERIORES."),
        QString(),
        QStringLiteral("   DECLARO PARA OS DEVIDOS FINS QUE RECEBI E"),
        QStringLiteral("   CONFERI AS MERCADORIAS RELACIONADAS ACIMA"),
        QString(),
        QStringLiteral("ASSINATURA_________________"),
        QString(),
        QStringLiteral("DATA DA ENTREGA_____________"),
        QString(),
        dash47,
    };
    QStringList linhas = c.linhas();
    // Padding at the end of a line does not show on paper, so it is dropped before comparing and
    // the expected list can do without it.
    for (QString& l : linhas) {
        while (l.endsWith(u' '))
            l.chop(1);
    }
    EXPECT_EQ(linhas.join(u'\n').toStdString(), esperado.join(u'\n').toStdString());

    // A long company name starts the first line without blanks.
    ComprovanteEntrega longo(banco->dm->dmgeral->UniConnection1, recursos(), QStringLiteral("321"), QString(60, u'X'));
    EXPECT_TRUE(longo.linhas().first().startsWith(u'X'));

    // An order that does not exist: empty fields, no items.
    ComprovanteEntrega vazio(banco->dm->dmgeral->UniConnection1, recursos(), QStringLiteral("999"), QStringLiteral("K"));
    const QStringList v = vazio.linhas();
    // The number printed comes from the order's row and not from the argument, so 999 does not
    // appear. In the full receipt above the customer heading is at index 18, after three items;
    // with none it moves up to index 15.
    EXPECT_EQ(v.at(2).trimmed(), QStringLiteral("NUMERO DO PEDIDO:"));
    EXPECT_EQ(v.at(15).trimmed(), QStringLiteral("------------- INFORMACOES DO CLIENTE -----------"));
}

// Cancelling the question must end the command without a report. Order 5 then has nothing but its
// number, so the receipt must also come out with no customer, seller or items.
TEST_F(RelatoriosTest, DeliveryReceiptCommandAsksForTheOrder)
{
    auto janela = principal(recursos());
    // The answer is prepared before the click, because the question is asked and answered while
    // click is still running.
    dialogs.cancelInput();
    janela->click(u"RelaoparaCarga1");
    EXPECT_TRUE(texto.isEmpty());
    banco->sql("alter table pedidos add column if not exists codigo_entrega integer;"
               "alter table itens_pedido add column if not exists id_produto integer;"
               "alter table itens_pedido add column if not exists quantidade numeric(15,4);"
               "insert into pedidos (num_pedido) values (5)");
    dialogs.answerInput(QStringLiteral("5"));
    janela->click(u"RelaoparaCarga1");
    EXPECT_TRUE(texto.contains(QStringLiteral("COMPROVANTE DE ENTREGA")));
    // The receipt is headed by razaosocial, whereas the table reports above print fantasia.
    EXPECT_TRUE(texto.contains(QStringLiteral("KIV COMERCIO DE PECAS LTDA")));
}

TEST_F(RelatoriosTest, OrderItemsForTheCashDeskShowTheCompanyAndEveryItemOfTheOrder)
{
    banco->sql("alter table itens_pedido add column if not exists id_produto integer;"
               "alter table itens_pedido add column if not exists quantidade numeric(15,4);"
               "update empresa set telefone1 = '5132221111'");
    banco->sql("insert into unidadeprod (codigo, descricao, abreviatura) values (1, 'UNIDADE', 'UN'), (2, 'METRO', 'MT');"
               "insert into produtos (id_produto, descricao, unidade_saida) values"
               " (10, 'CIMENTO CP II', 1), (11, 'FIO FLEXIVEL', 2), (12, 'AREIA MEDIA', null), (13, 'BRITA', 1);"
               "insert into itens_pedido (num_pedido, item_pedido, id_produto, quantidade) values"
               " (77, 1, 10, 1.5), (77, 2, 11, 12), (77, 3, 12, 3), (78, 1, 13, 9)");
    // The telephone was changed after SetUp had read the company, so the query is opened again for
    // the report to print the new value.
    banco->dm->dmgeral->qryEmpresa.close();
    banco->dm->dmgeral->qryEmpresa.open();
    auto janela = principal(recursos());

    // Cancelled or empty: nothing is shown.
    dialogs.cancelInput();
    janela->click(u"ProdutosPCaixa1");
    // Confirming with an empty number must count as a cancel.
    dialogs.answerInput(QString());
    janela->click(u"ProdutosPCaixa1");
    EXPECT_TRUE(texto.isEmpty());
    // Two recorded calls prove that both clicks did reach the question, so the empty text above is
    // not due to a click that did nothing. The assertion also guards the at(0) below.
    ASSERT_EQ(dialogs.calls().size(), 2);
    EXPECT_EQ(dialogs.calls().at(0).title, QStringLiteral("Pesquisa"));
    EXPECT_EQ(dialogs.calls().at(0).text, QStringLiteral("Digite o número do pedido"));

    dialogs.answerInput(QStringLiteral("77"));
    janela->click(u"ProdutosPCaixa1");
    ASSERT_FALSE(texto.isEmpty());
    EXPECT_TRUE(texto.contains(QStringLiteral("KIV PECAS"))) << texto.toStdString();
    EXPECT_TRUE(texto.contains(QStringLiteral("Fone: 5132221111"))) << texto.toStdString();
    EXPECT_TRUE(texto.contains(QStringLiteral("Pedido: 77"))) << texto.toStdString();
    const qsizetype cimento = texto.indexOf(QStringLiteral("CIMENTO CP II"));
    const qsizetype fio = texto.indexOf(QStringLiteral("FIO FLEXIVEL"));
    const qsizetype areia = texto.indexOf(QStringLiteral("AREIA MEDIA"));
    // The names are not in alphabetical order, so this passes only if the lines follow
    // item_pedido. A missing name gives -1 and breaks the chain of comparisons.
    EXPECT_TRUE(cimento >= 0 && cimento < fio && fio < areia) << "every item, in the order's sequence";
    EXPECT_FALSE(texto.contains(QStringLiteral("BRITA"))) << "an item of another order";
    // The number of blanks between columns depends on how pdftotext lays out the page, so the
    // pattern accepts one or more.
    EXPECT_TRUE(texto.contains(QRegularExpression(QStringLiteral("1,5\\s+UN\\s+CIMENTO")))) << texto.toStdString();
    EXPECT_TRUE(texto.contains(QRegularExpression(QStringLiteral("12\\s+MT\\s+FIO")))) << texto.toStdString();
    // AREIA MEDIA has no unit and must still be printed and counted; a statement that demanded a
    // matching unit would give 2.
    EXPECT_TRUE(texto.contains(QStringLiteral("Itens: 3"))) << texto.toStdString();
}

// Each step removes the obstacle met by the step before and, up to the last, leaves the next one
// standing. The database is not reset in between, so the steps work only in this order.
TEST_F(RelatoriosTest, PdvOpensOnlyAfterItsChecks)
{
    MenuJanelas janelas;
    // A bare dialog stands in for the real window. Its object name is what mostraModal records,
    // and so what proves that it was opened.
    janelas.registra(QStringLiteral("TfrmPDV"), [] {
        auto d = std::make_unique<QDialog>();
        d->setObjectName(QStringLiteral("frmPDV"));
        return d;
    });
    PrincipalContexto ctx;
    ctx.dm = banco->dm.get();
    ctx.dialogs = &dialogs;
    ctx.janelas = &janelas;
    // Only C0100 is granted, so a click that asked for another code would be refused and the last
    // step would fail.
    ctx.tem_permissao = [](const QString& codigo, const QString&) { return codigo == u"C0100"; };
    ctx.mostraModal = [this](QDialog& j) { mostradas << j.objectName(); };
    TfrmPrincipal janela(std::move(ctx));

    struct Passo {
        const char* sql;      // what the company gets before the click
        const char* alerta;   // "" when the PDV opens
    };
    // The carrier is looked for by the company's own cnpj, 11222333000181 from SetUp, then the
    // default customer 1, then the service charge product 77, which matters once taxa is SIM. Step
    // three adds the customer and switches the charge on together, so the alert moves on to the
    // product.
    const Passo passos[] = {
        {"update empresa set codigoclientedefault = 1", "Crie uma transportadora usando o cnpj da empresa antes de abrir"},
        {"insert into transportadoras (razao_social, cgc) values ('KIV', '11222333000181')",
         "Cliente padrão não localizado, verifique no configurador (Kiv_Conf, menu Parâmetros > Gerais, página Vendas > Parâmetros do Pedido, campo Cliente Padrão)"},
        {"insert into clientes (id_cliente, nome) values (1, 'CONSUMIDOR'); update empresa set taxa = 'SIM', taxa_id_produto = 77",
         "Produto não vinculado para taxa de serviços"},
        {"insert into produtos (id_produto, descricao) values (77, 'TAXA DE SERVICO')", ""},
    };
    for (const Passo& p : passos) {
        SCOPED_TRACE(p.sql);
        banco->sql(p.sql);
        auto& empresa = banco->dm->dmgeral->qryEmpresa;
        // The window works from the company row already read, so a change made by SQL counts only
        // after the query is opened again.
        empresa.close();
        empresa.open();
        // Both records are emptied so that the counts below belong to this click alone.
        dialogs.clear();
        mostradas.clear();
        janela.click(u"PDV2");
        if (*p.alerta) {
            ASSERT_EQ(dialogs.calls().size(), 1);
            EXPECT_EQ(dialogs.last().title, QStringLiteral("Alerta"));
            EXPECT_EQ(dialogs.last().text, QString::fromUtf8(p.alerta));
            EXPECT_TRUE(mostradas.isEmpty());
        } else {
            EXPECT_TRUE(dialogs.calls().isEmpty());
            EXPECT_EQ(mostradas, QStringList{QStringLiteral("frmPDV")});
        }
    }
}

// Checks two choices made at click time: tele_marketing in the company row picks the full or the
// simple window, and the number of branches decides whether a branch is asked for before the
// payables open.
TEST_F(RelatoriosTest, TelemarketingAndPayablesFollowTheCompanyAndTheBranches)
{
    MenuJanelas janelas;
    for (const char* nome : {"TfrmTele_Marketing", "TfrmTele_Marketing_simples", "TfrmEscolhe_Filial", "TfrmContas_Pagar"}) {
        const QString n = QString::fromLatin1(nome);
        // The name is captured by value because the factory runs on a later click, when the loop
        // variable is gone.
        janelas.registra(n, [n] {
            auto d = std::make_unique<QDialog>();
            d->setObjectName(n);
            return d;
        });
    }
    PrincipalContexto ctx;
    ctx.dm = banco->dm.get();
    ctx.dialogs = &dialogs;
    ctx.janelas = &janelas;
    ctx.tem_permissao = [](const QString&, const QString&) { return true; };
    ctx.mostraModal = [this](QDialog& j) { mostradas << j.objectName(); };
    TfrmPrincipal janela(std::move(ctx));
    auto& empresa = banco->dm->dmgeral->qryEmpresa;

    // The company has no value in tele_marketing yet, so this first click must open the full
    // window.
    janela.click(u"eleMarketing1");
    banco->sql("update empresa set tele_marketing = 'SIMPLES'");
    empresa.close();
    empresa.open();
    janela.click(u"eleMarketing1");
    EXPECT_EQ(mostradas, (QStringList{QStringLiteral("TfrmTele_Marketing"), QStringLiteral("TfrmTele_Marketing_simples")}));

    mostradas.clear();
    banco->sql("insert into filiais (id_filial, filial) values (1, 'MATRIZ')");
    janela.click(u"ContasaPagar2");
    // Nothing is reopened after this insert, so the click has to see the second branch by itself.
    // With one branch the payables open directly; with two the chooser comes first and the
    // payables follow, giving three names in all.
    banco->sql("insert into filiais (id_filial, filial) values (2, 'FILIAL')");
    janela.click(u"ContasaPagar2");
    EXPECT_EQ(mostradas, (QStringList{QStringLiteral("TfrmContas_Pagar"), QStringLiteral("TfrmEscolhe_Filial"),
                                      QStringLiteral("TfrmContas_Pagar")}));
}

} // namespace
