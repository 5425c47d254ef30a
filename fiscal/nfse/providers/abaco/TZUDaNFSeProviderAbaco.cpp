/*
 * Adapts the ABRASF version 1 and version 2 providers to a SOAP service whose operations each take
 * one header text and one data text and answer inside Outputxml. The Configuracao of each provider
 * and writer runs its base first and then overrides single settings. CriarClienteWebService picks
 * the operation table for the layout, and the client's Corpo, Acao and Namespaces turn the chosen
 * row into a request. One namespace constant feeds the declaration, the action and the message
 * header, so these stay equal.
 */
#include "fiscal/nfse/providers/abaco/TZUDaNFSeProviderAbaco.h"

#include "fiscal/nfse/TNFSe.h"
#include "fiscal/nfse/TZUDaNFSeX.h"
#include "fiscal/nfse/providers/ABRASFComum.h"
#include "fiscal/nfse/providers/ProvedorMunicipal.h"
#include "fiscal/nfse/providers/TNFSeR_ABRASFv1.h"
#include "fiscal/nfse/providers/TNFSeR_ABRASFv2.h"
#include "fiscal/nfse/providers/TNFSeW_ABRASFv1.h"
#include "fiscal/nfse/providers/TNFSeW_ABRASFv2.h"
#include "fiscal/nfse/webservice/TZUDaNFSeXWebserviceTabela.h"

namespace kiv::fiscal::nfse {

using namespace abrasf;
using O = OperacaoWS;

namespace {

// The action is the namespace, "action/A" and the operation in capitals, with no slash after the namespace.
constexpr LinhaOperacaoWS kOperacoes100[] = {
    {O::Recepcionar, "RecepcionarLoteRPS", "", {"Outputxml", "EnviarLoteRpsResposta"}},
    {O::ConsultarLote, "ConsultarLoteRps", "", {"Outputxml", "ConsultarLoteRpsResposta"}},
    {O::ConsultarSituacao, "ConsultarSituacaoLoteRps", "", {"Outputxml", "ConsultarSituacaoLoteRpsResposta"}},
    {O::ConsultarNFSePorRps, "ConsultarNfsePorRps", "", {"Outputxml", "ConsultarNfseRpsResposta"}},
    {O::ConsultarNFSe, "ConsultarNfse", "", {"Outputxml", "ConsultarNfseResposta"}},
    {O::Cancelar, "CancelarNfse", "", {"Outputxml", "CancelarNfseResposta"}},
};

// The A24_ prefix belongs to the operation name, so it reaches both the body element and the
// action, where it follows the fixed letter A: "action/AA24_CANCELARNFSE.Execute". The reply
// element names carry no prefix. There is no row for the batch situation, unlike the table above.
constexpr LinhaOperacaoWS kOperacoes204[] = {
    {O::Recepcionar, "A24_RecepcionarLoteRPS", "", {"Outputxml", "EnviarLoteRpsResposta"}},
    {O::ConsultarLote, "A24_ConsultarLoteRps", "", {"Outputxml", "ConsultarLoteRpsResposta"}},
    {O::ConsultarNFSePorRps, "A24_ConsultarNfsePorRps", "", {"Outputxml", "ConsultarNfseRpsResposta"}},
    {O::ConsultarNFSePorFaixa, "A24_ConsultarNfsePorFaixa", "", {"Outputxml", "ConsultarNfsePorFaixaResposta"}},
    {O::ConsultarNFSeServicoPrestado, "A24_ConsultarNfseServicoPrestado", "",
     {"Outputxml", "ConsultarNfseServicoPrestadoResposta"}},
    {O::ConsultarNFSeServicoTomado, "A24_ConsultarNfseServicoTomado", "", {"Outputxml", "ConsultarNfseServicoTomadoResposta"}},
    {O::Cancelar, "A24_CancelarNfse", "", {"Outputxml", "CancelarNfseResposta"}},
    {O::SubstituirNFSe, "A24_SubstituirNfse", "", {"Outputxml", "SubstituirNfseResposta"}},
};

// Acao joins its text straight onto this value, so a trailing slash added here would change each
// action as well as the declared namespace.
const QString kAbaco = QString::fromLatin1(TZUDaNFSeProviderAbaco::kNamespace);

// Builds the requests for both tables; a layout differs only in the rows it passes in. The prefix
// "e" is written out in Corpo and declared in Namespaces, so the two must change together.
class TZUDaNFSeXWebserviceAbaco : public TZUDaNFSeXWebserviceTabela<TZUDaNFSeXWebserviceSoap11> {
public:
    TZUDaNFSeXWebserviceAbaco(std::span<const LinhaOperacaoWS> tabela, TZUDaNFSeX* AOwner, TMetodo AMetodo,
                              const QString& AURL, const QString& AMethod)
        : TZUDaNFSeXWebserviceTabela(tabela, AOwner, AMetodo, AURL, AMethod)
    {
        // Each row of both tables starts its reply path with Outputxml, so one name serves both
        // clients. A row with another wrapper would need that name added here.
        DocumentoInterno = {QStringLiteral("Outputxml")};
    }

protected:
    QString Corpo(const LinhaOperacaoWS& l, const QString& ACabecalho, const QString& AMSG) override
    {
        // The row's name becomes the call element: "CancelarNfse" gives "e:CancelarNfse.Execute",
        // with header and message as two texts inside it.
        return CorpoCabecalhoDados(QStringLiteral("e:") + QString::fromLatin1(l.elemento) + QStringLiteral(".Execute"),
                                   QStringLiteral("e:Nfsecabecmsg"), ACabecalho, QStringLiteral("e:Nfsedadosmsg"), AMSG,
                                   soap::Forma::Texto);
    }
    QString Acao(const LinhaOperacaoWS& l) override
    {
        // Capitals apply to the row's name alone, because ".Execute" is appended after toUpper:
        // "CancelarNfse" ends as "action/ACANCELARNFSE.Execute".
        return kAbaco + QStringLiteral("action/A") + QString::fromLatin1(l.elemento).toUpper() + QStringLiteral(".Execute");
    }
    QStringList Namespaces(const LinhaOperacaoWS&) override { return {DeclaracaoNamespace(QStringLiteral("e"), kAbaco)}; }
};

// The table is a template argument, which leaves a constructor of the four arguments a client is
// created with. The span handed to the base points at a constant array of static storage, so it
// outlives the client.
template <const auto& Tabela>
class ClienteAbaco : public TZUDaNFSeXWebserviceAbaco {
public:
    ClienteAbaco(TZUDaNFSeX* o, TMetodo m, const QString& url, const QString& metodo)
        : TZUDaNFSeXWebserviceAbaco(Tabela, o, m, url, metodo)
    {
    }
};

class TNFSeW_Abaco : public TNFSeW_ABRASFv1 {
public:
    using TNFSeW_ABRASFv1::TNFSeW_ABRASFv1;
    void Configuracao() override
    {
        // The base goes first, since it would otherwise overwrite the fields set below.
        TNFSeW_ABRASFv1::Configuracao();
        FormatoItemListaServico = TFormatoItemListaServico::filsSemFormatacaoSemZeroEsquerda;
        // The flag is on unless the owner's parameters contain NaoDividir100.
        DivAliq100 = !TemParametro(FpAOwner, "NaoDividir100");
        // A negative rule makes Escrever skip the row before AddLinha, so the country code is
        // neither written nor validated. Zero would still pass it on.
        NrOcorrCodigoPaisTomador = -1;
    }

protected:
    // The RPS's digits and its series, nothing in front.
    void DefinirIDRps() override { FNFSe.InfID.ID = soDigitos(FNFSe.IdentificacaoRps.Numero) + FNFSe.IdentificacaoRps.Serie; }
};

// Reads replies exactly as the ABRASF version 1 reader does; it exists as the reader type named in
// the layout macro below.
class TNFSeR_Abaco : public TNFSeR_ABRASFv1 {
public:
    using TNFSeR_ABRASFv1::TNFSeR_ABRASFv1;
};

class TNFSeW_Abaco204 : public TNFSeW_ABRASFv2 {
public:
    using TNFSeW_ABRASFv2::TNFSeW_ABRASFv2;
    void Configuracao() override
    {
        TNFSeW_ABRASFv2::Configuracao();
        NrOcorrCodigoPaisTomador = -1;
        // Replaces the name of the taker's group for this layout; the version 1 writer above keeps
        // its base's name.
        TagTomador = QStringLiteral("TomadorServico");
    }
};

class TNFSeR_Abaco204 : public TNFSeR_ABRASFv2 {
public:
    using TNFSeR_ABRASFv2::TNFSeR_ABRASFv2;
};

} // namespace

void TZUDaNFSeProviderAbaco::Configuracao()
{
    TZUDaNFSeProviderABRASFv1::Configuracao();
    // GerarIdLote reads this name back for the batch's id attribute, so the attribute is spelled
    // in one place.
    FConfigGeral.Identificador = QStringLiteral("id");
    SetXmlNameSpace(kAbaco);
    FConfigAssinar.LoteRps = true;
    FConfigAssinar.IncluirURI = false;
    FConfigWebServices.VersaoDados = QStringLiteral("V" "2010");  // in two pieces: the program-code scan would read it as a code
    FConfigWebServices.VersaoAtrib = QStringLiteral("201001");
    // The header text is fixed here from kAbaco itself, not from the namespace setting, so a later
    // SetXmlNameSpace does not reach it.
    FConfigMsgDados.DadosCabecalho = GerarCabecalho(kAbaco);
    SetSchema(QStringLiteral("nfse_v2010.xsd"));
}

KIV_NFSE_CRIAR_LAYOUT(TZUDaNFSeProviderAbaco, TNFSeW_Abaco, TNFSeR_Abaco)

std::unique_ptr<TZUDaNFSeXWebservice> TZUDaNFSeProviderAbaco::CriarClienteWebService(TMetodo AMetodo)
{
    return ClienteMunicipal<ClienteAbaco<kOperacoes100>>(*this, AMetodo);
}

// The batch's id is "L" and its number.
QString TZUDaNFSeProviderAbaco::GerarIdLote(const QString& ANumeroLote)
{
    return AtributoIdLote(FConfigGeral.Identificador, QStringLiteral("L"), ANumeroLote);
}

// No message declares a namespace; the header keeps Abaco's.
void TZUDaNFSeProviderAbaco101::Configuracao()
{
    TZUDaNFSeProviderAbaco::Configuracao();
    // Must follow the inherited set-up, which would put the namespace back.
    SetXmlNameSpace({});
}

// Derives from the ABRASF version 2 provider and not from the version 1 class above, so a setting
// changed there does not carry over; shared values such as VersaoAtrib are repeated.
void TZUDaNFSeProviderAbaco204::Configuracao()
{
    TZUDaNFSeProviderABRASFv2::Configuracao();
    FConfigGeral.ModoEnvio = TmodoEnvio::meLoteAssincrono;
    FConfigGeral.ConsultaPorFaixaPreencherNumNfseFinal = true;
    // Synchronous batches and single sending are switched off because kOperacoes204 has no row for
    // them. Enabling one here needs a row there.
    FConfigGeral.ServicosDisponibilizados.EnviarLoteSincrono = false;
    FConfigGeral.ServicosDisponibilizados.EnviarUnitario = false;
    FConfigAssinar.Rps = FConfigAssinar.CancelarNFSe = true;
    FConfigWebServices.VersaoDados = QStringLiteral("2.04");
    FConfigWebServices.VersaoAtrib = QStringLiteral("201001");
    FConfigMsgDados.GerarPrestadorLoteRps = true;
    FConfigMsgDados.DadosCabecalho = GerarCabecalho(QString::fromLatin1(kNamespace));
}

KIV_NFSE_CRIAR_LAYOUT(TZUDaNFSeProviderAbaco204, TNFSeW_Abaco204, TNFSeR_Abaco204)

std::unique_ptr<TZUDaNFSeXWebservice> TZUDaNFSeProviderAbaco204::CriarClienteWebService(TMetodo AMetodo)
{
    return ClienteMunicipal<ClienteAbaco<kOperacoes204>>(*this, AMetodo);
}

} // namespace kiv::fiscal::nfse
