#include "fiscal/nfse/providers/equiplano/TZUDaNFSeProviderEquiplano.h"

#include "fiscal/base/EZUDaException.h"
#include "fiscal/base/XmlTexto.h"
#include "fiscal/nfse/TNFSe.h"
#include "fiscal/nfse/TZUDaNFSeX.h"
#include "fiscal/nfse/providers/ProvedorMunicipal.h"
#include "fiscal/nfse/providers/TZUDaNFSeProviderABRASF.h"
#include "fiscal/nfse/providers/TabelaRps.h"
#include "fiscal/nfse/providers/equiplano/TNFSeEquiplano.h"
#include "fiscal/nfse/webservice/TZUDaNFSeXWebserviceTabela.h"
#include "platform/xml/XmlDocument.h"

namespace kiv::fiscal::nfse {

using E = soap::Elemento;
using O = OperacaoWS;
using platform::xml::XmlDocument;
using platform::xml::XmlNode;
using rps::Digitos;

namespace {

// Equiplano's addresses when the municipality's table gives none.
constexpr const char* kNamespace = "http://www.equiplano.com.br/esnfs";
constexpr const char* kServico = "http://services.enfsws.es";

QDateTime dataDe(const XmlNode& pai, const char* nome)
{
    return QDateTime::fromString(TZUDaNFSeProviderProprio::TextoFilho(pai, nome).left(19), Qt::ISODate);
}

using SL = TSituacaoLoteRps;
// The reply's code "3" is described as "with warnings" and "4" as "with success", in code order.
constexpr detail::Linha<SL> kSituacaoLote[] = {{SL::sLoteNaoProcessado, "1", "Lote Não Processado"},
                                               {SL::sLoteProcessadoErro, "2", "Lote Processado com Erro"},
                                               {SL::sLoteProcessadoSucesso, "3", "Lote Processado com Aviso"},
                                               {SL::sLoteProcessadoAviso, "4", "Lote Processado com Sucesso"}};

constexpr LinhaOperacaoWS kOperacoes[] = {
    {O::Recepcionar, "esRecepcionarLoteRps", "", {"return", "esEnviarLoteRpsResposta"}},
    {O::ConsultarSituacao, "esConsultarSituacaoLoteRps", "", {"return", "esConsultarSituacaoLoteRpsResposta"}},
    {O::ConsultarLote, "esConsultarLoteRps", "", {"return", "esConsultarLoteRpsResposta"}},
    {O::ConsultarNFSePorRps, "esConsultarNfsePorRps", "", {"return", "esConsultarNfsePorRpsResposta"}},
    {O::ConsultarNFSe, "esConsultarNfse", "", {"return", "esConsultarNfseResposta"}},
    {O::Cancelar, "esCancelarNfse", "", {"return", "esCancelarNfseResposta"}},
};

// "ser:" + the operation holding the XML version and the message, escaped by the writer.
class TZUDaNFSeXWebserviceEquiplano : public TZUDaNFSeXWebserviceTabela<TZUDaNFSeXWebserviceSoap11> {
public:
    TZUDaNFSeXWebserviceEquiplano(TZUDaNFSeX* o, TMetodo m, const QString& url, const QString& metodo)
        : TZUDaNFSeXWebserviceTabela(kOperacoes, o, m, url, metodo)
    {
        DocumentoInterno << QStringLiteral("return");
    }

protected:
    QString Corpo(const LinhaOperacaoWS& l, const QString& ACabecalho, const QString& AMSG) override
    {
        return CorpoCabecalhoDados(QStringLiteral("ser:") + QString::fromLatin1(l.elemento), QStringLiteral("ser:nrVersaoXml"),
                                   ACabecalho, QStringLiteral("ser:xml"), AMSG, soap::Forma::Texto);
    }
    QString Acao(const LinhaOperacaoWS& l) override { return QStringLiteral("urn:") + QString::fromLatin1(l.elemento); }
    QStringList Namespaces(const LinhaOperacaoWS&) override
    {
        return {DeclaracaoNamespace(QStringLiteral("ser"), QString::fromLatin1(kServico))};
    }
};

} // namespace

void TZUDaNFSeProviderEquiplano::Configuracao()
{
    TZUDaNFSeProviderProprio::Configuracao();
    TConfigGeral& g = FConfigGeral;
    g.ModoEnvio = TmodoEnvio::meLoteAssincrono;
    FpCodigoCidade = g.Params.ValorParametro(QStringLiteral("CodigoCidade"));
    g.DetalharServico = true;
    TZUDaNFSeXServicosDispobilizados& s = g.ServicosDisponibilizados;
    s.EnviarLoteAssincrono = s.ConsultarSituacao = s.ConsultarLote = s.ConsultarRps = s.ConsultarNfse = s.CancelarNfse = true;
    g.Particularidades.PermiteMaisDeUmServico = true;
    TConfigAssinar& a = FConfigAssinar;
    a.LoteRps = a.ConsultarSituacao = a.ConsultarLote = a.ConsultarNFSeRps = a.ConsultarNFSe = a.CancelarNFSe = true;
    SetXmlNameSpace(NamespaceDoServico(*this, QString::fromLatin1(kNamespace)));
    TConfigMsgDados& m = FConfigMsgDados;
    m.Prefixo = QStringLiteral("es");
    m.UsarNumLoteConsLote = true;
    m.LoteRps.InfElemento = QStringLiteral("lote");
    m.LoteRps.DocElemento = QStringLiteral("enviarLoteRpsEnvio");
    m.ConsultarSituacao.InfElemento = QStringLiteral("prestador");
    m.ConsultarSituacao.DocElemento = QStringLiteral("esConsultarSituacaoLoteRpsEnvio");
    m.ConsultarLote.InfElemento = QStringLiteral("prestador");
    m.ConsultarLote.DocElemento = QStringLiteral("esConsultarLoteRpsEnvio");
    m.ConsultarNFSeRps.InfElemento = QStringLiteral("rps");
    m.ConsultarNFSeRps.DocElemento = QStringLiteral("esConsultarNfsePorRpsEnvio");
    m.ConsultarNFSe.InfElemento = QStringLiteral("prestador");
    m.ConsultarNFSe.DocElemento = QStringLiteral("esConsultarNfseEnvio");
    m.CancelarNFSe.InfElemento = QStringLiteral("prestador");
    m.CancelarNFSe.DocElemento = QStringLiteral("esCancelarNfseEnvio");
    m.DadosCabecalho = QStringLiteral("1");
    SetSchema(QStringLiteral("***"));
    TConfigSchemas& sc = FConfigSchemas;
    sc.Recepcionar = QStringLiteral("esRecepcionarLoteRpsEnvio_v01.xsd");
    sc.ConsultarSituacao = QStringLiteral("esConsultarSituacaoLoteRpsEnvio_v01.xsd");
    sc.ConsultarLote = QStringLiteral("esConsultarLoteRpsEnvio_v01.xsd");
    sc.ConsultarNFSeRps = QStringLiteral("esConsultarNfsePorRpsEnvio_v01.xsd");
    sc.ConsultarNFSe = QStringLiteral("esConsultarNfseEnvio_v01.xsd");
    sc.CancelarNFSe = QStringLiteral("esCancelarNfseEnvio_v01.xsd");
    FCodigos.SituacaoLoteRps = {kSituacaoLote, kSituacaoLote, kSituacaoLote, {}};
}

KIV_NFSE_CRIAR_LAYOUT(TZUDaNFSeProviderEquiplano, TNFSeW_Equiplano, TNFSeR_Equiplano)

std::unique_ptr<TZUDaNFSeXWebservice> TZUDaNFSeProviderEquiplano::CriarClienteWebService(TMetodo AMetodo)
{
    return ClienteMunicipal<TZUDaNFSeXWebserviceEquiplano>(*this, AMetodo);
}

// The RPS inside the batch: "rps" without namespace around the RPS's own elements.
QString TZUDaNFSeProviderEquiplano::AjustarTagRps(const QString& AXml)
{
    return soap::Montar(E::Com(QStringLiteral("rps"), soap::ConteudoSemNamespace(AXml), soap::Forma::Marcacao));
}

namespace {

E prestador(const QString& im, const QString& cnpj, const QString& entidade)
{
    return E::Grupo(QStringLiteral("prestador"), {E::Com(QStringLiteral("nrInscricaoMunicipal"), im), E::Com(QStringLiteral("cnpj"), cnpj),
                                                  E::Com(QStringLiteral("idEntidade"), entidade)});
}

QString pedido(const QString& raiz, const QString& ns, QList<E> conteudo)
{
    return soap::Montar(E::Grupo(QStringLiteral("es:") + raiz, std::move(conteudo), {Declaracao(QStringLiteral("es"), ns)}));
}

} // namespace

// A service code without a sub-item cannot be written as item and sub-item: refused before writing.
void TZUDaNFSeProviderEquiplano::PrepararEmitir(TNFSeEmiteResponse& Response)
{
    TNotasFiscais& notas = Componente().NotasFiscais();
    for (int i = 0; i < notas.Count(); ++i) {
        const TDadosServico& s = notas.Items(i).NFSe().Servico;
        if (!s.CodigoServicoNacional.trimmed().isEmpty())
            continue;
        QStringList codigos;
        if (s.ItemServico.Count() < 2)
            codigos << s.ItemListaServico;
        else
            for (int k = 0; k < s.ItemServico.Count(); ++k)
                codigos << (s.ItemServico[k].CodServ.isEmpty() ? s.ItemListaServico : s.ItemServico[k].CodServ);
        int item = 0, sub = 0;
        for (const QString& c : std::as_const(codigos))
            if (!TNFSeW_Equiplano::ItemESubItem(c, item, sub))
                AdicionarErro(Response, "X800", QStringLiteral("RPS %1: o código do serviço \"%2\" não tem item e subitem.")
                                           .arg(notas.Items(i).NFSe().IdentificacaoRps.Numero, c));
    }
    if (Response.Erros.Count() > 0)
        return;
    TZUDaNFSeProviderProprio::PrepararEmitir(Response);
}

void TZUDaNFSeProviderEquiplano::GerarMsgDadosEmitir(TNFSeEmiteResponse& Response, TNFSeParamsResponse& Params)
{
    if (Response.NumeroLote.isEmpty()) {
        AdicionarErro(Response, "X111", QStringLiteral("Número do Lote não informado."));
        return;
    }
    const TEmitenteConfNFSe& e = Componente().Configuracoes().Geral().Emitente;
    TNotasFiscais& notas = Componente().NotasFiscais();
    const E lote = E::Grupo(
        QStringLiteral("lote"),
        {E::Com(QStringLiteral("nrLote"), Response.NumeroLote), E::Com(QStringLiteral("qtRps"), QString::number(notas.Count())),
         E::Com(QStringLiteral("nrVersaoXml"), QStringLiteral("1")),
         E::Grupo(QStringLiteral("prestador"),
                  {E::Com(QStringLiteral("nrCnpj"), Digitos(e.CNPJ)), E::Com(QStringLiteral("nrInscricaoMunicipal"), Digitos(e.InscMun)),
                   E::Com(QStringLiteral("isOptanteSimplesNacional"), SimNaoToStr(notas.Items(0).NFSe().OptanteSimplesNacional)),
                   E::Com(QStringLiteral("idEntidade"), FpCodigoCidade)}),
         E::Com(QStringLiteral("listaRps"), Params.Xml, soap::Forma::Marcacao)});
    Response.ArquivoEnvio = pedido(QStringLiteral("enviarLoteRpsEnvio"), FConfigMsgDados.LoteRps.xmlns, {lote});
}

// The batch by its protocol when given, else by its number.
bool TZUDaNFSeProviderEquiplano::PedidoDoLote(TNFSeWebserviceResponse& Response, const TDocElement& elemento)
{
    if (Response.Protocolo.isEmpty() && Response.NumeroLote.isEmpty()) {
        AdicionarErro(Response, "X101", QStringLiteral("Número do Protocolo não informado."));
        AdicionarErro(Response, "X111", QStringLiteral("Número do Lote não informado."));
        return false;
    }
    const TEmitenteConfNFSe& e = Componente().Configuracoes().Geral().Emitente;
    const E qual = Response.Protocolo.isEmpty() ? E::Com(QStringLiteral("nrLoteRps"), Response.NumeroLote)
                                                : E::Com(QStringLiteral("nrProtocolo"), Response.Protocolo);
    Response.ArquivoEnvio = pedido(elemento.DocElemento, elemento.xmlns, {prestador(Digitos(e.InscMun), Digitos(e.CNPJ), FpCodigoCidade), qual});
    return true;
}

void TZUDaNFSeProviderEquiplano::PrepararConsultaSituacao(TNFSeConsultaSituacaoResponse& Response)
{
    PedidoDoLote(Response, FConfigMsgDados.ConsultarSituacao);
}

void TZUDaNFSeProviderEquiplano::PrepararConsultaLoteRps(TNFSeConsultaLoteRpsResponse& Response)
{
    PedidoDoLote(Response, FConfigMsgDados.ConsultarLote);
}

// The RPS's issuer is its series, as the RPS was written ("1" when none is given).
void TZUDaNFSeProviderEquiplano::PrepararConsultaNFSeporRps(TNFSeConsultaNFSeporRpsResponse& Response)
{
    if (Response.NumeroRps.isEmpty()) {
        AdicionarErro(Response, "X102", QStringLiteral("Número do RPS/DPS não informado."));
        return;
    }
    const TEmitenteConfNFSe& e = Componente().Configuracoes().Geral().Emitente;
    const QString emissor = Response.SerieRps.isEmpty() ? QStringLiteral("1") : Response.SerieRps;
    Response.ArquivoEnvio = pedido(
        FConfigMsgDados.ConsultarNFSeRps.DocElemento, FConfigMsgDados.ConsultarNFSeRps.xmlns,
        {E::Grupo(QStringLiteral("rps"), {E::Com(QStringLiteral("nrRps"), Response.NumeroRps), E::Com(QStringLiteral("nrEmissorRps"), emissor)}),
         prestador(Digitos(e.InscMun), Digitos(e.CNPJ), FpCodigoCidade)});
}

void TZUDaNFSeProviderEquiplano::PrepararConsultaNFSeporNumero(TNFSeConsultaNFSeResponse& Response)
{
    if (Response.InfConsultaNFSe.NumeroIniNFSe.isEmpty()) {
        AdicionarErro(Response, "X108", QStringLiteral("Número da NFSe não informado."));
        return;
    }
    Response.Metodo = TMetodo::tmConsultarNFSe;
    const TEmitenteConfNFSe& e = Componente().Configuracoes().Geral().Emitente;
    Response.ArquivoEnvio = pedido(FConfigMsgDados.ConsultarNFSe.DocElemento, FConfigMsgDados.ConsultarNFSe.xmlns,
                                   {prestador(Digitos(e.InscMun), Digitos(e.CNPJ), FpCodigoCidade),
                                    E::Com(QStringLiteral("nrNfse"), Response.InfConsultaNFSe.NumeroIniNFSe)});
}

void TZUDaNFSeProviderEquiplano::PrepararCancelaNFSe(TNFSeCancelaNFSeResponse& Response)
{
    const TInfCancelamento& c = Response.InfCancelamento;
    if (c.NumeroNFSe.isEmpty())
        AdicionarErro(Response, "X108", QStringLiteral("Número da NFSe não informado."));
    else if (c.MotCancelamento.isEmpty())
        AdicionarErro(Response, "X110", QStringLiteral("Motivo do Cancelamento não informado."));
    if (Response.Erros.Count() > 0)
        return;
    const TEmitenteConfNFSe& e = Componente().Configuracoes().Geral().Emitente;
    Response.ArquivoEnvio = pedido(FConfigMsgDados.CancelarNFSe.DocElemento, FConfigMsgDados.CancelarNFSe.xmlns,
                                   {prestador(Digitos(e.InscMun), Digitos(e.CNPJ), FpCodigoCidade),
                                    E::Com(QStringLiteral("nrNfse"), c.NumeroNFSe),
                                    E::Com(QStringLiteral("dsMotivoCancelamento"), c.MotCancelamento)});
}

void TZUDaNFSeProviderEquiplano::ProcessarMensagemErros(const XmlNode& RootNode, TNFSeWebserviceResponse& Response,
                                                        const QString& AListTag, const QString& AMessageTag)
{
    MensagensDaLista(RootNode, Response, AListTag, AMessageTag, "cdMensagem", "dsMensagem");
}

XmlNode TZUDaNFSeProviderEquiplano::Ler(TNFSeWebserviceResponse& Response, XmlDocument& doc)
{
    const XmlNode raiz = AbrirRetorno(Response, doc);
    if (!raiz)
        return {};
    if (const XmlNode m = raiz.childByLocalName(QByteArrayView("mensagemRetorno")))
        ProcessarMensagemErros(m, Response, QStringLiteral("listaErros"), QStringLiteral("erro"));
    Response.Sucesso = Response.Erros.Count() == 0;
    return raiz;
}

// compNfse (in Equiplano's namespace) holding "nfse": the reply's header of the note (what comes before
// its RPS number) and the elements of the RPS the note was sent with.
void TZUDaNFSeProviderEquiplano::Guardar(TNotaFiscal& nota, const XmlNode& nfse)
{
    QList<E> conteudo;
    for (const XmlNode& c : nfse.childElements()) {
        const QString nome = c.localName();
        if (nome == u"nrEmissorRps" || nome == u"nrRps")
            break;
        conteudo << E::Com({}, soap::ConteudoSemNamespace(QStringLiteral("<x>") + QString::fromUtf8(XmlDocument::elementToXml(c))
                                                          + QStringLiteral("</x>")),
                           soap::Forma::Marcacao);
    }
    const QString rps = nota.XmlRps.isEmpty() ? nota.XmlNfse() : nota.XmlRps;
    if (!rps.isEmpty()) {
        const XmlDocument d = XmlDocument::parse(rps);
        XmlNode r = d.root();
        if (r.localName() != u"rps")
            for (const XmlNode& x : r.childElements(QStringLiteral("rps")))
                r = x;
        if (r.localName() == u"rps")
            conteudo << E::Com({}, soap::ConteudoSemNamespace(QString::fromUtf8(XmlDocument::elementToXml(r))), soap::Forma::Marcacao);
    }
    const QString xml = soap::Montar(E::Grupo(QStringLiteral("compNfse"), {E::Grupo(QStringLiteral("nfse"), conteudo)},
                                              {Declaracao({}, FConfigMsgDados.XmlRps.xmlns)}));
    nota.setXmlNfse(xml);
    SalvarXmlNfse(nota);
}

void TZUDaNFSeProviderEquiplano::TratarRetornoEmitir(TNFSeEmiteResponse& Response)
{
    XmlDocument doc;
    const XmlNode raiz = Ler(Response, doc);
    if (!raiz)
        return;
    const XmlNode p = raiz.childByLocalName(QByteArrayView("protocolo"));
    Response.Data = dataDe(p, "dtRecebimento");
    Response.Protocolo = TextoFilho(p, "nrProtocolo");
    // A batch taken gives its protocol: a reply without one has not said so.
    if (Response.Sucesso && Response.Protocolo.isEmpty()) {
        AdicionarErro(Response, "X999", QStringLiteral("Erro de Conexão: o retorno não trouxe o protocolo do lote."));
        Response.Sucesso = false;
    }
}

void TZUDaNFSeProviderEquiplano::TratarRetornoConsultaSituacao(TNFSeConsultaSituacaoResponse& Response)
{
    XmlDocument doc;
    const XmlNode raiz = Ler(Response, doc);
    if (!raiz)
        return;
    Response.NumeroLote = TextoFilho(raiz, "nrLoteRps");
    Response.Situacao = TextoFilho(raiz, "stLote");
    bool ok = false;
    TSituacaoLoteRps s = StrToSituacaoLoteRps(ok, Response.Situacao);
    if (!ok)
        s = TSituacaoLoteRps::sLoteNaoProcessado;
    Response.DescSituacao = SituacaoLoteRpsToDescr(s);
}

void TZUDaNFSeProviderEquiplano::TratarRetornoCancelaNFSe(TNFSeCancelaNFSeResponse& Response)
{
    XmlDocument doc;
    const XmlNode raiz = Ler(Response, doc);
    if (!raiz)
        return;
    Response.RetCancelamento.Situacao = TextoFilho(raiz, "sucesso");
    Response.RetCancelamento.DataHora = dataDe(raiz, "dtCancelamento");
    // Only a reply that says so is a cancellation.
    if (Response.Sucesso && Response.RetCancelamento.Situacao.compare(u"true", Qt::CaseInsensitive) != 0) {
        AdicionarErro(Response, "X209", QStringLiteral("Retorno do Cancelamento não encontrado."));
        Response.Sucesso = false;
    }
}

void TZUDaNFSeProviderEquiplano::TratarRetornoConsultaNFSeporRps(TNFSeConsultaNFSeporRpsResponse& Response)
{
    XmlDocument doc;
    const XmlNode raiz = Ler(Response, doc);
    if (!raiz)
        return;
    const XmlNode n = raiz.childByLocalName(QByteArrayView("nfse"));
    if (!n) {
        if (Response.Erros.Count() == 0)
            AdicionarErro(Response, "X203", QStringLiteral("Não foi retornado nenhuma NFSe."));
        Response.Sucesso = false;
        return;
    }
    Response.NumeroNota = TextoFilho(n, "nrNfse");
    Response.CodigoVerificacao = TextoFilho(n, "cdAutenticacao");
    Response.Data = dataDe(n, "dtEmissaoNfs");
    Response.NumeroRps = TextoFilho(n, "nrRps");
    if (const XmlNode c = n.childByLocalName(QByteArrayView("cancelamento"))) {
        Response.Cancelamento.DataHora = dataDe(c, "dtCancelamento");
        Response.Cancelamento.Motivo = TextoFilho(c, "dsCancelamento");
    }
    TNotasFiscais& notas = Componente().NotasFiscais();
    if (notas.Count() > 0) {
        TNotaFiscal& nota = notas.Items(notas.Count() - 1);
        if (nota.NFSe().IdentificacaoRps.Numero == Response.NumeroRps)
            Guardar(nota, n);
    }
}

void TZUDaNFSeProviderEquiplano::TratarRetornoConsultaLoteRps(TNFSeConsultaLoteRpsResponse& Response)
{
    XmlDocument doc;
    const XmlNode raiz = Ler(Response, doc);
    if (!raiz)
        return;
    TNotasFiscais& notas = Componente().NotasFiscais();
    if (const XmlNode n = raiz.childByLocalName(QByteArrayView("nfse"))) {
        Response.NumeroNota = TextoFilho(n, "nrNfse");
        Response.CodigoVerificacao = TextoFilho(n, "cdAutenticacao");
        Response.Data = dataDe(n, "dtEmissaoNfs");
        Response.NumeroRps = TextoFilho(n, "nrRps");
        if (notas.Count() > 0 && notas.Items(notas.Count() - 1).NFSe().IdentificacaoRps.Numero == Response.NumeroRps)
            Guardar(notas.Items(notas.Count() - 1), n);
        return;
    }
    const XmlNode lista = raiz.childByLocalName(QByteArrayView("listaNfse"));
    if (!lista)
        return;
    const QList<XmlNode> nfses = lista.childElements(QStringLiteral("nfse"));
    if (nfses.isEmpty()) {
        AdicionarErro(Response, "X203", QStringLiteral("Não foi retornado nenhuma NFSe."));
        Response.Sucesso = false;
        return;
    }
    for (const XmlNode& n : nfses) {
        TNFSeResumoCollectionItem& r = Response.Resumos.New();
        r.NumeroRps = TextoFilho(n, "nrRps");
        r.CodigoVerificacao = TextoFilho(n, "cdAutenticacao");
        r.NumeroNota = TextoFilho(n, "nrNfse");
        r.Data = dataDe(n, "dtEmissaoNfs");
        if (TNotaFiscal* nota = notas.FindByRps(r.NumeroRps))
            Guardar(*nota, n);
    }
}

// The notes of the list, each found by its RPS or loaded as a new note.
void TZUDaNFSeProviderEquiplano::TratarRetornoConsultaNFSeporNumero(TNFSeConsultaNFSeResponse& Response)
{
    XmlDocument doc;
    const XmlNode raiz = Ler(Response, doc);
    if (!raiz)
        return;
    const XmlNode lista = raiz.childByLocalName(QByteArrayView("listaNfse"));
    const QList<XmlNode> nfses = lista ? lista.childElements(QStringLiteral("nfse")) : QList<XmlNode>{};
    if (nfses.isEmpty()) {
        if (Response.Erros.Count() == 0)
            AdicionarErro(Response, "X203", QStringLiteral("Não foi retornado nenhuma NFSe."));
        Response.Sucesso = false;
        return;
    }
    for (const XmlNode& n : nfses) {
        TNotaFiscal* nota = Componente().NotasFiscais().FindByRps(TextoFilho(n, "nrRps"));
        const QString xml = soap::Montar(E::Grupo(QStringLiteral("compNfse"),
                                                  {E::Com({}, soap::ConteudoSemNamespace(QStringLiteral("<x>")
                                                                                         + QString::fromUtf8(XmlDocument::elementToXml(n))
                                                                                         + QStringLiteral("</x>")),
                                                          soap::Forma::Marcacao)},
                                                  {Declaracao({}, FConfigMsgDados.XmlRps.xmlns)}));
        if (TNotaFiscal* guardada = CarregarXmlNFSe(nota, xml))
            SalvarXmlNfse(*guardada);
    }
}

} // namespace kiv::fiscal::nfse
