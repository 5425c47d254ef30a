/*
 * Issues notes in the national layout through a town's own SOAP operations, while the query by RPS
 * uses the national call. The generator writes the note, the provider prepares the message and
 * sets FPath and FMethod, and the client built from them wraps it in the operation that fits.
 * Replies come back through LerMensagensXml, which gathers refusals, before the protocol, number
 * or status is used. A reply that neither refuses nor identifies a result is recorded as an error,
 * because its outcome is unknown.
 */
#include "fiscal/nfse/providers/siltecnologia/TZUDaNFSeProviderSilTecnologiaAPIPropria.h"

#include "fiscal/base/DFeCodigos.h"
#include "fiscal/base/XmlTexto.h"
#include "fiscal/base/ZADOdUVuDuriduvor.h"
#include "fiscal/nfse/TZUDaNFSeX.h"
#include "fiscal/nfse/providers/ABRASFComum.h"
#include "fiscal/nfse/providers/ProvedorMunicipal.h"
#include "fiscal/nfse/providers/TNFSeR_PadraoNacional.h"
#include "fiscal/nfse/providers/TNFSeW_PadraoNacional.h"
#include "platform/ini/IniFile.h"
#include "fiscal/nfse/providers/pronim/TZUDaNFSeProviderPronimAPIPropria.h"
#include "fiscal/nfse/webservice/CorpoSoap.h"
#include "fiscal/nfse/webservice/TZUDaNFSeXWebserviceTabela.h"

namespace kiv::fiscal::nfse {

using namespace abrasf;
using E = soap::Elemento;

namespace {

// The whole national NFS-e in place of the DPS, with its IBS/CBS group; no environment and no number of the note
// (the town gives it); the taker's country in the national address when the table asks for it.
class TNFSeW_SilTecnologiaAPIPropria : public TNFSeW_PadraoNacional {
public:
    using TNFSeW_PadraoNacional::TNFSeW_PadraoNacional;

    void Configuracao() override
    {
        // The base goes first, as it sets the same occurrence fields. A value of -1 leaves the
        // element out.
        TNFSeW_PadraoNacional::Configuracao();
        GerarTagIBSCBSNFSe = true;
        NrOcorrtpAmb = -1;
        NrOcorrnNFSe = -1;
        // The "GerarTag" parameter is searched for "cPais", with letter case respected: 1 when it
        // is there, -1 when not or when the parameter is empty.
        FNrOcorrcPaisTomador =
            FpAOwner.ConfigGeral().Params.ValorParametro(QStringLiteral("GerarTag")).contains(QLatin1String("cPais")) ? 1 : -1;
    }

    bool GerarXml() override
    {
        // Configured anew for each note, so the table's parameters are read again. The alerts are
        // emptied and the document replaced before any node is built, so nothing of an earlier
        // note remains.
        Configuracao();
        CarregarIniParamsTab(true);
        ListaDeAlertas().clear();
        FDocument = std::make_unique<XmlDocument>();
        FDocument->setRoot(GerarXmlNFSe());
        return true;
    }

    XmlNode GerarEnderecoNacionalTomador() override
    {
        const TEndereco& e = FNFSe.Tomador.Endereco;
        XmlNode nac = Grupo(QStringLiteral("endNac"));
        // The country code is turned into its two-letter ISO form. This element alone depends on
        // the parameter; the town's code, of 7 characters, and the postal code, of 8, are always
        // asked for.
        Campo(nac, TZUDaTipoCampo::tcStr, QStringLiteral("cPais"), 2, 2, FNrOcorrcPaisTomador, CodPaisToSiglaISO(e.CodigoPais));
        Campo(nac, TZUDaTipoCampo::tcStr, QStringLiteral("cMun"), 7, 7, 1, e.CodigoMunicipio);
        Campo(nac, TZUDaTipoCampo::tcStr, QStringLiteral("CEP"), 8, 8, 1, e.CEP);
        return nac;
    }

private:
    int FNrOcorrcPaisTomador = -1;
};

// The issuer of an NFS-e read from its INI form is also the note's issuer.
class TNFSeR_SilTecnologiaAPIPropria : public TNFSeR_PadraoNacional {
public:
    using TNFSeR_PadraoNacional::TNFSeR_PadraoNacional;

    void LerINIEmitente(const platform::IniFile& Ini) override
    {
        // The base fills infNFSe.emit, the source of the copies below, so it has to run first.
        TNFSeR_PadraoNacional::LerINIEmitente(Ini);
        const TDadosPessoa& de = FNFSe.infNFSe.emit;
        TDadosPrestador& para = FNFSe.Emitente;
        para.IdentificacaoPrestador.CpfCnpj = de.Identificacao.CpfCnpj;
        para.IdentificacaoPrestador.InscricaoMunicipal = de.Identificacao.InscricaoMunicipal;
        para.RazaoSocial = de.RazaoSocial;
        para.NomeFantasia = de.NomeFantasia;
        // Pointers to members copy the listed address fields in one loop. Anything not listed,
        // such as the country, keeps its value in the target, so a new field has to be added here.
        for (const auto campo : {&TEndereco::Endereco, &TEndereco::Numero, &TEndereco::Complemento, &TEndereco::Bairro,
                                 &TEndereco::CodigoMunicipio, &TEndereco::UF, &TEndereco::CEP})
            para.Endereco.*campo = de.Endereco.*campo;
        para.Contato.Telefone = de.Contato.Telefone;
        para.Contato.Email = de.Contato.Email;
    }
};

// The town's operations carry the document in CDATA in "xml"; the national calls name what they ask in the address.
class TZUDaNFSeXWebserviceSilTecnologiaAPIPropria : public TZUDaNFSeXWebserviceSoapNacional {
public:
    using TZUDaNFSeXWebserviceSoapNacional::TZUDaNFSeXWebserviceSoapNacional;

    QString GerarNFSe(const QString&, const QString& AMSG) override { return operacao(QStringLiteral("NotaFiscalNacionalGerar"), AMSG); }
    // The substitution's cancellation goes to its own operation: the event's element says which.
    QString EnviarEvento(const QString&, const QString& AMSG) override
    {
        const XmlDocument doc = XmlDocument::parse(AMSG);
        const XmlNode pedido = filho(ElementoAbaixo(doc.root(), "pedRegEvento"), "infPedReg");
        // The presence of "e105102" inside the request decides. Any other event goes to the
        // cancellation operation.
        return operacao(filho(pedido, "e105102") ? QStringLiteral("NotaFiscalNacionalSubstituir")
                                                 : QStringLiteral("NotaFiscalNacionalCancelar"),
                        AMSG);
    }
    // Needs none of the town's envelope, so it passes by operacao.
    QString ConsultarNFSePorRps(const QString&, const QString& AMSG) override { return Nacional(AMSG); }

protected:
    // The document the town put in "return" parsed as its own.
    QString DocumentoDaCidade(const QString& s) override { return soap::AbrirDocumentoInterno(s, {QStringLiteral("return")}); }

private:
    QString operacao(const QString& nome, const QString& AMSG)
    {
        // The declaration is dropped before the document goes into the envelope, and FPMsgOrig
        // keeps this same shortened text.
        const QString msg = SemDeclaracaoXml(AMSG);
        FPMsgOrig = msg;
        const QString uri = NamespaceDoServico(*Componente().Provider(),
                                               QString::fromLatin1(TZUDaNFSeProviderSilTecnologiaAPIPropria::kServico));
        // For GerarNFSe this gives "nfse:NotaFiscalNacionalGerar" with the document in its "xml".
        // The prefix has to match the one declared in the Executar call below, or the element
        // would have no namespace bound to it.
        const QString corpo = soap::Montar(
            E::Grupo(QStringLiteral("nfse:") + nome, {E::Com(QStringLiteral("xml"), msg, soap::Forma::CData)}));
        return Executar({}, corpo, {QStringLiteral("return"), QStringLiteral("Retorno")},
                        {DeclaracaoNamespace(QStringLiteral("nfse"), uri)});
    }

};

} // namespace

void TZUDaNFSeProviderSilTecnologiaAPIPropria::Configuracao()
{
    TZUDaNFSeProviderPadraoNacional::Configuracao();
    FConsultaPelaDps = true;
    TConfigGeral& g = FConfigGeral;
    g.QuebradeLinha = QStringLiteral("|");
    g.FormatoArqEnvio = g.FormatoArqRetorno = g.FormatoArqEnvioSoap = g.FormatoArqRetornoSoap = TFormatoArq::tfaXml;
    // These names follow what is really written: the generator's root is the whole "NFSe" instead
    // of a DPS, and PrepararEnviarEvento builds "evento" with "infEvento". A change in either
    // place needs the same change here.
    FConfigMsgDados.XmlRps.InfElemento = QStringLiteral("infNFSe");
    FConfigMsgDados.XmlRps.DocElemento = QStringLiteral("NFSe");
    FConfigMsgDados.EnviarEvento.InfElemento = QStringLiteral("infEvento");
    FConfigMsgDados.EnviarEvento.DocElemento = QStringLiteral("evento");
    FConfigSchemas.Validar = false;
}

std::unique_ptr<TNFSeWClass> TZUDaNFSeProviderSilTecnologiaAPIPropria::CriarGeradorXml(TNFSe& ANFSe)
{
    return std::make_unique<TNFSeW_SilTecnologiaAPIPropria>(ANFSe, *this);
}

std::unique_ptr<TNFSeRClass> TZUDaNFSeProviderSilTecnologiaAPIPropria::CriarLeitorXml(TNFSe& ANFSe)
{
    return std::make_unique<TNFSeR_SilTecnologiaAPIPropria>(ANFSe, *this);
}

std::unique_ptr<TZUDaNFSeXWebservice> TZUDaNFSeProviderSilTecnologiaAPIPropria::CriarClienteWebService(TMetodo AMetodo)
{
    // FPath and FMethod are read here, so the preparation must have run. An empty FPath leaves the
    // configured address as it is, and an empty FMethod means POST.
    return std::make_unique<TZUDaNFSeXWebserviceSilTecnologiaAPIPropria>(
        &Componente(), AMetodo, UrlDoServico(*this, AMetodo) + FPath, FMethod.isEmpty() ? QStringLiteral("POST") : FMethod,
        QStringLiteral("text/xml"));
}

QString TZUDaNFSeProviderSilTecnologiaAPIPropria::AjustarMensagemEnvio(const QString& AMensagem, TMetodo aMetodo)
{
    // Only the two messages that carry a document are trimmed and joined into one line; the rest
    // pass unchanged.
    if (aMetodo != TMetodo::tmGerar && aMetodo != TMetodo::tmEnviarEvento)
        return AMensagem;
    return semQuebras(AMensagem.trimmed());
}

void TZUDaNFSeProviderSilTecnologiaAPIPropria::PrepararEmitir(TNFSeEmiteResponse& Response)
{
    EnviarDpsEmSequencia(Response);
}

void TZUDaNFSeProviderSilTecnologiaAPIPropria::LerMensagensXml(const XmlNode& raiz, TNFSeWebserviceResponse& Response,
                                                              const char* mensagem, const char* lista)
{
    // Three shapes of refusal are tried in turn: the message lists, a "MensagemErro" directly in
    // the root, and bare text. The first that matches ends the reading, so one refusal is not
    // recorded twice.
    if (ListasDeMensagens(raiz, Response, mensagem, lista))
        return;
    if (!texto(raiz, "MensagemErro").isEmpty()) {
        abrasf::mensagem(Response.Erros, texto(raiz, "codigo"), texto(raiz, "MensagemErro"), texto(raiz, "correcao"));
        return;
    }
    // A bare "return" with a text: the town's own words, an error.
    if (raiz.hasLocalName("return") && !raiz.text().trimmed().isEmpty() && raiz.childElements().isEmpty())
        erro(Response, "X201", raiz.text().trimmed());
}

void TZUDaNFSeProviderSilTecnologiaAPIPropria::TratarRetornoEmitir(TNFSeEmiteResponse& Response)
{
    comResposta(Response, [&](const XmlNode& raiz) {
        // Messages are read first because the check at the end relies on the error count.
        LerMensagensXml(raiz, Response, "mensagem", "listaMensagens");
        Response.Data = data(raiz, "dhRecebimento", TZUDaTipoCampo::tcDatHor);
        Response.Protocolo = texto(raiz, "protocolo");
        Response.Situacao = texto(raiz, "Status");
        Response.NumeroNota = texto(raiz, "nNFSe");
        // The access key is stored in Link, and either it or the number is enough below for the
        // note to count as issued.
        Response.Link = texto(raiz, "chaveAcesso");
        // Neither refused nor named: the note's fate is not known.
        if (Response.Erros.Count() == 0 && Response.NumeroNota.isEmpty() && Response.Link.isEmpty())
            semNfse(Response);
    });
}

void TZUDaNFSeProviderSilTecnologiaAPIPropria::PrepararEnviarEvento(TNFSeEnviarEventoResponse& Response)
{
    TpedRegEvento& p = Response.InfEvento.pedRegEvento;
    // Without the key of the note there is nothing to act on: X004 is recorded and no message is
    // built.
    if (!informado(Response, p.chNFSe, "X004", QStringLiteral("Nenhum Evento adicionado ao componente")))
        return;
    const QString xmlns = FConfigMsgDados.EnviarEvento.xmlns;
    const QString versao = FConfigWebServices.VersaoAtrib;
    const E pedido = PedidoRegistroEventoPronim(Componente(), p, xmlns, versao, true);
    const auto c = [](const char* nome, const QString& valor) { return E::Com(QString::fromLatin1(nome), valor); };
    const QString dh = DataHoraEventoNacional(Componente(), p.dhEvento);
    // The request inside the recorded event's frame, as the town takes it: sequence, environment and count fixed.
    E interno = pedido;
    // The surrounding "evento" declares the same namespace, so the inner request drops its own
    // declaration. This is done on a copy because the request itself is const.
    interno.atributos.removeIf([](const auto& a) { return a.first == u"xmlns"; });
    // The Id joins "EVT", the request's ID and the sequence: an ID of "123" gives "EVT123001". Its
    // last three digits repeat nSeqEvento, so the two must change together.
    const QString xml = soap::Montar(E::Grupo(
        QStringLiteral("evento"),
        {E::Grupo(QStringLiteral("infEvento"),
                  {c("verAplic", p.verAplic), c("ambGer", QStringLiteral("1")), c("nSeqEvento", QStringLiteral("001")),
                   c("dhProc", dh), c("nDFSe", QStringLiteral("1")), interno},
                  {{QStringLiteral("Id"), QStringLiteral("EVT") + p.ID + QStringLiteral("001")}})},
        {{QStringLiteral("xmlns"), xmlns}, {QStringLiteral("versao"), versao}}));
    Response.ArquivoEnvio = utf8SemQuebras(xml);
    // Saved after the line breaks are removed, so the file holds the text that is handed on for
    // sending.
    Response.PathNome = SalvarXmlEvento(p.ID + QStringLiteral("-pedRegEvento"), Response.ArquivoEnvio);
    // A path left by an earlier call would otherwise be appended to the address by
    // CriarClienteWebService.
    FPath.clear();
    FMethod = QStringLiteral("POST");
}

void TZUDaNFSeProviderSilTecnologiaAPIPropria::TratarRetornoEnviarEvento(TNFSeEnviarEventoResponse& Response)
{
    comResposta(Response, [&](const XmlNode& raiz) {
        LerMensagensXml(raiz, Response, "mensagem", "listaMensagens");
        Response.Data = data(raiz, "dhRecebimento", TZUDaTipoCampo::tcDatHor);
        Response.Protocolo = texto(raiz, "protocolo");
        Response.Situacao = texto(raiz, "status");
        // Leaving here keeps the cancellation flag and its description untouched when the event
        // was refused.
        if (Response.Erros.Count() > 0)
            return;
        // Neither refused nor recorded: the event's fate is not known.
        if (Response.Protocolo.isEmpty() && Response.Situacao.isEmpty()) {
            erro(Response, "X211", QStringLiteral("Não foi retornado nenhum Evento."));
            return;
        }
        const TtpEvento t = Response.InfEvento.pedRegEvento.tpEvento;
        // Plain cancellation and cancellation by substitution both mark the note as cancelled. For
        // any other event the flag is false and the description is emptied.
        Response.SucessoCanc = t == TtpEvento::teCancelamento || t == TtpEvento::teCancelamentoSubstituicao;
        Response.DescSituacao = Response.SucessoCanc ? QStringLiteral("Nota Cancelada") : QString();
    });
}

} // namespace kiv::fiscal::nfse
