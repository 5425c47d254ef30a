#include "fiscal/nfse/providers/TZUDaNFSeProviderABRASFv2.h"

#include "fiscal/base/DFeTexto.h"
#include "fiscal/base/XmlTexto.h"
#include "fiscal/base/ZADOdUVuDuriduvor.h"
#include "fiscal/nfse/TZUDaNFSeX.h"
#include "fiscal/nfse/providers/TNFSeR_ABRASFv2.h"
#include "fiscal/nfse/providers/TNFSeW_ABRASFv2.h"
#include "fiscal/nfse/providers/ABRASFComum.h"
#include "platform/xml/XmlDocument.h"

namespace kiv::fiscal::nfse {

using namespace abrasf;

KIV_NFSE_CRIAR_LAYOUT(TZUDaNFSeProviderABRASFv2, TNFSeW_ABRASFv2, TNFSeR_ABRASFv2)

void TZUDaNFSeProviderABRASFv2::Configuracao()
{
    TZUDaNFSeProviderABRASF::Configuracao();
    DefinirVersao(kNamespace, QStringLiteral("2.00"));
    FConfigWebServices.AtribVerLote = QStringLiteral("versao");
    FConfigMsgDados.XmlRps.InfElemento = QStringLiteral("InfDeclaracaoPrestacaoServico");
    FConfigMsgDados.XmlRps.DocElemento = QStringLiteral("Rps");
    FConfigMsgDados.GerarNSLoteRps = false;
    FConfigGeral.ModoEnvio = TmodoEnvio::meLoteSincrono;
    FConfigGeral.ConsultaPorFaixa = true;
    FConfigGeral.ConsultaPorFaixaPreencherNumNfseFinal = false;
    TZUDaNFSeXServicosDispobilizados& s = FConfigGeral.ServicosDisponibilizados;
    s.EnviarLoteAssincrono = s.EnviarLoteSincrono = s.EnviarUnitario = true;
    s.ConsultarLote = s.ConsultarRps = s.ConsultarFaixaNfse = true;
    s.ConsultarServicoPrestado = s.ConsultarServicoTomado = true;
    s.CancelarNfse = s.SubstituirNfse = true;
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
        const QString descricao = texto(m, "Mensagem");
        const QString correcao = texto(m, "Correcao");
        if (codigo.isEmpty() && descricao.isEmpty())
            continue;
        if (VerificarAlerta(codigo, descricao, correcao))
            mensagem(Response.Alertas, codigo, descricao, correcao);
        else if (VerificarErro(codigo, descricao, correcao))
            mensagem(Response.Erros, codigo, descricao, correcao);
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
    for (const XmlNode& m : mensagens)
        if (const QString descricao = texto(m, "Mensagem"); !descricao.isEmpty())
            mensagem(Response.Alertas, texto(m, "Codigo"), descricao, texto(m, "Correcao"));
}


// ---- emission ----

void TZUDaNFSeProviderABRASFv2::PrepararEmitir(TNFSeEmiteResponse& Response)
{
    const TmodoEnvio modo = Response.ModoEnvio;
    if (!ChecarLote(Response, modo != TmodoEnvio::meUnitario))
        return;
    const TDocElement& D = modo == TmodoEnvio::meLoteSincrono ? FConfigMsgDados.LoteRpsSincrono
                           : modo == TmodoEnvio::meUnitario   ? FConfigMsgDados.GerarNFSe
                                                              : FConfigMsgDados.LoteRps;
    const Moldura m = Emoldurar(D, FConfigMsgDados.LoteRps);
    const bool lote = modo == TmodoEnvio::meLoteAssincrono || modo == TmodoEnvio::meLoteSincrono
                      || modo == TmodoEnvio::meTeste;
    const bool assinar = (FConfigAssinar.Rps && lote) || (FConfigAssinar.RpsGerarNFSe && modo == TmodoEnvio::meUnitario);
    const QString lista = RpsDasNotas(Response, m.Prefixo2, assinar);
    if (Response.Erros.Count() > 0)
        return;
    TNFSeParamsResponse params = ParametrosLote(Response, D, m, lista);
    GerarMsgDadosEmitir(Response, params);
}

void TZUDaNFSeProviderABRASFv2::GerarMsgDadosEmitir(TNFSeEmiteResponse& Response, TNFSeParamsResponse& Params)
{
    const TmodoEnvio modo = Response.ModoEnvio;
    const bool lote = modo == TmodoEnvio::meLoteAssincrono || modo == TmodoEnvio::meLoteSincrono || modo == TmodoEnvio::meTeste;
    Response.ArquivoEnvio = MensagemEmissao(Response, Params, lote, Params.Prefixo2);
}

void TZUDaNFSeProviderABRASFv2::TratarRetornoEmitir(TNFSeEmiteResponse& Response)
{
    comResposta(Response, [&](const XmlNode& raiz) {
        LerRecepcao(raiz, Response);
        if (Response.ModoEnvio != TmodoEnvio::meLoteSincrono && Response.ModoEnvio != TmodoEnvio::meUnitario) {
            // A batch taken has a protocol: a reply with neither it nor a message is no receipt.
            if (Response.ModoEnvio == TmodoEnvio::meLoteAssincrono && Response.Erros.Count() == 0
                && Response.Protocolo.isEmpty())
                erro(Response, "X212", QStringLiteral("Protocolo do lote não retornado."));
            return;
        }
        const XmlNode listaNfse = filho(raiz, "ListaNfse");
        if (listaNfse)
            MensagensRetorno(listaNfse, Response);
        const QList<XmlNode> comps = listaNfse.childElements(QStringLiteral("CompNfse"));
        if (!ChecarListaNfse(listaNfse, comps, Response))
            return;
        TNotasFiscais& notas = Componente().NotasFiscais();
        for (const XmlNode& c : comps) {
            const XmlNode inf = filho(NfseDe(c), "InfNfse");
            if (!inf)
                return;
            Response.ChaveNotaNacional = texto(inf, "ChaveAcesso");
            LerNumeroDaNota(inf, Response, Response.CodigoVerificacao);
            const XmlNode infDecl = declaracaoDe(inf);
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
            if (const TNotaFiscal* carregada = CarregarNota(nota, c))
                r.NomeArq = carregada->NomeArq;
        }
    });
}

// ---- the queries ----

QString TZUDaNFSeProviderABRASFv2::Prestador(const TNFSeParamsResponse& Params) const
{
    return GrupoPrestador(Params.Prefixo, Params.Prefixo2);
}

void TZUDaNFSeProviderABRASFv2::LerRetornoCancelamento(const XmlNode& ANode, TNFSeWebserviceResponse& Response)
{
    SituacaoCancelamento(ANode, Response, [&](const XmlNode& f) {
        if (!f)
            return;
        Response.DataCanc = DataDaResposta(f, "DataHora", FpFormatoDataHora, Response);
        Response.SucessoCanc = temData(Response.DataCanc);
    });
}

// ---- batch query ----

void TZUDaNFSeProviderABRASFv2::GerarMsgDadosConsultaLoteRps(TNFSeConsultaLoteRpsResponse& Response,
                                                             TNFSeParamsResponse& Params)
{
    const QString& p = Params.Prefixo;
    QString corpo = Prestador(Params) + el(p + QStringLiteral("Protocolo"), esc(Response.Protocolo));
    if (FConfigMsgDados.UsarNumLoteConsLote)
        corpo += el(p + QStringLiteral("NumeroLote"), esc(Response.NumeroLote));
    Response.ArquivoEnvio = Envelope(Params, Params.TagEnvio, corpo);
}

void TZUDaNFSeProviderABRASFv2::TratarRetornoConsultaLoteRps(TNFSeConsultaLoteRpsResponse& Response)
{
    LerRetornoLote(Response, [&](const XmlNode& raiz) {
        Response.Situacao = texto(raiz, "Situacao");
        if (Response.Situacao.isEmpty())
            Response.Situacao = texto(raiz, "SituacaoLoteRps");
        const XmlNode listaNfse = filho(raiz, "ListaNfse");
        if (listaNfse)
            MensagensRetorno(listaNfse, Response);
        CarregarListaNfse(
            listaNfse, listaNfse.childElements(QStringLiteral("CompNfse")), Response,
            [&](const XmlNode& n, const XmlNode& c) { return CarregarNfseRetorno(n, c, Response); }, false,
            [&] { Response.Situacao = QStringLiteral("4"); });
    });
}

// ---- NFS-e of one RPS ----

void TZUDaNFSeProviderABRASFv2::TratarRetornoConsultaNFSeporRps(TNFSeConsultaNFSeporRpsResponse& Response)
{
    comResposta(Response, [&](const XmlNode& raiz) {
        MensagensRetorno(raiz, Response);
        const XmlNode lista = filho(raiz, "ListaNfse");
        const XmlNode c = filho(lista ? lista : raiz, "CompNfse");
        if (!c) {
            semNfse(Response);
            return;
        }
        LerRetornoCancelamento(c, Response);
        LerRetornoSubstituicao(c, Response);
        const XmlNode n = NfseDe(c);
        if (!n) {
            semNfse(Response);
            return;
        }
        const XmlNode inf = filho(n, "InfNfse");
        if (!inf)
            return;
        LerNumeroDaNota(inf, Response, Response.CodigoVerificacao);
        TNotasFiscais& notas = Componente().NotasFiscais();
        TNotaFiscal* nota = notas.FindByNFSe(Response.NumeroNota);
        if (!nota) {
            const XmlNode infDecl = declaracaoDe(inf);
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
        CarregarNota(nota, c);
    });
}

// ---- NFS-e queries: by range, by services provided, by services taken ----

const TZUDaNFSeProviderABRASFv2::PassosConsulta* TZUDaNFSeProviderABRASFv2::PassosDe(TNFSeConsultaNFSeResponse& Response)
{
    using V = TZUDaNFSeProviderABRASFv2;
    static constexpr PassosConsulta faixa{&V::PrepararConsultaNFSeporFaixa, &V::GerarMsgDadosConsultaNFSeporFaixa,
                                          &V::AssinarConsultaNFSeporFaixa, &V::TratarRetornoConsultaNFSeporFaixa};
    static constexpr PassosConsulta prestado{
        &V::PrepararConsultaNFSeServicoPrestado, &V::GerarMsgDadosConsultaNFSeServicoPrestado,
        &V::AssinarConsultaNFSeServicoPrestado, &V::TratarRetornoConsultaNFSeServicoPrestado};
    static constexpr PassosConsulta tomado{&V::PrepararConsultaNFSeServicoTomado, &V::GerarMsgDadosConsultaNFSeServicoTomado,
                                           &V::AssinarConsultaNFSeServicoTomado, &V::TratarRetornoConsultaNFSeServicoTomado};
    switch (Response.InfConsultaNFSe.tpConsulta) {
    case TtpConsulta::tcPorNumero:
    case TtpConsulta::tcPorFaixa:
    case TtpConsulta::tcPorPeriodo: return &faixa;
    case TtpConsulta::tcServicoPrestado: return &prestado;
    case TtpConsulta::tcServicoTomado: return &tomado;
    default: erro(Response, "X001", QStringLiteral("Serviço não implementado pelo Provedor.")); return nullptr;
    }
}

void TZUDaNFSeProviderABRASFv2::PrepararConsultaNFSe(TNFSeConsultaNFSeResponse& Response)
{
    switch (Response.InfConsultaNFSe.tpConsulta) {
    case TtpConsulta::tcServicoPrestado: Response.Metodo = TMetodo::tmConsultarNFSeServicoPrestado; break;
    case TtpConsulta::tcServicoTomado: Response.Metodo = TMetodo::tmConsultarNFSeServicoTomado; break;
    case TtpConsulta::tcPorChave: Response.Metodo = TMetodo::tmConsultarNFSePorChave; break;
    case TtpConsulta::tcPorCodigoVerificacao: Response.Metodo = TMetodo::tmConsultarNFSe; break;
    default: Response.Metodo = TMetodo::tmConsultarNFSePorFaixa; break;
    }
    if (const PassosConsulta* e = PassosDe(Response))
        (this->*e->preparar)(Response);
}

// Each step of the query hands over to the same step of the query's kind.
void TZUDaNFSeProviderABRASFv2::GerarMsgDadosConsultaNFSe(TNFSeConsultaNFSeResponse& Response, TNFSeParamsResponse& Params)
{
    if (const PassosConsulta* e = PassosDe(Response))
        (this->*e->gerar)(Response, Params);
}
void TZUDaNFSeProviderABRASFv2::AssinarConsultaNFSe(TNFSeConsultaNFSeResponse& R) { PassoDe(R, &PassosConsulta::assinar); }
void TZUDaNFSeProviderABRASFv2::TratarRetornoConsultaNFSe(TNFSeConsultaNFSeResponse& R) { PassoDe(R, &PassosConsulta::tratar); }

void TZUDaNFSeProviderABRASFv2::PassoDe(TNFSeConsultaNFSeResponse& Response, Passo PassosConsulta::*passo)
{
    if (const PassosConsulta* e = PassosDe(Response))
        (this->*(e->*passo))(Response);
}

void TZUDaNFSeProviderABRASFv2::AssinarConsulta(TNFSeConsultaNFSeResponse& Response, bool assinar, const TDocElement& D)
{
    if (!assinar)
        return;
    const QString idAttr = AtributoId();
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
        MensagensRetorno(raiz, Response);
        XmlNode l = filho(raiz, "ListaNfse");
        if (l) {
            MensagensRetorno(l, Response);
        } else if (semListaLeARaiz) {
            l = raiz;
        } else {
            erro(Response, "X202", QStringLiteral("Lista de NFSe não encontrada! (ListaNfse)"));
            return;
        }
        CarregarListaNfse(
            l, l.childElements(QStringLiteral("CompNfse")), Response,
            [&](const XmlNode& n, const XmlNode& c) { return CarregarNfseRetorno(n, c, Response); }, true);
    });
}

QString TZUDaNFSeProviderABRASFv2::ConsultaPaginada(const TNFSeConsultaNFSeResponse& Response,
                                                   const TNFSeParamsResponse& Params, const QString& tag,
                                                   const QString& identificacao) const
{
    return Envelope(Params, tag,
                    identificacao + Params.Xml
                        + el(Params.Prefixo + QStringLiteral("Pagina"), QString::number(Response.InfConsultaNFSe.Pagina)));
}

QString TZUDaNFSeProviderABRASFv2::Consulente(const TNFSeParamsResponse& Params) const
{
    return el(Params.Prefixo + QStringLiteral("Consulente"), EmitenteComInscricao(Params.Prefixo2));
}

TNFSeParamsResponse TZUDaNFSeProviderABRASFv2::ParametrosServicos(TNFSeConsultaNFSeResponse& Response,
                                                                  const TDocElement& D, TMetodo metodo,
                                                                  bool comPrestador) const
{
    Response.Metodo = metodo;
    TNFSeParamsResponse params = Parametros(Emoldurar(D));
    const TInfConsultaNFSe& q = Response.InfConsultaNFSe;
    const QString& p = params.Prefixo;
    const QString& p2 = params.Prefixo2;
    params.Xml = FiltroNumeroPeriodo(q, p, q.tpPeriodo == TtpPeriodo::tpCompetencia ? QStringLiteral("PeriodoCompetencia")
                                                                                     : QStringLiteral("PeriodoEmissao"));
    if (comPrestador)
        params.Xml += FiltroParte(p, p2, QStringLiteral("Prestador"), q.CNPJPrestador, q.IMPrestador);
    params.Xml += FiltroParte(p, p2, QStringLiteral("Tomador"), q.CNPJTomador, q.IMTomador)
                  + FiltroParte(p, p2, QStringLiteral("Intermediario"), q.CNPJInter, q.IMInter);
    return params;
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
    TNFSeParamsResponse params = Parametros(m);
    params.Xml = el(m.Prefixo + QStringLiteral("Faixa"), faixa);
    GerarMsgDadosConsultaNFSeporFaixa(Response, params);
}

// The other steps of a query kind: the request under `Tag` opened by `Identificacao`, signed by the
// kind's settings, its list read (the reply's root taken for a missing list when `semListaLeARaiz`).
#define KIV_NFSE_CONSULTA(Tipo, Elemento, Tag, Identificacao, semListaLeARaiz)                                 \
    void TZUDaNFSeProviderABRASFv2::GerarMsgDadosConsulta##Tipo(TNFSeConsultaNFSeResponse& Response,           \
                                                                TNFSeParamsResponse& Params)                   \
    {                                                                                                          \
        Response.ArquivoEnvio = ConsultaPaginada(Response, Params, QStringLiteral(Tag), Identificacao(Params)); \
    }                                                                                                          \
    void TZUDaNFSeProviderABRASFv2::AssinarConsulta##Tipo(TNFSeConsultaNFSeResponse& Response)                 \
    {                                                                                                          \
        AssinarConsulta(Response, FConfigAssinar.Elemento, FConfigMsgDados.Elemento);                          \
    }                                                                                                          \
    void TZUDaNFSeProviderABRASFv2::TratarRetornoConsulta##Tipo(TNFSeConsultaNFSeResponse& Response)           \
    {                                                                                                          \
        LerListaConsulta(Response, semListaLeARaiz);                                                           \
    }
// A services query: its filters (with the provider's when `comPrestador`), then the steps above.
#define KIV_NFSE_CONSULTA_SERVICOS(Tipo, Elemento, Tag, Identificacao, comPrestador, semLista)                 \
    void TZUDaNFSeProviderABRASFv2::PrepararConsulta##Tipo(TNFSeConsultaNFSeResponse& Response)                \
    {                                                                                                          \
        TNFSeParamsResponse params =                                                                           \
            ParametrosServicos(Response, FConfigMsgDados.Elemento, TMetodo::tm##Elemento, comPrestador);       \
        GerarMsgDadosConsulta##Tipo(Response, params);                                                         \
    }                                                                                                          \
    KIV_NFSE_CONSULTA(Tipo, Elemento, Tag, Identificacao, semLista)
KIV_NFSE_CONSULTA(NFSeporFaixa, ConsultarNFSePorFaixa, "ConsultarNfseFaixaEnvio", Prestador, false)
KIV_NFSE_CONSULTA_SERVICOS(NFSeServicoPrestado, ConsultarNFSeServicoPrestado, "ConsultarNfseServicoPrestadoEnvio", Prestador,
                           false, false)
KIV_NFSE_CONSULTA_SERVICOS(NFSeServicoTomado, ConsultarNFSeServicoTomado, "ConsultarNfseServicoTomadoEnvio", Consulente, true,
                           true)
#undef KIV_NFSE_CONSULTA_SERVICOS
#undef KIV_NFSE_CONSULTA

// ---- cancellation ----

void TZUDaNFSeProviderABRASFv2::PrepararCancelaNFSe(TNFSeCancelaNFSeResponse& Response)
{
    const TInfCancelamento& c = Response.InfCancelamento;
    const Moldura m = Emoldurar(FConfigMsgDados.CancelarNFSe);
    TNFSeParamsResponse params = Parametros(m);
    if (!ChecarCancelamento(Response, params))
        return;
    if (!FConfigMsgDados.CancelarNFSe.xmlns.isEmpty())
        params.NameSpace2 = declaracao(FConfigMsgDados.Prefixo, FConfigMsgDados.CancelarNFSe.xmlns);
    if (FConfigGeral.CancPreencherSerieNfse) {
        if (c.SerieNFSe.isEmpty()) {
            erro(Response, "X112", QStringLiteral("Série da NFSe não informada."));
            return;
        }
        params.Serie = el(m.Prefixo2 + QStringLiteral("Serie"), esc(c.SerieNFSe.trimmed()));
    }
    if (!MotivoCancelamento(Response, params, m.Prefixo))
        return;
    if (FConfigGeral.CancPreencherCodVerificacao) {
        if (c.CodVerificacao.isEmpty()) {
            erro(Response, "X117", QStringLiteral("Código de Verificação/Validação não informado."));
            return;
        }
        params.CodigoVerificacao = el(m.Prefixo + QStringLiteral("CodigoVerificacao"), esc(c.CodVerificacao.trimmed()));
    }
    GerarMsgDadosCancelaNFSe(Response, params);
}

void TZUDaNFSeProviderABRASFv2::GerarMsgDadosCancelaNFSe(TNFSeCancelaNFSeResponse& Response, TNFSeParamsResponse& Params)
{
    const QString& p2 = Params.Prefixo2;
    const TInfCancelamento& c = Response.InfCancelamento;
    const QString nota = el(p2 + QStringLiteral("Numero"), esc(c.NumeroNFSe)) + Params.Serie + EmitenteComInscricao(p2)
                         + el(p2 + QStringLiteral("CodigoMunicipio"), QString::number(c.CodMunicipio))
                         + Params.CodigoVerificacao;
    Response.ArquivoEnvio = PedidoCancelamento(Response, Params, p2, nota);
}

void TZUDaNFSeProviderABRASFv2::TratarRetornoCancelaNFSe(TNFSeCancelaNFSeResponse& Response)
{
    comResposta(Response, [&](const XmlNode& raiz) {
        const XmlNode ret = GrupoDaResposta(raiz, Response, "RetCancelamento", "RetornoCancelamento", "X209",
                                            QStringLiteral("Retorno do Cancelamento não encontrado."));
        if (!ret)
            return;
        const XmlNode k = filho(ret, "NfseCancelamento");
        if (!presente(k, Response, "X210", QStringLiteral("Nfse do Cancelamento não encontrada.")))
            return;
        XmlNode f = filhoOu(k, "Confirmacao", "ConfirmacaoCancelamento");
        if (!f)
            f = k;
        TRetCancelamento& rc = Response.RetCancelamento;
        rc.DataHora = DataDaResposta(f, "DataHora", FpFormatoDataHora, Response);
        XmlNode g = filhoOu(f, "Pedido", "PedidoCancelamento");
        if (!g)
            g = f;
        const XmlNode h = filho(g, "InfPedidoCancelamento");
        if (!h || !filho(h, "IdentificacaoNfse")) {
            LerPedidoCancelamento(h, rc);
            return;
        }
        LerPedidoCancelamento(h, rc);
        if (!rc.DataHora.isValid() || rc.DataHora.isNull()) {
            rc.Sucesso.clear();
            rc.Situacao.clear();
            return;
        }
        rc.Sucesso = QStringLiteral("Sim");
        rc.Situacao = QStringLiteral("Cancelado");
        // The cancellation document: the request's Pedido and the authority's DataHora, from the trees.
        const QString documento = DocumentoCancelamento(Response, filho(f, "DataHora"));
        Response.PathNome = SalvarXmlCancelamento(rc.Pedido.InfID.ID + QStringLiteral("-procCancNFSe"), documento);
    });
}

// ---- substitution ----

void TZUDaNFSeProviderABRASFv2::PrepararSubstituiNFSe(TNFSeSubstituiNFSeResponse& Response)
{
    if (!informado(Response, Response.PedCanc, "X107", QStringLiteral("Pedido de Cancelamento não informado.")))
        return;
    if (!ChecarQuantidade(Response, 1))
        return;
    const Moldura m = Emoldurar(FConfigMsgDados.SubstituirNFSe);
    TNotaFiscal& nota = Componente().NotasFiscais().Items(0);
    TNFSeParamsResponse params = Parametros(m, FConfigMsgDados.SubstituirNFSe.DocElemento);
    params.Xml = RpsDoLote(Response, nota, m.Prefixo2, FConfigAssinar.RpsSubstituirNFSe, QStringLiteral("Rps"),
                           QStringLiteral("InfDeclaracaoPrestacaoServico"));
    if (Response.Erros.Count() > 0)
        return;
    if (!FConfigGeral.Identificador.isEmpty())
        params.IdAttr = QLatin1Char(' ') + FConfigGeral.Identificador + QStringLiteral("=\"Sub_")
                        + soDigitos(nota.NFSe().IdentificacaoRps.Numero) + QLatin1Char('"');
    GerarMsgDadosSubstituiNFSe(Response, params);
}

void TZUDaNFSeProviderABRASFv2::GerarMsgDadosSubstituiNFSe(TNFSeSubstituiNFSeResponse& Response,
                                                           TNFSeParamsResponse& Params)
{
    const QString& p = Params.Prefixo;
    Response.ArquivoEnvio = Envelope(Params, Params.TagEnvio,
                                     QLatin1Char('<') + p + QStringLiteral("SubstituicaoNfse") + Params.IdAttr + QLatin1Char('>')
                                         + Response.PedCanc + Params.Xml + QStringLiteral("</") + p
                                         + QStringLiteral("SubstituicaoNfse>"));
}

QString TZUDaNFSeProviderABRASFv2::CarregarBlocoSubstituicao(const XmlNode& bloco, TNFSeWebserviceResponse& Response)
{
    const XmlNode c = filho(bloco, "CompNfse");
    if (!c) {
        semNfse(Response);
        return {};
    }
    const XmlNode numero = filho(filho(filho(c, "Nfse"), "InfNfse"), "Numero");
    if (!numero)
        return {};
    const QString n = numero.text().trimmed();
    CarregarNota(Componente().NotasFiscais().FindByNFSe(n), c);
    return n;
}

void TZUDaNFSeProviderABRASFv2::TratarRetornoSubstituiNFSe(TNFSeSubstituiNFSeResponse& Response)
{
    comResposta(Response, [&](const XmlNode& raiz) {
        const XmlNode s = GrupoDaResposta(raiz, Response, "RetSubstituicao", nullptr, "X205",
                                          QStringLiteral("Retorno da Substituição não encontrado."));
        const XmlNode a = filho(s, "NfseSubstituida");
        if (!s || !presente(a, Response, "X206", QStringLiteral("Nfse Substituida não encontrada.")))
            return;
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
        Response.Data = DataDaResposta(inf, "DataEmissao", FpFormatoDataEmissao, Response);
        const XmlNode b = filho(s, "NfseSubstituidora");
        if (!presente(b, Response, "X207", QStringLiteral("Nfse Substituidora não encontrada.")))
            return;
        Response.NumNotaSubstituidora = CarregarBlocoSubstituicao(b, Response);
    });
}

// ---- services this layout does not offer ----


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

// The two refusals whose wording differs from version 1's.
void TZUDaNFSeProviderABRASFv2::GerarMsgDadosConsultarEvento(TNFSeConsultarEventoResponse&, TNFSeParamsResponse&)
{
    Recusar("Gerar MSG DAdos Consultar Evento");
}
void TZUDaNFSeProviderABRASFv2::PrepararConsultarSeqRps(TNFSeConsultarSeqRpsResponse&)
{
    Recusar("Preparar Consultar Seq Rps");
}

} // namespace kiv::fiscal::nfse
