/*
 * Sends ABRASF 2.03 messages to a SOAP 1.1 service that names its roots in a namespace of its own.
 * The provider lets the base class validate the message in the ABRASF form, then rewrites the tree
 * into the service's vocabulary, and the client puts the result straight into the SOAP body. The
 * table of operations gives the SOAPAction suffixes and the table of roots gives the new names.
 * The same namespace lookup serves the root, the envelope and the action, so the three agree.
 */
#include "fiscal/nfse/providers/citta/TZUDaNFSeProviderCitta.h"

#include "fiscal/base/ZADOdUVuDuriduvor.h"
#include "fiscal/nfse/TZUDaNFSeX.h"
#include "fiscal/nfse/providers/Abrasf2Municipal.h"
#include "fiscal/nfse/providers/TNFSeR_ABRASFv2.h"
#include "fiscal/nfse/providers/TNFSeW_ABRASFv2.h"

#include "platform/xml/XmlDocument.h"

#include <libxml/tree.h>

namespace kiv::fiscal::nfse {

using O = OperacaoWS;

namespace {

// The Citta service's namespace (bound to "nfse" and starting every SOAPAction) when the table gives none.
constexpr const char* kServico = "http://nfse.abrasf.org.br";

// The element and reply names stay empty because Corpo sends the message without a wrapper and
// takes nothing from the row; only the action suffix differs between operations.
#define KIV_CITTA(op, nome) {O::op, "", nome, {}}
constexpr LinhaOperacaoWS kOperacoes[] = {
    KIV_CITTA(Recepcionar, "/RecepcionarLoteRps"),
    KIV_CITTA(RecepcionarSincrono, "/RecepcionarLoteRpsSincrono"),
    KIV_CITTA(GerarNFSe, "/GerarNfse"),
    KIV_CITTA(ConsultarLote, "/ConsultarLoteRps"),
    KIV_CITTA(ConsultarNFSePorFaixa, "/ConsultarNfsePorFaixa"),
    KIV_CITTA(ConsultarNFSePorRps, "/ConsultarNfsePorRps"),
    KIV_CITTA(ConsultarNFSeServicoPrestado, "/ConsultarNfseServicoPrestado"),
    KIV_CITTA(ConsultarNFSeServicoTomado, "/ConsultarNfseServicoTomado"),
    KIV_CITTA(Cancelar, "/CancelarNfse"),
    KIV_CITTA(SubstituirNFSe, "/SubstituirNfse"),
};
#undef KIV_CITTA

// Single source of the namespace for the root, the envelope declaration and the SOAPAction;
// reading it in another way in one place would make them disagree.
QString servico(IZUDaNFSeXProvider& p) { return NamespaceDoServico(p, QString::fromLatin1(kServico)); }

// The service's name of each message's root.
struct Raiz {
    TMetodo metodo;
    const char* nome;
    bool lote; // a batch: its RPS elements are named "rps"
};
// A method that is not listed here keeps the message just as the base validation left it. The flag
// marks the two batch messages, whose RPS elements are renamed as well.
constexpr Raiz kRaizes[] = {
    {TMetodo::tmRecepcionar, "RecepcionarLoteRpsEnvio", true},
    {TMetodo::tmRecepcionarSincrono, "RecepcionarLoteRpsSincronoEnvio", true},
    {TMetodo::tmGerar, "GerarNfseEnvio", false},
    {TMetodo::tmConsultarLote, "ConsultarLoteRpsEnvio", false},
    {TMetodo::tmConsultarNFSePorRps, "ConsultarNfseRpsEnvio", false},
    {TMetodo::tmConsultarNFSePorFaixa, "ConsultarNfsePorFaixaEnvio", false},
    {TMetodo::tmConsultarNFSeServicoPrestado, "ConsultarNfseServicoPrestadoEnvio", false},
    {TMetodo::tmConsultarNFSeServicoTomado, "ConsultarNfseServicoTomadoEnvio", false},
    {TMetodo::tmCancelarNFSe, "CancelarNfseEnvio", false},
    {TMetodo::tmSubstituirNFSe, "SubstituirNfseEnvio", false},
};

// The root named `nome` in the service's namespace under the prefix "nfse", declared on it.
QString raizDoServico(const QString& xml, const QString& nome, const QString& uri)
{
    const platform::xml::XmlDocument doc = platform::xml::XmlDocument::parse(xml);
    xmlNodePtr raiz = doc.root().raw();
    const QByteArray n = nome.toUtf8();
    const QByteArray u = uri.toUtf8();
    // Only the root changes name and namespace; its children keep their own. libxml2 copies both
    // strings, so the temporary byte arrays may go. xmlNewNs gives null when the node already
    // declares that prefix, hence the root must arrive without an "nfse" declaration.
    xmlNodeSetName(raiz, reinterpret_cast<const xmlChar*>(n.constData()));
    xmlSetNs(raiz, xmlNewNs(raiz, reinterpret_cast<const xmlChar*>(u.constData()), reinterpret_cast<const xmlChar*>("nfse")));
    return QString::fromUtf8(doc.toXml());
}

} // namespace

class TZUDaNFSeXWebserviceCitta203 : public TZUDaNFSeXWebserviceTabela<TZUDaNFSeXWebserviceSoap11> {
public:
    TZUDaNFSeXWebserviceCitta203(TZUDaNFSeX* o, TMetodo m, const QString& url, const QString& metodo)
        : TZUDaNFSeXWebserviceTabela(kOperacoes, o, m, url, metodo)
    {
    }

protected:
    QString Corpo(const LinhaOperacaoWS&, const QString&, const QString& AMSG) override
    {
        // The message is inserted as XML, not as escaped text or CDATA, and the header is not
        // sent.
        return soap::Montar(Trecho(AMSG));
    }
    QString Acao(const LinhaOperacaoWS& l) override { return servico(*Componente().Provider()) + QString::fromLatin1(l.acao); }
    QStringList Namespaces(const LinhaOperacaoWS&) override
    {
        return {DeclaracaoNamespace(QStringLiteral("nfse"), servico(*Componente().Provider()))};
    }
};

class TNFSeW_Citta203 : public TNFSeW_ABRASFv2 {
public:
    using TNFSeW_ABRASFv2::TNFSeW_ABRASFv2;
    void Configuracao() override
    {
        TNFSeW_ABRASFv2::Configuracao();
        // Set after the base configuration so that the base cannot undo it.
        GerarIDRps = true;
    }
};

class TNFSeR_Citta203 : public TNFSeR_ABRASFv2 {
public:
    using TNFSeR_ABRASFv2::TNFSeR_ABRASFv2;
};

namespace {

// "1" withheld, "0" not, "2" by substitution, empty none; a code it does not know is not taken for a
// withholding (none, and not found).
const detail::Linha<TnfseSituacaoTributaria> kSituacaoLeitura[] = {
    {TnfseSituacaoTributaria::stNenhum, ""},
    {TnfseSituacaoTributaria::stRetencao, "1"},
    {TnfseSituacaoTributaria::stNormal, "0"},
    {TnfseSituacaoTributaria::stSubstituicao, "2"},
};

} // namespace

void TZUDaNFSeProviderCitta203::Configuracao()
{
    TZUDaNFSeProviderABRASFv2::Configuracao();
    FConfigWebServices.VersaoDados = FConfigWebServices.VersaoAtrib = QStringLiteral("2.03");
    FConfigWebServices.AtribVerLote = QStringLiteral("versao");
    // Replaces only the table used for reading; the codes used for writing stay those of the base.
    FCodigos.SituacaoTributaria.leitura = kSituacaoLeitura;
}

// Validated as written, then sent in the service's vocabulary: out of the ABRASF namespace, the root in
// its own name, a batch's RPS named "rps"; every edit made on the tree.
void TZUDaNFSeProviderCitta203::ValidarSchema(TNFSeWebserviceResponse& Response, TMetodo aMetodo)
{
    // Validation has to come first: the schema knows the ABRASF names and namespace, which the
    // steps below take away. With errors the message is left in its ABRASF form.
    TZUDaNFSeProviderABRASFv2::ValidarSchema(Response, aMetodo);
    if (Response.Erros.Count() > 0)
        return;
    for (const Raiz& r : kRaizes) {
        if (r.metodo != aMetodo)
            continue;
        QString xml = arvore::SemNamespacePadrao(Response.ArquivoEnvio, QString::fromLatin1(kNamespace), true);
        // The rename is tied to the element that contains "InfDeclaracaoPrestacaoServico", because
        // an inner element is also called "Rps" in ABRASF 2 and must keep its name.
        if (r.lote)
            xml = arvore::Renomear(xml, QStringLiteral("Rps"), QStringLiteral("InfDeclaracaoPrestacaoServico"),
                                   QStringLiteral("rps"));
        // The root is renamed last, after the default namespace is gone. For tmGerar, for example,
        // it becomes "nfse:GerarNfseEnvio".
        Response.ArquivoEnvio = raizDoServico(xml, QString::fromLatin1(r.nome), servico(*this));
        return;
    }
}

// Defines the writer and reader factories declared in the header, with the two classes above.
KIV_NFSE_CRIAR_LAYOUT(TZUDaNFSeProviderCitta203, TNFSeW_Citta203, TNFSeR_Citta203)

std::unique_ptr<TZUDaNFSeXWebservice> TZUDaNFSeProviderCitta203::CriarClienteWebService(TMetodo AMetodo)
{
    return ClienteMunicipal<TZUDaNFSeXWebserviceCitta203>(*this, AMetodo);
}

} // namespace kiv::fiscal::nfse
