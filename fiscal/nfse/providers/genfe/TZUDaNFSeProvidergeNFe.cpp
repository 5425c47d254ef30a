/*
 * Connects the geNFe service to the shared ABRASF version 1 code. The provider's settings decide
 * which messages are signed, and its factory methods supply the XML writer, the reader and the
 * SOAP 1.1 client. The writer and the reader add nothing to their ABRASF bases, so what is
 * particular here lies in the settings and in the client, which takes each call's element, action
 * and reply names from one table.
 */
#include "fiscal/nfse/providers/genfe/TZUDaNFSeProvidergeNFe.h"

#include "fiscal/nfse/providers/ProvedorMunicipal.h"
#include "fiscal/nfse/providers/TNFSeR_ABRASFv1.h"
#include "fiscal/nfse/providers/TNFSeW_ABRASFv1.h"
#include "fiscal/nfse/webservice/TZUDaNFSeXWebserviceTabela.h"

namespace kiv::fiscal::nfse {

using O = OperacaoWS;

namespace {

// Each row gives the operation, its request element, its SOAP action and the names that lead to
// the reply. Replies are not all named after their operation: RecepcionarLoteRPS answers with
// EnviarLoteRpsResposta.
constexpr LinhaOperacaoWS kOperacoes[] = {
    {O::Recepcionar, "ns1:RecepcionarLoteRPSRequest", "urn:NFSE#RecepcionarLoteRPS", {"outputXML", "EnviarLoteRpsResposta"}},
    {O::ConsultarLote, "ns1:ConsultarLoteRpsRequest", "urn:NFSE#ConsultarLoteRps", {"outputXML", "ConsultarLoteRpsResposta"}},
    {O::ConsultarSituacao, "ns1:ConsultarSituacaoLoteRpsRequest", "urn:NFSE#ConsultarSituacaoLoteRps",
     {"outputXML", "ConsultarSituacaoLoteRpsResposta"}},
    {O::ConsultarNFSePorRps, "ns1:ConsultarNfseRpsRequest", "urn:NFSE#ConsultarNfseRps",
     {"outputXML", "ConsultarNfseRpsResposta"}},
    {O::ConsultarNFSe, "ns1:ConsultarNfseRequest", "urn:NFSE#ConsultarNfse", {"outputXML", "ConsultarNfseResposta"}},
    {O::Cancelar, "ns1:CancelarNfseRequest", "urn:NFSE#CancelarNfse", {"outputXML", "CancelarNfseResposta"}},
};

} // namespace

class TZUDaNFSeXWebservicegeNFe : public TZUDaNFSeXWebserviceTabela<TZUDaNFSeXWebserviceSoap11> {
public:
    TZUDaNFSeXWebservicegeNFe(TZUDaNFSeX* AOwner, TMetodo AMetodo, const QString& AURL, const QString& AMethod)
        : TZUDaNFSeXWebserviceTabela(kOperacoes, AOwner, AMetodo, AURL, AMethod)
    {
        DocumentoInterno = {QStringLiteral("outputXML")};
    }

protected:
    QString Corpo(const LinhaOperacaoWS& l, const QString&, const QString& AMSG) override
    {
        // The "ns1" declared here must stay the prefix used by the element names in kOperacoes, or
        // the request element would have no bound namespace.
        return CorpoMensagem(QString::fromLatin1(l.elemento), QStringLiteral("inputXML"), AMSG, soap::Forma::Texto,
                             {{QStringLiteral("xmlns:ns1"), QStringLiteral("urn:NFSE")}});
    }
    QString Acao(const LinhaOperacaoWS& l) override { return QString::fromLatin1(l.acao); }
};

class TNFSeW_geNFe : public TNFSeW_ABRASFv1 {
public:
    using TNFSeW_ABRASFv1::TNFSeW_ABRASFv1;
};

class TNFSeR_geNFe : public TNFSeR_ABRASFv1 {
public:
    using TNFSeR_ABRASFv1::TNFSeR_ABRASFv1;
};

void TZUDaNFSeProvidergeNFe::Configuracao()
{
    // The base settings come first because the lines below replace some of them.
    TZUDaNFSeProviderABRASFv1::Configuracao();
    FConfigGeral.Identificador = QStringLiteral("id");
    FConfigGeral.UseCertificateHTTP = false;
    TConfigAssinar& a = FConfigAssinar;
    a.LoteRps = a.ConsultarSituacao = a.ConsultarLote = a.ConsultarNFSeRps = a.CancelarNFSe = true;
}

std::unique_ptr<TNFSeWClass> TZUDaNFSeProvidergeNFe::CriarGeradorXml(TNFSe& ANFSe)
{
    return std::make_unique<TNFSeW_geNFe>(ANFSe, *this);
}

std::unique_ptr<TNFSeRClass> TZUDaNFSeProvidergeNFe::CriarLeitorXml(TNFSe& ANFSe)
{
    return std::make_unique<TNFSeR_geNFe>(ANFSe, *this);
}

std::unique_ptr<TZUDaNFSeXWebservice> TZUDaNFSeProvidergeNFe::CriarClienteWebService(TMetodo AMetodo)
{
    return ClienteMunicipal<TZUDaNFSeXWebservicegeNFe>(*this, AMetodo);
}

} // namespace kiv::fiscal::nfse
