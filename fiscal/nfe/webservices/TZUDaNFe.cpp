/*
 * Runs the invoice operations of the component: sending, querying, cancelling, correcting, voiding
 * number ranges, distribution queries, events, printing, e-mail and the NFC-e QR code. Data starts
 * in the document list and the configuration, is copied into the request objects held by
 * WebServices(), and the answer is read back from those same objects, so a later call overwrites
 * what an earlier one left there. Correction letters and cancellations are both rebuilt as entries
 * of EventoNFe() and leave through EnviarEvento, which fills in what the caller left blank.
 * Failures detected here are reported through GerarException, except a missing printer, event or
 * CSC, which throws directly.
 */
#include "fiscal/nfe/webservices/TZUDaNFe.h"

#include "fiscal/base/DFeCodigos.h"
#include "fiscal/base/DFeUtil.h"
#include "fiscal/nfe/document/TNFeXmlWriter.h"
#include "fiscal/nfe/webservices/TNFeWebServices.h"
#include "fiscal/nfe/webservices/TNotasFiscais.h"
#include "platform/text/Numbers.h"

#include <QBuffer>
#include <QCryptographicHash>
#include <QFileDevice>
#include <QFile>
#include <QRegularExpression>
#include <QThread>
#include <mutex>
#include <utility>

namespace kiv::fiscal::nfe {

// A key passes with 44 characters from 0-9 and A-Z. An empty text, lower-case letters, a path
// separator or a key still carrying its "NFe" prefix (47 characters) all fail, so the prefix has
// to be removed before asking.
bool ChaveSeguraParaArquivo(const QString& chave)
{
    static const QRegularExpression re(QStringLiteral("^[0-9A-Z]{44}$"));
    return re.match(chave).hasMatch();
}

TZUDaNFe::TZUDaNFe()
    : TZUDaDFe([](TZUDaDFe* o) { return std::make_unique<TConfiguracoesNFe>(o); })
{
    // The distribution reader converts event codes by family; the first component registers the NF-e one.
    static std::once_flag registro;
    // call_once also makes a second component built at the same time on another thread wait until
    // the registration has finished, so no instance gets past this line with the event codes half
    // registered.
    std::call_once(registro, [] { RegistrarConversoesNFe(); });
    SSL().NameSpaceURI = GetNameSpaceURI();
    // The default wait blocks the calling thread for the given milliseconds.
    Aguardar = [](int ms) { QThread::msleep(ulong(ms)); };
    // The list keeps a plain reference to this component, so neither it nor a NotaFiscal taken
    // from it may be used after the component is gone.
    m_notasFiscais = std::make_unique<TNotasFiscais>(*this);
    m_webServices = std::make_unique<TWebServices>(*this);
}

// m_danfe is emptied before the printer is told, so a call back into this object during SetZUDaNFe
// finds no printer to detach. A printer that already points at another component is left alone.
TZUDaNFe::~TZUDaNFe()
{
    NFeImpressoraDANFe* antiga = std::exchange(m_danfe, nullptr);
    if (antiga && antiga->ZUDaNFe() == this)
        antiga->SetZUDaNFe(nullptr);
}

// Keeps the link between component and printer the same on both sides. The printer is not owned
// here: replacing it only unlinks the old one and never deletes it.
void TZUDaNFe::SetDANFE(NFeImpressoraDANFe* Value)
{
    if (Value == m_danfe)
        return;
    // The member changes before either printer is told. If a printer answers by calling SetDANFE
    // with the same value, the equality test above ends the exchange instead of letting the two
    // setters call each other without end.
    NFeImpressoraDANFe* antiga = std::exchange(m_danfe, Value);
    if (antiga && antiga->ZUDaNFe() == this)
        antiga->SetZUDaNFe(nullptr);
    if (Value && Value->ZUDaNFe() != this)
        Value->SetZUDaNFe(this);
}

// Single access point for operations that cannot go on without a printer; the four event and
// voiding prints below therefore raise when none is linked. Enviar tests m_danfe itself, because
// there printing is optional.
NFeImpressoraDANFe& TZUDaNFe::impressora()
{
    if (!m_danfe)
        throw EZUDaNFeException(QStringLiteral("Componente DANFE não associado."));
    return *m_danfe;
}

void TZUDaNFe::ImprimirEvento() { impressora().ImprimirEVENTO(nullptr); }
void TZUDaNFe::ImprimirEventoPDF() { impressora().ImprimirEVENTOPDF(nullptr); }
void TZUDaNFe::ImprimirInutilizacao() { impressora().ImprimirINUTILIZACAO(nullptr); }
void TZUDaNFe::ImprimirInutilizacaoPDF() { impressora().ImprimirINUTILIZACAOPDF(nullptr); }

// Supplies three callbacks to EnviarEmailDeEvento: one writes the event XML, one makes the PDF and
// returns its path, one gives the attachment name.
void TZUDaNFe::EnviarEmailEvento(const QString& sPara, const QString& sAssunto, const QStringList* sMensagem,
                                 const QStringList* sCC, const QStringList* Anexos, const QStringList* sReplyTo)
{
    EnviarEmailDeEvento(
        sPara, sAssunto, sMensagem, sCC, Anexos, sReplyTo, [this](QIODevice& xml) { GravarStream(xml); },
        [this]() -> QString {
            // Has to come first: it raises when no printer is linked, which is what makes the
            // m_danfe access on the next line valid, and it produces the file whose name is then
            // read.
            ImprimirEventoPDF();
            return m_danfe->ArquivoPDFGerado();
        },
        [this]() -> QString {
            // The name comes from the first event alone, even when the lot holds several. The test
            // is needed because first() must not be called on an empty list.
            if (EventoNFe().Evento.isEmpty())
                throw EZUDaNFeException(QStringLiteral("Evento não foi assinalado."));
            return RemoverPrefixoChaveAcesso(EventoNFe().Evento.first().InfEvento.id) + QStringLiteral("-procEventoNFe.xml");
        });
}

// The new status is stored before OnStatusChange runs, and setting the status it already has
// raises no notification.
void TZUDaNFe::SetStatus(TStatusZUDaNFe stNewStatus)
{
    if (stNewStatus == m_status)
        return;
    m_status = stNewStatus;
    if (OnStatusChange)
        OnStatusChange();
}

QString TZUDaNFe::GetNomeModeloDFe() { return ModeloDFToPrefixo(Configuracoes().Geral().ModeloDF()); }

QString TZUDaNFe::GetNameSpaceURI() { return QString::fromLatin1(kNamespaceNFe); }

// An unknown service name gives an empty text rather than an exception; GerarNomeArqSchema relies
// on that to return an empty path.
QString TZUDaNFe::NomeSchemaDoServico(const QString& NomeServico)
{
    bool ok = false;
    const TLayOut l = ServicoToLayOut(ok, NomeServico);
    return ok ? SchemaNFeToStr(LayOutToSchemaNFe(l)) : QString();
}

// This list and the next accept the same three codes, and none of them is in the cancelled list,
// so a document cannot count as confirmed and cancelled at once.
bool TZUDaNFe::CstatConfirmada(int v) { return v == 100 || v == 120 || v == 150; }
bool TZUDaNFe::CstatProcessado(int v) { return v == 100 || v == 120 || v == 150; }
bool TZUDaNFe::CstatCancelada(int v) { return v == 101 || v == 135 || v == 151 || v == 155; }

// Relies on the enum values being declared in version order. Below ve310 the answer is false
// whatever the model; at ve310 it is true except for moNFCe with state code 13; for later versions
// it is true without looking at the model or the state.
bool TZUDaNFe::EhAutorizacao(TpcnVersaoDF AVersao, TpcnModeloDF AModelo, int AUFCodigo)
{
    if (AVersao < TpcnVersaoDF::ve310)
        return false;
    return !(AVersao == TpcnVersaoDF::ve310 && AModelo == TpcnModeloDF::moNFCe && AUFCodigo == 13);
}

// Recognises a text by plain substring search, without parsing it, and the first hit wins. A text
// holding both "<infNFe" and "<infEvento" is therefore taken as an invoice, and one with none of
// the four marks also falls back to schNfe.
TSchemaNFe TZUDaNFe::IdentificaSchema(const QString& AXML)
{
    if (AXML.contains(QLatin1String("<infNFe")))
        return TSchemaNFe::schNfe;
    if (AXML.contains(QLatin1String("<infCanc")))
        return TSchemaNFe::schcancNFe;
    if (AXML.contains(QLatin1String("<infInut")))
        return TSchemaNFe::schInutNFe;
    if (AXML.contains(QLatin1String("<infEvento"))) {
        // The 10 is the length of "<tpEvento>". From "<tpEvento>110111</tpEvento>" the cut leaves
        // "110111", which selects the cancellation schema. A missing or reversed pair of tags
        // leaves tp empty, and that ends in schEnvCCe like any other code not listed below.
        const qsizetype a = AXML.indexOf(QLatin1String("<tpEvento>"));
        const qsizetype b = AXML.indexOf(QLatin1String("</tpEvento>"));
        const QString tp = a >= 0 && b > a ? AXML.mid(a + 10, b - a - 10).trimmed() : QString();
        if (tp == QLatin1String("110111"))
            return TSchemaNFe::schEnvEventoCancNFe;
        if (tp == QLatin1String("210200") || tp == QLatin1String("210210") || tp == QLatin1String("210220")
            || tp == QLatin1String("210240"))
            return TSchemaNFe::schEnvConfRecebto;
        if (tp == QLatin1String("110140"))
            return TSchemaNFe::schEnvEPEC;
        return TSchemaNFe::schEnvCCe;
    }
    return TSchemaNFe::schNfe;
}

QString TZUDaNFe::GerarNomeArqSchema(TLayOut ALayOut, double VersaoServico)
{
    const QString nome = NomeSchemaDoServico(LayOutToServico(ALayOut));
    if (nome.isEmpty())
        return {};
    double v = VersaoServico;
    return ObterArquivoSchema(nome, v);
}

// Builds folder, schema name, "_v", version and extension. Only the EPEC schema gets the model
// prefix between its name and the version. Version 0 means there is no schema to look for and
// gives an empty path.
QString TZUDaNFe::GerarNomeArqSchemaEvento(TSchemaNFe ASchemaEventoNFe, double VersaoServico)
{
    if (VersaoServico == 0)
        return {};
    QString pasta = Configuracoes().Arquivos().PathSchemas();
    if (!pasta.endsWith(QLatin1Char('/')))
        pasta += QLatin1Char('/');
    const QString base = pasta + SchemaEventoToStr(ASchemaEventoNFe)
                         + (ASchemaEventoNFe == TSchemaNFe::schEnvEPEC ? GetNomeModeloDFe() : QString())
                         + QStringLiteral("_v") + FormatarVersao(VersaoServico);
    // The published package names one detail schema with a blank before the extension.
    if (!QFile::exists(base + QStringLiteral(".xsd")) && QFile::exists(base + QStringLiteral(" .xsd")))
        return base + QStringLiteral(" .xsd");
    // Also the answer when neither spelling is on disk, so a non-empty result does not prove that
    // the file exists.
    return base + QStringLiteral(".xsd");
}

// The two SVC contingency forms replace the taxpayer's state by the name of the virtual authority,
// so the address is looked up in that section and not in the one of the configured state.
void TZUDaNFe::LerServicoDeParams(TLayOut LayOutServico, double& Versao, QString& URL, QString& Servico,
                                  QString& SoapAction)
{
    TConfiguracoesNFe& c = Configuracoes();
    QString uf = c.WebServices().UF();
    if (c.Geral().FormaEmissao == TZUDaTipoEmissao::teSVCAN)
        uf = QStringLiteral("SVC-AN");
    else if (c.Geral().FormaEmissao == TZUDaTipoEmissao::teSVCRS)
        uf = QStringLiteral("SVC-RS");
    Versao = VersaoDFToDbl(c.Geral().VersaoDF());
    // Emptied first so that text from an earlier lookup in the caller's variables cannot pass for
    // the result of this one.
    URL.clear();
    Servico.clear();
    SoapAction.clear();
    TZUDaDFe::LerServicoDeParams(GetNomeModeloDFe(), uf, c.WebServices().Ambiente, LayOutToServico(LayOutServico),
                                 Versao, URL, Servico, SoapAction);
}

QString TZUDaNFe::LerVersaoDeParams(TLayOut LayOutServico)
{
    TConfiguracoesNFe& c = Configuracoes();
    return FormatarVersao(TZUDaDFe::LerVersaoDeParams(GetNomeModeloDFe(), c.WebServices().UF(),
                                                      c.WebServices().Ambiente, LayOutToServico(LayOutServico),
                                                      VersaoDFToDbl(c.Geral().VersaoDF())));
}

// Common ending for service calls: a refusal hands the service's own message to GerarException.
// The false result serves callers in case that call returns, and they must stop on it.
bool TZUDaNFe::ExecutarServico(TDFeWebService& servico)
{
    if (servico.Executar())
        return true;
    GerarException(servico.Msg());
    return false;
}

bool TZUDaNFe::Enviar(std::int64_t ALote, bool Imprimir, bool Sincrono, bool Zipado)
{
    return Enviar(QString::number(ALote), Imprimir, Sincrono, Zipado);
}

// Takes every document in the list as one lot of 1 to 50. The steps depend on each other: the XML
// is generated from the records, checked, signed, checked again and only then sent.
bool TZUDaNFe::Enviar(const QString& ALote, bool Imprimir, bool Sincrono, bool Zipado)
{
    // The answers of an earlier lot are dropped before any check, so even a call refused for an
    // empty or oversized list leaves no old result to be read as new.
    WebServices().Enviar.Clear();
    WebServices().Retorno.Clear();
    const int n = NotasFiscais().Count();
    if (n <= 0) {
        GerarException(QStringLiteral("ERRO: Nenhuma NF-e adicionada ao Lote"));
        return false;
    }
    if (n > 50) {
        GerarException(QStringLiteral("ERRO: Conjunto de NF-e transmitidas (máximo de 50 NF-e) excedido. Quantidade atual: ")
                       + QString::number(n));
        return false;
    }
    // A note that is not whole is refused by its schema, naming the field, before it is signed or saved.
    NotasFiscais().GerarNFe();
    NotasFiscais().Validar();
    NotasFiscais().Assinar();
    // Signing has changed the XML since the first check, so the text that will actually be sent is
    // checked as well.
    NotasFiscais().Validar();
    const bool r = WebServices().Envia(ALote, Sincrono, Zipado);
    // Without a linked printer the request to print is silently skipped, because the lot has
    // already been sent. The test is made per document, so in a partly accepted lot only the
    // confirmed ones are printed.
    if (Imprimir && m_danfe)
        for (int i = 0; i < NotasFiscais().Count(); ++i)
            if (NotasFiscais().Items(i).Confirmada())
                NotasFiscais().Items(i).Imprimir();
    return r;
}

// Works in two ways: a given key is queried alone, while an empty key queries each loaded document
// in turn. All queries share one Consulta object, so after the loop its fields describe the last
// document only.
bool TZUDaNFe::Consultar(const QString& AChave, bool AExtrairEventos)
{
    if (NotasFiscais().Count() == 0 && AChave.isEmpty()) {
        GerarException(QStringLiteral("ERRO: Nenhuma Nota Fiscal Eletrônica ou Chave Informada!"));
        return false;
    }
    TNFeConsulta& c = WebServices().Consulta;
    if (!AChave.isEmpty()) {
        // Querying by key empties the document list. References obtained earlier from Items() are
        // dangling after this, and unsaved documents are lost.
        NotasFiscais().Clear();
        c.setNFeChave(AChave);
        c.ExtrairEventos = AExtrairEventos;
        c.Executar();
        return true;
    }
    for (int i = 0; i < NotasFiscais().Count(); ++i) {
        c.setNFeChave(NotasFiscais().Items(i).NumID());
        c.ExtrairEventos = AExtrairEventos;
        c.Executar();
    }
    return true;
}

// Rewrites each correction letter as a general event and sends the lot through EnviarEvento.
// Events already waiting in EventoNFe() are discarded, while the CartaCorrecao() list itself stays
// unchanged.
bool TZUDaNFe::EnviarCartaCorrecao(std::int64_t idLote)
{
    EventoNFe().Evento.clear();
    for (const TInfEventoCollectionItem& origem : std::as_const(CartaCorrecao().CCe().Evento)) {
        const TInfEvento& o = origem.InfEvento;
        TInfEvento& e = EventoNFe().New().InfEvento;
        // The fields are copied one by one, so a new field of the correction letter reaches the
        // authority only if it is added here. EnviarEvento later overwrites tpAmb with the
        // configured environment and turns a sequence number of 0 into 1.
        e.id = o.id;
        e.setcOrgao(o.cOrgao());
        e.tpAmb = o.tpAmb;
        e.CNPJ = o.CNPJ;
        e.chNFe = o.chNFe;
        e.dhEvento = o.dhEvento;
        e.nSeqEvento = o.nSeqEvento;
        e.versaoEvento = o.versaoEvento;
        e.detEvento.versao = o.detEvento.versao;
        e.detEvento.descEvento = o.detEvento.descEvento;
        e.detEvento.setxCondUso(o.detEvento.xCondUso());
        e.detEvento.xCorrecao = o.detEvento.xCorrecao;
        e.tpEvento = TZUDaTipoEvento::teCCe;
    }
    return EnviarEvento(idLote);
}

// The document model is not a parameter: it comes from the configuration, which must be set to the
// model whose numbers are being voided before the call.
bool TZUDaNFe::Inutilizar(const QString& ACNPJ, const QString& AJustificativa, int AAno, int ASerie, int ANumInicial,
                          int ANumFinal)
{
    WebServices().Inutiliza(ACNPJ, AJustificativa, AAno, Configuracoes().Geral().ModeloDFCodigo(), ASerie,
                            ANumInicial, ANumFinal);
    return true;
}

bool TZUDaNFe::GravarStream(QIODevice& AStream)
{
    // The XML is built only when there is none yet; a text already present in XmlEnvio is written
    // as it stands.
    if (EventoNFe().XmlEnvio.isEmpty())
        EventoNFe().GerarXml();
    // The old content has to go first, otherwise a shorter text would leave the tail of a longer
    // one behind it. Only buffers and files can be emptied this way; other devices are written
    // from their current position.
    if (auto* buffer = qobject_cast<QBuffer*>(&AStream)) {
        buffer->buffer().clear();
        buffer->seek(0);
    } else if (auto* arquivo = qobject_cast<QFileDevice*>(&AStream)) {
        arquivo->resize(0);
    }
    AStream.write(EventoNFe().XmlEnvio.toLatin1());
    return true;
}

void TZUDaNFe::EnviarEmail(const QString& sPara, const QString& sAssunto, const QStringList* sMensagem,
                           const QStringList* sCC, const QStringList* Anexos, QIODevice* StreamNFe, const QString& NomeArq,
                           const QStringList* sReplyTo, const QStringList* sBCC)
{
    SetStatus(TStatusZUDaNFe::stNFeEmail);
    // The destructor brings the status back to idle on every way out, including an exception from
    // the mail call. OnStatusChange therefore also runs inside a destructor, where an exception
    // leaving the handler would end the program.
    struct Ocioso {
        TZUDaNFe* c;
        ~Ocioso() { c->SetStatus(TStatusZUDaNFe::stIdle); }
    } ocioso{this};
    TZUDaDFe::EnviarEmail(sPara, sAssunto, sMensagem, sCC, Anexos, StreamNFe, NomeArq, sReplyTo, sBCC);
}

// Builds the numeric contingency key: state (2), emission form (1), recipient (14), total (14),
// ICMS flag (1), ST flag (1) and day (2), which makes 35 characters, followed by one check digit.
QString TZUDaNFe::GerarChaveContingencia(const TNFe& FNFe)
{
    const bool exterior = FNFe.Dest.EnderDest.UF == QLatin1String("EX");
    QString uf;
    // The state is the first two digits of a municipality code, so 3550308 gives "35". Outgoing
    // documents use the recipient's municipality and incoming ones the issuer's; a recipient
    // abroad has none and gets 99.
    if (exterior)
        uf = QStringLiteral("99");
    else
        uf = QString::number(FNFe.Ide.tpNF == TTipoNFe::tnSaida ? FNFe.Dest.EnderDest.cMun : FNFe.Emit.EnderEmit.cMun)
                 .left(2)
                 .rightJustified(2, QLatin1Char('0'));
    // Emission forms outside the four listed keep "0" in this position, which preserves the length
    // of the key.
    QString tipo = QStringLiteral("0");
    switch (FNFe.Ide.tpEmis) {
    case TZUDaTipoEmissao::teContingencia:
    case TZUDaTipoEmissao::teFSDA:
    case TZUDaTipoEmissao::teSVCAN:
    case TZUDaTipoEmissao::teSVCRS: tipo = TipoEmissaoToCodigo(FNFe.Ide.tpEmis); break;
    default: break;
    }
    // A CPF of 11 digits gets three leading zeros. The last argument cuts longer texts to their
    // first 14 characters, so the number should arrive without punctuation.
    const QString doc = exterior ? QStringLiteral("00000000000000")
                                 : FNFe.Dest.CNPJCPF.trimmed().rightJustified(14, QLatin1Char('0'), true);
    const TICMSTot& t = FNFe.Total.ICMSTot;
    // The total is written in cents without a separator: 1234.56 becomes 123456 and then
    // "00000000123456".
    const QString valor = (t.vNF * Decimal(100)).round(0, platform::RoundingMode::HalfEven).toFixed(0).rightJustified(
        14, QLatin1Char('0'));
    // Each flag is 1 when the tax has a value and 2 when it is zero. The day is padded, so the 5th
    // is written "05".
    QString chave = uf + tipo + doc + valor + (t.vICMS.isZero() ? QStringLiteral("2") : QStringLiteral("1"))
                    + (t.vST.isZero() ? QStringLiteral("2") : QStringLiteral("1"))
                    + QStringLiteral("%1").arg(FNFe.Ide.dEmi.date().day(), 2, 10, QLatin1Char('0'));
    // One weight per position, running 2 to 9 from the right and starting over; the string must
    // stay as long as the 35 characters checked below, since both are read with the same index.
    static const char pesos[] = "43298765432987654329876543298765432";
    const QString base = RemoverPrefixoChaveAcesso(chave);
    int digito = 0;
    bool soDigitos = base.size() == 35;
    for (const QChar c : base)
        soDigitos = soDigitos && c.isDigit();
    // The modulo 11 sum is made only over exactly 35 digits; a letter or another length leaves the
    // digit at 0.
    if (soDigitos) {
        int soma = 0;
        for (int i = 0; i < 35; ++i)
            soma += base[i].digitValue() * (pesos[i] - '0');
        // A remainder of 5 gives 6 and one of 10 gives 1. Remainders 0 and 1 would give 11 and 10,
        // which do not fit in one position, so they become 0.
        const int r = soma % 11;
        digito = r <= 1 ? 0 : 11 - r;
    }
    return chave + QString::number(digito);
}

// All five fields are assigned on each call, the empty ones too, because the request object is
// reused and a key or NSU from the previous query would otherwise go out again. The three variants
// below each fill just one of the last three.
bool TZUDaNFe::DistribuicaoDFe(int AcUFAutor, const QString& ACNPJCPF, const QString& AultNSU, const QString& ANSU,
                               const QString& AchNFe)
{
    TDistribuicaoDFe& d = WebServices().DistribuicaoDFe;
    d.cUFAutor = AcUFAutor;
    d.CNPJCPF = ACNPJCPF;
    d.ultNSU = AultNSU;
    d.NSU = ANSU;
    d.chNFe = AchNFe;
    return ExecutarServico(d);
}

bool TZUDaNFe::DistribuicaoDFePorUltNSU(int AcUFAutor, const QString& ACNPJCPF, const QString& AultNSU)
{
    return DistribuicaoDFe(AcUFAutor, ACNPJCPF, AultNSU, {}, {});
}

bool TZUDaNFe::DistribuicaoDFePorNSU(int AcUFAutor, const QString& ACNPJCPF, const QString& ANSU)
{
    return DistribuicaoDFe(AcUFAutor, ACNPJCPF, {}, ANSU, {});
}

bool TZUDaNFe::DistribuicaoDFePorChaveNFe(int AcUFAutor, const QString& ACNPJCPF, const QString& AchNFe)
{
    return DistribuicaoDFe(AcUFAutor, ACNPJCPF, {}, {}, AchNFe);
}

bool TZUDaNFe::AdministrarCSC(const QString& ARaizCNPJ, TpcnIndOperacao AIndOP, int AIdCSC,
                              const QString& ACodigoCSC)
{
    TAdministrarCSCNFCe& c = WebServices().AdministrarCSCNFCe;
    c.RaizCNPJ = ARaizCNPJ;
    c.indOP = AIndOP;
    c.idCsc = AIdCSC;
    c.codigoCsc = ACodigoCSC;
    return ExecutarServico(c);
}

// Handles the loaded documents one at a time: query the key, take the protocol from the answer,
// build one event and send it. The first failure stops the loop, and documents cancelled before it
// stay cancelled.
bool TZUDaNFe::Cancelamento(const QString& AJustificativa, std::int64_t ALote)
{
    if (NotasFiscais().Count() == 0) {
        GerarException(QStringLiteral("ERRO: Nenhuma Nota Fiscal Eletrônica Informada!"));
        return false;
    }
    for (int i = 0; i < NotasFiscais().Count(); ++i) {
        NotaFiscal& nota = NotasFiscais().Items(i);
        TNFeConsulta& c = WebServices().Consulta;
        c.setNFeChave(nota.NumID());
        if (!ExecutarServico(c))
            return false;
        // Cleared on every pass so that each lot carries only the current document's event. Events
        // the caller had prepared in EventoNFe() are lost.
        EventoNFe().Evento.clear();
        TInfEvento& e = EventoNFe().New().InfEvento;
        e.CNPJ = nota.NFe.Emit.CNPJCPF;
        // The first two digits of the key are the state code, which also names the authority that
        // receives the event; a key starting with "35" gives 35.
        e.setcOrgao(platform::intOrZero(c.NFeChave().left(2)));
        e.dhEvento = DataHoraNoFusoConfigurado(*this);
        e.tpEvento = TZUDaTipoEvento::teCancelamento;
        e.chNFe = c.NFeChave();
        e.detEvento.nProt = c.Protocolo;
        e.detEvento.xJust = AJustificativa;
        // A failure in schema, signing or transport reaches the caller with its own cause.
        if (!EnviarEvento(ALote))
            return false;
    }
    return true;
}

// Completes and sends the 1 to 20 events waiting in EventoNFe(). The changes are made in the list
// itself, so the caller sees the completed fields afterwards, even when a later event stops the
// sending.
bool TZUDaNFe::EnviarEvento(std::int64_t idLote)
{
    QList<TInfEventoCollectionItem>& eventos = EventoNFe().Evento;
    if (eventos.isEmpty()) {
        GerarException(QStringLiteral("ERRO: Nenhum Evento adicionado ao Lote"));
        return false;
    }
    if (eventos.size() > 20) {
        GerarException(QStringLiteral("ERRO: Conjunto de Eventos transmitidos (máximo de 20) excedido. Quantidade atual: ")
                       + QString::number(eventos.size()));
        return false;
    }
    WebServices().EnvEvento.idLote = idLote;
    for (TInfEventoCollectionItem& item : eventos) {
        TInfEvento& e = item.InfEvento;
        if (e.nSeqEvento == 0)
            e.nSeqEvento = 1;
        e.tpAmb = Configuracoes().WebServices().Ambiente;
        // With no document loaded there is nothing to complete from, so issuer, key and protocol
        // go out exactly as the caller gave them.
        if (NotasFiscais().Count() == 0)
            continue;
        // An event without a key is tied to the first loaded document. One with a key must match a
        // loaded document, compared without the prefix; otherwise the whole lot is refused before
        // anything is transmitted.
        const QString chave = RemoverPrefixoChaveAcesso(e.chNFe);
        int idx = 0;
        if (!chave.isEmpty()) {
            idx = -1;
            for (int i = 0; i < NotasFiscais().Count() && idx < 0; ++i)
                if (NotasFiscais().Items(i).NumID() == chave)
                    idx = i;
            if (idx < 0) {
                GerarException(QStringLiteral("Não existe NFe com a chave [") + chave + QStringLiteral("] carregada"));
                return false;
            }
        }
        NotaFiscal& nota = NotasFiscais().Items(idx);
        if (e.CNPJ.trimmed().isEmpty())
            e.CNPJ = nota.NFe.Emit.CNPJCPF;
        if (chave.isEmpty())
            e.chNFe = nota.NumID();
        // Only the two cancellation types need the protocol. The one stored with the document is
        // tried first, and the authority is queried only when that is empty. The key must already
        // be filled in by the step above, since the query uses it.
        if (e.detEvento.nProt.trimmed().isEmpty()
            && (e.tpEvento == TZUDaTipoEvento::teCancelamento || e.tpEvento == TZUDaTipoEvento::teCancSubst)) {
            e.detEvento.nProt = nota.NFe.procNFe.nProt;
            if (e.detEvento.nProt.isEmpty()) {
                TNFeConsulta& c = WebServices().Consulta;
                c.setNFeChave(e.chNFe);
                if (!ExecutarServico(c))
                    return false;
                e.detEvento.nProt = c.Protocolo;
            }
        }
    }
    return ExecutarServico(WebServices().EnvEvento);
}

// ---- QR code

TpcnVersaoQrCode TZUDaNFe::AjustarVersaoQRCode(TpcnVersaoQrCode AVersaoQRCode, TpcnVersaoDF AVersaoXML)
{
    // Layouts other than 4.00 get veqr000 whatever the configuration says, and 4.00 gets at least
    // veqr100. Both values end in urlQRCodeV1.
    if (AVersaoXML != TpcnVersaoDF::ve400)
        return TpcnVersaoQrCode::veqr000;
    return std::max(AVersaoQRCode, TpcnVersaoQrCode::veqr100);
}

namespace {

// Writes each character as two hexadecimal digits of its Latin-1 code: "JO" becomes "4A4F", or
// "4a4f" in lower case.
QString hex8bits(const QString& texto, bool minusculas)
{
    const QString h = QString::fromLatin1(texto.toLatin1().toHex().toUpper());
    return minusculas ? h.toLower() : h;
}

// State codes whose QR code carries its hexadecimal fields in lower case. In version 1 those
// fields are part of the hashed text, so changing the case changes the hash too.
bool ufMinusculas(int cUF) { return cUF == 35 || cUF == 41 || cUF == 50; }

QString sha1Hex(const QString& texto)
{
    return QString::fromLatin1(QCryptographicHash::hash(texto.toLatin1(), QCryptographicHash::Sha1).toHex().toUpper());
}

// A foreign identification takes precedence. Otherwise only letters and digits are kept, in upper
// case: "12.abc/3" becomes "12ABC3". An empty result means there is no identified recipient.
QString destinatario(const TNFe& nfe)
{
    if (!nfe.Dest.idEstrangeiro.isEmpty())
        return nfe.Dest.idEstrangeiro.trimmed();
    QString r;
    for (const QChar c : nfe.Dest.CNPJCPF)
        if (c.isLetterOrNumber())
            r += c.toUpper();
    return r.trimmed();
}

} // namespace

QString TZUDaNFe::cscConfigurado() const
{
    // The cast is there only because Configuracoes() is not a const method; the settings are just
    // read.
    const TGeralConfNFe& g = const_cast<TZUDaNFe*>(this)->Configuracoes().Geral();
    // No code is made up in its place: a QR code signed with anything but the taxpayer's own code is refused.
    if (g.CSC().trimmed().isEmpty() || platform::intOrZero(g.IdCSC()) == 0)
        throw EZUDaNFeException(QStringLiteral("CSC não configurado: informe Configuracoes.Geral.IdCSC e "
                                               "Configuracoes.Geral.CSC para gerar o QR Code da NFC-e"));
    return g.CSC();
}

QString TZUDaNFe::dataHoraHex(const QDateTime& dh, int cUF)
{
    const QString texto = dh.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss"))
                          + Configuracoes().WebServices().TimeZoneConf.TimeZoneParaUF(cUF, dh);
    return hex8bits(texto, ufMinusculas(cUF));
}

// The hash covers the parameters exactly as they appear in the address, followed by the six-digit
// id and the CSC. Order, case and number format must therefore be the same in both places. The CSC
// itself goes only into the hash, never into the address.
QString TZUDaNFe::urlQRCodeV1(const QString& base, const QString& chave, const QString& tpAmb, const QString& dest,
                              const QString& dhEmiHex, const QString& vNF, const QString& vICMS,
                              const QString& digValHex)
{
    const QString params = QStringLiteral("chNFe=") + chave + QStringLiteral("&nVersao=100&tpAmb=") + tpAmb
                           + (dest.isEmpty() ? QString() : QStringLiteral("&cDest=") + dest) + QStringLiteral("&dhEmi=")
                           + dhEmiHex + QStringLiteral("&vNF=") + vNF + QStringLiteral("&vICMS=") + vICMS
                           + QStringLiteral("&digVal=") + digValHex + QStringLiteral("&cIdToken=");
    const QString csc = cscConfigurado();
    // The id is padded to six digits, so 1 is written "000001".
    const QString idCSC6 =
        QStringLiteral("%1").arg(platform::intOrZero(Configuracoes().Geral().IdCSC()), 6, 10, QLatin1Char('0'));
    return base + (base.contains(QLatin1Char('?')) ? QStringLiteral("&") : QStringLiteral("?")) + params + idCSC6
           + QStringLiteral("&cHashQRCode=") + sha1Hex(params + idCSC6 + csc);
}

// Expects a text that already ends in "|", since the id is appended directly. Here the id has no
// leading zeros: "000001" is written as 1. The result has the form base?p=key|2|1|1|HASH.
QString TZUDaNFe::urlQRCodeV2(const QString& base, const QString& texto)
{
    const QString csc = cscConfigurado();
    const QString idCSC = QString::number(platform::intOrZero(Configuracoes().Geral().IdCSC()));
    return base + (base.contains(QLatin1String("?p=")) ? QString() : QStringLiteral("?p=")) + texto + idCSC
           + QLatin1Char('|') + sha1Hex(texto + idCSC + csc);
}

QString TZUDaNFe::GetURLQRCode(const TNFe& FNFe)
{
    bool ok = false;
    const TpcnVersaoQrCode v =
        AjustarVersaoQRCode(Configuracoes().Geral().VersaoQRCode, DblToVersaoDF(ok, FNFe.infNFe.Versao));
    // veqr000 and veqr100 both look up their address under version 1.
    const double vnum = v == TpcnVersaoQrCode::veqr300 ? 3 : v == TpcnVersaoQrCode::veqr200 ? 2 : 1;
    const int cUF = FNFe.Ide.cUF;
    const QString base = LerURLDeParams(QStringLiteral("NFCe"), CodigoUFToSigla(cUF), FNFe.Ide.tpAmb,
                                        QStringLiteral("URL-QRCode"), vnum);
    const QString chave = RemoverPrefixoChaveAcesso(FNFe.infNFe.ID);
    const QString tpAmb = TipoAmbienteToCodigo(FNFe.Ide.tpAmb);
    const QString dest = destinatario(FNFe);
    const QString vNF = FNFe.Total.ICMSTot.vNF.toFixed(2);
    // Taken from the signature in the record, so the document must be signed before its address is
    // built; otherwise the digest part is empty.
    const QString digValHex = hex8bits(FNFe.signature.DigestValue, ufMinusculas(cUF));
    // The emission form is read from the access key and not from Ide.tpEmis. Form 9 marks offline
    // issue, where the code has to carry the day, the total and further data itself.
    const bool offline = ExtrairTipoEmissaoChaveAcesso(chave) == 9;
    const QString dia = QStringLiteral("%1").arg(FNFe.Ide.dEmi.date().day(), 2, 10, QLatin1Char('0'));

    if (v == TpcnVersaoQrCode::veqr200) {
        QString texto = chave + QStringLiteral("|2|") + tpAmb + QLatin1Char('|');
        if (offline)
            texto += dia + QLatin1Char('|') + vNF + QLatin1Char('|') + digValHex + QLatin1Char('|');
        return urlQRCodeV2(base, texto);
    }
    // Version 3 does not use the CSC. Online it holds only key, version and environment; offline
    // it adds the sale data and a signature.
    if (v == TpcnVersaoQrCode::veqr300) {
        QString texto = chave + QStringLiteral("|3|") + tpAmb;
        if (offline) {
            QString cnpjcpf;
            for (const QChar c : FNFe.Dest.CNPJCPF)
                if (c.isLetterOrNumber())
                    cnpjcpf += c;
            // A foreign identification gives 3, 11 characters give 2 and 14 give 1. Without a
            // recipient both this and the next field stay empty but keep their separators, as in
            // "|15|10.00||".
            QString tpIdDest;
            if (!FNFe.Dest.idEstrangeiro.isEmpty())
                tpIdDest = QStringLiteral("3");
            if (cnpjcpf.size() == 11)
                tpIdDest = QStringLiteral("2");
            else if (cnpjcpf.size() == 14)
                tpIdDest = QStringLiteral("1");
            texto += QLatin1Char('|') + dia + QLatin1Char('|') + vNF + QLatin1Char('|') + tpIdDest + QLatin1Char('|')
                     + dest;
            // Computed over the whole text up to the recipient, so a field added later must come
            // before this step to be covered, and the result itself is appended afterwards.
            const QByteArray assinatura =
                SSL().CalcHash(texto.toLatin1(), TSSLDgst::dgstSHA1, TSSLHashOutput::outBase64, true);
            texto += QLatin1Char('|') + QString::fromLatin1(assinatura);
        }
        return base + (base.contains(QLatin1String("?p=")) ? QString() : QStringLiteral("?p=")) + texto;
    }
    return urlQRCodeV1(base, chave, tpAmb, dest, dataHoraHex(FNFe.Ide.dEmi, cUF), vNF,
                       FNFe.Total.ICMSTot.vICMS.toFixed(2), digValHex);
}

// Works from loose values instead of a record. Destinatario is only trimmed here, so the caller
// must remove its punctuation beforehand.
QString TZUDaNFe::GetURLQRCode(int CUF, TZUDaTipoAmbiente TipoAmbiente, const QString& AChaveNFe,
                               const QString& Destinatario, const QDateTime& DataHoraEmissao,
                               const Decimal& ValorTotalNF, const Decimal& ValorTotalICMS, const QString& DigestValue,
                               double Versao)
{
    bool ok = false;
    const TpcnVersaoQrCode v = AjustarVersaoQRCode(Configuracoes().Geral().VersaoQRCode, DblToVersaoDF(ok, Versao));
    const double vnum = VersaoQrCodeToDbl(v);
    const QString base =
        LerURLDeParams(QStringLiteral("NFCe"), CodigoUFToSigla(CUF), TipoAmbiente, QStringLiteral("URL-QRCode"), vnum);
    const QString chave = RemoverPrefixoChaveAcesso(AChaveNFe);
    const QString tpAmb = TipoAmbienteToCodigo(TipoAmbiente);
    const QString digValHex = hex8bits(DigestValue, ufMinusculas(CUF));
    const QString vNF = ValorTotalNF.toFixed(2);
    if (v < TpcnVersaoQrCode::veqr200)
        return urlQRCodeV1(base, chave, tpAmb, Destinatario.trimmed(), dataHoraHex(DataHoraEmissao, CUF), vNF,
                           ValorTotalICMS.toFixed(2), digValHex);
    QString texto = chave + QLatin1Char('|') + VersaoQrCodeToStr(v) + QLatin1Char('|') + tpAmb + QLatin1Char('|');
    // For a key of form 9, a sale on the 5th for 10.00 adds "05|10.00|", the digest and a closing
    // "|", which urlQRCodeV2 needs before the id.
    if (ExtrairTipoEmissaoChaveAcesso(chave) == 9)
        texto += QStringLiteral("%1").arg(DataHoraEmissao.date().day(), 2, 10, QLatin1Char('0')) + QLatin1Char('|')
                 + vNF + QLatin1Char('|') + digValHex + QLatin1Char('|');
    return urlQRCodeV2(base, texto);
}

// Versao is the version of the XML layout, not of the QR code. It is first turned into the QR code
// version, because the consultation addresses are looked up by that one.
QString TZUDaNFe::GetURLConsultaNFCe(int CUF, TZUDaTipoAmbiente TipoAmbiente, double Versao)
{
    bool ok = false;
    const TpcnVersaoQrCode v = AjustarVersaoQRCode(Configuracoes().Geral().VersaoQRCode, DblToVersaoDF(ok, Versao));
    return LerURLDeParams(QStringLiteral("NFCe"), CodigoUFToSigla(CUF), TipoAmbiente,
                          QStringLiteral("URL-ConsultaNFCe"), VersaoQrCodeToDbl(v));
}

} // namespace kiv::fiscal::nfe
