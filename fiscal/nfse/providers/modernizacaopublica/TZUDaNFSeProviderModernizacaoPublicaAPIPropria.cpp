#include "fiscal/nfse/providers/modernizacaopublica/TZUDaNFSeProviderModernizacaoPublicaAPIPropria.h"

#include "fiscal/nfse/TZUDaNFSeX.h"
#include "fiscal/nfse/providers/ABRASFComum.h"
#include "fiscal/nfse/providers/ProvedorMunicipal.h"
#include "platform/xml/XmlDocument.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace kiv::fiscal::nfse {

using namespace abrasf;

namespace {

QString Texto(const QJsonObject& o, const char* nome)
{
    const QJsonValue v = o.value(QLatin1String(nome));
    return v.isString() ? v.toString() : (v.isDouble() ? QString::number(v.toDouble(), 'g', 17) : QString());
}

} // namespace

QString RespostaModernizacaoPublica(const QString& texto)
{
    if (texto.contains(QLatin1String("%PDF-")))
        return texto;
    const QJsonDocument d = QJsonDocument::fromJson(texto.toUtf8());
    if (d.isObject() && d.object().value(QLatin1String("sucesso")) == QJsonValue(false))
        return RespostaDeErroNacional(Texto(d.object(), "mensagem"));
    return RespostaJsonOuErro(texto);
}

class TZUDaNFSeXWebserviceModernizacaoPublicaAPIPropria : public TZUDaNFSeXWebservicePadraoNacional {
public:
    using TZUDaNFSeXWebservicePadraoNacional::TZUDaNFSeXWebservicePadraoNacional;

protected:
    // Basic authentication with the issuer's user and password, and nothing else.
    void AdicionarCabecalhos(THeaderList& AHeaders) override
    {
        const TEmitenteConfNFSe& e = Componente().Configuracoes().Geral().Emitente;
        AHeaders.AddHeader(QStringLiteral("Authorization"),
                           QStringLiteral("Basic ")
                               + QString::fromLatin1((e.WSUser + QLatin1Char(':') + e.WSSenha).toLatin1().toBase64()));
    }
    QString TratarXmlRetornado(const QString& aXML) override
    {
        return RespostaModernizacaoPublica(TZUDaNFSeXWebserviceRest::TratarXmlRetornado(aXML));
    }
};

void TZUDaNFSeProviderModernizacaoPublicaAPIPropria::Configuracao()
{
    TZUDaNFSeProviderPadraoNacional::Configuracao();
    FConfigGeral.Autenticacao.RequerLogin = true;
}

// The DPS and the event go to the API's own address; the queries the national API answers keep the path the
// national steps give them (its DPS id, its key), without which they could not be asked.
std::unique_ptr<TZUDaNFSeXWebservice>
TZUDaNFSeProviderModernizacaoPublicaAPIPropria::CriarClienteWebService(TMetodo AMetodo)
{
    const bool proprio = AMetodo == TMetodo::tmGerar || AMetodo == TMetodo::tmEnviarEvento;
    return std::make_unique<TZUDaNFSeXWebserviceModernizacaoPublicaAPIPropria>(
        &Componente(), AMetodo, UrlDoServico(*this, AMetodo) + (proprio ? QString() : FPath), FMethod,
        QStringLiteral("application/json"));
}

// The DPS and the event as their signed XML on one line.
QString TZUDaNFSeProviderModernizacaoPublicaAPIPropria::AjustarMensagemEnvio(const QString& AMensagem, TMetodo aMetodo)
{
    if (aMetodo != TMetodo::tmGerar && aMetodo != TMetodo::tmEnviarEvento)
        return AMensagem;
    FMethod = QStringLiteral("POST");
    return semQuebras(AMensagem).trimmed();
}

void TZUDaNFSeProviderModernizacaoPublicaAPIPropria::TratarRetornoEmitir(TNFSeEmiteResponse& Response)
{
    if (Response.ArquivoRetorno.isEmpty()) {
        erro(Response, "X201", QStringLiteral("WebService retornou um XML vazio."));
        return;
    }
    try {
        const QJsonDocument d = QJsonDocument::fromJson(Response.ArquivoRetorno.toUtf8());
        if (!d.isObject())
            throw ZADOdUVuDuriduvor(QStringLiteral("a resposta não é um objeto JSON."));
        const QJsonObject o = d.object();
        ProcessarMensagemErros(o, Response, QStringLiteral("Erros"));
        Response.Sucesso = Response.Erros.Count() == 0;
        Response.Data = QDateTime::fromString(Texto(o, "dataHoraProcessamento").left(19), Qt::ISODate);
        Response.Link = Texto(o, "chave_acesso");
        if (Response.Link.isEmpty())
            Response.Link = Texto(o, "chaveAcesso");
        Response.CodigoVerificacao = Response.Link;
        // the NFS-e as the API writes it: a document of its own, read as it is
        const QString xml = Texto(o, "xml");
        if (xml.isEmpty())
            return;
        const platform::xml::XmlDocument doc = platform::xml::XmlDocument::parse(xml);
        const auto lida = CarregarNFSeNacional(doc.root());
        if (!lida)
            throw ZADOdUVuDuriduvor(QStringLiteral("a NFS-e da resposta não tem infNFSe."));
        Response.NumeroNota = lida->numero;
        Response.Data = lida->data;
        Response.ArquivoRetorno = xml;
    } catch (const std::exception& e) {
        erro(Response, "X999", QStringLiteral("Erro de Conexão: ") + textoDoErro(e));
    }
}

// Asked by an RPS (what the emission's owner holds), the API is asked for the DPS it makes.
void TZUDaNFSeProviderModernizacaoPublicaAPIPropria::PrepararConsultaNFSeporRps(TNFSeConsultaNFSeporRpsResponse& Response)
{
    IdentificarDps(Response);
    TZUDaNFSeProviderPadraoNacional::PrepararConsultaNFSeporRps(Response);
}

// The NFS-e found is named by its key; its number is the key's.
void TZUDaNFSeProviderModernizacaoPublicaAPIPropria::TratarRetornoConsultaNFSeporRps(TNFSeConsultaNFSeporRpsResponse& Response)
{
    TZUDaNFSeProviderPadraoNacional::TratarRetornoConsultaNFSeporRps(Response);
    if (Response.Sucesso && Response.NumeroNota.isEmpty() && !Response.idNota.isEmpty())
        Response.NumeroNota = NumeroNFSeDaChave(Response.idNota);
}

// The lists of the national reply in either spelling, and a member holding only a code: that code with the
// reply's "mensagem".
void TZUDaNFSeProviderModernizacaoPublicaAPIPropria::ProcessarMensagemErros(const QJsonObject& AResposta,
                                                                            TNFSeWebserviceResponse& Response,
                                                                            const QString& AListTag)
{
    const auto item = [](const QJsonObject& i, TNFSeEventoCollection& destino) {
        if (const QString c = Texto(i, "Codigo"); !c.isEmpty())
            mensagem(destino, c, Texto(i, "Descricao"), Texto(i, "Complemento"));
        else if (const QString c2 = Texto(i, "codigo"); !c2.isEmpty())
            mensagem(destino, c2, Texto(i, "descricao"), Texto(i, "complemento"));
    };
    MensagensJsonPorMembro(AResposta, Response, AListTag, item, [&](const QString& codigo, TNFSeEventoCollection& destino) {
        mensagem(destino, codigo, Texto(AResposta, "mensagem"), {});
    });
}

} // namespace kiv::fiscal::nfse
