/*
 * Exchanges RPS batches, queries and cancellations with a SOAP 1.1 service that takes one message
 * parameter followed by the town code, the issuer's CNPJ and an access key. For a batch or its
 * test, PrepararEmitir checks and joins the RPS and GerarMsgDadosEmitir wraps them; the queries
 * and the cancellation send a bare number. The table of operations names the parameter that Corpo
 * fills with the message. Batch replies give a protocol, and the queries by batch and by RPS share
 * LerNotas, which loads the returned notes into the component and saves them.
 */
#include "fiscal/nfse/providers/nfsebrasil/TZUDaNFSeProviderNFSeBrasil.h"

#include "fiscal/nfse/TZUDaNFSeX.h"
#include "fiscal/nfse/providers/ABRASFComum.h"
#include "fiscal/nfse/providers/ProvedorMunicipal.h"
#include "fiscal/nfse/providers/nfsebrasil/TNFSeNFSeBrasil.h"
#include "fiscal/nfse/webservice/TZUDaNFSeXWebserviceTabela.h"

namespace kiv::fiscal::nfse {

using namespace abrasf;
using E = soap::Elemento;
using F = soap::Forma;
using O = OperacaoWS;

namespace {

constexpr const char* kXsi = "http://www.w3.org/2001/XMLSchema-instance";
constexpr const char* kXsd = "http://www.w3.org/2001/XMLSchema";
constexpr const char* kCodificacao = "http://schemas.xmlsoap.org/soap/encoding/";
// The schema namespace of the RPS in each environment.
constexpr const char* kNsProducao = "http://www.nfsebrasil.net.br/nfse/rps/xsd/rps.xsd";
constexpr const char* kNsHomologacao = "http://homologacao.nfsebrasil.net.br/nfse/rps/xsd/rps.xsd";

// `parametro` is the element holding the message; `acao` the operation's name after "#".
constexpr LinhaOperacaoWS kOperacoes[] = {
    {O::Recepcionar, "urn:tm_lote_rps_service.importarLoteRPS", "tm_lote_rps_service.importarLoteRPS",
     {"return", "RespostaLoteRps"}, F::CData, "xml"},
    {O::ConsultarLote, "urn:tm_lote_rps_service.consultarLoteRPS", "tm_lote_rps_service.consultarLoteRPS", {"return"},
     F::Texto, "protocolo"},
    {O::ConsultarNFSePorRps, "urn:tm_lote_rps_service.consultarRPS", "tm_lote_rps_service.consultarRPS", {"return"},
     F::Texto, "numeroRPS"},
    {O::ConsultarNFSe, "urn:tm_lote_rps_service.consultarNFSE", "tm_lote_rps_service.consultarNFSE",
     {"return", "ConsultarNfseResposta"}, F::Texto, "numeroNFSE"},
    {O::Cancelar, "urn:tm_lote_rps_service.cancelarNFSE", "tm_lote_rps_service.cancelarNFSE",
     {"return", "ConsultarNfseResposta"}, F::Texto, "numeroNFSE"},
    {O::TesteEnvio, "urn:tm_lote_rps_service.testarLoteRPSRequest", "tm_lote_rps_service.testarLoteRPS",
     {"return", "RespostaLoteRps"}, F::Texto, "xml"},
};

const QString kTipoTexto = QStringLiteral("xsd:string");

// The "xsi" and "xsd" prefixes used here are declared by the web service class in Namespaces;
// without those declarations the attribute would not resolve.
E textoTipado(const QString& nome, const QString& valor)
{
    E e = E::Com(nome, valor);
    e.atributos.append({QStringLiteral("xsi:type"), kTipoTexto});
    return e;
}

} // namespace

// Wraps the message in the operation's element, where the table gives the parameter's name and its
// form: CDATA for the batch that is sent, text for the other operations.
class TZUDaNFSeXWebserviceNFSeBrasil : public TZUDaNFSeXWebserviceTabela<TZUDaNFSeXWebserviceSoap11> {
public:
    TZUDaNFSeXWebserviceNFSeBrasil(TZUDaNFSeX* AOwner, TMetodo AMetodo, const QString& AURL, const QString& AMethod)
        : TZUDaNFSeXWebserviceTabela(kOperacoes, AOwner, AMetodo, AURL, AMethod)
    {
        // The reply travels escaped inside "return".
        DocumentoInterno = {QStringLiteral("return")};
    }

protected:
    QString Corpo(const LinhaOperacaoWS& l, const QString&, const QString& AMSG) override
    {
        const TGeralConfNFSe& g = Componente().Configuracoes().Geral();
        E mensagem = E::Com(QString::fromLatin1(l.parametro), AMSG, l.forma);
        // The type is added to the message for the two operations that carry a document; a
        // protocol or a number goes without it. The three parameters after it are typed in every
        // call.
        if (l.operacao == O::Recepcionar || l.operacao == O::TesteEnvio)
            mensagem.atributos.append({QStringLiteral("xsi:type"), kTipoTexto});
        // The CNPJ goes without its mask and the key in lower case, so a key configured as "AB12"
        // is sent as "ab12".
        return soap::Montar(E::Grupo(
            QString::fromLatin1(l.elemento),
            {mensagem, textoTipado(QStringLiteral("codMunicipio"), QString::number(g.CodigoMunicipio())),
             textoTipado(QStringLiteral("cnpjPrestador"), soDigitos(g.Emitente.CNPJ)),
             textoTipado(QStringLiteral("hashValidador"), g.Emitente.WSChaveAcesso.toLower())},
            {{QStringLiteral("soapenv:encodingStyle"), QString::fromLatin1(kCodificacao)}}));
    }
    // The action comes from its own column because it can differ from the element: the test uses
    // the element "testarLoteRPSRequest" and the action "testarLoteRPS". A query by number gives
    // "urn:loterpswsdl#tm_lote_rps_service.consultarNFSE".
    QString Acao(const LinhaOperacaoWS& l) override
    {
        return QStringLiteral("urn:loterpswsdl#") + QString::fromLatin1(l.acao);
    }
    QStringList Namespaces(const LinhaOperacaoWS&) override
    {
        // "urn" serves the element names in the table, "xsi" and "xsd" the type attributes that
        // Corpo writes.
        return {DeclaracaoNamespace(QStringLiteral("urn"), QStringLiteral("urn:loterpswsdl")),
                DeclaracaoNamespace(QStringLiteral("xsi"), QString::fromLatin1(kXsi)),
                DeclaracaoNamespace(QStringLiteral("xsd"), QString::fromLatin1(kXsd))};
    }
};

void TZUDaNFSeProviderNFSeBrasil::Configuracao()
{
    // The base settings come first; the lines below replace the ones that differ for this service.
    TZUDaNFSeProviderABRASFv1::Configuracao();
    TConfigGeral& g = FConfigGeral;
    g.UseCertificateHTTP = false;
    g.ConsultaSitLote = false;
    g.Autenticacao.RequerCertificado = false;
    // This single key is the one that Corpo sends as "hashValidador".
    g.Autenticacao.RequerChaveAcesso = true;
    g.ServicosDisponibilizados.ConsultarSituacao = false;
    g.ServicosDisponibilizados.TestarEnvio = true;
    // GerarMsgDadosEmitir puts this prefix on the root of the test document and on its namespace
    // declaration.
    FConfigMsgDados.Prefixo = QStringLiteral("xs");
    // The environment is read at this moment, so it must be set before this method runs; a later
    // change has no effect on the namespace until the method runs again.
    SetXmlNameSpace(QString::fromLatin1(g.Ambiente == TZUDaTipoAmbiente::taHomologacao ? kNsHomologacao : kNsProducao));
    FConfigMsgDados.ConsultarNFSe.DocElemento = QStringLiteral("ConsultarNfsePorRpsEnvio");
    FConfigWebServices.AtribVerLote = QStringLiteral("versao=\"1\"");
    SetSchema(QStringLiteral("rps.xsd"));
    FConfigSchemas.Validar = false;
}

std::unique_ptr<TNFSeWClass> TZUDaNFSeProviderNFSeBrasil::CriarGeradorXml(TNFSe& ANFSe)
{
    return std::make_unique<TNFSeW_NFSeBrasil>(ANFSe, *this);
}

std::unique_ptr<TNFSeRClass> TZUDaNFSeProviderNFSeBrasil::CriarLeitorXml(TNFSe& ANFSe)
{
    return std::make_unique<TNFSeR_NFSeBrasil>(ANFSe, *this);
}

std::unique_ptr<TZUDaNFSeXWebservice> TZUDaNFSeProviderNFSeBrasil::CriarClienteWebService(TMetodo AMetodo)
{
    return ClienteMunicipal<TZUDaNFSeXWebserviceNFSeBrasil>(*this, AMetodo);
}

QStringList TZUDaNFSeProviderNFSeBrasil::VaziosAceitos() const
{
    // The same three taker elements whose occurrence the writer's Configuracao sets to 1; a change
    // there should be matched here.
    return {QStringLiteral("Email"), QStringLiteral("Telefone"), QStringLiteral("Complemento")};
}

// ---- the batch and its test ----

void TZUDaNFSeProviderNFSeBrasil::PrepararEmitir(TNFSeEmiteResponse& Response)
{
    // The three checks run one after another without stopping, so the caller sees all that apply
    // at once; the return comes after them, before any RPS is generated.
    if (Response.ModoEnvio == TmodoEnvio::meLoteSincrono || Response.ModoEnvio == TmodoEnvio::meUnitario)
        erro(Response, "X001", QStringLiteral("Serviço não implementado pelo Provedor."));
    TNotasFiscais& notas = Componente().NotasFiscais();
    if (notas.Count() < 1)
        erro(Response, "X002", QStringLiteral("Nenhum RPS adicionado ao componente."));
    if (notas.Count() > Response.MaxRps)
        erro(Response, "X003", QStringLiteral("Conjunto de RPS transmitidos (máximo de %1 RPS) excedido. Quantidade atual: %2")
                                   .arg(Response.MaxRps)
                                   .arg(notas.Count()));
    if (Response.Erros.Count() > 0)
        return;
    QString lista;
    for (int i = 0; i < notas.Count(); ++i)
        lista += RpsDoLote(Response, notas.Items(i), {}, FConfigAssinar.Rps);
    // Tested after the loop and not inside it, so the problems of all the notes are gathered
    // before giving up, and a partial batch is not sent.
    if (Response.Erros.Count() > 0)
        return;
    TNFSeParamsResponse params;
    params.Clear();
    params.TagEnvio = FConfigMsgDados.LoteRps.DocElemento;
    params.Xml = semQuebras(lista);
    GerarMsgDadosEmitir(Response, params);
}

void TZUDaNFSeProviderNFSeBrasil::GerarMsgDadosEmitir(TNFSeEmiteResponse& Response, TNFSeParamsResponse& Params)
{
    const TDocElement& lote = FConfigMsgDados.LoteRps;
    // The batch's namespace with the schema instance's beside it, under "xs" when the layout has the prefix.
    QList<std::pair<QString, QString>> ns;
    QString prefixo;
    if (!lote.xmlns.isEmpty()) {
        // Declarations and prefix are set together: without a namespace both stay empty, since a
        // prefix with no declaration would make the document invalid.
        ns = {Declaracao(FConfigMsgDados.Prefixo, lote.xmlns), Declaracao(QStringLiteral("xsi"), QString::fromLatin1(kXsi))};
        if (!FConfigMsgDados.Prefixo.isEmpty())
            prefixo = FConfigMsgDados.Prefixo + QLatin1Char(':');
    }
    const QString doc = QStringLiteral("EnviarLoteRpsEnvio");
    // The RPS are already XML, so they go in as markup; as plain text their tags would be escaped.
    const E rps = E::Com(QString(), Params.Xml, F::Marcacao);
    // This branch serves the test: the RPS stand directly under the prefixed root, with no batch
    // header. PrepararEmitir has already refused the synchronous and single modes.
    if (Response.ModoEnvio != TmodoEnvio::meLoteAssincrono) {
        Response.ArquivoEnvio = soap::Montar(E::Grupo(prefixo + doc, {rps}, ns));
        return;
    }
    const TEmitenteConfNFSe& e = Componente().Configuracoes().Geral().Emitente;
    QList<std::pair<QString, QString>> atributos = {
        {QStringLiteral("codMunicipio"), QString::number(Componente().Configuracoes().Geral().CodigoMunicipio())},
        {QStringLiteral("versao"), QStringLiteral("1.00")}};
    // In the real batch the declarations go on "LoteRps" and only when the layout asks for them;
    // the root gets neither prefix nor namespace.
    if (FConfigMsgDados.GerarNSLoteRps)
        atributos += ns;
    // An empty identifier is passed over, as it would give an attribute without a name.
    if (!FConfigGeral.Identificador.isEmpty())
        atributos.append({FConfigGeral.Identificador, Response.NumeroLote});
    QList<E> filhos = {E::Com(QStringLiteral("NumeroLote"), Response.NumeroLote),
                       E::Com(QStringLiteral("Cnpj"), soDigitos(e.CNPJ))};
    // The element is left out, not written empty, when the issuer has no municipal registration.
    if (!e.InscMun.isEmpty())
        filhos << E::Com(QStringLiteral("InscricaoMunicipal"), e.InscMun);
    // The count comes from the component's notes, the same list from which PrepararEmitir took one
    // RPS per note, so the notes must not change between the two steps.
    filhos << E::Com(QStringLiteral("QuantidadeRps"), QString::number(Componente().NotasFiscais().Count()))
           << E::Grupo(QStringLiteral("ListaRps"), {rps});
    Response.ArquivoEnvio = soap::Montar(E::Grupo(doc, {E::Grupo(QStringLiteral("LoteRps"), filhos, atributos)}));
}

void TZUDaNFSeProviderNFSeBrasil::TratarRetornoEmitir(TNFSeEmiteResponse& Response)
{
    comResposta(Response, [&](const XmlNode& raiz) {
        // Messages are read first because the protocol check and Sucesso below depend on the
        // number of errors.
        ProcessarMensagemErros(raiz, Response, QStringLiteral("erros"), QStringLiteral("erro"));
        Response.Situacao = texto(raiz, "status");
        Response.Protocolo = texto(raiz, "protocolo");
        // A protocol without a single digit is no protocol: "-" is cleared here, so the next test
        // treats it as missing.
        if (soDigitos(Response.Protocolo).isEmpty())
            Response.Protocolo.clear();
        // A batch the town took has its protocol: a reply with neither it nor a message took nothing.
        if (Response.ModoEnvio == TmodoEnvio::meLoteAssincrono && Response.Erros.Count() == 0 && Response.Protocolo.isEmpty())
            erro(Response, "X212", QStringLiteral("Protocolo do lote não retornado."));
        // Set last, so an X212 added just above also counts as a failure. Warnings go to Alertas
        // and do not affect it.
        Response.Sucesso = Response.Erros.Count() == 0;
    });
}

void TZUDaNFSeProviderNFSeBrasil::ProcessarMensagemErros(const XmlNode& raiz, TNFSeWebserviceResponse& Response,
                                                         const QString& AListTag, const QString& AMessageTag)
{
    // The ABRASF list keeps the base's reading. The service's own lists hold bare texts without
    // code or correction, which the code below reads.
    if (AListTag == u"ListaMensagemRetorno") {
        TZUDaNFSeProviderABRASFv1::ProcessarMensagemErros(raiz, Response, AListTag, AMessageTag);
        return;
    }
    const auto ler = [&](const QString& lista, const QString& mensagem, TNFSeEventoCollection& destino) {
        // Just the direct children of the node are searched, so the caller must pass the element
        // that holds the lists. An "erros" with one filled "erro" and one blank gives a single
        // item.
        for (const XmlNode& l : raiz.childElements()) {
            if (l.localName() != lista)
                continue;
            for (const XmlNode& m : l.childElements()) {
                const QString t = m.localName() == mensagem ? m.text().trimmed() : QString();
                if (t.isEmpty())
                    continue;
                TNFSeEventoCollectionItem& i = destino.New();
                i.Descricao = t;
            }
        }
    };
    ler(AListTag, AMessageTag, Response.Erros);
    // Warnings are read on each call whatever list was asked for, but kept apart from the errors
    // so that they do not make the reply fail.
    ler(QStringLiteral("avisos"), QStringLiteral("aviso"), Response.Alertas);
}

// ---- the queries and the cancellation ----

void TZUDaNFSeProviderNFSeBrasil::PrepararConsultaLoteRps(TNFSeConsultaLoteRpsResponse& Response)
{
    // No document is built: the protocol itself is the message, and Corpo puts it into
    // "protocolo".
    Response.ArquivoEnvio = Response.Protocolo;
}

void TZUDaNFSeProviderNFSeBrasil::PrepararConsultaNFSeporRps(TNFSeConsultaNFSeporRpsResponse& Response)
{
    Response.ArquivoEnvio = Response.NumeroRps;
}

void TZUDaNFSeProviderNFSeBrasil::PrepararConsultaNFSe(TNFSeConsultaNFSeResponse& Response)
{
    Response.Metodo = TMetodo::tmConsultarNFSe;
    // The number is sent as it was given, in the parameter "numeroNFSE".
    Response.ArquivoEnvio = Response.InfConsultaNFSe.NumeroIniNFSe;
}

void TZUDaNFSeProviderNFSeBrasil::PrepararCancelaNFSe(TNFSeCancelaNFSeResponse& Response)
{
    // The number alone identifies the note to cancel; the reason held in InfCancelamento is not
    // part of the call.
    Response.ArquivoEnvio = Response.InfCancelamento.NumeroNFSe;
}

namespace {

// The reply's "RespostaLoteRps"; a service that answered with a bare text gives it as one error.
XmlDocument respostaLote(const QString& retorno)
{
    XmlDocument doc = XmlDocument::parse(retorno);
    const XmlNode raiz = doc.root();
    if (raiz.localName() == u"RespostaLoteRps" || raiz.childByLocalName(QStringLiteral("RespostaLoteRps")))
        return doc;
    // The root is tried first, then its direct children, in upper or lower case; the first match
    // is kept.
    XmlNode ret = raiz.localName().compare(u"return", Qt::CaseInsensitive) == 0 ? raiz : XmlNode();
    for (const XmlNode& f : raiz.childElements())
        if (!ret && f.localName().compare(u"return", Qt::CaseInsensitive) == 0)
            ret = f;
    const QString texto = ret ? ret.text().trimmed() : QString();
    // A "return" holding "Nota inexistente" becomes a "RespostaLoteRps" with that text in
    // "erros/erro", so LerNotas handles it like a regular reply. Without a "return" the error text
    // is empty and gets skipped, and LerNotas then reports X202 for the missing notes.
    return XmlDocument::parse(soap::Montar(E::Grupo(
        QStringLiteral("a"),
        {E::Grupo(QStringLiteral("RespostaLoteRps"),
                  {E::Grupo(QStringLiteral("erros"), {E::Com(QStringLiteral("erro"), texto)})})})));
}

XmlNode respostaDe(const XmlNode& raiz)
{
    // Accepts the answer as the root itself or as its direct child, the form respostaLote builds.
    return raiz.localName() == u"RespostaLoteRps" ? raiz : raiz.childByLocalName(QStringLiteral("RespostaLoteRps"));
}

} // namespace

// Shared by the queries by batch and by RPS. With porRps the response also receives the protocol
// and the details of the note; with several notes, those of the last one read remain.
template <class R>
void TZUDaNFSeProviderNFSeBrasil::LerNotas(R& Response, bool porRps)
{
    if (Response.ArquivoRetorno.isEmpty()) {
        erro(Response, "X201", QStringLiteral("WebService retornou um XML vazio."));
        return;
    }
    // A starting value that stays if the reply cannot be read. The service's status replaces it,
    // and a note that gets through the loop sets "4".
    Response.Situacao = QStringLiteral("3");
    try {
        const XmlDocument doc = respostaLote(Response.ArquivoRetorno);
        const XmlNode resposta = respostaDe(doc.root());
        if (!resposta) {
            if (porRps)
                erro(Response, "X202", QStringLiteral("Lista de NFSe não encontrada! (ListaNfse)"));
            else
                erro(Response, "X201", QStringLiteral("WebService retornou um XML vazio."));
            return;
        }
        ProcessarMensagemErros(resposta, Response, QStringLiteral("erros"), QStringLiteral("erro"));
        Response.Sucesso = Response.Erros.Count() == 0;
        Response.Situacao = texto(resposta, "status");
        // The batch query was asked with this protocol, so it is left alone there and taken from
        // the reply for an RPS alone.
        if (porRps)
            Response.Protocolo = texto(resposta, "protocolo");
        const XmlNode notas = filho(resposta, "notas");
        if (!notas) {
            // The town's message says why there is no list.
            if (Response.Erros.Count() == 0)
                erro(Response, "X202", QStringLiteral("Lista de NFSe não encontrada! (ListaNfse)"));
            return;
        }
        const QList<XmlNode> lista = notas.childElements(QStringLiteral("nota"));
        if (lista.isEmpty()) {
            erro(Response, "X203", QStringLiteral("Não foi retornado nenhuma NFSe."));
            return;
        }
        for (const XmlNode& nota : lista) {
            const XmlNode xml = filho(nota, "xml");
            const XmlNode inf = filho(filho(filho(xml, "CompNfse"), "Nfse"), "InfNfse");
            // An "xml" without the NFS-e inside holds nothing to load.
            if (!xml || !inf) {
                // Reading stops at this entry; notes loaded before it stay in the component.
                erro(Response, "X203", QStringLiteral("Não foi retornado nenhuma NFSe."));
                return;
            }
            const QString numero = texto(inf, "Numero");
            if (porRps) {
                Response.NumeroNota = numero;
                Response.idNota = inf.attribute(QStringLiteral("Id")).value_or(QString());
                Response.CodigoVerificacao = texto(inf, "CodigoVerificacao");
                // The date comes day first, the same form that the reader's DataDia treats as
                // tcDatVcto.
                Response.Data = data(inf, "DataEmissao", TZUDaTipoCampo::tcDatVcto);
            }
            // The whole "xml" element is passed, not just "InfNfse", because the reader looks for
            // "CompNfse" below its root and reads cancellation and substitution beside "Nfse".
            TNotaFiscal* n = CarregarXmlNFSe(Componente().NotasFiscais().FindByNFSe(numero),
                                             QString::fromUtf8(XmlDocument::elementToXml(xml)));
            // The pointer may be null, in which case there is no note to save.
            if (n)
                SalvarXmlNfse(*n);
            Response.Situacao = QStringLiteral("4");
        }
    } catch (const std::exception& e) {
        // Standard exceptions from parsing, loading or saving end here as X999, so they do not
        // reach the caller, and notes loaded earlier in the loop remain.
        erro(Response, "X999", QStringLiteral("Erro de Conexão: ") + textoDoErro(e));
    }
}

void TZUDaNFSeProviderNFSeBrasil::TratarRetornoConsultaLoteRps(TNFSeConsultaLoteRpsResponse& Response)
{
    LerNotas(Response, false);
}

void TZUDaNFSeProviderNFSeBrasil::TratarRetornoConsultaNFSeporRps(TNFSeConsultaNFSeporRpsResponse& Response)
{
    LerNotas(Response, true);
}

} // namespace kiv::fiscal::nfse
