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
    TZUDaNFSeProviderABRASF::Configuracao();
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
    TNotasFiscais& notas = Componente().NotasFiscais();
    QString lista;
    for (int i = 0; i < notas.Count(); ++i)
        lista += RpsDoLote(Response, notas.Items(i), m.Prefixo2, assinar);
    if (Response.Erros.Count() > 0)
        return;
    TNFSeParamsResponse params = ParametrosLote(Response, D, m, lista);
    GerarMsgDadosEmitir(Response, params);
}

void TZUDaNFSeProviderABRASFv2::GerarMsgDadosEmitir(TNFSeEmiteResponse& Response, TNFSeParamsResponse& Params)
{
    const QString& p2 = Params.Prefixo2;
    const TmodoEnvio modo = Response.ModoEnvio;
    if (modo != TmodoEnvio::meLoteAssincrono && modo != TmodoEnvio::meLoteSincrono && modo != TmodoEnvio::meTeste) {
        Response.ArquivoEnvio = Envelope(Params, Params.TagEnvio, Params.Xml);
        return;
    }
    const TEmitenteConfNFSe& e = Componente().Configuracoes().Geral().Emitente;
    QString prestador = el(p2 + QStringLiteral("CpfCnpj"), GetCpfCnpj(e.CNPJ, p2)) + GetInscMunic(e.InscMun, p2);
    if (FConfigMsgDados.GerarPrestadorLoteRps)
        prestador = el(p2 + QStringLiteral("Prestador"), prestador);
    Response.ArquivoEnvio = Envelope(Params, Params.TagEnvio, ElementoLote(Response, Params, prestador));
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
    if (!comProtocolo(Response, Response.Protocolo))
        return;
    TNFSeParamsResponse params = ParametrosDe(FConfigMsgDados.ConsultarLote);
    GerarMsgDadosConsultaLoteRps(Response, params);
}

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
        if (listaNfse)
            ProcessarMensagemErros(listaNfse, Response, lista, mensagem);
        CarregarListaNfse(
            listaNfse, listaNfse.childElements(QStringLiteral("CompNfse")), Response,
            [&](const XmlNode& n, const XmlNode& c) { return CarregarNfseRetorno(n, c, Response); }, false,
            [&] { Response.Situacao = QStringLiteral("4"); });
    });
}

// ---- NFS-e of one RPS ----

void TZUDaNFSeProviderABRASFv2::PrepararConsultaNFSeporRps(TNFSeConsultaNFSeporRpsResponse& Response)
{
    if (!comRps(Response, Response.NumeroRps))
        return;
    TNFSeParamsResponse params = ParametrosDe(FConfigMsgDados.ConsultarNFSeRps);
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
    Response.ArquivoEnvio = Envelope(Params, Params.TagEnvio, id + Prestador(Params));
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
        CarregarListaNfse(
            l, l.childElements(QStringLiteral("CompNfse")), Response,
            [&](const XmlNode& n, const XmlNode& c) { return CarregarNfseRetornoConsulta(n, c, Response); }, true);
    });
}

// The signing and the reading of a query kind: its own settings, the list read by LerListaConsulta.
#define KIV_NFSE_CONSULTA(Tipo, Elemento, semListaLeARaiz)                                                     \
    void TZUDaNFSeProviderABRASFv2::AssinarConsulta##Tipo(TNFSeConsultaNFSeResponse& Response)                 \
    {                                                                                                          \
        AssinarConsulta(Response, FConfigAssinar.Elemento, FConfigMsgDados.Elemento);                          \
    }                                                                                                          \
    void TZUDaNFSeProviderABRASFv2::TratarRetornoConsulta##Tipo(TNFSeConsultaNFSeResponse& Response)           \
    {                                                                                                          \
        LerListaConsulta(Response, semListaLeARaiz);                                                           \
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

void TZUDaNFSeProviderABRASFv2::GerarMsgDadosConsultaNFSeporFaixa(TNFSeConsultaNFSeResponse& Response,
                                                                  TNFSeParamsResponse& Params)
{
    Response.ArquivoEnvio = ConsultaPaginada(Response, Params, QStringLiteral("ConsultarNfseFaixaEnvio"), Prestador(Params));
}

KIV_NFSE_CONSULTA(NFSeporFaixa, ConsultarNFSePorFaixa, false)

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

QString TZUDaNFSeProviderABRASFv2::ConsultaPaginada(const TNFSeConsultaNFSeResponse& Response,
                                                   const TNFSeParamsResponse& Params, const QString& tag,
                                                   const QString& identificacao) const
{
    return Envelope(Params, tag,
                    identificacao + Params.Xml
                        + el(Params.Prefixo + QStringLiteral("Pagina"), QString::number(Response.InfConsultaNFSe.Pagina)));
}

TNFSeParamsResponse TZUDaNFSeProviderABRASFv2::ParametrosServicos(TNFSeConsultaNFSeResponse& Response,
                                                                  const TDocElement& D, TMetodo metodo,
                                                                  bool comPrestador) const
{
    const Moldura m = Emoldurar(D);
    Response.Metodo = metodo;
    TNFSeParamsResponse params = Parametros(m);
    params.Xml = FiltrosServico(Response, m.Prefixo, m.Prefixo2, comPrestador);
    return params;
}

void TZUDaNFSeProviderABRASFv2::PrepararConsultaNFSeServicoPrestado(TNFSeConsultaNFSeResponse& Response)
{
    TNFSeParamsResponse params = ParametrosServicos(Response, FConfigMsgDados.ConsultarNFSeServicoPrestado,
                                                    TMetodo::tmConsultarNFSeServicoPrestado, false);
    GerarMsgDadosConsultaNFSeServicoPrestado(Response, params);
}

void TZUDaNFSeProviderABRASFv2::GerarMsgDadosConsultaNFSeServicoPrestado(TNFSeConsultaNFSeResponse& Response,
                                                                         TNFSeParamsResponse& Params)
{
    Response.ArquivoEnvio = ConsultaPaginada(Response, Params, QStringLiteral("ConsultarNfseServicoPrestadoEnvio"), Prestador(Params));
}

KIV_NFSE_CONSULTA(NFSeServicoPrestado, ConsultarNFSeServicoPrestado, false)

void TZUDaNFSeProviderABRASFv2::PrepararConsultaNFSeServicoTomado(TNFSeConsultaNFSeResponse& Response)
{
    TNFSeParamsResponse params = ParametrosServicos(Response, FConfigMsgDados.ConsultarNFSeServicoTomado,
                                                    TMetodo::tmConsultarNFSeServicoTomado, true);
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
    Response.ArquivoEnvio = ConsultaPaginada(Response, Params, QStringLiteral("ConsultarNfseServicoTomadoEnvio"), consulente);
}

KIV_NFSE_CONSULTA(NFSeServicoTomado, ConsultarNFSeServicoTomado, true)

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
    const TEmitenteConfNFSe& e = Componente().Configuracoes().Geral().Emitente;
    const QString ident = el(p2 + QStringLiteral("IdentificacaoNfse"),
                             el(p2 + QStringLiteral("Numero"), esc(c.NumeroNFSe)) + Params.Serie
                                 + el(p2 + QStringLiteral("CpfCnpj"), GetCpfCnpj(e.CNPJ, p2)) + GetInscMunic(e.InscMun, p2)
                                 + el(p2 + QStringLiteral("CodigoMunicipio"), QString::number(c.CodMunicipio))
                                 + Params.CodigoVerificacao);
    const QString inf = QLatin1Char('<') + p2 + QStringLiteral("InfPedidoCancelamento") + Params.IdAttr + Params.NameSpace2
                        + QLatin1Char('>') + ident + el(p2 + QStringLiteral("CodigoCancelamento"), esc(c.CodCancelamento))
                        + Params.Motivo + QStringLiteral("</") + p2 + QStringLiteral("InfPedidoCancelamento>");
    Response.ArquivoEnvio = Envelope(Params, QStringLiteral("CancelarNfseEnvio"), el(p2 + QStringLiteral("Pedido"), inf));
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
        XmlNode g = filho(f, "Pedido");
        if (!g)
            g = filho(f, "PedidoCancelamento");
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
    TNotaFiscal& nota = notas.Items(0);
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
