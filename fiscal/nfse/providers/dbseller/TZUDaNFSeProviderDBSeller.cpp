/*
 * Runs the ABRASF version 1 flow against the DBSeller service, and against Contass through
 * subclasses that change only the types created. The webservice class picks a row of kOperacoes,
 * puts the message into it and declares a namespace derived from the service address. Error
 * reading goes through MensagensDBSeller, a free function that takes the base reader as a callback
 * so that providers with different base classes can share the rule.
 */
#include "fiscal/nfse/providers/dbseller/TZUDaNFSeProviderDBSeller.h"

#include "fiscal/nfse/TZUDaNFSeX.h"
#include "fiscal/nfse/providers/ABRASFComum.h"
#include "fiscal/nfse/providers/ProvedorMunicipal.h"

namespace kiv::fiscal::nfse {

using namespace abrasf;
using O = OperacaoWS;

namespace {

// The names in braces are the path to the reply, outermost first. The third column is empty
// because Corpo puts the message in a fixed "xml" element and does not read it.
constexpr LinhaOperacaoWS kOperacoes[] = {
    {O::Recepcionar, "e:RecepcionarLoteRps", "", {"return", "EnviarLoteRpsResposta"}},
    {O::ConsultarLote, "e:ConsultarLoteRps", "", {"return", "ConsultarLoteRpsResposta"}},
    {O::ConsultarSituacao, "e:ConsultarSituacaoLoteRps", "", {"return", "ConsultarSituacaoLoteRpsResposta"}},
    {O::ConsultarNFSePorRps, "e:ConsultarNfsePorRps", "", {"return", "ConsultarNfseRpsResposta"}},
    {O::ConsultarNFSe, "e:ConsultarNfse", "", {"return", "ConsultarNfseResposta"}},
    {O::Cancelar, "e:CancelarNfse", "", {"return", "CancelarNfseResposta"}},
};

} // namespace

TZUDaNFSeXWebserviceDBSeller::TZUDaNFSeXWebserviceDBSeller(TZUDaNFSeX* AOwner, TMetodo AMetodo, const QString& AURL,
                                                           const QString& AMethod)
    : TZUDaNFSeXWebserviceTabela(kOperacoes, AOwner, AMetodo, AURL, AMethod)
{
    DocumentoInterno = {QStringLiteral("return")};
}

QString TZUDaNFSeXWebserviceDBSeller::Corpo(const LinhaOperacaoWS& l, const QString&, const QString& AMSG)
{
    // The header argument is ignored: only the message travels, inside CDATA so that its markup
    // needs no escaping.
    return CorpoMensagem(QString::fromLatin1(l.elemento), QStringLiteral("xml"), AMSG, soap::Forma::CData);
}

QStringList TZUDaNFSeXWebserviceDBSeller::Namespaces(const LinhaOperacaoWS&)
{
    // One trailing slash is removed so that the join does not double it: bases ending in "town"
    // and "town/" both give "town/webservice/index/producao" in production, and "homologacao"
    // otherwise. The namespace thus follows the configured address.
    QString base = BaseURL();
    if (base.endsWith(QLatin1Char('/')))
        base.chop(1);
    const bool producao = Componente().Provider()->ConfigGeral().Ambiente == TZUDaTipoAmbiente::taProducao;
    return {DeclaracaoNamespace(QStringLiteral("e"), base + QStringLiteral("/webservice/index/")
                                                         + (producao ? QStringLiteral("producao") : QStringLiteral("homologacao")))};
}

void TNFSeW_DBSeller::Configuracao()
{
    TNFSeW_ABRASFv1::Configuracao();
    NrOcorrRegimeEspecialTributacao = -1;
}

void TZUDaNFSeProviderDBSeller::Configuracao()
{
    TZUDaNFSeProviderABRASFv1::Configuracao();
    // These changes come after the base configuration, which would otherwise overwrite them. The
    // Id name is cleared and the URI left out as a pair, since a signature URI would refer to that
    // Id.
    FConfigGeral.Identificador.clear();
    FConfigAssinar.LoteRps = true;
    FConfigAssinar.IncluirURI = false;
}

std::unique_ptr<TNFSeWClass> TZUDaNFSeProviderDBSeller::CriarGeradorXml(TNFSe& ANFSe)
{
    return std::make_unique<TNFSeW_DBSeller>(ANFSe, *this);
}

std::unique_ptr<TNFSeRClass> TZUDaNFSeProviderDBSeller::CriarLeitorXml(TNFSe& ANFSe)
{
    return std::make_unique<TNFSeR_DBSeller>(ANFSe, *this);
}

std::unique_ptr<TZUDaNFSeXWebservice> TZUDaNFSeProviderDBSeller::CriarClienteWebService(TMetodo AMetodo)
{
    return ClienteMunicipal<TZUDaNFSeXWebserviceDBSeller>(*this, AMetodo);
}

// Tries three sources in order and stops at the first that applies: the requested list, the
// service's own error element, then the base reader again for other lists. The callback therefore
// runs at most once, and no message is added twice.
void MensagensDBSeller(const XmlNode& raiz, TNFSeWebserviceResponse& Response, const QString& AListTag,
                       const std::function<void()>& base)
{
    if (raiz.childByLocalName(AListTag)) {
        base();
        return;
    }
    const XmlNode e = filho(raiz, "ErroWebServiceResposta");
    const QString mensagem = texto(e, "MensagemErro");
    // The text decides, not the code: an error element with "CodigoErro" but no "MensagemErro" is
    // not recorded here and falls through to the base reader.
    if (!mensagem.isEmpty()) {
        TNFSeEventoCollectionItem& i = Response.Erros.New();
        i.Codigo = texto(e, "CodigoErro");
        i.Descricao = mensagem;
        return;
    }
    // Messages the service put in another list are the town's too: they are read rather than lost.
    base();
}

void TZUDaNFSeProviderDBSeller::ProcessarMensagemErros(const XmlNode& raiz, TNFSeWebserviceResponse& Response,
                                                       const QString& AListTag, const QString& AMessageTag)
{
    // The base version is called by its qualified name; an unqualified virtual call would come
    // back to this override and never end.
    MensagensDBSeller(raiz, Response, AListTag, [&] {
        TZUDaNFSeProviderABRASFv1::ProcessarMensagemErros(raiz, Response, AListTag, AMessageTag);
    });
}

std::unique_ptr<TNFSeWClass> TZUDaNFSeProviderContass::CriarGeradorXml(TNFSe& ANFSe)
{
    return std::make_unique<TNFSeW_Contass>(ANFSe, *this);
}

std::unique_ptr<TNFSeRClass> TZUDaNFSeProviderContass::CriarLeitorXml(TNFSe& ANFSe)
{
    return std::make_unique<TNFSeR_Contass>(ANFSe, *this);
}

std::unique_ptr<TZUDaNFSeXWebservice> TZUDaNFSeProviderContass::CriarClienteWebService(TMetodo AMetodo)
{
    return ClienteMunicipal<TZUDaNFSeXWebserviceContass>(*this, AMetodo);
}

} // namespace kiv::fiscal::nfse
