/*
 * Sends the ISSDSF messages to a service that takes the whole document as text in one parameter.
 * The provider inherits layout and message building from the ISSDSF classes; here it sets the
 * sending mode and the available services, and supplies a web service class for the envelope. That
 * class finds the operation in kOperacoes, places the message in "mensagemXml" and declares the
 * "lot" prefix used by the operation names.
 */
#include "fiscal/nfse/providers/siat/TZUDaNFSeProviderSiat.h"

#include "fiscal/nfse/TNFSe.h"
#include "fiscal/nfse/TZUDaNFSeX.h"
#include "fiscal/nfse/providers/ProvedorMunicipal.h"
#include "fiscal/nfse/providers/TZUDaNFSeProviderABRASF.h"
#include "fiscal/nfse/providers/issdsf/TNFSeISSDSF.h"
#include "fiscal/nfse/webservice/TZUDaNFSeXWebserviceTabela.h"

namespace kiv::fiscal::nfse {

using O = OperacaoWS;

namespace {

constexpr const char* kLote = "http://localhost:8080/WsNFe2/lote";

// The message travels as text: the writer escapes all of it ("&" too), so the town reads back the very
// document that was built.
constexpr LinhaOperacaoWS kOperacoes[] = {
    {O::Recepcionar, "lot:enviar", "", {"enviarReturn", "RetornoEnvioLoteRPS"}, soap::Forma::Texto, "mensagemXml"},
    {O::ConsultarLote, "lot:consultarLote", "", {"consultarLoteReturn", "RetornoConsultaLote"}, soap::Forma::Texto, "mensagemXml"},
    {O::ConsultarNFSe, "lot:consultarNota", "", {"consultarNotaReturn", "RetornoConsultaNotas"}, soap::Forma::Texto, "mensagemXml"},
    {O::Cancelar, "lot:cancelar", "", {"cancelarReturn", "RetornoCancelamentoNFSe"}, soap::Forma::Texto, "mensagemXml"},
};

class TZUDaNFSeXWebserviceSiat : public TZUDaNFSeXWebserviceTabela<TZUDaNFSeXWebserviceSoap11> {
public:
    // FLot is settled once, from the provider and kLote, and later declared as the "lot"
    // namespace.
    TZUDaNFSeXWebserviceSiat(TZUDaNFSeX* o, TMetodo m, const QString& url, const QString& metodo)
        : TZUDaNFSeXWebserviceTabela(kOperacoes, o, m, url, metodo), FLot(NamespaceDoServico(*o->Provider(), QString::fromLatin1(kLote)))
    {
        // These are the first reply names of the four rows in kOperacoes. An operation added there
        // with a wrapper of the same kind has to be added here too.
        DocumentoInterno = {QStringLiteral("enviarReturn"), QStringLiteral("consultarLoteReturn"), QStringLiteral("consultarNotaReturn"),
                            QStringLiteral("cancelarReturn")};
    }

protected:
    QString Corpo(const LinhaOperacaoWS& l, const QString&, const QString& AMSG) override
    {
        // Element, parameter and form all come from the table row, and the header is not sent. An
        // ampersand already escaped in the document is escaped once more, and the town's parser
        // undoes that outer layer.
        return CorpoMensagem(QString::fromLatin1(l.elemento), QString::fromLatin1(l.parametro), AMSG, l.forma);
    }
    QString Acao(const LinhaOperacaoWS&) override { return {}; }
    QStringList Namespaces(const LinhaOperacaoWS&) override { return {DeclaracaoNamespace(QStringLiteral("lot"), FLot)}; }

private:
    QString FLot;
};

// Writer and reader add nothing to ISSDSF; they give the layout macro types of this provider,
// where a later difference can go.
class TNFSeW_Siat : public TNFSeW_ISSDSF {
public:
    using TNFSeW_ISSDSF::TNFSeW_ISSDSF;
};

class TNFSeR_Siat : public TNFSeR_ISSDSF {
public:
    using TNFSeR_ISSDSF::TNFSeR_ISSDSF;
};

} // namespace

void TZUDaNFSeProviderSiat::Configuracao()
{
    // The base goes first, so the break mark, mode and services set below prevail over its own.
    TZUDaNFSeProviderISSDSF::Configuracao();
    TConfigGeral& g = FConfigGeral;
    g.QuebradeLinha = QStringLiteral("<br >");
    g.ModoEnvio = TmodoEnvio::meLoteAssincrono;
    TZUDaNFSeXServicosDispobilizados& s = g.ServicosDisponibilizados;
    s.EnviarLoteAssincrono = s.ConsultarLote = s.ConsultarNfse = s.CancelarNfse = true;
    // The service has no query by RPS: a lost reply is left for the user to settle.
    s.ConsultarRps = false;
}

KIV_NFSE_CRIAR_LAYOUT(TZUDaNFSeProviderSiat, TNFSeW_Siat, TNFSeR_Siat)

std::unique_ptr<TZUDaNFSeXWebservice> TZUDaNFSeProviderSiat::CriarClienteWebService(TMetodo AMetodo)
{
    return ClienteMunicipal<TZUDaNFSeXWebserviceSiat>(*this, AMetodo);
}

} // namespace kiv::fiscal::nfse
