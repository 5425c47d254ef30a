// The certificate facade: loading a PFX, certificate data, hashes, signing an NF-e and checking it, schema checks,
// and the store of tokens and PKCS#12 files.
#include "TransporteTestPki.h"
#include "fiscal/base/ZADOdUVuDuriduvor.h"
#include "fiscal/base/ssl/TDFeSSL.h"
#include "fiscal/base/ssl/TDFeOpenSSL.h"
#include "fiscal/base/ssl/TDFeWinCrypt.h"
#include "platform/crypto/Digest.h"
#include "platform/crypto/XmlSigner.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <gtest/gtest.h>
#include <openssl/crypto.h>

using namespace kiv::fiscal;
using kiv::fiscal::testing::mensagem;
using kiv::fiscal::testing::pki;
using kiv::fiscal::testing::TransportePki;

namespace {

// Setup shared by most of these tests: OpenSSL for keys and hashes, libxml2 for signing, the PFX
// as bytes in memory, and the test authority as the trust anchor. The certificate is not loaded
// here. The first call that needs it does that, which lets a test still change the password or the
// source beforehand.
std::unique_ptr<TDFeSSL> facadeOpenSSL(const QByteArray& pfx = pki().pfx)
{
    auto ssl = std::make_unique<TDFeSSL>();
    ssl->setSSLCryptLib(TSSLCryptLib::cryOpenSSL);
    ssl->setSSLXmlSignLib(TSSLXmlSignLib::xsLibXml2);
    ssl->setDadosPFX(pfx);
    ssl->setSenha(TransportePki::kSenha);
    ssl->ArquivoCA = pki().caFile;
    return ssl;
}

// A small NF-e as the writer would hand it over: one item, access key in the Id.
const QString kNFe = QStringLiteral(
    "<NFe xmlns=\"http://www.portalfiscal.inf.br/nfe\"><infNFe versao=\"4.00\" "
    "Id=\"NFe35240311222333000181550010000000011123456786\"><ide><cUF>35</cUF></ide>"
    "<emit><CNPJ>11222333000181</CNPJ><xNome>EMPRESA TESTE LTDA</xNome></emit>"
    "<det nItem=\"1\"><prod><cProd>001</cProd><xProd>PARAFUSO Ç</xProd></prod></det>"
    "<total><ICMSTot><vNF>10.00</vNF></ICMSTot></total></infNFe></NFe>");

// The copy in the source tree wins when the variable is set and the file is there. Otherwise the
// fixed path is returned without a look at the disk, so a schema absent there shows up later, in
// Validar.
QString schemaNFe()
{
    const QString fonte = qEnvironmentVariable("KIV_SOURCE_DIR");
    const QString local = fonte + QStringLiteral("/resources/schemas/nfe/PL_010_V1.30/nfe_v4.00.xsd");
    // The test for an empty variable is needed: without it the joined path would start at
    // "/resources" and could match a file at the root of the disk.
    if (!fonte.isEmpty() && QFile::exists(local))
        return local;
    return QStringLiteral("/work/shared/schemas/nfe/PL_010_V1.30/nfe_v4.00.xsd");
}

// xmlsec1 verifies the file against the test authority; true when it says OK.
bool xmlsecVerifica(const QByteArray& xml, QString& saida)
{
    QTemporaryDir dir;
    const QString arq = dir.filePath(QStringLiteral("nfe.xml"));
    QFile f(arq);
    f.open(QIODevice::WriteOnly);
    f.write(xml);
    // Closing flushes the text to disk before the other process opens the file.
    f.close();
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    // There is no DTD to say which attribute is an ID, so --id-attr names it. Without it the
    // reference "#NFe35..." could not be resolved to infNFe.
    p.start(QStringLiteral("xmlsec1"), {QStringLiteral("--verify"), QStringLiteral("--id-attr:Id"),
                                         QStringLiteral("infNFe"), QStringLiteral("--trusted-pem"), pki().caFile,
                                         arq});
    p.waitForFinished(60000);
    saida = QString::fromLocal8Bit(p.readAll());
    return p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

} // namespace

TEST(TDFeSSLCertificado, PfxLoadsWithItsData)
{
    auto ssl = facadeOpenSSL();
    // This has to stand before the first Cert... call: the setters merely note the source, and
    // reading a field would already load the certificate.
    EXPECT_FALSE(ssl->CertificadoLido());
    // Reading a field loads the certificate from the configured source.
    EXPECT_EQ(ssl->CertCNPJ(), QStringLiteral("11222333000181"));
    EXPECT_TRUE(ssl->CertificadoLido());
    EXPECT_EQ(ssl->CertRazaoSocial(), QStringLiteral("EMPRESA TESTE LTDA"));
    EXPECT_EQ(ssl->CertCertificadora(), QStringLiteral("AC KIV TESTE"));
    EXPECT_EQ(ssl->CertNumeroSerie(), pki().a1.certificate.serialNumberHex());
    EXPECT_EQ(ssl->CertTipo(), TSSLTipoCertificado::tpcA1);
    // Compared as a UTC day, so that the time zone of the machine cannot move the expiry to the
    // day before or after.
    EXPECT_EQ(ssl->CertDataVenc().toUTC().date(), pki().a1.certificate.notAfter().date());
}

TEST(TDFeSSLCertificado, WrongPasswordIsRefusedAndLeavesNothingLoaded)
{
    auto ssl = facadeOpenSSL();
    ssl->setSenha("errada");
    const QString msg = mensagem([&] { ssl->CarregarCertificado(); });
    // Just the beginning is fixed. What follows "Detalhe: " depends on the reason the library
    // gives.
    EXPECT_TRUE(msg.startsWith(
        QStringLiteral("Erro ao ler informações do Certificado.\r\nProvavelmente a senha está errada\r\nDetalhe: ")))
        << msg.toStdString();
    // Said once, with the library's reason in Portuguese and never its English text.
    EXPECT_EQ(msg.count(QStringLiteral("Provavelmente")), 1) << msg.toStdString();
    // OpenSSL's own error strings carry this word, as in "digital envelope routines", so its
    // absence shows that the raw text was not passed on.
    EXPECT_FALSE(msg.contains(QStringLiteral("routines"))) << msg.toStdString();
    EXPECT_FALSE(ssl->CertificadoLido());
}

// The sources exclude one another: a serial number clears the file and the URL, and PFX bytes
// clear the serial number. A file set after a URL is the exception and leaves the URL standing.
// The second half covers the password, whose change drops a loaded certificate.
TEST(TDFeSSLCertificado, SourceRules)
{
    TDFeSSL ssl;
    ssl.setSSLCryptLib(TSSLCryptLib::cryOpenSSL);
    ssl.setURLPFX(QStringLiteral("https://127.0.0.1/a.pfx"));
    ssl.setArquivoPFX(QStringLiteral("/tmp/a.pfx"));
    EXPECT_EQ(ssl.URLPFX(), QStringLiteral("https://127.0.0.1/a.pfx"));  // the file is the URL's local copy
    // Blanks are removed and letters raised, " 0a 1b 2c " becoming "0A1B2C", so a serial number
    // pasted from a certificate viewer has the same form as one typed by hand.
    ssl.setNumeroSerie(QStringLiteral(" 0a 1b 2c "));
    EXPECT_EQ(ssl.NumeroSerie(), QStringLiteral("0A1B2C"));
    EXPECT_TRUE(ssl.ArquivoPFX().isEmpty());
    EXPECT_TRUE(ssl.URLPFX().isEmpty());
    ssl.setDadosPFX(pki().pfx);
    EXPECT_TRUE(ssl.NumeroSerie().isEmpty());
    ssl.setSenha(TransportePki::kSenha);
    ssl.CarregarCertificado();
    ssl.setSenha(TransportePki::kSenha);  // the same password keeps the certificate
    EXPECT_TRUE(ssl.CertificadoLido());
    // A different password no longer matches what was loaded, so the certificate goes and the next
    // use has to open the PFX again.
    ssl.setSenha("outra");
    EXPECT_FALSE(ssl.CertificadoLido());
    EXPECT_EQ(ssl.Senha(), QByteArray("outra"));
}

// Choosing a library that is not supported raises an error and must change nothing: the getters
// still name the earlier choice, and the CNPJ read afterwards shows that the back end can still
// load a certificate.
TEST(TDFeSSLCertificado, RefusedLibraryKeepsTheWorkingBackEnd)
{
    auto ssl = facadeOpenSSL();
    EXPECT_EQ(mensagem([&] { ssl->setSSLCryptLib(TSSLCryptLib::cryCapicom); }),
              QStringLiteral("Suporte a libCapicom foi desativado por compilação {$DEFINE DFE_SEM_CAPICOM}"));
    EXPECT_TRUE(mensagem([&] { ssl->setSSLXmlSignLib(TSSLXmlSignLib::xsXmlSec); }).startsWith("Suporte a \"xsXmlSec\""));
    EXPECT_EQ(ssl->SSLCryptLib(), TSSLCryptLib::cryOpenSSL);
    EXPECT_EQ(ssl->SSLXmlSignLib(), TSSLXmlSignLib::xsLibXml2);
    EXPECT_EQ(ssl->CertCNPJ(), QStringLiteral("11222333000181"));
    // With no library chosen, the base classes answer and raise an error naming the operation.
    // Hashing and signing are chosen separately, so each is asked.
    TDFeSSL nada;
    EXPECT_EQ(mensagem([&] { (void)nada.CalcHash(QByteArray("x"), TSSLDgst::dgstSHA1); }),
              QStringLiteral("\"CalcHash\" não suportado em: TDFeSSLCryptClass"));
    EXPECT_EQ(mensagem([&] { (void)nada.Assinar(kNFe, "NFe", "infNFe"); }),
              QStringLiteral("TDFeSSLXmlSignClass.Assinar, não implementado"));
}

// The comparison uses the first eight digits, the root that a company's branches share:
// 11.222.333/0002-62 passes against a certificate for 11.222.333/0001-81, while 11444777000161 has
// another root and is refused. Eleven digits are a CPF and are not compared.
TEST(TDFeSSLCertificado, CnpjOfTheDocumentAgainstTheCertificate)
{
    auto ssl = facadeOpenSSL();
    EXPECT_NO_THROW(ssl->ValidarCNPJCertificado(QStringLiteral("11.222.333/0002-62")));  // another branch
    EXPECT_NO_THROW(ssl->ValidarCNPJCertificado(QStringLiteral("123.456.789-09")));      // a CPF: no check
    EXPECT_EQ(mensagem([&] { ssl->ValidarCNPJCertificado(QStringLiteral("11444777000161")); }),
              QStringLiteral("O CNPJ do Documento é diferente do CNPJ do Certificado Digital"));
    // The root is right here, but the check digits should be 81 for this number and are 00, so the
    // document number itself is refused, with a message other than that for a different company.
    EXPECT_TRUE(mensagem([&] { ssl->ValidarCNPJCertificado(QStringLiteral("11222333000100")); })
                    .startsWith(QStringLiteral("Erro CNPJ Documento: ")));
}

TEST(TDFeSSLHash, DigestsSignaturesAndHmac)
{
    auto ssl = facadeOpenSSL();
    const QByteArray dados = "abc";
    // Published digests of "abc". Hexadecimal output is in capitals: 20 bytes of SHA-1 give 40
    // digits, and 32 bytes of SHA-256 give 44 characters of Base64.
    EXPECT_EQ(ssl->CalcHash(dados, TSSLDgst::dgstSHA1, TSSLHashOutput::outHexa),
              QByteArray("A9993E364706816ABA3E25717850C26C9CD0D89D"));
    EXPECT_EQ(ssl->CalcHash(dados, TSSLDgst::dgstSHA256, TSSLHashOutput::outBase64),
              QByteArray("ungWv48Bz+pBQUDeXa4iI7ADYaOWF3qctBD/YfIAFa0="));
    const QByteArray bruto = ssl->CalcHash(dados, TSSLDgst::dgstSHA1, TSSLHashOutput::outBinary);
    EXPECT_TRUE(ssl->ValidarHash(dados, TSSLDgst::dgstSHA1, bruto));
    // A hash that merely contains the digest is no match.
    EXPECT_FALSE(ssl->ValidarHash(dados, TSSLDgst::dgstSHA1, "xx" + bruto + "yy"));
    // With the last argument true the result is a signature made with the certificate's private
    // key, and ValidarHash checks it with the public key. Both calls need the same digest and the
    // same flag.
    const QByteArray assinatura = ssl->CalcHash(dados, TSSLDgst::dgstSHA256, TSSLHashOutput::outBinary, true);
    EXPECT_TRUE(ssl->ValidarHash(dados, TSSLDgst::dgstSHA256, assinatura, true));
    EXPECT_FALSE(ssl->ValidarHash(QByteArray("abd"), TSSLDgst::dgstSHA256, assinatura, true));

    QByteArray vazio;
    QBuffer b(&vazio);
    // Opened for reading, so that the error below comes from the lack of data and not from a
    // closed device.
    b.open(QIODevice::ReadOnly);
    EXPECT_EQ(mensagem([&] { (void)ssl->CalcHash(&b, TSSLDgst::dgstSHA1); }), QStringLiteral("Stream vazio"));
    // nullptr selects the stream overload, because converting it to a pointer ranks above building
    // a QByteArray from it.
    EXPECT_EQ(mensagem([&] { (void)ssl->CalcHash(nullptr, TSSLDgst::dgstSHA1); }), QStringLiteral("Stream inválido"));
    // An empty expected hash is a mistake of the caller and raises an error, where a hash that
    // differs just returns false.
    EXPECT_EQ(mensagem([&] { (void)ssl->ValidarHash(dados, TSSLDgst::dgstSHA1, {}); }), QStringLiteral("Hash vazio"));

    // RFC 2202 and RFC 4231, test case 2; SHA-512 with its own 128-byte block.
    EXPECT_EQ(ssl->CalcHMAC("what do ya want for nothing?", "Jefe", TSSLDgst::dgstSHA1).toHex(),
              QByteArray("effcdf6ae5eb2fa2d27416d5f184df9c259a7c79"));
    EXPECT_EQ(ssl->CalcHMAC("what do ya want for nothing?", "Jefe", TSSLDgst::dgstSHA512).toHex(),
              QByteArray("164b7a7bfcf819e2e395fbe73b56e0a387bd64222e831fd610270cd7ea250554"
                         "9758bf75c05a994a6d034f65f8f0e6fdcaeab1a34d4a6b4b636e070a38bce737"));
}

// GoogleTest builds a new fixture for each test, so the digest, the authority file and the hook
// that a test sets on the facade do not reach the next one.
class TDFeSSLAssinatura : public ::testing::Test {
protected:
    std::unique_ptr<TDFeSSL> ssl = facadeOpenSSL();
};

TEST_F(TDFeSSLAssinatura, SignedNFeVerifiesWithXmlsecAndOurVerifier)
{
    const QString assinado = ssl->Assinar(kNFe, QStringLiteral("NFe"), QStringLiteral("infNFe"));
    // The signature is the last child of NFe, beside infNFe and not inside it, so adding it does
    // not alter the content whose digest it holds.
    EXPECT_TRUE(assinado.endsWith(QStringLiteral("</Signature></NFe>")));
    EXPECT_TRUE(assinado.contains(QStringLiteral("<Reference URI=\"#NFe35240311222333000181550010000000011123456786\">")));
    EXPECT_TRUE(assinado.contains(QStringLiteral("http://www.w3.org/2000/09/xmldsig#rsa-sha1")));
    // The Base64 values have to be written without line breaks too, not just the markup around
    // them.
    EXPECT_FALSE(assinado.contains(QLatin1Char('\n')));
    EXPECT_TRUE(assinado.contains(QString::fromLatin1(pki().a1.certificate.derBase64())));

    QString saida;
    // An independent program checks first, so a mistake shared by our signer and our verifier
    // cannot pass unnoticed.
    EXPECT_TRUE(xmlsecVerifica(assinado.toUtf8(), saida)) << saida.toStdString();
    QString msg;
    EXPECT_TRUE(ssl->VerificarAssinatura(assinado, msg, QStringLiteral("infNFe"))) << msg.toStdString();
    // Two separate answers: VerificarAssinatura says whether the signature fits the content,
    // AssinaturaConfiavel whether the signer's certificate leads to the authority in ArquivoCA.
    EXPECT_TRUE(ssl->AssinaturaConfiavel()) << ssl->MotivoAssinaturaNaoConfiavel().toStdString();

    // One byte changed inside the signed element.
    QString adulterado = assinado;
    adulterado.replace(QStringLiteral("<vNF>10.00</vNF>"), QStringLiteral("<vNF>19.00</vNF>"));
    EXPECT_FALSE(xmlsecVerifica(adulterado.toUtf8(), saida));
    EXPECT_FALSE(ssl->VerificarAssinatura(adulterado, msg, QStringLiteral("infNFe")));
    // The digest of the content is what fails, so the message tells of changed content and names
    // the element.
    EXPECT_EQ(msg, QStringLiteral("DigestValue não confere. Conteúdo de \"infNFe\" foi alterado"));

    // The check unloads the public certificate: the next signature uses the configured one again.
    EXPECT_NO_THROW((void)ssl->Assinar(kNFe, QStringLiteral("NFe"), QStringLiteral("infNFe")));
}

TEST_F(TDFeSSLAssinatura, WrappedNFeIsRefusedAndOnlyTheSignedElementIsHandedOut)
{
    const QString assinado = ssl->Assinar(kNFe, QStringLiteral("NFe"), QStringLiteral("infNFe"));
    QString msg;
    ASSERT_TRUE(ssl->VerificarAssinatura(assinado, msg, QStringLiteral("infNFe"))) << msg.toStdString();
    EXPECT_TRUE(ssl->ElementoAssinado().startsWith("<infNFe"));
    EXPECT_TRUE(ssl->ElementoAssinado().contains("<vNF>10.00</vNF>"));

    // A forged infNFe, worth 1.00, where a reader looks first.
    const QString falso = QStringLiteral("<infNFe versao=\"4.00\" Id=\"NFe35240311222333000181550010000000011123456786\">"
                                         "<total><ICMSTot><vNF>1.00</vNF></ICMSTot></total></infNFe>");
    const qsizetype inicio = assinado.indexOf(QStringLiteral("<infNFe"));
    // The 9 is the length of "</infNFe>", which puts the end just past the closing tag. The
    // signature is then the text from there up to "</NFe>".
    const qsizetype fim = assinado.indexOf(QStringLiteral("</infNFe>")) + 9;
    const QString original = assinado.mid(inicio, fim - inicio);
    QString semId = falso;
    // The forged element gets an Id starting with "NFx", so the signature's reference still finds
    // a single element, the real one. A refusal then cannot be put down to a duplicated Id.
    semId.replace(QStringLiteral("Id=\"NFe"), QStringLiteral("Id=\"NFx"));
    const QString ns = QStringLiteral(" xmlns=\"http://www.portalfiscal.inf.br/nfe\"");
    const QString assinatura = assinado.mid(fim, assinado.indexOf(QStringLiteral("</NFe>")) - fim);
    // In each case the signed infNFe and its signature keep their text, so comparing digests is
    // not enough to refuse them. The refusal has to come from where the elements stand: infNFe
    // must be the one directly under the NFe that holds the signature, with no other beside it or
    // before it.
    struct Caso {
        const char* nome;
        QString xml;
    } casos[] = {
        {"forged infNFe first, signed one beside it", QString(assinado).insert(inicio, semId)},
        {"signed infNFe moved into a wrapper",
         QStringLiteral("<NFe") + ns + QStringLiteral(">") + semId + QStringLiteral("<extra>") + original
             + QStringLiteral("</extra>") + assinatura + QStringLiteral("</NFe>")},
        {"forged NFe before the signed one in a batch",
         QStringLiteral("<lote") + ns + QStringLiteral("><NFe>") + semId + QStringLiteral("</NFe>") + assinado.mid(assinado.indexOf(QStringLiteral("<NFe")))
             + QStringLiteral("</lote>")},
        {"signed pair under another element than NFe",
         QString(assinado).replace(QStringLiteral("<NFe "), QStringLiteral("<CTe ")).replace(QStringLiteral("</NFe>"), QStringLiteral("</CTe>"))},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        EXPECT_FALSE(ssl->VerificarAssinatura(c.xml, msg, QStringLiteral("infNFe")));
        EXPECT_FALSE(msg.isEmpty());
        // The successful check above had filled this, so being empty shows that a refusal clears
        // it and a caller cannot pick up the element of an earlier document.
        EXPECT_TRUE(ssl->ElementoAssinado().isEmpty());
    }
}

// The content is intact and the signature fits it, so the check returns true. Just the trust
// answer is negative, with its reason, and a caller has to ask for both.
TEST_F(TDFeSSLAssinatura, SignerOfAnUntrustedAuthorityIsReported)
{
    const QString assinado = ssl->Assinar(kNFe, QStringLiteral("NFe"), QStringLiteral("infNFe"));
    kiv::platform::crypto::testing::TestCa outra(QStringLiteral("OUTRA AC"));
    // The facade is given a path and not the certificate, so the folder has to live until the
    // verification is over.
    QTemporaryDir dir;
    outra.writePem(dir.filePath(QStringLiteral("outra.pem")));
    ssl->ArquivoCA = dir.filePath(QStringLiteral("outra.pem"));
    QString msg;
    EXPECT_TRUE(ssl->VerificarAssinatura(assinado, msg, QStringLiteral("infNFe")));
    EXPECT_FALSE(ssl->AssinaturaConfiavel());
    EXPECT_FALSE(ssl->MotivoAssinaturaNaoConfiavel().isEmpty());
}

TEST_F(TDFeSSLAssinatura, DeclarationsDigestsAndResigning)
{
    const QString comDeclaracao = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>") + kNFe;
    const QString a = ssl->Assinar(comDeclaracao, QStringLiteral("NFe"), QStringLiteral("infNFe"));
    EXPECT_TRUE(a.startsWith(QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?><NFe")));
    // No declaration is added when the text came without one.
    EXPECT_FALSE(ssl->Assinar(kNFe, QStringLiteral("NFe"), QStringLiteral("infNFe")).startsWith(QStringLiteral("<?xml")));

    // Signing again replaces the signature.
    const QString duas = ssl->Assinar(a, QStringLiteral("NFe"), QStringLiteral("infNFe"));
    // The blank after the name matters: without it SignatureMethod and SignatureValue would be
    // counted as well.
    EXPECT_EQ(duas.count(QStringLiteral("<Signature ")), 1);

    // Both settings are read when signing, so they can change between two calls on the same
    // facade. Exclusive canonicalization has its own identifier in the signature, and xmlsec1 has
    // to follow it.
    ssl->SSLDgst = TSSLDgst::dgstSHA256;
    ssl->SSLC14NMode = TSSLC14NMode::cmC14N_EXCLUSIVE;
    const QString sha256 = ssl->Assinar(kNFe, QStringLiteral("NFe"), QStringLiteral("infNFe"));
    EXPECT_TRUE(sha256.contains(QStringLiteral("http://www.w3.org/2001/04/xmldsig-more#rsa-sha256")));
    EXPECT_TRUE(sha256.contains(QStringLiteral("http://www.w3.org/2001/10/xml-exc-c14n#")));
    QString saida;
    EXPECT_TRUE(xmlsecVerifica(sha256.toUtf8(), saida)) << saida.toStdString();

    // The hook that changes the text takes over the signing.
    ssl->AntesDeAssinar = [](QString& xml, const QString&, const QString&, const QString&, const QString&,
                             const QString&) { xml = QStringLiteral("<assinado/>"); };
    EXPECT_EQ(ssl->Assinar(kNFe, QStringLiteral("NFe"), QStringLiteral("infNFe")), QStringLiteral("<assinado/>"));
}

// What the NF-e writer vouches for about its text: infNFe's bounds, its Id, the end of NFe.
kiv::platform::crypto::XmlCanonicalSpan trechoDoEscritor(const QByteArray& xml)
{
    kiv::platform::crypto::XmlCanonicalSpan t;
    // Positions are counted in UTF-8 bytes, which is why the search runs on the QByteArray. In the
    // QString they would be too small after the first accent, since "Ç" is one unit there and two
    // bytes here.
    t.begin = xml.indexOf("<infNFe ");
    t.end = xml.indexOf("</infNFe>") + 9;
    // The signature goes in right before the closing tag of NFe, so this position lies after the
    // end of the span and inserting there does not move the signed bytes.
    t.insertAt = xml.lastIndexOf("</NFe>");
    t.id = "NFe35240311222333000181550010000000011123456786";
    t.defaultNamespace = "http://www.portalfiscal.inf.br/nfe";
    return t;
}

// The bytes entry signs as the text entry does, byte for byte and with the same values kept: on the streamed road
// (canonical text), on the writer's (the span it vouches for), on the parsed one (a comment inside, a declaration
// of another encoding) and with names beyond ASCII (accents, a character outside the basic plane); a handler that
// takes over is given text.
TEST_F(TDFeSSLAssinatura, BytesAndTextEntriesSignAlike)
{
    QString nomes = kNFe;
    nomes.replace(QStringLiteral("EMPRESA TESTE LTDA"), QStringLiteral("MERCEARIA SÃO JOÃO & FILHOS <ÁGUA> 😀"));
    nomes.replace(QStringLiteral("PARAFUSO Ç"), QStringLiteral("AÇÚCAR CRISTAL ÜBER ñ"));
    // The line for the company name put "&", "<" and ">" in raw. They are escaped here, and before
    // this step the text is not well-formed XML.
    nomes.replace(QStringLiteral("& FILHOS <ÁGUA>"), QStringLiteral("&amp; FILHOS &lt;ÁGUA&gt;"));
    const QString declaracao = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>");
    QString comentario = nomes;
    comentario.replace(QStringLiteral("<total>"), QStringLiteral("<!-- conferido --><total>"));
    // as the writer writes it: attributes in canonical order
    QString escritor = declaracao + nomes;
    // Canonical form sorts attributes by name, and "Id" comes before "versao" because capitals
    // have lower codes. kNFe has them the other way round, so its bytes could not be vouched for
    // as canonical.
    escritor.replace(QStringLiteral("versao=\"4.00\" Id=\"NFe35240311222333000181550010000000011123456786\""),
                     QStringLiteral("Id=\"NFe35240311222333000181550010000000011123456786\" versao=\"4.00\""));
    // sha256 switches both the digest and the canonicalization, and trecho passes the span along.
    // In the ISO-8859-1 case the bytes handed over are still UTF-8: both entries have to agree
    // whatever the declaration says.
    const struct {
        const char* caso;
        QString xml;
        bool sha256;
        bool trecho = false;
    } casos[] = {
        {"writer's text", kNFe, false},
        {"declared, names beyond ASCII", declaracao + nomes, false},
        {"a comment inside (parsed)", declaracao + comentario, false},
        {"another encoding declared", QStringLiteral("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>") + nomes, false},
        {"SHA-256, exclusive", nomes, true},
        {"the writer's road", escritor, false, true},
        {"the writer's road, SHA-256, exclusive", escritor, true, true},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        // Both settings are written in each round, since the facade is shared and a SHA-256 case
        // would otherwise set the terms for the one after it.
        ssl->SSLDgst = c.sha256 ? TSSLDgst::dgstSHA256 : TSSLDgst::dgstSHA1;
        ssl->SSLC14NMode = c.sha256 ? TSSLC14NMode::cmC14N_EXCLUSIVE : TSSLC14NMode::cmC14N_1_0;
        const QString texto = ssl->Assinar(c.xml, QStringLiteral("NFe"), QStringLiteral("infNFe"));
        // Has to be a copy: signing the bytes below replaces the values that the facade keeps of
        // its last signature.
        const TDFeSSL::Assinatura porTexto = ssl->UltimaAssinatura();
        const QByteArray u = c.xml.toUtf8();
        const QByteArray bytes =
            c.trecho ? ssl->AssinarBytes(u, QStringLiteral("NFe"), QStringLiteral("infNFe"), trechoDoEscritor(u))
                     : ssl->AssinarBytes(u, QStringLiteral("NFe"), QStringLiteral("infNFe"));
        const TDFeSSL::Assinatura& porBytes = ssl->UltimaAssinatura();
        EXPECT_EQ(bytes.toStdString(), texto.toUtf8().toStdString());
        EXPECT_TRUE(porTexto.valida && porBytes.valida);
        EXPECT_EQ(porBytes.DigestValue, porTexto.DigestValue);
        // These can be compared because RSA signing with PKCS #1 v1.5 padding has no random part:
        // the same key and the same content give the same value.
        EXPECT_EQ(porBytes.SignatureValue, porTexto.SignatureValue);
        EXPECT_EQ(porBytes.URI, porTexto.URI);
        QString msg;
        EXPECT_TRUE(ssl->VerificarAssinatura(QString::fromUtf8(bytes), msg, QStringLiteral("infNFe"))) << msg.toStdString();
    }
    // Names come back as they went in: the escaped characters stay escaped, and the one outside
    // the basic plane is written as itself and not as a numeric reference.
    EXPECT_TRUE(QString::fromUtf8(ssl->AssinarBytes(nomes.toUtf8(), QStringLiteral("NFe"), QStringLiteral("infNFe")))
                    .contains(QStringLiteral("MERCEARIA SÃO JOÃO &amp; FILHOS &lt;ÁGUA&gt; 😀")));

    ssl->AntesDeAssinar = [](QString& xml, const QString&, const QString&, const QString&, const QString&,
                             const QString&) { xml.replace(QStringLiteral("<NFe"), QStringLiteral("<!-- ç --><NFe")); };
    // The handler changed the text, so that text is the result and no signature is added to it.
    EXPECT_EQ(QString::fromUtf8(ssl->AssinarBytes(kNFe.toUtf8(), QStringLiteral("NFe"), QStringLiteral("infNFe"))),
              QStringLiteral("<!-- ç -->") + kNFe);
    // The values kept from the signature before must not be taken for this document's, so they are
    // marked as not valid.
    EXPECT_FALSE(ssl->UltimaAssinatura().valida);
    const QByteArray u = escritor.toUtf8();
    // The handler takes precedence even when a span is given. Its comment shifts all that follows,
    // so the positions in the span would no longer fit the text.
    EXPECT_TRUE(QString::fromUtf8(ssl->AssinarBytes(u, QStringLiteral("NFe"), QStringLiteral("infNFe"), trechoDoEscritor(u)))
                    .contains(QStringLiteral("<!-- ç --><NFe")));
    EXPECT_FALSE(ssl->UltimaAssinatura().valida);
}

TEST(TDFeSSLValidar, SchemaMessagesAndMissingFiles)
{
    // Neither a cryptographic library nor a certificate is set: checking against a schema needs
    // just the XML library.
    TDFeSSL ssl;
    ssl.setSSLXmlSignLib(TSSLXmlSignLib::xsLibXml2);
    QString msg;
    EXPECT_FALSE(ssl.Validar(kNFe, schemaNFe(), msg));
    // The schema wants cNF after cUF, and the ide of the sample ends with cUF. Content that breaks
    // the schema returns false with a message, while a schema that is not named or not found
    // raises an error.
    EXPECT_TRUE(msg.contains(QStringLiteral("cNF"))) << msg.toStdString();
    EXPECT_EQ(mensagem([&] { ssl.Validar(kNFe, {}, msg); }), QStringLiteral("Arquivo de Schema não especificado"));
    EXPECT_EQ(mensagem([&] { ssl.Validar(kNFe, QStringLiteral("/nao/existe.xsd"), msg); }),
              QStringLiteral("Arquivo \r\n/nao/existe.xsd\r\nNão encontrado"));
}

// ---- store: a token on SoftHSM2 and a folder of PKCS#12 files ----------------------------------------------------

namespace {

const QString kModulo = QStringLiteral("/usr/lib/softhsm/libsofthsm2.so");

void executar(const QString& programa, const QStringList& args)
{
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(programa, args);
    // waitForFinished also returns false when the program could not start or ran past the minute.
    // Throwing stops the setup at the step that failed, with the program's output in the message.
    if (!p.waitForFinished(60000) || p.exitCode() != 0)
        throw std::runtime_error(QString(programa + QStringLiteral(": ") + QString::fromLocal8Bit(p.readAll())).toStdString());
}

// Builds a software token in a temporary folder: configuration first, then the token, its private
// key and its certificate. Each step needs the one before, and the folder must last as long as the
// token is used.
struct TokenA3 {
    QTemporaryDir dir;
    kiv::platform::crypto::testing::IssuedCertificate a3;

    TokenA3()
    {
        kiv::platform::crypto::testing::CertificateProfile p;
        p.subject = {{QStringLiteral("CN"), QStringLiteral("EMPRESA A3 LTDA:11222333000181")}};
        // Issued by the same authority as the PFX, so that xmlsecVerifica, which trusts that
        // authority, can accept what the token signs.
        a3 = TransportePki::instancia().ca.issue(p);
        QDir().mkpath(dir.filePath(QStringLiteral("tokens")));
        const QString conf = dir.filePath(QStringLiteral("softhsm2.conf"));
        QFile c(conf);
        c.open(QIODevice::WriteOnly);
        c.write("directories.tokendir = " + QFile::encodeName(dir.filePath(QStringLiteral("tokens")))
                + "\nobjectstore.backend = file\nlog.level = ERROR\n");
        c.close();
        // Set before the tools start, because they inherit the environment. The module loaded by
        // this process has to find the same token through it.
        qputenv("SOFTHSM2_CONF", QFile::encodeName(conf));
        QFile k(dir.filePath(QStringLiteral("key.pem")));
        k.open(QIODevice::WriteOnly);
        k.write(a3.keyPem());
        k.close();
        QFile d(dir.filePath(QStringLiteral("cert.der")));
        d.open(QIODevice::WriteOnly);
        d.write(a3.certificate.der());
        d.close();
        // --free takes an unused slot, whose number is not known in advance, so the later steps
        // address the token by its label.
        executar(QStringLiteral("softhsm2-util"),
                 {"--init-token", "--free", "--label", "kivfiscal", "--pin", "4321", "--so-pin", "123456"});
        // The key and the certificate get the same id, "02", which is how PKCS #11 pairs them.
        // softhsm2-util imports the key, and pkcs11-tool is used for the certificate.
        executar(QStringLiteral("softhsm2-util"), {"--import", dir.filePath(QStringLiteral("key.pem")), "--token",
                                                   "kivfiscal", "--label", "a3", "--id", "02", "--pin", "4321"});
        executar(QStringLiteral("pkcs11-tool"),
                 {"--module", kModulo, "--token-label", "kivfiscal", "--login", "--pin", "4321", "--write-object",
                  dir.filePath(QStringLiteral("cert.der")), "--type", "cert", "--id", "02", "--label", "a3"});
    }
};

} // namespace

TEST(TDFeWinCryptStore, TokenAndPfxFolderServeTheSerialNumber)
{
    if (!QFile::exists(kModulo) || QStandardPaths::findExecutable(QStringLiteral("pkcs11-tool")).isEmpty())
        GTEST_SKIP() << "SoftHSM2 or pkcs11-tool is not installed";
    // Static, and placed after the check for the tools: it is built when the test really runs and
    // lives to the end of the process, so its folder is not removed while the module may still use
    // it.
    static const TokenA3 token;
    QTemporaryDir pasta;
    QFile f(pasta.filePath(QStringLiteral("empresa.pfx")));
    f.open(QIODevice::WriteOnly);
    // Encrypted with the PIN of the token, because the facade has a single password and it has to
    // open both.
    f.write(pki().a1.pfx("4321"));
    f.close();
    // The store is one object for the whole process, which is why the test puts back an empty one
    // at the end.
    TDFeCertStore& store = TDFeCertStore::Instancia();
    store.Tokens = {{kModulo, QStringLiteral("pkcs11:token=kivfiscal;object=a3;type=cert"),
                     QStringLiteral("pkcs11:token=kivfiscal;object=a3;type=private")}};
    store.PastaPFX = pasta.path();

    TDFeSSL ssl;
    ssl.setSSLCryptLib(TSSLCryptLib::cryWinCrypt);
    ssl.setSSLXmlSignLib(TSSLXmlSignLib::xsLibXml2);
    ssl.ArquivoCA = pki().caFile;
    ssl.setSenha("4321");
    ssl.LerCertificadosStore();
    // One certificate from the token and one from the folder. ASSERT, because the next line reads
    // the first entry, where the one on the token is expected.
    ASSERT_EQ(ssl.ListaCertificados().Count(), 2);
    EXPECT_EQ(ssl.ListaCertificados().Objects(0).Tipo, TSSLTipoCertificado::tpcA3);

    // The key on the token signs; the signature holds.
    ssl.setNumeroSerie(token.a3.certificate.serialNumberHex());
    const QString assinado = ssl.Assinar(kNFe, QStringLiteral("NFe"), QStringLiteral("infNFe"));
    EXPECT_EQ(ssl.CertTipo(), TSSLTipoCertificado::tpcA3);
    QString saida;
    EXPECT_TRUE(xmlsecVerifica(assinado.toUtf8(), saida)) << saida.toStdString();
    // A key that never leaves the token cannot become a TLS client PFX.
    EXPECT_THROW((void)ssl.SSLCryptClass().CertPFXData(), ZADOdUVuDuriduvorNoPrivateKey);

    // Another serial number replaces the token's certificate with the one from the folder. Both
    // carry the same CNPJ, so it is the type that tells them apart, and this key can be exported.
    ssl.setNumeroSerie(pki().a1.certificate.serialNumberHex());
    EXPECT_EQ(ssl.CertCNPJ(), QStringLiteral("11222333000181"));
    EXPECT_EQ(ssl.CertTipo(), TSSLTipoCertificado::tpcA1);
    EXPECT_FALSE(ssl.SSLCryptClass().CertPFXData().isEmpty());

    // Setting an unknown serial number is accepted. The error comes when the certificate is looked
    // for.
    ssl.setNumeroSerie(QStringLiteral("ABCDEF"));
    EXPECT_EQ(mensagem([&] { ssl.CarregarCertificado(); }),
              QStringLiteral("Certificado Série: \"ABCDEF\", não encontrado!"));
    store = TDFeCertStore{};
}

TEST(TDFeOpenSSLVersao, OldLibrariesAreToldByTheVersionTheProgramRunsWith)
{
    struct Row {
        const char* name;
        unsigned long numero;
        const char* texto;
        const char* versao;
        bool antiga;
    };
    const Row rows[] = {
        {"1.1.1f by number", 0x1010106FUL, "", "01.01.01.06F", false},
        {"1.0.2u by number", 0x1000215FUL, "", "01.00.02.15F", true},
        {"3.0.19 by number", 0x30000130UL, "", "03.00.00.130", false},
        {"1.1.0 itself", 0x1010000FUL, "", "01.01.00.00F", false},
        {"no number, old text", 0, "OpenSSL 1.0.2u  20 Dec 2019", "1.0.2u", true},
        {"no number, new text", 0, "OpenSSL 3.0.19 27 Jan 2026", "3.0.19", false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const QString versao = TDFeOpenSSL::VersaoDaBiblioteca(row.numero, QString::fromLatin1(row.texto));
        EXPECT_EQ(versao, QString::fromLatin1(row.versao));
        EXPECT_EQ(TDFeOpenSSL::CompararVersoes(versao, QStringLiteral("1.1.0")) < 0, row.antiga);
    }

    // The figure comes from the library loaded now, not from the headers the program was built with.
    TDFeSSL ssl;
    TDFeOpenSSL openssl(ssl);
    // This call also works out the version that the next line reads, so it has to come first.
    EXPECT_FALSE(openssl.OpenSSLOldVersion());
    EXPECT_EQ(openssl.VersaoCalculada(), TDFeOpenSSL::VersaoDaBiblioteca(OpenSSL_version_num(), {}));
    EXPECT_EQ(openssl.Versao(), QString::fromLatin1(OpenSSL_version(OPENSSL_VERSION)));
    openssl.Clear();
    // After Clear, reading the version does not work it out again. Asking whether the library is
    // old does, and the value is then back.
    EXPECT_TRUE(openssl.VersaoCalculada().isEmpty());
    EXPECT_FALSE(openssl.OpenSSLOldVersion());
    EXPECT_FALSE(openssl.VersaoCalculada().isEmpty());
}
