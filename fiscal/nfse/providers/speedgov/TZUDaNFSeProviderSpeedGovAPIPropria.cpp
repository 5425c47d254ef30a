#include "fiscal/nfse/providers/speedgov/TZUDaNFSeProviderSpeedGovAPIPropria.h"

#include "fiscal/nfse/TZUDaNFSeX.h"
#include "fiscal/nfse/providers/ABRASFComum.h"
#include "fiscal/nfse/providers/ProvedorMunicipal.h"
#include "fiscal/nfse/providers/TNFSeW_PadraoNacional.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QUrl>

namespace kiv::fiscal::nfse {

using namespace abrasf;

namespace {

// The API answers its own errors as an object or a list of objects with "codigo_erro": they are read as the
// national reply's list "Erros". The reply is parsed, and only its parsed value is put under that member.
QString ComErrosDaApi(const QString& resposta)
{
    const QJsonDocument d = QJsonDocument::fromJson(resposta.toUtf8());
    const bool lista = d.isArray();
    const bool proprio = d.isObject() && d.object().contains(QLatin1String("codigo_erro"));
    if (!lista && !proprio)
        return resposta;
    QJsonObject o;
    o.insert(QLatin1String("Erros"), lista ? QJsonValue(d.array()) : QJsonValue(d.object()));
    return QString::fromUtf8(QJsonDocument(o).toJson(QJsonDocument::Compact));
}

QString Texto(const QJsonObject& o, const char* nome)
{
    const QJsonValue v = o.value(QLatin1String(nome));
    return v.isString() ? v.toString() : (v.isDouble() ? QString::number(v.toDouble(), 'g', 17) : QString());
}

} // namespace

class TZUDaNFSeXWebserviceSpeedGovAPIPropria : public TZUDaNFSeXWebservicePadraoNacional {
public:
    using TZUDaNFSeXWebservicePadraoNacional::TZUDaNFSeXWebservicePadraoNacional;

    QString ConsultarSituacao(const QString&, const QString& AMSG) override
    {
        FPMsgOrig = AMSG;
        return Executar({}, AMSG, {}, {});
    }

protected:
    // The API gateway's own answer ({"Message": ...}) becomes one national error, the code of a reply that is no JSON, naming it.
    QString TratarXmlRetornado(const QString& aXML) override
    {
        const QString r = TZUDaNFSeXWebservicePadraoNacional::TratarXmlRetornado(aXML);
        const QJsonDocument d = QJsonDocument::fromJson(r.toUtf8());
        if (!d.isObject() || !d.object().value(QLatin1String("Message")).isString())
            return r;
        QJsonObject erro;
        erro.insert(QLatin1String("mensagem"), QString());
        erro.insert(QLatin1String("codigo"), kErroRespostaNaoJson);
        erro.insert(QLatin1String("descricao"), d.object().value(QLatin1String("Message")).toString());
        erro.insert(QLatin1String("complemento"), QString());
        QJsonObject o;
        for (const char* c : {"tipoAmbiente", "versaoAplicativo", "dataHoraProcessamento", "idDps", "chaveAcesso", "nfseXmlGZipB64"})
            o.insert(QLatin1String(c), QString());
        o.insert(QLatin1String("erros"), QJsonArray{erro});
        return QString::fromUtf8(QJsonDocument(o).toJson(QJsonDocument::Compact));
    }
};

void TZUDaNFSeProviderSpeedGovAPIPropria::Configuracao()
{
    TZUDaNFSeProviderPadraoNacional::Configuracao();
    FConfigGeral.ServicosDisponibilizados.ConsultarSituacao = true;
}

std::unique_ptr<TZUDaNFSeXWebservice> TZUDaNFSeProviderSpeedGovAPIPropria::CriarClienteWebService(TMetodo AMetodo)
{
    const QString tipo = AMetodo == TMetodo::tmGerar ? QStringLiteral("application/xml; charset=utf-8")
                                                     : QStringLiteral("application/json");
    return std::make_unique<TZUDaNFSeXWebserviceSpeedGovAPIPropria>(&Componente(), AMetodo, UrlDoServico(*this, AMetodo) + FPath,
                                                                    FMethod, tipo);
}

// The DPS and the event go as their signed XML on one line.
QString TZUDaNFSeProviderSpeedGovAPIPropria::AjustarMensagemEnvio(const QString& AMensagem, TMetodo aMetodo)
{
    if (aMetodo != TMetodo::tmGerar && aMetodo != TMetodo::tmEnviarEvento)
        return AMensagem;
    FPath = aMetodo == TMetodo::tmGerar ? QStringLiteral("/v101") : QString();
    FMethod = QStringLiteral("POST");
    return semQuebras(AMensagem);
}

void TZUDaNFSeProviderSpeedGovAPIPropria::TratarRetornoEmitir(TNFSeEmiteResponse& Response)
{
    // The national step reads the reply with the API's errors in its list; the reply itself stays as it came.
    const QString original = Response.ArquivoRetorno;
    Response.ArquivoRetorno = ComErrosDaApi(original);
    TZUDaNFSeProviderPadraoNacional::TratarRetornoEmitir(Response);
    Response.ArquivoRetorno = original;
}

// Asked by an RPS number and series (what the emission's owner holds), the API is asked for the DPS they make:
// its id is the one the writer gave the DPS sent.
void TZUDaNFSeProviderSpeedGovAPIPropria::PrepararConsultaNFSeporRps(TNFSeConsultaNFSeporRpsResponse& Response)
{
    if (!Response.NumeroRps.isEmpty() && soDigitos(Response.NumeroRps) == Response.NumeroRps)
        Response.NumeroRps = QStringLiteral("DPS") + TNFSeW_PadraoNacional::GerarIdDPS(
                                                         FConfigGeral.CodIBGE, soDigitos(Componente().Configuracoes().Geral().Emitente.CNPJ),
                                                         Response.SerieRps, Response.NumeroRps);
    TZUDaNFSeProviderPadraoNacional::PrepararConsultaNFSeporRps(Response);
}

// The NFS-e found is named by its key; its number is the key's.
void TZUDaNFSeProviderSpeedGovAPIPropria::TratarRetornoConsultaNFSeporRps(TNFSeConsultaNFSeporRpsResponse& Response)
{
    TZUDaNFSeProviderPadraoNacional::TratarRetornoConsultaNFSeporRps(Response);
    if (Response.Sucesso && Response.NumeroNota.isEmpty() && !Response.idNota.isEmpty())
        Response.NumeroNota = NumeroNFSeDaChave(Response.idNota);
}

void TZUDaNFSeProviderSpeedGovAPIPropria::PrepararConsultaSituacao(TNFSeConsultaSituacaoResponse& Response)
{
    if (!comProtocolo(Response, Response.Protocolo))
        return;
    FPath = QStringLiteral("/v101/protocolo/") + QString::fromLatin1(QUrl::toPercentEncoding(Response.Protocolo));
    Response.ArquivoEnvio = FPath;
    FMethod = QStringLiteral("GET");
}

void TZUDaNFSeProviderSpeedGovAPIPropria::TratarRetornoConsultaSituacao(TNFSeConsultaSituacaoResponse& Response)
{
    if (Response.ArquivoRetorno.isEmpty()) {
        erro(Response, "X201", QStringLiteral("WebService retornou um XML vazio."));
        return;
    }
    const QJsonDocument d = QJsonDocument::fromJson(ComErrosDaApi(Response.ArquivoRetorno).toUtf8());
    if (!d.isObject()) {
        erro(Response, "X999", QStringLiteral("Erro de Conexão: a resposta não é um objeto JSON."));
        return;
    }
    const QJsonObject o = d.object();
    ProcessarMensagemErros(o, Response, QStringLiteral("Erros"));
    Response.Sucesso = Response.Erros.Count() == 0;
    Response.Data = QDateTime::fromString(Texto(o, "dataHoraProcessamento"), Qt::ISODateWithMs);
    Response.idNota = Texto(o, "chaveAcesso");
}

void TZUDaNFSeProviderSpeedGovAPIPropria::ProcessarMensagemErros(const QJsonObject& AResposta,
                                                                 TNFSeWebserviceResponse& Response, const QString& AListTag)
{
    const auto item = [](const QJsonObject& i, TNFSeEventoCollection& destino) {
        if (const QString c = Texto(i, "codigo_erro"); !c.isEmpty())
            mensagem(destino, c, Texto(i, "mensagem"), Texto(i, "detalhes"));
        else if (const QString c2 = Texto(i, "codigo"); !c2.isEmpty())
            mensagem(destino, c2, Texto(i, "descricao"), Texto(i, "complemento"));
    };
    MensagensJsonPorMembro(AResposta, Response, AListTag, item);
}

} // namespace kiv::fiscal::nfse
