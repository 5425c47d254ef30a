#include "fiscal/nfse/providers/smart4/TZUDaNFSeProviderSmart4.h"

#include "fiscal/nfse/TNFSe.h"
#include "fiscal/nfse/TZUDaNFSeX.h"
#include "fiscal/nfse/providers/ProvedorMunicipal.h"
#include "fiscal/nfse/providers/TZUDaNFSeProviderABRASF.h"
#include "fiscal/nfse/providers/smart4/TNFSeSmart4.h"
#include "fiscal/nfse/webservice/TZUDaNFSeXWebserviceTabela.h"
#include "platform/crypto/Digest.h"

namespace kiv::fiscal::nfse {

using E = soap::Elemento;
using O = OperacaoWS;
using platform::xml::XmlDocument;
using platform::xml::XmlNode;

namespace {

// The service's namespace when the municipality's table gives none.
constexpr const char* kServico = "http://tempuri.org/";

// parametro: the operation's number; every call has an empty action and the whole reply as its result.
constexpr LinhaOperacaoWS kOperacoes[] = {
    {O::RecepcionarSincrono, "nfse:ExecuteRequest", "", {}, soap::Forma::Texto, "1"},
    {O::ConsultarLote, "nfse:ExecuteRequest", "", {}, soap::Forma::Texto, "3"},
    {O::ConsultarNFSePorRps, "nfse:ExecuteRequest", "", {}, soap::Forma::Texto, "3"},
    {O::Cancelar, "nfse:ExecuteRequest", "", {}, soap::Forma::Texto, "2"},
};

// The message travels as the text of "nfse:Webxml" (escaped by the writer, so it reaches the town as the document
// it is); the service's answer comes as the text of "Mensagem".
class TZUDaNFSeXWebserviceSmart4 : public TZUDaNFSeXWebserviceTabela<TZUDaNFSeXWebserviceSoap11> {
public:
    TZUDaNFSeXWebserviceSmart4(TZUDaNFSeX* o, TMetodo m, const QString& url, const QString& metodo)
        : TZUDaNFSeXWebserviceTabela(kOperacoes, o, m, url, metodo), FServico(NamespaceDoServico(*o->Provider(), QString::fromLatin1(kServico)))
    {
        DocumentoInterno << QStringLiteral("Mensagem");
    }

protected:
    QString Corpo(const LinhaOperacaoWS& l, const QString&, const QString& AMSG) override
    {
        const TEmitenteConfNFSe& e = Componente().Configuracoes().Geral().Emitente;
        return soap::Montar(E::Grupo(QString::fromLatin1(l.elemento),
                                     {E::Com(QStringLiteral("nfse:Operacao"), QString::fromLatin1(l.parametro)),
                                      E::Com(QStringLiteral("nfse:Usuario"), e.WSUser),
                                      E::Com(QStringLiteral("nfse:Senha"), TZUDaNFSeProviderSmart4::DigestoSenha(e.WSSenha)),
                                      E::Com(QStringLiteral("nfse:Webxml"), AMSG, soap::Forma::Texto)}));
    }
    QString Acao(const LinhaOperacaoWS&) override { return {}; }
    QStringList Namespaces(const LinhaOperacaoWS&) override { return {DeclaracaoNamespace(QStringLiteral("nfse"), FServico)}; }

private:
    QString FServico;
};

QString texto(const XmlNode& pai, const char* nome) { return TZUDaNFSeProviderProprio::TextoFilho(pai, nome); }

bool temInconsistencia(const XmlNode& n)
{
    for (const XmlNode& f : n.childElements()) {
        if (f.localName() == u"INCONSISTENCIA" || temInconsistencia(f))
            return true;
    }
    return false;
}

} // namespace

QString TZUDaNFSeProviderSmart4::DigestoSenha(const QString& senha)
{
    namespace c = platform::crypto;
    return QString::fromLatin1(c::formatDigest(c::digest(c::DigestAlgorithm::Md5, senha.toLatin1()), c::DigestOutput::Hex)).toLower();
}

void TZUDaNFSeProviderSmart4::Configuracao()
{
    TZUDaNFSeProviderProprio::Configuracao();
    TConfigGeral& g = FConfigGeral;
    g.UseCertificateHTTP = false;
    g.ModoEnvio = TmodoEnvio::meLoteSincrono;
    g.QuebradeLinha = QStringLiteral("\r\n");
    // No query by number to follow a cancellation with.
    g.ConsultaNFSe = false;
    g.Autenticacao.RequerCertificado = false;
    g.Autenticacao.RequerLogin = true;
    TZUDaNFSeXServicosDispobilizados& s = g.ServicosDisponibilizados;
    // The query by RPS settles a lost reply before anything is sent again.
    s.EnviarLoteSincrono = s.ConsultarLote = s.ConsultarRps = s.CancelarNfse = true;
    g.Particularidades.PermiteMaisDeUmServico = true;
    FConfigSchemas.Validar = false;
}

KIV_NFSE_CRIAR_LAYOUT(TZUDaNFSeProviderSmart4, TNFSeW_Smart4, TNFSeR_Smart4)

std::unique_ptr<TZUDaNFSeXWebservice> TZUDaNFSeProviderSmart4::CriarClienteWebService(TMetodo AMetodo)
{
    return ClienteMunicipal<TZUDaNFSeXWebserviceSmart4>(*this, AMetodo);
}

// The written RPS inside the batch: its "NOTA" without declaration or attribute.
QString TZUDaNFSeProviderSmart4::AjustarTagRps(const QString& AXml)
{
    return soap::Montar(E::Com(QStringLiteral("NOTA"), soap::ConteudoForaDoNamespace(AXml), soap::Forma::Marcacao));
}

void TZUDaNFSeProviderSmart4::GerarMsgDadosEmitir(TNFSeEmiteResponse& Response, TNFSeParamsResponse& Params)
{
    // The competence of the batch is the month of its first RPS.
    const QDate d = Componente().NotasFiscais().Items(0).NFSe().DataEmissao.date();
    const QString inscricao = Componente().Configuracoes().Geral().Emitente.InscMun;
    Response.ArquivoEnvio = soap::Montar(E::Grupo(
        QStringLiteral("NFSE"),
        {E::Grupo(QStringLiteral("IDENTIFICACAO"),
                  {E::Com(QStringLiteral("MESCOMP"), QStringLiteral("%1").arg(d.isValid() ? d.month() : 0, 2, 10, QLatin1Char('0'))),
                   E::Com(QStringLiteral("ANOCOMP"), QStringLiteral("%1").arg(d.isValid() ? d.year() : 0, 4, 10, QLatin1Char('0'))),
                   E::Com(QStringLiteral("INSCRICAO"), inscricao), E::Com(QStringLiteral("VERSAO"), QStringLiteral("1.00"))}),
         E::Com(QStringLiteral("NOTAS"), Params.Xml, soap::Forma::Marcacao)}));
}

QString TZUDaNFSeProviderSmart4::Identificacao(const QString& lote, const QString& rps) const
{
    QList<E> id{E::Com(QStringLiteral("INSCRICAO"), Componente().Configuracoes().Geral().Emitente.InscMun),
                E::Com(QStringLiteral("LOTE"), lote)};
    if (!rps.isEmpty())
        id << E::Com(QStringLiteral("RPS"), rps);
    return soap::Montar(E::Grupo(QStringLiteral("NFSE"), {E::Grupo(QStringLiteral("IDENTIFICACAO"), id)}));
}

void TZUDaNFSeProviderSmart4::PrepararConsultaLoteRps(TNFSeConsultaLoteRpsResponse& Response)
{
    if (Response.NumeroLote.isEmpty()) {
        AdicionarErro(Response, "X111", QStringLiteral("Número do Lote não informado."));
        return;
    }
    Response.ArquivoEnvio = Identificacao(Response.NumeroLote, {});
}

void TZUDaNFSeProviderSmart4::PrepararConsultaNFSeporRps(TNFSeConsultaNFSeporRpsResponse& Response)
{
    // The component's query names only the RPS: the batch is the one the RPS held for it went in.
    if (Response.NumeroLote.isEmpty())
        if (const TNotaFiscal* n = Componente().NotasFiscais().FindByRps(Response.NumeroRps))
            Response.NumeroLote = n->NFSe().NumeroLote;
    if (Response.NumeroLote.isEmpty())
        AdicionarErro(Response, "X111", QStringLiteral("Número do Lote não informado."));
    else if (Response.NumeroRps.isEmpty())
        AdicionarErro(Response, "X102", QStringLiteral("Número do RPS/DPS não informado."));
    if (Response.Erros.Count() > 0)
        return;
    Response.ArquivoEnvio = Identificacao(Response.NumeroLote, Response.NumeroRps);
}

void TZUDaNFSeProviderSmart4::PrepararCancelaNFSe(TNFSeCancelaNFSeResponse& Response)
{
    const TInfCancelamento& c = Response.InfCancelamento;
    if (c.NumeroRps == 0)
        AdicionarErro(Response, "X102", QStringLiteral("Número do RPS/DPS não informado."));
    else if (c.NumeroLote.isEmpty())
        AdicionarErro(Response, "X111", QStringLiteral("Número do Lote não informado."));
    if (Response.Erros.Count() > 0)
        return;
    Response.ArquivoEnvio = Identificacao(c.NumeroLote, QString::number(c.NumeroRps));
}

void TZUDaNFSeProviderSmart4::ProcessarMensagemErros(const XmlNode& RootNode, TNFSeWebserviceResponse& Response,
                                                     const QString& AListTag, const QString& AMessageTag)
{
    const XmlNode l = RootNode.childByLocalName(AListTag);
    for (const XmlNode& i : (l ? l : RootNode).childElements(AMessageTag))
        Response.Erros.New().Descricao = texto(i, "ERRO");
}

void TZUDaNFSeProviderSmart4::TratarRetornoEmitir(TNFSeEmiteResponse& Response)
{
    XmlDocument doc;
    const XmlNode raiz = AbrirRetorno(Response, doc);
    if (!raiz)
        return;
    const XmlNode m = raiz.childByLocalName(QByteArrayView("Mensagem"));
    if (!m) {
        AdicionarErro(Response, "X999", QStringLiteral("Erro de Conexão: o retorno não trouxe a mensagem do serviço."));
        return;
    }
    if (temInconsistencia(m)) {
        ProcessarMensagemErros(m, Response, QStringLiteral("NFSE"), QStringLiteral("INCONSISTENCIA"));
        return;
    }
    Response.Protocolo = m.text().trimmed();
    if (Response.Protocolo.isEmpty())
        AdicionarErro(Response, "X999", QStringLiteral("Erro de Conexão: o retorno não trouxe o protocolo do lote."));
}

QString TZUDaNFSeProviderSmart4::GuardarNotas(TNFSeWebserviceResponse& Response, const XmlNode& m)
{
    const XmlNode nfse = m.childByLocalName(QByteArrayView("NFSE"));
    const QList<XmlNode> notas = nfse ? nfse.childElements(QStringLiteral("NOTA")) : QList<XmlNode>{};
    if (notas.isEmpty()) {
        AdicionarErro(Response, "X203", QStringLiteral("Não foi retornado nenhuma NFSe."));
        return {};
    }
    QString primeiro;
    for (const XmlNode& n : notas) {
        const QString numero = texto(n, "COD");
        if (primeiro.isEmpty())
            primeiro = numero;
        TNotasFiscais& lista = Componente().NotasFiscais();
        TNotaFiscal* nota = numero.isEmpty() ? nullptr : lista.FindByNFSe(numero);
        // The note not yet numbered is the one of its RPS.
        if (!nota)
            nota = lista.FindByRps(texto(n, "SEQUENCIA"));
        if (TNotaFiscal* lida = CarregarXmlNFSe(nota, QString::fromUtf8(XmlDocument::elementToXml(n))))
            SalvarXmlNfse(*lida);
    }
    return primeiro;
}

void TZUDaNFSeProviderSmart4::TratarRetornoConsultaLoteRps(TNFSeConsultaLoteRpsResponse& Response)
{
    XmlDocument doc;
    const XmlNode raiz = AbrirRetorno(Response, doc);
    if (!raiz)
        return;
    const XmlNode m = raiz.childByLocalName(QByteArrayView("Mensagem"));
    if (!m) {
        AdicionarErro(Response, "X203", QStringLiteral("Não foi retornado nenhuma NFSe."));
        return;
    }
    ProcessarMensagemErros(m, Response, QStringLiteral("NFSE"), QStringLiteral("INCONSISTENCIA"));
    if (Response.Erros.Count() == 0)
        Response.NumeroNota = GuardarNotas(Response, m);
}

void TZUDaNFSeProviderSmart4::TratarRetornoConsultaNFSeporRps(TNFSeConsultaNFSeporRpsResponse& Response)
{
    XmlDocument doc;
    const XmlNode raiz = AbrirRetorno(Response, doc);
    if (!raiz)
        return;
    const XmlNode m = raiz.childByLocalName(QByteArrayView("Mensagem"));
    if (!m) {
        AdicionarErro(Response, "X203", QStringLiteral("Não foi retornado nenhuma NFSe."));
        return;
    }
    ProcessarMensagemErros(m, Response, QStringLiteral("NFSE"), QStringLiteral("INCONSISTENCIA"));
    if (Response.Erros.Count() > 0)
        return;
    Response.NumeroNota = GuardarNotas(Response, m);
    if (const TNotaFiscal* n = Response.NumeroNota.isEmpty() ? nullptr : Componente().NotasFiscais().FindByNFSe(Response.NumeroNota))
        Response.CodigoVerificacao = n->NFSe().CodigoVerificacao;
}

void TZUDaNFSeProviderSmart4::TratarRetornoCancelaNFSe(TNFSeCancelaNFSeResponse& Response)
{
    XmlDocument doc;
    const XmlNode raiz = AbrirRetorno(Response, doc);
    if (!raiz)
        return;
    const XmlNode m = raiz.childByLocalName(QByteArrayView("Mensagem"));
    // A reply without the service's message has not said the note was cancelled.
    if (!m) {
        AdicionarErro(Response, "X999", QStringLiteral("Erro de Conexão: o retorno não trouxe a mensagem do serviço."));
        return;
    }
    ProcessarMensagemErros(m, Response, QStringLiteral("NFSE"), QStringLiteral("INCONSISTENCIA"));
}

} // namespace kiv::fiscal::nfse
