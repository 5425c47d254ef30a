/*
 * Lets the user pick one order from a list narrowed by order type and, when the caller sets it, by
 * customer. Showing the dialog chooses the starting type and searches; clicking a type button
 * searches again. A search replaces m_linhas and refills the upper grid from it, and selecting a
 * row there loads that order's items into the lower grid. The caller reads the choice through
 * selecionado after the dialog has been accepted.
 */
#include "sales/telefone/ui/TfrmCaixa_Consulta_Pedido.h"

#include "sales/telefone/ui/GradeLinhas.h"

#include <QButtonGroup>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace kiv::sales::telefone::ui {

namespace {

const QList<ColunaGrade> kColunas {{QStringLiteral("num_pedido"), QStringLiteral("Pedido"), {}},
                                   {QStringLiteral("data_pedido"), QStringLiteral("Data"), {}},
                                   {QStringLiteral("nome"), QStringLiteral("Cliente"), {}},
                                   {QStringLiteral("total_liquido"), QStringLiteral("Total"), QStringLiteral("R$ #,##0.00")},
                                   {QStringLiteral("modalidade"), QStringLiteral("Modalidade"), {}},
                                   {QStringLiteral("condicao"), QStringLiteral("Condição"), {}}};

} // namespace

TfrmCaixa_Consulta_Pedido::TfrmCaixa_Consulta_Pedido(platform::db::Connection& conn, std::function<QString()> atudemcaixa,
                                                     QWidget* parent)
    : QDialog(parent), m_conn(conn), m_atudemcaixa(std::move(atudemcaixa))
{
    setObjectName(QStringLiteral("frmCaixa_Consulta_Pedido"));
    setWindowTitle(QStringLiteral("Consulta Pedido"));
    resize(900, 600);
    auto* v = new QVBoxLayout(this);
    auto* tipos = new QHBoxLayout;
    auto* grupo = new QButtonGroup(this);
    // The button's text is also the value handed to consultaPedidosCaixa, so rewording a label
    // changes the search.
    for (const char* t : {"ORÇAMENTO", "VENDA", "INDUSTRIALIZAÇÃO", "GARANTIA", "TRANSFERENCIA", "BRINDE"}) {
        auto* r = new QRadioButton(QString::fromUtf8(t), this);
        grupo->addButton(r);
        tipos->addWidget(r);
        rdbTipos << r;
        connect(r, &QRadioButton::clicked, this, &TfrmCaixa_Consulta_Pedido::pesquisa);
    }
    v->addLayout(tipos);
    grdPedidos = novaGrade(kColunas, this);
    grdPedidos->setObjectName(QStringLiteral("grdPedidos"));
    v->addWidget(grdPedidos, 2);
    v->addWidget(new QLabel(QStringLiteral("Itens do pedido"), this));
    grdItens = novaGrade(colunasItensPedido(), this);
    grdItens->setObjectName(QStringLiteral("grdItens"));
    v->addWidget(grdItens, 1);
    auto* b = new QHBoxLayout;
    btnSelecionar = new QPushButton(QStringLiteral("Selecionar"), this);
    btnSelecionar->setObjectName(QStringLiteral("btnSelecionar"));
    btnSelecionar->setDefault(true);
    btnCancelar = new QPushButton(QStringLiteral("Cancelar"), this);
    btnCancelar->setObjectName(QStringLiteral("btnCancelar"));
    b->addStretch();
    b->addWidget(btnSelecionar);
    b->addWidget(btnCancelar);
    v->addLayout(b);
    connect(btnSelecionar, &QPushButton::clicked, this, &QDialog::accept);
    connect(btnCancelar, &QPushButton::clicked, this, &TfrmCaixa_Consulta_Pedido::reject);
    connect(grdPedidos, &QTableWidget::itemSelectionChanged, this,
            [this] { preencheItensPedido(grdItens, m_conn, m_linhas, grdPedidos->currentRow()); });
}

void TfrmCaixa_Consulta_Pedido::prepara()
{
    const QString tipo = tipoInicialCaixa(m_atudemcaixa ? m_atudemcaixa() : QString());
    // The group is exclusive, so unchecking its current button has no effect; that button gives
    // way when the matching one is checked. setChecked does not emit clicked, hence the explicit
    // search afterwards.
    for (auto* r : rdbTipos)
        r->setChecked(r->text() == tipo);
    pesquisa();
}

void TfrmCaixa_Consulta_Pedido::pesquisa()
{
    QString tipo;
    for (auto* r : rdbTipos)
        if (r->isChecked())
            tipo = r->text();
    m_linhas = consultaPedidosCaixa(m_conn, tipo);
    // Rows of other customers go before the grid is filled, so grid row n stays m_linhas[n]. With
    // customer 7 set, rows of customers 7, 9 and 7 shrink to two, and row 1 is the former third.
    if (filtroCliente)
        m_linhas.erase(std::remove_if(m_linhas.begin(), m_linhas.end(),
                                      [this](const Linha& l) { return inteiro(l, QStringLiteral("codigo_cliente")) != *filtroCliente; }),
                       m_linhas.end());
    m_aberto = true;
    preencheGrade(grdPedidos, kColunas, m_linhas);
}

void TfrmCaixa_Consulta_Pedido::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    prepara();
}

// QDialog routes Esc through this virtual method too, so clearing the flag here covers the key as
// well as btnCancelar.
void TfrmCaixa_Consulta_Pedido::reject()
{
    m_aberto = false;
    QDialog::reject();
}

// Needs an accepted dialog and a current row inside m_linhas. currentRow gives -1 without a
// current cell, so an empty list yields nullopt even after btnSelecionar.
std::optional<int> TfrmCaixa_Consulta_Pedido::selecionado() const
{
    const int r = grdPedidos->currentRow();
    if (!m_aberto || result() != QDialog::Accepted || r < 0 || r >= m_linhas.size())
        return std::nullopt;
    return inteiro(m_linhas[r], QStringLiteral("num_pedido"));
}

} // namespace kiv::sales::telefone::ui
