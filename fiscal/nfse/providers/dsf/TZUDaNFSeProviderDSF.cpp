/*
 * Sets up one municipal NFS-e service in three dialects: ABRASF 1, ABRASF 2.00 and, built on the
 * latter, 2.03. Each provider's Configuracao runs its base first and then overrides signing,
 * namespace and line-break settings, which the XML writers and SOAP clients created further down
 * depend on. The ABRASF 1 client wraps header and message as two arguments and reads its operation
 * names from a constant table, while the 2.x client reuses the shared ABRASF 2.03 table. Schema
 * validation in 2.x works on a temporary copy of the message, so the signed text is what remains
 * in the response.
 */
#include "fiscal/nfse/providers/dsf/TZUDaNFSeProviderDSF.h"

#include "fiscal/nfse/TZUDaNFSeX.h"
#include "fiscal/nfse/providers/Abrasf2Municipal.h"
#include "fiscal/nfse/providers/TNFSeR_ABRASFv1.h"
#include "fiscal/nfse/providers/TNFSeR_ABRASFv2.h"
#include "fiscal/nfse/providers/TNFSeW_ABRASFv1.h"
#include "fiscal/nfse/providers/TNFSeW_ABRASFv2.h"

#include "platform/xml/XmlDocument.h"

namespace kiv::fiscal::nfse {

using O = OperacaoWS;
using E = soap::Elemento;

// ---- ABRASF 1 ------------------------------------------------------------------------------------

namespace {

// The ABRASF namespace as the service writes it, one slash after the scheme.
constexpr const char* kNamespaceV3 = "http:/www.abrasf.org.br/nfse.xsd";

// Adjacent string literals are joined by the compiler, so CancelarNfse becomes
// nfse:CancelarNfseV3. The reply is looked up under return and then under the answer element given
// as the third argument.
#define KIV_DSF(op, nome, resposta) {O::op, "nfse:" nome "V3", "", {"return", resposta}, soap::Forma::CData}
// Answer names can't be derived from operation names: ConsultarNfsePorRps is answered by
// ConsultarNfseRpsResposta, without the Por. That is why both are spelled out in each row.
constexpr LinhaOperacaoWS kOperacoesV3[] = {
    KIV_DSF(Recepcionar, "RecepcionarLoteRps", "EnviarLoteRpsResposta"),
    KIV_DSF(ConsultarLote, "ConsultarLoteRps", "ConsultarLoteRpsResposta"),
    KIV_DSF(ConsultarSituacao, "ConsultarSituacaoLoteRps", "ConsultarSituacaoLoteRpsResposta"),
    KIV_DSF(ConsultarNFSePorRps, "ConsultarNfsePorRps", "ConsultarNfseRpsResposta"),
    KIV_DSF(ConsultarNFSe, "ConsultarNfse", "ConsultarNfseResposta"),
    KIV_DSF(Cancelar, "CancelarNfse", "CancelarNfseResposta"),
};
#undef KIV_DSF

} // namespace

// Client for the ABRASF 1 calls; the table chooses the operation, and the overrides below shape
// the envelope around it.
class TZUDaNFSeXWebserviceDSF : public TZUDaNFSeXWebserviceTabela<TZUDaNFSeXWebserviceSoap11> {
public:
    TZUDaNFSeXWebserviceDSF(TZUDaNFSeX* o, TMetodo m, const QString& url, const QString& metodo)
        : TZUDaNFSeXWebserviceTabela(kOperacoesV3, o, m, url, metodo)
    {
        // This is the same element that heads the reply path in the table rows, so the two must
        // change together.
        DocumentoInterno = {QStringLiteral("return")};
    }

protected:
    // The header goes in arg0 and the message in arg1, both in the form the row asks for, which is
    // CDATA throughout this table. Swapping the two names would hand the service the message as
    // its header.
    QString Corpo(const LinhaOperacaoWS& l, const QString& ACabecalho, const QString& AMSG) override
    {
        return CorpoCabecalhoDados(QString::fromLatin1(l.elemento), QStringLiteral("arg0"), ACabecalho,
                                   QStringLiteral("arg1"), AMSG, l.forma);
    }
    // The SOAPAction stays empty whatever the operation; the element name in the body alone tells
    // the calls apart.
    QString Acao(const LinhaOperacaoWS&) override { return {}; }
    // The nfse prefix of the operation is bound to the ABRASF 2 provider's constant, not to
    // kNamespaceV3, which belongs to the message and its header.
    QStringList Namespaces(const LinhaOperacaoWS&) override
    {
        return {DeclaracaoNamespace(QStringLiteral("nfse"), QString::fromLatin1(TZUDaNFSeProviderABRASFv2::kNamespace))};
    }
};

// ABRASF 1 writer that makes the rate, the ISS value and the federal withholdings required fields.
class TNFSeW_DSF : public TNFSeW_ABRASFv1 {
public:
    using TNFSeW_ABRASFv1::TNFSeW_ABRASFv1;
    void Configuracao() override
    {
        TNFSeW_ABRASFv1::Configuracao();
        // A minimum occurrence of 1 keeps these tags in the message even when their value is zero.
        // It has to be set after the base configuration, which could otherwise put its own values
        // back.
        NrOcorrAliquota = NrOcorrValorPis = NrOcorrValorCofins = NrOcorrValorInss = NrOcorrValorIr = NrOcorrValorCsll = 1;
        NrOcorrValorIss = 1;
    }
};

// Reads with the plain ABRASF 1 rules; the type exists to be paired with the writer in the layout
// macro below.
class TNFSeR_DSF : public TNFSeR_ABRASFv1 {
public:
    using TNFSeR_ABRASFv1::TNFSeR_ABRASFv1;
};

// The messages are written in the namespace as the service spells it, so what is signed is what goes.
void TZUDaNFSeProviderDSF::Configuracao()
{
    // The base sets the general ABRASF 1 defaults, so the lines below must come after it to take
    // effect.
    TZUDaNFSeProviderABRASFv1::Configuracao();
    FConfigAssinar.LoteRps = FConfigAssinar.CancelarNFSe = true;
    FConfigWebServices.AtribVerLote = QStringLiteral("versao");
    SetXmlNameSpace(QString::fromLatin1(kNamespaceV3));
    // The root carries the ns2 prefix and the version attribute, while versaoDados has no prefix
    // and so stands in no namespace. Both versions are 3 and should move together.
    FConfigMsgDados.DadosCabecalho = soap::Montar(E::Grupo(
        QStringLiteral("ns2:cabecalho"), {E::Com(QStringLiteral("versaoDados"), QStringLiteral("3"))},
        {{QStringLiteral("versao"), QStringLiteral("3")}, Declaracao(QStringLiteral("ns2"), QString::fromLatin1(kNamespaceV3))}));
}

// Supplies the CriarGeradorXml and CriarLeitorXml overrides declared in the header, returning this
// writer and reader.
KIV_NFSE_CRIAR_LAYOUT(TZUDaNFSeProviderDSF, TNFSeW_DSF, TNFSeR_DSF)

std::unique_ptr<TZUDaNFSeXWebservice> TZUDaNFSeProviderDSF::CriarClienteWebService(TMetodo AMetodo)
{
    return ClienteMunicipal<TZUDaNFSeXWebserviceDSF>(*this, AMetodo);
}

// ---- ABRASF 2.00 and 2.03 ------------------------------------------------------------------------

class TZUDaNFSeXWebserviceDSF200 : public TZUDaNFSeXWebserviceAbrasf2<TZUDaNFSeXWebserviceSoap11> {
public:
    // The provider is dereferenced while the base is being built, so the component must already
    // have one when a client is created.
    TZUDaNFSeXWebserviceDSF200(TZUDaNFSeX* o, TMetodo m, const QString& url, const QString& metodo)
        : TZUDaNFSeXWebserviceAbrasf2(FormaAbrasf203(*o->Provider()), kOperacoesAbrasf203, o, m, url, metodo)
    {
    }
};

// ABRASF 2 writer with two decimals in the rate, so 2.5 goes out as 2.50.
class TNFSeW_DSF200 : public TNFSeW_ABRASFv2 {
public:
    using TNFSeW_ABRASFv2::TNFSeW_ABRASFv2;
    void Configuracao() override
    {
        TNFSeW_ABRASFv2::Configuracao();
        FormatoAliq = TZUDaTipoCampo::tcDe2;
        GerarNSRps = false;
    }
};

class TNFSeR_DSF200 : public TNFSeR_ABRASFv2 {
public:
    using TNFSeR_ABRASFv2::TNFSeR_ABRASFv2;
};

// The messages are built, signed and sent without the ABRASF namespace, which the service does not take.
void TZUDaNFSeProviderDSF200::Configuracao()
{
    TZUDaNFSeProviderABRASFv2::Configuracao();
    // Carriage return and line feed as XML character references; the 2.03 provider replaces this
    // with its own marker.
    FConfigGeral.QuebradeLinha = QStringLiteral("&#xD;&#xA;");
    FConfigAssinar.Rps = FConfigAssinar.LoteRps = true;
    SetXmlNameSpace({});
}

// The schema judges the message in the ABRASF namespace: a copy with it declared on the root is validated,
// the message sent (and its signatures) stays as signed.
void TZUDaNFSeProviderDSF200::ValidarSchema(TNFSeWebserviceResponse& Response, TMetodo aMetodo)
{
    // With both switches off nothing would be validated, so the parse and the copy are skipped.
    if (!FConfigSchemas.Validar && !FConfigSchemas.ValidarSeHouver)
        return;
    const QString enviado = Response.ArquivoEnvio;
    try {
        const QString raiz = platform::xml::XmlDocument::parse(enviado).root().localName();
        // Only the root's local name is needed to find where the declaration goes.
        Response.ArquivoEnvio = soap::DeclararNamespacePadrao(enviado, raiz, QString::fromLatin1(kNamespace));
    } catch (const std::exception&) {
        // not XML: validated as it is, and refused there
    }
    TZUDaNFSeProviderABRASFv2::ValidarSchema(Response, aMetodo);
    // Must follow validation: a namespace added to the root changes the canonical form, and
    // signatures computed without it would no longer match.
    Response.ArquivoEnvio = enviado;
}

KIV_NFSE_CRIAR_LAYOUT(TZUDaNFSeProviderDSF200, TNFSeW_DSF200, TNFSeR_DSF200)

std::unique_ptr<TZUDaNFSeXWebservice> TZUDaNFSeProviderDSF200::CriarClienteWebService(TMetodo AMetodo)
{
    return ClienteMunicipal<TZUDaNFSeXWebserviceDSF200>(*this, AMetodo);
}

// Inherits the client, writer, reader and validation of 2.00 and changes only settings.
void TZUDaNFSeProviderDSF203::Configuracao()
{
    TZUDaNFSeProviderDSF200::Configuracao();
    // The doubled backslashes yield four literal characters, a backslash with s and a backslash
    // with n, not a real line break.
    FConfigGeral.QuebradeLinha = QStringLiteral("\\s\\n");
    TConfigAssinar& a = FConfigAssinar;
    // These add to the Rps and LoteRps signatures already switched on by the 2.00 configuration.
    a.CancelarNFSe = a.ConsultarLote = a.ConsultarNFSeRps = a.ConsultarNFSePorFaixa = true;
    a.ConsultarNFSeServicoPrestado = a.ConsultarNFSeServicoTomado = a.RpsGerarNFSe = a.RpsSubstituirNFSe = true;
    FConfigWebServices.VersaoDados = FConfigWebServices.VersaoAtrib = QStringLiteral("2.03");
}

} // namespace kiv::fiscal::nfse
