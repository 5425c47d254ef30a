// The copy-and-paste check of a new charge: tampered codes and locations are refused.
#include "payments/pix/TZUDaBRCode.h"
#include "payments/pix/ZUDaPIXCopiaECola.h"
#include "fiscal/base/tests/ImprimeQString.h"

#include <gtest/gtest.h>

#include <functional>

using namespace kiv::payments::pix;

namespace {

const QString kLocation = QStringLiteral("pix.example.com/qr/v2/9d36b84fc70b478fb95c12729b90ca25");
const QString kTxId = QStringLiteral("abcdefghijklmnopqrstuvwxyz123");
const QString kChave = QStringLiteral("fulano@example.com");

// Builds a valid dynamic code, optionally altered. The alteration runs before the text is
// produced, so the CRC is computed over the altered fields and is correct. Such a code passes the
// CRC check and reaches the later ones, which is what those cases need.
QString codigo(const std::function<void(TZUDaPIXQRCodeDinamico&)>& ajuste = {})
{
    TZUDaPIXQRCodeDinamico q;
    q.SetURL(QStringLiteral("https://") + kLocation);
    q.SetMerchantName(QStringLiteral("LOJA"));
    q.SetMerchantCity(QStringLiteral("SAO PAULO"));
    q.SetTxId(kTxId);
    // The default argument is an empty function, and calling one throws std::bad_function_call.
    if (ajuste)
        ajuste(q);
    return q.AsString();
}

// Joins header, payload and signature in the compact JWS form: base64url without padding,
// separated by dots. The signature is just a readable word, since the real cryptography is tested
// with the JWS verifier.
QByteArray jws(const QByteArray& payload, const QByteArray& assinatura = "assinatura-boa")
{
    const auto b64 = [](const QByteArray& b) {
        return b.toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals);
    };
    return b64(R"({"alg":"PS256","jku":"https://pix.example.com/jwks"})") + '.' + b64(payload) + '.' + b64(assinatura);
}

// Holds what the location answers and records what the check does. The functions made by montar()
// keep a pointer to this object, so it must stay alive and in place while the returned value is
// used.
struct Contexto {
    int status = 200;
    // The default payload carries the same key and txid as kChave and kTxId; if one of those
    // changes, this text has to follow.
    QByteArray corpo = jws(R"({"chave":"fulano@example.com","txid":"abcdefghijklmnopqrstuvwxyz123"})");
    QStringList avisos;
    QStringList buscados;

    TZUDaPIXVerificacaoCopiaECola montar()
    {
        TZUDaPIXVerificacaoCopiaECola v;
        v.ChavePIX = kChave;
        // Name and city differ from the code's "LOJA" and "SAO PAULO" in case and accent alone,
        // which must not count as a difference.
        v.RecebedorNome = QStringLiteral("Loja");
        v.RecebedorCidade = QStringLiteral("São Paulo");
        v.BuscarLocation = [this](const QString& url, QString& erro) -> std::optional<QByteArray> {
            buscados << url;
            // Integer division keeps the class of the code: 200 gives 2 and is accepted, while 404
            // gives 4 and is reported as "HTTP 404".
            if (status / 100 != 2) {
                erro = QStringLiteral("HTTP %1").arg(status);
                return std::nullopt;
            }
            return corpo;
        };
        // Stands in for the key check: only the provider's signature verifies.
        v.VerificarAssinatura = [](const QByteArray& t, QString&) {
            // Each JWS part is encoded separately, so the signature's encoding does not depend on
            // the payload before it. That makes comparing the end of the text enough.
            return t.endsWith(QByteArray("assinatura-boa").toBase64(QByteArray::Base64UrlEncoding |
                                                                     QByteArray::OmitTrailingEquals));
        };
        // The level is ignored, so warnings and plain messages end up in the same list.
        v.Log = [this](const QString& l, int) { avisos << l; };
        return v;
    }
};

} // namespace

TEST(PixCopiaECola, TamperedCodesAreRefused)
{
    struct Caso {
        const char* nome;
        QString copiaECola;
        QString location;
        QString txid;
        std::function<void(Contexto&)> ajuste;
        QString erro;  // empty: accepted
    };
    const QString bom = codigo();
    // The cases follow the order of the checks: the CRC, the location, a static key, the txid, the
    // scheme, the fetch, the signature and the signed key. The CRC is the last four characters, so
    // a trailing blank shifts it. The lower-case case needs a CRC with at least one letter;
    // changing the constants above could leave only digits and make it equal to the accepted code.
    // The case with the kept CRC alters the country field, BR to BX.
    const Caso casos[] = {
        {"as the provider made it", bom, kLocation, kTxId, {}, {}},
        {"location given with its scheme", bom, QStringLiteral("HTTPS://") + kLocation, kTxId, {}, {}},
        {"txid compared ignoring case", bom, kLocation, kTxId.toUpper(), {}, {}},
        {"txid *** skips the comparison", bom, kLocation, QStringLiteral("***"), {}, {}},
        {"payload without a key", bom, kLocation, kTxId, [](Contexto& c) { c.corpo = jws(R"({"txid":"x"})"); }, {}},
        {"CRC in lower case", bom.left(bom.size() - 4) + bom.right(4).toLower(), kLocation, kTxId, {},
         QStringLiteral("Falha de seguranca: CRC16 CopiaECola invalido. A resposta do PSP pode ter sido adulterada")},
        {"trailing blank", bom + u' ', kLocation, kTxId, {},
         QStringLiteral("Falha de seguranca: CRC16 CopiaECola invalido. A resposta do PSP pode ter sido adulterada")},
        {"amount changed, CRC kept", QString(bom).replace(QStringLiteral("5802BR"), QStringLiteral("5802BX")), kLocation,
         kTxId, {},
         QStringLiteral("Falha de seguranca: CRC16 CopiaECola invalido. A resposta do PSP pode ter sido adulterada")},
        {"other location", codigo([](TZUDaPIXQRCodeDinamico& q) { q.SetURL(QStringLiteral("pix.fraude.com/qr/1")); }),
         kLocation, kTxId, {},
         QStringLiteral("Falha de seguranca: location \"pix.fraude.com/qr/1\" difere da location do PSP \"") +
             kLocation + u'"'},
        {"no location in the code", codigo([](TZUDaPIXQRCodeDinamico& q) {
             // Errors are ignored so that a dynamic code can be built with an empty location. This
             // code also carries a static key, yet the location error is expected, which fixes the
             // order of the two checks.
             q.SetIgnoreErrors(true);
             q.SetURL(QString());
             q.SetPixKey(QStringLiteral("12345678909"));
         }),
         kLocation, kTxId, {},
         QStringLiteral("Falha de seguranca: location \"\" difere da location do PSP \"") + kLocation + u'"'},
        {"static key inside", codigo([](TZUDaPIXQRCodeDinamico& q) { q.SetPixKey(QStringLiteral("12345678909")); }),
         kLocation, kTxId, {},
         QStringLiteral("Falha de seguranca: QR dinamico com chave estatica(\"12345678909\"). Possivel substituicao.")},
        {"other txid", bom, kLocation, QStringLiteral("zzzzzzzzzzzzzzzzzzzzzzzzzz"), {},
         QStringLiteral("Falha de seguranca: txid \"") + kTxId +
             QStringLiteral("\" difere do esperado \"zzzzzzzzzzzzzzzzzzzzzzzzzz\"")},
        {"location over http", codigo([](TZUDaPIXQRCodeDinamico& q) { q.SetURL(QStringLiteral("http://") + kLocation); }),
         QStringLiteral("http://") + kLocation, kTxId, {},
         QStringLiteral("Falha de seguranca: location usa HTTP(nao HTTPS): http://") + kLocation},
        {"location not found", bom, kLocation, kTxId, [](Contexto& c) { c.status = 404; },
         QStringLiteral("Falha de seguranca: location nao pode ser consultada: HTTP 404")},
        {"location answers no JWT", bom, kLocation, kTxId, [](Contexto& c) { c.corpo = "<html>"; },
         QStringLiteral("Falha de seguranca: location nao retornou um JWT valido (sem pontos)")},
        {"signature does not verify", bom, kLocation, kTxId,
         [](Contexto& c) { c.corpo = jws(R"({"chave":"fulano@example.com"})", "assinatura-forjada"); },
         QStringLiteral("Falha de seguranca: assinatura do JWT da location nao confere")},
        {"other key signed in", bom, kLocation, kTxId,
         [](Contexto& c) { c.corpo = jws(R"({"chave":"fraude@example.com"})"); },
         QStringLiteral("Falha de seguranca: chave no JWT da location \"fraude@example.com\" difere da chave configurada "
                        "\"fulano@example.com\"")},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nome);
        // A new context for each case keeps an altered status or body from leaking into the next
        // one.
        Contexto c;
        if (caso.ajuste)
            caso.ajuste(c);
        // Stays empty when nothing is raised, which is how the table marks an accepted code.
        QString erro;
        try {
            VerificarSegurancaCopiaECola(caso.copiaECola, caso.location, caso.txid, c.montar());
        } catch (const EZUDaPixException& e) {
            erro = e.message();
        }
        EXPECT_EQ(erro, caso.erro);
    }
}

TEST(PixCopiaECola, ReceiverDifferencesAreWarningsAndTheLocationIsFetchedOverHttps)
{
    Contexto c;
    auto v = c.montar();
    v.RecebedorNome = QStringLiteral("Outra Loja");
    // Called without a catch: a different receiver name must not raise, since an exception here
    // would fail the test.
    VerificarSegurancaCopiaECola(codigo(), kLocation, kTxId, v);
    EXPECT_EQ(c.buscados, QStringList{QStringLiteral("https://") + kLocation});
    EXPECT_TRUE(c.avisos.contains(QStringLiteral("seguranca: nome do recebedor \"LOJA\" difere do configurado \"Outra Loja\"")));
    // "São Paulo" against "SAO PAULO" gives no warning, so the comparison ignores accents and
    // case.
    EXPECT_FALSE(c.avisos.join(u'\n').contains(u"cidade"));

    // No verifier at hand: nothing is trusted.
    v.VerificarAssinatura = nullptr;
    // A missing verifier must refuse the charge, not skip the signature step; the same code was
    // accepted a moment ago with a verifier in place.
    EXPECT_THROW(VerificarSegurancaCopiaECola(codigo(), kLocation, kTxId, v), EZUDaPixException);
    // The verifier is still missing here, so returning without an exception shows that an empty
    // code ends the check before the signature is considered.
    VerificarSegurancaCopiaECola(QString(), kLocation, kTxId, v);  // nothing returned, nothing to check
}
