/*
 * Sends the national-layout note to a town's SOAP service and leaves the remaining calls to the
 * national API. PorXml is the switch: it decides the content type the client is created with and
 * whether a message is flattened and posted. A Preparar step fills Response.ArquivoEnvio and sets
 * FPath and FMethod, which the provider shares between calls, so it has to run before
 * CriarClienteWebService reads them. The client then wraps the message for its operation and
 * cleans the answer, and the matching TratarRetorno step reads it, messages first, because success
 * is judged by the number of errors collected.
 */
#include "fiscal/nfse/providers/fiorilli/TZUDaNFSeProviderFiorilliAPIPropria.h"

#include "fiscal/base/XmlTexto.h"
#include "fiscal/base/ZADOdUVuDuriduvor.h"
#include "fiscal/base/ssl/TDFeSSL.h"
#include "fiscal/nfse/TZUDaNFSeX.h"
#include "fiscal/nfse/providers/ABRASFComum.h"
#include "fiscal/nfse/providers/ProvedorMunicipal.h"
#include "fiscal/nfse/providers/TNFSeW_PadraoNacional.h"
#include "fiscal/nfse/webservice/CorpoSoap.h"
#include "fiscal/nfse/webservice/TZUDaNFSeXWebserviceTabela.h"

namespace kiv::fiscal::nfse {

using namespace abrasf;
using E = soap::Elemento;

namespace {

// The town's own namespace of its national-layout service, unless the municipality's table names another.
constexpr const char* kNamespaceFiorilli = "http://www.fiorilli.com.br/nfse-nacional";
const QString kXml = QStringLiteral("text/xml; charset=utf-8");
// EnviarEvento compares FPMimeType with this very text to tell the national API from the town's
// service, so the client must be created with one of these two constants.
const QString kJson = QStringLiteral("application/json");

QString namespaceFiorilli(IZUDaNFSeXProvider& p) { return NamespaceDoServico(p, QString::fromLatin1(kNamespaceFiorilli)); }

// The DPS in the town's namespace (1.00) or the national one (1.01), its "infDPS" always national; the emission
// time is the note's own, never the RPS's.
class TNFSeW_FiorilliAPIPropria : public TNFSeW_PadraoNacional {
public:
    TNFSeW_FiorilliAPIPropria(TNFSe& n, IZUDaNFSeXProvider& p, bool v101) : TNFSeW_PadraoNacional(n, p), F101(v101)
    {
        // The town's DPS number is one digit shorter than the national one.
        TamMaxNDPS = 14;
        SerieTamanhoMinimoFixo = true;
    }

    // The root's namespace comes from two settings that Configuracao fills differently:
    // XmlRps.xmlns holds the national one, LoteRps.xmlns serves 1.00.
    bool GerarXml() override
    {
        const TConfigMsgDados& m = FpAOwner.ConfigMsgDados();
        IniciarDPS(F101 ? m.XmlRps.xmlns : m.LoteRps.xmlns, false).appendChild(GerarInfDPS());
        return true;
    }

    XmlNode GerarInfDPS() override
    {
        // The national writer runs with a blank RPS date so that it finds no RPS time to use. The
        // date is put back afterwards because the writer works on the caller's note, not on a
        // document of its own.
        const QDateTime rps = FNFSe.DataEmissaoRps;
        FNFSe.DataEmissaoRps = {};
        XmlNode nacional = TNFSeW_PadraoNacional::GerarInfDPS();
        FNFSe.DataEmissaoRps = rps;
        if (F101)
            return nacional;
        // 1.00: "infDPS" declares the national namespace inside the town's DPS.
        XmlNode inf = CreateElement(QStringLiteral("infDPS"), FpAOwner.ConfigMsgDados().XmlRps.xmlns);
        // Only child elements are carried over from the national "infDPS", so the identifier
        // attribute has to be set again on the new one.
        const QString ident = FpAOwner.ConfigGeral().Identificador;
        if (!ident.isEmpty())
            inf.setAttribute(ident, FNFSe.InfID.ID);
        // The children are gathered in a list before the loop starts, so appending them to the new
        // parent cannot disturb the iteration.
        for (const XmlNode& f : nacional.childElements())
            inf.appendChild(f);
        return inf;
    }

    // The place of emission as the note gives it, not turned into a number.
    void GerarLocalEmissao(XmlNode& infDPS) override
    {
        // The note's own code wins. Only when it is empty does the issuer type choose an address:
        // with teTomador, for example, the code is that of the Tomador's municipality.
        QString codigo = FNFSe.cLocEmi;
        if (codigo.isEmpty()) {
            switch (FNFSe.tpEmit) {
            case TtpEmit::teTomador: codigo = FNFSe.Tomador.Endereco.CodigoMunicipio; break;
            case TtpEmit::teIntermediario: codigo = FNFSe.Intermediario.Endereco.CodigoMunicipio; break;
            case TtpEmit::tePrestador: codigo = FNFSe.Prestador.Endereco.CodigoMunicipio; break;
            }
        }
        Campo(infDPS, TZUDaTipoCampo::tcStr, QStringLiteral("cLocEmi"), 7, 7, 1, codigo);
    }

private:
    bool F101;
};

} // namespace

// SOAP client for the town's operations, falling back on the national calls it inherits. Each
// override that sends to the town keeps the bare message in FPMsgOrig before wrapping it, so the
// original stays available apart from the envelope.
class TZUDaNFSeXWebserviceFiorilliAPIPropria : public TChamadasNacionais<TZUDaNFSeXWebserviceMisto1> {
public:
    TZUDaNFSeXWebserviceFiorilliAPIPropria(TZUDaNFSeX* o, TMetodo m, const QString& url, const QString& metodo,
                                           const QString& mime, bool v101)
        : TChamadasNacionais(o, m, url, metodo, mime), F101(v101)
    {
    }

    QString Recepcionar(const QString&, const QString& AMSG) override
    {
        return envolvido("recepcionarLoteDps", "fio:RecepcionarLoteDpsEnvio", AMSG);
    }
    QString RecepcionarSincrono(const QString&, const QString& AMSG) override
    {
        return envolvido("recepcionarLoteDpsSincrono", "fio:RecepcionarLoteDpsSincronoEnvio", AMSG);
    }
    // The action says "DPS" and the element "Dps". Both are literal names of the service, so
    // neither can be derived from the other.
    QString GerarNFSe(const QString&, const QString& AMSG) override
    {
        return envolvido("recepcionarDPS", "fio:RecepcionarDpsEnvio", AMSG);
    }
    QString ConsultarLote(const QString&, const QString& AMSG) override
    {
        // PrepararConsultaLoteRps already gave this message its "fio:ConsultarLoteDpsEnvio" root,
        // so it is not wrapped again. Only the XML declaration goes, since it may stand only at
        // the very start of a document.
        FPMsgOrig = AMSG;
        return Executar(QStringLiteral("consultarLoteDps"), SemDeclaracaoXml(AMSG), {}, {fio()});
    }
    QString EnviarEvento(const QString&, const QString& AMSG) override
    {
        FPMsgOrig = AMSG;
        // In 1.01 PorXml leaves out tmEnviarEvento, so the client carries the JSON type and the
        // message goes as it is, with no action. In 1.00 the event is placed as markup after the
        // municipal registration, inside "CancelarNFSeEnvio".
        if (FPMimeType == kJson)
            return Executar({}, AMSG, {}, {});
        const QString corpo = soap::Montar(
            E::Grupo(QStringLiteral("CancelarNFSeEnvio"),
                     {E::Com(QStringLiteral("IM"), Componente().Configuracoes().Geral().Emitente.InscMun),
                      E::Com({}, SemDeclaracaoXml(AMSG), soap::Forma::Marcacao)},
                     {{QStringLiteral("xmlns"), namespaceFiorilli(*Componente().Provider())}}));
        return Executar(QStringLiteral("cancelarNFSe"), corpo, {}, {});
    }
    // F101 has to agree with PorXml here: the 1.01 list holds both queries and the 1.00 list
    // neither, so the SOAP call goes with the XML content type and the national call with JSON.
    QString ConsultarNFSePorRps(const QString&, const QString& AMSG) override { return F101 ? consulta(AMSG) : Nacional(AMSG); }
    QString ConsultarNFSePorChave(const QString& c, const QString& AMSG) override
    {
        return F101 ? consulta(AMSG) : TChamadasNacionais::ConsultarNFSePorChave(c, AMSG);
    }

protected:
    // The content of the Body; a PDF as it came; the national API's answers as its readers take them; a page of
    // the web server a failure.
    QString TratarXmlRetornado(const QString& aXML) override
    {
        // Tested on the raw answer, before anything else, so that a PDF's content never reaches
        // the page test or the envelope handling.
        if (aXML.contains(QLatin1String("%PDF-")))
            return aXML;
        if (soap::EhPaginaHtml(aXML))
            throw ZADOdUVuDuriduvor(QStringLiteral("O WebService respondeu com uma página HTML"));
        const QString s = TZUDaNFSeXWebserviceMisto1::TratarXmlRetornado(aXML);
        // Leading blanks do not matter: "  <a/>" is returned as XML, while text starting with "{"
        // and an empty answer both go to RespostaJsonOuErro.
        return s.trimmed().startsWith(QLatin1Char('<')) ? s : RespostaJsonOuErro(s);
    }

private:
    QString fio() const { return DeclaracaoNamespace(QStringLiteral("fio"), namespaceFiorilli(*Componente().Provider())); }
    // Wraps a message in the element its operation expects. That element uses the "fio" prefix
    // without declaring it, so fio() must go along to Executar, or the prefix would be unbound.
    // The message goes in as markup under an empty name, which adds no element around it.
    QString envolvido(const char* acao, const char* elemento, const QString& AMSG)
    {
        FPMsgOrig = AMSG;
        const QString corpo = soap::Montar(E::Grupo(QString::fromLatin1(elemento),
                                                    {E::Com({}, SemDeclaracaoXml(AMSG), soap::Forma::Marcacao)}));
        return Executar(QString::fromLatin1(acao), corpo, {}, {fio()});
    }
    // The two 1.01 queries share this operation and differ only in their body. Their Preparar
    // steps declare "xmlns:fio" on the root, so no declaration is passed here.
    QString consulta(const QString& AMSG)
    {
        FPMsgOrig = AMSG;
        return Executar(QStringLiteral("consultarNfse"), SemDeclaracaoXml(AMSG), {}, {});
    }

    bool F101;
};

// ---- the provider ----

void TZUDaNFSeProviderFiorilliAPIPropria::Configuracao()
{
    // The national settings come first, because the lines below replace some of them.
    TZUDaNFSeProviderPadraoNacional::Configuracao();
    // Either source is enough to turn signing off. The parameter is searched without regard to
    // case and may hold other text around the word, so "naoassinar" counts too.
    FNaoAssinar = FConfigGeral.Params.ValorParametro(QStringLiteral("Assinar")).contains(QLatin1String("NaoAssinar"), Qt::CaseInsensitive)
                  || FConfigAssinar.Assinaturas == TAssinaturas::taNaoAssinar;
    TConfigGeral& g = FConfigGeral;
    g.QuebradeLinha = QStringLiteral("|");
    g.FormatoArqEnvio = g.FormatoArqRetorno = g.FormatoArqEnvioSoap = g.FormatoArqRetornoSoap = TFormatoArq::tfaXml;
    TZUDaNFSeXServicosDispobilizados& s = g.ServicosDisponibilizados;
    s.EnviarLoteAssincrono = s.EnviarLoteSincrono = s.ConsultarLote = true;
    // Has to come before XmlRps.xmlns is set, so that the national namespace stands whatever this
    // call writes. GerarInfDPS and the 1.01 root depend on it.
    SetXmlNameSpace(namespaceFiorilli(*this));
    FConfigMsgDados.XmlRps.xmlns = QString::fromLatin1(kNamespace);
    // PrepararEmitir reads this for the batch modes; a single DPS follows RpsGerarNFSe instead.
    FConfigAssinar.Rps = true;
    FConfigSchemas.Validar = false;
}

std::unique_ptr<TNFSeWClass> TZUDaNFSeProviderFiorilliAPIPropria::CriarGeradorXml(TNFSe& ANFSe)
{
    return std::make_unique<TNFSeW_FiorilliAPIPropria>(ANFSe, *this, Versao101());
}

bool TZUDaNFSeProviderFiorilliAPIPropria::PorXml(TMetodo m) const
{
    return m == TMetodo::tmRecepcionar || m == TMetodo::tmConsultarLote || m == TMetodo::tmGerar
           || m == TMetodo::tmRecepcionarSincrono || m == TMetodo::tmEnviarEvento;
}

// Compared with 1.00, this adds the queries by DPS and by key and drops tmEnviarEvento, which
// therefore goes to the national API. The client's F101 branches must change together with this
// list.
bool TZUDaNFSeProviderFiorilliAPIPropria101::PorXml(TMetodo m) const
{
    return m == TMetodo::tmRecepcionar || m == TMetodo::tmConsultarLote || m == TMetodo::tmConsultarNFSePorRps
           || m == TMetodo::tmGerar || m == TMetodo::tmRecepcionarSincrono || m == TMetodo::tmConsultarNFSePorChave;
}

std::unique_ptr<TZUDaNFSeXWebservice> TZUDaNFSeProviderFiorilliAPIPropria::CriarClienteWebService(TMetodo AMetodo)
{
    // The path is joined to the address here, so one left over from a national call would end up
    // in a SOAP address. That is why the SOAP steps clear FPath.
    return std::make_unique<TZUDaNFSeXWebserviceFiorilliAPIPropria>(&Componente(), AMetodo, UrlDoServico(*this, AMetodo) + FPath,
                                                                    FMethod, PorXml(AMetodo) ? kXml : kJson, Versao101());
}

// The town's messages go without line breaks and by POST; what goes to the national API keeps the path and
// method its step chose (its queries are GETs).
QString TZUDaNFSeProviderFiorilliAPIPropria::AjustarMensagemEnvio(const QString& AMensagem, TMetodo aMetodo)
{
    // The event is let through even when PorXml refuses it, so the 1.01 event is also sent without
    // line breaks and by POST, although it goes out as JSON.
    if (!PorXml(aMetodo) && aMetodo != TMetodo::tmEnviarEvento)
        return AMensagem;
    FMethod = QStringLiteral("POST");
    return semQuebras(AMensagem);
}

QString TZUDaNFSeProviderFiorilliAPIPropria::Emissor(bool comDocumento) const
{
    // Returns sibling elements with no root and no declaration of "fio". Callers must insert them
    // as markup inside an element that declares the prefix.
    const TEmitenteConfNFSe& e = Componente().Configuracoes().Geral().Emitente;
    // Punctuation is removed before the length is tested: a formatted CNPJ leaves 14 digits and
    // becomes "fio:CNPJ", and any other length is written as "fio:CPF".
    const QString doc = soDigitos(e.CNPJ);
    QList<E> partes;
    if (comDocumento)
        partes << E::Com(doc.size() == 14 ? QStringLiteral("fio:CNPJ") : QStringLiteral("fio:CPF"), doc);
    partes << E::Com(QStringLiteral("fio:IM"), e.InscMun);
    return soap::Montar(partes);
}

void TZUDaNFSeProviderFiorilliAPIPropria::PrepararEmitir(TNFSeEmiteResponse& Response)
{
    // When the count is refused nothing is built, and ArquivoEnvio, FPath and FMethod stay as they
    // were.
    if (!ValidarQuantidadeDps(Response, Response.MaxRps))
        return;
    const QString idAttr = FConfigAssinar.IncluirURI ? FConfigGeral.Identificador : QStringLiteral("ID");
    const bool lote = Response.ModoEnvio == TmodoEnvio::meLoteAssincrono || Response.ModoEnvio == TmodoEnvio::meLoteSincrono;
    const bool unitario = Response.ModoEnvio == TmodoEnvio::meAutomatico || Response.ModoEnvio == TmodoEnvio::meUnitario;
    // Signing needs the setting that belongs to the mode. With meLoteSincrono, for example, Rps is
    // true from Configuracao, so the DPS is signed unless FNaoAssinar is set; a mode in neither
    // group goes unsigned.
    const bool assinar = !FNaoAssinar && ((FConfigAssinar.Rps && lote) || (FConfigAssinar.RpsGerarNFSe && unitario));
    TDFeSSL& ssl = Componente().SSL();
    // The signer belongs to the component and outlives this call. Any new way out between here and
    // the restoring lines must put the mode back as well.
    const TSSLC14NMode modo = ssl.SSLC14NMode;
    // 1.00 signs with the exclusive canonicalisation; the signer's own mode is given back whatever happens.
    if (!Versao101())
        ssl.SSLC14NMode = TSSLC14NMode::cmC14N_EXCLUSIVE;
    // In a batch each DPS is signed where it goes, inside the list the batch's prefix declaration is in scope of.
    const bool noLote = Response.ModoEnvio != TmodoEnvio::meUnitario;
    // Inclusive canonicalisation takes in namespace declarations inherited from ancestors, so a
    // DPS signed on its own and then moved under "xmlns:nfse" would no longer match its signature.
    // The prefix and namespace here must stay equal to those of the batch built below. The value
    // is escaped because it is pasted into the tag as text.
    const QString abre = noLote ? QStringLiteral("<nfse:LoteDps xmlns:nfse=\"%1\"><nfse:ListaDps>")
                                      .arg(namespaceFiorilli(*this).toHtmlEscaped())
                                : QString();
    const QString fecha = noLote ? QStringLiteral("</nfse:ListaDps></nfse:LoteDps>") : QString();
    QString lista;
    try {
        TNotasFiscais& notas = Componente().NotasFiscais();
        for (int i = 0; i < notas.Count(); ++i) {
            // Each DPS loses its XML declaration, since several are joined in one string and a
            // declaration between elements is not well-formed XML.
            lista += SemDeclaracaoXml(DpsAssinada(notas.Items(i), assinar, idAttr, abre, fecha));
        }
    } catch (...) {
        ssl.SSLC14NMode = modo;
        throw;
    }
    ssl.SSLC14NMode = modo;
    // With meUnitario this is already the whole message; in the other modes it is replaced by the
    // batch around the same text.
    Response.ArquivoEnvio = lista;
    if (Response.ModoEnvio != TmodoEnvio::meUnitario) {
        const TEmitenteConfNFSe& e = Componente().Configuracoes().Geral().Emitente;
        // The signed text goes in as markup, untouched. "nfse:QuantidadeDps" counts the same
        // collection the loop went through, so the figure matches the DPS in the list.
        Response.ArquivoEnvio = soap::Montar(E::Grupo(
            QStringLiteral("nfse:LoteDps"),
            {E::Com(QStringLiteral("nfse:NumeroLote"), Response.NumeroLote), E::Com(QStringLiteral("nfse:CNPJ"), soDigitos(e.CNPJ)),
             E::Com(QStringLiteral("nfse:IM"), e.InscMun),
             E::Com(QStringLiteral("nfse:QuantidadeDps"), QString::number(Componente().NotasFiscais().Count())),
             E::Grupo(QStringLiteral("nfse:ListaDps"), {E::Com({}, lista, soap::Forma::Marcacao)})},
            {{QStringLiteral("xmlns:nfse"), namespaceFiorilli(*this)}}));
    }
    FPath.clear();
    FMethod = QStringLiteral("POST");
}

void TZUDaNFSeProviderFiorilliAPIPropria::MensagensFiorilli(const XmlNode& raiz, TNFSeWebserviceResponse& Response,
                                                            const QString& mensagem)
{
    // Three attempts, in order: the name the caller gives, then "mensagem", then the list itself
    // as a single message. A caller passing "Mensagem" thus still reads a reply written with
    // "mensagem", and a list whose fields sit directly inside it is not lost.
    if (const XmlNode lista = filho(raiz, "ListaMensagens")) {
        QList<XmlNode> itens = lista.childElements(mensagem);
        if (itens.isEmpty())
            itens = lista.childElements(QStringLiteral("mensagem"));
        if (itens.isEmpty())
            itens << lista;
        // The DPS a message speaks of goes with its correction.
        for (const XmlNode& m : itens)
            MensagemXmlNacional(Response, texto(m, "Codigo"), texto(m, "Mensagem"),
                                texto(m, "Correcao") + QLatin1Char(' ') + texto(m, "IdDPS"), false);
    }
    // Alerts go to Response.Alertas and not to Erros, so they do not by themselves make the
    // callers report failure. An entry without text is skipped.
    if (const XmlNode alertas = filho(raiz, "ListaMensagemAlertaRetorno")) {
        QList<XmlNode> itens = alertas.childElements(mensagem);
        if (itens.isEmpty())
            itens << alertas;
        for (const XmlNode& m : itens)
            if (!texto(m, "mensagem").isEmpty())
                abrasf::mensagem(Response.Alertas, texto(m, "codigo"), texto(m, "mensagem"), texto(m, "correcao"));
    }
}

void TZUDaNFSeProviderFiorilliAPIPropria::TratarRetornoEmitir(TNFSeEmiteResponse& Response)
{
    comResposta(Response, [&](const XmlNode& raiz) {
        // Read before anything else, because the tests below count the errors this call collects.
        MensagensFiorilli(raiz, Response, Versao101() ? QStringLiteral("mensagem") : QStringLiteral("Mensagem"));
        Response.Data = data(raiz, "DataRecebimento", TZUDaTipoCampo::tcDatHor);
        // Both spellings of the protocol are tried, the lower-case one first.
        Response.Protocolo = texto(raiz, "protocolo");
        if (Response.Protocolo.isEmpty())
            Response.Protocolo = texto(raiz, "Protocolo");
        Response.Situacao = texto(raiz, "Status");
        const XmlNode nfse = filho(raiz, "NFSe");
        if (!nfse) {
            // A batch taken for later processing answers with its protocol only; anything else lacks the note.
            const bool recebido = Response.ModoEnvio == TmodoEnvio::meLoteAssincrono && !Response.Protocolo.isEmpty();
            // semNfse is added only when the reply gave no error of its own, so a rejection keeps
            // the service's explanation alone. An asynchronous batch with a protocol and no errors
            // succeeds without a note; a synchronous one in the same state does not.
            if (!recebido && Response.Erros.Count() == 0)
                semNfse(Response);
            Response.Sucesso = recebido && Response.Erros.Count() == 0;
            return;
        }
        const auto lida = CarregarNFSeNacional(nfse);
        if (!lida) {
            semNfse(Response);
            return;
        }
        Response.NumeroNota = lida->numero;
        Response.CodigoVerificacao = lida->chave;
        // Replaces the reception time read above with the date of the note itself.
        Response.Data = lida->data;
        TNFSeResumoCollectionItem& r = Response.Resumos.New();
        r.NumeroNota = lida->numero;
        r.CodigoVerificacao = lida->chave;
        r.NumeroRps = lida->nDPS;
        r.SerieRps = lida->serie;
        // The file name is filled in only when a note loaded in the component has this DPS number;
        // otherwise the summary goes without it.
        if (TNotaFiscal* nota = Componente().NotasFiscais().FindByRps(lida->nDPS))
            r.NomeArq = nota->NomeArq;
        Response.Sucesso = Response.Erros.Count() == 0;
    });
}

void TZUDaNFSeProviderFiorilliAPIPropria::PrepararConsultaLoteRps(TNFSeConsultaLoteRpsResponse& Response)
{
    // Without a protocol no message is built.
    if (!comProtocolo(Response, Response.Protocolo))
        return;
    Response.ArquivoEnvio = soap::Montar(E::Grupo(QStringLiteral("fio:ConsultarLoteDpsEnvio"),
                                                  {E::Com({}, Emissor(true), soap::Forma::Marcacao),
                                                   E::Com(QStringLiteral("fio:Protocolo"), Response.Protocolo)},
                                                  {{QStringLiteral("xmlns:fio"), namespaceFiorilli(*this)}}));
    FPath.clear();
    FMethod = QStringLiteral("POST");
}

bool TZUDaNFSeProviderFiorilliAPIPropria::LerListaNFSe(TNFSeWebserviceResponse& Response, const char* lista,
                                                       const QString& mensagem)
{
    // Becomes true with the first NFS-e loaded and stays so even if a later item ends the reading.
    // Response.Sucesso is a separate answer and is false in that case, so callers should look at
    // both.
    bool lidas = false;
    comResposta(Response, [&](const XmlNode& raiz) {
        MensagensFiorilli(raiz, Response, mensagem);
        // The name of the message element also tells the replies apart: only the batch query
        // passes "Mensagem", and only there is the root's situation read.
        if (mensagem == u"Mensagem")
            Response.Situacao = texto(raiz, "Situacao");
        // Any error ends the reading here, before the list is looked for, so a rejected query does
        // not also report a missing list.
        Response.Sucesso = Response.Erros.Count() == 0;
        if (!Response.Sucesso)
            return;
        const XmlNode l = filho(raiz, lista);
        if (!presente(l, Response, "X202", QStringLiteral("Lista de NFSe não encontrada! (ListaNfse)"))) {
            Response.Sucesso = false;
            return;
        }
        const QList<XmlNode> itens = l.childElements(QStringLiteral("NFSe"));
        for (const XmlNode& item : itens) {
            // The RPS of each NFS-e: its national DPS, or the ABRASF declaration some answers carry.
            const XmlNode inf = filho(item, "infNFSe");
            const XmlNode dps = filho(filho(inf, "DPS"), "infDPS");
            const XmlNode rps = filho(filho(declaracaoDe(inf), "Rps"), "IdentificacaoRps");
            if (!inf || (!dps && !declaracaoDe(inf))) {
                semNfse(Response);
                Response.Sucesso = false;
                return;
            }
            // The national DPS is preferred when an item carries both forms, and the series below
            // follows the same choice.
            const QString numeroRps = dps ? texto(dps, "nDPS") : texto(rps, "Numero");
            const QString numero = texto(inf, "nNFSe");
            TNotasFiscais& notas = Componente().NotasFiscais();
            // A number such as "15" looks the note up by its DPS; an empty, zero or non-numeric
            // one falls back on the number of the NFS-e.
            TNotaFiscal* nota = numeroRps.toInt() > 0 ? notas.FindByRps(numeroRps) : notas.FindByNFSe(numero);
            const auto n = CarregarNFSeNacional(item, nota);
            TNFSeResumoCollectionItem& r = Response.Resumos.New();
            r.NumeroNota = n->numero;
            r.Data = n->data;
            r.CodigoVerificacao = n->chave;
            r.NumeroRps = numeroRps;
            r.SerieRps = dps ? texto(dps, "serie") : texto(rps, "Serie");
            // With several notes these fields keep the values of the last one, while Resumos holds
            // an entry for each.
            Response.NumeroNota = n->numero;
            Response.idNota = n->chave;
            Response.Situacao = QStringLiteral("4");
            lidas = true;
        }
        // Reached with a list that is present but has no "NFSe" in it, which counts as a failure.
        if (!lidas) {
            semNfse(Response);
            Response.Sucesso = false;
        }
    });
    return lidas;
}

void TZUDaNFSeProviderFiorilliAPIPropria::TratarRetornoConsultaLoteRps(TNFSeConsultaLoteRpsResponse& Response)
{
    LerListaNFSe(Response, "ListaNfse", QStringLiteral("Mensagem"));
}

// 1.00 asks the national API by the DPS's id.
void TZUDaNFSeProviderFiorilliAPIPropria::PrepararConsultaNFSeporRps(TNFSeConsultaNFSeporRpsResponse& Response)
{
    // Has to come first, since the national step that follows builds its request from the
    // identified DPS.
    IdentificarDps(Response);
    TZUDaNFSeProviderPadraoNacional::PrepararConsultaNFSeporRps(Response);
}

// The national API names the NFS-e by its key only: its number is the one inside the key.
void TZUDaNFSeProviderFiorilliAPIPropria::TratarRetornoConsultaNFSeporRps(TNFSeConsultaNFSeporRpsResponse& Response)
{
    TZUDaNFSeProviderPadraoNacional::TratarRetornoConsultaNFSeporRps(Response);
    // Only a full 50-character key is taken apart; with any other length NumeroNota stays as the
    // national step left it.
    if (Response.Sucesso && Response.idNota.size() == 50)
        Response.NumeroNota = NumeroNFSeDaChave(Response.idNota);
}

void TZUDaNFSeProviderFiorilliAPIPropria::PrepararEnviarEvento(TNFSeEnviarEventoResponse& Response)
{
    // Both settings are made before the national step builds the event, and they stay changed in
    // the provider afterwards.
    FConfigMsgDados.EnviarEvento.xmlns = QString::fromLatin1(kNamespace);
    FConfigWebServices.VersaoAtrib = QStringLiteral("1.01");
    TZUDaNFSeProviderPadraoNacional::PrepararEnviarEvento(Response);
}

void TZUDaNFSeProviderFiorilliAPIPropria::TratarRetornoEnviarEvento(TNFSeEnviarEventoResponse& Response)
{
    // The national API's own answer (1.01 sends the event there) is JSON.
    if (!Response.ArquivoRetorno.trimmed().startsWith(QLatin1Char('<')) && !Response.ArquivoRetorno.trimmed().isEmpty()) {
        // An empty answer does not come this way: it goes on to comResposta like an XML one.
        TZUDaNFSeProviderPadraoNacional::TratarRetornoEnviarEvento(Response);
        return;
    }
    comResposta(Response, [&](const XmlNode& raiz) {
        MensagensFiorilli(raiz, Response, QStringLiteral("Mensagem"));
        Response.Sucesso = Response.Erros.Count() == 0;
        // Narrower than Sucesso: an accepted event of another type gives Sucesso true and
        // SucessoCanc false.
        Response.SucessoCanc = Response.Sucesso && Response.InfEvento.pedRegEvento.tpEvento == TtpEvento::teCancelamento;
    });
}

// ---- 1.01 ----

void TZUDaNFSeProviderFiorilliAPIPropria101::PrepararConsultaNFSeporRps(TNFSeConsultaNFSeporRpsResponse& Response)
{
    // One of the two is enough. If both are given, the DPS id wins and the number and series are
    // not sent.
    if (Response.idRps.isEmpty() && Response.NumeroRps.isEmpty()) {
        erro(Response, "X126", QStringLiteral("Chave da DPS não informada."));
        return;
    }
    QList<E> partes;
    if (!Response.idRps.isEmpty()) {
        partes << E::Com({}, Emissor(false), soap::Forma::Marcacao) << E::Com(QStringLiteral("fio:IdDPS"), Response.idRps);
    } else {
        // A number alone does not identify the issuer, so the document goes along with the
        // registration; the query by id sends the registration only. The series is optional.
        partes << E::Com({}, Emissor(true), soap::Forma::Marcacao) << E::Com(QStringLiteral("fio:NumeroDPS"), Response.NumeroRps);
        if (!Response.SerieRps.isEmpty())
            partes << E::Com(QStringLiteral("fio:SerieDPS"), Response.SerieRps);
    }
    Response.ArquivoEnvio = soap::Montar(E::Grupo(QStringLiteral("fio:ConsultarNfseEnvio"), partes,
                                                  {{QStringLiteral("xmlns:fio"), namespaceFiorilli(*this)}}));
    FPath.clear();
    FMethod = QStringLiteral("POST");
}

void TZUDaNFSeProviderFiorilliAPIPropria101::TratarRetornoConsultaNFSeporRps(TNFSeConsultaNFSeporRpsResponse& Response)
{
    // idNota holds the key of the last note read, so the code is copied only when at least one was
    // loaded.
    if (LerListaNFSe(Response, "ListaNFSe", QStringLiteral("mensagem")))
        Response.CodigoVerificacao = Response.idNota;
}

void TZUDaNFSeProviderFiorilliAPIPropria101::PrepararConsultaNFSeporChave(TNFSeConsultaNFSeResponse& Response)
{
    if (Response.InfConsultaNFSe.ChaveNFSe.isEmpty()) {
        erro(Response, "X118", QStringLiteral("Chave da NFSe não informada."));
        return;
    }
    // Names the method that the 1.01 PorXml lists, so that the query by key counts as one for the
    // town's SOAP service.
    Response.Metodo = TMetodo::tmConsultarNFSePorChave;
    Response.ArquivoEnvio = soap::Montar(E::Grupo(QStringLiteral("fio:ConsultarNfseEnvio"),
                                                  {E::Com({}, Emissor(false), soap::Forma::Marcacao),
                                                   E::Com(QStringLiteral("fio:ChaveNFSe"), Response.InfConsultaNFSe.ChaveNFSe)},
                                                  {{QStringLiteral("xmlns:fio"), namespaceFiorilli(*this)}}));
    FPath.clear();
    FMethod = QStringLiteral("POST");
}

void TZUDaNFSeProviderFiorilliAPIPropria101::TratarRetornoConsultaNFSeporChave(TNFSeConsultaNFSeResponse& Response)
{
    // With the lower-case name LerListaNFSe does not read the root's situation; it is set only by
    // a note that was loaded.
    LerListaNFSe(Response, "ListaNFSe", QStringLiteral("mensagem"));
}

} // namespace kiv::fiscal::nfse
