/*
 * Lists the unread notifications of the logged-in user and marks them read when asked. The query
 * belongs to the data module, so this window changes the SQL and state of a shared dataset each
 * time it is shown. Showing and marking both go through abre, which reruns the select and
 * refreshes the grid.
 */
#include "shell/screens/TfrmNotificacoes.h"

#include "platform/ui/DbGrid.h"
#include "platform/ui/UnhandledError.h"
#include "shell/Tdmgeral.h"
#include "shell/uPermissoes.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace kiv::shell {

namespace {
// A null lido is what counts as unread. The left join keeps a notification even when its user row
// is gone; nome is then null.
const QString kSelect = QStringLiteral("select n.*, u.nome from notificacoes as n \n"
                                       "left join usuarios as u on u.idusuario = n.id_usuario\n"
                                       "where lido is null and id_usuario= :id");
}

TfrmNotificacoes::TfrmNotificacoes(Tdmgeral& dm, QWidget* parent) : BaseWindow(parent), m_dm(dm)
{
    buildUi();
}

void TfrmNotificacoes::buildUi()
{
    setObjectName(QStringLiteral("frmNotificacoes"));
    setWindowTitle(QStringLiteral("Notificações"));
    resize(760, 420);
    auto* lay = new QVBoxLayout(this);
    dbgrd1 = new platform::ui::DbGrid(this);
    dbgrd1->setObjectName(QStringLiteral("dbgrd1"));
    m_ds.setDataset(&m_dm.qryNotificacoes);
    dbgrd1->setDataSource(&m_ds);
    dbgrd1->setColumns({{QStringLiteral("data"), QStringLiteral("Data"), 90},
                        {QStringLiteral("remetente"), QStringLiteral("Remetente"), 180},
                        {QStringLiteral("mensagem"), QStringLiteral("mensagem"), 440}});
    lay->addWidget(dbgrd1, 1);
    auto* botoes = new QHBoxLayout;
    botoes->addStretch();
    btn1 = new QPushButton(QStringLiteral("Marcar como Lidas"), this);
    btn1->setObjectName(QStringLiteral("btn1"));
    btnSair = new QPushButton(QStringLiteral("&Fechar"), this);
    btnSair->setObjectName(QStringLiteral("btnSair"));
    botoes->addWidget(btn1);
    botoes->addWidget(btnSair);
    lay->addLayout(botoes);
    connect(btn1, &QPushButton::clicked, this, [this] { platform::ui::guarded(this, [&] { btn1Click(); }); });
    connect(btnSair, &QPushButton::clicked, this, [this] { platform::ui::guarded(this, [&] { btnSairClick(); }); });
}

// Gives 0 when nobody is logged in or the field is absent, so the callers then work with user id 0
// instead of failing.
int TfrmNotificacoes::idUsuario() const
{
    const auto& q = m_dm.qryLogin;
    if (!q.isActive() || q.isEmpty())
        return 0;
    const auto* f = q.findField(QStringLiteral("IDUSUARIO"));
    return f ? f->asInteger() : 0;
}

// The query is closed before its SQL is replaced, and the grid is reloaded last so that it shows
// the new rows.
void TfrmNotificacoes::abre()
{
    auto& q = m_dm.qryNotificacoes;
    q.close();
    q.setSql(kSelect);
    q.setParam(QStringLiteral("id"), idUsuario());
    q.open();
    dbgrd1->reload();
}

void TfrmNotificacoes::FormShow()
{
    abre();
    btn1->setEnabled(true);
}

// Marking comes before abre so that the reread list reflects it. The button then stays disabled
// until the next show, when FormShow enables it again.
void TfrmNotificacoes::btn1Click()
{
    marcaNotificacoesLidas(m_dm.UniConnection1, idUsuario());
    abre();
    btn1->setEnabled(false);
}

void TfrmNotificacoes::btnSairClick()
{
    close();
}

} // namespace kiv::shell
