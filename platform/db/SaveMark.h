// A save whose answer to COMMIT may be lost: its own identifier, written in its transaction and asked for on a
// new session before the save may run again, so the user's second press never saves twice.
#pragma once

#include "platform/db/DbError.h"

#include <QString>
#include <functional>
#include <optional>

namespace kiv::platform::db {

class Connection;

// The table the structure keeps for the marks (id_gravacao, resultado, gravado).
inline constexpr const char* kSaveMarkTable = "gravacoes_unicas";

// The COMMIT's answer was lost and the server could not be asked yet: nothing is known of the save. The mark
// stays in doubt, and the next attempt asks before it writes anything.
class SaveUnsettledError : public CommitLostError {
public:
    using CommitLostError::CommitLostError;
};

// One document's save across the user's attempts: every attempt carries the same identifier until one is known to
// have committed; renew() when the next document starts. A second committed save under one mark is refused by the
// table's key.
class SaveMark {
public:
    SaveMark();
    // The mark of a document that has one already (one taken up from where another session kept it).
    explicit SaveMark(QString id) : m_id(std::move(id)) {}
    [[nodiscard]] const QString& id() const { return m_id; }
    void renew();
    // An attempt's COMMIT went unanswered and nobody could ask since.
    [[nodiscard]] bool inDoubt() const { return m_doubt; }

    // Inside the save's transaction, before its commit: the mark with what the save made (an order number, as the
    // caller reads it back).
    void write(Connection& c, const QString& result);
    // What a committed save under this mark made, asked of the server; none when none committed.
    [[nodiscard]] std::optional<QString> committed(Connection& c) const;
    // An attempt in doubt asked about: what it made when it committed; none when it did not (the mark is no longer
    // in doubt) or when none was in doubt. SaveUnsettledError while the server cannot be asked. For a save that
    // asks the user something first: called before the questions, so a save that stands is not asked again.
    [[nodiscard]] std::optional<QString> settle(Connection& c);

private:
    friend QString saveOnce(Connection& c, SaveMark& mark, const std::function<void()>& save);
    QString m_id;
    QString m_written;
    bool m_doubt = false;
};

// Runs `save`, a transaction of its own that calls mark.write and commits, and returns what the committed save
// made. An earlier attempt in doubt is asked about first: committed, its result comes back and `save` does not run.
// A COMMIT whose answer is lost is asked about on a new session: committed → its result; not committed →
// TransactionLostError (nothing saved, the user may save again); the server out of reach → SaveUnsettledError.
[[nodiscard]] QString saveOnce(Connection& c, SaveMark& mark, const std::function<void()>& save);

} // namespace kiv::platform::db
