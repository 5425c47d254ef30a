#include "fiscal/nfse/providers/TZUDaNFSeProviderProprio.h"

#include "fiscal/base/XmlTexto.h"
#include "fiscal/base/ZADOdUVuDuriduvor.h"
#include "fiscal/nfse/TZUDaNFSeX.h"
#include "fiscal/nfse/providers/TZUDaNFSeProviderABRASF.h"
#include "platform/xml/XmlDocument.h"
#include "platform/text/Digits.h"

namespace kiv::fiscal::nfse {

namespace {

void adicionarErro(TNFSeWebserviceResponse& r, const char* codigo, const QString& descricao)
{
    TNFSeEventoCollectionItem& item = r.Erros.New();
    item.Codigo = QString::fromLatin1(codigo);
    item.Descricao = descricao;
}

QString comDoisPontos(const QString& p) { return p.isEmpty() ? QString() : p + QLatin1Char(':'); }

QString atributo(const QString& valor) { return QLatin1Char('"') + valor.toHtmlEscaped() + QLatin1Char('"'); }

// The RPS as UTF-8 XML: a text that does not declare UTF-8 loses its declaration and gets that one.
QString comoUtf8(const QString& xml)
{
    if (DeclaraUtf8(xml.left(50)))
        return xml;
    return QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>") + SemDeclaracaoXml(xml);
}

} // namespace

void TZUDaNFSeProviderProprio::Configuracao()
{
    TZUDaNFSeXProvider::Configuracao();
    FConfigGeral.Layout = TLayout::loProprio;
}

// Services this base leaves to the layouts: the error says which step is missing.
#define KIV_NFSE_NAO_IMPLEMENTADO(Assinatura, Rotulo)                                                         \
    void TZUDaNFSeProviderProprio::Assinatura                                                                 \
    {                                                                                                         \
        Componente().SetStatus(TStatusZUDaNFSe::stNFSeIdle);                                                  \
        throw ZADOdUVuDuriduvor(QStringLiteral("Serviço %1 não implementado para este provedor.")             \
                                    .arg(QStringLiteral(Rotulo)));                                            \
    }
KIV_NFSE_NAO_IMPLEMENTADO(PrepararConsultaSituacao(TNFSeConsultaSituacaoResponse&), "Consulta Situação")
KIV_NFSE_NAO_IMPLEMENTADO(PrepararConsultaLoteRps(TNFSeConsultaLoteRpsResponse&), "Consulta Lote RPS")
KIV_NFSE_NAO_IMPLEMENTADO(PrepararConsultaNFSeporRps(TNFSeConsultaNFSeporRpsResponse&), "ConsultaNFSe Por RPS")
KIV_NFSE_NAO_IMPLEMENTADO(PrepararConsultaNFSeporChave(TNFSeConsultaNFSeResponse&), "Prepara Consulta NFSe por Chave")
KIV_NFSE_NAO_IMPLEMENTADO(PrepararConsultaNFSeporNumero(TNFSeConsultaNFSeResponse&),
                          "Preparar Consulta NFSe por Numero")
KIV_NFSE_NAO_IMPLEMENTADO(PrepararConsultaNFSeporFaixa(TNFSeConsultaNFSeResponse&), "Preparar Consulta NFSe por Faixa")
KIV_NFSE_NAO_IMPLEMENTADO(PrepararConsultaNFSeServicoPrestado(TNFSeConsultaNFSeResponse&),
                          "Preparar Consulta NFSe Servico Prestado")
KIV_NFSE_NAO_IMPLEMENTADO(PrepararConsultaNFSeServicoTomado(TNFSeConsultaNFSeResponse&),
                          "Preparar Consulta NFSe Servico Tomado")
KIV_NFSE_NAO_IMPLEMENTADO(PrepararConsultaLinkNFSe(TNFSeConsultaLinkNFSeResponse&), "Preparar Consulta Link NFSe")
KIV_NFSE_NAO_IMPLEMENTADO(PrepararCancelaNFSe(TNFSeCancelaNFSeResponse&), "Preparar Cancela NFSe")
KIV_NFSE_NAO_IMPLEMENTADO(GerarMsgDadosSubstituiNFSe(TNFSeSubstituiNFSeResponse&, TNFSeParamsResponse&),
                          "Gerar MSG Dados Substitui NFSe")
KIV_NFSE_NAO_IMPLEMENTADO(PrepararGerarToken(TNFSeGerarTokenResponse&), "Preparar Gerar Token")
KIV_NFSE_NAO_IMPLEMENTADO(GerarMsgDadosGerarToken(TNFSeGerarTokenResponse&, TNFSeParamsResponse&),
                          "Gerar Msg Dados Gerar Token")
KIV_NFSE_NAO_IMPLEMENTADO(PrepararEnviarEvento(TNFSeEnviarEventoResponse&), "Preparar Enviar Evento")
KIV_NFSE_NAO_IMPLEMENTADO(GerarMsgDadosEnviarEvento(TNFSeEnviarEventoResponse&, TNFSeParamsResponse&),
                          "Gerar MSG Dados Enviar Evento")
KIV_NFSE_NAO_IMPLEMENTADO(PrepararConsultarEvento(TNFSeConsultarEventoResponse&), "Preparar Consultar Evento")
KIV_NFSE_NAO_IMPLEMENTADO(GerarMsgDadosConsultarEvento(TNFSeConsultarEventoResponse&, TNFSeParamsResponse&),
                          "Gerar MSG Dados Consultar Evento")
KIV_NFSE_NAO_IMPLEMENTADO(PrepararConsultarDFe(TNFSeConsultarDFeResponse&), "Preparar Consultar DFe")
KIV_NFSE_NAO_IMPLEMENTADO(GerarMsgDadosConsultarDFe(TNFSeConsultarDFeResponse&, TNFSeParamsResponse&),
                          "Gerar MSG Dados Consultar DFe")
KIV_NFSE_NAO_IMPLEMENTADO(PrepararConsultarParam(TNFSeConsultarParamResponse&), "Preparar Consultar Param")
KIV_NFSE_NAO_IMPLEMENTADO(GerarMsgDadosConsultarParam(TNFSeConsultarParamResponse&, TNFSeParamsResponse&),
                          "Gerar MSG Dados Consultar Param")
KIV_NFSE_NAO_IMPLEMENTADO(PrepararConsultarSeqRps(TNFSeConsultarSeqRpsResponse&), "Preparar Consultar Seq RPS")
KIV_NFSE_NAO_IMPLEMENTADO(GerarMsgDadosConsultarSeqRps(TNFSeConsultarSeqRpsResponse&, TNFSeParamsResponse&),
                          "Gerar MSG Dados Consultar Seq RPS")
KIV_NFSE_NAO_IMPLEMENTADO(PrepararObterDANFSE(TNFSeObterDANFSEResponse&), "Preparar Obter Danfse")
KIV_NFSE_NAO_IMPLEMENTADO(GerarMsgDadosObterDANFSE(TNFSeObterDANFSEResponse&, TNFSeParamsResponse&),
                          "Gerar MSG Dados Obter Danfse")
#undef KIV_NFSE_NAO_IMPLEMENTADO

void TZUDaNFSeProviderProprio::AdicionarErro(TNFSeWebserviceResponse& Response, const char* codigo, const QString& texto)
{
    adicionarErro(Response, codigo, texto);
}

QString TZUDaNFSeProviderProprio::TextoFilho(const platform::xml::XmlNode& pai, const char* nome)
{
    const platform::xml::XmlNode n = pai ? pai.childByLocalName(QByteArrayView(nome)) : platform::xml::XmlNode();
    return n ? n.text().trimmed() : QString();
}

platform::xml::XmlNode TZUDaNFSeProviderProprio::AbrirRetorno(TNFSeWebserviceResponse& Response, platform::xml::XmlDocument& doc)
{
    if (Response.ArquivoRetorno.isEmpty()) {
        adicionarErro(Response, "X201", QStringLiteral("WebService retornou um XML vazio."));
        return {};
    }
    try {
        doc = platform::xml::XmlDocument::parse(Response.ArquivoRetorno);
    } catch (const std::exception& e) {
        adicionarErro(Response, "X999", QStringLiteral("Erro de Conexão: ") + QString::fromUtf8(e.what()));
        return {};
    }
    return doc.root();
}

void TZUDaNFSeProviderProprio::MensagensDaLista(const platform::xml::XmlNode& raiz, TNFSeWebserviceResponse& Response,
                                                const QString& lista, const QString& mensagem, const char* codigo,
                                                const char* descricao, const char* correcao)
{
    const auto texto = [](const platform::xml::XmlNode& pai, const char* nome) { return nome ? TextoFilho(pai, nome) : QString(); };
    const platform::xml::XmlNode l = raiz.childByLocalName(lista);
    for (const platform::xml::XmlNode& m : (l ? l : raiz).childElements(mensagem)) {
        TNFSeEventoCollectionItem& i = Response.Erros.New();
        i.Codigo = texto(m, codigo);
        i.Descricao = texto(m, descricao);
        i.Correcao = texto(m, correcao);
    }
}

QString TZUDaNFSeProviderProprio::AjustarQuebraDeLinha(const QString& xml, const QString& quebra)
{
    if (xml.trimmed().isEmpty())
        return xml;
    QString s = xml;
    s.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    s.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    if (quebra != u"\n")
        s.replace(QLatin1Char('\n'), quebra);
    return s;
}

TZUDaNFSeProviderProprio::NamespacesMensagem
TZUDaNFSeProviderProprio::MontarNamespaces(const TDocElement& elemento, const TDocElement& comparado) const
{
    NamespacesMensagem r;
    const QString& prefixo = FConfigMsgDados.Prefixo;
    const QString& prefixoTS = FConfigMsgDados.PrefixoTS;
    if (!elemento.xmlns.isEmpty()) {
        if (!prefixo.isEmpty()) {
            r.nameSpace = QStringLiteral(" xmlns:") + prefixo + QLatin1Char('=') + atributo(elemento.xmlns);
            r.prefixo = prefixo + QLatin1Char(':');
        } else {
            r.nameSpace = QStringLiteral(" xmlns=") + atributo(elemento.xmlns);
        }
    }
    const QString& nsRps = FConfigMsgDados.XmlRps.xmlns;
    if (!nsRps.isEmpty()) {
        if (nsRps != comparado.xmlns && (!prefixo.isEmpty() || !prefixoTS.isEmpty())) {
            if (!prefixoTS.isEmpty()) {
                r.nameSpace += QStringLiteral(" xmlns:") + prefixoTS + QLatin1Char('=') + atributo(nsRps);
                r.prefixoRps = prefixoTS + QLatin1Char(':');
            } else {
                r.nameSpace += QStringLiteral(" xmlns=") + atributo(nsRps);
            }
        } else if (!prefixoTS.isEmpty()) {
            r.prefixoRps = prefixoTS + QLatin1Char(':');
        }
    }
    return r;
}

QString TZUDaNFSeProviderProprio::AssinarRps(const QString& xml, const QString& prefixoRps)
{
    const QString idAttr = FConfigAssinar.IncluirURI ? FConfigGeral.Identificador : QStringLiteral("ID");
    const TDocElement& rps = FConfigMsgDados.XmlRps;
    const QString idValor = GetIdSignatureValue(xml, rps.DocElemento, idAttr);
    return Componente().SSL().Assinar(xml, prefixoRps + rps.DocElemento, rps.InfElemento, {}, {}, {}, idAttr, idValor);
}

void TZUDaNFSeProviderProprio::PrepararEmitir(TNFSeEmiteResponse& Response)
{
    TNotasFiscais& notas = Componente().NotasFiscais();
    const int quantas = notas.Count();
    if (Response.NumeroLote.isEmpty())
        adicionarErro(Response, "X111", QStringLiteral("Número do Lote não informado."));
    if (quantas < 1)
        adicionarErro(Response, "X002", QStringLiteral("Nenhum RPS adicionado ao componente."));
    // An empty batch has said all there is to say with X002.
    if (quantas >= 1 && quantas > Response.MaxRps)
        adicionarErro(Response, "X003",
                      QStringLiteral("Conjunto de RPS transmitidos (máximo de %1 RPS) excedido. Quantidade atual: %2")
                          .arg(Response.MaxRps)
                          .arg(quantas));
    if (quantas >= 1 && quantas < Response.MinRps && Response.ModoEnvio != TmodoEnvio::meUnitario)
        adicionarErro(Response, "X005",
                      QStringLiteral("Conjunto de RPS transmitidos (mínimo de %1 RPS). Quantidade atual: %2")
                          .arg(Response.MinRps)
                          .arg(quantas));
    if (Response.Erros.Count() > 0)
        return;

    for (int i = 0; i < quantas; ++i)
        if (notas.Items(i).NFSe().NumeroLote.isEmpty())
            notas.Items(i).NFSe().NumeroLote = Response.NumeroLote;

    const TDocElement& elemento = Response.ModoEnvio == TmodoEnvio::meLoteSincrono ? FConfigMsgDados.LoteRpsSincrono
                                  : Response.ModoEnvio == TmodoEnvio::meUnitario   ? FConfigMsgDados.GerarNFSe
                                                                                   : FConfigMsgDados.LoteRps;
    const NamespacesMensagem ns = MontarNamespaces(elemento, FConfigMsgDados.LoteRps);

    const bool lote = Response.ModoEnvio == TmodoEnvio::meLoteAssincrono
                      || Response.ModoEnvio == TmodoEnvio::meLoteSincrono || Response.ModoEnvio == TmodoEnvio::meTeste;
    const bool assinarRps = (FConfigAssinar.Rps && lote)
                            || (FConfigAssinar.RpsGerarNFSe && Response.ModoEnvio == TmodoEnvio::meUnitario);
    QString lista;
    for (int i = 0; i < quantas; ++i) {
        TNotaFiscal& nota = notas.Items(i);
        nota.GerarXML();
        QString xml = AjustarQuebraDeLinha(comoUtf8(nota.XmlRps), {});
        if (assinarRps && lote) {
            // Inside the batch the RPS document is no document of its own: its signature names it by its Id.
            const TDocElement& rps = FConfigMsgDados.XmlRps;
            QString inf = rps.InfElemento;
            QString idAttr = FConfigAssinar.IncluirURI ? FConfigGeral.Identificador : QStringLiteral("ID");
            xml = ComIdDoRps(xml, rps.DocElemento, nota.NFSe(), FConfigGeral.Identificador, inf, idAttr);
            xml = Componente().SSL().Assinar(xml, ns.prefixoRps + rps.DocElemento, inf, {}, {}, {}, idAttr,
                                             GetIdSignatureValue(xml, rps.DocElemento, idAttr));
        } else if (assinarRps) {
            xml = AssinarRps(xml, ns.prefixoRps);
        }
        nota.XmlRps = xml;
        SalvarXmlRps(nota);
        lista += AjustarTagRps(SemDeclaracaoXml(nota.XmlRps));
    }

    const QString nameSpace2 = FConfigMsgDados.GerarNSLoteRps ? ns.nameSpace : QString();
    const QString versao = FConfigWebServices.AtribVerLote.isEmpty()
                               ? QString()
                               : QLatin1Char(' ') + FConfigWebServices.AtribVerLote + QLatin1Char('=')
                                     + atributo(FConfigWebServices.VersaoDados);
    TNFSeParamsResponse params;
    params.Clear();
    params.Xml = AjustarQuebraDeLinha(lista, {});
    params.TagEnvio = elemento.DocElemento;
    params.Prefixo = ns.prefixo;
    params.Prefixo2 = ns.prefixoRps;
    params.NameSpace = ns.nameSpace;
    params.NameSpace2 = nameSpace2;
    params.IdAttr = GerarIdLote(Response.NumeroLote);
    params.Versao = versao;
    GerarMsgDadosEmitir(Response, params);
}

bool TZUDaNFSeProviderProprio::RpsComItens(TNFSeWebserviceResponse& Response)
{
    TNotasFiscais& notas = Componente().NotasFiscais();
    bool ok = true;
    for (int i = 0; i < notas.Count(); ++i)
        if (notas.Items(i).NFSe().Servico.ItemServico.Count() == 0) {
            adicionarErro(Response, "X999",
                          QStringLiteral("RPS %1 sem item de serviço: informe ao menos um serviço.")
                              .arg(notas.Items(i).NFSe().IdentificacaoRps.Numero));
            ok = false;
        }
    return ok;
}

void TZUDaNFSeProviderProprio::PrepararSubstituiNFSe(TNFSeSubstituiNFSeResponse& Response)
{
    if (Response.PedCanc.isEmpty()) {
        adicionarErro(Response, "X107", QStringLiteral("Pedido de Cancelamento não informado."));
        return;
    }
    TNotasFiscais& notas = Componente().NotasFiscais();
    if (notas.Count() < 1)
        adicionarErro(Response, "X002", QStringLiteral("Nenhum RPS adicionado ao componente."));
    if (notas.Count() > 1)
        adicionarErro(Response, "X003",
                      QStringLiteral("Conjunto de RPS transmitidos (máximo de 1 RPS) excedido. Quantidade atual: %1")
                          .arg(notas.Count()));
    if (Response.Erros.Count() > 0)
        return;

    const NamespacesMensagem ns = MontarNamespaces(FConfigMsgDados.SubstituirNFSe, FConfigMsgDados.SubstituirNFSe);
    TNotaFiscal& nota = notas.Items(0);
    nota.GerarXML();
    QString xml = AjustarQuebraDeLinha(comoUtf8(nota.XmlRps), {});
    if (FConfigAssinar.RpsSubstituirNFSe)
        xml = AssinarRps(xml, ns.prefixoRps);
    nota.XmlRps = xml;
    SalvarXmlRps(nota);
    xml = AjustarTagRps(SemDeclaracaoXml(nota.XmlRps));

    QString idAttr;
    if (!FConfigGeral.Identificador.isEmpty()) {
        QString digitos = platform::digitsOf(nota.NFSe().IdentificacaoRps.Numero);
        idAttr = QLatin1Char(' ') + FConfigGeral.Identificador + QLatin1Char('=')
                 + atributo(QStringLiteral("Sub_") + digitos);
    }
    TNFSeParamsResponse params;
    params.Clear();
    params.Xml = xml;
    params.TagEnvio = FConfigMsgDados.SubstituirNFSe.DocElemento;
    params.Prefixo = ns.prefixo;
    params.Prefixo2 = ns.prefixoRps;
    params.NameSpace = ns.nameSpace;
    params.IdAttr = idAttr;
    GerarMsgDadosSubstituiNFSe(Response, params);
}

void TZUDaNFSeProviderProprio::PrepararConsultaNFSe(TNFSeConsultaNFSeResponse& Response)
{
    switch (Response.InfConsultaNFSe.tpConsulta) {
    case TtpConsulta::tcPorNumero:
        Response.Metodo = TMetodo::tmConsultarNFSe;
        PrepararConsultaNFSeporNumero(Response);
        return;
    case TtpConsulta::tcPorFaixa:
    case TtpConsulta::tcPorPeriodo:
        Response.Metodo = TMetodo::tmConsultarNFSePorFaixa;
        PrepararConsultaNFSeporFaixa(Response);
        return;
    case TtpConsulta::tcServicoPrestado:
        Response.Metodo = TMetodo::tmConsultarNFSeServicoPrestado;
        PrepararConsultaNFSeServicoPrestado(Response);
        return;
    case TtpConsulta::tcServicoTomado:
        Response.Metodo = TMetodo::tmConsultarNFSeServicoTomado;
        PrepararConsultaNFSeServicoTomado(Response);
        return;
    case TtpConsulta::tcPorChave:
        Response.Metodo = TMetodo::tmConsultarNFSePorChave;
        PrepararConsultaNFSeporChave(Response);
        return;
    case TtpConsulta::tcPorCodigoVerificacao: break;
    }
    Response.Metodo = TMetodo::tmConsultarNFSe;
    adicionarErro(Response, "X001", QStringLiteral("Serviço não implementado pelo Provedor."));
}

void TZUDaNFSeProviderProprio::AssinarConsultaNFSe(TNFSeConsultaNFSeResponse& Response)
{
    switch (Response.InfConsultaNFSe.tpConsulta) {
    case TtpConsulta::tcPorChave: AssinarConsultaNFSeporChave(Response); return;
    case TtpConsulta::tcPorCodigoVerificacao:
        adicionarErro(Response, "X001", QStringLiteral("Serviço não implementado pelo Provedor."));
        return;
    default: TZUDaNFSeXProvider::AssinarConsultaNFSe(Response); return;
    }
}

void TZUDaNFSeProviderProprio::TratarRetornoConsultaNFSe(TNFSeConsultaNFSeResponse& Response)
{
    switch (Response.InfConsultaNFSe.tpConsulta) {
    case TtpConsulta::tcPorNumero: TratarRetornoConsultaNFSeporNumero(Response); return;
    case TtpConsulta::tcPorFaixa:
    case TtpConsulta::tcPorPeriodo: TratarRetornoConsultaNFSeporFaixa(Response); return;
    case TtpConsulta::tcServicoPrestado: TratarRetornoConsultaNFSeServicoPrestado(Response); return;
    case TtpConsulta::tcServicoTomado: TratarRetornoConsultaNFSeServicoTomado(Response); return;
    case TtpConsulta::tcPorChave: TratarRetornoConsultaNFSeporChave(Response); return;
    case TtpConsulta::tcPorCodigoVerificacao: return;
    }
}

void TZUDaNFSeProviderProprio::AssinarConsultaNFSeporChave(TNFSeConsultaNFSeResponse& Response)
{
    if (!FConfigAssinar.ConsultarNFSePorChave)
        return;
    const QString idAttr = FConfigAssinar.IncluirURI ? FConfigGeral.Identificador : QStringLiteral("ID");
    const TDocElement& e = FConfigMsgDados.ConsultarNFSePorChave;
    try {
        const QString idValor = GetIdSignatureValue(Response.ArquivoEnvio, e.DocElemento, idAttr);
        Response.ArquivoEnvio = Componente().SSL().Assinar(Response.ArquivoEnvio,
                                                           comDoisPontos(FConfigMsgDados.Prefixo) + e.DocElemento,
                                                           e.InfElemento, {}, {}, {}, idAttr, idValor);
    } catch (const std::exception& ex) {
        const auto* z = dynamic_cast<const EZUDaException*>(&ex);
        adicionarErro(Response, "X801",
                      QStringLiteral("Erro ao Assinar: ") + (z ? z->message() : QString::fromUtf8(ex.what())));
    }
}

void TZUDaNFSeProviderProprio::ChamarComToken(TNFSeWebserviceResponse& Response, const std::function<void()>& chamada)
{
    constexpr int kNaoAutorizado = 401;
    TNFSeGerarTokenResponse& token = Componente().WebService().GerarToken;
    const auto obter = [&] {
        if (!token.Token.isEmpty())
            return true;
        GerarToken();
        if (token.Erros.Count() == 0 && !token.Token.isEmpty())
            return true;
        Response.Clear();
        Response.Sucesso = false;
        for (const TNFSeEventoCollectionItem& e : token.Erros)
            adicionarErro(Response, "X999", QStringLiteral("Token não obtido: ") + e.Descricao);
        if (token.Erros.Count() == 0)
            adicionarErro(Response, "X999", QStringLiteral("Token não obtido: o serviço não devolveu o token."));
        return false;
    };
    if (!obter())
        return;
    chamada();
    if (Response.RespStatusCode == kNaoAutorizado) {
        token.Token.clear();
        if (obter())
            chamada();
    }
}

} // namespace kiv::fiscal::nfse
