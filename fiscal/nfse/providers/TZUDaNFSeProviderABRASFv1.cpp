#include "fiscal/nfse/providers/TZUDaNFSeProviderABRASFv1.h"

#include "fiscal/nfse/providers/TNFSeR_ABRASFv1.h"
#include "fiscal/nfse/providers/TNFSeW_ABRASFv1.h"
#include "fiscal/nfse/providers/ABRASFComum.h"

#include "fiscal/base/DFeTexto.h"
#include "fiscal/base/XmlTexto.h"
#include "fiscal/base/ZADOdUVuDuriduvor.h"
#include "fiscal/nfse/TZUDaNFSeX.h"
#include "fiscal/nfse/webservice/CorpoSoap.h"
#include "platform/xml/XmlDocument.h"

namespace kiv::fiscal::nfse {

using namespace abrasf;

std::unique_ptr<TNFSeWClass> TZUDaNFSeProviderABRASFv1::CriarGeradorXml(TNFSe& ANFSe)
{
    return std::make_unique<TNFSeW_ABRASFv1>(ANFSe, *this);
}

std::unique_ptr<TNFSeRClass> TZUDaNFSeProviderABRASFv1::CriarLeitorXml(TNFSe& ANFSe)
{
    return std::make_unique<TNFSeR_ABRASFv1>(ANFSe, *this);
}

void TZUDaNFSeProviderABRASFv1::Configuracao()
{
    TZUDaNFSeProviderABRASF::Configuracao();
    FConfigGeral.ModoEnvio = TmodoEnvio::meLoteAssincrono;
    FConfigGeral.ConsultaSitLote = true;
    FConfigGeral.ConsultaPorFaixa = false;
    TZUDaNFSeXServicosDispobilizados& s = FConfigGeral.ServicosDisponibilizados;
    s.EnviarLoteAssincrono = s.ConsultarSituacao = s.ConsultarLote = s.ConsultarRps = s.ConsultarNfse = true;
    s.CancelarNfse = true;
    SetXmlNameSpace(QString::fromLatin1(kNamespace));
    FConfigWebServices.VersaoDados = FConfigWebServices.VersaoAtrib = QStringLiteral("1.00");
    FConfigMsgDados.ConsultarNFSePorFaixa.InfElemento.clear();
    FConfigMsgDados.ConsultarNFSePorFaixa.DocElemento = QStringLiteral("ConsultarNfseEnvio");
    FConfigMsgDados.DadosCabecalho = GerarCabecalho({});
}

QString TZUDaNFSeProviderABRASFv1::GrupoPrestador(const QString& p, const QString& p2) const
{
    const TEmitenteConfNFSe& e = Componente().Configuracoes().Geral().Emitente;
    return el(p + QStringLiteral("Prestador"),
              el(p2 + QStringLiteral("Cnpj"), soDigitos(e.CNPJ)) + GetInscMunic(e.InscMun, p2));
}

// ---- the common reply steps ----

void TZUDaNFSeProviderABRASFv1::ProcessarMensagemErros(const XmlNode& raiz, TNFSeWebserviceResponse& Response,
                                                       const QString& AListTag, const QString& AMessageTag)
{
    XmlNode lista = raiz.childByLocalName(AListTag);
    if (!lista)
        lista = raiz.childByLocalName(QStringLiteral("ListaMensagemRetornoLote"));
    if (!lista)
        lista = raiz.childByLocalName(QStringLiteral("Listamensagemretorno"));
    if (!lista)
        lista = raiz;
    QList<XmlNode> mensagens = lista.childElements(AMessageTag);
    if (mensagens.isEmpty())
        mensagens = lista.childElements(QStringLiteral("tcMensagemRetorno"));
    QList<XmlNode> porNome;
    for (const XmlNode& f : lista.childElements())
        if (f.localName() == AMessageTag || (mensagens.isEmpty() && f.localName() == u"tcMensagemRetorno"))
            porNome << f;
    for (const XmlNode& m : porNome) {
        const QString msg = texto(m, "Mensagem");
        if (msg.isEmpty())
            continue;
        TNFSeEventoCollectionItem& i = Response.Erros.New();
        i.Codigo = texto(m, "Codigo");
        i.Descricao = msg;
        i.Correcao = texto(m, "Correcao");
    }
}


// ---- batch send ----

void TZUDaNFSeProviderABRASFv1::PrepararEmitir(TNFSeEmiteResponse& Response)
{
    if (Response.ModoEnvio == TmodoEnvio::meLoteSincrono || Response.ModoEnvio == TmodoEnvio::meUnitario
        || Response.ModoEnvio == TmodoEnvio::meTeste)
        erro(Response, "X001", QStringLiteral("Serviço não implementado pelo Provedor."));
    if (!ChecarLote(Response, true))
        return;
    const Moldura m = Emoldurar(FConfigMsgDados.LoteRps);
    TNotasFiscais& notas = Componente().NotasFiscais();
    QString lista;
    for (int i = 0; i < notas.Count(); ++i)
        lista += RpsDoLote(Response, notas.Items(i), m.Prefixo2, FConfigAssinar.Rps);
    if (Response.Erros.Count() > 0)
        return;
    TNFSeParamsResponse params = ParametrosLote(Response, FConfigMsgDados.LoteRps, m, lista);
    GerarMsgDadosEmitir(Response, params);
}

void TZUDaNFSeProviderABRASFv1::GerarMsgDadosEmitir(TNFSeEmiteResponse& Response, TNFSeParamsResponse& Params)
{
    if (Response.ModoEnvio != TmodoEnvio::meLoteAssincrono) {
        Response.ArquivoEnvio = Envelope(Params, Params.TagEnvio, Params.Xml);
        return;
    }
    const TEmitenteConfNFSe& e = Componente().Configuracoes().Geral().Emitente;
    const QString& p2 = Params.Prefixo2;
    const QString prestador = el(p2 + QStringLiteral("Cnpj"), soDigitos(e.CNPJ)) + GetInscMunic(e.InscMun, p2);
    Response.ArquivoEnvio = Envelope(Params, Params.TagEnvio, ElementoLote(Response, Params, prestador));
}

void TZUDaNFSeProviderABRASFv1::TratarRetornoEmitir(TNFSeEmiteResponse& Response)
{
    // Only a city that offers the unit call gets to read its reply.
    if (Response.ModoEnvio == TmodoEnvio::meUnitario) {
        TratarRetornoUnitario(Response);
        return;
    }
    comResposta(Response, [&](const XmlNode& raiz) {
        ProcessarMensagemErros(raiz, Response, QStringLiteral("ListaMensagemRetorno"), QStringLiteral("MensagemRetorno"));
        Response.Data = data(raiz, "DataRecebimento", FpFormatoDataRecebimento);
        Response.Protocolo = texto(raiz, "Protocolo");
        // A batch taken has a protocol: a reply with neither it nor a message is no receipt.
        if (Response.Erros.Count() == 0 && Response.Protocolo.isEmpty())
            erro(Response, "X212", QStringLiteral("Protocolo do lote não retornado."));
    });
}

// ---- the unit call ----

bool TZUDaNFSeProviderABRASFv1::ChecarUnitario(TNFSeEmiteResponse& Response)
{
    const int n = Componente().NotasFiscais().Count();
    if (n < 1)
        erro(Response, "X002", QStringLiteral("Nenhum RPS adicionado ao componente."));
    if (n > Response.MaxRps)
        erro(Response, "X003", QStringLiteral("Conjunto de RPS transmitidos (máximo de %1 RPS) excedido. Quantidade atual: %2")
                                   .arg(Response.MaxRps)
                                   .arg(n));
    return Response.Erros.Count() == 0;
}

QString TZUDaNFSeProviderABRASFv1::ListaRpsUnitaria(TNFSeEmiteResponse& Response, const QString& prefixo2)
{
    TNotasFiscais& notas = Componente().NotasFiscais();
    QString lista;
    for (int i = 0; i < notas.Count(); ++i)
        lista += RpsDoLote(Response, notas.Items(i), prefixo2, FConfigAssinar.RpsGerarNFSe);
    return semQuebras(lista);
}

void TZUDaNFSeProviderABRASFv1::PrepararEmitirUnitario(TNFSeEmiteResponse& Response)
{
    if (!ChecarUnitario(Response))
        return;
    const TDocElement& g = FConfigMsgDados.GerarNFSe;
    const QString lista = ListaRpsUnitaria(Response, {});
    if (Response.Erros.Count() > 0)
        return;
    soap::Elemento e = soap::Elemento::Com(g.DocElemento, lista, soap::Forma::Marcacao);
    if (!g.xmlns.isEmpty())
        e.atributos.append({QStringLiteral("xmlns"), g.xmlns});
    Response.ArquivoEnvio = soap::Montar(e);
}

XmlNode TZUDaNFSeProviderABRASFv1::ListaUnitaria(const XmlNode& raiz) const { return filho(raiz, "ListaNfse"); }

void TZUDaNFSeProviderABRASFv1::LerRetornoUnitario(const XmlNode& raiz, const XmlNode& lista,
                                                   TNFSeEmiteResponse& Response)
{
    ProcessarMensagemErros(raiz, Response, QStringLiteral("ListaMensagemRetorno"), QStringLiteral("MensagemRetorno"));
    ProcessarMensagemErros(raiz, Response, QStringLiteral("ListaMensagemRetornoLote"), QStringLiteral("MensagemRetorno"));
    Response.Data = data(raiz, "DataRecebimento", FpFormatoDataRecebimento);
    Response.Protocolo = texto(raiz, "Protocolo");
    Response.CodigoVerificacao = texto(raiz, "CodigoVerificacao");
    if (!lista) {
        erro(Response, "X202", QStringLiteral("Lista de NFSe não encontrada! (ListaNfse)"));
        return;
    }
    const QList<XmlNode> comps = lista.childElements(QStringLiteral("CompNfse"));
    if (comps.isEmpty()) {
        erro(Response, "X203", QStringLiteral("Não foi retornado nenhuma NFSe."));
        return;
    }
    TNotasFiscais& notas = Componente().NotasFiscais();
    for (const XmlNode& c : comps) {
        const XmlNode inf = filho(filho(c, "Nfse"), "InfNfse");
        const QString rps = texto(filho(inf, "IdentificacaoRps"), "Numero");
        if (rps.isEmpty()) {
            erro(Response, "X203", QStringLiteral("NFS-e %1 retornada sem o número do RPS.").arg(texto(inf, "Numero")));
            continue;
        }
        TNotaFiscal* nota = CarregarXmlNFSe(notas.FindByRps(rps), QString::fromUtf8(XmlDocument::elementToXml(c)));
        if (nota)
            SalvarXmlNfse(*nota);
    }
}

void TZUDaNFSeProviderABRASFv1::TratarRetornoUnitario(TNFSeEmiteResponse& Response)
{
    comResposta(Response, [&](const XmlNode& raiz) { LerRetornoUnitario(raiz, ListaUnitaria(raiz), Response); });
}

// ---- batch situation and batch query ----

void TZUDaNFSeProviderABRASFv1::PrepararConsultaSituacao(TNFSeConsultaSituacaoResponse& Response)
{
    if (!comProtocolo(Response, Response.Protocolo))
        return;
    TNFSeParamsResponse params = Parametros(Emoldurar(FConfigMsgDados.ConsultarSituacao));
    GerarMsgDadosConsultaSituacao(Response, params);
}

void TZUDaNFSeProviderABRASFv1::GerarMsgDadosConsultaSituacao(TNFSeConsultaSituacaoResponse& Response,
                                                              TNFSeParamsResponse& Params)
{
    Response.ArquivoEnvio = ConsultaPorProtocolo(Params, QStringLiteral("ConsultarSituacaoLoteRpsEnvio"), Response.Protocolo);
}

void TZUDaNFSeProviderABRASFv1::TratarRetornoConsultaSituacao(TNFSeConsultaSituacaoResponse& Response)
{
    comResposta(Response, [&](const XmlNode& raiz) {
        ProcessarMensagemErros(raiz, Response, QStringLiteral("ListaMensagemRetorno"), QStringLiteral("MensagemRetorno"));
        Response.Sucesso = Response.Erros.Count() == 0;
        Response.NumeroLote = texto(raiz, "NumeroLote");
        Response.Situacao = texto(raiz, "Situacao");
        if (Response.Sucesso && Response.Situacao.isEmpty()) {
            erro(Response, "X213", QStringLiteral("Situação do lote não retornada."));
            Response.Sucesso = false;
        }
        if (!Response.Sucesso)
            Response.Situacao = QStringLiteral("3");
        bool ok = false;
        Response.DescSituacao = SituacaoLoteRpsToDescr(StrToSituacaoLoteRps(ok, Response.Situacao));
    });
}

void TZUDaNFSeProviderABRASFv1::PrepararConsultaLoteRps(TNFSeConsultaLoteRpsResponse& Response)
{
    if (!comProtocolo(Response, Response.Protocolo))
        return;
    TNFSeParamsResponse params = Parametros(Emoldurar(FConfigMsgDados.ConsultarLote));
    GerarMsgDadosConsultaLoteRps(Response, params);
}

void TZUDaNFSeProviderABRASFv1::GerarMsgDadosConsultaLoteRps(TNFSeConsultaLoteRpsResponse& Response,
                                                             TNFSeParamsResponse& Params)
{
    Response.ArquivoEnvio = ConsultaPorProtocolo(Params, QStringLiteral("ConsultarLoteRpsEnvio"), Response.Protocolo);
}

QString TZUDaNFSeProviderABRASFv1::ConsultaPorProtocolo(const TNFSeParamsResponse& Params, const QString& tag,
                                                        const QString& protocolo) const
{
    const QString& p = Params.Prefixo;
    return Envelope(Params, tag, GrupoPrestador(p, Params.Prefixo2) + el(p + QStringLiteral("Protocolo"), esc(protocolo)));
}

XmlNode TZUDaNFSeProviderABRASFv1::IdentificacaoRpsDe(const XmlNode& inf, bool, bool& achou) const
{
    achou = true;
    return filho(inf, "IdentificacaoRps");
}

bool TZUDaNFSeProviderABRASFv1::CarregarNfseRetorno(const XmlNode& ANode, const XmlNode& E,
                                                    TNFSeConsultaLoteRpsResponse& Response)
{
    return ANode && CarregarNfse(ANode, E, Response, Response.CodigoVerificacao, true);
}

bool TZUDaNFSeProviderABRASFv1::CarregarNfseRetorno(const XmlNode& ANode, const XmlNode& E,
                                                    TNFSeConsultaNFSeResponse& Response)
{
    return ANode && CarregarNfse(ANode, E, Response, Response.CodigoVerificacao, true);
}

namespace {
// The CompNfse (or ComplNfse) elements of a list, each wrapper opened.
QList<XmlNode> notasDaLista(const XmlNode& lista)
{
    QList<XmlNode> comp = lista.childElements(QStringLiteral("CompNfse"));
    if (comp.isEmpty())
        comp = lista.childElements(QStringLiteral("ComplNfse"));
    QList<XmlNode> r;
    for (const XmlNode& c : comp) {
        const QList<XmlNode> tc = c.childElements(QStringLiteral("tcCompNfse"));
        if (tc.isEmpty())
            r << c;
        else
            r << tc;
    }
    return r;
}
} // namespace

template <typename R>
void TZUDaNFSeProviderABRASFv1::LerLista(const XmlNode& raiz, R& Response)
{
    const XmlNode lista = filho(raiz, "ListaNfse");
    CarregarListaNfse(
        lista, lista ? notasDaLista(lista) : QList<XmlNode>(), Response,
        [&](const XmlNode& n, const XmlNode& c) { return CarregarNfseRetorno(n, c, Response); }, false,
        [&] { Response.Situacao = QStringLiteral("4"); });
}

void TZUDaNFSeProviderABRASFv1::TratarRetornoConsultaLoteRps(TNFSeConsultaLoteRpsResponse& Response)
{
    if (Response.ArquivoRetorno.isEmpty()) {
        erro(Response, "X201", QStringLiteral("WebService retornou um XML vazio."));
        return;
    }
    Response.Situacao = QStringLiteral("3");
    comResposta(Response, [&](const XmlNode& raiz) {
        ProcessarMensagemErros(raiz, Response, QStringLiteral("ListaMensagemRetorno"), QStringLiteral("MensagemRetorno"));
        Response.Sucesso = Response.Erros.Count() == 0;
        if (!Response.Sucesso)
            return;
        Response.Situacao = texto(raiz, "SituacaoLoteRps");
        LerLista(raiz, Response);
    });
}

// ---- NFS-e by RPS ----

void TZUDaNFSeProviderABRASFv1::PrepararConsultaNFSeporRps(TNFSeConsultaNFSeporRpsResponse& Response)
{
    if (!comRps(Response, Response.NumeroRps))
        return;
    TNFSeParamsResponse params = ParametrosDe(FConfigMsgDados.ConsultarNFSeRps);
    GerarMsgDadosConsultaNFSeporRps(Response, params);
}

void TZUDaNFSeProviderABRASFv1::GerarMsgDadosConsultaNFSeporRps(TNFSeConsultaNFSeporRpsResponse& Response,
                                                                TNFSeParamsResponse& Params)
{
    const QString& p = Params.Prefixo;
    const QString& p2 = Params.Prefixo2;
    Response.ArquivoEnvio = Envelope(Params, Params.TagEnvio,
                                     el(p + QStringLiteral("IdentificacaoRps"),
                                        el(p2 + QStringLiteral("Numero"), esc(Response.NumeroRps))
                                            + el(p2 + QStringLiteral("Serie"), esc(Response.SerieRps))
                                            + el(p2 + QStringLiteral("Tipo"), esc(Response.TipoRps)))
                                         + GrupoPrestador(p, p2));
}

void TZUDaNFSeProviderABRASFv1::TratarRetornoConsultaNFSeporRps(TNFSeConsultaNFSeporRpsResponse& Response)
{
    Componente().NotasFiscais().Clear();
    comResposta(Response, [&](const XmlNode& raiz) {
        ProcessarMensagemErros(raiz, Response, QStringLiteral("ListaMensagemRetorno"), QStringLiteral("MensagemRetorno"));
        Response.Sucesso = Response.Erros.Count() == 0;
        if (!Response.Sucesso)
            return;
        XmlNode c = filho(raiz, "CompNfse");
        if (!c)
            c = filho(raiz, "ComplNfse");
        if (!c) {
            erro(Response, "X203", QStringLiteral("Não foi retornado nenhuma NFSe."));
            return;
        }
        if (const XmlNode t = filho(c, "tcCompNfse"))
            c = t;
        LerRetornoCancelamento(c, Response);
        LerRetornoSubstituicao(c, Response);
        const XmlNode inf = filho(filho(c, "Nfse"), "InfNfse");
        if (!inf)
            return;
        Response.idNota = inf.attribute(QStringLiteral("Id")).value_or(QString());
        Response.NumeroNota = texto(inf, "Numero");
        Response.CodigoVerificacao = texto(inf, "CodigoVerificacao");
        Response.Data = data(inf, "DataEmissao", FpFormatoDataEmissao);
        TNotaFiscal* nota = CarregarXmlNFSe(nullptr, QString::fromUtf8(XmlDocument::elementToXml(c)));
        if (nota)
            SalvarXmlNfse(*nota);
    });
}

// ---- NFS-e query ----

void TZUDaNFSeProviderABRASFv1::PrepararConsultaNFSe(TNFSeConsultaNFSeResponse& Response)
{
    const TInfConsultaNFSe& q = Response.InfConsultaNFSe;
    switch (q.tpConsulta) {
    case TtpConsulta::tcPorFaixa: Response.Metodo = TMetodo::tmConsultarNFSePorFaixa; break;
    case TtpConsulta::tcServicoPrestado: Response.Metodo = TMetodo::tmConsultarNFSeServicoPrestado; break;
    case TtpConsulta::tcServicoTomado: Response.Metodo = TMetodo::tmConsultarNFSeServicoTomado; break;
    case TtpConsulta::tcPorChave: Response.Metodo = TMetodo::tmConsultarNFSePorChave; break;
    default: Response.Metodo = TMetodo::tmConsultarNFSe; break;
    }
    if (q.tpConsulta != TtpConsulta::tcPorNumero && q.tpConsulta != TtpConsulta::tcPorPeriodo) {
        erro(Response, "X001", QStringLiteral("Serviço não implementado pelo Provedor."));
        return;
    }
    const Moldura m = Emoldurar(FConfigMsgDados.ConsultarNFSe);
    const QString& p = m.Prefixo;
    const QString& p2 = m.Prefixo2;
    QString xml;
    const QString numero = soDigitos(q.NumeroIniNFSe);
    if (!numero.isEmpty())
        xml += el(p + QStringLiteral("NumeroNfse"), numero);
    const auto temData = [](const QDateTime& d) { return d.isValid() && !d.isNull(); };
    if (temData(q.DataInicial) && temData(q.DataFinal))
        xml += el(p + QStringLiteral("PeriodoEmissao"),
                  el(p + QStringLiteral("DataInicial"), q.DataInicial.toString(QStringLiteral("yyyy-MM-dd")))
                      + el(p + QStringLiteral("DataFinal"), q.DataFinal.toString(QStringLiteral("yyyy-MM-dd"))));
    if (!q.CNPJTomador.isEmpty())
        xml += el(p + QStringLiteral("Tomador"),
                  el(p2 + QStringLiteral("CpfCnpj"), GetCpfCnpj(q.CNPJTomador, p2)) + GetInscMunic(q.IMTomador, p2));
    if (!q.CNPJInter.isEmpty())
        xml += el(p + QStringLiteral("IntermediarioServico"),
                  (q.RazaoInter.isEmpty() ? QString() : el(p2 + QStringLiteral("RazaoSocial"), esc(q.RazaoInter)))
                      + el(p2 + QStringLiteral("CpfCnpj"), GetCpfCnpj(q.CNPJInter, p2))
                      + GetInscMunic(q.IMInter, p2));
    TNFSeParamsResponse params = Parametros(m, FConfigMsgDados.ConsultarNFSe.DocElemento);
    params.Xml = xml;
    GerarMsgDadosConsultaNFSe(Response, params);
}

void TZUDaNFSeProviderABRASFv1::GerarMsgDadosConsultaNFSe(TNFSeConsultaNFSeResponse& Response,
                                                          TNFSeParamsResponse& Params)
{
    Response.ArquivoEnvio = Envelope(Params, Params.TagEnvio, GrupoPrestador(Params.Prefixo, Params.Prefixo2) + Params.Xml);
}

void TZUDaNFSeProviderABRASFv1::TratarRetornoConsultaNFSe(TNFSeConsultaNFSeResponse& Response)
{
    Componente().NotasFiscais().Clear();
    comResposta(Response, [&](const XmlNode& raiz) {
        ProcessarMensagemErros(raiz, Response, QStringLiteral("ListaMensagemRetorno"), QStringLiteral("MensagemRetorno"));
        LerLista(raiz, Response);
    });
}

// ---- cancellation ----

void TZUDaNFSeProviderABRASFv1::PrepararCancelaNFSe(TNFSeCancelaNFSeResponse& Response)
{
    const Moldura m = Emoldurar(FConfigMsgDados.CancelarNFSe);
    TNFSeParamsResponse params = Parametros(m);
    if (ChecarCancelamento(Response, params) && MotivoCancelamento(Response, params, m.Prefixo2))
        GerarMsgDadosCancelaNFSe(Response, params);
}

void TZUDaNFSeProviderABRASFv1::GerarMsgDadosCancelaNFSe(TNFSeCancelaNFSeResponse& Response,
                                                         TNFSeParamsResponse& Params)
{
    const QString& p = Params.Prefixo;
    const QString& p2 = Params.Prefixo2;
    const TEmitenteConfNFSe& e = Componente().Configuracoes().Geral().Emitente;
    const QString ident = el(p2 + QStringLiteral("IdentificacaoNfse"),
                             el(p2 + QStringLiteral("Numero"), esc(Response.InfCancelamento.NumeroNFSe))
                                 + el(p2 + QStringLiteral("Cnpj"), soDigitos(e.CNPJ)) + GetInscMunic(e.InscMun, p2)
                                 + el(p2 + QStringLiteral("CodigoMunicipio"), esc(FConfigGeral.CodIBGE)));
    const QString inf = QLatin1Char('<') + p2 + QStringLiteral("InfPedidoCancelamento") + Params.IdAttr + QLatin1Char('>')
                        + ident + el(p2 + QStringLiteral("CodigoCancelamento"), esc(Response.InfCancelamento.CodCancelamento))
                        + Params.Motivo + QStringLiteral("</") + p2 + QStringLiteral("InfPedidoCancelamento>");
    Response.ArquivoEnvio = Envelope(Params, QStringLiteral("CancelarNfseEnvio"), el(p + QStringLiteral("Pedido"), inf));
}

void TZUDaNFSeProviderABRASFv1::TratarRetornoCancelaNFSe(TNFSeCancelaNFSeResponse& Response)
{
    comResposta(Response, [&](const XmlNode& raiz) {
        ProcessarMensagemErros(raiz, Response, QStringLiteral("ListaMensagemRetorno"), QStringLiteral("MensagemRetorno"));
        TRetCancelamento& ret = Response.RetCancelamento;
        XmlNode r = filho(raiz, "Cancelamento");
        if (!r)
            r = filho(raiz, "RetCancelamento");
        if (!r) {
            erro(Response, "X209", QStringLiteral("Retorno do Cancelamento não encontrado."));
            return;
        }
        if (const XmlNode n = filho(r, "NfseCancelamento"))
            r = n;
        const XmlNode c = filho(r, "Confirmacao");
        if (!c) {
            erro(Response, "X204", QStringLiteral("Confirmação do Cancelamento não encontrada."));
            return;
        }
        ret.DataHora = data(c, "DataHoraCancelamento", FpFormatoDataHora);
        if (!ret.DataHora.isValid() || ret.DataHora.isNull())
            ret.DataHora = data(c, "DataHora", FpFormatoDataHora);
        ret.Situacao = ret.DataHora.isValid() && !ret.DataHora.isNull() ? QStringLiteral("Cancelado") : QString();
        const XmlNode inf = filho(filho(c, "Pedido"), "InfPedidoCancelamento");
        if (!inf)
            return;
        LerPedidoCancelamento(inf, ret);
        if (!filho(inf, "IdentificacaoNfse"))
            return;
        const XmlNode conf = filho(c, "InfConfirmacaoCancelamento");
        if (!conf)
            return;
        ret.Sucesso = texto(conf, "Sucesso");
        ret.DataHora = data(conf, "DataHora", FpFormatoDataHora);
        if (!ret.DataHora.isValid() || ret.DataHora.isNull()) {
            ret.Situacao.clear();
            return;
        }
        ret.Situacao = QStringLiteral("Cancelado");
        // The cancellation document: the request sent and the confirmation received, as elements.
        const QString documento = DocumentoCancelamento(Response, conf);
        Response.PathNome = SalvarXmlCancelamento(ret.Pedido.InfID.ID + QStringLiteral("-procCancNFSe"), documento);
    });
}

void TZUDaNFSeProviderABRASFv1::LerRetornoCancelamento(const XmlNode& E, TNFSeWebserviceResponse& Response)
{
    const XmlNode n = filho(E, "NfseCancelamento");
    if (!n)
        return;
    XmlNode c = filho(n, "Confirmacao");
    if (!c)
        c = filho(n, "ConfirmacaoCancelamento");
    const XmlNode inf = filho(c, "InfConfirmacaoCancelamento");
    Response.DataCanc = data(inf, "DataHora", FpFormatoDataHora);
    if (!Response.DataCanc.isValid() || Response.DataCanc.isNull())
        Response.DataCanc = data(inf, "DataHoraCancelamento", FpFormatoDataHora);
    Response.SucessoCanc = texto(inf, "Sucesso").compare(u"true", Qt::CaseInsensitive) == 0;
    Response.DescSituacao.clear();
    if (Response.DataCanc.isValid() && !Response.DataCanc.isNull() && Response.SucessoCanc)
        Response.DescSituacao = QStringLiteral("Nota Cancelada");
}


// ---- services of other layouts ----



void TZUDaNFSeProviderABRASFv1::PrepararSubstituiNFSe(TNFSeSubstituiNFSeResponse& Response)
{
    erro(Response, "X001", QStringLiteral("Serviço não implementado pelo Provedor."));
    Recusar("Preparar Substituir NFSe");
}
void TZUDaNFSeProviderABRASFv1::GerarMsgDadosSubstituiNFSe(TNFSeSubstituiNFSeResponse&, TNFSeParamsResponse&)
{
    throw ZADOdUVuDuriduvor(QStringLiteral("Serviço Gerar MSG Dados Substituir NFSe não implementado para este provedor."));
}
void TZUDaNFSeProviderABRASFv1::TratarRetornoSubstituiNFSe(TNFSeSubstituiNFSeResponse&)
{
    throw ZADOdUVuDuriduvor(QStringLiteral("Serviço Tratar Retorno Substitui NFSe não implementado para este provedor."));
}


} // namespace kiv::fiscal::nfse
