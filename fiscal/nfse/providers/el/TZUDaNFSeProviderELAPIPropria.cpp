/*
 * Calls the national-layout service with the issuer's key in the query string, and handles the
 * service's own event document. PrepararEnviarEvento builds the XML and chooses the HTTP method,
 * AssinarEnviarEvento signs it, and TratarRetornoEnviarEvento reads the JSON reply into the
 * response. CriarClienteWebService copies the provider's current FPath and FMethod into the
 * client, so both must be set before it runs. On the way back, the client sorts replies into PDF,
 * XML and other text.
 */
#include "fiscal/nfse/providers/el/TZUDaNFSeProviderELAPIPropria.h"

#include "fiscal/base/DFeCodigos.h"
#include "fiscal/base/EZUDaException.h"
#include "fiscal/base/ZADOdUVuDuriduvor.h"
#include "fiscal/nfse/TNFSe.h"
#include "fiscal/nfse/TZUDaNFSeX.h"
#include "fiscal/nfse/providers/ABRASFComum.h"
#include "fiscal/nfse/providers/pronim/TZUDaNFSeProviderPronimAPIPropria.h"
#include "fiscal/nfse/webservice/CorpoSoap.h"
#include "platform/xml/XmlDocument.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QUrl>

namespace kiv::fiscal::nfse {

using abrasf::erro;
using E = soap::Elemento;

namespace {

// The masking expression in URLSemCredenciais spells this parameter name separately; change both
// together, or the key would show.
const QString kToken = QStringLiteral("token=");

} // namespace

class TZUDaNFSeXWebserviceELAPIPropria : public TZUDaNFSeXWebservicePadraoNacional {
public:
    using TZUDaNFSeXWebservicePadraoNacional::TZUDaNFSeXWebservicePadraoNacional;

protected:
    // The access key the address carries is never shown.
    QString URLSemCredenciais() const override
    {
        // The value runs up to the next "&" or "#"; the key is percent-encoded when the address is
        // built, so neither character can occur inside it and end the match early.
        // "/x?token=abc&n=1" becomes "/x?token=****&n=1". The replacement works on a copy, and
        // FPURL keeps the real key.
        static const QRegularExpression re(QStringLiteral("([?&]token=)[^&#]*"));
        QString u = FPURL;
        return u.replace(re, QStringLiteral("\\1****"));
    }
    // A PDF as it came; an XML reply as XML; any other text as the national client's error.
    QString TratarXmlRetornado(const QString& aXML) override
    {
        // Tested before the trimming and conversion below, which are meant for text.
        if (aXML.contains(QLatin1String("%PDF-")))
            return aXML;
        // Names the REST class explicitly, so an override in the national client between the two
        // is bypassed.
        const QString t = TZUDaNFSeXWebserviceRest::TratarXmlRetornado(aXML).trimmed();
        if (t.startsWith(QLatin1Char('<'))) {
            try {
                // Text that starts with "<" but does not parse, such as HTML with unclosed tags,
                // throws here; the exception is dropped on purpose and the text goes on to
                // RespostaJsonOuErro.
                return QString::fromUtf8(platform::xml::XmlDocument::parse(t).toXml());
            } catch (const std::exception&) {
            }
        }
        return RespostaJsonOuErro(t);
    }
};

void TZUDaNFSeProviderELAPIPropria::Configuracao()
{
    TZUDaNFSeProviderPadraoNacional::Configuracao();
    FConfigGeral.Autenticacao.RequerChaveAcesso = true;
    FConfigMsgDados.EnviarEvento.InfElemento = QStringLiteral("infEvento");
    FConfigMsgDados.EnviarEvento.DocElemento = QStringLiteral("evento");
    FConfigSchemas.Validar = false;
}

// The service takes the key only as the address's "token" parameter: it travels there, encoded as one value.
std::unique_ptr<TZUDaNFSeXWebservice> TZUDaNFSeProviderELAPIPropria::CriarClienteWebService(TMetodo AMetodo)
{
    const QString url = GetWebServiceURL(AMetodo);
    // Stops before a client exists; without this check the address would consist of the path and
    // token alone.
    if (url.isEmpty())
        throw ZADOdUVuDuriduvor(FConfigGeral.Ambiente == TZUDaTipoAmbiente::taHomologacao
                                    ? QStringLiteral("Não informado a URL de Homologação, favor entrar em contato com a Prefeitura ou Provedor.")
                                    : QStringLiteral("Não informado a URL de Produção, favor entrar em contato com a Prefeitura ou Provedor."));
    const QString caminho = url + FPath;
    // Encoding keeps reserved characters inside the one value: "a+b/c=" travels as "a%2Bb%2Fc%3D".
    const QString chave = QString::fromLatin1(QUrl::toPercentEncoding(Componente().Configuracoes().Geral().Emitente.WSChaveAcesso));
    // The path may already carry a query: "/x" gets "?token=", while "/x?n=1" gets "&token=".
    return std::make_unique<TZUDaNFSeXWebserviceELAPIPropria>(
        &Componente(), AMetodo, caminho + (caminho.contains(QLatin1Char('?')) ? QLatin1Char('&') : QLatin1Char('?')) + kToken + chave,
        FMethod, QStringLiteral("application/json"));
}

void TZUDaNFSeProviderELAPIPropria::PrepararEnviarEvento(TNFSeEnviarEventoResponse& Response)
{
    // A reference, so the ID and request number set below are written back into the response's
    // event.
    TpedRegEvento& p = Response.InfEvento.pedRegEvento;
    if (p.chNFSe.isEmpty()) {
        erro(Response, "X004", QStringLiteral("Nenhum Evento adicionado ao componente"));
        return;
    }
    const QString autor = AutorEventoNacional(Componente());
    const QString codigo = tpEventoToStr(p.tpEvento);
    // Only the digits of the code enter the ID, while the full code names the event's element
    // further down: "e101101" would add "101101" to the note's key.
    p.ID = p.chNFSe + abrasf::soDigitos(codigo);
    // The request number is forced to 1 whatever the caller gave, so the padded sequence below is
    // "001" in both Ids and both sequence elements.
    if (p.nPedRegEvento != 1)
        p.nPedRegEvento = 1;
    const QString seq = QStringLiteral("%1").arg(p.nPedRegEvento, 3, 10, QLatin1Char('0'));
    const auto c = [](const char* nome, const QString& v) { return E::Com(QString::fromLatin1(nome), v); };
    // Computed once and used for both dhEvento and dhProc, so the two times agree.
    const QString dh = DataHoraEventoNacional(Componente(), p.dhEvento);
    QList<E> evento{c("xDesc", tpEventoToDescr(p.tpEvento))};
    evento << MotivoEventoNacional(p, true);
    // These attributes go on the outer "evento" only; the inner request repeats the version and
    // inherits the default namespace.
    const QList<std::pair<QString, QString>> raiz{{QStringLiteral("xmlns"), FConfigMsgDados.EnviarEvento.xmlns},
                                                  {QStringLiteral("versao"), FConfigWebServices.VersaoAtrib}};
    // An author of 14 or more characters is written as a CNPJ, a shorter one, such as an 11-digit
    // CPF, as a CPF. The request's Id is "PRE", the ID and the sequence; the envelope below uses
    // the same parts after "EVT".
    const E pedido = E::Grupo(
        QStringLiteral("pedRegEvento"),
        {E::Grupo(QStringLiteral("infPedReg"),
                  {c("tpAmb", QString::number(p.tpAmb)), c("verAplic", p.verAplic), c("dhEvento", dh),
                   c(autor.size() >= 14 ? "CNPJAutor" : "CPFAutor", autor), c("chNFSe", p.chNFSe), c("nPedRegEvento", seq),
                   E::Grupo(codigo, evento)},
                  {{QStringLiteral("Id"), QStringLiteral("PRE") + p.ID + seq}})},
        {{QStringLiteral("versao"), FConfigWebServices.VersaoAtrib}});
    const QString xml = soap::Montar(E::Grupo(
        QStringLiteral("evento"),
        {E::Grupo(QStringLiteral("infEvento"),
                  {c("verAplic", p.verAplic), c("ambGer", QStringLiteral("1")), c("nSeqEvento", seq), c("dhProc", dh),
                   c("nDFe", QStringLiteral("1")), pedido},
                  {{QStringLiteral("Id"), QStringLiteral("EVT") + p.ID + seq}})},
        raiz));
    Response.ArquivoEnvio = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>") + xml;
    FChave = p.chNFSe;
    // Saves the document as built here, before AssinarEnviarEvento adds the signature.
    Response.PathNome = SalvarXmlEvento(p.ID + QStringLiteral("-pedRegEvento"), Response.ArquivoEnvio);
    // Must be set before the client is created, since CriarClienteWebService passes FMethod to it.
    FMethod = QStringLiteral("POST");
}

// Always signed, on "infEvento" of "evento".
void TZUDaNFSeProviderELAPIPropria::AssinarEnviarEvento(TNFSeEnviarEventoResponse& Response)
{
    AssinarMensagem(Response, true, FConfigMsgDados.EnviarEvento, QStringLiteral("evento"), QStringLiteral("infEvento"));
}

void TZUDaNFSeProviderELAPIPropria::TratarRetornoEnviarEvento(TNFSeEnviarEventoResponse& Response)
{
    const QString r = Response.ArquivoRetorno.trimmed();
    if (r.isEmpty()) {
        erro(Response, "X201", QStringLiteral("WebService retornou um XML vazio."));
        Response.Sucesso = false;
        return;
    }
    QJsonParseError falha{};
    const QJsonDocument d = QJsonDocument::fromJson(r.toUtf8(), &falha);
    // Valid JSON that is not an object, such as an array, is refused too, and so is an XML reply
    // that the client let through. The error quotes at most 200 characters, with line breaks and
    // repeated spaces collapsed.
    if (falha.error != QJsonParseError::NoError || !d.isObject()) {
        erro(Response, "X999", QStringLiteral("Erro de Conexão: resposta do evento não é JSON: ") + r.left(200).simplified());
        Response.Sucesso = false;
        return;
    }
    const QJsonObject o = d.object();
    ProcessarMensagemErros(o, Response, QStringLiteral("Erros"));
    // Success means an empty error list, so an error already in the response before this call also
    // counts as failure.
    Response.Sucesso = Response.Erros.Count() == 0;
    // Filled in on failure too; a missing or unreadable time leaves an invalid QDateTime.
    Response.Data = QDateTime::fromString(o.value(QLatin1String("dataHoraProcessamento")).toString(), Qt::ISODate);
    if (Response.Sucesso) {
        Response.SucessoCanc = true;
        Response.DescSituacao = QStringLiteral("Nota Cancelada");
    }
}

} // namespace kiv::fiscal::nfse
