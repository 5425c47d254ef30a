/*
 * Four ABRASF 2 generations are served here, with 2.01, 2.02 and 2.04 built on the 2.00 provider.
 * Each later Configuracao runs the 2.00 one first and then sets its own versions, header, message
 * namespace and schema. The schema folder and the cancellation request are decided in the 2.00
 * class through the virtual PastaDoMunicipio and FormaCancelamento, which the later classes
 * override. The writers also derive from the 2.00 writer, while one reader and one web service
 * client serve all four. A change to a 2.00 class therefore reaches the other generations too.
 */
#include "fiscal/nfse/providers/versatecnologia/TZUDaNFSeProviderVersaTecnologia.h"

#include "fiscal/nfse/TZUDaNFSeX.h"
#include "fiscal/nfse/providers/Abrasf2Versao204.h"
#include "fiscal/nfse/providers/TNFSeR_ABRASFv2.h"

namespace kiv::fiscal::nfse {

KIV_NFSE_CLIENTE_NS1(TZUDaNFSeXWebserviceVersaTecnologia200, "VersaTecnologia200")

class TNFSeW_VersaTecnologia200 : public TNFSeW_ABRASFv2 {
public:
    using TNFSeW_ABRASFv2::TNFSeW_ABRASFv2;
    void Configuracao() override
    {
        TNFSeW_ABRASFv2::Configuracao();
        // On by default; the town's parameter NaoDividir100 turns it off.
        DivAliq100 = !TemParametro(FpAOwner, "NaoDividir100");
        // These occurrence settings replace the base's, so they must follow its Configuracao. The
        // later writers inherit them.
        NrOcorrValorPis = NrOcorrValorCofins = NrOcorrValorInss = NrOcorrValorIr = NrOcorrValorCsll = 1;
        NrOcorrValorIss = NrOcorrOutrasRet = NrOcorrDescIncond = NrOcorrDescCond = NrOcorrRespRetencao = 1;
        NrOcorrCodigoPaisServico = NrOcorrRazaoSocialInterm = 1;
    }
};

class TNFSeW_VersaTecnologia201 : public TNFSeW_VersaTecnologia200 {
public:
    using TNFSeW_VersaTecnologia200::TNFSeW_VersaTecnologia200;
    void Configuracao() override
    {
        TNFSeW_VersaTecnologia200::Configuracao();
        TagTomador = QStringLiteral("TomadorServico");
        // Takes back the 1 that the 2.00 writer has just set, so it has to come after that call.
        NrOcorrRespRetencao = 0;
        NrOcorrValorDeducoes = 1;
    }
    // An empty ISS value takes the withheld one, in the document only: the note keeps what it holds.
    XmlNode GerarValores() override
    {
        // A reference into the note itself, so the base's GerarValores sees the changed value
        // without being passed anything.
        Decimal& iss = FNFSe.Servico.Valores.ValorIss;
        const Decimal antes = iss;
        // With ValorIss 0 and ValorIssRetido 50, the document is generated from 50 and the note
        // returns to 0 afterwards. A non-zero ValorIss is left alone, and so is a zero one with
        // nothing withheld.
        if (iss.isZero() && FNFSe.Servico.Valores.ValorIssRetido > Decimal())
            iss = FNFSe.Servico.Valores.ValorIssRetido;
        XmlNode r = TNFSeW_VersaTecnologia200::GerarValores();
        // Puts back the copy taken before the change. Without it, later readers of the note would
        // take the withheld amount for its ISS.
        iss = antes;
        return r;
    }
};

class TNFSeW_VersaTecnologia202 : public TNFSeW_VersaTecnologia200 {
public:
    using TNFSeW_VersaTecnologia200::TNFSeW_VersaTecnologia200;
};

// Built on the 2.00 writer and not on the 2.01 one, so the TomadorServico tag and the ISS
// substitution of 2.01 do not apply here.
class TNFSeW_VersaTecnologia204 : public TNFSeW_Servico204<TNFSeW_VersaTecnologia200> {
public:
    using TNFSeW_Servico204::TNFSeW_Servico204;
};

class TNFSeR_VersaTecnologia200 : public TNFSeR_ABRASFv2 {
public:
    using TNFSeR_ABRASFv2::TNFSeR_ABRASFv2;
};

namespace {

// The schema folder of the town.
QString pastaDoMunicipio(const QString& base, const TConfigGeral& g)
{
    // A slash is added only to a non-empty base that lacks one: "schemas" and the code 3550308
    // give "schemas/3550308/", while an empty base gives "3550308/".
    QString p = base;
    if (!p.isEmpty() && !p.endsWith(QLatin1Char('/')))
        p += QLatin1Char('/');
    return p + g.CodIBGE.trimmed() + QLatin1Char('/');
}

// Reads the production entry whichever environment is active, so test messages carry the
// production namespace as well.
QString producao(IZUDaNFSeXProvider& p) { return p.ConfigWebServices().Producao.XMLNameSpace.trimmed(); }

} // namespace

void TZUDaNFSeProviderVersaTecnologia200::Configuracao()
{
    TZUDaNFSeProviderABRASFv2::Configuracao();
    FConfigGeral.UseCertificateHTTP = false;
    TConfigAssinar& a = FConfigAssinar;
    a.Rps = a.LoteRps = a.CancelarNFSe = a.RpsGerarNFSe = true;
    RetencaoTomadorPrestador(FCodigos);
}

// Call it after the 2.00 Configuracao, whose base settings it overrides. The header is given the
// active environment's service namespace (NameSpace), whereas the messages take production's
// XMLNameSpace; the two are separate fields of the table. The versions are set before the header
// is generated.
void TZUDaNFSeProviderVersaTecnologia200::ConfigurarMunicipio(const char* versao, const char* atributo, const char* schema)
{
    FConfigWebServices.VersaoDados = QString::fromLatin1(versao);
    FConfigWebServices.VersaoAtrib = QString::fromLatin1(atributo);
    FConfigMsgDados.DadosCabecalho = GerarCabecalho(DoAmbiente(*this, &TWebserviceInfo::NameSpace));
    SetXmlNameSpace(producao(*this));
    SetSchema(QString::fromLatin1(schema));
}

KIV_NFSE_CRIAR_LAYOUT(TZUDaNFSeProviderVersaTecnologia200, TNFSeW_VersaTecnologia200, TNFSeR_VersaTecnologia200)

std::unique_ptr<TZUDaNFSeXWebservice> TZUDaNFSeProviderVersaTecnologia200::CriarClienteWebService(TMetodo AMetodo)
{
    return ClienteMunicipal<TZUDaNFSeXWebserviceVersaTecnologia200>(*this, AMetodo);
}

QString TZUDaNFSeProviderVersaTecnologia200::GetSchemaPath()
{
    const QString base = TZUDaNFSeProviderABRASFv2::GetSchemaPath();
    // The hook is false in 2.00, which keeps the base path; 2.01 and 2.02 add the town's folder,
    // and 2.04 decides by parameter.
    return PastaDoMunicipio() ? pastaDoMunicipio(base, FConfigGeral) : base;
}

void TZUDaNFSeProviderVersaTecnologia200::GerarMsgDadosCancelaNFSe(TNFSeCancelaNFSeResponse& Response,
                                                                  TNFSeParamsResponse& Params)
{
    // 2.00 and 2.02 answer Base and keep the ABRASF request. 2.01 and 2.04 share the other
    // builder, whose last argument is true for 2.01 (SoIdentificador) and false for 2.04
    // (SemAtributos).
    const Cancelamento c = FormaCancelamento();
    if (c == Cancelamento::Base) {
        TZUDaNFSeProviderABRASFv2::GerarMsgDadosCancelaNFSe(Response, Params);
        return;
    }
    Response.ArquivoEnvio = CancelamentoSemAtributos(Response.InfCancelamento, Params,
                                                     Componente().Configuracoes().Geral().Emitente,
                                                     Componente().Configuracoes().Geral().CodigoMunicipio(),
                                                     c == Cancelamento::SoIdentificador);
}

void TZUDaNFSeProviderVersaTecnologia201::Configuracao()
{
    TZUDaNFSeProviderVersaTecnologia200::Configuracao();
    ConfigurarMunicipio("2.01", "201", "nfse_v201.xsd");
}

KIV_NFSE_CRIAR_LAYOUT(TZUDaNFSeProviderVersaTecnologia201, TNFSeW_VersaTecnologia201, TNFSeR_VersaTecnologia200)


void TZUDaNFSeProviderVersaTecnologia202::Configuracao()
{
    TZUDaNFSeProviderVersaTecnologia200::Configuracao();
    ConfigurarMunicipio("2.02", "202", "nfse_v202.xsd");
}

KIV_NFSE_CRIAR_LAYOUT(TZUDaNFSeProviderVersaTecnologia202, TNFSeW_VersaTecnologia202, TNFSeR_VersaTecnologia200)


void TZUDaNFSeProviderVersaTecnologia204::Configuracao()
{
    TZUDaNFSeProviderVersaTecnologia200::Configuracao();
    FConfigWebServices.VersaoDados = QStringLiteral("2.04");
    FConfigWebServices.VersaoAtrib = QStringLiteral("204");
    // Undoes the cancellation signing that the 2.00 Configuracao switched on; the other signing
    // settings stay.
    FConfigAssinar.CancelarNFSe = false;
    FConfigMsgDados.GerarPrestadorLoteRps = true;
    const bool ibscbs = TemParametro(*this, "GerarGrupoIBSCBS");
    // With GerarGrupoIBSCBS, header and messages both use the ABRASF namespace. Without it, the
    // header takes the active environment's XMLNameSpace and the messages take production's.
    const QString ns = ibscbs ? QString::fromLatin1(kNamespace) : DoAmbiente(*this, &TWebserviceInfo::XMLNameSpace);
    FConfigMsgDados.DadosCabecalho = GerarCabecalho(ns);
    SetXmlNameSpace(ibscbs ? ns : producao(*this));
    // This choice goes with PastaDoMunicipio, which tests the same parameter: nfse.xsd is looked
    // for in the base folder, nfse_v204.xsd in the town's. Change both together.
    SetSchema(ibscbs ? QStringLiteral("nfse.xsd") : QStringLiteral("nfse_v204.xsd"));
}

KIV_NFSE_CRIAR_LAYOUT(TZUDaNFSeProviderVersaTecnologia204, TNFSeW_VersaTecnologia204, TNFSeR_VersaTecnologia200)

bool TZUDaNFSeProviderVersaTecnologia204::PastaDoMunicipio() { return !TemParametro(*this, "GerarGrupoIBSCBS"); }

} // namespace kiv::fiscal::nfse
