#include "fiscal/nfse/providers/TZUDaNFSeProviderABRASFv2.h"

#include "fiscal/base/DFeTexto.h"
#include "fiscal/base/XmlTexto.h"
#include "fiscal/base/ZADOdUVuDuriduvor.h"
#include "fiscal/nfse/TZUDaNFSeX.h"
#include "fiscal/nfse/providers/TNFSeR_ABRASFv2.h"
#include "fiscal/nfse/providers/TNFSeW_ABRASFv2.h"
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

std::unique_ptr<TNFSeWClass> TZUDaNFSeProviderABRASFv2::CriarGeradorXml(TNFSe& ANFSe)
{
    return std::make_unique<TNFSeW_ABRASFv2>(ANFSe, *this);
}

std::unique_ptr<TNFSeRClass> TZUDaNFSeProviderABRASFv2::CriarLeitorXml(TNFSe& ANFSe)
{
    return std::make_unique<TNFSeR_ABRASFv2>(ANFSe, *this);
}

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

// ---- the queries ----

QString TZUDaNFSeProviderABRASFv2::Prestador(const TNFSeParamsResponse& Params) const
{
    const TEmitenteConfNFSe& e = Componente().Configuracoes().Geral().Emitente;
    const QString& p2 = Params.Prefixo2;
    return el(Params.Prefixo + QStringLiteral("Prestador"),
              el(p2 + QStringLiteral("CpfCnpj"), GetCpfCnpj(e.CNPJ, p2)) + GetInscMunic(e.InscMun, p2));
}

void TZUDaNFSeProviderABRASFv2::LerRetornoCancelamento(const XmlNode& ANode, TNFSeWebserviceResponse& Response)
{
    const XmlNode k = filho(ANode, "NfseCancelamento");
    if (!k)
        return;
    XmlNode f = filho(k, "Confirmacao");
    if (!f)
        f = filho(k, "ConfirmacaoCancelamento");
    if (f) {
        Response.DataCanc = data(f, "DataHora", FpFormatoDataHora);
        Response.SucessoCanc = Response.DataCanc.isValid() && !Response.DataCanc.isNull();
    }
    Response.DescSituacao.clear();
    if (Response.DataCanc.isValid() && !Response.DataCanc.isNull() && Response.SucessoCanc)
        Response.DescSituacao = QStringLiteral("Nota Cancelada");
}

void TZUDaNFSeProviderABRASFv2::LerRetornoSubstituicao(const XmlNode& ANode, TNFSeWebserviceResponse& Response)
{
    const XmlNode s = filho(ANode, "NfseSubstituicao");
    if (!s)
        return;
    if (const XmlNode u = filho(s, "SubstituicaoNfse"))
        Response.NumNotaSubstituidora = texto(u, "NfseSubstituidora");
    if (!Response.NumNotaSubstituidora.isEmpty())
        Response.DescSituacao = QStringLiteral("Nota Substituida");
}

bool TZUDaNFSeProviderABRASFv2::CarregarNfse(const XmlNode& ANode, const XmlNode& ACompNfse,
                                             TNFSeWebserviceResponse& Response, QString& codigoVerificacao,
                                             bool idNaInfNfse)
{
    const XmlNode inf = filho(ANode, "InfNfse");
    if (!inf)
        return false;
    const QString numero = texto(inf, "Numero");
    const QString codigo = texto(inf, "CodigoVerificacao");
    const QDateTime emissao = data(inf, "DataEmissao", FpFormatoDataEmissao);
    XmlNode id = idNaInfNfse ? filho(inf, "IdentificacaoRps") : XmlNode();
    if (!id) {
        XmlNode decl = filho(inf, "DeclaracaoPrestacaoServico");
        if (!decl)
            decl = filho(inf, "Rps");
        const XmlNode infDecl = filho(decl, "InfDeclaracaoPrestacaoServico");
        if (!infDecl)
            return false;
        id = filho(filho(infDecl, "Rps"), "IdentificacaoRps");
    }
    const QString rps = texto(id, "Numero");
    const QString serie = texto(id, "Serie");
    TNFSeResumoCollectionItem& r = Response.Resumos.New();
    r.NumeroNota = numero;
    r.Data = emissao;
    r.CodigoVerificacao = codigo;
    r.NumeroRps = rps;
    r.SerieRps = serie;
    Response.NumeroNota = numero;
    codigoVerificacao = codigo;
    Response.NumeroRps = rps;
    Response.SerieRps = serie;
    TNotasFiscais& notas = Componente().NotasFiscais();
    TNotaFiscal* nota = rps.toInt() > 0 ? notas.FindByRps(rps) : notas.FindByNFSe(numero);
    nota = CarregarXmlNFSe(nota, QString::fromUtf8(XmlDocument::elementToXml(ACompNfse)));
    if (nota) {
        SalvarXmlNfse(*nota);
        r.NomeArq = nota->NomeArq;
        r.Link = nota->NFSe().Link;
        Response.Link = nota->NFSe().Link;
    }
    return true;
}

bool TZUDaNFSeProviderABRASFv2::CarregarNfseRetorno(const XmlNode& ANode, const XmlNode& ACompNfse,
                                                    TNFSeConsultaLoteRpsResponse& Response)
{
    return CarregarNfse(ANode, ACompNfse, Response, Response.CodigoVerificacao, true);
}

bool TZUDaNFSeProviderABRASFv2::CarregarNfseRetornoConsulta(const XmlNode& ANode, const XmlNode& ACompNfse,
                                                            TNFSeConsultaNFSeResponse& Response)
{
    return CarregarNfse(ANode, ACompNfse, Response, Response.CodigoVerificacao, false);
}

// ---- batch query ----

void TZUDaNFSeProviderABRASFv2::PrepararConsultaLoteRps(TNFSeConsultaLoteRpsResponse& Response)
{
    if (Response.Protocolo.isEmpty()) {
        erro(Response, "X101", QStringLiteral("Número do Protocolo não informado."));
        return;
    }
    const Moldura m = Emoldurar(FConfigMsgDados.ConsultarLote);
    TNFSeParamsResponse params;
    params.Clear();
    params.TagEnvio = FConfigMsgDados.ConsultarLote.DocElemento;
    params.Prefixo = m.Prefixo;
    params.Prefixo2 = m.Prefixo2;
    params.NameSpace = m.NameSpace;
    GerarMsgDadosConsultaLoteRps(Response, params);
}

void TZUDaNFSeProviderABRASFv2::GerarMsgDadosConsultaLoteRps(TNFSeConsultaLoteRpsResponse& Response,
                                                             TNFSeParamsResponse& Params)
{
    const QString& p = Params.Prefixo;
    QString corpo = Prestador(Params) + el(p + QStringLiteral("Protocolo"), esc(Response.Protocolo));
    if (FConfigMsgDados.UsarNumLoteConsLote)
        corpo += el(p + QStringLiteral("NumeroLote"), esc(Response.NumeroLote));
    Response.ArquivoEnvio = QLatin1Char('<') + p + Params.TagEnvio + Params.NameSpace + QLatin1Char('>') + corpo
                            + QStringLiteral("</") + p + Params.TagEnvio + QLatin1Char('>');
}

void TZUDaNFSeProviderABRASFv2::TratarRetornoConsultaLoteRps(TNFSeConsultaLoteRpsResponse& Response)
{
    if (Response.ArquivoRetorno.isEmpty()) {
        erro(Response, "X201", QStringLiteral("WebService retornou um XML vazio."));
        return;
    }
    Response.Situacao = QStringLiteral("3");
    comResposta(Response, [&](const XmlNode& raiz) {
        const QString lista = QStringLiteral("ListaMensagemRetorno");
        const QString mensagem = QStringLiteral("MensagemRetorno");
        ProcessarMensagemErros(raiz, Response, lista, mensagem);
        Response.Situacao = texto(raiz, "Situacao");
        if (Response.Situacao.isEmpty())
            Response.Situacao = texto(raiz, "SituacaoLoteRps");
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
        for (const XmlNode& c : comps) {
            LerRetornoCancelamento(c, Response);
            LerRetornoSubstituicao(c, Response);
            const XmlNode n = filho(c, "Nfse");
            if (!n || !CarregarNfseRetorno(n, c, Response)) {
                erro(Response, "X203", QStringLiteral("Não foi retornado nenhuma NFSe."));
                return;
            }
            Response.Situacao = QStringLiteral("4");
        }
    });
}

// ---- NFS-e of one RPS ----

void TZUDaNFSeProviderABRASFv2::PrepararConsultaNFSeporRps(TNFSeConsultaNFSeporRpsResponse& Response)
{
    if (Response.NumeroRps.isEmpty()) {
        erro(Response, "X102", QStringLiteral("Número do RPS/DPS não informado."));
        return;
    }
    const Moldura m = Emoldurar(FConfigMsgDados.ConsultarNFSeRps);
    TNFSeParamsResponse params;
    params.Clear();
    params.TagEnvio = FConfigMsgDados.ConsultarNFSeRps.DocElemento;
    params.Prefixo = m.Prefixo;
    params.Prefixo2 = m.Prefixo2;
    params.NameSpace = m.NameSpace;
    GerarMsgDadosConsultaNFSeporRps(Response, params);
}

void TZUDaNFSeProviderABRASFv2::GerarMsgDadosConsultaNFSeporRps(TNFSeConsultaNFSeporRpsResponse& Response,
                                                                TNFSeParamsResponse& Params)
{
    const QString& p = Params.Prefixo;
    const QString& p2 = Params.Prefixo2;
    const QString id = el(p + QStringLiteral("IdentificacaoRps"),
                          el(p2 + QStringLiteral("Numero"), esc(Response.NumeroRps))
                              + el(p2 + QStringLiteral("Serie"), esc(Response.SerieRps))
                              + el(p2 + QStringLiteral("Tipo"), esc(Response.TipoRps)));
    Response.ArquivoEnvio = QLatin1Char('<') + p + Params.TagEnvio + Params.NameSpace + QLatin1Char('>') + id
                            + Prestador(Params) + QStringLiteral("</") + p + Params.TagEnvio + QLatin1Char('>');
}

void TZUDaNFSeProviderABRASFv2::TratarRetornoConsultaNFSeporRps(TNFSeConsultaNFSeporRpsResponse& Response)
{
    comResposta(Response, [&](const XmlNode& raiz) {
        ProcessarMensagemErros(raiz, Response, QStringLiteral("ListaMensagemRetorno"), QStringLiteral("MensagemRetorno"));
        const XmlNode lista = filho(raiz, "ListaNfse");
        const XmlNode c = filho(lista ? lista : raiz, "CompNfse");
        if (!c) {
            erro(Response, "X203", QStringLiteral("Não foi retornado nenhuma NFSe."));
            return;
        }
        LerRetornoCancelamento(c, Response);
        LerRetornoSubstituicao(c, Response);
        const XmlNode n = filho(c, "Nfse");
        if (!n) {
            erro(Response, "X203", QStringLiteral("Não foi retornado nenhuma NFSe."));
            return;
        }
        const XmlNode inf = filho(n, "InfNfse");
        if (!inf)
            return;
        Response.NumeroNota = texto(inf, "Numero");
        Response.CodigoVerificacao = texto(inf, "CodigoVerificacao");
        Response.Data = data(inf, "DataEmissao", FpFormatoDataEmissao);
        TNotasFiscais& notas = Componente().NotasFiscais();
        TNotaFiscal* nota = notas.FindByNFSe(Response.NumeroNota);
        if (!nota) {
            XmlNode decl = filho(inf, "DeclaracaoPrestacaoServico");
            if (!decl)
                decl = filho(inf, "Rps");
            const XmlNode infDecl = filho(decl, "InfDeclaracaoPrestacaoServico");
            if (!infDecl)
                return;
            if (const XmlNode k = filho(infDecl, "Rps")) {
                Response.Status = texto(k, "Status").toInt();
                const XmlNode id = filho(k, "IdentificacaoRps");
                if (!id)
                    return;
                nota = notas.FindByRps(texto(id, "Numero"));
            }
        }
        nota = CarregarXmlNFSe(nota, QString::fromUtf8(XmlDocument::elementToXml(c)));
        if (nota)
            SalvarXmlNfse(*nota);
    });
}

// ---- NFS-e queries: by range, by services provided, by services taken ----

namespace {
enum class Consulta { faixa, prestado, tomado, outra };
Consulta consultaDe(TtpConsulta t)
{
    switch (t) {
    case TtpConsulta::tcPorNumero:
    case TtpConsulta::tcPorFaixa:
    case TtpConsulta::tcPorPeriodo: return Consulta::faixa;
    case TtpConsulta::tcServicoPrestado: return Consulta::prestado;
    case TtpConsulta::tcServicoTomado: return Consulta::tomado;
    default: return Consulta::outra;
    }
}
void naoServido(TNFSeWebserviceResponse& r) { erro(r, "X001", QStringLiteral("Serviço não implementado pelo Provedor.")); }

bool temData(const QDateTime& d) { return d.isValid() && !d.isNull(); }
} // namespace

void TZUDaNFSeProviderABRASFv2::PrepararConsultaNFSe(TNFSeConsultaNFSeResponse& Response)
{
    switch (Response.InfConsultaNFSe.tpConsulta) {
    case TtpConsulta::tcServicoPrestado: Response.Metodo = TMetodo::tmConsultarNFSeServicoPrestado; break;
    case TtpConsulta::tcServicoTomado: Response.Metodo = TMetodo::tmConsultarNFSeServicoTomado; break;
    case TtpConsulta::tcPorChave: Response.Metodo = TMetodo::tmConsultarNFSePorChave; break;
    case TtpConsulta::tcPorCodigoVerificacao: Response.Metodo = TMetodo::tmConsultarNFSe; break;
    default: Response.Metodo = TMetodo::tmConsultarNFSePorFaixa; break;
    }
    switch (consultaDe(Response.InfConsultaNFSe.tpConsulta)) {
    case Consulta::faixa: PrepararConsultaNFSeporFaixa(Response); break;
    case Consulta::prestado: PrepararConsultaNFSeServicoPrestado(Response); break;
    case Consulta::tomado: PrepararConsultaNFSeServicoTomado(Response); break;
    case Consulta::outra: naoServido(Response); break;
    }
}

void TZUDaNFSeProviderABRASFv2::GerarMsgDadosConsultaNFSe(TNFSeConsultaNFSeResponse& Response, TNFSeParamsResponse& Params)
{
    switch (consultaDe(Response.InfConsultaNFSe.tpConsulta)) {
    case Consulta::faixa: GerarMsgDadosConsultaNFSeporFaixa(Response, Params); break;
    case Consulta::prestado: GerarMsgDadosConsultaNFSeServicoPrestado(Response, Params); break;
    case Consulta::tomado: GerarMsgDadosConsultaNFSeServicoTomado(Response, Params); break;
    case Consulta::outra: naoServido(Response); break;
    }
}

void TZUDaNFSeProviderABRASFv2::AssinarConsultaNFSe(TNFSeConsultaNFSeResponse& Response)
{
    switch (consultaDe(Response.InfConsultaNFSe.tpConsulta)) {
    case Consulta::faixa: AssinarConsultaNFSeporFaixa(Response); break;
    case Consulta::prestado: AssinarConsultaNFSeServicoPrestado(Response); break;
    case Consulta::tomado: AssinarConsultaNFSeServicoTomado(Response); break;
    case Consulta::outra: naoServido(Response); break;
    }
}

void TZUDaNFSeProviderABRASFv2::TratarRetornoConsultaNFSe(TNFSeConsultaNFSeResponse& Response)
{
    switch (consultaDe(Response.InfConsultaNFSe.tpConsulta)) {
    case Consulta::faixa: TratarRetornoConsultaNFSeporFaixa(Response); break;
    case Consulta::prestado: TratarRetornoConsultaNFSeServicoPrestado(Response); break;
    case Consulta::tomado: TratarRetornoConsultaNFSeServicoTomado(Response); break;
    case Consulta::outra: naoServido(Response); break;
    }
}

void TZUDaNFSeProviderABRASFv2::AssinarConsulta(TNFSeConsultaNFSeResponse& Response, bool assinar, const TDocElement& D)
{
    if (!assinar)
        return;
    const QString idAttr = FConfigAssinar.IncluirURI ? FConfigGeral.Identificador : QStringLiteral("ID");
    try {
        const QString idValor = GetIdSignatureValue(Response.ArquivoEnvio, D.DocElemento, idAttr);
        const QString& prefixo = FConfigMsgDados.Prefixo;
        Response.ArquivoEnvio = Componente().SSL().Assinar(
            Response.ArquivoEnvio, (prefixo.isEmpty() ? QString() : prefixo + QLatin1Char(':')) + D.DocElemento,
            D.InfElemento, {}, {}, {}, idAttr, idValor);
    } catch (const std::exception& e) {
        erro(Response, "X801", QStringLiteral("Erro ao Assinar: ") + textoDoErro(e));
    }
}

void TZUDaNFSeProviderABRASFv2::LerListaConsulta(TNFSeConsultaNFSeResponse& Response, bool semListaLeARaiz)
{
    Componente().NotasFiscais().Clear();
    comResposta(Response, [&](const XmlNode& raiz) {
        const QString lista = QStringLiteral("ListaMensagemRetorno");
        const QString mensagem = QStringLiteral("MensagemRetorno");
        ProcessarMensagemErros(raiz, Response, lista, mensagem);
        XmlNode l = filho(raiz, "ListaNfse");
        if (l) {
            ProcessarMensagemErros(l, Response, lista, mensagem);
        } else if (semListaLeARaiz) {
            l = raiz;
        } else {
            erro(Response, "X202", QStringLiteral("Lista de NFSe não encontrada! (ListaNfse)"));
            return;
        }
        const QList<XmlNode> comps = l.childElements(QStringLiteral("CompNfse"));
        if (comps.isEmpty()) {
            erro(Response, "X203", QStringLiteral("Não foi retornado nenhuma NFSe."));
            return;
        }
        for (const XmlNode& c : comps) {
            LerRetornoCancelamento(c, Response);
            LerRetornoSubstituicao(c, Response);
            const XmlNode n = filho(c, "Nfse");
            if (!n)
                return;
            if (!CarregarNfseRetornoConsulta(n, c, Response)) {
                erro(Response, "X203", QStringLiteral("Não foi retornado nenhuma NFSe."));
                return;
            }
        }
    });
}

void TZUDaNFSeProviderABRASFv2::PrepararConsultaNFSeporFaixa(TNFSeConsultaNFSeResponse& Response)
{
    const Moldura m = Emoldurar(FConfigMsgDados.ConsultarNFSePorFaixa);
    Response.Metodo = TMetodo::tmConsultarNFSePorFaixa;
    const QString ini = soDigitos(Response.InfConsultaNFSe.NumeroIniNFSe);
    const QString fim = soDigitos(Response.InfConsultaNFSe.NumeroFinNFSe);
    QString faixa = el(m.Prefixo2 + QStringLiteral("NumeroNfseInicial"), ini);
    if (ini != fim || FConfigGeral.ConsultaPorFaixaPreencherNumNfseFinal)
        faixa += el(m.Prefixo2 + QStringLiteral("NumeroNfseFinal"), fim);
    TNFSeParamsResponse params;
    params.Clear();
    params.Xml = el(m.Prefixo + QStringLiteral("Faixa"), faixa);
    params.Prefixo = m.Prefixo;
    params.Prefixo2 = m.Prefixo2;
    params.NameSpace = m.NameSpace;
    GerarMsgDadosConsultaNFSeporFaixa(Response, params);
}

void TZUDaNFSeProviderABRASFv2::GerarMsgDadosConsultaNFSeporFaixa(TNFSeConsultaNFSeResponse& Response,
                                                                  TNFSeParamsResponse& Params)
{
    const QString& p = Params.Prefixo;
    Response.ArquivoEnvio = QLatin1Char('<') + p + QStringLiteral("ConsultarNfseFaixaEnvio") + Params.NameSpace
                            + QLatin1Char('>') + Prestador(Params) + Params.Xml
                            + el(p + QStringLiteral("Pagina"), QString::number(Response.InfConsultaNFSe.Pagina))
                            + QStringLiteral("</") + p + QStringLiteral("ConsultarNfseFaixaEnvio>");
}

void TZUDaNFSeProviderABRASFv2::AssinarConsultaNFSeporFaixa(TNFSeConsultaNFSeResponse& Response)
{
    AssinarConsulta(Response, FConfigAssinar.ConsultarNFSePorFaixa, FConfigMsgDados.ConsultarNFSePorFaixa);
}

void TZUDaNFSeProviderABRASFv2::TratarRetornoConsultaNFSeporFaixa(TNFSeConsultaNFSeResponse& Response)
{
    LerListaConsulta(Response, false);
}

QString TZUDaNFSeProviderABRASFv2::FiltrosServico(const TNFSeConsultaNFSeResponse& Response, const QString& p,
                                                  const QString& p2, bool comPrestador) const
{
    const TInfConsultaNFSe& q = Response.InfConsultaNFSe;
    QString r;
    const QString numero = soDigitos(q.NumeroIniNFSe);
    if (!numero.isEmpty())
        r += el(p + QStringLiteral("NumeroNfse"), numero);
    if (temData(q.DataInicial) && temData(q.DataFinal))
        r += el(p + (q.tpPeriodo == TtpPeriodo::tpCompetencia ? QStringLiteral("PeriodoCompetencia")
                                                               : QStringLiteral("PeriodoEmissao")),
                el(p + QStringLiteral("DataInicial"), q.DataInicial.date().toString(QStringLiteral("yyyy-MM-dd")))
                    + el(p + QStringLiteral("DataFinal"), q.DataFinal.date().toString(QStringLiteral("yyyy-MM-dd"))));
    const auto parte = [&](const char* nome, const QString& cnpj, const QString& im) {
        if (!cnpj.isEmpty())
            r += el(p + QLatin1String(nome),
                    el(p2 + QStringLiteral("CpfCnpj"), GetCpfCnpj(cnpj, p2)) + GetInscMunic(im, p2));
    };
    if (comPrestador)
        parte("Prestador", q.CNPJPrestador, q.IMPrestador);
    parte("Tomador", q.CNPJTomador, q.IMTomador);
    parte("Intermediario", q.CNPJInter, q.IMInter);
    return r;
}

void TZUDaNFSeProviderABRASFv2::PrepararConsultaNFSeServicoPrestado(TNFSeConsultaNFSeResponse& Response)
{
    const Moldura m = Emoldurar(FConfigMsgDados.ConsultarNFSeServicoPrestado);
    Response.Metodo = TMetodo::tmConsultarNFSeServicoPrestado;
    TNFSeParamsResponse params;
    params.Clear();
    params.Xml = FiltrosServico(Response, m.Prefixo, m.Prefixo2, false);
    params.Prefixo = m.Prefixo;
    params.Prefixo2 = m.Prefixo2;
    params.NameSpace = m.NameSpace;
    GerarMsgDadosConsultaNFSeServicoPrestado(Response, params);
}

void TZUDaNFSeProviderABRASFv2::GerarMsgDadosConsultaNFSeServicoPrestado(TNFSeConsultaNFSeResponse& Response,
                                                                         TNFSeParamsResponse& Params)
{
    const QString& p = Params.Prefixo;
    Response.ArquivoEnvio = QLatin1Char('<') + p + QStringLiteral("ConsultarNfseServicoPrestadoEnvio") + Params.NameSpace
                            + QLatin1Char('>') + Prestador(Params) + Params.Xml
                            + el(p + QStringLiteral("Pagina"), QString::number(Response.InfConsultaNFSe.Pagina))
                            + QStringLiteral("</") + p + QStringLiteral("ConsultarNfseServicoPrestadoEnvio>");
}

void TZUDaNFSeProviderABRASFv2::AssinarConsultaNFSeServicoPrestado(TNFSeConsultaNFSeResponse& Response)
{
    AssinarConsulta(Response, FConfigAssinar.ConsultarNFSeServicoPrestado, FConfigMsgDados.ConsultarNFSeServicoPrestado);
}

void TZUDaNFSeProviderABRASFv2::TratarRetornoConsultaNFSeServicoPrestado(TNFSeConsultaNFSeResponse& Response)
{
    LerListaConsulta(Response, false);
}

void TZUDaNFSeProviderABRASFv2::PrepararConsultaNFSeServicoTomado(TNFSeConsultaNFSeResponse& Response)
{
    const Moldura m = Emoldurar(FConfigMsgDados.ConsultarNFSeServicoTomado);
    Response.Metodo = TMetodo::tmConsultarNFSeServicoTomado;
    TNFSeParamsResponse params;
    params.Clear();
    params.Xml = FiltrosServico(Response, m.Prefixo, m.Prefixo2, true);
    params.Prefixo = m.Prefixo;
    params.Prefixo2 = m.Prefixo2;
    params.NameSpace = m.NameSpace;
    GerarMsgDadosConsultaNFSeServicoTomado(Response, params);
}

void TZUDaNFSeProviderABRASFv2::GerarMsgDadosConsultaNFSeServicoTomado(TNFSeConsultaNFSeResponse& Response,
                                                                       TNFSeParamsResponse& Params)
{
    const QString& p = Params.Prefixo;
    const QString& p2 = Params.Prefixo2;
    const TEmitenteConfNFSe& e = Componente().Configuracoes().Geral().Emitente;
    const QString consulente = el(p + QStringLiteral("Consulente"),
                                  el(p2 + QStringLiteral("CpfCnpj"), GetCpfCnpj(e.CNPJ, p2)) + GetInscMunic(e.InscMun, p2));
    Response.ArquivoEnvio = QLatin1Char('<') + p + QStringLiteral("ConsultarNfseServicoTomadoEnvio") + Params.NameSpace
                            + QLatin1Char('>') + consulente + Params.Xml
                            + el(p + QStringLiteral("Pagina"), QString::number(Response.InfConsultaNFSe.Pagina))
                            + QStringLiteral("</") + p + QStringLiteral("ConsultarNfseServicoTomadoEnvio>");
}

void TZUDaNFSeProviderABRASFv2::AssinarConsultaNFSeServicoTomado(TNFSeConsultaNFSeResponse& Response)
{
    AssinarConsulta(Response, FConfigAssinar.ConsultarNFSeServicoTomado, FConfigMsgDados.ConsultarNFSeServicoTomado);
}

void TZUDaNFSeProviderABRASFv2::TratarRetornoConsultaNFSeServicoTomado(TNFSeConsultaNFSeResponse& Response)
{
    LerListaConsulta(Response, true);
}

// ---- cancellation ----

void TZUDaNFSeProviderABRASFv2::PrepararCancelaNFSe(TNFSeCancelaNFSeResponse& Response)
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
    const Moldura m = Emoldurar(FConfigMsgDados.CancelarNFSe);
    const TEmitenteConfNFSe& e = Componente().Configuracoes().Geral().Emitente;
    TNFSeParamsResponse params;
    params.Clear();
    if (!FConfigMsgDados.CancelarNFSe.xmlns.isEmpty())
        params.NameSpace2 = declaracao(FConfigMsgDados.Prefixo, FConfigMsgDados.CancelarNFSe.xmlns);
    params.IdAttr = GerarIdCancelamento(soDigitos(e.CNPJ), soDigitos(e.InscMun), c.NumeroNFSe);
    if (FConfigGeral.CancPreencherSerieNfse) {
        if (c.SerieNFSe.isEmpty()) {
            erro(Response, "X112", QStringLiteral("Série da NFSe não informada."));
            return;
        }
        params.Serie = el(m.Prefixo2 + QStringLiteral("Serie"), esc(c.SerieNFSe.trimmed()));
    }
    if (FConfigGeral.CancPreencherMotivo) {
        if (c.MotCancelamento.isEmpty()) {
            erro(Response, "X110", QStringLiteral("Motivo do Cancelamento não informado."));
            return;
        }
        params.Motivo = el(m.Prefixo + QStringLiteral("MotivoCancelamento"), esc(c.MotCancelamento.trimmed()));
    }
    if (FConfigGeral.CancPreencherCodVerificacao) {
        if (c.CodVerificacao.isEmpty()) {
            erro(Response, "X117", QStringLiteral("Código de Verificação/Validação não informado."));
            return;
        }
        params.CodigoVerificacao = el(m.Prefixo + QStringLiteral("CodigoVerificacao"), esc(c.CodVerificacao.trimmed()));
    }
    params.Prefixo = m.Prefixo;
    params.Prefixo2 = m.Prefixo2;
    params.NameSpace = m.NameSpace;
    GerarMsgDadosCancelaNFSe(Response, params);
}

void TZUDaNFSeProviderABRASFv2::GerarMsgDadosCancelaNFSe(TNFSeCancelaNFSeResponse& Response, TNFSeParamsResponse& Params)
{
    const QString& p = Params.Prefixo;
    const QString& p2 = Params.Prefixo2;
    const TInfCancelamento& c = Response.InfCancelamento;
    const TEmitenteConfNFSe& e = Componente().Configuracoes().Geral().Emitente;
    const QString ident = el(p2 + QStringLiteral("IdentificacaoNfse"),
                             el(p2 + QStringLiteral("Numero"), esc(c.NumeroNFSe)) + Params.Serie
                                 + el(p2 + QStringLiteral("CpfCnpj"), GetCpfCnpj(e.CNPJ, p2)) + GetInscMunic(e.InscMun, p2)
                                 + el(p2 + QStringLiteral("CodigoMunicipio"), QString::number(c.CodMunicipio))
                                 + Params.CodigoVerificacao);
    const QString inf = QLatin1Char('<') + p2 + QStringLiteral("InfPedidoCancelamento") + Params.IdAttr + Params.NameSpace2
                        + QLatin1Char('>') + ident + el(p2 + QStringLiteral("CodigoCancelamento"), esc(c.CodCancelamento))
                        + Params.Motivo + QStringLiteral("</") + p2 + QStringLiteral("InfPedidoCancelamento>");
    Response.ArquivoEnvio = QLatin1Char('<') + p + QStringLiteral("CancelarNfseEnvio") + Params.NameSpace
                            + QLatin1Char('>') + el(p2 + QStringLiteral("Pedido"), inf) + QStringLiteral("</") + p
                            + QStringLiteral("CancelarNfseEnvio>");
}

void TZUDaNFSeProviderABRASFv2::TratarRetornoCancelaNFSe(TNFSeCancelaNFSeResponse& Response)
{
    comResposta(Response, [&](const XmlNode& raiz) {
        const QString lista = QStringLiteral("ListaMensagemRetorno");
        const QString mensagem = QStringLiteral("MensagemRetorno");
        ProcessarMensagemErros(raiz, Response, lista, mensagem);
        XmlNode ret = filho(raiz, "RetCancelamento");
        if (!ret)
            ret = filho(raiz, "RetornoCancelamento");
        if (!ret) {
            erro(Response, "X209", QStringLiteral("Retorno do Cancelamento não encontrado."));
            return;
        }
        ProcessarMensagemErros(ret, Response, lista, mensagem);
        const XmlNode k = filho(ret, "NfseCancelamento");
        if (!k) {
            erro(Response, "X210", QStringLiteral("Nfse do Cancelamento não encontrada."));
            return;
        }
        XmlNode f = filho(k, "Confirmacao");
        if (!f)
            f = filho(k, "ConfirmacaoCancelamento");
        if (!f)
            f = k;
        TRetCancelamento& rc = Response.RetCancelamento;
        rc.DataHora = data(f, "DataHora", FpFormatoDataHora);
        const QString idAttr = FConfigAssinar.IncluirURI ? FConfigGeral.Identificador : QStringLiteral("ID");
        XmlNode g = filho(f, "Pedido");
        if (!g)
            g = filho(f, "PedidoCancelamento");
        if (!g)
            g = f;
        const XmlNode h = filho(g, "InfPedidoCancelamento");
        if (!h)
            return;
        rc.Pedido.InfID.ID = h.attribute(idAttr).value_or(QString());
        rc.Pedido.CodigoCancelamento = texto(h, "CodigoCancelamento");
        const XmlNode x = filho(h, "IdentificacaoNfse");
        if (!x)
            return;
        TIdentificacaoNfse& id = rc.Pedido.IdentificacaoNfse;
        id.Numero = texto(x, "Numero");
        if (const XmlNode cc = filho(x, "CpfCnpj")) {
            id.Cnpj = texto(cc, "Cnpj");
            if (id.Cnpj.isEmpty())
                id.Cnpj = texto(cc, "Cpf");
        } else {
            id.Cnpj = texto(x, "Cnpj");
        }
        id.InscricaoMunicipal = texto(x, "InscricaoMunicipal");
        id.CodigoMunicipio = texto(x, "CodigoMunicipio");
        if (!rc.DataHora.isValid() || rc.DataHora.isNull()) {
            rc.Sucesso.clear();
            rc.Situacao.clear();
            return;
        }
        rc.Sucesso = QStringLiteral("Sim");
        rc.Situacao = QStringLiteral("Cancelado");
        // The cancellation document: the request's Pedido and the authority's DataHora.
        const QString& envio = Response.ArquivoEnvio;
        QString atributos;
        const qsizetype nome = envio.indexOf(QLatin1String("CancelarNfseEnvio"));
        const qsizetype fim = envio.indexOf(QLatin1Char('>'));
        if (nome >= 0 && fim > nome + 17)
            atributos = envio.mid(nome + 17, fim - nome - 17).trimmed();
        const QString documento = QStringLiteral("<Cancelamento ") + atributos + QLatin1Char('>')
                                  + ExtrairTagXml(envio, QStringLiteral("Pedido"), true, true)
                                  + ExtrairTagXml(Response.ArquivoRetorno, QStringLiteral("DataHora"), true, true)
                                  + QStringLiteral("</Cancelamento>");
        Response.PathNome = SalvarXmlCancelamento(rc.Pedido.InfID.ID + QStringLiteral("-procCancNFSe"), documento);
    });
}

// ---- substitution ----

void TZUDaNFSeProviderABRASFv2::PrepararSubstituiNFSe(TNFSeSubstituiNFSeResponse& Response)
{
    if (Response.PedCanc.isEmpty()) {
        erro(Response, "X107", QStringLiteral("Pedido de Cancelamento não informado."));
        return;
    }
    TNotasFiscais& notas = Componente().NotasFiscais();
    const int n = notas.Count();
    if (n < 1)
        erro(Response, "X002", QStringLiteral("Nenhum RPS adicionado ao componente."));
    if (n > 1)
        erro(Response, "X003", QStringLiteral("Conjunto de RPS transmitidos (máximo de 1 RPS) excedido. Quantidade atual: %1")
                                   .arg(n));
    if (Response.Erros.Count() > 0)
        return;
    const Moldura m = Emoldurar(FConfigMsgDados.SubstituirNFSe);
    const QString idAttr = FConfigAssinar.IncluirURI ? FConfigGeral.Identificador : QStringLiteral("ID");
    TNotaFiscal& nota = notas.Items(0);
    nota.GerarXML();
    QString xml = nota.XmlRps;
    if (!DeclaraUtf8(xml.left(50)))
        xml = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>") + SemDeclaracaoXml(xml);
    xml = semQuebras(xml);
    if (FConfigAssinar.RpsSubstituirNFSe) {
        const QString idValor = GetIdSignatureValue(xml, QStringLiteral("Rps"), idAttr);
        xml = Componente().SSL().Assinar(xml, m.Prefixo2 + QStringLiteral("Rps"),
                                         QStringLiteral("InfDeclaracaoPrestacaoServico"), {}, {}, {}, idAttr, idValor);
    }
    nota.XmlRps = xml;
    SalvarXmlRps(nota);
    TNFSeParamsResponse params;
    params.Clear();
    params.Xml = AjustarTagRps(SemDeclaracaoXml(xml));
    if (!FConfigGeral.Identificador.isEmpty())
        params.IdAttr = QLatin1Char(' ') + FConfigGeral.Identificador + QStringLiteral("=\"Sub_")
                        + soDigitos(nota.NFSe().IdentificacaoRps.Numero) + QLatin1Char('"');
    params.TagEnvio = FConfigMsgDados.SubstituirNFSe.DocElemento;
    params.Prefixo = m.Prefixo;
    params.Prefixo2 = m.Prefixo2;
    params.NameSpace = m.NameSpace;
    GerarMsgDadosSubstituiNFSe(Response, params);
}

void TZUDaNFSeProviderABRASFv2::GerarMsgDadosSubstituiNFSe(TNFSeSubstituiNFSeResponse& Response,
                                                           TNFSeParamsResponse& Params)
{
    const QString& p = Params.Prefixo;
    Response.ArquivoEnvio = QLatin1Char('<') + p + Params.TagEnvio + Params.NameSpace + QLatin1Char('>') + QLatin1Char('<')
                            + p + QStringLiteral("SubstituicaoNfse") + Params.IdAttr + QLatin1Char('>') + Response.PedCanc
                            + Params.Xml + QStringLiteral("</") + p + QStringLiteral("SubstituicaoNfse></") + p
                            + Params.TagEnvio + QLatin1Char('>');
}

QString TZUDaNFSeProviderABRASFv2::CarregarBlocoSubstituicao(const XmlNode& bloco, TNFSeWebserviceResponse& Response)
{
    const XmlNode c = filho(bloco, "CompNfse");
    if (!c) {
        erro(Response, "X203", QStringLiteral("Não foi retornado nenhuma NFSe."));
        return {};
    }
    const XmlNode numero = filho(filho(filho(c, "Nfse"), "InfNfse"), "Numero");
    if (!numero)
        return {};
    const QString n = numero.text().trimmed();
    TNotaFiscal* nota = CarregarXmlNFSe(Componente().NotasFiscais().FindByNFSe(n),
                                        QString::fromUtf8(XmlDocument::elementToXml(c)));
    if (nota)
        SalvarXmlNfse(*nota);
    return n;
}

void TZUDaNFSeProviderABRASFv2::TratarRetornoSubstituiNFSe(TNFSeSubstituiNFSeResponse& Response)
{
    comResposta(Response, [&](const XmlNode& raiz) {
        const QString lista = QStringLiteral("ListaMensagemRetorno");
        const QString mensagem = QStringLiteral("MensagemRetorno");
        ProcessarMensagemErros(raiz, Response, lista, mensagem);
        const XmlNode s = filho(raiz, "RetSubstituicao");
        if (!s) {
            erro(Response, "X205", QStringLiteral("Retorno da Substituição não encontrado."));
            return;
        }
        ProcessarMensagemErros(s, Response, lista, mensagem);
        const XmlNode a = filho(s, "NfseSubstituida");
        if (!a) {
            erro(Response, "X206", QStringLiteral("Nfse Substituida não encontrada."));
            return;
        }
        const int errosAntes = Response.Erros.Count();
        Response.NumNotaSubstituida = CarregarBlocoSubstituicao(a, Response);
        if (Response.Erros.Count() > errosAntes)
            return;
        const XmlNode nfse = filho(filho(a, "CompNfse"), "Nfse");
        if (!nfse)
            return;
        // Without InfNfse the two values stay empty: the step itself goes on.
        const XmlNode inf = filho(nfse, "InfNfse");
        Response.CodigoVerificacao = texto(inf, "CodigoVerificacao");
        Response.Data = data(inf, "DataEmissao", FpFormatoDataEmissao);
        const XmlNode b = filho(s, "NfseSubstituidora");
        if (!b) {
            erro(Response, "X207", QStringLiteral("Nfse Substituidora não encontrada."));
            return;
        }
        Response.NumNotaSubstituidora = CarregarBlocoSubstituicao(b, Response);
    });
}

// ---- services this layout does not offer ----

void TZUDaNFSeProviderABRASFv2::Recusar(const char* servico, bool voltarAoOcioso)
{
    if (voltarAoOcioso)
        Componente().SetStatus(TStatusZUDaNFSe::stNFSeIdle);
    throw ZADOdUVuDuriduvor(QStringLiteral("Serviço %1 não implementado para este provedor.").arg(QString::fromUtf8(servico)));
}

void TZUDaNFSeProviderABRASFv2::PrepararConsultaSituacao(TNFSeConsultaSituacaoResponse&)
{
    Recusar("Preparar Consulta Situacao");
}
void TZUDaNFSeProviderABRASFv2::GerarMsgDadosConsultaSituacao(TNFSeConsultaSituacaoResponse&, TNFSeParamsResponse&)
{
    Recusar("Gerar MSG Dados Consulta Situacao", false);
}
void TZUDaNFSeProviderABRASFv2::TratarRetornoConsultaSituacao(TNFSeConsultaSituacaoResponse&)
{
    Recusar("Tratar Retorno Consulta Situacao", false);
}
void TZUDaNFSeProviderABRASFv2::PrepararConsultaLinkNFSe(TNFSeConsultaLinkNFSeResponse&)
{
    Recusar("Preparar Consulta Link NFSe");
}

#define KIV_NFSE_ABRASF2_RECUSA(Servico, Resposta, Prep, Msg)                                                 \
    void TZUDaNFSeProviderABRASFv2::Preparar##Servico(Resposta&) { Recusar(Prep); }                          \
    void TZUDaNFSeProviderABRASFv2::GerarMsgDados##Servico(Resposta&, TNFSeParamsResponse&) { Recusar(Msg); }
KIV_NFSE_ABRASF2_RECUSA(GerarToken, TNFSeGerarTokenResponse, "Preparar Gerar Token", "Gerar MSG Dados Token")
KIV_NFSE_ABRASF2_RECUSA(EnviarEvento, TNFSeEnviarEventoResponse, "Preparar Enviar Evento", "Gerar MSG Dados Enviar Evento")
KIV_NFSE_ABRASF2_RECUSA(ConsultarEvento, TNFSeConsultarEventoResponse, "Preparar Consultar Evento",
                        "Gerar MSG DAdos Consultar Evento")
KIV_NFSE_ABRASF2_RECUSA(ConsultarDFe, TNFSeConsultarDFeResponse, "Preparar Consultar DFe", "Gerar MSG Dados Consultar DFe")
KIV_NFSE_ABRASF2_RECUSA(ConsultarParam, TNFSeConsultarParamResponse, "Preparar Consultar Param",
                        "Gerar MSG Dados Consultar Param")
KIV_NFSE_ABRASF2_RECUSA(ConsultarSeqRps, TNFSeConsultarSeqRpsResponse, "Preparar Consultar Seq Rps",
                        "Gerar MSG Dados Consultar Seq RPS")
KIV_NFSE_ABRASF2_RECUSA(ObterDANFSE, TNFSeObterDANFSEResponse, "Preparar Obter Danfse", "Gerar MSG Dados Obter Danfse")
#undef KIV_NFSE_ABRASF2_RECUSA

} // namespace kiv::fiscal::nfse
