/*
 * Talks to the service in two ABRASF version 2 layouts, 2.01 and 2.03, through one SOAP 1.1
 * client. Each provider loads the ABRASF settings, then lays its own signing flags, version,
 * namespace and header over them, and a writer per version shapes the RPS. On the way out the
 * client gives header and message to semNamespace before the base builds the body. On the way back
 * it gives the reply to reparar before the base treats it.
 */
#include "fiscal/nfse/providers/infisc/TZUDaNFSeProviderInfisc201.h"

#include "fiscal/nfse/TNFSe.h"
#include "fiscal/nfse/TZUDaNFSeX.h"
#include "fiscal/nfse/providers/Abrasf2Municipal.h"
#include "fiscal/nfse/providers/TNFSeR_ABRASFv2.h"
#include "fiscal/nfse/providers/TNFSeW_ABRASFv2.h"
#include "platform/xml/XmlDocument.h"

namespace kiv::fiscal::nfse {

using O = OperacaoWS;

namespace {

constexpr const char* kAbrasf = "http://www.abrasf.org.br/nfse.xsd";

constexpr LinhaOperacaoWS kOperacoes[] = {
    {O::Recepcionar, "RecepcionarLoteRps", "", {"EnviarLoteRpsResposta"}},
    {O::RecepcionarSincrono, "RecepcionarLoteRpsSincrono", "", {"EnviarLoteRpsSincronoResposta"}},
    {O::GerarNFSe, "GerarNfse", "", {"GerarNfseResposta"}},
    {O::ConsultarLote, "ConsultarLoteRps", "", {"ConsultarLoteRpsResposta"}},
    {O::ConsultarNFSePorFaixa, "ConsultarNfseFaixa", "", {"ConsultarNfseFaixaResposta"}},
    {O::ConsultarNFSePorRps, "ConsultarNfsePorRps", "", {"ConsultarNfseRpsResposta"}},
    {O::ConsultarNFSeServicoPrestado, "ConsultarNfseServicoPrestado", "", {"ConsultarNfseServicoPrestadoResposta"}},
    {O::ConsultarNFSeServicoTomado, "ConsultarNfseServicoTomado", "", {"ConsultarNfseServicoTomadoResposta"}},
    {O::Cancelar, "CancelarNfse", "", {"CancelarNfseResposta"}},
    {O::SubstituirNFSe, "SubstituirNfse", "", {"SubstituirNfseResposta"}},
};

// The operations in the ABRASF namespace declared as the envelope's default, no SOAPAction, the header and
// the message as markup.
FormaChamada forma()
{
    FormaChamada f;
    f.uri = QString::fromLatin1(kAbrasf);
    f.semAcao = true;
    f.forma = soap::Forma::Marcacao;
    f.documentoInterno = {};
    return f;
}

// The replies the service is known to close with an opening tag where the closing one belongs: mended only
// when the reply does not parse as it came.
QString reparar(const QString& xml)
{
    // The parse is only a test and its result is dropped. A reply that parses goes back untouched,
    // so the replacements below can't alter text inside a well-formed document.
    try {
        (void)platform::xml::XmlDocument::parse(xml);
        return xml;
    } catch (const std::exception&) {
    }
    QString r = xml;
    // The word Signature in angle brackets inside a message text would count as an element that is
    // never closed. Square brackets turn it back into text.
    r.replace(QLatin1String("<Signature>)"), QLatin1String("[Signature])"));
    for (const char* op : {"ConsultarNfseFaixa", "ConsultarNfseServicoTomado"}) {
        const QString o = QString::fromLatin1(op);
        // The match is exact: the Resposta tag must stand directly before the closing Response tag
        // of the same operation. The result is not parsed again here.
        r.replace(QStringLiteral("<%1Resposta></%1Response>").arg(o), QStringLiteral("</%1Resposta></%1Response>").arg(o));
    }
    return r;
}

} // namespace

class TZUDaNFSeXWebserviceInfisc201 : public TZUDaNFSeXWebserviceAbrasf2<TZUDaNFSeXWebserviceSoap11> {
public:
    TZUDaNFSeXWebserviceInfisc201(TZUDaNFSeX* o, TMetodo m, const QString& url, const QString& metodo)
        : TZUDaNFSeXWebserviceAbrasf2(forma(), kOperacoes, o, m, url, metodo)
    {
    }

protected:
    QString TratarXmlRetornado(const QString& aXML) override
    {
        // The mending has to come first, since the base receives the reply as text and would
        // otherwise meet the malformed one.
        return TZUDaNFSeXWebserviceAbrasf2::TratarXmlRetornado(reparar(aXML));
    }
    // Under the envelope's default namespace a document of none (2.01's) says so, so that it travels as it was
    // written and signed.
    QString Corpo(const LinhaOperacaoWS& l, const QString& ACabecalho, const QString& AMSG) override
    {
        return TZUDaNFSeXWebserviceAbrasf2::Corpo(l, semNamespace(ACabecalho), semNamespace(AMSG));
    }

private:
    static QString semNamespace(const QString& xml)
    {
        // A blank header or message has no root to mark, so it skips the parser.
        if (xml.trimmed().isEmpty())
            return xml;
        platform::xml::XmlDocument d = platform::xml::XmlDocument::parse(xml);
        platform::xml::XmlNode raiz = d.root();
        // A root with a namespace, as in the 2.03 messages, or with a prefix does not take the
        // envelope's default, so its text passes on byte for byte.
        if (!raiz.namespaceUri().isEmpty() || raiz.name().contains(QLatin1Char(':')))
            return xml;
        raiz.setAttribute(QStringLiteral("xmlns"), QString());
        return QString::fromUtf8(platform::xml::XmlDocument::elementToXml(raiz));
    }
};
using TZUDaNFSeXWebserviceInfisc203 = TZUDaNFSeXWebserviceInfisc201;

class TNFSeW_Infisc201 : public TNFSeW_ABRASFv2 {
public:
    using TNFSeW_ABRASFv2::TNFSeW_ABRASFv2;
    void Configuracao() override
    {
        // The base runs first so that the values below are the ones that stay.
        TNFSeW_ABRASFv2::Configuracao();
        NrOcorrCodigoPaisTomador = 1;
        GerarNSRps = false;
    }

protected:
    // The layout's ids: "rps", the number as stored and the series, for the RPS and its declaration.
    void DefinirIDRps() override
    {
        // Number "15" and series "A1" give "rps15A1", with no padding or separator.
        FNFSe.InfID.ID = QStringLiteral("rps") + FNFSe.IdentificacaoRps.Numero + FNFSe.IdentificacaoRps.Serie;
    }
    void DefinirIDDeclaracao() override { DefinirIDRps(); }
};

// Unlike the 2.01 writer it keeps the base's ids, and it writes the RPS with its namespace.
class TNFSeW_Infisc203 : public TNFSeW_ABRASFv2 {
public:
    using TNFSeW_ABRASFv2::TNFSeW_ABRASFv2;
    void Configuracao() override
    {
        TNFSeW_ABRASFv2::Configuracao();
        NrOcorrCodigoPaisTomador = 1;
        GerarNSRps = true;
        FormatoAliq = TZUDaTipoCampo::tcDe2;
    }
};

class TNFSeR_Infisc201 : public TNFSeR_ABRASFv2 {
public:
    using TNFSeR_ABRASFv2::TNFSeR_ABRASFv2;
};
using TNFSeR_Infisc203 = TNFSeR_Infisc201;

namespace {

// Must run after the base's Configuracao. A flag not listed here keeps the base's value, which is
// why 2.03 sets RpsGerarNFSe by itself.
void assinar(TConfigAssinar& a)
{
    a.Rps = a.LoteRps = a.ConsultarLote = a.ConsultarNFSeRps = a.ConsultarNFSePorFaixa = a.ConsultarNFSeServicoPrestado =
        a.ConsultarNFSeServicoTomado = a.CancelarNFSe = true;
}

} // namespace

void TZUDaNFSeProviderInfisc201::Configuracao()
{
    TZUDaNFSeProviderABRASFv2::Configuracao();
    assinar(FConfigAssinar);
    FConfigWebServices.VersaoDados = FConfigWebServices.VersaoAtrib = QStringLiteral("2.01");
    SetXmlNameSpace({});
    // The version is plain text here, so a change of VersaoDados has to be repeated in both places
    // of this header. Having no namespace, it gets the empty xmlns in semNamespace.
    FConfigMsgDados.DadosCabecalho = QStringLiteral("<cabecalho versao=\"2.01\"><versaoDados>2.01</versaoDados></cabecalho>");
}

void TZUDaNFSeProviderInfisc203::Configuracao()
{
    TZUDaNFSeProviderABRASFv2::Configuracao();
    FConfigGeral.CancPreencherSerieNfse = true;
    FConfigGeral.ConsultaPorFaixaPreencherNumNfseFinal = true;
    assinar(FConfigAssinar);
    FConfigAssinar.RpsGerarNFSe = true;
    FConfigWebServices.VersaoDados = FConfigWebServices.VersaoAtrib = QStringLiteral("2.03");
    SetXmlNameSpace(QString::fromLatin1(kAbrasf));
    FConfigMsgDados.DadosCabecalho = GerarCabecalho(QString::fromLatin1(kAbrasf));
}

KIV_NFSE_CRIAR_LAYOUT(TZUDaNFSeProviderInfisc201, TNFSeW_Infisc201, TNFSeR_Infisc201)
KIV_NFSE_CRIAR_LAYOUT(TZUDaNFSeProviderInfisc203, TNFSeW_Infisc203, TNFSeR_Infisc203)

std::unique_ptr<TZUDaNFSeXWebservice> TZUDaNFSeProviderInfisc201::CriarClienteWebService(TMetodo AMetodo)
{
    return ClienteMunicipal<TZUDaNFSeXWebserviceInfisc201>(*this, AMetodo);
}
std::unique_ptr<TZUDaNFSeXWebservice> TZUDaNFSeProviderInfisc203::CriarClienteWebService(TMetodo AMetodo)
{
    // The alias makes this the same client class as that of 2.01; the two differ in the documents
    // they hand to it.
    return ClienteMunicipal<TZUDaNFSeXWebserviceInfisc203>(*this, AMetodo);
}

} // namespace kiv::fiscal::nfse
