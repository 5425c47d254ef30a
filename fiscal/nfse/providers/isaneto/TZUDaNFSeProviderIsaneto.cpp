/*
 * Sends ABRASF 2.03 messages to a SOAP 1.1 service that takes the children of the message's
 * document element inside a wrapper named after the operation. The provider settles versions and
 * signatures, then creates the client; the client looks up the operation's row, builds the body in
 * Corpo and declares the envelope's prefixes in Namespaces. Those two methods depend on each
 * other: both single out Recepcionar, and a namespace left out of one has to be declared in the
 * other. Reading and writing of the notes stay with the ABRASF classes.
 */
#include "fiscal/nfse/providers/isaneto/TZUDaNFSeProviderIsaneto.h"

#include "fiscal/nfse/TZUDaNFSeX.h"
#include "fiscal/nfse/providers/Abrasf2Limpo.h"
#include "fiscal/nfse/providers/TNFSeR_ABRASFv2.h"
#include "fiscal/nfse/providers/TNFSeW_ABRASFv2.h"

namespace kiv::fiscal::nfse {

using O = OperacaoWS;

namespace {

constexpr const char* kDsig = "http://www.w3.org/2000/09/xmldsig#";

// The wrapper of each operation; the whole cleaned reply is the result.
constexpr LinhaOperacaoWS kOperacoes[] = {
    {O::Recepcionar, "RecepcionarLoteRpsRequest", ""},
    {O::RecepcionarSincrono, "RecepcionarLoteRpsSincronoRequest", ""},
    {O::GerarNFSe, "GerarNfseRequest", ""},
    {O::ConsultarLote, "ConsultarLoteRpsRequest", ""},
    {O::ConsultarNFSePorRps, "ConsultarNfsePorRpsRequest", ""},
    {O::ConsultarNFSePorFaixa, "ConsultarNfsePorFaixaRequest", ""},
    {O::ConsultarNFSeServicoPrestado, "ConsultarNfseServicoPrestadoRequest", ""},
    {O::ConsultarNFSeServicoTomado, "ConsultarNfseServicoTomadoRequest", ""},
    {O::Cancelar, "CancelarNfseRequest", ""},
    {O::SubstituirNFSe, "SubstituirNfseRequest", ""},
};

// Takes the usual ABRASF call shape and empties the inner document, because Corpo puts the message
// straight into the wrapper.
FormaChamada forma(IZUDaNFSeXProvider& p)
{
    FormaChamada f = FormaAbrasfPadrao(p);
    f.semAcao = true;
    f.documentoInterno.clear();
    return f;
}

} // namespace

// "nfse:" + wrapper holding the children of the message's document element (which is not sent); the batch's
// wrapper declares the schema and signature namespaces, every other call has the schema namespace as the
// envelope's default.
class TZUDaNFSeXWebserviceIsaneto203 : public TZUDaNFSeXWebserviceAbrasf2Limpo<TZUDaNFSeXWebserviceSoap11> {
public:
    // The provider is dereferenced while the base is being constructed, so the component must
    // already have one.
    TZUDaNFSeXWebserviceIsaneto203(TZUDaNFSeX* o, TMetodo m, const QString& url, const QString& metodo)
        : TZUDaNFSeXWebserviceAbrasf2Limpo("Isaneto203", forma(*o->Provider()), kOperacoes, o, m, url, metodo)
    {
    }

protected:
    QString Corpo(const LinhaOperacaoWS& l, const QString&, const QString& AMSG) override
    {
        const QString esquema = QString::fromLatin1(TZUDaNFSeProviderABRASFv2::kNamespace);
        QList<std::pair<QString, QString>> atributos;
        // RecepcionarSincrono does not match this test: it gets the plain wrapper and relies on
        // the envelope's default namespace, as the queries do.
        if (l.operacao == O::Recepcionar)
            atributos = {Declaracao({}, esquema), Declaracao(QStringLiteral("ns2"), QString::fromLatin1(kDsig))};
        return soap::Montar(soap::Elemento::Grupo(Elemento(l), {Trecho(arvore::ConteudoDaRaiz(AMSG))}, atributos));
    }
    QStringList Namespaces(const LinhaOperacaoWS& l) override
    {
        const QString esquema = QString::fromLatin1(TZUDaNFSeProviderABRASFv2::kNamespace);
        QStringList r{DeclaracaoNamespace(FForma.prefixo, FForma.uri)};
        // For the batch the schema gets a prefix here and no default, since the wrapper made by
        // Corpo carries the default declaration itself.
        if (l.operacao == O::Recepcionar)
            r << DeclaracaoNamespace(QStringLiteral("nfse1"), esquema)
              << DeclaracaoNamespace(QStringLiteral("xd"), QString::fromLatin1(kDsig));
        else
            r << DeclaracaoNamespace({}, esquema);
        return r;
    }
};

class TNFSeW_Isaneto203 : public TNFSeW_ABRASFv2 {
public:
    using TNFSeW_ABRASFv2::TNFSeW_ABRASFv2;
};

class TNFSeR_Isaneto203 : public TNFSeR_ABRASFv2 {
public:
    using TNFSeR_ABRASFv2::TNFSeR_ABRASFv2;
};

void TZUDaNFSeProviderIsaneto203::Configuracao()
{
    // The base configuration runs first so that the values set below are the ones that remain.
    TZUDaNFSeProviderABRASFv2::Configuracao();
    FConfigWebServices.VersaoDados = FConfigWebServices.VersaoAtrib = QStringLiteral("2.03");
    FConfigWebServices.AtribVerLote = QStringLiteral("versao");
    TConfigAssinar& a = FConfigAssinar;
    a.LoteRps = a.CancelarNFSe = a.RpsSubstituirNFSe = a.SubstituirNFSe = true;
}

KIV_NFSE_CRIAR_LAYOUT(TZUDaNFSeProviderIsaneto203, TNFSeW_Isaneto203, TNFSeR_Isaneto203)

std::unique_ptr<TZUDaNFSeXWebservice> TZUDaNFSeProviderIsaneto203::CriarClienteWebService(TMetodo AMetodo)
{
    return ClienteMunicipal<TZUDaNFSeXWebserviceIsaneto203>(*this, AMetodo);
}

} // namespace kiv::fiscal::nfse
