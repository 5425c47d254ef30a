/*
 * Adapts ABRASF version 1 to a service whose unit call mixes two namespaces. PrepararEmitir picks
 * the unit or the base preparation, ValidarSchema lets the base do its check and then rewrites the
 * unit message in place, and ListaUnitaria tells the base where the note stands in the unit reply.
 * The order matters: the message goes through the base check in its ABRASF form and only then
 * takes its final shape in Response.ArquivoEnvio.
 */
#include "fiscal/nfse/providers/issrio/TZUDaNFSeProviderISSRio.h"

#include "fiscal/nfse/providers/ABRASFComum.h"
#include "fiscal/nfse/providers/ClienteInputXml.h"
#include "fiscal/nfse/providers/ProvedorMunicipal.h"
#include "fiscal/nfse/providers/TNFSeR_ABRASFv1.h"
#include "fiscal/nfse/providers/TNFSeW_ABRASFv1.h"

namespace kiv::fiscal::nfse {

using namespace abrasf;

namespace {
constexpr const char* kServico = "http://notacarioca.rio.gov.br/";
constexpr const char* kSchemaRio = "http://notacarioca.rio.gov.br/WSNacional/XSD/1/nfse_pcrj_v01.xsd";
} // namespace

class TZUDaNFSeXWebserviceISSRio : public TZUDaNFSeXWebserviceInputXml {
public:
    using TZUDaNFSeXWebserviceInputXml::TZUDaNFSeXWebserviceInputXml;

protected:
    QString Servico() override { return NamespaceDoServico(*Componente().Provider(), QString::fromLatin1(kServico)); }
};

class TNFSeW_ISSRio : public TNFSeW_ABRASFv1 {
public:
    using TNFSeW_ABRASFv1::TNFSeW_ABRASFv1;
    void Configuracao() override
    {
        TNFSeW_ABRASFv1::Configuracao();
        FormatoItemListaServico = TFormatoItemListaServico::filsSemFormatacao;
        DivAliq100 = true;
    }
};

class TNFSeR_ISSRio : public TNFSeR_ABRASFv1 {
public:
    using TNFSeR_ABRASFv1::TNFSeR_ABRASFv1;
};

void TZUDaNFSeProviderISSRio::Configuracao()
{
    TZUDaNFSeProviderABRASFv1::Configuracao();
    FConfigGeral.QuebradeLinha = QStringLiteral("\r\n");
    // Offers the unit send, which PrepararEmitir handles under meUnitario.
    FConfigGeral.ServicosDisponibilizados.EnviarUnitario = true;
    FConfigAssinar.CancelarNFSe = true;
}

std::unique_ptr<TNFSeWClass> TZUDaNFSeProviderISSRio::CriarGeradorXml(TNFSe& ANFSe)
{
    return std::make_unique<TNFSeW_ISSRio>(ANFSe, *this);
}

std::unique_ptr<TNFSeRClass> TZUDaNFSeProviderISSRio::CriarLeitorXml(TNFSe& ANFSe)
{
    return std::make_unique<TNFSeR_ISSRio>(ANFSe, *this);
}

std::unique_ptr<TZUDaNFSeXWebservice> TZUDaNFSeProviderISSRio::CriarClienteWebService(TMetodo AMetodo)
{
    return ClienteMunicipal<TZUDaNFSeXWebserviceISSRio>(*this, AMetodo);
}

void TZUDaNFSeProviderISSRio::ValidarSchema(TNFSeWebserviceResponse& Response, TMetodo aMetodo)
{
    // The base must see the message as it was built, so it runs before the rewrite. An error,
    // found here or earlier, leaves the message untouched, as does any method other than tmGerar.
    TZUDaNFSeProviderABRASFv1::ValidarSchema(Response, aMetodo);
    if (aMetodo != TMetodo::tmGerar || Response.Erros.Count() > 0)
        return;
    // The unit call in the Rio schema, each RPS's content in the ABRASF namespace.
    const QString abrasf = QString::fromLatin1(kNamespace);
    // The inner call runs first and moves the default namespace from ABRASF to the Rio schema; the
    // outer one then declares ABRASF again on InfRps, which covers its descendants too. In the
    // reverse order the swap could also replace the declaration just put on InfRps.
    Response.ArquivoEnvio = soap::DeclararNamespacePadrao(
        soap::TrocarNamespacePadrao(Response.ArquivoEnvio, abrasf, QString::fromLatin1(kSchemaRio)), QStringLiteral("InfRps"),
        abrasf);
}

// The unit call's NFS-e stands straight under the root.
XmlNode TZUDaNFSeProviderISSRio::ListaUnitaria(const XmlNode& raiz) const { return raiz; }

void TZUDaNFSeProviderISSRio::PrepararEmitir(TNFSeEmiteResponse& Response)
{
    // The unit path is taken only for meUnitario; every other mode keeps the base's own
    // preparation.
    if (Response.ModoEnvio == TmodoEnvio::meUnitario)
        PrepararEmitirUnitario(Response);
    else
        TZUDaNFSeProviderABRASFv1::PrepararEmitir(Response);
}


} // namespace kiv::fiscal::nfse
