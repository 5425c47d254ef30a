/*
 * Posts service notes to a municipal web service as plain XML and turns the replies into stored
 * notes, summaries and errors. Configuracao fixes the element names and the services offered; the
 * Gerar and Preparar methods fill ArquivoEnvio, the client sends it unchanged with identifying
 * headers, and the TratarRetorno methods parse the answer. Errors collect in Response.Erros and
 * Sucesso is derived from their count, so code that adds an error afterwards must update Sucesso
 * too. The reply helpers are free functions, which lets a provider with a different base class use
 * them.
 */
#include "fiscal/nfse/providers/giap/TZUDaNFSeProviderGiap.h"

#include "fiscal/nfse/TNFSe.h"
#include "fiscal/nfse/TZUDaNFSeX.h"
#include "fiscal/nfse/providers/ProvedorMunicipal.h"
#include "fiscal/nfse/providers/TZUDaNFSeProviderABRASF.h"
#include "fiscal/nfse/providers/TabelaRps.h"
#include "fiscal/nfse/providers/giap/TNFSeGiap.h"
#include "fiscal/nfse/webservice/TZUDaNFSeXWebserviceTabela.h"

namespace kiv::fiscal::nfse {

using E = soap::Elemento;
using O = OperacaoWS;
using platform::xml::XmlDocument;
using platform::xml::XmlNode;
using rps::Digitos;

namespace {

using ST = TnfseSituacaoTributaria;
// Both directions of the withheld-tax choice: stNormal is "0" and stRetencao is "1". Configuracao
// puts this one table in three slots of SituacaoTributaria, so a change here reaches all three.
constexpr detail::Linha<ST> kRetido[] = {{ST::stNormal, "0", "0 - Não"}, {ST::stRetencao, "1", "1 - Sim"}};

// Corpo and Acao ignore the row they receive, so a row here serves only to list the operation for
// the table-driven base class.
constexpr LinhaOperacaoWS kOperacoes[] = {
    {O::Recepcionar, "", ""},
    {O::ConsultarNFSePorRps, "", ""},
    {O::Cancelar, "", ""},
};

// The message posted as it is; the issuer's registration and key authorise it.
class TZUDaNFSeXWebserviceGiap : public TZUDaNFSeXWebserviceTabela<TZUDaNFSeXWebserviceNoSoap> {
public:
    TZUDaNFSeXWebserviceGiap(TZUDaNFSeX* o, TMetodo m, const QString& url, const QString& metodo)
        : TZUDaNFSeXWebserviceTabela(kOperacoes, o, m, url, metodo, QStringLiteral("application/xml"))
    {
    }

protected:
    QString Corpo(const LinhaOperacaoWS&, const QString&, const QString& AMSG) override { return AMSG; }
    QString Acao(const LinhaOperacaoWS&) override { return {}; }
    // The registration goes out as configured, joined to the key by a hyphen: registration 12345
    // with key ABC gives "12345-ABC". The key is then repeated alone in a second header.
    void AdicionarCabecalhos(THeaderList& AHeaders) override
    {
        const TEmitenteConfNFSe& e = FPDFeOwner->Configuracoes().Geral().Emitente;
        AHeaders.AddHeader(QStringLiteral("Authorization"), e.InscMun + QLatin1Char('-') + e.WSChaveAutoriz);
        AHeaders.AddHeader(QStringLiteral("postman-token"), e.WSChaveAutoriz);
    }
    // A reply that is no markup at all is the town's message: one message of the layout holding it as text.
    QString TratarXmlRetornado(const QString& aXML) override
    {
        // Lacking either angle bracket is enough to count as plain text; an empty reply goes on to
        // the base class. The wrapped text has no statusEmissao and no numeroNota, which is the
        // shape ProcessarMensagemErros recognises as a bare message, so a reply of "Fora do ar"
        // ends up as one error with code "0" and that text.
        if (!aXML.isEmpty() && (!aXML.contains(QLatin1Char('<')) || !aXML.contains(QLatin1Char('>'))))
            return soap::Montar(E::Grupo(
                QStringLiteral("nfeReposta"),
                {E::Grupo(QStringLiteral("notaFiscal"),
                          {E::Grupo(QStringLiteral("messages"), {E::Com(QStringLiteral("code"), {}),
                                                                 E::Com(QStringLiteral("message"), aXML.trimmed())})})}));
        return TZUDaNFSeXWebserviceTabela::TratarXmlRetornado(aXML);
    }
};

} // namespace

// Falling back to the node passed in lets callers hand over either the whole reply or a single
// note, as LerNotasGiap does through its callback.
XmlNode NoDaNotaGiap(const XmlNode& raiz)
{
    const XmlNode n = raiz.childByLocalName(QByteArrayView("notaFiscal"));
    return n ? n : raiz;
}

// "05/03/2024" becomes 5 March 2024 at midnight. Text in another order, such as "2024-03-05",
// gives an invalid QDateTime, so callers can test isValid.
QDateTime DataGiap(const QString& texto)
{
    const QDate d = QDate::fromString(texto.trimmed(), QStringLiteral("dd/MM/yyyy"));
    return d.isValid() ? QDateTime(d, QTime(0, 0)) : QDateTime();
}

// The base set-up runs first so that the settings below prevail over its defaults.
void TZUDaNFSeProviderGiap::Configuracao()
{
    TZUDaNFSeProviderProprio::Configuracao();
    TConfigGeral& g = FConfigGeral;
    g.Identificador.clear();
    g.QuebradeLinha = QStringLiteral("\r\n");
    g.UseCertificateHTTP = false;
    g.UseAuthorizationHeader = true;
    g.ModoEnvio = TmodoEnvio::meLoteAssincrono;
    g.ConsultaLote = g.ConsultaNFSe = false;
    // No certificate is asked for, but the authorisation key is, because the client builds both of
    // its headers from it.
    g.Autenticacao.RequerCertificado = false;
    g.Autenticacao.RequerChaveAutorizacao = true;
    TZUDaNFSeXServicosDispobilizados& s = g.ServicosDisponibilizados;
    s.EnviarLoteAssincrono = s.CancelarNfse = true;
    // Its "query by RPS" asks by verification code, which a lost reply never gave: the core cannot ask about an
    // RPS, so it keeps the note in transmission and asks the user.
    s.ConsultarRps = false;
    g.Particularidades.PermiteTagOutrasInformacoes = true;
    SetXmlNameSpace({});
    TConfigMsgDados& m = FConfigMsgDados;
    // The single RPS and the batch share the same element names, since a batch is just several
    // "notaFiscal" inside one "nfe".
    m.XmlRps.InfElemento = m.LoteRps.InfElemento = QStringLiteral("notaFiscal");
    m.XmlRps.DocElemento = m.LoteRps.DocElemento = QStringLiteral("nfe");
    FConfigSchemas.Validar = false;
    FCodigos.SituacaoTributaria = {kRetido, kRetido, kRetido, {}};
}

// Supplies the CriarGeradorXml and CriarLeitorXml overrides declared in the header, tying this
// provider to its writer and reader classes.
KIV_NFSE_CRIAR_LAYOUT(TZUDaNFSeProviderGiap, TNFSeW_Giap, TNFSeR_Giap)

std::unique_ptr<TZUDaNFSeXWebservice> CriarClienteGiap(TZUDaNFSeXProvider& p, TMetodo m)
{
    return ClienteMunicipal<TZUDaNFSeXWebserviceGiap>(p, m);
}

std::unique_ptr<TZUDaNFSeXWebservice> TZUDaNFSeProviderGiap::CriarClienteWebService(TMetodo AMetodo)
{
    return CriarClienteGiap(*this, AMetodo);
}

void TZUDaNFSeProviderGiap::GerarMsgDadosEmitir(TNFSeEmiteResponse& Response, TNFSeParamsResponse& Params)
{
    // Params.Xml already holds markup, so it is inserted as such; as ordinary text its angle
    // brackets would be escaped.
    Response.ArquivoEnvio = soap::Montar(E::Com(QStringLiteral("nfe"), Params.Xml, soap::Forma::Marcacao));
}

void TZUDaNFSeProviderGiap::PrepararConsultaNFSeporRps(TNFSeConsultaNFSeporRpsResponse& Response)
{
    // Without the verification code there is nothing to ask by, so X117 is recorded and
    // ArquivoEnvio is left unset.
    if (Response.CodigoVerificacao.isEmpty()) {
        AdicionarErro(Response, "X117", QStringLiteral("Código de Verificação/Validação não informado."));
        return;
    }
    Response.ArquivoEnvio = soap::Montar(E::Grupo(
        QStringLiteral("consulta"),
        {E::Com(QStringLiteral("inscricaoMunicipal"), Digitos(Componente().Configuracoes().Geral().Emitente.InscMun)),
         E::Com(QStringLiteral("codigoVerificacao"), Response.CodigoVerificacao)}));
}

void TZUDaNFSeProviderGiap::PrepararCancelaNFSe(TNFSeCancelaNFSeResponse& Response)
{
    const TInfCancelamento& c = Response.InfCancelamento;
    // Only the first missing item is reported: with both the reason code and the number empty,
    // X109 appears and X108 does not.
    if (c.CodCancelamento.isEmpty())
        AdicionarErro(Response, "X109", QStringLiteral("Código de Cancelamento não informado."));
    else if (c.NumeroNFSe.isEmpty())
        AdicionarErro(Response, "X108", QStringLiteral("Número da NFSe não informado."));
    // Tests the whole error list, so an error recorded before this call also stops the message
    // from being built.
    if (Response.Erros.Count() > 0)
        return;
    Response.ArquivoEnvio = soap::Montar(E::Grupo(
        QStringLiteral("nfe"), {E::Grupo(QStringLiteral("cancelaNota"), {E::Com(QStringLiteral("codigoMotivo"), c.CodCancelamento),
                                                                         E::Com(QStringLiteral("numeroNota"), c.NumeroNFSe)})}));
}

// A status other than 200 is a failure: with the town's message when it sent one, else with the status itself.
void TZUDaNFSeProviderGiap::ProcessarMensagemErros(const XmlNode& RootNode, TNFSeWebserviceResponse& Response,
                                                   const QString&, const QString&)
{
    if (!RootNode)
        return;
    const XmlNode no = NoDaNotaGiap(RootNode);
    const QString status = TextoFilho(no, "statusEmissao");
    const XmlNode mensagens = no.childByLocalName(QByteArrayView("messages"));
    const QString texto = mensagens ? mensagens.text().trimmed() : QString();
    if (status.isEmpty()) {
        // A reply that is only the town's message (a plain-text reply made into one).
        if (!texto.isEmpty() && !no.childByLocalName(QByteArrayView("numeroNota")))
            AdicionarErro(Response, "0", TextoFilho(mensagens, "message").isEmpty() ? texto : TextoFilho(mensagens, "message"));
        return;
    }
    // A status that is not a number converts to 0 and is therefore a failure. Status "ERRO"
    // without a message gives code "0", while the fallback text still quotes "ERRO".
    const int codigo = status.toInt();
    // Status 200 wins over any "messages" sent with it; they are not reported.
    if (codigo == 200)
        return;
    AdicionarErro(Response, QString::number(codigo).toLatin1().constData(),
                  texto.isEmpty() ? QStringLiteral("O WebService respondeu com o status %1 sem mensagem.").arg(status) : texto);
}

// Opens the reply, reads its errors and sets Sucesso. The caller owns doc, so the parsed tree is
// still there while it uses the returned node. A null node means the reply could not be opened,
// and callers stop there.
XmlNode TZUDaNFSeProviderGiap::Ler(TNFSeWebserviceResponse& Response, XmlDocument& doc)
{
    const XmlNode raiz = AbrirRetorno(Response, doc);
    if (!raiz)
        return {};
    ProcessarMensagemErros(raiz, Response, {}, {});
    Response.Sucesso = Response.Erros.Count() == 0;
    return raiz;
}

// Each note of the reply on its own: one the town refused is reported with its status and the others still
// stored.
void LerNotasGiap(TNFSeEmiteResponse& Response, const XmlNode& raiz, TNotasFiscais& notas,
                  const std::function<void(const XmlNode&)>& mensagens, const std::function<void(TNotaFiscal&)>& salvar,
                  const std::function<void(const XmlNode&)>& semNota)
{
    // A root that is itself a note is treated as a list of one, so the loop below covers both
    // shapes of reply.
    const QList<XmlNode> lidas = raiz.localName() == u"notaFiscal" ? QList<XmlNode>{raiz} : raiz.childElements(QStringLiteral("notaFiscal"));
    if (lidas.isEmpty()) {
        mensagens(raiz);
        // X203 is added only when the reply gave no error of its own, so the town's message is not
        // followed by a generic one.
        if (Response.Erros.Count() == 0)
            TZUDaNFSeProviderProprio::AdicionarErro(Response, "X203", QStringLiteral("Não foi retornado nenhuma NFSe."));
        Response.Sucesso = false;
        return;
    }
    for (const XmlNode& n : lidas) {
        // Comparing the count before and after isolates this note's errors from earlier ones. With
        // statuses 200, 401 and 200, the second note is skipped, the first and third get
        // summaries, and Sucesso ends false because one error remains.
        const int antes = Response.Erros.Count();
        mensagens(n);
        if (Response.Erros.Count() > antes)
            continue;
        // These single-value fields are overwritten by each accepted note, so after a batch they
        // describe the last one; Resumos keeps them all.
        Response.NumeroNota = TZUDaNFSeProviderProprio::TextoFilho(n, "numeroNota");
        Response.CodigoVerificacao = TZUDaNFSeProviderProprio::TextoFilho(n, "codigoVerificacao");
        Response.Situacao = TZUDaNFSeProviderProprio::TextoFilho(n, "statusEmissao");
        Response.Link = TZUDaNFSeProviderProprio::TextoFilho(n, "link");
        Response.NumeroRps = TZUDaNFSeProviderProprio::TextoFilho(n, "numeroRps");
        TNFSeResumoCollectionItem& r = Response.Resumos.New();
        r.NumeroNota = Response.NumeroNota;
        r.CodigoVerificacao = Response.CodigoVerificacao;
        r.NumeroRps = Response.NumeroRps;
        r.Link = Response.Link;
        r.Situacao = Response.Situacao;
        // The note's own RPS with the town's numbers becomes its NFS-e (the batch holds every note's RPS).
        TNotaFiscal* nota = notas.FindByRps(Response.NumeroRps);
        // The summary has already been added at this point, so a note with no matching RPS is
        // still listed whatever semNota does with it.
        if (!nota) {
            semNota(n);
            continue;
        }
        TNFSe& m = nota->NFSe();
        m.Numero = Response.NumeroNota;
        m.CodigoVerificacao = Response.CodigoVerificacao;
        m.Link = Response.Link;
        // The type must change before GerarXML: the Giap 1.01 writer, for one, chooses between the
        // RPS and the issued-note layout by tpXML.
        m.tpXML = TtpXML::txmlNFSe;
        nota->setXmlNfse(nota->GerarXML());
        salvar(*nota);
    }
    Response.Sucesso = Response.Erros.Count() == 0;
}

void TZUDaNFSeProviderGiap::TratarRetornoEmitir(TNFSeEmiteResponse& Response)
{
    XmlDocument doc;
    // AbrirRetorno is used instead of Ler because LerNotasGiap reads the errors note by note; Ler
    // would record a refused note's error once beforehand and it would then appear twice.
    const XmlNode raiz = AbrirRetorno(Response, doc);
    if (!raiz)
        return;
    LerNotasGiap(
        Response, raiz, Componente().NotasFiscais(), [&](const XmlNode& n) { ProcessarMensagemErros(n, Response, {}, {}); },
        [&](TNotaFiscal& nota) { SalvarXmlNfse(nota); },
        [&](const XmlNode& n) {
            // The note is serialised and loaded as a new one; when loading yields no note, nothing
            // is saved.
            if (TNotaFiscal* nova = CarregarXmlNFSe(nullptr, QString::fromUtf8(XmlDocument::elementToXml(n))))
                SalvarXmlNfse(*nova);
        });
}

// The comparison is exact: only "Sim" and "Cancelada" are recognised, and a missing tag counts as
// not found. The number and link are read in all three cases.
void LerSituacaoGiap(const XmlNode& r, TNFSeConsultaNFSeporRpsResponse& Response)
{
    const QString existe = TZUDaNFSeProviderProprio::TextoFilho(r, "notaExiste");
    if (existe == u"Sim") {
        Response.DescSituacao = QStringLiteral("Nota Autorizada");
    } else if (existe == u"Cancelada") {
        Response.DescSituacao = QStringLiteral("Nota Cancelada");
        Response.Cancelamento.DataHora = DataGiap(TZUDaNFSeProviderProprio::TextoFilho(r, "dataCancelamento"));
        Response.Cancelamento.Motivo = QStringLiteral("Nota Cancelada");
    } else {
        Response.DescSituacao = QStringLiteral("Nota não Encontrada");
    }
    Response.NumeroNota = TZUDaNFSeProviderProprio::TextoFilho(r, "numeroNota");
    Response.Link = TZUDaNFSeProviderProprio::TextoFilho(r, "wsLink");
}

// The fields are filled even when Ler recorded an error, so Sucesso has to be checked before
// relying on them. Data keeps its earlier value when the issue date does not parse.
void TZUDaNFSeProviderGiap::TratarRetornoConsultaNFSeporRps(TNFSeConsultaNFSeporRpsResponse& Response)
{
    XmlDocument doc;
    const XmlNode raiz = Ler(Response, doc);
    if (!raiz)
        return;
    Response.CodigoVerificacao = TextoFilho(raiz, "codVerificacao");
    LerSituacaoGiap(raiz, Response);
    // The layout's date, whatever the station's locale.
    if (const QDateTime d = DataGiap(TextoFilho(raiz, "dataEmissao")); d.isValid())
        Response.Data = d;
}

void TZUDaNFSeProviderGiap::TratarRetornoCancelaNFSe(TNFSeCancelaNFSeResponse& Response)
{
    XmlDocument doc;
    const XmlNode raiz = Ler(Response, doc);
    if (!raiz)
        return;
    Response.NumeroLote = TextoFilho(raiz, "NumeroLote");
    if (!raiz.childByLocalName(QByteArrayView("notaFiscal"))) {
        AdicionarErro(Response, "X203", QStringLiteral("Não foi retornado nenhuma NFSe."));
        // Ler has already computed Sucesso, so the error added after it has to clear the flag by
        // hand.
        Response.Sucesso = false;
    }
}

} // namespace kiv::fiscal::nfse
