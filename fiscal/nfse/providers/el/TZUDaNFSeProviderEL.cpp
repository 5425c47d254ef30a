#include "fiscal/nfse/providers/el/TZUDaNFSeProviderEL.h"

#include "fiscal/base/EZUDaException.h"
#include "fiscal/nfse/TNFSe.h"
#include "fiscal/nfse/TZUDaNFSeX.h"
#include "fiscal/nfse/providers/ABRASFComum.h"
#include "fiscal/nfse/providers/ProvedorMunicipal.h"
#include "fiscal/nfse/providers/TabelaRps.h"
#include "fiscal/nfse/providers/el/TNFSeEL.h"
#include "fiscal/nfse/webservice/CorpoSoap.h"
#include "fiscal/nfse/webservice/TZUDaNFSeXWebservice.h"
#include "platform/xml/XmlDocument.h"

#include <QRegularExpression>

namespace kiv::fiscal::nfse {

using abrasf::erro;
using abrasf::filho;

using E = soap::Elemento;
using platform::xml::XmlDocument;
using platform::xml::XmlNode;
using rps::Digitos;

namespace {

// The layout's and the service's namespaces when the municipality's table gives none.
constexpr const char* kLayout = "http://www.el.com.br/nfse/xsd/el-nfse.xsd";
constexpr const char* kServico = "http://www.el.com.br/el-issonline/";
constexpr const char* kXsi = "http://www.w3.org/2001/XMLSchema-instance";
constexpr const char* kXsd = "http://www.w3.org/2001/XMLSchema";

using SN = TnfseSituacaoTributaria;
constexpr detail::Linha<SN> kRetencao[] = {{SN::stNormal, "1", "Não Retido"}, {SN::stRetencao, "2", "Retido"}};
using RE = TnfseRegimeEspecialTributacao;
constexpr detail::Linha<RE> kRegime[] = {
    {RE::retNenhum, "0"},   {RE::retMicroempresaMunicipal, "1"},    {RE::retEstimativa, "2"},
    {RE::retSociedadeProfissionais, "3"}, {RE::retCooperativa, "4"}, {RE::retMicroempresarioIndividual, "5"},
    {RE::retMicroempresarioEmpresaPP, "6"}};
using SL = TSituacaoLoteRps;
constexpr detail::Linha<SL> kLote[] = {{SL::sLoteNaoProcessado, "1", "Lote Não Processado"},
                                       {SL::sLoteProcessadoErro, "2", "Lote Processado com Erro"},
                                       {SL::sLoteProcessadoAviso, "3", "Lote Processado com Aviso"},
                                       {SL::sLoteProcessadoSucesso, "4", "Lote Processado com Sucesso"}};

// Every "return" text of the opening reply is the session hash: saved as asterisks.
QByteArray semHash(const QByteArray& r)
{
    static const QRegularExpression re(QStringLiteral("(<(?:[\\w.-]+:)?return(?:\\s[^>]*)?>)([^<]*)(</(?:[\\w.-]+:)?return\\s*>)"));
    QString t = QString::fromUtf8(r);
    QString saida;
    qsizetype desde = 0;
    for (QRegularExpressionMatchIterator it = re.globalMatch(t); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        saida += QStringView(t).mid(desde, m.capturedStart(2) - desde) + QString(m.capturedLength(2), QLatin1Char('*'));
        desde = m.capturedEnd(2);
    }
    saida += QStringView(t).mid(desde);
    return saida.toUtf8();
}

} // namespace

class TZUDaNFSeXWebserviceEL : public TZUDaNFSeXWebserviceSoap11 {
public:
    TZUDaNFSeXWebserviceEL(TZUDaNFSeX* o, TMetodo m, const QString& url, const QString& metodo)
        : TZUDaNFSeXWebserviceSoap11(o, m, url, metodo), FpMetodo(m)
    {
    }

#define KIV_EL_OPERACAO(Nome)                                                                                 \
    QString Nome(const QString&, const QString& AMSG) override                                               \
    {                                                                                                         \
        FPMsgOrig = AMSG;                                                                                     \
        return Executar({}, AMSG, {}, {});                                                                    \
    }
    KIV_EL_OPERACAO(Recepcionar)
    KIV_EL_OPERACAO(ConsultarLote)
    KIV_EL_OPERACAO(ConsultarSituacao)
    KIV_EL_OPERACAO(ConsultarNFSePorRps)
    KIV_EL_OPERACAO(ConsultarNFSe)
    KIV_EL_OPERACAO(Cancelar)
    KIV_EL_OPERACAO(AbrirSessao)
    KIV_EL_OPERACAO(FecharSessao)
#undef KIV_EL_OPERACAO

protected:
    // The body's content parsed; a "return" the service sends escaped is read as its own document.
    QString TratarXmlRetornado(const QString& aXML) override
    {
        return soap::AbrirDocumentoInterno(TZUDaNFSeXWebserviceSoap11::TratarXmlRetornado(aXML), {QStringLiteral("return")});
    }
    void SalvarRetornoWebService(const QByteArray& ARetorno) override
    {
        TZUDaNFSeXWebserviceSoap11::SalvarRetornoWebService(FpMetodo == TMetodo::tmAbrirSessao ? semHash(ARetorno) : ARetorno);
    }
    void SalvarRetornoDadosMsg(const QString& ARetorno) override
    {
        TZUDaNFSeXWebserviceSoap11::SalvarRetornoDadosMsg(
            FpMetodo == TMetodo::tmAbrirSessao ? QString::fromUtf8(semHash(ARetorno.toUtf8())) : ARetorno);
    }

private:
    TMetodo FpMetodo;
};

void TZUDaNFSeProviderEL::Configuracao()
{
    TZUDaNFSeProviderProprio::Configuracao();
    TConfigGeral& g = FConfigGeral;
    g.UseCertificateHTTP = false;
    g.ModoEnvio = TmodoEnvio::meLoteAssincrono;
    g.NumMaxRpsEnviar = 5;
    g.DetalharServico = true;
    g.Autenticacao.RequerCertificado = false;
    g.Autenticacao.RequerLogin = true;
    TZUDaNFSeXServicosDispobilizados& s = g.ServicosDisponibilizados;
    s.EnviarLoteAssincrono = s.ConsultarSituacao = s.ConsultarLote = s.ConsultarRps = s.ConsultarNfse = s.CancelarNfse = true;
    g.Particularidades.PermiteTagOutrasInformacoes = g.Particularidades.PermiteMaisDeUmServico = true;
    SetXmlNameSpace(NamespaceDoServico(*this, QString::fromLatin1(kLayout)));
    // The town's schema is not part of the project: nothing is validated against it.
    SetSchema(QStringLiteral("el-nfse.xsd"));
    FConfigSchemas.Validar = false;
    FCodigos.SituacaoTributaria = {kRetencao, kRetencao, kRetencao, {}};
    FCodigos.RegimeEspecialTributacao.escrita = FCodigos.RegimeEspecialTributacao.leitura = kRegime;
    FCodigos.SituacaoLoteRps = {kLote, kLote, kLote, {}};
}

std::unique_ptr<TNFSeWClass> TZUDaNFSeProviderEL::CriarGeradorXml(TNFSe& ANFSe) { return std::make_unique<TNFSeW_EL>(ANFSe, *this); }
std::unique_ptr<TNFSeRClass> TZUDaNFSeProviderEL::CriarLeitorXml(TNFSe& ANFSe) { return std::make_unique<TNFSeR_EL>(ANFSe, *this); }

std::unique_ptr<TZUDaNFSeXWebservice> TZUDaNFSeProviderEL::CriarClienteWebService(TMetodo AMetodo)
{
    return ClienteMunicipal<TZUDaNFSeXWebserviceEL>(*this, AMetodo);
}

namespace {

QString servicoEL(IZUDaNFSeXProvider&) { return QString::fromLatin1(kServico); }

// A request element of the service, "el" declared on it, the issuer's CNPJ first.
QString pedido(const char* nome, const TEmitenteConfNFSe& e, QList<E> resto, IZUDaNFSeXProvider& p)
{
    resto.prepend(E::Com(QStringLiteral("identificacaoPrestador"), Digitos(e.CNPJ)));
    return soap::Montar(E::Grupo(QStringLiteral("el:") + QString::fromLatin1(nome), resto,
                                 {{QStringLiteral("xmlns:el"), servicoEL(p)}}));
}

} // namespace

// ---- the session ----

QString TZUDaNFSeProviderEL::Sessao(TMetodo metodo, const QString& mensagem, TNFSeWebserviceResponse& destino)
{
    TNFSeEmiteResponse& emissao = Componente().WebService().Emite;
    try {
        std::unique_ptr<TZUDaNFSeXWebservice> c = CriarClienteWebService(metodo);
        c->Prefixo = emissao.NumeroLote;
        const QString r = metodo == TMetodo::tmAbrirSessao ? c->AbrirSessao(FConfigMsgDados.DadosCabecalho, mensagem)
                                                           : c->FecharSessao(FConfigMsgDados.DadosCabecalho, mensagem);
        if (r.trimmed().isEmpty())
            erro(destino, "X201", QStringLiteral("WebService retornou um XML vazio."));
        return r;
    } catch (const std::exception& e) {
        const auto* z = dynamic_cast<const EZUDaException*>(&e);
        erro(destino, "X999", QStringLiteral("Erro de Conexão: ") + Componente().SemCredenciais(z ? z->message() : QString::fromUtf8(e.what())));
        return {};
    }
}

bool TZUDaNFSeProviderEL::AbreSessao(TNFSeEmiteResponse& Response)
{
    const TEmitenteConfNFSe& e = Componente().Configuracoes().Geral().Emitente;
    if (Response.NumeroLote.isEmpty())
        erro(Response, "X111", QStringLiteral("Número do Lote não informado."));
    else if (e.CNPJ.isEmpty())
        erro(Response, "X130", QStringLiteral("Emitente.CNPJ não informado."));
    else if (e.WSSenha.isEmpty())
        erro(Response, "X120", QStringLiteral("Emitente.WSSenha não informada."));
    if (Response.Erros.Count() > 0)
        return false;
    Componente().SetStatus(TStatusZUDaNFSe::stNFSeAbrirSessao);
    const QString msg = soap::Montar(E::Grupo(QStringLiteral("el:autenticarContribuinte"),
                                              {E::Com(QStringLiteral("identificacaoPrestador"), Digitos(e.CNPJ)),
                                               E::Com(QStringLiteral("senha"), e.WSSenha)},
                                              {{QStringLiteral("xmlns:el"), servicoEL(*this)}}));
    const QString r = Sessao(TMetodo::tmAbrirSessao, msg, Response);
    Componente().SetStatus(TStatusZUDaNFSe::stNFSeIdle);
    if (Response.Erros.Count() > 0)
        return false;
    TNFSeAbreSessaoResponse sessao;
    try {
        const XmlDocument d = XmlDocument::parse(r);
        ProcessarMensagemErros(d.root(), sessao, QStringLiteral("mensagens"), QStringLiteral("return"));
        const XmlNode ret = filho(d.root(), "return");
        // A hash is a bare text; a "return" holding the messages is none.
        FPHash = ret && ret.childElements().isEmpty() ? ret.text().trimmed() : QString();
    } catch (const std::exception& ex) {
        const auto* z = dynamic_cast<const EZUDaException*>(&ex);
        erro(Response, "X999", QStringLiteral("Erro de Conexão: ") + (z ? z->message() : QString::fromUtf8(ex.what())));
        return false;
    }
    for (const TNFSeEventoCollectionItem& m : sessao.Erros) {
        TNFSeEventoCollectionItem& i = Response.Erros.New();
        i.Codigo = m.Codigo;
        i.Descricao = m.Descricao;
        i.Correcao = m.Correcao;
    }
    if (FPHash.isEmpty())
        erro(Response, "X215", QStringLiteral("Identificacao do Prestador ou Senha inválida."));
    return Response.Erros.Count() == 0;
}

// The closing's failures do not undo a batch the town took: they are alerts of the emission.
void TZUDaNFSeProviderEL::FechaSessao(TNFSeEmiteResponse& Response)
{
    Componente().SetStatus(TStatusZUDaNFSe::stNFSeFecharSessao);
    TNFSeFechaSessaoResponse sessao;
    const QString msg = soap::Montar(E::Grupo(QStringLiteral("el:finalizarSessao"),
                                              {E::Com(QStringLiteral("hashIdentificador"), FPHash)},
                                              {{QStringLiteral("xmlns:el"), servicoEL(*this)}}));
    const QString r = Sessao(TMetodo::tmFecharSessao, msg, sessao);
    if (!r.trimmed().isEmpty()) {
        try {
            const XmlDocument d = XmlDocument::parse(r);
            ProcessarMensagemErros(d.root(), sessao, QStringLiteral("mensagens"), QStringLiteral("return"));
        } catch (const std::exception&) {
            erro(sessao, "X999", QStringLiteral("Erro de Conexão: resposta ilegível ao fechar a sessão."));
        }
    }
    for (const TNFSeEventoCollectionItem& m : sessao.Erros) {
        TNFSeEventoCollectionItem& i = Response.Alertas.New();
        i.Codigo = m.Codigo;
        i.Descricao = QStringLiteral("Fechamento da sessão: ") + m.Descricao;
    }
    Componente().SetStatus(TStatusZUDaNFSe::stNFSeIdle);
}

void TZUDaNFSeProviderEL::Emite()
{
    TNFSeEmiteResponse& r = Componente().WebService().Emite;
    // A hash of an earlier session is never used again.
    FPHash.clear();
    r.Erros.Clear();
    r.Alertas.Clear();
    r.RespStatusCode = 0;
    if (!AbreSessao(r)) {
        r.Sucesso = false;
        FPHash.clear();
        return;
    }
    TZUDaNFSeProviderProprio::Emite();
    FechaSessao(r);
    FPHash.clear();
}

// ---- the batch ----

// The RPS inside the batch: its content under a plain "Rps".
QString TZUDaNFSeProviderEL::AjustarTagRps(const QString& AXml)
{
    const XmlDocument d = XmlDocument::parse(AXml);
    QList<E> filhos;
    for (const XmlNode& c : d.root().childElements())
        filhos << E::Com({}, QString::fromUtf8(XmlDocument::elementToXml(c)), soap::Forma::Marcacao);
    return soap::Montar(E::Grupo(QStringLiteral("Rps"), filhos));
}

void TZUDaNFSeProviderEL::GerarMsgDadosEmitir(TNFSeEmiteResponse& Response, TNFSeParamsResponse& Params)
{
    const TEmitenteConfNFSe& e = Componente().Configuracoes().Geral().Emitente;
    const QString lote = Response.NumeroLote.size() < 13 ? Response.NumeroLote.rightJustified(13, QLatin1Char('0')) : Response.NumeroLote;
    const QString cnpj = Digitos(e.CNPJ);
    const QString ns = FConfigMsgDados.LoteRps.xmlns;
    const QString documento = soap::Montar(E::Grupo(
        QStringLiteral("LoteRps"),
        {E::Com(QStringLiteral("Id"), lote), E::Com(QStringLiteral("NumeroLote"), Response.NumeroLote),
         E::Com(QStringLiteral("QuantidadeRps"), QString::number(Componente().NotasFiscais().Count())),
         E::Grupo(QStringLiteral("IdentificacaoPrestador"),
                  {E::Com(QStringLiteral("CpfCnpj"), cnpj),
                   E::Com(QStringLiteral("IndicacaoCpfCnpj"), cnpj.size() == 14 ? QStringLiteral("2") : QStringLiteral("1")),
                   E::Com(QStringLiteral("InscricaoMunicipal"), Digitos(e.InscMun))}),
         E::Com(QStringLiteral("ListaRps"), Params.Xml, soap::Forma::Marcacao)},
        {{QStringLiteral("xmlns"), ns}, {QStringLiteral("xmlns:xsi"), QString::fromLatin1(kXsi)},
         {QStringLiteral("xmlns:xsd"), QString::fromLatin1(kXsd)},
         {QStringLiteral("xsi:schemaLocation"), ns + QStringLiteral(" el-nfse.xsd ")}}));
    Response.ArquivoEnvio = pedido("EnviarLoteRpsEnvio", e,
                                   {E::Com(QStringLiteral("hashIdentificador"), FPHash),
                                    E::Com(QStringLiteral("arquivo"), documento, soap::Forma::CData)},
                                   *this);
}

// ---- the replies ----

bool TZUDaNFSeProviderEL::LerResposta(TNFSeWebserviceResponse& Response, const std::function<void(const XmlNode&)>& ler)
{
    if (Response.ArquivoRetorno.trimmed().isEmpty()) {
        erro(Response, "X201", QStringLiteral("WebService retornou um XML vazio."));
        return false;
    }
    try {
        const XmlDocument d = XmlDocument::parse(Response.ArquivoRetorno);
        ProcessarMensagemErros(d.root(), Response, QStringLiteral("mensagens"), QStringLiteral("return"));
        Response.Sucesso = Response.Erros.Count() == 0;
        ler(d.root());
    } catch (const std::exception& e) {
        const auto* z = dynamic_cast<const EZUDaException*>(&e);
        erro(Response, "X999", QStringLiteral("Erro de Conexão: ") + (z ? z->message() : QString::fromUtf8(e.what())));
    }
    Response.Sucesso = Response.Erros.Count() == 0;
    return Response.Sucesso;
}

void TZUDaNFSeProviderEL::ProcessarMensagemErros(const XmlNode& RootNode, TNFSeWebserviceResponse& Response,
                                                 const QString& AListTag, const QString& AMessageTag)
{
    const XmlNode m = RootNode.childByLocalName(AMessageTag);
    for (const XmlNode& l : (m ? m : RootNode).childElements(AListTag)) {
        const XmlNode dentro = l.childByLocalName(QByteArrayView("mensagens"));
        QString texto = dentro ? dentro.text().trimmed() : QString();
        if (texto.isEmpty())
            texto = l.text().trimmed();
        TNFSeEventoCollectionItem& i = Response.Erros.New();
        if (!texto.contains(QLatin1String(" - "))) {
            i.Descricao = texto;
            continue;
        }
        const QStringList partes = texto.split(QStringLiteral(" - "));
        i.Codigo = partes.value(0).trimmed();
        i.Descricao = partes.value(1).trimmed();
        if (partes.size() == 3)
            i.Correcao = partes.value(2).trimmed();
    }
}

void TZUDaNFSeProviderEL::TratarRetornoEmitir(TNFSeEmiteResponse& Response)
{
    LerResposta(Response, [&](const XmlNode& raiz) {
        const XmlNode ret = filho(raiz, "return");
        if (!ret)
            return;
        Response.Data = QDateTime::fromString(abrasf::texto(ret, "dataRecebimento"), Qt::ISODate);
        if (const QString l = abrasf::texto(ret, "numeroLote"); !l.isEmpty())
            Response.NumeroLote = l;
        Response.Protocolo = abrasf::texto(ret, "numeroProtocolo");
        // A batch taken has a protocol: a reply with neither it nor a message is no receipt.
        if (Response.Erros.Count() == 0 && Response.Protocolo.isEmpty())
            erro(Response, "X212", QStringLiteral("Protocolo do lote não retornado."));
    });
}

void TZUDaNFSeProviderEL::PrepararConsultaSituacao(TNFSeConsultaSituacaoResponse& Response)
{
    if (Response.Protocolo.isEmpty()) {
        erro(Response, "X101", QStringLiteral("Número do Protocolo não informado."));
        return;
    }
    Response.ArquivoEnvio = pedido("ConsultarSituacaoLoteRpsEnvio", Componente().Configuracoes().Geral().Emitente,
                                   {E::Com(QStringLiteral("numeroProtocolo"), Response.Protocolo)}, *this);
}

void TZUDaNFSeProviderEL::TratarRetornoConsultaSituacao(TNFSeConsultaSituacaoResponse& Response)
{
    LerResposta(Response, [&](const XmlNode& raiz) {
        const XmlNode ret = filho(raiz, "return");
        if (!ret)
            return;
        Response.NumeroLote = abrasf::texto(ret, "numeroLote");
        Response.Situacao = abrasf::texto(ret, "situacaoLoteRps");
        bool ok = false;
        const TSituacaoLoteRps s = StrToSituacaoLoteRps(ok, Response.Situacao);
        Response.DescSituacao = ok ? SituacaoLoteRpsToDescr(s) : QString();
    });
}

void TZUDaNFSeProviderEL::PrepararConsultaLoteRps(TNFSeConsultaLoteRpsResponse& Response)
{
    if (Response.Protocolo.isEmpty()) {
        erro(Response, "X101", QStringLiteral("Número do Protocolo não informado."));
        return;
    }
    Response.ArquivoEnvio = pedido("ConsultarLoteRpsEnvio", Componente().Configuracoes().Geral().Emitente,
                                   {E::Com(QStringLiteral("numeroProtocolo"), Response.Protocolo)}, *this);
}

void TZUDaNFSeProviderEL::PrepararConsultaNFSeporRps(TNFSeConsultaNFSeporRpsResponse& Response)
{
    if (Response.NumeroRps.isEmpty()) {
        erro(Response, "X102", QStringLiteral("Número do RPS/DPS não informado."));
        return;
    }
    const TEmitenteConfNFSe& e = Componente().Configuracoes().Geral().Emitente;
    Response.ArquivoEnvio = soap::Montar(E::Grupo(QStringLiteral("el:ConsultarNfseRpsEnvio"),
                                                  {E::Com(QStringLiteral("identificacaoRps"), Response.NumeroRps),
                                                   E::Com(QStringLiteral("identificacaoPrestador"), Digitos(e.CNPJ))},
                                                  {{QStringLiteral("xmlns:el"), servicoEL(*this)}}));
}

void TZUDaNFSeProviderEL::PrepararConsultaNFSeporNumero(TNFSeConsultaNFSeResponse& Response)
{
    if (Response.InfConsultaNFSe.NumeroIniNFSe.isEmpty()) {
        erro(Response, "X108", QStringLiteral("Número da NFSe não informado."));
        return;
    }
    Response.Metodo = TMetodo::tmConsultarNFSe;
    Response.ArquivoEnvio = pedido("ConsultarNfseEnvio", Componente().Configuracoes().Geral().Emitente,
                                   {E::Com(QStringLiteral("numeroNfse"), Response.InfConsultaNFSe.NumeroIniNFSe)}, *this);
}

void TZUDaNFSeProviderEL::PrepararCancelaNFSe(TNFSeCancelaNFSeResponse& Response)
{
    if (Response.InfCancelamento.NumeroNFSe.isEmpty()) {
        erro(Response, "X108", QStringLiteral("Número da NFSe não informado."));
        return;
    }
    Response.ArquivoEnvio = pedido("CancelarNfseEnvio", Componente().Configuracoes().Geral().Emitente,
                                   {E::Com(QStringLiteral("numeroNfse"), Response.InfCancelamento.NumeroNFSe)}, *this);
}

// The NFS-e document of a returned note: the RPS's groups and the note's number and ids, built as a tree.
void TZUDaNFSeProviderEL::GuardarNota(TNotaFiscal* nota, const XmlNode& n)
{
    if (!nota)
        return;
    const QString origem = nota->XmlRps.isEmpty() ? nota->XmlNfse() : nota->XmlRps;
    XmlDocument rps;
    try {
        rps = XmlDocument::parse(origem);
    } catch (const std::exception&) {
        return;
    }
    XmlNode r = rps.root();
    if (r && !r.hasLocalName("Rps"))
        r = filho(r, "Nfse") ? filho(r, "Nfse") : r;
    const auto copia = [&](const XmlNode& de, const char* nome) {
        const XmlNode e = filho(de, nome);
        return E::Com({}, e ? QString::fromUtf8(XmlDocument::elementToXml(e)) : QString(), soap::Forma::Marcacao);
    };
    const XmlNode tipoDe = filho(r, "IdentificacaoRps") ? filho(r, "IdentificacaoRps") : filho(r, "IdentificacaoNfse");
    const QString rpsNumero = abrasf::texto(n, "rpsNumero");
    const QString documento = soap::Montar(E::Grupo(
        QStringLiteral("notasFiscais"),
        {E::Grupo(QStringLiteral("Nfse"),
                  {E::Com(QStringLiteral("Id"), abrasf::texto(n, "idNota")), copia(r, "LocalPrestacao"), copia(r, "IssRetido"),
                   copia(r, "DataEmissao"),
                   E::Grupo(QStringLiteral("IdentificacaoNfse"),
                            {E::Com(QStringLiteral("Numero"), abrasf::texto(n, "numero")), E::Com(QStringLiteral("NumeroRps"), rpsNumero),
                             E::Com(QStringLiteral("Serie"), QStringLiteral("NFS-e")), copia(tipoDe, "Tipo")}),
                   copia(r, "DadosPrestador"), copia(r, "DadosTomador"), copia(r, "Servicos"), copia(r, "Valores"),
                   copia(r, "Status")})},
        {{QStringLiteral("xmlns"), FConfigMsgDados.XmlRps.xmlns}}));
    nota->setXmlNfse(documento);
    SalvarXmlNfse(*nota);
}

namespace {

// The note of a reply: "return", or the "nfeRpsNotaFiscal" in it.
XmlNode notaDe(const XmlNode& raiz, const char* dentro)
{
    const XmlNode ret = filho(raiz, "return");
    const XmlNode n = filho(ret, dentro);
    return n ? n : ret;
}

template <class R>
void lerNota(R& Response, const XmlNode& n)
{
    Response.Data = QDateTime::fromString(abrasf::texto(n, "dataProcessamento"), Qt::ISODate);
    Response.idNota = abrasf::texto(n, "idNota");
    Response.NumeroNota = abrasf::texto(n, "numero");
    Response.Situacao = abrasf::texto(n, "situacao");
}

} // namespace

void TZUDaNFSeProviderEL::TratarRetornoCancelaNFSe(TNFSeCancelaNFSeResponse& Response)
{
    LerResposta(Response, [&](const XmlNode& raiz) {
        if (const XmlNode n = notaDe(raiz, "nfeRpsNotaFiscal"))
            lerNota(Response, n);
    });
}

void TZUDaNFSeProviderEL::TratarRetornoConsultaNFSeporRps(TNFSeConsultaNFSeporRpsResponse& Response)
{
    LerResposta(Response, [&](const XmlNode& raiz) {
        const XmlNode n = notaDe(raiz, "nfeRpsNotaFiscal");
        if (!n)
            return;
        lerNota(Response, n);
        Response.NumeroRps = abrasf::texto(n, "rpsNumero");
        // No note in the reply: nothing the town holds for this RPS.
        if (Response.NumeroNota.isEmpty()) {
            if (Response.Erros.Count() == 0)
                erro(Response, "X203", QStringLiteral("Não foi retornado nenhuma NFSe."));
            return;
        }
        GuardarNota(Componente().NotasFiscais().FindByRps(Response.NumeroRps), n);
    });
}

void TZUDaNFSeProviderEL::TratarRetornoConsultaNFSeporNumero(TNFSeConsultaNFSeResponse& Response)
{
    LerResposta(Response, [&](const XmlNode& raiz) {
        const XmlNode n = filho(raiz, "return");
        if (!n)
            return;
        lerNota(Response, n);
        Response.NumeroRps = abrasf::texto(n, "rpsNumero");
        GuardarNota(Componente().NotasFiscais().FindByRps(Response.NumeroRps), n);
    });
}

void TZUDaNFSeProviderEL::TratarRetornoConsultaLoteRps(TNFSeConsultaLoteRpsResponse& Response)
{
    LerResposta(Response, [&](const XmlNode& raiz) {
        const XmlNode n = notaDe(raiz, "notasFiscais");
        if (!n)
            return;
        lerNota(Response, n);
        Response.idRps = abrasf::texto(n, "idRps");
        Response.NumeroRps = abrasf::texto(n, "rpsNumero");
        TNotasFiscais& notas = Componente().NotasFiscais();
        if (notas.Count() == 0)
            return;
        const auto resumo = [&](const XmlNode& e) {
            TNFSeResumoCollectionItem& r = Response.Resumos.New();
            r.idNota = abrasf::texto(e, "idNota");
            r.idRps = abrasf::texto(e, "idRps");
            r.NumeroNota = abrasf::texto(e, "numero");
            r.Data = QDateTime::fromString(abrasf::texto(e, "dataProcessamento"), Qt::ISODate);
            r.Situacao = abrasf::texto(e, "situacao");
            r.NumeroRps = abrasf::texto(e, "rpsNumero");
        };
        const QList<XmlNode> lista = n.childElements(QStringLiteral("nfeRpsNotaFiscal"));
        for (const XmlNode& e : lista) {
            resumo(e);
            GuardarNota(notas.FindByRps(abrasf::texto(e, "rpsNumero")), e);
        }
        if (!lista.isEmpty())
            return;
        if (Response.NumeroNota.isEmpty()) {
            erro(Response, "X203", QStringLiteral("Não foi retornado nenhuma NFSe."));
            return;
        }
        resumo(n);
        TNotaFiscal* nota = notas.FindByNFSe(Response.NumeroNota);
        GuardarNota(nota ? nota : notas.FindByRps(Response.NumeroRps), n);
    });
}

} // namespace kiv::fiscal::nfse
