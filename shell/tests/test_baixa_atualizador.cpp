// The updater download: written only when its detached signature is the maker's.
#include "shell/BaixaAtualizador.h"

#include "platform/crypto/Digest.h"
#include "platform/crypto/testing/TestPki.h"
#include "platform/net/testing/FakeHttpsServer.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace kiv::shell;
using kiv::platform::crypto::DigestAlgorithm;
using kiv::platform::crypto::testing::CertificateProfile;
using kiv::platform::crypto::testing::TestCa;
using kiv::platform::net::testing::FakeHttpsServer;
using kiv::platform::net::testing::ScriptedReply;

namespace {

struct Baixa : ::testing::Test {
    Baixa()
        : ca(QStringLiteral("Kiv Test CA")),
          site(ca.issue(CertificateProfile {{{QStringLiteral("CN"), QStringLiteral("127.0.0.1")}},
                                            {{QStringLiteral("subjectAltName"), QStringLiteral("IP:127.0.0.1")}}})),
          fabricante(ca.issue(CertificateProfile {{{QStringLiteral("CN"), QStringLiteral("Fabricante")}}, {}})),
          outro(ca.issue(CertificateProfile {{{QStringLiteral("CN"), QStringLiteral("Outro")}}, {}})),
          servidor(site.certificate, site.key)
    {
        ca.writePem(pasta.filePath(QStringLiteral("ca.pem")));
        opcoes.site = servidor.url(QStringLiteral("/"));
        opcoes.certificadoPem = QString::fromLatin1(fabricante.certificate.pem());
        opcoes.http.caFile = pasta.filePath(QStringLiteral("ca.pem"));
        destino = pasta.filePath(QStringLiteral("bin/atualizador.exe"));
    }
    void serve(const QByteArray& arquivo, const QByteArray& assinatura)
    {
        servidor.enqueue(ScriptedReply {200, arquivo, {}, 0, false});
        servidor.enqueue(ScriptedReply {200, assinatura, {}, 0, false});
    }
    QString erro()
    {
        try {
            baixa_atualizador(opcoes, destino);
        } catch (const AtualizadorError& e) {
            return e.message();
        }
        return {};
    }

    QTemporaryDir pasta;
    TestCa ca;
    kiv::platform::crypto::testing::IssuedCertificate site, fabricante, outro;
    FakeHttpsServer servidor;
    OpcoesAtualizador opcoes;
    QString destino;
    const QByteArray programa {"MZ programa novo"};
};

TEST_F(Baixa, SignedByTheMakerIsWritten)
{
    serve(programa, fabricante.key.sign(DigestAlgorithm::Sha256, programa));
    EXPECT_EQ(erro(), QString());
    QFile f(destino);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), programa);
    const auto pedidos = servidor.requests();
    ASSERT_EQ(pedidos.size(), 2);
    EXPECT_EQ(pedidos.at(0).path, QByteArray("/atualizacoes/kiv/atualizador.exe"));
    EXPECT_EQ(pedidos.at(1).path, QByteArray("/atualizacoes/kiv/atualizador.exe.sig"));
}

TEST_F(Baixa, RefusedWithoutKeyOrWithABadSignatureAndNothingIsWritten)
{
    QFile antigo(destino);
    QDir().mkpath(pasta.filePath(QStringLiteral("bin")));
    ASSERT_TRUE(antigo.open(QIODevice::WriteOnly));
    antigo.write("antigo");
    antigo.close();

    serve(programa, outro.key.sign(DigestAlgorithm::Sha256, programa));
    EXPECT_TRUE(erro().startsWith(QStringLiteral("Assinatura do atualizador inválida")));
    serve(programa + "x", fabricante.key.sign(DigestAlgorithm::Sha256, programa));
    EXPECT_TRUE(erro().startsWith(QStringLiteral("Assinatura do atualizador inválida")));
    serve(programa, {});
    EXPECT_TRUE(erro().startsWith(QStringLiteral("Assinatura do atualizador inválida")));

    opcoes.certificadoPem.clear();
    EXPECT_TRUE(erro().startsWith(QStringLiteral("Certificado do atualizador não configurado")));

    opcoes.certificadoPem = QString::fromLatin1(fabricante.certificate.pem());
    servidor.enqueue(ScriptedReply {404, "nao", {}, 0, false});
    EXPECT_TRUE(erro().startsWith(QStringLiteral("Erro ao baixar: ")));

    QFile f(destino);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("antigo"));
}

} // namespace
