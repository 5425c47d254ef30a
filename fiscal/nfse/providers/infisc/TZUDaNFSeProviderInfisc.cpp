/*
 * Builds the request messages for the Infisc municipal service, wraps them in SOAP and turns the
 * replies into response fields, summaries and loaded notes. Configuracao must run first, because
 * Pedido takes the version attribute from the settings it fills. Each request gets its root,
 * namespace and issuer CNPJ from Pedido, and the web service class then puts it inside the wrapper
 * element of its operation. Replies come back through lerResposta, and MensagensInfisc sorts the
 * reasons they carry into alerts or errors by the situation code, where "100" stands for success.
 * Version 1.01 reuses all of this and adds signing.
 */
#include "fiscal/nfse/providers/infisc/TZUDaNFSeProviderInfisc.h"

#include "fiscal/nfse/TNFSe.h"
#include "fiscal/nfse/TZUDaNFSeX.h"
#include "fiscal/nfse/providers/ABRASFComum.h"
#include "fiscal/nfse/providers/ProprioComum.h"
#include "fiscal/nfse/providers/ProvedorMunicipal.h"
#include "fiscal/nfse/providers/TabelaRps.h"
#include "fiscal/nfse/providers/infisc/TNFSeInfisc.h"
#include "fiscal/nfse/webservice/CorpoSoap.h"
#include "fiscal/nfse/webservice/TZUDaNFSeXWebserviceTabela.h"
#include "platform/xml/XmlDocument.h"

namespace kiv::fiscal::nfse {

using abrasf::erro;
using abrasf::filho;
using abrasf::texto;
using E = soap::Elemento;
using platform::xml::XmlDocument;
using platform::xml::XmlNode;

namespace {

// Shared by the SOAP envelope, the root of each request and SetXmlNameSpace, so the three can't
// drift apart.
const QString kNs = QString::fromLatin1(TZUDaNFSeProviderInfisc::kNamespace);

constexpr detail::Linha<TnfseSimNao> kSimNao[] = {{TnfseSimNao::snSim, "S"}, {TnfseSimNao::snNao, "N"}};

// Accepts a space or a "T" between date and time: "2024-05-10 14:30:00" becomes
// "2024-05-10T14:30:00" before parsing. If the time can't be read, the first ten characters still
// give the date at midnight. Empty text gives an invalid QDateTime, which callers store as it is.
QDateTime dataHora(const QString& s)
{
    QString t = s.trimmed();
    t.replace(QLatin1Char(' '), QLatin1Char('T'));
    QDateTime d = QDateTime::fromString(t, Qt::ISODate);
    if (!d.isValid())
        d = QDateTime(QDate::fromString(t.left(10), Qt::ISODate), QTime(0, 0));
    return d;
}

// The reply's document: its root, or the document a root of text only holds escaped.
template <class F>
void lerResposta(TNFSeWebserviceResponse& Response, F&& ler)
{
    LerRespostaXml(Response, [&](const XmlNode& raiz) {
        // Both conditions are needed: a root with child elements is already the reply, and plain
        // text that doesn't open with "<" is not a document to parse. In that last case ler gets
        // the outer root, finds none of its fields and reports its own error.
        if (raiz.childElements().isEmpty() && raiz.text().trimmed().startsWith(QLatin1Char('<'))) {
            const XmlDocument interno = XmlDocument::parse(raiz.text().trimmed());
            ler(interno.root());
            return;
        }
        ler(raiz);
    });
}

} // namespace

class TZUDaNFSeXWebserviceInfisc : public TZUDaNFSeXWebserviceSoap11 {
public:
    using TZUDaNFSeXWebserviceSoap11::TZUDaNFSeXWebserviceSoap11;

    // In this method and the four below, the first argument is ignored and only the message is
    // sent. Each one pairs the wrapper element of the request with the element expected in the
    // reply, so the two names must be changed together.
    QString Recepcionar(const QString&, const QString& AMSG) override { return Chamar("enviarLoteNotasRequest", "confirmaLote", AMSG); }
    QString ConsultarLote(const QString&, const QString& AMSG) override { return Chamar("obterCriticaLoteRequest", "resultadoLote", AMSG); }
    QString ConsultarNFSePorFaixa(const QString&, const QString& AMSG) override
    {
        return Chamar("obterLoteNotaFiscalRequest", "resPedidoLoteNFSe", AMSG);
    }
    QString ConsultarNFSePorChave(const QString&, const QString& AMSG) override
    {
        return Chamar("obterNotaFiscalRequest", "resPedidoNFSe", AMSG);
    }
    QString Cancelar(const QString&, const QString& AMSG) override { return Chamar("cancelarNotaFiscalRequest", "resCancelaNFSe", AMSG); }

private:
    // The message goes in as markup, not as text, so its tags are not escaped. The namespace is
    // declared with an empty prefix, which also places the unprefixed wrapper element in it.
    QString Chamar(const char* envoltorio, const char* resposta, const QString& AMSG)
    {
        FPMsgOrig = AMSG;
        return Executar({}, soap::Montar(E::Grupo(QString::fromLatin1(envoltorio), {E::Com({}, AMSG, soap::Forma::Marcacao)})),
                        {QString::fromLatin1(resposta)}, {DeclaracaoNamespace({}, kNs)});
    }
};

void TZUDaNFSeProviderInfisc::Configuracao()
{
    TZUDaNFSeProviderProprio::Configuracao();
    TConfigGeral& g = FConfigGeral;
    g.Identificador.clear();
    // Sending returns only a batch number (cLote); the outcome of each note is then asked for with
    // ConsultarLote.
    g.ModoEnvio = TmodoEnvio::meLoteAssincrono;
    g.ConsultaPorFaixa = true;
    g.DetalharServico = true;
    TZUDaNFSeXServicosDispobilizados& s = g.ServicosDisponibilizados;
    // No query by RPS: a batch whose reply was lost is left to the user.
    s.EnviarLoteAssincrono = s.ConsultarLote = s.ConsultarFaixaNfse = s.ConsultarNfseChave = s.CancelarNfse = true;
    s.ConsultarRps = false;
    g.Particularidades.PermiteTagOutrasInformacoes = g.Particularidades.PermiteMaisDeUmServico = true;
    FConfigWebServices.VersaoDados = QStringLiteral("1.00");
    // This is the value requests carry, as versao="1.0"; VersaoDados is a separate setting and
    // Pedido does not read it.
    FConfigWebServices.VersaoAtrib = QStringLiteral("1.0");
    FConfigWebServices.AtribVerLote = QStringLiteral("versao");
    // The batch query identifies the batch by NumeroLote, which TratarRetornoEmitir fills from
    // cLote.
    FConfigMsgDados.UsarNumLoteConsLote = true;
    SetXmlNameSpace(kNs);
    FConfigSchemas.Validar = false;
    // One table serves both directions, so a value written as "S" is read back as snSim.
    FCodigos.SimNao.escrita = FCodigos.SimNao.leitura = kSimNao;
}

void TZUDaNFSeProviderInfisc101::Configuracao()
{
    // The base runs first, so services, tables and namespace carry over and the assignments below
    // override only what 1.01 changes.
    TZUDaNFSeProviderInfisc::Configuracao();
    TConfigAssinar& a = FConfigAssinar;
    a.LoteRps = a.ConsultarLote = a.ConsultarNFSePorFaixa = a.ConsultarNFSePorChave = a.CancelarNFSe = true;
    a.IncluirURI = false;
    FConfigWebServices.VersaoDados = QStringLiteral("1.1");
    // Stays "1.0" although the data version above is "1.1", so 1.01 requests still declare
    // versao="1.0".
    FConfigWebServices.VersaoAtrib = QStringLiteral("1.0");
    FConfigWebServices.AtribVerLote = QStringLiteral("versao");
    // Gives the same name to both elements, since the whole request is what gets signed. Each name
    // below must equal the root passed to Pedido for that operation, such as "pedidoStatusLote" in
    // PrepararConsultaLoteRps.
    const auto doc = [](TDocElement& e, const char* nome) { e.InfElemento = e.DocElemento = QString::fromLatin1(nome); };
    doc(FConfigMsgDados.LoteRps, "envioLote");
    doc(FConfigMsgDados.ConsultarLote, "pedidoStatusLote");
    doc(FConfigMsgDados.ConsultarNFSePorFaixa, "pedidoLoteNFSe");
    doc(FConfigMsgDados.ConsultarNFSePorChave, "pedidoNFSe");
    doc(FConfigMsgDados.CancelarNFSe, "pedCancelaNFSe");
}

std::unique_ptr<TNFSeWClass> TZUDaNFSeProviderInfisc::CriarGeradorXml(TNFSe& ANFSe) { return std::make_unique<TNFSeW_Infisc>(ANFSe, *this); }
std::unique_ptr<TNFSeWClass> TZUDaNFSeProviderInfisc101::CriarGeradorXml(TNFSe& ANFSe)
{
    return std::make_unique<TNFSeW_Infisc101>(ANFSe, *this);
}
std::unique_ptr<TNFSeRClass> TZUDaNFSeProviderInfisc::CriarLeitorXml(TNFSe& ANFSe) { return std::make_unique<TNFSeR_Infisc>(ANFSe, *this); }
std::unique_ptr<TZUDaNFSeXWebservice> TZUDaNFSeProviderInfisc::CriarClienteWebService(TMetodo AMetodo)
{
    return ClienteMunicipal<TZUDaNFSeXWebserviceInfisc>(*this, AMetodo);
}

// Each RPS under a bare "NFS-e".
QString TZUDaNFSeProviderInfisc::AjustarTagRps(const QString& AXml)
{
    const XmlDocument d = XmlDocument::parse(AXml);
    QList<E> filhos;
    // Only the children of the root are kept, so its own name and attributes are dropped: a root X
    // holding infNFSe comes out as NFS-e holding the same infNFSe.
    for (const XmlNode& c : d.root().childElements())
        filhos << E::Com({}, QString::fromUtf8(XmlDocument::elementToXml(c)), soap::Forma::Marcacao);
    return soap::Montar(E::Grupo(QStringLiteral("NFS-e"), filhos));
}

// The request declares the provider's namespace itself, so that it means the same signed alone and sent
// inside the envelope.
QString TZUDaNFSeProviderInfisc::Pedido(const char* raiz, const QList<std::pair<QString, QString>>& filhos) const
{
    // The issuer's CNPJ, reduced to its digits, comes first in each request, so callers pass only
    // what follows it.
    QList<E> f{E::Com(QStringLiteral("CNPJ"), rps::Digitos(Componente().Configuracoes().Geral().Emitente.CNPJ))};
    // A pair with an empty name and a value opening with "<" is inserted as ready markup, which is
    // how the batch of RPS gets in. A named value becomes an element of its own even when it
    // starts with "<".
    for (const auto& [nome, valor] : filhos)
        f << (valor.trimmed().startsWith(QLatin1Char('<')) && nome.isEmpty() ? E::Com({}, valor, soap::Forma::Marcacao)
                                                                           : E::Com(nome, valor));
    return soap::Montar(E::Grupo(QString::fromLatin1(raiz), f,
                                 {{QStringLiteral("xmlns"), kNs},
                                  {FConfigWebServices.AtribVerLote, FConfigWebServices.VersaoAtrib}}));
}

void TZUDaNFSeProviderInfisc::GerarMsgDadosEmitir(TNFSeEmiteResponse& Response, TNFSeParamsResponse& Params)
{
    // The leading space lets the result, such as ' versao="1.0"', be placed straight after an
    // element name.
    Params.Versao = QLatin1Char(' ') + FConfigWebServices.AtribVerLote + QStringLiteral("=\"") + FConfigWebServices.VersaoAtrib
                    + QLatin1Char('"');
    Response.ArquivoEnvio = Pedido("envioLote", {{QStringLiteral("dhTrans"), QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"))},
                                                 {QString(), Params.Xml}});
}

void TZUDaNFSeProviderInfisc::MensagensInfisc(const XmlNode& no, TNFSeWebserviceResponse& Response, const QString& situacao)
{
    // Reasons may sit under "motivos" or directly under the node, so the node itself is the
    // fallback.
    XmlNode lista = no.childByLocalName(QStringLiteral("motivos"));
    if (!lista)
        lista = no;
    for (const XmlNode& m : lista.childElements(QStringLiteral("mot"))) {
        // Handles a "mot" that holds the text itself as well as one that wraps another "mot" with
        // the text inside. Blank reasons are skipped, so they can't count as errors in the
        // callers' checks.
        const XmlNode interno = m.childByLocalName(QStringLiteral("mot"));
        const QString t = (interno ? interno : m).text().trimmed();
        if (t.isEmpty())
            continue;
        // Only "100" makes a reason an alert. Any other situation, an empty one included, makes it
        // an error, and callers rely on that count to decide whether to add an error of their own.
        TNFSeEventoCollectionItem& i = situacao == u"100" ? Response.Alertas.New() : Response.Erros.New();
        i.Descricao = t;
    }
}

void TZUDaNFSeProviderInfisc::TratarRetornoEmitir(TNFSeEmiteResponse& Response)
{
    lerResposta(Response, [&](const XmlNode& raiz) {
        Response.NumeroLote = texto(raiz, "cLote");
        Response.Data = dataHora(texto(raiz, "dhRecbto"));
        Response.Situacao = texto(raiz, "sit");
        // Classified by this reply's own situation, never by an earlier call's.
        MensagensInfisc(raiz, Response, Response.Situacao);
        // Without cLote the batch can't be queried later, so its absence is an error, but only
        // when the service gave no reason of its own.
        if (Response.Erros.Count() == 0 && Response.NumeroLote.isEmpty())
            erro(Response, "X212", QStringLiteral("Protocolo do lote não retornado."));
    });
}

void TZUDaNFSeProviderInfisc::PrepararConsultaLoteRps(TNFSeConsultaLoteRpsResponse& Response)
{
    if (Response.NumeroLote.isEmpty()) {
        erro(Response, "X111", QStringLiteral("Número do Lote não informado."));
        return;
    }
    Response.ArquivoEnvio = Pedido("pedidoStatusLote", {{QStringLiteral("cLote"), Response.NumeroLote}});
}

void TZUDaNFSeProviderInfisc::TratarRetornoConsultaLoteRps(TNFSeConsultaLoteRpsResponse& Response)
{
    lerResposta(Response, [&](const XmlNode& raiz) {
        // The number that was queried is kept when the reply doesn't repeat it.
        if (const QString l = texto(raiz, "cLote"); !l.isEmpty())
            Response.NumeroLote = l;
        Response.Data = dataHora(texto(raiz, "dhRecbto"));
        Response.Situacao = texto(raiz, "sit");
        // The element is looked up under both spellings, "NFS-e" first.
        QList<XmlNode> notas = raiz.childElements(QStringLiteral("NFS-e"));
        if (notas.isEmpty())
            notas = raiz.childElements(QStringLiteral("NFSe"));
        if (notas.isEmpty()) {
            MensagensInfisc(raiz, Response, Response.Situacao);
            // Reasons under situation "100" are alerts and don't count here, so a reply with "100"
            // and no notes still ends in X203.
            if (Response.Erros.Count() == 0)
                erro(Response, "X203", QStringLiteral("Não foi retornado nenhuma NFSe."));
            return;
        }
        // Each note's reasons are classified by its own situation. With two notes at "100" and
        // "200", the reasons of the first become alerts and those of the second errors. idNota and
        // Situacao are overwritten on each pass and end with the last note's values, while Resumos
        // keeps one entry per note.
        for (const XmlNode& n : notas) {
            const QString sit = texto(n, "sit");
            Response.idNota = texto(n, "chvAcessoNFSe");
            Response.Situacao = sit;
            TNFSeResumoCollectionItem& s = Response.Resumos.New();
            s.ChaveDFe = Response.idNota;
            s.Situacao = sit;
            MensagensInfisc(n, Response, sit);
        }
    });
}

void TZUDaNFSeProviderInfisc::PrepararConsultaNFSeporFaixa(TNFSeConsultaNFSeResponse& Response)
{
    Response.Metodo = TMetodo::tmConsultarNFSePorFaixa;
    const TInfConsultaNFSe& i = Response.InfConsultaNFSe;
    const auto data = [](const QDateTime& d) { return d.isValid() ? d.toString(QStringLiteral("yyyy-MM-dd")) : QString(); };
    QList<std::pair<QString, QString>> c;
    // In 1.01 the two note numbers are sent even when empty, and each date is added only if valid.
    // Otherwise the request carries one range, never both: numbers when both ends are filled,
    // dates in all other cases. A first number of 10 with no last number therefore queries by
    // date.
    if (FConfigGeral.Versao == TVersaoNFSe::ve101) {
        c = {{QStringLiteral("notaInicial"), i.NumeroIniNFSe}, {QStringLiteral("notaFinal"), i.NumeroFinNFSe}};
        if (i.DataInicial.isValid())
            c.append({QStringLiteral("emissaoInicial"), data(i.DataInicial)});
        if (i.DataFinal.isValid())
            c.append({QStringLiteral("emissaoFinal"), data(i.DataFinal)});
    } else if (!i.NumeroIniNFSe.isEmpty() && !i.NumeroFinNFSe.isEmpty()) {
        c = {{QStringLiteral("notaInicial"), i.NumeroIniNFSe}, {QStringLiteral("notaFinal"), i.NumeroFinNFSe}};
    } else {
        c = {{QStringLiteral("emissaoInicial"), data(i.DataInicial)}, {QStringLiteral("emissaoFinal"), data(i.DataFinal)}};
    }
    if (!i.SerieNFSe.isEmpty())
        c.append({QStringLiteral("serieNotaFiscal"), i.SerieNFSe});
    Response.ArquivoEnvio = Pedido("pedidoLoteNFSe", c);
}

void TZUDaNFSeProviderInfisc::LerNotas(TNFSeConsultaNFSeResponse& Response)
{
    lerResposta(Response, [&](const XmlNode& raiz) {
        // Reasons for the whole reply are read before the notes and don't stop them: errors here
        // still let any returned note load.
        MensagensInfisc(raiz, Response, texto(raiz, "sit"));
        QList<XmlNode> notas = raiz.childElements(QStringLiteral("NFS-e"));
        if (notas.isEmpty())
            notas = raiz.childElements(QStringLiteral("NFSe"));
        if (notas.isEmpty()) {
            if (Response.Erros.Count() == 0)
                erro(Response, "X203", QStringLiteral("Não foi retornado nenhuma NFSe."));
            return;
        }
        TNotasFiscais& lista = Componente().NotasFiscais();
        int ordem = 0;
        for (const XmlNode& n : notas) {
            // Counted before the number is checked, so the alert gives the position in the reply:
            // if the third of five notes has no number, it says 3.
            ++ordem;
            const QString numero = texto(filho(filho(n, "infNFSe"), "Id"), "nNFS-e");
            // An entry without its number is told and the others still read.
            if (numero.isEmpty()) {
                TNFSeEventoCollectionItem& a = Response.Alertas.New();
                a.Codigo = QStringLiteral("X203");
                a.Descricao = QStringLiteral("NFS-e %1 da resposta sem o seu número.").arg(ordem);
                continue;
            }
            // The note is looked up in the component's list by number and the result is passed to
            // the loader with the note's XML. When the loader returns null, nothing is saved and
            // no summary is added. The summary is filled from the loaded note, so it must come
            // after this call.
            if (TNotaFiscal* nota = CarregarXmlNFSe(lista.FindByNFSe(numero), QString::fromUtf8(XmlDocument::elementToXml(n)))) {
                SalvarXmlNfse(*nota);
                TNFSeResumoCollectionItem& s = Response.Resumos.New();
                s.NumeroNota = nota->NFSe().Numero;
                s.CodigoVerificacao = nota->NFSe().CodigoVerificacao;
            }
        }
    });
}

void TZUDaNFSeProviderInfisc::TratarRetornoConsultaNFSeporFaixa(TNFSeConsultaNFSeResponse& Response) { LerNotas(Response); }
void TZUDaNFSeProviderInfisc::TratarRetornoConsultaNFSeporChave(TNFSeConsultaNFSeResponse& Response) { LerNotas(Response); }

void TZUDaNFSeProviderInfisc::PrepararConsultaNFSeporChave(TNFSeConsultaNFSeResponse& Response)
{
    const QString chave = Response.InfConsultaNFSe.ChaveNFSe;
    if (chave.isEmpty()) {
        erro(Response, "X118", QStringLiteral("Chave da NFSe não informada."));
        return;
    }
    Response.Metodo = TMetodo::tmConsultarNFSePorChave;
    // The request spells the key "chvAcessoNFS-e", while the batch reply is read with
    // "chvAcessoNFSe"; the two names are not interchangeable.
    Response.ArquivoEnvio = Pedido("pedidoNFSe", {{QStringLiteral("chvAcessoNFS-e"), chave}});
}

void TZUDaNFSeProviderInfisc::PrepararCancelaNFSe(TNFSeCancelaNFSeResponse& Response)
{
    const TInfCancelamento& c = Response.InfCancelamento;
    // Only the first missing field is reported: with both empty, the caller sees X118 and not
    // X109.
    if (c.ChaveNFSe.isEmpty())
        erro(Response, "X118", QStringLiteral("Chave da NFSe não informada."));
    else if (c.CodCancelamento.isEmpty())
        erro(Response, "X109", QStringLiteral("Código de Cancelamento não informado."));
    if (Response.Erros.Count() > 0)
        return;
    // The element "motivo" carries the cancellation code.
    Response.ArquivoEnvio = Pedido("pedCancelaNFSe", {{QStringLiteral("chvAcessoNFS-e"), c.ChaveNFSe}, {QStringLiteral("motivo"), c.CodCancelamento}});
}

void TZUDaNFSeProviderInfisc::TratarRetornoCancelaNFSe(TNFSeCancelaNFSeResponse& Response)
{
    lerResposta(Response, [&](const XmlNode& raiz) {
        Response.DataCanc = dataHora(texto(raiz, "dhRecbto"));
        Response.Protocolo = texto(raiz, "nProt");
        Response.Situacao = texto(raiz, "sit");
        // Must run before the checks below, which depend on the error count. A refusal with a
        // reason keeps just that reason; a situation other than "100" without any reason gets
        // X209, so a cancellation without confirmation doesn't end free of errors.
        MensagensInfisc(raiz, Response, Response.Situacao);
        if (Response.Situacao == u"100")
            Response.DescSituacao = QStringLiteral("NFS-e Cancelada");
        // Nothing says the note was cancelled.
        if (Response.Erros.Count() == 0 && Response.Situacao != u"100")
            erro(Response, "X209", QStringLiteral("Retorno do Cancelamento não encontrado."));
    });
}

} // namespace kiv::fiscal::nfse
