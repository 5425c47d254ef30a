/*
 * Sends ABRASF 2 batches and turns two unusual error replies into ones the common reading
 * understands. A reply is first processed by the base client, then cleaned, then has its system
 * error element renamed to the batch reply; later TratarRetornoEmitir rewrites a bare error code
 * as a message list and hands over to the base class. The order matters, because the last step
 * looks for the name that the renaming gives. The namespace of the request is resolved at each
 * call, while the other settings of the call form are fixed when the client is built.
 */
#include "fiscal/nfse/providers/libre/TZUDaNFSeProviderLibre.h"

#include "fiscal/nfse/TNFSe.h"
#include "fiscal/nfse/TZUDaNFSeX.h"
#include "fiscal/nfse/providers/ABRASFComum.h"
#include "fiscal/nfse/providers/Abrasf2Limpo.h"
#include "fiscal/nfse/providers/TNFSeR_ABRASFv2.h"
#include "fiscal/nfse/providers/TNFSeW_ABRASFv2.h"
#include "fiscal/nfse/providers/TZUDaNFSeProviderABRASFv1.h"

#include <libxml/tree.h>

namespace kiv::fiscal::nfse {

using namespace abrasf;
using O = OperacaoWS;

namespace {

// There is no row for the synchronous batch or the single RPS, which matches the two services that
// Configuracao switches off; turning one on needs a row here as well.
constexpr LinhaOperacaoWS kOperacoes[] = {
    {O::Recepcionar, "RecepcionarLoteRps", "", {"return", "EnviarLoteRpsResposta"}},
    {O::ConsultarLote, "ConsultarLoteRps", "", {"return", "ConsultarLoteRpsResposta"}},
    {O::ConsultarNFSePorFaixa, "ConsultarNfsePorFaixa", "", {"return", "ConsultarNfseFaixaResposta"}},
    {O::ConsultarNFSePorRps, "ConsultarNfsePorRps", "", {"return", "ConsultarNfseRpsResposta"}},
    {O::ConsultarNFSeServicoPrestado, "ConsultarNfseServicoPrestado", "", {"return", "ConsultarNfseServicoPrestadoResposta"}},
    {O::ConsultarNFSeServicoTomado, "ConsultarNfseServicoTomado", "", {"return", "ConsultarNfseServicoTomadoResposta"}},
    {O::Cancelar, "CancelarNfse", "", {"return", "CancelarNfseResposta"}},
    {O::SubstituirNFSe, "SubstituirNfse", "", {"return", "SubstutuirNfseResposta"}},
};

constexpr PassoLimpeza kLimpeza[] = {PassoLimpeza::Entidades, PassoLimpeza::Declaracao};

// "nfse:" bound, at each call, to the service namespace of the environment in use; the message escaped in "xml".
FormaChamada forma(IZUDaNFSeXProvider& p)
{
    // Starts from the default form and changes what differs: no SOAPAction, no header element, and
    // the message under "xml". The uri set here comes from the provider at construction;
    // Namespaces resolves it again for the envelope.
    FormaChamada f;
    f.prefixo = QStringLiteral("nfse");
    f.uri = NamespaceDoServico(p, QString::fromLatin1(kServicoAbrasf));
    f.semAcao = true;
    f.tagCabecalho.clear();
    f.tagDados = QStringLiteral("xml");
    f.documentoInterno.clear(); // the cleaning opens the escaped document
    return f;
}

// The system's error reply takes the name of the batch's reply (every element so named, whatever the case).
QString ComoRespostaDoLote(const QString& xml)
{
    // A plain text search spares ordinary replies the parse and the rewriting, and returns them
    // unchanged. It ignores case, as the comparison of element names below does.
    if (!xml.contains(QLatin1String("ErroWebServiceResposta"), Qt::CaseInsensitive))
        return xml;
    platform::xml::XmlDocument doc = platform::xml::XmlDocument::parse(xml);
    // A std::function held by reference lets the lambda call itself. The loop walks the siblings
    // and the recursion goes down one level, so the call depth follows the nesting of the document
    // and not its number of elements.
    std::function<void(xmlNodePtr)> renomear = [&](xmlNodePtr n) {
        for (; n; n = n->next) {
            if (n->type != XML_ELEMENT_NODE)
                continue;
            // In libxml2 the node's name excludes the prefix, so a prefixed element matches too
            // and keeps its namespace when renamed. xmlNodeSetName copies the new name, so passing
            // a literal is fine.
            if (QString::fromUtf8(reinterpret_cast<const char*>(n->name)).compare(QLatin1String("ErroWebServiceResposta"),
                                                                               Qt::CaseInsensitive) == 0)
                xmlNodeSetName(n, reinterpret_cast<const xmlChar*>("EnviarLoteRpsResposta"));
            // Runs whether or not the element was renamed, so matches nested inside another match
            // are reached as well.
            renomear(n->children);
        }
    };
    renomear(doc.root().raw());
    return QString::fromUtf8(doc.toXml());
}

} // namespace

class TZUDaNFSeXWebserviceLibre204 : public TZUDaNFSeXWebserviceAbrasf2<TZUDaNFSeXWebserviceSoap11> {
public:
    // The form is computed from the owner's provider before the base class exists, which is why
    // forma is a free function and why the owner must already have its provider.
    TZUDaNFSeXWebserviceLibre204(TZUDaNFSeX* o, TMetodo m, const QString& url, const QString& metodo)
        : TZUDaNFSeXWebserviceAbrasf2(forma(*o->Provider()), kOperacoes, o, m, url, metodo)
    {
    }

protected:
    QString TratarXmlRetornado(const QString& aXML) override
    {
        // The steps run from the inside out: base treatment, cleaning, renaming. The renaming
        // needs real elements, and while the document is still escaped its names are mere text
        // that the tree walk would not find.
        return ComoRespostaDoLote(LimparRetorno(TZUDaNFSeXWebserviceAbrasf2::TratarXmlRetornado(aXML), kLimpeza));
    }
    // the environment of this call (the component's, which may have changed since the provider was made)
    QStringList Namespaces(const LinhaOperacaoWS&) override
    {
        IZUDaNFSeXProvider& p = *Componente().Provider();
        // Environment code 2 selects the Homologacao settings and any other code selects Producao.
        const TWebserviceInfo& info = Componente().Configuracoes().WebServices().AmbienteCodigo() == 2
                                          ? p.ConfigWebServices().Homologacao
                                          : p.ConfigWebServices().Producao;
        const QString uri = info.NameSpace.trimmed();
        // A namespace made of blanks counts as absent and falls back to the ABRASF one. The prefix
        // is read from FForma so that the declaration follows the prefix given to the form.
        return {DeclaracaoNamespace(FForma.prefixo, uri.isEmpty() ? QString::fromLatin1(kServicoAbrasf) : uri)};
    }
};

class TNFSeW_Libre204 : public TNFSeW_ABRASFv2 {
public:
    using TNFSeW_ABRASFv2::TNFSeW_ABRASFv2;
    void Configuracao() override
    {
        TNFSeW_ABRASFv2::Configuracao();
        TagTomador = QStringLiteral("TomadorServico");
        FormatoAliq = TZUDaTipoCampo::tcDe2;
        NrOcorrCodigoPaisTomador = -1;
    }
};

// The name and address from "PrestadorServico", the identification straight from "Prestador".
class TNFSeR_Libre204 : public TNFSeR_ABRASFv2 {
public:
    using TNFSeR_ABRASFv2::TNFSeR_ABRASFv2;
    // Replaces the base reading without calling it, so provider data outside the two groups read
    // here is not filled by this method. The groups are independent: when one is missing, its
    // fields keep what they had.
    void LerPrestadorServico(const XmlNode& no) override
    {
        if (!no)
            return;
        TDadosPrestador& p = FNFSe.Prestador;
        if (const XmlNode g = Filho(no, "PrestadorServico")) {
            // a name the town escaped twice comes with "&amp;" in its text
            p.RazaoSocial = Texto(g, "RazaoSocial").replace(QLatin1String("&amp;"), QLatin1String("&"));
            p.NomeFantasia = Texto(g, "NomeFantasia");
            LerEnderecoPrestador(g, "Endereco");
            LerContatoPrestador(g);
        }
        if (const XmlNode g = Filho(no, "Prestador")) {
            if (const XmlNode c = Filho(g, "CpfCnpj")) {
                // "Cnpj" wins when both are present; "Cpf" is read when "Cnpj" is missing or
                // empty.
                const QString cnpj = Texto(c, "Cnpj");
                p.IdentificacaoPrestador.CpfCnpj = cnpj.isEmpty() ? Texto(c, "Cpf") : cnpj;
            }
            p.IdentificacaoPrestador.InscricaoMunicipal = Texto(g, "InscricaoMunicipal");
        }
    }
};

void TZUDaNFSeProviderLibre204::Configuracao()
{
    TZUDaNFSeProviderABRASFv2::Configuracao();
    TConfigGeral& g = FConfigGeral;
    g.ConsultaPorFaixaPreencherNumNfseFinal = true;
    g.ModoEnvio = TmodoEnvio::meLoteAssincrono;
    g.Identificador.clear();
    // Leaves the asynchronous batch as the way to send, in line with ModoEnvio above and with the
    // rows of kOperacoes.
    g.ServicosDisponibilizados.EnviarLoteSincrono = g.ServicosDisponibilizados.EnviarUnitario = false;
    FConfigWebServices.AtribVerLote.clear();
    FConfigMsgDados.GerarPrestadorLoteRps = true;
    // Comes after the base Configuracao so that the version 1 schema namespace replaces the one
    // set for version 2.
    SetXmlNameSpace(QString::fromLatin1(TZUDaNFSeProviderABRASFv1::kNamespace));
}

KIV_NFSE_CRIAR_LAYOUT(TZUDaNFSeProviderLibre204, TNFSeW_Libre204, TNFSeR_Libre204)

std::unique_ptr<TZUDaNFSeXWebservice> TZUDaNFSeProviderLibre204::CriarClienteWebService(TMetodo AMetodo)
{
    return ClienteMunicipal<TZUDaNFSeXWebserviceLibre204>(*this, AMetodo);
}

// The system's error (its code and message with an empty list) read as the town's one message.
void TZUDaNFSeProviderLibre204::TratarRetornoEmitir(TNFSeEmiteResponse& Response)
{
    try {
        if (!Response.ArquivoRetorno.isEmpty()) {
            const XmlDocument doc = XmlDocument::parse(Response.ArquivoRetorno);
            XmlNode r = doc.root();
            // The batch reply may be the root itself or sit below it, as when a wrapper surrounds
            // it; both cases leave r on the element whose children are read next.
            if (r.localName().compare(QLatin1String("EnviarLoteRpsResposta"), Qt::CaseInsensitive) != 0)
                r = filho(r, "EnviarLoteRpsResposta");
            const XmlNode lista = filho(r, "ListaMensagemRetorno");
            // The rewrite needs a "CodigoErro" and no usable list. A reply with a code and an
            // empty "ListaMensagemRetorno" becomes a list of one message; a reply whose list has
            // even one child stays as it came, so the town's own messages are not lost.
            if (filho(r, "CodigoErro") && (!lista || lista.childElements().isEmpty()))
                Response.ArquivoRetorno = soap::ListaMensagem(QStringLiteral("EnviarLoteRpsResposta"), texto(r, "CodigoErro"),
                                                              texto(r, "MensagemErro"));
        }
    } catch (const std::exception&) {
        // not markup: the layout's reading reports it
    }
    // Runs on both paths. A failed parse happens before the assignment, so the base reading then
    // receives the reply untouched.
    TZUDaNFSeProviderABRASFv2::TratarRetornoEmitir(Response);
}

} // namespace kiv::fiscal::nfse
