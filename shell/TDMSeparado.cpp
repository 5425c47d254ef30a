/*
 * Sets up a connection of its own, ConSeparado, with fixed local settings, and binds two queries
 * to it. Their statements match no rows, and the constructor opens neither the queries nor the
 * connection.
 */
#include "shell/TDMSeparado.h"

namespace kiv::shell {

TDMSeparado::TDMSeparado()
    : qryLogs(ConSeparado, QStringLiteral("select * from logs where 1=0")),
      qryLiberacao_Master(ConSeparado, QStringLiteral("select * from liberacao_master where 1=0"))
{
    ConSeparado.setServer(QStringLiteral("localhost"));
    ConSeparado.setPort(5432);
    ConSeparado.setDatabase(QStringLiteral("kiv"));
    ConSeparado.setUsername(QStringLiteral("postgres"));
    ConSeparado.setApplicationName(QStringLiteral("KIV"));
    ConSeparado.setCharset(QStringLiteral("utf8"));
    qryLogs.setName(QStringLiteral("qryLogs"));
    qryLiberacao_Master.setName(QStringLiteral("qryLiberacao_Master"));
}

} // namespace kiv::shell
