// The NFC-e QR-code text in its three layouts, online and offline, the refusal without a security code, and the
// shipped services table's addresses for every state.
#include "NFeWebServicesTeste.h"

#include "fiscal/base/DFeCodigos.h"
#include "fiscal/base/DFeUtil.h"
#include "fiscal/base/tests/TransporteTestPki.h"
#include "fiscal/nfe/document/tests/NFeFixtures.h"
#include "platform/ini/IniFile.h"
#include "platform/report/Barcode.h"

#include <QCryptographicHash>
#include <QPainter>
#include <QProcess>
#include <QSet>
#include <openssl/evp.h>
#include <openssl/x509.h>

using namespace kiv::fiscal;
using namespace kiv::fiscal::nfe;
using namespace kiv::fiscal::nfe::testing;

namespace {

const QString kCSC = QStringLiteral("0123456789ABCDEF0123456789ABCDEF");
const QString kDigest = QStringLiteral("h5yHdJ0Pq8mQ8Qw1v1v9n7aBcDe=");
// São Paulo's homologation addresses, as the state publishes them and the program ships them.
const QString kQrSP = QStringLiteral("https://www.homologacao.nfce.fazenda.sp.gov.br/qrcode");
const QString kConsultaSP = QStringLiteral("https://www.homologacao.nfce.fazenda.sp.gov.br/NFCeConsultaPublica");

// Gives the 40 upper-case hex digits in which the expected security-code hashes are written.
QString sha1(const QString& s)
{
    return QString::fromLatin1(QCryptographicHash::hash(s.toLatin1(), QCryptographicHash::Sha1).toHex().toUpper());
}

// Turns each Latin-1 byte into two lower-case digits, so "2026" becomes "32303236".
QString hexMinusculo(const QString& s) { return QString::fromLatin1(s.toLatin1().toHex()); }

// Checks a signature with the public key of the test certificate alone, so it shows that the
// matching private key signed exactly these bytes with SHA-1. Both OpenSSL calls return 1 only on
// success and may return zero or a negative number otherwise, hence the comparisons with 1.
bool assinaturaConfere(const QString& texto, const QString& base64)
{
    const QByteArray der = kiv::fiscal::testing::pki().a1.certificate.der();
    // d2i_X509 moves the pointer past what it parsed, so it gets one of its own.
    const unsigned char* p = reinterpret_cast<const unsigned char*>(der.constData());
    X509* x = d2i_X509(nullptr, &p, long(der.size()));
    EVP_PKEY* chave = X509_get_pubkey(x);
    EVP_MD_CTX* ctx = EVP_MD_CTX_new();
    const QByteArray dados = texto.toLatin1();
    const QByteArray sig = QByteArray::fromBase64(base64.toLatin1());
    const bool ok = EVP_DigestVerifyInit(ctx, nullptr, EVP_sha1(), nullptr, chave) == 1
                    && EVP_DigestVerify(ctx, reinterpret_cast<const unsigned char*>(sig.constData()), size_t(sig.size()),
                                        reinterpret_cast<const unsigned char*>(dados.constData()),
                                        size_t(dados.size()))
                           == 1;
    EVP_MD_CTX_free(ctx);
    EVP_PKEY_free(chave);
    X509_free(x);
    return ok;
}

class QRCodeTeste : public ComponenteNFeTeste {
protected:
    // Handed straight to GetURLQRCode and never added to the component's list, so nothing has to
    // be signed or sent for it.
    TNFe doc;

    void SetUp() override
    {
        ComponenteNFeTeste::SetUp();
        TGeralConfNFe& g = nfe.Configuracoes().Geral();
        g.setIdCSC(QStringLiteral("000001"));
        g.setCSC(kCSC);
        // The expected texts carry the emission time with -03:00 for UF 35, so they depend on the
        // zone chosen by this setting.
        nfe.Configuracoes().WebServices().TimeZoneConf.setModoDeteccao(TTimeZoneModoDeteccao::tzPCN);
        doc.infNFe.Versao = 4.00;
        doc.Ide.cUF = 35;
        doc.Ide.modelo = 65;
        doc.Ide.tpAmb = TZUDaTipoAmbiente::taHomologacao;
        doc.Ide.dEmi = QDateTime(QDate(2026, 3, 5), QTime(10, 30, 0));
        // The expected texts hold 12345678909, so they also check that dots and dash are removed.
        doc.Dest.CNPJCPF = QStringLiteral("123.456.789-09");
        // One decimal here against 124.70 in the expected texts, and 0 against 0.00: the amounts
        // must be padded to two places.
        doc.Total.ICMSTot.vNF = Decimal::parse(u"124.7");
        doc.Total.ICMSTot.vICMS = Decimal::parse(u"0");
        doc.signature.DigestValue = kDigest;
    }
    // The emission type is part of the access key. The online and offline cases of version 2
    // differ in nothing else, so it is the key in the document's id that selects the form of the
    // text.
    QString Chave(int tpEmis)
    {
        return GerarChaveAcesso(35, doc.Ide.dEmi, QStringLiteral("11222333000181"), 1, 98765, tpEmis, 12345678, 65);
    }
};

TEST_F(QRCodeTeste, TextOfEachLayoutOnlineAndOffline)
{
    const QString dhEmiHex = hexMinusculo(QStringLiteral("2026-03-05T10:30:00-03:00"));
    const QString digHex = hexMinusculo(kDigest);  // UF 35 writes them in lower case
    struct Caso {
        const char* nome;
        TpcnVersaoQrCode versao;
        double versaoLayout;
        int tpEmis;
        // Takes the key as an argument because each case builds its own from its emission type.
        std::function<QString(const QString& chave)> esperado;
    };
    const Caso casos[] = {
        {"v1 online", TpcnVersaoQrCode::veqr100, 4.00, 1,
         [&](const QString& k) -> QString {
             // The hash covers the parameters, the identifier and the security code joined without
             // a separator. The code itself never appears in the address, which ends in
             // "&cIdToken=000001&cHashQRCode=" and the hash.
             const QString params = "chNFe=" + k + "&nVersao=100&tpAmb=2&cDest=12345678909&dhEmi=" + dhEmiHex
                                    + "&vNF=124.70&vICMS=0.00&digVal=" + digHex + "&cIdToken=";
             return kQrSP + "?" + params + "000001&cHashQRCode="
                    + sha1(params + "000001" + kCSC);
         }},
        {"layout 3.10 stays v1 whatever is configured", TpcnVersaoQrCode::veqr200, 3.10, 1,
         [&](const QString& k) -> QString {
             // Version 2 is configured, yet a document of layout 3.10 must yield nVersao=100 and
             // the same text as the first case.
             const QString params = "chNFe=" + k + "&nVersao=100&tpAmb=2&cDest=12345678909&dhEmi=" + dhEmiHex
                                    + "&vNF=124.70&vICMS=0.00&digVal=" + digHex + "&cIdToken=";
             return kQrSP + "?" + params + "000001&cHashQRCode="
                    + sha1(params + "000001" + kCSC);
         }},
        {"v2 online", TpcnVersaoQrCode::veqr200, 4.00, 1,
         [&](const QString& k) -> QString {
             // After the key come the QR-code version and the environment, both 2 here. The
             // identifier 000001 is written as 1, and the hash uses that short form too.
             const QString t = k + "|2|2|";
             return kQrSP + "?p=" + t + "1|" + sha1(t + "1" + kCSC);
         }},
        {"v2 offline", TpcnVersaoQrCode::veqr200, 4.00, 9,
         [&](const QString& k) -> QString {
             // Offline adds the day of emission, 05 from 2026-03-05, then the total and the digest
             // in hex; the hash covers them as well.
             const QString t = k + "|2|2|05|124.70|" + digHex + "|";
             return kQrSP + "?p=" + t + "1|" + sha1(t + "1" + kCSC);
         }},
        {"v3 online", TpcnVersaoQrCode::veqr300, 4.00, 1,
         [&](const QString& k) -> QString { return kQrSP + "?p=" + k + "|3|2"; }},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        // The component and the document are shared by the whole loop, so every value that varies
        // is set anew for each case.
        nfe.Configuracoes().Geral().VersaoQRCode = c.versao;
        doc.infNFe.Versao = c.versaoLayout;
        const QString chave = Chave(c.tpEmis);
        doc.infNFe.ID = QStringLiteral("NFe") + chave;
        EXPECT_EQ(nfe.GetURLQRCode(doc), c.esperado(chave));
    }
}

TEST_F(QRCodeTeste, Version3OfflineIsSignedWithTheCertificate)
{
    nfe.Configuracoes().Geral().VersaoQRCode = TpcnVersaoQrCode::veqr300;
    const QString chave = Chave(9);
    doc.infNFe.ID = QStringLiteral("NFe") + chave;
    struct Caso {
        const char* nome;
        const char* cnpjcpf;
        const char* estrangeiro;
        const char* campos;  // tpIdDest|dest
    };
    const Caso casos[] = {
        {"CPF", "123.456.789-09", "", "2|12345678909"},
        {"CNPJ and foreign id: the CNPJ type, the foreign id written", "11.222.333/0001-81", "X123", "1|X123"},
        {"foreign id only", "", "PASS-77", "3|PASS-77"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        doc.Dest.CNPJCPF = QString::fromLatin1(c.cnpjcpf);
        doc.Dest.idEstrangeiro = QString::fromLatin1(c.estrangeiro);
        // The signed text stops before the bar that precedes the signature. For the CPF case it
        // ends in "|05|124.70|2|12345678909".
        const QString texto = chave + "|3|2|05|124.70|" + QString::fromLatin1(c.campos);
        const QString url = nfe.GetURLQRCode(doc);
        const QString inicio = kQrSP + "?p=" + texto + "|";
        // Stops the test on a mismatch, because the next line cuts the signature out at a position
        // that only makes sense after this prefix.
        ASSERT_TRUE(url.startsWith(inicio)) << url.toStdString();
        EXPECT_TRUE(assinaturaConfere(texto, url.mid(inicio.size())));
    }
}

// The overload with loose values ends its offline text in the digest, the identifier and the
// security-code hash, where the document overload above writes the recipient and a signature.
// Changing one of the two must not alter the other.
TEST_F(QRCodeTeste, LooseValuesUseTheSecurityCodeAlsoForVersion3)
{
    nfe.Configuracoes().Geral().VersaoQRCode = TpcnVersaoQrCode::veqr300;
    const QString chave = Chave(9);
    const QString t = chave + "|3|2|05|124.70|" + hexMinusculo(kDigest) + "|";
    // The id is passed with its "NFe" prefix and the recipient is empty; the expected text has the
    // bare key and no recipient field.
    EXPECT_EQ(nfe.GetURLQRCode(35, TZUDaTipoAmbiente::taHomologacao, QStringLiteral("NFe") + chave, {},
                               doc.Ide.dEmi, Decimal::parse(u"124.70"), Decimal::parse(u"0"), kDigest, 4.00),
              kQrSP + "?p=" + t + "1|" + sha1(t + "1" + kCSC));
    EXPECT_EQ(nfe.GetURLConsultaNFCe(35, TZUDaTipoAmbiente::taHomologacao, 4.00),
              kConsultaSP);
}

TEST_F(QRCodeTeste, WithoutSecurityCodeTheQRCodeIsRefused)
{
    const QString mensagem = QStringLiteral("CSC não configurado: informe Configuracoes.Geral.IdCSC e "
                                            "Configuracoes.Geral.CSC para gerar o QR Code da NFC-e");
    struct Caso {
        const char* nome;
        TpcnVersaoQrCode versao;
        const char* idCSC;
        const char* csc;
        bool recusa;
    };
    // Versions 1 and 2 need both the identifier and the code: "ABC" without an identifier is
    // refused just as an identifier without a code is. Version 3 online carries no hash and so
    // works with both empty.
    const Caso casos[] = {
        {"v1 without code", TpcnVersaoQrCode::veqr100, "000001", "", true},
        {"v2 without code", TpcnVersaoQrCode::veqr200, "000001", "", true},
        {"v2 without identifier", TpcnVersaoQrCode::veqr200, "", "ABC", true},
        {"v3 needs no code", TpcnVersaoQrCode::veqr300, "", "", false},
    };
    // One online key serves all cases, and the layout stays at the 4.00 of SetUp, so the
    // configured version is the one in force.
    doc.infNFe.ID = QStringLiteral("NFe") + Chave(1);
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        TGeralConfNFe& g = nfe.Configuracoes().Geral();
        g.VersaoQRCode = c.versao;
        g.setIdCSC(QString::fromLatin1(c.idCSC));
        g.setCSC(QString::fromLatin1(c.csc));
        const QString falha = Falha([&] { (void)nfe.GetURLQRCode(doc); });
        EXPECT_EQ(falha, c.recusa ? mensagem : QStringLiteral("<nada>"));
    }
}

TEST_F(QRCodeTeste, SignedNFCeCarriesItsQRCodeAndIsSentAlone)
{
    NotaFiscal& nota = Carregar(kiv::fiscal::nfe::testing::NFCeSimplesComTroco);
    nfe.Configuracoes().Geral().setModeloDF(TpcnModeloDF::moNFCe);
    // Emptied first, so the QR code and address checked below can only come from signing.
    nota.NFe.infNFeSupl = {};
    nota.Assinar();
    // Behind the key stand version 2, environment 2 and the identifier 000001 as 1. The hash that
    // follows is not compared here.
    EXPECT_TRUE(nota.NFe.infNFeSupl.qrCode.startsWith(kQrSP + "?p=" + nota.NumID() + "|2|2|1|"));
    EXPECT_EQ(nota.NFe.infNFeSupl.urlChave, kConsultaSP);
    EXPECT_TRUE(nota.XMLAssinado().contains(QLatin1String("<infNFeSupl>")));
    // A second copy brings the list to two documents, one above the limit for NFC-e, and the
    // message must report that count.
    nfe.NotasFiscais().Add().NFe = nota.NFe;
    EXPECT_EQ(Falha([&] { nfe.WebServices().Envia(QStringLiteral("1"), true); }),
              QStringLiteral("ERRO: Conjunto de NFC-e transmitidas (máximo de 1 NFC-e) excedido. Quantidade atual: 2"));
}

// Every state's NFC-e, in both environments, signed with the table the program ships (not the local authority's):
// its QR code starts at the state's address and its consultation address is the state's, both as the shipped file
// holds them; the document passes the schema, and the printed code reads back as its text.
TEST_F(QRCodeTeste, EveryStateSignsFromTheShippedTable)
{
    // Clearing comes before loading, so no address that SetUp left in the table can answer for a
    // state.
    nfe.Configuracoes().WebServices().Params.clear();
    nfe.CarregarIniParams(false);
    // Read directly from the source tree, so the expected addresses do not pass through the
    // component being tested.
    const kiv::platform::IniFile enviada(qEnvironmentVariable("KIV_SOURCE_DIR")
                                    + QStringLiteral("/resources/dfe/ws/ZUDaNFeServicos.ini"));
    ASSERT_TRUE(enviada.existed());
    NotaFiscal& nota = Carregar(kiv::fiscal::nfe::testing::NFCeSimplesComTroco);
    nfe.Configuracoes().Geral().setModeloDF(TpcnModeloDF::moNFCe);
    const QStringList ufs = QStringLiteral("AC AL AM AP BA CE DF ES GO MA MG MS MT PA PB PE PI PR RJ RN RO RR RS SC SE "
                                           "SP TO").split(u' ');
    QList<QString> codigos;
    for (const QString& uf : ufs) {
        for (const auto ambiente : {TZUDaTipoAmbiente::taProducao, TZUDaTipoAmbiente::taHomologacao}) {
            // Builds the section name from state and environment, such as NFCe_SP_H for São Paulo
            // in homologation.
            const QString secao = QStringLiteral("NFCe_%1_%2").arg(uf, ambiente == TZUDaTipoAmbiente::taProducao
                                                                           ? QStringLiteral("P")
                                                                           : QStringLiteral("H"));
            SCOPED_TRACE(secao.toStdString());
            const QString qr = enviada.readString(secao, u"URL-QRCode");
            const QString consulta = enviada.readString(secao, u"URL-ConsultaNFCe");
            // An address missing from the file reads as empty, which would make the comparisons
            // below meaningless, so the test stops here.
            ASSERT_FALSE(qr.isEmpty());
            ASSERT_FALSE(consulta.isEmpty());
            nota.NFe.Ide.cUF = SiglaUFToCodigo(uf);
            nota.NFe.Ide.tpAmb = ambiente;
            // The same document is signed again for every state and environment. Supplement and id
            // are emptied so that nothing checked below is left over from the round before.
            nota.NFe.infNFeSupl = {};
            nota.NFe.infNFe.ID.clear();
            nota.Assinar();
            // A key begins with the state's code, 35 for SP, which shows that it was built anew
            // for this state.
            EXPECT_EQ(nota.NumID().left(2), QString::number(nota.NFe.Ide.cUF));
            EXPECT_TRUE(nota.NFe.infNFeSupl.qrCode.startsWith(qr + "?p=" + nota.NumID() + "|2|"))
                << nota.NFe.infNFeSupl.qrCode.toStdString();
            EXPECT_EQ(nota.NFe.infNFeSupl.urlChave, consulta);
            EXPECT_EQ(Falha([&] { nota.Validar(); }), QStringLiteral("<nada>"));
            codigos << nota.NFe.infNFeSupl.qrCode;
        }
    }

    // All the codes on one sheet, read back at once.
    constexpr int escala = 4, colunas = 9;
    // Every cell takes the size of the first code, so the grid relies on the others being no
    // larger.
    const QSize celula = kiv::platform::report::qrCodeImage(codigos.first(), 4).size() * escala;
    // Adding colunas - 1 rounds the row count up: 27 states in two environments give 54 codes, and
    // (54 + 8) / 9 is 6 rows.
    QImage folha(QSize(celula.width() * colunas, celula.height() * ((int(codigos.size()) + colunas - 1) / colunas))
                     + QSize(40, 40),
                 QImage::Format_RGB32);
    // A new QImage holds undefined pixels, and the reader needs a light ground around the codes.
    folha.fill(Qt::white);
    {
        // Lives in its own block, so painting has ended before the sheet is saved.
        QPainter pintor(&folha);
        for (int i = 0; i < codigos.size(); ++i) {
            const QImage codigo = kiv::platform::report::qrCodeImage(codigos[i], 4);
            // Fills the grid row by row: code 10 lands in column 1 of row 1. Scaling by a whole
            // number keeps the modules square and sharp.
            pintor.drawImage(QPoint(i % colunas * celula.width(), i / colunas * celula.height()),
                             codigo.scaled(codigo.size() * escala));
        }
    }
    const QString png = pasta.filePath(QStringLiteral("codigos.png"));
    ASSERT_TRUE(folha.save(png));
    QProcess zbar;
    // With --raw the tool prints the bare text of each code, one per line, which is what the split
    // below expects.
    zbar.start(QStringLiteral("zbarimg"), {QStringLiteral("--raw"), QStringLiteral("-q"), png});
    // Also fails when zbarimg cannot be started, so the tool has to be installed where the test
    // runs.
    ASSERT_TRUE(zbar.waitForFinished(60000));
    const QStringList lidos = QString::fromUtf8(zbar.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
    // The reader reports codes in its own order, so they are compared as sets. A set hides
    // repeats, which is why the count is checked as well.
    EXPECT_EQ(QSet<QString>(lidos.begin(), lidos.end()), QSet<QString>(codigos.begin(), codigos.end()));
    EXPECT_EQ(lidos.size(), codigos.size());
}

} // namespace
