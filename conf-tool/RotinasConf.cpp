/*
 * Small helpers for the tool: the checks hand the data module's rights query or local connection
 * to the shell's own functions, so both programs decide alike, and the others clean a text and
 * delete a menu entry.
 */
#include "conf-tool/RotinasConf.h"

#include "conf-tool/TDMDados.h"
#include "shell/uPermissoes.h"

namespace kiv::conf_tool {

QString StripSigns(const QString& texto)
{
    QString r = texto;
    for (const QChar c : QStringView(u"/-\\_+()<>.:;* "))
        r.remove(c);
    return r;
}

bool HasProgramRight(TDMDados& dm, const QString& codigo, const QString& coluna)
{
    return shell::tem_permissao(dm.qryPermissao, codigo, coluna);
}

bool CheckRootPassword(TDMDados& dm, const QString& senha)
{
    return shell::confere_senha_root(dm.con1_config, senha);
}

void ApagaPrograma(TDMDados& dm, const QString& codigo)
{
    dm.con1_config.execSql(QStringLiteral("delete from programas where codigo= :codigo"), {{QStringLiteral("codigo"), codigo}});
}

} // namespace kiv::conf_tool
