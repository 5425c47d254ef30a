/*
 * Adapts the ABRASF 2.02 provider to a service that authenticates by login and wraps its replies
 * in several layers. For each operation the webservice class finds a row in kOperacoes, builds the
 * body from it and later peels the reply down to the ABRASF element the provider's handlers
 * expect. The provider class sets the unit mode and the offered services, and reads the issued
 * notes itself. The "dat" namespace used in the body and the SOAPAction come from the same Servico
 * call, so the two stay in step.
 */
#include "fiscal/nfse/providers/datasmart/TZUDaNFSeProviderDataSmart.h"

#include "fiscal/nfse/TNFSe.h"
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

// The service's namespace (bound to "dat", its URI ending in "/") when the municipality's table gives none.
constexpr const char* kServico = "http://nfse.abrasf.org.br/";

// The remote name serves as both operation element and SOAPAction suffix, while the request
// element has a name of its own: "GerarNfse" is called with "GerarNfseEnvio".
#define KIV_DATASMART(op, nome, pedido) {O::op, nome, nome, {}, soap::Forma::Texto, pedido}
constexpr LinhaOperacaoWS kOperacoes[] = {
    KIV_DATASMART(GerarNFSe, "GerarNfse", "GerarNfseEnvio"),
    KIV_DATASMART(ConsultarNFSePorRps, "ConsultarNfsePorRps", "ConsultarNfsePorRpsEnvio"),
    KIV_DATASMART(ConsultarNFSePorFaixa, "ConsultarNfseFaixa", "ConsultarNfseFaixaEnvio"),
    KIV_DATASMART(Cancelar, "CancelarNfse", "CancelarNfseEnvio"),
};
#undef KIV_DATASMART

} // namespace

class TZUDaNFSeXWebserviceDataSmart202 : public TZUDaNFSeXWebserviceTabela<TZUDaNFSeXWebserviceSoap11> {
public:
    TZUDaNFSeXWebserviceDataSmart202(TZUDaNFSeX* o, TMetodo m, const QString& url, const QString& metodo)
        : TZUDaNFSeXWebserviceTabela(kOperacoes, o, m, url, metodo)
    {
        // The reply document sits inside "outputXML", so this name has to agree with the path
        // TratarXmlRetornado walks.
        DocumentoInterno = {QStringLiteral("outputXML")};
    }

protected:
    [[nodiscard]] QString Servico() { return NamespaceDoServico(*Componente().Provider(), QString::fromLatin1(kServico)); }

    // The issuer's login and the town's alias (the vendor's demonstration database outside production).
    QList<E> MontarDadosUsuario()
    {
        const TEmitenteConfNFSe& e = Componente().Configuracoes().Geral().Emitente;
        // The alias parameter counts only in production. In any other environment the
        // demonstration alias is sent even if the town has "AliasCidade" configured.
        const bool producao = Componente().Configuracoes().WebServices().AmbienteCodigo() == 1;
        const QString alias = producao ? Componente().Provider()->ConfigGeral().Params.ValorParametro(QStringLiteral("AliasCidade"))
                                       : QStringLiteral("BANCO_DEMONSTRACAO");
        return {E::Com(QStringLiteral("Username"), e.WSUser), E::Com(QStringLiteral("Password"), e.WSSenha),
                E::Com(QStringLiteral("Prefeitura"), alias)};
    }
    // The empty operation pointing at the request element, and that element.
    QString Corpo(const LinhaOperacaoWS& l, const QString& ACabecalho, const QString& AMSG) override
    {
        // The operation carries no data, only a reference: href "#1" points to the element whose
        // id is "1" below. The two values must change together or the reference points to nothing.
        const E operacao = E::Grupo(QStringLiteral("dat:") + QString::fromLatin1(l.elemento),
                                    {E::Grupo(QStringLiteral("parameters"), {}, {{QStringLiteral("href"), QStringLiteral("#1")}})});
        QList<E> dados{E::Com(QStringLiteral("nfseCabecMsg"), ACabecalho, l.forma),
                       E::Com(QStringLiteral("nfseDadosMsg"), AMSG, l.forma)};
        // The login fields follow header and message inside the same request element, so every
        // operation carries them.
        dados << MontarDadosUsuario();
        const E pedido = E::Grupo(QStringLiteral("nfse:") + QString::fromLatin1(l.parametro), dados,
                                  {{QStringLiteral("id"), QStringLiteral("1")}});
        // The two elements are siblings in the SOAP body, not nested, because the first refers to
        // the second by id.
        return soap::Montar(operacao) + soap::Montar(pedido);
    }
    // The namespace must end in "/" because the name is joined on directly, as in namespace +
    // "GerarNfse".
    QString Acao(const LinhaOperacaoWS& l) override { return Servico() + QString::fromLatin1(l.acao); }
    QStringList Namespaces(const LinhaOperacaoWS&) override
    {
        return {DeclaracaoNamespace(QStringLiteral("dat"), Servico()),
                DeclaracaoNamespace(QStringLiteral("nfse"), QString::fromLatin1(TZUDaNFSeProviderABRASFv2::kNamespace))};
    }
    // The reply is the document in "return"/"outputXML"; the town's messages come inside its own response
    // element, and the cancellation inside another: the ABRASF reply they hold is what is read.
    QString TratarXmlRetornado(const QString& aXML) override
    {
        // Each step below moves r one layer inward only when that layer exists. For
        // return/outputXML/gerarNfseResponse/X the result is X, while a reply whose root already
        // is the ABRASF element passes through unchanged.
        const QString s = TZUDaNFSeXWebserviceTabela::TratarXmlRetornado(aXML);
        XmlDocument doc;
        try {
            doc = XmlDocument::parse(s);
        } catch (const std::exception&) {
            return s; // not XML: the provider's reading says so
        }
        XmlNode r = doc.root();
        // An empty "outputXML" has no first child, so r becomes a null node and the method ends by
        // returning an empty string.
        if (const XmlNode saida = filho(filho(r, "return"), "outputXML"))
            r = saida.childElements().value(0);
        // At most one wrapper is removed, and the search stops at the first match.
        for (const char* envoltorio : {"gerarNfseResponse", "cancelarNfseResponse"})
            if (const XmlNode g = filho(r, envoltorio)) {
                r = g.childElements().value(0);
                break;
            }
        return r ? QString::fromUtf8(XmlDocument::elementToXml(r)) : QString();
    }
};

class TNFSeW_DataSmart202 : public TNFSeW_ABRASFv2 {
public:
    using TNFSeW_ABRASFv2::TNFSeW_ABRASFv2;
    // The base configuration runs first because the lines after it replace some of its defaults;
    // in the other order they would be lost.
    void Configuracao() override
    {
        TNFSeW_ABRASFv2::Configuracao();
        NrOcorrOutrasInformacoes = 0;
        NrOcorrCodTribMun_1 = -1;
        GerarIDDeclaracao = false;
        GerarIDRps = true;
    }
};

// Adds nothing to the ABRASF reader; it gives the layout macro below a reader type to name.
class TNFSeR_DataSmart202 : public TNFSeR_ABRASFv2 {
public:
    using TNFSeR_ABRASFv2::TNFSeR_ABRASFv2;
};

void TZUDaNFSeProviderDataSmart202::Configuracao()
{
    TZUDaNFSeProviderABRASFv2::Configuracao();
    FConfigGeral.UseCertificateHTTP = false;
    FConfigGeral.ModoEnvio = TmodoEnvio::meUnitario;
    FConfigGeral.Autenticacao.RequerCertificado = false;
    FConfigGeral.Autenticacao.RequerLogin = true;
    TZUDaNFSeXServicosDispobilizados& s = FConfigGeral.ServicosDisponibilizados;
    // These services have no row in kOperacoes, so the flags and that table have to be changed
    // together.
    s.EnviarLoteAssincrono = s.EnviarLoteSincrono = s.ConsultarLote = false;
    s.ConsultarServicoPrestado = s.ConsultarServicoTomado = s.SubstituirNfse = false;
    FConfigGeral.Particularidades.PermiteTagOutrasInformacoes = true;
    FConfigWebServices.VersaoDados = FConfigWebServices.VersaoAtrib = QStringLiteral("2.02");
    // Generated after the version fields are set, so 2.02 is already in force when the header is
    // built.
    FConfigMsgDados.DadosCabecalho = GerarCabecalho({});
}

// Supplies the definitions of CriarGeradorXml and CriarLeitorXml that the class declares, tied to
// this writer and reader.
KIV_NFSE_CRIAR_LAYOUT(TZUDaNFSeProviderDataSmart202, TNFSeW_DataSmart202, TNFSeR_DataSmart202)

std::unique_ptr<TZUDaNFSeXWebservice> TZUDaNFSeProviderDataSmart202::CriarClienteWebService(TMetodo AMetodo)
{
    return ClienteMunicipal<TZUDaNFSeXWebserviceDataSmart202>(*this, AMetodo);
}

// The NFS-e straight under the root (or in the usual list); a reply with only the town's messages is no
// success: it names the missing NFS-e when the town gave no error.
void TZUDaNFSeProviderDataSmart202::TratarRetornoEmitir(TNFSeEmiteResponse& Response)
{
    comResposta(Response, [&](const XmlNode& raiz) {
        // The town's messages are read before the notes, so its errors are already in Response
        // when the list turns out to be empty.
        MensagensRetorno(raiz, Response);
        const XmlNode lista = filho(raiz, "ListaNfse");
        const XmlNode onde = lista ? lista : raiz;
        CarregarListaNfse(onde, onde.childElements(QStringLiteral("CompNfse")), Response,
                          [&](const XmlNode& n, const XmlNode& c) { return CarregarNfseRetorno(n, c, Response); });
    });
}

} // namespace kiv::fiscal::nfse
