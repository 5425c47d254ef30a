// The updater download: written only when the maker signed a manifest naming its version and digest.
#include "shell/BaixaAtualizador.h"

#include "platform/crypto/Digest.h"
#include "platform/crypto/testing/TestPki.h"
#include "platform/net/testing/FakeHttpsServer.h"

#include <QFile>
#include <QTemporaryDir>

#include <chrono>

#include <gtest/gtest.h>

using namespace kiv::shell;
using kiv::platform::crypto::DigestAlgorithm;
using kiv::platform::crypto::testing::CertificateProfile;
using kiv::platform::crypto::testing::TestCa;
using kiv::platform::net::testing::FakeHttpsServer;
using kiv::platform::net::testing::ScriptedReply;

namespace {

// Runs the updater download against a local HTTPS server whose replies are queued beforehand, then
// checks the error text and what lies on disk. One test CA issues the server's certificate and two
// signing certificates, of which only the one in fabricante goes into the options. A test queues
// manifest, signature and, where the client is expected to get that far, the program, then calls
// erro(), which runs the download and turns its exception into text. Replies are handed out in
// queue order, so a test must queue exactly what will be asked for: a leftover would answer the
// next download's first request.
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
        // Both signers come from the same CA, so a signature made with the key of outro can fail
        // only because the key differs from this certificate's, not because of its issuer.
        opcoes.certificadoPem = QString::fromLatin1(fabricante.certificate.pem());
        opcoes.http.caFile = pasta.filePath(QStringLiteral("ca.pem"));
        // The bin folder does not exist yet, so a successful download has to make it before
        // writing.
        destino = pasta.filePath(QStringLiteral("bin/atualizador.exe"));
    }
    // Two lines, the digest in lower-case hex: version 3.0 gives "versao=3.0" and then "sha256="
    // with 64 digits. The version must stay first, because a later test drops it by cutting the
    // text at "sha256=".
    static QByteArray manifesto(const QByteArray& versao, const QByteArray& arquivo)
    {
        return "versao=" + versao + "\nsha256=" + kiv::platform::crypto::digest(DigestAlgorithm::Sha256, arquivo).toHex()
            + "\n";
    }
    // The manifest, its signature and, when the client gets that far, the file.
    void serve(const QByteArray& manifestoTexto, const QByteArray& assinatura, const QByteArray& arquivo = {})
    {
        servidor.enqueue(ScriptedReply {200, manifestoTexto, {}, 0, false});
        servidor.enqueue(ScriptedReply {200, assinatura, {}, 0, false});
        // Tests for null and not for empty: a null array means the client must stop before asking
        // for the program, while an empty one would still be queued as a body.
        if (!arquivo.isNull())
            servidor.enqueue(ScriptedReply {200, arquivo, {}, 0, false});
    }
    // With buscado false the manifest still names the digest of arquivo, but the program is not
    // queued. That is for versions refused on the manifest alone, where a queued program would be
    // left over for the next download.
    void serveAssinado(const QByteArray& versao, const QByteArray& arquivo, bool buscado = true)
    {
        const QByteArray m = manifesto(versao, arquivo);
        serve(m, fabricante.key.sign(DigestAlgorithm::Sha256, m), buscado ? arquivo : QByteArray());
    }
    // A file that cannot be opened reads as a marker text, so a missing file is told apart from an
    // empty one in the comparison.
    QByteArray conteudo(const QString& caminho) const
    {
        QFile f(caminho);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<ausente>");
    }
    // An empty result means the download ended without an AtualizadorError. An exception of
    // another type is not caught here and fails the test.
    QString erro()
    {
        try {
            baixaAtualizador(opcoes, destino);
        } catch (const AtualizadorError& e) {
            return e.message();
        }
        return {};
    }

    QTemporaryDir pasta;
    // Members are initialised in declaration order: ca has to precede the certificates it issues,
    // and site has to precede servidor, which is built from its certificate and key.
    TestCa ca;
    kiv::platform::crypto::testing::IssuedCertificate site, fabricante, outro;
    FakeHttpsServer servidor;
    OpcoesAtualizador opcoes;
    QString destino;
    const QByteArray programa {"MZ programa novo"};
};

TEST_F(Baixa, SignedByTheMakerIsWritten)
{
    serveAssinado("2.4.1", programa);
    EXPECT_EQ(erro(), QString());
    EXPECT_EQ(conteudo(destino), programa);
    // The version is recorded beside the program, without a line end. Later downloads compare the
    // manifest's version with this text.
    EXPECT_EQ(conteudo(destino + QStringLiteral(".versao")), QByteArray("2.4.1"));
    const auto pedidos = servidor.requests();
    ASSERT_EQ(pedidos.size(), 3);
    // The site option ends in a slash, and the path still starts with a single one.
    EXPECT_EQ(pedidos.at(0).path, QByteArray("/atualizacoes/kiv/atualizador.exe.manifest"));
    EXPECT_EQ(pedidos.at(1).path, QByteArray("/atualizacoes/kiv/atualizador.exe.manifest.sig"));
    EXPECT_EQ(pedidos.at(2).path, QByteArray("/atualizacoes/kiv/atualizador.exe"));
}

// Versions are compared number by number. 2.9.7 is older than 2.10.0 because 9 is less than 10,
// although as plain text it would sort after it.
TEST_F(Baixa, AnOlderSignedVersionIsNotTakenAgain)
{
    serveAssinado("2.10.0", programa);
    ASSERT_EQ(erro(), QString());
    const QByteArray antigo("MZ programa antigo, assinado na sua época");
    serveAssinado("2.9.7", antigo, false);
    EXPECT_TRUE(erro().startsWith(QStringLiteral("Versão do atualizador 2.9.7 é anterior à instalada 2.10.0")));
    EXPECT_EQ(conteudo(destino), programa);
    // the same version again, or a newer one, is taken
    serveAssinado("2.10.0", programa);
    EXPECT_EQ(erro(), QString());
    serveAssinado("2.10.1", "MZ novo");
    EXPECT_EQ(erro(), QString());
    EXPECT_EQ(conteudo(destino), QByteArray("MZ novo"));
}

// A program whose recorded version cannot be read is not replaced: any release could pass for a newer one.
TEST_F(Baixa, AnInstalledProgramOfUnreadableVersionIsNotReplaced)
{
    // An empty record, a comma, a leading letter and an empty part between two dots: none of them
    // is a readable version.
    for (const char* instalada : {"", "2,0", "v2.0", "2..0"}) {
        SCOPED_TRACE(instalada);
        serveAssinado("2.10.0", programa);
        ASSERT_EQ(erro(), QString());
        {
            QFile f(destino + QStringLiteral(".versao"));
            ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            f.write(instalada);
        }
        serveAssinado("1.0.0", "MZ antigo", false);
        EXPECT_TRUE(erro().startsWith(QStringLiteral("Versão instalada do atualizador ilegível"))) << erro().toStdString();
        EXPECT_EQ(conteudo(destino), programa);
        // Both files go, so the next round is a first installation again. A record left behind
        // would make the 2.10.0 download at the top of the loop fail.
        QFile::remove(destino + QStringLiteral(".versao"));
        QFile::remove(destino);
    }
}

TEST_F(Baixa, RefusedWithoutKeyOrWithABadSignatureAndNothingIsWritten)
{
    // The program is put there without a version record. The case with a wrong file still gets as
    // far as the digest check, so a missing record, unlike an unreadable one, does not stop the
    // download.
    QFile antigo(destino);
    QDir().mkpath(pasta.filePath(QStringLiteral("bin")));
    ASSERT_TRUE(antigo.open(QIODevice::WriteOnly));
    antigo.write("antigo");
    antigo.close();

    const QByteArray m = manifesto("3.0", programa);
    // Keeps only the digest line. The maker signs this shortened text below, so its refusal can
    // come only from the missing version.
    const QByteArray semVersao = m.mid(m.indexOf("sha256="));
    const struct {
        const char* nome;
        QByteArray manifesto, assinatura, arquivo;  // arquivo null: not fetched
    } casos[] = {
        {"manifest signed by another key", m, outro.key.sign(DigestAlgorithm::Sha256, m), {}},
        {"file other than the manifest names", m, fabricante.key.sign(DigestAlgorithm::Sha256, m), programa + "x"},
        {"no signature", m, QByteArray(""), {}},
        {"the file's own signature in place of the manifest", programa,
         fabricante.key.sign(DigestAlgorithm::Sha256, programa), {}},
        {"manifest without a version", semVersao, fabricante.key.sign(DigestAlgorithm::Sha256, semVersao), {}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        serve(c.manifesto, c.assinatura, c.arquivo);
        EXPECT_TRUE(erro().startsWith(QStringLiteral("Assinatura do atualizador inválida")));
    }

    // Nothing is queued for this call: a missing certificate has to be reported before the first
    // request goes out.
    opcoes.certificadoPem.clear();
    EXPECT_TRUE(erro().startsWith(QStringLiteral("Certificado do atualizador não configurado")));

    opcoes.certificadoPem = QString::fromLatin1(fabricante.certificate.pem());
    // One reply is enough, since a 404 for the manifest ends the download.
    servidor.enqueue(ScriptedReply {404, "nao", {}, 0, false});
    EXPECT_TRUE(erro().startsWith(QStringLiteral("Erro ao baixar: ")));

    QFile f(destino);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("antigo"));
}

// A site that never stops, announces 600 MB or sends a gzip bomb, for the manifest or for the program, gets
// nothing written: refused quickly with the bound said, the bomb's bytes failing the manifest's digest.
TEST_F(Baixa, RepliesPastTheBoundAreRefusedQuickly)
{
    namespace t = kiv::platform::net::testing;
    const QString manifestoGrande =
        QStringLiteral("Erro ao baixar: Resposta maior que %1 bytes").arg(OpcoesAtualizador::kMaxManifesto);
    const QString programaGrande = QStringLiteral("Erro ao baixar: Resposta maior que %1 bytes").arg(OpcoesAtualizador::kMaxArquivo);
    // The bomb is the same reply in both places. It is past the manifest's bound but within the
    // program's, so for the program it is the digest that refuses it and the text differs.
    const QString invalido = QStringLiteral("Assinatura do atualizador inválida: o arquivo não é executado");
    const struct {
        const char* nome;
        bool noArquivo;  // the manifest and its signature are the maker's, the program is not
        t::ScriptedReply resposta;
        QString erro;
    } casos[] = {
        {"manifest: endless chunks", false, t::endlessChunkedReply(), manifestoGrande},
        {"manifest: 600 MB", false, t::hugeReply(), manifestoGrande},
        {"manifest: gzip bomb", false, t::gzipBombReply(), manifestoGrande},
        {"program: endless chunks", true, t::endlessChunkedReply(), programaGrande},
        {"program: 600 MB", true, t::hugeReply(), programaGrande},
        {"program: gzip bomb", true, t::gzipBombReply(), invalido},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        // With a good manifest and signature queued first, the oversized reply answers the third
        // request, the one for the program.
        if (c.noArquivo) {
            const QByteArray m = manifesto("3.0", programa);
            serve(m, fabricante.key.sign(DigestAlgorithm::Sha256, m));
        }
        servidor.enqueue(c.resposta);
        // A steady clock is not moved by changes of the system time. A client that waited for the
        // endless reply to finish would never reach the check below.
        const auto inicio = std::chrono::steady_clock::now();
        EXPECT_EQ(erro(), c.erro);
        EXPECT_LT(std::chrono::steady_clock::now() - inicio, std::chrono::seconds(10));
        EXPECT_FALSE(QFile::exists(destino));
    }
}

} // namespace
