/*
 * Adapts the ABRASF version 1 provider to the Tinus service, whose namespace, SOAPAction and
 * document element vary with version and environment. The provider's Configuracao fixes the
 * namespace in which messages are built and signed, and ValidarSchema gives the document element
 * its final name. When the call is made, the web service class works out the namespace of the
 * "tin" prefix again from the version and environment. Both choices must agree, so
 * TZUDaNFSeProviderTinus102 belongs with a configuration whose Versao is ve102.
 */
#include "fiscal/nfse/providers/tinus/TZUDaNFSeProviderTinus.h"

#include "fiscal/nfse/TZUDaNFSeX.h"
#include "fiscal/nfse/providers/ProvedorMunicipal.h"
#include "fiscal/nfse/providers/TNFSeR_ABRASFv1.h"
#include "fiscal/nfse/providers/TNFSeW_ABRASFv1.h"
#include "fiscal/nfse/providers/bhiss/TZUDaNFSeProviderBHISS.h"
#include "fiscal/nfse/webservice/TZUDaNFSeXWebserviceTabela.h"
#include "platform/xml/XmlDocument.h"

namespace kiv::fiscal::nfse {

using O = OperacaoWS;

namespace {

// The result element is of the ABRASF reply's type; a service that sends the reply escaped inside it has
// it read one level down.
#define KIV_TINUS_OPERACAO(op, nome, resposta) {O::op, "tin:" nome, nome "." nome, {nome "Result", resposta}}
// The first row, for example, expands to the element "tin:RecepcionarLoteRps", the action
// "RecepcionarLoteRps.RecepcionarLoteRps" and a reply sought under "RecepcionarLoteRpsResult",
// then "EnviarLoteRpsResposta".
constexpr LinhaOperacaoWS kOperacoes[] = {
    KIV_TINUS_OPERACAO(Recepcionar, "RecepcionarLoteRps", "EnviarLoteRpsResposta"),
    KIV_TINUS_OPERACAO(ConsultarLote, "ConsultarLoteRps", "ConsultarLoteRpsResposta"),
    KIV_TINUS_OPERACAO(ConsultarSituacao, "ConsultarSituacaoLoteRps", "ConsultarSituacaoLoteRpsResposta"),
    KIV_TINUS_OPERACAO(ConsultarNFSePorRps, "ConsultarNfsePorRps", "ConsultarNfseRpsResposta"),
    KIV_TINUS_OPERACAO(ConsultarNFSe, "ConsultarNfse", "ConsultarNfseResposta"),
    KIV_TINUS_OPERACAO(Cancelar, "CancelarNfse", "CancelarNfseResposta"),
};
#undef KIV_TINUS_OPERACAO

bool Versao102(IZUDaNFSeXProvider& p) { return p.ConfigGeral().Versao == TVersaoNFSe::ve102; }

bool Homologacao(IZUDaNFSeXProvider& p) { return p.ConfigGeral().Ambiente == TZUDaTipoAmbiente::taHomologacao; }

// The document element of each request, which version 1.00 names "Arg".
const char* ElementoDoPedido(TMetodo m)
{
    switch (m) {
    case TMetodo::tmRecepcionar: return "EnviarLoteRpsEnvio";
    case TMetodo::tmConsultarSituacao: return "ConsultarSituacaoLoteRpsEnvio";
    case TMetodo::tmConsultarLote: return "ConsultarLoteRpsEnvio";
    case TMetodo::tmConsultarNFSePorRps: return "ConsultarNfseRpsEnvio";
    case TMetodo::tmConsultarNFSe: return "ConsultarNfseEnvio";
    case TMetodo::tmCancelarNFSe: return "CancelarNfseEnvio";
    // Null tells ValidarSchema that requests of this method keep their document element.
    default: return nullptr;
    }
}

} // namespace

class TZUDaNFSeXWebserviceTinus : public TZUDaNFSeXWebserviceTabela<TZUDaNFSeXWebserviceSoap11> {
public:
    TZUDaNFSeXWebserviceTinus(TZUDaNFSeX* AOwner, TMetodo AMetodo, const QString& AURL, const QString& AMethod)
        : TZUDaNFSeXWebserviceTabela(kOperacoes, AOwner, AMetodo, AURL, AMethod)
    {
        // These are the "Result" names that the table's macro forms, one for each of its six rows;
        // an operation added there needs its name here as well.
        DocumentoInterno = {QStringLiteral("RecepcionarLoteRpsResult"), QStringLiteral("ConsultarLoteRpsResult"),
                            QStringLiteral("ConsultarSituacaoLoteRpsResult"), QStringLiteral("ConsultarNfsePorRpsResult"),
                            QStringLiteral("ConsultarNfseResult"), QStringLiteral("CancelarNfseResult")};
    }

protected:
    QString Corpo(const LinhaOperacaoWS& l, const QString&, const QString& AMSG) override
    {
        // With no parameter name given, the message stands directly inside the operation's
        // element, as markup and not as escaped text.
        return CorpoMensagem(QString::fromLatin1(l.elemento), {}, AMSG, soap::Forma::Marcacao);
    }
    // The actions name the production host in both environments.
    QString Acao(const LinhaOperacaoWS& l) override
    {
        const QString base = Versao102(*Componente().Provider()) ? QString::fromLatin1(TZUDaNFSeProviderBHISS::kNamespaceRaiz)
                                                                 : QString::fromLatin1(TZUDaNFSeProviderTinus::kNamespaceProducao);
        // The row's action already doubles the operation's name, so a query of notes ends in
        // "/WSNFSE.ConsultarNfse.ConsultarNfse".
        return base + QStringLiteral("/WSNFSE.") + QString::fromLatin1(l.acao);
    }
    QStringList Namespaces(const LinhaOperacaoWS&) override
    {
        IZUDaNFSeXProvider& p = *Componente().Provider();
        // The version is tested first: 1.02 takes the BHISS root in homologation too, and the
        // environment matters only to the other versions. This has to match the namespace the
        // provider's Configuracao gives the message.
        const char* uri = Versao102(p)   ? TZUDaNFSeProviderBHISS::kNamespaceRaiz
                          : Homologacao(p) ? TZUDaNFSeProviderTinus::kNamespaceHomologacao
                                           : TZUDaNFSeProviderTinus::kNamespaceProducao;
        // The prefix must remain the one written into the element names of the table, or those
        // names would be undeclared.
        return {DeclaracaoNamespace(QStringLiteral("tin"), QString::fromLatin1(uri))};
    }
};

class TNFSeW_Tinus : public TNFSeW_ABRASFv1 {
public:
    using TNFSeW_ABRASFv1::TNFSeW_ABRASFv1;
    void Configuracao() override
    {
        // The base's settings come first so that the ones below prevail. The issuer's regime is
        // read from the note at this point, so the note must be filled in before the writer is
        // configured.
        TNFSeW_ABRASFv1::Configuracao();
        DivAliq100 = !TemParametro(FpAOwner, "NaoDividir100");
        NrOcorrValorIss = 1;
        // A Simples Nacional issuer states its rate and no ISS value.
        if (FNFSe.OptanteSimplesNacional == TnfseSimNao::snSim) {
            NrOcorrAliquota = 1;
            // Replaces the 1 set just above; -1 leaves the element out, so the order of these
            // assignments matters.
            NrOcorrValorIss = -1;
        }
    }
};

// Adds nothing to the base's reading; it gives the layout macro below a reader type of its own.
class TNFSeR_Tinus : public TNFSeR_ABRASFv1 {
public:
    using TNFSeR_ABRASFv1::TNFSeR_ABRASFv1;
};

void TZUDaNFSeProviderTinus::Configuracao()
{
    TZUDaNFSeProviderABRASFv1::Configuracao();
    FConfigGeral.Identificador = QStringLiteral("id");
    FConfigAssinar.Rps = FConfigAssinar.LoteRps = FConfigAssinar.CancelarNFSe = true;
    // The messages are made in the homologation host's namespace from the start, so what is signed is
    // what goes.
    SetXmlNameSpace(QString::fromLatin1(FConfigGeral.Ambiente == TZUDaTipoAmbiente::taHomologacao ? kNamespaceHomologacao
                                                                                                 : kNamespaceProducao));
    SetSchema(QStringLiteral("nfsetinus.xsd"));
}

void TZUDaNFSeProviderTinus102::Configuracao()
{
    // Runs the whole Tinus configuration, signing switches included, and then replaces the
    // identifier's name, the namespace and the schema. Called last, it would put the version 1.00
    // values back.
    TZUDaNFSeProviderTinus::Configuracao();
    FConfigGeral.Identificador = QStringLiteral("Id");
    SetXmlNameSpace(QString::fromLatin1(TZUDaNFSeProviderBHISS::kNamespaceRaiz));
    SetSchema(QStringLiteral("nfse.xsd"));
}

// Version 1.02 declares no layout of its own, so it inherits this writer and reader.
KIV_NFSE_CRIAR_LAYOUT(TZUDaNFSeProviderTinus, TNFSeW_Tinus, TNFSeR_Tinus)

std::unique_ptr<TZUDaNFSeXWebservice> TZUDaNFSeProviderTinus::CriarClienteWebService(TMetodo AMetodo)
{
    return ClienteMunicipal<TZUDaNFSeXWebserviceTinus>(*this, AMetodo);
}

void TZUDaNFSeProviderTinus::ValidarSchema(TNFSeWebserviceResponse& Response, TMetodo aMetodo)
{
    // The base works on the message while it still has its ABRASF document element; renaming first
    // would show it "Arg" instead.
    TZUDaNFSeProviderABRASFv1::ValidarSchema(Response, aMetodo);
    // Version 1.00 takes every request under "Arg"; the element is renamed in the tree, after the
    // signature, which covers the signed group and not the document element's name.
    const char* elemento = ElementoDoPedido(aMetodo);
    // A message with errors, a method without a known element and a version other than 1.00 are
    // each left as the base made them.
    if (Response.Erros.Count() > 0 || !elemento || FConfigGeral.Versao != TVersaoNFSe::ve100)
        return;
    // The rename happens only if the root, its prefix aside, has the expected name. A message
    // already under "Arg" therefore passes through unchanged.
    const platform::xml::XmlDocument doc = platform::xml::XmlDocument::parse(Response.ArquivoEnvio);
    if (doc.root().localName() == QLatin1String(elemento))
        Response.ArquivoEnvio = soap::RenomearRaiz(Response.ArquivoEnvio, QStringLiteral("Arg"));
}

} // namespace kiv::fiscal::nfse
