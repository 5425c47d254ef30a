// The component's own rules: status classes, service choice, schema names, status events and the guards of its
// operations.
#include "NFeWebServicesTeste.h"

#include "fiscal/base/DFeUtil.h"
#include "fiscal/nfe/document/tests/NFeFixtures.h"

using namespace kiv::fiscal;
using namespace kiv::fiscal::nfe;
using namespace kiv::fiscal::nfe::testing;

namespace {

TEST(ZUDaNFe, StatusClasses)
{
    struct Caso {
        int cStat;
        bool confirmada, cancelada;
    };
    const Caso casos[] = {{100, true, false}, {120, true, false}, {150, true, false}, {110, false, false},
                          {101, false, true}, {135, false, true},  {151, false, true}, {155, false, true},
                          {104, false, false}, {0, false, false}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.cStat);
        EXPECT_EQ(TZUDaNFe::CstatConfirmada(c.cStat), c.confirmada);
        EXPECT_EQ(TZUDaNFe::CstatProcessado(c.cStat), c.confirmada);
        EXPECT_EQ(TZUDaNFe::CstatCancelada(c.cStat), c.cancelada);
    }
}

TEST(ZUDaNFe, AuthorisationServicesAndSchemaOfAText)
{
    EXPECT_FALSE(TZUDaNFe::EhAutorizacao(TpcnVersaoDF::ve310, TpcnModeloDF::moNFCe, 13));
    EXPECT_TRUE(TZUDaNFe::EhAutorizacao(TpcnVersaoDF::ve310, TpcnModeloDF::moNFCe, 35));
    EXPECT_FALSE(TZUDaNFe::EhAutorizacao(TpcnVersaoDF::ve300, TpcnModeloDF::moNFe, 35));
    EXPECT_TRUE(TZUDaNFe::EhAutorizacao(TpcnVersaoDF::ve400, TpcnModeloDF::moNFCe, 13));

    struct Caso {
        const char* xml;
        TSchemaNFe esquema;
    };
    const Caso casos[] = {
        {"<infNFe Id=\"x\"/><infEvento><tpEvento>110111</tpEvento></infEvento>", TSchemaNFe::schNfe},
        {"<infEvento><tpEvento>110110</tpEvento></infEvento>", TSchemaNFe::schEnvCCe},
        {"<infEvento><tpEvento> 110111 </tpEvento></infEvento>", TSchemaNFe::schEnvEventoCancNFe},
        {"<infEvento><tpEvento>210240</tpEvento></infEvento>", TSchemaNFe::schEnvConfRecebto},
        {"<infEvento><tpEvento>110140</tpEvento></infEvento>", TSchemaNFe::schEnvEPEC},
        {"<infInut Id=\"x\"/>", TSchemaNFe::schInutNFe},
        {"<infCanc/>", TSchemaNFe::schcancNFe},
        {"<outro/>", TSchemaNFe::schNfe},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.xml);
        EXPECT_EQ(TZUDaNFe::IdentificaSchema(QString::fromLatin1(c.xml)), c.esquema);
    }
}

TEST_F(ComponenteNFeTeste, EventSchemaNamesAndStatusEvents)
{
    EXPECT_EQ(nfe.GerarNomeArqSchemaEvento(TSchemaNFe::schEnvCCe, 0), QString());
    nfe.Configuracoes().Geral().setModeloDF(TpcnModeloDF::moNFCe);
    EXPECT_TRUE(nfe.GerarNomeArqSchemaEvento(TSchemaNFe::schEnvEPEC, 1).endsWith(QStringLiteral("/e110140NFCe_v1.00.xsd")));
    EXPECT_TRUE(nfe.GerarNomeArqSchemaEvento(TSchemaNFe::schcancNFe, 1).endsWith(QStringLiteral("/e110111_v1.00.xsd")));

    int mudancas = 0;
    nfe.OnStatusChange = [&] { ++mudancas; };
    nfe.SetStatus(TStatusZUDaNFe::stIdle);
    EXPECT_EQ(mudancas, 0);
    nfe.SetStatus(TStatusZUDaNFe::stNFeConsulta);
    nfe.SetStatus(TStatusZUDaNFe::stNFeConsulta);
    EXPECT_EQ(mudancas, 1);
}

TEST_F(ComponenteNFeTeste, GuardsOfTheOperations)
{
    EXPECT_EQ(Falha([&] { nfe.Enviar(QStringLiteral("1")); }), QStringLiteral("ERRO: Nenhuma NF-e adicionada ao Lote"));
    EXPECT_EQ(Falha([&] { nfe.Consultar(); }), QStringLiteral("ERRO: Nenhuma Nota Fiscal Eletrônica ou Chave Informada!"));
    EXPECT_EQ(Falha([&] { nfe.Cancelamento(QStringLiteral("Pedido digitado em duplicidade")); }),
              QStringLiteral("ERRO: Nenhuma Nota Fiscal Eletrônica Informada!"));
    EXPECT_EQ(Falha([&] { nfe.EnviarEvento(1); }), QStringLiteral("ERRO: Nenhum Evento adicionado ao Lote"));
    EXPECT_EQ(Falha([&] { nfe.Consultar(QStringLiteral("3526031122233300018155001000001234112345678")); }),
              QStringLiteral("Chave \"3526031122233300018155001000001234112345678\" inválida."));

    for (int i = 0; i < 21; ++i)
        nfe.EventoNFe().New().InfEvento.tpEvento = TZUDaTipoEvento::teCCe;
    EXPECT_EQ(Falha([&] { nfe.EnviarEvento(1); }),
              QStringLiteral("ERRO: Conjunto de Eventos transmitidos (máximo de 20) excedido. Quantidade atual: 21"));
    nfe.EventoNFe().Evento.clear();

    for (int i = 0; i < 51; ++i)
        Carregar(NormalComSTeIPI);
    EXPECT_EQ(Falha([&] { nfe.Enviar(QStringLiteral("1")); }),
              QStringLiteral("ERRO: Conjunto de NF-e transmitidas (máximo de 50 NF-e) excedido. Quantidade atual: 51"));
    EXPECT_TRUE(nfe.NotasFiscais().Items(0).XMLOriginal().isEmpty()) << "nothing is signed";

    // An event for a key that is not loaded.
    Carregar(NormalComSTeIPI);
    const QString outra = GerarChaveAcesso(35, QDateTime(QDate(2026, 3, 1), QTime(8, 0)), QStringLiteral("11222333000181"),
                                           1, 777, 1, 12345678, 55);
    nfe.EventoNFe().New().InfEvento.chNFe = outra;
    EXPECT_EQ(Falha([&] { nfe.EnviarEvento(1); }),
              QStringLiteral("Não existe NFe com a chave [") + outra + QStringLiteral("] carregada"));
    EXPECT_TRUE(sefaz.pedidos().isEmpty());
}

} // namespace
