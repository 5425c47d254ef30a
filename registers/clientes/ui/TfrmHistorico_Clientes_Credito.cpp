/*
 * Reads and shows the credit-limit history of one customer. The SQL, the opening of the query and
 * the building of the grid are free functions, so the limit window uses the same ones with its own
 * query, columns and number format. The window here builds its grid once in the constructor and
 * stays empty until atualiza is called with a customer.
 */
#include "registers/clientes/ui/TfrmHistorico_Clientes_Credito.h"

#include "platform/ui/Controls.h"
#include "platform/ui/DbGrid.h"
#include "shell/Tdmgeral.h"
#include "shell/ui/EstiloJanelas.h"

#include <QHeaderView>
#include <QVBoxLayout>

namespace kiv::registers::clientes::ui {

using namespace platform::ui;

// The left join keeps history rows whose user is missing, with an empty name. Date and time alone
// can tie, so the row id decides last: of two rows with the same date and time, the one with the
// higher id comes first.
QString sqlHistoricoCredito()
{
    return QStringLiteral(
        "select h.*, u.nome as usuario from clientes_historico_credito h"
        " left join usuarios u on u.idusuario = h.id_usuario"
        " where h.id_cliente = :id_cliente"
        " order by h.data desc, h.hora desc, h.id_cliente_historico_credito desc");
}

// The query must already have its connection. A null customer matches no row and gives an empty
// history, not an error. The display format is set after opening, when the field of the result can
// be looked up.
void abreHistoricoCredito(platform::db::Query& q, const QVariant& id_cliente, const QString& formato)
{
    q.close();
    q.setSql(sqlHistoricoCredito());
    q.setParam(QStringLiteral("id_cliente"), id_cliente);
    q.open();
    q.fieldByName(QStringLiteral("valor")).setDisplayFormat(formato);
    q.first();
}

// The data source and the grid become children of janela, which deletes them. The data source
// keeps a pointer to q, so q has to stay alive while the grid is in use. The columns are left to
// the caller, as each window shows a different set.
DbGrid* gradeHistoricoCredito(QWidget* janela, platform::db::Query& q, DataSource*& ds)
{
    ds = new DataSource(janela);
    ds->setDataset(&q);
    auto* grade = new DbGrid(janela);
    grade->setObjectName(QStringLiteral("dbgrd1"));
    grade->setDataSource(ds);
    grade->setAlternatingRowColors(true);
    grade->horizontalHeader()->setStretchLastSection(true);
    return grade;
}

TfrmHistorico_Clientes_Credito::TfrmHistorico_Clientes_Credito(shell::ui::CadastroContext context, QWidget* parent)
    : BaseWindow(parent), qryHistorico(context.dmgeral.UniConnection1), m_context(std::move(context))
{
    setObjectName(QStringLiteral("frmHistorico_Clientes_Credito"));
    setWindowTitle(QStringLiteral("Historico de credito do cliente"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    resize(620, 420);
    setFont(uiFont(QStringLiteral("Tahoma"), 13));
    setStyleSheet(shell::ui::estiloConsulta());
    qryHistorico.setName(QStringLiteral("qryHistorico"));
    qryHistorico.setReadOnly(true);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(10, 10, 10, 10);
    dbgrd1 = gradeHistoricoCredito(this, qryHistorico, dsHistorico);
    dbgrd1->setColumns({{QStringLiteral("usuario"), QStringLiteral("Usuário"), 150},
                        {QStringLiteral("data"), QStringLiteral("Data"), 100},
                        {QStringLiteral("hora"), QStringLiteral("Hora"), 80},
                        {QStringLiteral("valor"), QStringLiteral("Valor"), 120}});
    layout->addWidget(dbgrd1);
}

void TfrmHistorico_Clientes_Credito::atualiza(const QVariant& id_cliente)
{
    // This window puts the currency sign into the value; the limit window formats the same field
    // without it.
    abreHistoricoCredito(qryHistorico, id_cliente, QStringLiteral("R$ #,##0.00"));
}

} // namespace kiv::registers::clientes::ui
