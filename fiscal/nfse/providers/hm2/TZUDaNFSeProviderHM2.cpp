/*
 * Exchanges JSON over REST with HM2, while the batch itself stays ABRASF XML carried inside a JSON
 * member. The writer and reader add the national tax fields to the inherited ABRASF service group.
 * The preparing methods check their input and build a small JSON object, which the client posts to
 * the address of the method. Replies all pass through LerResposta, which collects messages and
 * identifiers, decodes a returned NFS-e and loads it into a note. The error list decides success,
 * so messages are read before the document is examined.
 */
#include "fiscal/nfse/providers/hm2/TZUDaNFSeProviderHM2.h"

#include "fiscal/nfse/TNFSe.h"
#include "fiscal/nfse/TZUDaNFSeX.h"
#include "fiscal/nfse/providers/ABRASFComum.h"
#include "fiscal/nfse/providers/ProvedorMunicipal.h"
#include "fiscal/nfse/providers/TNFSeR_ABRASFv2.h"
#include "fiscal/nfse/providers/TNFSeW_ABRASFv2.h"
#include "fiscal/nfse/providers/TZUDaNFSeProviderPadraoNacional.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace kiv::fiscal::nfse {

using namespace abrasf;
using T = TZUDaTipoCampo;

// The operations differ only in the address the client was created with, so each override hands
// its message to the same private method and ignores the first argument.
class TZUDaNFSeXWebserviceHM2203 : public TZUDaNFSeXWebserviceRest {
public:
    using TZUDaNFSeXWebserviceRest::TZUDaNFSeXWebserviceRest;

    QString Recepcionar(const QString&, const QString& AMSG) override { return enviar(AMSG); }
    QString ConsultarNFSePorRps(const QString&, const QString& AMSG) override { return enviar(AMSG); }
    QString ConsultarNFSeServicoPrestado(const QString&, const QString& AMSG) override { return enviar(AMSG); }
    QString ConsultarNFSeServicoTomado(const QString&, const QString& AMSG) override { return enviar(AMSG); }
    QString Cancelar(const QString&, const QString& AMSG) override { return enviar(AMSG); }

protected:
    QString TratarXmlRetornado(const QString& aXML) override
    {
        // The inherited treatment comes first, and its result is then passed on so that a reply
        // which is not JSON reaches the provider as a JSON error.
        return RespostaJsonOuErro(TZUDaNFSeXWebserviceRest::TratarXmlRetornado(aXML));
    }

private:
    QString enviar(const QString& AMSG)
    {
        // The message is recorded before the call, so it is already there if the sending fails.
        FPMsgOrig = AMSG;
        return Executar({}, AMSG, {}, {});
    }
};

class TNFSeW_HM2203 : public TNFSeW_ABRASFv2 {
public:
    using TNFSeW_ABRASFv2::TNFSeW_ABRASFv2;

    void Configuracao() override
    {
        // Must come first, since the inherited configuration would otherwise overwrite the values
        // set below.
        TNFSeW_ABRASFv2::Configuracao();
        NrOcorrCodigoPaisTomador = 0;
        NrOcorrCodigoNBS = -1;
        // These two lines belong together: description and municipality code are switched off in
        // their first position and on in their second. Changing one line alone would alter how
        // often the fields appear.
        NrOcorrDiscriminacao_1 = NrOcorrCodigoMunic_1 = -1;
        NrOcorrDiscriminacao_2 = NrOcorrCodigoMunic_2 = 1;
    }

    // The inherited group is built first and the national fields are appended to it, so they
    // follow everything the base wrote.
    XmlNode GerarServico() override
    {
        XmlNode r = TNFSeW_ABRASFv2::GerarServico();
        const TDadosServico& s = FNFSe.Servico;
        const TtribMun& m = s.Valores.tribMun;
        Campo(r, T::tcStr, QStringLiteral("cTribNac"), 6, 6, 1, s.CodigoTributacaoNacional);
        Campo(r, T::tcStr, QStringLiteral("cNBS"), 9, 9, 0, s.CodigoNBS);
        Campo(r, T::tcStr, QStringLiteral("tribISSQN"), 1, 1, 1, tribISSQNToStr(m.tribISSQN));
        // The kind of immunity is written only when the ISSQN taxation is immunity.
        if (m.tribISSQN == TtribISSQN::tiImunidade)
            Campo(r, T::tcStr, QStringLiteral("tpImunidade"), 1, 1, 0, tpImunidadeToStr(m.tpImunidade));
        return r;
    }
};

class TNFSeR_HM2203 : public TNFSeR_ABRASFv2 {
public:
    using TNFSeR_ABRASFv2::TNFSeR_ABRASFv2;

    // Counterpart of GerarServico: it reads back the four fields added there, after the inherited
    // reading has handled the common ones.
    void LerServico(const XmlNode& no) override
    {
        TNFSeR_ABRASFv2::LerServico(no);
        const XmlNode g = Filho(no, "Servico");
        if (!g)
            return;
        TDadosServico& s = FNFSe.Servico;
        s.CodigoTributacaoNacional = Texto(g, "cTribNac");
        s.CodigoNBS = Texto(g, "cNBS");
        bool ok = false;
        // With an absent or empty tag the field keeps its present value, and no conversion of an
        // empty text is attempted. The same holds for tpImunidade.
        if (const QString t = Texto(g, "tribISSQN"); !t.isEmpty())
            s.Valores.tribMun.tribISSQN = StrTotribISSQN(ok, t);
        if (const QString t = Texto(g, "tpImunidade"); !t.isEmpty())
            s.Valores.tribMun.tpImunidade = StrTotpImunidade(ok, t);
    }
};

namespace {

QString json(const QJsonObject& o) { return QString::fromUtf8(QJsonDocument(o).toJson(QJsonDocument::Compact)); }

// Only JSON strings are read: a member holding "15" gives 15, while the bare number 15, a null or
// a missing member gives an empty text.
QString textoJson(const QJsonObject& o, const char* nome) { return o.value(QLatin1String(nome)).toString().trimmed(); }

// The first of the names that holds a text.
QString umDe(const QJsonObject& o, std::initializer_list<const char*> nomes)
{
    // The names are decoded as UTF-8 because some of them carry accents, such as "código"; a
    // Latin-1 view, as in textoJson, would not match those.
    for (const char* n : nomes)
        if (const QString t = o.value(QString::fromUtf8(n)).toString().trimmed(); !t.isEmpty())
            return t;
    return {};
}

// The RPS number a returned NFS-e names.
QString rpsDaNota(const QString& xml)
{
    try {
        const XmlDocument d = XmlDocument::parse(xml);
        // A std::function because the lambda calls itself. The search goes depth first and stops
        // at the first IdentificacaoRps in document order, at whatever level it lies.
        std::function<XmlNode(const XmlNode&)> achar = [&](const XmlNode& n) -> XmlNode {
            for (const XmlNode& f : n.childElements()) {
                if (f.localName() == u"IdentificacaoRps")
                    return f;
                if (const XmlNode r = achar(f))
                    return r;
            }
            return {};
        };
        return texto(achar(d.root()), "Numero");
    } catch (const std::exception&) {
        // XML that cannot be parsed yields an empty number, so the handling of the reply goes on
        // instead of being cut short by the exception.
        return {};
    }
}

} // namespace

void TZUDaNFSeProviderHM2203::Configuracao()
{
    TZUDaNFSeProviderABRASFv2::Configuracao();
    TConfigGeral& g = FConfigGeral;
    g.ModoEnvio = TmodoEnvio::meLoteAssincrono;
    // Both settings are needed, as the replies are JSON objects and not XML.
    g.FormatoArqRetorno = g.FormatoArqRetornoSoap = TFormatoArq::tfaJson;
    g.ServicosDisponibilizados.EnviarLoteAssincrono = g.ServicosDisponibilizados.ConsultarRps =
        g.ServicosDisponibilizados.CancelarNfse = true;
    FConfigWebServices.VersaoDados = FConfigWebServices.VersaoAtrib = QStringLiteral("2.03");
    FConfigWebServices.AtribVerLote = QStringLiteral("versao");
    SetXmlNameSpace(QString::fromLatin1(kNamespace));
    // The RPS are signed as XML, before ValidarSchema turns the batch into a JSON member.
    FConfigAssinar.Rps = true;
    SetSchema(QStringLiteral("nfse.xsd"));
    FConfigSchemas.Validar = false;
}

KIV_NFSE_CRIAR_LAYOUT(TZUDaNFSeProviderHM2203, TNFSeW_HM2203, TNFSeR_HM2203)

std::unique_ptr<TZUDaNFSeXWebservice> TZUDaNFSeProviderHM2203::CriarClienteWebService(TMetodo AMetodo)
{
    // The query string is appended as it is, so the configured address must not already contain
    // one.
    return std::make_unique<TZUDaNFSeXWebserviceHM2203>(&Componente(), AMetodo,
                                                        UrlDoServico(*this, AMetodo) + QStringLiteral("?sys=TRB"),
                                                        QStringLiteral("POST"), QStringLiteral("application/json"));
}

// The signed batch travels as the text of the member "xml", written by the JSON writer.
void TZUDaNFSeProviderHM2203::ValidarSchema(TNFSeWebserviceResponse& Response, TMetodo aMetodo)
{
    // For the other methods the preparing step has already produced JSON, which must be neither
    // checked as XML nor wrapped a second time.
    if (aMetodo != TMetodo::tmRecepcionar)
        return;
    TZUDaNFSeProviderABRASFv2::ValidarSchema(Response, aMetodo);
    // The wrapping has to follow the inherited step, which works on the XML. If that step reports
    // errors, ArquivoEnvio keeps the XML unwrapped.
    if (Response.Erros.Count() == 0)
        Response.ArquivoEnvio = json({{QStringLiteral("xml"), Response.ArquivoEnvio}});
}

void TZUDaNFSeProviderHM2203::ProcessarMensagemErrosJson(const QJsonObject& AResposta, TNFSeWebserviceResponse& Response,
                                                          const QString& AListTag)
{
    // Accepts a list of messages or a single message object. A missing member, a null or a bare
    // text matches neither case and adds nothing.
    const auto ler = [](const QJsonValue& v, TNFSeEventoCollection& lista) {
        const auto um = [&](const QJsonObject& o) {
            // the town spells them with accents; the wrapping of a reply that was not JSON, without
            const QString codigo = umDe(o, {"código", "codigo"});
            const QString descricao = umDe(o, {"descrição", "descricao"});
            // An object with neither code nor description is dropped; counted as an error, an
            // empty placeholder would turn a good reply into a failure.
            if (codigo.isEmpty() && descricao.isEmpty())
                return;
            TNFSeEventoCollectionItem& i = lista.New();
            i.Codigo = codigo;
            i.Descricao = descricao;
            i.Correcao = textoJson(o, "complemento");
        };
        if (v.isArray())
            for (const QJsonValue& e : v.toArray())
                um(e.toObject());
        else if (v.isObject())
            um(v.toObject());
    };
    // JSON names are case-sensitive, so "Erros" and "erros" are separate members and both are
    // read. Passing "erros" or "erro" as AListTag would read that member twice and double its
    // messages.
    for (const QString& nome : {AListTag, QStringLiteral("erros"), QStringLiteral("erro")})
        ler(AResposta.value(nome), Response.Erros);
    // Alerts go to their own list and do not affect Sucesso.
    for (const QString& nome : {QStringLiteral("Alertas"), QStringLiteral("alertas")})
        ler(AResposta.value(nome), Response.Alertas);
}

// The return value tells whether the reply could be read, not whether the town accepted the
// request; for that, callers look at Sucesso. With exigirNfse, a reply that brings neither errors
// nor an NFS-e becomes an error.
bool TZUDaNFSeProviderHM2203::LerResposta(TNFSeWebserviceResponse& Response, bool exigirNfse)
{
    if (Response.ArquivoRetorno.trimmed().isEmpty()) {
        erro(Response, "X201", QStringLiteral("WebService retornou um XML vazio."));
        return false;
    }
    QJsonParseError falha{};
    const QJsonDocument d = QJsonDocument::fromJson(Response.ArquivoRetorno.toUtf8(), &falha);
    // Valid JSON is not enough: a reply whose top level is an array is refused too.
    if (falha.error != QJsonParseError::NoError || !d.isObject()) {
        erro(Response, "X999", QStringLiteral("Erro de Conexão: a resposta não é um objeto JSON"));
        return false;
    }
    const QJsonObject o = d.object();
    // Comes before the document is handled, because the X203 check for a missing NFS-e depends on
    // whether the town has already given errors.
    ProcessarMensagemErrosJson(o, Response, QStringLiteral("Erros"));
    // An absent or malformed time leaves an invalid date, which is not treated as an error.
    Response.Data = QDateTime::fromString(textoJson(o, "dataHoraProcessamento"), Qt::ISODateWithMs);
    Response.idNota = umDe(o, {"idDPS", "idDps"});
    Response.Link = textoJson(o, "chaveAcesso");
    const QString b64 = textoJson(o, "nfseXmlGZipB64");
    if (!b64.isEmpty()) {
        const QString xml = DecodificarDocumentoNacional(b64);
        // The RPS number inside the decoded XML selects the loaded note that receives it. An empty
        // decoding result skips the loading and ends in X203, like a failed load.
        TNotaFiscal* nota = xml.isEmpty() ? nullptr
                                          : CarregarXmlNFSe(Componente().NotasFiscais().FindByRps(rpsDaNota(xml)), xml);
        if (!nota) {
            erro(Response, "X203", QStringLiteral("Não foi retornado nenhuma NFSe."));
        } else {
            SalvarXmlNfse(*nota);
            Response.NumeroNota = nota->NFSe().Numero;
        }
    } else if (exigirNfse && Response.Erros.Count() == 0) {
        // Added only when the town gave no reason of its own, so its messages are not joined by a
        // generic one.
        erro(Response, "X203", QStringLiteral("Não foi retornado nenhuma NFSe."));
    }
    Response.Sucesso = Response.Erros.Count() == 0;
    return true;
}

// A batch reply without an NFS-e is not an error by itself.
void TZUDaNFSeProviderHM2203::TratarRetornoEmitir(TNFSeEmiteResponse& Response) { LerResposta(Response, false); }

void TZUDaNFSeProviderHM2203::PrepararConsultaNFSeporRps(TNFSeConsultaNFSeporRpsResponse& Response)
{
    if (!comRps(Response, Response.NumeroRps))
        return;
    Response.ArquivoEnvio = json({{QStringLiteral("numeroRPS"), Response.NumeroRps}});
}

// What the town holds for the RPS: its NFS-e, or a failure (never a success without one).
void TZUDaNFSeProviderHM2203::TratarRetornoConsultaNFSeporRps(TNFSeConsultaNFSeporRpsResponse& Response)
{
    LerResposta(Response, true);
}

// The reason before the code, as the town checks them.
void TZUDaNFSeProviderHM2203::PrepararCancelaNFSe(TNFSeCancelaNFSeResponse& Response)
{
    const TInfCancelamento& c = Response.InfCancelamento;
    // The conditions short-circuit, so checking stops at the first missing field and the later
    // ones are not reported.
    if (!informado(Response, c.NumeroNFSe, "X108", QStringLiteral("Número da NFSe não informado."))
        || !informado(Response, c.MotCancelamento, "X110", QStringLiteral("Motivo do Cancelamento não informado."))
        || !informado(Response, c.CodCancelamento, "X109", QStringLiteral("Código de Cancelamento não informado.")))
        return;
    QJsonObject o;
    o.insert(QStringLiteral("numeronotacancelamento"), c.NumeroNFSe);
    o.insert(QStringLiteral("motivocancelamento"), c.MotCancelamento);
    o.insert(QStringLiteral("descricaocancelamento"), c.CodCancelamento);
    Response.ArquivoEnvio = json(o);
}

void TZUDaNFSeProviderHM2203::TratarRetornoCancelaNFSe(TNFSeCancelaNFSeResponse& Response)
{
    // The cancellation time is set only for a reply that was both readable and free of errors;
    // otherwise the field is left as it was.
    if (LerResposta(Response, false) && Response.Sucesso)
        Response.RetCancelamento.DataHora = Response.Data;
}

// Shared by the queries for services provided and taken. Their JSON is identical, so only the
// address chosen for the method tells them apart.
void TZUDaNFSeProviderHM2203::ConsultaPorServico(TNFSeConsultaNFSeResponse& Response)
{
    const TInfConsultaNFSe& q = Response.InfConsultaNFSe;
    if (!informado(Response, q.CodServ, "X123", QStringLiteral("Código do Serviço não informado.")))
        return;
    QJsonObject o;
    o.insert(QStringLiteral("itemlistaservico"), q.CodServ);
    // Only the day is sent, as in 2024-03-05; the time is dropped, and an invalid date gives an
    // empty text.
    o.insert(QStringLiteral("datainicial"), q.DataInicial.date().toString(Qt::ISODate));
    o.insert(QStringLiteral("datafinal"), q.DataFinal.date().toString(Qt::ISODate));
    Response.ArquivoEnvio = json(o);
}

void TZUDaNFSeProviderHM2203::PrepararConsultaNFSeServicoPrestado(TNFSeConsultaNFSeResponse& Response)
{
    ConsultaPorServico(Response);
}
void TZUDaNFSeProviderHM2203::PrepararConsultaNFSeServicoTomado(TNFSeConsultaNFSeResponse& Response)
{
    ConsultaPorServico(Response);
}
void TZUDaNFSeProviderHM2203::TratarRetornoConsultaNFSeServicoPrestado(TNFSeConsultaNFSeResponse& Response)
{
    // A query that finds nothing is not an error here, in contrast to the query by RPS.
    LerResposta(Response, false);
}
void TZUDaNFSeProviderHM2203::TratarRetornoConsultaNFSeServicoTomado(TNFSeConsultaNFSeResponse& Response)
{
    LerResposta(Response, false);
}

} // namespace kiv::fiscal::nfse
