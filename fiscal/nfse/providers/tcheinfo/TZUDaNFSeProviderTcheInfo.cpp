/*
 * Issues, queries by RPS and cancels single notes in ABRASF 2.04, with the issuer's credentials
 * carried in the header document. The function cabecalho builds that header from the component's
 * current settings. Configuracao stores one copy of it, but Corpo makes a new one for each call,
 * so what is sent follows later changes of the settings. The operation table has three rows, and
 * Configuracao turns off services outside them.
 */
#include "fiscal/nfse/providers/tcheinfo/TZUDaNFSeProviderTcheInfo.h"

#include "fiscal/nfse/TZUDaNFSeX.h"
#include "fiscal/nfse/providers/Abrasf2Limpo.h"
#include "fiscal/nfse/providers/TNFSeR_ABRASFv2.h"
#include "fiscal/nfse/providers/TNFSeW_ABRASFv2.h"

namespace kiv::fiscal::nfse {

using O = OperacaoWS;
using E = soap::Elemento;

namespace {

// The second column is the element and the third the end of the action. For Cancelar the answer is
// CancelarNfseResposta inside Outputxml. The form is not given here, so the row type's default
// applies.
constexpr LinhaOperacaoWS kOperacoes[] = {
    {O::GerarNFSe, "NfseWebService.GERARNFSE", "GERARNFSE", {"Outputxml", "GerarNfseResposta"}},
    {O::ConsultarNFSePorRps, "NfseWebService.CONSULTARNFSERPS", "CONSULTARNFSERPS", {"Outputxml", "ConsultarNfseRpsResposta"}},
    {O::Cancelar, "NfseWebService.CANCELARNFSE", "CANCELARNFSE", {"Outputxml", "CancelarNfseResposta"}},
};

// The town's header as the component stands now: its municipality only in production.
QString cabecalho(TZUDaNFSeX& c)
{
    const TConfiguracoesNFSe& conf = c.Configuracoes();
    // Any environment other than the test one counts as production.
    const bool producao = conf.WebServices().Ambiente != TZUDaTipoAmbiente::taHomologacao;
    const TEmitenteConfNFSe& e = conf.Geral().Emitente;
    // In the test environment the fixed code 9999999 takes the place of the municipality's. The
    // user goes in CpfCnpj and the password in Token, so both have to be configured before a call.
    return soap::Montar(E::Grupo(
        QStringLiteral("cabecalho"),
        {E::Com(QStringLiteral("versaoDados"), QStringLiteral("2.04")),
         E::Com(QStringLiteral("CodigoIBGE"), producao ? QString::number(conf.Geral().CodigoMunicipio()) : QStringLiteral("9999999")),
         E::Com(QStringLiteral("CpfCnpj"), e.WSUser), E::Com(QStringLiteral("Token"), e.WSSenha)},
        {{QStringLiteral("versao"), QStringLiteral("1.00")},
         {QStringLiteral("xmlns"), QString::fromLatin1(TZUDaNFSeProviderABRASFv2::kNamespace)}}));
}

// What the three operations share; the names of their elements come from the table.
FormaChamada forma()
{
    FormaChamada f;
    f.prefixo = QStringLiteral("nfse");
    f.uri = QString::fromLatin1(TZUDaNFSeProviderABRASFv2::kNamespace);
    // The row's action name is joined on directly, as in action/ANFSEWEBSERVICE.GERARNFSE after
    // the namespace.
    f.acao = f.uri + QStringLiteral("action/ANFSEWEBSERVICE.");
    f.tagCabecalho = QStringLiteral("nfse:Nfsecabecmsg");
    f.tagDados = QStringLiteral("nfse:Nfsedadosmsg");
    f.documentoInterno = {QStringLiteral("Outputxml")};
    return f;
}

} // namespace

class TZUDaNFSeXWebserviceTcheInfo204 : public TZUDaNFSeXWebserviceAbrasf2Limpo<TZUDaNFSeXWebserviceSoap11> {
public:
    TZUDaNFSeXWebserviceTcheInfo204(TZUDaNFSeX* o, TMetodo m, const QString& url, const QString& metodo)
        : TZUDaNFSeXWebserviceAbrasf2Limpo("TcheInfo204", forma(), kOperacoes, o, m, url, metodo)
    {
    }

protected:
    // The header is made at each call, so a change of environment or credentials is what goes.
    QString Corpo(const LinhaOperacaoWS& l, const QString&, const QString& AMSG) override
    {
        // The header passed in is dropped, as it may date from the time of configuration. The base
        // still puts both texts in the tags named by forma.
        return TZUDaNFSeXWebserviceAbrasf2Limpo::Corpo(l, cabecalho(Componente()), AMSG);
    }
};

class TNFSeW_TcheInfo204 : public TNFSeW_ABRASFv2 {
public:
    using TNFSeW_ABRASFv2::TNFSeW_ABRASFv2;
    void Configuracao() override
    {
        // Called first so that the counts, format and tag below replace the base's.
        TNFSeW_ABRASFv2::Configuracao();
        FormatoAliq = TZUDaTipoCampo::tcDe2;
        NrOcorrInformacoesComplemetares = 0;
        NrOcorrCodigoPaisServico = NrOcorrCodigoPaisTomador = -1;
        // The taker's group goes under this tag in place of the base's.
        TagTomador = QStringLiteral("TomadorServico");
    }
};

class TNFSeR_TcheInfo204 : public TNFSeR_ABRASFv2 {
public:
    using TNFSeR_ABRASFv2::TNFSeR_ABRASFv2;
};

void TZUDaNFSeProviderTcheInfo204::Configuracao()
{
    TZUDaNFSeProviderABRASFv2::Configuracao();
    TConfigGeral& g = FConfigGeral;
    g.Identificador.clear();
    // The connection does not use the certificate; the caller is known by the header's credentials
    // instead.
    g.UseCertificateHTTP = false;
    // Sends one RPS at a time, as the table has no batch operation.
    g.ModoEnvio = TmodoEnvio::meUnitario;
    g.ConsultaNFSe = false;
    // the core refuses a call without user and password before anything is sent
    g.Autenticacao.RequerLogin = true;
    TZUDaNFSeXServicosDispobilizados& s = g.ServicosDisponibilizados;
    // These and the ones on the next line have no row in kOperacoes; add the row before switching
    // one on.
    s.EnviarLoteAssincrono = s.EnviarLoteSincrono = s.ConsultarLote = s.ConsultarFaixaNfse = false;
    s.ConsultarServicoPrestado = s.ConsultarServicoTomado = s.SubstituirNfse = false;
    // The cancellation and the single RPS are signed, the latter with the flag for GerarNFSe.
    FConfigAssinar.CancelarNFSe = FConfigAssinar.RpsGerarNFSe = true;
    FConfigAssinar.IncluirURI = false;
    FConfigWebServices.VersaoDados = FConfigWebServices.VersaoAtrib = QStringLiteral("2.04");
    FConfigMsgDados.GerarPrestadorLoteRps = true;
    // A snapshot of the header; Corpo does not send it but makes its own.
    FConfigMsgDados.DadosCabecalho = cabecalho(Componente());
}

KIV_NFSE_CRIAR_LAYOUT(TZUDaNFSeProviderTcheInfo204, TNFSeW_TcheInfo204, TNFSeR_TcheInfo204)

std::unique_ptr<TZUDaNFSeXWebservice> TZUDaNFSeProviderTcheInfo204::CriarClienteWebService(TMetodo AMetodo)
{
    return ClienteMunicipal<TZUDaNFSeXWebserviceTcheInfo204>(*this, AMetodo);
}

} // namespace kiv::fiscal::nfse
