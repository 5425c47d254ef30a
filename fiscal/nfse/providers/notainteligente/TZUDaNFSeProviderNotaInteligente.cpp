#include "fiscal/nfse/providers/notainteligente/TZUDaNFSeProviderNotaInteligente.h"

#include "fiscal/nfse/TZUDaNFSeX.h"
#include "fiscal/nfse/providers/Abrasf2Limpo.h"
#include "fiscal/nfse/providers/TNFSeR_ABRASFv2.h"
#include "fiscal/nfse/providers/TNFSeW_ABRASFv2.h"

namespace kiv::fiscal::nfse {

using O = OperacaoWS;

namespace {

// The operation is also the SOAPAction; no path: the reply is the result.
constexpr LinhaOperacaoWS kOperacoes[] = {
    {O::Recepcionar, "RecepcionarLoteRps", "RecepcionarLoteRps"},
    {O::GerarNFSe, "GerarNfse", "GerarNfse"},
    {O::ConsultarLote, "ConsultarLoteRps", "ConsultarLoteRps"},
    {O::Cancelar, "CancelarNfse", "CancelarNfse"},
    {O::SubstituirNFSe, "SubstituirNfse", "SubstituirNfse"},
};

// The service information of the environment the component is in now (a change after the settings were
// made counts).
const TWebserviceInfo& infoDaChamada(TZUDaNFSeX& c)
{
    IZUDaNFSeXProvider& p = *c.Provider();
    return c.Configuracoes().WebServices().AmbienteCodigo() == 2 ? p.ConfigWebServices().Homologacao
                                                                 : p.ConfigWebServices().Producao;
}

FormaChamada forma()
{
    FormaChamada f;
    f.tagCabecalho.clear();
    f.tagDados = QStringLiteral("Body");
    f.documentoInterno.clear();
    return f;
}

} // namespace

class TZUDaNFSeXWebserviceNotaInteligente200 : public TZUDaNFSeXWebserviceAbrasf2Limpo<TZUDaNFSeXWebserviceSoap11> {
public:
    TZUDaNFSeXWebserviceNotaInteligente200(TZUDaNFSeX* o, TMetodo m, const QString& url, const QString& metodo)
        : TZUDaNFSeXWebserviceAbrasf2Limpo("NotaInteligente200", forma(), kOperacoes, o, m, url, metodo)
    {
    }

protected:
    // The default namespace of the environment's service, declared even when the table leaves it empty.
    QStringList Namespaces(const LinhaOperacaoWS&) override
    {
        return {DeclaracaoNamespace({}, infoDaChamada(*this->FPDFeOwner).NameSpace.trimmed())};
    }
};

class TNFSeW_NotaInteligente200 : public TNFSeW_ABRASFv2 {
public:
    using TNFSeW_ABRASFv2::TNFSeW_ABRASFv2;
    void Configuracao() override
    {
        TNFSeW_ABRASFv2::Configuracao();
        TagTomador = QStringLiteral("TomadorServico");
    }
};

class TNFSeR_NotaInteligente200 : public TNFSeR_ABRASFv2 {
public:
    using TNFSeR_ABRASFv2::TNFSeR_ABRASFv2;
};

void TZUDaNFSeProviderNotaInteligente200::Configuracao()
{
    TZUDaNFSeProviderABRASFv2::Configuracao();
    TConfigGeral& g = FConfigGeral;
    g.ModoEnvio = TmodoEnvio::meLoteAssincrono;
    g.ConsultaNFSe = false;
    TZUDaNFSeXServicosDispobilizados& s = g.ServicosDisponibilizados;
    // no query by RPS: a lost reply is left to the user
    s.EnviarLoteSincrono = s.ConsultarRps = s.ConsultarFaixaNfse = false;
    s.ConsultarServicoPrestado = s.ConsultarServicoTomado = false;
    TConfigAssinar& a = FConfigAssinar;
    a.Rps = a.LoteRps = a.CancelarNFSe = a.RpsGerarNFSe = a.RpsSubstituirNFSe = true;
}

KIV_NFSE_CRIAR_LAYOUT(TZUDaNFSeProviderNotaInteligente200, TNFSeW_NotaInteligente200, TNFSeR_NotaInteligente200)

std::unique_ptr<TZUDaNFSeXWebservice> TZUDaNFSeProviderNotaInteligente200::CriarClienteWebService(TMetodo AMetodo)
{
    return ClienteMunicipal<TZUDaNFSeXWebserviceNotaInteligente200>(*this, AMetodo);
}

} // namespace kiv::fiscal::nfse
