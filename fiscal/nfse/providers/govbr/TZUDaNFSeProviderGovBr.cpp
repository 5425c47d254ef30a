/*
 * Talks to the GovBr service by table: each row of kOperacoes pairs an operation with its request
 * element, the tail of its SOAP action and the element names of the answer. The provider creates
 * the writer, the reader and the client; the client turns a row and a message into the SOAP body,
 * action and namespace declaration. Settings are made by calling the ABRASF base first and then
 * replacing single values, so that the base cannot undo them.
 */
#include "fiscal/nfse/providers/govbr/TZUDaNFSeProviderGovBr.h"

#include "fiscal/nfse/providers/ProvedorMunicipal.h"
#include "fiscal/nfse/providers/TNFSeR_ABRASFv1.h"
#include "fiscal/nfse/providers/TNFSeW_ABRASFv1.h"
#include "fiscal/nfse/webservice/TZUDaNFSeXWebserviceTabela.h"

namespace kiv::fiscal::nfse {

using O = OperacaoWS;

namespace {

constexpr const char* kServico = "http://tempuri.org/";

// The third column holds only the tail that Acao appends to the service namespace. Sending and
// cancelling sit under INFSEGeracao, the queries under INFSEConsultas. The answer's name does not
// always mirror the request: ConsultarNfsePorRps is paired with ConsultarNfseRpsResposta.
constexpr LinhaOperacaoWS kOperacoes[] = {
    {O::Recepcionar, "tem:RecepcionarLoteRps", "INFSEGeracao/RecepcionarLoteRps", {"outputXML", "EnviarLoteRpsResposta"}},
    {O::ConsultarLote, "tem:ConsultarLoteRps", "INFSEConsultas/ConsultarLoteRps", {"outputXML", "ConsultarLoteRpsResposta"}},
    {O::ConsultarSituacao, "tem:ConsultarSituacaoLoteRps", "INFSEConsultas/ConsultarSituacaoLoteRps",
     {"outputXML", "ConsultarSituacaoLoteRpsResposta"}},
    {O::ConsultarNFSePorRps, "tem:ConsultarNfsePorRps", "INFSEConsultas/ConsultarNfsePorRps",
     {"outputXML", "ConsultarNfseRpsResposta"}},
    {O::ConsultarNFSe, "tem:ConsultarNfse", "INFSEConsultas/ConsultarNfse", {"outputXML", "ConsultarNfseResposta"}},
    {O::Cancelar, "tem:CancelarNfse", "INFSEGeracao/CancelarNfse", {"outputXML", "CancelarNfseResposta"}},
};

} // namespace

class TZUDaNFSeXWebserviceGovBr : public TZUDaNFSeXWebserviceTabela<TZUDaNFSeXWebserviceSoap11> {
public:
    TZUDaNFSeXWebserviceGovBr(TZUDaNFSeX* AOwner, TMetodo AMetodo, const QString& AURL, const QString& AMethod)
        : TZUDaNFSeXWebserviceTabela(kOperacoes, AOwner, AMetodo, AURL, AMethod)
    {
        DocumentoInterno = {QStringLiteral("outputXML")};
    }

protected:
    QString Corpo(const LinhaOperacaoWS& l, const QString&, const QString& AMSG) override
    {
        // The message travels as text inside one parameter, not as child elements. The "tem"
        // prefix is the one Namespaces declares, so the two must change together.
        return CorpoMensagem(QString::fromLatin1(l.elemento), QStringLiteral("tem:xmlEnvio"), AMSG, soap::Forma::Texto);
    }
    QString Acao(const LinhaOperacaoWS& l) override { return servico() + QString::fromLatin1(l.acao); }
    QStringList Namespaces(const LinhaOperacaoWS&) override { return {DeclaracaoNamespace(QStringLiteral("tem"), servico())}; }

private:
    // Acao and Namespaces both go through here, which keeps the action and the "tem" declaration
    // on the same namespace.
    QString servico() { return NamespaceDoServico(*Componente().Provider(), QString::fromLatin1(kServico)); }
};

class TNFSeW_GovBr : public TNFSeW_ABRASFv1 {
public:
    using TNFSeW_ABRASFv1::TNFSeW_ABRASFv1;
    void Configuracao() override
    {
        TNFSeW_ABRASFv1::Configuracao();
        NrOcorrAliquota = 1;
        NrOcorrValorISSRetido_1 = -1;
        NrOcorrValorISSRetido_2 = 0;
    }
};

class TNFSeR_GovBr : public TNFSeR_ABRASFv1 {
public:
    using TNFSeR_ABRASFv1::TNFSeR_ABRASFv1;
};

void TZUDaNFSeProviderGovBr::Configuracao()
{
    TZUDaNFSeProviderABRASFv1::Configuracao();
    FConfigGeral.Identificador = QStringLiteral("id");
    FConfigGeral.UseCertificateHTTP = false;
    // Only these two signatures are switched on here; the other flags keep what the base chose.
    FConfigAssinar.Rps = FConfigAssinar.CancelarNFSe = true;
}

std::unique_ptr<TNFSeWClass> TZUDaNFSeProviderGovBr::CriarGeradorXml(TNFSe& ANFSe)
{
    return std::make_unique<TNFSeW_GovBr>(ANFSe, *this);
}

std::unique_ptr<TNFSeRClass> TZUDaNFSeProviderGovBr::CriarLeitorXml(TNFSe& ANFSe)
{
    return std::make_unique<TNFSeR_GovBr>(ANFSe, *this);
}

std::unique_ptr<TZUDaNFSeXWebservice> TZUDaNFSeProviderGovBr::CriarClienteWebService(TMetodo AMetodo)
{
    return ClienteMunicipal<TZUDaNFSeXWebserviceGovBr>(*this, AMetodo);
}

} // namespace kiv::fiscal::nfse
