/*
 * Sends one RPS at a time as JSON to a REST service and reads the JSON reply. PrepararEmitir has
 * the text written, GerarMsgDadosEmitir stores it together with the verb and path, and the client
 * created afterwards uses all three. TratarRetornoEmitir sorts the reply into empty, not JSON, an
 * array reporting a failure, or an object holding messages or the note. Outcomes are recorded in
 * Response.Erros, whose count decides the success of an object reply.
 */
#include "fiscal/nfse/providers/asp/TZUDaNFSeProviderAsp.h"

#include "fiscal/nfse/TNFSe.h"
#include "fiscal/nfse/TZUDaNFSeX.h"
#include "fiscal/nfse/providers/ABRASFComum.h"
#include "fiscal/nfse/providers/JsonLayout.h"
#include "fiscal/nfse/providers/ProvedorMunicipal.h"
#include "fiscal/nfse/providers/asp/TNFSeAsp.h"
#include "fiscal/nfse/webservice/TZUDaNFSeXWebservice.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace kiv::fiscal::nfse {

using abrasf::erro;

// Emission is the only operation overridden, in line with the single service that Configuracao
// enables. The JSON goes out as received, with Executar's other arguments empty.
class TZUDaNFSeXWebserviceAspec : public TZUDaNFSeXWebserviceRest {
public:
    using TZUDaNFSeXWebserviceRest::TZUDaNFSeXWebserviceRest;

    QString GerarNFSe(const QString&, const QString& AMSG) override
    {
        FPMsgOrig = AMSG;
        return Executar({}, AMSG, {}, {});
    }
};

void TZUDaNFSeProviderAspec::Configuracao()
{
    TZUDaNFSeProviderProprio::Configuracao();
    TConfigGeral& g = FConfigGeral;
    // The shared JSON settings are applied before the lines below, so this provider's own choices
    // are the ones that remain.
    json::SemCertificadoEmJson(g);
    g.ModoEnvio = TmodoEnvio::meUnitario;
    // The token that travels ("tokenRPS") is the access key: that is the credential the call needs.
    g.Autenticacao.RequerChaveAcesso = true;
    g.ServicosDisponibilizados.EnviarUnitario = true;
    // The message is JSON, so there is no XML namespace to declare and no schema to check it
    // against.
    SetXmlNameSpace({});
    FConfigSchemas.Validar = false;
}

std::unique_ptr<TNFSeWClass> TZUDaNFSeProviderAspec::CriarGeradorXml(TNFSe& ANFSe) { return std::make_unique<TNFSeW_Aspec>(ANFSe, *this); }
std::unique_ptr<TNFSeRClass> TZUDaNFSeProviderAspec::CriarLeitorXml(TNFSe& ANFSe) { return std::make_unique<TNFSeR_Aspec>(ANFSe, *this); }

std::unique_ptr<TZUDaNFSeXWebservice> TZUDaNFSeProviderAspec::CriarClienteWebService(TMetodo AMetodo)
{
    // FpPath and FpMethod are read at this moment, so GerarMsgDadosEmitir must have set them
    // before the client is created.
    return std::make_unique<TZUDaNFSeXWebserviceAspec>(&Componente(), AMetodo, UrlDoServico(*this, AMetodo) + FpPath, FpMethod,
                                                       QStringLiteral("application/json"));
}

// An RPS without a service item, or whose number or place of service is not a whole number, cannot be
// written: refused with the reason before anything is sent.
void TZUDaNFSeProviderAspec::PrepararEmitir(TNFSeEmiteResponse& Response)
{
    if (!RpsComItens(Response))
        return;
    // A field that is not a whole number makes the writer throw. Here that becomes an X999 error
    // carrying the field's name; exceptions of other types still go up to the caller.
    try {
        TZUDaNFSeProviderProprio::PrepararEmitir(Response);
    } catch (const EZUDaException& e) {
        erro(Response, "X999", e.message());
    }
}

void TZUDaNFSeProviderAspec::GerarMsgDadosEmitir(TNFSeEmiteResponse& Response, TNFSeParamsResponse& Params)
{
    // Despite its name, Params.Xml holds the JSON text made by the writer.
    Response.ArquivoEnvio = Params.Xml;
    FpMethod = QStringLiteral("POST");
    FpPath.clear();
}

void TZUDaNFSeProviderAspec::ProcessarMensagensJson(const QJsonObject& o, TNFSeWebserviceResponse& Response)
{
    // If "Message" is missing or is not an object, no error is added, and the caller goes on to
    // look for the note.
    const QJsonValue v = o.value(QLatin1String("Message"));
    if (!v.isObject())
        return;
    const QJsonObject m = v.toObject();
    QString detalhes;
    const QJsonArray lista = m.value(QLatin1String("DetailError")).toArray();
    // The details are joined from last to first, each followed by a carriage return: a list of A
    // and B gives B, then A. A missing or non-array "DetailError" counts as an empty list.
    for (qsizetype i = lista.size() - 1; i >= 0; --i)
        detalhes += lista.at(i).toVariant().toString() + QLatin1Char('\r');
    // Going through QVariant gives text for numbers as well as strings; toString on the JSON value
    // alone would give an empty text for a number.
    const auto t = [&](const char* k) { return m.value(QLatin1String(k)).toVariant().toString(); };
    // Empty parts leave bare carriage returns at the end of the joined text, and this removes them
    // along with any other trailing space.
    const auto semFim = [](QString s) {
        while (!s.isEmpty() && (s.back().isSpace()))
            s.chop(1);
        return s;
    };
    TNFSeEventoCollectionItem& e = Response.Erros.New();
    // Takes up to three characters after the first five: "ABCDE123" gives "123", and a code of
    // five characters or fewer gives an empty text.
    e.Codigo = t("Code").mid(5, 3).trimmed();
    e.Descricao = semFim(t("Message") + QLatin1Char('\r') + t("MessageDev"));
    e.Correcao = semFim(t("Detail") + QLatin1Char('\r') + t("DetailDev") + QLatin1Char('\r') + detalhes);
}

// Only a JSON reply is read; a page or any other text is no note.
void TZUDaNFSeProviderAspec::TratarRetornoEmitir(TNFSeEmiteResponse& Response)
{
    const QString r = Response.ArquivoRetorno.trimmed();
    if (r.isEmpty()) {
        erro(Response, "X201", QStringLiteral("WebService retornou um XML vazio."));
        return;
    }
    QJsonParseError falha{};
    const QJsonDocument d = QJsonDocument::fromJson(r.toUtf8(), &falha);
    // An HTML error page ends up here. The message quotes at most its first 200 characters with
    // the white space collapsed, enough to recognize the page.
    if (falha.error != QJsonParseError::NoError) {
        erro(Response, "X999", QStringLiteral("Erro de Conexão: o WebService não respondeu em JSON: ") + r.left(200).simplified());
        Response.Sucesso = false;
        return;
    }
    if (d.isArray()) {
        // The service's report of a failure.
        const QJsonObject o = d.array().at(0).toObject();
        const QString msg = o.value(QLatin1String("msg")).toString();
        erro(Response, "", msg.isEmpty() ? r : msg);
        Response.Sucesso = false;
        return;
    }
    const QJsonObject o = d.object();
    // Must run before the count is tested, since a service message means that the note fields are
    // not to be read.
    ProcessarMensagensJson(o, Response);
    if (Response.Erros.Count() == 0) {
        // Read through QVariant because the number may come as a JSON number or as a string.
        Response.NumeroNota = o.value(QLatin1String("numeroNFSe")).toVariant().toString();
        Response.CodigoVerificacao = o.value(QLatin1String("codigoVerificacao")).toVariant().toString();
        // A reply from the test environment is treated as a failure even when it brings a number:
        // the number is cleared and an error added, so Sucesso ends up false and the loaded note
        // is not given it.
        if (o.value(QLatin1String("msg")).toString().contains(QLatin1String("AMBIENTE DE TESTE"))) {
            Response.NumeroNota.clear();
            Response.DescSituacao = QStringLiteral("ATENÇÃO! AMBIENTE DE TESTE PARA VALIDAÇÃO DE INTEGRAÇÃO.");
            TNFSeEventoCollectionItem& e = Response.Erros.New();
            e.Codigo = QStringLiteral("X999");
            e.Descricao = o.value(QLatin1String("Mensagem")).toString();
            e.Correcao = QStringLiteral("ENTRAR EM CONTATO COM A PREFEITURA PARA PEDIR A MUDANÇA PARA AMBIENTE EM PRODUÇÃO DO CNPJ DO EMISSOR");
        } else if (Response.NumeroNota.isEmpty()) {
            // A reply that names no note has not said the note was made.
            erro(Response, "X203", QStringLiteral("Não foi retornado nenhuma NFSe."));
        } else if (TNotaFiscal* n = Componente().NotasFiscais().Count() > 0 ? &Componente().NotasFiscais().Items(0) : nullptr) {
            // Only the first loaded note receives the number and the code, as a send carries a
            // single RPS; with none loaded, the values stay in Response alone.
            n->NFSe().Numero = Response.NumeroNota;
            n->NFSe().CodigoVerificacao = Response.CodigoVerificacao;
        }
    }
    // Decided last, so that errors added while reading the note, such as X203, count as well.
    Response.Sucesso = Response.Erros.Count() == 0;
}

} // namespace kiv::fiscal::nfse
