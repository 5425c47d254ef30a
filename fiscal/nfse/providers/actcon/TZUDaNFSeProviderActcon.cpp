/*
 * Sets up an ABRASF 2 provider for versions 2.01 and 2.02 and supplies the XML writer, XML reader
 * and SOAP client it works with. Configuracao fixes versions, signatures, namespace, header and
 * schema, and the Criar methods hand out a new object per call, bound to the invoice or method
 * asked for. The 2.02 provider derives from the 2.01 one and replaces just version, header,
 * schema, writer and reader, so SOAP client, signing flags and schema folder are shared. A change
 * to the 2.01 Configuracao therefore reaches both.
 */
#include "fiscal/nfse/providers/actcon/TZUDaNFSeProviderActcon.h"

#include "fiscal/nfse/TZUDaNFSeX.h"
#include "fiscal/nfse/providers/Abrasf2Municipal.h"
#include "fiscal/nfse/providers/TNFSeR_ABRASFv2.h"
#include "fiscal/nfse/providers/TNFSeW_ABRASFv2.h"

namespace kiv::fiscal::nfse {

namespace {

// The environment's namespace on the "nfse" call, its SOAPAction prefix before the action.
FormaChamada forma(TZUDaNFSeX* o)
{
    FormaChamada f;
    f.prefixo = QStringLiteral("nfse");
    f.uri = DoAmbiente(*o->Provider(), &TWebserviceInfo::NameSpace);
    f.declaracaoNoElemento = true;
    f.acao = DoAmbiente(*o->Provider(), &TWebserviceInfo::SoapAction);
    return f;
}

} // namespace

// The call shape is built by forma(o) while the base is still being constructed, so it works from
// the component alone; that component must already have its provider, which forma dereferences.
class TZUDaNFSeXWebserviceActcon200 : public TZUDaNFSeXWebserviceAbrasf2<TZUDaNFSeXWebserviceSoap11> {
public:
    TZUDaNFSeXWebserviceActcon200(TZUDaNFSeX* o, TMetodo m, const QString& url, const QString& metodo)
        : TZUDaNFSeXWebserviceAbrasf2(forma(o), kOperacoesAbrasf2, o, m, url, metodo)
    {
    }
};

class TNFSeW_Actcon200 : public TNFSeW_ABRASFv2 {
public:
    using TNFSeW_ABRASFv2::TNFSeW_ABRASFv2;
    void Configuracao() override
    {
        // The base runs first, so that the values below replace whatever it set.
        TNFSeW_ABRASFv2::Configuracao();
        FormatoEmissao = FormatoCompetencia = TZUDaTipoCampo::tcDat;
        TagTomador = QStringLiteral("TomadorServico");
    }
};

class TNFSeW_Actcon201 : public TNFSeW_Actcon200 {
public:
    using TNFSeW_Actcon200::TNFSeW_Actcon200;
};

class TNFSeW_Actcon202 : public TNFSeW_Actcon200 {
public:
    using TNFSeW_Actcon200::TNFSeW_Actcon200;
    void Configuracao() override
    {
        // Starts from the date-only formats of the class above. Only FormatoEmissao is assigned
        // again, so FormatoCompetencia stays tcDat in 2.02 too.
        TNFSeW_Actcon200::Configuracao();
        const TZUDaNFSeXConfigParams& p = Provider().ConfigGeral().Params;
        // A municipality with the parameter DataEmissao set to Date gets the emission as a date
        // alone; otherwise it carries the time as well.
        FormatoEmissao = p.ParamTemValor(QStringLiteral("DataEmissao"), QStringLiteral("Date")) ? TZUDaTipoCampo::tcDat
                                                                                                : TZUDaTipoCampo::tcDatHor;
        // The presence of NaoDividir100 is enough to switch the division off; no value of it is
        // compared.
        DivAliq100 = !p.TemParametro(QStringLiteral("NaoDividir100"));
        TagTomador = QStringLiteral("Tomador");
    }
};

class TNFSeR_Actcon201 : public TNFSeR_ABRASFv2 {
public:
    using TNFSeR_ABRASFv2::TNFSeR_ABRASFv2;
};

class TNFSeR_Actcon202 : public TNFSeR_ABRASFv2 {
public:
    using TNFSeR_ABRASFv2::TNFSeR_ABRASFv2;
};

void TZUDaNFSeProviderActcon201::Configuracao()
{
    TZUDaNFSeProviderABRASFv2::Configuracao();
    FConfigGeral.ModoEnvio = TmodoEnvio::meLoteAssincrono;
    TConfigAssinar& a = FConfigAssinar;
    a.LoteRps = a.CancelarNFSe = a.RpsGerarNFSe = a.RpsSubstituirNFSe = a.SubstituirNFSe = true;
    FConfigWebServices.VersaoDados = QStringLiteral("2.01");
    FConfigWebServices.VersaoAtrib = QStringLiteral("1.00");
    SetXmlNameSpace(DoAmbiente(*this, &TWebserviceInfo::XMLNameSpace));
    FConfigMsgDados.DadosCabecalho = GerarCabecalho({});
    SetSchema(QStringLiteral("nfse_v201.xsd"));
}

QString TZUDaNFSeProviderActcon201::GetSchemaPath()
{
    // The base path gets one more folder: taHomologacao leads to Homologacao/, and whatever else
    // Ambiente holds leads to Producao/.
    return TZUDaNFSeProviderABRASFv2::GetSchemaPath()
           + (FConfigGeral.Ambiente == TZUDaTipoAmbiente::taHomologacao ? QStringLiteral("Homologacao/")
                                                                        : QStringLiteral("Producao/"));
}

std::unique_ptr<TNFSeWClass> TZUDaNFSeProviderActcon201::CriarGeradorXml(TNFSe& ANFSe)
{
    return std::make_unique<TNFSeW_Actcon201>(ANFSe, *this);
}

std::unique_ptr<TNFSeRClass> TZUDaNFSeProviderActcon201::CriarLeitorXml(TNFSe& ANFSe)
{
    return std::make_unique<TNFSeR_Actcon201>(ANFSe, *this);
}

std::unique_ptr<TZUDaNFSeXWebservice> TZUDaNFSeProviderActcon201::CriarClienteWebService(TMetodo AMetodo)
{
    return ClienteMunicipal<TZUDaNFSeXWebserviceActcon200>(*this, AMetodo);
}

void TZUDaNFSeProviderActcon202::Configuracao()
{
    TZUDaNFSeProviderActcon201::Configuracao();
    FConfigWebServices.VersaoDados = QStringLiteral("2.02");
    FConfigWebServices.VersaoAtrib = QStringLiteral("1.00");
    // The inherited header was made while VersaoDados was still 2.01, so it is made again once the
    // version is 2.02.
    FConfigMsgDados.DadosCabecalho = GerarCabecalho({});
    SetSchema(QStringLiteral("nfse_v202.xsd"));
}

std::unique_ptr<TNFSeWClass> TZUDaNFSeProviderActcon202::CriarGeradorXml(TNFSe& ANFSe)
{
    return std::make_unique<TNFSeW_Actcon202>(ANFSe, *this);
}

std::unique_ptr<TNFSeRClass> TZUDaNFSeProviderActcon202::CriarLeitorXml(TNFSe& ANFSe)
{
    return std::make_unique<TNFSeR_Actcon202>(ANFSe, *this);
}

} // namespace kiv::fiscal::nfse
