/*
 * Configures the ABRASF 2.00 dialect: call form, writer, reader and signing switches on top of the
 * ABRASFv2 base. It reuses the standard ABRASF operation table, so the differences lie in the
 * "ns2" prefix, the action and a few tag formats. The provider sets no version of its own, which
 * leaves the base's in force.
 */
#include "fiscal/nfse/providers/digifred/TZUDaNFSeProviderDigifred.h"

#include "fiscal/nfse/TZUDaNFSeX.h"
#include "fiscal/nfse/providers/Abrasf2Municipal.h"
#include "fiscal/nfse/providers/TNFSeR_ABRASFv2.h"
#include "fiscal/nfse/providers/TNFSeW_ABRASFv2.h"

namespace kiv::fiscal::nfse {

// ---- ABRASF 2.00 ------------------------------------------------------------------------------

namespace {

FormaChamada forma200(TZUDaNFSeX* o)
{
    FormaChamada f;
    f.prefixo = QStringLiteral("ns2");
    f.uri = NamespaceDoServico(*o->Provider(), QString::fromLatin1(kServicoAbrasf));
    // Built from uri, so it must come after it: a namespace "urn:abc" gives "urn:abc/". The slash
    // is added without looking at how the namespace ends.
    f.acao = f.uri + QLatin1Char('/');
    return f;
}

} // namespace

class TZUDaNFSeXWebserviceDigifred200 : public TZUDaNFSeXWebserviceAbrasf2<TZUDaNFSeXWebserviceSoap11> {
public:
    TZUDaNFSeXWebserviceDigifred200(TZUDaNFSeX* o, TMetodo m, const QString& url, const QString& metodo)
        : TZUDaNFSeXWebserviceAbrasf2(forma200(o), kOperacoesAbrasf2, o, m, url, metodo)
    {
    }
};

class TNFSeW_Digifred200 : public TNFSeW_ABRASFv2 {
public:
    using TNFSeW_ABRASFv2::TNFSeW_ABRASFv2;
    void Configuracao() override
    {
        TNFSeW_ABRASFv2::Configuracao();
        // Set after the base call, which would otherwise put its own formats back; both dates are
        // then written with their time.
        FormatoEmissao = FormatoCompetencia = TZUDaTipoCampo::tcDatHor;
        FormatoAliq = TZUDaTipoCampo::tcDe2;
        // A count of -1 leaves the service's country code out of the note.
        NrOcorrCodigoPaisServico = -1;
    }
};

class TNFSeR_Digifred200 : public TNFSeR_ABRASFv2 {
public:
    using TNFSeR_ABRASFv2::TNFSeR_ABRASFv2;
};

void TZUDaNFSeProviderDigifred200::Configuracao()
{
    TZUDaNFSeProviderABRASFv2::Configuracao();
    FConfigGeral.ConsultaPorFaixaPreencherNumNfseFinal = true;
    TConfigAssinar& a = FConfigAssinar;
    a.Rps = a.LoteRps = a.CancelarNFSe = a.RpsGerarNFSe = a.RpsSubstituirNFSe = true;
}

std::unique_ptr<TNFSeWClass> TZUDaNFSeProviderDigifred200::CriarGeradorXml(TNFSe& ANFSe)
{
    return std::make_unique<TNFSeW_Digifred200>(ANFSe, *this);
}

std::unique_ptr<TNFSeRClass> TZUDaNFSeProviderDigifred200::CriarLeitorXml(TNFSe& ANFSe)
{
    return std::make_unique<TNFSeR_Digifred200>(ANFSe, *this);
}

std::unique_ptr<TZUDaNFSeXWebservice> TZUDaNFSeProviderDigifred200::CriarClienteWebService(TMetodo AMetodo)
{
    return ClienteMunicipal<TZUDaNFSeXWebserviceDigifred200>(*this, AMetodo);
}

} // namespace kiv::fiscal::nfse
