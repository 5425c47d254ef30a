// A number, series or id that a town's reply carries names a file and never a folder: over every provider the
// factory lists, and through the provider base's writers that take a name of the reply.
#include "ProvedorTeste.h"

#include "fiscal/base/tests/ImprimeQString.h"
#include "fiscal/nfse/TZUDaNFSeX.h"
#include "fiscal/nfse/providers/TZUDaNFSeXProviderManager.h"
#include "platform/ini/LocalTextFile.h"

#include <QDirIterator>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace kiv::fiscal::nfse::teste {
namespace {

class NomesDoProvedor : public NFSeTeste {};

const QString kFuga = QStringLiteral("../../../../esc/X");

// The save folders sit six levels down, so a name that climbs four stays inside the temporary folder.
QString raizSalva(const QTemporaryDir& pasta) { return pasta.filePath(QStringLiteral("a/b/c/d/e/f")); }

void configurarPastas(TZUDaNFSeX& nfse, const QTemporaryDir& pasta)
{
    TConfiguracoesNFSe& c = nfse.Configuracoes();
    c.Arquivos().setPathSalvar(raizSalva(pasta) + QStringLiteral("/salvar"));
    c.Arquivos().PathGer = raizSalva(pasta) + QStringLiteral("/nfse");
    c.Arquivos().setIniServicos(pasta.filePath(QStringLiteral("nenhum.ini")));
    c.Arquivos().Salvar = true;
    c.Geral().Salvar = true;
}

// Every file below the temporary folder that is not below the save folders.
QStringList arquivosFora(const QTemporaryDir& pasta)
{
    QStringList fora;
    const QString raiz = QFileInfo(raizSalva(pasta)).canonicalFilePath() + QLatin1Char('/');
    QDirIterator it(pasta.path(), QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString arq = QFileInfo(it.next()).canonicalFilePath();
        if (!arq.startsWith(raiz) && !arq.endsWith(QLatin1String("nenhum.ini")))
            fora << arq;
    }
    return fora;
}

// A relative path resolves from the working folder: during the test it is deep inside the temporary one too.
class PastaDeTrabalho {
public:
    explicit PastaDeTrabalho(const QTemporaryDir& pasta) : m_antes(QDir::currentPath())
    {
        const QString aqui = raizSalva(pasta) + QStringLiteral("/trabalho");
        QDir().mkpath(aqui);
        QDir::setCurrent(aqui);
    }
    ~PastaDeTrabalho() { QDir::setCurrent(m_antes); }
    PastaDeTrabalho(const PastaDeTrabalho&) = delete;
    PastaDeTrabalho& operator=(const PastaDeTrabalho&) = delete;

private:
    QString m_antes;
};

TVersaoNFSe versaoDa(const LinhaFabricaProvedor& l)
{
    return l.versao == LinhaFabricaProvedor::kTodasVersoes ? TVersaoNFSe::ve200 : TVersaoNFSe(l.versao);
}

TEST(NomesDeArquivos, ONumeroDaRespostaNaoNomeiaPastaEmNenhumProvedorDaFabrica)
{
    int provedores = 0;
    QTemporaryDir pasta;
    ASSERT_TRUE(pasta.isValid());
    const PastaDeTrabalho trabalho(pasta);
    TZUDaNFSeX nfse;
    configurarPastas(nfse, pasta);
    for (const LinhaFabricaProvedor& l : TZUDaNFSeXProviderManager::Tabela()) {
        if (!l.criar)
            continue;
        for (const bool api : {false, true}) {
            if ((l.api == FlagApiPropria::Ligada && !api) || (l.api == FlagApiPropria::Desligada && api))
                continue;
            SCOPED_TRACE(std::string(l.classe) + (api ? " (API própria)" : ""));
            nfse.SetProvedor(l.provedor, versaoDa(l), api);
            if (!nfse.Provider())
                continue;
            ++provedores;
            // The note as a town's reply filled it: its number, series and ids all climbing out.
            nfse.NotasFiscais().Clear();
            TNotaFiscal& n = nfse.NotasFiscais().New();
            TNFSe& r = n.NFSe();
            r.Numero = kFuga;
            r.SeriePrestacao = QStringLiteral("/../Y");
            r.IdentificacaoRps.Numero = kFuga;
            r.IdentificacaoRps.Serie = QStringLiteral("/../Y");
            r.infNFSe.ID = kFuga;
            r.infNFSe.nNFSe = kFuga;
            r.Prestador.IdentificacaoPrestador.CpfCnpj = QStringLiteral("11222333000181");
            r.DataEmissao = QDateTime(QDate(2025, 3, 5), QTime(10, 0));
            n.XmlRps = QStringLiteral("<Rps><Numero>1</Numero></Rps>");
            n.definirXmlNfse(QStringLiteral("<Nfse><Numero>1</Numero></Nfse>"));

            const QString id = nfse.GetNumID(&r);
            EXPECT_EQ(id, platform::safeFileName(id));
            EXPECT_TRUE(n.GravarXML({}, {}, TtpXML::txmlNFSe));
            EXPECT_TRUE(n.GravarXML({}, {}, TtpXML::txmlRPS));
            EXPECT_EQ(arquivosFora(pasta), QStringList());
            EXPECT_TRUE(QFileInfo::exists(n.NomeArqRps)) << n.NomeArqRps.toStdString();
            EXPECT_TRUE(QFileInfo(n.NomeArqRps).canonicalFilePath().startsWith(QFileInfo(raizSalva(pasta)).canonicalFilePath()));
        }
    }
    EXPECT_GT(provedores, 200);
}

// The base's writers take the name a provider read from the reply (a cancellation's Id, an event's id, a
// note's number or key) and keep only what a file name may hold.
TEST_F(NomesDoProvedor, NomesDaRespostaFicamNaPastaDoDocumento)
{
    const PastaDeTrabalho trabalho(pasta);
    configurarPastas(nfse, pasta);
    ProvedorTeste& p = provedor();
    const QString gerada = nfse.Configuracoes().Arquivos().PathGer;
    TNotaFiscal& n = novaNota(QStringLiteral("3"));
    n.NFSe().Numero = kFuga;
    n.definirXmlNfse(QStringLiteral("<Nfse><Numero>44</Numero></Nfse>"));
    p.SalvarXmlNfse(n);
    EXPECT_TRUE(n.NomeArq.endsWith(QLatin1String("/Notas/escX-nfse.xml"))) << n.NomeArq.toStdString();
    p.GravarXmlNfse(kFuga + QStringLiteral("A"), QStringLiteral("<Nfse/>"));
    p.SalvarPDFNfse(kFuga, "%PDF-1.4");
    const QString evento = p.SalvarXmlEvento(kFuga + QStringLiteral("-procEveNFSe"), QStringLiteral("<e/>"));
    EXPECT_TRUE(evento.endsWith(QLatin1String("/escX-procEveNFSe.xml"))) << evento.toStdString();
    const QString canc = p.SalvarXmlCancelamento(QStringLiteral("..\\..\\C:/../../esc/Id1-procCancNFSe"), QStringLiteral("<c/>"));
    EXPECT_TRUE(canc.endsWith(QLatin1String("/CescId1-procCancNFSe.xml"))) << canc.toStdString();

    QDirIterator it(pasta.path(), QDir::Files, QDirIterator::Subdirectories);
    QStringList escritos;
    while (it.hasNext())
        escritos << it.next();
    EXPECT_EQ(arquivosFora(pasta), QStringList());
    for (const QString& a : {n.NomeArq, evento, canc})
        EXPECT_TRUE(escritos.contains(a) && a.startsWith(gerada)) << a.toStdString();
}

} // namespace
} // namespace kiv::fiscal::nfse::teste
