/*
 * Asks for one user through a lookup box and keeps the choice in that box. The window has its own
 * query on the configuration connection, which FormShow reopens before it clears the former
 * choice. Confirma only closes the window; no modal result is set here, so the caller reads
 * escolhido() and has to treat a null key as "nobody chosen".
 */
#include "conf-tool/ui/TfrmConsulta_usuario.h"

#include "conf-tool/TDMDados.h"
#include "conf-tool/ui/Botoes.h"
#include "conf-tool/ui/ContextoConf.h"
#include "platform/ui/DataSource.h"
#include "platform/ui/DbLookupComboBox.h"
#include "shell/uPermissoes.h"

#include <QKeyEvent>
#include <QLabel>
#include <QVBoxLayout>

namespace kiv::conf_tool::ui {

TfrmConsulta_usuario::TfrmConsulta_usuario(ContextoConf& contexto, QWidget* parent)
    : BaseWindow(parent), qryUsuarios(contexto.dm.con1_config)
{
    setObjectName(QStringLiteral("frmConsulta_usuario"));
    setWindowTitle(QStringLiteral("Consulta Usuário"));
    // Lets onKeyDown see the Delete key while the lookup box has the focus.
    setKeyPreview(true);
    qryUsuarios.setName(QStringLiteral("qryUsuarios"));
    qryUsuarios.setReadOnly(true);
    m_ds = new platform::ui::DataSource(this);
    m_ds->setDataset(&qryUsuarios);
    dblkcbb1 = new platform::ui::DbLookupComboBox(this);
    dblkcbb1->setObjectName(QStringLiteral("dblkcbb1"));
    dblkcbb1->setListSource(m_ds);
    dblkcbb1->setKeyField(QStringLiteral("idusuario"));
    dblkcbb1->setListField(QStringLiteral("nome"));
    btnConfirma = botao(this, QStringLiteral("btnConfirma"), QStringLiteral("Confirma"), [this] { close(); });
    auto* lay = new QVBoxLayout(this);
    lay->addWidget(new QLabel(QStringLiteral("Escolha o usuário"), this));
    lay->addWidget(dblkcbb1);
    lay->addWidget(btnConfirma, 0, Qt::AlignRight);
    setFixedWidth(300);
}

void TfrmConsulta_usuario::FormShow()
{
    qryUsuarios.close();
    qryUsuarios.setSql(QString::fromLatin1(kiv::shell::kSelectUsuarios));
    qryUsuarios.open();
    dblkcbb1->reload();
    // Cleared after the reload, so a window shown again never offers the previous user as if just
    // chosen.
    dblkcbb1->setKeyValue(QVariant());
    dblkcbb1->setFocus();
}

QVariant TfrmConsulta_usuario::escolhido() const
{
    return dblkcbb1->keyValue();
}

QString TfrmConsulta_usuario::nomeEscolhido() const
{
    // The key decides, not the text: with a null key the name is empty whatever the box displays.
    return escolhido().isNull() ? QString() : dblkcbb1->currentText();
}

bool TfrmConsulta_usuario::onKeyDown(QKeyEvent& event)
{
    // Delete empties the choice.
    if (event.key() == Qt::Key_Delete && focusWidget() == dblkcbb1) {
        dblkcbb1->setKeyValue(QVariant());
        // True marks the key as handled; other keys, or Delete pressed elsewhere, return false and
        // go their normal way.
        return true;
    }
    return false;
}

} // namespace kiv::conf_tool::ui
