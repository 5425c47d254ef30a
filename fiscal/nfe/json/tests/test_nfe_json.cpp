#include "NFeFixtures.h"

#include "fiscal/base/EZUDaException.h"
#include "fiscal/nfe/document/TNFeXmlReader.h"
#include "fiscal/nfe/json/TNFeJSONReader.h"
#include "fiscal/nfe/json/TNFeJSONWriter.h"

#include <gtest/gtest.h>

using namespace kiv::fiscal;
using namespace kiv::fiscal::nfe;
using namespace kiv::fiscal::nfe::testing;

namespace {

TNFe lerXml(const QByteArray& xml)
{
    TNFe nfe;
    TNFeXmlReader r(&nfe);
    r.Arquivo = QString::fromUtf8(xml);
    EXPECT_TRUE(r.LerXml());
    return nfe;
}

QString gerar(const TNFe& nfe) { return TNFeJSONWriter(&nfe).GerarJSON(); }

TNFe lerJson(const QString& json)
{
    TNFe nfe;
    TNFeJSONReader(&nfe).LerJSON(json);
    return nfe;
}

std::string nomeDoCaso(const ::testing::TestParamInfo<std::string>& i) { return i.param; }
class FixtureJson : public ::testing::TestWithParam<std::string> {};

// A golden NF-e through JSON and back: the same JSON text, and the same XML bytes.
TEST_P(FixtureJson, JsonDoRegistroVoltaAoMesmoRegistro)
{
    const QByteArray arquivo =
        LerArquivo(CaminhoDados(QString::fromStdString(GetParam()) + QStringLiteral(".xml"))).trimmed();
    ASSERT_FALSE(arquivo.isEmpty());
    TNFe origem = lerXml(arquivo);
    const QString json = gerar(origem);

    TNFe lido = lerJson(json);
    lido.infNFe.ID = origem.infNFe.ID;  // read without its prefix
    EXPECT_EQ(gerar(lido).toStdString(), json.toStdString());
    EXPECT_EQ(Escrever(lido).toStdString(), Escrever(origem).toStdString());
}
INSTANTIATE_TEST_SUITE_P(Fixtures, FixtureJson, ::testing::ValuesIn(NomesDeFixture()), nomeDoCaso);

} // namespace
