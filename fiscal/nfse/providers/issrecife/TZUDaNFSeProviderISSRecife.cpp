/*
 * Adapts ABRASF version 1 to a service whose unit call uses a schema namespace of its own.
 * PrepararEmitir chooses between the unit message and the base's preparation, the writer fixes
 * formats and required amounts, and the client changes the namespace of the unit message as it is
 * sent. The swap sits in the client, so the message reaches GerarNFSe still in the ABRASF
 * namespace.
 */
#include "fiscal/nfse/providers/issrecife/TZUDaNFSeProviderISSRecife.h"

#include "fiscal/nfse/providers/ABRASFComum.h"
#include "fiscal/nfse/providers/ClienteInputXml.h"
#include "fiscal/nfse/providers/ProvedorMunicipal.h"
#include "fiscal/nfse/providers/TNFSeR_ABRASFv1.h"
#include "fiscal/nfse/providers/TNFSeW_ABRASFv1.h"

namespace kiv::fiscal::nfse {

using namespace abrasf;

namespace {
constexpr const char* kServico = "http://nfse.recife.pe.gov.br/";
constexpr const char* kSchemaRecife = "http://nfse.recife.pe.gov.br/WSNacional/XSD/1/nfse_recife_v01.xsd";
} // namespace

class TZUDaNFSeXWebserviceISSRecife : public TZUDaNFSeXWebserviceInputXml {
public:
    using TZUDaNFSeXWebserviceInputXml::TZUDaNFSeXWebserviceInputXml;

    // The unit call's message in the Recife schema, the ABRASF namespace kept under "ns2".
    QString GerarNFSe(const QString& ACabecalho, const QString& AMSG) override
    {
        // Only this call is overridden, so the other operations keep the inherited handling of
        // their messages.
        return TZUDaNFSeXWebserviceInputXml::GerarNFSe(
            ACabecalho, soap::TrocarNamespacePadrao(AMSG, QString::fromLatin1(TZUDaNFSeProviderABRASFv1::kNamespace),
                                                    QString::fromLatin1(kSchemaRecife), QStringLiteral("ns2")));
    }

protected:
    QString Servico() override { return NamespaceDoServico(*Componente().Provider(), QString::fromLatin1(kServico)); }
};

class TNFSeW_ISSRecife : public TNFSeW_ABRASFv1 {
public:
    using TNFSeW_ABRASFv1::TNFSeW_ABRASFv1;
    void Configuracao() override
    {
        TNFSeW_ABRASFv1::Configuracao();
        FormatoItemListaServico = TFormatoItemListaServico::filsSemFormatacao;
        DivAliq100 = true;
        // One required occurrence keeps these amounts in the RPS even when they are zero. The
        // assignments follow the base call so that its defaults do not replace them.
        NrOcorrValorPis = NrOcorrValorCofins = NrOcorrValorInss = NrOcorrValorIr = NrOcorrValorCsll = NrOcorrValorIss = 1;
        NrOcorrValorTotalRecebido = 1;
    }
};

class TNFSeR_ISSRecife : public TNFSeR_ABRASFv1 {
public:
    using TNFSeR_ABRASFv1::TNFSeR_ABRASFv1;
};

void TZUDaNFSeProviderISSRecife::Configuracao()
{
    TZUDaNFSeProviderABRASFv1::Configuracao();
    // XML character references for carriage return and line feed. An XML parser normalises a
    // literal CR LF to a single LF, while the references keep both characters.
    FConfigGeral.QuebradeLinha = QStringLiteral("&#xD;&#xA;");
}

std::unique_ptr<TNFSeWClass> TZUDaNFSeProviderISSRecife::CriarGeradorXml(TNFSe& ANFSe)
{
    return std::make_unique<TNFSeW_ISSRecife>(ANFSe, *this);
}

std::unique_ptr<TNFSeRClass> TZUDaNFSeProviderISSRecife::CriarLeitorXml(TNFSe& ANFSe)
{
    return std::make_unique<TNFSeR_ISSRecife>(ANFSe, *this);
}

std::unique_ptr<TZUDaNFSeXWebservice> TZUDaNFSeProviderISSRecife::CriarClienteWebService(TMetodo AMetodo)
{
    return ClienteMunicipal<TZUDaNFSeXWebserviceISSRecife>(*this, AMetodo);
}

void TZUDaNFSeProviderISSRecife::PrepararEmitir(TNFSeEmiteResponse& Response)
{
    // Only an explicit meUnitario takes the unit path; any other mode goes to the base. The mode
    // must therefore be settled in Response before this call.
    if (Response.ModoEnvio == TmodoEnvio::meUnitario)
        PrepararEmitirUnitario(Response);
    else
        TZUDaNFSeProviderABRASFv1::PrepararEmitir(Response);
}


} // namespace kiv::fiscal::nfse
