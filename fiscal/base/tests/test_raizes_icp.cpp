// The one-step install of the ICP-Brasil chains: a bundle as the ITI publishes it (a zip, or a folder) with
// authorities in PEM and DER, and what must never be installed from it.
#include "ImprimeQString.h"

#include "fiscal/base/RaizesIcp.h"
#include "platform/crypto/TrustStore.h"
#include "platform/crypto/testing/TestPki.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <zip.h>

using namespace kiv::fiscal;
using kiv::platform::crypto::Certificate;
using kiv::platform::crypto::TrustStore;
using kiv::platform::crypto::testing::CertificateProfile;
using kiv::platform::crypto::testing::TestCa;

namespace {

// A bundle with both good and bad entries, kept as a list of names and contents. zip() and pasta()
// write that same list in the two accepted forms, under different paths of `dir`, so one object
// can serve both without the certificates changing in between.
struct Pacote {
    QTemporaryDir dir;
    TestCa raiz {QStringLiteral("Autoridade Certificadora Raiz Brasileira v5")};
    TestCa outraRaiz {QStringLiteral("Autoridade Certificadora Raiz Brasileira v10")};
    TestCa terceiraRaiz {QStringLiteral("Autoridade Certificadora Raiz Brasileira v11")};
    Certificate intermediaria;
    Certificate final_;
    // name in the bundle → content
    QList<std::pair<QString, QByteArray>> arquivos;

    Pacote()
    {
        CertificateProfile ac;
        ac.subject = {{QStringLiteral("C"), QStringLiteral("BR")}, {QStringLiteral("CN"), QStringLiteral("AC SERPRO RFB v5")}};
        // CA:TRUE together with the right to sign certificates is what marks this one as an
        // authority. The company certificate below says CA:FALSE and must be refused.
        ac.extensions = {{QStringLiteral("basicConstraints"), QStringLiteral("critical,CA:TRUE")},
                         {QStringLiteral("keyUsage"), QStringLiteral("critical,keyCertSign,cRLSign")}};
        ac.keyBits = 1024;
        intermediaria = raiz.issue(ac).certificate;
        CertificateProfile pj;
        pj.subject = {{QStringLiteral("CN"), QStringLiteral("EMPRESA TESTE LTDA:11222333000181")}};
        pj.extensions = {{QStringLiteral("basicConstraints"), QStringLiteral("CA:FALSE")}};
        pj.keyBits = 1024;
        // Issued by the root itself and not by the intermediate, so its chain needs just the root.
        // The intermediate gets a check of its own at the end of the test.
        final_ = raiz.issue(pj).certificate;
        // Seven entries: the first four hold authorities, the last three must be refused. The
        // fourth has a name that climbs out of the folder, and the last is a PEM block cut off
        // before its end.
        arquivos = {
            {QStringLiteral("ICP-Brasilv5.crt"), raiz.certificate().pem()},
            {QStringLiteral("cadeias/AC SERPRO RFB v5.cer"), intermediaria.der()},
            // one file holding two authorities, and the same root again
            {QStringLiteral("cadeias/juntas.pem"), outraRaiz.certificate().pem() + raiz.certificate().pem()},
            {QStringLiteral("../../fora.crt"), terceiraRaiz.certificate().der()},
            {QStringLiteral("empresa.crt"), final_.pem()},
            {QStringLiteral("lixo.crt"), QByteArray("isto não é um certificado\n")},
            {QStringLiteral("cortado.pem"), QByteArray("-----BEGIN CERTIFICATE-----\nMIIB\n")},
        };
    }

    // Uses EXPECT throughout, because ASSERT returns without a value and would not compile in a
    // function that gives back a string.
    QString zip()
    {
        const QString caminho = dir.filePath(QStringLiteral("ACcompactado.zip"));
        int erro = 0;
        zip_t* z = zip_open(QFile::encodeName(caminho).constData(), ZIP_CREATE | ZIP_TRUNCATE, &erro);
        EXPECT_NE(z, nullptr);
        // Growing the list moves the QByteArray objects but not the bytes they point to, so the
        // addresses already handed to libzip stay good.
        QList<QByteArray> guardados;   // libzip reads the buffers at close
        for (const auto& [nome, dados] : arquivos) {
            guardados.append(dados);
            // The final 0 tells libzip not to free the buffer, which still belongs to `guardados`.
            zip_source_t* s = zip_source_buffer(z, guardados.last().constData(), zip_uint64_t(guardados.last().size()), 0);
            EXPECT_GE(zip_file_add(z, nome.toUtf8().constData(), s, ZIP_FL_ENC_UTF_8), 0);
        }
        // The archive is written here, not when the entries are added, so `guardados` must still
        // be alive at this point.
        EXPECT_EQ(zip_close(z), 0);
        return caminho;
    }

    QString pasta()
    {
        const QString raizPasta = dir.filePath(QStringLiteral("pacote/dentro"));
        for (const auto& [nome, dados] : arquivos) {
            if (nome.startsWith(QLatin1String("..")))
                continue;   // a folder holds no name outside itself
            const QString caminho = QDir(raizPasta).filePath(nome);
            // Creates the parent folders first, because opening a file for writing does not, and
            // some names lie in "cadeias/".
            QDir().mkpath(QFileInfo(caminho).path());
            QFile f(caminho);
            EXPECT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(dados);
        }
        return raizPasta;
    }
};

// Sorted by name, to match a sorted list of expected names. A folder that does not exist gives an
// empty list.
QStringList arquivosEm(const QString& pasta)
{
    return QDir(pasta).entryList(QDir::Files, QDir::Name);
}

TEST(RaizesIcp, OnlyTheAuthoritiesOfAZipOrAFolderAreInstalledAndTheChainsHold)
{
    Pacote p;
    for (const bool zip : {true, false}) {
        SCOPED_TRACE(zip ? "zip" : "folder");
        // A fresh target for each form, so files installed from the zip cannot hide a failure with
        // the folder.
        QTemporaryDir programa;
        const QString destino = certificadosConfiaveis(programa.path(), QString());
        const InstalacaoRaizes r = instalaRaizesIcp(zip ? p.zip() : p.pasta(), destino);
        ASSERT_TRUE(r.ok()) << r.relatorio().toStdString();
        // The installed name is the entry's last part with blanks turned into underscores and the
        // ending made .pem: "cadeias/AC SERPRO RFB v5.cer" becomes AC_SERPRO_RFB_v5.pem, DER
        // content or not. juntas.pem keeps its place although one of its two authorities repeats
        // the first file.
        QStringList esperados {QStringLiteral("AC_SERPRO_RFB_v5.pem"), QStringLiteral("ICP-Brasilv5.pem"),
                               QStringLiteral("juntas.pem")};
        if (zip)
            esperados << QStringLiteral("fora.pem");   // the name's last part, inside the folder
        esperados.sort();
        EXPECT_EQ(arquivosEm(destino), esperados);
        EXPECT_EQ(arquivosEm(programa.path()), QStringList()) << "nothing beside the folder";
        QStringList recusados;
        for (const auto& x : r.recusados)
            recusados << x.arquivo;
        // Both lists are sorted so that the check does not depend on the order in which entries
        // are read.
        recusados.sort();
        EXPECT_EQ(recusados, (QStringList {QStringLiteral("cortado.pem"), QStringLiteral("empresa.crt"),
                                           QStringLiteral("lixo.crt")}));
        EXPECT_TRUE(r.relatorio().contains(QStringLiteral("EMPRESA TESTE LTDA:11222333000181 não é certificado de "
                                                          "autoridade certificadora")))
            << r.relatorio().toStdString();

        // What was installed is what the invoice import trusts: the end certificate chains to it.
        TrustStore confianca;
        // The store is loaded from the installed files alone, so a damaged or badly converted one
        // would break the chains verified below.
        for (const QString& nome : arquivosEm(destino))
            confianca.addFile(QDir(destino).filePath(nome));
        EXPECT_TRUE(confianca.verify(p.final_).trusted);
        EXPECT_TRUE(confianca.verify(p.intermediaria).trusted);
    }
}

TEST(RaizesIcp, ABundleWithoutAuthoritiesOrNoBundleInstallsNothing)
{
    QTemporaryDir d;
    const QString destino = d.filePath(QStringLiteral("icp-brasil"));
    Pacote p;
    // Replaced before `casos` is built, because p.zip() runs there and packs whatever the list
    // holds at that moment.
    p.arquivos = {{QStringLiteral("empresa.crt"), p.final_.der()}, {QStringLiteral("lixo.cer"), QByteArray(3000, 'x')}};
    const struct {
        const char* nome;
        QString origem;
        const char* erro;
    } casos[] = {
        {"only an end certificate and garbage", p.zip(), "Nenhum certificado de autoridade"},
        {"not a zip", d.filePath(QStringLiteral("nada.zip")), "não é um .zip"},
        {"nothing there", d.filePath(QStringLiteral("falta")), "não encontrado"},
    };
    // `casos` holds just the path, so the file may be created after it, as long as that happens
    // before the loop. It begins with PK like a real zip but is no archive.
    QFile nada(d.filePath(QStringLiteral("nada.zip")));
    ASSERT_TRUE(nada.open(QIODevice::WriteOnly));
    nada.write("PK não");
    nada.close();
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        const InstalacaoRaizes r = instalaRaizesIcp(c.origem, destino);
        EXPECT_FALSE(r.ok());
        EXPECT_TRUE(r.erro.contains(QString::fromUtf8(c.erro))) << r.erro.toStdString();
        // The target folder must not even be created when nothing can be installed. All rows share
        // it, so a folder left by one would fail the later ones too.
        EXPECT_FALSE(QFileInfo::exists(destino));
    }
}

} // namespace
