/*
 * Sends ABRASF 2.01 messages that carry the issuer's credentials in their own XML.
 * ChecarCredenciais reports a missing credential, and ValidarSchema lets the base do its work on
 * the message, inserts the credentials and signs again where the insertion touched signed content.
 * The SOAP client then wraps the result using the element names in kOperacoes, from which forma
 * also learns where the replies are held. Inserting must stay between the base's validation and
 * the second signature, as each step works on the text left in ArquivoEnvio by the one before.
 */
#include "fiscal/nfse/providers/adm/TZUDaNFSeProviderAdm.h"

#include "fiscal/nfse/TZUDaNFSeX.h"
#include "fiscal/nfse/providers/ABRASFComum.h"
#include "fiscal/nfse/providers/Abrasf2Municipal.h"
#include "fiscal/nfse/providers/TNFSeR_ABRASFv2.h"
#include "fiscal/nfse/providers/TNFSeW_ABRASFv2.h"

namespace kiv::fiscal::nfse {

using O = OperacaoWS;
using E = soap::Elemento;

namespace {

// Each row holds the operation, its call element, an empty action and the reply names, with the
// Result element first; forma relies on that position. Call and reply names cannot be derived from
// each other: the query by RPS goes out as ConsultarNfseRpsRequest and comes back as
// ConsultarNfsePorRpsResult.
constexpr LinhaOperacaoWS kOperacoes[] = {
    {O::Recepcionar, "RecepcionarLoteRpsRequest", "", {"RecepcionarLoteRpsResult", "EnviarLoteRpsResposta"}},
    {O::RecepcionarSincrono, "RecepcionarLoteRpsSincronoRequest", "",
     {"RecepcionarLoteRpsSincronoResult", "EnviarLoteRpsSincronoResposta"}},
    {O::ConsultarLote, "ConsultarLoteRpsRequest", "", {"ConsultarLoteRpsResult", "ConsultarLoteRpsResposta"}},
    {O::ConsultarNFSePorRps, "ConsultarNfseRpsRequest", "", {"ConsultarNfsePorRpsResult", "ConsultarNfsePorRpsResposta"}},
    {O::ConsultarNFSePorFaixa, "ConsultarNfsePorFaixaRequest", "",
     {"ConsultarNfsePorFaixaResult", "ConsultarNfsePorFaixaResposta"}},
    {O::ConsultarNFSeServicoPrestado, "ConsultarNfseServicoPrestadoRequest", "",
     {"ConsultarNfseServicoPrestadoResult", "ConsultarNfseServicoPrestadoResposta"}},
    {O::ConsultarNFSeServicoTomado, "ConsultarNfseServicoTomadoRequest", "",
     {"ConsultarNfseServicoTomadoResult", "ConsultarNfseServicoTomadoResposta"}},
    {O::GerarNFSe, "GerarNfseRequest", "", {"GerarNfseResult", "GerarNfseResposta"}},
    {O::Cancelar, "CancelarNfseRequest", "", {"CancelarNfseResult", "CancelarNfseResposta"}},
    {O::SubstituirNFSe, "SubstituirNfseRequest", "", {"SubstituirNfseResult", "SubstituirNfseResposta"}},
};

FormaChamada forma(TZUDaNFSeX* o)
{
    FormaChamada f;
    f.prefixo = QStringLiteral("nfse");
    f.uri = DoAmbiente(*o->Provider(), &TWebserviceInfo::NameSpace);
    f.declaracaoNoElemento = true;
    f.semAcao = true;
    // The list is emptied and refilled with the first reply name of each row, such as
    // GerarNfseResult for GerarNFSe. Taking the names from the table keeps both in step when a row
    // is added or renamed.
    f.documentoInterno.clear();
    for (const LinhaOperacaoWS& l : kOperacoes)
        f.documentoInterno << QString::fromLatin1(l.resposta[0]);
    return f;
}

// The schema namespace of Adm's messages when the municipality's table gives none.
constexpr const char* kNamespaceAdm = "http://www.abrasf.org.br/manual/nfse_v201.xsd";

} // namespace

class TZUDaNFSeXWebserviceAdm201 : public TZUDaNFSeXWebserviceAbrasf2<TZUDaNFSeXWebserviceSoap11> {
public:
    TZUDaNFSeXWebserviceAdm201(TZUDaNFSeX* o, TMetodo m, const QString& url, const QString& metodo)
        : TZUDaNFSeXWebserviceAbrasf2(forma(o), kOperacoes, o, m, url, metodo)
    {
    }
};

class TNFSeW_Adm201 : public TNFSeW_ABRASFv2 {
public:
    using TNFSeW_ABRASFv2::TNFSeW_ABRASFv2;
    void Configuracao() override
    {
        TNFSeW_ABRASFv2::Configuracao();
        TagTomador = QStringLiteral("TomadorServico");
    }
};

class TNFSeR_Adm201 : public TNFSeR_ABRASFv2 {
public:
    using TNFSeR_ABRASFv2::TNFSeR_ABRASFv2;
};

void TZUDaNFSeProviderAdm201::Configuracao()
{
    TZUDaNFSeProviderABRASFv2::Configuracao();
    FConfigGeral.ModoEnvio = TmodoEnvio::meLoteAssincrono;
    TZUDaNFSeXAutenticacao& aut = FConfigGeral.Autenticacao;
    // The three flags match the three fields tested in ChecarCredenciais: login is WSUser, and the
    // keys are WSChaveAcesso and WSChaveAutoriz. A change to one list needs the same change in the
    // other and in the block built by ValidarSchema.
    aut.RequerLogin = aut.RequerChaveAcesso = aut.RequerChaveAutorizacao = true;
    TConfigAssinar& a = FConfigAssinar;
    a.Rps = a.LoteRps = a.CancelarNFSe = a.RpsGerarNFSe = a.RpsSubstituirNFSe = a.SubstituirNFSe = true;
    FConfigWebServices.VersaoDados = QStringLiteral("2.01");
    FConfigWebServices.VersaoAtrib = QStringLiteral("1.00");
    SetXmlNameSpace(DoAmbiente(*this, &TWebserviceInfo::XMLNameSpace, QString::fromLatin1(kNamespaceAdm)));
    FConfigMsgDados.DadosCabecalho = GerarCabecalho({});
    SetSchema(QStringLiteral("nfse_v201.xsd"));
}

// The user names the request and the two keys go with it; no password is sent. The first one missing
// is the one named.
void TZUDaNFSeProviderAdm201::ChecarCredenciais(TNFSeWebserviceResponse& Response)
{
    // A value made of blanks alone counts as missing. The else-if chain adds at most one error per
    // call: with WSUser filled and both keys empty, only X124 is reported.
    const TEmitenteConfNFSe& e = Componente().Configuracoes().Geral().Emitente;
    if (e.WSUser.trimmed().isEmpty())
        abrasf::erro(Response, "X119", QStringLiteral("Emitente.WSUser não informado."));
    else if (e.WSChaveAcesso.trimmed().isEmpty())
        abrasf::erro(Response, "X124", QStringLiteral("Emitente.WSChaveAcesso não informada."));
    else if (e.WSChaveAutoriz.trimmed().isEmpty())
        abrasf::erro(Response, "X125", QStringLiteral("Emitente.WSChaveAutoriz não informada."));
}

std::unique_ptr<TNFSeWClass> TZUDaNFSeProviderAdm201::CriarGeradorXml(TNFSe& ANFSe)
{
    return std::make_unique<TNFSeW_Adm201>(ANFSe, *this);
}

std::unique_ptr<TNFSeRClass> TZUDaNFSeProviderAdm201::CriarLeitorXml(TNFSe& ANFSe)
{
    return std::make_unique<TNFSeR_Adm201>(ANFSe, *this);
}

std::unique_ptr<TZUDaNFSeXWebservice> TZUDaNFSeProviderAdm201::CriarClienteWebService(TMetodo AMetodo)
{
    return ClienteMunicipal<TZUDaNFSeXWebserviceAdm201>(*this, AMetodo);
}

// The credentials go into the validated message, where each service wants them; what was signed is
// signed again over them, so the signature sent is that of what is sent.
void TZUDaNFSeProviderAdm201::ValidarSchema(TNFSeWebserviceResponse& Response, TMetodo aMetodo)
{
    // The base goes first, so its validation sees the message without the credential elements
    // added below.
    TZUDaNFSeProviderABRASFv2::ValidarSchema(Response, aMetodo);
    const TEmitenteConfNFSe& e = Componente().Configuracoes().Geral().Emitente;
    // Three sibling elements with no wrapper around them, built once and reused by each case that
    // inserts them.
    const QString bloco = soap::Montar(QList<E>{E::Com(QStringLiteral("Key"), e.WSChaveAcesso),
                                                E::Com(QStringLiteral("Auth"), e.WSChaveAutoriz),
                                                E::Com(QStringLiteral("RequestId"), e.WSUser)});
    // A reference, not a copy: each assignment to m is already in Response when the signing
    // methods, which receive only that object, are called.
    QString& m = Response.ArquivoEnvio;
    try {
        switch (aMetodo) {
        case TMetodo::tmRecepcionar:
        case TMetodo::tmRecepcionarSincrono:
            // In an ABRASF batch QuantidadeRps comes right before ListaRps, so the two insertions
            // give the order Key, Auth, RequestId, QuantidadeRps, Resposta, ListaRps.
            m = arvore::InserirAntes(m, QStringLiteral("QuantidadeRps"), bloco);
            m = arvore::InserirAntes(m, QStringLiteral("ListaRps"), soap::Montar(E::Com(QStringLiteral("Resposta"), QStringLiteral("1"))));
            // The cast yields null when Response is not an emission reply; signing again needs
            // both that type and the LoteRps flag.
            if (auto* emissao = dynamic_cast<TNFSeEmiteResponse*>(&Response); emissao && FConfigAssinar.LoteRps) {
                // The signature made before the insertion no longer matches the content. It is
                // taken out before signing, so that the stale one does not stay beside the new
                // one.
                m = arvore::SemAssinatura(m, {});
                AssinarEmitir(*emissao);
            }
            break;
        case TMetodo::tmConsultarLote:
        case TMetodo::tmConsultarNFSePorRps:
        case TMetodo::tmConsultarNFSePorFaixa:
        case TMetodo::tmConsultarNFSeServicoPrestado:
        // Queries take the block as the last children of Prestador and are not signed again;
        // Configuracao switches on no signature for them.
        case TMetodo::tmConsultarNFSeServicoTomado: m = arvore::InserirNoFim(m, QStringLiteral("Prestador"), bloco); break;
        case TMetodo::tmCancelarNFSe:
            // CodigoMunicipio lies inside the part of the cancellation request that ABRASF signs,
            // so inserting here invalidates the signature under Pedido, which is removed and made
            // again below.
            m = arvore::InserirAntes(m, QStringLiteral("CodigoMunicipio"), bloco);
            if (auto* c = dynamic_cast<TNFSeCancelaNFSeResponse*>(&Response); c && FConfigAssinar.CancelarNFSe) {
                m = arvore::SemAssinatura(m, QStringLiteral("Pedido"));
                AssinarCancelaNFSe(*c);
            }
            break;
        // Other methods, among them tmGerar and tmSubstituirNFSe, keep the message as the base
        // left it, without the block.
        default: break;
        }
    } catch (const std::exception& ex) {
        // A failure while inserting or signing ends as an X999 error in Response instead of an
        // exception for the caller. Steps that had already finished stay in ArquivoEnvio.
        abrasf::erro(Response, "X999", QStringLiteral("Erro de Conexão: ") + abrasf::textoDoErro(ex));
    }
}

} // namespace kiv::fiscal::nfse
