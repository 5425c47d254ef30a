// A town's reply read in the code page it comes in: the charset of its HTTP header, else its XML
// declaration, else UTF-8, or the Windows code page for the towns that answer in it unannounced. The
// accented words read back exactly, on the wire and in the saved raw reply.
#include "fiscal/base/DFeTexto.h"
#include "fiscal/base/tests/TransporteTestPki.h"
#include "fiscal/nfse-legacy/component/ZUDaNFSe.h"
#include "fiscal/nfse-legacy/component/ZUDaNFSeWebServices.h"
#include "fiscal/nfse/testing/FakeServidorMunicipal.h"
#include "platform/xml/XmlDocument.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace kiv::fiscal::nfselegado {
namespace {

using nfse::testing::FakeServidorMunicipal;
namespace net = platform::net::testing;

// Both accented letters, "ç" and "ã", have the same single byte in ISO-8859-1 and in Windows-1252
// (E7 and E3) and two bytes in UTF-8. The same bytes can therefore stand under either single-byte
// name, while a wrong guess between code page and UTF-8 shows in the text.
const QString kAcentos = QStringLiteral("Ação São Paulo");

QByteArray codePage(const QString& s) { return ParaCodePage(s); }

// Ten rows of bytes, Content-Type and town flag go through the decoder, and each must give the
// same element text. The rows differ in who names the charset and in whether that name is true, so
// a change in the order of precedence breaks at least one of them.
TEST(CodificacaoRetorno, ReplyDecodedByWhatItDeclares)
{
    // In UTF-8 the byte E7 opens a three-byte sequence, but here E3 follows it, which is no
    // continuation byte. These bytes are therefore invalid UTF-8, and that is what the "says so"
    // and "undeclared" rows rest on.
    const QByteArray cp = codePage(QStringLiteral("<r>") + kAcentos + QStringLiteral("</r>"));
    const QByteArray u8 = (QStringLiteral("<r>") + kAcentos + QStringLiteral("</r>")).toUtf8();
    const QByteArray declCp = "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>" + cp;
    // Single quotes and a lower-case name here, against double quotes and upper case in declCp, so
    // the declaration is read in both styles.
    const QByteArray declU8 = "<?xml version='1.0' encoding='utf-8'?>" + u8;
    const struct {
        const char* caso;
        QByteArray bytes;
        const char* contentType;
        // Whether the town is one that answers in the Windows code page unannounced. It is true in
        // three rows: a UTF-8 declaration must still win over it, and a missing or unknown charset
        // must fall back on it.
        bool codePage;
    } casos[] = {
        {"header charset", cp, "text/xml; charset=windows-1252", false},
        {"header charset quoted, Latin-1 name", cp, "text/xml;charset=\"ISO-8859-1\"", false},
        {"declaration only", declCp, "text/xml", false},
        {"the header wins over the declaration", "<?xml version='1.0' encoding='utf-8'?>" + cp,
         "text/xml; charset=windows-1252", false},
        {"UTF-8 undeclared", u8, "", false},
        {"UTF-8 declared, a code-page town", declU8, "application/xml", true},
        {"code-page town undeclared", cp, "text/xml", true},
        {"not UTF-8 though it says so", cp, "text/xml; charset=utf-8", false},
        {"undeclared bytes that are not UTF-8", cp, "", false},
        {"an unknown charset", cp, "text/xml; charset=x-nada", true},
    };
    for (const auto& c : casos) {
        const QString texto = DecodificarRetornoMunicipal(c.bytes, QLatin1String(c.contentType), c.codePage);
        // Asked with contains, not equality, because some rows carry an XML declaration in front
        // of the element.
        EXPECT_TRUE(texto.contains(QStringLiteral("<r>") + kAcentos + QStringLiteral("</r>"))) << c.caso << ": "
                                                                                                 << texto.toStdString();
        // Qt puts U+FFFD where bytes cannot be decoded, so this catches damage outside the element
        // as well.
        EXPECT_FALSE(texto.contains(QChar::ReplacementCharacter)) << c.caso;
    }
    EXPECT_EQ(DecodificarRetornoMunicipal(u8, {}, false), QString::fromUtf8(u8)) << "a UTF-8 reply stays as it came";
    // The flag is true here, yet the mark EF BB BF decides for UTF-8. The expected text has no
    // mark, so it must be dropped and not handed on as a character.
    EXPECT_EQ(DecodificarRetornoMunicipal("\xEF\xBB\xBF" + u8, {}, true), QString::fromUtf8(u8))
        << "a byte-order mark says UTF-8";
}

// Writes the bytes as they are, with no text mode that could alter line ends. The ASSERT needs a
// void function and leaves this helper alone, not the test that called it.
void grava(const QString& arquivo, const QByteArray& texto)
{
    QDir().mkpath(QFileInfo(arquivo).path());
    QFile f(arquivo);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(texto);
}

// One IPM town on a local server. The folder and the server are declared before the component, so
// they are destroyed after it.
class CodificacaoIPM : public ::testing::Test {
protected:
    QTemporaryDir pasta;
    FakeServidorMunicipal servidor;
    TZUDaNFSe nfse;

    void SetUp() override
    {
        // The section is the town's code and its Provedor names the provider file written next,
        // IPM.ini. Both must exist before setCodigoMunicipio at the end of this set-up.
        grava(pasta.filePath(QStringLiteral("Cidades.ini")), "[4205407]\nProvedor=IPM\nNome=Florianopolis\nUF=SC\n");
        grava(pasta.filePath(QStringLiteral("IPM.ini")),
              QStringLiteral("[XML]\nVersaoXML=1.00\n\n[URL_H]\nRecepcaoLoteRPS=%1\n\n[Cancelar]\nTagGrupo=\n")
                  .arg(servidor.url(QStringLiteral("ipm")))
                  .toUtf8());
        TConfiguracoesNFSe& c = nfse.Configuracoes();
        c.Geral().setSSLLib(TSSLLib::libOpenSSL);
        c.Certificados().setDadosPFX(fiscal::testing::pki().pfx);
        c.Certificados().setSenha(fiscal::testing::TransportePki::kSenha);
        c.WebServices().setTimeOut(5000);
        // The provider file gives an address under URL_H alone, which is the one this environment
        // uses.
        c.WebServices().Ambiente = TZUDaTipoAmbiente::taHomologacao;
        c.WebServices().Salvar = true;
        c.Arquivos().setPathSalvar(pasta.filePath(QStringLiteral("salvos")));
        nfse.SSL().ArquivoCA = fiscal::testing::pki().caFile;
        TGeralConfNFSe& g = c.Geral();
        g.PathIniCidades = pasta.path();
        g.PathIniProvedor = pasta.path();
        g.Emitente.CNPJ = QStringLiteral("11222333000181");
        g.Emitente.InscMun = QStringLiteral("998877");
        g.Emitente.RazSocial = QStringLiteral("Oficina Modelo Ltda");
        g.Emitente.WebUser = QStringLiteral("oficina");
        g.Emitente.WebSenha = QStringLiteral("segredo");
        g.setCodigoMunicipio(4205407);
        nfse.Aguardar = [](std::chrono::milliseconds) {};
    }

    // The town's refusal, whose message is the accented text, as these bytes under this header.
    void responder(const QByteArray& corpo, const QByteArray& contentType)
    {
        // The lambda copies the body and the header, because the server calls it after this method
        // has returned.
        servidor.atenderSemRoteiro([=](const nfse::testing::PedidoMunicipal&) {
            net::ScriptedReply r;
            r.body = corpo;
            r.headers = {{"Content-Type", contentType}};
            return std::optional<net::ScriptedReply>(r);
        });
    }

    // Finds the saved reply by name: a "-soap.xml" file with "can" but without "ped", which marks
    // the request. With no such file the open fails and the text is empty, so the caller's check
    // for the accented words fails.
    QString salvoSoap()
    {
        QDirIterator it(pasta.filePath(QStringLiteral("salvos")), {QStringLiteral("*-soap.xml")}, QDir::Files,
                        QDirIterator::Subdirectories);
        QString ultimo;
        while (it.hasNext()) {
            const QString f = it.next();
            if (f.contains(QLatin1String("can")) && !f.contains(QLatin1String("ped")))
                ultimo = f;
        }
        QFile f(ultimo);
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }
};

TEST_F(CodificacaoIPM, CancellationReplyReadsBackExactlyInEachEncoding)
{
    // The town sends code and message in one element. "00102 - Ação São Paulo" must come apart
    // into the code "00102" and the message after the dash.
    const QString corpo = QStringLiteral("<retorno><mensagem><codigo>00102 - %1</codigo></mensagem></retorno>").arg(kAcentos);
    const struct {
        const char* caso;
        QByteArray bytes;
        QByteArray contentType;
    } casos[] = {
        {"Windows-1252, charset in the header", codePage(corpo), "text/xml; charset=windows-1252"},
        {"Windows-1252, only the XML declaration",
         "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>" + codePage(corpo), "text/xml"},
        {"Windows-1252, nothing declared", codePage(corpo), "text/xml"},
        {"UTF-8, charset in the header", corpo.toUtf8(), "text/xml; charset=utf-8"},
        {"UTF-8, only the XML declaration", "<?xml version=\"1.0\" encoding=\"UTF-8\"?>" + corpo.toUtf8(), "text/xml"},
    };
    for (const auto& c : casos) {
        // The folder is emptied for each row, or salvoSoap could pick up the reply saved by an
        // earlier one.
        QDir(pasta.filePath(QStringLiteral("salvos"))).removeRecursively();
        responder(c.bytes, c.contentType);
        EXPECT_FALSE(nfse.CancelarNFSe(QStringLiteral("1"), QStringLiteral("55"), QStringLiteral("Duplicada"))) << c.caso;
        const TretCancNFSe* ret = nfse.WebServices().CancNFSe.RetCancNFSe();
        ASSERT_NE(ret, nullptr) << c.caso;
        ASSERT_EQ(ret->InfCanc.MsgRetorno.size(), 1) << c.caso;
        EXPECT_EQ(ret->InfCanc.MsgRetorno[0].Codigo, QStringLiteral("00102")) << c.caso;
        EXPECT_EQ(ret->InfCanc.MsgRetorno[0].Mensagem, kAcentos) << c.caso;
        // The pointer difference is the row's index and the server keeps its requests across rows.
        // The third row has index 2, so three requests are expected.
        EXPECT_EQ(servidor.pedidos(QStringLiteral("ipm")).size(), &c - casos + 1) << c.caso << ": one request each";

        // The raw reply saved as UTF-8 text under a UTF-8 declaration, whatever it declared.
        const QString salvo = salvoSoap();
        EXPECT_TRUE(salvo.contains(kAcentos)) << c.caso << ": " << salvo.toStdString();
        // Two rows arrive with a declaration of their own; it must be replaced, not kept beside
        // the new one.
        EXPECT_EQ(salvo.count(QLatin1String("<?xml")), 1) << c.caso;
        EXPECT_NO_THROW((void)platform::xml::XmlDocument::parse(salvo.toUtf8())) << c.caso;
    }
}

} // namespace
} // namespace kiv::fiscal::nfselegado
