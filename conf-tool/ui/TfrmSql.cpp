/*
 * Runs the typed SQL on the con1_config connection through a single query object, qry1, that is
 * reused for each run. The grid shows that same query by way of m_ds, so a run has to end with a
 * reload of the grid.
 */
#include "conf-tool/ui/TfrmSql.h"

#include "conf-tool/TDMDados.h"
#include "conf-tool/ui/Botoes.h"
#include "conf-tool/ui/ContextoConf.h"
#include "platform/ui/DataSource.h"
#include "platform/ui/DbGrid.h"

#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QVBoxLayout>

namespace kiv::conf_tool::ui {

TfrmSql::TfrmSql(ContextoConf& contexto, QWidget* parent) : BaseWindow(parent), qry1(contexto.dm.con1_config)
{
    setObjectName(QStringLiteral("frmSql"));
    setWindowTitle(QStringLiteral("SQL"));
    resize(820, 480);
    qry1.setName(QStringLiteral("qry1"));
    qry1.setReadOnly(true);
    mmo1 = new QPlainTextEdit(this);
    mmo1->setObjectName(QStringLiteral("mmo1"));
    mmo1->setFont(QFont(QStringLiteral("Monospace")));
    mmo1->setMaximumHeight(140);
    btnExecutar = botao(this, QStringLiteral("btnExecutar"), QStringLiteral("Executar"), [this] { btnExecutarClick(); });
    m_ds = new platform::ui::DataSource(this);
    m_ds->setDataset(&qry1);
    dbgrd1 = new platform::ui::DbGrid(this);
    dbgrd1->setObjectName(QStringLiteral("dbgrd1"));
    dbgrd1->setDataSource(m_ds);
    auto* lay = new QVBoxLayout(this);
    lay->addWidget(mmo1);
    lay->addWidget(btnExecutar, 0, Qt::AlignLeft);
    lay->addWidget(dbgrd1, 1);
}

void TfrmSql::btnExecutarClick()
{
    // statements that hand back rows fill the grid; any other is simply run
    static const QRegularExpression linhas(QStringLiteral("^\\s*\\(*\\s*(select|with|show|values|table|explain)\\b"),
                                           QRegularExpression::CaseInsensitiveOption);
    // The pattern allows blanks and opening brackets before the keyword, so " (SELECT 1)" counts
    // as returning rows. The word boundary keeps a longer word such as "selected" from matching.
    const QString sql = mmo1->toPlainText();
    // The previous result is closed before the query receives new text.
    qry1.close();
    qry1.setSql(sql);
    if (linhas.match(sql).hasMatch())
        qry1.open();
    else
        qry1.execSql();
    // Reloaded after either kind of statement, so the grid does not go on showing the rows of the
    // previous run.
    dbgrd1->reload();
}

} // namespace kiv::conf_tool::ui
