/*
 * Sends version 1 ABRASF messages in two shapes, chosen row by row from kOperacoes. A row that
 * names an ABRASF element has its content unwrapped and placed beside the issuer's access key; a
 * row with an empty name gets the header and the message as escaped text. The provider's
 * Configuracao demands the access key that Corpo later reads from the component's settings, so the
 * two belong together. The provider creates the writer, the reader and the web service client, and
 * the client builds the envelope from the row of the operation in use.
 */
#include "fiscal/nfse/providers/kalana/TZUDaNFSeProviderKalana.h"

#include "fiscal/nfse/TZUDaNFSeX.h"
#include "fiscal/nfse/providers/ProvedorMunicipal.h"
#include "fiscal/nfse/providers/TNFSeR_ABRASFv1.h"
#include "fiscal/nfse/providers/TNFSeW_ABRASFv1.h"
#include "fiscal/nfse/webservice/TZUDaNFSeXWebserviceTabela.h"

namespace kiv::fiscal::nfse {

using E = soap::Elemento;
using O = OperacaoWS;

namespace {

constexpr const char* kServico = "http://www.kalana.com.br/wsnfe";

// `acao` names the ABRASF element whose content goes; "parametro" marks where the key goes ("fim": last).
constexpr LinhaOperacaoWS kOperacoes[] = {
    {O::Recepcionar, "wsn:EnviarLoteRpsEnvio", "EnviarLoteRpsEnvio", {"EnviarLoteRpsResposta"}},
    {O::ConsultarLote, "wsn:ConsultarLoteRpsEnvio", "ConsultarLoteRpsEnvio", {"ConsultarLoteRpsResposta"}},
    {O::ConsultarSituacao, "wsn:ConsultarSituacaoLoteRpsEnvio", "ConsultarSituacaoLoteRpsEnvio",
     {"ConsultarSituacaoLoteRpsResposta"}, soap::Forma::Marcacao, "fim"},
    {O::ConsultarNFSePorRps, "wsn:ConsultarNfsePorRpsEnvio", "ConsultarNfseRpsEnvio", {"ConsultarNfsePorRpsResposta"}},
    {O::ConsultarNFSe, "wsn:ConsultarNfseRequest", "", {"outputXML", "ConsultarNfseResposta"}},
    {O::Cancelar, "wsn:CancelarNfseRequest", "", {"outputXML", "CancelarNfseResposta"}},
};

} // namespace

// The SOAP 1.1 client driven by kOperacoes. The operation names in the table already carry the
// "wsn:" prefix, so Namespaces has to declare exactly that prefix or the envelope would not be
// well formed as to namespaces.
class TZUDaNFSeXWebserviceKalana : public TZUDaNFSeXWebserviceTabela<TZUDaNFSeXWebserviceSoap11> {
public:
    TZUDaNFSeXWebserviceKalana(TZUDaNFSeX* AOwner, TMetodo AMetodo, const QString& AURL, const QString& AMethod)
        : TZUDaNFSeXWebserviceTabela(kOperacoes, AOwner, AMetodo, AURL, AMethod)
    {
        // Names the element that holds the reply as an inner document; the two header-and-message
        // rows list it before the ABRASF reply.
        DocumentoInterno = {QStringLiteral("outputXML")};
    }

protected:
    QString Corpo(const LinhaOperacaoWS& l, const QString& ACabecalho, const QString& AMSG) override
    {
        const QString elemento = QString::fromLatin1(l.elemento);
        // An empty `acao` selects the header-and-message form, as in the NFS-e query and the
        // cancellation. The test reads the first character, so a row must hold an empty string
        // there and not a null pointer.
        if (!*l.acao)
            return CorpoCabecalhoDados(elemento, QStringLiteral("nfseCabecMsg"), ACabecalho, QStringLiteral("nfseDadosMsg"),
                                       AMSG, soap::Forma::Texto);
        // The key in its element, beside what the ABRASF message holds (the message's own element goes).
        const E chave = E::Com(QStringLiteral("Chave"), Componente().Configuracoes().Geral().Emitente.WSChaveAcesso);
        const E conteudo = E::Com({}, soap::ConteudoSemNamespace(AMSG), soap::Forma::Marcacao);
        // qstrcmp accepts a null pointer and reports it as different, so a row without `parametro`
        // puts the key first. ConsultarSituacao, marked "fim", gives the content and then "Chave";
        // Recepcionar gives "Chave" and then the content.
        return soap::Montar(E::Grupo(elemento, qstrcmp(l.parametro, "fim") == 0 ? QList<E>{conteudo, chave}
                                                                               : QList<E>{chave, conteudo}));
    }
    QString Acao(const LinhaOperacaoWS&) override { return {}; }
    QStringList Namespaces(const LinhaOperacaoWS&) override
    {
        return {DeclaracaoNamespace(QStringLiteral("wsn"), NamespaceDoServico(*Componente().Provider(), QString::fromLatin1(kServico)))};
    }
};

class TNFSeW_Kalana : public TNFSeW_ABRASFv1 {
public:
    using TNFSeW_ABRASFv1::TNFSeW_ABRASFv1;
    void Configuracao() override
    {
        // The base settings go first, since they would otherwise be free to overwrite the item
        // format chosen here.
        TNFSeW_ABRASFv1::Configuracao();
        FormatoItemListaServico = TFormatoItemListaServico::filsSemFormatacao;
    }
};

class TNFSeR_Kalana : public TNFSeR_ABRASFv1 {
public:
    using TNFSeR_ABRASFv1::TNFSeR_ABRASFv1;
};

void TZUDaNFSeProviderKalana::Configuracao()
{
    TZUDaNFSeProviderABRASFv1::Configuracao();
    FConfigGeral.UseCertificateHTTP = false;
    FConfigGeral.Autenticacao.RequerCertificado = false;
    // Corpo puts this key in four of the six operations, so the requirement must stay on while
    // those rows exist.
    FConfigGeral.Autenticacao.RequerChaveAcesso = true;
}

std::unique_ptr<TNFSeWClass> TZUDaNFSeProviderKalana::CriarGeradorXml(TNFSe& ANFSe)
{
    return std::make_unique<TNFSeW_Kalana>(ANFSe, *this);
}

std::unique_ptr<TNFSeRClass> TZUDaNFSeProviderKalana::CriarLeitorXml(TNFSe& ANFSe)
{
    return std::make_unique<TNFSeR_Kalana>(ANFSe, *this);
}

std::unique_ptr<TZUDaNFSeXWebservice> TZUDaNFSeProviderKalana::CriarClienteWebService(TMetodo AMetodo)
{
    return ClienteMunicipal<TZUDaNFSeXWebserviceKalana>(*this, AMetodo);
}

} // namespace kiv::fiscal::nfse
