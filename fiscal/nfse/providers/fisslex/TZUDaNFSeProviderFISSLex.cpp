/*
 * Adapts the ABRASF version 1 provider to a service that names its calls, parameters and reply
 * elements in its own way. Going out, a message built by the base passes through ValidarSchema,
 * which strips the wrapper of four queries, and then through the web service client, which looks
 * up its row in kOperacoes for the call element, the parameter and the action. Coming back, the
 * three TratarRetorno methods collect the service's messages first, step down through the reply
 * element to the notes, and hand each note's XML to the component's list. Writer and reader are
 * those of ABRASF version 1, with one count changed in the writer.
 */
#include "fiscal/nfse/providers/fisslex/TZUDaNFSeProviderFISSLex.h"

#include "fiscal/nfse/TZUDaNFSeX.h"
#include "fiscal/nfse/providers/ABRASFComum.h"
#include "fiscal/nfse/providers/ProvedorMunicipal.h"
#include "fiscal/nfse/providers/TNFSeR_ABRASFv1.h"
#include "fiscal/nfse/providers/TNFSeW_ABRASFv1.h"
#include "fiscal/nfse/webservice/TZUDaNFSeXWebserviceTabela.h"

namespace kiv::fiscal::nfse {

using namespace abrasf;
using O = OperacaoWS;
using F = soap::Forma;

namespace {

// One row for each operation: call element, action, names of the reply element, form of the
// message and the parameter that holds it. The form has to agree with ValidarSchema: the four
// Marcacao rows are the queries whose wrapper is removed there, while the two Texto rows keep
// their whole document. Three queries name no reply element, so their TratarRetorno methods look
// for it themselves under the root.
constexpr LinhaOperacaoWS kOperacoes[] = {
    {O::Recepcionar, "fiss:WS_RecepcionarLoteRps.Execute", "FISS-LEXaction/AWS_RECEPCIONARLOTERPS.Execute",
     {"Enviarloterpsresposta", "EnviarLoteRpsResposta"}, F::Texto, "fiss:Enviarloterpsenvio"},
    {O::ConsultarLote, "fiss:WS_ConsultaLoteRps.Execute", "FISS-LEXaction/AWS_CONSULTALOTERPS.Execute", {},
     F::Marcacao, "fiss:Consultarloterpsenvio"},
    {O::ConsultarSituacao, "fiss:WS_ConsultarSituacaoLoteRps.Execute",
     "FISS-LEXaction/AWS_CONSULTARSITUACAOLOTERPS.Execute", {"Consultarsituacaoloterpsresposta"}, F::Marcacao,
     "fiss:Consultarsituacaoloterpsenvio"},
    {O::ConsultarNFSePorRps, "fiss:WS_ConsultaNfsePorRps.Execute", "FISS-LEXaction/AWS_CONSULTANFSEPORRPS.Execute", {},
     F::Marcacao, "fiss:Consultarnfserpsenvio"},
    {O::ConsultarNFSe, "fiss:WS_ConsultaNfse.Execute", "FISS-LEXaction/AWS_CONSULTANFSE.Execute", {}, F::Marcacao,
     "fiss:Consultarnfseenvio"},
    {O::Cancelar, "fiss:WS_CancelarNfse.Execute", "FISS-LEXaction/AWS_CANCELARNFSE.Execute",
     {"Cancelarnfseresposta", "CancelarNfseResposta"}, F::Texto, "fiss:Cancelarnfseenvio"},
};

} // namespace

// Turns a table row into a SOAP 1.1 call. The base class is given kOperacoes, and the overrides
// below only read the row they are handed, so a change of name or form belongs in the table.
class TZUDaNFSeXWebserviceFISSLex : public TZUDaNFSeXWebserviceTabela<TZUDaNFSeXWebserviceSoap11> {
public:
    TZUDaNFSeXWebserviceFISSLex(TZUDaNFSeX* AOwner, TMetodo AMetodo, const QString& AURL, const QString& AMethod)
        : TZUDaNFSeXWebserviceTabela(kOperacoes, AOwner, AMetodo, AURL, AMethod)
    {
        // One name for each of the six operations of kOperacoes, in the table's order. The
        // spelling has a capital first letter only, as in the names that the TratarRetorno methods
        // search for.
        DocumentoInterno = {QStringLiteral("Enviarloterpsresposta"), QStringLiteral("Consultarloterpsresposta"),
                            QStringLiteral("Consultarsituacaoloterpsresposta"), QStringLiteral("Consultarnfserpsresposta"),
                            QStringLiteral("Consultarnfseresposta"), QStringLiteral("Cancelarnfseresposta")};
    }

protected:
    QString Corpo(const LinhaOperacaoWS& l, const QString&, const QString& AMSG) override
    {
        // The form comes from the row, so a batch goes as text and a query as markup through the
        // same line. The unnamed second argument plays no part in the body.
        return CorpoMensagem(QString::fromLatin1(l.elemento), QString::fromLatin1(l.parametro), AMSG, l.forma);
    }
    QString Acao(const LinhaOperacaoWS& l) override { return QString::fromLatin1(l.acao); }
    QStringList Namespaces(const LinhaOperacaoWS&) override
    {
        // The prefix declared here is the one written into the elemento and parametro columns;
        // changing one without the other would leave those names with an undeclared prefix.
        return {DeclaracaoNamespace(QStringLiteral("fiss"), QStringLiteral("FISS-LEX"))};
    }
};

class TNFSeW_FISSLex : public TNFSeW_ABRASFv1 {
public:
    using TNFSeW_ABRASFv1::TNFSeW_ABRASFv1;
    void Configuracao() override
    {
        // The base sets its own values first; the count for OutrasInformacoes is replaced
        // afterwards, so that the base call cannot overwrite it.
        TNFSeW_ABRASFv1::Configuracao();
        NrOcorrOutrasInformacoes = 0;
    }
};

// Adds nothing but the constructors: notes are read just as the ABRASF version 1 reader does it.
class TNFSeR_FISSLex : public TNFSeR_ABRASFv1 {
public:
    using TNFSeR_ABRASFv1::TNFSeR_ABRASFv1;
};

void TZUDaNFSeProviderFISSLex::Configuracao()
{
    // The base configuration comes first because the lines below replace some of its settings; in
    // the opposite order the base could undo them.
    TZUDaNFSeProviderABRASFv1::Configuracao();
    FConfigGeral.Identificador = QStringLiteral("id");
    FConfigGeral.Particularidades.PermiteTagOutrasInformacoes = true;
    FConfigAssinar.LoteRps = true;
}

std::unique_ptr<TNFSeWClass> TZUDaNFSeProviderFISSLex::CriarGeradorXml(TNFSe& ANFSe)
{
    return std::make_unique<TNFSeW_FISSLex>(ANFSe, *this);
}

std::unique_ptr<TNFSeRClass> TZUDaNFSeProviderFISSLex::CriarLeitorXml(TNFSe& ANFSe)
{
    return std::make_unique<TNFSeR_FISSLex>(ANFSe, *this);
}

std::unique_ptr<TZUDaNFSeXWebservice> TZUDaNFSeProviderFISSLex::CriarClienteWebService(TMetodo AMetodo)
{
    return ClienteMunicipal<TZUDaNFSeXWebserviceFISSLex>(*this, AMetodo);
}

// Runs the inherited validation and then reshapes the outgoing message, so after a successful
// return ArquivoEnvio may differ from what was validated.
void TZUDaNFSeProviderFISSLex::ValidarSchema(TNFSeWebserviceResponse& Response, TMetodo aMetodo)
{
    // The base must see the complete ABRASF document, root included, so the wrapper is removed
    // only after it.
    TZUDaNFSeProviderABRASFv1::ValidarSchema(Response, aMetodo);
    // With an error recorded the message is left as it stands, wrapper and all.
    if (Response.Erros.Count() > 0)
        return;
    switch (aMetodo) {
    case TMetodo::tmConsultarSituacao:
    case TMetodo::tmConsultarLote:
    case TMetodo::tmConsultarNFSePorRps:
    case TMetodo::tmConsultarNFSe:
        // The service's own "envio" element takes the place of the ABRASF one: its content goes alone.
        Response.ArquivoEnvio = soap::ConteudoSemNamespace(Response.ArquivoEnvio);
        break;
    default: break;
    }
}

namespace {
// The query element of a reply returned whole, and the NFS-e elements of its list.
QList<XmlNode> compsDe(const XmlNode& lista)
{
    // CompNfse has precedence, and ComplNfse is looked for only when there is none. A list with
    // two CompNfse and one ComplNfse therefore yields two elements.
    QList<XmlNode> comps = lista.childElements(QStringLiteral("CompNfse"));
    if (comps.isEmpty())
        comps = lista.childElements(QStringLiteral("ComplNfse"));
    return comps;
}
} // namespace

void TZUDaNFSeProviderFISSLex::TratarRetornoConsultaLoteRps(TNFSeConsultaLoteRpsResponse& Response)
{
    // This value lasts only if the callback below does not run, since the callback replaces it
    // with the text of SituacaoLoteRps.
    Response.Situacao = QStringLiteral("3");
    comResposta(Response, [&](const XmlNode& raiz) {
        ProcessarMensagemErros(raiz, Response, QStringLiteral("ListaMensagemRetorno"), QStringLiteral("MensagemRetorno"));
        Response.Sucesso = Response.Erros.Count() == 0;
        Response.Situacao = texto(raiz, "SituacaoLoteRps");
        const XmlNode lista = filho(filho(raiz, "Consultarloterpsresposta"), "ListaNfse");
        if (!lista) {
            // The generic X202 is added only when the service gave no error of its own, so that
            // its explanation stands alone.
            if (Response.Erros.Count() == 0)
                erro(Response, "X202", QStringLiteral("Lista de NFSe não encontrada! (ListaNfse)"));
            return;
        }
        const QList<XmlNode> comps = compsDe(lista);
        if (comps.isEmpty()) {
            erro(Response, "X203", QStringLiteral("Não foi retornado nenhuma NFSe."));
            return;
        }
        for (const XmlNode& c : comps) {
            // An element may hold several tcCompNfse, or the note directly. With two inside, the
            // inner loop runs twice; with none, the element itself stands in as the single item.
            QList<XmlNode> itens = c.childElements(QStringLiteral("tcCompNfse"));
            if (itens.isEmpty())
                itens = {c};
            for (const XmlNode& i : itens) {
                // The first item that cannot be loaded ends the whole reading; items handled
                // before it are not taken back.
                if (!CarregarNfseRetorno(filho(i, "Nfse"), i, Response)) {
                    erro(Response, "X203", QStringLiteral("Não foi retornado nenhuma NFSe."));
                    return;
                }
                // One loaded note is enough to set the status to 4, whatever SituacaoLoteRps said.
                Response.Situacao = QStringLiteral("4");
            }
        }
    });
}

void TZUDaNFSeProviderFISSLex::TratarRetornoConsultaNFSe(TNFSeConsultaNFSeResponse& Response)
{
    // Notes held from before are dropped even if the reply then brings none, so a caller who still
    // needs them must keep them elsewhere.
    Componente().NotasFiscais().Clear();
    comResposta(Response, [&](const XmlNode& raiz) {
        ProcessarMensagemErros(raiz, Response, QStringLiteral("ListaMensagemRetorno"), QStringLiteral("MensagemRetorno"));
        const XmlNode lista = filho(filho(raiz, "Consultarnfseresposta"), "ListaNfse");
        if (!lista) {
            if (Response.Erros.Count() == 0)
                erro(Response, "X202", QStringLiteral("Lista de NFSe não encontrada! (ListaNfse)"));
            return;
        }
        const QList<XmlNode> comps = compsDe(lista);
        if (comps.isEmpty()) {
            erro(Response, "X203", QStringLiteral("Não foi retornado nenhuma NFSe."));
            return;
        }
        TNotasFiscais& notas = Componente().NotasFiscais();
        for (const XmlNode& c : comps) {
            const XmlNode tc = filho(c, "tcCompNfse");
            // Only one tcCompNfse is taken from each element here, unlike the batch query, which
            // goes through all of them. Without that level the note is sought directly in the
            // element.
            const XmlNode nfse = filho(tc ? tc : c, "Nfse");
            if (!nfse) {
                erro(Response, "X203", QStringLiteral("Não foi retornado nenhuma NFSe."));
                return;
            }
            const QString numero = texto(filho(nfse, "InfNfse"), "Numero");
            // The number found inside InfNfse decides which note of the list is matched, but the
            // XML handed over is the whole outer element, wrapper levels included.
            TNotaFiscal* nota = CarregarXmlNFSe(notas.FindByNFSe(numero), QString::fromUtf8(XmlDocument::elementToXml(c)));
            if (nota)
                SalvarXmlNfse(*nota);
        }
    });
}

void TZUDaNFSeProviderFISSLex::TratarRetornoConsultaNFSeporRps(TNFSeConsultaNFSeporRpsResponse& Response)
{
    comResposta(Response, [&](const XmlNode& raiz) {
        ProcessarMensagemErros(raiz, Response, QStringLiteral("ListaMensagemRetorno"), QStringLiteral("MensagemRetorno"));
        Response.Sucesso = Response.Erros.Count() == 0;
        XmlNode c = filho(filho(raiz, "Consultarnfserpsresposta"), "CompNfse");
        // The alternative name is sought directly under the root, not inside
        // Consultarnfserpsresposta.
        if (!c)
            c = filho(raiz, "ComplNfse");
        if (!c) {
            if (Response.Erros.Count() == 0)
                erro(Response, "X203", QStringLiteral("Não foi retornado nenhuma NFSe."));
            return;
        }
        const XmlNode tc = filho(c, "tcCompNfse");
        const XmlNode e = tc ? tc : c;
        // Cancellation data is read before InfNfse is checked, so it reaches the response even
        // when the note's body is missing and X203 follows.
        LerRetornoCancelamento(e, Response);
        const XmlNode inf = filho(filho(e, "Nfse"), "InfNfse");
        if (!inf) {
            erro(Response, "X203", QStringLiteral("Não foi retornado nenhuma NFSe."));
            return;
        }
        // A missing Id attribute gives an empty idNota and is not treated as an error.
        Response.idNota = inf.attribute(QStringLiteral("Id")).value_or(QString());
        Response.NumeroNota = texto(inf, "Numero");
        Response.CodigoVerificacao = texto(inf, "CodigoVerificacao");
        Response.Data = data(inf, "DataEmissao", FpFormatoDataEmissao);
        TNotaFiscal* nota = CarregarXmlNFSe(notaDoRetorno(Componente().NotasFiscais(), inf),
                                            QString::fromUtf8(XmlDocument::elementToXml(c)));
        if (nota)
            SalvarXmlNfse(*nota);
    });
}

} // namespace kiv::fiscal::nfse
