/*
 * Forwards the windows' permission checks to the shell's own function, either directly or as a
 * callback.
 */
#include "shell/ui/TemPermissao.h"

#include "shell/uPermissoes.h"

namespace kiv::shell::ui {

bool tem_permissao(platform::db::Dataset& qryPermissao, const QString& codigo, const QString& coluna)
{
    return kiv::shell::tem_permissao(qryPermissao, codigo, coluna);
}

TemPermissao permissaoDe(platform::db::Dataset& qryPermissao)
{
    // The dataset is captured by reference, so it must outlive each copy of the callback.
    return [&qryPermissao](const QString& codigo, const QString& coluna) {
        return kiv::shell::tem_permissao(qryPermissao, codigo, coluna);
    };
}

} // namespace kiv::shell::ui
