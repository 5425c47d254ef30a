/*
 * Adapts the shared ABRASF 2 provider to a SOAP 1.1 service by means of settings, a table of
 * operations and one custom body. Configuracao sets the version, the signing and the header text,
 * and the layout macro ties in the writer and reader classes. CriarClienteWebService builds the
 * client for a call, and its Corpo wraps the header and message under the names of a row of the
 * table.
 */
#include "fiscal/nfse/providers/el/TZUDaNFSeProviderEL204.h"

#include "fiscal/nfse/TZUDaNFSeX.h"
#include "fiscal/nfse/providers/Abrasf2Limpo.h"
#include "fiscal/nfse/providers/TNFSeR_ABRASFv2.h"
#include "fiscal/nfse/providers/TNFSeW_ABRASFv2.h"

namespace kiv::fiscal::nfse {

using O = OperacaoWS;

namespace {

// Each row holds the operation, its element, its action and the path of elements down to the
// result in the reply. The last step has to be spelled out because it does not follow from the
// operation's name: ConsultarNfsePorRps answers with ConsultarNfseRpsResposta.
constexpr LinhaOperacaoWS kOperacoes[] = {
    {O::Recepcionar, "RecepcionarLoteRps", "RecepcionarLoteRps", {"RecepcionarLoteRpsResponse", "outputXML", "EnviarLoteRpsResposta"}},
    {O::RecepcionarSincrono, "RecepcionarLoteRpsSincrono", "RecepcionarLoteRpsSincrono",
     {"RecepcionarLoteRpsSincronoResponse", "outputXML", "EnviarLoteRpsSincronoResposta"}},
    {O::GerarNFSe, "GerarNfse", "GerarNfse", {"GerarNfseResponse", "outputXML", "GerarNfseResposta"}},
    {O::ConsultarLote, "ConsultarLoteRps", "ConsultarLoteRps", {"ConsultarLoteRpsResponse", "outputXML", "ConsultarLoteRpsResposta"}},
    {O::ConsultarNFSePorFaixa, "ConsultarNfsePorFaixa", "ConsultarNfsePorFaixa",
     {"ConsultarNfsePorFaixaResponse", "outputXML", "ConsultarNfseFaixaResposta"}},
    {O::ConsultarNFSePorRps, "ConsultarNfsePorRps", "ConsultarNfsePorRps",
     {"ConsultarNfsePorRpsResponse", "outputXML", "ConsultarNfseRpsResposta"}},
    {O::ConsultarNFSeServicoPrestado, "ConsultarNfseServicoPrestado", "ConsultarNfseServicoPrestado",
     {"ConsultarNfseServicoPrestadoResponse", "outputXML", "ConsultarNfseServicoPrestadoResposta"}},
    {O::ConsultarNFSeServicoTomado, "ConsultarNfseServicoTomado", "ConsultarNfseServicoTomado",
     {"ConsultarNfseServicoTomadoResponse", "outputXML", "ConsultarNfseServicoTomadoResposta"}},
    {O::Cancelar, "CancelarNfse", "CancelarNfse", {"CancelarNfseResponse", "outputXML", "CancelarNfseResposta"}},
    {O::SubstituirNFSe, "SubstituirNfse", "SubstituirNfse", {"SubstituirNfseResponse", "outputXML", "SubstituirNfseResposta"}},
};

// Called while the base constructor's arguments are evaluated, so it can rely only on the owner,
// whose Provider() must already be set because it is dereferenced here.
FormaChamada forma(TZUDaNFSeX* o)
{
    FormaChamada f = FormaAbrasfPadrao(*o->Provider());
    f.forma = soap::Forma::CData;
    return f;
}

} // namespace

// The operation's element holds its "...Request" element, which holds the header and the message.
class TZUDaNFSeXWebserviceEL204 : public TZUDaNFSeXWebserviceAbrasf2<TZUDaNFSeXWebserviceSoap11> {
public:
    TZUDaNFSeXWebserviceEL204(TZUDaNFSeX* o, TMetodo m, const QString& url, const QString& metodo)
        : TZUDaNFSeXWebserviceAbrasf2(forma(o), kOperacoes, o, m, url, metodo)
    {
    }

protected:
    QString Corpo(const LinhaOperacaoWS& l, const QString& ACabecalho, const QString& AMSG) override
    {
        using E = soap::Elemento;
        // The suffix is added to the finished name, so whatever Elemento puts in front appears on
        // both levels: X holds XRequest.
        const QString op = Elemento(l);
        return soap::Montar(E::Grupo(op, {E::Grupo(op + QStringLiteral("Request"),
                                                   {E::Com(FForma.tagCabecalho, ACabecalho, soap::Forma::CData),
                                                    E::Com(FForma.tagDados, AMSG, soap::Forma::CData)})}));
    }
};

class TNFSeW_EL204 : public TNFSeW_ABRASFv2 {
public:
    using TNFSeW_ABRASFv2::TNFSeW_ABRASFv2;
    void Configuracao() override
    {
        // The base runs first; called after the assignments below, it could overwrite them.
        TNFSeW_ABRASFv2::Configuracao();
        FormatoAliq = TZUDaTipoCampo::tcDe2;
        NrOcorrInformacoesComplemetares = 0;
        NrOcorrCepTomador = 1;
        NrOcorrCodigoPaisTomador = -1;
        NrOcorrCodTribMun_1 = NrOcorrDiscriminacao_1 = NrOcorrCodigoMunic_1 = -1;
        NrOcorrCodTribMun_2 = NrOcorrDiscriminacao_2 = NrOcorrCodigoMunic_2 = 0;
        TagTomador = QStringLiteral("TomadorServico");
    }
};

// Adds nothing to the base reader; it gives the layout macro below a reader type of this
// provider's own.
class TNFSeR_EL204 : public TNFSeR_ABRASFv2 {
public:
    using TNFSeR_ABRASFv2::TNFSeR_ABRASFv2;
};

void TZUDaNFSeProviderEL204::Configuracao()
{
    TZUDaNFSeProviderABRASFv2::Configuracao();
    FConfigGeral.ConsultaPorFaixaPreencherNumNfseFinal = true;
    FConfigAssinar.Rps = FConfigAssinar.LoteRps = true;
    FConfigWebServices.VersaoDados = FConfigWebServices.VersaoAtrib = QStringLiteral("2.04");
    FConfigMsgDados.GerarPrestadorLoteRps = true;
    // The header is generated once and stored, after the version fields are set; changing those
    // fields later does not update it.
    FConfigMsgDados.DadosCabecalho = GerarCabecalho({});
}

// Supplies CriarGeradorXml and CriarLeitorXml from the two layout classes, which must be defined
// above this point.
KIV_NFSE_CRIAR_LAYOUT(TZUDaNFSeProviderEL204, TNFSeW_EL204, TNFSeR_EL204)

std::unique_ptr<TZUDaNFSeXWebservice> TZUDaNFSeProviderEL204::CriarClienteWebService(TMetodo AMetodo)
{
    return ClienteMunicipal<TZUDaNFSeXWebserviceEL204>(*this, AMetodo);
}

} // namespace kiv::fiscal::nfse
