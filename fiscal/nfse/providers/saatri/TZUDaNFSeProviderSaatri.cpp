/*
 * Adapts the shared ABRASF 2 provider, writer and reader to layouts 2.01 and 2.03, which share the
 * call format, the login and the signing and differ in the version strings and in some writer
 * settings. Each Configuracao runs the base setup first and then lays the common settings over it.
 * CriarClienteWebService makes the client, which takes its operations from a table computed at
 * compile time and puts the issuer's credentials in the envelope of each call.
 */
#include "fiscal/nfse/providers/saatri/TZUDaNFSeProviderSaatri.h"

#include "fiscal/nfse/TNFSe.h"
#include "fiscal/nfse/TZUDaNFSeX.h"
#include "fiscal/nfse/providers/ABRASFComum.h"
#include "fiscal/nfse/providers/Abrasf2Limpo.h"
#include "fiscal/nfse/providers/TNFSeR_ABRASFv2.h"
#include "fiscal/nfse/providers/TNFSeW_ABRASFv2.h"
#include "fiscal/nfse/providers/WsSecurity.h"

#include <array>

namespace kiv::fiscal::nfse {

using namespace abrasf;

namespace {

// The ten operations, the synchronous batch answering under the asynchronous reply's name.
constexpr std::array<LinhaOperacaoWS, std::size(kOperacoesAbrasf2)> operacoes()
{
    std::array<LinhaOperacaoWS, std::size(kOperacoesAbrasf2)> r{};
    for (std::size_t i = 0; i < r.size(); ++i) {
        // Rows are copied whole and then matched by operation, not by position, so a reordering of
        // the shared table does no harm and its other columns carry over as they are.
        r[i] = kOperacoesAbrasf2[i];
        if (r[i].operacao == OperacaoWS::RecepcionarSincrono)
            r[i].resposta = {"outputXML", "EnviarLoteRpsResposta"};
        if (r[i].operacao == OperacaoWS::ConsultarNFSePorFaixa)
            r[i].resposta = {"outputXML", "ConsultarNfsePorFaixaResposta"};
    }
    return r;
}
constexpr auto kOperacoes = operacoes();

FormaChamada forma(TZUDaNFSeX* o)
{
    FormaChamada f = FormaAbrasfPadrao(*o->Provider());
    f.acao = f.uri + QStringLiteral("/Infse/");
    return f;
}

} // namespace

class TZUDaNFSeXWebserviceSaatri201 : public TZUDaNFSeXWebserviceAbrasf2Limpo<TZUDaNFSeXWebserviceSoap11> {
public:
    TZUDaNFSeXWebserviceSaatri201(TZUDaNFSeX* o, TMetodo m, const QString& url, const QString& metodo)
        : TZUDaNFSeXWebserviceAbrasf2Limpo("Saatri201", forma(o), kOperacoes, o, m, url, metodo)
    {
    }

protected:
    // Every call with the user-name token of the issuer's current user and password, each one value.
    QByteArray MontarEnvelope(const QString& Message, const QString& SoapAction, const QStringList& Namespaces,
                              const QString&) override
    {
        // Read while the envelope is being built, so a user or password changed between two calls
        // goes out with the next one. The unnamed last argument is not used; the security header
        // takes its place in the base call.
        const TEmitenteConfNFSe& e = Componente().Configuracoes().Geral().Emitente;
        return TZUDaNFSeXWebserviceAbrasf2Limpo::MontarEnvelope(
            Message, SoapAction, Namespaces,
            wss::Cabecalho(QStringLiteral("UsernameToken-18"),
                           {soap::Elemento::Com(QStringLiteral("wsse:Username"), e.WSUser), wss::Senha(e.WSSenha)}));
    }
};

class TZUDaNFSeXWebserviceSaatri203 : public TZUDaNFSeXWebserviceSaatri201 {
public:
    using TZUDaNFSeXWebserviceSaatri201::TZUDaNFSeXWebserviceSaatri201;
};

class TNFSeW_Saatri201 : public TNFSeW_ABRASFv2 {
public:
    using TNFSeW_ABRASFv2::TNFSeW_ABRASFv2;
    void Configuracao() override
    {
        // The base setup runs first so that the values below stand whatever it assigned.
        TNFSeW_ABRASFv2::Configuracao();
        NrOcorrValorIss = NrOcorrAliquota = 1;
        GerarIDRps = true;
    }
    void DefinirIDRps() override
    {
        const TIdentificacaoRps& r = FNFSe.IdentificacaoRps;
        // Number "12", series "A" and a type written as "1" give "rps12A1". The series goes in
        // unfiltered, while the number passes through soDigitos.
        FNFSe.InfID.ID = QStringLiteral("rps") + soDigitos(r.Numero) + r.Serie + FpAOwner.TipoRPSToStr(r.Tipo);
    }
    void DefinirIDDeclaracao() override
    {
        // Writes the same InfID.ID as DefinirIDRps, so the identifier of one element must be used
        // before the other method runs.
        FNFSe.InfID.ID = QStringLiteral("Declaracao_") + soDigitos(FNFSe.Prestador.IdentificacaoPrestador.CpfCnpj);
    }
};

class TNFSeW_Saatri203 : public TNFSeW_Saatri201 {
public:
    using TNFSeW_Saatri201::TNFSeW_Saatri201;
    void Configuracao() override
    {
        // Builds on the 2.01 setup, so the occurrences of ValorIss and Aliquota and the RPS
        // identifier set there still apply.
        TNFSeW_Saatri201::Configuracao();
        NrOcorrDiscriminacao_1 = NrOcorrCodigoMunic_1 = -1;
        NrOcorrDiscriminacao_2 = NrOcorrCodigoMunic_2 = 1;
    }
};

class TNFSeR_Saatri201 : public TNFSeR_ABRASFv2 {
public:
    using TNFSeR_ABRASFv2::TNFSeR_ABRASFv2;
};

namespace {

void configurar(TConfigGeral& g, TConfigAssinar& a)
{
    g.UseCertificateHTTP = false;
    // the core refuses a call without user and password before anything is sent
    g.Autenticacao.RequerLogin = true;
    a.Rps = a.LoteRps = a.CancelarNFSe = a.RpsGerarNFSe = a.RpsSubstituirNFSe = true;
}

} // namespace

void TZUDaNFSeProviderSaatri201::Configuracao()
{
    TZUDaNFSeProviderABRASFv2::Configuracao();
    configurar(FConfigGeral, FConfigAssinar);
    // The versions are stored before the header is generated, so a header that states them finds
    // the ones of this layout.
    FConfigWebServices.VersaoDados = FConfigWebServices.VersaoAtrib = QStringLiteral("2.01");
    FConfigMsgDados.DadosCabecalho = GerarCabecalho({});
}

KIV_NFSE_CRIAR_LAYOUT(TZUDaNFSeProviderSaatri201, TNFSeW_Saatri201, TNFSeR_Saatri201)

std::unique_ptr<TZUDaNFSeXWebservice> TZUDaNFSeProviderSaatri201::CriarClienteWebService(TMetodo AMetodo)
{
    return ClienteMunicipal<TZUDaNFSeXWebserviceSaatri201>(*this, AMetodo);
}

void TZUDaNFSeProviderSaatri203::Configuracao()
{
    TZUDaNFSeProviderABRASFv2::Configuracao();
    configurar(FConfigGeral, FConfigAssinar);
    FConfigWebServices.VersaoDados = FConfigWebServices.VersaoAtrib = QStringLiteral("2.03");
    FConfigMsgDados.DadosCabecalho = GerarCabecalho({});
}

// 2.03 has its own writer but reads answers with the 2.01 reader, so a change to that reader
// affects both layouts.
KIV_NFSE_CRIAR_LAYOUT(TZUDaNFSeProviderSaatri203, TNFSeW_Saatri203, TNFSeR_Saatri201)

std::unique_ptr<TZUDaNFSeXWebservice> TZUDaNFSeProviderSaatri203::CriarClienteWebService(TMetodo AMetodo)
{
    return ClienteMunicipal<TZUDaNFSeXWebserviceSaatri203>(*this, AMetodo);
}

} // namespace kiv::fiscal::nfse
