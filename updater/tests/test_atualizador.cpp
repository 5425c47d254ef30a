// The update from the file server's folder: a release signed by the pinned signer goes in whole; another
// signer, a file changed after signing, a path out of the folder or a file in use leave the installation as
// it was, and the version is written only after every file is in.
#include "platform/crypto/Digest.h"
#include "platform/crypto/testing/TestPki.h"
#include "platform/ini/IniFile.h"
#include "updater/Atualizacao.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace kiv::updater;
using kiv::platform::crypto::DigestAlgorithm;
using kiv::platform::crypto::testing::CertificateProfile;
using kiv::platform::crypto::testing::IssuedCertificate;
using kiv::platform::crypto::testing::TestCa;
using E = ResultadoAtualizacao::Estado;

namespace {

// ASSERT_TRUE leaves only this helper, so after a failed open the calling test still runs on. The
// file is closed, and so flushed, when f goes out of scope.
void escreve(const QString& caminho, const QByteArray& conteudo)
{
    QDir().mkpath(QFileInfo(caminho).absolutePath());
    QFile f(caminho);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(conteudo);
}

// The marker tells a missing file from an empty one, so a test can assert absence with the same
// comparison it uses for content.
QByteArray le(const QString& caminho)
{
    QFile f(caminho);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<ausente>");
}

// Computed as executa does it: SHA-256 over the certificate's DER form, in lower-case hex.
QString impressao(const IssuedCertificate& c)
{
    return QString::fromLatin1(kiv::platform::crypto::digest(DigestAlgorithm::Sha256, c.certificate.der()).toHex());
}

// Each test gets its own temporary root with the program in "kiv" and the release in "servidor".
// The staging and kept-aside folders are siblings of "kiv", so they fall inside the root too and
// can be looked for there.
class Atualiza : public ::testing::Test {
protected:
    void SetUp() override
    {
        programa = raiz.filePath(QStringLiteral("kiv"));
        servidor = raiz.filePath(QStringLiteral("servidor"));
        // SERVIDOR=local marks these settings as the installation's own; the release carries a
        // CONF.INI with another value, which must not arrive.
        escreve(programa + "/conf.ini", "[GERAL]\nCAMINHO_SERVIDOR=" + servidor.toUtf8() + "\nASSINANTE_ATUALIZACAO=" +
                                            impressao(assinante).toUtf8() + "\nVERSAO=1.0\n[BANCO]\nSERVIDOR=local\n");
        escreve(programa + "/Kiv", "programa 1.0");
        escreve(programa + "/bin/atualizador", "atualizador 1.0");
        // The first three entries must be installed; the last three are listed and signed as well,
        // but arquivoLocal holds them back.
        arquivos = {{QStringLiteral("Kiv"), "programa 2.0"},
                    {QStringLiteral("bin/atualizador"), "atualizador 2.0"},
                    {QStringLiteral("relatorios/novo.fr3"), "relatorio"},
                    {QStringLiteral("CONF.INI"), "[BANCO]\nSERVIDOR=do servidor\n"},
                    {QStringLiteral("dados.cds"), "cds"},
                    {QStringLiteral("conf.ini.bak"), "bak"}};
    }

    // The release folder: its files, the list with their hashes, the signature and the signer's certificate.
    void publica(const QString& versao, const IssuedCertificate& quem)
    {
        QByteArray lista = "VERSAO " + versao.toUtf8() + "\n";
        for (const auto& [rel, conteudo] : arquivos) {
            escreve(servidor + "/" + rel, conteudo);
            lista += kiv::platform::crypto::digest(DigestAlgorithm::Sha256, conteudo).toHex() + "  " + rel.toUtf8() + "\n";
        }
        // Joined before signing, so the signature covers it and a bad line is refused by the
        // parser, not by the signature check.
        lista += extra;
        // Repeats the signed version, which executa demands; this file is not an entry of the
        // list.
        escreve(servidor + "/conf.ini", "[GERAL]\nVERSAO=" + versao.toUtf8() + "\n");
        escreve(servidor + "/" + kManifesto, lista);
        escreve(servidor + "/" + kAssinatura, quem.key.sign(DigestAlgorithm::Sha256, lista).toBase64());
        escreve(servidor + "/" + kCertificado, quem.certificate.pem());
    }

    QString versao() { return kiv::platform::IniFile(programa + "/conf.ini").readString(u"GERAL", u"VERSAO"); }
    // Expects the state SetUp made: old contents, no new report, version 1.0, and neither working
    // folder left beside the program.
    void semMudanca()
    {
        EXPECT_EQ(le(programa + "/Kiv"), "programa 1.0");
        EXPECT_EQ(le(programa + "/bin/atualizador"), "atualizador 1.0");
        EXPECT_EQ(le(programa + "/relatorios/novo.fr3"), "<ausente>");
        EXPECT_EQ(versao(), QStringLiteral("1.0"));
        EXPECT_FALSE(QFileInfo::exists(raiz.filePath(QStringLiteral("kiv.atualizacao"))));
        EXPECT_FALSE(QFileInfo::exists(raiz.filePath(QStringLiteral("kiv.anterior"))));
    }

    static inline TestCa ca{QStringLiteral("Autoridade de teste")};
    // Has to stay below ca, which must be initialised before it can issue this certificate.
    static inline IssuedCertificate assinante = ca.issue(CertificateProfile{{{QStringLiteral("CN"), QStringLiteral("Versões KIV")}}});
    QTemporaryDir raiz;
    QString programa, servidor;
    QList<QPair<QString, QByteArray>> arquivos;
    QByteArray extra;
};

} // namespace

TEST_F(Atualiza, ASignedReleaseGoesInWholeAndLeavesTheSettingsAlone)
{
    publica(QStringLiteral("2.0"), assinante);
    const ResultadoAtualizacao r = Atualizador(programa).executa();
    ASSERT_EQ(r.estado, E::Atualizado) << r.mensagem.toStdString();
    EXPECT_EQ(le(programa + "/Kiv"), "programa 2.0");
    EXPECT_EQ(le(programa + "/bin/atualizador"), "atualizador 2.0");
    EXPECT_EQ(le(programa + "/relatorios/novo.fr3"), "relatorio");
    // These names were in the signed list, so their absence shows the skip and not a missing
    // entry.
    for (const char* local : {"/CONF.INI", "/dados.cds", "/conf.ini.bak"})
        EXPECT_EQ(le(programa + local), "<ausente>") << local;
    EXPECT_TRUE(le(programa + "/conf.ini").contains("SERVIDOR=local"));
    EXPECT_EQ(versao(), QStringLiteral("2.0"));
    EXPECT_FALSE(QFileInfo::exists(raiz.filePath(QStringLiteral("kiv.atualizacao"))));
}

// Every case ends in the same state but is stopped at a different step of executa, from the
// fingerprint to the hash of a staged file.
TEST_F(Atualiza, AReleaseNotSignedByThePinnedSignerChangesNothing)
{
    // Issued by the same authority, so only the pinned fingerprint can tell it from the accepted
    // signer.
    const IssuedCertificate outro = ca.issue(CertificateProfile{{{QStringLiteral("CN"), QStringLiteral("Outro")}}});
    struct Caso {
        const char* nome;
        std::function<void()> prepara;
    } casos[] = {
        {"another signer, even of the same authority", [&] { publica(QStringLiteral("2.0"), outro); }},
        {"a file changed after signing", [&] {
             // The list and its signature still hold. Kiv is staged first and passes, then the
             // hash of bin/atualizador differs, so this case also checks that the staging folder
             // is cleared.
             publica(QStringLiteral("2.0"), assinante);
             escreve(servidor + "/bin/atualizador", "atualizador trocado");
         }},
        {"a list changed after signing", [&] {
             publica(QStringLiteral("2.0"), assinante);
             // Signer and certificate remain right; the signature no longer fits the changed
             // bytes.
             escreve(servidor + "/" + kManifesto, le(servidor + "/" + kManifesto).replace("VERSAO 2.0", "VERSAO 9.0"));
         }},
        {"a path out of the folder", [&] {
             // The hash is well formed, so the line fails for its ".." alone. extra must be set
             // before publica, which builds and signs the list.
             extra = kiv::platform::crypto::digest(DigestAlgorithm::Sha256, "x").toHex() + "  ../fora\n";
             publica(QStringLiteral("2.0"), assinante);
         }},
        {"a version in the folder's settings other than the signed one", [&] {
             // Signature and list are valid; only the comparison between 3.0 in the settings and
             // 2.0 in the list fails.
             publica(QStringLiteral("2.0"), assinante);
             escreve(servidor + "/conf.ini", "[GERAL]\nVERSAO=3.0\n");
         }},
        {"no signature at all", [&] {
             publica(QStringLiteral("2.0"), assinante);
             QFile::remove(servidor + "/" + kAssinatura);
         }},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        // The server folder and extra are reset, as the path case leaves its line behind. The
        // program folder is not: each case relies on the one before having changed nothing.
        QDir(servidor).removeRecursively();
        extra.clear();
        c.prepara();
        const ResultadoAtualizacao r = Atualizador(programa).executa();
        EXPECT_EQ(r.estado, E::ReleaseInvalida) << r.mensagem.toStdString();
        semMudanca();
    }
}

TEST_F(Atualiza, AFileInUseUndoesEverythingAndTheNextTryGoesIn)
{
    publica(QStringLiteral("2.0"), assinante);
    Atualizador a(programa);
    const auto normal = a.substitui;
    // substitui serves both moves of a file, and the kept-aside path ends in "bin/atualizador"
    // too, so the failure comes when the old file is moved aside. Kiv has already been replaced by
    // then, which gives the undo something to put back.
    a.substitui = [&](const QString& de, const QString& para) {
        if (para.endsWith(QStringLiteral("bin/atualizador")))
            return false;
        return normal(de, para);
    };
    const ResultadoAtualizacao r = a.executa();
    EXPECT_EQ(r.estado, E::ArquivosEmUso);
    EXPECT_TRUE(r.podeTentarDeNovo());
    // The report listed after this file is never tried, so a single name is expected.
    EXPECT_EQ(r.emUso, QStringList{QStringLiteral("bin/atualizador")});
    semMudanca();

    // The same object runs again, as the window does after a yes to its question.
    a.substitui = normal;
    EXPECT_EQ(a.executa().estado, E::Atualizado);
    EXPECT_EQ(versao(), QStringLiteral("2.0"));
    EXPECT_EQ(le(programa + "/bin/atualizador"), "atualizador 2.0");
}

// The checks go settings file, server path, signer; each step here removes one and expects the
// answer for exactly that one.
TEST_F(Atualiza, MissingSettingsSayWhatIsMissing)
{
    publica(QStringLiteral("2.0"), assinante);
    // The signer is present but the path is not, so the path is what must be reported.
    escreve(programa + "/conf.ini", "[GERAL]\nASSINANTE_ATUALIZACAO=ab\n");
    EXPECT_EQ(Atualizador(programa).executa().mensagem, QStringLiteral("Caminho do servidor não encontrado"));
    escreve(programa + "/conf.ini", "[GERAL]\nCAMINHO_SERVIDOR=" + servidor.toUtf8() + "\n");
    EXPECT_EQ(Atualizador(programa).executa().estado, E::SemAssinante) << "no signer is built in";
    QFile::remove(programa + "/conf.ini");
    EXPECT_EQ(Atualizador(programa).executa().mensagem, QStringLiteral("Arquivo ini local não encontrado"));
    EXPECT_EQ(le(programa + "/Kiv"), "programa 1.0");
}

TEST(ArquivosLocais, SettingsAndCachesAreNeverCopiedInAnyCase)
{
    for (const char* nome : {"conf.ini", "CONF.INI", "Conf.Ini.bak", "dados.cds", "DADOS.CDS"})
        EXPECT_TRUE(arquivoLocal(QString::fromLatin1(nome))) << nome;
    // "cdsx" holds the letters but not the dot, so it counts as a program file.
    for (const char* nome : {"Kiv", "relatorio.fr3", "cdsx"})
        EXPECT_FALSE(arquivoLocal(QString::fromLatin1(nome))) << nome;
}

TEST_F(Atualiza, AReleaseSignedByTheProjectsScriptGoesIn)
{
    publica(QStringLiteral("2.0"), assinante);
    // With publica's three signed files gone, the update can succeed only if the script writes
    // them again under the same names. The release's files and its conf.ini stay.
    for (const char* nome : {kManifesto, kAssinatura, kCertificado})
        QFile::remove(servidor + "/" + nome);
    escreve(raiz.filePath(QStringLiteral("chave.pem")), assinante.keyPem());
    escreve(raiz.filePath(QStringLiteral("cert.pem")), assinante.certificate.pem());
    QProcess p;
    // KIV_SOURCE_DIR must name the source tree. The script gets the release folder, the version,
    // the key and the certificate, in that order.
    p.start(QStringLiteral("bash"), {QDir(qEnvironmentVariable("KIV_SOURCE_DIR")).filePath(QStringLiteral("scripts/assina-versao.sh")),
                                     servidor, QStringLiteral("2.0"), raiz.filePath(QStringLiteral("chave.pem")),
                                     raiz.filePath(QStringLiteral("cert.pem"))});
    // Waits up to 60 seconds.
    ASSERT_TRUE(p.waitForFinished(60000));
    ASSERT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    EXPECT_TRUE(p.readAllStandardOutput().contains(impressao(assinante).toLatin1())) << "it prints the signer to pin";
    const ResultadoAtualizacao r = Atualizador(programa).executa();
    EXPECT_EQ(r.estado, E::Atualizado) << r.mensagem.toStdString();
    EXPECT_EQ(le(programa + "/Kiv"), "programa 2.0");
}

// All cases share one program folder and are signed by the accepted signer, so only the two
// versions decide the outcome. For "2.0.1" against "2.0" the missing third part counts as 0, and 0
// < 1 makes the release older.
TEST_F(Atualiza, ASignedReleaseOlderThanTheInstalledOneOrOfAnUnreadableVersionIsRefused)
{
    struct Caso {
        const char* instalada;
        const char* release;
        E estado;
    } casos[] = {
        {"2.0", "1.0", E::ReleaseAnterior},
        {"2.10", "2.9", E::ReleaseAnterior}, // by number, not by text
        {"2.0.1", "2.0", E::ReleaseAnterior},
        {"2.0", "2.0", E::Atualizado},       // the same again mends a damaged folder
        {"2.9", "2.10", E::Atualizado},
        // a version that cannot be read is never taken as "not older"
        {"", "1.0", E::VersaoIlegivel},
        {"2,0", "1.0", E::VersaoIlegivel},
        {"v2.0", "1.0", E::VersaoIlegivel},
        {"2.0-beta", "1.0", E::VersaoIlegivel},
        {"2..0", "1.0", E::VersaoIlegivel},
        {"1.0", "v3.0", E::VersaoIlegivel},
        {"1.0", "3,0", E::VersaoIlegivel},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.instalada) + " <- " + c.release);
        QDir(servidor).removeRecursively();
        // An accepted case leaves "programa 2.0" behind, which would break the check of a later
        // refusal.
        escreve(programa + "/Kiv", "programa 1.0");
        kiv::platform::IniFile ini(programa + "/conf.ini");
        // Sets the version alone, since the path and the signer in the same file are still needed.
        ini.writeString(u"GERAL", u"VERSAO", QString::fromLatin1(c.instalada));
        ini.save();
        publica(QString::fromLatin1(c.release), assinante);
        const ResultadoAtualizacao r = Atualizador(programa).executa();
        EXPECT_EQ(r.estado, c.estado) << r.mensagem.toStdString();
        if (c.estado == E::VersaoIlegivel) {
            EXPECT_TRUE(r.mensagem.contains(u"não pôde ser lida; nada foi atualizado")) << r.mensagem.toStdString();
            EXPECT_EQ(le(programa + "/Kiv"), "programa 1.0");
            // An unreadable version must stay as it was written, not be replaced or tidied.
            EXPECT_EQ(versao(), QString::fromLatin1(c.instalada));
        } else if (c.estado == E::ReleaseAnterior) {
            // Both numbers have to be in the message, so the user sees which release was refused
            // and against what.
            EXPECT_TRUE(r.mensagem.contains(QString::fromLatin1(c.release)) && r.mensagem.contains(QString::fromLatin1(c.instalada)))
                << r.mensagem.toStdString();
            EXPECT_EQ(le(programa + "/Kiv"), "programa 1.0");
            EXPECT_EQ(versao(), QString::fromLatin1(c.instalada));
        } else {
            EXPECT_EQ(versao(), QString::fromLatin1(c.release));
        }
    }
}
