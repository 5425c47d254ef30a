/*
 * Small helpers for the stock windows: they build named combos and buttons, fill combos from a
 * query, ask for confirmation, read the logged-in user and turn away a user without access.
 * recarrega stores the query's first column as item data and shows the second as text; chave later
 * reads that data back as an integer key. The helpers keep no state of their own, so what they
 * work on comes in through their arguments.
 */
#include "registers/estoque/UiEstoque.h"

#include "platform/db/Query.h"
#include "platform/ui/DialogService.h"
#include "platform/ui/BaseWindow.h"
#include "shell/Tdmgeral.h"
#include "shell/ui/TemPermissao.h"

#include <QComboBox>
#include <QPushButton>

namespace kiv::registers::estoque {

using namespace platform::ui;

QComboBox* comboConsulta(QWidget* pai, const char* nome)
{
    auto* c = new QComboBox(pai);
    c->setObjectName(QLatin1String(nome));
    c->setMinimumWidth(200);
    return c;
}

void recarrega(QComboBox* combo, platform::db::Connection& conn, const QString& sql, const platform::db::Params& params)
{
    // Must be read before clear(), which drops the items and the current selection with them.
    const QVariant antes = combo->currentData();
    combo->clear();
    platform::db::Query q(conn, sql);
    q.params().assignValuesFrom(params);
    q.open();
    for (q.first(); !q.eof(); q.next())
        combo->addItem(q.field(1).asString().trimmed(), q.field(0).value());
    // findData gives -1 when the earlier key is not among the new rows, so the combo then ends
    // with nothing selected, as it does without an earlier choice.
    combo->setCurrentIndex(antes.isValid() ? combo->findData(antes) : -1);
}

QPushButton* botao(QWidget* pai, const char* nome, const QString& texto)
{
    auto* b = new QPushButton(texto, pai);
    b->setObjectName(QLatin1String(nome));
    return b;
}

bool confirma(DialogService& dialogs, const QString& texto)
{
    return dialogs.ask(QStringLiteral("Alerta"), texto, MessageIcon::Question, DialogButton::Ok | DialogButton::Cancel)
           == DialogButton::Ok;
}

UsuarioLogado usuarioLogado(shell::Tdmgeral& dm)
{
    UsuarioLogado u;
    const auto& login = dm.qryLogin;
    // With the query closed or empty the default UsuarioLogado goes back to the caller.
    if (login.isActive() && !login.isEmpty()) {
        u.id = login.fieldByName(QStringLiteral("idusuario")).asInteger();
        u.nome = login.fieldByName(QStringLiteral("nome")).asString();
    }
    return u;
}

bool acessoNegado(shell::ui::CadastroContext& ctx, BaseWindow& janela, const QString& codigo)
{
    // A check supplied in the context wins over the permission query.
    const bool pode = ctx.tem_permissao ? ctx.tem_permissao(codigo, QStringLiteral("ACESSO"))
                                        : shell::ui::tem_permissao(ctx.dmgeral.qryPermissao, codigo, QStringLiteral("ACESSO"));
    if (pode)
        return false;
    ctx.dialogs.alert(QStringLiteral("Alerta"), QStringLiteral("Acesso negado para seu usuário!"));
    janela.postClose();
    return true;
}

int chave(const QComboBox* combo)
{
    return combo->currentIndex() < 0 ? 0 : combo->currentData().toInt();
}

} // namespace kiv::registers::estoque
