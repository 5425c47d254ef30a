/*
 * Adapts the ABRASF version 2 provider by supplying an operation table, a call form and a few
 * settings. The client passes forma() and kOperacoes to the shared Abrasf2Limpo base, which does
 * the rest of the call. The provider and the writer each run their inherited Configuracao before
 * changing values. Reply codes pass through VerificarAlerta and VerificarErro, which treat one
 * code specially and must stay consistent with each other.
 */
#include "fiscal/nfse/providers/issvitoria/TZUDaNFSeProviderISSVitoria.h"

#include "fiscal/nfse/TZUDaNFSeX.h"
#include "fiscal/nfse/providers/Abrasf2Limpo.h"
#include "fiscal/nfse/providers/TNFSeR_ABRASFv2.h"
#include "fiscal/nfse/providers/TNFSeW_ABRASFv2.h"

namespace kiv::fiscal::nfse {

using O = OperacaoWS;

namespace {

// Element names have no prefix because forma() asks for the namespace to be declared on the
// element itself. Reply names are listed outermost first, and the inner one does not always follow
// the operation: ConsultarNfsePorRps answers with "ConsultarNfseRpsResposta", and
// RecepcionarLoteRpsSincrono with "EnviarLoteRpsSincronoResposta".
constexpr LinhaOperacaoWS kOperacoes[] = {
    {O::Recepcionar, "RecepcionarLoteRps", "RecepcionarLoteRps", {"RecepcionarLoteRpsResult", "EnviarLoteRpsResposta"}},
    {O::ConsultarLote, "ConsultarLoteRps", "ConsultarLoteRps", {"ConsultarLoteRpsResult", "ConsultarLoteRpsResposta"}},
    {O::ConsultarNFSePorRps, "ConsultarNfsePorRps", "ConsultarNfsePorRps",
     {"ConsultarNfsePorRpsResult", "ConsultarNfseRpsResposta"}},
    {O::ConsultarNFSePorFaixa, "ConsultarNfseFaixa", "ConsultarNfseFaixa",
     {"ConsultarNfseFaixaResult", "ConsultarNfseFaixaResposta"}},
    {O::ConsultarNFSeServicoPrestado, "ConsultarNfseServicoPrestado", "ConsultarNfseServicoPrestado",
     {"ConsultarNfseServicoPrestadoResult", "ConsultarNfseServicoPrestadoResposta"}},
    {O::ConsultarNFSeServicoTomado, "ConsultarNfseServicoTomado", "ConsultarNfseServicoTomado",
     {"ConsultarNfseServicoTomadoResult", "ConsultarNfseServicoTomadoResposta"}},
    {O::Cancelar, "CancelarNfse", "CancelarNfse", {"CancelarNfseResult", "CancelarNfseResposta"}},
    {O::GerarNFSe, "GerarNfse", "GerarNfse", {"GerarNfseResult", "GerarNfseResposta"}},
    {O::RecepcionarSincrono, "RecepcionarLoteRpsSincrono", "RecepcionarLoteRpsSincrono",
     {"RecepcionarLoteRpsSincronoResult", "EnviarLoteRpsSincronoResposta"}},
    {O::SubstituirNFSe, "SubstituirNfse", "SubstituirNfse", {"SubstituirNfseResult", "SubstituirNfseResposta"}},
};

// The operation's element declaring the ABRASF schema namespace as its default, the message escaped in
// "mensagemXML"; the action that namespace, "/" and the operation.
FormaChamada forma()
{
    FormaChamada f;
    f.uri = QString::fromLatin1(TZUDaNFSeProviderABRASFv2::kNamespace);
    f.declaracaoNoElemento = true;
    // Built from uri, so uri has to be assigned before this line. The slash belongs here, as the
    // action names in the table start without one.
    f.acao = f.uri + QLatin1Char('/');
    // With no header tag, the message in tagDados is the one argument this form names.
    f.tagCabecalho.clear();
    f.tagDados = QStringLiteral("mensagemXML");
    f.documentoInterno.clear(); // the cleaning opens the escaped document
    return f;
}

} // namespace

class TZUDaNFSeXWebserviceISSVitoria200 : public TZUDaNFSeXWebserviceAbrasf2Limpo<TZUDaNFSeXWebserviceSoap11> {
public:
    TZUDaNFSeXWebserviceISSVitoria200(TZUDaNFSeX* o, TMetodo m, const QString& url, const QString& metodo)
        : TZUDaNFSeXWebserviceAbrasf2Limpo("ISSVitoria200", forma(), kOperacoes, o, m, url, metodo)
    {
    }
};

class TNFSeW_ISSVitoria200 : public TNFSeW_ABRASFv2 {
public:
    using TNFSeW_ABRASFv2::TNFSeW_ABRASFv2;
    void Configuracao() override
    {
        TNFSeW_ABRASFv2::Configuracao();
        // Assigned after the inherited setup, which could otherwise replace these values.
        NrOcorrValorPis = NrOcorrValorCofins = NrOcorrValorInss = NrOcorrValorIr = NrOcorrValorCsll = NrOcorrValorIss = 1;
    }
};

class TNFSeR_ISSVitoria200 : public TNFSeR_ABRASFv2 {
public:
    using TNFSeR_ABRASFv2::TNFSeR_ABRASFv2;
};

void TZUDaNFSeProviderISSVitoria200::Configuracao()
{
    TZUDaNFSeProviderABRASFv2::Configuracao();
    TConfigAssinar& a = FConfigAssinar;
    // Each RPS is signed on its own whether it goes in a batch, alone through GerarNFSe or in a
    // substitution; the batch and the cancellation are signed too. Query flags are not touched and
    // stay as inherited.
    a.Rps = a.LoteRps = a.CancelarNFSe = a.RpsGerarNFSe = a.RpsSubstituirNFSe = true;
    FConfigWebServices.VersaoDados = QStringLiteral("2.01");
}

// Takes the provider, the writer and the reader in that order; both layout classes have to be
// defined above this line.
KIV_NFSE_CRIAR_LAYOUT(TZUDaNFSeProviderISSVitoria200, TNFSeW_ISSVitoria200, TNFSeR_ISSVitoria200)

std::unique_ptr<TZUDaNFSeXWebservice> TZUDaNFSeProviderISSVitoria200::CriarClienteWebService(TMetodo AMetodo)
{
    return ClienteMunicipal<TZUDaNFSeXWebserviceISSVitoria200>(*this, AMetodo);
}

// "A31" is always a warning; every other code as the layout sorts it.
bool TZUDaNFSeProviderISSVitoria200::VerificarAlerta(const QString& ACodigo, const QString& AMensagem,
                                                     const QString& ACorrecao)
{
    return ACodigo == u"A31" || TZUDaNFSeProviderABRASFv2::VerificarAlerta(ACodigo, AMensagem, ACorrecao);
}

// Mirror of VerificarAlerta: "A31" returns false here without asking the layout, so it cannot
// count as both warning and error. The match is exact, so "a31" or a padded code goes to the
// inherited rule. An exception for another code must be added to both methods.
bool TZUDaNFSeProviderISSVitoria200::VerificarErro(const QString& ACodigo, const QString& AMensagem,
                                                   const QString& ACorrecao)
{
    return ACodigo != u"A31" && TZUDaNFSeProviderABRASFv2::VerificarErro(ACodigo, AMensagem, ACorrecao);
}

} // namespace kiv::fiscal::nfse
