/*
 * Lists what is still on order for one product in one brand. The constructor prepares a read-only
 * query and its grid, and abre fills them for a given pair and reports the row count, so a caller
 * can tell whether there is anything to show.
 */
#include "registers/produtos/ui/TfrmEm_compra.h"

#include "platform/ui/Controls.h"
#include "platform/ui/DbGrid.h"
#include "shell/Tdmgeral.h"

#include <QVBoxLayout>

namespace kiv::registers::produtos::ui {

// An item counts as pending only while its received quantity is null or zero, so one with 4 of 10
// units received is no longer listed. The supplier is left-joined, so an order whose supplier
// isn't found still shows, with an empty name.
TfrmEm_compra::TfrmEm_compra(shell::Tdmgeral& dmgeral, QWidget* parent)
    : BaseWindow(parent),
      qryEm_Compra(dmgeral.UniConnection1,
                   QStringLiteral("select f.fantasia, i.quantidade, o.data, o.previsao from itens_ordem_compra i"
                                  " join ordem_compra o on o.id_ordem_compra = i.id_ordem_compra"
                                  " left join fornecedores f on f.codigo = o.id_fornecedor"
                                  " where i.id_produto = :id_produto and i.codigo_marca = :codigo_marca"
                                  " and coalesce(i.quantidade_recebida, 0) = 0 and o.situacao = 'NAO ATUALIZADA'"
                                  " order by o.id_ordem_compra desc"))
{
    setObjectName(QStringLiteral("frmEm_compra"));
    setWindowTitle(QStringLiteral("Em compra"));
    resize(620, 320);
    setFont(platform::ui::uiFont(QStringLiteral("Tahoma"), 13));
    qryEm_Compra.setName(QStringLiteral("qryEm_Compra"));
    qryEm_Compra.setReadOnly(true);
    auto* layout = new QVBoxLayout(this);
    dsEm_Compra = new platform::ui::DataSource(this);
    dsEm_Compra->setDataset(&qryEm_Compra);
    dbgrdEm_Compra = new platform::ui::DbGrid(this);
    dbgrdEm_Compra->setObjectName(QStringLiteral("dbgrdEm_Compra"));
    dbgrdEm_Compra->setDataSource(dsEm_Compra);
    dbgrdEm_Compra->setColumns({{QStringLiteral("fantasia"), QStringLiteral("Fornecedor"), 260},
                                {QStringLiteral("quantidade"), QStringLiteral("Qtde"), 80},
                                {QStringLiteral("data"), QStringLiteral("Data"), 100},
                                {QStringLiteral("previsao"), QStringLiteral("Previsão"), 100}});
    layout->addWidget(dbgrdEm_Compra);
}

int TfrmEm_compra::abre(int idProduto, int codigoMarca)
{
    // The query is closed first so that the new parameters take effect on a fresh opening.
    qryEm_Compra.close();
    qryEm_Compra.setParam(QStringLiteral("id_produto"), idProduto);
    qryEm_Compra.setParam(QStringLiteral("codigo_marca"), codigoMarca);
    qryEm_Compra.open();
    // Zero means that no pending item matched, which is a normal result and not an error.
    return qryEm_Compra.recordCount();
}

} // namespace kiv::registers::produtos::ui
