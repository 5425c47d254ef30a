// The municipal configuration: the file the program ships, a shop's own file, and what goes wrong.
#include "fiscal/nfse-legacy/pnfsCidades.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace kiv::fiscal::nfselegado;
using P = TnfseProvedor;

namespace {

// The source folder comes from the environment. With KIV_SOURCE_DIR unset the path would start at
// /resources, and the tests on the shipped file would fail for want of it.
QString pastaDistribuida()
{
    return qEnvironmentVariable("KIV_SOURCE_DIR") + QStringLiteral("/resources/ArqINI");
}

// Takes raw bytes, so the test decides the encoding. The file is closed on return and can be read
// at once.
void grava(const QTemporaryDir& pasta, const QByteArray& texto)
{
    QFile f(QDir(pasta.path()).filePath(QStringLiteral("Cidades.ini")));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(texto);
}

// Every municipality the layouts bend for is configured, with the provider whose layout bends for it.
TEST(NFSeLegadoCidades, TheShippedFileConfiguresTheNamedMunicipalities)
{
    const struct {
        int codigo;
        P provedor;
        const char* nome;
        const char* uf;
    } casos[] = {
        {1302603, P::proAbaco, "Manaus", "AM"},
        {3101508, P::proActconv202, "Além Paraíba", "MG"},
        {3104007, P::proGoverna, "Araxá", "MG"},
        {3115300, P::proVersaTecnologia, "Cataguases", "MG"},
        {3127701, P::proSigIss, "Governador Valadares", "MG"},
        {3136702, P::profintelISS, "Juiz de Fora", "MG"},
        {3304557, P::proRJ, "Rio de Janeiro", "RJ"},
        {3550308, P::proSP, "São Paulo", "SP"},
        {3550704, P::proiiBrasilv2, "São Sebastião", "SP"},
        {4303905, P::proInfisc, "Campo Bom", "RS"},
        {4308607, P::proInfiscv11, "Garibaldi", "RS"},
    };
    for (const auto& c : casos) {
        // New for each city, so a value left by the previous one cannot satisfy the checks.
        TConfigMunicipio conf;
        QString pasta = pastaDistribuida();
        pnfsCidades::SetConfigMunicipio(conf, pasta, c.codigo);
        EXPECT_EQ(conf.Provedor, c.provedor) << c.codigo;
        EXPECT_EQ(conf.xMunicipio, QString::fromUtf8(c.nome)) << c.codigo;
        EXPECT_EQ(conf.xUF, QLatin1String(c.uf)) << c.codigo;
        // The value Banco_H also has when a city is not in the file at all, as the next test
        // shows.
        EXPECT_EQ(conf.Banco_H, "BANCO_DEMONSTRACAO");
        // The lookup by text code must agree with the full reading, or an invoice could be handled
        // under another provider than its city's configuration.
        EXPECT_EQ(pnfsCidades::CodCidadeToProvedor(pastaDistribuida(), QString::number(c.codigo)), c.provedor);
    }
    // Provedor and xProvedor part ways here: the first says GINFES, while the second keeps the
    // name of a separate provider file.
    TConfigMunicipio fortaleza;
    QString pasta = pastaDistribuida();
    pnfsCidades::SetConfigMunicipio(fortaleza, pasta, 2304400);
    EXPECT_EQ(fortaleza.Provedor, P::proGINFES);
    EXPECT_EQ(fortaleza.xProvedor, "ISSFortaleza") << "its own provider file is the one read";
    EXPECT_EQ(pnfsCidades::CodCidadeToProvedor(pasta, QStringLiteral("2304400")), P::proGINFES)
        << "a stored Fortaleza invoice is told by the same rule";
}

// Goes from a good section to an unknown provider, a city that is not listed and a folder without
// the file.
TEST(NFSeLegadoCidades, AShopsOwnFileAndItsFaults)
{
    QTemporaryDir dir;
    // The two escaped bytes are the UTF-8 form of ó, so the name check below also proves how the
    // file is decoded. The second section is valid except for its provider's name.
    grava(dir, "[4205407]\nProvedor=Betha\nNome=Florian\xc3\xb3polis\nUF=SC\nBanco_H=HOMOLOG\nVersaoDados=2.02\n"
               "[4106902]\nProvedor=NaoExiste\nNome=Curitiba\n");
    TConfigMunicipio conf;
    QString pasta = dir.path();
    pnfsCidades::SetConfigMunicipio(conf, pasta, 4205407);
    EXPECT_EQ(conf.Provedor, P::proBetha);
    EXPECT_EQ(conf.xMunicipio, QString::fromUtf8("Florianópolis"));
    EXPECT_EQ(conf.Banco_H, "HOMOLOG");
    EXPECT_EQ(conf.VersaoDados, "2.02");

    TConfigMunicipio desconhecido;
    try {
        pnfsCidades::SetConfigMunicipio(desconhecido, pasta, 4106902);
        // Reached just when nothing was thrown; without it the test would pass silently.
        ADD_FAILURE() << "an unknown provider was accepted";
    } catch (const EParametroNFSe& e) {
        EXPECT_EQ(e.mensagem(), QString::fromUtf8("Código do Municipio [4106902] não Encontrado."));
    }
    // The exception does not undo the reading, so a caller that catches it holds a partly filled
    // structure.
    EXPECT_EQ(desconhecido.xMunicipio, "Curitiba") << "what was read stays";
    EXPECT_THROW(pnfsCidades::SetConfigMunicipio(desconhecido, pasta, 1), EParametroNFSe);
    EXPECT_EQ(desconhecido.Banco_H, "BANCO_DEMONSTRACAO");
    // Here a city that is not listed gives proNenhum, where SetConfigMunicipio throws for the same
    // code.
    EXPECT_EQ(pnfsCidades::CodCidadeToProvedor(pasta, QStringLiteral("1")), P::proNenhum);

    QTemporaryDir vazia;
    QString semArquivo = vazia.path();
    try {
        pnfsCidades::SetConfigMunicipio(conf, semArquivo, 4205407);
        ADD_FAILURE() << "a missing file was not reported";
    } catch (const EParametroNFSe& e) {
        // The message carries the full path, so the user can see which folder was searched.
        EXPECT_EQ(e.mensagem(), QString::fromUtf8("Arquivo de Parâmetro não encontrado: ") + vazia.path() +
                                    QStringLiteral("/Cidades.ini"));
    }
    // A missing file is an error for this lookup too, unlike a missing city.
    EXPECT_THROW(pnfsCidades::CodCidadeToProvedor(semArquivo, QStringLiteral("4205407")), EParametroNFSe);
}

} // namespace
