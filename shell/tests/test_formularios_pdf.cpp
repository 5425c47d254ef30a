// The fiscal forms written to PDF by the program's own printers keep their text.
#include "shell/ConfiguraComponentes.h"

#include "fiscal/nfe/danfe/TZUDaNFeDANFEFR.h"
#include "fiscal/nfe/document/TNFeXmlReader.h"
#include "fiscal/nfse/TZUDaNFSeX.h"
#include "fiscal/nfse/danfse/TZUDaNFSeXDANFSeFR.h"
#include "platform/crypto/SecretProtector.h"
#include "platform/db/Field.h"
#include "platform/db/MemDataset.h"

#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <functional>

#include <gtest/gtest.h>

using namespace kiv::shell;
using kiv::platform::crypto::SecretProtector;

namespace {

// The fiscal forms as the program's printers write them to PDF, with the program's own settings, keep their text: a
// reader finds the access key and the values in it (pdftotext), not only pictures of letters.
TEST(FormulariosPdf, EveryFormsPdfKeepsItsText)
{
    // Declared before the components, so it is destroyed after them: every path set below lies
    // inside this folder, and the printed PDFs go away with it when the test ends.
    QTemporaryDir pasta;
    ComponentesPrograma componentes;
    ValoresComponentes v;
    v.edtCaminho_Dfe = pasta.path() + QStringLiteral("/dfe/");
    v.cbbSSLLib = QStringLiteral("libOpenSSL");
    v.cbbCryptLib = QStringLiteral("cryOpenSSL");
    v.cbbHttpLib = QStringLiteral("httpOpenSSL");
    v.cbbXmlSignLib = QStringLiteral("xsLibXml2");
    v.cbbSSLType = QStringLiteral("LT_TLSv1_2");
    v.cbbBalanca_Baud = QStringLiteral("9600");
    // Only the columns are built here and no row is added, so the settings are applied with an
    // empty certificate list.
    kiv::platform::db::MemDataset cds;  // the certificate list, with no file to read
    for (const char* campo : {"certificado", "senha", "nome", "url", "caminho"})
        cds.addField(QString::fromLatin1(campo), kiv::platform::db::FieldType::String, 255);
    cds.addField(QStringLiteral("validade"), kiv::platform::db::FieldType::Date);
    QStringList alertas;
    // Everything below needs the configured components, so a refusal ends the test here. The
    // callback gathers each alert as title|message, and the failure prints them. The date is
    // fixed, so the run does not depend on the clock.
    ASSERT_TRUE(configura_componentes(componentes, cds, pasta.filePath(QStringLiteral("certificados.ini")), v,
                                      SecretProtector(pasta.path()), QDate(2026, 12, 20),
                                      [&](const QString& t, const QString& m) { alertas << t + u'|' + m; }))
        << alertas.join(u'\n').toStdString();
    const QString recursos = qEnvironmentVariable("KIV_SOURCE_DIR") + QStringLiteral("/resources/");
    // Reads one sample XML into a fresh document and returns it by value. The checks are EXPECT
    // and not ASSERT because a fatal gtest check returns void, which a lambda returning a document
    // cannot do; after a failed open the reader still runs, on empty text.
    const auto documento = [](const char* nome) {
        QFile f(qEnvironmentVariable("KIV_SOURCE_DIR") + QStringLiteral("/fiscal/nfe/document/tests/data/")
                + QString::fromLatin1(nome) + QStringLiteral(".xml"));
        EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << nome;
        kiv::fiscal::nfe::TNFe nfe;
        kiv::fiscal::nfe::TNFeXmlReader leitor(&nfe);
        leitor.Arquivo = QString::fromUtf8(f.readAll());
        EXPECT_TRUE(leitor.LerXml());
        return nfe;
    };
    // Both documents stay alive as locals for the whole test because the printers are given their
    // addresses later, inside the lambdas.
    const kiv::fiscal::nfe::TNFe nfe = documento("nfe_normal_st_ipi");
    const kiv::fiscal::nfe::TNFe nfce = documento("nfce_simples_troco");

    // The DANFSe as the NFS-e screen sets it up on first use.
    auto& danfse = *componentes.danfse;
    danfse.FastFile = recursos + QStringLiteral("relatorios/nfse/DANFSE.fr3");
    danfse.setPathPDF(pasta.filePath(QStringLiteral("nfse")));
    // The note is added to the component's own list and filled through this reference. The DANFSe
    // call further down takes no document, so the data has to be in place before it.
    kiv::fiscal::nfse::TNFSe& servico = componentes.nfse->NotasFiscais().New().NFSe();
    servico.IdentificacaoRps.Numero = QStringLiteral("57");
    servico.DataEmissaoRps = QDateTime(QDate(2026, 3, 5), QTime(10, 0));
    servico.Prestador.IdentificacaoPrestador.CpfCnpj = QStringLiteral("11222333000181");
    servico.Prestador.RazaoSocial = QStringLiteral("Oficina Teste Ltda");
    servico.Tomador.IdentificacaoTomador.CpfCnpj = QStringLiteral("12345678909");
    servico.Tomador.RazaoSocial = QStringLiteral("Cliente Teste");
    // The accented letters check that the PDF maps its glyphs back to the right characters, which
    // plain ASCII text would not show.
    servico.Servico.Discriminacao = QStringLiteral("Manutenção preventiva");
    servico.Servico.Valores.ValorServicos = kiv::platform::Decimal::parse(u"1234.56");

    const struct {
        const char* forma;
        // Printing is delayed until the loop calls this, so a failure in it is reported under the
        // name of its own form.
        std::function<QString()> imprime;  // the PDF file
        // Written as the form prints them, not as stored: 1234.56 becomes 1.234,56 and the CPF
        // gets its dots and dash. They hold no spaces, since the loop strips all whitespace from
        // the extracted text before searching.
        QStringList textos;
    } casos[] = {
        {"DANFE",
         [&] {
             componentes.danfe->PastaModelos() = recursos;
             // The print call comes first; the file name is asked for only after it.
             componentes.danfe->ImprimirDANFEPDF(&nfe);
             return componentes.danfe->ArquivoPDF();
         },
         {QStringLiteral("35260311222333000181550010000012341123456785"), QStringLiteral("413,95")}},
        {"NFC-e receipt",
         [&] {
             // As the cash desk prints it after the authorisation.
             auto& danfce = *componentes.danfce;
             danfce.setPathPDF(pasta.filePath(QStringLiteral("nfce")));
             danfce.FastFile() = recursos + QStringLiteral("dfe/DANFeNFCe.fr3");
             danfce.ImprimirDANFEPDF(&nfce);
             return danfce.ArquivoPDF();
         },
         {QStringLiteral("35260311222333000181650010000987651123456786"), QStringLiteral("124,70")}},
        {"DANFSe",
         [&] {
             danfse.ImprimirDANFSePDF();
             return danfse.ArquivoPDF();
         },
         {QStringLiteral("1.234,56"), QStringLiteral("123.456.789-09"), QStringLiteral("Manutençãopreventiva")}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.forma);
        const QString pdf = c.imprime();
        // A missing file ends the whole test, so the forms after this one are not printed.
        ASSERT_TRUE(QFile::exists(pdf)) << pdf.toStdString();
        QProcess leitor;
        // The dash sends the extracted text to standard output instead of to a file beside the
        // PDF.
        leitor.start(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
        // Also false when pdftotext could not be started, so a machine without the tool fails here
        // and not at the text search.
        ASSERT_TRUE(leitor.waitForFinished(30000));
        // Spaces left out: the key is printed in groups of four.
        const QString texto =
            QString::fromUtf8(leitor.readAllStandardOutput()).remove(QRegularExpression(QStringLiteral("\\s")));
        // Each missing text is reported on its own, together with all the text that was read.
        for (const QString& t : c.textos)
            EXPECT_TRUE(texto.contains(t)) << t.toStdString() << "\n" << texto.toStdString();
    }
}

} // namespace
