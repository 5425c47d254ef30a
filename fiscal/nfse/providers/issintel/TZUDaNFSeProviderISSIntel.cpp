/*
 * Adapts the ABRASF version 1 layout to a service whose addresses and namespaces vary by
 * municipality. The writer extends the service and value groups of the RPS, and the reader takes
 * the same extra tags back into the note, so a tag changed in one must change in the other.
 * Between them the client picks the operation's row from a table and builds the body, action and
 * namespace from it and from the settings of the environment in use. Messages in the answer end up
 * in the response's error list, including those the layout's own reading does not cover.
 */
#include "fiscal/nfse/providers/issintel/TZUDaNFSeProviderISSIntel.h"

#include "fiscal/nfse/TNFSe.h"
#include "fiscal/nfse/TZUDaNFSeX.h"
#include "fiscal/nfse/providers/ABRASFComum.h"
#include "fiscal/nfse/providers/ProvedorMunicipal.h"
#include "fiscal/nfse/providers/TNFSeR_ABRASFv1.h"
#include "fiscal/nfse/providers/TNFSeW_ABRASFv1.h"
#include "fiscal/nfse/providers/TabelaRps.h"
#include "fiscal/nfse/providers/bhiss/TZUDaNFSeProviderBHISS.h"
#include "fiscal/nfse/webservice/TZUDaNFSeXWebserviceTabela.h"

namespace kiv::fiscal::nfse {

using namespace abrasf;
using O = OperacaoWS;
using T = TZUDaTipoCampo;

namespace {

// Each row gives the operation, the action's ending, the body element and the root expected in the
// answer. The root does not always follow the operation's name: RecepcionarLoteRps answers with
// EnviarLoteRpsResposta, and ConsultarNfsePorRps with ConsultarNfseRpsResposta.
constexpr LinhaOperacaoWS kOperacoes[] = {
    {O::Recepcionar, "urn:RecepcionarLoteRps", "RecepcionarLoteRps", {"EnviarLoteRpsResposta"}},
    {O::ConsultarLote, "urn:ConsultarLoteRps", "ConsultarLoteRps", {"ConsultarLoteRpsResposta"}},
    {O::ConsultarSituacao, "urn:ConsultarSituacaoLoteRps", "ConsultarSituacaoLoteRps", {"ConsultarSituacaoLoteRpsResposta"}},
    {O::ConsultarNFSePorRps, "urn:ConsultarNfsePorRps", "ConsultarNfsePorRps", {"ConsultarNfseRpsResposta"}},
    {O::ConsultarNFSe, "urn:ConsultarNfse", "ConsultarNfse", {"ConsultarNfseResposta"}},
    {O::Cancelar, "urn:CancelarNfse", "CancelarNfse", {"CancelarNfseResposta"}},
};

} // namespace

// The table base runs the call and asks the methods below for the parts of the envelope that are
// particular to this service.
class TZUDaNFSeXWebserviceISSIntel : public TZUDaNFSeXWebserviceTabela<TZUDaNFSeXWebserviceSoap11> {
public:
    TZUDaNFSeXWebserviceISSIntel(TZUDaNFSeX* AOwner, TMetodo AMetodo, const QString& AURL, const QString& AMethod)
        : TZUDaNFSeXWebserviceTabela(kOperacoes, AOwner, AMetodo, AURL, AMethod)
    {
        // Two elements in which the answer's document may come wrapped.
        DocumentoInterno = {QStringLiteral("return"), QStringLiteral("outputXML")};
    }

protected:
    QString Corpo(const LinhaOperacaoWS& l, const QString&, const QString& AMSG) override
    {
        // The header parameter is ignored and an empty one passed, so the body holds the message
        // alone.
        return CorpoMensagem(QString::fromLatin1(l.elemento), {}, AMSG, soap::Forma::Marcacao);
    }
    QString Acao(const LinhaOperacaoWS& l) override
    {
        // Stem and ending are joined with no separator: stem "abc/" and the batch query give
        // "abc/urn:ConsultarLoteRps". The stem must therefore bring its own final character.
        return InfoDoAmbiente(*Componente().Provider()).SoapAction + QString::fromLatin1(l.acao);
    }
    QStringList Namespaces(const LinhaOperacaoWS&) override
    {
        // Binds the "urn" prefix of the operation elements to the namespace of the environment in
        // use; without it the envelope would not be valid namespaced XML.
        return {DeclaracaoNamespace(QStringLiteral("urn"), InfoDoAmbiente(*Componente().Provider()).NameSpace)};
    }
    // The server's error page: its title is the town's message.
    QString PaginaHtml(const QString& pagina) override
    {
        // The main heading is preferred and the page title used only when there is none. The text
        // is returned as a message list, so it can be read like an error the service sent in XML.
        QString titulo = soap::TextoHtml(pagina, QStringLiteral("h1"));
        if (titulo.isEmpty())
            titulo = soap::TextoHtml(pagina, QStringLiteral("title"));
        return soap::ListaMensagem(QStringLiteral("a"), {}, titulo);
    }
};

class TNFSeW_ISSIntel : public TNFSeW_ABRASFv1 {
public:
    using TNFSeW_ABRASFv1::TNFSeW_ABRASFv1;
    using W = TNFSeW_ISSIntel;

    void Configuracao() override
    {
        TNFSeW_ABRASFv1::Configuracao();
        // Rates are divided by 100 unless the municipality has the parameter "NaoDividir100": 5
        // per cent goes as 0.05.
        DivAliq100 = !TemParametro(FpAOwner, "NaoDividir100");
        // By default item "0702" is written "7.02"; with the parameter it goes without formatting.
        FormatoItemListaServico = TemParametro(FpAOwner, "NaoFormatarItemServico")
                                      ? TFormatoItemListaServico::filsSemFormatacao
                                      : TFormatoItemListaServico::filsComFormatacaoSemZeroEsquerda;
        // A Simples Nacional issuer, or an immune operation, always states its rate.
        if (FNFSe.OptanteSimplesNacional == TnfseSimNao::snSim || FNFSe.NaturezaOperacao == TnfseNaturezaOperacao::no4)
            NrOcorrAliquota = 1;
    }

    XmlNode GerarServico() override
    {
        XmlNode r = CreateElement(QStringLiteral("Servico"));
        // The rows are written in this order, so moving one moves its element in the XML. A row
        // with a member pointer takes its occurrence from the writer's settings; one with nullptr
        // uses the number after it, so CodigoNbs (0) is optional and Discriminacao (1) is always
        // written. A row with only .grupo inserts the group its method returns. The table is
        // static and shared by all writers, so values must come from the note at writing time and
        // cannot be stored in it.
        static constexpr rps::Linha<W> tabela[] = {
            {.grupo = &W::GerarValores},
            {"ItemListaServico", T::tcStr, 1, 5, &W::NrOcorrItemListaServico, 0, "#29",
             "Código do Item da Lista Prestação de Serviços",
             KIV_VALOR(W::FormatarItemServico(n.Servico.ItemListaServico, w.FormatoItemListaServico))},
            {"CodigoServicoNacional", T::tcStr, 1, 12, nullptr, 0, "#30", "Código de Serviço Nacional",
             KIV_VALOR(n.Servico.CodigoServicoNacional)},
            {"CodigoNbs", T::tcStr, 1, 12, nullptr, 0, "#30", "Código NBS", KIV_VALOR(n.Servico.CodigoNBS)},
            {"CodigoCnae", T::tcStr, 1, 7, &W::NrOcorrCodigoCnae, 0, "#30",
             "Classificação Nacional de Atividades Econômicas", KIV_VALOR(rps::Digitos(n.Servico.CodigoCnae))},
            {"CodigoTributacaoMunicipio", T::tcStr, 1, 20, &W::NrOcorrCodTribMun, 0, "#31",
             "Codigo de tributação pelo ISSQN do municipio", KIV_VALOR(n.Servico.CodigoTributacaoMunicipio)},
            {"Discriminacao", T::tcStr, 1, 2000, nullptr, 1, "#32", "Discriminação do Serviço",
             KIV_VALOR(w.TextoMarcado(n.Servico.Discriminacao))},
            {.grupo = &W::GerarCodigoMunicipioServico},
        };
        rps::Escrever<W>(*this, r, tabela);
        return r;
    }

    XmlNode GerarValores() override
    {
        // The layout builds the group first, so the PIS/COFINS fields follow everything it writes.
        XmlNode r = TNFSeW_ABRASFv1::GerarValores();
        const TtribFed& f = FNFSe.Servico.Valores.tribFed;
        // The retention type and the CST are mandatory (1) and go out even when the base and rates
        // below, which are optional (0), do not.
        Campo(r, T::tcStr, QStringLiteral("TpRetPisCofins"), 1, 1, 1, tpRetPisCofinsToStr(f.tpRetPisCofins));
        Campo(r, T::tcStr, QStringLiteral("PisCofinsCst"), 2, 2, 1, CSTToStr(f.CST));
        Campo(r, T::tcDe2, QStringLiteral("BcPisCofins"), 1, 15, 0, QVariant::fromValue(f.vBCPisCofins));
        Campo(r, FormatoAliq, QStringLiteral("AliquotaPis"), 1, 5, 0, QVariant::fromValue(f.pAliqPis));
        Campo(r, FormatoAliq, QStringLiteral("AliquotaCofins"), 1, 5, 0, QVariant::fromValue(f.pAliqCofins));
        return r;
    }
};

class TNFSeR_ISSIntel : public TNFSeR_ABRASFv1 {
public:
    using TNFSeR_ABRASFv1::TNFSeR_ABRASFv1;

    void LerServico(const XmlNode& no) override
    {
        // The layout reads the service first; the two extra codes are then taken from the same
        // Servico group.
        TNFSeR_ABRASFv1::LerServico(no);
        if (const XmlNode s = Filho(no, "Servico")) {
            FNFSe.Servico.CodigoServicoNacional = Texto(s, "CodigoServicoNacional");
            FNFSe.Servico.CodigoNBS = Texto(s, "CodigoNbs");
        }
    }

    void LerValores(const XmlNode& no) override
    {
        TNFSeR_ABRASFv1::LerValores(no);
        const XmlNode v = Filho(no, "Valores");
        if (!v)
            return;
        TtribFed& f = FNFSe.Servico.Valores.tribFed;
        bool ok = false;
        // An absent or empty tag keeps the value the note already has, here and for the CST. The
        // base and the two rates below have no such test and are assigned on every reading.
        if (const QString t = Texto(v, "TpRetPisCofins"); !t.isEmpty())
            f.tpRetPisCofins = StrTotpRetPisCofins(ok, t);
        if (const QString t = Texto(v, "PisCofinsCst"); !t.isEmpty())
            f.CST = StrToCST(ok, t);
        f.vBCPisCofins = Dec(v, "BcPisCofins");
        f.pAliqPis = Dec(v, "AliquotaPis");
        f.pAliqCofins = Dec(v, "AliquotaCofins");
    }
};

void TZUDaNFSeProviderISSIntel::Configuracao()
{
    TZUDaNFSeProviderABRASFv1::Configuracao();
    // These two messages are signed; the layout's signing settings stay in force for the others.
    FConfigAssinar.LoteRps = FConfigAssinar.CancelarNFSe = true;
    // The header keeps the version 1 namespace it was built with: the client does not send it.
    SetXmlNameSpace(QString::fromLatin1(TZUDaNFSeProviderBHISS::kNamespaceRaiz));
    // Name of the attribute that carries the version on the batch.
    FConfigWebServices.AtribVerLote = QStringLiteral("versao");
}

std::unique_ptr<TNFSeWClass> TZUDaNFSeProviderISSIntel::CriarGeradorXml(TNFSe& ANFSe)
{
    // The writer works on the caller's note, which must outlive it, and looks up the
    // municipality's parameters through this provider.
    return std::make_unique<TNFSeW_ISSIntel>(ANFSe, *this);
}

std::unique_ptr<TNFSeRClass> TZUDaNFSeProviderISSIntel::CriarLeitorXml(TNFSe& ANFSe)
{
    // The reader fills the caller's note in place.
    return std::make_unique<TNFSeR_ISSIntel>(ANFSe, *this);
}

std::unique_ptr<TZUDaNFSeXWebservice> TZUDaNFSeProviderISSIntel::CriarClienteWebService(TMetodo AMetodo)
{
    return ClienteMunicipal<TZUDaNFSeXWebserviceISSIntel>(*this, AMetodo);
}

void TZUDaNFSeProviderISSIntel::ProcessarMensagemErros(const XmlNode& raiz, TNFSeWebserviceResponse& Response,
                                                      const QString& AListTag, const QString& AMessageTag)
{
    // The layout first handles the message names in their usual case; the loop below adds only
    // what is written in lower case.
    TZUDaNFSeProviderABRASFv1::ProcessarMensagemErros(raiz, Response, AListTag, AMessageTag);
    // The service also writes its messages in lower case.
    const XmlNode lista = raiz.childByLocalName(AListTag);
    // An answer without the list is normal and adds nothing.
    if (!lista)
        return;
    for (const XmlNode& m : lista.childElements(AMessageTag)) {
        const QString msg = texto(m, "mensagem");
        // XML names are case-sensitive, so an entry written with "Mensagem" gives an empty text
        // here and is not added a second time.
        if (msg.isEmpty())
            continue;
        // These entries go straight to the errors, without the sorting into warnings that
        // VerificarAlerta offers.
        TNFSeEventoCollectionItem& i = Response.Erros.New();
        i.Codigo = texto(m, "codigo");
        i.Descricao = msg;
        i.Correcao = texto(m, "correcao");
    }
}

} // namespace kiv::fiscal::nfse
