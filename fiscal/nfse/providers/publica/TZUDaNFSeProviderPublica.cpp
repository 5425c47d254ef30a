/*
 * Configures the provider, builds the range query and the cancellation by hand, and reads the
 * reply to a query by RPS; the rest stays with the ABRASF version 1 provider. A request is
 * prepared as text in ArquivoEnvio, then the web service class wraps it for the operation found in
 * kOperacoes. Note numbers pass through Quinze before they are sent. For a cancellation the order
 * matters: PrepararCancelaNFSe pads the number, and GerarMsgDadosCancelaNFSe relies on that length
 * when it puts the year over the first four digits.
 */
#include "fiscal/nfse/providers/publica/TZUDaNFSeProviderPublica.h"

#include "fiscal/nfse/TZUDaNFSeX.h"
#include "fiscal/nfse/providers/ABRASFComum.h"
#include "fiscal/nfse/providers/ProvedorMunicipal.h"
#include "fiscal/nfse/providers/publica/TNFSePublica.h"
#include "fiscal/nfse/webservice/TZUDaNFSeXWebserviceTabela.h"
#include "platform/text/Numbers.h"

#include <vector>

namespace kiv::fiscal::nfse {

using namespace abrasf;
using O = OperacaoWS;

namespace {

// There are two namespaces: this one belongs to the messages and is set in Configuracao, while
// kServico belongs to the operations that carry them.
constexpr const char* kMensagens = "http://www.publica.inf.br";
constexpr const char* kServico = "http://service.nfse.integracao.ws.publica/";

// The names use the prefix "ns2", which Namespaces declares below. Changing the prefix in one
// place alone would leave the envelope with an undeclared prefix.
constexpr LinhaOperacaoWS kOperacoes[] = {
    {O::Recepcionar, "ns2:RecepcionarLoteRps", "", {"return", "EnviarLoteRpsResposta"}},
    {O::GerarNFSe, "ns2:GerarNfse", "", {"return", "GerarNfseResposta"}},
    {O::ConsultarLote, "ns2:ConsultarLoteRps", "", {"return", "ConsultarLoteRpsResposta"}},
    {O::ConsultarSituacao, "ns2:ConsultarSituacaoLoteRps", "", {"return", "ConsultarSituacaoLoteRpsResposta"}},
    {O::ConsultarNFSePorRps, "ns2:ConsultarNfsePorRps", "", {"return", "ConsultarNfseResposta"}},
    {O::ConsultarNFSe, "ns2:ConsultarNfseFaixa", "", {"return", "ConsultarNfseFaixaResposta"}},
    {O::Cancelar, "ns2:CancelarNfse", "", {"return", "CancelarNfseResposta"}},
};

using N = TnfseNaturezaOperacao;
// One description on top of the inherited ones; Configuracao joins the two lists.
constexpr detail::Linha<N> kNaturezas[] = {{N::no511, {}, "511 - ISS devido para outro município (Simples Nacional)"}};

// A note number of 15 digits (0 when it is no number).
QString Quinze(const QString& numero)
{
    // The width is a minimum: "123" becomes "000000000000123", a number of 15 digits stays as it
    // is, and a longer one is not cut.
    return QStringLiteral("%1").arg(platform::longOrZero(numero), 15, 10, QLatin1Char('0'));
}

} // namespace

class TZUDaNFSeXWebservicePublica : public TZUDaNFSeXWebserviceTabela<TZUDaNFSeXWebserviceSoap11> {
public:
    TZUDaNFSeXWebservicePublica(TZUDaNFSeX* AOwner, TMetodo AMetodo, const QString& AURL, const QString& AMethod)
        : TZUDaNFSeXWebserviceTabela(kOperacoes, AOwner, AMetodo, AURL, AMethod)
    {
        DocumentoInterno = {QStringLiteral("return")};
    }

protected:
    // The cancellation's message goes with its XML declaration.
    QString Corpo(const LinhaOperacaoWS& l, const QString&, const QString& AMSG) override
    {
        const QString msg = l.operacao == O::Cancelar ? QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>") + AMSG : AMSG;
        // The message travels as character data, not as child elements. That is also what lets the
        // cancellation carry an XML declaration, which is not allowed in the middle of a document.
        return CorpoMensagem(QString::fromLatin1(l.elemento), QStringLiteral("XML"), msg, soap::Forma::CData);
    }
    // No operation has a SOAP action; the element name in the body tells them apart.
    QString Acao(const LinhaOperacaoWS&) override { return {}; }
    QStringList Namespaces(const LinhaOperacaoWS&) override
    {
        return {DeclaracaoNamespace(QStringLiteral("ns2"), NamespaceDoServico(*Componente().Provider(), QString::fromLatin1(kServico)))};
    }
};

void TZUDaNFSeProviderPublica::Configuracao()
{
    TZUDaNFSeProviderABRASFv1::Configuracao();
    TConfigGeral& g = FConfigGeral;
    // GerarIdCancelamento uses the same name for the attribute it writes, so both change together.
    g.Identificador = QStringLiteral("id");
    g.UseCertificateHTTP = false;
    g.CancPreencherMotivo = true;
    g.ServicosDisponibilizados.EnviarUnitario = true;
    TConfigAssinar& a = FConfigAssinar;
    a.Rps = a.LoteRps = a.ConsultarSituacao = a.ConsultarLote = a.ConsultarNFSeRps = a.ConsultarNFSe = true;
    a.CancelarNFSe = a.LoteGerarNFSe = true;
    // every request is signed, the range query among them
    a.ConsultarNFSePorFaixa = true;
    SetXmlNameSpace(QString::fromLatin1(kMensagens));
    TConfigMsgDados& m = FConfigMsgDados;
    // Has to come before the copy below, or the range query would keep the inherited element name.
    m.ConsultarNFSe.DocElemento = QStringLiteral("ConsultarNfseFaixaEnvio");
    // the queries by number, range and period are the one range message, signed as such
    m.ConsultarNFSePorFaixa = m.ConsultarNFSe;
    // For the unit call the signed document is the RPS itself, with InfRps as the element inside
    // it.
    m.GerarNFSe.InfElemento = QStringLiteral("InfRps");
    m.GerarNFSe.DocElemento = QStringLiteral("Rps");
    FConfigWebServices.AtribVerLote = QStringLiteral("versao");
    // The joined list is built once, on the first call, from the inherited descriptions as they
    // stand then; later providers reuse it.
    static const std::vector<detail::Linha<N>> naturezas = NaturezasCom(FCodigos.NaturezaOperacao.descricoes, kNaturezas);
    FCodigos.NaturezaOperacao.descricoes = naturezas;
}

KIV_NFSE_CRIAR_LAYOUT(TZUDaNFSeProviderPublica, TNFSeW_Publica, TNFSeR_Publica)

std::unique_ptr<TZUDaNFSeXWebservice> TZUDaNFSeProviderPublica::CriarClienteWebService(TMetodo AMetodo)
{
    return ClienteMunicipal<TZUDaNFSeXWebservicePublica>(*this, AMetodo);
}

QString TZUDaNFSeProviderPublica::GerarIdCancelamento(const QString&, const QString&, const QString& ANumeroNFSe)
{
    // Without an attribute name there is no attribute. Otherwise the text begins with a blank, so
    // that it can follow an element name directly: number 000000000000123 gives
    // id="CANC000000000000123" after that blank.
    if (FConfigGeral.Identificador.isEmpty())
        return {};
    return QLatin1Char(' ') + FConfigGeral.Identificador + QStringLiteral("=\"CANC") + esc(ANumeroNFSe) + QLatin1Char('"');
}

void TZUDaNFSeProviderPublica::PrepararEmitir(TNFSeEmiteResponse& Response)
{
    // Set before either path is taken, so that both the unit call and the batches are prepared
    // with it.
    FConfigAssinar.IncluirURI = true;
    if (Response.ModoEnvio == TmodoEnvio::meUnitario)
        PrepararEmitirUnitario(Response, QStringLiteral("GerarNfseEnvio"));
    else
        TZUDaNFSeProviderABRASFv1::PrepararEmitir(Response);
}

// The town's messages are kept and the NFS-e still read; a cancelled note says so.
void TZUDaNFSeProviderPublica::TratarRetornoConsultaNFSeporRps(TNFSeConsultaNFSeporRpsResponse& Response)
{
    comResposta(Response, [&](const XmlNode& raiz) {
        MensagensRetorno(raiz, Response);
        // Success depends on the messages alone, and is settled before the note is looked for. An
        // error does not end the reading.
        Response.Sucesso = Response.Erros.Count() == 0;
        // The note may sit in a list or directly under the root as ComplNfse; the second place is
        // tried when the first is empty.
        XmlNode c = filho(filho(raiz, "ListaNfse"), "CompNfse");
        if (!c)
            c = filho(raiz, "ComplNfse");
        if (!c) {
            semNfse(Response);
            return;
        }
        // The outer node is kept before the step into tcCompNfse, because CarregarNota gets the
        // whole group while the fields below are read from the inner one.
        const XmlNode comp = c;
        if (const XmlNode t = filho(c, "tcCompNfse"))
            c = t;
        const XmlNode confirmacao = filho(filho(c, "NfseCancelamento"), "Confirmacao");
        if (confirmacao) {
            Response.Data = data(confirmacao, "DataHora", FpFormatoDataHora);
            Response.DescSituacao = QStringLiteral("Nota Cancelada");
        }
        const XmlNode inf = filho(filho(c, "Nfse"), "InfNfse");
        Response.NumeroNota = texto(inf, "Numero");
        Response.idNota = inf.attribute(QStringLiteral("id")).value_or(QString());
        Response.Link = texto(inf, "LinkVisualizacaoNfse");
        Response.CodigoVerificacao = texto(inf, "CodigoVerificacao");
        // An emission date in the reply replaces the cancellation date stored above; without one,
        // that date stays.
        if (const QDateTime d = data(inf, "DataEmissao", FpFormatoDataEmissao); temData(d))
            Response.Data = d;
        // The note is looked up by its InfNfse among the component's notes and then loaded from
        // the outer group.
        CarregarNota(notaDoRetorno(Componente().NotasFiscais(), inf), comp);
    });
}

void TZUDaNFSeProviderPublica::PrepararConsultaNFSe(TNFSeConsultaNFSeResponse& Response)
{
    const TInfConsultaNFSe& q = Response.InfConsultaNFSe;
    // The refused kinds leave with X001 before a method or a request is set. What remains is sent
    // as a range of numbers.
    switch (q.tpConsulta) {
    case TtpConsulta::tcServicoPrestado:
    case TtpConsulta::tcServicoTomado:
    case TtpConsulta::tcPorCodigoVerificacao:
    case TtpConsulta::tcPorChave: erro(Response, "X001", QStringLiteral("Serviço não implementado pelo Provedor.")); return;
    default: break;
    }
    Response.Metodo = TMetodo::tmConsultarNFSe;
    const TEmitenteConfNFSe& e = Componente().Configuracoes().Geral().Emitente;
    // The issuer's CNPJ in digits, as the schema types it.
    const QString prestador = el(QStringLiteral("Prestador"), el(QStringLiteral("Cnpj"), soDigitos(e.CNPJ)) + GetInscMunic(e.InscMun, {}));
    // Both ends are padded, so a query from 10 to 20 asks for 000000000000010 to 000000000000020.
    const QString faixa = el(QStringLiteral("Faixa"), el(QStringLiteral("NumeroNfseInicial"), Quinze(q.NumeroIniNFSe))
                                                          + el(QStringLiteral("NumeroNfseFinal"), Quinze(q.NumeroFinNFSe)));
    const TDocElement& D = FConfigMsgDados.ConsultarNFSe;
    // The envelope is written by hand from the configured element name; its namespace is declared
    // when one is configured.
    Response.ArquivoEnvio = QLatin1Char('<') + D.DocElemento + (D.xmlns.isEmpty() ? QString() : declaracao({}, D.xmlns))
                            + QLatin1Char('>') + prestador + faixa + QStringLiteral("</") + D.DocElemento + QLatin1Char('>');
}

void TZUDaNFSeProviderPublica::PrepararCancelaNFSe(TNFSeCancelaNFSeResponse& Response)
{
    // Padded before the inherited preparation runs, so that what it builds sees the 15 digits. An
    // empty number stays empty instead of turning into fifteen zeros that would look like a
    // number.
    if (!Response.InfCancelamento.NumeroNFSe.isEmpty())
        Response.InfCancelamento.NumeroNFSe = Quinze(Response.InfCancelamento.NumeroNFSe);
    TZUDaNFSeProviderABRASFv1::PrepararCancelaNFSe(Response);
}

void TZUDaNFSeProviderPublica::GerarMsgDadosCancelaNFSe(TNFSeCancelaNFSeResponse& Response, TNFSeParamsResponse& Params)
{
    const TInfCancelamento& c = Response.InfCancelamento;
    // The number starts with the year the note was issued: without that date there is no number to send.
    if (!temData(c.DataEmissaoNFSe)) {
        // Leaving here means that ArquivoEnvio is not filled by this method; the error tells the
        // caller why.
        erro(Response, "X130", QStringLiteral("Data de emissão da NFSe não informada."));
        return;
    }
    const QString& p = Params.Prefixo;
    const QString& p2 = Params.Prefixo2;
    // The year replaces the first four of the 15 digits. Number 123 of 2024 arrives as
    // 000000000000123, keeps 00000000123 and becomes 202400000000123. An unpadded "123" would have
    // nothing left after the cut, hence the padding in PrepararCancelaNFSe.
    const QString numero = QStringLiteral("%1").arg(c.DataEmissaoNFSe.date().year(), 4, 10, QLatin1Char('0')) + c.NumeroNFSe.mid(4);
    const TEmitenteConfNFSe& e = Componente().Configuracoes().Geral().Emitente;
    const QString nota = el(p2 + QStringLiteral("Numero"), numero) + el(p2 + QStringLiteral("Cnpj"), soDigitos(e.CNPJ))
                         + GetInscMunic(e.InscMun, p2) + el(p2 + QStringLiteral("CodigoMunicipio"), esc(FConfigGeral.CodIBGE))
                         + el(p2 + QStringLiteral("CodigoVerificacao"), esc(c.CodVerificacao));
    // IdAttr follows the element name with no separator, so it must bring its own leading blank.
    // Motivo is inserted as ready-made XML, unlike the code before it, which is escaped here.
    const QString inf = QLatin1Char('<') + p2 + QStringLiteral("InfPedidoCancelamento") + Params.IdAttr + QLatin1Char('>')
                        + el(p2 + QStringLiteral("IdentificacaoNfse"), nota)
                        + el(p2 + QStringLiteral("CodigoCancelamento"), esc(c.CodCancelamento)) + Params.Motivo
                        + QStringLiteral("</") + p2 + QStringLiteral("InfPedidoCancelamento>");
    Response.ArquivoEnvio = Envelope(Params, QStringLiteral("CancelarNfseEnvio"), el(p + QStringLiteral("Pedido"), inf));
}

} // namespace kiv::fiscal::nfse
