/*
 * Sends version 1 ABRASF messages inside a double wrapper: a prefixed operation that holds an
 * unprefixed request element, which in turn holds the escaped header and data. The writer builds
 * its own "Servico" group from a table that mixes fixed occurrences with ones read from the
 * writer's settings, and adds the operation indicator and the tax classification. The provider
 * asks for three signatures and sets the identifier and line break used in the documents. One
 * municipality parameter changes how the writer treats the rate.
 */
#include "fiscal/nfse/providers/metropolisweb/TZUDaNFSeProviderMetropolisWeb.h"

#include "fiscal/nfse/TNFSe.h"
#include "fiscal/nfse/providers/ProvedorMunicipal.h"
#include "fiscal/nfse/providers/TNFSeR_ABRASFv1.h"
#include "fiscal/nfse/providers/TNFSeW_ABRASFv1.h"
#include "fiscal/nfse/providers/TabelaRps.h"
#include "fiscal/nfse/webservice/TZUDaNFSeXWebserviceTabela.h"

namespace kiv::fiscal::nfse {

using E = soap::Elemento;
using O = OperacaoWS;
using T = TZUDaTipoCampo;

namespace {

constexpr const char* kServico = "http://endpoint.nfse.ws.metropolisweb.com.br/";

// These names carry no prefix because Corpo uses them twice, once with "end:" in front and once
// with "Request" behind. The empty `acao` goes with the empty SOAPAction below.
constexpr LinhaOperacaoWS kOperacoes[] = {
    {O::Recepcionar, "RecepcionarLoteRps", "", {"RecepcionarLoteRpsResponse", "outputXML", "EnviarLoteRpsResposta"}},
    {O::ConsultarLote, "ConsultarLoteRps", "", {"ConsultarLoteRpsResponse", "outputXML", "ConsultarLoteRpsResposta"}},
    {O::ConsultarSituacao, "ConsultarSituacaoLoteRps", "",
     {"ConsultarSituacaoLoteRpsResponse", "outputXML", "ConsultarSituacaoLoteRpsResposta"}},
    {O::ConsultarNFSePorRps, "ConsultarNfsePorRps", "", {"ConsultarNfsePorRpsResponse", "outputXML", "ConsultarNfseRpsResposta"}},
    {O::ConsultarNFSe, "ConsultarNfse", "", {"ConsultarNfseResponse", "outputXML", "ConsultarNfseResposta"}},
    {O::Cancelar, "CancelarNfse", "", {"CancelarNfseResponse", "outputXML", "CancelarNfseResposta"}},
};

} // namespace

class TZUDaNFSeXWebserviceMetropolisWeb : public TZUDaNFSeXWebserviceTabela<TZUDaNFSeXWebserviceSoap11> {
public:
    TZUDaNFSeXWebserviceMetropolisWeb(TZUDaNFSeX* AOwner, TMetodo AMetodo, const QString& AURL, const QString& AMethod)
        : TZUDaNFSeXWebserviceTabela(kOperacoes, AOwner, AMetodo, AURL, AMethod)
    {
        // Marks "outputXML" as the holder of an inner document; the reply names in the table place
        // it between the response element and the ABRASF reply.
        DocumentoInterno = {QStringLiteral("outputXML")};
    }

protected:
    QString Corpo(const LinhaOperacaoWS& l, const QString& ACabecalho, const QString& AMSG) override
    {
        const QString op = QString::fromLatin1(l.elemento);
        // For a batch this gives "end:RecepcionarLoteRps" around "RecepcionarLoteRpsRequest", with
        // "nfseCabecMsg" and "nfseDadosMsg" inside. The inner part is built first, with header and
        // message escaped as text, and then inserted as markup under an empty name, which adds no
        // element of its own. Inserting it as text would escape the request element and escape the
        // message a second time.
        return soap::Montar(E::Grupo(QStringLiteral("end:") + op,
                                     {E::Com({}, CorpoCabecalhoDados(op + QStringLiteral("Request"), QStringLiteral("nfseCabecMsg"),
                                                                     ACabecalho, QStringLiteral("nfseDadosMsg"), AMSG,
                                                                     soap::Forma::Texto),
                                             soap::Forma::Marcacao)}));
    }
    // Empty for the whole service: no operation is named in the SOAPAction, so the element in the
    // body is what identifies the call.
    QString Acao(const LinhaOperacaoWS&) override { return {}; }
    QStringList Namespaces(const LinhaOperacaoWS&) override
    {
        // The prefix has to be the one that Corpo writes in front of the operation. The
        // municipality's namespace is looked up at the call, with kServico as the fallback.
        return {DeclaracaoNamespace(QStringLiteral("end"), NamespaceDoServico(*Componente().Provider(), QString::fromLatin1(kServico)))};
    }
};

class TNFSeW_MetropolisWeb : public TNFSeW_ABRASFv1 {
public:
    using TNFSeW_ABRASFv1::TNFSeW_ABRASFv1;
    using W = TNFSeW_MetropolisWeb;

    void Configuracao() override
    {
        TNFSeW_ABRASFv1::Configuracao();
        // The division by 100 is on unless the municipality's parameters contain "NaoDividir100",
        // so a town that says nothing gets it. It is set after the base Configuracao, which must
        // not overwrite it.
        DivAliq100 = !TemParametro(FpAOwner, "NaoDividir100");
        NrOcorrAliquota = 1;
    }
    XmlNode GerarServico() override
    {
        XmlNode r = CreateElement(QStringLiteral("Servico"));
        // The table is shared by all notes, yet two rows still follow the writer's configuration:
        // they hold pointers to members, so the occurrences of the service item and the CNAE are
        // read from this writer when the row is written. Rows with a null pointer use the fixed
        // number that follows. "IndOp" and "CclassTrib" have 6 as both minimum and maximum length,
        // so a shorter or longer code falls outside the range.
        static constexpr rps::Linha<W> tabela[] = {
            {.grupo = &W::GerarValores},
            {"ItemListaServico", T::tcStr, 1, 5, &W::NrOcorrItemListaServico, 0, "#29",
             "Código do Item da Lista Prestação de Serviços",
             KIV_VALOR(W::FormatarItemServico(n.Servico.ItemListaServico, w.FormatoItemListaServico))},
            {"CodigoCnae", T::tcStr, 1, 7, &W::NrOcorrCodigoCnae, 0, "#30",
             "Classificação Nacional de Atividades Econômicas", KIV_VALOR(rps::Digitos(n.Servico.CodigoCnae))},
            {"CodigoTributacaoMunicipio", T::tcStr, 1, 20, nullptr, 0, "#31", "Codigo de tributação pelo ISSQN do municipio",
             KIV_VALOR(n.Servico.CodigoTributacaoMunicipio)},
            {"CodigoNbs", T::tcStr, 1, 9, nullptr, 0, "#31", "Código NBS", KIV_VALOR(n.Servico.CodigoNBS)},
            {"IndOp", T::tcStr, 6, 6, nullptr, 1, "#31", "Indicador da operação", KIV_VALOR(n.IBSCBS.cIndOp)},
            {"CclassTrib", T::tcStr, 6, 6, nullptr, 1, "#31", "Classificação tributária",
             KIV_VALOR(n.IBSCBS.valores.trib.gIBSCBS.cClassTrib)},
            {"Discriminacao", T::tcStr, 1, 2000, nullptr, 1, "#32", "Discriminação do Serviço",
             KIV_VALOR(w.TextoMarcado(n.Servico.Discriminacao))},
            {.grupo = &W::GerarCodigoMunicipioServico},
        };
        // The rows are written into the element created above, starting with the values group and
        // ending with the municipality code, both produced by methods of the writer.
        rps::Escrever<W>(*this, r, tabela);
        return r;
    }
};

class TNFSeR_MetropolisWeb : public TNFSeR_ABRASFv1 {
public:
    using TNFSeR_ABRASFv1::TNFSeR_ABRASFv1;
};

void TZUDaNFSeProviderMetropolisWeb::Configuracao()
{
    TZUDaNFSeProviderABRASFv1::Configuracao();
    FConfigGeral.UseCertificateHTTP = false;
    // The spelling matters because XML attribute names are case-sensitive and the signatures refer
    // to elements by this identifier.
    FConfigGeral.Identificador = QStringLiteral("id");
    // This is the XML character reference for a carriage return. Written as a reference it
    // survives parsing, whereas a literal carriage return would be normalized to a line feed.
    FConfigGeral.QuebradeLinha = QStringLiteral("&#xd;");
    // The RPS, the batch and the cancellation are signed; a change to an RPS after signing would
    // break its own signature and that of the batch around it.
    FConfigAssinar.Rps = FConfigAssinar.LoteRps = FConfigAssinar.CancelarNFSe = true;
}

std::unique_ptr<TNFSeWClass> TZUDaNFSeProviderMetropolisWeb::CriarGeradorXml(TNFSe& ANFSe)
{
    return std::make_unique<TNFSeW_MetropolisWeb>(ANFSe, *this);
}

std::unique_ptr<TNFSeRClass> TZUDaNFSeProviderMetropolisWeb::CriarLeitorXml(TNFSe& ANFSe)
{
    return std::make_unique<TNFSeR_MetropolisWeb>(ANFSe, *this);
}

std::unique_ptr<TZUDaNFSeXWebservice> TZUDaNFSeProviderMetropolisWeb::CriarClienteWebService(TMetodo AMetodo)
{
    return ClienteMunicipal<TZUDaNFSeXWebserviceMetropolisWeb>(*this, AMetodo);
}

} // namespace kiv::fiscal::nfse
