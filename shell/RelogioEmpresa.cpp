#include "shell/RelogioEmpresa.h"

#include "platform/db/Connection.h"

namespace kiv::shell {

QDate hoje_servidor(platform::db::Connection& conn)
{
    return conn.selectValue(QStringLiteral("select current_date")).toDate();
}

QString aviso_relogio(const QDateTime& estacao, const QDateTime& servidor)
{
    constexpr qint64 kTolerancia = 5 * 60;
    const qint64 diferenca = servidor.secsTo(estacao);
    if (qAbs(diferenca) <= kTolerancia)
        return {};
    const qint64 minutos = (qAbs(diferenca) + 30) / 60;
    return QStringLiteral("O relógio deste computador está %1 minutos %2 em relação ao servidor (%3). Acerte a data "
                          "e a hora: as notas e o caixa usam a hora do servidor.")
        .arg(minutos)
        .arg(diferenca > 0 ? QStringLiteral("adiantado") : QStringLiteral("atrasado"))
        .arg(servidor.toLocalTime().toString(QStringLiteral("dd/MM/yyyy HH:mm")));
}

} // namespace kiv::shell
