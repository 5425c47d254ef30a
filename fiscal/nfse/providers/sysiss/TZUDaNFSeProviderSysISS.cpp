/*
 * Sends ABRASF 2.02 messages to a service that wants each one as text inside an input element
 * named after the operation. The operation table drives it: the client picks the row of the
 * requested operation, Corpo builds the body from that row, and the row's reply path leads to the
 * answer. TratarXmlRetornado cleans the reply before it is read. Configuracao sets the versions
 * and signing, while the writer changes only the format of the service item.
 */
#include "fiscal/nfse/providers/sysiss/TZUDaNFSeProviderSysISS.h"

#include "fiscal/nfse/TZUDaNFSeX.h"
#include "fiscal/nfse/providers/Abrasf2Limpo.h"
#include "fiscal/nfse/providers/TNFSeR_ABRASFv2.h"
#include "fiscal/nfse/providers/TNFSeW_ABRASFv2.h"

namespace kiv::fiscal::nfse {

using O = OperacaoWS;
using F = soap::Forma;

namespace {

// A row holds the operation, its element, the end of its action, the path to the reply, the form
// of the message and the input element. For GerarNFSe the element is ws.GERARNFSE, the action
// wsaction/AWS.GERARNFSE, and the answer sits in GerarNfseResposta under Gerarnfseout. The input
// element is used by Corpo, so a new row needs it too.
constexpr LinhaOperacaoWS kOperacoes[] = {
    {O::Recepcionar, "ws.ENVIARLOTERPS", "ENVIARLOTERPS", {"Enviarloterpsout", "EnviarLoteRpsResposta"}, F::Texto,
     "Enviarloterpsin"},
    {O::RecepcionarSincrono, "ws.ENVIARLOTERPSSINCRONO", "ENVIARLOTERPSSINCRONO",
     {"Enviarloterpssincronoout", "EnviarLoteRpsSincronoResposta"}, F::Texto, "Enviarloterpssincronoin"},
    {O::GerarNFSe, "ws.GERARNFSE", "GERARNFSE", {"Gerarnfseout", "GerarNfseResposta"}, F::Texto, "Gerarnfsein"},
    {O::ConsultarLote, "ws.CONSULTARLOTERPS", "CONSULTARLOTERPS", {"Consultarloterpsout", "ConsultarLoteRpsResposta"},
     F::Texto, "Consultarloterpsin"},
    {O::ConsultarNFSePorFaixa, "ws.CONSULTARNFSEFAIXA", "CONSULTARNFSEFAIXA",
     {"Consultarnfsefaixaout", "ConsultarNfseFaixaResposta"}, F::Texto, "Consultarnfsefaixain"},
    {O::ConsultarNFSePorRps, "ws.CONSULTARNFSERPS", "CONSULTARNFSERPS", {"Consultarnfserpsout", "ConsultarNfseRpsResposta"},
     F::Texto, "Consultarnfserpsin"},
    {O::ConsultarNFSeServicoPrestado, "ws.CONSULTARNFSESERVICOPRESTADO", "CONSULTARNFSESERVICOPRESTADO",
     {"Consultarnfseservicoprestadoout", "ConsultarNfseServicoPrestadoResposta"}, F::Texto,
     "Consultarnfseservicoprestadoin"},
    {O::ConsultarNFSeServicoTomado, "ws.CONSULTARNFSESERVICOTOMADO", "CONSULTARNFSESERVICOTOMADO",
     {"Consultarnfseservicotomadoout", "ConsultarNfseServicoTomadoResposta"}, F::Texto, "Consultarnfseservicotomadoin"},
    {O::Cancelar, "ws.CANCELARNFSE", "CANCELARNFSE", {"Cancelarnfseout", "CancelarNfseResposta"}, F::Texto, "Cancelarnfsein"},
    {O::SubstituirNFSe, "ws.SUBSTITUIRNFSE", "SUBSTITUIRNFSE", {"Substituirnfseout", "SubstituirNfseResposta"}, F::Texto,
     "Substituirnfsein"},
};

// Its own cleaning: the "&" the text comes back with is, on a tree, a character like any other.
constexpr PassoLimpeza kLimpeza[] = {PassoLimpeza::Entidades, PassoLimpeza::Declaracao, PassoLimpeza::EspacosEntreTags,
                                     PassoLimpeza::QuebrasLinha};

// The parts of the call shared by all rows; what differs by operation stays in kOperacoes.
FormaChamada forma()
{
    FormaChamada f;
    f.prefixo = QStringLiteral("ws");
    f.uri = QStringLiteral("ws");
    // Ends in a point because the row's action name follows it directly.
    f.acao = QStringLiteral("wsaction/AWS.");
    // No header tag, in line with Corpo, which sends the message alone.
    f.tagCabecalho.clear();
    f.documentoInterno = {};
    return f;
}

} // namespace

class TZUDaNFSeXWebserviceSysISS202 : public TZUDaNFSeXWebserviceAbrasf2<TZUDaNFSeXWebserviceSoap11> {
public:
    TZUDaNFSeXWebserviceSysISS202(TZUDaNFSeX* o, TMetodo m, const QString& url, const QString& metodo)
        : TZUDaNFSeXWebserviceAbrasf2(forma(), kOperacoes, o, m, url, metodo)
    {
    }

protected:
    // The message alone in the operation's own input element; no header.
    QString Corpo(const LinhaOperacaoWS& l, const QString&, const QString& AMSG) override
    {
        using E = soap::Elemento;
        // The row's input element gets the "ws:" prefix here, since the table holds it bare:
        // Gerarnfsein becomes ws:Gerarnfsein. The header argument is left unnamed because nothing
        // of it is sent.
        return soap::Montar(E::Grupo(Elemento(l), {E::Com(QStringLiteral("ws:") + QLatin1String(l.parametro), AMSG)}));
    }
    QString TratarXmlRetornado(const QString& aXML) override
    {
        // The base's own handling runs first and kLimpeza works on its result; line breaks are
        // among what it takes out.
        return LimparRetorno(TZUDaNFSeXWebserviceAbrasf2::TratarXmlRetornado(aXML), kLimpeza);
    }
};

class TNFSeW_SysISS202 : public TNFSeW_ABRASFv2 {
public:
    using TNFSeW_ABRASFv2::TNFSeW_ABRASFv2;
    void Configuracao() override
    {
        // Must precede the assignment below, which replaces the base's choice of format.
        TNFSeW_ABRASFv2::Configuracao();
        // The service item goes without its punctuation and without a leading zero.
        FormatoItemListaServico = TFormatoItemListaServico::filsSemFormatacaoSemZeroEsquerda;
    }
};

class TNFSeR_SysISS202 : public TNFSeR_ABRASFv2 {
public:
    using TNFSeR_ABRASFv2::TNFSeR_ABRASFv2;
};

void TZUDaNFSeProviderSysISS202::Configuracao()
{
    // Loads the shared ABRASF v2 settings, on which the lines below make their changes.
    TZUDaNFSeProviderABRASFv2::Configuracao();
    FConfigGeral.ConsultaPorFaixaPreencherNumNfseFinal = true;
    // Asks for a signature on the batch; the other signing flags keep the base's values.
    FConfigAssinar.LoteRps = true;
    FConfigWebServices.VersaoDados = FConfigWebServices.VersaoAtrib = QStringLiteral("2.02");
    // The batch element carries its version in an attribute of this name.
    FConfigWebServices.AtribVerLote = QStringLiteral("versao");
}

KIV_NFSE_CRIAR_LAYOUT(TZUDaNFSeProviderSysISS202, TNFSeW_SysISS202, TNFSeR_SysISS202)

std::unique_ptr<TZUDaNFSeXWebservice> TZUDaNFSeProviderSysISS202::CriarClienteWebService(TMetodo AMetodo)
{
    return ClienteMunicipal<TZUDaNFSeXWebserviceSysISS202>(*this, AMetodo);
}

} // namespace kiv::fiscal::nfse
