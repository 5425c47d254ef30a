#include "fiscal/nfse/providers/TZUDaNFSeProviderABRASFv1.h"

#include "fiscal/nfse/providers/TNFSeR_ABRASFv1.h"
#include "fiscal/nfse/providers/TNFSeW_ABRASFv1.h"

#include "fiscal/base/DFeTexto.h"
#include "fiscal/base/XmlTexto.h"
#include "fiscal/base/ZADOdUVuDuriduvor.h"
#include "fiscal/nfse/TZUDaNFSeX.h"
#include "platform/xml/XmlDocument.h"

namespace kiv::fiscal::nfse {

using platform::xml::XmlDocument;
using platform::xml::XmlNode;

namespace {

void erro(TNFSeWebserviceResponse& r, const char* codigo, const QString& descricao)
{
    TNFSeEventoCollectionItem& i = r.Erros.New();
    i.Codigo = QString::fromLatin1(codigo);
    i.Descricao = descricao;
}

QString textoDoErro(const std::exception& e)
{
    if (const auto* z = dynamic_cast<const EZUDaException*>(&e))
        return z->message();
    return QString::fromUtf8(e.what());
}

QString soDigitos(const QString& s)
{
    QString r;
    for (const QChar c : s)
        if (c.isDigit())
            r.append(c);
    return r;
}

QString esc(const QString& s) { return s.toHtmlEscaped(); }

QString el(const QString& tag, const QString& conteudo)
{
    return QLatin1Char('<') + tag + QLatin1Char('>') + conteudo + QStringLiteral("</") + tag + QLatin1Char('>');
}

QString texto(const XmlNode& pai, const char* nome)
{
    return pai ? pai.childByLocalName(QByteArrayView(nome)).text().trimmed() : QString();
}

XmlNode filho(const XmlNode& pai, const char* nome) { return pai ? pai.childByLocalName(QByteArrayView(nome)) : XmlNode(); }

QDateTime data(const XmlNode& pai, const char* nome, TZUDaTipoCampo tipo)
{
    return ObterConteudoNo(filho(pai, nome), tipo).toDateTime();
}

QString semQuebras(QString s)
{
    s.remove(QLatin1Char('\r'));
    s.remove(QLatin1Char('\n'));
    return s;
}

} // namespace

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
    TZUDaNFSeXProvider::Configuracao();
    FpFormatoDataRecebimento = FpFormatoDataEmissao = FpFormatoDataHora = TZUDaTipoCampo::tcDatHor;
    FConfigGeral.Layout = TLayout::loABRASF;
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

TZUDaNFSeProviderABRASFv1::Prefixos TZUDaNFSeProviderABRASFv1::Namespaces(const TDocElement& m) const
{
    Prefixos r;
    const QString& prefixo = FConfigMsgDados.Prefixo;
    const QString& prefixoTS = FConfigMsgDados.PrefixoTS;
    const QString attr = QLatin1Char('"') + esc(m.xmlns) + QLatin1Char('"');
    if (!m.xmlns.isEmpty()) {
        if (!prefixo.isEmpty()) {
            r.ns = QStringLiteral(" xmlns:") + prefixo + QLatin1Char('=') + attr;
            r.p = prefixo + QLatin1Char(':');
        } else {
            r.ns = QStringLiteral(" xmlns=") + attr;
        }
    }
    const QString& nsRps = FConfigMsgDados.XmlRps.xmlns;
    if (!nsRps.isEmpty()) {
        const QString attrRps = QLatin1Char('"') + esc(nsRps) + QLatin1Char('"');
        if (nsRps != m.xmlns && (!prefixo.isEmpty() || !prefixoTS.isEmpty())) {
            if (!prefixoTS.isEmpty()) {
                r.ns += QStringLiteral(" xmlns:") + prefixoTS + QLatin1Char('=') + attrRps;
                r.p2 = prefixoTS + QLatin1Char(':');
            } else {
                r.ns += QStringLiteral(" xmlns=") + attrRps;
            }
        } else if (!prefixoTS.isEmpty()) {
            r.p2 = prefixoTS + QLatin1Char(':');
        }
    }
    return r;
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

namespace {
// Parses the reply and collects its messages; false (with X201) when there is none.
template <typename F>
void comResposta(TNFSeWebserviceResponse& r, F&& ler)
{
    if (r.ArquivoRetorno.isEmpty()) {
        erro(r, "X201", QStringLiteral("WebService retornou um XML vazio."));
        return;
    }
    try {
        const XmlDocument doc = XmlDocument::parse(r.ArquivoRetorno);
        ler(doc.root());
    } catch (const std::exception& e) {
        erro(r, "X999", QStringLiteral("Erro de Conexão: ") + textoDoErro(e));
    }
}
} // namespace

// ---- batch send ----

void TZUDaNFSeProviderABRASFv1::PrepararEmitir(TNFSeEmiteResponse& Response)
{
    TNotasFiscais& notas = Componente().NotasFiscais();
    const int n = notas.Count();
    if (Response.ModoEnvio == TmodoEnvio::meLoteSincrono || Response.ModoEnvio == TmodoEnvio::meUnitario
        || Response.ModoEnvio == TmodoEnvio::meTeste)
        erro(Response, "X001", QStringLiteral("Serviço não implementado pelo Provedor."));
    if (Response.NumeroLote.isEmpty())
        erro(Response, "X111", QStringLiteral("Número do Lote não informado."));
    if (n == 0)
        erro(Response, "X002", QStringLiteral("Nenhum RPS adicionado ao componente."));
    if (n > Response.MaxRps)
        erro(Response, "X003", QStringLiteral("Conjunto de RPS transmitidos (máximo de %1 RPS) excedido. Quantidade atual: %2")
                                   .arg(Response.MaxRps)
                                   .arg(n));
    if (n < Response.MinRps)
        erro(Response, "X005", QStringLiteral("Conjunto de RPS transmitidos (mínimo de %1 RPS). Quantidade atual: %2")
                                   .arg(Response.MinRps)
                                   .arg(n));
    if (Response.Erros.Count() > 0)
        return;
    const QString idAttr = FConfigAssinar.IncluirURI ? FConfigGeral.Identificador : QStringLiteral("ID");
    const Prefixos px = Namespaces(FConfigMsgDados.LoteRps);
    QString lista;
    for (int i = 0; i < n; ++i) {
        TNotaFiscal& nota = notas.Items(i);
        nota.GerarXML();
        QString xml = nota.XmlRps;
        if (!DeclaraUtf8(xml.left(50)))
            xml = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>") + SemDeclaracaoXml(xml);
        xml = semQuebras(xml);
        if (FConfigAssinar.Rps) {
            const QString idValor = GetIdSignatureValue(xml, FConfigMsgDados.XmlRps.DocElemento, idAttr);
            xml = Componente().SSL().Assinar(xml, px.p2 + FConfigMsgDados.XmlRps.DocElemento,
                                             FConfigMsgDados.XmlRps.InfElemento, {}, {}, {}, idAttr, idValor);
        }
        nota.XmlRps = xml;
        SalvarXmlRps(nota);
        lista += AjustarTagRps(SemDeclaracaoXml(xml));
    }
    TNFSeParamsResponse params;
    params.Clear();
    params.Xml = semQuebras(lista);
    params.TagEnvio = FConfigMsgDados.LoteRps.DocElemento;
    params.Prefixo = px.p;
    params.Prefixo2 = px.p2;
    params.NameSpace = px.ns;
    params.NameSpace2 = FConfigMsgDados.GerarNSLoteRps ? px.ns : QString();
    params.IdAttr = GerarIdLote(Response.NumeroLote);
    if (!FConfigWebServices.AtribVerLote.isEmpty())
        params.Versao = QLatin1Char(' ') + FConfigWebServices.AtribVerLote + QStringLiteral("=\"")
                        + esc(FConfigWebServices.VersaoDados) + QLatin1Char('"');
    GerarMsgDadosEmitir(Response, params);
}

void TZUDaNFSeProviderABRASFv1::GerarMsgDadosEmitir(TNFSeEmiteResponse& Response, TNFSeParamsResponse& Params)
{
    const QString& p = Params.Prefixo;
    const QString& p2 = Params.Prefixo2;
    if (Response.ModoEnvio != TmodoEnvio::meLoteAssincrono) {
        Response.ArquivoEnvio = QLatin1Char('<') + p + Params.TagEnvio + Params.NameSpace + QLatin1Char('>') + Params.Xml
                                + QStringLiteral("</") + p + Params.TagEnvio + QLatin1Char('>');
        return;
    }
    const TEmitenteConfNFSe& e = Componente().Configuracoes().Geral().Emitente;
    const QString lote = QLatin1Char('<') + p + QStringLiteral("LoteRps") + Params.NameSpace2 + Params.IdAttr + Params.Versao
                         + QLatin1Char('>') + el(p2 + QStringLiteral("NumeroLote"), esc(Response.NumeroLote))
                         + el(p2 + QStringLiteral("Cnpj"), soDigitos(e.CNPJ)) + GetInscMunic(e.InscMun, p2)
                         + el(p2 + QStringLiteral("QuantidadeRps"), QString::number(Componente().NotasFiscais().Count()))
                         + el(p2 + QStringLiteral("ListaRps"), Params.Xml) + QStringLiteral("</") + p
                         + QStringLiteral("LoteRps>");
    Response.ArquivoEnvio = QLatin1Char('<') + p + Params.TagEnvio + Params.NameSpace + QLatin1Char('>') + lote
                            + QStringLiteral("</") + p + Params.TagEnvio + QLatin1Char('>');
}

void TZUDaNFSeProviderABRASFv1::TratarRetornoEmitir(TNFSeEmiteResponse& Response)
{
    comResposta(Response, [&](const XmlNode& raiz) {
        ProcessarMensagemErros(raiz, Response, QStringLiteral("ListaMensagemRetorno"), QStringLiteral("MensagemRetorno"));
        Response.Data = data(raiz, "DataRecebimento", FpFormatoDataRecebimento);
        Response.Protocolo = texto(raiz, "Protocolo");
    });
}

// ---- batch situation and batch query ----

void TZUDaNFSeProviderABRASFv1::PrepararConsultaSituacao(TNFSeConsultaSituacaoResponse& Response)
{
    if (Response.Protocolo.isEmpty()) {
        erro(Response, "X101", QStringLiteral("Número do Protocolo não informado."));
        return;
    }
    const Prefixos px = Namespaces(FConfigMsgDados.ConsultarSituacao);
    TNFSeParamsResponse params;
    params.Clear();
    params.Prefixo = px.p;
    params.Prefixo2 = px.p2;
    params.NameSpace = px.ns;
    GerarMsgDadosConsultaSituacao(Response, params);
}

void TZUDaNFSeProviderABRASFv1::GerarMsgDadosConsultaSituacao(TNFSeConsultaSituacaoResponse& Response,
                                                              TNFSeParamsResponse& Params)
{
    const QString& p = Params.Prefixo;
    Response.ArquivoEnvio = QLatin1Char('<') + p + QStringLiteral("ConsultarSituacaoLoteRpsEnvio") + Params.NameSpace
                            + QLatin1Char('>') + GrupoPrestador(p, Params.Prefixo2)
                            + el(p + QStringLiteral("Protocolo"), esc(Response.Protocolo)) + QStringLiteral("</") + p
                            + QStringLiteral("ConsultarSituacaoLoteRpsEnvio>");
}

void TZUDaNFSeProviderABRASFv1::TratarRetornoConsultaSituacao(TNFSeConsultaSituacaoResponse& Response)
{
    comResposta(Response, [&](const XmlNode& raiz) {
        ProcessarMensagemErros(raiz, Response, QStringLiteral("ListaMensagemRetorno"), QStringLiteral("MensagemRetorno"));
        Response.Sucesso = Response.Erros.Count() == 0;
        Response.NumeroLote = texto(raiz, "NumeroLote");
        Response.Situacao = texto(raiz, "Situacao");
        if (!Response.Sucesso)
            Response.Situacao = QStringLiteral("3");
        bool ok = false;
        Response.DescSituacao = SituacaoLoteRpsToDescr(StrToSituacaoLoteRps(ok, Response.Situacao));
    });
}

void TZUDaNFSeProviderABRASFv1::PrepararConsultaLoteRps(TNFSeConsultaLoteRpsResponse& Response)
{
    if (Response.Protocolo.isEmpty()) {
        erro(Response, "X101", QStringLiteral("Número do Protocolo não informado."));
        return;
    }
    const Prefixos px = Namespaces(FConfigMsgDados.ConsultarLote);
    TNFSeParamsResponse params;
    params.Clear();
    params.Prefixo = px.p;
    params.Prefixo2 = px.p2;
    params.NameSpace = px.ns;
    GerarMsgDadosConsultaLoteRps(Response, params);
}

void TZUDaNFSeProviderABRASFv1::GerarMsgDadosConsultaLoteRps(TNFSeConsultaLoteRpsResponse& Response,
                                                             TNFSeParamsResponse& Params)
{
    const QString& p = Params.Prefixo;
    Response.ArquivoEnvio = QLatin1Char('<') + p + QStringLiteral("ConsultarLoteRpsEnvio") + Params.NameSpace
                            + QLatin1Char('>') + GrupoPrestador(p, Params.Prefixo2)
                            + el(p + QStringLiteral("Protocolo"), esc(Response.Protocolo)) + QStringLiteral("</") + p
                            + QStringLiteral("ConsultarLoteRpsEnvio>");
}

bool TZUDaNFSeProviderABRASFv1::CarregarNfse(const XmlNode& ANode, const XmlNode& E, TNFSeWebserviceResponse& Response,
                                             QString& codigoVerificacao)
{
    const XmlNode inf = filho(ANode, "InfNfse");
    if (!ANode || !inf)
        return false;
    const QString numero = texto(inf, "Numero");
    const QString codigo = texto(inf, "CodigoVerificacao");
    const XmlNode id = filho(inf, "IdentificacaoRps");
    const QString rps = texto(id, "Numero");
    const QString serie = texto(id, "Serie");
    TNFSeResumoCollectionItem& r = Response.Resumos.New();
    r.NumeroNota = numero;
    r.CodigoVerificacao = codigo;
    r.NumeroRps = rps;
    r.SerieRps = serie;
    Response.NumeroNota = numero;
    Response.NumeroRps = rps;
    Response.SerieRps = serie;
    codigoVerificacao = codigo;
    TNotasFiscais& notas = Componente().NotasFiscais();
    TNotaFiscal* nota = rps.toInt() > 0 ? notas.FindByRps(rps) : notas.FindByNFSe(numero);
    nota = CarregarXmlNFSe(nota, QString::fromUtf8(XmlDocument::elementToXml(E)));
    if (nota) {
        SalvarXmlNfse(*nota);
        r.NomeArq = nota->NomeArq;
    }
    return true;
}

bool TZUDaNFSeProviderABRASFv1::CarregarNfseRetorno(const XmlNode& ANode, const XmlNode& E,
                                                    TNFSeConsultaLoteRpsResponse& Response)
{
    return CarregarNfse(ANode, E, Response, Response.CodigoVerificacao);
}

bool TZUDaNFSeProviderABRASFv1::CarregarNfseRetorno(const XmlNode& ANode, const XmlNode& E,
                                                    TNFSeConsultaNFSeResponse& Response)
{
    return CarregarNfse(ANode, E, Response, Response.CodigoVerificacao);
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
        const XmlNode lista = filho(raiz, "ListaNfse");
        if (!lista) {
            erro(Response, "X202", QStringLiteral("Lista de NFSe não encontrada! (ListaNfse)"));
            return;
        }
        const QList<XmlNode> notas = notasDaLista(lista);
        if (notas.isEmpty()) {
            erro(Response, "X203", QStringLiteral("Não foi retornado nenhuma NFSe."));
            return;
        }
        for (const XmlNode& e : notas) {
            LerRetornoCancelamento(e, Response);
            LerRetornoSubstituicao(e, Response);
            if (!CarregarNfseRetorno(filho(e, "Nfse"), e, Response)) {
                erro(Response, "X203", QStringLiteral("Não foi retornado nenhuma NFSe."));
                return;
            }
            Response.Situacao = QStringLiteral("4");
        }
    });
}

// ---- NFS-e by RPS ----

void TZUDaNFSeProviderABRASFv1::PrepararConsultaNFSeporRps(TNFSeConsultaNFSeporRpsResponse& Response)
{
    if (Response.NumeroRps.isEmpty()) {
        erro(Response, "X102", QStringLiteral("Número do RPS/DPS não informado."));
        return;
    }
    const Prefixos px = Namespaces(FConfigMsgDados.ConsultarNFSeRps);
    TNFSeParamsResponse params;
    params.Clear();
    params.TagEnvio = FConfigMsgDados.ConsultarNFSeRps.DocElemento;
    params.Prefixo = px.p;
    params.Prefixo2 = px.p2;
    params.NameSpace = px.ns;
    GerarMsgDadosConsultaNFSeporRps(Response, params);
}

void TZUDaNFSeProviderABRASFv1::GerarMsgDadosConsultaNFSeporRps(TNFSeConsultaNFSeporRpsResponse& Response,
                                                                TNFSeParamsResponse& Params)
{
    const QString& p = Params.Prefixo;
    const QString& p2 = Params.Prefixo2;
    Response.ArquivoEnvio = QLatin1Char('<') + p + Params.TagEnvio + Params.NameSpace + QLatin1Char('>')
                            + el(p + QStringLiteral("IdentificacaoRps"),
                                 el(p2 + QStringLiteral("Numero"), esc(Response.NumeroRps))
                                     + el(p2 + QStringLiteral("Serie"), esc(Response.SerieRps))
                                     + el(p2 + QStringLiteral("Tipo"), esc(Response.TipoRps)))
                            + GrupoPrestador(p, p2) + QStringLiteral("</") + p + Params.TagEnvio + QLatin1Char('>');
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
    const Prefixos px = Namespaces(FConfigMsgDados.ConsultarNFSe);
    QString xml;
    const QString numero = soDigitos(q.NumeroIniNFSe);
    if (!numero.isEmpty())
        xml += el(px.p + QStringLiteral("NumeroNfse"), numero);
    const auto temData = [](const QDateTime& d) { return d.isValid() && !d.isNull(); };
    if (temData(q.DataInicial) && temData(q.DataFinal))
        xml += el(px.p + QStringLiteral("PeriodoEmissao"),
                  el(px.p + QStringLiteral("DataInicial"), q.DataInicial.toString(QStringLiteral("yyyy-MM-dd")))
                      + el(px.p + QStringLiteral("DataFinal"), q.DataFinal.toString(QStringLiteral("yyyy-MM-dd"))));
    if (!q.CNPJTomador.isEmpty())
        xml += el(px.p + QStringLiteral("Tomador"),
                  el(px.p2 + QStringLiteral("CpfCnpj"), GetCpfCnpj(q.CNPJTomador, px.p2)) + GetInscMunic(q.IMTomador, px.p2));
    if (!q.CNPJInter.isEmpty())
        xml += el(px.p + QStringLiteral("IntermediarioServico"),
                  (q.RazaoInter.isEmpty() ? QString() : el(px.p2 + QStringLiteral("RazaoSocial"), esc(q.RazaoInter)))
                      + el(px.p2 + QStringLiteral("CpfCnpj"), GetCpfCnpj(q.CNPJInter, px.p2))
                      + GetInscMunic(q.IMInter, px.p2));
    TNFSeParamsResponse params;
    params.Clear();
    params.Xml = xml;
    params.TagEnvio = FConfigMsgDados.ConsultarNFSe.DocElemento;
    params.Prefixo = px.p;
    params.Prefixo2 = px.p2;
    params.NameSpace = px.ns;
    GerarMsgDadosConsultaNFSe(Response, params);
}

void TZUDaNFSeProviderABRASFv1::GerarMsgDadosConsultaNFSe(TNFSeConsultaNFSeResponse& Response,
                                                          TNFSeParamsResponse& Params)
{
    const QString& p = Params.Prefixo;
    Response.ArquivoEnvio = QLatin1Char('<') + p + Params.TagEnvio + Params.NameSpace + QLatin1Char('>')
                            + GrupoPrestador(p, Params.Prefixo2) + Params.Xml + QStringLiteral("</") + p + Params.TagEnvio
                            + QLatin1Char('>');
}

void TZUDaNFSeProviderABRASFv1::TratarRetornoConsultaNFSe(TNFSeConsultaNFSeResponse& Response)
{
    Componente().NotasFiscais().Clear();
    comResposta(Response, [&](const XmlNode& raiz) {
        ProcessarMensagemErros(raiz, Response, QStringLiteral("ListaMensagemRetorno"), QStringLiteral("MensagemRetorno"));
        const XmlNode lista = filho(raiz, "ListaNfse");
        if (!lista) {
            erro(Response, "X202", QStringLiteral("Lista de NFSe não encontrada! (ListaNfse)"));
            return;
        }
        const QList<XmlNode> notas = notasDaLista(lista);
        if (notas.isEmpty()) {
            erro(Response, "X203", QStringLiteral("Não foi retornado nenhuma NFSe."));
            return;
        }
        for (const XmlNode& e : notas) {
            LerRetornoCancelamento(e, Response);
            LerRetornoSubstituicao(e, Response);
            if (!CarregarNfseRetorno(filho(e, "Nfse"), e, Response)) {
                erro(Response, "X203", QStringLiteral("Não foi retornado nenhuma NFSe."));
                return;
            }
            Response.Situacao = QStringLiteral("4");
        }
    });
}

// ---- cancellation ----

void TZUDaNFSeProviderABRASFv1::PrepararCancelaNFSe(TNFSeCancelaNFSeResponse& Response)
{
    const TInfCancelamento& c = Response.InfCancelamento;
    if (c.NumeroNFSe.isEmpty()) {
        erro(Response, "X108", QStringLiteral("Número da NFSe não informado."));
        return;
    }
    if (c.CodCancelamento.isEmpty()) {
        erro(Response, "X109", QStringLiteral("Código de Cancelamento não informado."));
        return;
    }
    const TEmitenteConfNFSe& e = Componente().Configuracoes().Geral().Emitente;
    const Prefixos px = Namespaces(FConfigMsgDados.CancelarNFSe);
    TNFSeParamsResponse params;
    params.Clear();
    params.IdAttr = GerarIdCancelamento(soDigitos(e.CNPJ), soDigitos(e.InscMun), c.NumeroNFSe);
    if (FConfigGeral.CancPreencherMotivo) {
        if (c.MotCancelamento.isEmpty()) {
            erro(Response, "X110", QStringLiteral("Motivo do Cancelamento não informado."));
            return;
        }
        params.Motivo = el(px.p2 + QStringLiteral("MotivoCancelamento"), esc(c.MotCancelamento.trimmed()));
    }
    params.Prefixo = px.p;
    params.Prefixo2 = px.p2;
    params.NameSpace = px.ns;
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
    Response.ArquivoEnvio = QLatin1Char('<') + p + QStringLiteral("CancelarNfseEnvio") + Params.NameSpace
                            + QLatin1Char('>') + el(p + QStringLiteral("Pedido"), inf) + QStringLiteral("</") + p
                            + QStringLiteral("CancelarNfseEnvio>");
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
        const QString idAttr = FConfigAssinar.IncluirURI ? FConfigGeral.Identificador : QStringLiteral("ID");
        const XmlNode inf = filho(filho(c, "Pedido"), "InfPedidoCancelamento");
        if (!inf)
            return;
        ret.Pedido.InfID.ID = inf.attribute(idAttr).value_or(QString());
        ret.Pedido.CodigoCancelamento = texto(inf, "CodigoCancelamento");
        const XmlNode ident = filho(inf, "IdentificacaoNfse");
        if (!ident)
            return;
        ret.Pedido.IdentificacaoNfse.Numero = texto(ident, "Numero");
        ret.Pedido.IdentificacaoNfse.Cnpj = texto(ident, "Cnpj");
        ret.Pedido.IdentificacaoNfse.InscricaoMunicipal = texto(ident, "InscricaoMunicipal");
        ret.Pedido.IdentificacaoNfse.CodigoMunicipio = texto(ident, "CodigoMunicipio");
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
        const XmlDocument enviado = XmlDocument::parse(Response.ArquivoEnvio);
        QString atributos;
        const QString envio = Response.ArquivoEnvio;
        const qsizetype nome = envio.indexOf(QLatin1String("CancelarNfseEnvio"));
        const qsizetype fim = envio.indexOf(QLatin1Char('>'));
        if (nome >= 0 && fim > nome)
            atributos = envio.mid(nome + 17, fim - nome - 17).trimmed();
        const QString documento = QStringLiteral("<Cancelamento ") + atributos + QLatin1Char('>')
                                  + QString::fromUtf8(XmlDocument::elementToXml(filho(enviado.root(), "Pedido")))
                                  + QString::fromUtf8(XmlDocument::elementToXml(conf)) + QStringLiteral("</Cancelamento>");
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

void TZUDaNFSeProviderABRASFv1::LerRetornoSubstituicao(const XmlNode& E, TNFSeWebserviceResponse& Response)
{
    const XmlNode n = filho(E, "NfseSubstituicao");
    if (!n)
        return;
    Response.NumNotaSubstituidora = texto(filho(n, "SubstituicaoNfse"), "NfseSubstituidora");
    if (!Response.NumNotaSubstituidora.isEmpty())
        Response.DescSituacao = QStringLiteral("Nota Substituida");
}

// ---- services of other layouts ----

void TZUDaNFSeProviderABRASFv1::Recusar(const char* texto)
{
    Componente().SetStatus(TStatusZUDaNFSe::stNFSeIdle);
    throw ZADOdUVuDuriduvor(QStringLiteral("Serviço %1 não implementado para este provedor.").arg(QString::fromUtf8(texto)));
}

void TZUDaNFSeProviderABRASFv1::PrepararConsultaLinkNFSe(TNFSeConsultaLinkNFSeResponse&)
{
    Recusar("Preparar Consulta Link NFSe");
}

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

#define KIV_NFSE_ABRASF1_RECUSA(Servico, Resposta, Prep, Msg)                                                 \
    void TZUDaNFSeProviderABRASFv1::Preparar##Servico(Resposta&) { Recusar(Prep); }                          \
    void TZUDaNFSeProviderABRASFv1::GerarMsgDados##Servico(Resposta&, TNFSeParamsResponse&) { Recusar(Msg); } \
    void TZUDaNFSeProviderABRASFv1::TratarRetorno##Servico(Resposta&) {}
KIV_NFSE_ABRASF1_RECUSA(GerarToken, TNFSeGerarTokenResponse, "Preparar Gerar Token", "Gerar MSG Dados Token")
KIV_NFSE_ABRASF1_RECUSA(EnviarEvento, TNFSeEnviarEventoResponse, "Preparar Enviar Evento", "Gerar MSG Dados Enviar Evento")
KIV_NFSE_ABRASF1_RECUSA(ConsultarEvento, TNFSeConsultarEventoResponse, "Preparar Consultar Evento",
                        "Gerar MSG Dados Consultar Evento")
KIV_NFSE_ABRASF1_RECUSA(ConsultarDFe, TNFSeConsultarDFeResponse, "Preparar Consultar DFe", "Gerar MSG Dados Consultar DFe")
KIV_NFSE_ABRASF1_RECUSA(ConsultarParam, TNFSeConsultarParamResponse, "Preparar Consultar Param",
                        "Gerar MSG Dados Consultar Param")
KIV_NFSE_ABRASF1_RECUSA(ConsultarSeqRps, TNFSeConsultarSeqRpsResponse, "Preparar Consultar Seq RPS",
                        "Gerar MSG Dados Consultar Seq RPS")
KIV_NFSE_ABRASF1_RECUSA(ObterDANFSE, TNFSeObterDANFSEResponse, "Preparar Obter Danfse", "Gerar MSG Dados Obter Danfse")
#undef KIV_NFSE_ABRASF1_RECUSA

} // namespace kiv::fiscal::nfse
