/*
 * Shows how one product was bought in one brand, in two read-only grids fed by two queries. The
 * constructor prepares the SQL and binds grids to queries but opens nothing. Data arrives only
 * through abre, which gives both queries the same product and brand, opens them and then sets the
 * number format of their decimal fields. The upper grid lists stock movements that have a
 * supplier, newest first, and the lower one shows the latest incoming-invoice item beside the
 * prices of its stock row.
 */
#include "registers/produtos/ui/TfrmDetalhes_Compra.h"

#include "platform/ui/Controls.h"
#include "platform/ui/DbGrid.h"
#include "shell/Tdmgeral.h"

#include <QGroupBox>
#include <QVBoxLayout>

namespace kiv::registers::produtos::ui {

using platform::ui::DbGrid;

// preco_real is cost plus IPI, insurance, other expenses and tax substitution, less the discount.
// With cost 100, IPI 5, insurance 1, expenses 2, substitution 4 and discount 3 it gives 112 - 3 =
// 109. The two freight columns are listed but don't enter the sum. Each term has a coalesce
// because a single null would make the whole result null. In qryNF the stock row is left-joined,
// so an invoice item without one still appears, with empty prices.
TfrmDetalhes_Compra::TfrmDetalhes_Compra(shell::Tdmgeral& dmgeral, QWidget* parent)
    : BaseWindow(parent),
      qryCompras(dmgeral.UniConnection1,
                 QStringLiteral(
                     "select f.razao_social, m.num_documento, m.data, m.qtde, m.preco_custo,"
                     " (coalesce(m.preco_custo, 0) + coalesce(m.ipi, 0) + coalesce(m.seguro, 0)"
                     "  + coalesce(m.desp_acessorias, 0) + coalesce(m.subst_tributaria, 0))"
                     "  - coalesce(m.desconto, 0) as preco_real,"
                     " m.desconto, m.frete, m.frete_ipi, m.ipi, m.seguro, m.desp_acessorias, m.subst_tributaria,"
                     " m.preco_custo_anterior, m.custo_medio_anterior, m.markup_varejo_anterior,"
                     " m.markup_atacado_anterior, m.preco_atacado_anterior, m.preco_varejo_anterior"
                     " from estoque_movimentacao m join fornecedores f on f.codigo = m.codigo_fornecedor"
                     " where m.id_produto = :id_produto and m.codigo_marca = :codigo_marca"
                     " and m.codigo_fornecedor is not null order by m.data desc")),
      // The stock prices come from this very stock row, so a product with several brands shows
      // the prices of the brand asked about.
      qryNF(dmgeral.UniConnection1,
            QStringLiteral("select i.qcom, i.vuncom, i.vfrete, i.vseg, i.voutro, i.vdesc, i.orig, i.cst, i.vicms,"
                           " i.vicmsst, i.i_vipi, i.p_vpis, i.c_vcofins, i.qtde_real, i.valor_real,"
                           " e.preco_custo, e.markup_varejo, e.preco_varejo, e.markup_atacado, e.preco_atacado"
                           " from nf_entrada_itens i join nf_entrada n on n.id_nf_entrada = i.id_nf_entrada"
                           " left join estoque e on e.codigo = i.id_produto and e.codigo_marca = i.id_marca"
                           " where i.id_produto = :id_produto and i.id_marca = :codigo_marca"
                           " order by n.data_emissao desc limit 1"))
{
    setObjectName(QStringLiteral("frmDetalhes_Compra"));
    setWindowTitle(QStringLiteral("Detalhes Compra"));
    resize(1000, 520);
    setFont(platform::ui::uiFont(QStringLiteral("Tahoma"), 13));
    // Both results are joins over several tables and serve for viewing only, so they are marked
    // read-only before they are first opened.
    qryCompras.setReadOnly(true);
    qryNF.setReadOnly(true);
    auto* layout = new QVBoxLayout(this);
    dsCompras = new platform::ui::DataSource(this);
    // The query is still closed when it is bound here. The grid reaches its rows through this data
    // source once abre opens the query.
    dsCompras->setDataset(&qryCompras);
    dbgrdCompras = new DbGrid(this);
    dbgrdCompras->setObjectName(QStringLiteral("dbgrdCompras"));
    dbgrdCompras->setDataSource(dsCompras);
    // Each entry pairs a result column with its heading, so the names must match those of the
    // select list, including the alias preco_real. Renaming a column in the SQL means renaming it
    // here too.
    dbgrdCompras->setColumns({{QStringLiteral("razao_social"), QStringLiteral("Fornecedor")},
                              {QStringLiteral("num_documento"), QStringLiteral("Dcto")},
                              {QStringLiteral("data"), QStringLiteral("Data")},
                              {QStringLiteral("qtde"), QStringLiteral("Qtde")},
                              {QStringLiteral("preco_custo"), QStringLiteral("Preço Un")},
                              {QStringLiteral("preco_real"), QStringLiteral("Custo Real")},
                              {QStringLiteral("desconto"), QStringLiteral("Desconto")},
                              {QStringLiteral("frete"), QStringLiteral("Frete")},
                              {QStringLiteral("frete_ipi"), QStringLiteral("IPI Frete")},
                              {QStringLiteral("ipi"), QStringLiteral("IPI")},
                              {QStringLiteral("seguro"), QStringLiteral("Seguro")},
                              {QStringLiteral("desp_acessorias"), QStringLiteral("Desp Acessorias")},
                              {QStringLiteral("subst_tributaria"), QStringLiteral("ST")},
                              {QStringLiteral("preco_custo_anterior"), QStringLiteral("Custo Ant.")},
                              {QStringLiteral("custo_medio_anterior"), QStringLiteral("Custo Medio Ant.")},
                              {QStringLiteral("markup_varejo_anterior"), QStringLiteral("Markup Var Ant.")},
                              {QStringLiteral("markup_atacado_anterior"), QStringLiteral("Markup Ata Ant.")},
                              {QStringLiteral("preco_atacado_anterior"), QStringLiteral("Preço Ata Ant.")},
                              {QStringLiteral("preco_varejo_anterior"), QStringLiteral("Preco Var Ant.")}});
    // The stretch factors 3 and 1 share the height between the grid and the group box. Of 400
    // pixels to divide, about 300 go to the history and 100 to the box, as far as minimum sizes
    // allow.
    layout->addWidget(dbgrdCompras, 3);
    // The grid in this box receives at most one row, because qryNF orders by issue date descending
    // and stops at limit 1.
    auto* ultimas = new QGroupBox(QStringLiteral("Últimas Compras"), this);
    auto* lu = new QVBoxLayout(ultimas);
    dsNF = new platform::ui::DataSource(this);
    dsNF->setDataset(&qryNF);
    dbgrdNF = new DbGrid(ultimas);
    dbgrdNF->setObjectName(QStringLiteral("dbgrdNF"));
    dbgrdNF->setDataSource(dsNF);
    // The columns up to valor_real come from the invoice item. Those from preco_custo on come from
    // the stock row, so they show its present prices and markups, not the ones in force when the
    // invoice was entered.
    dbgrdNF->setColumns({{QStringLiteral("qcom"), QStringLiteral("Qtde")},
                         {QStringLiteral("vuncom"), QStringLiteral("Valor Prod")},
                         {QStringLiteral("vfrete"), QStringLiteral("Val Frete")},
                         {QStringLiteral("vseg"), QStringLiteral("Val Seguro")},
                         {QStringLiteral("voutro"), QStringLiteral("VAl Desp Acess")},
                         {QStringLiteral("vdesc"), QStringLiteral("Val Desconto")},
                         {QStringLiteral("orig"), QStringLiteral("Origem")},
                         {QStringLiteral("cst"), QStringLiteral("CST")},
                         {QStringLiteral("vicms"), QStringLiteral("Val ICMS")},
                         {QStringLiteral("vicmsst"), QStringLiteral("Val ICMSST")},
                         {QStringLiteral("i_vipi"), QStringLiteral("Val IPI")},
                         {QStringLiteral("p_vpis"), QStringLiteral("Val PIS")},
                         {QStringLiteral("c_vcofins"), QStringLiteral("Val Cofins")},
                         {QStringLiteral("qtde_real"), QStringLiteral("Qtde Real")},
                         {QStringLiteral("valor_real"), QStringLiteral("Valor Prod Real")},
                         {QStringLiteral("preco_custo"), QStringLiteral("Preço Custo")},
                         {QStringLiteral("markup_varejo"), QStringLiteral("Markup Varejo")},
                         {QStringLiteral("preco_varejo"), QStringLiteral("Preço Varejo")},
                         {QStringLiteral("markup_atacado"), QStringLiteral("Markup Atacado")},
                         {QStringLiteral("preco_atacado"), QStringLiteral("Preço Atacado")}});
    lu->addWidget(dbgrdNF);
    layout->addWidget(ultimas, 1);
}

// Can be called again for another product or brand, since each call closes the old results first.
// When nothing matches, the grids are simply empty, and no message or return value tells the
// caller.
void TfrmDetalhes_Compra::abre(int idProduto, int codigoMarca)
{
    // One loop serves both queries because they use the same parameter names, although the brand
    // is compared with codigo_marca in one and with id_marca in the other. The parameters are set
    // between close and open, so that each opening uses the new pair.
    for (platform::db::Query* q : {&qryCompras, &qryNF}) {
        q->close();
        q->setParam(QStringLiteral("id_produto"), idProduto);
        q->setParam(QStringLiteral("codigo_marca"), codigoMarca);
        q->open();
    }
    // Runs after both queries are open, so it works on the fields of the actual results. Decimal
    // fields get grouped thousands and two decimals, markups included. The three quantities are
    // left out because rounding would hide part of them: 2.376 would read as 2.38. A new decimal
    // quantity column must be added to this exclusion by name.
    for (platform::db::Query* q : {&qryCompras, &qryNF})
        for (platform::db::Field* f : q->fields())
            if (f->dataType() == platform::db::FieldType::Decimal && f->fieldName() != QLatin1String("qtde")
                && f->fieldName() != QLatin1String("qcom") && f->fieldName() != QLatin1String("qtde_real"))
                f->setDisplayFormat(QStringLiteral("#,##0.00"));
}

} // namespace kiv::registers::produtos::ui
