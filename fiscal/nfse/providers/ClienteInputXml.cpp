/*
 * Binds the shared table of operations to the SOAP 1.1 table client and builds each request body
 * from the row it is handed. The namespace comes from Servico(), which each derived city supplies,
 * so nothing here depends on one town.
 */
#include "fiscal/nfse/providers/ClienteInputXml.h"

namespace kiv::fiscal::nfse {

using O = OperacaoWS;

namespace {

// The braces hold the reply's elements, "outputXML" first. The query by RPS is answered in
// "ConsultarNfseRpsResposta", without "Por", so that name can't be derived from the operation's.
constexpr LinhaOperacaoWS kOperacoes[] = {
    {O::Recepcionar, "RecepcionarLoteRpsRequest", "RecepcionarLoteRps", {"outputXML", "EnviarLoteRpsResposta"}},
    {O::GerarNFSe, "GerarNfseRequest", "GerarNfse", {"outputXML", "GerarNfseResposta"}},
    {O::ConsultarLote, "ConsultarLoteRpsRequest", "ConsultarLoteRps", {"outputXML", "ConsultarLoteRpsResposta"}},
    {O::ConsultarSituacao, "ConsultarSituacaoLoteRpsRequest", "ConsultarSituacaoLoteRps",
     {"outputXML", "ConsultarSituacaoLoteRpsResposta"}},
    {O::ConsultarNFSePorRps, "ConsultarNfsePorRpsRequest", "ConsultarNfsePorRps", {"outputXML", "ConsultarNfseRpsResposta"}},
    {O::ConsultarNFSe, "ConsultarNfseRequest", "ConsultarNfse", {"outputXML", "ConsultarNfseResposta"}},
    {O::Cancelar, "CancelarNfseRequest", "CancelarNfse", {"outputXML", "CancelarNfseResposta"}},
};

} // namespace

TZUDaNFSeXWebserviceInputXml::TZUDaNFSeXWebserviceInputXml(TZUDaNFSeX* AOwner, TMetodo AMetodo, const QString& AURL,
                                                           const QString& AMethod)
    : TZUDaNFSeXWebserviceTabela(kOperacoes, AOwner, AMetodo, AURL, AMethod)
{
    DocumentoInterno = {QStringLiteral("outputXML")};
}

QString TZUDaNFSeXWebserviceInputXml::Corpo(const LinhaOperacaoWS& l, const QString&, const QString& AMSG)
{
    // Servico() is pure virtual, so it is asked here, per request, and not in the constructor. The
    // header text is ignored.
    return CorpoMensagem(QString::fromLatin1(l.elemento), QStringLiteral("inputXML"), AMSG, soap::Forma::Texto,
                         {{QStringLiteral("xmlns"), Servico()}});
}

} // namespace kiv::fiscal::nfse
