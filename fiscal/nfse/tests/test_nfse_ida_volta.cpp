// National DPS and NFS-e documents read into the record and written again through the component: the
// same document comes out (its canonical form), on a UTC workstation and on a Manaus one.
#include "fiscal/base/tests/FormaCanonica.h"
#include "fiscal/nfse/TZUDaNFSeX.h"
#include "fiscal/nfse/testing/FakeServidorMunicipal.h"
#include "platform/xml/XmlDocument.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace kiv::fiscal::nfse {
namespace {

using platform::xml::XmlDocument;
using platform::xml::XmlNode;
using testing::FakeServidorMunicipal;
using fiscal::testing::FormaCanonica;
using fiscal::testing::FusoDaEstacao;

// A missing file or an unset KIV_SOURCE_DIR gives an empty string, which the test turns into a
// failure before it parses anything.
QString dados(const char* nome)
{
    QFile f(qEnvironmentVariable("KIV_SOURCE_DIR") + QStringLiteral("/fiscal/nfse/tests/data/") + QLatin1String(nome));
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

// The DPS of a document: the root when it is one, else the one inside the NFS-e.
XmlNode dpsDe(const XmlDocument& d)
{
    const XmlNode r = d.root();
    if (r.localName() == u"DPS")
        return r;
    return r.child(QStringLiteral("infNFSe")).child(QStringLiteral("DPS"));
}

struct Caso {
    const char* arquivo;
    const char* nome;
};

const Caso kCasos[] = {
    {"dps-simples.xml", "simple DPS"},
    {"dps-deducoes.xml", "DPS with deductions"},
    {"dps-tomador-exterior.xml", "DPS with a foreign customer"},
    {"dps-ibscbs.xml", "DPS with IBS/CBS and a CST the table does not know"},
    {"dps-ibscbs-sem-indfinal.xml", "DPS with IBS/CBS that leaves out its optional indFinal"},
    {"dps-ibscbs-credpres.xml", "DPS with IBS/CBS and a presumed-credit code the table does not know"},
    {"dps-sem-tomador.xml", "DPS without a customer"},
    {"dps-mei.xml", "DPS of an MEI with its federal withholding"},
    {"nfse.xml", "NFS-e with its DPS"},
    {"dps-totais-como-lidos.xml", "DPS whose tax totals are whole numbers (0 and 3), written back so"},
};

// The parameter is the time zone name the workstation runs under.
class NFSeIdaVolta : public ::testing::TestWithParam<const char*> {};

TEST_P(NFSeIdaVolta, ODocumentoVoltaComoEra)
{
    // A named object, so it lasts until the test ends and covers every reading and writing in the
    // loop.
    const FusoDaEstacao fuso(GetParam());
    for (const Caso& c : kCasos) {
        SCOPED_TRACE(std::string(c.nome) + " (" + c.arquivo + ")");
        const QString original = dados(c.arquivo);
        ASSERT_FALSE(original.isEmpty());
        FakeServidorMunicipal servidor;
        TZUDaNFSeX nfse;
        // Each case has its own component, server and temporary folder, so nothing carries over
        // from the previous document. The INI path points to a file that is not created here.
        QTemporaryDir pasta;
        nfse.Configuracoes().Arquivos().setPathSalvar(pasta.filePath(QStringLiteral("salvar")));
        nfse.Configuracoes().Arquivos().setIniServicos(pasta.filePath(QStringLiteral("nenhum.ini")));
        // The table holds the one town selected on the next line, so it must be in place first.
        servidor.configurar(nfse, servidor.tabelaNacional(3550308, QStringLiteral("São Paulo"), QStringLiteral("SP")));
        nfse.Configuracoes().Geral().SetCodigoMunicipio(3550308);
        ASSERT_TRUE(nfse.NotasFiscais().LoadFromString(original, false));
        ASSERT_EQ(nfse.NotasFiscais().Count(), 1);
        TNotaFiscal& nota = nfse.NotasFiscais().Items(0);
        const QString escrito = nota.GerarXML();
        const XmlDocument antes = XmlDocument::parse(original);
        const XmlDocument depois = XmlDocument::parse(escrito);
        // What is written is a DPS even when an NFS-e was read, so for nfse.xml the comparison
        // takes the DPS inside the original and leaves out the NFS-e around it.
        EXPECT_EQ(FormaCanonica(depois.root()), FormaCanonica(dpsDe(antes)));
    }
}

INSTANTIATE_TEST_SUITE_P(Estacoes, NFSeIdaVolta, ::testing::Values("UTC", "America/Manaus"),
                         [](const ::testing::TestParamInfo<const char*>& i) {
                             // Names are given by index because GoogleTest allows only letters,
                             // digits and underscores in a test name suffix, and "America/Manaus"
                             // has a slash.
                             return i.index == 0 ? std::string("UTC") : std::string("Manaus");
                         });

} // namespace
} // namespace kiv::fiscal::nfse
