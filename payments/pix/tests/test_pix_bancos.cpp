// The two banks' providers against a local server: addresses, certificates, headers and answer corrections.
#include "payments/pix/TZUDaPSPBancoDoBrasil.h"
#include "payments/pix/TZUDaPSPSicredi.h"
#include "payments/pix/TZUDaPixCD.h"
#include "payments/pix/TZUDaPixEndPoint.h"
#include "fiscal/base/tests/ImprimeQString.h"
#include "payments/pix/tests/ErroPix.h"
#include "payments/pix/tests/ProvedorTeste.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace kiv::payments::pix;
using namespace kiv::payments::pix::testes;

namespace {

// Wraps a body in a scripted answer with a JSON content type; the status code is chosen
// separately, so a test can pair a normal body with an unusual code.
ScriptedReply json(int codigo, const QByteArray& corpo) { return {codigo, corpo, {{"Content-Type", "application/json"}}}; }

// Joins one bank's provider to a local HTTPS server and a component. The declaration order
// matters: server, cd and banco exist before the constructor body binds them, and banco is
// destroyed first, while the cd it is bound to is still alive.
template <class Banco>
struct Local {
    Local() : server(pki().server.certificate, pki().server.key, true)
    {
        cd.SetPSP(&banco);
        // The provider's HTTP client is given the test authority's file, so that it can check the
        // certificate the local server presents.
        banco.Http().options().caFile = pki().caFile;
        banco.SetClientID(QStringLiteral("id"));
        banco.SetClientSecret(QStringLiteral("segredo"));
        // The PFX bytes are sealed with kSenhaPfx, so the password set on the next line has to be
        // the same one.
        banco.SetPFX(pki().client.pfx(kSenhaPfx));
        banco.SetSenhaPFX(kSenhaPfx);
    }
    // Gives the n-th request, counted from zero, as "METHOD path", with the query kept in the
    // path. When a token has to be fetched first, it is request 0 and the API call is request 1.
    QString pedido(int n) const
    {
        const auto r = server.requests().at(n);
        return QString::fromLatin1(r.method + ' ' + r.path);
    }
    FakeHttpsServer server;
    TZUDaPixCD cd;
    Banco banco;
};

struct BB : Local<TZUDaPSPBancoDoBrasil> {
    BB()
    {
        // The trailing slash is cut because the paths appended later begin with their own, as
        // "/oauth/token" does below.
        const QString base = server.url(QStringLiteral("/")).chopped(1);
        // Production and homologation point to the same local server, so a test may switch the
        // environment without leaving it.
        banco.URLProducaoPix = banco.URLProducaoGeral = banco.URLHomologacao = base;
        banco.URLTokenProducao = banco.URLTokenHomologacao = base + QStringLiteral("/oauth/token");
        // These answers carry no real code to check against its location.
        cd.ValidarCopiaEColaAtivo = false;
    }
};

struct Sicredi : Local<TZUDaPSPSicredi> {
    Sicredi() { banco.URLProducao = banco.URLHomologacao = server.url(QStringLiteral("/")).chopped(1); }
};

} // namespace

TEST(PixBancos, BancoDoBrasilCorrections)
{
    BB b;
    // Version two selects the "/pix/v2" path expected below; the next test leaves the version
    // alone and gets "/pix/v1".
    b.banco.BBAPIVersao = TZUDaBBAPIVersao::apiVersao2;
    b.banco.DeveloperApplicationKey = QStringLiteral("chave-dev");
    b.cd.DadosAutomacao.CNPJSoftwareHouse = QStringLiteral("11222333000181");
    // Answers are served in the order they are queued, and the first call has to fetch a token.
    // The later calls in this test queue no token answer, because this one is still valid for
    // them.
    b.server.enqueue(token("tok", 3600));
    // The bank answers 200 to a created charge and names the code its own way.
    b.server.enqueue(json(200, R"({"txid":"t","location":"x/1","textoImagemQRcode":"000201"})"));
    auto& cob = b.banco.epCob();
    cob.CobSolicitada.setText("chave", QStringLiteral("12345678909"));
    ASSERT_TRUE(cob.CriarCobrancaImediata(QStringLiteral("abc")));
    // The provider copies the bank's "textoImagemQRcode" to the standard field name, so callers
    // read one field whatever the bank.
    EXPECT_EQ(cob.CobGerada.text("pixCopiaECola"), QStringLiteral("000201"));
    // The developer key travels in the query as gw-dev-app-key, while the software house's CNPJ,
    // taken from the component, goes in a header of the same request.
    EXPECT_EQ(b.pedido(1), QStringLiteral("PUT /pix/v2/cob/abc?gw-dev-app-key=chave-dev"));
    EXPECT_EQ(b.server.requests().at(1).header("x-bb-portal-devx-cnpj-parceiro"), QByteArray("11222333000181"));

    // Its error bodies, in both forms.
    b.server.enqueue(json(400, R"({"erros":[{"ocorrencia":"X1","codigo":"4a","mensagem":"M"}]})"));
    EXPECT_FALSE(cob.ConsultarCobrancaImediata(QStringLiteral("abc")));
    EXPECT_EQ(cob.Problema().text("title"), QStringLiteral("X1"));
    // The first form gives "4a" as its code, which is no whole number. The status is then expected
    // to be -1, not the HTTP code 400.
    EXPECT_EQ(cob.Problema().integer("status"), -1);
    EXPECT_EQ(cob.Problema().text("detail"), QStringLiteral("M"));
    b.server.enqueue(json(403, R"({"statusCode":403,"error":"Forbidden","message":"Sem escopo"})"));
    EXPECT_FALSE(cob.ConsultarCobrancaImediata(QStringLiteral("abc")));
    // In the second form "error" becomes the title and "statusCode" becomes the status.
    EXPECT_EQ(cob.Problema().text("title"), QStringLiteral("Forbidden"));
    EXPECT_EQ(cob.Problema().integer("status"), 403);

    // Listing charges is not offered by the bank.
    b.server.enqueue(json(404, "{}"));
    const QDateTime d(QDate(2024, 5, 1), QTime(0, 0));
    // A 404 on the listing raises an exception with a fixed text, unlike the 400 and 403 above,
    // which return false and fill the problem record.
    EXPECT_EQ(erroDe([&] { (void)cob.ConsultarCobrancas(d, d.addDays(1)); }),
              QStringLiteral("Endpoint não implementado pelo PSP"));
}

TEST(PixBancos, BancoDoBrasilVersionOneAndCertificateRule)
{
    BB b;
    b.server.enqueue(token("tok", 3600));
    b.server.enqueue(json(201, R"({"txid":"t"})"));
    auto& cob = b.banco.epCob();
    cob.CobSolicitada.setText("chave", QStringLiteral("12345678909"));
    // No txid is passed and the version is the default one, so the expected address ends in a
    // slash with nothing after it.
    ASSERT_TRUE(cob.CriarCobrancaImediata());
    EXPECT_EQ(b.pedido(1), QStringLiteral("PUT /pix/v1/cobqrcode/"));  // version one: POST becomes PUT

    // Production on version two needs a PFX, or a certificate and its key.
    b.banco.BBAPIVersao = TZUDaBBAPIVersao::apiVersao2;
    b.cd.AmbienteAtual = TZUDaPixCDAmbiente::ambProducao;
    // The PFX set by the constructor is removed and a certificate is given without its key. Half
    // of the pair does not meet the rule.
    b.banco.SetPFX({});
    b.banco.SetCertificado(pki().client.certificate.pem());
    // The count is taken before the refused call. Finding it unchanged afterwards shows that the
    // rule is checked before anything is sent, a token request included.
    const int antes = static_cast<int>(b.server.requests().size());
    EXPECT_EQ(erroDe([&] { (void)cob.ConsultarCobrancaImediata(QStringLiteral("t")); }),
              QStringLiteral("Certificado e/ou Chave Privada não informados"));
    EXPECT_EQ(static_cast<int>(b.server.requests().size()), antes);

    // A certificate and key from files are presented to the server.
    QTemporaryDir dir;
    // Writes the bytes into the temporary directory and returns the path. The file is closed when
    // f goes out of scope, so the content is on disk before the provider opens it. The directory
    // has to outlive the requests, since its files vanish with it.
    const auto grava = [&](const char* nome, const QByteArray& dados) {
        QFile f(dir.filePath(QString::fromLatin1(nome)));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(dados);
        return f.fileName();
    };
    b.banco.SetArquivoCertificado(grava("cert.pem", pki().client.certificate.pem()));
    b.banco.SetArquivoChavePrivada(grava("chave.pem", pki().client.keyPem()));
    b.banco.SetSenhaPFX({});
    // Only the charge is queued, so the call has to go through on the token fetched at the start
    // of the test.
    b.server.enqueue(json(200, R"({"txid":"t","status":"ATIVA"})"));
    // Two results are checked at once: the inner expectation covers the return value, and the
    // outer one requires that no exception was raised.
    EXPECT_EQ(erroDe([&] { EXPECT_TRUE(cob.ConsultarCobrancaImediata(QStringLiteral("t"))); }), QString());
    // The server recorded the certificate it received during the handshake. Comparing its DER
    // bytes shows that the one from the file was really presented.
    EXPECT_EQ(b.server.requests().last().clientCertificateDer, pki().client.certificate.der());
    // With only a PFX file the rule is met too.
    b.banco.SetArquivoPFX(grava("cliente.pfx", pki().client.pfx(kSenhaPfx)));
    b.banco.SetSenhaPFX(kSenhaPfx);
    // Clearing the certificate file breaks the certificate and key pair, which leaves the PFX file
    // as the credential that satisfies the rule.
    b.banco.SetArquivoCertificado({});
    b.server.enqueue(json(200, R"({"txid":"t"})"));
    EXPECT_EQ(erroDe([&] { EXPECT_TRUE(cob.ConsultarCobrancaImediata(QStringLiteral("t"))); }), QString());
}

TEST(PixBancos, SicrediAndCredentials)
{
    Sicredi s;
    // The sandbox code is not a header: it is added to the address as status_code, as the expected
    // refund request shows.
    s.banco.SandboxStatusCode = QStringLiteral("201");
    s.server.enqueue(token("tok-1", 3600));
    s.server.enqueue(json(200, R"({"id":"D1","valor":"1.00","status":"EM_PROCESSAMENTO"})"));
    auto& pix = s.banco.epPix();
    pix.DevolucaoSolicitada.setAmount("valor", kiv::platform::Decimal(1));
    // The return value is dropped on purpose. The text of an exception is kept instead, so a
    // failure can be reported together with the provider's last HTTP error.
    const QString e = erroDe([&] { (void)pix.SolicitarDevolucaoPix(QStringLiteral("E1"), QStringLiteral("D1")); });
    ASSERT_EQ(e, QString()) << s.banco.UltimoErroHttp().toStdString();
    EXPECT_EQ(s.pedido(0), QStringLiteral("POST /oauth/token"));
    EXPECT_EQ(s.pedido(1), QStringLiteral("PUT /api/v2/pix/E1/devolucao/D1?status_code=201"));
    EXPECT_EQ(pix.Devolucao.text("id"), QStringLiteral("D1"));

    // The same secret keeps the token; another one asks for a new token first.
    s.banco.SetClientSecret(QStringLiteral("segredo"));
    // One answer is queued and no token, so this call succeeds only if setting an equal secret
    // left tok-1 in place.
    s.server.enqueue(json(200, R"({"endToEndId":"E1"})"));
    ASSERT_TRUE(pix.ConsultarPix(QStringLiteral("E12345678202405011020abcdefghijk")));
    s.banco.SetClientSecret(QStringLiteral("outro"));
    // Two answers are needed now, the token first. The requests so far are token 0, refund 1 and
    // query 2, so the new token is request 3 and the repeated query is request 4.
    s.server.enqueue(token("tok-2", 3600));
    s.server.enqueue(json(200, R"({"endToEndId":"E1"})"));
    ASSERT_TRUE(pix.ConsultarPix(QStringLiteral("E12345678202405011020abcdefghijk")));
    EXPECT_EQ(s.pedido(3), QStringLiteral("POST /oauth/token"));
    EXPECT_EQ(s.server.requests().at(4).header("Authorization"), QByteArray("Bearer tok-2"));
}
