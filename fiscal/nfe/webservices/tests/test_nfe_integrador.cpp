// The NF-e services' method and parameters for the fiscal integrator, per service.
#include "NFeWebServicesTeste.h"
#include "fiscal/base/integrator/TZUDaIntegrador.h"
#include "fiscal/nfe/document/tests/NFeFixtures.h"

using namespace kiv::fiscal;
using namespace kiv::fiscal::nfe;
using namespace kiv::fiscal::nfe::testing;

namespace {

// The services' own step, reached from outside as the frame reaches it.
template <class Servico, class... Args>
struct Exposto : Servico {
    // Arguments are taken as non-const references, so a temporary such as &nfe cannot be passed;
    // that is why the test keeps the pointer in the variable dono.
    explicit Exposto(Args&... args) : Servico(args...) {}
    // The base class depends on a template parameter, so the inherited method is found only
    // through this->.
    void parametros() { this->DefinirParametrosIntegrador(); }
};

} // namespace

TEST_F(ComponenteNFeTeste, TheIntegratorGetsEachServicesMethodAndParameters)
{
    TZUDaIntegrador integrador;
    nfe.Integrador = &integrador;
    nfe.Configuracoes().Geral().setModeloDF(TpcnModeloDF::moNFCe);
    nfe.Configuracoes().WebServices().Ambiente = TZUDaTipoAmbiente::taHomologacao;

    TZUDaNFe* dono = &nfe;
    Exposto<TNFeStatusServico, TZUDaNFe*> status(dono);
    status.parametros();
    EXPECT_EQ(integrador.NomeComponente, QStringLiteral("NFCE"));
    EXPECT_EQ(integrador.NomeMetodo, QStringLiteral("HNfeStatusServico2Soap12"));
    EXPECT_TRUE(integrador.Parametros.contains(QStringLiteral("versaoDados=4.00")));
    // The version must appear once, not merely be present.
    EXPECT_EQ(integrador.Parametros.filter(QStringLiteral("versaoDados=")).size(), 1);

    NotaFiscal& n = Carregar([](TNFe& d) {
        // The date is set after the fixture fills the document so that it prevails. Its
        // single-digit parts test the zero padding: 4 March, 5:06:07 becomes 20260304050607.
        NormalComSTeIPI(d);
        d.Ide.dEmi = QDateTime(QDate(2026, 3, 4), QTime(5, 6, 7));
    });
    n.GerarXML();
    Exposto<TNFeRecepcao, TZUDaNFe*, TNotasFiscais> recepcao(dono, nfe.NotasFiscais());
    recepcao.parametros();
    EXPECT_EQ(integrador.NomeMetodo, QStringLiteral("HNfeAutorizacaoLote12"));
    EXPECT_TRUE(integrador.Parametros.contains(QStringLiteral("DataHoraNFCeGerado=20260304050607")));
    EXPECT_TRUE(integrador.Parametros.contains(QStringLiteral("NumeroNFCe=") + n.NFe.infNFe.ID.mid(3)));
    // value(0) gives an empty string if the parameter is absent, so the check fails instead of
    // reading out of range.
    EXPECT_TRUE(integrador.Parametros.filter(QStringLiteral("ValorNFCe=")).value(0).contains(u'.'));

    nfe.Configuracoes().WebServices().Ambiente = TZUDaTipoAmbiente::taProducao;
    Exposto<TNFeConsulta, TZUDaNFe*, TNotasFiscais> consulta(dono, nfe.NotasFiscais());
    consulta.parametros();
    EXPECT_EQ(integrador.NomeMetodo, QStringLiteral("NfeConsulta2Soap12"));
    // integrador is local and is destroyed before the fixture, so the component must not keep
    // pointing to it.
    nfe.Integrador = nullptr;
}
