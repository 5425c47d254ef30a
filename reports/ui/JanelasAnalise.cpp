/*
 * Filter windows for billing by group, customers without purchases, orders below a minimum margin
 * and the summary of sales. Each constructor puts its fields into the inherited form, aoMostrar
 * gives them their starting values, and monta reads them when the run button calls visualizar,
 * passing them with the company name to the function that gathers the rows. All of them hand the
 * base an empty code, so opening them asks for no right.
 */
#include "reports/ui/JanelasAnalise.h"

#include "platform/ui/DialogService.h"
#include "shell/Tdmgeral.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>

namespace kiv::reports::ui {

namespace {

// The layout has no parent yet; adding it to the form gives it one. `pai` owns the label between
// the two boxes.
QHBoxLayout* periodo(QWidget* pai, QDateEdit* de, const QString& entre, QDateEdit* ate)
{
    auto* l = new QHBoxLayout;
    l->addWidget(de);
    l->addWidget(new QLabel(entre, pai));
    l->addWidget(ate);
    return l;
}

QDate primeiroDia() { return {QDate::currentDate().year(), QDate::currentDate().month(), 1}; }
// The length of the month comes from the calendar, so a day in February 2028 gives the 29th.
QDate ultimoDia()
{
    const QDate h = QDate::currentDate();
    return {h.year(), h.month(), h.daysInMonth()};
}

} // namespace

TfrmRel_Faturamento_Grupo::TfrmRel_Faturamento_Grupo(shell::ui::CadastroContext ctx, QString pastaPrograma, shell::ui::TfrmLoading* loading,
                                                     QWidget* parent)
    : JanelaRelatorio(std::move(ctx), std::move(pastaPrograma), loading, QStringLiteral("frmRel_Faturamento_Grupo"),
                      QStringLiteral("Relatório de apuração por Grupo"), QString(), parent)
{
    medt1 = data("medt1");
    medt2 = data("medt2");
    m_form->addRow(QStringLiteral("Data Inicial"), periodo(this, medt1, QStringLiteral("Até"), medt2));
    // Drops the base window's click handler. Left in place, it would run the report a second time
    // on each click.
    disconnect(btnVisualizar, &QPushButton::clicked, this, nullptr);
    connect(btnVisualizar, &QPushButton::clicked, this, [this] { btnVisualizarClick(); });
}

// The dates go back to the current month when the window is shown, replacing what was typed
// before.
void TfrmRel_Faturamento_Grupo::aoMostrar()
{
    medt1->setDate(primeiroDia());
    medt2->setDate(ultimoDia());
    medt1->setFocus();
}

// Any standard exception from gathering, layout or preview ends in this alert. The overlay has
// already gone by then, because visualizar's scope is left before the handler runs.
void TfrmRel_Faturamento_Grupo::btnVisualizarClick()
{
    try {
        visualizar();
    } catch (const std::exception& e) {
        m_ctx.dialogs.alert(QStringLiteral("Alerta"), QStringLiteral("Erro ao gerar relatório:\n") + QString::fromUtf8(e.what()));
    }
}

Relatorio TfrmRel_Faturamento_Grupo::monta() { return faturamentoGrupo(m_ctx.dmgeral.UniConnection1, medt1->date(), medt2->date(), fantasia()); }

TfrmRel_Clientes_Movimento_Compra::TfrmRel_Clientes_Movimento_Compra(shell::ui::CadastroContext ctx, QString pastaPrograma,
                                                                     shell::ui::TfrmLoading* loading, QWidget* parent)
    : JanelaRelatorio(std::move(ctx), std::move(pastaPrograma), loading, QStringLiteral("frmRel_Clientes_Movimento_Compra"),
                      QStringLiteral("Relação de Clientes S/ Movimento de Compra"), QString(), parent)
{
    edt1 = new QLineEdit(this);
    edt1->setObjectName(QStringLiteral("edt1"));
    // Up to five digits, and an empty box is accepted too.
    edt1->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,5}")), edt1));
    m_form->addRow(QStringLiteral("Dias s/ compra"), edt1);
    chkNunca = new QCheckBox(QStringLiteral("Incluir clientes que nunca compraram"), this);
    chkNunca->setObjectName(QStringLiteral("chkNunca"));
    m_form->addRow(chkNunca);
    cbb2 = lista("cbb2", {QStringLiteral("CIDADE"), QStringLiteral("CLIENTE")});
    m_form->addRow(QStringLiteral("Ordem de Relatório"), cbb2);
}

// The tick in chkNunca isn't reset here, so it stays as the user left it if the window is shown
// again.
void TfrmRel_Clientes_Movimento_Compra::aoMostrar()
{
    // Selects by text, so the word must match an item given to `lista` in the constructor; an
    // unknown one would leave the selection unchanged.
    cbb2->setCurrentText(QStringLiteral("CIDADE"));
    edt1->setText(QStringLiteral("30"));
}

Relatorio TfrmRel_Clientes_Movimento_Compra::monta()
{
    FiltroClientesSemCompra f;
    // The days go on as text, empty included; turning them into a number is left to
    // clientesSemCompra.
    f.dias = edt1->text();
    f.incluirNuncaCompraram = chkNunca->isChecked();
    f.ordem = cbb2->currentText();
    f.fantasia = fantasia();
    return clientesSemCompra(m_ctx.dmgeral.UniConnection1, f);
}

TfrmRel_Pedidos_Abaixo_Margem_Min::TfrmRel_Pedidos_Abaixo_Margem_Min(shell::ui::CadastroContext ctx, QString pastaPrograma,
                                                                     shell::ui::TfrmLoading* loading, QWidget* parent)
    : JanelaRelatorio(std::move(ctx), std::move(pastaPrograma), loading, QStringLiteral("frmRel_Pedidos_Abaixo_Margem_Min"),
                      QStringLiteral("Pedidos Abaixo da Margem Miníma"), QString(), parent)
{
    btnVisualizar->setText(QStringLiteral("&Visualizar"));
    btnCancelar->setText(QStringLiteral("&Cancelar"));
    dtp1 = data("dtp1");
    dtp2 = data("dtp2");
    m_form->addRow(QStringLiteral("Periodo de Apuração"), periodo(this, dtp1, QStringLiteral("até"), dtp2));
    edt1 = new QLineEdit(this);
    edt1->setObjectName(QStringLiteral("edt1"));
    // This limits the characters and the length but not the shape: "1,2,3" gets through. The
    // margin is put into its format when editing ends.
    edt1->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9.,]{0,12}")), edt1));
    auto* margem = new QHBoxLayout;
    margem->addWidget(edt1);
    margem->addWidget(new QLabel(QStringLiteral("%"), this));
    m_form->addRow(QStringLiteral("Margem pra Cálculo"), margem);
    // Runs on Enter or when the box loses focus. setText doesn't raise editingFinished, so the
    // handler can't call itself.
    connect(edt1, &QLineEdit::editingFinished, edt1, [e = edt1] { e->setText(formataMargem(e->text())); });
}

void TfrmRel_Pedidos_Abaixo_Margem_Min::aoMostrar()
{
    edt1->setText(QStringLiteral("000,00"));
    dtp1->setDate(primeiroDia());
    // This period ends today, not on the last day of the month as in the windows that use
    // ultimoDia.
    dtp2->setDate(QDate::currentDate());
    dtp1->setFocus();
}

Relatorio TfrmRel_Pedidos_Abaixo_Margem_Min::monta()
{
    // The values are matched to the filter's fields by position: start, end, margin, company.
    // Swapping the two dates would still compile.
    return pedidosAbaixoMargem(m_ctx.dmgeral.UniConnection1, {dtp1->date(), dtp2->date(), edt1->text(), fantasia()});
}

TfrmRel_Resumo_Fisico_Vendas::TfrmRel_Resumo_Fisico_Vendas(shell::ui::CadastroContext ctx, QString pastaPrograma,
                                                           shell::ui::TfrmLoading* loading, QWidget* parent)
    : JanelaRelatorio(std::move(ctx), std::move(pastaPrograma), loading, QStringLiteral("frmRel_Resumo_Fisico_Vendas"),
                      QStringLiteral("Resumo Físico Financeiro das Vendas"), QString(), parent)
{
    dblkcbb1 = consulta("dblkcbb1");
    m_form->addRow(QStringLiteral("Grupo 1"), dblkcbb1);
    dblkcbbCliente = consulta("dblkcbbCliente");
    m_form->addRow(QStringLiteral("Cliente"), dblkcbbCliente);
    // The chosen wording itself goes into the filter, so changing a text here changes what the
    // report asks for.
    cbbTIPO_VENDA = lista("cbbTIPO_VENDA", {QStringLiteral("VENDA"), QStringLiteral("ORÇAMENTO"), QStringLiteral("INDUSTRIALIZACAO"),
                                            QStringLiteral("GARANTIA"), QStringLiteral("BRINDE"), QStringLiteral("TRANSFERENCIA"),
                                            QStringLiteral("TODOS")});
    m_form->addRow(QStringLiteral("Tipo de Pedido"), cbbTIPO_VENDA);
    dtp1 = data("dtp1");
    dtp2 = data("dtp2");
    m_form->addRow(QStringLiteral("Data Inicial"), periodo(this, dtp1, QStringLiteral("Até"), dtp2));
}

void TfrmRel_Resumo_Fisico_Vendas::aoMostrar()
{
    dtp1->setDate(primeiroDia());
    dtp2->setDate(ultimoDia());
    // Both lists are read again on showing, and `carrega` keeps the earlier choice by key. A
    // customer no longer active drops out of the list, and the selection is then empty.
    carrega(dblkcbb1, QStringLiteral("select codigo_grupo1, grupo1 from nivel_grupo1 order by grupo1 asc"));
    carrega(dblkcbbCliente, QStringLiteral("select id_cliente, nome from clientes where ativo = 'SIM' order by nome"));
    dtp1->setFocus();
}

Relatorio TfrmRel_Resumo_Fisico_Vendas::monta()
{
    FiltroResumoFisico f;
    f.inicio = dtp1->date();
    f.fim = dtp2->date();
    // The group goes by its label and the customer by its key. With nothing chosen, the group is
    // an empty text and the customer -1; a customer row with a blank name counts as no choice as
    // well.
    f.grupo1 = dblkcbb1->currentText();
    f.cliente = dblkcbbCliente->currentText().isEmpty() ? -1 : chave(dblkcbbCliente);
    f.tipoVenda = cbbTIPO_VENDA->currentText();
    f.fantasia = fantasia();
    return resumoFisico(m_ctx.dmgeral.UniConnection1, f);
}

} // namespace kiv::reports::ui
