// The note list: a stored file or stream cut into its documents by provider, its bytes in UTF-8 or
// Windows-1252, RPS generated again when asked, and a note signed only with the issuer's certificate.
#include "fiscal/base/tests/TransporteTestPki.h"
#include "fiscal/nfse-legacy/component/ZUDaNFSe.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QStringEncoder>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace kiv::fiscal::nfselegado {
namespace {

// Creates the parent folder first, since opening a file for writing does not. The function returns
// void because ASSERT_TRUE requires it, and a failed assertion leaves just this function while the
// calling test goes on. The file is closed on return, so its bytes are on disk before anything
// reads them.
void grava(const QString& arquivo, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(arquivo).path());
    QFile f(arquivo);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// A file that cannot be opened gives empty bytes, which then fail the comparison in the test
// instead of stopping it.
QByteArray le(const QString& arquivo)
{
    QFile f(arquivo);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A bare Nfse without CompNfse or namespace, leaving the wrapping to each test. The extra text is
// decoded as UTF-8 and follows the number in the description: "9" with " – 10 €" gives "Servico 9
// – 10 €".
QString nfseV1(const char* numero, const char* extra = "")
{
    return QStringLiteral("<Nfse><InfNfse><Numero>%1</Numero><CodigoVerificacao>CV%1</CodigoVerificacao>"
                          "<DataEmissao>2024-03-06T09:15:00</DataEmissao><Servico><Discriminacao>Servico %1%2</Discriminacao>"
                          "</Servico></InfNfse></Nfse>")
        .arg(QLatin1String(numero), QString::fromUtf8(extra));
}

// Meant to stand beside a note, not inside it. Its DataHora is what the tests look for to tell
// whether the cancellation was attached to the note before it.
const char* const kCancelamento =
    "<NfseCancelamento><Confirmacao><Pedido><InfPedidoCancelamento><CodigoCancelamento>2</CodigoCancelamento>"
    "</InfPedidoCancelamento></Pedido><DataHora>2024-03-08T10:00:00</DataHora></Confirmacao></NfseCancelamento>";

// An Rps nested in another Rps, as this layout has it. Cutting at the first closing tag would lose
// the service and the provider, which come after the inner one. The provider's CNPJ is the same
// one the signing test later uses for a successful signature in production.
QString rpsV2(const char* numero, const char* extra = "")
{
    return QStringLiteral("<Rps><InfDeclaracaoPrestacaoServico Id=\"r%1\"><Rps><IdentificacaoRps><Numero>%1</Numero>"
                          "<Serie>A</Serie><Tipo>1</Tipo></IdentificacaoRps><DataEmissao>2024-04-09</DataEmissao><Status>1</Status>"
                          "</Rps><Competencia>2024-04-01</Competencia><Servico><Valores><ValorServicos>10.00</ValorServicos>"
                          "</Valores><IssRetido>2</IssRetido><ItemListaServico>14.01</ItemListaServico>"
                          "<Discriminacao>Troca%2</Discriminacao><CodigoMunicipio>3136702</CodigoMunicipio></Servico>"
                          "<Prestador><CpfCnpj><Cnpj>11222333000181</Cnpj></CpfCnpj></Prestador>"
                          "</InfDeclaracaoPrestacaoServico></Rps>")
        .arg(QLatin1String(numero), QLatin1String(extra));
}

// Gives each test its own component, settings and folder. SetUp prepares the provider files but
// selects no town, so a test calls municipio before loading notes.
class ListaNotas : public ::testing::Test {
protected:
    // Declared before the component and therefore destroyed after it, so the folder still exists
    // while the component is being torn down.
    QTemporaryDir pasta;
    TZUDaNFSe nfse;
    // Bound to the list inside nfse, so it has to be declared after it.
    TNotasFiscais& notas = nfse.NotasFiscais();

    void SetUp() override
    {
        // Links each town code to a provider name, which in turn names the provider's own file
        // below. Changing the code is thus enough to switch layouts: 2304400 leads to
        // ISSFortaleza, 3136702 to fintelISS.
        grava(pasta.filePath(QStringLiteral("ArqINI/Cidades.ini")),
              "[3550308]\nProvedor=SimplISS\nNome=A\n\n[2304400]\nProvedor=ISSFortaleza\nNome=Fortaleza\n\n"
              "[3136702]\nProvedor=fintelISS\nNome=Juiz de Fora\n\n[3118601]\nProvedor=Governa\nNome=Contagem\n");
        for (const char* p : {"SimplISS", "ISSFortaleza", "Governa"})
            grava(pasta.filePath(QStringLiteral("ArqINI/%1.ini").arg(QLatin1String(p))), "[XML]\nVersaoXML=1.00\n");
        // The one provider here with version 2.00 and a namespace. That namespace is what later
        // tells an RPS generated again from one kept as read.
        grava(pasta.filePath(QStringLiteral("ArqINI/fintelISS.ini")),
              "[Geral]\nIdentificador=Id\n\n[XML]\nVersaoXML=2.00\nNameSpace=http://www.abrasf.org.br/nfse.xsd\n");
        TConfiguracoesNFSe& c = nfse.Configuracoes();
        c.Geral().setSSLLib(TSSLLib::libOpenSSL);
        c.Certificados().setDadosPFX(fiscal::testing::pki().pfx);
        c.Certificados().setSenha(fiscal::testing::TransportePki::kSenha);
        // Saved files go under the temporary folder as well, so a run leaves nothing behind.
        c.Arquivos().setPathSalvar(pasta.filePath(QStringLiteral("salvos")));
        c.Geral().PathIniCidades = pasta.filePath(QStringLiteral("ArqINI"));
        c.Geral().PathIniProvedor = pasta.filePath(QStringLiteral("ArqINI"));
    }
    void municipio(int codigo) { nfse.Configuracoes().Geral().setCodigoMunicipio(codigo); }
    // Falls back to the RPS number when a note has none of its own, so lists of notes and lists of
    // RPS compare in the same way.
    QStringList numeros()
    {
        QStringList r;
        for (int i = 0; i < notas.Count(); ++i) {
            const TNFSe& n = notas.Items(i).NFSe();
            r << (n.Numero.isEmpty() ? n.IdentificacaoRps.Numero : n.Numero);
        }
        return r;
    }
};

TEST_F(ListaNotas, StoredTextCutIntoItsDocumentsByProvider)
{
    const QString tres = QStringLiteral("<ListaNfse><CompNfse>%1</CompNfse><CompNfse>%2</CompNfse><CompNfse>%3</CompNfse></ListaNfse>")
                             .arg(nfseV1("1"), nfseV1("2"), nfseV1("3"));
    // No CompNfse here, and the cancellation lies between notes 5 and 6. The same text is used for
    // two towns: for 2304400 neither note ends up cancelled, for 3550308 note 5 does and note 6
    // does not.
    const QString soltas = QStringLiteral("<ConsultarNfseResposta><ListaNfse>%1%2%3</ListaNfse></ConsultarNfseResposta>")
                               .arg(nfseV1("5"), QLatin1String(kCancelamento), nfseV1("6"));
    const struct {
        const char* caso;
        int municipio;
        QString texto;
        QStringList numeros;
        QList<bool> canceladas;
    } casos[] = {
        {"three CompNfse", 2304400, tres, {"1", "2", "3"}, {false, false, false}},
        {"notes without CompNfse", 2304400, soltas, {"5", "6"}, {false, false}},
        {"SimplISS: the cancellation after a note goes with it", 3550308, soltas, {"5", "6"}, {true, false}},
        {"ABRASF v2 RPS cut after the outer Rps", 3136702,
         QStringLiteral("<EnviarLoteRpsEnvio><LoteRps><ListaRps>%1%2</ListaRps></LoteRps></EnviarLoteRpsEnvio>")
             .arg(rpsV2("31"), rpsV2("32")),
         {"31", "32"}, {false, false}},
        {"Governa: one note per batch", 3118601,
         QStringLiteral("<Lotes><LoteRps><CodCadBic>1</CodCadBic><Rps><InfRps><NumRps>15</NumRps></InfRps></Rps></LoteRps>"
                        "<LoteRps><CodCadBic>1</CodCadBic><Rps><InfRps><NumRps>16</NumRps></InfRps></Rps></LoteRps></Lotes>"),
         {"15", "16"}, {false, false}},
    };
    for (const auto& c : casos) {
        municipio(c.municipio);
        // Loading appends to the list, so without this the notes of the previous case would be
        // counted too.
        notas.Clear();
        ASSERT_TRUE(notas.LoadFromString(c.texto)) << c.caso << ": " << notas.Erro().toStdString();
        EXPECT_EQ(numeros(), c.numeros) << c.caso;
        // A cancellation date other than zero stands for a cancelled note. The double bound keeps
        // the loop within both lists if the count is already wrong.
        for (int i = 0; i < notas.Count() && i < c.canceladas.size(); ++i)
            EXPECT_EQ(notas.Items(i).NFSe().NfseCancelamento.DataHora != 0, c.canceladas.at(i)) << c.caso << " #" << i;
    }
    notas.Clear();
    EXPECT_FALSE(notas.LoadFromString(QStringLiteral("<Outro><Coisa/></Outro>")));
    // An empty note is enough to turn the result for the same useless text into true. A caller who
    // wants to know whether a text brought notes must compare the count or clear the list first.
    notas.Add();
    EXPECT_TRUE(notas.LoadFromString(QStringLiteral("<Outro><Coisa/></Outro>"))) << "false only when the list is empty";

    municipio(2304400);
    notas.Clear();
    // The end of the file name decides which field keeps the path: -nfse.xml goes to NomeArq,
    // -rps.xml to NomeArqRps. Both files hold the same three notes, so the content cannot be what
    // makes the difference.
    const QString arquivo = pasta.filePath(QStringLiteral("77-nfse.xml"));
    grava(arquivo, tres.toUtf8());
    ASSERT_TRUE(notas.LoadFromFile(arquivo));
    ASSERT_EQ(notas.Count(), 3);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(notas.Items(i).NomeArq, arquivo);
        EXPECT_TRUE(notas.Items(i).NomeArqRps.isEmpty());
    }
    const QString rps = pasta.filePath(QStringLiteral("77-rps.xml"));
    grava(rps, tres.toUtf8());
    ASSERT_TRUE(notas.LoadFromFile(rps));
    // The three notes of the second file follow the three of the first, which puts its last one at
    // index 5.
    ASSERT_EQ(notas.Count(), 6);
    EXPECT_EQ(notas.Items(5).NomeArqRps, rps);
    EXPECT_TRUE(notas.Items(5).NomeArq.isEmpty());
}

// A file written by a station in Windows-1252 reads as written, whatever this station's code page; a stream
// is read from its start.
TEST_F(ListaNotas, BytesOfAFileOrAStream)
{
    municipio(2304400);
    // The dash and the euro sign exist in Windows-1252 but not in Latin-1, so decoding with the
    // wrong one of the two would change the description.
    const QString texto = QStringLiteral("<CompNfse>%1</CompNfse>").arg(nfseV1("9", " – 10 € à vista"));
    // Qt may be built without this encoding; the next line then fails clearly instead of writing a
    // wrong file.
    QStringEncoder cp1252("Windows-1252");
    ASSERT_TRUE(cp1252.isValid());
    const QString arquivo = pasta.filePath(QStringLiteral("9-nfse.xml"));
    grava(arquivo, cp1252.encode(texto));
    ASSERT_TRUE(notas.LoadFromFile(arquivo)) << notas.Erro().toStdString();
    EXPECT_EQ(notas.Items(0).NFSe().Servico.Discriminacao, QString::fromUtf8("Servico 9 – 10 € à vista"));

    notas.Clear();
    QByteArray bytes = texto.toUtf8();
    QBuffer stream(&bytes);
    ASSERT_TRUE(stream.open(QIODevice::ReadOnly));
    // Byte 20 falls inside the InfNfse tag, after CompNfse and Nfse have been opened. Reading from
    // there would miss the start of the note, so the loader has to go back to the beginning by
    // itself.
    stream.seek(20);
    ASSERT_TRUE(notas.LoadFromStream(stream)) << notas.Erro().toStdString();
    EXPECT_EQ(notas.Items(0).NFSe().Servico.Discriminacao, QString::fromUtf8("Servico 9 – 10 € à vista"));
    EXPECT_TRUE(notas.Items(0).NomeArq.isEmpty());
}

// RPS read are generated again in the town's layout when asked; the list's other operations.
TEST_F(ListaNotas, RpsGeneratedAgainAndTheListsOtherOperations)
{
    municipio(3136702);
    const QString lido = rpsV2("31", "<x/>").replace(QLatin1String("<x/>"), QString());
    ASSERT_TRUE(notas.LoadFromString(lido));
    EXPECT_EQ(notas.Items(0).XMLOriginal, notas.Items(0).XML());
    EXPECT_FALSE(notas.Items(0).XML().contains(QLatin1String("xmlns"))) << "kept as read";
    // The second argument asks for generation. The same RPS is appended as index 1, leaving the
    // copy kept as read at index 0 for comparison.
    ASSERT_TRUE(notas.LoadFromString(lido, true));
    ASSERT_EQ(notas.Count(), 2);
    EXPECT_TRUE(notas.Items(1).XML().contains(QLatin1String("<Rps xmlns=\"http://www.abrasf.org.br/nfse.xsd\">")))
        << "generated in the provider's layout: " << notas.Items(1).XML().toStdString();

    // The new note takes the front and moves the others up, so the RPS kept as read is now index
    // 1. The reference is used until the end of the test, during which nothing more is inserted.
    NotaFiscal& primeira = notas.Insert(0);
    EXPECT_EQ(&notas.Items(0), &primeira);
    EXPECT_EQ(notas.Count(), 3);
    ASSERT_TRUE(primeira.SetXML(rpsV2("30")));
    EXPECT_EQ(primeira.NFSe().IdentificacaoRps.Numero, QStringLiteral("30"));
    // Emptied so that GerarNFSe has to fill it again; otherwise the loop below could pass on text
    // left from loading.
    notas.Items(1).XMLOriginal.clear();
    notas.GerarNFSe();
    for (int i = 0; i < notas.Count(); ++i)
        EXPECT_TRUE(notas.Items(i).XMLOriginal.contains(QLatin1String("<Discriminacao>Troca</Discriminacao>"))) << i;
    // Filled beforehand so the empty result proves that the call clears the text, and not merely
    // that it leaves it alone.
    QString erros = QStringLiteral("x");
    EXPECT_TRUE(notas.VerificarAssinatura(erros));
    EXPECT_TRUE(erros.isEmpty());
    erros = QStringLiteral("x");
    EXPECT_TRUE(notas.ValidarRegrasdeNegocios(erros));
    EXPECT_TRUE(erros.isEmpty());
    EXPECT_TRUE(primeira.Processada());
    EXPECT_TRUE(primeira.Msg().isEmpty());
    EXPECT_TRUE(primeira.ErroRegrasdeNegocios().isEmpty());
    EXPECT_EQ(fiscal::testing::mensagem([&] { primeira.Imprimir(); }), QString::fromUtf8("Componente DANFSE não associado."));
}

// Signing: unsigned when not asked (generated, saved), and in production only with the issuer's certificate.
TEST_F(ListaNotas, SignedOnlyWithTheIssuersCertificateInProduction)
{
    municipio(3136702);
    TConfiguracoesNFSe& c = nfse.Configuracoes();
    // With saving on and a folder given, Assinar also writes the RPS to disk and records the path
    // in NomeArqRps, which is read back below.
    c.Arquivos().Salvar = true;
    c.Arquivos().PathRPS = pasta.filePath(QStringLiteral("rps"));
    ASSERT_TRUE(notas.LoadFromString(rpsV2("31")));
    NotaFiscal& n = notas.Items(0);
    n.Assinar(false);
    // Without signing, the signed text is not left empty: it equals the generated one, so later
    // steps can use the same field in both cases.
    EXPECT_EQ(n.XMLAssinado, n.XMLOriginal);
    EXPECT_TRUE(n.XMLOriginal.startsWith(QLatin1String("<?xml version=\"1.0\" encoding=\"UTF-8\"?><Rps")));
    EXPECT_FALSE(n.XMLAssinado.contains(QLatin1String("Signature")));
    EXPECT_EQ(QString::fromUtf8(le(n.NomeArqRps)), n.XMLOriginal) << n.NomeArqRps.toStdString();

    c.WebServices().Ambiente = TZUDaTipoAmbiente::taProducao;
    // Differs from the certificate's CNPJ, which matters just in production: the same note is
    // refused there and signed in the test environment a few lines later.
    n.NFSe().Prestador.Cnpj = QStringLiteral("11444777000161");
    // Kept to prove that the refusal comes before the stored text is touched.
    const QString antes = n.XMLAssinado;
    EXPECT_EQ(fiscal::testing::mensagem([&] { n.Assinar(true); }),
              QString::fromUtf8("O CNPJ do Documento é diferente do CNPJ do Certificado Digital"));
    EXPECT_EQ(n.XMLAssinado, antes) << "nothing signed";
    c.WebServices().Ambiente = TZUDaTipoAmbiente::taHomologacao;
    EXPECT_NO_THROW(n.Assinar(true)) << "the town's test environment takes any certificate";
    c.WebServices().Ambiente = TZUDaTipoAmbiente::taProducao;
    // Back to the CNPJ the note was loaded with. The production check accepts it for the test
    // certificate, so this time a real signature must appear in the text.
    n.NFSe().Prestador.Cnpj = QStringLiteral("11222333000181");
    n.Assinar(true);
    EXPECT_TRUE(n.XMLAssinado.contains(QLatin1String("<SignatureValue>")));
}

} // namespace
} // namespace kiv::fiscal::nfselegado
