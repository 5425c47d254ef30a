/*
 * Adapts the ABRASF 2.03 base to a service with its own operation names and envelope. A table maps
 * the six supported operations to their request element and the path of their reply, and forma
 * describes how the message is wrapped; the client joins the two. The provider's Configuracao
 * turns off services the table has no row for, so table and switches have to change together.
 */
#include "fiscal/nfse/providers/desenvolve/TZUDaNFSeProviderDesenvolve.h"

#include "fiscal/nfse/TZUDaNFSeX.h"
#include "fiscal/nfse/providers/Abrasf2Municipal.h"
#include "fiscal/nfse/providers/TNFSeR_ABRASFv2.h"
#include "fiscal/nfse/providers/TNFSeW_ABRASFv2.h"

namespace kiv::fiscal::nfse {

using O = OperacaoWS;

namespace {

// A row gives the operation, the name it is called by and the elements to walk down in the reply:
// for Cancelar, first "return", then "CancelarNfseResposta".
constexpr LinhaOperacaoWS kOperacoes[] = {
    {O::Recepcionar, "enviarLoteRpsEnvio", "", {"return", "EnviarLoteRpsResposta"}},
    {O::RecepcionarSincrono, "enviarLoteRpsSincronoEnvio", "", {"return", "EnviarLoteRpsSincronoResposta"}},
    {O::GerarNFSe, "gerarNfseEnvio", "", {"return", "GerarNfseResposta"}},
    {O::ConsultarLote, "consultarLoteRpsEnvio", "", {"return", "ConsultarLoteRpsResposta"}},
    {O::ConsultarNFSePorRps, "consultarNfseRpsEnvio", "", {"return", "ConsultarNfseRpsResposta"}},
    {O::Cancelar, "cancelarNfseEnvio", "", {"return", "CancelarNfseResposta"}},
};

FormaChamada forma(TZUDaNFSeX* o)
{
    FormaChamada f;
    f.prefixo = QStringLiteral("tns");
    f.uri = NamespaceDoServico(*o->Provider(), QString::fromLatin1(kServicoAbrasf));
    // With the header tag emptied the call carries the data element alone, though the version is
    // still set in Configuracao for the message itself.
    f.tagCabecalho.clear();
    f.tagDados = QStringLiteral("xml");
    // The reply paths in kOperacoes start at this same "return", so a change of name has to be
    // made in both places.
    f.documentoInterno = {QStringLiteral("return")};
    return f;
}

} // namespace

class TZUDaNFSeXWebserviceDesenvolve203 : public TZUDaNFSeXWebserviceAbrasf2<TZUDaNFSeXWebserviceSoap11> {
public:
    TZUDaNFSeXWebserviceDesenvolve203(TZUDaNFSeX* o, TMetodo m, const QString& url, const QString& metodo)
        : TZUDaNFSeXWebserviceAbrasf2(forma(o), kOperacoes, o, m, url, metodo)
    {
    }
};

class TNFSeW_Desenvolve203 : public TNFSeW_ABRASFv2 {
public:
    using TNFSeW_ABRASFv2::TNFSeW_ABRASFv2;
    void Configuracao() override
    {
        // The base sets its own formats and occurrences, so it has to run before the overrides or
        // it would undo them.
        TNFSeW_ABRASFv2::Configuracao();
        FormatoAliq = TZUDaTipoCampo::tcDe2;
        NrOcorrAliquota = NrOcorrCodigoCNAE = 1;
    }
};

class TNFSeR_Desenvolve203 : public TNFSeR_ABRASFv2 {
public:
    using TNFSeR_ABRASFv2::TNFSeR_ABRASFv2;
};

void TZUDaNFSeProviderDesenvolve203::Configuracao()
{
    TZUDaNFSeProviderABRASFv2::Configuracao();
    TConfigGeral& g = FConfigGeral;
    g.UseCertificateHTTP = false;
    g.ConsultaNFSe = false;
    TZUDaNFSeXServicosDispobilizados& s = g.ServicosDisponibilizados;
    // None of these four has a row in kOperacoes; enabling one also needs its row there.
    s.ConsultarFaixaNfse = s.ConsultarServicoPrestado = s.ConsultarServicoTomado = s.SubstituirNfse = false;
    TConfigAssinar& a = FConfigAssinar;
    a.Rps = a.LoteRps = a.ConsultarLote = a.ConsultarNFSeRps = a.CancelarNFSe = a.RpsGerarNFSe = true;
    FConfigWebServices.VersaoDados = FConfigWebServices.VersaoAtrib = QStringLiteral("2.03");
}

std::unique_ptr<TNFSeWClass> TZUDaNFSeProviderDesenvolve203::CriarGeradorXml(TNFSe& ANFSe)
{
    return std::make_unique<TNFSeW_Desenvolve203>(ANFSe, *this);
}

std::unique_ptr<TNFSeRClass> TZUDaNFSeProviderDesenvolve203::CriarLeitorXml(TNFSe& ANFSe)
{
    return std::make_unique<TNFSeR_Desenvolve203>(ANFSe, *this);
}

std::unique_ptr<TZUDaNFSeXWebservice> TZUDaNFSeProviderDesenvolve203::CriarClienteWebService(TMetodo AMetodo)
{
    return ClienteMunicipal<TZUDaNFSeXWebserviceDesenvolve203>(*this, AMetodo);
}

} // namespace kiv::fiscal::nfse
