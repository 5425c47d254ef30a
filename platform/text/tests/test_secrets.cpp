#include "platform/text/Secrets.h"

#include <gtest/gtest.h>

using kiv::platform::withoutSecrets;

namespace {

const char* const kChaveNfse = "31062002211222333000181000000000000301250312345678";  // 50 digits
const char* const kChaveNfe = "35240511222333000181550010000001231000001238";         // 44 digits

}  // namespace

// Each form a credential takes in what the fiscal services and the banks are sent and answer, masked to its
// length with the text around it kept; public keys, under the names services also give their access keys, stay.
TEST(Secrets, EachFormMaskedAndPublicKeysKept)
{
    const struct {
        const char* forma;
        QString entrada;
        QString saida;
    } casos[] = {
        {"JSON member with a dash", "{\"api-key\":\"k3y-1\",\"lote\":\"7\"}", "{\"api-key\":\"*****\",\"lote\":\"7\"}"},
        {"API key header", "GET /x HTTP/1.1\r\nX-API-Key: abc123\r\nAccept: */*\r\n",
         "GET /x HTTP/1.1\r\nX-API-Key: ******\r\nAccept: */*\r\n"},
        {"cookie headers", "Cookie: s=1; t=2\r\nSet-Cookie: s=9\r\n", "Cookie: ********\r\nSet-Cookie: ***\r\n"},
        {"first field of a form body", "senha=s3gr3d0&usuario=joao", "senha=*******&usuario=joao"},
        {"a form body after a label", "Corpo: password=abc&x=1", "Corpo: password=***&x=1"},
        {"an authorisation code only as a form field", "code=xyz9&state=1 {\"code\":\"E160\"}", "code=****&state=1 {\"code\":\"E160\"}"},
        {"URL user-info", "ftp://loja:s3nha@files.x/lote.xml https://tok@api.x/v1",
         "ftp://**********@files.x/lote.xml https://***@api.x/v1"},
        {"a value inside a child element", "<Senha>\n  <ns:string>abc</ns:string>\n</Senha><Nome>Loja</Nome>",
         "<Senha>\n  <ns:string>***</ns:string>\n</Senha><Nome>Loja</Nome>"},
        {"a record named for a token keeps its texts", "<Out_token><status>S</status><msg>Cancelada</msg></Out_token>",
         "<Out_token><status>S</status><msg>Cancelada</msg></Out_token>"},
        {"CDATA inside a child element", "<Token><v><![CDATA[t0k]]></v></Token>", "<Token><v><![CDATA[***]]></v></Token>"},
        {"single-quoted dict", "{'senha': 'abc\\'1', 'lote': '7'}", "{'senha': '******', 'lote': '7'}"},
        {"a bank's authenticating digest, not a note's code", "<AUTENTICACAO>vHOL+5Io=</AUTENTICACAO><codigoAutenticacao>AB12</codigoAutenticacao>",
         "<AUTENTICACAO>*********</AUTENTICACAO><codigoAutenticacao>AB12</codigoAutenticacao>"},
        {"a bearer anywhere in a line", "falhou com Bearer eyJ0.x.y em 3s", "falhou com Bearer ******** em 3s"},
        // public keys stay
        {"ABRASF note key stays", QStringLiteral("<IdentificacaoNfse><Chave>%1</Chave></IdentificacaoNfse>").arg(kChaveNfse),
         QStringLiteral("<IdentificacaoNfse><Chave>%1</Chave></IdentificacaoNfse>").arg(kChaveNfse)},
        {"a 44-digit key stays", QStringLiteral("<Chave>%1</Chave>{\"chaveAcesso\":\"%1\"}").arg(kChaveNfe),
         QStringLiteral("<Chave>%1</Chave>{\"chaveAcesso\":\"%1\"}").arg(kChaveNfe)},
        {"a key under a child stays", QStringLiteral("<Chave><Nfse>%1</Nfse></Chave>").arg(kChaveNfse),
         QStringLiteral("<Chave><Nfse>%1</Nfse></Chave>").arg(kChaveNfse)},
        {"a service's access key under a document key's name", "<Chave>ChaveDeAcesso-77X1</Chave>",
         "<Chave>******************</Chave>"},
        // look-alikes and what merely sits near a name stay
        {"look-alikes stay", "<Secretaria>Fazenda</Secretaria><ds:KeyInfo>k</ds:KeyInfo><Email>a@b.x</Email> http://www.w3.org/ns",
         "<Secretaria>Fazenda</Secretaria><ds:KeyInfo>k</ds:KeyInfo><Email>a@b.x</Email> http://www.w3.org/ns"},
        {"a self-closed element leaves what follows", "<Senha/><Nome>Loja</Nome></Senha>", "<Senha/><Nome>Loja</Nome></Senha>"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.forma);
        EXPECT_EQ(withoutSecrets(c.entrada), c.saida);
    }
    // A value the exchange named secret goes wherever it stands, the longest first.
    EXPECT_EQ(withoutSecrets(QStringLiteral("id=abcd1234 e abcd"), {QStringLiteral("abcd"), QStringLiteral("abcd1234")}),
              QStringLiteral("id=******** e ****"));
}
