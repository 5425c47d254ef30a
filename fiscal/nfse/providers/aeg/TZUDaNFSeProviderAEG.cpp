/*
 * Sends ABRASF 2.02 messages in which two issuer keys, rather than a certificate, identify the
 * sender. ValidarSchema lets the base finish the message and then rebuilds it under the root
 * picked by raizReescrita, with the keys and method name in a closing MetodoInfo. The SOAP client
 * wraps that text using kOperacoes and forma, and looks for the reply in "return". Errors in the
 * reply are collected by ProcessarMensagemErros from element names particular to this provider.
 */
#include "fiscal/nfse/providers/aeg/TZUDaNFSeProviderAEG.h"

#include "fiscal/nfse/TZUDaNFSeX.h"
#include "fiscal/nfse/providers/ABRASFComum.h"
#include "fiscal/nfse/providers/Abrasf2Municipal.h"
#include "fiscal/nfse/providers/TNFSeR_ABRASFv2.h"
#include "fiscal/nfse/providers/TNFSeW_ABRASFv2.h"

namespace kiv::fiscal::nfse {

using namespace abrasf;
using O = OperacaoWS;
using E = soap::Elemento;

namespace {

// Used twice by forma: as the namespace of the call and, followed by "#", as the SOAPAction
// prefix.
constexpr const char* kUrn = "urn:uWSPortalInteg-IWSPortalInteg";

// One name fills both the call element and the action, so GerarNfse is called with kUrn followed
// by "#GerarNfse". The reply names are the same for each operation.
#define KIV_AEG(op, nome) {O::op, nome, nome, {"return", "DocumentElement"}}
constexpr LinhaOperacaoWS kOperacoes[] = {
    KIV_AEG(Recepcionar, "RecepcionarLoteRps"),
    KIV_AEG(RecepcionarSincrono, "RecepcionarLoteRpsSincrono"),
    KIV_AEG(ConsultarLote, "ConsultarLoteRps"),
    KIV_AEG(ConsultarNFSePorRps, "ConsultarNfsePorRps"),
    KIV_AEG(ConsultarNFSePorFaixa, "ConsultarNfsePorFaixa"),
    KIV_AEG(ConsultarNFSeServicoPrestado, "ConsultarNfseServicoPrestado"),
    KIV_AEG(ConsultarNFSeServicoTomado, "ConsultarNfseServicoTomado"),
    KIV_AEG(GerarNFSe, "GerarNfse"),
    KIV_AEG(Cancelar, "CancelarNfse"),
    KIV_AEG(SubstituirNFSe, "SubstituirNfse"),
};
#undef KIV_AEG

FormaChamada forma()
{
    FormaChamada f;
    f.prefixo = QStringLiteral("urn");
    f.uri = QString::fromLatin1(kUrn);
    f.declaracaoNoElemento = true;
    f.acao = f.uri + QLatin1Char('#');
    // The header tag is emptied, and Configuracao below builds no DadosCabecalho of its own.
    f.tagCabecalho.clear();
    f.documentoInterno = {QStringLiteral("return")};
    return f;
}

// The message root each service rebuilds, as it is written.
const char* raizReescrita(TMetodo m)
{
    // The root does not follow from the operation name: the query by RPS is called as
    // ConsultarNfsePorRps, yet its root is ConsultarNfseRpsEnvio. The string is also sent as
    // VersaoMetodo, so editing it changes two places in the message.
    switch (m) {
    case TMetodo::tmRecepcionar: return "EnviarLoteRpsEnvio";
    case TMetodo::tmRecepcionarSincrono: return "EnviarLoteRpsSincronoEnvio";
    case TMetodo::tmConsultarLote: return "ConsultarLoteRpsEnvio";
    case TMetodo::tmConsultarNFSePorRps: return "ConsultarNfseRpsEnvio";
    case TMetodo::tmConsultarNFSePorFaixa: return "ConsultarNfsePorFaixaEnvio";
    case TMetodo::tmConsultarNFSeServicoPrestado: return "ConsultarNfseServicoPrestadoEnvio";
    case TMetodo::tmConsultarNFSeServicoTomado: return "ConsultarNfseServicoTomadoEnvio";
    case TMetodo::tmCancelarNFSe: return "CancelarNfseEnvio";
    case TMetodo::tmGerar: return "GerarNfseEnvio";
    case TMetodo::tmSubstituirNFSe: return "SubstituirNfseEnvio";
    // A null result tells ValidarSchema to leave the message as the base made it.
    default: return nullptr;
    }
}

} // namespace

class TZUDaNFSeXWebserviceAEG202 : public TZUDaNFSeXWebserviceAbrasf2<TZUDaNFSeXWebserviceSoap11> {
public:
    TZUDaNFSeXWebserviceAEG202(TZUDaNFSeX* o, TMetodo m, const QString& url, const QString& metodo)
        : TZUDaNFSeXWebserviceAbrasf2(forma(), kOperacoes, o, m, url, metodo)
    {
    }
};

class TNFSeW_AEG202 : public TNFSeW_ABRASFv2 {
public:
    using TNFSeW_ABRASFv2::TNFSeW_ABRASFv2;
};

class TNFSeR_AEG202 : public TNFSeR_ABRASFv2 {
public:
    using TNFSeR_ABRASFv2::TNFSeR_ABRASFv2;
};

void TZUDaNFSeProviderAEG202::Configuracao()
{
    TZUDaNFSeProviderABRASFv2::Configuracao();
    // Two separate switches are turned off: the certificate on the HTTP connection and the demand
    // that one be configured. The keys required below are the ones ValidarSchema writes into
    // MetodoInfo.
    FConfigGeral.UseCertificateHTTP = false;
    TZUDaNFSeXAutenticacao& aut = FConfigGeral.Autenticacao;
    aut.RequerCertificado = false;
    aut.RequerChaveAcesso = aut.RequerChaveAutorizacao = true;
    // ValidarSchema writes "2.02" again as a literal in VersaoNumero, so a change of version has
    // to be made in both places.
    FConfigWebServices.VersaoDados = FConfigWebServices.VersaoAtrib = QStringLiteral("2.02");
    FConfigMsgDados.GerarNSLoteRps = true;
}

std::unique_ptr<TNFSeWClass> TZUDaNFSeProviderAEG202::CriarGeradorXml(TNFSe& ANFSe)
{
    return std::make_unique<TNFSeW_AEG202>(ANFSe, *this);
}

std::unique_ptr<TNFSeRClass> TZUDaNFSeProviderAEG202::CriarLeitorXml(TNFSe& ANFSe)
{
    return std::make_unique<TNFSeR_AEG202>(ANFSe, *this);
}

std::unique_ptr<TZUDaNFSeXWebservice> TZUDaNFSeProviderAEG202::CriarClienteWebService(TMetodo AMetodo)
{
    return ClienteMunicipal<TZUDaNFSeXWebserviceAEG202>(*this, AMetodo);
}

// The message each service sends: what its root holds, under the root the service names, with the
// issuer's keys and the method after it.
void TZUDaNFSeProviderAEG202::ValidarSchema(TNFSeWebserviceResponse& Response, TMetodo aMetodo)
{
    // The base must run before the rebuild, which takes its content from what the base leaves in
    // ArquivoEnvio.
    TZUDaNFSeProviderABRASFv2::ValidarSchema(Response, aMetodo);
    const char* raiz = raizReescrita(aMetodo);
    if (!raiz)
        return;
    const TEmitenteConfNFSe& e = Componente().Configuracoes().Geral().Emitente;
    const QString r = QString::fromLatin1(raiz);
    // For tmGerar this yields a MetodoInfo with Seguranca, holding ChaveAcesso and
    // ChaveAutorizacao, followed by Versao, holding 2.02 and GerarNfseEnvio.
    const QString metodoInfo = soap::Montar(E::Grupo(
        QStringLiteral("MetodoInfo"),
        {E::Grupo(QStringLiteral("Seguranca"), {E::Com(QStringLiteral("ChaveAcesso"), e.WSChaveAcesso),
                                                E::Com(QStringLiteral("ChaveAutorizacao"), e.WSChaveAutoriz)}),
         E::Grupo(QStringLiteral("Versao"),
                  {E::Com(QStringLiteral("VersaoNumero"), QStringLiteral("2.02")), E::Com(QStringLiteral("VersaoMetodo"), r)})}));
    try {
        // The assignment happens only after NovaRaiz returns; if it throws, ArquivoEnvio keeps the
        // base's message and Response gains an X999 error.
        Response.ArquivoEnvio = arvore::NovaRaiz(Response.ArquivoEnvio, r, QString::fromLatin1(kNamespace), metodoInfo);
    } catch (const std::exception& ex) {
        erro(Response, "X999", QStringLiteral("Erro de Conexão: ") + textoDoErro(ex));
    }
}

// Every "Resultado" of the reply is one of its errors, in the order given.
void TZUDaNFSeProviderAEG202::ProcessarMensagemErros(const XmlNode& RootNode, TNFSeWebserviceResponse& Response,
                                                     const QString&, const QString&)
{
    // Without a root there is nothing to read and Erros stays as it was. The two tag parameters
    // are left unnamed because the element names are fixed here.
    if (!RootNode)
        return;
    for (const XmlNode& r : RootNode.childElements(QStringLiteral("Resultado"))) {
        // The item is added before its fields are read, so a Resultado counts as an error even
        // when its code or text is empty.
        TNFSeEventoCollectionItem& i = Response.Erros.New();
        i.Codigo = texto(r, "ResultadoCodigo");
        i.Descricao = texto(r, "ResultadoErro");
    }
}

} // namespace kiv::fiscal::nfse
