/*
 * Turns a LogRecord into one row appended and posted through qryLogs, cutting each text to a fixed
 * length first.
 */
#include "shell/Logs.h"

#include "shell/TDMSeparado.h"

namespace kiv::shell {

void gravaLog(TDMSeparado& separado, const QString& usuario, const LogRecord& record)
{
    auto& q = separado.qryLogs;
    if (!q.isActive())
        q.open();
    // One timestamp feeds both data and hora, so the pair cannot straddle midnight.
    const QDateTime server = record.quando.isValid()
                                 ? record.quando
                                 : separado.ConSeparado.selectValue(QStringLiteral("select localtimestamp(0)")).toDateTime();
    q.append();
    q.fieldByName(QStringLiteral("data")).setAsDate(server.date());
    q.fieldByName(QStringLiteral("hora")).setAsTime(server.time());
    q.fieldByName(QStringLiteral("usuario")).setAsString(usuario.left(40));
    q.fieldByName(QStringLiteral("tabela")).setAsString(record.tabela.left(30));
    q.fieldByName(QStringLiteral("descricao")).setAsString(record.descricao.left(250));
    q.fieldByName(QStringLiteral("motivo")).setAsString(record.motivo.left(100));
    // An empty tipo is not assigned at all, so the field keeps what the append gave it.
    if (!record.tipo.isEmpty())
        q.fieldByName(QStringLiteral("tipo")).setAsString(record.tipo.left(40));
    q.post();
}

} // namespace kiv::shell
