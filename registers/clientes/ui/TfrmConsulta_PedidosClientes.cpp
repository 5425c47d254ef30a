/*
 * Shows a customer's orders in an upper grid and the items of the current order in a lower one.
 * atualiza loads the orders up to a growing limit, and each move of the order cursor runs
 * qryPedidosAfterScroll, which reads the items again. "Mais pedidos" raises the limit and goes
 * through atualiza once more, then returns to the order that was current. Both queries are
 * read-only, and the window answers its caller through the modal result, with the chosen order
 * left as the current row of qryPedidos.
 */
#include "registers/clientes/ui/TfrmConsulta_PedidosClientes.h"

#include "platform/ui/Controls.h"
#include "platform/ui/DbGrid.h"
#include "platform/ui/UnhandledError.h"
#include "shell/Tdmgeral.h"
#include "shell/ui/EstiloJanelas.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace kiv::registers::clientes::ui {

using namespace platform::ui;

// Members are initialised in the order the class declares them, so both queries take the
// connection from context before m_context moves it away. Declaring m_context ahead of the queries
// would break this.
TfrmConsulta_PedidosClientes::TfrmConsulta_PedidosClientes(shell::ui::CadastroContext context, QWidget* parent)
    : BaseWindow(parent), qryPedidos(context.dmgeral.UniConnection1), qryItens(context.dmgeral.UniConnection1),
      m_context(std::move(context))
{
    setObjectName(QStringLiteral("frmConsulta_PedidosClientes"));
    setWindowTitle(QStringLiteral("Histórico de Pedidos"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    resize(1000, 640);
    setFont(uiFont(QStringLiteral("Tahoma"), 13));
    setStyleSheet(shell::ui::estiloConsulta());
    qryPedidos.setName(QStringLiteral("qryPedidos"));
    qryPedidos.setReadOnly(true);
    qryItens.setName(QStringLiteral("qryItens"));
    qryItens.setReadOnly(true);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(10, 10, 10, 10);
    dsPedidos = new DataSource(this);
    dsPedidos->setDataset(&qryPedidos);
    dsItens = new DataSource(this);
    dsItens->setDataset(&qryItens);
    dbgrdPedidos = new DbGrid(this);
    dbgrdPedidos->setObjectName(QStringLiteral("dbgrdPedidos"));
    dbgrdPedidos->setDataSource(dsPedidos);
    dbgrdPedidos->setColumns({{QStringLiteral("num_pedido"), QStringLiteral("Num.Pedido"), 90},
                              {QStringLiteral("data_pedido"), QStringLiteral("Dt.Pedido"), 90},
                              {QStringLiteral("hora_pedido"), QStringLiteral("Hr.Pedido"), 70},
                              {QStringLiteral("tipo_venda"), QStringLiteral("Tipo de Venda"), 110},
                              {QStringLiteral("situacao"), QStringLiteral("Status"), 100},
                              {QStringLiteral("transportadora"), QStringLiteral("Transportadora"), 150},
                              {QStringLiteral("vendedor"), QStringLiteral("Vendedor"), 130},
                              {QStringLiteral("condicao"), QStringLiteral("Condição"), 130},
                              {QStringLiteral("modalidade"), QStringLiteral("Modalidade"), 120},
                              {QStringLiteral("total_bruto"), QStringLiteral("Bruto"), 90},
                              {QStringLiteral("valor_devolvido"), QStringLiteral("Vlr Devolvido"), 100},
                              {QStringLiteral("valor_frete"), QStringLiteral("Frete"), 80},
                              {QStringLiteral("total_liquido"), QStringLiteral("Total"), 90}});
    dbgrdItens = new DbGrid(this);
    dbgrdItens->setObjectName(QStringLiteral("dbgrdItens"));
    dbgrdItens->setDataSource(dsItens);
    dbgrdItens->setColumns({{QStringLiteral("codigo_produto"), QStringLiteral("Cod.Produto"), 110},
                            {QStringLiteral("descricao"), QStringLiteral("Descrição"), 330},
                            {QStringLiteral("marca"), QStringLiteral("Marca"), 140},
                            {QStringLiteral("quantidade"), QStringLiteral("Qtd"), 70},
                            {QStringLiteral("quantidade_devolvida"), QStringLiteral("Qtd Devol"), 80},
                            {QStringLiteral("preco"), QStringLiteral("Preço"), 90},
                            {QStringLiteral("desconto"), QStringLiteral("Desconto"), 90},
                            {QStringLiteral("total"), QStringLiteral("Total"), 90}});
    for (DbGrid* g : {dbgrdPedidos, dbgrdItens}) {
        g->setAlternatingRowColors(true);
        g->setSelectionBehavior(QAbstractItemView::SelectRows);
        g->horizontalHeader()->setStretchLastSection(true);
    }
    // The stretch factors share the free height 3 to 2 between orders and items.
    layout->addWidget(dbgrdPedidos, 3);
    layout->addWidget(new QLabel(QStringLiteral("Itens do pedido"), this));
    layout->addWidget(dbgrdItens, 2);

    auto* bar = new QHBoxLayout;
    btnSelecionar = new QPushButton(QStringLiteral("Selecionar"), this);
    btnSelecionar->setObjectName(QStringLiteral("btnSelecionar"));
    btnSelecionar->setProperty("principal", true);
    btnCancelar = new QPushButton(QStringLiteral("Cancelar"), this);
    btnCancelar->setObjectName(QStringLiteral("btnCancelar"));
    btnFechar = new QPushButton(QStringLiteral("Fechar"), this);
    btnFechar->setObjectName(QStringLiteral("btnFechar"));
    btnMaisPedidos = new QPushButton(QStringLiteral("Mais pedidos"), this);
    btnMaisPedidos->setObjectName(QStringLiteral("btnMaisPedidos"));
    // Qt makes buttons in a dialog auto-default, which lets Enter press them; it is turned off
    // here and for the other three buttons.
    btnMaisPedidos->setAutoDefault(false);
    bar->addWidget(btnMaisPedidos);
    bar->addStretch(1);
    for (QPushButton* b : {btnSelecionar, btnCancelar, btnFechar}) {
        b->setAutoDefault(false);
        bar->addWidget(b);
    }
    layout->addLayout(bar);

    // The handler hangs on the query and not on the grid, so the items also follow moves made by
    // code, such as the locate in btnMaisPedidosClick.
    qryPedidos.onAfterScroll = [this](platform::db::Dataset&) { qryPedidosAfterScroll(); };
    // Exceptions must not leave a Qt slot, so each button's action runs inside guarded.
    connect(btnSelecionar, &QPushButton::clicked, this, [this] { guarded(this, [this] { btnSelecionarClick(); }); });
    connect(btnCancelar, &QPushButton::clicked, this, [this] { guarded(this, [this] { btnCancelarClick(); }); });
    connect(btnFechar, &QPushButton::clicked, this, [this] { guarded(this, [this] { btnFecharClick(); }); });
    connect(btnMaisPedidos, &QPushButton::clicked, this, [this] { guarded(this, [this] { btnMaisPedidosClick(); }); });
}

void TfrmConsulta_PedidosClientes::atualiza(const QVariant& id_cliente)
{
    // Another customer starts again at one page, while the same customer keeps the limit already
    // reached, which is what lets btnMaisPedidosClick reuse this method. The comparison has to
    // come before m_cliente is overwritten.
    if (id_cliente != m_cliente)
        m_limite = kPagina;
    m_cliente = id_cliente;
    qryPedidos.close();
    // The returns are summed in a subquery because joining them would repeat an order once per
    // return; an order without returns gets null there. The left joins keep orders that have no
    // carrier, seller, payment condition or method. Sorting by descending number before the limit
    // is what makes the rows read the newest ones.
    qryPedidos.setSql(QStringLiteral(
        "select p.num_pedido, p.data_pedido, p.hora_pedido, p.tipo_venda, p.situacao,"
        " t.razao_social as transportadora, v.nome as vendedor, c.descricao as condicao,"
        " m.descricao as modalidade, p.total_bruto,"
        " (select sum(d.total) from pedido_devolucao d where d.num_pedido = p.num_pedido) as valor_devolvido,"
        " p.valor_frete, p.total_liquido"
        " from pedidos p"
        " left join transportadoras t on t.codigo = p.codigo_transportadora"
        " left join vendedores v on v.codigo = p.codigo_vendedor"
        " left join condicaopag c on c.codigo = p.codigo_cond_pag"
        " left join modalidadepag m on m.codigo = p.codigo_modalidade"
        " where p.codigo_cliente = :id_cliente order by p.num_pedido desc limit :limite"));
    qryPedidos.setParam(QStringLiteral("id_cliente"), id_cliente);
    qryPedidos.setParam(QStringLiteral("limite"), m_limite);
    qryPedidos.open();
    // A full result suggests that older orders remain. With a limit of 50, 37 rows disable the
    // button and 50 enable it. A customer with exactly 50 orders therefore gets one more click,
    // which asks for 100, receives 50 and disables it.
    btnMaisPedidos->setEnabled(qryPedidos.recordCount() >= m_limite);
    for (const char* campo : {"total_bruto", "valor_devolvido", "valor_frete", "total_liquido"})
        qryPedidos.fieldByName(QString::fromLatin1(campo)).setDisplayFormat(QStringLiteral(" #,##0.00"));
    qryPedidos.first();
    // Called directly, so that the items are read even if first() has no row to move to, as with a
    // customer without orders.
    qryPedidosAfterScroll();
}

void TfrmConsulta_PedidosClientes::btnMaisPedidosClick()
{
    // The order number is taken before atualiza closes the query; it stays invalid when no order
    // is shown.
    const QVariant atual = qryPedidos.isActive() && !qryPedidos.isEmpty()
                               ? qryPedidos.fieldByName(QStringLiteral("num_pedido")).value()
                               : QVariant();
    // The limit grows 50, 100, 150 and the list is read again from the newest order, so the rows
    // already shown stay above the added ones.
    m_limite += kPagina;
    // The argument is m_cliente itself, so atualiza sees an unchanged customer and keeps the
    // raised limit.
    atualiza(m_cliente);
    // atualiza leaves the cursor on the first order; this puts the user back where they were, and
    // the scroll handler then loads that order's items.
    if (atual.isValid())
        qryPedidos.locate(QStringLiteral("num_pedido"), atual);
}

void TfrmConsulta_PedidosClientes::qryPedidosAfterScroll()
{
    // Without a current order the parameter is null. In SQL nothing equals null, so the items
    // query opens with no rows and the lower grid empties instead of keeping the previous order's
    // items.
    const QVariant pedido = qryPedidos.isActive() && !qryPedidos.isEmpty()
                                ? qryPedidos.fieldByName(QStringLiteral("num_pedido")).value()
                                : QVariant();
    qryItens.close();
    // The left joins keep an item in the list, with blank description or brand, when its product
    // or brand row is not found.
    qryItens.setSql(QStringLiteral(
        "select pr.codigo_produto, pr.descricao, mc.marca, i.quantidade, i.quantidade_devolvida, i.preco,"
        " i.desconto, i.total"
        " from itens_pedido i"
        " left join produtos pr on pr.id_produto = i.id_produto"
        " left join marca mc on mc.codigo = i.codigo_marca"
        " where i.num_pedido = :num_pedido order by i.item_pedido"));
    qryItens.setParam(QStringLiteral("num_pedido"), pedido);
    qryItens.open();
    // The query is opened even when there is no order, so these fields can be looked up in that
    // case too.
    for (const char* campo : {"preco", "desconto", "total"})
        qryItens.fieldByName(QString::fromLatin1(campo)).setDisplayFormat(QStringLiteral(" #,##0.00"));
}

void TfrmConsulta_PedidosClientes::btnSelecionarClick()
{
    // Only the result is set. The caller finds the chosen order as the current row of the public
    // qryPedidos.
    setModalResult(ModalResult::Ok);
}

void TfrmConsulta_PedidosClientes::btnCancelarClick()
{
    setModalResult(ModalResult::Cancel);
}

void TfrmConsulta_PedidosClientes::btnFecharClick()
{
    // Closes without setting a modal result of its own, unlike the two buttons above.
    close();
}

} // namespace kiv::registers::clientes::ui
