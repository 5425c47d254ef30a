#include "fiscal/nfse/providers/issdigital/TZUDaNFSeProviderISSDigital.h"

#include "fiscal/nfse/TZUDaNFSeX.h"
#include "fiscal/nfse/providers/ABRASFComum.h"
#include "fiscal/nfse/providers/Abrasf2Limpo.h"
#include "fiscal/nfse/providers/TNFSeR_ABRASFv2.h"
#include "fiscal/nfse/providers/TNFSeW_ABRASFv2.h"

namespace kiv::fiscal::nfse {

using namespace abrasf;
using O = OperacaoWS;

namespace {

constexpr LinhaOperacaoWS kOperacoes[] = {
    {O::Recepcionar, "RecepcionarLoteRps", "", {"return", "EnviarLoteRpsResposta"}},
    {O::RecepcionarSincrono, "RecepcionarLoteRpsSincrono", "", {"return", "EnviarLoteRpsSincronoResposta"}},
    {O::GerarNFSe, "GerarNfse", "", {"return", "GerarNfseResposta"}},
    {O::ConsultarLote, "ConsultarLoteRps", "", {"return", "ConsultarLoteRpsResposta"}},
    {O::ConsultarNFSePorRps, "ConsultarNfsePorRps", "", {"return", "ConsultarNfseRpsResposta"}},
    {O::ConsultarNFSePorFaixa, "ConsultarNfseFaixa", "", {"return", "ConsultarNfsePorFaixaResposta"}},
    {O::ConsultarNFSeServicoPrestado, "ConsultarNfseServicoPrestado", "", {"return", "ConsultarNfseServicoPrestado"}},
    {O::ConsultarNFSeServicoTomado, "ConsultarNfseServicoTomado", "", {"return", "ConsultarNfseServicoTomadoResposta"}},
    {O::Cancelar, "CancelarNfse", "", {"return", "CancelarNfseResposta"}},
    {O::SubstituirNFSe, "SubstituirNfse", "", {"return", "SubstituirNfseResposta"}},
};

// "ws:" + operation holding the message escaped in "xml"; no header, no SOAPAction. The service
// namespace is the municipality table's (the ABRASF one when it gives none).
FormaChamada forma(IZUDaNFSeXProvider& p)
{
    FormaChamada f;
    f.prefixo = QStringLiteral("ws");
    f.uri = NamespaceDoServico(p, QString::fromLatin1(kServicoAbrasf));
    f.semAcao = true;
    f.tagCabecalho.clear();
    f.tagDados = QStringLiteral("xml");
    f.documentoInterno = {QStringLiteral("return")};
    return f;
}

} // namespace

class TZUDaNFSeXWebserviceISSDigital200 : public TZUDaNFSeXWebserviceAbrasf2Limpo<TZUDaNFSeXWebserviceSoap11> {
public:
    TZUDaNFSeXWebserviceISSDigital200(TZUDaNFSeX* o, TMetodo m, const QString& url, const QString& metodo)
        : TZUDaNFSeXWebserviceAbrasf2Limpo("ISSDigital200", forma(*o->Provider()), kOperacoes, o, m, url, metodo)
    {
    }
};

class TNFSeW_ISSDigital200 : public TNFSeW_ABRASFv2 {
public:
    using TNFSeW_ABRASFv2::TNFSeW_ABRASFv2;
    void Configuracao() override
    {
        TNFSeW_ABRASFv2::Configuracao();
        FormatoItemListaServico = TFormatoItemListaServico::filsSemFormatacaoSemZeroEsquerda;
        NrOcorrValorIss = NrOcorrAliquota = NrOcorrProducao = 1;
        NrOcorrSenha = NrOcorrFraseSecreta = 1;
        GerarIDRps = true;
    }
};

class TNFSeR_ISSDigital200 : public TNFSeR_ABRASFv2 {
public:
    using TNFSeR_ABRASFv2::TNFSeR_ABRASFv2;
};

void TZUDaNFSeProviderISSDigital200::Configuracao()
{
    TZUDaNFSeProviderABRASFv2::Configuracao();
    TConfigGeral& g = FConfigGeral;
    g.UseCertificateHTTP = false;
    g.Autenticacao.RequerLogin = g.Autenticacao.RequerFraseSecreta = true;
}

KIV_NFSE_CRIAR_LAYOUT(TZUDaNFSeProviderISSDigital200, TNFSeW_ISSDigital200, TNFSeR_ISSDigital200)

std::unique_ptr<TZUDaNFSeXWebservice> TZUDaNFSeProviderISSDigital200::CriarClienteWebService(TMetodo AMetodo)
{
    return ClienteMunicipal<TZUDaNFSeXWebserviceISSDigital200>(*this, AMetodo);
}

// The batch query, the query by RPS, the range query and the query of services rendered carry the
// password and the secret phrase as the last children of the provider's group, each one value.
void TZUDaNFSeProviderISSDigital200::ValidarSchema(TNFSeWebserviceResponse& Response, TMetodo aMetodo)
{
    using M = TMetodo;
    if (aMetodo == M::tmConsultarLote || aMetodo == M::tmConsultarNFSePorRps || aMetodo == M::tmConsultarNFSePorFaixa
        || aMetodo == M::tmConsultarNFSeServicoPrestado) {
        const TEmitenteConfNFSe& e = Componente().Configuracoes().Geral().Emitente;
        using E = soap::Elemento;
        try {
            Response.ArquivoEnvio = arvore::InserirNoFim(
                Response.ArquivoEnvio, QStringLiteral("Prestador"),
                soap::Montar(E::Com(QStringLiteral("Senha"), e.WSSenha))
                    + soap::Montar(E::Com(QStringLiteral("FraseSecreta"), e.WSFraseSecr)));
        } catch (const std::exception& ex) {
            erro(Response, "X999", QStringLiteral("Erro de Conexão: ") + textoDoErro(ex));
            return;
        }
    }
    TZUDaNFSeProviderABRASFv2::ValidarSchema(Response, aMetodo);
}

} // namespace kiv::fiscal::nfse
