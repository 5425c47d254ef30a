// What a saved copy or a log line keeps of a credential: nothing, in whatever form the field takes; and a
// document's public key, under the names services also give their access keys, is kept whole.
#include "fiscal/base/tests/ImprimeQString.h"
#include "fiscal/nfse/TZUDaNFSeX.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace kiv::fiscal::nfse {
namespace {

// Checks that credentials are masked in the texts the component returns or saves, first through
// SemCredenciais on strings and then through GravarDocumento on files read back from disk. Both
// tests run tables of an input and the exact text expected, so a mask that swallows a neighbouring
// character fails just like one that misses the value. The mask puts one asterisk for each
// character of the value and leaves names, quotes and markup as they were. The two constants are
// document keys, which must come through whole under the same names that hide a service's access
// key.
const char* const kChaveNfse = "31062002211222333000181000000000000301250312345678";  // 50 digits
const char* const kChaveNfe = "35240511222333000181550010000001231000001238";         // 44 digits

// Under Chave and chaveAcesso the value decides, not the name: ChaveDeAcesso-77X1 becomes 18
// asterisks, while 50 digits, 44 digits, or NFS followed by 50 digits stay. The look-alike row
// guards the other side, so a wider match on names must not reach Secretaria, passo, KeyInfo or
// ChaveNFSe.
TEST(MascaraDeCredenciais, CadaFormaDoCampoEAChavePublicaQueFica)
{
    // The length is counted on the value as written: the JSON string with an escaped quote has six
    // characters including its backslash and gives six asterisks, and the number 20252025 gives
    // eight without gaining quotes. In a header the scheme word is hidden too, so "Bearer xyz"
    // becomes ten asterisks.
    const struct {
        const char* forma;
        QString entrada;
        QString saida;
    } casos[] = {
        {"element", "<Login><Usuario>joao</Usuario><Senha>abc123</Senha></Login>",
         "<Login><Usuario>joao</Usuario><Senha>******</Senha></Login>"},
        {"element with a prefix and attributes", "<ns2:senha xsi:type=\"s\">abc</ns2:senha>", "<ns2:senha xsi:type=\"s\">***</ns2:senha>"},
        {"CDATA", "<Senha><![CDATA[p@ss<1>]]></Senha>", "<Senha><![CDATA[*******]]></Senha>"},
        {"CDATA with blanks around", "<Senha>\n  <![CDATA[segredo]]>\n</Senha>", "<Senha>\n  <![CDATA[*******]]>\n</Senha>"},
        {"escaped inside a message", "&lt;Senha&gt;abc&lt;/Senha&gt;", "&lt;Senha&gt;***&lt;/Senha&gt;"},
        {"attribute", "<Login usuario=\"joao\" senha=\"s3gr3d0\"/>", "<Login usuario=\"joao\" senha=\"*******\"/>"},
        {"attribute in single quotes", "<Login Senha='s3gr3d0' Id='L1'/>", "<Login Senha='*******' Id='L1'/>"},
        {"JSON string", "{\"usuario\":\"joao\",\"senha\":\"abc\\\"1\"}", "{\"usuario\":\"joao\",\"senha\":\"******\"}"},
        {"JSON number", "{\"senha\":20252025,\"lote\":7}", "{\"senha\":********,\"lote\":7}"},
        {"header of any case", "POST /x\r\nauthorization: Bearer xyz\r\nAUTHORIZATION:Basic ab\r\n",
         "POST /x\r\nauthorization: **********\r\nAUTHORIZATION:********\r\n"},
        {"proxy header", "Proxy-Authorization: Basic ab==", "Proxy-Authorization: **********"},
        {"query parameter", "https://ws.x/api?usuario=joao&senha=s3&lote=1", "https://ws.x/api?usuario=joao&senha=**&lote=1"},
        {"query token", "https://ws.x/api?token=abc#f", "https://ws.x/api?token=***#f"},
        {"a name holding the word", "<senhaWeb>xyz</senhaWeb><WSSenha>k</WSSenha>{\"SenhaWeb\":\"q\"}",
         "<senhaWeb>***</senhaWeb><WSSenha>*</WSSenha>{\"SenhaWeb\":\"*\"}"},
        {"a name with dots and dashes around the stem", "<cfg.ws-Senha_1>abc</cfg.ws-Senha_1>",
         "<cfg.ws-Senha_1>***</cfg.ws-Senha_1>"},
        {"a stem's letter as another alphabet writes it, case ignored", "<\u017Fenha>abc</\u017Fenha><api\u212Aey>k</api\u212Aey>",
         "<\u017Fenha>***</\u017Fenha><api\u212Aey>*</api\u212Aey>"},
        {"a name before a line break, in a long text", QString(4000, QLatin1Char('x')) + "\n<Token\n>t0k</Token>",
         QString(4000, QLatin1Char('x')) + "\n<Token\n>***</Token>"},
        {"a service's access key under a document key's name", "<Chave>ChaveDeAcesso-77X1</Chave>{\"chaveAcesso\":\"segredo-1\"}",
         "<Chave>******************</Chave>{\"chaveAcesso\":\"*********\"}"},
        // public keys stay
        {"national API key stays", QStringLiteral("{\"chaveAcesso\":\"%1\",\"idDps\":\"DPS1\"}").arg(kChaveNfse),
         QStringLiteral("{\"chaveAcesso\":\"%1\",\"idDps\":\"DPS1\"}").arg(kChaveNfse)},
        {"ABRASF note key stays", QStringLiteral("<IdentificacaoNfse><Chave>%1</Chave></IdentificacaoNfse>").arg(kChaveNfse),
         QStringLiteral("<IdentificacaoNfse><Chave>%1</Chave></IdentificacaoNfse>").arg(kChaveNfse)},
        {"prefixed key stays", QStringLiteral("<ChaveAcesso>NFS%1</ChaveAcesso>").arg(kChaveNfse),
         QStringLiteral("<ChaveAcesso>NFS%1</ChaveAcesso>").arg(kChaveNfse)},
        {"NF-e key stays", QStringLiteral("<chave>%1</chave>").arg(kChaveNfe), QStringLiteral("<chave>%1</chave>").arg(kChaveNfe)},
        // fields that only look alike stay
        {"look-alikes stay", "<Secretaria>Fazenda</Secretaria><passo>2</passo><ds:KeyInfo>k</ds:KeyInfo><ChaveNFSe>1</ChaveNFSe>",
         "<Secretaria>Fazenda</Secretaria><passo>2</passo><ds:KeyInfo>k</ds:KeyInfo><ChaveNFSe>1</ChaveNFSe>"},
    };
    TZUDaNFSeX nfse;
    for (const auto& c : casos) {
        SCOPED_TRACE(c.forma);
        EXPECT_EQ(nfse.SemCredenciais(c.entrada), c.saida);
    }
}

// A saved text holding texts saved before it without a credential (a batch and its RPS) is masked as a text read
// whole: a name at the edge of such a text, or between two, is still found.
TEST(MascaraDeCredenciais, TextoComOsJaGravadosMascaradoComoInteiro)
{
    // The earlier texts open with an r element and the batch with an L element, so what recurs in
    // the batch is the part after the root's start tag. In the fourth row a blank inside an end
    // tag keeps the saved piece from matching, and the credential after it must still be found.
    const struct {
        const char* caso;
        QStringList antes;
        QString texto, gravado;
    } casos[] = {
        {"a name the next saved text's first character ends", {"<c>=abc>"}, "<u?senha=abc>=abc>", "<u?senha=***>=abc>"},
        {"a credential between two saved texts", {"<r><a>1</a>", "<r><b>2</b>"}, "<L><a>1</a><Senha>x</Senha><b>2</b></L>",
         "<L><a>1</a><Senha>*</Senha><b>2</b></L>"},
        {"a credential after the last", {"<r><a>1</a>"}, "<a>1</a><a>1</a><Token>t0</Token>", "<a>1</a><a>1</a><Token>**</Token>"},
        {"a saved text not found as it was", {"<r><a>1</a>", "<r><b>2</b>"}, "<L><a>1</a ><b>2</b><Senha>x</Senha></L>",
         "<L><a>1</a ><b>2</b><Senha>*</Senha></L>"},
        {"nothing but saved texts", {"<r><a>1</a>", "<r><b>2</b>"}, "<L><a>1</a><b>2</b></L>", "<L><a>1</a><b>2</b></L>"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        // A new folder and a new component for each row keep the texts saved by one row from
        // counting as already saved in the next.
        QTemporaryDir pasta;
        TZUDaNFSeX nfse;
        nfse.Configuracoes().Arquivos().setPathSalvar(pasta.path());
        int i = 0;
        for (const QString& t : c.antes)
            ASSERT_TRUE(nfse.GravarDocumento(QStringLiteral("antes%1.xml").arg(++i), t));
        // The batch goes last, through the same component that saved the earlier texts, because
        // that order is what the rows are about.
        ASSERT_TRUE(nfse.GravarDocumento(QStringLiteral("lote.xml"), c.texto));
        QFile f(pasta.filePath(QStringLiteral("lote.xml")));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        // The file itself is compared, not a returned string. The XML declaration is expected in
        // front although none of the inputs has one.
        EXPECT_EQ(QString::fromUtf8(f.readAll()), QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>") + c.gravado);
    }
}

} // namespace
} // namespace kiv::fiscal::nfse
