/*
 * Runs the brand register on two datasets: the inherited `query()`, which holds the row being
 * edited, and `qryPesquisa`, a read-only list with stock counts that feeds the grid. A click on
 * the grid carries the brand's code from the list to the shared query. Saving and deleting go
 * through the base class and then reread the list, so that it follows the table. The search box
 * and the column titles act on the list alone, and need it open, which FormShow sees to.
 */
#include "registers/ui/TfrmCad_Marca.h"

#include "platform/ui/DbGrid.h"
#include "platform/ui/DialogService.h"
#include "platform/ui/Edit.h"
#include "platform/ui/UnhandledError.h"
#include "registers/produtos/LinhasEstoque.h"
#include "registers/ui/CadastrosAuxiliares.h"
#include "shell/Tdmgeral.h"

#include <QTabWidget>

namespace kiv::registers::ui {

using platform::db::DatasetState;
using namespace platform::ui;

// The base gets a copy of the context, since the next initializer still reads `context.dmgeral`.
TfrmCad_Marca::TfrmCad_Marca(shell::ui::CadastroContext context, QWidget* parent)
    : TfrmCad_Auxiliar(descritorAuxiliar("TfrmCad_Marca"), context, parent),
      qryPesquisa(context.dmgeral.UniConnection1)
{
    qryPesquisa.setName(QStringLiteral("qryPesquisa"));
    qryPesquisa.setReadOnly(true);
    dsPesquisa = new DataSource(this);
    dsPesquisa->setObjectName(QStringLiteral("dsPesquisa"));
    dsPesquisa->setDataset(&qryPesquisa);
    dbgrdDBGrd1->setDataSource(dsPesquisa);
    dbgrdDBGrd1->setColumns({{QStringLiteral("codigo"), QStringLiteral("Código"), 70, false},
                             {QStringLiteral("marca"), QStringLiteral("Marca"), 300},
                             {QStringLiteral("ativo"), QStringLiteral("Ativo"), 100},
                             {QStringLiteral("com_estoque"), QStringLiteral("C/Est"), 80},
                             {QStringLiteral("sem_estoque"), QStringLiteral("S/Est"), 80}});
    connect(dbgrdDBGrd1, &QAbstractItemView::clicked, this, [this] { guarded(this, [this] { DBGrd1CellClick(); }); });
}

void TfrmCad_Marca::relePesquisa()
{
    // An open list is refreshed under the statement it already has; the text is set only when the
    // list is closed.
    if (qryPesquisa.isActive()) {
        qryPesquisa.refresh();
        return;
    }
    // A brand whose stock rows hold 5, 0 and -2 shows 1 in `com_estoque` and 2 in `sem_estoque`. A
    // row with a null `estoque` enters neither count.
    qryPesquisa.setSql(QStringLiteral(
        "select m.*,"
        " (select count(*) from estoque e where e.codigo_marca = m.codigo and e.estoque > 0) as com_estoque,"
        " (select count(*) from estoque e where e.codigo_marca = m.codigo and e.estoque <= 0) as sem_estoque"
        " from marca m order by m.marca"));
    qryPesquisa.open();
}

void TfrmCad_Marca::FormShow()
{
    // Closing first sends relePesquisa down its opening branch, so every showing runs the
    // statement anew.
    qryPesquisa.close();
    relePesquisa();
    TfrmCad_Auxiliar::FormShow();
}

void TfrmCad_Marca::btnSalvarClick()
{
    platform::db::Dataset& marca = query();
    if (!marca.isEditing())
        return;
    const platform::db::Field& ativo = marca.fieldByName(QStringLiteral("ativo"));
    // Worked out before the base saves, because posting ends the insert state this test looks for.
    const bool mudou = marca.state() == DatasetState::Insert || ativo.value() != ativo.oldValue();
    TfrmCad_Auxiliar::btnSalvarClick();
    // A dataset still in edit after the base call was not stored, so the stock rows must keep
    // their flag.
    if (!marca.isEditing() && mudou) {
        const QVariant codigo = marca.fieldByName(QStringLiteral("codigo")).value();
        const QString novo = marca.fieldByName(QStringLiteral("ativo")).asString();
        platform::db::Query conta(context().dmgeral.UniConnection1,
                                  QStringLiteral("select count(*) from estoque where codigo_marca = :codigo"));
        conta.setParam(QStringLiteral("codigo"), codigo);
        conta.open();
        const int produtos = conta.field(0).asInteger();
        // The number covers every stock row of the brand, whatever its own flag. A brand with none
        // brings no question, and an answer other than Yes changes nothing.
        if (produtos > 0
            && dialogs().ask(QStringLiteral("Alerta"),
                             QStringLiteral("Existe(m) ") + QString::number(produtos)
                                 + QStringLiteral(" produto(s) vinculado(s) a esta marca, Deseja alterar os produtos "
                                                  "dessa marca para ")
                                 + (novo == QLatin1String("SIM") ? QStringLiteral("ativo?") : QStringLiteral("inativo?")),
                             MessageIcon::Question, DialogButtons(DialogButton::Yes) | DialogButton::No,
                             DialogButton::No)
                   == DialogButton::Yes) {
            produtos::defineAtivoDaMarca(context().dmgeral.UniConnection1, codigo, novo);
        }
    }
    relePesquisa();
}

void TfrmCad_Marca::btnExcluirClick()
{
    TfrmCad_Auxiliar::btnExcluirClick();
    relePesquisa();
}

void TfrmCad_Marca::edtPesquisaChange()
{
    if (!qryPesquisa.isActive())
        return;
    const QString texto = edtPesquisa->text();
    if (texto.isEmpty()) {
        qryPesquisa.setFiltered(false);
        return;
    }
    // The text is set before filtering is switched on, so the list is not first narrowed by an
    // earlier search.
    qryPesquisa.setFilter(filtroLike(QStringLiteral("marca"), texto));
    qryPesquisa.setFiltered(true);
}

void TfrmCad_Marca::DBGrd1CellClick()
{
    // A click during an edit is ignored, as locating another brand would leave the row being
    // edited.
    if (qryPesquisa.isActive() && !qryPesquisa.isEmpty() && !query().isEditing())
        query().locate(QStringLiteral("codigo"), qryPesquisa.fieldByName(QStringLiteral("codigo")).value());
}

void TfrmCad_Marca::DBGrd1DblClick()
{
    // The clicked brand has to be current before the base handles the double click on the shared
    // query.
    DBGrd1CellClick();
    TfrmCad_Auxiliar::DBGrd1DblClick();
}

void TfrmCad_Marca::dbgrdDBGrd1TitleClick(int column)
{
    const auto& columns = dbgrdDBGrd1->columns();
    if (!qryPesquisa.isActive() || column < 0 || column >= columns.size())
        return;
    // A column without a field in the list is passed over and the order stays as it was.
    if (const platform::db::Field* f = qryPesquisa.findField(columns[column].fieldName)) {
        qryPesquisa.setIndexFieldNames(f->fieldName());
        qryPesquisa.first();
    }
}

} // namespace kiv::registers::ui
