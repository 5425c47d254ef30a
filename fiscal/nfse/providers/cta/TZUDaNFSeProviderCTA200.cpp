/*
 * Posts batches of RPS and cancellations to the service and reads its replies into the response
 * and the notes held by the component. Each request is checked first, then built as one XML text
 * whose security key is digested from the same time it carries. The webservice class sends that
 * text as it stands and turns whatever returns into XML, so that the TratarRetorno methods have
 * one kind of input. These collect errors first and let the error count decide what an absent note
 * means. FpMethod links the steps: the preparing code sets it and the client is created with it.
 */
#include "fiscal/nfse/providers/cta/TZUDaNFSeProviderCTA200.h"

#include "fiscal/base/EZUDaException.h"
#include "fiscal/nfse/TNFSe.h"
#include "fiscal/nfse/TZUDaNFSeX.h"
#include "fiscal/nfse/providers/ABRASFComum.h"
#include "fiscal/nfse/providers/ProprioComum.h"
#include "fiscal/nfse/providers/ProvedorMunicipal.h"
#include "fiscal/nfse/providers/cta/TNFSeCTA.h"
#include "fiscal/nfse/webservice/CorpoSoap.h"
#include "fiscal/nfse/webservice/TZUDaNFSeXWebservice.h"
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

using TT = TTipoTributacaoRPS;
// One table serves both writing and reading, yet it is not one to one: "2" stands for four exempt
// or immune cases and "3" for two suspended ones. The code alone therefore can't tell a reader
// which of them was meant. ttExpServicos has an empty text.
constexpr detail::Linha<TT> kTributacao[] = {
    {TT::ttTribnoMun, "0"},         {TT::ttTribforaMun, "1"},       {TT::ttTribnoMunIsento, "2"},
    {TT::ttTribforaMunIsento, "2"}, {TT::ttTribnoMunImune, "2"},    {TT::ttTribforaMunImune, "2"},
    {TT::ttTribnoMunSuspensa, "3"}, {TT::ttTribforaMunSuspensa, "3"}, {TT::ttSimplesNacional, "4"},
    {TT::ttRetidonoMun, "5"},       {TT::ttExpServicos, ""}};

// A digest depends on bytes, not characters. An accented letter is one byte in Windows-1252 and
// two in UTF-8, so another encoding would change both security keys whenever such a letter occurs.
QByteArray ansi(const QString& s) { return platform::encodeLocalText(s, platform::TextEncoding::Windows1252); }

// A plain text or a page instead of the service's document: one message of the layout's list.
QString comoMensagem(const QString& t)
{
    // The root is itself "a", so ProcessarMensagemErros finds neither a child "a" nor an "Rps",
    // falls back to the root and lists this "mensagem" from there.
    return soap::Montar(E::Grupo(QStringLiteral("a"),
                                 {E::Grupo(QStringLiteral("mensagem"), {E::Com(QStringLiteral("codigo"), QString()),
                                                                        E::Com(QStringLiteral("Mensagem"), t),
                                                                        E::Com(QStringLiteral("Correcao"), QString())})}));
}

} // namespace

// Both operations go through the same call, as the message itself tells the service what is asked;
// the first argument of each is ignored.
class TZUDaNFSeXWebserviceCTA200 : public TZUDaNFSeXWebserviceMulti2 {
public:
    using TZUDaNFSeXWebserviceMulti2::TZUDaNFSeXWebserviceMulti2;

    QString Recepcionar(const QString&, const QString& AMSG) override { return Chamar(AMSG); }
    QString Cancelar(const QString&, const QString& AMSG) override { return Chamar(AMSG); }

protected:
    QString Chamar(const QString& AMSG)
    {
        // Keeps the message as built before it is sent; the other arguments of Executar stay
        // empty, so nothing is added from here.
        FPMsgOrig = AMSG;
        return Executar({}, AMSG, {}, {});
    }
    // The reply parsed as it came; a text or a server's page becomes one message.
    QString TratarXmlRetornado(const QString& aXML) override
    {
        // An XML declaration must be the very first thing in a document, so blanks around the
        // reply are cut before parsing.
        const QString t = aXML.trimmed();
        // Tested before the parse because a well-formed page would also parse as XML and reach the
        // readers as if it were the service's reply. The page's title is the message, with a fixed
        // text when it has none.
        if (soap::EhPaginaHtml(t)) {
            QString titulo = soap::TextoHtml(t, QStringLiteral("title"));
            return comoMensagem(titulo.isEmpty() ? QStringLiteral("O WebService respondeu com uma página HTML") : titulo);
        }
        // The parse doubles as the test for XML: when it throws, the whole reply is taken as plain
        // text and becomes the message.
        try {
            return QString::fromUtf8(XmlDocument::parse(t).toXml());
        } catch (const std::exception&) {
            return comoMensagem(t);
        }
    }
};

void TZUDaNFSeProviderCTA200::Configuracao()
{
    // The base settings come first, so the assignments below override them.
    TZUDaNFSeProviderProprio::Configuracao();
    TConfigGeral& g = FConfigGeral;
    SemCertificadoNemConsultas(g, TmodoEnvio::meLoteAssincrono);
    g.Autenticacao.RequerChaveAcesso = true;
    // Sending a batch and cancelling are the two services switched on here; a new operation needs
    // its flag here as well as its own methods.
    g.ServicosDisponibilizados.EnviarLoteAssincrono = g.ServicosDisponibilizados.CancelarNfse = true;
    g.Particularidades.PermiteTagOutrasInformacoes = g.Particularidades.PermiteMaisDeUmServico = true;
    FConfigWebServices.VersaoDados = FConfigWebServices.VersaoAtrib = QStringLiteral("2.00");
    // The cancellation takes the name of its version attribute from here, while
    // GerarMsgDadosEmitir writes "versao" itself. Changing this value alone alters only the
    // cancellation.
    FConfigWebServices.AtribVerLote = QStringLiteral("versao");
    SetXmlNameSpace({});
    // With schema validation off, the limits of the layout have to be checked in code, as
    // PrepararEmitir does.
    FConfigSchemas.Validar = false;
    FCodigos.TipoTributacaoRPS.escrita = FCodigos.TipoTributacaoRPS.leitura = kTributacao;
}

std::unique_ptr<TNFSeWClass> TZUDaNFSeProviderCTA200::CriarGeradorXml(TNFSe& ANFSe) { return std::make_unique<TNFSeW_CTA200>(ANFSe, *this); }
std::unique_ptr<TNFSeRClass> TZUDaNFSeProviderCTA200::CriarLeitorXml(TNFSe& ANFSe) { return std::make_unique<TNFSeR_CTA200>(ANFSe, *this); }

std::unique_ptr<TZUDaNFSeXWebservice> TZUDaNFSeProviderCTA200::CriarClienteWebService(TMetodo AMetodo)
{
    // FpMethod is read when the client is created, so a preparing method that needs another verb
    // must set it before this point.
    return std::make_unique<TZUDaNFSeXWebserviceCTA200>(&Componente(), AMetodo, UrlDoServico(*this, AMetodo), FpMethod,
                                                        QStringLiteral("text/xml"));
}

QString TZUDaNFSeProviderCTA200::ChaveEmissao(const QString& cnpj, const QString& chave, const QString& quando)
{
    // The Base64 is taken over the hex text, not over the digest's bytes: 32 bytes become 64 hex
    // characters and then 88 of Base64. Encoding the bytes directly would give 44 and a different
    // key. The three parts are joined without a separator, so their order matters.
    const QByteArray hex = QCryptographicHash::hash(ansi(cnpj + chave + quando), QCryptographicHash::Sha256).toHex().toLower();
    return QString::fromLatin1(hex.toBase64());
}

QString TZUDaNFSeProviderCTA200::ChaveCancelamento(const QString& cnpj, const QString& chave, const QString& quando)
{
    // Here the raw bytes are encoded: 20 bytes give 28 characters. The two keys are not
    // interchangeable.
    return QString::fromLatin1(QCryptographicHash::hash(ansi(cnpj + chave + quando), QCryptographicHash::Sha1).toBase64());
}

QString TZUDaNFSeProviderCTA200::Agora() const
{
    // Local clock time to the second, without an offset. Two calls may differ, so each request
    // calls this once and reuses the text.
    return QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss"));
}

// Each RPS under a bare "Rps".
QString TZUDaNFSeProviderCTA200::AjustarTagRps(const QString& AXml)
{
    // Only the child elements of the generated root survive; its own name and attributes are
    // dropped. A root holding A and B comes out as "Rps" holding A and B. The children go in as
    // markup because they are already XML and must not be escaped.
    const XmlDocument d = XmlDocument::parse(AXml);
    QList<E> filhos;
    for (const XmlNode& c : d.root().childElements())
        filhos << E::Com({}, QString::fromUtf8(XmlDocument::elementToXml(c)), soap::Forma::Marcacao);
    return soap::Montar(E::Grupo(QStringLiteral("Rps"), filhos));
}

// The layout holds five service lines and takes the issuer's data of the batch from its first note: a sixth
// line would be lost and a batch of notes that differ in those data would be sent as the first one's.
void TZUDaNFSeProviderCTA200::PrepararEmitir(TNFSeEmiteResponse& Response)
{
    TNotasFiscais& notas = Componente().NotasFiscais();
    // The loop runs through the whole batch without stopping at the first fault, so the user gets
    // the errors of every note at once.
    for (int i = 0; i < notas.Count(); ++i) {
        const TNFSe& n = notas.Items(i).NFSe();
        // The limit comes from the generator's constant, but the message spells out 5, so both
        // have to change together.
        if (n.Servico.ItemServico.Count() > TNFSeW_CTA200::kMaxServicos)
            erro(Response, "X999",
                 QStringLiteral("RPS %1 com %2 serviços: o layout aceita no máximo 5; divida a nota.")
                     .arg(n.IdentificacaoRps.Numero)
                     .arg(n.Servico.ItemServico.Count()));
        // Safe to read inside the loop, since it runs only when there is a first note; that note
        // is the reference and is not compared with itself.
        const TNFSe& p = notas.Items(0).NFSe();
        if (i > 0
            && (n.Prestador.IdentificacaoPrestador.InscricaoEstadual != p.Prestador.IdentificacaoPrestador.InscricaoEstadual
                || n.OptanteSimplesNacional != p.OptanteSimplesNacional || n.IncentivadorCultural != p.IncentivadorCultural))
            erro(Response, "X999",
                 QStringLiteral("RPS %1 difere do primeiro RPS do lote nos dados do prestador (inscrição estadual, Simples"
                                " Nacional ou incentivo fiscal): envie-o em outro lote.")
                     .arg(n.IdentificacaoRps.Numero));
    }
    // The base preparation is skipped once an error is recorded, so no message is built from a
    // batch that breaks these rules.
    if (Response.Erros.Count() > 0)
        return;
    TZUDaNFSeProviderProprio::PrepararEmitir(Response);
}

void TZUDaNFSeProviderCTA200::GerarMsgDadosEmitir(TNFSeEmiteResponse& Response, TNFSeParamsResponse& Params)
{
    FpMethod = QStringLiteral("POST");
    const TEmitenteConfNFSe& e = Componente().Configuracoes().Geral().Emitente;
    // The batch has one "Prestador" group, filled partly from the configuration and partly from
    // this note. It needs at least one note, and PrepararEmitir has made sure that the others
    // agree with it.
    const TNFSe& primeira = Componente().NotasFiscais().Items(0).NFSe();
    // Read once, because the same text goes into the key and into DataEmissao; a second reading
    // could fall in the next second and the two would no longer match.
    const QString quando = Agora();
    QList<std::pair<QString, QString>> atributos{{QStringLiteral("versao"), FConfigWebServices.VersaoAtrib}};
    if (!FConfigGeral.Identificador.isEmpty())
        atributos.append({FConfigGeral.Identificador, Response.NumeroLote});
    const QString corpo = soap::Montar(E::Grupo(
        QStringLiteral("RpsNfse"),
        {E::Com(QStringLiteral("ChaveSeguranca"), ChaveEmissao(e.CNPJ, e.WSChaveAcesso, quando)),
         E::Com(QStringLiteral("Producao"), FConfigGeral.Ambiente == TZUDaTipoAmbiente::taProducao ? QStringLiteral("2") : QStringLiteral("1")),
         E::Grupo(QStringLiteral("Prestador"),
                  {E::Com(QStringLiteral("DataEmissao"), quando), E::Com(QStringLiteral("Cnpj"), e.CNPJ),
                   E::Com(QStringLiteral("InscricaoEstadual"), primeira.Prestador.IdentificacaoPrestador.InscricaoEstadual),
                   E::Com(QStringLiteral("InscricaoMunicipal"), e.InscMun),
                   E::Com(QStringLiteral("OptanteSimplesNacional"), SimNaoToStr(primeira.OptanteSimplesNacional)),
                   E::Com(QStringLiteral("IncentivoFiscalImunidade"), SimNaoToStr(primeira.IncentivadorCultural))}),
         E::Com(QStringLiteral("ListaRps"), Params.Xml, soap::Forma::Marcacao)},
        atributos));
    Response.ArquivoEnvio = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>") + corpo;
}

void TZUDaNFSeProviderCTA200::ProcessarMensagemErros(const XmlNode& RootNode, TNFSeWebserviceResponse& Response,
                                                     const QString& AListTag, const QString& AMessageTag)
{
    // The arguments are used the other way round from what their names suggest: AMessageTag names
    // the container and AListTag the entries in it. The container is looked for by name, then as
    // "Rps", and finally the root itself is used.
    XmlNode no = RootNode.childByLocalName(AMessageTag);
    if (!no)
        no = filho(RootNode, "Rps");
    if (!no)
        no = RootNode;
    QList<XmlNode> lista = no.childElements(AListTag);
    if (lista.isEmpty())
        lista = no.childElements(QStringLiteral("ListadeErros"));
    // Blank entries are skipped, so an empty message element does not turn a good reply into a
    // failure. Entries have no code of their own here, only text.
    for (const XmlNode& m : lista) {
        const QString t = m.text().trimmed();
        if (!t.isEmpty())
            erro(Response, "", t);
    }
}


void TZUDaNFSeProviderCTA200::TratarRetornoEmitir(TNFSeEmiteResponse& Response)
{
    LerRespostaXml(Response, [&](const XmlNode& raiz) {
        ProcessarMensagemErros(raiz, Response, QStringLiteral("mensagem"), QStringLiteral("a"));
        // Taken before the notes are read. Notes in the reply are still processed when there are
        // errors; only the absence of both is reported as X203.
        const bool sucesso = Response.Erros.Count() == 0;
        const QList<XmlNode> notas = raiz.childElements(QStringLiteral("Nfse"));
        if (notas.isEmpty() && sucesso) {
            erro(Response, "X203", QStringLiteral("Não foi retornado nenhuma NFSe."));
            return;
        }
        TNotasFiscais& lista = Componente().NotasFiscais();
        for (const XmlNode& n : notas) {
            const QString rps = texto(filho(n, "IdentificacaoRps"), "Numero");
            // Each note overwrites these fields, so after the loop the response describes the last
            // one; the full set is in Resumos, one entry per note.
            Response.NumeroNota = texto(n, "NumeroNFSe");
            // The first ten characters are the date part of an ISO text; the time is dropped and
            // set to midnight.
            Response.Data = QDateTime(QDate::fromString(texto(n, "DataEmissaoNFSe").left(10), Qt::ISODate), QTime(0, 0));
            Response.Link = texto(n, "LinkNFSe");
            Response.CodigoVerificacao = texto(n, "CodigoVerificacao");
            TNFSeResumoCollectionItem& r = Response.Resumos.New();
            r.NumeroNota = Response.NumeroNota;
            r.Data = Response.Data;
            r.Link = Response.Link;
            r.CodigoVerificacao = Response.CodigoVerificacao;
            r.NumeroRps = rps;
            // The RPS number is the preferred link to the note that was sent; the NFSe number is
            // used only when the reply gives no RPS.
            TNotaFiscal* nota = rps.isEmpty() ? lista.FindByNFSe(Response.NumeroNota) : lista.FindByRps(rps);
            if (TNotaFiscal* c = CarregarXmlNFSe(nota, QString::fromUtf8(XmlDocument::elementToXml(n)))) {
                // Set after the load so that the number and the code of the reply prevail over
                // what the load left, and before saving so that the file is written from the
                // updated note.
                c->NFSe().Numero = Response.NumeroNota;
                c->NFSe().CodigoVerificacao = Response.CodigoVerificacao;
                SalvarXmlNfse(*c);
            }
        }
        if (!sucesso) {
            // On failure the state of the RPS is read from the last note, or from the root when
            // there is none, and gets a summary entry of its own.
            const XmlNode r = filho(notas.isEmpty() ? raiz : notas.last(), "Rps");
            Response.NumeroRps = texto(r, "NumeroRPS");
            Response.DescSituacao = texto(r, "EstadoDoRPS");
            TNFSeResumoCollectionItem& s = Response.Resumos.New();
            s.NumeroRps = Response.NumeroRps;
            s.DescSituacao = Response.DescSituacao;
        }
    });
}

void TZUDaNFSeProviderCTA200::PrepararCancelaNFSe(TNFSeCancelaNFSeResponse& Response)
{
    const TInfCancelamento& c = Response.InfCancelamento;
    // Number and reason are both required; each check returns at once, so only the first missing
    // one is reported and no message is built.
    if (c.NumeroNFSe.isEmpty()) {
        erro(Response, "X108", QStringLiteral("Número da NFSe não informado."));
        return;
    }
    if (c.MotCancelamento.isEmpty()) {
        erro(Response, "X110", QStringLiteral("Motivo do Cancelamento não informado."));
        return;
    }
    FpMethod = QStringLiteral("POST");
    const TEmitenteConfNFSe& e = Componente().Configuracoes().Geral().Emitente;
    // One reading for both the key and DataEmissao, as in the emission.
    const QString quando = Agora();
    Response.ArquivoEnvio = soap::Montar(E::Grupo(
        QStringLiteral("CancelaNfse"),
        {E::Com(QStringLiteral("ChaveSeguranca"), ChaveCancelamento(e.CNPJ, e.WSChaveAcesso, quando)),
         E::Com(QStringLiteral("Producao"), FConfigGeral.Ambiente == TZUDaTipoAmbiente::taProducao ? QStringLiteral("2") : QStringLiteral("1")),
         E::Grupo(QStringLiteral("Prestador"), {E::Com(QStringLiteral("DataEmissao"), quando), E::Com(QStringLiteral("Cnpj"), e.CNPJ)}),
         E::Grupo(QStringLiteral("Nfse"), {E::Grupo(QStringLiteral("IdentificacaoNfse"),
                                                    {E::Com(QStringLiteral("Numero"), c.NumeroNFSe),
                                                     E::Com(QStringLiteral("Justificativa"), c.MotCancelamento)})})},
        {{FConfigWebServices.AtribVerLote, FConfigWebServices.VersaoDados}, {QStringLiteral("Id"), c.NumeroNFSe}}));
}

void TZUDaNFSeProviderCTA200::TratarRetornoCancelaNFSe(TNFSeCancelaNFSeResponse& Response)
{
    LerRespostaXml(Response, [&](const XmlNode& raiz) {
        ProcessarMensagemErros(raiz, Response, QStringLiteral("mensagem"), QStringLiteral("a"));
        const bool sucesso = Response.Erros.Count() == 0;
        // Fills the response and copies it into a new summary entry. Called once per note, it
        // leaves the last note in the response.
        const auto ler = [&](const XmlNode& nf) {
            Response.NumeroNota = texto(nf, "numero_nfse");
            Response.SerieNota = texto(nf, "serie_nfse");
            // The date comes day first here, unlike the ISO date of the emission reply, and the
            // time is a separate field.
            Response.Data = QDateTime(QDate::fromString(texto(nf, "data_nfse"), QStringLiteral("dd/MM/yyyy")),
                                      QTime::fromString(texto(nf, "hora_nfse"), QStringLiteral("HH:mm:ss")));
            Response.Link = texto(nf, "link_nfse");
            Response.Protocolo = texto(nf, "cod_verificador_autenticidade");
            Response.Situacao = texto(nf, "situacao_codigo_nfse");
            Response.DescSituacao = texto(nf, "situacao_descricao_nfse");
            TNFSeResumoCollectionItem& r = Response.Resumos.New();
            r.NumeroNota = Response.NumeroNota;
            r.SerieNota = Response.SerieNota;
            r.Data = Response.Data;
            r.Link = Response.Link;
            r.Protocolo = Response.Protocolo;
            r.Situacao = Response.Situacao;
            r.DescSituacao = Response.DescSituacao;
        };
        const QList<XmlNode> notas = raiz.childElements(QStringLiteral("nfse"));
        // The reply may hold the fields directly under the root. They are read only if there were
        // no errors and the note's number is present.
        if (notas.isEmpty()) {
            if (sucesso && texto(raiz, "numero_nfse").isEmpty()) {
                // Nothing says the note was cancelled.
                erro(Response, "X209", QStringLiteral("Retorno do Cancelamento não encontrado."));
                return;
            }
            if (sucesso)
                ler(raiz);
            return;
        }
        TNotasFiscais& lista = Componente().NotasFiscais();
        for (const XmlNode& n : notas) {
            ler(filho(n, "nf"));
            const QString rps = texto(filho(n, "rps"), "nro_recibo_provisorio");
            // Same rule as in the emission: by RPS when given, otherwise by the number that ler
            // has just stored, so ler must run first.
            TNotaFiscal* nota = rps.isEmpty() ? lista.FindByNFSe(Response.NumeroNota) : lista.FindByRps(rps);
            if (TNotaFiscal* c = CarregarXmlNFSe(nota, QString::fromUtf8(XmlDocument::elementToXml(n))))
                SalvarXmlNfse(*c);
        }
    });
}

} // namespace kiv::fiscal::nfse
