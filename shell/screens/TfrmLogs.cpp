/*
 * Shows rows of the logs table in a grid, with the descricao of the result set in a read-only memo
 * below it. Showing the window checks the permission, reads the active users into a combo and
 * resets the text and date; no search runs until the filter button is pressed. That button builds
 * one select from the controls, binds the values as parameters and reopens qry1. Grid and memo
 * both read qry1 through m_ds, while qryUsuarios serves just to fill the combo.
 */
#include "shell/screens/TfrmLogs.h"

#include "platform/ui/DbGrid.h"
#include "platform/ui/DbMemo.h"
#include "platform/ui/DialogService.h"
#include "platform/ui/UnhandledError.h"
#include "shell/Tdmgeral.h"
#include "shell/rotinas/uFuncoes.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace kiv::shell {

// Both queries run on the connection owned by dm and the dialog service is kept by reference, so
// both arguments must outlive the window.
TfrmLogs::TfrmLogs(Tdmgeral& dm, platform::ui::DialogService& dialogs, TemPermissao tem_permissao, QWidget* parent)
    : BaseWindow(parent), qry1(dm.UniConnection1), qryUsuarios(dm.UniConnection1), m_dialogs(dialogs),
      m_temPermissao(std::move(tem_permissao))
{
    qry1.setName(QStringLiteral("qry1"));
    qry1.setReadOnly(true);
    qryUsuarios.setReadOnly(true);
    // FormShow takes today's date from this function, so a caller can assign another one between
    // construction and showing.
    hoje = [] { return QDate::currentDate(); };
    setKeyPreview(true);
    buildUi();
}

void TfrmLogs::buildUi()
{
    setObjectName(QStringLiteral("frmLogs"));
    setWindowTitle(QStringLiteral("Log"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    resize(924, 474);
    auto* lay = new QVBoxLayout(this);
    auto* filtros = new QGridLayout;
    edt1 = new QLineEdit(this);
    edt1->setObjectName(QStringLiteral("edt1"));
    // textEdited fires for typing but not for setText, so the rewrite does not call this handler
    // again. setText moves the cursor to the end, hence the saved position: typing b between A and
    // C gives "AbC" with the cursor at 2, and it stays at 2 in "ABC".
    connect(edt1, &QLineEdit::textEdited, edt1, [this](const QString& t) {
        const int pos = edt1->cursorPosition();
        edt1->setText(t.toUpper());
        edt1->setCursorPosition(pos);
    });
    chk1 = new QCheckBox(QStringLiteral("Data"), this);
    chk1->setObjectName(QStringLiteral("chk1"));
    dtp1 = new QDateEdit(this);
    dtp1->setObjectName(QStringLiteral("dtp1"));
    dtp1->setCalendarPopup(true);
    dtp1->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    cbb1 = new QComboBox(this);
    cbb1->setObjectName(QStringLiteral("cbb1"));
    cbb1->addItems({QStringLiteral("TODAS"), QStringLiteral("ESTOQUE"), QStringLiteral("PEDIDOS")});
    dblkcbb1 = new QComboBox(this);
    dblkcbb1->setObjectName(QStringLiteral("dblkcbb1"));
    cbb2 = new QComboBox(this);
    cbb2->setObjectName(QStringLiteral("cbb2"));
    cbb2->addItems({QStringLiteral("TODOS"), QStringLiteral("ERRO"), QStringLiteral("ALERTA")});
    btn1 = new QPushButton(QStringLiteral("Filtrar"), this);
    btn1->setObjectName(QStringLiteral("btn1"));
    filtros->addWidget(new QLabel(QStringLiteral("Argumento"), this), 0, 0);
    filtros->addWidget(edt1, 1, 0);
    filtros->addWidget(chk1, 0, 1);
    filtros->addWidget(dtp1, 1, 1);
    filtros->addWidget(new QLabel(QStringLiteral("Tabela"), this), 0, 2);
    filtros->addWidget(cbb1, 1, 2);
    filtros->addWidget(new QLabel(QStringLiteral("Usuário"), this), 0, 3);
    filtros->addWidget(dblkcbb1, 1, 3);
    filtros->addWidget(new QLabel(QStringLiteral("Tipo"), this), 0, 4);
    filtros->addWidget(cbb2, 1, 4);
    filtros->addWidget(btn1, 1, 5);
    filtros->setColumnStretch(0, 3);
    lay->addLayout(filtros);
    dbgrd1 = new platform::ui::DbGrid(this);
    dbgrd1->setObjectName(QStringLiteral("dbgrd1"));
    m_ds.setDataset(&qry1);
    dbgrd1->setDataSource(&m_ds);
    lay->addWidget(dbgrd1, 1);
    dbmmo1 = new platform::ui::DbMemo(this);
    dbmmo1->setObjectName(QStringLiteral("dbmmo1"));
    dbmmo1->setDataSource(&m_ds);
    dbmmo1->setDataField(QStringLiteral("descricao"));
    dbmmo1->setReadOnly(true);
    dbmmo1->setMaximumHeight(80);
    lay->addWidget(dbmmo1);
    connect(btn1, &QPushButton::clicked, this, [this] { platform::ui::guarded(this, [&] { btn1Click(); }); });
}

// Returns true just for Escape, after asking the window to close; other keys are reported as not
// handled.
bool TfrmLogs::onKeyDown(QKeyEvent& event)
{
    if (event.key() == Qt::Key_Escape) {
        close();
        return true;
    }
    return false;
}

void TfrmLogs::FormShow()
{
    // A missing permission function counts as a refusal. The early return leaves the user list
    // unread.
    if (!m_temPermissao || !m_temPermissao(QStringLiteral("Y0300"), QStringLiteral("ACESSO"))) {
        exibe_alerta(m_dialogs, QStringLiteral("Alerta"), QStringLiteral("Acesso negado para seu usuário!"), false);
        postClose();
        return;
    }
    // Closing first lets the same query object run again, so each permitted show picks up users
    // added or deactivated since.
    qryUsuarios.close();
    qryUsuarios.setSql(QStringLiteral("select idusuario, nome from usuarios where ativo = :ativo order by nome"));
    qryUsuarios.setParam(QStringLiteral("ativo"), QStringLiteral("SIM"));
    qryUsuarios.open();
    dblkcbb1->clear();
    // The blank entry takes index 0, which is why btn1Click treats only an index above 0 as a
    // chosen user.
    dblkcbb1->addItem(QString(), QVariant());
    for (qryUsuarios.first(); !qryUsuarios.eof(); qryUsuarios.next())
        dblkcbb1->addItem(qryUsuarios.fieldByName(QStringLiteral("nome")).asString(),
                          qryUsuarios.fieldByName(QStringLiteral("idusuario")).asInteger());
    // Text and date start afresh on each show, but the table, kind and date check box keep their
    // last choice if the same window is shown again.
    edt1->clear();
    dtp1->setDate(hoje());
}

void TfrmLogs::btn1Click()
{
    // The condition 1=1 lets every filter be appended with " and ", whichever comes first. PEDIDOS
    // with ERRO gives "where 1=1 and tabela = :tabela and tipo = :tipo".
    QString sql = QStringLiteral("select tabela, data, hora, usuario, descricao, motivo, tipo from logs where 1=1");
    // Values wait here until the SQL text is complete, because they can be bound only after
    // setSql.
    QList<std::pair<QString, QVariant>> valores;
    // Both sides are upper-cased, so the match ignores case: "nota" is searched as %NOTA% anywhere
    // in descricao.
    if (!edt1->text().isEmpty()) {
        sql += QStringLiteral(" and upper(descricao) like :argumento");
        valores.append({QStringLiteral("argumento"), QVariant(QStringLiteral("%") + edt1->text().toUpper() + QStringLiteral("%"))});
    }
    if (cbb1->currentText() != QLatin1String("TODAS")) {
        sql += QStringLiteral(" and tabela = :tabela");
        valores.append({QStringLiteral("tabela"), QVariant(cbb1->currentText())});
    }
    // The filter compares the displayed name, not the idusuario held as item data.
    if (dblkcbb1->currentIndex() > 0) {
        sql += QStringLiteral(" and usuario = :usuario");
        valores.append({QStringLiteral("usuario"), QVariant(dblkcbb1->currentText())});
    }
    if (cbb2->currentText() != QLatin1String("TODOS")) {
        sql += QStringLiteral(" and tipo = :tipo");
        valores.append({QStringLiteral("tipo"), QVariant(cbb2->currentText())});
    }
    // The date counts only while the box is ticked, and then selects that single day.
    if (chk1->isChecked()) {
        sql += QStringLiteral(" and data = :data");
        valores.append({QStringLiteral("data"), QVariant(dtp1->date())});
    }
    sql += QStringLiteral(" order by data desc, hora desc");
    qry1.close();
    qry1.setSql(sql);
    for (const auto& [nome, valor] : valores)
        qry1.setParam(nome, valor);
    qry1.open();
    dbgrd1->reload();
    // Columns are found by field name, so the widths stay right if the select list is reordered.
    const auto& colunas = dbgrd1->columns();
    for (int i = 0; i < colunas.size(); ++i) {
        if (colunas[i].fieldName == QLatin1String("descricao"))
            dbgrd1->setColumnWidth(i, 280);
        else if (colunas[i].fieldName == QLatin1String("motivo"))
            dbgrd1->setColumnWidth(i, 180);
    }
}

} // namespace kiv::shell
