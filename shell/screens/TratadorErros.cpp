/*
 * Turns an exception that nobody caught into a short text for the user, an audit row, an error
 * window and a row in the central log. Classification comes first and can end the handling at
 * once, before anything is written or shown. Audit rows that fail to be written wait in memory,
 * and the next reported error or a timer tries them again, oldest first. That queue and the flag
 * for a stopped database are the state shared between calls. The local write, the window and the
 * central write each catch their own standard exceptions, so a failure in one leaves the next to
 * run.
 */
#include "shell/screens/TratadorErros.h"

#include "platform/db/DbError.h"
#include "platform/decimal/Decimal.h"
#include "platform/net/HttpError.h"
#include "platform/net/SmtpClient.h"
#include "platform/ui/DialogService.h"
#include "platform/ui/UnhandledError.h"
#include "shell/Logs.h"
#include "shell/TDMSeparado.h"
#include "shell/Tdmgeral.h"

#include <QApplication>
#include <QWidget>
#include <QtDebug>

namespace kiv::shell {

namespace {

using platform::db::DbError;
using platform::net::HttpError;
using platform::net::HttpErrorKind;

// True for E and for classes derived from it, so a rule on a base class also takes its subclasses.
// The pointer form of the cast gives null on a mismatch, where the reference form would throw.
template <class E>
bool eh(const std::exception& e)
{
    return dynamic_cast<const E*>(&e) != nullptr;
}

// Compares the whole SQLSTATE with each candidate. An exception that is not a DbError gives false
// even when its text quotes one of the codes.
bool estado(const std::exception& e, std::initializer_list<const char*> estados)
{
    const auto* db = dynamic_cast<const DbError*>(&e);
    if (!db)
        return false;
    for (const char* s : estados) {
        if (db->sqlState() == QLatin1String(s))
            return true;
    }
    return false;
}

// The network failed (not a refused status): the peer could not be reached or went away.
bool falhaRede(const std::exception& e)
{
    const auto* h = dynamic_cast<const HttpError*>(&e);
    if (!h)
        return false;
    // Kinds not listed fall to the default, so a kind added to the enum later does not count as a
    // network failure until it is named here.
    switch (h->kind()) {
    case HttpErrorKind::TimedOut:
    case HttpErrorKind::ConnectionRefused:
    case HttpErrorKind::HostNotFound:
    case HttpErrorKind::ConnectionLost:
        return true;
    default:
        return false;
    }
}

bool falhaRedeCom(const std::exception& e, const QString& marca)
{
    if (!falhaRede(e))
        return false;
    const auto& h = static_cast<const HttpError&>(e);
    return h.url().contains(marca) || h.message().contains(marca);
}

// The local audit row keeps the server's own text, which the user never reads.
QString mensagemLog(const std::exception& e)
{
    if (const auto* db = dynamic_cast<const DbError*>(&e))
        return db->serverMessage();
    return QString::fromUtf8(e.what());
}

// This text is both what the rules search for words and the detail of the error window, so a
// change here can move an error from one rule to another.
QString mensagemDe(const std::exception& e)
{
    if (const auto* db = dynamic_cast<const DbError*>(&e))
        return db->message();
    if (const auto* h = dynamic_cast<const HttpError*>(&e))
        return h->message();
    return QString::fromUtf8(e.what());
}

// What leaves the shop for the central log: a server error as its SQLSTATE and primary message
// only, since DETAIL and the statement may quote the customer's data ("Key (cpf)=(...)").
QString mensagemCentral(const std::exception& e, const QString& mensagem)
{
    // A DbError with state 23505 goes out as "23505 " followed by its primary message. One without
    // a SQLSTATE passes with the text the caller gave.
    if (const auto* db = dynamic_cast<const DbError*>(&e); db && !db->sqlState().isEmpty())
        return db->sqlState() + QLatin1Char(' ') + db->primaryMessage();
    return mensagem;
}

// Words shared by the two invoice rules, which also ask for the service's mark. The rule table
// copies this list when it is first built, so regrasErro must not be called while another file's
// globals are still being initialised.
const QStringList kRede{QStringLiteral("connection"), QStringLiteral("socket"), QStringLiteral("timeout")};

} // namespace

// Built once, on the first call. Order decides the outcome: "connection timeout nfe" meets the
// invoice rule before the general network rule, which would take it too. A new rule must stand
// before any broader one that shares its words, and before the last, which accepts everything.
const QList<RegraErro>& regrasErro()
{
    static const QList<RegraErro> regras{
        // the dataset's silent abort: a handler refused and has already said what it had to
        {"abortado", [](const std::exception& e) { return eh<platform::db::Aborted>(e); }, {}, {}, std::nullopt},
        {"valor", [](const std::exception& e) { return eh<platform::db::ConversionError>(e) || estado(e, {"22P02", "22007", "22008"}); },
         {QStringLiteral("Invalid input"), QStringLiteral("Could not convert"), QStringLiteral("is not a valid")},
         {},
         QStringLiteral("Valor inválido para esse campo")},
        // a transaction lost with the connection was rolled back: the work must be done again
        {"gravacao", [](const std::exception& e) { return eh<platform::db::TransactionLostError>(e) || estado(e, {"23505", "42601"}); },
         {QStringLiteral("key violation"), QStringLiteral("closed dataset"), QStringLiteral("not in edit or insert mode"),
          QStringLiteral("violates unique constraint"), QStringLiteral("apply updates before"),
          QStringLiteral("syntax erro")},
         {},
         QStringLiteral("Erro ao gravar os dados, tente fechar o sistema e tente refazer a operação ou contate o suporte")},
        {"foco", {}, {QStringLiteral("Cannot focus")}, {}, std::nullopt},
        {"obrigatorio", [](const std::exception& e) { return estado(e, {"23502"}); },
         {QStringLiteral("must have a value"), QStringLiteral("é obrigatório")},
         {},
         QStringLiteral("Campo obrigatório")},
        {"banco", [](const std::exception& e) { return estado(e, {"42P01", "42703", "42883", "42804"}); },
         {QStringLiteral("Type mismatch for field"), QStringLiteral("not found"), QStringLiteral("não encontrado"),
          QStringLiteral("does not exist")},
         {},
         QStringLiteral("Erro no banco de dados, contate o suporte")},
        {"email", [](const std::exception& e) { return eh<platform::net::SmtpError>(e); },
         {QStringLiteral("SMTP Error")},
         {},
         QStringLiteral("Erro ao enviar email")},
        {"arquivo", {},
         {QStringLiteral("file extension"), QStringLiteral("Cannot open file"), QStringLiteral("Cannot create file")},
         {},
         QStringLiteral("Arquivo inválido")},
        {"nfse", [](const std::exception& e) { return falhaRedeCom(e, QStringLiteral("nfs")); },
         kRede, {QStringLiteral("nfs")}, QStringLiteral("Falha ao conectar com servidor da NFSe")},
        {"nfe", [](const std::exception& e) { return falhaRedeCom(e, QStringLiteral("nfe")); },
         kRede, {QStringLiteral("nfe")}, QStringLiteral("Falha ao conectar com servidor da NFe")},
        {"rede", [](const std::exception& e) { return eh<platform::db::ConnectionError>(e) || falhaRede(e); },
         {QStringLiteral("connection"), QStringLiteral("localhost"), QStringLiteral("server"), QStringLiteral("socket"),
          QStringLiteral("timeout")},
         {},
         QStringLiteral("Falha ao conectar com servidor, verifique a conexão de rede")},
        {"inesperado", [](const std::exception&) { return true; }, {}, {},
         QStringLiteral("Ocorreu um erro inesperado no sistema, tente fechar e abrir novamente ou contate o suporte")},
    };
    return regras;
}

// Three kinds of error are answered before the table because they carry a better text than its
// rules. A translated 23505, for example, would otherwise get the generic saving error and lose
// the name of the field.
std::optional<QString> classificaErro(const std::exception& erro)
{
    // A server error the database layer put in the shop's words, naming the field or record: shown as
    // it stands (a lost connection keeps the rules' own texts below).
    if (const auto* db = dynamic_cast<const DbError*>(&erro); db && db->translated() && !db->sqlState().isEmpty())
        return db->message();
    // A COMMIT whose answer was lost: the save may stand, so the user is told what the save knows, never to redo it.
    if (const auto* c = dynamic_cast<const platform::db::CommitLostError*>(&erro))
        return c->message();
    // The overflow's own text is shown, instead of whatever rule its words or the catch-all would
    // lead to.
    if (eh<platform::DecimalOverflowError>(erro))
        return QString::fromUtf8(erro.what());
    const QString mensagem = mensagemDe(erro);
    // An empty list gives false, so a rule without words can match by type alone.
    auto algum = [&](const QStringList& palavras) {
        for (const QString& p : palavras) {
            if (mensagem.contains(p, Qt::CaseSensitive))
                return true;
        }
        return false;
    };
    for (const RegraErro& r : regrasErro()) {
        // Rules such as "foco" have no type test, and calling an empty std::function throws, hence
        // the check first.
        const bool porTipo = r.tipo && r.tipo(erro);
        // An empty `tambem` asks for nothing more and has to be tested apart, since algum gives
        // false for it. "socket error" passes the words of the "nfe" rule but not its second list,
        // and goes on to "rede".
        const bool porTexto = algum(r.palavras) && (r.tambem.isEmpty() || algum(r.tambem));
        if (porTipo || porTexto)
            return r.texto;
    }
    // Reached only if the table loses its catch-all; the error would then be dropped like one
    // whose rule has no text.
    return std::nullopt;
}

// The data modules and the dialog service are held by reference and must outlive this object. The
// timer is only prepared here; it starts with the first audit row that cannot be written.
TratadorErros::TratadorErros(TDMSeparado& separado, Tdmgeral& dm, platform::ui::DialogService& dialogs,
                             CentralSettings central)
    : m_separado(separado), m_dm(dm), m_dialogs(dialogs), m_central(std::move(central))
{
    // With no active window, or no focused control in it, the names stay empty and the error is
    // still reported.
    contexto = [] {
        ContextoErro c;
        if (QWidget* w = QApplication::activeWindow()) {
            c.janela = w->objectName();
            if (QWidget* f = w->focusWidget())
                c.controle = f->objectName();
        }
        return c;
    };
    agora = [] { return QDateTime::currentDateTime(); };
    m_retentativa.setInterval(std::chrono::seconds(15));
    // The timer is a member and also the context of the connection, so the lambda cannot be called
    // once this object is gone.
    QObject::connect(&m_retentativa, &QTimer::timeout, &m_retentativa, [this] { gravaPendentes(); });
}

// Reads the login query only if it is already open. Before login the name is empty, and no query
// is opened in the middle of handling an error.
QString TratadorErros::usuario() const
{
    const auto& q = m_dm.qryLogin;
    if (!q.isActive() || q.isEmpty())
        return {};
    const auto* f = q.findField(QStringLiteral("NOME"));
    return f ? f->asString() : QString();
}

void TratadorErros::ApplicationEvents1Exception(QObject* sender, const std::exception& erro)
{
    (void)sender;
    const std::optional<QString> texto = classificaErro(erro);
    if (!texto)
        return;
    const QString mensagem = mensagemDe(erro);
    // Taken before the error window is shown, which could itself become the active window.
    const ContextoErro c = contexto ? contexto() : ContextoErro{};
    const QString nome = usuario();

    // Every timer and window that reaches the stopped database fails alike: one outage, one row, one alert.
    const bool quedaDoBanco = eh<platform::db::ConnectionError>(erro);
    // While the flag is up, more connection errors stop here without a row, window or central
    // entry. Other kinds of error go on as usual.
    if (quedaDoBanco && m_bancoFora)
        return;
    // Kept rows go first so that the log stays in the order of the errors. If the database answers
    // again, this also lowers the outage flag.
    gravaPendentes();
    const LinhaPendente linha{c, nome, mensagemLog(erro), agora ? agora() : QDateTime::currentDateTime()};
    // The row is kept whatever made the write fail, but the flag goes up only when the error
    // itself is a lost connection. A lost connection whose row could still be written leaves it
    // down, so the next one is reported too.
    if (!gravaLogLocal(linha, false)) {
        m_pendentes << linha;
        // Starting a timer that already runs restarts it, so the 15 seconds count from the latest
        // failure.
        m_retentativa.start();
        if (quedaDoBanco)
            m_bancoFora = true;
    }
    try {
        m_dialogs.showError(*texto, c.janela + QStringLiteral("\r\n") + c.controle + QStringLiteral("\r\n") + mensagem);
    } catch (const std::exception& e) {
        qWarning() << "error window:" << e.what();
    }
    // Gets the reduced text, not the server's own text that went to the local row.
    gravaLogCentral(c, nome, mensagemCentral(erro, mensagem));
}

// A row leaves the queue only after it is written. With three rows and a failure on the second,
// the first is gone, two remain, and both the timer and the flag stay as they were. An empty queue
// just stops the timer and lowers the flag.
void TratadorErros::gravaPendentes()
{
    while (!m_pendentes.isEmpty()) {
        const LinhaPendente l = m_pendentes.first();
        if (!gravaLogLocal(l, true))
            return;
        m_pendentes.removeFirst();
    }
    m_retentativa.stop();
    m_bancoFora = false;
}

bool TratadorErros::gravaLogLocal(const LinhaPendente& linha, bool guardada)
{
    try {
        auto& q = m_separado.qryLogs;
        q.close();
        // The condition is false for every row, so the query opens with the table's columns and
        // reads none of the log.
        q.setSql(QStringLiteral("select * from logs where 1=0"));
        q.open();
        LogRecord r;
        r.tipo = QStringLiteral("ERRO");
        // The separators stay when the names are empty: with no window and no control the text
        // starts with " -  - ".
        r.descricao = linha.contexto.janela + QStringLiteral(" - ") + linha.contexto.controle + QStringLiteral(" - ")
                      + linha.mensagem;
        // A row kept from an outage carries the time of its error.
        if (guardada)
            r.quando = linha.quando;
        gravaLog(m_separado, linha.usuario, r);
        return true;
    } catch (const std::exception& e) {
        // the local database may be what failed; the row is kept and the user still sees the error window
        qWarning() << "audit row kept until the database answers:" << e.what();
        return false;
    }
}

// Tries once. Unlike the local row, a central row that fails is not queued.
void TratadorErros::gravaLogCentral(const ContextoErro& c, const QString& nome, const QString& mensagem)
{
    if (!m_central.configurado())
        return;
    try {
        // Connects on demand and does not disconnect afterwards, so a later error can use the same
        // connection.
        if (!m_dm.UniConnection2.isConnected() && !conectaCentral(m_dm.UniConnection2, m_central))
            return;
        CentralLogRow row;
        auto& empresa = m_dm.qryEmpresa;
        // An exception while opening the company query ends in the catch below, and no central row
        // is written.
        if (!empresa.isActive())
            empresa.open();
        if (!empresa.isEmpty()) {
            if (const auto* f = empresa.findField(QStringLiteral("CNPJ")))
                row.cnpj = f->asString();
            // A name of more than 120 characters is cut to its first 120.
            if (const auto* f = empresa.findField(QStringLiteral("fantasia")))
                row.empresa = f->asString().left(120);
        }
        // The clock is read again, so this time can be later than the local row's by as long as
        // the window call took.
        row.data = agora ? agora() : QDateTime::currentDateTime();
        row.usuario = nome;
        row.janela = c.janela;
        row.controle = c.controle;
        row.mensagem = mensagem;
        (void)gravaLogKiv(m_dm.UniConnection2, row);
    } catch (const std::exception& e) {
        // the maker's service is outside the shop: unreachable is normal
        qWarning() << "central error row not written:" << e.what();
    }
}

// The installed lambda keeps a reference, so the handler object must live as long as unhandled
// errors can still arrive.
void instalaTratadorErros(TratadorErros& tratador)
{
    platform::ui::setUnhandledErrorHandler(
        [&tratador](QObject* sender, const std::exception& erro) { tratador.ApplicationEvents1Exception(sender, erro); });
}

} // namespace kiv::shell
