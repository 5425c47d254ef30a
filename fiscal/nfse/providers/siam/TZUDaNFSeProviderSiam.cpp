/*
 * Offers three operations of the ABRASF 2 layout: the synchronous batch, the batch query and the
 * cancellation. The form puts the message in one prefixed parameter with no header beside it, and
 * the table gives a reply path of three nested elements. Configuracao turns off the services
 * without a row and takes the schema namespace from the municipality's settings.
 */
#include "fiscal/nfse/providers/siam/TZUDaNFSeProviderSiam.h"

#include "fiscal/nfse/TZUDaNFSeX.h"
#include "fiscal/nfse/providers/Abrasf2Municipal.h"
#include "fiscal/nfse/providers/TNFSeR_ABRASFv2.h"
#include "fiscal/nfse/providers/TNFSeW_ABRASFv2.h"

namespace kiv::fiscal::nfse {

using O = OperacaoWS;

namespace {

// Each request is named after its own message element, with the suffix Envio, and the answer lies
// two levels deep, inside return and then outputXML.
constexpr LinhaOperacaoWS kOperacoes[] = {
    {O::ConsultarLote, "ConsultarLoteRpsEnvio", "ConsultarLoteRpsEnvio", {"return", "outputXML", "ConsultarLoteRpsResposta"}},
    {O::Cancelar, "CancelarNfseEnvio", "CancelarNfseEnvio", {"return", "outputXML", "CancelarNfseResposta"}},
    {O::RecepcionarSincrono, "EnviarLoteRpsSincronoEnvio", "EnviarLoteRpsSincronoEnvio",
     {"return", "outputXML", "EnviarLoteRpsSincronoResposta"}},
};

FormaChamada forma()
{
    FormaChamada f;
    f.prefixo = QStringLiteral("tem");
    // the placeholder namespace of services generated without one
    f.uri = QStringLiteral("http://tempuri.org/");
    f.acao = f.uri + QStringLiteral("INfse/");
    // With the header tag emptied, the message is the only parameter. The prefix inside tagDados
    // is written out by hand and has to match f.prefixo, or the parameter would fall outside the
    // declared namespace.
    f.tagCabecalho.clear();
    f.tagDados = QStringLiteral("tem:param");
    return f;
}

} // namespace

class TZUDaNFSeXWebserviceSiam200 : public TZUDaNFSeXWebserviceAbrasf2<TZUDaNFSeXWebserviceSoap11> {
public:
    TZUDaNFSeXWebserviceSiam200(TZUDaNFSeX* o, TMetodo m, const QString& url, const QString& metodo)
        : TZUDaNFSeXWebserviceAbrasf2(forma(), kOperacoes, o, m, url, metodo)
    {
    }
};

class TNFSeW_Siam200 : public TNFSeW_ABRASFv2 {
public:
    using TNFSeW_ABRASFv2::TNFSeW_ABRASFv2;
};

class TNFSeR_Siam200 : public TNFSeR_ABRASFv2 {
public:
    using TNFSeR_ABRASFv2::TNFSeR_ABRASFv2;
};

void TZUDaNFSeProviderSiam200::Configuracao()
{
    TZUDaNFSeProviderABRASFv2::Configuracao();
    TConfigGeral& g = FConfigGeral;
    g.UseCertificateHTTP = false;
    TZUDaNFSeXServicosDispobilizados& s = g.ServicosDisponibilizados;
    // Asynchronous batch, single note, query by RPS and the remaining ones switched off here have
    // no row in kOperacoes, so enabling one also means adding its row.
    s.EnviarLoteAssincrono = s.EnviarUnitario = s.ConsultarRps = s.ConsultarFaixaNfse = false;
    s.ConsultarServicoPrestado = s.ConsultarServicoTomado = s.SubstituirNfse = false;
    // its schema namespace, as the municipality's table gives it (the ABRASF one when it gives none)
    SetXmlNameSpace(DoAmbiente(*this, &TWebserviceInfo::XMLNameSpace, QString::fromLatin1(kNamespace)));
}

KIV_NFSE_CRIAR_LAYOUT(TZUDaNFSeProviderSiam200, TNFSeW_Siam200, TNFSeR_Siam200)

std::unique_ptr<TZUDaNFSeXWebservice> TZUDaNFSeProviderSiam200::CriarClienteWebService(TMetodo AMetodo)
{
    return ClienteMunicipal<TZUDaNFSeXWebserviceSiam200>(*this, AMetodo);
}

} // namespace kiv::fiscal::nfse
