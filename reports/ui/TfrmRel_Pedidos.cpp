/*
 * Gathers the filters for the orders report and hands them to relatorioPedidos(). The constructor
 * builds the controls and ties two of them to others: the date box enables the period, and the
 * kind of report can fix the sort order. aoMostrar() resets the period and reloads the look-ups,
 * while the remaining choices stay as they were last left. filtro() reads the controls, and
 * monta() adds the trade name and runs the query.
 */
#include "reports/ui/TfrmRel_Pedidos.h"

#include <QCheckBox>
#include "registers/consultas/ui/EscolhasCadastros.h"
#include "sales/telefone/ui/EscolhaPedido.h"
#include "shell/Tdmgeral.h"

#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpressionValidator>

namespace kiv::reports::ui {

TfrmRel_Pedidos::TfrmRel_Pedidos(shell::ui::CadastroContext ctx, QString pastaPrograma, shell::ui::TfrmLoading* loading,
                                 QWidget* parent)
    : JanelaRelatorio(std::move(ctx), std::move(pastaPrograma), loading, QStringLiteral("frmRel_Pedidos"),
                      QStringLiteral("Relatórios de Pedidos"), QStringLiteral("R3500"), parent)
{
    edtNumPedido = new QLineEdit(this);
    edtNumPedido->setObjectName(QStringLiteral("edtNumPedido"));
    // Accepts an empty field or up to nine digits. The largest value, 999999999, still fits a
    // 32-bit int, which ten digits might not. The field owns the validator.
    edtNumPedido->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,9}")), edtNumPedido));
    cbbVendedor = consulta("cbbVendedor");
    cbbCliente = consulta("cbbCliente");
    cbbRepresentante = consulta("cbbRepresentante");
    cbbMarca = consulta("cbbMarca");
    // These texts are also values: filtro() passes them on as they stand, and the handler at the
    // end of the constructor compares against SINTETICO. Rewording one changes the filter.
    cbbTipo = lista("cbbTipo", {QStringLiteral("NORMAL"), QStringLiteral("RESUMIDO"), QStringLiteral("SINTETICO")});
    // The orders in words; the report reads the column each one sorts by.
    cbbOrdem = lista("cbbOrdem", {});
    // The caption is what the user sees and the second text is the item's data, which filtro()
    // reads. Captions are decoded as UTF-8 because of their accents.
    for (const auto& [legenda, ordem] : {std::pair {"Número do pedido", "NUM_PEDIDO"}, std::pair {"Data do pedido", "DATA_PEDIDO"},
                                         std::pair {"Vendedor", "VENDEDOR"}, std::pair {"Representante", "REPRESENTANTE"},
                                         std::pair {"Cliente", "CLIENTE"}})
        cbbOrdem->addItem(QString::fromUtf8(legenda), QString::fromLatin1(ordem));
    cbbStatus = lista("cbbStatus", {QStringLiteral("ATENDIDO"), QStringLiteral("NAO ATENDIDO"), QStringLiteral("RECUPERADO"),
                                    QStringLiteral("EXCLUIDO"), QStringLiteral("TODOS")});
    cbbTipoPedido = lista("cbbTipoPedido", {QStringLiteral("TODOS"), QStringLiteral("ORÇAMENTO"), QStringLiteral("VENDA"),
                                            QStringLiteral("INDUSTRIALIZACAO"), QStringLiteral("GARANTIA"), QStringLiteral("BRINDE"),
                                            QStringLiteral("TRANSFERENCIA")});
    cbbOrigem = lista("cbbOrigem", {QStringLiteral("BALCÃO"), QStringLiteral("PDV"), QStringLiteral("SITE"),
                                    QStringLiteral("TELEMARKETING"), QStringLiteral("TODOS")});
    cbbOrigem->setCurrentText(QStringLiteral("TODOS"));
    chkData = new QCheckBox(QStringLiteral("Filtrar por data"), this);
    chkData->setObjectName(QStringLiteral("chkData"));
    dtp1 = data("dtp1");
    dtp2 = data("dtp2");
    chkNaoFaturados = new QCheckBox(QStringLiteral("Não faturados"), this);
    chkNaoFaturados->setObjectName(QStringLiteral("chkNaoFaturados"));
    chkNaoMostrarValores = new QCheckBox(QStringLiteral("Não mostrar valores"), this);
    chkNaoMostrarValores->setObjectName(QStringLiteral("chkNaoMostrarValores"));

    namespace consultas = registers::consultas::ui;
    m_form->addRow(QStringLiteral("Número Pedido"), comBotao(edtNumPedido, "btnPedido", [this] {
                       QDialog* w = janela(QStringLiteral("TfrmConsulta_Pedidos"));
                       // A missing window and a look-up closed without a choice both give no
                       // number. The field then keeps its text and gets the focus, so the number
                       // can be typed.
                       const std::optional<int> n = w ? sales::telefone::ui::escolhePedido(w) : std::nullopt;
                       if (n)
                           edtNumPedido->setText(QString::number(*n));
                       else
                           edtNumPedido->setFocus();
                   }));
    // Each of these four rows pairs a combo with the look-up window to open and the function that
    // reads that window's current record.
    m_form->addRow(QStringLiteral("Vendedor"),
                   comConsulta(cbbVendedor, "btnVendedor", QStringLiteral("TfrmConsulta_Vendedores"), consultas::vendedorAtual));
    m_form->addRow(QStringLiteral("Cliente"),
                   comConsulta(cbbCliente, "btnCliente", QStringLiteral("TfrmConsulta_Clientes"), consultas::clienteAtual));
    m_form->addRow(QStringLiteral("Representante"), comConsulta(cbbRepresentante, "btnRepresentante",
                                                                QStringLiteral("TfrmConsulta_Representantes"),
                                                                consultas::representanteAtual));
    m_form->addRow(QStringLiteral("Marca"), comConsulta(cbbMarca, "btnMarca", QStringLiteral("TfrmConsulta_Marcas"), consultas::marcaAtual));
    m_form->addRow(QStringLiteral("Tipo"), cbbTipo);
    m_form->addRow(QStringLiteral("Ordem do relatório"), cbbOrdem);
    m_form->addRow(QStringLiteral("Status"), cbbStatus);
    m_form->addRow(QStringLiteral("Tipo de Pedido"), cbbTipoPedido);
    m_form->addRow(QStringLiteral("Origem"), cbbOrigem);
    auto* datas = new QHBoxLayout;
    datas->addWidget(dtp1);
    datas->addWidget(new QLabel(QStringLiteral("até"), this));
    datas->addWidget(dtp2);
    // The check box stands in the label column, so it reads as the heading of the period it
    // switches.
    m_form->addRow(chkData, datas);
    m_form->addRow(chkNaoFaturados, chkNaoMostrarValores);

    // This just enables the two fields. filtro() copies the dates either way, and porData tells
    // the report whether they count.
    connect(chkData, &QCheckBox::toggled, this, [this](bool on) {
        dtp1->setEnabled(on);
        dtp2->setEnabled(on);
    });
    // The totals per customer are in customer order only.
    connect(cbbTipo, &QComboBox::currentTextChanged, this, [this](const QString& tipo) {
        // The handler finds the order by its data, not its caption, so CLIENTE must match the item
        // added above; it is the fifth, index 4. A disabled combo still returns its data, so
        // filtro() sends CLIENTE. Going back to another kind unlocks the combo but leaves the
        // customer order selected.
        if (tipo == QLatin1String("SINTETICO"))
            cbbOrdem->setCurrentIndex(cbbOrdem->findData(QStringLiteral("CLIENTE")));
        cbbOrdem->setEnabled(tipo != QLatin1String("SINTETICO"));
    });
}

// Resets the period and reloads the four look-ups; kind, order, status, origin and order number
// are left alone.
void TfrmRel_Pedidos::aoMostrar()
{
    chkData->setChecked(false);
    // Unchecking a box that is already unchecked emits no signal, as on the first showing, so the
    // fields are disabled here directly.
    dtp1->setEnabled(false);
    dtp2->setEnabled(false);
    const QDate hoje = QDate::currentDate();
    // From the first of the current month to today, ready for when the date filter is switched on.
    dtp1->setDate(QDate(hoje.year(), hoje.month(), 1));
    dtp2->setDate(hoje);
    carrega(cbbCliente, QStringLiteral("select id_cliente, nome from clientes where ativo='SIM' order by nome"));
    carrega(cbbVendedor, QStringLiteral("select codigo, nome from vendedores where ativo='SIM' order by nome"));
    carrega(cbbRepresentante, QStringLiteral("select codigo, razao_social from representacoes where ativo='SIM' order by razao_social"));
    // Unlike the three lists above, this one has no test on ativo, so inactive brands are offered
    // too.
    carrega(cbbMarca, QStringLiteral("select codigo, marca from marca order by marca"));
}

// Copies the controls as they stand. The fixed lists go as text, the order as its column name, and
// the four look-ups as keys, so two customers with the same name stay distinct.
FiltroPedidos TfrmRel_Pedidos::filtro()
{
    FiltroPedidos f;
    f.tipo = cbbTipo->currentText();
    f.ordem = cbbOrdem->currentData().toString();
    f.situacao = cbbStatus->currentText();
    f.tipoVenda = cbbTipoPedido->currentText();
    f.origem = cbbOrigem->currentText();
    f.porData = chkData->isChecked();
    f.inicio = dtp1->date();
    f.fim = dtp2->date();
    f.naoFaturados = chkNaoFaturados->isChecked();
    f.naoMostrarValores = chkNaoMostrarValores->isChecked();
    f.numPedido = edtNumPedido->text();
    f.cliente = chave(cbbCliente);
    f.vendedor = chave(cbbVendedor);
    f.representante = chave(cbbRepresentante);
    f.marca = chave(cbbMarca);
    return f;
}

// The trade name is added here, so filtro() holds nothing but what was chosen in the window.
Relatorio TfrmRel_Pedidos::monta()
{
    FiltroPedidos f = filtro();
    f.fantasia = fantasia();
    return relatorioPedidos(m_ctx.dmgeral.UniConnection1, f);
}

} // namespace kiv::reports::ui
