// The component's document operations beside the roads: the schema file and version of a service, the note
// list written to files and streams, São Paulo's RPS signature (checked by openssl against the certificate),
// the signature's tag transform and the batch checked against its schema.
#include "fiscal/base/tests/TransporteTestPki.h"
#include "fiscal/nfse-legacy/component/ZUDaNFSe.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStringEncoder>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace kiv::fiscal::nfselegado {
namespace {

// Creates the missing folders first, because opening a file for writing does not. ASSERT needs a
// function returning void, and a failure leaves only this helper, not the test that called it.
void grava(const QString& arquivo, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(arquivo).path());
    QFile f(arquivo);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// A file that cannot be opened reads as empty, so a contains() check on it fails without any
// separate test for existence.
QByteArray le(const QString& arquivo)
{
    QFile f(arquivo);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Gives each test its own component and its own folder. All files go below that folder, so tests
// cannot see one another's output.
class OperacoesLegado : public ::testing::Test {
protected:
    // Members are destroyed in reverse order, so the folder outlives the component, whose save
    // path lies inside it.
    QTemporaryDir pasta;
    TZUDaNFSe nfse;

    void SetUp() override
    {
        TConfiguracoesNFSe& c = nfse.Configuracoes();
        c.Geral().setSSLLib(TSSLLib::libOpenSSL);
        // The certificate comes from memory as PFX bytes together with its password, so no
        // certificate file has to exist. The signature test needs both.
        c.Certificados().setDadosPFX(fiscal::testing::pki().pfx);
        c.Certificados().setSenha(fiscal::testing::TransportePki::kSenha);
        c.Arquivos().setPathSalvar(pasta.filePath(QStringLiteral("salvos")));
    }

    // Adds a note to the component's list and returns a reference to that entry, not a copy, so a
    // test can go on changing it. The number and the series A also form the file name: note 1 is
    // saved as 1A-rps.xml.
    NotaFiscal& nota(const QString& numero, const QString& xml = {})
    {
        NotaFiscal& n = nfse.NotasFiscais().Add();
        n.NFSe().IdentificacaoRps.Numero = numero;
        n.NFSe().IdentificacaoRps.Serie = QStringLiteral("A");
        n.XMLOriginal = xml.isEmpty() ? QStringLiteral("<Rps><Numero>%1</Numero></Rps>").arg(numero) : xml;
        return n;
    }
};

// Resolves a service first to a schema name, then to a file of a fitting version, and separately
// reads a service's version from the address table.
TEST_F(OperacoesLegado, SchemaFileAndVersionOfAService)
{
    // Only the names matter for the lookup, so the content is a minimal element. The consultation
    // schema is left out on purpose.
    for (const char* nome : {"NFSe_v1.00.xsd", "NFSe_v2.02.xsd", "CancNFSe_v1.00.xsd"})
        grava(pasta.filePath(QStringLiteral("schemas/") + QLatin1String(nome)), "<x/>");
    TConfiguracoesNFSe& c = nfse.Configuracoes();
    c.Arquivos().setPathSchemas(pasta.filePath(QStringLiteral("schemas")));
    // Compares the bare file name, since the folder is temporary and differs on each run.
    const auto schema = [&](TLayOutNFSe l, double v) { return QFileInfo(nfse.GerarNomeArqSchema(l, v)).fileName(); };
    EXPECT_EQ(schema(TLayOutNFSe::LayNfseRecepcaoLote, 2.02), QStringLiteral("NFSe_v2.02.xsd"));
    // Version 2.01 lies between the two files present, 1.00 and 2.02; the lower one is taken and
    // the closer 2.02 is passed over.
    EXPECT_EQ(schema(TLayOutNFSe::LayNfseGerar, 2.01), QStringLiteral("NFSe_v1.00.xsd")) << "the nearest version below";
    EXPECT_EQ(schema(TLayOutNFSe::LayNfseCancelaNfse, 1.00), QStringLiteral("CancNFSe_v1.00.xsd"));
    EXPECT_EQ(schema(TLayOutNFSe::LayNfseConsultaNfse, 1.00), QString()) << "no file of that schema";
    // Both an absent file and a service that has no schema give an empty text, so the result alone
    // does not tell the two apart.
    EXPECT_EQ(nfse.GerarNomeArqSchema(TLayOutNFSe::LayNfseConsultaURL, 1.00), QString()) << "a service without schema";
    EXPECT_EQ(TZUDaNFSe::SchemaDoServico(QStringLiteral("NfseSubstituiNfse")), QStringLiteral("SubNFSe"));
    EXPECT_EQ(TZUDaNFSe::SchemaDoServico(QStringLiteral("Outro")), QString());

    auto& ws = c.WebServices();
    ws.setUF(QStringLiteral("SP"));
    ws.Ambiente = TZUDaTipoAmbiente::taHomologacao;
    // Sections are named after the state and the environment, H or P, and each key joins a service
    // name with a version. The two consultation entries differ by section, so a reading from the
    // wrong one is noticed.
    ws.Params = QStringList{QStringLiteral("[NFSe_SP_H]"), QStringLiteral("NfseRecepcaoLote_1.00=http://h/lote"),
                            QStringLiteral("NfseRecepcaoLote_2.02=http://h/lote2"),
                            QStringLiteral("NfseConsultaNfse_0.50=http://h/consulta"), QStringLiteral("[NFSe_SP_P]"),
                            QStringLiteral("NfseConsultaNfse_0.80=http://p/consulta")};
    // The table offers 1.00 and 2.02 for this service, and the lower one is returned.
    EXPECT_EQ(nfse.LerVersaoDeParams(TLayOutNFSe::LayNfseRecepcaoLote), QStringLiteral("1.00"))
        << "never above the base version";
    EXPECT_EQ(nfse.LerVersaoDeParams(TLayOutNFSe::LayNfseConsultaNfse), QStringLiteral("0.50"));
    // Changing the environment alone switches the section: the same service now reads 0.80 instead
    // of 0.50.
    ws.Ambiente = TZUDaTipoAmbiente::taProducao;
    EXPECT_EQ(nfse.LerVersaoDeParams(TLayOutNFSe::LayNfseConsultaNfse), QStringLiteral("0.80"));
    EXPECT_THROW((void)nfse.LerVersaoDeParams(TLayOutNFSe::LayNfseGerar), ZADOdUVuDuriduvor) << "a service the table lacks";
}

// Each note to its own file; one file name for several notes would keep only the last, so it is refused.
TEST_F(OperacoesLegado, ListWritesEachNoteAndRefusesOneNameForSeveral)
{
    // With no notes there is nothing to write, and that counts as success.
    EXPECT_TRUE(nfse.NotasFiscais().GravarXML(pasta.filePath(QStringLiteral("vazia/")))) << "an empty list";
    nota(QStringLiteral("1"));
    nota(QStringLiteral("2"));
    const QString rps = pasta.filePath(QStringLiteral("rps"));
    // The trailing slash marks the path as a folder, and each note then gets a name built from its
    // number and series.
    ASSERT_TRUE(nfse.NotasFiscais().GravarXML(rps + QLatin1Char('/')));
    for (const char* n : {"1", "2"}) {
        const QByteArray salvo = le(rps + QStringLiteral("/%1A-rps.xml").arg(QLatin1String(n)));
        EXPECT_TRUE(salvo.contains(QStringLiteral("<Numero>%1</Numero>").arg(QLatin1String(n)).toUtf8())) << n;
    }
    // The note remembers where it was written.
    EXPECT_EQ(nfse.NotasFiscais().Items(1).NomeArqRps, rps + QStringLiteral("/2A-rps.xml"));

    // The path names a file while the list holds two notes. The refusal comes back as false with
    // an error text, and the file must not exist afterwards, not even with the first note in it.
    EXPECT_FALSE(nfse.NotasFiscais().GravarXML(rps + QStringLiteral("/lote.xml")));
    EXPECT_FALSE(nfse.NotasFiscais().Erro().isEmpty());
    EXPECT_FALSE(QFile::exists(rps + QStringLiteral("/lote.xml")));

    // Brings the list down to a single note, for which an explicit file name is allowed.
    nfse.NotasFiscais().Clear();
    nota(QStringLiteral("3"));
    ASSERT_TRUE(nfse.NotasFiscais().GravarXML(rps + QStringLiteral("/um.xml")));
    EXPECT_TRUE(le(rps + QStringLiteral("/um.xml")).contains("<Numero>3</Numero>"));
}

// The stream is emptied and gets the bytes of the encoding the document declares.
TEST_F(OperacoesLegado, StreamHoldsTheDocumentInItsDeclaredEncoding)
{
    // The declaration placed in the document and the encoding its bytes must then have. Without a
    // declaration UTF-8 is expected, the default XML itself prescribes.
    struct Caso {
        const char* declaracao;
        const char* codificacao;
    } casos[] = {{"<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>", "ISO-8859-1"},
                 {"<?xml version=\"1.0\" encoding=\"UTF-8\"?>", "UTF-8"},
                 {"", "UTF-8"}};
    for (const Caso& c : casos) {
        const QString xml = QString::fromLatin1(c.declaracao) + QStringLiteral("<Rps><Discriminacao>Ação &amp; peça</Discriminacao></Rps>");
        NotaFiscal& n = nota(QStringLiteral("9"), xml);
        // The buffer starts with more bytes than the document needs, so if it were not cut,
        // leftover x characters would show up in the comparison.
        QByteArray bytes(4096, 'x');
        QBuffer stream(&bytes);
        ASSERT_TRUE(n.GravarStream(stream));
        // The expected bytes are produced independently from the same text. The accented letters
        // take one byte each in ISO-8859-1 and two in UTF-8, so a wrong encoding cannot pass.
        QStringEncoder e(c.codificacao);
        EXPECT_EQ(bytes, QByteArray(e.encode(xml))) << c.codificacao;
    }
}

// Whether openssl, with the certificate's public key, finds `assinatura` (Base64) to be the RSA-SHA1 of `bytes`.
QString conferirRsaSha1(const QByteArray& bytes, const QString& assinatura)
{
    QTemporaryDir d;
    // openssl reads its inputs from files, so the certificate, the signed bytes and the decoded
    // signature are each written to the temporary folder.
    grava(d.filePath(QStringLiteral("cert.pem")), fiscal::testing::pki().a1.certificate.pem());
    grava(d.filePath(QStringLiteral("texto")), bytes);
    grava(d.filePath(QStringLiteral("sig")), QByteArray::fromBase64(assinatura.toLatin1()));
    QProcess p;
    // Joins the error output to the normal one, so the returned text also holds the reason openssl
    // gives.
    p.setProcessChannelMode(QProcess::MergedChannels);
    // openssl dgst takes a public key and not a certificate, so the key is extracted first. The
    // wait below matters because the next command reads pub.pem.
    p.start(QStringLiteral("openssl"), {QStringLiteral("x509"), QStringLiteral("-pubkey"), QStringLiteral("-noout"), QStringLiteral("-in"),
                                        d.filePath(QStringLiteral("cert.pem")), QStringLiteral("-out"), d.filePath(QStringLiteral("pub.pem"))});
    p.waitForFinished();
    p.start(QStringLiteral("openssl"), {QStringLiteral("dgst"), QStringLiteral("-sha1"), QStringLiteral("-verify"),
                                        d.filePath(QStringLiteral("pub.pem")), QStringLiteral("-signature"),
                                        d.filePath(QStringLiteral("sig")), d.filePath(QStringLiteral("texto"))});
    p.waitForFinished();
    const QString saida = QString::fromLocal8Bit(p.readAll()).trimmed();
    return saida == u"Verified OK" ? QString() : saida;
}

// The signed text is a row of fixed-width fields without separators, so one field of the wrong
// width shifts all that follow. The test checks the text first and then the signature made over
// it.
TEST_F(OperacoesLegado, SaoPauloRpsSignatureTextAndItsRsaSha1)
{
    NotaFiscal& n = nota(QStringLiteral("31"));
    TNFSe& f = n.NFSe();
    f.Prestador.InscricaoMunicipal = QStringLiteral("998877");
    // The euro sign is in the series because it exists in Windows-1252 but not in ISO-8859-1,
    // which shows later which encoding was signed.
    f.IdentificacaoRps.Serie = QStringLiteral("€1");
    f.DataEmissao = 45300; // 2024-01-09
    f.TipoTributacaoRPS = TnfseTTributacaoRPS::ttTribnoMun;
    f.Servico.Valores.IssRetido = TnfseSituacaoTributaria::stNormal;
    f.Servico.Valores.ValorServicos = Moeda::parse(u"1234.5");
    f.Servico.ItemListaServico = QStringLiteral("14.01");
    f.Tomador.IdentificacaoTomador.CpfCnpj = QStringLiteral("98.765.432/0001-10");
    const QString valores = QStringLiteral("000000000123450" "000000000000000" "01401");
    // Numbers are padded with zeros on the left, the series with spaces on the right. 998877
    // becomes 00998877, 1234.5 becomes 123450 hundredths in fifteen digits, and item 14.01 becomes
    // 01401. The taker's punctuation is removed, and a 2 before it marks a CNPJ.
    EXPECT_EQ(n.TextoAssinaturaRps(), QString(QStringLiteral("00998877" "€1   " "000000000031" "20240109" "T" "N" "N") + valores
                                              + QStringLiteral("2" "98765432000110")))
        << n.TextoAssinaturaRps().toStdString();

    // The taker's type follows from the number of digits: eleven give 1 and are padded to
    // fourteen, fourteen give 2, and none gives 3 with fourteen zeros. An intermediary with
    // fourteen digits is appended in the same way; 123 is neither length and adds nothing.
    struct Caso {
        const char* tomador;
        const char* intermediario;
        TnfseSituacaoTributaria retido;
        TnfseStatusRPS status;
        const char* antes; // tributacao, status, ISS withheld
        const char* depois; // taker and intermediary
    } casos[] = {
        {"123.456.789-01", "", TnfseSituacaoTributaria::stRetencao, TnfseStatusRPS::srNormal, "TNS", "1" "00012345678901"},
        {"", "11.222.333/0001-81", TnfseSituacaoTributaria::stSubstituicao, TnfseStatusRPS::srCancelado, "TC",
         "3" "00000000000000" "2" "11222333000181" "S"},
        {"98765432000110", "123", TnfseSituacaoTributaria::stNormal, TnfseStatusRPS::srNormal, "TNN", "2" "98765432000110"},
    };
    // The same note is reused, so each row sets all the fields that vary and nothing carries over
    // from the one before.
    for (const Caso& c : casos) {
        f.Tomador.IdentificacaoTomador.CpfCnpj = QString::fromLatin1(c.tomador);
        f.IntermediarioServico.CpfCnpj = QString::fromLatin1(c.intermediario);
        f.Servico.Valores.IssRetido = c.retido;
        f.Status = c.status;
        // The first 33 characters do not change between rows: 8 for the registration, 5 for the
        // series, 12 for the number and 8 for the date. The comparison starts right after them.
        EXPECT_EQ(n.TextoAssinaturaRps().mid(33), QString(QString::fromLatin1(c.antes) + valores + QString::fromLatin1(c.depois)))
            << c.antes << " " << c.depois;
    }

    // Undoes the last row, whose intermediary is still set, before the note is signed.
    f.Tomador.IdentificacaoTomador.CpfCnpj = QStringLiteral("98765432000110");
    f.IntermediarioServico.CpfCnpj.clear();
    f.Status = TnfseStatusRPS::srNormal;
    f.Servico.Valores.IssRetido = TnfseSituacaoTributaria::stNormal;
    n.GerarAssinaturaRps();
    QStringEncoder cp1252("Windows-1252");
    // The signature covers bytes, so the text has to be encoded exactly as it was for signing.
    const QByteArray bytes = cp1252.encode(n.TextoAssinaturaRps());
    // The registration fills bytes 0 to 7, so the series starts at 8. In UTF-8 the euro sign would
    // take three bytes there instead of this one.
    EXPECT_EQ(bytes.mid(8, 1), QByteArray("\x80")) << "the euro sign in Windows-1252";
    EXPECT_EQ(conferirRsaSha1(bytes, f.Assinatura), QString());

    // A value longer than its field is refused, not cut into another value.
    f.IdentificacaoRps.Numero = QStringLiteral("1234567890123");
    // Thirteen digits do not fit the twelve of the number field. The exception leaves through the
    // signing call, which builds the text first.
    EXPECT_THROW(n.GerarAssinaturaRps(), EZUDaNFSeException);
    f.IdentificacaoRps.Numero = QStringLiteral("31");
    // The number was made valid again just before, so the exception can only come from this
    // registration, nine digits for a field of eight.
    f.Prestador.InscricaoMunicipal = QStringLiteral("123456789");
    EXPECT_THROW((void)n.TextoAssinaturaRps(), EZUDaNFSeException);
}

// The rewriting turns an empty element written as an opening and a closing tag into the
// self-closing form, for five exact spellings only.
TEST_F(OperacoesLegado, TagTransformRewritesOnlyTheFiveSignatureForms)
{
    // Holds the five forms once each, plus two near misses: a SHA-256 digest and a digest with the
    // ds prefix. Both must come through unchanged.
    const QString entrada = QStringLiteral(
        "<Signature><SignedInfo>"
        "<CanonicalizationMethod Algorithm=\"http://www.w3.org/TR/2001/REC-xml-c14n-20010315\"></CanonicalizationMethod>"
        "<SignatureMethod Algorithm=\"http://www.w3.org/2000/09/xmldsig#rsa-sha1\"></SignatureMethod>"
        "<Reference URI=\"#a\"><Transforms>"
        "<Transform Algorithm=\"http://www.w3.org/2000/09/xmldsig#enveloped-signature\"></Transform>"
        "<Transform Algorithm=\"http://www.w3.org/TR/2001/REC-xml-c14n-20010315\"></Transform></Transforms>"
        "<DigestMethod Algorithm=\"http://www.w3.org/2000/09/xmldsig#sha1\"></DigestMethod>"
        "<DigestMethod Algorithm=\"http://www.w3.org/2001/04/xmlenc#sha256\"></DigestMethod>"
        "<ds:DigestMethod Algorithm=\"http://www.w3.org/2000/09/xmldsig#sha1\"></ds:DigestMethod>"
        "</Reference></SignedInfo></Signature>");
    TNotasFiscais& lista = nfse.NotasFiscais();
    // The option is off by default, and the text is then returned as it came.
    EXPECT_EQ(lista.AplicarTagTransform(entrada), entrada) << "off";
    nfse.Configuracoes().Geral().ConfigRemover.TagTransform = true;
    // The short form has a space before the slash, and the whole text is compared, so the tags
    // around the five forms are covered too.
    EXPECT_EQ(lista.AplicarTagTransform(entrada),
              QStringLiteral(
                  "<Signature><SignedInfo>"
                  "<CanonicalizationMethod Algorithm=\"http://www.w3.org/TR/2001/REC-xml-c14n-20010315\" />"
                  "<SignatureMethod Algorithm=\"http://www.w3.org/2000/09/xmldsig#rsa-sha1\" />"
                  "<Reference URI=\"#a\"><Transforms>"
                  "<Transform Algorithm=\"http://www.w3.org/2000/09/xmldsig#enveloped-signature\" />"
                  "<Transform Algorithm=\"http://www.w3.org/TR/2001/REC-xml-c14n-20010315\" /></Transforms>"
                  "<DigestMethod Algorithm=\"http://www.w3.org/2000/09/xmldsig#sha1\" />"
                  "<DigestMethod Algorithm=\"http://www.w3.org/2001/04/xmlenc#sha256\"></DigestMethod>"
                  "<ds:DigestMethod Algorithm=\"http://www.w3.org/2000/09/xmldsig#sha1\"></ds:DigestMethod>"
                  "</Reference></SignedInfo></Signature>"));
}

// None of the older providers' schemas ships with the project, so the batch check is shown on a schema of
// its own shape.
TEST_F(OperacoesLegado, BatchCheckedAgainstItsSchema)
{
    const QString xsd = pasta.filePath(QStringLiteral("lote.xsd"));
    // Numero must be a positive integer, which gives the test an easy way to break a batch. The
    // elements are qualified, so a batch has to declare the same namespace to match at all.
    grava(xsd, R"(<xs:schema xmlns:xs="http://www.w3.org/2001/XMLSchema" targetNamespace="http://lote.teste"
 xmlns="http://lote.teste" elementFormDefault="qualified"><xs:element name="Lote"><xs:complexType><xs:sequence>
<xs:element name="Numero" type="xs:positiveInteger"/><xs:element name="Nome" type="xs:string"/>
</xs:sequence></xs:complexType></xs:element></xs:schema>)");
    TNotasFiscais& lista = nfse.NotasFiscais();
    // The batch number is taken from the list and not from the document; it appears in the error
    // message below.
    lista.NumeroLote = QStringLiteral("7");
    EXPECT_NO_THROW(lista.ValidarLote(
        QStringLiteral("<Lote xmlns=\"http://lote.teste\"><Numero>7</Numero><Nome>A &amp; &lt;B&gt;</Nome></Lote>"), xsd));
    EXPECT_TRUE(lista.ErroValidacao().isEmpty());

    // The word sete is well-formed content but no integer, so the failure comes from the schema
    // and not from the parser.
    const QString ruim = QStringLiteral("<Lote xmlns=\"http://lote.teste\"><Numero>sete</Numero><Nome>A</Nome></Lote>");
    const QString inicio = QStringLiteral("Falha na validação dos dados do lote: 7\r\n");
    try {
        lista.ValidarLote(ruim, xsd);
        // Reached only if no exception was thrown. It records a failure, since the try block alone
        // would let a batch accepted by mistake go by.
        ADD_FAILURE() << "an invalid batch passed";
    } catch (const EZUDaNFSeException& e) {
        // The exception and the list carry the same complete text, so a caller can read the reason
        // from either one.
        EXPECT_EQ(e.message(), lista.ErroValidacaoCompleto());
        EXPECT_TRUE(e.message().startsWith(inicio)) << e.message().toStdString();
        EXPECT_TRUE(e.message().contains(QLatin1String("Numero"))) << "the validator's reason";
    }
    // With this option off the message ends after its first line: the batch is still refused, but
    // the validator's reason is left out.
    nfse.Configuracoes().Geral().ExibirErroSchema = false;
    try {
        lista.ValidarLote(ruim, xsd);
        ADD_FAILURE() << "an invalid batch passed";
    } catch (const EZUDaNFSeException& e) {
        EXPECT_EQ(e.message(), inicio);
        EXPECT_EQ(lista.ErroValidacao(), inicio);
    }
    // A schema file that does not exist is a different kind of failure from an invalid batch and
    // raises another exception type.
    EXPECT_THROW(lista.ValidarLote(ruim, pasta.filePath(QStringLiteral("falta.xsd"))), ZADOdUVuDuriduvor);
}

} // namespace
} // namespace kiv::fiscal::nfselegado
