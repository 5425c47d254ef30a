/*
 * Loads the TPag library at run time and turns its C functions and callbacks into calls and events
 * of one shared object. Identification, library folder and event handlers come first; Inicializar
 * then loads and configures the library, and each operation connects on demand through
 * prepararChamada. While an operation runs, the library calls back for messages, menus and the
 * question whether to stop, and these reach the handlers through that same object. What an
 * operation leaves behind is kept in m_dados as "name=value" lines, which the next one clears.
 * Failures in setting up and connecting are thrown, while most operations hand the library's code
 * back to the caller.
 */
#include "payments/tef/tpag/TPagAPI.h"

#include "payments/tef/BibliotecaTef.h"
#include "platform/text/Digits.h"
#include <QDateTime>
#include <QFileInfo>
#include <QStringDecoder>

#include <memory>

namespace kiv::payments::tef::tpag {

namespace {

QString boolTexto(bool v)
{
    return v ? QStringLiteral("True") : QStringLiteral("False");
}

// Texts from the library: UTF-8, or ANSI when that gives nothing; trailing blanks removed.
QString textoLib(const char* t)
{
    if (!t)
        return {};
    QString s = QString::fromUtf8(t);
    // A replacement character means the bytes were not valid UTF-8, so the whole text is read
    // again as Latin-1. For example "não" in Latin-1 holds the byte E3 followed by "o", which is
    // no UTF-8 sequence; the second reading gives the right word.
    if (s.isEmpty() || s.contains(QChar::ReplacementCharacter))
        s = QString::fromLatin1(t);
    while (!s.isEmpty() && s.back().isSpace())
        s.chop(1);
    return s;
}

// For the fields of records and receipts, read as Latin-1 with their blanks kept. Null gives an
// empty text, and the result is a copy that does not depend on the library's buffer.
QString ansi(const char* t)
{
    return t ? QString::fromLatin1(t) : QString();
}

// The callbacks carry no context pointer, so this function and the ones below find their object
// through TEFTPagAPI(). That is why there can be just one. Texts are converted to QString before
// they are passed on, so no pointer of the library is kept.
extern "C" void cbMessageProcess(std::int32_t codigo, const char* texto)
{
    TEFTPagAPI().aoProcessar(codigo, textoLib(texto));
}
extern "C" void cbMessageError(std::int32_t codigo, const char* texto)
{
    TEFTPagAPI().aoErro(codigo, textoLib(texto));
}
extern "C" void cbMessageSuccess(const char* texto)
{
    TEFTPagAPI().aoSucesso(textoLib(texto));
}
extern "C" std::int32_t cbAbortProcess()
{
    return TEFTPagAPI().aoAbortar();
}
extern "C" std::int32_t cbMenuProcess(std::uint32_t opcao, const char** itens, std::int32_t quantidade)
{
    QStringList l;
    // Stops at a null array, at the given count or at the first null entry, whichever comes first,
    // so the list may be shorter than quantidade.
    for (int i = 0; itens && i < quantidade && itens[i]; ++i)
        l << textoLib(itens[i]);
    // Any option other than 1 is taken as 0, so the enum holds one of its two values. The count is
    // passed on as received and serves the log.
    return TEFTPagAPI().aoMenu(static_cast<TPagMenuOptions>(opcao == 1 ? 1 : 0), l, quantidade);
}
// A null request is passed on as three empty texts.
extern "C" std::int32_t cbRequestProcess(std::int32_t opcoes, TPagRequestData* d)
{
    return TEFTPagAPI().aoPedido(opcoes, d ? textoLib(d->title) : QString(), d ? textoLib(d->data) : QString(),
                                 d ? textoLib(d->extra) : QString());
}

// Pairs the name of an exported function with the code that stores its address in the right field
// of TPagFuncoes.
struct Entrada {
    const char* nome;
    void (*atribuir)(TPagFuncoes&, QFunctionPointer);
};

// The name is written once and serves both as the symbol to look up and as the field to fill, so
// the two cannot drift apart. decltype takes the function type from the field, and the lambda
// captures nothing, so it fits a plain function pointer.
#define KIV_ENTRADA(nome)                                                                                     \
    Entrada{#nome, [](TPagFuncoes& f, QFunctionPointer p) { f.nome = reinterpret_cast<decltype(f.nome)>(p); }}

// Each name here is required: LoadDLLFunctions refuses the library if one is missing. A function
// added to TPagFuncoes needs an entry here, or its pointer is not filled in.
const Entrada kEntradas[] = {KIV_ENTRADA(configuration),         KIV_ENTRADA(initialization),
                             KIV_ENTRADA(transaction),           KIV_ENTRADA(cancellation),
                             KIV_ENTRADA(updateTable),           KIV_ENTRADA(listTransactionsStore),
                             KIV_ENTRADA(lastTransactionStore), KIV_ENTRADA(freeTransactionPartialList),
                             KIV_ENTRADA(resetTerminal),         KIV_ENTRADA(lastReceipt)};

#undef KIV_ENTRADA

} // namespace

QString nomeEnum(TPagMenuOptions v)
{
    return v == TPagMenuOptions::MENU_OPTIONS_PRODUCTS ? QStringLiteral("MENU_OPTIONS_PRODUCTS")
                                                       : QStringLiteral("MENU_OPTIONS_APPLICATIONS");
}

QString nomeEnum(TPagLastTransactionType v)
{
    return v == TPagLastTransactionType::LAST_TRANSACTION_TYPE_CANCELLATION
               ? QStringLiteral("LAST_TRANSACTION_TYPE_CANCELLATION")
               : QStringLiteral("LAST_TRANSACTION_TYPE_TRANSACTION");
}

QString nomeEnum(TPagCardType v)
{
    // Indexed by the enum's value, so the order must follow TPagCardType and the value must lie
    // between 0 and 3; there is no check.
    static const char* const n[] = {"CARD_TYPE_EMV", "CARD_TYPE_CTLS", "CARD_TYPE_MAGNETIC", "CARD_TYPE_NONE"};
    return QString::fromLatin1(n[static_cast<int>(v)]);
}

QString TPagErroToStr(qint64 codigo)
{
    static const std::pair<int, const char*> textos[] = {
        {0, "OK"}, {1, "INTERNAL_ERROR"}, {10, "INVALID_CALL"}, {11, "INVALID_PARAMETER"}, {12, "TIMEOUT"},
        {13, "CANCELED_OPERATION"}, {16, "BUSY_PINPAD"}, {17, "INVALID_MODEL"}, {20, "EXPIRED_TABLES"},
        {41, "MAG_CARD_READ_ERROR"}, {42, "MISSING_PIN_KEY"}, {43, "MISSING_CARD"}, {50, "SAM_MODULE_ERROR"},
        {51, "INVALID_SAM"}, {52, "MISSING_SAM"}, {60, "MUTE_CARD"}, {61, "CARD_COMMUNICATION_ERROR"},
        {62, "CARD_WITH_INVALID_DATA"}, {63, "BLOCKED_CARD"}, {64, "CARD_WITHOUT_APPLICATION"},
        {67, "INVALIDATED_CARD"}, {68, "PROBLEMATIC_CARD"}, {69, "CARD_WITH_INVALID_DATA_2"},
        {70, "CARD_WITHOUT_APPLICATION_2"}, {71, "UNUSED_APPLICATION"}, {76, "FALLBACK_ERROR"},
        {80, "MULTIPLE_CTLSS"}, {81, "CTLSS_COMMUNICATION_ERROR"}, {82, "INVALIDATED_CTLSS"},
        {83, "PROBLEMATIC_CTLSS"}, {84, "CTLSS_WITHOUT_APPLICATION"}, {85, "UNSUPPORTED_CTLSS_APPLICATION"},
        {86, "EXTERNAL_CTLSS_DEVICE"}, {87, "CTLSS_CHANGE_INTERFACE"}, {1000, "ABORTED_OPERATION"},
        {1001, "CARD_CHIP"}, {1003, "PRODUCT_EMPTY"}, {1004, "DIVERT_CARD_NUMBER"}, {1005, "REJECTED_TRANSACTION"},
        {1006, "CARD_REJECTED"}, {1007, "INVALID_TRANSACTION"}, {1008, "PRINT_ERROR"}, {1009, "EMPTY_TRANSACTION"},
        {1010, "CARD_NUMBER_INVALID"}, {1011, "INVALID_EXP_DATE"}, {1012, "NONE_PRODUCTS"},
        {1013, "NO_CREDIT_INSTALLMENT_SELECTED"}, {1014, "LOGON_NOT_PERFORMED"}, {1015, "TABLE_WRITE_ERROR"},
        {1016, "DEVICE_NOT_FOUND"}, {1017, "DEVICE_NOT_CONNECTED"}, {1018, "CONFIG_NOT_CALLED"},
        {1019, "TRANSACTION_NOT_FOUND"}, {1020, "MAX_INSTALLMENT_AMOUNT"}, {1021, "MIN_INSTALLMENT_AMOUNT"},
        {1022, "MAX_INSTALLMENT"}, {1023, "MIN_INSTALLMENT"}};
    // Only the low 16 bits count, so a negative code shows as a large number: -1 becomes 65535 and
    // gives "ReturnCode: 65535", while 12 is found in the table and gives "TIMEOUT".
    const auto c = static_cast<std::uint16_t>(codigo);
    for (const auto& [n, t] : textos)
        if (n == c)
            return QString::fromLatin1(t);
    return QStringLiteral("ReturnCode: ") + QString::number(c);
}

// The single instance, built at the first call. Building it fills in the callbacks but does not
// touch the library.
TPagAPI& TEFTPagAPI()
{
    static TPagAPI api;
    return api;
}

// The callback table is a member because Inicializar gives its address to the library, which calls
// through it during later operations; it must live as long as the library is in use.
TPagAPI::TPagAPI() : m_nomeLib(QStringLiteral("libDM_SDK.dll"))
{
    m_callbacks.messageProcess = cbMessageProcess;
    m_callbacks.messageError = cbMessageError;
    m_callbacks.messageSuccess = cbMessageSuccess;
    m_callbacks.AbortProcess = cbAbortProcess;
    m_callbacks.menuProcess = cbMenuProcess;
    m_callbacks.requestProcess = cbRequestProcess;
}

// Lets go of the handlers and nothing more: unloading the library is left to DesInicializar.
TPagAPI::~TPagAPI()
{
    OnGravarLog = nullptr;
    OnExibeMensagem = nullptr;
    OnTransacaoEmAndamento = nullptr;
    QuandoPerguntarMenu = nullptr;
}

// Logs the message and throws it. A blank message returns normally, so callers that count on not
// coming back must pass some text, as the ones in this file do.
void TPagAPI::doException(const QString& mensagem)
{
    if (mensagem.trimmed().isEmpty())
        return;
    GravarLog(QStringLiteral("TPagAPI: ") + mensagem);
    throw EZUDaTEFTPagAPI(mensagem);
}

void TPagAPI::GravarLog(const QString& aString, bool)
{
    // The event needs a flag to write to, but its value is not read here. Without a handler the
    // log line is dropped.
    bool tratado = false;
    if (OnGravarLog)
        OnGravarLog(aString, tratado);
}

// Checks for an unchanged value first, so setting the same folder again is accepted even after the
// library was started; a different one is then refused.
void TPagAPI::setPathLib(const QString& v)
{
    if (v == m_pathLib)
        return;
    GravarLog(QStringLiteral("TPagAPI.SetPathLib( ") + v + QStringLiteral(" )"));
    if (m_inicializada)
        doException(QStringLiteral("Biblioteca TPag já foi inicializada"));
    const QString t = v.trimmed();
    // Whatever follows the last slash is taken as a file name and cut: "/opt/tpag/" stays as it
    // is, while "/opt/tpag" becomes "/opt/". A text with no slash leaves the folder empty, and
    // loading then fails.
    const int i = t.lastIndexOf(QLatin1Char('/'));
    m_pathLib = i < 0 ? QString() : t.left(i + 1);
}

void TPagAPI::setNomeLib(const QString& v)
{
    if (m_inicializada)
        doException(QStringLiteral("Biblioteca TPag já foi inicializada"));
    // A path is reduced to its file name, so the folder can come from setPathLib alone. A blank
    // name goes back to the default.
    m_nomeLib = v.trimmed().isEmpty() ? QStringLiteral("libDM_SDK.dll") : QFileInfo(v.trimmed()).fileName();
}

// Keeps the digits, so "11.222.333/0001-81" becomes "11222333000181". If none are left,
// Inicializar refuses to start.
void TPagAPI::setIdentification(const QString& v)
{
    QString d = platform::digitsOf(v);
    m_identification = d;
}

void TPagAPI::setInicializada(bool v)
{
    if (v == m_inicializada)
        return;
    GravarLog(QStringLiteral("TPagAPI.SetInicializada( ") + boolTexto(v) + QStringLiteral(" )"));
    // The flag is not written here: the two methods set it themselves once their work is done, so
    // a failed start leaves it false.
    v ? Inicializar() : DesInicializar();
}

// Gives an empty text when no folder was set, which LoadDLLFunctions turns into an error.
QString TPagAPI::LibFullName()
{
    if (m_pathLib.isEmpty())
        return {};
    GravarLog(QStringLiteral("TPagAPI.LibFullName: Usando \"PathLib\" informado pela aplicação: ") + m_pathLib);
    return m_pathLib + m_nomeLib;
}

// Loads the library and resolves all its functions, or throws and leaves m_f as it was. Once it
// has worked, further calls return at once.
void TPagAPI::LoadDLLFunctions()
{
    if (m_carregada)
        return;
    // The configured name, else the Windows name or its Linux forms, in the settings' folder.
    const QString padrao = QStringLiteral("libDM_SDK.dll");
    const QString achado = m_pathLib.isEmpty() ? QString() : bibliotecaNaPasta(m_pathLib, m_nomeLib == padrao ? QString() : m_nomeLib, padrao);
    // When no file is found, the configured path is used all the same, so the error below can name
    // the file that was expected.
    const QString caminho = achado.isEmpty() ? LibFullName() : achado;
    GravarLog(QStringLiteral("TPagAPI.LoadDLLFunctions - ") + caminho);
    // Only a full path from the settings: a bare name would let the search order pick any file.
    if (caminho.isEmpty() || !QFileInfo(caminho).isAbsolute())
        doException(QStringLiteral("Caminho completo da biblioteca %1 não informado nas configurações do TEF").arg(m_nomeLib));
    // Filled apart from m_f, so a library that lacks one function does not leave the object with
    // half of its pointers set.
    TPagFuncoes f;
    for (const Entrada& e : kEntradas) {
        const QString nome = QString::fromLatin1(e.nome);
        GravarLog(QStringLiteral("   ") + nome);
        // True at the first entry only: the library is opened there, and a failure to open it is
        // reported under that first function's name.
        if (!m_lib.isLoaded()) {
            m_lib.setFileName(caminho);
            // QLibrary also tries the name with the system's prefixes and suffixes. Asking for the
            // exact file first keeps it from loading another one.
            if (!QFileInfo(caminho).isFile() || !m_lib.load())
                doException(QStringLiteral("Erro ao carregar método: %1 da biblioteca: %2").arg(nome, caminho));
        }
        const QFunctionPointer p = m_lib.resolve(e.nome);
        if (!p) {
            // Unloaded before the error is thrown, so that the next attempt opens the file again.
            m_lib.unload();
            doException(QStringLiteral("Erro ao carregar método: %1 da biblioteca: %2").arg(nome, caminho));
        }
        e.atribuir(f, p);
    }
    m_f = f;
    m_carregada = true;
}

// Checks what the caller must have set, loads the library and configures it. If configuring fails
// the library stays loaded but m_inicializada stays false, so a new call skips the loading and
// configures again.
void TPagAPI::Inicializar()
{
    if (m_inicializada)
        return;
    m_emTransacao = false;
    // Old messages are cleared so that an error of this start does not appear beside the text of
    // an earlier operation.
    m_dados.clear();
    GravarLog(QStringLiteral("TPagAPI.Inicializar"));
    if (m_identification.isEmpty())
        doException(QStringLiteral("CNPJEmpresa não informado"));
    // These three handlers are required before the library runs, because it may ask for them in
    // the middle of an operation. The log handler is optional.
    const std::pair<bool, const char*> eventos[] = {
        {static_cast<bool>(OnTransacaoEmAndamento), "OnTransacaoEmAndamento"},
        {static_cast<bool>(OnExibeMensagem), "OnExibeMensagem"},
        {static_cast<bool>(QuandoPerguntarMenu), "QuandoPerguntarMenu"}};
    for (const auto& [atribuido, nome] : eventos)
        if (!atribuido)
            doException(QStringLiteral("Evento %1 não atribuido").arg(QString::fromLatin1(nome)));
    LoadDLLFunctions();
    GravarLog(QStringLiteral("  call - Configuration"));
    // The addresses of two members are passed, not copies, so this object must outlive the use of
    // the library.
    const std::int32_t ret = m_f.configuration(&POSConfig, &m_callbacks);
    GravarLog(QStringLiteral("   ret - ") + QString::number(ret));
    TratarErroTPag(ret);
    m_inicializada = true;
}

// Does nothing unless Inicializar finished. A later start goes through loading, configuring and
// connecting again.
void TPagAPI::DesInicializar()
{
    if (!m_inicializada)
        return;
    GravarLog(QStringLiteral("TPagAPI.DesInicializar"));
    if (m_carregada) {
        GravarLog(QStringLiteral("TPagAPI.UnLoadDLLFunctions"));
        m_lib.unload();
        // The function pointers lead into the library just unloaded, so they are reset together
        // with it.
        m_f = TPagFuncoes();
        m_carregada = false;
    }
    m_inicializada = false;
    // The connection goes with the library; leaving this true would make the next operation skip
    // the initialization call.
    m_conectada = false;
}

// Identifies the company to the library once, at the first operation that needs it. An error is
// thrown before m_conectada is set, so the next operation tries again.
void TPagAPI::Conectar()
{
    if (m_conectada)
        return;
    if (!m_carregada)
        doException(QStringLiteral("Biblioteca TPag não foi inicializada"));
    m_dados.clear();
    GravarLog(QStringLiteral("  call - Initialization(") + m_identification + QStringLiteral(")"));
    // The converted text is a temporary that lives until this call returns.
    const std::int32_t ret = m_f.initialization(m_identification.toLatin1().constData());
    GravarLog(QStringLiteral("   ret - ") + QString::number(ret));
    TratarErroTPag(ret);
    m_conectada = true;
}

// Must open each operation. The results are cleared after connecting because messages received
// while connecting are written to the same list and would otherwise be read as this operation's.
void TPagAPI::prepararChamada()
{
    Conectar();
    m_dados.clear();
}

QString TPagAPI::valor(const QString& nome) const
{
    // The "=" is part of the comparison, so asking for "nsu" does not match "nsuRequest=...". A
    // missing name and an empty value both give an empty text.
    const QString prefixo = nome + QLatin1Char('=');
    for (const QString& l : m_dados)
        if (l.startsWith(prefixo))
            return l.mid(prefixo.size());
    return {};
}

// Replaces the line of that name or adds it, keeping one line per name. If the library reports two
// errors in one operation, the text of the last remains.
void TPagAPI::gravarDado(const QString& nome, const QString& v)
{
    const QString prefixo = nome + QLatin1Char('=');
    for (QString& l : m_dados)
        if (l.startsWith(prefixo)) {
            l = prefixo + v;
            return;
        }
    m_dados << prefixo + v;
}

// Runs a payment and returns the library's code without throwing on failure, so the caller must
// check it. The code is also kept under "ret", beside any msgError or msgSuccess stored by the
// callbacks.
int TPagAPI::Transacao(const TPagTransactionParams& params)
{
    prepararChamada();
    GravarLog(QStringList{QStringLiteral("  call - Transaction"),
                          QStringLiteral("    Params.amount: ") + QString::number(params.amount),
                          QStringLiteral("    Params.creditType: ") + QString::number(params.creditType),
                          QStringLiteral("    Params.cardType: ") + QString::number(params.cardType),
                          QStringLiteral("    Params.transactionType: ") + QString::number(params.transactionType),
                          QStringLiteral("    Params.installment: ") + QString::number(params.installment),
                          QStringLiteral("    Params.isTyped: ") + QString::number(params.isTyped)}
                  .join(QStringLiteral("\r\n")));
    m_emTransacao = true;
    std::int32_t ret = 0;
    try {
        ret = m_f.transaction(params);
    } catch (...) {
        // If an exception leaves the call, the flag is lowered before it goes on; otherwise the
        // object would seem to be in a transaction for good.
        m_emTransacao = false;
        throw;
    }
    m_emTransacao = false;
    GravarLog(QStringLiteral("   ret - ") + QString::number(ret));
    gravarDado(QStringLiteral("ret"), QString::number(ret));
    return ret;
}

// Works as Transacao does, for the charge named by nsuResponse. A blank number is refused with an
// exception, but after connecting. cardType must be one of the declared values, since its name is
// looked up by position for the log.
int TPagAPI::Cancelamento(const QString& nsuResponse, TPagCardType cardType)
{
    prepararChamada();
    GravarLog(QStringLiteral("  call - Cancellation( ") + nsuResponse + QStringLiteral(", ") + nomeEnum(cardType)
              + QStringLiteral(" )"));
    if (nsuResponse.trimmed().isEmpty())
        doException(QStringLiteral("NSU não informado"));
    m_emTransacao = true;
    std::int32_t ret = 0;
    try {
        ret = m_f.cancellation(nsuResponse.trimmed().toLatin1().constData(), static_cast<std::uint32_t>(cardType));
    } catch (...) {
        m_emTransacao = false;
        throw;
    }
    m_emTransacao = false;
    GravarLog(QStringLiteral("   ret - ") + QString::number(ret));
    gravarDado(QStringLiteral("ret"), QString::number(ret));
    return ret;
}

// The code is returned but not stored under "ret", unlike in a payment or a cancellation.
int TPagAPI::AtualizarTabelas()
{
    prepararChamada();
    GravarLog(QStringLiteral("  call - UpdateTable"));
    const std::int32_t ret = m_f.updateTable();
    GravarLog(QStringLiteral("   ret - ") + QString::number(ret));
    return ret;
}

int TPagAPI::ReiniciarTerminal()
{
    prepararChamada();
    GravarLog(QStringLiteral("  call - ResetTerminal"));
    const std::int32_t ret = m_f.resetTerminal();
    GravarLog(QStringLiteral("   ret - ") + QString::number(ret));
    // A successful reset ends the connection, so the next operation sends the identification
    // again. After a failure the connection is taken as still standing.
    if (ret == 0)
        m_conectada = false;
    return ret;
}

QString TPagAPI::UltimoRecibo(bool ehConsumidor, bool ehCancelamento, bool ehReimpressao, int& errorCode)
{
    prepararChamada();
    GravarLog(QStringLiteral("  call - LastReceipt( ") + boolTexto(ehConsumidor) + QStringLiteral(", ")
              + boolTexto(ehCancelamento) + QStringLiteral(", ") + boolTexto(ehReimpressao) + QStringLiteral(")"));
    // Starts as -1 so that a call that does not write the code reads as a failure and not as
    // success.
    std::int32_t erro = -1;
    const char* r = m_f.lastReceipt(ehConsumidor ? 1 : 0, ehCancelamento ? 1 : 0, ehReimpressao ? 1 : 0, &erro);
    errorCode = erro;
    // The returned pointer is read only when the code is 0. The text is copied with its blanks,
    // which keeps the layout of the receipt.
    const QString texto = erro == 0 ? ansi(r) : QString();
    GravarLog(QStringLiteral("   LastReceipt:\r\n") + texto);
    return texto;
}

// Hands over the library's own array. The caller checks errorCode before reading it and gives it
// back through LiberarListaTransacoes with the same count, while the library is still loaded.
TPagTransactionPartial* TPagAPI::ObterListaTransacoes(const TPagTransactionFilter& params, int& num, int& errorCode)
{
    prepararChamada();
    std::int32_t erro = -1, n = 0;
    GravarLog(QStringLiteral("  call - ListTransactionsStore"));
    TPagTransactionPartial* lista = m_f.listTransactionsStore(params, &n, &erro);
    num = n;
    errorCode = erro;
    GravarLog(QStringLiteral("   ret - ") + QString::number(erro) + QStringLiteral(", num - ") + QString::number(n));
    return lista;
}

void TPagAPI::LiberarListaTransacoes(TPagTransactionPartial* lista, int num)
{
    GravarLog(QStringLiteral("  call - FreeTransactionPartialList( ") + QString::number(num) + QStringLiteral(" )"));
    // After DesInicializar the pointer is null, and a late release then does nothing.
    if (m_f.freeTransactionPartialList)
        m_f.freeTransactionPartialList(lista, num);
}

// Leaves the record in m_dados as "name=value" lines, to be read with valor(), for example
// valor("amount"). On an error no such line is added and errorCode tells why.
void TPagAPI::ObterUltimaTransacao(TPagLastTransactionType tipo, int& errorCode)
{
    prepararChamada();
    std::int32_t erro = -1;
    GravarLog(QStringLiteral("  call - LastTransactionStore( ") + nomeEnum(tipo) + QStringLiteral(" )"));
    TPagTransactionPartial* t = m_f.lastTransactionStore(static_cast<std::uint32_t>(tipo), &erro);
    errorCode = erro;
    GravarLog(QStringLiteral("   ret - ") + QString::number(erro));
    if (erro == 0 && t) {
        QStringList sl;
        TransacaoToStr(*t, sl);
        m_dados << sl;
    }
    // Released whenever a record came back, even with an error code. The lines above are copies,
    // so nothing refers to it afterwards.
    if (t)
        m_f.freeTransactionPartialList(t, -1);
}

// Clears sl before writing, so ObterUltimaTransacao gives it a separate list and keeps the
// messages already in m_dados.
void TPagAPI::TransacaoToStr(const TPagTransactionPartial& t, QStringList& sl)
{
    // Cuts blanks at the end only, so the leading spaces that centre the lines of a receipt
    // survive.
    const auto aparado = [](const char* s) {
        QString r = ansi(s);
        while (!r.isEmpty() && r.back().isSpace())
            r.chop(1);
        return r;
    };
    sl.clear();
    sl << QStringLiteral("nsuRequest=") + ansi(t.nsuRequest).trimmed();
    sl << QStringLiteral("amount=") + QString::number(t.amount);
    sl << QStringLiteral("typeTransaction=") + ansi(t.typeTransaction).trimmed();
    sl << QStringLiteral("installments=") + QString::number(t.installments);
    sl << QStringLiteral("transactionStatus=") + QString::number(t.transactionStatus);
    // Milliseconds since 1970 in UTC, written in the machine's local time: 0 gives 19691231210000
    // on a machine at UTC-3.
    sl << QStringLiteral("date=")
              + QDateTime::fromMSecsSinceEpoch(t.date, Qt::UTC).toLocalTime().toString(QStringLiteral("yyyyMMddHHmmss"));
    sl << QStringLiteral("nsuResponse=") + ansi(t.nsuResponse).trimmed();
    sl << QStringLiteral("reasonUndo=") + QString::number(t.reasonUndo);
    // A receipt can span several lines but is a single entry of the list. Joining the list and
    // splitting it at line breaks would lose all but the first of them.
    sl << QStringLiteral("transactionReceipt=") + aparado(t.transactionReceipt);
    sl << QStringLiteral("brand=") + aparado(t.brand);
    sl << QStringLiteral("authentication=") + QString::number(t.authentication);
    sl << QStringLiteral("entryMode=") + QString::number(t.entryMode);
    sl << QStringLiteral("merchantCode=") + ansi(t.merchantCode);
    sl << QStringLiteral("nsuAcquirer=") + ansi(t.nsuAcquirer);
    sl << QStringLiteral("authAcquirer=") + ansi(t.authAcquirer).trimmed();
    sl << QStringLiteral("printReceipt=") + (t.printReceipt ? QStringLiteral("1") : QStringLiteral("0"));
    sl << QStringLiteral("panMasked=") + ansi(t.panMasked).trimmed();
}

void TPagAPI::ExibirMensagem(const QString& msg)
{
    if (OnExibeMensagem)
        OnExibeMensagem(msg);
}

// Without a handler itemSelecionado keeps the value the caller gave it, so callers start it at -1
// for no choice.
void TPagAPI::PerguntarMenu(const QString& titulo, const QStringList& opcoes, int& itemSelecionado)
{
    GravarLog(QStringLiteral("TPagAPI.PerguntarMenu( ") + titulo + QStringLiteral(" )"));
    if (QuandoPerguntarMenu)
        QuandoPerguntarMenu(titulo, opcoes, itemSelecionado);
}

// Returns for 0 and throws for any other code. The library's own text comes first, then the name
// of the code: "Sem sinal" with code 12 gives the two lines "Sem sinal" and "TIMEOUT". Without a
// text the name stands alone.
void TPagAPI::TratarErroTPag(qint64 codigo)
{
    if (codigo == 0)
        return;
    QString m = UltimoErro().trimmed();
    if (!m.isEmpty())
        m += QStringLiteral("\r\n");
    doException(m + TPagErroToStr(codigo));
}

void TPagAPI::aoProcessar(int codigo, const QString& texto)
{
    // Just the number goes through the format; the text is joined afterwards, so a percent sign in
    // it is not taken as a format mark.
    GravarLog(QString::asprintf("   Callback Process: %d - ", codigo) + texto + QLatin1Char(' '));
    ExibirMensagem(texto);
}

void TPagAPI::aoErro(int codigo, const QString& texto)
{
    GravarLog(QString::asprintf("   Callback Error: %d - ", codigo) + texto + QLatin1Char(' '));
    ExibirMensagem(texto);
    gravarDado(QStringLiteral("msgError"), texto);
}

void TPagAPI::aoSucesso(const QString& texto)
{
    GravarLog(QStringLiteral("   Callback Sucess: ") + texto + QLatin1Char(' '));
    ExibirMensagem(texto);
    gravarDado(QStringLiteral("msgSuccess"), texto);
}

// Asked by the library while it works: 1 tells it to stop and 0 to go on. The flag starts false,
// so a handler that leaves it alone lets the operation continue.
int TPagAPI::aoAbortar()
{
    if (!OnTransacaoEmAndamento)
        return 0;
    GravarLog(QStringLiteral("  OnTransacaoEmAndamento( tpagEstPinPad )"));
    bool cancelar = false;
    OnTransacaoEmAndamento(TPagEstadoOperacao::tpagEstPinPad, cancelar);
    GravarLog(QStringLiteral("    Cancelar: ") + boolTexto(cancelar));
    return cancelar ? 1 : 0;
}

int TPagAPI::aoMenu(TPagMenuOptions opcao, const QStringList& itens, int quantidade)
{
    GravarLog(QStringLiteral("  CallBackMenuProcess - option: ") + nomeEnum(opcao) + QStringLiteral(", ")
              + QString::number(quantidade) + QStringLiteral(" items: ") + (itens.isEmpty() ? QString() : itens.first()));
    QStringList opcoes;
    // The numbers shown start at 1 but the answer is a position from 0: with CREDITO and DEBITO
    // the operator sees "1 - CREDITO" and "2 - DEBITO", and choosing the second returns 1.
    for (int i = 0; i < itens.size(); ++i)
        opcoes << QStringLiteral("%1 - %2").arg(i + 1).arg(itens.at(i));
    int item = -1;
    PerguntarMenu(nomeEnum(opcao), opcoes, item);
    // A position outside the list, such as 5 among two options, goes back to the library as -1,
    // the same as no choice.
    return item >= 0 && item < opcoes.size() ? item : -1;
}

// Writes the request to the log and answers 0 without asking the operator. The typed data appear
// as asterisks, "1234" as "****", while title and extra are logged in full.
int TPagAPI::aoPedido(int opcoes, const QString& titulo, const QString& dados, const QString& extra)
{
    GravarLog(QStringLiteral("  CallBackRequestProcess"));
    // what the request carries may be typed by the customer: only its size is logged
    GravarLog(QStringLiteral("  options: %1, title: %2 data: %3 extra: %4")
                  .arg(opcoes)
                  .arg(titulo, QString(dados.size(), QLatin1Char('*')), extra));
    return 0;
}

} // namespace kiv::payments::tef::tpag
