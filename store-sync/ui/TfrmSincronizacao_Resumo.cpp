#include "store-sync/ui/TfrmSincronizacao_Resumo.h"

#include "platform/ui/DataSource.h"
#include "platform/ui/DbGrid.h"
#include "platform/ui/UnhandledError.h"
#include "shell/Tdmgeral.h"
#include "store-sync/ProdutosLoja.h"

#include <QVBoxLayout>

namespace kiv::store_sync::ui {

TfrmSincronizacao_Resumo::TfrmSincronizacao_Resumo(shell::ui::CadastroContext ctx, QWidget* parent)
    : BaseWindow(parent), qryLog(ctx.dmgeral.UniConnection1), m_ctx(std::move(ctx))
{
    setObjectName(QStringLiteral("frmSincronizacao_Resumo"));
    setWindowTitle(QStringLiteral("Resumo de sincronizacao"));
    qryLog.setName(QStringLiteral("qryLog"));
    qryLog.setReadOnly(true);
    m_ds = new platform::ui::DataSource(this);
    m_ds->setDataset(&qryLog);
    auto* layout = new QVBoxLayout(this);
    dbgrd1 = new platform::ui::DbGrid(this);
    dbgrd1->setObjectName(QStringLiteral("dbgrd1"));
    dbgrd1->setDataSource(m_ds);
    layout->addWidget(dbgrd1);
    resize(640, 420);
}

TfrmSincronizacao_Resumo::~TfrmSincronizacao_Resumo() = default;

void TfrmSincronizacao_Resumo::onShow()
{
    platform::ui::guarded(this, [this] { FormShow(); });
}

void TfrmSincronizacao_Resumo::FormShow()
{
    const bool resumo = tipo == u"RESUMO";
    const ConsultaLoja c = consultaLogSincronizacao(tipo, id);
    qryLog.close();
    qryLog.setSql(c.sql);
    for (int i = 0; i < c.params.count(); ++i)
        qryLog.setParam(c.params.at(i).name(), c.params.at(i).value());
    qryLog.open();
    // The titles go by position, over the statement's own columns.
    const QStringList titulos = resumo ? QStringList {QStringLiteral("Data"), QStringLiteral("Tipo"), QStringLiteral("Status"),
                                                      QStringLiteral("Contagem")}
                                       : QStringList {QStringLiteral("Data"), QStringLiteral("Status"), QStringLiteral("Mensagem")};
    QList<platform::ui::DbGrid::Column> colunas;
    for (int i = 0; i < titulos.size() && i < qryLog.fieldCount(); ++i)
        colunas.append({qryLog.fields().at(i)->fieldName(), titulos.at(i), i == titulos.size() - 1 && !resumo ? 360 : 110});
    dbgrd1->setColumns(colunas);
    dbgrd1->reload();
}

} // namespace kiv::store_sync::ui
