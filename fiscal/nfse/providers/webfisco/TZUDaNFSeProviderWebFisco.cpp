#include "fiscal/nfse/providers/webfisco/TZUDaNFSeProviderWebFisco.h"

#include "fiscal/base/ZADOdUVuDuriduvor.h"
#include "fiscal/nfse/TNFSe.h"
#include "fiscal/nfse/TZUDaNFSeX.h"
#include "fiscal/nfse/providers/ProvedorMunicipal.h"
#include "fiscal/nfse/providers/TZUDaNFSeProviderABRASF.h"
#include "fiscal/nfse/providers/webfisco/TNFSeWebFisco.h"
#include "fiscal/nfse/webservice/CorpoSoap.h"
#include "fiscal/nfse/webservice/TZUDaNFSeXWebserviceTabela.h"
#include "platform/xml/XmlDocument.h"

namespace kiv::fiscal::nfse {

using E = soap::Elemento;
using platform::xml::XmlDocument;
using platform::xml::XmlNode;

namespace {

constexpr const char* kXsi = "http://www.w3.org/2001/XMLSchema-instance";
constexpr const char* kXsd = "http://www.w3.org/2001/XMLSchema";
constexpr const char* kSite = "https://www.webfisco.com.br/issqn/wservice/";

} // namespace

TZUDaNFSeXWebserviceWebFisco::TZUDaNFSeXWebserviceWebFisco(TZUDaNFSeX* o, TMetodo m, const QString& url, const QString& metodo)
    : TZUDaNFSeXWebserviceSoap11(o, m, url, metodo)
{
}

QString TZUDaNFSeXWebserviceWebFisco::ObterURLSoapAction() { return QString::fromLatin1(kSite); }

QString TZUDaNFSeXWebserviceWebFisco::Chamar(const char* caminho, const QString& AMSG)
{
    FPMsgOrig = AMSG;
    return ExecutarServico(QString(ObterURLSoapAction() + QString::fromLatin1(caminho)), AMSG,
                           QStringList{QStringLiteral("return"), QStringLiteral("item")},
                           QStringList{DeclaracaoNamespace(QStringLiteral("xsi"), QString::fromLatin1(kXsi)),
                                       DeclaracaoNamespace(QStringLiteral("xsd"), QString::fromLatin1(kXsd))},
                           QString());
}

QString TZUDaNFSeXWebserviceWebFisco::GerarNFSe(const QString&, const QString& AMSG)
{
    const bool producao = FPDFeOwner->Provider()->ConfigGeral().Ambiente == TZUDaTipoAmbiente::taProducao;
    return Chamar(producao ? "wsnfeenvia.php/EnvNfe" : "wsnfe_teste_homologacao.php/EnvNfe", AMSG);
}

QString TZUDaNFSeXWebserviceWebFisco::ConsultarNFSe(const QString&, const QString& AMSG)
{
    return Chamar("wsnfeconsultaxml.php/ConsultaNfe", AMSG);
}

QString TZUDaNFSeXWebserviceWebFisco::ConsultarNFSePorRps(const QString&, const QString& AMSG)
{
    return Chamar("wsnfeconsultaxml.php/ConsultaNfe", AMSG);
}

QString TZUDaNFSeXWebserviceWebFisco::Cancelar(const QString&, const QString& AMSG) { return Chamar("wsnfecancela.php/CancelaNfe", AMSG); }

QString TZUDaNFSeXWebserviceWebFisco::TratarXmlRetornado(const QString& aXML)
{
    if (soap::EhPaginaHtml(aXML))
        throw ZADOdUVuDuriduvor(QStringLiteral("O WebService respondeu com uma página HTML: ") + soap::TextoHtml(aXML, QStringLiteral("title")));
    return TZUDaNFSeXWebserviceSoap11::TratarXmlRetornado(aXML);
}

void TZUDaNFSeProviderWebFisco::Configuracao()
{
    TZUDaNFSeProviderProprio::Configuracao();
    TConfigGeral& g = FConfigGeral;
    g.Identificador.clear();
    g.ModoEnvio = TmodoEnvio::meUnitario;
    g.UseCertificateHTTP = false;
    g.DetalharServico = true;
    g.Autenticacao.RequerLogin = true;
    g.Autenticacao.RequerCertificado = false;
    TZUDaNFSeXServicosDispobilizados& s = g.ServicosDisponibilizados;
    s.EnviarUnitario = s.ConsultarNfse = s.ConsultarRps = s.CancelarNfse = true;
    g.Particularidades.PermiteMaisDeUmServico = true;
    SetXmlNameSpace({});
    FConfigSchemas.Validar = false;
}

KIV_NFSE_CRIAR_LAYOUT(TZUDaNFSeProviderWebFisco, TNFSeW_WebFisco, TNFSeR_WebFisco)

std::unique_ptr<TZUDaNFSeXWebservice> TZUDaNFSeProviderWebFisco::CriarClienteWebService(TMetodo AMetodo)
{
    return ClienteMunicipal<TZUDaNFSeXWebserviceWebFisco>(*this, AMetodo);
}

void TZUDaNFSeProviderWebFisco101::Configuracao()
{
    TZUDaNFSeProviderWebFisco::Configuracao();
    FConfigGeral.Particularidades.PermiteMaisDeUmServico = false;
    FConfigGeral.Particularidades.AtendeReformaTributaria = true;
}

KIV_NFSE_CRIAR_LAYOUT(TZUDaNFSeProviderWebFisco101, TNFSeW_WebFisco101, TNFSeR_WebFisco101)

// The RPS's values come from its first service item: a note without items cannot be written.
void TZUDaNFSeProviderWebFisco::PrepararEmitir(TNFSeEmiteResponse& Response)
{
    if (!RpsComItens(Response))
        return;
    TZUDaNFSeProviderProprio::PrepararEmitir(Response);
}

void TZUDaNFSeProviderWebFisco::GerarMsgDadosEmitir(TNFSeEmiteResponse& Response, TNFSeParamsResponse& Params)
{
    Response.ArquivoEnvio = Params.Xml;
}

void TZUDaNFSeProviderWebFisco::ProcessarMensagemErros(const XmlNode& RootNode, TNFSeWebserviceResponse& Response,
                                                       const QString& AListTag, const QString& AMessageTag)
{
    const XmlNode l = AListTag.isEmpty() ? XmlNode() : RootNode.childByLocalName(AListTag);
    for (const XmlNode& m : (l ? l : RootNode).childElements()) {
        if (m.localName() != AMessageTag)
            continue;
        TNFSeEventoCollectionItem& i = Response.Erros.New();
        i.Codigo = TextoFilho(m, "Codigo");
        i.Descricao = TextoFilho(m, "Descricao");
        if (i.Descricao.isEmpty())
            i.Descricao = m.text().trimmed();
    }
}

namespace {

// "OK" (exactly) is the only success; any other "okk" is the town's message, no "okk" at all a failure too.
void Situacao(TZUDaNFSeProviderWebFisco& p, const XmlNode& raiz, TNFSeWebserviceResponse& Response)
{
    Response.Situacao = TZUDaNFSeProviderProprio::TextoFilho(raiz, "okk");
    Response.Sucesso = Response.Situacao == u"OK";
    (void)p;
}

} // namespace

void TZUDaNFSeProviderWebFisco::TratarRetornoEmitir(TNFSeEmiteResponse& Response)
{
    XmlDocument doc;
    const XmlNode raiz = AbrirRetorno(Response, doc);
    if (!raiz)
        return;
    Situacao(*this, raiz, Response);
    if (!Response.Sucesso) {
        ProcessarMensagemErros(raiz, Response, {}, QStringLiteral("okk"));
        if (Response.Erros.Count() == 0)
            AdicionarErro(Response, "X999", QStringLiteral("Erro de Conexão: o retorno não trouxe a situação (okk)."));
    }
}

bool TZUDaNFSeProviderWebFisco::Credenciais(TNFSeWebserviceResponse& Response)
{
    const TConfiguracoesNFSe& conf = Componente().Configuracoes();
    const TEmitenteConfNFSe& e = conf.Geral().Emitente;
    if (e.CNPJ.trimmed().isEmpty())
        AdicionarErro(Response, "X130", QStringLiteral("Emitente.CNPJ não informado."));
    else if (e.WSUser.trimmed().isEmpty())
        AdicionarErro(Response, "X119", QStringLiteral("Emitente.WSUser não informado."));
    else if (e.WSSenha.trimmed().isEmpty())
        AdicionarErro(Response, "X120", QStringLiteral("Emitente.WSSenha não informada."));
    else if (conf.Geral().CNPJPrefeitura.isEmpty())
        AdicionarErro(Response, "X133", QStringLiteral("Geral.CNPJPrefeitura não informado."));
    return Response.Erros.Count() == 0;
}

// Every field typed xsd:string, its value escaped by the writer whatever it holds.
QString TZUDaNFSeProviderWebFisco::Mensagem(const QString& raiz, const QString& ctr, const QString& tipo, const QString* obs)
{
    const TConfiguracoesNFSe& conf = Componente().Configuracoes();
    const TEmitenteConfNFSe& e = conf.Geral().Emitente;
    const auto campo = [](const char* nome, const QString& valor) {
        E c = E::Com(QString::fromLatin1(nome), valor);
        c.atributos.append({QStringLiteral("xsi:type"), QStringLiteral("xsd:string")});
        return c;
    };
    QList<E> filhos{campo("usuario", e.WSUser.trimmed()), campo("pass", e.WSSenha.trimmed()), campo("prf", conf.Geral().CNPJPrefeitura),
                    campo("usr", e.CNPJ.trimmed()),        campo("ctr", ctr),                   campo("tipo", tipo)};
    if (obs)
        filhos << campo("obs", *obs);
    return soap::Montar(E::Grupo(raiz, filhos, {Declaracao(QStringLiteral("xsi"), QString::fromLatin1(kXsi)),
                                               Declaracao(QStringLiteral("xsd"), QString::fromLatin1(kXsd))}));
}

void TZUDaNFSeProviderWebFisco::PrepararConsultaNFSeporRps(TNFSeConsultaNFSeporRpsResponse& Response)
{
    if (Response.NumeroRps.isEmpty()) {
        AdicionarErro(Response, "X102", QStringLiteral("Número do RPS/DPS não informado."));
        return;
    }
    if (!Credenciais(Response))
        return;
    Response.ArquivoEnvio = Mensagem(QStringLiteral("ConsultaNfe"), Response.NumeroRps, QStringLiteral("2"));
}

void TZUDaNFSeProviderWebFisco::PrepararConsultaNFSeporNumero(TNFSeConsultaNFSeResponse& Response)
{
    if (Response.InfConsultaNFSe.NumeroIniNFSe.isEmpty()) {
        AdicionarErro(Response, "X108", QStringLiteral("Número da NFSe não informado."));
        return;
    }
    if (!Credenciais(Response))
        return;
    Response.Metodo = TMetodo::tmConsultarNFSe;
    Response.ArquivoEnvio = Mensagem(QStringLiteral("ConsultaNfe"), Response.InfConsultaNFSe.NumeroIniNFSe, QStringLiteral("1"));
}

void TZUDaNFSeProviderWebFisco::PrepararCancelaNFSe(TNFSeCancelaNFSeResponse& Response)
{
    const TInfCancelamento& c = Response.InfCancelamento;
    if (c.NumeroNFSe.isEmpty() && c.NumeroRps == 0) {
        AdicionarErro(Response, "X134", QStringLiteral("Número da NFSe ou RPS não informado."));
        return;
    }
    if (c.MotCancelamento.isEmpty()) {
        AdicionarErro(Response, "X110", QStringLiteral("Motivo do Cancelamento não informado."));
        return;
    }
    if (!Credenciais(Response))
        return;
    const bool porRps = c.NumeroRps != 0;
    Response.ArquivoEnvio = Mensagem(QStringLiteral("CancelaNfe"), porRps ? QString::number(c.NumeroRps) : c.NumeroNFSe,
                                     porRps ? QStringLiteral("2") : QStringLiteral("1"), &c.MotCancelamento);
}

void TZUDaNFSeProviderWebFisco::LerConsulta(TNFSeWebserviceResponse& Response)
{
    XmlDocument doc;
    const XmlNode raiz = AbrirRetorno(Response, doc);
    if (!raiz)
        return;
    Situacao(*this, raiz, Response);
    Response.NumeroRps = TextoFilho(raiz, "nfenumerorps");
    Response.NumeroNota = TextoFilho(raiz, "nfenumero");
    const QDate dia = QDate::fromString(TextoFilho(raiz, "nfedata").replace(QLatin1Char('/'), QLatin1Char('-')).left(10), Qt::ISODate);
    const QTime hora = QTime::fromString(TextoFilho(raiz, "nfehora"), Qt::ISODate);
    Response.Data = dia.isValid() ? QDateTime(dia, hora.isValid() ? hora : QTime(0, 0)) : QDateTime();
    Response.CodigoVerificacao = TextoFilho(raiz, "nfeautenticacao");
    Response.Link = TextoFilho(raiz, "nfelink");
    if (TextoFilho(raiz, "nfestatus").toUpper() == u"SIM")
        Response.DescSituacao = QStringLiteral("NFSe Cancelada");
    if (!Response.Sucesso) {
        ProcessarMensagemErros(raiz, Response, {}, QStringLiteral("okk"));
        if (Response.Erros.Count() == 0)
            AdicionarErro(Response, "X999", QStringLiteral("Erro de Conexão: o retorno não trouxe a situação (okk)."));
        // A refused query brings no note: nothing is stored over the note the component holds.
        return;
    }
    if (Response.NumeroNota.isEmpty()) {
        AdicionarErro(Response, "X203", QStringLiteral("Não foi retornado nenhuma NFSe."));
        Response.Sucesso = false;
        return;
    }
    TNotasFiscais& notas = Componente().NotasFiscais();
    TNotaFiscal* nota = Response.NumeroRps.isEmpty() ? nullptr : notas.FindByRps(Response.NumeroRps);
    if (!nota)
        nota = notas.FindByRps(Response.NumeroNota);
    if (TNotaFiscal* guardada = CarregarXmlNFSe(nota, QString::fromUtf8(XmlDocument::elementToXml(raiz))))
        SalvarXmlNfse(*guardada);
}

void TZUDaNFSeProviderWebFisco::TratarRetornoConsultaNFSeporRps(TNFSeConsultaNFSeporRpsResponse& Response) { LerConsulta(Response); }
void TZUDaNFSeProviderWebFisco::TratarRetornoConsultaNFSeporNumero(TNFSeConsultaNFSeResponse& Response) { LerConsulta(Response); }

// The cancellation answers with the link of the cancelled note; anything else is the town's refusal.
void TZUDaNFSeProviderWebFisco::TratarRetornoCancelaNFSe(TNFSeCancelaNFSeResponse& Response)
{
    XmlDocument doc;
    const XmlNode raiz = AbrirRetorno(Response, doc);
    if (!raiz)
        return;
    TRetCancelamento& rc = Response.RetCancelamento;
    rc.MsgCanc = TextoFilho(raiz, "okk");
    rc.Link = rc.MsgCanc;
    const bool link = rc.Link.startsWith(QLatin1String("https")) || rc.Link.startsWith(QLatin1String("http:"))
                      || rc.Link.startsWith(QLatin1String("www."));
    if (link) {
        Response.Sucesso = true;
        rc.Sucesso = QStringLiteral("SIM");
        return;
    }
    Response.Sucesso = false;
    rc.Sucesso = QStringLiteral("NÃO");
    rc.Link.clear();
    ProcessarMensagemErros(raiz, Response, {}, QStringLiteral("okk"));
    if (Response.Erros.Count() == 0)
        AdicionarErro(Response, "X999", QStringLiteral("Erro de Conexão: o retorno não trouxe a situação (okk)."));
}

} // namespace kiv::fiscal::nfse
