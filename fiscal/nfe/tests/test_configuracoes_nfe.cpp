// The NF-e configuration: defaults, the security code and its identifier, folders, and the INI form.
#include "fiscal/base/TZUDaDFe.h"
#include "fiscal/nfe/TConfiguracoesNFe.h"
#include "platform/crypto/SecretProtector.h"
#include "platform/ini/IniFile.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace kiv::fiscal;
using namespace kiv::fiscal::nfe;

namespace {

// Smallest component able to carry this configuration: the factory given to the base receives the
// component itself and passes it on to the TConfiguracoesNFe it builds.
class TZUDaNFeTeste : public TZUDaDFe {
public:
    TZUDaNFeTeste() : TZUDaDFe([](TZUDaDFe* o) { return std::make_unique<TConfiguracoesNFe>(o); }) {}
    // The folder test expects this name as the last path segment when it asks for model 0.
    QString GetNomeModeloDFe() override { return QStringLiteral("NFCe"); }
    // The unchecked cast holds only while the factory above builds a TConfiguracoesNFe; change
    // both together.
    TConfiguracoesNFe& Config() { return static_cast<TConfiguracoesNFe&>(Configuracoes()); }
};

} // namespace

TEST(TConfiguracoesNFe, DefaultsAndSetters)
{
    TConfiguracoesNFe c(nullptr);
    EXPECT_EQ(c.SessaoIni(), QStringLiteral("NFe"));
    EXPECT_EQ(c.WebServices().ResourceName, QStringLiteral("ZUDaNFeServicos"));
    EXPECT_EQ(c.Geral().ModeloDF(), TpcnModeloDF::moNFe);
    EXPECT_EQ(c.Geral().ModeloDFCodigo(), 55);
    EXPECT_EQ(c.Geral().VersaoDF(), TpcnVersaoDF::ve400);
    EXPECT_EQ(c.Geral().VersaoQRCode, TpcnVersaoQrCode::veqr200);
    EXPECT_TRUE(c.Geral().CamposFatObrigatorios);
    c.Geral().setModeloDF(TpcnModeloDF::moNFCe);
    EXPECT_EQ(c.Geral().ModeloDFCodigo(), 65);
    struct Caso {
        const char* entrada;
        const char* esperado;
    };
    // The identifier always reads back as six digits: "1" is padded on the left to "000001", "abc"
    // has no digits and becomes zeros, "12345678" keeps its first six.
    for (const Caso& k : {Caso{"1", "000001"}, Caso{"abc", "000000"}, Caso{"12345678", "123456"}}) {
        SCOPED_TRACE(k.entrada);
        c.Geral().setIdCSC(QString::fromLatin1(k.entrada));
        EXPECT_EQ(c.Geral().IdCSC(), QString::fromLatin1(k.esperado));
    }
    // Outer spaces are dropped on setting, so a pasted code compares equal.
    c.Geral().setCSC(QStringLiteral("  ABC123  "));
    EXPECT_EQ(c.Geral().CSC(), QStringLiteral("ABC123"));
}

TEST(TConfiguracoesNFe, FoldersByModel)
{
    QTemporaryDir dir;
    TZUDaNFeTeste nfe;
    TArquivosConfNFe& a = nfe.Config().Arquivos();
    a.PathNFe = dir.path();
    a.SepararPorModelo = true;
    EXPECT_TRUE(a.GetPathNFe({}, {}, {}, 65).endsWith(QStringLiteral("/NFCe")));
    // Model 0: the component's own model name.
    EXPECT_TRUE(a.GetPathNFe({}, {}, {}, 0).endsWith(QStringLiteral("/NFCe")));
    a.AdicionarLiteral = true;
    a.PathEvento = dir.path();
    // Nothing else here creates the event folder, so asking for its path must also make it on
    // disk.
    EXPECT_TRUE(QDir(a.GetPathEvento(TZUDaTipoEvento::teCancelamento)).exists());
}

TEST(TConfiguracoesNFe, IniKeepsTheSecurityCodeProtected)
{
    QTemporaryDir dir;
    TConfiguracoesNFe c(nullptr);
    // The writer and the reader below get the same secrets folder, since the protected code has to
    // be recovered by a second object.
    c.PastaChaveSegredos = dir.path();
    c.Geral().setCSC(QStringLiteral("SEGREDO-CSC-1"));
    c.Geral().setIdCSC(QStringLiteral("2"));
    c.Geral().setModeloDF(TpcnModeloDF::moNFCe);
    c.Arquivos().PathNFe = QStringLiteral("/dados/nfe");
    kiv::platform::IniFile ini;
    c.GravarIni(ini);
    // The whole text is searched, so the plain code showing up under any key or section would fail
    // here.
    EXPECT_FALSE(ini.toText().contains(QStringLiteral("SEGREDO-CSC-1")));
    EXPECT_TRUE(ini.readString(u"NFe", u"CSC").startsWith(kiv::platform::crypto::SecretProtector::kPrefix));

    TConfiguracoesNFe d(nullptr);
    d.PastaChaveSegredos = dir.path();
    // Reading goes through the serialised text, not the IniFile object, so whatever survives was
    // really written.
    d.LerIni(kiv::platform::IniFile::fromText(ini.toText()));
    EXPECT_EQ(d.Geral().CSC(), QStringLiteral("SEGREDO-CSC-1"));
    // Set as "2" above, it comes back in its six-digit form.
    EXPECT_EQ(d.Geral().IdCSC(), QStringLiteral("000002"));
    EXPECT_EQ(d.Geral().ModeloDFCodigo(), 65);
    EXPECT_EQ(d.Arquivos().PathNFe, QStringLiteral("/dados/nfe"));

    // A plain code of an older file is read as it stands; a file without the keys changes nothing.
    d.LerIni(kiv::platform::IniFile::fromText(u"[NFe]\nCSC=PLANO\n"));
    EXPECT_EQ(d.Geral().CSC(), QStringLiteral("PLANO"));
    d.LerIni(kiv::platform::IniFile::fromText(u"[Outra]\nx=1\n"));
    EXPECT_EQ(d.Geral().CSC(), QStringLiteral("PLANO"));
    EXPECT_EQ(d.Geral().ModeloDF(), TpcnModeloDF::moNFCe);
}
