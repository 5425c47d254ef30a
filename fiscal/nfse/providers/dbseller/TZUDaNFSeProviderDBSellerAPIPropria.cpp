/*
 * Sends service notes to DBSeller as a batch of national-layout documents over SOAP, asks for the
 * situation of a batch and registers events. A Preparar method fills Response.ArquivoEnvio and
 * sets FPath and FMethod, which CriarClienteWebService reads when it builds the client, so
 * preparation has to come first. The client wraps the message in its operation element and opens
 * the document held under "return". The matching TratarRetorno method then reads that XML into the
 * response, where success means that the error list is empty. Codes containing "L000" separate
 * alerts from errors.
 */
#include "fiscal/nfse/providers/dbseller/TZUDaNFSeProviderDBSellerAPIPropria.h"

#include "fiscal/base/DFeCodigos.h"
#include "fiscal/base/XmlTexto.h"
#include "fiscal/nfse/TZUDaNFSeX.h"
#include "fiscal/nfse/providers/ABRASFComum.h"
#include "fiscal/nfse/providers/ProvedorMunicipal.h"
#include "fiscal/nfse/providers/TNFSeW_PadraoNacional.h"
#include "fiscal/nfse/webservice/CorpoSoap.h"
#include "fiscal/nfse/webservice/TZUDaNFSeXWebserviceTabela.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace kiv::fiscal::nfse {

using namespace abrasf;
using E = soap::Elemento;

namespace {

const QString kJson = QStringLiteral("application/json");

// The note's whole national NFS-e, not a DPS.
class TNFSeW_DBSellerAPIPropria : public TNFSeW_PadraoNacional {
public:
    using TNFSeW_PadraoNacional::TNFSeW_PadraoNacional;

    // Replaces the document root with the tree from GerarXmlNFSe. Alerts are cleared first, so
    // those of an earlier run do not mix with this one. The result is true whatever was generated,
    // so callers learn nothing from it about the content.
    bool GerarXml() override
    {
        Configuracao();
        CarregarIniParamsTab(true);
        ListaDeAlertas().clear();
        Document().setRoot(GerarXmlNFSe());
        return true;
    }
};

// "Codigo", "Mensagem" and "Correcao" of `m` placed by the "L000" rule; nothing when code and message are empty.
void mensagemL000(const XmlNode& m, TNFSeWebserviceResponse& Response)
{
    const QString codigo = texto(m, "Codigo");
    const QString msg = texto(m, "Mensagem");
    const QString correcao = texto(m, "Correcao");
    // A correction alone is not enough to record anything. An item with only a code passes here,
    // but both tests below need a message or a correction, so it is recorded nowhere.
    if (codigo.isEmpty() && msg.isEmpty())
        return;
    using P = TZUDaNFSeProviderDBSellerAPIPropria;
    if (P::VerificarAlerta(codigo, msg, correcao))
        mensagem(Response.Alertas, codigo, msg, correcao);
    else if (P::VerificarErro(codigo, msg, correcao))
        mensagem(Response.Erros, codigo, msg, correcao);
}

// Lets callers loop in one way over two reply shapes: a list with item elements, or a list that
// holds the code and message directly. An empty list therefore yields itself as a single item, and
// callers must skip items without text.
QList<XmlNode> itensOuALista(const XmlNode& lista, const QString& nome)
{
    QList<XmlNode> itens = lista.childElements(nome);
    if (itens.isEmpty())
        itens << lista;
    return itens;
}

} // namespace

// DBSeller's SOAP calls; the national API's own calls (unit emission, events, the queries by key, event, DFe,
// parameters and the DANFSE) are not offered and raise the transport's "not implemented".
class TZUDaNFSeXWebserviceDBSellerAPIPropria : public TZUDaNFSeXWebserviceMisto1 {
public:
    using TZUDaNFSeXWebserviceMisto1::TZUDaNFSeXWebserviceMisto1;

    // Only the first XML declaration goes, as the service takes the documents.
    QString Recepcionar(const QString&, const QString& AMSG) override
    {
        return chamar("e:RecepcionarLoteRps", "EnviarLoteRpsResposta", SemDeclaracaoXml(AMSG));
    }
    QString ConsultarLote(const QString&, const QString& AMSG) override
    {
        return chamar("e:ConsultarLoteRps", "ConsultarLoteRpsResposta", AMSG);
    }
    QString ConsultarSituacao(const QString&, const QString& AMSG) override
    {
        return chamar("e:ConsultarSituacaoLoteRps", "ConsultarSituacaoLoteRpsResposta", AMSG);
    }
    QString ConsultarNFSePorRps(const QString&, const QString& AMSG) override
    {
        return chamar("e:ConsultarNfsePorRps", "ConsultarNfseRpsResposta", AMSG);
    }
    QString ConsultarNFSe(const QString&, const QString& AMSG) override
    {
        return chamar("e:ConsultarNfse", "ConsultarNfseResposta", AMSG);
    }
    QString Cancelar(const QString&, const QString& AMSG) override { return chamar("e:CancelarNfse", "CancelarNfseResposta", AMSG); }

protected:
    // The base treatment runs first; only its result is searched for "return", whose content is
    // the reply document the provider's TratarRetorno methods read.
    QString TratarXmlRetornado(const QString& aXML) override
    {
        return soap::AbrirDocumentoInterno(TZUDaNFSeXWebserviceMisto1::TratarXmlRetornado(aXML), {QStringLiteral("return")});
    }

private:
    // Shared path of the six calls: the message travels as CDATA inside "xml", so its markup,
    // including the declarations of the second and later notes of a batch, is plain text to the
    // SOAP envelope. FPMsgOrig keeps the message as it was before wrapping.
    QString chamar(const char* operacao, const char* resposta, const QString& mensagem)
    {
        FPMsgOrig = mensagem;
        QString base = BaseURL();
        // The base address becomes part of the namespace, and namespaces are compared character by
        // character. With one final slash or with none, the result is the same
        // "base/webservice/index/producao", without a doubled slash.
        if (base.endsWith(QLatin1Char('/')))
            base.chop(1);
        // Any environment other than taProducao binds the "e" prefix to the "homologacao"
        // namespace.
        const bool producao = Componente().Provider()->ConfigGeral().Ambiente == TZUDaTipoAmbiente::taProducao;
        const QString ns = base + QStringLiteral("/webservice/index/") + (producao ? QStringLiteral("producao") : QStringLiteral("homologacao"));
        return Executar({}, CorpoMensagem(QString::fromLatin1(operacao), QStringLiteral("xml"), mensagem, soap::Forma::CData),
                        {QStringLiteral("return"), QString::fromLatin1(resposta)}, {DeclaracaoNamespace(QStringLiteral("e"), ns)});
    }
};

// ---- the provider ----

bool TZUDaNFSeProviderDBSellerAPIPropria::VerificarAlerta(const QString& ACodigo, const QString& AMensagem,
                                                          const QString& ACorrecao)
{
    // The code only has to contain "L000", not equal it. With a message present, "L000" gives an
    // alert, while "E10" or an empty code gives an error through VerificarErro. The two tests can
    // never both be true for the same item.
    return (!AMensagem.isEmpty() || !ACorrecao.isEmpty()) && ACodigo.contains(QLatin1String("L000"));
}

bool TZUDaNFSeProviderDBSellerAPIPropria::VerificarErro(const QString& ACodigo, const QString& AMensagem,
                                                        const QString& ACorrecao)
{
    return (!AMensagem.isEmpty() || !ACorrecao.isEmpty()) && !ACodigo.contains(QLatin1String("L000"));
}

// The base configuration runs first, because the assignments below replace values of the same
// structures; called later, it could overwrite them.
void TZUDaNFSeProviderDBSellerAPIPropria::Configuracao()
{
    TZUDaNFSeProviderPadraoNacional::Configuracao();
    TConfigGeral& g = FConfigGeral;
    g.QuebradeLinha = QStringLiteral("|");
    g.FormatoArqEnvio = g.FormatoArqRetorno = g.FormatoArqEnvioSoap = g.FormatoArqRetornoSoap = TFormatoArq::tfaXml;
    // The service takes the notes only in its batch (its client has no unit call), and its query by RPS has no
    // request of its own: a lost reply is left to the user, who is asked before a new RPS.
    TZUDaNFSeXServicosDispobilizados& s = g.ServicosDisponibilizados;
    s.EnviarLoteAssincrono = true;
    s.EnviarUnitario = s.ConsultarRps = false;
    // These names match the root that the generator above produces: a whole NFSe with its infNFSe,
    // not a DPS.
    FConfigMsgDados.XmlRps.InfElemento = QStringLiteral("infNFSe");
    FConfigMsgDados.XmlRps.DocElemento = QStringLiteral("NFSe");
    FConfigAssinar.RpsGerarNFSe = FConfigAssinar.EnviarEvento = false;
    FConfigSchemas.Validar = false;
}

std::unique_ptr<TNFSeWClass> TZUDaNFSeProviderDBSellerAPIPropria::CriarGeradorXml(TNFSe& ANFSe)
{
    return std::make_unique<TNFSeW_DBSellerAPIPropria>(ANFSe, *this);
}

// FPath and FMethod are taken as they stand at this moment, so a value left by an earlier
// preparation would go into this request. Five queries are labelled as JSON; other methods, the
// batch and the event among them, go as text/xml.
std::unique_ptr<TZUDaNFSeXWebservice> TZUDaNFSeProviderDBSellerAPIPropria::CriarClienteWebService(TMetodo AMetodo)
{
    const bool json = AMetodo == TMetodo::tmConsultarEvento || AMetodo == TMetodo::tmConsultarDFe
                      || AMetodo == TMetodo::tmConsultarParam || AMetodo == TMetodo::tmConsultarNFSePorChave
                      || AMetodo == TMetodo::tmObterDANFSE;
    return std::make_unique<TZUDaNFSeXWebserviceDBSellerAPIPropria>(&Componente(), AMetodo, UrlDoServico(*this, AMetodo) + FPath,
                                                                    FMethod, json ? kJson : QStringLiteral("text/xml"));
}

// Batch messages pass unchanged here because PrepararEmitir has already removed the line breaks
// note by note.
QString TZUDaNFSeProviderDBSellerAPIPropria::AjustarMensagemEnvio(const QString& AMensagem, TMetodo aMetodo)
{
    return aMetodo == TMetodo::tmGerar || aMetodo == TMetodo::tmEnviarEvento ? semQuebras(AMensagem) : AMensagem;
}

// Generates each note again and joins the texts one after another with no enclosing element.
// ArquivoEnvio is thus a sequence of complete documents, not one well-formed XML document, and
// must not be parsed as a whole.
void TZUDaNFSeProviderDBSellerAPIPropria::PrepararEmitir(TNFSeEmiteResponse& Response)
{
    // On refusal nothing is generated, and ArquivoEnvio, FPath and FMethod keep their former
    // values.
    if (!ValidarQuantidadeDps(Response, Response.MaxRps))
        return;
    QString lista;
    TNotasFiscais& notas = Componente().NotasFiscais();
    for (int i = 0; i < notas.Count(); ++i) {
        TNotaFiscal& nota = notas.Items(i);
        nota.GerarXML();
        QString xml = nota.XmlRps;
        // The UTF-8 declaration written below has 38 characters, so the first 50 are enough to
        // find it. Any other declaration is removed before the new one is added, since a document
        // may carry only one.
        if (!DeclaraUtf8(xml.left(50)))
            xml = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>") + SemDeclaracaoXml(xml);
        xml = semQuebras(xml);
        // The adjusted text goes back into the note before saving, so the note, its saved file and
        // its piece of the batch are identical.
        nota.XmlRps = xml;
        SalvarXmlRps(nota);
        lista += xml;
    }
    Response.ArquivoEnvio = lista;
    FPath.clear();
    FMethod = QStringLiteral("POST");
}

void TZUDaNFSeProviderDBSellerAPIPropria::TratarRetornoEmitir(TNFSeEmiteResponse& Response)
{
    comResposta(Response, [&](const XmlNode& raiz) {
        ProcessarMensagemErrosXml(raiz, Response, QStringLiteral("ListaMensagemRetorno"), QStringLiteral("MensagemRetorno"));
        // Only errors count: a reply with nothing but "L000" messages fills the alerts and is
        // still a success.
        Response.Sucesso = Response.Erros.Count() == 0;
    });
}

void TZUDaNFSeProviderDBSellerAPIPropria::ProcessarMensagemErrosXml(const XmlNode& raiz, TNFSeWebserviceResponse& Response,
                                                                    const QString& AListTag, const QString& AMessageTag)
{
    // When the list named by AListTag exists, the reply is judged by this branch alone, and the
    // return below keeps ErroWebServiceResposta from being read. That element serves replies that
    // lack the list.
    if (const XmlNode lista = raiz.childByLocalName(AListTag)) {
        for (const XmlNode& m : itensOuALista(lista, AMessageTag))
            mensagemL000(m, Response);
        // Entries of this list are alerts by their position, so the "L000" rule is not applied;
        // those without a message are skipped. MensagemErro at the root is looked at only when
        // this list is absent.
        if (const XmlNode alertas = filho(raiz, "ListaMensagemAlertaRetorno")) {
            for (const XmlNode& m : itensOuALista(alertas, AMessageTag))
                if (!texto(m, "Mensagem").isEmpty())
                    mensagem(Response.Alertas, texto(m, "Codigo"), texto(m, "Mensagem"), texto(m, "Correcao"));
        } else if (const QString t = texto(raiz, "MensagemErro"); !t.isEmpty()) {
            mensagem(Response.Alertas, texto(raiz, "Codigo"), t, texto(raiz, "Correcao"));
        }
        return;
    }
    const XmlNode e = filho(raiz, "ErroWebServiceResposta");
    if (const QString t = texto(e, "MensagemErro"); !t.isEmpty())
        mensagem(Response.Erros, texto(e, "CodigoErro"), t, QString());
}

void TZUDaNFSeProviderDBSellerAPIPropria::PrepararConsultaSituacao(TNFSeConsultaSituacaoResponse& Response)
{
    // Without a protocol the method stops with X101 before building a message or touching FPath
    // and FMethod.
    if (Response.Protocolo.isEmpty()) {
        erro(Response, "X101", QStringLiteral("Número do Protocolo não informado."));
        return;
    }
    TNFSeParamsResponse params;
    const QString& p = FConfigMsgDados.Prefixo;
    const QString& ts = FConfigMsgDados.PrefixoTS;
    // The colon is added only to a prefix that exists: "ns" becomes "ns:", while an empty one
    // stays empty and yields plain element names.
    params.Prefixo = p.isEmpty() ? QString() : p + QLatin1Char(':');
    params.Prefixo2 = ts.isEmpty() ? QString() : ts + QLatin1Char(':');
    GerarMsgDadosConsultaSituacao(Response, params);
    // Its own call, whatever was prepared before it: by POST at the service's address.
    FPath.clear();
    FMethod = QStringLiteral("POST");
}

// Params.Prefixo goes on the request, Prestador and Protocolo; Params.Prefixo2 goes on the
// provider's identification inside Prestador. The municipal registration is left out when it is
// not configured.
void TZUDaNFSeProviderDBSellerAPIPropria::GerarMsgDadosConsultaSituacao(TNFSeConsultaSituacaoResponse& Response,
                                                                       TNFSeParamsResponse& Params)
{
    const TEmitenteConfNFSe& e = Componente().Configuracoes().Geral().Emitente;
    const QString& p = Params.Prefixo;
    const QString& q = Params.Prefixo2;
    QList<E> prestador{E::Com(q + QStringLiteral("Cnpj"), soDigitos(e.CNPJ))};
    if (!e.InscMun.isEmpty())
        prestador << E::Com(q + QStringLiteral("InscricaoMunicipal"), e.InscMun);
    Response.ArquivoEnvio = soap::Montar(E::Grupo(p + QStringLiteral("ConsultarSituacaoLoteRpsEnvio"),
                                                  {E::Grupo(p + QStringLiteral("Prestador"), prestador),
                                                   E::Com(p + QStringLiteral("Protocolo"), Response.Protocolo)}));
}

void TZUDaNFSeProviderDBSellerAPIPropria::TratarRetornoConsultaSituacao(TNFSeConsultaSituacaoResponse& Response)
{
    comResposta(Response, [&](const XmlNode& raiz) {
        ProcessarMensagemErrosXml(raiz, Response, QStringLiteral("ListaMensagemRetorno"), QStringLiteral("MensagemRetorno"));
        // Has to be settled before Situacao, which depends on it: with any error the situation
        // becomes "3" whatever the reply says, and the description follows that code.
        Response.Sucesso = Response.Erros.Count() == 0;
        Response.NumeroLote = texto(raiz, "NumeroLote");
        Response.Situacao = Response.Sucesso ? texto(raiz, "Situacao") : QStringLiteral("3");
        bool ok = false;
        Response.DescSituacao = SituacaoLoteRpsToDescr(StrToSituacaoLoteRps(ok, Response.Situacao));
    });
}

// The national request of the event inside DBSeller's "evento", every value written by the body writer.
void TZUDaNFSeProviderDBSellerAPIPropria::PrepararEnviarEvento(TNFSeEnviarEventoResponse& Response)
{
    // A reference, so the ID assigned further down stays in the response's event after this method
    // ends.
    TpedRegEvento& p = Response.InfEvento.pedRegEvento;
    if (p.chNFSe.isEmpty()) {
        erro(Response, "X004", QStringLiteral("Nenhum Evento adicionado ao componente"));
        return;
    }
    QString autor;
    // Drops punctuation but keeps letters as well as digits. The remaining length later picks the
    // element: 14 characters give CNPJAutor, 11 give CPFAutor.
    for (const QChar c : Componente().Configuracoes().Geral().Emitente.CNPJ)
        if (c.isLetterOrNumber())
            autor.append(c);
    // The code is used whole as the name of the event's element, and by its digits alone in the
    // identifiers: "e123456" would contribute "123456".
    const QString codigo = tpEventoToStr(p.tpEvento);
    const QString numerico = soDigitos(codigo);
    const QString idPedido = QStringLiteral("PRE") + p.chNFSe + numerico;
    // Unlike idPedido, this identifier ends with the request number padded to three digits, so 1
    // adds "001". It feeds the "EVT" Id and the name of the saved file.
    p.ID = p.chNFSe + numerico + QStringLiteral("%1").arg(p.nPedRegEvento, 3, 10, QLatin1Char('0'));
    QList<E> motivo;
    // Pads the reason only when asked: reason 1 is "01" for a substitution and "1" for the other
    // events that carry one.
    const auto cMotivo = [&](bool doisDigitos) {
        return E::Com(QStringLiteral("cMotivo"), doisDigitos ? QStringLiteral("%1").arg(p.cMotivo, 2, 10, QLatin1Char('0'))
                                                            : QString::number(p.cMotivo));
    };
    switch (p.tpEvento) {
    case TtpEvento::teCancelamento:
    case TtpEvento::teAnaliseParaCancelamento: motivo << cMotivo(false) << E::Com(QStringLiteral("xMotivo"), p.xMotivo); break;
    case TtpEvento::teCancelamentoSubstituicao:
        motivo << cMotivo(true) << E::Com(QStringLiteral("xMotivo"), p.xMotivo) << E::Com(QStringLiteral("chSubstituta"), p.chSubstituta);
        break;
    case TtpEvento::teRejeicaoPrestador:
    case TtpEvento::teRejeicaoTomador:
    case TtpEvento::teRejeicaoIntermediario:
        motivo << E::Grupo(QStringLiteral("infRej"), {cMotivo(false), E::Com(QStringLiteral("xMotivo"), p.xMotivo)});
        break;
    // Other events carry no reason, so their element holds only xDesc.
    default: break;
    }
    // Stays false when those characters are missing or not numeric, and nDFSe then gets an empty
    // value. Going through a number also drops leading zeros: "000000123" is written as 123.
    bool ok = false;
    // The last nine digits of the key's NFS-e number (its 28th to 36th characters).
    const qint64 numero = p.chNFSe.mid(27, 9).toLongLong(&ok);
    const QString uf = Componente().Configuracoes().WebServices().UF();
    // The event's clock time is written as it stands, without conversion, followed by the offset
    // for the configured state at that date. The same text serves as dhEvento and dhProc.
    const QString dh = p.dhEvento.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss"))
                       + Componente().Configuracoes().WebServices().TimeZoneConf.TimeZoneParaUF(SiglaUFToCodigo(uf), p.dhEvento);
    const QString versao = FConfigWebServices.VersaoAtrib;
    QList<E> evento{E::Com(QStringLiteral("xDesc"), tpEventoToDescr(p.tpEvento))};
    evento << motivo;
    const E pedido = E::Grupo(
        QStringLiteral("pedRegEvento"),
        {E::Grupo(QStringLiteral("infPedReg"),
                  {E::Com(QStringLiteral("tpAmb"), QString::number(p.tpAmb)), E::Com(QStringLiteral("verAplic"), p.verAplic),
                   E::Com(QStringLiteral("dhEvento"), dh),
                   E::Com(autor.size() > 13 ? QStringLiteral("CNPJAutor") : QStringLiteral("CPFAutor"), autor),
                   E::Com(QStringLiteral("chNFSe"), p.chNFSe), E::Grupo(codigo, evento)},
                  {{QStringLiteral("Id"), idPedido}})},
        {{QStringLiteral("versao"), versao}});
    // The default namespace is declared only here; the nested pedRegEvento inherits it. The outer
    // Id is "EVT" plus p.ID, the inner one is the "PRE" identifier.
    const E doc = E::Grupo(
        QStringLiteral("evento"),
        {E::Grupo(QStringLiteral("infEvento"),
                  {E::Com(QStringLiteral("verAplic"), p.verAplic), E::Com(QStringLiteral("ambGer"), QStringLiteral("1")),
                   E::Com(QStringLiteral("nSeqEvento"), QStringLiteral("1")), E::Com(QStringLiteral("dhProc"), dh),
                   E::Com(QStringLiteral("nDFSe"), ok ? QString::number(numero) : QString()), pedido},
                  {{QStringLiteral("Id"), QStringLiteral("EVT") + p.ID}})},
        {{QStringLiteral("xmlns"), FConfigMsgDados.EnviarEvento.xmlns}, {QStringLiteral("versao"), versao}});
    Response.ArquivoEnvio = semQuebras(QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>") + soap::Montar(doc));
    // Saved after the line breaks are removed, so the file holds the same text as ArquivoEnvio.
    Response.PathNome = SalvarXmlEvento(p.ID + QStringLiteral("-pedRegEvento"), Response.ArquivoEnvio);
    FPath.clear();
    FMethod = QStringLiteral("POST");
}

void TZUDaNFSeProviderDBSellerAPIPropria::TratarRetornoEnviarEvento(TNFSeEnviarEventoResponse& Response)
{
    comResposta(Response, [&](const XmlNode& raiz) {
        // This block and the next are independent: a reply may hold both, and the date from
        // respostaADN then replaces this one.
        if (const XmlNode r = filho(filho(raiz, "outputXML"), "CancelarNfseResposta")) {
            ProcessarMensagemErrosXml(r, Response, QStringLiteral("ListaMensagemRetorno"), QStringLiteral("MensagemRetorno"));
            Response.Data = data(r, "dhRecebimento", TZUDaTipoCampo::tcDatHor);
            Response.Protocolo = texto(r, "protocolo");
            Response.Situacao = texto(r, "status");
        }
        if (const XmlNode r = filho(filho(raiz, "respostaADN"), "RespostaADN")) {
            QJsonParseError falha{};
            const QJsonDocument j = QJsonDocument::fromJson(texto(r, "resposta").toUtf8(), &falha);
            // Valid JSON that is not an object, such as an array, is refused as well, because the
            // fields below are read by name.
            if (falha.error != QJsonParseError::NoError || !j.isObject()) {
                erro(Response, "X999", QStringLiteral("Erro de Conexão: ") + falha.errorString());
            } else {
                const QJsonObject o = j.object();
                // The first 19 characters are exactly "yyyy-MM-ddTHH:mm:ss"; fractions and offset
                // are cut, so Qt takes the value as local time. A missing field gives an invalid
                // date.
                Response.Data = QDateTime::fromString(o.value(QLatin1String("DataHoraProcessamento")).toString().left(19), Qt::ISODate);
                // Each item overwrites Link, so the access key of the last one remains. A missing
                // "Lote" reads as an empty array and leaves Link as it was.
                for (const QJsonValue v : o.value(QLatin1String("Lote")).toArray())
                    Response.Link = v.toObject().value(QLatin1String("ChaveAcesso")).toString();
            }
        }
        // Evaluated after both blocks, so an X999 from the JSON part also makes the event fail.
        Response.Sucesso = Response.Erros.Count() == 0;
    });
}

} // namespace kiv::fiscal::nfse
