/*
 * Adapts the ABRASF 2 provider to the Agape web service by supplying what differs and leaving the
 * rest to the base classes. Configuracao sets the available services and the signatures, and the
 * two factories give the XML writer and reader. CriarClienteWebService builds the SOAP client,
 * which combines the call shape from forma with the operation table. The writer moves two fields,
 * while the reader adds nothing to the ABRASF one.
 */
#include "fiscal/nfse/providers/agape/TZUDaNFSeProviderAgape.h"

#include "fiscal/nfse/TZUDaNFSeX.h"
#include "fiscal/nfse/providers/Abrasf2Municipal.h"
#include "fiscal/nfse/providers/TNFSeR_ABRASFv2.h"
#include "fiscal/nfse/providers/TNFSeW_ABRASFv2.h"

namespace kiv::fiscal::nfse {

using O = OperacaoWS;

namespace {

// Makes one table row from the bare operation name, the method called and its response element;
// "return" comes before that element in every row, so it is written once here.
#define KIV_AGAPE(op, nome, resposta) {O::op, nome, "", {"return", resposta}}
constexpr LinhaOperacaoWS kOperacoes[] = {
    KIV_AGAPE(RecepcionarSincrono, "EnviarLoteRpsSincrono", "EnviarLoteRpsSincronoResposta"),
    KIV_AGAPE(GerarNFSe, "GerarNfse", "GerarNfseResposta"),
    KIV_AGAPE(ConsultarLote, "ConsultarLoteRps", "ConsultarLoteRpsResposta"),
    KIV_AGAPE(ConsultarNFSePorFaixa, "ConsultarNfsePorFaixa", "ConsultarNfseFaixaResposta"),
    KIV_AGAPE(ConsultarNFSePorRps, "ConsultarNfsePorRps", "ConsultarNfseRpsResposta"),
    KIV_AGAPE(ConsultarNFSeServicoPrestado, "ConsultarNfseServicoPrestado", "ConsultarNfseServicoPrestadoResposta"),
    KIV_AGAPE(ConsultarNFSeServicoTomado, "ConsultarNfseServicoTomado", "ConsultarNfseServicoTomadoResposta"),
    KIV_AGAPE(Cancelar, "CancelarNfse", "CancelarNfseResposta"),
    KIV_AGAPE(SubstituirNFSe, "SubstituirNfse", "SubstituirNfseResposta"),
};
#undef KIV_AGAPE

// Runs while the client's base class is still being built, so it may use the owner passed in but
// nothing of the client itself.
FormaChamada forma(TZUDaNFSeX* o)
{
    FormaChamada f;
    f.prefixo = QStringLiteral("web");
    f.uri = NamespaceDoServico(*o->Provider(), QString::fromLatin1(kServicoAbrasf) + QLatin1Char('/'));
    f.semAcao = true;
    f.tagCabecalho.clear();
    f.tagDados.clear();
    f.forma = soap::Forma::Marcacao;
    f.documentoInterno = {QStringLiteral("return")};
    return f;
}

} // namespace

class TZUDaNFSeXWebserviceAgape200 : public TZUDaNFSeXWebserviceAbrasf2<TZUDaNFSeXWebserviceSoap11> {
public:
    TZUDaNFSeXWebserviceAgape200(TZUDaNFSeX* o, TMetodo m, const QString& url, const QString& metodo)
        : TZUDaNFSeXWebserviceAbrasf2(forma(o), kOperacoes, o, m, url, metodo)
    {
    }
};

class TNFSeW_Agape200 : public TNFSeW_ABRASFv2 {
public:
    using TNFSeW_ABRASFv2::TNFSeW_ABRASFv2;
    void Configuracao() override
    {
        // The base goes first so that its occurrence numbers cannot replace these. The -1 leaves a
        // tag out, so the description and the municipality code leave their first position and
        // appear in the second.
        TNFSeW_ABRASFv2::Configuracao();
        NrOcorrDiscriminacao_1 = NrOcorrCodigoMunic_1 = -1;
        NrOcorrDiscriminacao_2 = NrOcorrCodigoMunic_2 = 1;
    }
};

class TNFSeR_Agape200 : public TNFSeR_ABRASFv2 {
public:
    using TNFSeR_ABRASFv2::TNFSeR_ABRASFv2;
};

void TZUDaNFSeProviderAgape200::Configuracao()
{
    TZUDaNFSeProviderABRASFv2::Configuracao();
    FConfigGeral.ServicosDisponibilizados.EnviarLoteAssincrono = false;
    TConfigAssinar& a = FConfigAssinar;
    // Signing flags not named here keep what the base configuration gave them.
    a.Rps = a.LoteRps = a.CancelarNFSe = a.RpsGerarNFSe = a.RpsSubstituirNFSe = a.SubstituirNFSe = true;
}

std::unique_ptr<TNFSeWClass> TZUDaNFSeProviderAgape200::CriarGeradorXml(TNFSe& ANFSe)
{
    return std::make_unique<TNFSeW_Agape200>(ANFSe, *this);
}

std::unique_ptr<TNFSeRClass> TZUDaNFSeProviderAgape200::CriarLeitorXml(TNFSe& ANFSe)
{
    return std::make_unique<TNFSeR_Agape200>(ANFSe, *this);
}

std::unique_ptr<TZUDaNFSeXWebservice> TZUDaNFSeProviderAgape200::CriarClienteWebService(TMetodo AMetodo)
{
    return ClienteMunicipal<TZUDaNFSeXWebserviceAgape200>(*this, AMetodo);
}

} // namespace kiv::fiscal::nfse
