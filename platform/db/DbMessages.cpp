/*
 * Turns server and connection failures into Portuguese sentences for the user. userMessage picks a
 * sentence by SQLSTATE and fills it from the diagnostics: a constraint's own sentence, a table or
 * column label, or a number cut out of the server's text, with raw names as the fallback. The
 * labels sit in one process-wide set of maps behind a single lock; they are looked up when a
 * message is built, so a label set later changes only later messages. Connection failures take a
 * separate path, which searches the library's text for known phrases.
 */
#include "platform/db/DbMessages.h"

#include <QHash>
#include <QReadWriteLock>
#include <QRegularExpression>

namespace kiv::platform::db {

namespace {

// One lock guards all three maps, so the maps must be touched only through find() and set().
struct Labels {
    QReadWriteLock lock;
    QHash<QString, QString> tables;
    QHash<QString, QString> columns;
    QHash<QString, QString> constraints;
};

Labels& labels()
{
    // Built on the first call, with thread-safe initialisation by the language, so a label may be
    // set even while other static objects are still being constructed.
    static Labels l;
    return l;
}

QString find(const QHash<QString, QString>& h, const QString& key)
{
    // The string is copied out before the lock is released, so the result stays valid when another
    // thread replaces the label. A missing key gives an empty string, hence an empty label counts
    // as none.
    QReadLocker r(&labels().lock);
    return h.value(key);
}

void set(QHash<QString, QString>& h, const QString& key, const QString& value)
{
    // The lock is not recursive: calling find() or set() while holding it would block. Inserting
    // an existing key replaces its value.
    QWriteLocker w(&labels().lock);
    h.insert(key, value);
}

// The record as the user knows it: its table's label, else the table's name.
QString record(const ServerDiagnostics& d)
{
    const QString l = find(labels().tables, d.table);
    return !l.isEmpty() ? l : d.table;
}

QString field(const ServerDiagnostics& d)
{
    // Stays empty when the server named no column; callers test for that to choose a sentence
    // without a field.
    const QString l = columnLabel(d.table, d.column);
    return !l.isEmpty() ? l : d.column;
}

// The number the server's text carries in `pattern`, in any language it speaks ("10^13", "(17)").
QString number(const QString& text, const char* pattern)
{
    // `pattern` needs one capture group, and the first match in the text wins: "10\\^(\\d+)" on
    // "10^13" gives "13".
    const auto m = QRegularExpression(QString::fromLatin1(pattern)).match(text);
    return m.hasMatch() ? m.captured(1) : QString();
}

bool lost(const QString& s)
{
    // All of class 08 counts, but only these three codes of class 57: 57014, a cancelled
    // statement, leaves the session open.
    return s.startsWith(QLatin1String("08")) || s == QLatin1String("57P01") || s == QLatin1String("57P02")
        || s == QLatin1String("57P03");
}

} // namespace

QString userMessage(const ServerDiagnostics& d)
{
    const QString& s = d.sqlState;
    // Looked up once for the unique, foreign-key and check branches, where it replaces the whole
    // generic sentence.
    const QString own = d.constraint.isEmpty() ? QString() : find(labels().constraints, d.constraint);
    if (s == QLatin1String("22003")) {
        // The server names no column here: the precision in its detail is what can be told.
        if (const QString f = field(d); !f.isEmpty())
            return QStringLiteral("O valor informado em %1 é grande demais para o campo.").arg(f);
        if (const QString n = number(d.detail, "10\\^(\\d+)"); !n.isEmpty())
            return QStringLiteral("O valor informado é grande demais: o campo aceita até %1 dígitos antes da vírgula.")
                .arg(n);
        return QStringLiteral("O valor informado é grande demais para o campo.");
    }
    if (s == QLatin1String("22001")) {
        const QString n = number(d.primary, "\\((\\d+)\\)");
        const QString f = field(d);
        // The two-argument arg() fills both places in one pass, so a label that itself contains
        // "%2" is left as it is.
        if (!f.isEmpty() && !n.isEmpty())
            return QStringLiteral("O texto informado em %1 passa do tamanho do campo (até %2 caracteres).").arg(f, n);
        if (!n.isEmpty())
            return QStringLiteral("O texto informado passa do tamanho do campo (até %1 caracteres).").arg(n);
        return QStringLiteral("O texto informado passa do tamanho do campo.");
    }
    if (s == QLatin1String("23505")) {
        if (!own.isEmpty())
            return own;
        // With table "nf_entrada" labelled "nota de entrada" this reads "Esse registro já existe
        // (nota de entrada); nada foi gravado."
        return QStringLiteral("Esse registro já existe (%1); nada foi gravado.")
            .arg(d.table.isEmpty() ? d.constraint : record(d));
    }
    if (s == QLatin1String("23503")) {
        if (!own.isEmpty())
            return own;
        return QStringLiteral("O registro está ligado a outro (%1) e não pode ser gravado nem excluído.")
            .arg(d.table.isEmpty() ? d.constraint : record(d));
    }
    if (s == QLatin1String("23502"))
        return QStringLiteral("O campo %1 é obrigatório.").arg(field(d));
    if (s == QLatin1String("23514")) {
        if (!own.isEmpty())
            return own;
        const QString f = field(d);
        // Without a column to name, the constraint's raw name takes its place.
        return QStringLiteral("O valor informado em %1 está fora do permitido.").arg(f.isEmpty() ? d.constraint : f);
    }
    if (s == QLatin1String("55P03"))
        return QStringLiteral("O registro está em uso em outra estação; tente novamente em instantes.");
    if (s == QLatin1String("57014"))
        return QStringLiteral("A operação demorou demais e foi cancelada; tente novamente.");
    if (isRetryable(s))
        return QStringLiteral("Outra estação gravava os mesmos dados ao mesmo tempo; nada foi gravado, tente novamente.");
    if (lost(s))
        return connectionLostMessage();
    return {};
}

bool isRetryable(const QString& s)
{
    // In both cases the server has rolled the transaction back. 55P03 is not here, although its
    // message also asks the user to try again.
    return s == QLatin1String("40001") || s == QLatin1String("40P01");
}

bool isRetryable(const DbError& e) { return isRetryable(e.sqlState()); }

QString connectionLostMessage()
{
    return QStringLiteral("A conexão com o servidor foi perdida; verifique a rede e tente novamente.");
}

QString connectFailureMessage(const QString& libraryText)
{
    struct Causa {
        QStringList marcas;   // the library's and the server's words, in English and Portuguese
        const char* texto;
    };
    // The order matters, as the first group with a matching phrase wins: `role "x" does not exist`
    // also contains "does not exist", and only because the login group comes first is it not
    // reported as a missing database.
    static const Causa causas[] = {
        {{QStringLiteral("password authentication failed"), QStringLiteral("autenticação do tipo senha falhou"),
          QStringLiteral("no password supplied"), QStringLiteral("nenhuma senha"), QStringLiteral("28P01"),
          QStringLiteral("no pg_hba.conf entry"), QStringLiteral("nenhuma entrada no pg_hba.conf"),
          QStringLiteral("role \""), QStringLiteral("papel \"")},
         "o servidor recusou o usuário ou a senha do banco de dados; confira a configuração da conexão."},
        {{QStringLiteral("does not exist"), QStringLiteral("não existe")},
         "o banco de dados configurado não existe nesse servidor; confira a configuração da conexão."},
        {{QStringLiteral("could not translate host name"), QStringLiteral("não pôde traduzir o nome da máquina"),
          QStringLiteral("Name or service not known")},
         "o endereço do servidor não foi encontrado; confira o nome do servidor e a rede."},
        {{QStringLiteral("starting up"), QStringLiteral("shutting down"), QStringLiteral("está iniciando"),
          QStringLiteral("está desligando"), QStringLiteral("recovery mode"), QStringLiteral("modo de recuperação")},
         "o servidor está iniciando ou desligando; tente novamente em instantes."},
        {{QStringLiteral("too many clients"), QStringLiteral("clientes demais"), QStringLiteral("remaining connection slots"),
          QStringLiteral("slots de conexão")},
         "o servidor não aceita mais conexões agora; tente novamente em instantes."},
        {{QStringLiteral("timeout expired"), QStringLiteral("tempo de espera esgotado")},
         "o servidor não respondeu a tempo; verifique a rede e tente novamente."},
    };
    // `texto` is only the end of the sentence, hence its small initial letter; it holds accented
    // UTF-8, so fromUtf8 must read it.
    for (const Causa& c : causas)
        for (const QString& m : c.marcas)
            if (libraryText.contains(m, Qt::CaseInsensitive))
                return QStringLiteral("Não foi possível conectar no servidor: ") + QString::fromUtf8(c.texto);
    return QStringLiteral("Não foi possível conectar no servidor: verifique se o servidor está ligado e a rede, e "
                          "tente novamente.");
}

void setTableLabel(const QString& table, const QString& label) { set(labels().tables, table, label); }
void setColumnLabel(const QString& column, const QString& label) { set(labels().columns, column, label); }
void setConstraintMessage(const QString& constraint, const QString& message)
{
    set(labels().constraints, constraint, message);
}

QString columnLabel(const QString& table, const QString& column)
{
    // Stops a lookup under a key such as "contas_pagar.", with nothing after the dot.
    if (column.isEmpty())
        return {};
    // For "valor" in "contas_pagar" the key is "contas_pagar.valor". An empty label there falls
    // through to the general one for "valor".
    if (!table.isEmpty())
        if (const QString l = find(labels().columns, table + QLatin1Char('.') + column); !l.isEmpty())
            return l;
    return find(labels().columns, column);
}

} // namespace kiv::platform::db
