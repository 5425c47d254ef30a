/*
 * Wraps version 1 ABRASF messages, as markup, in unprefixed operations that take their namespace
 * from an xmlns declaration. One helper resolves the service namespace for both the body and the
 * SOAPAction, so the two agree within a call. The provider sets what is signed and how the
 * identifier attribute is spelled, then creates the writer, the reader and the table-driven
 * client.
 */
#include "fiscal/nfse/providers/lexsom/TZUDaNFSeProviderLexsom.h"

#include "fiscal/nfse/providers/ProvedorMunicipal.h"
#include "fiscal/nfse/providers/TNFSeR_ABRASFv1.h"
#include "fiscal/nfse/providers/TNFSeW_ABRASFv1.h"
#include "fiscal/nfse/webservice/TZUDaNFSeXWebserviceTabela.h"

namespace kiv::fiscal::nfse {

using O = OperacaoWS;

namespace {

constexpr const char* kServico = "http://tempuri.org/";

// `acao` stays empty in these rows because Acao builds the SOAPAction from the operation name. The
// reply names pair the operation's own result element with the ABRASF reply inside it.
constexpr LinhaOperacaoWS kOperacoes[] = {
    {O::Recepcionar, "RecebeLoteRPS", "", {"RecebeLoteRPSResult", "EnviarLoteRpsResposta"}},
    {O::ConsultarLote, "ConsultarLoteRPS", "", {"ConsultarLoteRPSResult", "ConsultarLoteRpsResposta"}},
    {O::ConsultarSituacao, "ConsultarSituacaoLoteRPS", "", {"ConsultarSituacaoLoteRPSResult", "ConsultarSituacaoLoteRpsResposta"}},
    {O::ConsultarNFSePorRps, "ConsultarNFSEPorRPS", "", {"ConsultarNFSEPorRPSResult", "ConsultarNfseRpsResposta"}},
    {O::ConsultarNFSe, "ConsultaNFSE", "", {"ConsultaNFSEResult", "ConsultarNfseResposta"}},
    {O::Cancelar, "CancelamentoNFSE", "", {"CancelamentoNFSEResult", "CancelarNfseResposta"}},
};

} // namespace

class TZUDaNFSeXWebserviceLexsom : public TZUDaNFSeXWebserviceTabela<TZUDaNFSeXWebserviceSoap11> {
public:
    TZUDaNFSeXWebserviceLexsom(TZUDaNFSeX* AOwner, TMetodo AMetodo, const QString& AURL, const QString& AMethod)
        : TZUDaNFSeXWebserviceTabela(kOperacoes, AOwner, AMetodo, AURL, AMethod)
    {
    }

protected:
    QString Corpo(const LinhaOperacaoWS& l, const QString&, const QString& AMSG) override
    {
        // The operation has no prefix, so this xmlns is what puts it in the service's namespace.
        // Marcacao keeps the message as elements; as text it would arrive escaped.
        return CorpoMensagem(QString::fromLatin1(l.elemento), QStringLiteral("xml"), AMSG, soap::Forma::Marcacao,
                             {{QStringLiteral("xmlns"), servico()}});
    }
    // The two parts are joined with nothing between them: with the default namespace the separator
    // is the slash that ends kServico, giving that namespace followed by "RecebeLoteRPS" for a
    // batch.
    QString Acao(const LinhaOperacaoWS& l) override { return servico() + QString::fromLatin1(l.elemento); }

private:
    // The namespace configured for the municipality is looked up at each use, with kServico passed
    // as the fallback.
    QString servico() { return NamespaceDoServico(*Componente().Provider(), QString::fromLatin1(kServico)); }
};

class TNFSeW_Lexsom : public TNFSeW_ABRASFv1 {
public:
    using TNFSeW_ABRASFv1::TNFSeW_ABRASFv1;
    void Configuracao() override
    {
        TNFSeW_ABRASFv1::Configuracao();
        // Applied after the base settings so that it prevails; it keeps the separators of the
        // service item and drops a leading zero.
        FormatoItemListaServico = TFormatoItemListaServico::filsComFormatacaoSemZeroEsquerda;
    }
};

class TNFSeR_Lexsom : public TNFSeR_ABRASFv1 {
public:
    using TNFSeR_ABRASFv1::TNFSeR_ABRASFv1;
};

void TZUDaNFSeProviderLexsom::Configuracao()
{
    TZUDaNFSeProviderABRASFv1::Configuracao();
    FConfigGeral.UseCertificateHTTP = false;
    // The attribute name is in lower case here, and XML names are case-sensitive, so the
    // signature's reference and the signed element depend on this same spelling.
    FConfigGeral.Identificador = QStringLiteral("id");
    // Turns on two signatures and leaves the one of the single RPS as the base Configuracao set
    // it.
    FConfigAssinar.LoteRps = FConfigAssinar.CancelarNFSe = true;
}

std::unique_ptr<TNFSeWClass> TZUDaNFSeProviderLexsom::CriarGeradorXml(TNFSe& ANFSe)
{
    return std::make_unique<TNFSeW_Lexsom>(ANFSe, *this);
}

std::unique_ptr<TNFSeRClass> TZUDaNFSeProviderLexsom::CriarLeitorXml(TNFSe& ANFSe)
{
    return std::make_unique<TNFSeR_Lexsom>(ANFSe, *this);
}

std::unique_ptr<TZUDaNFSeXWebservice> TZUDaNFSeProviderLexsom::CriarClienteWebService(TMetodo AMetodo)
{
    return ClienteMunicipal<TZUDaNFSeXWebserviceLexsom>(*this, AMetodo);
}

} // namespace kiv::fiscal::nfse
