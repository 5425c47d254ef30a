/*
 * Supplies the writer, reader and SOAP client of one ABRASF 2.03 dialect, plus the settings they
 * run under. The Criar methods hand these classes out; the client takes its namespace and
 * SOAPAction from the call form built here, while the writer decides again for the note at hand
 * which tags to write. Both Configuracao overrides run the ABRASFv2 base first and then change
 * what differs, so that order must stay.
 */
#include "fiscal/nfse/providers/deiss/TZUDaNFSeProviderDeISS.h"

#include "fiscal/nfse/TNFSe.h"
#include "fiscal/nfse/TZUDaNFSeX.h"
#include "fiscal/nfse/providers/Abrasf2Municipal.h"
#include "fiscal/nfse/providers/TNFSeR_ABRASFv2.h"
#include "fiscal/nfse/providers/TNFSeW_ABRASFv2.h"

namespace kiv::fiscal::nfse {

namespace {

FormaChamada forma(TZUDaNFSeX* o)
{
    FormaChamada f;
    f.prefixo = QStringLiteral("tns");
    // The member pointer tells DoAmbiente which text to fetch, so namespace and action follow the
    // same environment choice and neither is fixed in code.
    f.uri = DoAmbiente(*o->Provider(), &TWebserviceInfo::NameSpace);
    f.acao = DoAmbiente(*o->Provider(), &TWebserviceInfo::SoapAction);
    return f;
}

} // namespace

class TZUDaNFSeXWebserviceDeISS203 : public TZUDaNFSeXWebserviceAbrasf2<TZUDaNFSeXWebserviceSoap11> {
public:
    TZUDaNFSeXWebserviceDeISS203(TZUDaNFSeX* o, TMetodo m, const QString& url, const QString& metodo)
        : TZUDaNFSeXWebserviceAbrasf2(forma(o), kOperacoesAbrasf2, o, m, url, metodo)
    {
    }
};

class TNFSeW_DeISS203 : public TNFSeW_ABRASFv2 {
public:
    using TNFSeW_ABRASFv2::TNFSeW_ABRASFv2;
    // Run first thing of every writing, so the note's own rule is decided for it: the ISS value is left
    // out where the provider's own town charges an ISS it keeps, and where a substitute taxpayer takes
    // it (the municipality codes compared as written).
    void Configuracao() override
    {
        TNFSeW_ABRASFv2::Configuracao();
        FormatoAliq = TZUDaTipoCampo::tcDe2;
        NrOcorrValTotTrib = NrOcorrDescCond = NrOcorrDescIncond = NrOcorrValorDeducoes = NrOcorrValorPis = 1;
        NrOcorrValorCofins = NrOcorrValorIr = NrOcorrValorCsll = NrOcorrValorInss = NrOcorrOutrasRet = 1;
        NrOcorrCodigoPaisTomador = 1;
        const bool retido = FNFSe.Servico.Valores.IssRetido == TnfseSituacaoTributaria::stRetencao;
        // An incidence code of 0 becomes "0", which does not match an empty town code, so the
        // value is still written then.
        const bool localSemRetencao =
            !retido && FNFSe.Prestador.Endereco.CodigoMunicipio == QString::number(FNFSe.Servico.MunicipioIncidencia);
        const bool substituto = FNFSe.Tomador.TomadorSubstitutoTributario != TnfseSimNao::snNao;
        // The condition covers the whole "or". Without retention, town "1234567" against incidence
        // 1234567 gives -1 and no ISS value; with retention and no substitute it gives 1 and the
        // value is written.
        NrOcorrValorIss = localSemRetencao || substituto ? -1 : 1;
    }
};

class TNFSeR_DeISS203 : public TNFSeR_ABRASFv2 {
public:
    using TNFSeR_ABRASFv2::TNFSeR_ABRASFv2;
};

void TZUDaNFSeProviderDeISS203::Configuracao()
{
    TZUDaNFSeProviderABRASFv2::Configuracao();
    FConfigGeral.ConsultaPorFaixaPreencherNumNfseFinal = true;
    TConfigAssinar& a = FConfigAssinar;
    // The chain turns on just the signatures named; the other switches keep what the base gave
    // them.
    a.Rps = a.LoteRps = a.CancelarNFSe = a.RpsGerarNFSe = a.RpsSubstituirNFSe = a.SubstituirNFSe = true;
    FConfigWebServices.VersaoDados = FConfigWebServices.VersaoAtrib = QStringLiteral("2.03");
    FConfigMsgDados.DadosCabecalho = GerarCabecalho({});
}

std::unique_ptr<TNFSeWClass> TZUDaNFSeProviderDeISS203::CriarGeradorXml(TNFSe& ANFSe)
{
    return std::make_unique<TNFSeW_DeISS203>(ANFSe, *this);
}

std::unique_ptr<TNFSeRClass> TZUDaNFSeProviderDeISS203::CriarLeitorXml(TNFSe& ANFSe)
{
    return std::make_unique<TNFSeR_DeISS203>(ANFSe, *this);
}

std::unique_ptr<TZUDaNFSeXWebservice> TZUDaNFSeProviderDeISS203::CriarClienteWebService(TMetodo AMetodo)
{
    return ClienteMunicipal<TZUDaNFSeXWebserviceDeISS203>(*this, AMetodo);
}

} // namespace kiv::fiscal::nfse
