#include "fiscal/nfse/providers/TZUDaNFSeProviderABRASFv2.h"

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

// Values from records and settings are escaped where they land in markup, so a "<" or "&" in a
// registration or a reason cannot change the request's structure.
QString esc(const QString& s) { return s.toHtmlEscaped(); }

QString el(const QString& tag, const QString& conteudo)
{
    return QLatin1Char('<') + tag + QLatin1Char('>') + conteudo + QStringLiteral("</") + tag + QLatin1Char('>');
}

XmlNode filho(const XmlNode& pai, const char* nome) { return pai ? pai.childByLocalName(QByteArrayView(nome)) : XmlNode(); }

QString texto(const XmlNode& pai, const char* nome) { return filho(pai, nome).text().trimmed(); }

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

QString declaracao(const QString& prefixo, const QString& uri)
{
    return (prefixo.isEmpty() ? QStringLiteral(" xmlns") : QStringLiteral(" xmlns:") + prefixo) + QStringLiteral("=\"")
           + esc(uri) + QLatin1Char('"');
}

} // namespace

void TZUDaNFSeProviderABRASFv2::Configuracao()
{
    TZUDaNFSeXProvider::Configuracao();
    FpFormatoDataRecebimento = FpFormatoDataEmissao = FpFormatoDataHora = TZUDaTipoCampo::tcDatHor;
    FConfigGeral.Layout = TLayout::loABRASF;
    FConfigGeral.ModoEnvio = TmodoEnvio::meLoteSincrono;
    FConfigGeral.ConsultaPorFaixa = true;
    FConfigGeral.ConsultaPorFaixaPreencherNumNfseFinal = false;
    TZUDaNFSeXServicosDispobilizados& s = FConfigGeral.ServicosDisponibilizados;
    s.EnviarLoteAssincrono = s.EnviarLoteSincrono = s.EnviarUnitario = true;
    s.ConsultarLote = s.ConsultarRps = s.ConsultarFaixaNfse = true;
    s.ConsultarServicoPrestado = s.ConsultarServicoTomado = true;
    s.CancelarNfse = s.SubstituirNfse = true;
    SetXmlNameSpace(QString::fromLatin1(kNamespace));
    FConfigWebServices.VersaoDados = FConfigWebServices.VersaoAtrib = QStringLiteral("2.00");
    FConfigWebServices.AtribVerLote = QStringLiteral("versao");
    FConfigMsgDados.XmlRps.InfElemento = QStringLiteral("InfDeclaracaoPrestacaoServico");
    FConfigMsgDados.XmlRps.DocElemento = QStringLiteral("Rps");
    FConfigMsgDados.DadosCabecalho = GerarCabecalho({});
    FConfigMsgDados.GerarNSLoteRps = false;
}

TZUDaNFSeProviderABRASFv2::Moldura TZUDaNFSeProviderABRASFv2::Emoldurar(const TDocElement& D,
                                                                        const TDocElement& comparar) const
{
    Moldura r;
    const QString& prefixo = FConfigMsgDados.Prefixo;
    const QString& prefixoTS = FConfigMsgDados.PrefixoTS;
    if (!D.xmlns.isEmpty()) {
        r.NameSpace = declaracao(prefixo, D.xmlns);
        if (!prefixo.isEmpty())
            r.Prefixo = prefixo + QLatin1Char(':');
    }
    const QString& nsRps = FConfigMsgDados.XmlRps.xmlns;
    if (nsRps.isEmpty())
        return r;
    if (nsRps != comparar.xmlns && (!prefixo.isEmpty() || !prefixoTS.isEmpty())) {
        r.NameSpace += declaracao(prefixoTS, nsRps);
        if (!prefixoTS.isEmpty())
            r.Prefixo2 = prefixoTS + QLatin1Char(':');
    } else if (!prefixoTS.isEmpty()) {
        r.Prefixo2 = prefixoTS + QLatin1Char(':');
    }
    return r;
}

// ---- the returned messages ----

bool TZUDaNFSeProviderABRASFv2::VerificarAlerta(const QString& ACodigo, const QString& AMensagem,
                                                const QString& ACorrecao)
{
    return (!AMensagem.isEmpty() || !ACorrecao.isEmpty()) && ACodigo.contains(QLatin1String("L000"));
}

bool TZUDaNFSeProviderABRASFv2::VerificarErro(const QString& ACodigo, const QString& AMensagem, const QString& ACorrecao)
{
    return (!AMensagem.isEmpty() || !ACorrecao.isEmpty()) && !ACodigo.contains(QLatin1String("L000"));
}

void TZUDaNFSeProviderABRASFv2::LerMensagens(const XmlNode& lista, TNFSeWebserviceResponse& Response,
                                             const QString& AMessageTag)
{
    if (!lista)
        return;
    QList<XmlNode> mensagens = lista.childElements(AMessageTag);
    if (mensagens.isEmpty())
        mensagens << lista;
    for (const XmlNode& m : mensagens) {
        const QString codigo = texto(m, "Codigo");
        const QString mensagem = texto(m, "Mensagem");
        const QString correcao = texto(m, "Correcao");
        if (codigo.isEmpty() && mensagem.isEmpty())
            continue;
        TNFSeEventoCollection* destino = nullptr;
        if (VerificarAlerta(codigo, mensagem, correcao))
            destino = &Response.Alertas;
        else if (VerificarErro(codigo, mensagem, correcao))
            destino = &Response.Erros;
        if (!destino)
            continue;
        TNFSeEventoCollectionItem& i = destino->New();
        i.Codigo = codigo;
        i.Descricao = mensagem;
        i.Correcao = correcao;
    }
}

void TZUDaNFSeProviderABRASFv2::ProcessarMensagemErros(const XmlNode& RootNode, TNFSeWebserviceResponse& Response,
                                                       const QString& AListTag, const QString& AMessageTag)
{
    if (!RootNode)
        return;
    XmlNode lista = RootNode.childByLocalName(AListTag);
    if (!lista)
        lista = RootNode.childByLocalName(QStringLiteral("MensagemRetorno"));
    LerMensagens(lista, Response, AMessageTag);
    LerMensagens(RootNode.childByLocalName(QStringLiteral("ListaMensagemRetornoLote")), Response, AMessageTag);
    const XmlNode alertas = RootNode.childByLocalName(QStringLiteral("ListaMensagemAlertaRetorno"));
    if (!alertas)
        return;
    QList<XmlNode> mensagens = alertas.childElements(AMessageTag);
    if (mensagens.isEmpty())
        mensagens << alertas;
    for (const XmlNode& m : mensagens) {
        const QString mensagem = texto(m, "Mensagem");
        if (mensagem.isEmpty())
            continue;
        TNFSeEventoCollectionItem& i = Response.Alertas.New();
        i.Codigo = texto(m, "Codigo");
        i.Descricao = mensagem;
        i.Correcao = texto(m, "Correcao");
    }
}

namespace {
// Parses the reply and hands its root over; X201 for an empty reply, X999 for any failure.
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

// ---- emission ----

void TZUDaNFSeProviderABRASFv2::PrepararEmitir(TNFSeEmiteResponse& Response)
{
    TNotasFiscais& notas = Componente().NotasFiscais();
    const int n = notas.Count();
    const TmodoEnvio modo = Response.ModoEnvio;
    if (Response.NumeroLote.isEmpty())
        erro(Response, "X111", QStringLiteral("Número do Lote não informado."));
    if (n < 1)
        erro(Response, "X002", QStringLiteral("Nenhum RPS adicionado ao componente."));
    if (n > Response.MaxRps)
        erro(Response, "X003", QStringLiteral("Conjunto de RPS transmitidos (máximo de %1 RPS) excedido. Quantidade atual: %2")
                                   .arg(Response.MaxRps)
                                   .arg(n));
    if (modo != TmodoEnvio::meUnitario && n < Response.MinRps)
        erro(Response, "X005", QStringLiteral("Conjunto de RPS transmitidos (mínimo de %1 RPS). Quantidade atual: %2")
                                   .arg(Response.MinRps)
                                   .arg(n));
    if (Response.Erros.Count() > 0)
        return;

    const TDocElement& D = modo == TmodoEnvio::meLoteSincrono ? FConfigMsgDados.LoteRpsSincrono
                           : modo == TmodoEnvio::meUnitario   ? FConfigMsgDados.GerarNFSe
                                                              : FConfigMsgDados.LoteRps;
    const Moldura m = Emoldurar(D, FConfigMsgDados.LoteRps);
    const QString idAttr = FConfigAssinar.IncluirURI ? FConfigGeral.Identificador : QStringLiteral("ID");
    const bool lote = modo == TmodoEnvio::meLoteAssincrono || modo == TmodoEnvio::meLoteSincrono
                      || modo == TmodoEnvio::meTeste;
    const bool assinar = (FConfigAssinar.Rps && lote) || (FConfigAssinar.RpsGerarNFSe && modo == TmodoEnvio::meUnitario);
    QString lista;
    for (int i = 0; i < n; ++i) {
        TNotaFiscal& nota = notas.Items(i);
        nota.GerarXML();
        QString xml = nota.XmlRps;
        if (!DeclaraUtf8(xml.left(50)))
            xml = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>") + SemDeclaracaoXml(xml);
        xml = semQuebras(xml);
        if (assinar) {
            const QString idValor = GetIdSignatureValue(xml, FConfigMsgDados.XmlRps.DocElemento, idAttr);
            xml = Componente().SSL().Assinar(xml, m.Prefixo2 + FConfigMsgDados.XmlRps.DocElemento,
                                             FConfigMsgDados.XmlRps.InfElemento, {}, {}, {}, idAttr, idValor);
        }
        nota.XmlRps = xml;
        SalvarXmlRps(nota);
        lista += AjustarTagRps(SemDeclaracaoXml(xml));
    }

    TNFSeParamsResponse params;
    params.Clear();
    params.TagEnvio = D.DocElemento;
    params.Prefixo = m.Prefixo;
    params.Prefixo2 = m.Prefixo2;
    params.NameSpace = m.NameSpace;
    params.NameSpace2 = FConfigMsgDados.GerarNSLoteRps ? m.NameSpace : QString();
    if (!FConfigWebServices.AtribVerLote.isEmpty())
        params.Versao = QLatin1Char(' ') + FConfigWebServices.AtribVerLote + QStringLiteral("=\"")
                        + esc(FConfigWebServices.VersaoDados) + QLatin1Char('"');
    params.IdAttr = GerarIdLote(Response.NumeroLote);
    params.Xml = semQuebras(lista);
    GerarMsgDadosEmitir(Response, params);
}

void TZUDaNFSeProviderABRASFv2::GerarMsgDadosEmitir(TNFSeEmiteResponse& Response, TNFSeParamsResponse& Params)
{
    const QString& p = Params.Prefixo;
    const QString& p2 = Params.Prefixo2;
    const QString abre = QLatin1Char('<') + p + Params.TagEnvio + Params.NameSpace + QLatin1Char('>');
    const QString fecha = QStringLiteral("</") + p + Params.TagEnvio + QLatin1Char('>');
    const TmodoEnvio modo = Response.ModoEnvio;
    if (modo != TmodoEnvio::meLoteAssincrono && modo != TmodoEnvio::meLoteSincrono && modo != TmodoEnvio::meTeste) {
        Response.ArquivoEnvio = abre + Params.Xml + fecha;
        return;
    }
    const TEmitenteConfNFSe& e = Componente().Configuracoes().Geral().Emitente;
    QString prestador = el(p2 + QStringLiteral("CpfCnpj"), GetCpfCnpj(e.CNPJ, p2)) + GetInscMunic(e.InscMun, p2);
    if (FConfigMsgDados.GerarPrestadorLoteRps)
        prestador = el(p2 + QStringLiteral("Prestador"), prestador);
    Response.ArquivoEnvio = abre + QLatin1Char('<') + p + QStringLiteral("LoteRps") + Params.NameSpace2 + Params.IdAttr
                            + Params.Versao + QLatin1Char('>') + el(p2 + QStringLiteral("NumeroLote"), esc(Response.NumeroLote))
                            + prestador
                            + el(p2 + QStringLiteral("QuantidadeRps"), QString::number(Componente().NotasFiscais().Count()))
                            + el(p2 + QStringLiteral("ListaRps"), Params.Xml) + QStringLiteral("</") + p
                            + QStringLiteral("LoteRps>") + fecha;
}

void TZUDaNFSeProviderABRASFv2::TratarRetornoEmitir(TNFSeEmiteResponse& Response)
{
    comResposta(Response, [&](const XmlNode& raiz) {
        const QString lista = QStringLiteral("ListaMensagemRetorno");
        const QString mensagem = QStringLiteral("MensagemRetorno");
        ProcessarMensagemErros(raiz, Response, lista, mensagem);
        Response.Data = data(raiz, "DataRecebimento", FpFormatoDataRecebimento);
        Response.Protocolo = texto(raiz, "Protocolo");
        if (Response.ModoEnvio != TmodoEnvio::meLoteSincrono && Response.ModoEnvio != TmodoEnvio::meUnitario)
            return;
        const XmlNode listaNfse = filho(raiz, "ListaNfse");
        if (!listaNfse) {
            erro(Response, "X202", QStringLiteral("Lista de NFSe não encontrada! (ListaNfse)"));
            return;
        }
        ProcessarMensagemErros(listaNfse, Response, lista, mensagem);
        const QList<XmlNode> comps = listaNfse.childElements(QStringLiteral("CompNfse"));
        if (comps.isEmpty()) {
            erro(Response, "X203", QStringLiteral("Não foi retornado nenhuma NFSe."));
            return;
        }
        TNotasFiscais& notas = Componente().NotasFiscais();
        for (const XmlNode& c : comps) {
            const XmlNode inf = filho(filho(c, "Nfse"), "InfNfse");
            if (!inf)
                return;
            Response.ChaveNotaNacional = texto(inf, "ChaveAcesso");
            Response.NumeroNota = texto(inf, "Numero");
            Response.CodigoVerificacao = texto(inf, "CodigoVerificacao");
            Response.Data = data(inf, "DataEmissao", FpFormatoDataEmissao);
            XmlNode decl = filho(inf, "DeclaracaoPrestacaoServico");
            if (!decl)
                decl = filho(inf, "Rps");
            const XmlNode infDecl = filho(decl, "InfDeclaracaoPrestacaoServico");
            if (!infDecl)
                return;
            QString numRps, serieRps;
            if (const XmlNode rps = filho(infDecl, "Rps")) {
                const XmlNode id = filho(rps, "IdentificacaoRps");
                if (!id)
                    return;
                numRps = texto(id, "Numero");
                serieRps = texto(id, "Serie");
            }
            TNotaFiscal* nota = !numRps.isEmpty() ? notas.FindByRps(numRps) : notas.FindByNFSe(Response.NumeroNota);
            TNFSeResumoCollectionItem& r = Response.Resumos.New();
            r.NumeroNota = Response.NumeroNota;
            r.CodigoVerificacao = Response.CodigoVerificacao;
            r.NumeroRps = numRps;
            r.SerieRps = serieRps;
            r.ChaveDFe = Response.ChaveNotaNacional;
            nota = CarregarXmlNFSe(nota, QString::fromUtf8(XmlDocument::elementToXml(c)));
            if (nota) {
                SalvarXmlNfse(*nota);
                r.NomeArq = nota->NomeArq;
            }
        }
    });
}

} // namespace kiv::fiscal::nfse
