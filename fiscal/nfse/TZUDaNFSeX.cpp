/*
 * Issues, queries, cancels and replaces electronic service invoices (NFS-e) through a provider
 * object built from the configuration. LerCidades loads the services table, and SetProvider builds
 * the provider and copies its abilities into the general settings; without a provider the services
 * throw from provedor(). A service method clears its entry in FWebService, writes the request
 * fields there and calls an argument-free provider method; Emitir shows the reply being read back
 * from that same entry. Failures pass through comStatusOcioso, which puts the status back to idle
 * and rethrows. Documents and log texts are masked before they are written.
 */
#include "fiscal/nfse/TZUDaNFSeX.h"

#include "fiscal/base/DFeTexto.h"
#include "fiscal/base/ZADOdUVuDuriduvor.h"
#include "fiscal/nfse/EZUDaNFSeException.h"
#include "fiscal/nfse/NFSeImpressoraDANFSe.h"
#include "fiscal/nfse/providers/TZUDaNFSeProviderPadraoNacional.h"
#include "fiscal/nfse/providers/TZUDaNFSeXProvider.h"
#include "fiscal/nfse/providers/TZUDaNFSeXProviderManager.h"
#include "platform/ini/LocalTextFile.h"
#include "platform/text/Digits.h"
#include "platform/text/Numbers.h"
#include "platform/text/Secrets.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QFile>
#include <QRegularExpression>
#include <QStringDecoder>
#include <QThread>
#include <QTimer>

#include <algorithm>
#include <array>
#include <span>
#include <string_view>
#include <utility>
#include <vector>

// The built-in services table, read as zero-terminated UTF-8. LerCidades falls back to it when no
// table file is configured or the configured one does not exist.
extern const char kZUDaNFSeXServicosIni[];

namespace kiv::fiscal::nfse {

namespace {

// The user's table: UTF-8, or the 8-bit form the format was written in.
QString lerTabela(const QString& caminho)
{
    QFile f(caminho);
    if (!f.open(QIODevice::ReadOnly))
        throw EZUDaNFSeException(QStringLiteral("Arquivo: %1 não encontrado.").arg(caminho));
    // Read as raw bytes because the encoding is decided from the content: a UTF-8 mark first, then
    // a trial decoding, then the 8-bit code page.
    const QByteArray bytes = f.readAll();
    // The three mark bytes are cut off; left in, they could end up in front of the first line's
    // text.
    if (bytes.startsWith("\xEF\xBB\xBF"))
        return QString::fromUtf8(bytes.mid(3));
    QStringDecoder utf8(QStringConverter::Utf8);
    // The decoding happens in this conversion to QString, so hasError() means something only after
    // it. With auto in place of QString the test below would run before a byte had been decoded.
    const QString texto = utf8.decode(bytes);
    // An 8-bit "ç" (byte E7) followed by a plain letter is invalid UTF-8 and sends the whole file
    // to DeCodePage. Pure ASCII passes the trial and reads the same in both forms.
    return utf8.hasError() ? DeCodePage(bytes) : texto;
}

// Splits at "\n" and drops one "\r" from a line's end, so "a\r\nb" and "a\nb" both give "a", "b".
// Empty lines are kept, and an empty text gives a list with one empty line, the case LerCidades
// tests for.
QStringList linhasDe(const QString& texto)
{
    QStringList linhas = texto.split(QLatin1Char('\n'));
    for (QString& l : linhas)
        if (l.endsWith(QLatin1Char('\r')))
            l.chop(1);
    return linhas;
}

} // namespace

// Turns a free-text reason into printable ASCII on one line; CancelarNFSe, SubstituirNFSe and
// EnviarEvento pass their reasons through it. "Não\r\nhá" becomes "Nao;ha".
QString NormalizarMotivo(const QString& texto)
{
    QString s = texto;
    // True for an empty text too. A text of nothing but blanks and control characters keeps its
    // line breaks instead of turning into a row of semicolons.
    const bool soBrancos = std::all_of(s.cbegin(), s.cend(), [](QChar c) { return c.unicode() <= 32; });
    if (!soBrancos) {
        // The pair has to go first: replacing "\r" and "\n" singly would turn "a\r\nb" into
        // "a;;b".
        s.replace(QLatin1String("\r\n"), QLatin1String(";"));
        s.replace(QLatin1Char('\r'), QLatin1Char(';'));
        s.replace(QLatin1Char('\n'), QLatin1Char(';'));
    }
    // The letters of 192 to 255 as the services have always written them; beyond that range the base
    // letter of the character (no code page in between, so nothing becomes "?").
    static const char kLatin1[] = "AAAAAAACEEEEIIIIDNOOOOOx0UUUUYbBaaaaaaaceeeeiiiionooooo/0uuuuyby";
    QString r;
    r.reserve(s.size());
    // Walks whole code points, not UTF-16 halves, so a character outside the basic plane becomes
    // one space and not two.
    for (const char32_t c : s.toUcs4()) {
        char32_t v = c;
        if (c >= 192 && c <= 255) {
            // The table has 64 entries, one for each code from 192 to 255. "ç" is 231, index 39,
            // which holds "c".
            v = char32_t(kLatin1[c - 192]);
        } else if (c > 255) {
            // Canonical decomposition puts the base letter first and its accents after it, so "ő"
            // gives "o". A character with no decomposition, such as a long dash, stays itself and
            // becomes a space below.
            const QString base = QString::fromUcs4(&c, 1).normalized(QString::NormalizationForm_D);
            v = base.isEmpty() ? c : base.at(0).unicode();
        }
        // A tab and the codes 127 to 191 turn into spaces. Codes 10 and 13 get this far only in
        // the all-blank case above, since other texts have had their line breaks replaced.
        const bool mantem = v == 8 || v == 10 || v == 13 || (v >= 32 && v <= 126);
        r.append(mantem ? QChar(char16_t(v)) : QLatin1Char(' '));
    }
    return r;
}

// ---- life cycle ----------------------------------------------------------------------------------

TZUDaNFSeX::TZUDaNFSeX()
    : TZUDaDFe([](TZUDaDFe* o) { return std::make_unique<TConfiguracoesNFSe>(o); })
{
    FNotasFiscais = std::make_unique<TNotasFiscais>(*this);
    FWebService = std::make_unique<TWebServices>();
    // Emitir waits through this member and not by calling esperar directly, so whatever is
    // assigned here governs its pauses. A false result means the wait was cancelled and the
    // follow-up queries must stop.
    Aguardar = [this](int ms) { return esperar(ms); };
}

TZUDaNFSeX::~TZUDaNFSeX()
{
    // The field is emptied before the printer is told, so a call back into this object during
    // SetZUDaNFSe already finds no printer. The printer is detached, not deleted: it is not owned
    // here.
    NFSeImpressoraDANFSe* antiga = std::exchange(FDANFSE, nullptr);
    if (antiga && antiga->ZUDaNFSe() == this)
        antiga->SetZUDaNFSe(nullptr);
    // Lets go of the provider while the notes and the responses still exist, because it was
    // created with a reference to this component.
    FProvider.reset();
}

// Stores the new status before raising OnStatusChange, so a handler that reads the status sees the
// new one. Setting the current status again raises nothing.
void TZUDaNFSeX::SetStatus(TStatusZUDaNFSe stNewStatus)
{
    if (stNewStatus == FStatus)
        return;
    FStatus = stNewStatus;
    if (OnStatusChange)
        OnStatusChange();
}

// Keeps the link between component and printer the same on both sides. Either side may start the
// change: the tests for "already linked" end the mutual calls after one round.
void TZUDaNFSeX::SetDANFSE(NFSeImpressoraDANFSe* Value)
{
    if (Value == FDANFSE)
        return;
    // FDANFSE takes the new value before either printer is called; otherwise a call back from one
    // of them would pass the equality test above and start over.
    NFSeImpressoraDANFSe* antiga = std::exchange(FDANFSE, Value);
    // The old printer is released only if it still points here; it may have been attached to
    // another component by now.
    if (antiga && antiga->ZUDaNFSe() == this)
        antiga->SetZUDaNFSe(nullptr);
    if (Value && Value->ZUDaNFSe() != this)
        Value->SetZUDaNFSe(this);
}

// Forgets a printer that is going away without calling any of its methods, unlike
// SetDANFSE(nullptr), which would call back into it. Null or some other printer changes nothing.
void TZUDaNFSeX::DANFSeRemovida(NFSeImpressoraDANFSe* AComponent)
{
    if (AComponent && AComponent == FDANFSE)
        FDANFSE = nullptr;
}

// ---- provider choice -----------------------------------------------------------------------------

void TZUDaNFSeX::LerCidades()
{
    TWebServicesConf& ws = Configuracoes().WebServices();
    // Lines already present are kept, so the table is read once and lines set beforehand win. A
    // single empty line counts as no table, as that is what splitting an empty text yields.
    if (ws.Params.isEmpty() || (ws.Params.size() == 1 && ws.Params.first().isEmpty())) {
        const QString arquivo = Configuracoes().Arquivos().IniServicos();
        // A configured file that exists replaces the built-in table entirely; the two are not
        // merged. A configured path that does not exist falls back without an error, while a file
        // that exists but cannot be opened makes lerTabela throw.
        ws.Params = linhasDe(!arquivo.isEmpty() && QFile::exists(arquivo) ? lerTabela(arquivo)
                                                                           : QString::fromUtf8(kZUDaNFSeXServicosIni));
    }
    CarregarIniParams(false);
}

std::shared_ptr<IZUDaNFSeXProvider> TZUDaNFSeX::CriarProvider() { return TZUDaNFSeXProviderManager::GetProvider(*this); }

// Builds the provider for the current configuration and copies what it supports into the general
// settings, where it can be read without asking the provider. The values are copies: a later
// change in the provider's configuration shows up there only after another call.
void TZUDaNFSeX::SetProvider()
{
    // Dropped before the new one is created, so if the creation throws no provider of the former
    // configuration stays in use.
    FProvider.reset();
    FProvider = CriarProvider();
    // No provider for this configuration is not an error here; the services report it later
    // through provedor().
    if (!FProvider)
        return;
    TConfigGeral& p = FProvider->ConfigGeral();
    p.TabServicosExt = Configuracoes().Arquivos().TabServicosExt();
    TGeralConfNFSe& g = Configuracoes().Geral();
    const TZUDaNFSeXAutenticacao& a = p.Autenticacao;
    // Filled by position, not by name: the order must follow the target's declaration. Two swapped
    // flags would still compile and merely tell callers the wrong thing.
    g.Autenticacao = {a.RequerCertificado, a.RequerLogin, a.RequerChaveAcesso, a.RequerChaveAutorizacao,
                      a.RequerFraseSecreta};
    const TZUDaNFSeXServicosDispobilizados& s = p.ServicosDisponibilizados;
    // Also by position, with 21 flags; a service added to the target needs its flag at the
    // matching place here.
    g.ServicosDisponibilizados = {s.EnviarLoteAssincrono, s.EnviarLoteSincrono, s.EnviarUnitario,
                                  s.ConsultarSituacao,    s.ConsultarLote,      s.ConsultarRps,
                                  s.ConsultarNfse,        s.ConsultarFaixaNfse, s.ConsultarServicoPrestado,
                                  s.ConsultarServicoTomado, s.CancelarNfse,     s.SubstituirNfse,
                                  s.GerarToken,           s.EnviarEvento,       s.ConsultarEvento,
                                  s.ConsultarDFe,         s.ConsultarParam,     s.ConsultarSeqRps,
                                  s.ConsultarLinkNfse,    s.ConsultarNfseChave, s.TestarEnvio};
    const TZUDaNFSeXParticularidades& pa = p.Particularidades;
    g.Particularidades = {pa.PermiteMaisDeUmServico, pa.PermiteTagOutrasInformacoes, pa.AtendeReformaTributaria};
}

// Sets provider, version and API choice together, then rebuilds the provider. The settings must be
// stored first, because CriarProvider hands over nothing but this component.
void TZUDaNFSeX::SetProvedor(TnfseProvedor aProvedor, TVersaoNFSe aVersao, bool aAPIPadrao)
{
    TGeralConfNFSe& g = Configuracoes().Geral();
    g.Provedor = aProvedor;
    g.SetVersao(aVersao);
    g.SetAPIPropria(aAPIPadrao);
    // With proNenhum just the settings are stored and no provider is built.
    if (aProvedor != TnfseProvedor::proNenhum)
        SetProvider();
}

// Gate for the services: gives the provider or throws if there is none. The reference holds only
// while FProvider is not replaced, so fetch it anew for each operation rather than keep it.
IZUDaNFSeXProvider& TZUDaNFSeX::provedor()
{
    if (!FProvider)
        throw EZUDaNFSeException(MsgNenhumProvedor());
    return *FProvider;
}

// ---- identity, integrity, link -------------------------------------------------------------------

QString TZUDaNFSeX::GetNumID(const TNFSe* ANFSe)
{
    if (!ANFSe)
        throw EZUDaNFSeException(QStringLiteral("Não foi informado o objeto TNFSe para gerar a chave!"));
    // Until the town has given a number, the note goes by its RPS number and series. Both switch
    // together, so an RPS number is not paired with the series of the NFS-e.
    const bool semNumero = ANFSe->Numero.isEmpty();
    const QString numero = semNumero ? ANFSe->IdentificacaoRps.Numero : ANFSe->Numero;
    const QString serie = semNumero ? ANFSe->IdentificacaoRps.Serie : ANFSe->SeriePrestacao;
    const TGeralConfNFSe& g = Configuracoes().Geral();
    // For the national standard, a provider's own API or a note that carries nNFSe, the digits of
    // the ID identify the note: an ID "NFS123" gives "123". An ID without digits falls through to
    // the names below.
    if (g.Provedor == TnfseProvedor::proPadraoNacional || g.APIPropria() || !ANFSe->infNFSe.nNFSe.isEmpty()) {
        const QString id = platform::digitsOf(ANFSe->infNFSe.ID);
        if (!id.isEmpty())
            return id;
    }
    if (Configuracoes().Arquivos().NomeLongoNFSe) {
        return GerarChaveNFSe(Configuracoes().WebServices().UFCodigo(),
                              platform::digitsOf(ANFSe->Prestador.IdentificacaoPrestador.CpfCnpj), 56, ANFSe->DataEmissao,
                              platform::longOrZero(numero));
    }
    // The number and series come from the town's reply and name files; a note with neither has no name to save by.
    if (QString(numero + serie).trimmed().isEmpty())
        return {};
    // Number and series are joined with nothing between them: "12" and "A" give "12A" before
    // safeFileName sees them.
    return platform::safeFileName(numero + serie);
}

// Computes a lower-case SHA-512 text over the document followed by the issuer's access key.
QString TZUDaNFSeX::GerarIntegridade(const QString& AXML)
{
    QString texto;
    texto.reserve(AXML.size());
    // Keeps the codes 33 to 126, so blanks, line breaks and accented letters do not count:
    // re-indenting the XML leaves the result unchanged.
    for (const QChar c : AXML)
        if (c.unicode() >= 33 && c.unicode() <= 126)
            texto.append(c);
    // Appended after the filter, so the key enters the hash whole, with any blanks or accents it
    // has. Filtering it as well would give another hash.
    texto += Configuracoes().Geral().Emitente.WSChaveAcesso;
    // The peers hash the 8-bit form; the text above is ASCII, the access key decides the rest.
    return QString::fromLatin1(SSL().CalcHash(ParaCodePage(texto), TSSLDgst::dgstSHA512)).toLower();
}

QString TZUDaNFSeX::LinkNFSe(const QString& ANumNFSe, const QString& ACodVerificacao, const QString& AChaveAcesso,
                             const QString& AValorServico, const QString& AID)
{
    IZUDaNFSeXProvider& p = provedor();
    TNFSe vazio;
    // The link is built by the first note of the list, or by an empty one when the list has none.
    // The empty note is declared in this scope so that the reference stays valid up to the return.
    const TNFSe& nfse = NotasFiscais().Count() > 0 ? NotasFiscais().Items(0).NFSe() : vazio;
    TLinkNFSeParam param;
    // Moves the environment code from a count starting at 1 to one starting at 0: code 1 gives 0,
    // code 2 gives 1.
    param.Ambiente = Configuracoes().WebServices().AmbienteCodigo() - 1;
    // The addresses of both environments are handed over; the choice between them is left to the
    // note's LinkNFSe.
    param.ProLinkURL = p.ConfigWebServices().Producao.LinkURL;
    param.HomLinkURL = p.ConfigWebServices().Homologacao.LinkURL;
    param.NumNFSe = ANumNFSe;
    param.CodVerificacao = ACodVerificacao;
    param.ChaveAcesso = AChaveAcesso;
    param.ValorServico = AValorServico;
    param.ID = AID;
    param.CNPJ = Configuracoes().Geral().Emitente.CNPJ;
    param.InscMun = Configuracoes().Geral().Emitente.InscMun;
    param.xMunicipio = Configuracoes().Geral().xMunicipio();
    return nfse.LinkNFSe(&param);
}

// Wraps the base class's sending in the e-mail status and returns to idle on both ways out. The
// exception goes on to the caller unchanged, and no provider is needed.
void TZUDaNFSeX::EnviarEmail(const QString& sPara, const QString& sAssunto, const QStringList* sMensagem,
                             const QStringList* sCC, const QStringList* Anexos, QIODevice* StreamNFSe,
                             const QString& NomeArq, const QStringList* sReplyTo, const QStringList* sBCC)
{
    SetStatus(TStatusZUDaNFSe::stNFSeEmail);
    try {
        TZUDaDFe::EnviarEmail(sPara, sAssunto, sMensagem, sCC, Anexos, StreamNFSe, NomeArq, sReplyTo, sBCC);
    } catch (...) {
        SetStatus(TStatusZUDaNFSe::stNFSeIdle);
        throw;
    }
    SetStatus(TStatusZUDaNFSe::stNFSeIdle);
}

// ---- what leaves the component -------------------------------------------------------------------

QString TZUDaNFSeX::SemCredenciais(const QString& texto)
{
    // A text without any of the field names has nothing to mask by name (the usual document); a signature's
    // "KeyInfo" is no name, as none ends there.
    return mascararCredenciais(texto, platform::mayNameSecret(texto));
}

// Masks in two steps: the general rules first, then the provider's own secrets on the result.
// procurarCampos carries the answer of a name search already made, so GravarDocumento does not
// search a large text twice.
QString TZUDaNFSeX::mascararCredenciais(const QString& texto, bool procurarCampos)
{
    const QString r = platform::withoutSecrets(texto, procurarCampos);
    return FProvider ? FProvider->SemSegredosProprios(r) : r;
}

QString TZUDaNFSeX::MascararElementos(const QString& texto, const QString& nomes)
{
    return platform::maskElements(texto, nomes);
}

// Masks a document and saves it. FRpsLimpos remembers texts in which no field name was found, so
// that a batch containing them is searched without reading those parts again.
bool TZUDaNFSeX::GravarDocumento(const QString& NomeArquivo, const QString& Conteudo, const QString& aPath,
                                 bool ConteudoEhUTF8)
{
    // A batch holds the RPS texts saved just before it: those found clean then are not read again.
    bool achados = false;
    // Guesses from size alone whether this is a batch: it must be at least twice as long as the
    // oldest remembered text. With 1000 characters remembered, a document of 2000 is treated as
    // one and a document of 1999 is searched in full.
    const bool lote = !FRpsLimpos.empty() && Conteudo.size() >= 2 * FRpsLimpos.front().size();
    const bool campo = lote ? platform::mayNameSecret(Conteudo, FRpsLimpos, achados) : platform::mayNameSecret(Conteudo);
    // A batch that contained remembered texts has used them up; emptying the list makes the next
    // batch start afresh.
    if (achados)
        FRpsLimpos.clear();
    // Remembers a document only if no field name was found in it and it was not itself a batch of
    // remembered ones.
    if (!campo && !achados) {
        QString parte = platform::cleanPart(Conteudo);
        if (!parte.isEmpty()) {
            // bounded, for texts no batch takes
            if (FRpsLimpos.size() >= kMaxRpsLimpos)
                FRpsLimpos.erase(FRpsLimpos.begin());
            // Added at the end, so the front is the oldest: the one dropped at the limit and the
            // one whose size the batch guess uses.
            FRpsLimpos.push_back(std::move(parte));
        }
    }
    // Masking still runs when no field name was found, because the general rules and the provider
    // may mask by other means than names.
    return Gravar(NomeArquivo, mascararCredenciais(Conteudo, campo), aPath, ConteudoEhUTF8);
}

void TZUDaNFSeX::RegistrarLog(const QString& Msg, bool& Tratado) { FazerLog(SemCredenciais(Msg), Tratado); }

// Reports an error: joins the message with that of the exception, masks and logs the result, then
// throws it. If the log hook marks the message as handled this method returns, so callers must be
// able to carry on after it.
void TZUDaNFSeX::GerarErro(const QString& Msg, const std::exception* E)
{
    QString texto = Msg;
    if (E) {
        // The library's own exceptions hold a QString message; for others what() is read as UTF-8.
        const auto* z = dynamic_cast<const EZUDaException*>(E);
        const QString msgE = z ? z->message() : QString::fromUtf8(E->what());
        // "Falha" with an exception saying "timeout" gives two lines, "Falha" and "timeout"; an
        // empty Msg leaves the exception's text alone, with no blank line in front.
        texto = Msg.isEmpty() ? msgE : Msg + QStringLiteral("\r\n") + msgE;
    }
    // Masked after joining, so the exception's part is covered too, and before both uses: the log
    // and the exception thrown get the same masked text.
    texto = SemCredenciais(texto);
    bool tratado = false;
    FazerLog(QStringLiteral("ERRO: ") + texto, tratado);
    if (!tratado)
        throw ZADOdUVuDuriduvor(texto);
}

// ---- waits ---------------------------------------------------------------------------------------

bool TZUDaNFSeX::esperar(int ms)
{
    // Reset at the start, so a cancellation made while no wait was running does not spoil this
    // one.
    FEsperaCancelada = false;
    if (ms > 0) {
        // In the application's main thread a local event loop does the waiting, so windows and
        // timers go on working and a handler can call CancelarEspera. Handlers therefore run in
        // the middle of the operation that is waiting.
        if (QCoreApplication::instance() && QThread::currentThread() == QCoreApplication::instance()->thread()) {
            QEventLoop laco;
            QTimer relogio;
            relogio.setSingleShot(true);
            QObject::connect(&relogio, &QTimer::timeout, &laco, &QEventLoop::quit);
            // Points to a local object: it must be set before exec and cleared right after it, or
            // CancelarEspera would call quit on a loop that is gone.
            FLacoEspera = &laco;
            relogio.start(ms);
            laco.exec();
            FLacoEspera = nullptr;
        } else {
            // In other threads, or with no application object, the thread sleeps the full time;
            // CancelarEspera has no loop to end here.
            QThread::msleep(ulong(ms));
        }
    }
    return !FEsperaCancelada;
}

void TZUDaNFSeX::CancelarEspera()
{
    // The flag goes first because esperar reads it once the loop has ended; it is what tells a
    // cancelled wait from one that ran out.
    FEsperaCancelada = true;
    if (FLacoEspera)
        FLacoEspera->quit();
}

// ---- services ------------------------------------------------------------------------------------

namespace {

// Runs a service; whatever it raises, the status is idle afterwards.
template <typename F>
void comStatusOcioso(TZUDaNFSeX& c, F&& f)
{
    // Only the exception path sets idle here; after a normal end the status stays as f left it.
    // The same exception is thrown on, so the caller sees its real type.
    try {
        f();
    } catch (...) {
        c.SetStatus(TStatusZUDaNFSe::stNFSeIdle);
        throw;
    }
}

} // namespace

// Prepares a batch without sending it through Emite. As in the other services, the request goes
// into the response entry, because the provider's method takes no arguments.
void TZUDaNFSeX::GerarLote(const QString& aLote, int aqMaxRps, TmodoEnvio aModoEnvio)
{
    comStatusOcioso(*this, [&] {
        IZUDaNFSeXProvider& p = provedor();
        TNFSeEmiteResponse& r = FWebService->Gerar;
        // Clear has to come before the fields are filled, or it would wipe the request. What an
        // earlier call left in this entry is lost from here on.
        r.Clear();
        r.NumeroLote = aLote;
        r.MaxRps = aqMaxRps;
        r.ModoEnvio = aModoEnvio;
        p.GeraLote();
    });
}

// Sends the batch, then, if so configured, waits and asks for its situation and its result, and
// finally prints the confirmed notes. Errors in the sending reply end it before the queries and
// the printing.
void TZUDaNFSeX::Emitir(const QString& aLote, TmodoEnvio aModoEnvio, bool aImprimir)
{
    comStatusOcioso(*this, [&] {
        IZUDaNFSeXProvider& p = provedor();
        TNFSeEmiteResponse& e = FWebService->Emite;
        e.Clear();
        e.NumeroLote = aLote;
        e.ModoEnvio = aModoEnvio;
        p.Emite();
        // Leaves the lambda, and with it Emitir, without an exception: the caller finds the
        // reasons in Emite.Erros.
        if (e.Erros.Count() > 0)
            return;

        const TGeralConfNFSe& g = Configuracoes().Geral();
        const TWebServicesConf& ws = Configuracoes().WebServices();
        // Follow-up queries make sense for asynchronous sending or a provider's own API, and need
        // a protocol or a batch number to ask by. The mode is read from the entry after Emite has
        // run, not from the parameter.
        if (g.ConsultaLoteAposEnvio && (e.ModoEnvio == TmodoEnvio::meLoteAssincrono || g.APIPropria())
            && (!e.Protocolo.isEmpty() || !e.NumeroLote.isEmpty())) {
            // Turns false when a wait is cancelled. That skips the remaining queries but not the
            // printing further down.
            bool seguir = true;
            if (p.ConfigGeral().ConsultaSitLote) {
                TNFSeConsultaSituacaoResponse& cs = FWebService->ConsultaSituacao;
                cs.Clear();
                cs.Protocolo = e.Protocolo;
                cs.NumeroLote = e.NumeroLote;
                seguir = Aguardar(int(ws.AguardarConsultaRet));
                // Queries first and waits after, so with 3 attempts there are three queries and
                // two pauses between them. Even a setting of 0 gives one query.
                for (int tentativa = 1; seguir; ++tentativa) {
                    p.ConsultaSituacao();
                    bool ok = false;
                    // A reply that is not a number leaves ok false and counts as not finished. A
                    // number of 3 or more ends the polling; running out of attempts ends it too
                    // and still lets the batch query follow.
                    const int situacao = cs.Situacao.toInt(&ok);
                    if ((ok && situacao >= 3) || tentativa >= ws.Tentativas())
                        break;
                    // At least one second between queries: an interval of 200 waits 1000 ms, one
                    // of 5000 stays 5000.
                    seguir = Aguardar(int(std::max(1000u, ws.IntervaloTentativas())));
                }
            }
            if (seguir && p.ConfigGeral().ConsultaLote) {
                TNFSeConsultaLoteRpsResponse& cl = FWebService->ConsultaLoteRps;
                cl.Clear();
                cl.Protocolo = e.Protocolo;
                // The batch number goes along only for providers that want it; otherwise the
                // protocol alone identifies the batch.
                cl.NumeroLote = p.ConfigMsgDados().UsarNumLoteConsLote ? e.NumeroLote : QString();
                // The first pause was already made if the situation was polled; without that step
                // it is made here, so the batch is not asked for right after sending.
                if (!p.ConfigGeral().ConsultaSitLote)
                    seguir = Aguardar(int(ws.AguardarConsultaRet));
                if (seguir)
                    p.ConsultaLoteRps();
            }
        }

        // Without a printer attached neither the printing nor the status changes take place. With
        // one, the status passes through printing even when aImprimir is false.
        if (FDANFSE) {
            SetStatus(TStatusZUDaNFSe::stNFSeImprimir);
            for (int i = 0; i < FNotasFiscais->Count(); ++i) {
                TNotaFiscal& nota = FNotasFiscais->Items(i);
                // Looked at after the queries, so a confirmation they brought counts. Notes not
                // confirmed are skipped silently.
                if (aImprimir && nota.Confirmada)
                    nota.Imprimir();
            }
            SetStatus(TStatusZUDaNFSe::stNFSeIdle);
        }
    });
}

// Asks once for a batch's situation, with no waiting or repeating as in Emitir. It shares its
// entry with Emitir, so the situation found there is replaced.
void TZUDaNFSeX::ConsultarSituacao(const QString& AProtocolo, const QString& ANumLote)
{
    comStatusOcioso(*this, [&] {
        IZUDaNFSeXProvider& p = provedor();
        TNFSeConsultaSituacaoResponse& r = FWebService->ConsultaSituacao;
        r.Clear();
        r.Protocolo = AProtocolo;
        r.NumeroLote = ANumLote;
        p.ConsultaSituacao();
    });
}

// Passes the batch number as given; unlike Emitir it does not consult UsarNumLoteConsLote.
void TZUDaNFSeX::ConsultarLoteRps(const QString& AProtocolo, const QString& ANumLote)
{
    comStatusOcioso(*this, [&] {
        IZUDaNFSeXProvider& p = provedor();
        TNFSeConsultaLoteRpsResponse& r = FWebService->ConsultaLoteRps;
        r.Clear();
        r.Protocolo = AProtocolo;
        r.NumeroLote = ANumLote;
        p.ConsultaLoteRps();
    });
}

void TZUDaNFSeX::ConsultarNFSePorRps(const QString& ANumRPS, const QString& ASerie, const QString& ATipo,
                                     const QString& ACodVerificacao, const QString& ACNPJTomador,
                                     const QString& ANumLote)
{
    comStatusOcioso(*this, [&] {
        IZUDaNFSeXProvider& p = provedor();
        TNFSeConsultaNFSeporRpsResponse& r = FWebService->ConsultaNFSeporRps;
        r.Clear();
        r.NumeroRps = ANumRPS;
        r.SerieRps = ASerie;
        r.TipoRps = ATipo;
        r.CodigoVerificacao = ACodVerificacao;
        r.CNPJCPFTomador = ACNPJTomador;
        r.NumeroLote = ANumLote;
        p.ConsultaNFSeporRps();
    });
}

// Uses the same request as the query by RPS, with the key in both NumeroRps and idRps; which of
// the two is read is up to the provider.
void TZUDaNFSeX::ConsultarDPSPorChave(const QString& aChave)
{
    comStatusOcioso(*this, [&] {
        IZUDaNFSeXProvider& p = provedor();
        TNFSeConsultaNFSeporRpsResponse& r = FWebService->ConsultaNFSeporRps;
        r.Clear();
        r.NumeroRps = aChave;
        r.idRps = aChave;
        p.ConsultaNFSeporRps();
    });
}

// Like ConsultarNFSePorRps with number and series only; type, verification code, customer and
// batch stay as Clear left them.
void TZUDaNFSeX::ConsultarDPSPorNumero(const QString& aNumero, const QString& aSerie)
{
    comStatusOcioso(*this, [&] {
        IZUDaNFSeXProvider& p = provedor();
        TNFSeConsultaNFSeporRpsResponse& r = FWebService->ConsultaNFSeporRps;
        r.Clear();
        r.NumeroRps = aNumero;
        r.SerieRps = aSerie;
        p.ConsultaNFSeporRps();
    });
}

// Sends the request that stands in ConsultaNFSe at that moment. It does not clear it, so the
// caller must have filled it, as the methods below do through novaConsulta.
void TZUDaNFSeX::ConsultarNFSe()
{
    comStatusOcioso(*this, [&] { provedor().ConsultaNFSe(); });
}

namespace {

// The members of the query family: cleared, filled, always as XML.
TInfConsultaNFSe& novaConsulta(TWebServices& ws, TtpConsulta tipo)
{
    // Cleared before filling so that no field of the previous query, such as a key or a party,
    // slips into this one. The reference returned points into ws, so writing through it fills the
    // request that ConsultarNFSe sends.
    ws.ConsultaNFSe.Clear();
    TInfConsultaNFSe& q = ws.ConsultaNFSe.InfConsultaNFSe;
    q.tpConsulta = tipo;
    q.tpRetorno = TtpRetorno::trXml;
    return q;
}

void periodo(TInfConsultaNFSe& q, const QDateTime& ini, const QDateTime& fim, TtpPeriodo tipo)
{
    q.DataInicial = ini;
    q.DataFinal = fim;
    q.tpPeriodo = tipo;
}

} // namespace

// A single number is asked for as a range whose two ends are equal.
void TZUDaNFSeX::ConsultarNFSePorNumero(const QString& aNumero, int aPagina)
{
    TInfConsultaNFSe& q = novaConsulta(*FWebService, TtpConsulta::tcPorNumero);
    q.NumeroIniNFSe = aNumero;
    q.NumeroFinNFSe = aNumero;
    q.Pagina = aPagina;
    ConsultarNFSe();
}

// Both ends are passed on as given, without comparing or reordering them.
void TZUDaNFSeX::ConsultarNFSePorFaixa(const QString& aNumeroInicial, const QString& aNumeroFinal, int aPagina)
{
    TInfConsultaNFSe& q = novaConsulta(*FWebService, TtpConsulta::tcPorFaixa);
    q.NumeroIniNFSe = aNumeroInicial;
    q.NumeroFinNFSe = aNumeroFinal;
    q.Pagina = aPagina;
    ConsultarNFSe();
}

void TZUDaNFSeX::ConsultarNFSePorPeriodo(const QDateTime& aDataInicial, const QDateTime& aDataFinal, int aPagina,
                                         const QString& aNumeroLote, TtpPeriodo aTipoPeriodo)
{
    TInfConsultaNFSe& q = novaConsulta(*FWebService, TtpConsulta::tcPorPeriodo);
    periodo(q, aDataInicial, aDataFinal, aTipoPeriodo);
    q.Pagina = aPagina;
    q.NumeroLote = aNumeroLote;
    ConsultarNFSe();
}

// Only the key is set; page and period keep what Clear gave them.
void TZUDaNFSeX::ConsultarNFSePorChave(const QString& aChave)
{
    TInfConsultaNFSe& q = novaConsulta(*FWebService, TtpConsulta::tcPorChave);
    q.ChaveNFSe = aChave;
    ConsultarNFSe();
}

namespace {

// Who a query of the services provided or taken is about: a party's CNPJ and municipal registration.
using Parte = std::pair<QString TInfConsultaNFSe::*, QString TInfConsultaNFSe::*>;
// Each pair names two fields of the query, first the CNPJ and then the municipal registration.
// Both are of the same type, so a swapped pair would compile and put the values in each other's
// place.
constexpr Parte kTomador{&TInfConsultaNFSe::CNPJTomador, &TInfConsultaNFSe::IMTomador};
constexpr Parte kPrestador{&TInfConsultaNFSe::CNPJPrestador, &TInfConsultaNFSe::IMPrestador};
constexpr Parte kIntermediario{&TInfConsultaNFSe::CNPJInter, &TInfConsultaNFSe::IMInter};

// Common start for the queries of services provided and taken: type, page and period. Callers add
// a number or a party through the reference returned.
TInfConsultaNFSe& consultaServico(TWebServices& ws, TtpConsulta tipo, int pagina, const QDateTime& ini,
                                  const QDateTime& fim, TtpPeriodo tpPeriodo)
{
    TInfConsultaNFSe& q = novaConsulta(ws, tipo);
    q.Pagina = pagina;
    periodo(q, ini, fim, tpPeriodo);
    return q;
}

void numero(TInfConsultaNFSe& q, const QString& n)
{
    q.NumeroIniNFSe = n;
    q.NumeroFinNFSe = n;
}

void parte(TInfConsultaNFSe& q, const Parte& p, const QString& cnpj, const QString& im)
{
    // The field is picked at run time through the pair: with kTomador this line writes
    // q.CNPJTomador and the next one q.IMTomador.
    q.*p.first = cnpj;
    q.*p.second = im;
}

} // namespace

// The helpers write straight into the request in FWebService, so nothing needs to be stored back
// before ConsultarNFSe sends it. The period goes along with the number.
void TZUDaNFSeX::ConsultarNFSeServicoPrestadoPorNumero(const QString& aNumero, int aPagina,
                                                       const QDateTime& aDataInicial, const QDateTime& aDataFinal,
                                                       TtpPeriodo aTipoPeriodo)
{
    numero(consultaServico(*FWebService, TtpConsulta::tcServicoPrestado, aPagina, aDataInicial, aDataFinal, aTipoPeriodo),
           aNumero);
    ConsultarNFSe();
}

void TZUDaNFSeX::ConsultarNFSeServicoPrestadoPorPeriodo(const QDateTime& aDataInicial, const QDateTime& aDataFinal,
                                                        int aPagina, TtpPeriodo aTipoPeriodo)
{
    (void)consultaServico(*FWebService, TtpConsulta::tcServicoPrestado, aPagina, aDataInicial, aDataFinal, aTipoPeriodo);
    // The helper's result can be dropped above because it refers to the request itself, already
    // filled with type, page and period.
    ConsultarNFSe();
}

// Narrows the services provided to one customer: CNPJ and registration go to the Tomador fields.
void TZUDaNFSeX::ConsultarNFSeServicoPrestadoPorTomador(const QString& aCNPJ, const QString& aInscMun, int aPagina,
                                                        const QDateTime& aDataInicial, const QDateTime& aDataFinal,
                                                        TtpPeriodo aTipoPeriodo)
{
    parte(consultaServico(*FWebService, TtpConsulta::tcServicoPrestado, aPagina, aDataInicial, aDataFinal, aTipoPeriodo),
          kTomador, aCNPJ, aInscMun);
    ConsultarNFSe();
}

// Same path with the party in the intermediary's fields, CNPJInter and IMInter.
void TZUDaNFSeX::ConsultarNFSeServicoPrestadoPorIntermediario(const QString& aCNPJ, const QString& aInscMun,
                                                              int aPagina, const QDateTime& aDataInicial,
                                                              const QDateTime& aDataFinal, TtpPeriodo aTipoPeriodo)
{
    parte(consultaServico(*FWebService, TtpConsulta::tcServicoPrestado, aPagina, aDataInicial, aDataFinal, aTipoPeriodo),
          kIntermediario, aCNPJ, aInscMun);
    ConsultarNFSe();
}

// Differs from the query of services provided by number in tpConsulta alone.
void TZUDaNFSeX::ConsultarNFSeServicoTomadoPorNumero(const QString& aNumero, int aPagina,
                                                     const QDateTime& aDataInicial, const QDateTime& aDataFinal,
                                                     TtpPeriodo aTipoPeriodo)
{
    numero(consultaServico(*FWebService, TtpConsulta::tcServicoTomado, aPagina, aDataInicial, aDataFinal, aTipoPeriodo),
           aNumero);
    ConsultarNFSe();
}

void TZUDaNFSeX::ConsultarNFSeServicoTomadoPorPeriodo(const QDateTime& aDataInicial, const QDateTime& aDataFinal,
                                                      int aPagina, TtpPeriodo aTipoPeriodo)
{
    (void)consultaServico(*FWebService, TtpConsulta::tcServicoTomado, aPagina, aDataInicial, aDataFinal, aTipoPeriodo);
    ConsultarNFSe();
}

// The party here is the provider of the service, the other side of what
// ConsultarNFSeServicoPrestadoPorTomador asks.
void TZUDaNFSeX::ConsultarNFSeServicoTomadoPorPrestador(const QString& aCNPJ, const QString& aInscMun, int aPagina,
                                                        const QDateTime& aDataInicial, const QDateTime& aDataFinal,
                                                        TtpPeriodo aTipoPeriodo)
{
    parte(consultaServico(*FWebService, TtpConsulta::tcServicoTomado, aPagina, aDataInicial, aDataFinal, aTipoPeriodo),
          kPrestador, aCNPJ, aInscMun);
    ConsultarNFSe();
}

// Fills the same Tomador fields as ConsultarNFSeServicoPrestadoPorTomador; only the query type
// tells the two requests apart.
void TZUDaNFSeX::ConsultarNFSeServicoTomadoPorTomador(const QString& aCNPJ, const QString& aInscMun, int aPagina,
                                                      const QDateTime& aDataInicial, const QDateTime& aDataFinal,
                                                      TtpPeriodo aTipoPeriodo)
{
    parte(consultaServico(*FWebService, TtpConsulta::tcServicoTomado, aPagina, aDataInicial, aDataFinal, aTipoPeriodo),
          kTomador, aCNPJ, aInscMun);
    ConsultarNFSe();
}

void TZUDaNFSeX::ConsultarNFSeServicoTomadoPorIntermediario(const QString& aCNPJ, const QString& aInscMun,
                                                            int aPagina, const QDateTime& aDataInicial,
                                                            const QDateTime& aDataFinal, TtpPeriodo aTipoPeriodo)
{
    parte(consultaServico(*FWebService, TtpConsulta::tcServicoTomado, aPagina, aDataInicial, aDataFinal, aTipoPeriodo),
          kIntermediario, aCNPJ, aInscMun);
    ConsultarNFSe();
}

// Takes over the caller's query whole, including tpConsulta and tpRetorno: the XML return that
// novaConsulta sets is not forced here. Pass a separate object, not the request held in
// FWebService, because Clear runs before the copy.
void TZUDaNFSeX::ConsultarNFSeGenerico(const TInfConsultaNFSe& aInfConsultaNFSe)
{
    FWebService->ConsultaNFSe.Clear();
    FWebService->ConsultaNFSe.InfConsultaNFSe = aInfConsultaNFSe;
    ConsultarNFSe();
}

// Copies field by field, so a field added to TInfConsultaLinkNFSe reaches the provider only once
// it is copied here too.
void TZUDaNFSeX::ConsultarLinkNFSe(const TInfConsultaLinkNFSe& AInfConsultaLinkNFSe)
{
    comStatusOcioso(*this, [&] {
        IZUDaNFSeXProvider& p = provedor();
        TNFSeConsultaLinkNFSeResponse& r = FWebService->ConsultaLinkNFSe;
        r.Clear();
        TInfConsultaLinkNFSe& q = r.InfConsultaLinkNFSe;
        q.Competencia = AInfConsultaLinkNFSe.Competencia;
        q.DtEmissao = AInfConsultaLinkNFSe.DtEmissao;
        q.NumeroNFSe = AInfConsultaLinkNFSe.NumeroNFSe;
        q.SerieNFSe = AInfConsultaLinkNFSe.SerieNFSe;
        q.NumeroRps = AInfConsultaLinkNFSe.NumeroRps;
        q.SerieRps = AInfConsultaLinkNFSe.SerieRps;
        q.TipoRps = AInfConsultaLinkNFSe.TipoRps;
        q.Pagina = AInfConsultaLinkNFSe.Pagina;
        q.CnpjCpfToma = AInfConsultaLinkNFSe.CnpjCpfToma;
        p.ConsultaLinkNFSe();
    });
}

// Cancels a note and, if so configured, queries it afterwards. The parameter is not const because
// a missing town code is filled in for the caller as well.
void TZUDaNFSeX::CancelarNFSe(TInfCancelamento& aInfCancelamento)
{
    comStatusOcioso(*this, [&] {
        IZUDaNFSeXProvider& p = provedor();
        TNFSeCancelaNFSeResponse& r = FWebService->CancelaNFSe;
        r.Clear();
        TInfCancelamento& c = r.InfCancelamento;
        const TInfCancelamento& a = aInfCancelamento;
        c.NumeroNFSe = a.NumeroNFSe;
        c.SerieNFSe = a.SerieNFSe;
        c.ChaveNFSe = a.ChaveNFSe;
        c.DataEmissaoNFSe = a.DataEmissaoNFSe;
        c.CodCancelamento = a.CodCancelamento;
        // The one text changed on the way: it is reduced to a single line of plain ASCII, while
        // the caller's own copy stays as it was.
        c.MotCancelamento = NormalizarMotivo(a.MotCancelamento);
        c.NumeroLote = a.NumeroLote;
        c.NumeroRps = a.NumeroRps;
        c.SerieRps = a.SerieRps;
        c.ValorNFSe = a.ValorNFSe;
        c.CodVerificacao = a.CodVerificacao;
        c.email = a.email;
        c.NumeroNFSeSubst = a.NumeroNFSeSubst;
        c.SerieNFSeSubst = a.SerieNFSeSubst;
        c.CodServ = a.CodServ;
        c.CNPJCPFTomador = a.CNPJCPFTomador;
        // Zero means not given; the configured town is written into the caller's object first and
        // copied from there.
        if (aInfCancelamento.CodMunicipio == 0)
            aInfCancelamento.CodMunicipio = Configuracoes().Geral().CodigoMunicipio();
        c.CodMunicipio = aInfCancelamento.CodMunicipio;
        // The national key holds the NFS-e number at positions 24 to 36.
        if (!c.ChaveNFSe.isEmpty() && c.NumeroNFSe.isEmpty())
            c.NumeroNFSe = NumeroNFSeDaChave(c.ChaveNFSe);
        p.CancelaNFSe();

        // Needs both the user's setting and a provider able to query notes. It replaces what stood
        // in ConsultaNFSe.
        if (Configuracoes().Geral().ConsultaAposCancelar && p.ConfigGeral().ConsultaNFSe) {
            TNFSeConsultaNFSeResponse& q = FWebService->ConsultaNFSe;
            q.Clear();
            TInfConsultaNFSe& i = q.InfConsultaNFSe;
            // Providers that query by range get the same number as both ends, so either type asks
            // for this one note.
            i.tpConsulta = p.ConfigGeral().ConsultaPorFaixa ? TtpConsulta::tcPorFaixa : TtpConsulta::tcPorNumero;
            // Taken from the request entry and not from the parameter, so a number derived from
            // the key above is used too.
            i.NumeroIniNFSe = c.NumeroNFSe;
            i.NumeroFinNFSe = c.NumeroNFSe;
            i.NumeroLote = c.NumeroLote;
            i.Pagina = 1;
            p.ConsultaNFSe();
        }
    });
}

// Convenience form: packs its arguments into a TInfCancelamento and leaves checks and normalizing
// to the other overload. Fields without a parameter keep that type's defaults.
void TZUDaNFSeX::SubstituirNFSe(const QString& ANumNFSe, const QString& ASerieNFSe, const QString& ACodCancelamento,
                                const QString& AMotCancelamento, const QString& ANumLote,
                                const QString& ACodVerificacao, const QString& ANumNFSeSub)
{
    TInfCancelamento c;
    c.NumeroNFSe = ANumNFSe;
    c.SerieNFSe = ASerieNFSe;
    c.CodCancelamento = ACodCancelamento;
    c.MotCancelamento = AMotCancelamento;
    c.NumeroLote = ANumLote;
    c.CodVerificacao = ACodVerificacao;
    c.NumeroNFSeSubst = ANumNFSeSub;
    SubstituirNFSe(c);
}

void TZUDaNFSeX::SubstituirNFSe(const TInfCancelamento& aInfCancelamento)
{
    comStatusOcioso(*this, [&] {
        // Each check goes through the error path; a log hook that takes a message lets the next run.
        if (aInfCancelamento.NumeroNFSe.isEmpty())
            GerarErro(QStringLiteral("ERRO: Numero da NFS-e não informada"));
        if (aInfCancelamento.CodCancelamento.isEmpty())
            GerarErro(QStringLiteral("ERRO: Código de Cancelamento não informado"));
        // The replacing note has to be in the list already; this method does not add it.
        if (FNotasFiscais->Count() <= 0)
            GerarErro(QStringLiteral("ERRO: Nenhum RPS adicionado ao Lote"));
        IZUDaNFSeXProvider& p = provedor();
        TNFSeSubstituiNFSeResponse& r = FWebService->SubstituiNFSe;
        r.Clear();
        // Takes fewer fields than CancelarNFSe: the note's key, its value, the RPS and the
        // customer, among others, are not passed on.
        TInfCancelamento& c = r.InfCancelamento;
        c.NumeroNFSe = aInfCancelamento.NumeroNFSe;
        c.SerieNFSe = aInfCancelamento.SerieNFSe;
        c.CodCancelamento = aInfCancelamento.CodCancelamento;
        c.MotCancelamento = NormalizarMotivo(aInfCancelamento.MotCancelamento);
        c.NumeroLote = aInfCancelamento.NumeroLote;
        c.CodVerificacao = aInfCancelamento.CodVerificacao;
        c.NumeroNFSeSubst = aInfCancelamento.NumeroNFSeSubst;
        // The same default as in CancelarNFSe, but the caller's object is const here and does not
        // receive it.
        c.CodMunicipio = aInfCancelamento.CodMunicipio == 0 ? Configuracoes().Geral().CodigoMunicipio()
                                                            : aInfCancelamento.CodMunicipio;
        p.SubstituiNFSe();
    });
}

void TZUDaNFSeX::GerarToken()
{
    comStatusOcioso(*this, [&] {
        IZUDaNFSeXProvider& p = provedor();
        // The request has no fields to fill; clearing drops the result of the previous call before
        // a new token is asked for.
        FWebService->GerarToken.Clear();
        p.GerarToken();
    });
}

void TZUDaNFSeX::EnviarEvento(const TInfEvento& aInfEvento)
{
    comStatusOcioso(*this, [&] {
        IZUDaNFSeXProvider& p = provedor();
        TNFSeEnviarEventoResponse& r = FWebService->EnviarEvento;
        r.Clear();
        // Only the pedRegEvento part of the caller's event is carried over, field by field, with
        // its reason text normalized as in the cancellation.
        TpedRegEvento& d = r.InfEvento.pedRegEvento;
        const TpedRegEvento& o = aInfEvento.pedRegEvento;
        d.tpAmb = o.tpAmb;
        d.verAplic = o.verAplic;
        d.dhEvento = o.dhEvento;
        d.chNFSe = o.chNFSe;
        d.nPedRegEvento = o.nPedRegEvento;
        d.tpEvento = o.tpEvento;
        d.cMotivo = o.cMotivo;
        d.xMotivo = NormalizarMotivo(o.xMotivo);
        d.chSubstituta = o.chSubstituta;
        p.EnviarEvento();
    });
}

namespace {

// Shared by the three ConsultarEvento overloads. They evaluate provedor() as an argument, so a
// missing provider throws before the former reply is cleared.
void consultaEvento(TZUDaNFSeX& c, IZUDaNFSeXProvider& p, const QString& chave, TtpEvento tpEvento, int nSeq)
{
    TNFSeConsultarEventoResponse& r = c.WebService().ConsultarEvento;
    r.Clear();
    r.ChaveNFSe = chave;
    r.tpEvento = tpEvento;
    r.nSeqEvento = nSeq;
    p.ConsultarEvento();
}

// By NSU with the CNPJ asked for, by NSU alone (-1: none) or by the note's key.
void consultaDFe(TZUDaNFSeX& c, IZUDaNFSeXProvider& p, int nsu, const QString& cnpj, const QString& chave)
{
    TNFSeConsultarDFeResponse& r = c.WebService().ConsultarDFe;
    r.Clear();
    r.NSU = nsu;
    r.Cnpj = cnpj;
    r.ChaveNFSe = chave;
    p.ConsultarDFe();
}

} // namespace

// Asks by key alone: teNenhum and sequence 0 stand for no restriction by type or number.
void TZUDaNFSeX::ConsultarEvento(const QString& aChave)
{
    comStatusOcioso(*this, [&] { consultaEvento(*this, provedor(), aChave, TtpEvento::teNenhum, 0); });
}

void TZUDaNFSeX::ConsultarEvento(const QString& aChave, TtpEvento atpEvento)
{
    comStatusOcioso(*this, [&] { consultaEvento(*this, provedor(), aChave, atpEvento, 0); });
}

// A sequence below 1 becomes 1: 0 and -2 both ask for 1, while 3 stays 3. Giving 0 here therefore
// differs from the overload without a sequence, which sends 0.
void TZUDaNFSeX::ConsultarEvento(const QString& aChave, TtpEvento atpEvento, int aNumSeq)
{
    comStatusOcioso(*this, [&] { consultaEvento(*this, provedor(), aChave, atpEvento, aNumSeq > 0 ? aNumSeq : 1); });
}

void TZUDaNFSeX::ConsultarDFe(const QString& aCNPJ, int aNSU)
{
    comStatusOcioso(*this, [&] {
        IZUDaNFSeXProvider& p = provedor();
        // An empty CNPJ passes; otherwise just the length is checked, so the value must come
        // without punctuation: "12.345.678/0001-90" has 18 characters and is refused. The throw
        // comes before the former reply is cleared and leaves the status idle.
        if (!aCNPJ.isEmpty() && aCNPJ.size() != 14)
            throw EZUDaNFSeException(QStringLiteral("Cnpj inválido"));
        consultaDFe(*this, p, aNSU, aCNPJ, QString());
    });
}

void TZUDaNFSeX::ConsultarDFe(int aNSU)
{
    comStatusOcioso(*this, [&] { consultaDFe(*this, provedor(), aNSU, QString(), QString()); });
}

void TZUDaNFSeX::ConsultarDFe(const QString& aChave)
{
    // The -1 marks that no NSU is given, so the key is what identifies the document.
    comStatusOcioso(*this, [&] { consultaDFe(*this, provedor(), -1, QString(), aChave); });
}

void TZUDaNFSeX::ConsultarParametros(TParamMunic ATipoParamMunic, const QString& ACodigoServico,
                                     const QDateTime& ACompetencia, const QString& ANumeroBeneficio)
{
    comStatusOcioso(*this, [&] {
        IZUDaNFSeXProvider& p = provedor();
        TNFSeConsultarParamResponse& r = FWebService->ConsultarParam;
        r.Clear();
        r.tpParamMunic = ATipoParamMunic;
        // The town comes from the configuration; this query has no parameter for another one.
        r.CodigoMunicipio = Configuracoes().Geral().CodigoMunicipio();
        r.CodigoServico = ACodigoServico;
        r.Competencia = ACompetencia;
        r.NumeroBeneficio = ANumeroBeneficio;
        p.ConsultarParam();
    });
}

void TZUDaNFSeX::ConsultarSeqRps()
{
    comStatusOcioso(*this, [&] {
        IZUDaNFSeXProvider& p = provedor();
        FWebService->ConsultarSeqRps.Clear();
        p.ConsultarSeqRps();
    });
}

// Asks the provider for the printed form of the note with this key. The attached printer FDANFSE
// plays no part here.
void TZUDaNFSeX::ObterDANFSE(const QString& aChave)
{
    comStatusOcioso(*this, [&] {
        IZUDaNFSeXProvider& p = provedor();
        TNFSeObterDANFSEResponse& r = FWebService->ObterDANFSE;
        r.Clear();
        r.ChaveNFSe = aChave;
        p.ObterDANFSE();
    });
}

} // namespace kiv::fiscal::nfse
