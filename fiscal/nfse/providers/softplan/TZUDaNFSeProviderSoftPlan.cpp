#include "fiscal/nfse/providers/softplan/TZUDaNFSeProviderSoftPlan.h"

#include "fiscal/base/XmlTexto.h"
#include "fiscal/base/ssl/TDFeSSLHttpClass.h"
#include "fiscal/nfse/TNFSe.h"
#include "fiscal/nfse/TZUDaNFSeX.h"
#include "fiscal/nfse/providers/ProvedorMunicipal.h"
#include "fiscal/nfse/providers/TZUDaNFSeProviderABRASF.h"
#include "fiscal/nfse/providers/TabelaRps.h"
#include "fiscal/nfse/providers/softplan/TNFSeSoftPlan.h"
#include "fiscal/nfse/webservice/CorpoSoap.h"
#include "fiscal/nfse/webservice/TZUDaNFSeXWebservice.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QUrl>
#include <QUrlQuery>

namespace kiv::fiscal::nfse {

using E = soap::Elemento;
using platform::xml::XmlDocument;
using platform::xml::XmlNode;

namespace {

constexpr const char* kRaizRps = "xmlProcessamentoNfpse";
constexpr const char* kRaizSubstituta = "xmlProcessamentoNfpseSubstituta";
constexpr const char* kRaizCancelamento = "xmlCancelamentoNfpse";

QString texto(const XmlNode& pai, const char* nome) { return TZUDaNFSeProviderProprio::TextoFilho(pai, nome); }

QDateTime dataIso(const QString& s)
{
    QDateTime d = QDateTime::fromString(s.trimmed(), Qt::ISODateWithMs);
    if (!d.isValid())
        d = QDateTime::fromString(s.trimmed(), Qt::ISODate);
    if (!d.isValid()) {
        const QDate dia = QDate::fromString(s.trimmed().left(10), QStringLiteral("yyyy-MM-dd"));
        if (dia.isValid())
            d = QDateTime(dia, QTime(0, 0));
    }
    return d;
}

// The form of the password grant: each value percent-encoded as one parameter.
QString formulario(const QList<std::pair<QString, QString>>& campos)
{
    QStringList partes;
    for (const auto& [nome, valor] : campos)
        partes << nome + QLatin1Char('=') + QString::fromLatin1(QUrl::toPercentEncoding(valor));
    return partes.join(QLatin1Char('&'));
}

class TZUDaNFSeXWebserviceSoftPlan : public TZUDaNFSeXWebserviceRest {
public:
    TZUDaNFSeXWebserviceSoftPlan(TZUDaNFSeX* o, TMetodo m, const QString& url, const QString& metodo, const QString& mime)
        : TZUDaNFSeXWebserviceRest(o, m, url, metodo, mime), FpMetodo(m)
    {
    }

    QString GerarNFSe(const QString&, const QString& AMSG) override { return Chamar(AMSG); }
    QString Cancelar(const QString&, const QString& AMSG) override { return Chamar(AMSG); }
    QString SubstituirNFSe(const QString&, const QString& AMSG) override { return Chamar(AMSG); }
    QString GerarToken(const QString&, const QString& AMSG) override { return Chamar(AMSG); }
    QString ConsultarNFSe(const QString&, const QString& AMSG) override { return Chamar(AMSG); }
    QString ConsultarDFe(const QString&, const QString& AMSG) override { return Chamar(AMSG); }

protected:
    QString Chamar(const QString& AMSG)
    {
        FPMsgOrig = AMSG;
        return Executar({}, AMSG, {}, {});
    }
    // The token request names the client by Basic; every other carries the token.
    void AdicionarCabecalhos(THeaderList& AHeaders) override
    {
        const TEmitenteConfNFSe& e = Componente().Configuracoes().Geral().Emitente;
        if (FpMetodo == TMetodo::tmGerarToken) {
            AHeaders.AddHeader(QStringLiteral("Authorization"),
                               QStringLiteral("Basic ")
                                   + QString::fromLatin1((e.WSChaveAcesso + QLatin1Char(':') + e.WSFraseSecr).toLatin1().toBase64()));
            return;
        }
        AHeaders.AddHeader(QStringLiteral("Authorization"), QStringLiteral("Bearer ") + Componente().WebService().GerarToken.Token);
        AHeaders.AddHeader(QStringLiteral("Connection"), QStringLiteral("keep-alive"));
        AHeaders.AddHeader(QStringLiteral("Accept"), QStringLiteral("*/*"));
    }
    QByteArray MontarEnvelope(const QString& Message, const QString& SoapAction, const QStringList& Namespaces,
                              const QString& SoapHeader) override
    {
        const QByteArray corpo = TZUDaNFSeXWebserviceRest::MontarEnvelope(Message, SoapAction, Namespaces, SoapHeader);
        return FPMethod == u"POST" ? corpo : QByteArray();
    }
    // The grant's form holds the password and the client's secret; its reply, the token: neither is kept in the
    // saved files.
    void SalvarEnvio(const QByteArray& AEnvio, const QString& ADadosMsg) override
    {
        if (FpMetodo != TMetodo::tmGerarToken) {
            TZUDaNFSeXWebserviceRest::SalvarEnvio(AEnvio, ADadosMsg);
            return;
        }
        QUrlQuery q(ADadosMsg);
        for (const char* segredo : {"password", "client_id", "client_secret"})
            if (q.hasQueryItem(QLatin1String(segredo))) {
                const QString valor = q.queryItemValue(QLatin1String(segredo));
                q.removeQueryItem(QLatin1String(segredo));
                q.addQueryItem(QLatin1String(segredo), QString(valor.size(), QLatin1Char('*')));
            }
        const QString mascarado = q.toString(QUrl::FullyEncoded);
        TZUDaNFSeXWebserviceRest::SalvarEnvio(mascarado.toUtf8(), mascarado);
    }
    void SalvarRetornoWebService(const QByteArray& ARetorno) override
    {
        TZUDaNFSeXWebserviceRest::SalvarRetornoWebService(ehToken(ARetorno) ? QByteArray(ARetorno.size(), '*') : ARetorno);
    }
    void SalvarRetornoDadosMsg(const QString& ARetorno) override
    {
        TZUDaNFSeXWebserviceRest::SalvarRetornoDadosMsg(ehToken(ARetorno.toUtf8()) ? QString(ARetorno.size(), QLatin1Char('*')) : ARetorno);
    }

private:
    [[nodiscard]] bool ehToken(const QByteArray& r) const { return FpMetodo == TMetodo::tmGerarToken && r.contains("access_token"); }
    TMetodo FpMetodo;
};

} // namespace

void TZUDaNFSeProviderSoftPlan::Configuracao()
{
    TZUDaNFSeProviderProprio::Configuracao();
    TConfigGeral& g = FConfigGeral;
    g.ModoEnvio = TmodoEnvio::meUnitario;
    g.ConsultaNFSe = false;
    g.Identificador.clear();
    g.DetalharServico = true;
    TZUDaNFSeXAutenticacao& a = g.Autenticacao;
    a.RequerLogin = a.RequerFraseSecreta = a.RequerChaveAutorizacao = a.RequerChaveAcesso = true;
    TZUDaNFSeXServicosDispobilizados& s = g.ServicosDisponibilizados;
    s.EnviarUnitario = s.ConsultarNfse = s.ConsultarDFe = s.CancelarNfse = s.SubstituirNfse = s.GerarToken = true;
    // No query by RPS: a lost reply is left to the user (the core asks, naming the provider).
    s.ConsultarRps = false;
    g.Particularidades.PermiteTagOutrasInformacoes = g.Particularidades.PermiteMaisDeUmServico = true;
    FConfigAssinar.RpsGerarNFSe = FConfigAssinar.CancelarNFSe = true;
    FConfigMsgDados.XmlRps.InfElemento = FConfigMsgDados.XmlRps.DocElemento = QString::fromLatin1(kRaizRps);
    FConfigMsgDados.CancelarNFSe.InfElemento = FConfigMsgDados.CancelarNFSe.DocElemento = QString::fromLatin1(kRaizCancelamento);
    FConfigMsgDados.SubstituirNFSe.InfElemento = FConfigMsgDados.SubstituirNFSe.DocElemento = QString::fromLatin1(kRaizSubstituta);
    FConfigSchemas.Validar = false;
}

KIV_NFSE_CRIAR_LAYOUT(TZUDaNFSeProviderSoftPlan, TNFSeW_SoftPlan, TNFSeR_SoftPlan)

std::unique_ptr<TZUDaNFSeXWebservice> TZUDaNFSeProviderSoftPlan::CriarClienteWebService(TMetodo AMetodo)
{
    return std::make_unique<TZUDaNFSeXWebserviceSoftPlan>(&Componente(), AMetodo, UrlDoServico(*this, AMetodo) + FpPath, FpMethod,
                                                           FpMimeType);
}

void TZUDaNFSeProviderSoftPlan::Emite()
{
    ChamarComToken(Componente().WebService().Emite, [this] { TZUDaNFSeProviderProprio::Emite(); });
}

void TZUDaNFSeProviderSoftPlan::CancelaNFSe()
{
    ChamarComToken(Componente().WebService().CancelaNFSe, [this] { TZUDaNFSeProviderProprio::CancelaNFSe(); });
}

void TZUDaNFSeProviderSoftPlan::SubstituiNFSe()
{
    ChamarComToken(Componente().WebService().SubstituiNFSe, [this] { TZUDaNFSeProviderProprio::SubstituiNFSe(); });
}

void TZUDaNFSeProviderSoftPlan::ConsultaNFSe()
{
    ChamarComToken(Componente().WebService().ConsultaNFSe, [this] { TZUDaNFSeProviderProprio::ConsultaNFSe(); });
}

void TZUDaNFSeProviderSoftPlan::ConsultarDFe()
{
    ChamarComToken(Componente().WebService().ConsultarDFe, [this] { TZUDaNFSeProviderProprio::ConsultarDFe(); });
}

// The grant's user, password and client in the form's body, never in the address.
void TZUDaNFSeProviderSoftPlan::PrepararGerarToken(TNFSeGerarTokenResponse& Response)
{
    Response.Clear();
    const TEmitenteConfNFSe& e = Componente().Configuracoes().Geral().Emitente;
    Response.ArquivoEnvio = formulario({{QStringLiteral("grant_type"), QStringLiteral("password")},
                                        {QStringLiteral("username"), e.WSUser},
                                        {QStringLiteral("password"), e.WSSenha},
                                        {QStringLiteral("client_id"), e.WSChaveAcesso},
                                        {QStringLiteral("client_secret"), e.WSFraseSecr}});
    FpPath = QStringLiteral("/autenticacao/oauth/token");
    FpMethod = QStringLiteral("POST");
    FpMimeType = QStringLiteral("application/x-www-form-urlencoded");
}

void TZUDaNFSeProviderSoftPlan::TratarRetornoGerarToken(TNFSeGerarTokenResponse& Response)
{
    const QString r = Response.ArquivoRetorno.trimmed();
    QJsonParseError falha{};
    const QJsonDocument d = QJsonDocument::fromJson(r.toUtf8(), &falha);
    if (!r.startsWith(QLatin1Char('{')) || falha.error != QJsonParseError::NoError || !d.isObject()) {
        TNFSeEventoCollectionItem& i = Response.Erros.New();
        i.Codigo = QStringLiteral("X212");
        i.Descricao = QStringLiteral("Não foi retornado nenhum JSON.");
        i.Correcao = r.left(500);
        return;
    }
    const QJsonObject o = d.object();
    if (const QString t = o.value(QLatin1String("access_token")).toString(); !t.isEmpty())
        Response.Token = t;
    if (const QString erro = o.value(QLatin1String("error")).toString(); !erro.isEmpty()) {
        TNFSeEventoCollectionItem& i = Response.Erros.New();
        i.Codigo = QStringLiteral("X999");
        i.Descricao = erro;
        i.Correcao = o.value(QLatin1String("error_description")).toString();
    }
    if (Response.Erros.Count() == 0 && Response.Token.isEmpty())
        AdicionarErro(Response, "X999", QStringLiteral("Erro de Conexão: o retorno não trouxe o token."));
}

QString TZUDaNFSeProviderSoftPlan::RpsAssinados(TNFSeWebserviceResponse& Response, const TDocElement& elemento)
{
    TNotasFiscais& notas = Componente().NotasFiscais();
    QString mensagem;
    for (int i = 0; i < notas.Count(); ++i) {
        TNotaFiscal& n = notas.Items(i);
        QString xml = n.GerarXML();
        if (!DeclaraUtf8(xml.left(50)))
            xml = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>") + SemDeclaracaoXml(xml);
        xml.remove(QLatin1Char('\r'));
        xml.remove(QLatin1Char('\n'));
        try {
            xml = Componente().SSL().Assinar(xml, elemento.DocElemento, elemento.InfElemento, {}, {}, {}, QStringLiteral("ID"), {});
        } catch (const std::exception& e) {
            const auto* z = dynamic_cast<const EZUDaException*>(&e);
            AdicionarErro(Response, "X801", QStringLiteral("Erro ao Assinar: ") + (z ? z->message() : QString::fromUtf8(e.what())));
            return {};
        }
        n.XmlRps = xml;
        SalvarXmlRps(n);
        mensagem += xml;
    }
    return mensagem;
}

void TZUDaNFSeProviderSoftPlan::PrepararEmitir(TNFSeEmiteResponse& Response)
{
    const int quantas = Componente().NotasFiscais().Count();
    if (quantas == 0)
        AdicionarErro(Response, "X002", QStringLiteral("Nenhum RPS adicionado ao componente."));
    if (quantas > Response.MaxRps)
        AdicionarErro(Response, "X003", QStringLiteral("Conjunto de RPS transmitidos (máximo de %1 RPS) excedido. Quantidade atual: %2")
                                            .arg(Response.MaxRps)
                                            .arg(quantas));
    if (Response.Erros.Count() > 0)
        return;
    Response.ArquivoEnvio = RpsAssinados(Response, FConfigMsgDados.XmlRps);
    FpPath = QStringLiteral("/processamento/notas/processa");
    FpMethod = QStringLiteral("POST");
    FpMimeType = QStringLiteral("application/xml");
}

void TZUDaNFSeProviderSoftPlan::ProcessarMensagemErros(const XmlNode& RootNode, TNFSeWebserviceResponse& Response, const QString&,
                                                       const QString&)
{
    if (const XmlNode m = RootNode.childByLocalName(QByteArrayView("message")))
        Response.Erros.New().Descricao = m.text().trimmed();
}

XmlNode TZUDaNFSeProviderSoftPlan::LerResposta(TNFSeWebserviceResponse& Response, XmlDocument& doc)
{
    const QString r = Response.ArquivoRetorno.trimmed();
    if (r.isEmpty()) {
        AdicionarErro(Response, "X201", QStringLiteral("WebService retornou um XML vazio."));
        return {};
    }
    if (r.startsWith(QLatin1Char('<'))) {
        const XmlNode raiz = AbrirRetorno(Response, doc);
        if (!raiz)
            return {};
        ProcessarMensagemErros(raiz, Response, {}, {});
        return Response.Erros.Count() == 0 ? raiz : XmlNode();
    }
    // Any other reply is the service's error in JSON; one that is not JSON either is no answer.
    QJsonParseError falha{};
    const QJsonDocument d = QJsonDocument::fromJson(r.toUtf8(), &falha);
    if (falha.error != QJsonParseError::NoError || !d.isObject()) {
        TNFSeEventoCollectionItem& i = Response.Erros.New();
        i.Codigo = QStringLiteral("X212");
        i.Descricao = QStringLiteral("Não foi retornado nenhum JSON.");
        i.Correcao = r.left(500);
        return {};
    }
    const QJsonObject o = d.object();
    TNFSeEventoCollectionItem& i = Response.Erros.New();
    i.Codigo = o.value(QLatin1String("error")).toString();
    i.Descricao = o.value(QLatin1String("error_description")).toString();
    if (i.Descricao.isEmpty())
        i.Descricao = o.value(QLatin1String("message")).toString();
    return {};
}

// The note of the reply's RPS ("identificacao"), else the one of its number, else a new one.
void TZUDaNFSeProviderSoftPlan::GuardarNota(const XmlNode& raiz)
{
    TNotasFiscais& lista = Componente().NotasFiscais();
    const QString rps = texto(raiz, "identificacao");
    const QString numero = texto(raiz, "numeroSerie");
    TNotaFiscal* nota = rps.isEmpty() ? nullptr : lista.FindByRps(rps);
    if (!nota && !numero.isEmpty())
        nota = lista.FindByNFSe(numero);
    if (TNotaFiscal* lida = CarregarXmlNFSe(nota, QString::fromUtf8(XmlDocument::elementToXml(raiz))))
        SalvarXmlNfse(*lida);
}

void TZUDaNFSeProviderSoftPlan::TratarRetornoEmitir(TNFSeEmiteResponse& Response)
{
    XmlDocument doc;
    const XmlNode raiz = LerResposta(Response, doc);
    if (!raiz)
        return;
    Response.CodigoVerificacao = static_cast<TNFSeWebserviceResponse&>(Response).CodigoVerificacao = texto(raiz, "codigoVerificacao");
    Response.Data = dataIso(texto(raiz, "dataEmissao"));
    Response.DataCanc = dataIso(texto(raiz, "dataCancelamento"));
    Response.DescSituacao = texto(raiz, "motivoCancelamento");
    Response.NumeroNota = texto(raiz, "numeroSerie");
    if (Response.NumeroNota.isEmpty()) {
        AdicionarErro(Response, "X203", QStringLiteral("Não foi retornado nenhuma NFSe."));
        return;
    }
    GuardarNota(raiz);
}

void TZUDaNFSeProviderSoftPlan::PrepararCancelaNFSe(TNFSeCancelaNFSeResponse& Response)
{
    // Inside a substitution the cancellation is the substitution's own: no message of its own.
    if (Componente().Status() == TStatusZUDaNFSe::stNFSeSubstituicao)
        return;
    const TInfCancelamento& c = Response.InfCancelamento;
    const QString aedf = Componente().Configuracoes().Geral().Emitente.WSChaveAutoriz;
    if (c.MotCancelamento.isEmpty())
        AdicionarErro(Response, "X110", QStringLiteral("Motivo do Cancelamento não informado."));
    else if (aedf.isEmpty())
        AdicionarErro(Response, "X125", QStringLiteral("Emitente.WSChaveAutoriz não informada."));
    else if (c.NumeroNFSe.isEmpty())
        AdicionarErro(Response, "X108", QStringLiteral("Número da NFSe não informado."));
    else if (c.CodVerificacao.isEmpty())
        AdicionarErro(Response, "X117", QStringLiteral("Código de Verificação/Validação não informado."));
    if (Response.Erros.Count() > 0)
        return;
    Response.ArquivoEnvio = soap::Montar(E::Grupo(QString::fromLatin1(kRaizCancelamento),
                                                  {E::Com(QStringLiteral("motivoCancelamento"), c.MotCancelamento),
                                                   E::Com(QStringLiteral("nuAedf"), aedf), E::Com(QStringLiteral("nuNotaFiscal"), c.NumeroNFSe),
                                                   E::Com(QStringLiteral("codigoVerificacao"), c.CodVerificacao)}));
    FpPath = QStringLiteral("/cancelamento/notas/cancela");
    FpMethod = QStringLiteral("POST");
    FpMimeType = QStringLiteral("application/xml");
}

// Inside a substitution there is no cancellation message to sign; the setting stays as it is for the next
// cancellation.
void TZUDaNFSeProviderSoftPlan::AssinarCancelaNFSe(TNFSeCancelaNFSeResponse& Response)
{
    if (Componente().Status() == TStatusZUDaNFSe::stNFSeSubstituicao)
        return;
    TZUDaNFSeProviderProprio::AssinarCancelaNFSe(Response);
}

void TZUDaNFSeProviderSoftPlan::TratarRetornoCancelaNFSe(TNFSeCancelaNFSeResponse& Response)
{
    XmlDocument doc;
    const XmlNode raiz = LerResposta(Response, doc);
    if (!raiz)
        return;
    Response.CodigoVerificacao = texto(raiz, "codigoVerificacao");
    Response.Data = dataIso(texto(raiz, "dataEmissao"));
    Response.DataCanc = dataIso(texto(raiz, "dataCancelamento"));
    Response.DescSituacao = texto(raiz, "motivoCancelamento");
    Response.NumeroNota = texto(raiz, "numeroSerie");
    GuardarNota(raiz);
}

void TZUDaNFSeProviderSoftPlan::PrepararSubstituiNFSe(TNFSeSubstituiNFSeResponse& Response)
{
    const int quantas = Componente().NotasFiscais().Count();
    if (quantas == 0)
        AdicionarErro(Response, "X002", QStringLiteral("Nenhum RPS adicionado ao componente."));
    if (quantas > 1)
        AdicionarErro(Response, "X003",
                      QStringLiteral("Conjunto de RPS transmitidos (máximo de 1 RPS) excedido. Quantidade atual: %1").arg(quantas));
    if (Response.Erros.Count() > 0)
        return;
    try {
        Response.ArquivoEnvio = RpsAssinados(Response, FConfigMsgDados.SubstituirNFSe);
    } catch (const std::exception& e) {
        AdicionarErro(Response, "X999", QStringLiteral("Erro de Conexão: ") + QString::fromUtf8(e.what()));
    }
    FpPath = QStringLiteral("/processamento/notas/processa-substituta");
    FpMethod = QStringLiteral("POST");
    FpMimeType = QStringLiteral("application/xml");
}

void TZUDaNFSeProviderSoftPlan::TratarRetornoSubstituiNFSe(TNFSeSubstituiNFSeResponse& Response)
{
    XmlDocument doc;
    const XmlNode raiz = LerResposta(Response, doc);
    if (!raiz)
        return;
    Response.CodigoVerificacao = texto(raiz, "codigoVerificacao");
    Response.Data = dataIso(texto(raiz, "dataEmissao"));
    Response.NumeroNota = Response.NumNotaSubstituidora = texto(raiz, "numeroSerie");
    if (Response.NumeroNota.isEmpty()) {
        AdicionarErro(Response, "X203", QStringLiteral("Não foi retornado nenhuma NFSe."));
        return;
    }
    GuardarNota(raiz);
}

void TZUDaNFSeProviderSoftPlan::PrepararConsultaNFSeporNumero(TNFSeConsultaNFSeResponse& Response)
{
    const QString numero = Response.InfConsultaNFSe.NumeroIniNFSe;
    if (numero.isEmpty()) {
        AdicionarErro(Response, "X108", QStringLiteral("Número da NFSe não informado."));
        return;
    }
    Response.ArquivoEnvio.clear();
    FpPath = QStringLiteral("/consultas/notas/numero/") + QString::fromLatin1(QUrl::toPercentEncoding(numero));
    FpMethod = QStringLiteral("GET");
}

void TZUDaNFSeProviderSoftPlan::TratarRetornoConsultaNFSeporNumero(TNFSeConsultaNFSeResponse& Response)
{
    const QString r = Response.ArquivoRetorno.trimmed();
    if (r.isEmpty()) {
        AdicionarErro(Response, "X201", QStringLiteral("WebService retornou um XML vazio."));
        return;
    }
    QJsonParseError falha{};
    const QJsonDocument d = QJsonDocument::fromJson(r.toUtf8(), &falha);
    if (!r.startsWith(QLatin1Char('{')) || falha.error != QJsonParseError::NoError || !d.isObject()) {
        AdicionarErro(Response, "X212", QStringLiteral("Não foi retornado nenhum JSON."));
        return;
    }
    QJsonObject o = d.object();
    const QJsonArray notas = o.value(QLatin1String("notas")).toArray();
    if (!notas.isEmpty())
        o = notas.first().toObject();
    const QJsonValue id = o.value(QLatin1String("id"));
    Response.CodigoVerificacao = o.value(QLatin1String("cdVerificacao")).toString();
    Response.Data = dataIso(o.value(QLatin1String("dataEmissao")).toString());
    Response.DataCanc = dataIso(o.value(QLatin1String("dataCancelamento")).toString());
    Response.DescSituacao = o.value(QLatin1String("motivoCancelamento")).toString();
    const QJsonValue numero = o.value(QLatin1String("numero"));
    Response.NumeroNota = numero.isString() ? numero.toString() : numero.isDouble() ? QString::number(numero.toInteger()) : QString();
    if (!id.isDouble() && !id.isString()) {
        AdicionarErro(Response, "X203", QStringLiteral("Não foi retornado nenhuma NFSe."));
        return;
    }
    const int nsu = id.isDouble() ? int(id.toInteger()) : id.toString().toInt();
    // The note's XML comes by its NSU.
    Componente().ConsultarDFe(nsu);
    const TNFSeConsultarDFeResponse& dfe = Componente().WebService().ConsultarDFe;
    if (dfe.Sucesso && dfe.Erros.Count() == 0)
        Response.ArquivoRetorno = dfe.ArquivoRetorno;
    for (const TNFSeEventoCollectionItem& e : dfe.Erros)
        AdicionarErro(Response, e.Codigo.toLatin1().constData(), e.Descricao);
}

void TZUDaNFSeProviderSoftPlan::PrepararConsultarDFe(TNFSeConsultarDFeResponse& Response)
{
    if (Response.NSU == -1) {
        AdicionarErro(Response, "X128", QStringLiteral("NSU não informado."));
        return;
    }
    Response.ArquivoEnvio.clear();
    FpPath = QStringLiteral("/consultas/notas/xml/%1/").arg(Response.NSU)
             + rps::Digitos(Componente().Configuracoes().Geral().Emitente.InscMun);
    FpMethod = QStringLiteral("GET");
    FpMimeType = QStringLiteral("application/xml");
}

void TZUDaNFSeProviderSoftPlan::TratarRetornoConsultarDFe(TNFSeConsultarDFeResponse& Response)
{
    const QString r = Response.ArquivoRetorno.trimmed();
    if (r.isEmpty()) {
        AdicionarErro(Response, "X201", QStringLiteral("WebService retornou um XML vazio."));
        return;
    }
    if (!r.startsWith(QLatin1Char('<'))) {
        AdicionarErro(Response, "X203", QStringLiteral("Não foi retornado nenhuma NFSe."));
        return;
    }
    XmlDocument doc;
    const XmlNode raiz = AbrirRetorno(Response, doc);
    if (!raiz)
        return;
    if (!raiz.hasLocalName("xmlNfpse")) {
        ProcessarMensagemErros(raiz, Response, {}, {});
        if (Response.Erros.Count() == 0)
            AdicionarErro(Response, "X203", QStringLiteral("Não foi retornado nenhuma NFSe."));
        return;
    }
    Response.NumeroNota = texto(raiz, "numeroSerie");
    GuardarNota(raiz);
}

} // namespace kiv::fiscal::nfse
