/*
 * Lets a save be tried again after the answer to its COMMIT was lost, without storing the document
 * twice. saveOnce settles an earlier doubt first, then runs the save, which calls write inside its
 * own transaction so that the mark's row and the document commit together. On CommitLostError it
 * sets m_doubt and asks for the row: found means committed, absent means nothing was saved. While
 * the server cannot be asked m_doubt stays set, so the next saveOnce begins with the question.
 */
#include "platform/db/SaveMark.h"

#include "platform/db/Connection.h"

#include <QUuid>

namespace kiv::platform::db {

namespace {

const QString kNotCommitted = QStringLiteral(
    "A conexão com o servidor foi perdida durante a confirmação e a gravação não foi concluída; nada foi gravado. "
    "Grave novamente.");
const QString kUnsettled = QStringLiteral(
    "A conexão com o servidor foi perdida durante a confirmação da gravação e o servidor ainda não responde. "
    "Grave novamente quando a conexão voltar: antes de gravar, o sistema confere se a gravação anterior foi concluída.");

// A lost session's cause for the log.
ServerDiagnostics cause(const DbError& e)
{
    ServerDiagnostics d;
    d.serverText = e.serverMessage();
    return d;
}

} // namespace

SaveMark::SaveMark() : m_id(QUuid::createUuid().toString(QUuid::WithoutBraces)) {}

// Drops the doubt along with the identifier: an attempt still in doubt can no longer be asked
// about through this mark.
void SaveMark::renew()
{
    m_id = QUuid::createUuid().toString(QUuid::WithoutBraces);
    m_written.clear();
    m_doubt = false;
}

void SaveMark::write(Connection& c, const QString& result)
{
    (void)c.exec(QStringLiteral("insert into %1 (id_gravacao, resultado) values (:id, :r)").arg(QLatin1String(kSaveMarkTable)),
                 {{QStringLiteral("id"), m_id}, {QStringLiteral("r"), result}}, Repeat::Never);
    // saveOnce returns this when the COMMIT is answered, with no further query.
    m_written = result;
}

std::optional<QString> SaveMark::committed(Connection& c) const
{
    PgResult r = c.exec(QStringLiteral("select resultado from %1 where id_gravacao = :id").arg(QLatin1String(kSaveMarkTable)),
                        {{QStringLiteral("id"), m_id}}, Repeat::IfSafe);
    if (r.rows() == 0)
        return std::nullopt;
    // A row with a null result still counts as committed and gives an empty string; nullopt is
    // kept for no row at all.
    return r.isNull(0, 0) ? QString() : r.text(0, 0);
}

std::optional<QString> SaveMark::settle(Connection& c)
{
    if (!m_doubt)
        return std::nullopt;
    std::optional<QString> done;
    try {
        // The session is opened again by the question itself.
        done = committed(c);
    } catch (const ConnectionLostError& e) {
        // Leaves before m_doubt is cleared, so the question stays open for the next attempt.
        throw SaveUnsettledError(kUnsettled, cause(e));
    }
    m_doubt = false;
    return done;
}

QString saveOnce(Connection& c, SaveMark& mark, const std::function<void()>& save)
{
    if (auto done = mark.settle(c))
        return *done;
    try {
        save();
    } catch (const CommitLostError& e) {
        mark.m_doubt = true;
        if (auto done = mark.settle(c))
            return *done;
        // Here settle has found no row and cleared the doubt. The identifier is unchanged, so the
        // next attempt writes under the same one.
        throw TransactionLostError(kNotCommitted, cause(e));
    }
    return mark.m_written;
}

} // namespace kiv::platform::db
