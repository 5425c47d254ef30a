/*
 * Sets up the ISSFortaleza provider on ABRASF version 1 and handles its calls. Configuracao fixes
 * prefixes, namespaces, signatures and schema files; the factories then supply the city's writer,
 * reader and SOAP client. For each operation the client wraps the header and the message in the
 * element its table names. The cancellation has its own code at both ends: PrepararCancelaNFSe
 * builds the request from those same settings, and TratarRetornoCancelaNFSe turns the reply into a
 * result.
 */
#include "fiscal/nfse/providers/issfortaleza/TZUDaNFSeProviderISSFortaleza.h"

#include "fiscal/nfse/TZUDaNFSeX.h"
#include "fiscal/nfse/providers/ABRASFComum.h"
#include "fiscal/nfse/providers/ProvedorMunicipal.h"
#include "fiscal/nfse/providers/issfortaleza/TNFSeISSFortaleza.h"
#include "fiscal/nfse/webservice/TZUDaNFSeXWebserviceTabela.h"

namespace kiv::fiscal::nfse {

using namespace abrasf;
using E = soap::Elemento;
using O = OperacaoWS;

namespace {

// The city's service namespace, the same in both environments, when the municipality's table gives none.
constexpr const char* kServico = "http://www.issfortaleza.com.br";

// `acao` holds the message element; the header goes in "Cabecalho" but for the cancellation.
constexpr LinhaOperacaoWS kOperacoes[] = {
    {O::Recepcionar, "ns1:RecepcionarLoteRpsV4", "EnviarLoteRpsEnvio", {"EnviarLoteRpsResposta", "EnviarLoteRpsResposta"}},
    {O::ConsultarLote, "ns1:ConsultarLoteRpsV4", "ConsultarLoteRpsEnvio",
     {"ConsultarLoteRpsResposta", "ConsultarLoteRpsResposta"}},
    {O::ConsultarSituacao, "ns1:ConsultarSituacaoLoteRpsV3", "ConsultarSituacaoLoteRpsEnvio",
     {"ConsultarSituacaoLoteRpsResposta", "ConsultarSituacaoLoteRpsResposta"}},
    {O::ConsultarNFSePorRps, "ns1:ConsultarNfsePorRpsV4", "ConsultarNfseRpsEnvio",
     {"ConsultarNfseRpsResposta", "ConsultarNfseRpsResposta"}},
    {O::ConsultarNFSe, "ns1:ConsultarNfseV4", "ConsultarNfseEnvio", {"ConsultarNfseResposta", "ConsultarNfseResposta"}},
    {O::Cancelar, "ns1:CancelarNfse", "CancelarNfseEnvio", {"CancelarNfseResposta", "CancelarNfseResposta"}},
};

// Joins a path to the common root of the namespaces, so raiz("/tipos_v03.xsd") is kRaizGinfes
// followed by that text.
QString raiz(const char* caminho) { return QString::fromLatin1(TZUDaNFSeProviderISSFortaleza::kRaizGinfes) + QLatin1String(caminho); }

} // namespace

// SOAP 1.1 client driven by kOperacoes; it supplies only the shape of the body and the action.
class TZUDaNFSeXWebserviceISSFortaleza : public TZUDaNFSeXWebserviceTabela<TZUDaNFSeXWebserviceSoap11> {
public:
    TZUDaNFSeXWebserviceISSFortaleza(TZUDaNFSeX* AOwner, TMetodo AMetodo, const QString& AURL, const QString& AMethod)
        : TZUDaNFSeXWebserviceTabela(kOperacoes, AOwner, AMetodo, AURL, AMethod)
    {
        // These are the reply elements named in the rows of kOperacoes, so an operation added
        // there needs its reply here too.
        DocumentoInterno = {QStringLiteral("EnviarLoteRpsResposta"), QStringLiteral("ConsultarLoteRpsResposta"),
                            QStringLiteral("ConsultarSituacaoLoteRpsResposta"), QStringLiteral("ConsultarNfseRpsResposta"),
                            QStringLiteral("ConsultarNfseResposta"), QStringLiteral("CancelarNfseResposta")};
    }

protected:
    // Builds the operation's element with the header first and the message second. For Recepcionar
    // that is "ns1:RecepcionarLoteRpsV4" holding "Cabecalho" and "EnviarLoteRpsEnvio".
    QString Corpo(const LinhaOperacaoWS& l, const QString& ACabecalho, const QString& AMSG) override
    {
        QList<E> partes;
        if (l.operacao != O::Cancelar)
            partes << E::Com(QStringLiteral("Cabecalho"), ACabecalho);
        partes << E::Com(QString::fromLatin1(l.acao), AMSG);
        // The names in the table already carry "ns1:", so the prefix has to be declared on this
        // element or the body would not be valid XML with namespaces.
        return soap::Montar(E::Grupo(QString::fromLatin1(l.elemento), partes,
                                     {{QStringLiteral("xmlns:ns1"),
                                       NamespaceDoServico(*Componente().Provider(), QString::fromLatin1(kServico))}}));
    }
    // The action is empty for all operations. This is also why the table's acao column is free to
    // hold the message element.
    QString Acao(const LinhaOperacaoWS&) override { return {}; }
};

void TZUDaNFSeProviderISSFortaleza::Configuracao()
{
    TZUDaNFSeProviderABRASFv1::Configuracao();
    FConfigGeral.QuebradeLinha = QStringLiteral(";");
    TConfigMsgDados& m = FConfigMsgDados;
    // "ns3" qualifies the message elements and "ns4" the RPS types, which the RPS writer also uses
    // as its default prefix.
    m.Prefixo = QStringLiteral("ns3");
    m.PrefixoTS = QStringLiteral("ns4");
    // The header is a fixed text made once here, with version 3 both as attribute and as element.
    // It stays at 3 although the sending schema below is a v04 file.
    m.DadosCabecalho = soap::Montar(E::Grupo(QStringLiteral("ns2:cabecalho"), {E::Com(QStringLiteral("versaoDados"), QStringLiteral("3"))},
                                             {{QStringLiteral("versao"), QStringLiteral("3")},
                                              {QStringLiteral("xmlns:ns2"), raiz("/cabecalho_v03.xsd")}}));
    m.XmlRps.xmlns = raiz("/tipos_v03.xsd");
    m.LoteRps.xmlns = raiz("/servico_enviar_lote_rps_envio_v03.xsd");
    m.ConsultarSituacao.xmlns = raiz("/servico_consultar_situacao_lote_rps_envio_v03.xsd");
    m.ConsultarLote.xmlns = raiz("/servico_consultar_lote_rps_envio_v03.xsd");
    m.ConsultarNFSeRps.xmlns = raiz("/servico_consultar_nfse_rps_envio_v03.xsd");
    m.ConsultarNFSe.xmlns = raiz("/servico_consultar_nfse_envio_v03.xsd");
    // The cancellation's namespace has no version suffix, unlike the others.
    m.CancelarNFSe.xmlns = raiz("/servico_cancelar_nfse_envio");
    m.CancelarNFSe.InfElemento = QStringLiteral("Prestador");
    // PrepararCancelaNFSe takes the name of the request's root element from here.
    m.CancelarNFSe.DocElemento = QStringLiteral("CancelarNfseEnvio");
    TConfigAssinar& a = FConfigAssinar;
    a.LoteRps = a.ConsultarSituacao = a.ConsultarLote = a.ConsultarNFSeRps = a.ConsultarNFSe = a.CancelarNFSe = true;
    SetSchema(QStringLiteral("***"));
    TConfigSchemas& s = FConfigSchemas;
    // File names and namespaces are separate settings: sending uses a v04 file and cancellation a
    // v02 one, while the sending namespace above remains v03.
    s.Recepcionar = QStringLiteral("servico_enviar_lote_rps_envio_v04.xsd");
    s.ConsultarSituacao = QStringLiteral("servico_consultar_situacao_lote_rps_envio_v03.xsd");
    s.ConsultarLote = QStringLiteral("servico_consultar_lote_rps_envio_v03.xsd");
    s.ConsultarNFSeRps = QStringLiteral("servico_consultar_nfse_rps_envio_v03.xsd");
    s.ConsultarNFSe = QStringLiteral("servico_consultar_nfse_envio_v03.xsd");
    s.CancelarNFSe = QStringLiteral("servico_cancelar_nfse_envio_v02.xsd");
}

std::unique_ptr<TNFSeWClass> TZUDaNFSeProviderISSFortaleza::CriarGeradorXml(TNFSe& ANFSe)
{
    return std::make_unique<TNFSeW_ISSFortaleza>(ANFSe, *this);
}

std::unique_ptr<TNFSeRClass> TZUDaNFSeProviderISSFortaleza::CriarLeitorXml(TNFSe& ANFSe)
{
    return std::make_unique<TNFSeR_ISSFortaleza>(ANFSe, *this);
}

std::unique_ptr<TZUDaNFSeXWebservice> TZUDaNFSeProviderISSFortaleza::CriarClienteWebService(TMetodo AMetodo)
{
    return ClienteMunicipal<TZUDaNFSeXWebserviceISSFortaleza>(*this, AMetodo);
}

void TZUDaNFSeProviderISSFortaleza::PrepararCancelaNFSe(TNFSeCancelaNFSeResponse& Response)
{
    const QString& numero = Response.InfCancelamento.NumeroNFSe;
    // Without a number there is nothing to cancel: the error is recorded and ArquivoEnvio is left
    // as it was.
    if (numero.isEmpty()) {
        erro(Response, "X108", QStringLiteral("Número da NFSe não informado."));
        return;
    }
    const TConfigMsgDados& m = FConfigMsgDados;
    // The cancellation's schema names its namespaces without the version: the RPS types too.
    const auto semVersao = [](QString uri) { return uri.remove(QStringLiteral("_v03.xsd")); };
    QList<std::pair<QString, QString>> ns;
    // p is for the message elements, p2 for the provider's identification. Each stays empty when
    // its namespace or prefix is not configured, and the names are then written without a prefix.
    QString p, p2;
    if (!m.CancelarNFSe.xmlns.isEmpty()) {
        ns.append(Declaracao(m.Prefixo, semVersao(m.CancelarNFSe.xmlns)));
        if (!m.Prefixo.isEmpty())
            p = m.Prefixo + QLatin1Char(':');
    }
    if (!m.XmlRps.xmlns.isEmpty()) {
        // The types' namespace is declared only if it differs from the cancellation's. As
        // configured it does, and semVersao turns "/tipos_v03.xsd" into "/tipos" at the end of it.
        if (m.XmlRps.xmlns != m.CancelarNFSe.xmlns)
            ns.append(Declaracao(m.PrefixoTS, semVersao(m.XmlRps.xmlns)));
        if (!m.PrefixoTS.isEmpty())
            p2 = m.PrefixoTS + QLatin1Char(':');
    }
    // The provider in the request is the issuer of the component's settings, not one read from a
    // note. The municipal registration is added only when it is filled in.
    const TEmitenteConfNFSe& e = Componente().Configuracoes().Geral().Emitente;
    QList<E> prestador = {E::Com(p2 + QStringLiteral("Cnpj"), soDigitos(e.CNPJ))};
    if (!e.InscMun.isEmpty())
        prestador << E::Com(p2 + QStringLiteral("InscricaoMunicipal"), e.InscMun);
    // With the configured prefixes this gives "ns3:CancelarNfseEnvio" holding "ns3:Prestador",
    // with "ns4:Cnpj" and perhaps "ns4:InscricaoMunicipal", and then "ns3:NumeroNfse".
    Response.ArquivoEnvio = soap::Montar(E::Grupo(p + m.CancelarNFSe.DocElemento,
                                                  {E::Grupo(p + QStringLiteral("Prestador"), prestador),
                                                   E::Com(p + QStringLiteral("NumeroNfse"), numero)},
                                                  ns));
}

void TZUDaNFSeProviderISSFortaleza::TratarRetornoCancelaNFSe(TNFSeCancelaNFSeResponse& Response)
{
    // Inside the lambda, raiz is the root of the reply and hides the function of the same name
    // above.
    comResposta(Response, [&](const XmlNode& raiz) {
        // The town's messages are collected first because the tests below depend on the count of
        // errors.
        ProcessarMensagemErros(raiz, Response, QStringLiteral("ListaMensagemRetorno"), QStringLiteral("MensagemRetorno"));
        Response.Sucesso = Response.Erros.Count() == 0;
        TRetCancelamento& ret = Response.RetCancelamento;
        const QString sucesso = texto(raiz, "Sucesso");
        // Brings the reply's spellings to one: "TRUE" and "1" become "true", any other text
        // "false", and an absent element stays empty, so no answer can be told from a refusal.
        ret.Sucesso = sucesso.isEmpty() ? QString()
                                        : (sucesso.compare(u"true", Qt::CaseInsensitive) == 0 || sucesso == u"1"
                                               ? QStringLiteral("true")
                                               : QStringLiteral("false"));
        ret.DataHora = data(raiz, "DataHora", FpFormatoDataHora);
        // Without a message of the town, only a "true" says the note was cancelled.
        if (Response.Erros.Count() == 0 && ret.Sucesso != u"true")
            erro(Response, "X204", QStringLiteral("Confirmação do Cancelamento não encontrada."));
    });
}

} // namespace kiv::fiscal::nfse
