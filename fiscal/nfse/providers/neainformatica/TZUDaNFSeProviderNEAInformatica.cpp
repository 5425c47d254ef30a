#include "fiscal/nfse/providers/neainformatica/TZUDaNFSeProviderNEAInformatica.h"

#include "fiscal/nfse/TZUDaNFSeX.h"
#include "fiscal/nfse/providers/Abrasf2Municipal.h"
#include "fiscal/nfse/providers/TNFSeR_ABRASFv2.h"
#include "fiscal/nfse/providers/TNFSeW_ABRASFv2.h"

namespace kiv::fiscal::nfse {

using O = OperacaoWS;

namespace {

constexpr soap::Forma kCData = soap::Forma::CData;

// The operation, the answer under "outputXML" (the element of the operation's response where the town
// puts it there), and the element that holds the message.
constexpr LinhaOperacaoWS kOperacoes[] = {
    {O::Recepcionar, "RecepcionarLoteRps", "", {"outputXML", "RecepcionarLoteRpsResponse"}, kCData, "EnviarLoteRpsEnvio"},
    {O::ConsultarLote, "ConsultarLoteRps", "", {"outputXML", "ConsultarLoteRpsResponse"}, kCData, "ConsultarLoteRpsEnvio"},
    {O::ConsultarNFSePorRps, "ConsultarNfsePorRps", "", {"outputXML", "ConsultarNfsePorRpsResponse"}, kCData,
     "ConsultarNfsePorRpsEnvio"},
    {O::ConsultarNFSePorFaixa, "ConsultarNfsePorFaixa", "", {"outputXML", "ConsultarNfsePorFaixaResponse"}, kCData,
     "ConsultarNfsePorFaixaEnvio"},
    {O::ConsultarNFSeServicoPrestado, "ConsultarNfseServicoPrestado", "", {"outputXML", "ConsultarNfseServicoPrestadoResponse"},
     kCData, "ConsultarNfseServicoPrestadoEnvio"},
    {O::ConsultarNFSeServicoTomado, "ConsultarNfseServicoTomado", "", {"outputXML", "ConsultarNfseServicoTomadoResponse"},
     kCData, "ConsultarNfseServicoTomadoEnvio"},
    {O::Cancelar, "CancelarNfse", "", {"outputXML", "CancelarNfseResponse"}, kCData, "CancelarNfseEnvio"},
    {O::GerarNFSe, "GerarNfse", "", {"outputXML", "GerarNfseResponse"}, kCData, "GerarNfseEnvio"},
    {O::RecepcionarSincrono, "RecepcionarLoteRpsSincrono", "", {"outputXML", "RecepcionarLoteRpsSincronoResponse"}, kCData,
     "EnviarLoteRpsSincronoEnvio"},
    {O::SubstituirNFSe, "SubstituirNfse", "", {"outputXML", "SubstituirNfseResponse"}, kCData, "SubstituirNfseEnvio"},
};

// "nfse" bound to the municipality table's service namespace (the ABRASF one when it gives none); no
// SOAPAction, no header.
FormaChamada forma(IZUDaNFSeXProvider& p)
{
    FormaChamada f;
    f.prefixo = QStringLiteral("nfse");
    f.uri = NamespaceDoServico(p, QString::fromLatin1(kServicoAbrasf));
    f.semAcao = true;
    f.tagCabecalho.clear();
    return f;
}

} // namespace

// The body extraction alone; the document under "outputXML" read as markup. A message holding "]]>" is
// split over two CDATA sections, so it still arrives whole.
class TZUDaNFSeXWebserviceNEAInformatica200 : public TZUDaNFSeXWebserviceAbrasf2<TZUDaNFSeXWebserviceSoap11> {
public:
    TZUDaNFSeXWebserviceNEAInformatica200(TZUDaNFSeX* o, TMetodo m, const QString& url, const QString& metodo)
        : TZUDaNFSeXWebserviceAbrasf2(forma(*o->Provider()), kOperacoes, o, m, url, metodo)
    {
        // the town's document is what outputXML holds, not the element itself
        FUseOuterXml = false;
    }

protected:
    QString Corpo(const LinhaOperacaoWS& l, const QString&, const QString& AMSG) override
    {
        return CorpoMensagem(Elemento(l), QString::fromLatin1(l.parametro), AMSG, l.forma);
    }
};

class TNFSeW_NEAInformatica200 : public TNFSeW_ABRASFv2 {
public:
    using TNFSeW_ABRASFv2::TNFSeW_ABRASFv2;
    void Configuracao() override
    {
        TNFSeW_ABRASFv2::Configuracao();
        NrOcorrValorPis = NrOcorrValorCofins = NrOcorrValorInss = NrOcorrValorIr = NrOcorrValorCsll = 1;
        NrOcorrValorIss = 1;
    }
};

class TNFSeR_NEAInformatica200 : public TNFSeR_ABRASFv2 {
public:
    using TNFSeR_ABRASFv2::TNFSeR_ABRASFv2;
};

void TZUDaNFSeProviderNEAInformatica200::Configuracao()
{
    TZUDaNFSeProviderABRASFv2::Configuracao();
    FConfigGeral.QuebradeLinha = QStringLiteral("|");
    TConfigAssinar& a = FConfigAssinar;
    a.Rps = a.LoteRps = a.CancelarNFSe = a.RpsGerarNFSe = true;
}

KIV_NFSE_CRIAR_LAYOUT(TZUDaNFSeProviderNEAInformatica200, TNFSeW_NEAInformatica200, TNFSeR_NEAInformatica200)

std::unique_ptr<TZUDaNFSeXWebservice> TZUDaNFSeProviderNEAInformatica200::CriarClienteWebService(TMetodo AMetodo)
{
    return ClienteMunicipal<TZUDaNFSeXWebserviceNEAInformatica200>(*this, AMetodo);
}

} // namespace kiv::fiscal::nfse
