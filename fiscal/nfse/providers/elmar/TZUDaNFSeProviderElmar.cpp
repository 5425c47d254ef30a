#include "fiscal/nfse/providers/elmar/TZUDaNFSeProviderElmar.h"

#include "fiscal/base/ssl/TDFeSSLHttpClass.h"
#include "fiscal/nfse/TZUDaNFSeX.h"
#include "fiscal/nfse/providers/ABRASFComum.h"
#include "fiscal/nfse/providers/Abrasf2Municipal.h"
#include "fiscal/nfse/providers/TNFSeR_ABRASFv2.h"
#include "fiscal/nfse/providers/TNFSeW_ABRASFv2.h"

#include <QUrl>

namespace kiv::fiscal::nfse {

using O = OperacaoWS;
using E = soap::Elemento;

namespace {

// The batch goes as the document itself; the other calls in the ABRASF form, their reply in "outputXML".
constexpr LinhaOperacaoWS kOperacoes[] = {
    {O::Recepcionar, "", "", {}, soap::Forma::Marcacao},
    {O::GerarNFSe, "", "", {}, soap::Forma::Marcacao},
    {O::RecepcionarSincrono, "RecepcionarLoteRpsSincronoRequest", "/RecepcionarLoteRpsSincrono",
     {"outputXML", "EnviarLoteRpsSincronoResposta"}},
    {O::ConsultarLote, "ConsultarLoteRpsRequest", "/ConsultarLoteRps", {"outputXML", "ConsultarLoteRpsResposta"}},
    {O::ConsultarNFSePorFaixa, "ConsultarNfsePorFaixaRequest", "/ConsultarNfsePorFaixa",
     {"outputXML", "ConsultarNfseFaixaResposta"}},
    {O::ConsultarNFSePorRps, "ConsultarNfsePorRpsRequest", "/ConsultarNfsePorRps", {"outputXML", "ConsultarNfseRpsResposta"}},
    {O::ConsultarNFSeServicoPrestado, "ConsultarNfseServicoPrestadoRequest", "/ConsultarNfseServicoPrestado",
     {"outputXML", "ConsultarNfseServicoPrestadoResposta"}},
    {O::ConsultarNFSeServicoTomado, "ConsultarNfseServicoTomadoRequest", "/ConsultarNfseServicoTomado",
     {"outputXML", "ConsultarNfseServicoTomadoResposta"}},
    {O::Cancelar, "CancelarNfseRequest", "/CancelarNfse", {"outputXML", "CancelarNfseResposta"}},
    {O::SubstituirNFSe, "SubstituirNfseRequest", "/SubstituirNfse", {"outputXML", "SubstituirNfseResposta"}},
};

bool envioDoLote(TMetodo m) { return m == TMetodo::tmRecepcionar || m == TMetodo::tmRecepcionarSincrono || m == TMetodo::tmGerar; }

} // namespace

class TZUDaNFSeXWebserviceElmar202 : public TZUDaNFSeXWebserviceTabela<TZUDaNFSeXWebserviceRest> {
public:
    TZUDaNFSeXWebserviceElmar202(TZUDaNFSeX* o, TMetodo m, const QString& url, const QString& metodo, const QString& mime)
        : TZUDaNFSeXWebserviceTabela(kOperacoes, o, m, url, metodo, mime)
    {
        DocumentoInterno = {QStringLiteral("outputXML")};
    }

protected:
    // The issuer's access key as a bearer token, in every call.
    void AdicionarCabecalhos(THeaderList& AHeaders) override
    {
        AHeaders.AddHeader(QStringLiteral("Authorization"),
                           QStringLiteral("Bearer ") + Componente().Configuracoes().Geral().Emitente.WSChaveAcesso);
    }
    [[nodiscard]] QString Servico() { return NamespaceDoServico(*Componente().Provider(), QString::fromLatin1(kServicoAbrasf)); }
    // The document alone, or the ABRASF call with its prefix declared on it (nothing around it declares it).
    QString Corpo(const LinhaOperacaoWS& l, const QString& ACabecalho, const QString& AMSG) override
    {
        if (!*l.elemento)
            return soap::Montar(Trecho(AMSG));
        return CorpoCabecalhoDados(QStringLiteral("nfse:") + QString::fromLatin1(l.elemento), QStringLiteral("nfseCabecMsg"),
                                   ACabecalho, QStringLiteral("nfseDadosMsg"), AMSG, l.forma,
                                   {Declaracao(QStringLiteral("nfse"), Servico())});
    }
    QString Acao(const LinhaOperacaoWS& l) override { return *l.acao ? Servico() + QString::fromLatin1(l.acao) : QString(); }
};

class TNFSeW_Elmar202 : public TNFSeW_ABRASFv2 {
public:
    using TNFSeW_ABRASFv2::TNFSeW_ABRASFv2;
};

class TNFSeR_Elmar202 : public TNFSeR_ABRASFv2 {
public:
    using TNFSeR_ABRASFv2::TNFSeR_ABRASFv2;
};

void TZUDaNFSeProviderElmar202::Configuracao()
{
    TZUDaNFSeProviderABRASFv2::Configuracao();
    FConfigWebServices.VersaoDados = FConfigWebServices.VersaoAtrib = QStringLiteral("2.02");
    FConfigWebServices.AtribVerLote = QStringLiteral("versao");
    FConfigSchemas.Validar = false;
    FConfigGeral.Autenticacao.RequerChaveAcesso = true;
}

KIV_NFSE_CRIAR_LAYOUT(TZUDaNFSeProviderElmar202, TNFSeW_Elmar202, TNFSeR_Elmar202)

// The batch goes to the issuer's path (its user and the CNPJ's digits, each one segment of the path) as an
// XML document; every other call to the service's address as XML. Set for each call, never left over.
std::unique_ptr<TZUDaNFSeXWebservice> TZUDaNFSeProviderElmar202::CriarClienteWebService(TMetodo AMetodo)
{
    QString url = UrlDoServico(*this, AMetodo);
    QString mime = QStringLiteral("text/xml");
    if (envioDoLote(AMetodo)) {
        const TEmitenteConfNFSe& e = Componente().Configuracoes().Geral().Emitente;
        url += QLatin1Char('/') + QString::fromLatin1(QUrl::toPercentEncoding(e.WSUser))
               + QStringLiteral("/api/Rps/Xml/") + abrasf::soDigitos(e.CNPJ);
        mime = QStringLiteral("application/xml");
    }
    return std::make_unique<TZUDaNFSeXWebserviceElmar202>(&Componente(), AMetodo, url, QStringLiteral("POST"), mime);
}

// The RPS of every note inside a bare "LoteRps" (no number, count, issuer or namespace).
void TZUDaNFSeProviderElmar202::PrepararEmitir(TNFSeEmiteResponse& Response)
{
    if (!ChecarQuantidade(Response, Response.MaxRps))
        return;
    const TmodoEnvio modo = Response.ModoEnvio;
    const bool lote = modo == TmodoEnvio::meLoteAssincrono || modo == TmodoEnvio::meLoteSincrono;
    const bool assinar = (FConfigAssinar.Rps && lote) || (FConfigAssinar.RpsGerarNFSe && modo == TmodoEnvio::meUnitario);
    const QString lista = RpsDasNotas(Response, {}, assinar);
    if (Response.Erros.Count() > 0)
        return;
    Response.ArquivoEnvio = soap::Montar(E::Grupo(QStringLiteral("LoteRps"), {Trecho(lista)}));
}

} // namespace kiv::fiscal::nfse
