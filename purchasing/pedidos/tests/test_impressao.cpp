/*
 * Tests the printed order or quotation and its sending by mail. An order is saved through the
 * repository, rendered to PDF from a template in a temporary program folder, and turned back into
 * text that the checks search. The mail test runs a local fake SMTP server and looks at what it
 * received. The template must be in the folder before anything is printed, and taking it away
 * provokes the failure case.
 */
#include "platform/net/SmtpClient.h"
#include "platform/net/testing/FakeSmtpServer.h"
#include "purchasing/pedidos/ImpressaoOrdem.h"
#include "purchasing/pedidos/OrdensCompra.h"
#include "purchasing/pedidos/tests/BasePedidos.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

using namespace kiv::purchasing::pedidos;
using kiv::purchasing::pedidos::testes::BasePedidos;

namespace {

// Relies on the external program pdftotext; "-layout" keeps text of one line together and "-"
// writes to standard output. If the program cannot start, the result is empty and the checks for
// expected text fail.
QString textoDoPdf(const QString& pdf)
{
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    p.waitForFinished(30000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

// Gives each test its own program folder, so templates can be altered or removed without touching
// the source tree.
class Impressao : public BasePedidos {
protected:
    void SetUp() override
    {
        BasePedidos::SetUp();
        // The template comes from the source tree named by KIV_SOURCE_DIR. A failed assertion in
        // SetUp keeps the test body from running.
        ASSERT_TRUE(QDir(programa.path()).mkpath(QStringLiteral("relatorios/estoque")));
        ASSERT_TRUE(QFile::copy(qEnvironmentVariable("KIV_SOURCE_DIR") + QStringLiteral("/resources/relatorios/estoque/ordem_compra.fr3"),
                                programa.filePath(QStringLiteral("relatorios/estoque/ordem_compra.fr3"))));
        // Of the three supplier codes just one fits both brand 1 and supplier 1, namely
        // ALF-VELA-9. The others differ in supplier or brand and show whether the print looks up
        // by the full key.
        sql("insert into empresa_endereco (id_empresa_endereco, razaosocial, endereco, numero, cidade, uf) values"
            " (3, 'DEPOSITO', 'RUA DAS FLORES', '120', 'CANOAS', 'RS');"
            "insert into condicaopag_fornec (codigo, descricao, desconto, ativo) values (4, '30/60 DIAS', 0, 'SIM');"
            "insert into fornec_itens_estoque (codigo, codigo_marca, codigo_fornecedor, codigo_prod_fornec) values"
            " (1, 1, 1, 'ALF-VELA-9'), (1, 1, 2, 'BETA-1'), (1, 2, 1, 'OUTRA-MARCA');"
            "insert into fornecedores_contatos (codigo_fornecedores, nome, cargo, email) values"
            " (1, 'CARLA', 'VENDAS', 'Carla@Alfa.test'), (1, 'PEDRO', 'GERENTE', 'pedro@alfa.test'),"
            " (1, 'RUI', 'FINANCEIRO', 'rui@alfa.test'), (2, 'OUTRO', '', 'x@beta.test')");
    }

    // Saves an order with one line and returns its id. The line is 3 × 12.345 = 37.035, whose
    // third decimal tells a mask of two places from one of three.
    int grava(const QString& tipo)
    {
        RepositorioOrdens repo(conn);
        Ordem o = repo.novaOrdem();
        o.tipo = tipo;
        o.id_fornecedor = 1;
        o.comprador = QStringLiteral("ANA");
        o.id_empresa_endereco = 3;
        o.codigo_cond_pag_fornec = 4;
        QList<LinhaOrdem> ls;
        LinhaOrdem l;
        l.id_produto = 1;
        l.codigo_marca = 1;
        l.quantidade = 3;
        l.preco = kiv::platform::Decimal::parse(u"12.345");
        l.total = totalLinha(l.preco, l.quantidade, 0);
        ls << l;
        const ResultadoGravacao r = repo.grava(o, ls);
        EXPECT_TRUE(r.gravado) << r.mensagem.toStdString();
        return o.id;
    }

    // Each call overwrites the same saida.pdf, so the text is read out before the next print.
    QString pdf(int ordem)
    {
        ImpressaoOrdem i(conn, programa.path() + u'/', ordem, 1);
        const QString arquivo = programa.filePath(QStringLiteral("saida.pdf"));
        i.exportaPdf(arquivo);
        return textoDoPdf(arquivo);
    }

    QTemporaryDir programa;
};

} // namespace

// Leading digit groups are reduced to one, as in "###,##0.00" to "#,##0.00". A mask outside the
// known set gives no format, leaving the choice to the caller.
TEST(MascaraValor, KnownMasksOnly)
{
    EXPECT_EQ(formatoDaMascara(QStringLiteral("###,##0.000")), QStringLiteral("#,##0.000"));
    EXPECT_EQ(formatoDaMascara(QStringLiteral("###,##0.00")), QStringLiteral("#,##0.00"));
    EXPECT_EQ(formatoDaMascara(QStringLiteral("###,##0.0")), QStringLiteral("#,##0.0"));
    EXPECT_EQ(formatoDaMascara(QStringLiteral("###,##0")), QStringLiteral("#,##0"));
    EXPECT_FALSE(formatoDaMascara(QStringLiteral("0.0000")));
}

TEST_F(Impressao, QuotationAndOrderTexts)
{
    // A quotation shows blanks for the supplier to fill in instead of the price, so 12.345 must
    // not appear even rounded to 12,35.
    const QString cotacao = pdf(grava(QStringLiteral("COTAÇÃO")));
    EXPECT_TRUE(cotacao.contains(QStringLiteral("COTAÇÃO DE PREÇOS"))) << cotacao.toStdString();
    EXPECT_TRUE(cotacao.contains(QStringLiteral("Atenção:")));
    EXPECT_TRUE(cotacao.contains(QStringLiteral("__________")));
    EXPECT_TRUE(cotacao.contains(QStringLiteral("simples consulta")));
    EXPECT_FALSE(cotacao.contains(QStringLiteral("12,35")));
    EXPECT_TRUE(cotacao.contains(QStringLiteral("ALF-VELA-9")));
    EXPECT_FALSE(cotacao.contains(QStringLiteral("OUTRA-MARCA")));
    EXPECT_TRUE(cotacao.contains(QStringLiteral("RUA DAS FLORES 120")));
    EXPECT_TRUE(cotacao.contains(QStringLiteral("CANOAS/ RS")));
    EXPECT_TRUE(cotacao.contains(QStringLiteral("30/60 DIAS")));

    // Changed between the two prints, so the order shows three decimals: 12,345 for the price and
    // 37,035 for the total.
    sql("update empresa set mascara_valor_entrada = '###,##0.000'");
    const QString ordem = pdf(grava(QStringLiteral("ORDEM COMPRA")));
    EXPECT_TRUE(ordem.contains(QStringLiteral("ORDEM DE COMPRA")));
    EXPECT_TRUE(ordem.contains(QStringLiteral("Aceitação da Ordem de Compra:")));
    EXPECT_TRUE(ordem.contains(QStringLiteral("12,345"))) << ordem.toStdString();
    EXPECT_TRUE(ordem.contains(QStringLiteral("37,035")));
}

TEST_F(Impressao, CustomisedTemplateIsPreferred)
{
    ASSERT_TRUE(QDir(programa.path()).mkpath(QStringLiteral("relatorios/personalizados")));
    QFile f(programa.filePath(QStringLiteral("relatorios/estoque/ordem_compra.fr3")));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    QByteArray modelo = f.readAll();
    // Alters a visible caption of the template. If the standard text were not there, nothing would
    // be replaced and the final check would fail.
    modelo.replace("Comprador</text>", "MODELO DA LOJA</text>");
    QFile p(programa.filePath(QStringLiteral("relatorios/personalizados/ordem_compra.fr3")));
    ASSERT_TRUE(p.open(QIODevice::WriteOnly));
    p.write(modelo);
    // Closing flushes the file, which the print then opens by its path.
    p.close();
    EXPECT_TRUE(pdf(grava(QStringLiteral("ORDEM COMPRA"))).contains(QStringLiteral("MODELO DA LOJA")));
}

TEST_F(Impressao, OneMailPerMarkedContact)
{
    const int ordem = grava(QStringLiteral("COTAÇÃO"));
    kiv::platform::net::testing::FakeSmtpServer smtp;
    kiv::platform::net::SmtpSettings s;
    s.host = QStringLiteral("127.0.0.1");
    s.port = smtp.port();
    s.fromAddress = QStringLiteral("loja@loja.test");
    const auto envia = [&s](const QString& para, const QString& assunto, const QString& corpo, const QStringList& anexos) {
        kiv::platform::net::SmtpMessage m;
        m.to = {para.toLower()};
        m.subject = assunto;
        m.body = corpo;
        m.attachments = anexos;
        kiv::platform::net::SmtpClient(s).send(m);
    };
    // The contact of supplier 2 is left out. Nobody is marked at first, so the first call sends
    // nothing and reports no error.
    QList<ContatoFornecedor> contatos = contatosFornecedor(conn, 1);
    ASSERT_EQ(contatos.size(), 3);
    EXPECT_TRUE(enviaOrdem(conn, programa.path() + u'/', programa.path(), ordem, contatos, envia).isEmpty());
    EXPECT_TRUE(smtp.mails().isEmpty());

    // Marks CARLA and RUI but not PEDRO: two messages with one recipient each, not one message to
    // both.
    contatos[0].enviar = true;
    contatos[2].enviar = true;
    EXPECT_TRUE(enviaOrdem(conn, programa.path() + u'/', programa.path(), ordem, contatos, envia).isEmpty());
    const auto mails = smtp.mails();
    ASSERT_EQ(mails.size(), 2);
    EXPECT_EQ(mails[0].rcptTo, QList<QByteArray>{"<carla@alfa.test>"});
    EXPECT_EQ(mails[1].rcptTo, QList<QByteArray>{"<rui@alfa.test>"});
    for (const auto& m : mails) {
        EXPECT_TRUE(m.data.contains("Ordem de compra"));
        EXPECT_TRUE(m.data.contains("ordem_compra.pdf"));
    }
    EXPECT_TRUE(textoDoPdf(programa.filePath(QStringLiteral("ordem_compra.pdf"))).contains(QStringLiteral("COTAÇÃO DE PREÇOS")));

    // Without the template the PDF cannot be made. The error comes back as text, and although two
    // contacts are still marked no further mail goes out.
    QFile::remove(programa.filePath(QStringLiteral("relatorios/estoque/ordem_compra.fr3")));
    EXPECT_TRUE(enviaOrdem(conn, programa.path() + u'/', programa.path(), ordem, contatos, envia).startsWith(QStringLiteral("Erro ao enviar OC ")));
    EXPECT_EQ(smtp.mails().size(), 2);
}
