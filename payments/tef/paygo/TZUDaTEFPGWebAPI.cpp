/*
 * Wraps the PayGo Web library behind Qt types: it starts and ends the library, drives pin-pad
 * display, capture, menu and image calls, and turns return codes into log lines, plain results or
 * EZUDaTEFPayGoWeb errors. Inicializar checks the operator events, prepares the working folder,
 * loads the library, calls PW_iInit, refuses an old version and then sets environment and idle
 * display; DesInicializar ends and unloads it. The pin-pad calls share one path: check that the
 * library is loaded, log the call, run it, log the result and pass failures to GerarErro. Library
 * path and working folder cannot change while the library is started.
 */
#include "payments/tef/paygo/TZUDaTEFPGWebAPI.h"

#include "fiscal/base/TZUDaValidador.h"
#include "payments/tef/paygo/ZUDaPayGoCodigos.h"
#include "platform/text/Digits.h"

#include <QCoreApplication>
#include <QThread>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>

namespace kiv::payments::tef::paygo {

namespace {

// Looks a return code up by name, so the comparisons below carry no bare numbers. A name the table
// lacks yields 0, so the spelling matters.
qint16 ret(const char* nome)
{
    return CodigoPWRET(QLatin1String(nome).toString()).value_or(0);
}

// Empty stays empty, because adding a slash to it would name the root folder. Either kind of slash
// at the end is accepted.
QString comBarra(const QString& pasta)
{
    const QString t = pasta.trimmed();
    if (t.isEmpty() || t.endsWith(QLatin1Char('/')) || t.endsWith(QLatin1Char('\\')))
        return t;
    return t + QLatin1Char('/');
}

// Makes control characters visible in the log: a carriage return and line feed become [CR][LF],
// and byte 4, which has no name in the table, becomes [4]. Characters outside Latin-1 are already
// replaced by toLatin1.
QString traduzir(const QString& texto)
{
    static const char* const nomes[32] = {"NUL", nullptr, "STX", "ETX", nullptr, "ENQ", "ACK", nullptr,
                                          "BS",  "TAB",   "LF",  nullptr, "FF", "CR",  nullptr, nullptr,
                                          nullptr, "WAK", nullptr, nullptr, nullptr, "NAK", nullptr, nullptr,
                                          nullptr, nullptr, nullptr, "ESC", "FS",  "GS",  nullptr, nullptr};
    QString r;
    for (const char byte : texto.toLatin1()) {
        // char may be signed; without this cast a byte above 127 would be negative, pass the b <
        // 32 test and index before the table.
        const auto b = static_cast<unsigned char>(byte);
        if (b >= 32 && b <= 126) {
            r += QLatin1Char(static_cast<char>(b));
        } else if (b == 1) {
            r += QStringLiteral("[SOH]");
        } else if (b < 32 && nomes[b]) {
            r += QLatin1Char('[') + QLatin1String(nomes[b]) + QLatin1Char(']');
        } else {
            r += QLatin1Char('[') + QString::number(b) + QLatin1Char(']');
        }
    }
    return r;
}

} // namespace

QString NomearControles(const QString& texto)
{
    return traduzir(texto);
}

int CompararVersoes(const QString& a, const QString& b)
{
    const QStringList pa = a.split(QLatin1Char('.'));
    const QStringList pb = b.split(QLatin1Char('.'));
    for (int i = 0; i < std::max(pa.size(), pb.size()); ++i) {
        // value() gives an empty text past the end. That is not a number, so the parts are then
        // compared as text, and 1.2 ranks below 1.2.0.
        const QString x = pa.value(i), y = pb.value(i);
        bool okx = false, oky = false;
        const qint64 nx = x.toLongLong(&okx), ny = y.toLongLong(&oky);
        const int c = okx && oky ? (nx < ny ? -1 : (nx > ny ? 1 : 0)) : QString::compare(x, y);
        if (c != 0)
            return c < 0 ? -1 : 1;
    }
    return 0;
}

// Looks at the second character of the last version part: 0903 gives false and 0003 gives true, as
// does a part shorter than two characters. split returns at least one part, so last() is valid
// even for empty text.
bool TemProtecao(const QString& versaoLib)
{
    const QString ultima = versaoLib.split(QLatin1Char('.')).last();
    return !(ultima.size() >= 2 && ultima.at(1) == QLatin1Char('9'));
}

// Decides what the idle pin-pad shows. A trimmed message of exactly eight characters, such as
// LOGOTIPO, is taken as an image name and not as text.
MensagemOciosa MensagemOciosaPinPad(const QString& mensagemPinPad, const QString& softwareHouse,
                                    const QString& nomeAplicacao, const QString& versaoAplicacao)
{
    MensagemOciosa m;
    m.texto = mensagemPinPad.trimmed();
    if (m.texto.size() == 8) {
        m.imagem = m.texto;
        m.texto.clear();
    }
    // Also reached when the message named an image, so the image comes with the default text. That
    // text is two blocks of 16 characters, each padded or cut: software house, then application
    // name and version.
    if (m.texto.isEmpty())
        m.texto = softwareHouse.leftJustified(16, QLatin1Char(' '), true)
                  + QString(nomeAplicacao + QLatin1Char(' ') + versaoAplicacao).leftJustified(16, QLatin1Char(' '), true);
    return m;
}

QString NomeTerminal(TZUDaTEFPGWebAPITerminalMensagem t)
{
    switch (t) {
    case TZUDaTEFPGWebAPITerminalMensagem::tmTodas: return QStringLiteral("tmTodas");
    case TZUDaTEFPGWebAPITerminalMensagem::tmOperador: return QStringLiteral("tmOperador");
    default: return QStringLiteral("tmCliente");
    }
}

// Indexed by the enum's value, so the table must keep the enum's order and gain a name for each
// new value.
QString NomeOperacaoPinPad(TZUDaTEFPGWebAPIOperacaoPinPad o)
{
    static const char* const nomes[] = {"ppGetCard",   "ppGetPIN",     "ppGetData",          "ppGoOnChip",
                                        "ppFinishChip", "ppConfirmData", "ppGenericCMD",      "ppDataConfirmation",
                                        "ppDisplay",   "ppGetUserData", "ppWaitEvent",        "ppRemoveCard",
                                        "ppGetPINBlock", "ppTestKey",   "ppLerQRCode"};
    return QString::fromLatin1(nomes[static_cast<int>(o)]);
}

TZUDaTEFPGWebAPI::TZUDaTEFPGWebAPI(QString pastaPrograma) : m_pastaPrograma(std::move(pastaPrograma))
{
    // Can be replaced by the program. Slots may run during processEvents, so code that waits here
    // must expect other handlers to run before it continues; the sleep comes on top of the time
    // spent on events.
    Aguardar = [](int ms) {
        // The operator's windows keep answering while the library has nothing to say.
        QCoreApplication::processEvents(QEventLoop::AllEvents, ms);
        QThread::msleep(static_cast<unsigned long>(ms));
    };
    // 300000 ms is five minutes. Only the interval is set here; the timer is not started by the
    // constructor. It is a member, so the captured pointer is valid for as long as it can fire.
    m_timerOcioso.setInterval(300000);
    QObject::connect(&m_timerOcioso, &QTimer::timeout, [this] { ExecutarProcessamentoOcioso(); });
}

TZUDaTEFPGWebAPI::~TZUDaTEFPGWebAPI()
{
    // Removed first, so that the log lines of DesInicializar do not reach an owner that is itself
    // being destroyed.
    OnGravarLog = nullptr;
    try {
        DesInicializar();
    } catch (const EZUDaTEFErro&) {
        // ending the library on the way out must not throw from a destructor
    }
}

// Falls back to the folder of the running executable when none was given, and the result ends with
// a slash in both cases.
QString TZUDaTEFPGWebAPI::pastaPrograma() const
{
    return comBarra(m_pastaPrograma.isEmpty() ? QCoreApplication::applicationDirPath() : m_pastaPrograma);
}

// Unlike setDiretorioTrabalho, this refuses any call after the start, even one with the same
// value.
void TZUDaTEFPGWebAPI::setPathLib(const QString& valor)
{
    if (m_inicializada)
        GerarErro(QStringLiteral("Biblioteca PGWebLib já foi inicializada"));
    const QString t = valor.trimmed();
    // A full file name keeps only its folder.
    QString pasta = t;
    // Text without a final slash that is not an existing folder counts as a file name:
    // /opt/tef/PGWebLib.dll keeps /opt/tef/. A folder that does not exist yet must therefore end
    // in a slash, or its last part is lost.
    if (!t.isEmpty() && !t.endsWith(QLatin1Char('/')) && !t.endsWith(QLatin1Char('\\'))
        && !QFileInfo(t).isDir())
        pasta = QFileInfo(t).path();
    pasta = comBarra(pasta);
    if (pasta == m_pathLib)
        return;
    GravarLog(QStringLiteral("TZUDaTEFPGWebAPI.SetPathLib( ") + valor + QStringLiteral(" )"));
    m_pathLib = pasta;
}

// Stores the text as given; Inicializar later fills in the default folder and the final slash.
void TZUDaTEFPGWebAPI::setDiretorioTrabalho(const QString& valor)
{
    if (valor == m_diretorioTrabalho)
        return;
    if (m_inicializada)
        GerarErro(QStringLiteral("Biblioteca PGWebLib já foi inicializada"));
    GravarLog(QStringLiteral("TZUDaTEFPGWebAPI.SetDiretorioTrabalho( ") + valor + QStringLiteral(" )"));
    m_diretorioTrabalho = valor;
}

// Keeps digits only. Empty is accepted without a check, while an invalid number raises an error
// before the assignment, so the previous value remains.
void TZUDaTEFPGWebAPI::setCNPJEstabelecimento(const QString& v)
{
    QString d = platform::digitsOf(v);
    if (!d.isEmpty()) {
        const QString erro = fiscal::ValidarCNPJ(d);
        if (!erro.isEmpty())
            GerarErro(QStringLiteral("SetCNPJEstabelecimento: ") + erro);
    }
    m_cnpjEstabelecimento = d;
}

void TZUDaTEFPGWebAPI::setPontoCaptura(const QString& v)
{
    QString d = platform::digitsOf(v);
    // Longer input is cut to its first 11 digits.
    m_pontoCaptura = d.left(11);
}

// Probes by starting operation 0 and looking only for PWRET_NOTINST; any other result counts as
// installed. PW_iPPAbort follows the probe, and its result is only logged.
bool TZUDaTEFPGWebAPI::EstaInstalado()
{
    GravarLog(QStringLiteral("GetEstaInstalado"));
    GravarLog(QStringLiteral("  PW_iNewTransac( ") + NomePWOPER(0) + QStringLiteral(" )"));
    const qint16 r = lib().PW_iNewTransac(0);
    GravarLog(QStringLiteral("    ") + NomePWRET(r));
    GravarLog(QStringLiteral("  PW_iPPAbort"));
    const qint16 a = lib().PW_iPPAbort();
    GravarLog(QStringLiteral("    ") + NomePWRET(a));
    return r != ret("PWRET_NOTINST");
}

// Works only before installation: PWRET_INVCALL is reported as already installed, which is why
// Inicializar asks EstaInstalado first.
void TZUDaTEFPGWebAPI::AjustarAmbiente(qint16 ambiente)
{
    exigirMetodo(reinterpret_cast<const void*>(lib().PW_iSetEnvironment), "PW_iSetEnvironment");
    GravarLog(QStringLiteral("PW_iSetEnvironment( ") + QString::number(ambiente) + QStringLiteral(" )"));
    const qint16 r = lib().PW_iSetEnvironment(static_cast<unsigned short>(ambiente));
    GravarLog(QStringLiteral("  ") + NomePWRET(r));
    if (r == ret("PWRET_OK"))
        return;
    if (r == ret("PWRET_NOTINST") || r == ret("PWRET_DLLNOTINIT"))
        GerarErro(QStringLiteral("Biblioteca PGWebLib não foi inicializada"));
    else if (r == ret("PWRET_INVCALL"))
        GerarErro(QStringLiteral("Biblioteca PGWebLib já foi Instalada"));
    else
        GerarErro(NomePWRET(r));
}

// The parameter type accepts only an array of exactly 11 records, which matches the capacity
// passed below. A library without the call leaves the array untouched and raises no error.
void TZUDaTEFPGWebAPI::ObterOperacoes(quint8 tipoOperacao, TPW_OperationsEx (&operacoes)[11])
{
    if (!lib().PW_iGetOperationsEx)
        return;
    GravarLog(QStringLiteral("xPW_iGetOperationsEx"));
    short quantidade = 11;
    const qint16 r = lib().PW_iGetOperationsEx(tipoOperacao, operacoes, &quantidade, sizeof(TPW_OperationsEx));
    GravarLog(QStringLiteral("  ") + NomePWRET(r));
    if (r == ret("PWRET_OK"))
        return;
    if (r == ret("PWRET_NOTINST"))
        GerarErro(QStringLiteral("É necessário efetuar uma transação de Instalação"));
    else if (r == ret("PWRET_DLLNOTINIT"))
        GerarErro(QStringLiteral("Biblioteca PGWebLib não foi inicializada"));
    else
        GerarErro(ObterMensagemResultado());
}

void TZUDaTEFPGWebAPI::setInicializada(bool v)
{
    if (v == m_inicializada)
        return;
    GravarLog(QStringLiteral("TZUDaTEFPGWebAPI.SetInicializada( ") + (v ? QStringLiteral("True") : QStringLiteral("False"))
              + QStringLiteral(" )"));
    v ? Inicializar() : DesInicializar();
}

// cleanPath drops the final slash that setPathLib added, so the file name is appended with its
// own. The path is made absolute because the loader requires a full one.
QString TZUDaTEFPGWebAPI::LibFullName()
{
    if (!m_pathLib.isEmpty()) {
        GravarLog(QStringLiteral("LibFullName: Usando \"PathLib\" informado pela aplicação: ") + m_pathLib);
        return QDir::cleanPath(QFileInfo(m_pathLib).absoluteFilePath()) + QStringLiteral("/PGWebLib.dll");
    }
    // Never a bare name or a path from the environment: both can be changed by any user.
    return pastaPrograma() + QStringLiteral("PGWebLib.dll");
}

// Does nothing when the library is already loaded. A loader error is caught and raised again
// through GerarErro so that it also appears in the log.
void TZUDaTEFPGWebAPI::LoadDLLFunctions()
{
    if (m_lib.carregada())
        return;
    const QString arquivo = LibFullName();
    GravarLog(QStringLiteral("TZUDaTEFPGWebAPI.LoadDLLFunctions - ") + arquivo);
    try {
        m_lib.carregar(arquivo, [this](const QString& l) { GravarLog(l); });
    } catch (const EZUDaTEFPayGoWeb& e) {
        GerarErro(e.mensagem());
    }
}

void TZUDaTEFPGWebAPI::UnLoadDLLFunctions()
{
    m_lib.descarregar();
}

// Logs before throwing. Blank text returns normally, so a caller that must return a value still
// needs a return after it, as ObterInfo has.
void TZUDaTEFPGWebAPI::GerarErro(const QString& msg)
{
    if (msg.trimmed().isEmpty())
        return;
    GravarLog(QStringLiteral("EZUDaTEFPayGoWeb: ") + msg);
    throw EZUDaTEFPayGoWeb(msg);
}

void TZUDaTEFPGWebAPI::VerificarCarregada()
{
    if (!m_lib.carregada())
        GerarErro(QStringLiteral("Biblioteca PGWebLib ainda NÃO foi carregada"));
}

// traduz is for text that comes from the library and may hold control characters; without a
// handler nothing is written.
void TZUDaTEFPGWebAPI::GravarLog(const QString& aString, bool traduz)
{
    if (!OnGravarLog)
        return;
    bool tratado = false;
    OnGravarLog(traduz ? traduzir(aString) : aString, tratado);
}

// Reads one result field of the current transaction. Missing data is a normal answer and gives
// empty text, while the other failures raise an error.
QString TZUDaTEFPGWebAPI::ObterInfo(quint16 iINFO)
{
    VerificarCarregada();
    GravarLog(QStringLiteral("PW_iGetResult( ") + NomePWINFO(iINFO) + QStringLiteral(" )"));
    // Filled with zeros, so the text read back ends at the first zero.
    QByteArray buffer(10240, '\0');
    const qint16 r = lib().PW_iGetResult(iINFO, buffer.data(), static_cast<unsigned int>(buffer.size()));
    if (r == ret("PWRET_OK")) {
        const QString texto = QString::fromLatin1(buffer.constData());
        GravarLog(QStringLiteral("  ") + texto, true);
        return texto;
    }
    GravarLog(QStringLiteral("  ") + NomePWRET(r));
    if (r == ret("PWRET_NODATA"))
        return {};
    if (r == ret("PWRET_NOTINST"))
        GerarErro(QStringLiteral("É necessário efetuar uma transação de Instalação"));
    else if (r == ret("PWRET_BUFOVFLW"))
        GerarErro(QStringLiteral("O valor da informação solicitada não cabe no Buffer alocado"));
    else if (r == ret("PWRET_TRNNOTINIT"))
        GerarErro(QStringLiteral("Não foi iniciada uma Transação"));
    else if (r == ret("PWRET_DLLNOTINIT"))
        GerarErro(QStringLiteral("Biblioteca PGWebLib não foi inicializada"));
    else
        GerarErro(NomePWRET(r));
    return {};
}

// May itself raise ObterInfo's error in place of the message, and gives empty text when the
// library has none.
QString TZUDaTEFPGWebAPI::ObterMensagemResultado()
{
    return ObterInfo(CodigoPWINFO(u"PWINFO_RESULTMSG").value_or(0));
}

// Does nothing when already started. The order matters: events and folder are settled before the
// library is loaded, and the version can be asked only once PW_iInit has been accepted.
void TZUDaTEFPGWebAPI::Inicializar()
{
    if (m_inicializada)
        return;
    GravarLog(QStringLiteral("TZUDaTEFPGWebAPI.Inicializar"));
    const std::pair<bool, const char*> eventos[] = {{static_cast<bool>(OnObtemCampo), "OnObtemCampo"},
                                                    {static_cast<bool>(OnExibeMenu), "OnExibeMenu"},
                                                    {static_cast<bool>(OnExibeMensagem), "OnExibeMensagem"},
                                                    {static_cast<bool>(OnAguardaPinPad), "OnAguardaPinPad"}};
    // These four are required, so a missing one is reported now and not in the middle of a
    // transaction.
    for (const auto& [atribuido, nome] : eventos)
        if (!atribuido)
            GerarErro(QStringLiteral("Evento %1 não atribuido").arg(QString::fromLatin1(nome)));
    // A code cannot be shown at the checkout without a handler, so it is moved to the pin-pad.
    if (!OnExibeQRCode && ExibicaoQRCode == TZUDaTEFPGWebAPIExibicaoQRCode::qreExibirNoCheckOut)
        ExibicaoQRCode = TZUDaTEFPGWebAPIExibicaoQRCode::qreExibirNoPinPad;
    m_diretorioTrabalho = m_diretorioTrabalho.trimmed().isEmpty()
                              ? pastaPrograma() + QStringLiteral("TEF/PGWeb/")
                              : comBarra(m_diretorioTrabalho);
    // The folder is created before PW_iInit receives it, since PWRET_WRITERR from that call is
    // reported as a failure to write there.
    QDir().mkpath(m_diretorioTrabalho);
    LoadDLLFunctions();
    GravarLog(QStringLiteral("PW_iInit( ") + m_diretorioTrabalho + QStringLiteral(" )"));
    const QByteArray pasta = m_diretorioTrabalho.toLatin1();
    const qint16 r = lib().PW_iInit(pasta.constData());
    GravarLog(QStringLiteral("  ") + NomePWRET(r));
    if (r == ret("PWRET_WRITERR"))
        GerarErro(QStringLiteral("Falha de gravação no diretório %1").arg(m_diretorioTrabalho));
    else if (r != ret("PWRET_OK") && r != ret("PWRET_INVCALL"))
        GerarErro(ObterMensagemResultado());
    // Set before the version check, because DesInicializar returns at once while this is false and
    // the catch below could then not unload the library.
    m_inicializada = true;
    SetEmTransacao(false);
    // Drops the version text kept from an earlier start, which may have used another library file.
    m_versaoLib.clear();
    try {
        const QString versao = VersaoLib();
        static const QString minima = QStringLiteral("0004.0000.0082.0003");
        // The minimum itself passes; 0004.0000.0081.0009 is refused because 81 is below 82 in the
        // third part.
        if (CompararVersoes(versao, minima) < 0)
            GerarErro(QStringLiteral("Biblioteca %1 tem versão %2, inferior a %3").arg(LibFullName(), versao, minima));
    } catch (...) {
        // a library too old to use is not left started
        DesInicializar();
        throw;
    }
    // A negative Ambiente means no choice was made, and a library without the call is left as it
    // is.
    if (Ambiente >= 0 && lib().PW_iSetEnvironment && !EstaInstalado())
        AjustarAmbiente(Ambiente);
    // Asked first, so that a library lacking the call does not log an error for it.
    if (lib().PW_iPPSetIdleImage) {
        const MensagemOciosa m = MensagemOciosaPinPad(MensagemPinPad, m_softwareHouse, m_nomeAplicacao, m_versaoAplicacao);
        try {
            DefinirMensagemPinPad(m.texto, m.imagem);
        } catch (const EZUDaTEFErro&) {
            // the idle display is a courtesy: a pin-pad that refuses it does not stop the start
        }
    }
}

// Does nothing when not started, so the destructor and a failed Inicializar can both call it.
// PW_End is optional in the library but has to run before the unload.
void TZUDaTEFPGWebAPI::DesInicializar()
{
    if (!m_inicializada)
        return;
    GravarLog(QStringLiteral("TZUDaTEFPGWebAPI.DesInicializar"));
    if (lib().PW_End)
        lib().PW_End();
    m_versaoLib.clear();
    // Stopped before the unload, so that no idle tick arrives once the entry points are gone.
    m_timerOcioso.stop();
    m_emTransacao = false;
    UnLoadDLLFunctions();
    m_inicializada = false;
}

void TZUDaTEFPGWebAPI::ExibirMensagemPinPad(const QString& msgPinPad)
{
    VerificarCarregada();
    QString texto = msgPinPad;
    // The bar marks a line break in the caller's text: BOM|DIA is sent with a carriage return
    // between the words.
    texto.replace(QLatin1Char('|'), QLatin1Char('\r'));
    GravarLog(QStringLiteral("PW_iPPDisplay( ") + texto + QStringLiteral(" )"));
    const QByteArray bytes = texto.toLatin1();
    const qint16 r = lib().PW_iPPDisplay(bytes.constData());
    GravarLog(QStringLiteral("  ") + NomePWRET(r));
    if (r != ret("PWRET_OK"))
        GerarErro(ObterMensagemResultado());
}

// Must come before each use of an entry point that may be absent, since calling through a null
// pointer would crash.
void TZUDaTEFPGWebAPI::exigirMetodo(const void* ponteiro, const char* nome)
{
    if (!ponteiro)
        GerarErro(QStringLiteral("Essa versão da biblioteca não possui o método %1").arg(QString::fromLatin1(nome)));
}

// Shared by the image calls, the idle display and the final step of MenuPinPad; returns quietly
// only for PWRET_OK or when the error text is blank.
void TZUDaTEFPGWebAPI::tratarErroImagem(qint16 r)
{
    if (r == ret("PWRET_OK"))
        return;
    if (r == ret("PWRET_INVPARAM"))
        GerarErro(QStringLiteral("Parâmetro Inválido"));
    else if (r == ret("PWRET_NOTINST"))
        GerarErro(QStringLiteral("É necessário efetuar uma transação de Instalação"));
    else if (r == ret("PWRET_DLLNOTINIT"))
        GerarErro(QStringLiteral("Biblioteca PGWebLib não foi inicializada"));
    else
        GerarErro(NomePWRET(r));
}

// Repeats the test while the library answers PWRET_NOTHING, passing its progress text to the
// operator each time, and returns the connected flag once the result is PWRET_OK.
quint8 TZUDaTEFPGWebAPI::VerificarPresencaPinPad()
{
    VerificarCarregada();
    unsigned char conectado = 0;
    for (;;) {
        // A fresh buffer on each turn keeps the text of the previous answer from being shown
        // again.
        QByteArray buffer(512, '\0');
        GravarLog(QStringLiteral("PW_iPPCommTest"));
        exigirMetodo(reinterpret_cast<const void*>(lib().PW_iPPCommTest), "PW_iPPCommTest");
        const qint16 r = lib().PW_iPPCommTest(buffer.data(), 512, &conectado);
        const QString texto = QString::fromLatin1(buffer.constData());
        GravarLog(QStringLiteral("  ") + NomePWRET(r) + QStringLiteral(", ") + texto + QStringLiteral(", ")
                  + QString::number(conectado));
        if (r == ret("PWRET_OK"))
            return conectado;
        if (r == ret("PWRET_NOTHING")) {
            if (OnExibeMensagem)
                OnExibeMensagem(texto, TZUDaTEFPGWebAPITerminalMensagem::tmOperador, -1);
            continue;
        }
        if (r == ret("PWRET_INVPARAM"))
            GerarErro(QStringLiteral("O valor de uiIndex informado não corresponde a uma captura de dados deste tipo."));
        else if (r == ret("PWRET_DLLNOTINIT"))
            GerarErro(QStringLiteral("Biblioteca PGWebLib não foi inicializada"));
        else
            GerarErro(ObterMensagemResultado());
        return 0;
    }
}

// Empty text is returned both for empty input and for a cancellation or timeout, so the caller
// cannot tell them apart.
QString TZUDaTEFPGWebAPI::ObterDadoPinPad(quint16 iMessageId, quint8 minLen, quint8 maxLen, quint16 timeOutSec)
{
    VerificarCarregada();
    GravarLog(QStringLiteral("PW_iPPGetUserData( ") + NomePWDPIN(iMessageId) + QStringLiteral(", ")
              + QString::number(minLen) + QStringLiteral(", ") + QString::number(maxLen) + QStringLiteral(", ")
              + QString::number(timeOutSec) + QStringLiteral(" )"));
    // The call receives no buffer size, so the room is made here: maxLen 11 gives 50 bytes and
    // maxLen 200 gives 201. The sum is done in int, so 255 gives 256 without wrapping.
    QByteArray buffer(std::max(50, maxLen + 1), '\0');
    const qint16 r = lib().PW_iPPGetUserData(iMessageId, minLen, maxLen, static_cast<short>(timeOutSec), buffer.data());
    GravarLog(QStringLiteral("  ") + NomePWRET(r));
    if (r == ret("PWRET_OK")) {
        const QString texto = QString::fromLatin1(buffer.constData());
        // What the customer typed (a CPF, a phone) is not written to the log.
        GravarLog(QStringLiteral("  (") + QString::number(texto.size()) + QStringLiteral(" caracteres)"));
        return texto;
    }
    for (const char* fim : {"PWRET_CANCEL", "PWRET_TIMEOUT", "PWRET_PPS_CANCEL", "PWRET_PPS_TIMEOUT",
                            "PWRET_PPS_CANCEL2", "PWRET_PPS_TIMEOUT2"})
        if (r == ret(fim))
            return {};
    if (r == ret("PWRET_NOTINST"))
        GerarErro(QStringLiteral("É necessário efetuar uma transação de Instalação"));
    else if (r == ret("PWRET_INVCALL"))
        GerarErro(QStringLiteral("Não é possível capturar dados em um PIN-pad não ABECS"));
    else if (r == ret("PWRET_DLLNOTINIT"))
        GerarErro(QStringLiteral("Biblioteca PGWebLib não foi inicializada"));
    else if (r == ret("PWRET_PPCOMERR"))
        GerarErro(QStringLiteral("Falha na comunicação com o PIN-pad."));
    else
        GerarErro(ObterMensagemResultado());
    return {};
}

// Returns the library's selection number unchanged, or -1 for an empty list, a cancellation, a
// timeout or a step that failed.
int TZUDaTEFPGWebAPI::MenuPinPad(const QString& titulo, const QStringList& opcoes, quint32 timeOut)
{
    GravarLog(QStringLiteral("TZUDaTEFPGWebAPI.MenuPinPad( ") + titulo + QStringLiteral(" )"));
    int resultado = -1;
    // Tested before the library, so an empty list gives -1 even when nothing is loaded.
    if (opcoes.isEmpty())
        return resultado;
    VerificarCarregada();
    exigirMetodo(reinterpret_cast<const void*>(lib().PW_iPPStartMenu), "PW_iPPStartMenu");
    exigirMetodo(reinterpret_cast<const void*>(lib().PW_iPPAddMenuOption), "xPW_iPPAddMenuOption");
    exigirMetodo(reinterpret_cast<const void*>(lib().PW_iPPShowMenu), "PW_iPPShowMenu");
    exigirMetodo(reinterpret_cast<const void*>(lib().PW_iPPEndMenu), "PW_iPPEndMenu");
    // Milliseconds cut to whole seconds: 30000 becomes 30.
    const auto segundos = static_cast<unsigned short>(timeOut / 1000);
    GravarLog(QStringLiteral("PW_iPPStartMenu( ") + titulo.trimmed() + QStringLiteral(", ") + QString::number(segundos)
              + QStringLiteral(" )"));
    qint16 r = lib().PW_iPPStartMenu(titulo.trimmed().toLatin1().constData(), segundos);
    GravarLog(QStringLiteral("  ") + NomePWRET(r));
    // The first refused option ends the loop, and the menu is then not shown.
    for (int i = 0; i < opcoes.size() && r == ret("PWRET_OK"); ++i) {
        GravarLog(QStringLiteral("PW_iPPAddMenuOption( ") + opcoes.at(i).trimmed() + QStringLiteral(" )"));
        r = lib().PW_iPPAddMenuOption(opcoes.at(i).trimmed().toLatin1().constData());
        GravarLog(QStringLiteral("  ") + NomePWRET(r));
    }
    if (r == ret("PWRET_OK")) {
        unsigned short selecao = 0;
        GravarLog(QStringLiteral("PW_iPPShowMenu( 0 )"));
        r = lib().PW_iPPShowMenu(&selecao);
        GravarLog(QStringLiteral("  ") + NomePWRET(r) + QStringLiteral(", piSelOption:") + QString::number(selecao));
        if (r == ret("PWRET_OK"))
            resultado = selecao;
    }
    GravarLog(QStringLiteral("PW_iPPEndMenu"));
    // Runs even after a failed step, so that a started menu is closed. From here on r holds this
    // call's result, while an earlier failure shows only as resultado still being -1.
    r = lib().PW_iPPEndMenu();
    GravarLog(QStringLiteral("  ") + NomePWRET(r));
    if (r == ret("PWRET_OK"))
        return resultado;
    for (const char* fim : {"PWRET_CANCEL", "PWRET_TIMEOUT", "PWRET_PPS_CANCEL", "PWRET_PPS_TIMEOUT",
                            "PWRET_PPS_CANCEL2", "PWRET_PPS_TIMEOUT2"})
        if (r == ret(fim))
            return -1;
    tratarErroImagem(r);
    return -1;
}

// A blank path or name is ignored without an error; a path that is not an existing file is refused
// before the library sees it.
void TZUDaTEFPGWebAPI::CarregarImagemPinPad(const QString& pathImagem, const QString& nomeImagem)
{
    GravarLog(QStringLiteral("TZUDaTEFPGWebAPI.CarregarImagemPinPad( ") + pathImagem + QStringLiteral(", ")
              + nomeImagem + QStringLiteral(" )"));
    const QString caminho = pathImagem.trimmed();
    const QString nome = nomeImagem.trimmed();
    if (caminho.isEmpty() || nome.isEmpty())
        return;
    VerificarCarregada();
    if (!QFileInfo(caminho).isFile())
        GerarErro(QStringLiteral("Arquivo: %1 não encontrado").arg(caminho));
    exigirMetodo(reinterpret_cast<const void*>(lib().PW_iPPLoadImage), "PW_iPPLoadImage");
    GravarLog(QStringLiteral("PW_iPPLoadImage( ") + caminho + QStringLiteral(", ") + nome + QStringLiteral(" )"));
    // The path uses the system's file name encoding, while the image name goes as Latin-1. Both
    // temporary byte arrays live until the call returns.
    const qint16 r = lib().PW_iPPLoadImage(QFile::encodeName(caminho).constData(), nome.toLatin1().constData());
    GravarLog(QStringLiteral("  ") + NomePWRET(r));
    tratarErroImagem(r);
}

void TZUDaTEFPGWebAPI::ObterListaImagensPinPad(QStringList& aLista)
{
    GravarLog(QStringLiteral("TZUDaTEFPGWebAPI.ObterListaImagensPinPad()"));
    VerificarCarregada();
    exigirMetodo(reinterpret_cast<const void*>(lib().PW_iPPListImages), "PW_iPPListImages");
    QByteArray buffer(2048, '\0');
    GravarLog(QStringLiteral("PW_iPPListImages( pszList, 2048 )"));
    const qint16 r = lib().PW_iPPListImages(buffer.data(), 2048);
    const QString texto = QString::fromLatin1(buffer.constData());
    GravarLog(QStringLiteral("  Ret: ") + NomePWRET(r) + QStringLiteral(", pszList: ") + texto);
    tratarErroImagem(r);
    // Cleared only after the error check, so a failure leaves the caller's list as it was.
    aLista.clear();
    // Image names are eight characters long, one after the other.
    for (int p = 0; p < texto.size(); p += 8)
        aLista << texto.mid(p, 8);
}

void TZUDaTEFPGWebAPI::ApagarImagemPinPad(const QString& nomeImagem)
{
    GravarLog(QStringLiteral("TZUDaTEFPGWebAPI.ApagarImagemPinPad( ") + nomeImagem + QStringLiteral(" )"));
    VerificarCarregada();
    exigirMetodo(reinterpret_cast<const void*>(lib().PW_iPPDeleteImage), "PW_iPPDeleteImage");
    const QString nome = nomeImagem.trimmed();
    GravarLog(QStringLiteral("xPW_iPPDeleteImage( ") + nome + QStringLiteral(" )"));
    const qint16 r = lib().PW_iPPDeleteImage(nome.toLatin1().constData());
    GravarLog(QStringLiteral("  ") + NomePWRET(r));
    tratarErroImagem(r);
}

void TZUDaTEFPGWebAPI::ExibirImagemPinPad(const QString& nomeImagem, quint16 timeOutSec, bool aguardaTecla)
{
    const QString nome = nomeImagem.trimmed();
    const QString args = nome + QStringLiteral(", ") + QString::number(timeOutSec) + QStringLiteral(", ")
                         + (aguardaTecla ? QStringLiteral("True") : QStringLiteral("False")) + QStringLiteral(" )");
    GravarLog(QStringLiteral("TZUDaTEFPGWebAPI.ExibirImagemPinPad( ") + args);
    VerificarCarregada();
    exigirMetodo(reinterpret_cast<const void*>(lib().PW_iPPDisplayLoadedImage), "PW_iPPDisplayLoadedImage");
    GravarLog(QStringLiteral("PW_iPPDisplayLoadedImage( ") + args);
    const qint16 r = lib().PW_iPPDisplayLoadedImage(nome.toLatin1().constData(), timeOutSec, aguardaTecla ? 1 : 0);
    GravarLog(QStringLiteral("  ") + NomePWRET(r));
    tratarErroImagem(r);
    // Recorded only after success, so a refused image does not replace the name remembered before.
    m_nomeImagemNoPinPad = nome;
}

void TZUDaTEFPGWebAPI::DefinirMensagemPinPad(const QString& aMensagem, const QString& nomeImagem)
{
    const QString texto = aMensagem.trimmed();
    QString nome = nomeImagem.trimmed();
    // Pads or cuts to the eight characters of an image name, so LOGO gains four spaces; empty
    // stays empty and means no image.
    if (!nome.isEmpty())
        nome = nome.leftJustified(8, QLatin1Char(' '), true);
    GravarLog(QStringLiteral("TZUDaTEFPGWebAPI.DefinirMensagemPinPad( ") + texto + QStringLiteral(", ") + nome
              + QStringLiteral(" )"));
    VerificarCarregada();
    exigirMetodo(reinterpret_cast<const void*>(lib().PW_iPPSetIdleImage), "PW_iPPSetIdleImage");
    GravarLog(QStringLiteral("PW_iPPSetIdleImage( ") + texto + QStringLiteral(", ") + nome + QStringLiteral(" )"));
    const qint16 r = lib().PW_iPPSetIdleImage(texto.toLatin1().constData(), nome.toLatin1().constData());
    GravarLog(QStringLiteral("  ") + NomePWRET(r));
    tratarErroImagem(r);
}

} // namespace kiv::payments::tef::paygo
