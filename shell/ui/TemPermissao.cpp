#include "shell/ui/TemPermissao.h"

#include "platform/db/Dataset.h"

namespace kiv::shell::ui {

bool tem_permissao(platform::db::Dataset& qryPermissao, const QString& codigo, const QString& coluna)
{
    if (!qryPermissao.isActive() || codigo.isEmpty())
        return false;
    if (!qryPermissao.findField(QStringLiteral("programa")))
        return false;
    if (!qryPermissao.locate(QStringLiteral("programa"), codigo))
        return false;
    const platform::db::Field* f = qryPermissao.findField(coluna);
    return f && f->asString().trimmed() == QLatin1String("SIM");
}

TemPermissao permissaoDe(platform::db::Dataset& qryPermissao)
{
    return [&qryPermissao](const QString& codigo, const QString& coluna) {
        return tem_permissao(qryPermissao, codigo, coluna);
    };
}

} // namespace kiv::shell::ui
