/*
 * Talks to a SOAP 1.1 service with ABRASF version 1 messages. The provider sets the namespace and
 * header, its writer produces the XML, and the client wraps both for sending. The client's
 * overrides work from one row of the operation table, which supplies the body element and the end
 * of the SOAPAction, while the namespace of both comes from the municipality's table or a fixed
 * default. Replies go on to the reading whatever their HTTP status, and the cancellation reply has
 * a handler of its own that accepts several shapes.
 */
#include "fiscal/nfse/providers/ciga/TZUDaNFSeProviderCIGA.h"

#include "fiscal/nfse/TZUDaNFSeX.h"
#include "fiscal/nfse/providers/ABRASFComum.h"
#include "fiscal/nfse/providers/ProvedorMunicipal.h"
#include "fiscal/nfse/providers/TNFSeR_ABRASFv1.h"
#include "fiscal/nfse/providers/TNFSeW_ABRASFv1.h"
#include "fiscal/nfse/providers/bhiss/TZUDaNFSeProviderBHISS.h"
#include "fiscal/nfse/webservice/TZUDaNFSeXWebserviceTabela.h"

namespace kiv::fiscal::nfse {

using namespace abrasf;
using O = OperacaoWS;

namespace {

// The ABRASF web-service namespace that starts the SOAPActions, when the municipality's table gives none.
constexpr const char* kServico = "http://nfse.abrasf.org.br";

// A row ties an operation to the body element, to the suffix that Acao adds to the service
// namespace, and to the names of the reply's elements. The element names carry the "nfse" prefix,
// so they depend on the declaration that Namespaces returns.
constexpr LinhaOperacaoWS kOperacoes[] = {
    {O::Recepcionar, "nfse:RecepcionarLoteRpsRequest", "/RecepcionarLoteRps", {"outputXML", "EnviarLoteRpsResposta"}},
    {O::ConsultarLote, "nfse:ConsultarLoteRpsRequest", "/ConsultarLoteRps", {"outputXML", "ConsultarLoteRpsResposta"}},
    {O::ConsultarSituacao, "nfse:ConsultarSituacaoLoteRpsRequest", "/ConsultarSituacaoLoteRps",
     {"outputXML", "ConsultarSituacaoLoteRpsResposta"}},
    {O::ConsultarNFSePorRps, "nfse:ConsultarNfseRpsRequest", "/ConsultarNfsePorRps",
     {"outputXML", "ConsultarNfseRpsResposta"}},
    {O::ConsultarNFSe, "nfse:ConsultarNfseRequest", "/ConsultarNfse", {"outputXML", "ConsultarNfseResposta"}},
    {O::Cancelar, "nfse:CancelarNfseRequest", "/CancelarNfse", {"outputXML", "CancelarNfseResposta"}},
};

} // namespace

class TZUDaNFSeXWebserviceCIGA : public TZUDaNFSeXWebserviceTabela<TZUDaNFSeXWebserviceSoap11> {
public:
    TZUDaNFSeXWebserviceCIGA(TZUDaNFSeX* AOwner, TMetodo AMetodo, const QString& AURL, const QString& AMethod)
        : TZUDaNFSeXWebserviceTabela(kOperacoes, AOwner, AMetodo, AURL, AMethod)
    {
        // Names the element whose text holds the real reply document.
        DocumentoInterno = {QStringLiteral("outputXML")};
    }

protected:
    QString Corpo(const LinhaOperacaoWS& l, const QString& ACabecalho, const QString& AMSG) override
    {
        // Header and message travel as CDATA text inside their own elements, so their markup is
        // not parsed as part of the envelope.
        return CorpoCabecalhoDados(QString::fromLatin1(l.elemento), QStringLiteral("nfseCabecMsg"), ACabecalho,
                                   QStringLiteral("nfseDadosMsg"), AMSG, soap::Forma::CData);
    }
    QString Acao(const LinhaOperacaoWS& l) override { return servico() + QString::fromLatin1(l.acao); }
    QStringList Namespaces(const LinhaOperacaoWS&) override
    {
        return {DeclaracaoNamespace(QStringLiteral("nfse"), servico())};
    }
    // Every reply reaches the reading, whatever its status: the error page says what went wrong.
    void LevantarExcecaoHttp() override {}
    // Turns the text of the page's "div"/"error" block into a message list, so that an HTML page
    // goes through the same error reading as an XML reply.
    QString PaginaHtml(const QString& pagina) override
    {
        return soap::ListaMensagem(QStringLiteral("a"), {},
                                   soap::TextoHtml(pagina, QStringLiteral("div"), QStringLiteral("error")));
    }

private:
    QString servico() { return NamespaceDoServico(*Componente().Provider(), QString::fromLatin1(kServico)); }
};

class TNFSeW_CIGA : public TNFSeW_ABRASFv1 {
public:
    using TNFSeW_ABRASFv1::TNFSeW_ABRASFv1;
    void Configuracao() override
    {
        TNFSeW_ABRASFv1::Configuracao();
        // An occurrence of -1 leaves the taker's country code out; it must follow the base
        // configuration, which would otherwise have the last word.
        NrOcorrCodigoPaisTomador = -1;
    }
};

class TNFSeR_CIGA : public TNFSeR_ABRASFv1 {
public:
    using TNFSeR_ABRASFv1::TNFSeR_ABRASFv1;
};

void TZUDaNFSeProviderCIGA::Configuracao()
{
    TZUDaNFSeProviderABRASFv1::Configuracao();
    // The root namespace is shared with the BHISS provider, so a change to that constant reaches
    // this one too.
    SetXmlNameSpace(QString::fromLatin1(TZUDaNFSeProviderBHISS::kNamespaceRaiz));
    FConfigMsgDados.DadosCabecalho = GerarCabecalho({});
    FConfigWebServices.AtribVerLote = QStringLiteral("versao");
}

std::unique_ptr<TNFSeWClass> TZUDaNFSeProviderCIGA::CriarGeradorXml(TNFSe& ANFSe)
{
    return std::make_unique<TNFSeW_CIGA>(ANFSe, *this);
}

std::unique_ptr<TNFSeRClass> TZUDaNFSeProviderCIGA::CriarLeitorXml(TNFSe& ANFSe)
{
    return std::make_unique<TNFSeR_CIGA>(ANFSe, *this);
}

std::unique_ptr<TZUDaNFSeXWebservice> TZUDaNFSeProviderCIGA::CriarClienteWebService(TMetodo AMetodo)
{
    return ClienteMunicipal<TZUDaNFSeXWebserviceCIGA>(*this, AMetodo);
}

// Reads the town's messages first, then looks for the cancellation under either of two names.
// Without one it reports X209 and stops, since the remaining fields all hang from that node.
void TZUDaNFSeProviderCIGA::TratarRetornoCancelaNFSe(TNFSeCancelaNFSeResponse& Response)
{
    comResposta(Response, [&](const XmlNode& raiz) {
        ProcessarMensagemErros(raiz, Response, QStringLiteral("ListaMensagemRetorno"), QStringLiteral("MensagemRetorno"));
        Response.Sucesso = Response.Erros.Count() == 0;
        TRetCancelamento& ret = Response.RetCancelamento;
        XmlNode r = filho(raiz, "Cancelamento");
        if (!r)
            r = filho(raiz, "RetCancelamento");
        if (!r) {
            erro(Response, "X209", QStringLiteral("Retorno do Cancelamento não encontrado."));
            return;
        }
        // Some replies put the data one level deeper; from here on r is whichever node really
        // holds it.
        if (const XmlNode n = filho(r, "NfseCancelamento"))
            r = n;
        ret.DataHora = data(r, "DataHoraCancelamento", FpFormatoDataHora);
        // The second name is tried only when the first gives no date.
        if (!temData(ret.DataHora))
            ret.DataHora = data(r, "DataHora", FpFormatoDataHora);
        LerPedidoCancelamento(filho(filho(r, "Pedido"), "InfPedidoCancelamento"), ret);
        // A confirmation block has the last word: its date replaces the one read above, and its
        // "Sucesso" text is what the final check accepts in place of a date.
        if (const XmlNode conf = filho(r, "InfConfirmacaoCancelamento")) {
            ret.Sucesso = texto(conf, "Sucesso");
            ret.DataHora = data(conf, "DataHora", FpFormatoDataHora);
        }
        // A reply without messages that neither confirms nor dates the cancellation is no cancellation.
        if (Response.Erros.Count() == 0 && !temData(ret.DataHora) && ret.Sucesso.isEmpty())
            erro(Response, "X204", QStringLiteral("Confirmação do Cancelamento não encontrada."));
    });
}

} // namespace kiv::fiscal::nfse
