/*
 * Talks to a municipal NFS-e service through a single SOAP operation: a request is an NFSE
 * document, sent with the user's credentials and a numeric code that selects the service. The
 * Preparar and Gerar methods check the input and put that document in ArquivoEnvio; the web
 * service class wraps and sends it and unwraps the reply; the Tratar methods then read the
 * Mensagem element into a protocol, summaries or errors. Emission yields a protocol, and the notes
 * themselves come from the two queries, which share LerNotas. A failed check here leaves an entry
 * in Response.Erros and builds no request.
 */
#include "fiscal/nfse/providers/assessorpublico/TZUDaNFSeProviderAssessorPublico.h"

#include "fiscal/base/ZADOdUVuDuriduvor.h"
#include "fiscal/nfse/TNFSe.h"
#include "fiscal/nfse/TZUDaNFSeX.h"
#include "fiscal/nfse/providers/ABRASFComum.h"
#include "fiscal/nfse/providers/ProprioComum.h"
#include "fiscal/nfse/providers/ProvedorMunicipal.h"
#include "fiscal/nfse/providers/assessorpublico/TNFSeAssessorPublico.h"
#include "fiscal/nfse/webservice/CorpoSoap.h"
#include "fiscal/nfse/webservice/TZUDaNFSeXWebserviceTabela.h"
#include "platform/ini/LocalTextFile.h"
#include "platform/xml/XmlDocument.h"

#include <QCryptographicHash>

namespace kiv::fiscal::nfse {

using abrasf::erro;
using abrasf::filho;
using abrasf::texto;
using E = soap::Elemento;
using platform::xml::XmlDocument;
using platform::xml::XmlNode;

namespace {

// Builds the layout shared by emission, queries and cancellation: an NFSE root whose first child
// is IDENTIFICACAO, followed by what resto holds. Only emission passes resto, with the NOTAS
// group; the others put all they ask for in the identification.
QString documento(QList<E> identificacao, QList<E> resto = {})
{
    QList<E> filhos{E::Grupo(QStringLiteral("IDENTIFICACAO"), std::move(identificacao))};
    filhos << resto;
    return soap::Montar(E::Grupo(QStringLiteral("NFSE"), filhos));
}

} // namespace

// Sends the four services through one SOAP action; what differs between them is the code given to
// Chamar and the document itself. The first argument of the public methods is ignored.
class TZUDaNFSeXWebserviceAssessorPublico : public TZUDaNFSeXWebserviceSoap11 {
public:
    using TZUDaNFSeXWebserviceSoap11::TZUDaNFSeXWebserviceSoap11;

    // The code tells the service what to do with the document: 1 takes a batch, 2 cancels, 3
    // queries a batch, 4 queries an NFS-e. It has to match the document built by the provider's
    // Preparar or Gerar method.
    QString Recepcionar(const QString&, const QString& AMSG) override { return Chamar(1, AMSG); }
    QString Cancelar(const QString&, const QString& AMSG) override { return Chamar(2, AMSG); }
    QString ConsultarLote(const QString&, const QString& AMSG) override { return Chamar(3, AMSG); }
    QString ConsultarNFSe(const QString&, const QString& AMSG) override { return Chamar(4, AMSG); }

protected:
    // The body's content with the document the service sends escaped in "Mensagem" parsed as its own.
    QString TratarXmlRetornado(const QString& aXML) override
    {
        // A server's page instead of the service's reply is a failure, whatever it holds.
        if (soap::EhPaginaHtml(aXML.trimmed())) {
            // The page's title, when it has one, is added to the message: a page titled Manutenção
            // gives "O WebService respondeu com uma página HTML: Manutenção".
            const QString titulo = soap::TextoHtml(aXML, QStringLiteral("title"));
            throw ZADOdUVuDuriduvor(QStringLiteral("O WebService respondeu com uma página HTML") + (titulo.isEmpty() ? QString() : QStringLiteral(": ") + titulo));
        }
        // The envelope comes off first, then the text in Mensagem is opened as XML, so that the
        // Tratar methods can walk it as elements such as NFSE and NOTA.
        return soap::AbrirDocumentoInterno(RetirarEnvelope(aXML), {QStringLiteral("Mensagem")});
    }

private:
    QList<E> MontarDadosUsuario() const
    {
        // The password goes out only as the digest SenhaMD5 gives; the user name goes as
        // configured.
        const TEmitenteConfNFSe& e = Componente().Configuracoes().Geral().Emitente;
        return {E::Com(QStringLiteral("nfse:Usuario"), e.WSUser),
                E::Com(QStringLiteral("nfse:Senha"), TZUDaNFSeProviderAssessorPublico::SenhaMD5(e.WSSenha))};
    }
    QString Chamar(int operacao, const QString& AMSG)
    {
        FPMsgOrig = AMSG;
        QList<E> f{E::Com(QStringLiteral("nfse:Operacao"), QString::number(operacao))};
        // The elements go in the order operation, user, password, document. Forma::Texto carries
        // the document as text inside Webxml, not as child elements of the envelope.
        f << MontarDadosUsuario() << E::Com(QStringLiteral("nfse:Webxml"), AMSG, soap::Forma::Texto);
        return Executar(QStringLiteral("nfseaction/ANFSE.Execute"), soap::Montar(E::Grupo(QStringLiteral("nfse:Nfse.Execute"), f)),
                        {}, {DeclaracaoNamespace(QStringLiteral("nfse"), QStringLiteral("nfse"))});
    }
};

QString TZUDaNFSeProviderAssessorPublico::SenhaMD5(const QString& senha)
{
    // The encoding decides the digest: "ç" is the single byte E7 in Windows-1252 but the two bytes
    // C3 A7 in UTF-8, so hashing UTF-8 would give a different result for a password with accents.
    const QByteArray bytes = platform::encodeLocalText(senha, platform::TextEncoding::Windows1252);
    return QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Md5).toHex());
}

void TZUDaNFSeProviderAssessorPublico::Configuracao()
{
    // The base's settings come first, so that the values below replace them and not the other way
    // round.
    TZUDaNFSeProviderProprio::Configuracao();
    TConfigGeral& g = FConfigGeral;
    g.UseCertificateHTTP = false;
    g.ModoEnvio = TmodoEnvio::meLoteAssincrono;
    g.DetalharServico = true;
    g.QuebradeLinha = QStringLiteral("\r\n");
    // Access is by user and password, which MontarDadosUsuario puts in each call, so a login is
    // required and a certificate is not.
    g.Autenticacao.RequerCertificado = false;
    g.Autenticacao.RequerLogin = true;
    TZUDaNFSeXServicosDispobilizados& s = g.ServicosDisponibilizados;
    // No query by RPS: a batch whose reply was lost is left to the user.
    s.EnviarLoteAssincrono = s.ConsultarLote = s.ConsultarNfse = s.CancelarNfse = true;
    s.ConsultarRps = false;
    g.Particularidades.PermiteMaisDeUmServico = true;
    // The batch query goes by the batch number: PrepararConsultaLoteRps refuses a request without
    // it and sends no protocol.
    FConfigMsgDados.UsarNumLoteConsLote = true;
    SetXmlNameSpace({});
    FConfigSchemas.Validar = false;
}

std::unique_ptr<TNFSeWClass> TZUDaNFSeProviderAssessorPublico::CriarGeradorXml(TNFSe& ANFSe)
{
    return std::make_unique<TNFSeW_AssessorPublico>(ANFSe, *this);
}
std::unique_ptr<TNFSeRClass> TZUDaNFSeProviderAssessorPublico::CriarLeitorXml(TNFSe& ANFSe)
{
    return std::make_unique<TNFSeR_AssessorPublico>(ANFSe, *this);
}
std::unique_ptr<TZUDaNFSeXWebservice> TZUDaNFSeProviderAssessorPublico::CriarClienteWebService(TMetodo AMetodo)
{
    return ClienteMunicipal<TZUDaNFSeXWebserviceAssessorPublico>(*this, AMetodo);
}

QString TZUDaNFSeProviderAssessorPublico::Inscricao() const
{
    // Gives the INSCRICAO of each request. CodigoImobiliario wins when it is filled in; otherwise
    // the municipal registration is used, even if that is empty too.
    const TEmitenteConfNFSe& e = Componente().Configuracoes().Geral().Emitente;
    return e.CodigoImobiliario.isEmpty() ? e.InscMun : e.CodigoImobiliario;
}

// The RPS as a bare "NOTA" holding its elements.
QString TZUDaNFSeProviderAssessorPublico::AjustarTagRps(const QString& AXml)
{
    // Accepts NOTA as the root or as a direct child of it, and rebuilds it from its child elements
    // alone, so attributes and a surrounding element do not reach the batch. The children are
    // copied as markup, which keeps their content from being escaped a second time.
    const XmlDocument d = XmlDocument::parse(AXml);
    XmlNode nota = d.root();
    if (!nota.hasLocalName("NOTA"))
        nota = nota.childByLocalName(QStringLiteral("NOTA"));
    QList<E> filhos;
    for (const XmlNode& c : nota.childElements())
        filhos << E::Com({}, QString::fromUtf8(XmlDocument::elementToXml(c)), soap::Forma::Marcacao);
    return soap::Montar(E::Grupo(QStringLiteral("NOTA"), filhos));
}

// The batch header names one month of competence, taken from the first note: notes of another month would be
// declared in the wrong one.
void TZUDaNFSeProviderAssessorPublico::PrepararEmitir(TNFSeEmiteResponse& Response)
{
    TNotasFiscais& notas = Componente().NotasFiscais();
    // An empty list skips the date checks and goes straight on to the base's preparation.
    if (notas.Count() > 0) {
        const QDate primeira = notas.Items(0).NFSe().DataEmissao.date();
        if (!primeira.isValid())
            erro(Response, "X999", QStringLiteral("RPS %1 sem data de emissão.").arg(notas.Items(0).NFSe().IdentificacaoRps.Numero));
        // Month and year are both compared, so March of one year does not mix with March of the
        // next. The loop goes on after a mismatch, and each offending RPS is reported by its
        // number in one pass.
        for (int i = 1; i < notas.Count(); ++i) {
            const QDate d = notas.Items(i).NFSe().DataEmissao.date();
            if (d.month() != primeira.month() || d.year() != primeira.year())
                erro(Response, "X999",
                     QStringLiteral("RPS %1 de outro mês de competência que o primeiro RPS do lote: envie-o em outro lote.")
                         .arg(notas.Items(i).NFSe().IdentificacaoRps.Numero));
        }
    }
    // Stops before the base's preparation, so that it never starts on a batch of mixed months.
    if (Response.Erros.Count() > 0)
        return;
    TZUDaNFSeProviderProprio::PrepararEmitir(Response);
}

void TZUDaNFSeProviderAssessorPublico::GerarMsgDadosEmitir(TNFSeEmiteResponse& Response, TNFSeParamsResponse& Params)
{
    // Relies on PrepararEmitir having found the first date valid and its month common to the
    // batch. Both fields are padded with zeros: an RPS of 5 March 2024 gives MESCOMP 03 and
    // ANOCOMP 2024. Params.Xml already holds the notes as markup and goes into NOTAS as it is.
    const QDate d = Componente().NotasFiscais().Items(0).NFSe().DataEmissao.date();
    Response.ArquivoEnvio = documento({Campo("MESCOMP", QStringLiteral("%1").arg(d.month(), 2, 10, QLatin1Char('0'))),
                                       Campo("ANOCOMP", QStringLiteral("%1").arg(d.year(), 4, 10, QLatin1Char('0'))),
                                       Campo("INSCRICAO", Inscricao()), Campo("VERSAO", QStringLiteral("1.00"))},
                                      {E::Grupo(QStringLiteral("NOTAS"), {E::Com({}, Params.Xml, soap::Forma::Marcacao)})});
}

void TZUDaNFSeProviderAssessorPublico::ProcessarMensagemErros(const XmlNode& RootNode, TNFSeWebserviceResponse& Response,
                                                              const QString& AListTag, const QString& AMessageTag)
{
    // Without a list tag, or when RootNode has no such child, the messages are sought directly
    // under RootNode. This lets the cancellation pass the NFSE element itself with an empty tag,
    // while the other callers pass Mensagem and name NFSE.
    XmlNode lista = AListTag.isEmpty() ? XmlNode() : RootNode.childByLocalName(AListTag);
    if (!lista)
        lista = RootNode;
    // A message is read for its ERRO text alone, so the error is added with an empty code.
    for (const XmlNode& m : lista.childElements(AMessageTag))
        erro(Response, "", texto(m, "ERRO"));
}

void TZUDaNFSeProviderAssessorPublico::TratarRetornoEmitir(TNFSeEmiteResponse& Response)
{
    LerRespostaXml(Response, [&](const XmlNode& raiz) {
        // The reply has two forms: Mensagem holding an NFSE element, which is searched for
        // INCONSISTENCIA, or Mensagem holding plain text, which is the protocol.
        const XmlNode mensagem = filho(raiz, "Mensagem");
        const XmlNode nfse = filho(mensagem, "NFSE");
        if (nfse) {
            ProcessarMensagemErros(mensagem, Response, QStringLiteral("NFSE"), QStringLiteral("INCONSISTENCIA"));
            if (Response.Erros.Count() > 0)
                return;
        }
        // An NFSE element without inconsistencies leaves the protocol empty, and so ends in X212
        // as well.
        Response.Protocolo = nfse ? QString() : mensagem.text().trimmed();
        // A reply that names no protocol has not said the batch was taken.
        if (Response.Protocolo.isEmpty())
            erro(Response, "X212", QStringLiteral("Protocolo do lote não retornado."));
    });
}

void TZUDaNFSeProviderAssessorPublico::PrepararConsultaLoteRps(TNFSeConsultaLoteRpsResponse& Response)
{
    if (Response.NumeroLote.isEmpty()) {
        erro(Response, "X111", QStringLiteral("Número do Lote não informado."));
        return;
    }
    Response.ArquivoEnvio = documento({Campo("INSCRICAO", Inscricao()), Campo("LOTE", Response.NumeroLote)});
}

void TZUDaNFSeProviderAssessorPublico::LerNotas(TNFSeWebserviceResponse& Response)
{
    LerRespostaXml(Response, [&](const XmlNode& raiz) {
        const XmlNode mensagem = filho(raiz, "Mensagem");
        // Inconsistencies are collected but do not stop the reading: a reply that also brings
        // notes still has them loaded.
        ProcessarMensagemErros(mensagem, Response, QStringLiteral("NFSE"), QStringLiteral("INCONSISTENCIA"));
        const QList<XmlNode> lista = filho(mensagem, "NFSE").childElements(QStringLiteral("NOTA"));
        if (lista.isEmpty()) {
            // The general X203 is added only when the service gave no reason of its own.
            if (Response.Erros.Count() == 0)
                erro(Response, "X203", QStringLiteral("Não foi retornado nenhuma NFSe."));
            return;
        }
        TNotasFiscais& notas = Componente().NotasFiscais();
        for (const XmlNode& n : lista) {
            // COD is the number by which a note already in the list is found and handed to
            // CarregarXmlNFSe. Without a number no search is made and null is passed.
            const QString numero = texto(n, "COD");
            TNotaFiscal* nota = CarregarXmlNFSe(numero.isEmpty() ? nullptr : notas.FindByNFSe(numero),
                                                QString::fromUtf8(XmlDocument::elementToXml(n)));
            if (!nota) {
                // One unreadable note is reported and skipped; the remaining ones are still
                // loaded.
                erro(Response, "X999", QStringLiteral("Erro de Conexão: NFS-e %1 não pôde ser lida.").arg(numero));
                continue;
            }
            SalvarXmlNfse(*nota);
            TNFSeResumoCollectionItem& s = Response.Resumos.New();
            // The summary is taken from the loaded note, not from the raw element, so it shows
            // what the reader made of the reply.
            s.NumeroNota = nota->NFSe().Numero;
            s.NumeroRps = nota->NFSe().IdentificacaoRps.Numero;
            s.CodigoVerificacao = nota->NFSe().CodigoVerificacao;
            s.Link = nota->NFSe().Link;
        }
    });
}

void TZUDaNFSeProviderAssessorPublico::TratarRetornoConsultaLoteRps(TNFSeConsultaLoteRpsResponse& Response) { LerNotas(Response); }

void TZUDaNFSeProviderAssessorPublico::PrepararConsultaNFSeporNumero(TNFSeConsultaNFSeResponse& Response)
{
    const TInfConsultaNFSe& i = Response.InfConsultaNFSe;
    // LOTE and SEQUENCIA are both needed to name the note. The checks return at the first one
    // missing, so a request lacking both reports only the batch.
    if (i.NumeroLote.isEmpty()) {
        erro(Response, "X111", QStringLiteral("Número do Lote não informado."));
        return;
    }
    if (i.NumeroIniNFSe.isEmpty()) {
        erro(Response, "X108", QStringLiteral("Número da NFSe não informado."));
        return;
    }
    Response.Metodo = TMetodo::tmConsultarNFSe;
    Response.ArquivoEnvio = documento({Campo("INSCRICAO", Inscricao()), Campo("LOTE", i.NumeroLote), Campo("SEQUENCIA", i.NumeroIniNFSe)});
}

void TZUDaNFSeProviderAssessorPublico::TratarRetornoConsultaNFSeporNumero(TNFSeConsultaNFSeResponse& Response) { LerNotas(Response); }

void TZUDaNFSeProviderAssessorPublico::PrepararCancelaNFSe(TNFSeCancelaNFSeResponse& Response)
{
    const TInfCancelamento& c = Response.InfCancelamento;
    // Only the first missing item is reported: RPS number, then batch, then reason. The note is
    // named by its batch and its RPS number, sent as SEQUENCIA; the query by number puts the NFS-e
    // number in the element of the same name.
    if (c.NumeroRps == 0)
        erro(Response, "X102", QStringLiteral("Número do RPS/DPS não informado."));
    else if (c.NumeroLote.isEmpty())
        erro(Response, "X111", QStringLiteral("Número do Lote não informado."));
    else if (c.MotCancelamento.isEmpty())
        erro(Response, "X110", QStringLiteral("Motivo do Cancelamento não informado."));
    if (Response.Erros.Count() > 0)
        return;
    Response.ArquivoEnvio = documento({Campo("INSCRICAO", Inscricao()), Campo("LOTE", c.NumeroLote),
                                       Campo("SEQUENCIA", QString::number(c.NumeroRps)), Campo("OBSERVACAO", c.MotCancelamento)});
}

void TZUDaNFSeProviderAssessorPublico::TratarRetornoCancelaNFSe(TNFSeCancelaNFSeResponse& Response)
{
    LerRespostaXml(Response, [&](const XmlNode& raiz) {
        // NFSE is looked for under Mensagem, or directly under the root when the reply has no
        // Mensagem.
        const XmlNode mensagem = filho(raiz, "Mensagem");
        const XmlNode nfse = filho(mensagem ? mensagem : raiz, "NFSE");
        // Nothing says the note was cancelled.
        if (!nfse) {
            erro(Response, "X209", QStringLiteral("Retorno do Cancelamento não encontrado."));
            return;
        }
        // An NFSE element without INCONSISTENCIA adds no error, which is how a successful
        // cancellation shows.
        ProcessarMensagemErros(nfse, Response, {}, QStringLiteral("INCONSISTENCIA"));
    });
}

} // namespace kiv::fiscal::nfse
