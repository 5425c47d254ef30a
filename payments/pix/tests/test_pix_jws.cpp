// The location's signed payload checked against the provider's published keys.
#include "payments/pix/TZUDaBRCode.h"
#include "payments/pix/ZUDaPIXCopiaECola.h"
#include "payments/pix/ZUDaPIXJws.h"
#include "fiscal/base/tests/ImprimeQString.h"
#include "payments/pix/tests/ChaveJwsTeste.h"

#include <gtest/gtest.h>

using namespace kiv::payments::pix;
using namespace kiv::payments::pix::testing;

TEST(PixJws, SignatureAgainstThePublishedKey)
{
    struct Caso {
        const char* nome;
        QByteArray jws;
        QByteArray jwks;
        bool aceito;
    };
    // The last argument selects the padding and has to agree with the header: false for RS256,
    // which uses PKCS #1 v1.5, and true for PS256, which uses PSS.
    const QByteArray rs = chave().assinar(header("RS256"), kPayload, false);
    const QByteArray ps = chave().assinar(header("PS256"), kPayload, true);
    QByteArray alterado = rs;
    // The payload starts after the first dot and is as long as the encoded kPayload. Replacing
    // exactly that stretch leaves the header and the signature as they were.
    alterado.replace(rs.indexOf('.') + 1, b64(kPayload).size(), b64(R"({"chave":"fraude@example.com"})"));
    // In the refused cases one thing at a time is wrong. The unknown kid is the least obvious: the
    // signature is made with the right key, but the header names "k9", which the set does not
    // hold, and no other key may be tried instead. "none" ends in a dot because its signature is
    // empty.
    const Caso casos[] = {
        {"RS256", rs, jwks(chave()), true},
        {"PS256", ps, jwks(chave()), true},
        {"payload swapped", alterado, jwks(chave()), false},
        {"signed by another key", outraChave().assinar(header("RS256"), kPayload, false), jwks(chave()), false},
        {"PS256 header over an RS256 signature", b64(header("PS256")) + rs.mid(rs.indexOf('.')), jwks(chave()), false},
        {"alg none", b64(header("none")) + '.' + b64(kPayload) + '.', jwks(chave()), false},
        {"alg HS256", b64(header("HS256")) + rs.mid(rs.indexOf('.')), jwks(chave()), false},
        {"unknown kid", chave().assinar(header("RS256", "k9"), kPayload, false), jwks(chave()), false},
        {"no key set", rs, "{}", false},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        QString erro;
        // The verifier's own reason is printed when a case does not go as expected.
        EXPECT_EQ(VerificarJwsComJwks(c.jws, c.jwks, erro), c.aceito) << erro.toStdString();
    }
}

TEST(PixJws, KeysComeOnlyFromTheLocationHost)
{
    const QString location = QStringLiteral("pix.example.com/qr/v2/9d36b84fc70b478fb95c12729b90ca25");
    struct Caso {
        const char* nome;
        const char* jku;
        bool aceito;
    };
    const Caso casos[] = {
        {"same host over https", "https://pix.example.com/jwks", true},
        {"another host", "https://keys.fraude.com/jwks", false},
        {"plain http", "http://pix.example.com/jwks", false},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        QStringList buscados;
        auto verificar = VerificadorJwsPorJku(location, [&](const QString& url, QString&) -> std::optional<QByteArray> {
            buscados << url;
            // The right key is returned whatever the address, so a refusal in this loop can come
            // only from the jku.
            return jwks(chave());
        });
        QString erro;
        EXPECT_EQ(verificar(chave().assinar(header("RS256", "k1", c.jku), kPayload, false), erro), c.aceito);
        // Keys are fetched exactly when the signature is accepted. A jku on another host or over
        // plain http must be refused before it is contacted, not after its keys are read.
        EXPECT_EQ(buscados.isEmpty(), !c.aceito);
    }

    // The whole check of a new charge with the real verifier.
    TZUDaPIXQRCodeDinamico q;
    q.SetURL(location);
    q.SetMerchantName(QStringLiteral("LOJA"));
    q.SetMerchantCity(QStringLiteral("SAO PAULO"));
    // Receiver name, city and log are left unset; the check has to work without them.
    TZUDaPIXVerificacaoCopiaECola v;
    v.ChavePIX = QStringLiteral("fulano@example.com");
    QByteArray resposta = chave().assinar(header("PS256"), kPayload, true);
    // Captures resposta by reference, so assigning a new answer below changes what the same v
    // receives.
    v.BuscarLocation = [&](const QString&, QString&) -> std::optional<QByteArray> { return resposta; };
    v.VerificarAssinatura = VerificadorJwsPorJku(location, [](const QString&, QString&) -> std::optional<QByteArray> {
        return jwks(chave());
    });
    const QString codigo = q.AsString();
    EXPECT_NO_THROW(VerificarSegurancaCopiaECola(codigo, location, QString(), v));
    // The payload names the configured key, so the comparison of keys would pass. The signature
    // comes from a different private key than the published one, and that alone must cause the
    // refusal.
    resposta = outraChave().assinar(header("PS256"), R"({"chave":"fulano@example.com"})", true);
    EXPECT_THROW(VerificarSegurancaCopiaECola(codigo, location, QString(), v), EZUDaPixException);
}
