#include "fiscal/nfse/providers/tiplan/TZUDaNFSeProviderTiplanAPIPropria.h"

#include "fiscal/nfse/TZUDaNFSeX.h"
#include "fiscal/nfse/providers/ABRASFComum.h"
#include "fiscal/nfse/providers/ProvedorMunicipal.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QUrl>

namespace kiv::fiscal::nfse {

using namespace abrasf;

namespace {

class TZUDaNFSeXWebserviceTiplanAPIPropria : public TZUDaNFSeXWebservicePadraoNacional {
public:
    using TZUDaNFSeXWebservicePadraoNacional::TZUDaNFSeXWebservicePadraoNacional;

protected:
    // The gateway's own answer is parsed and its message becomes one national error.
    QString TratarXmlRetornado(const QString& aXML) override
    {
        const QString r = TZUDaNFSeXWebservicePadraoNacional::TratarXmlRetornado(aXML);
        const QJsonDocument d = QJsonDocument::fromJson(r.toUtf8());
        if (d.isObject() && d.object().value(QLatin1String("Message")).isString())
            return RespostaDeErroNacional(d.object().value(QLatin1String("Message")).toString());
        return r;
    }
};

} // namespace

std::unique_ptr<TZUDaNFSeXWebservice> TZUDaNFSeProviderTiplanAPIPropria::CriarClienteWebService(TMetodo AMetodo)
{
    return std::make_unique<TZUDaNFSeXWebserviceTiplanAPIPropria>(&Componente(), AMetodo, UrlDoServico(*this, AMetodo) + FPath,
                                                                  FMethod, QStringLiteral("application/json"));
}

// The national bodies, posted on the service address itself.
QString TZUDaNFSeProviderTiplanAPIPropria::AjustarMensagemEnvio(const QString& AMensagem, TMetodo aMetodo)
{
    const QString r = TZUDaNFSeProviderPadraoNacional::AjustarMensagemEnvio(AMensagem, aMetodo);
    if (aMetodo == TMetodo::tmGerar || aMetodo == TMetodo::tmEnviarEvento)
        FPath.clear();
    return r;
}

// The RPS's number as one path segment (the series is not used).
void TZUDaNFSeProviderTiplanAPIPropria::PrepararConsultaNFSeporRps(TNFSeConsultaNFSeporRpsResponse& Response)
{
    if (!comRps(Response, Response.NumeroRps))
        return;
    FPath = QLatin1Char('/') + QString::fromLatin1(QUrl::toPercentEncoding(Response.NumeroRps));
    Response.ArquivoEnvio = FPath;
    FMethod = QStringLiteral("GET");
}

// The note the API holds for the RPS, adopted by its key's number.
void TZUDaNFSeProviderTiplanAPIPropria::TratarRetornoConsultaNFSeporRps(TNFSeConsultaNFSeporRpsResponse& Response)
{
    TZUDaNFSeProviderPadraoNacional::TratarRetornoConsultaNFSeporRps(Response);
    if (Response.Erros.Count() == 0 && Response.NumeroNota.isEmpty() && !Response.idNota.isEmpty())
        Response.NumeroNota = NumeroNFSeDaChave(Response.idNota);
}

} // namespace kiv::fiscal::nfse
