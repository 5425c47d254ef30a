/*
 * Shows the orders returned by consultaExpedicao, with the items of the selected one below, and
 * lets the user pick one. Showing the dialog starts the load, which first asks for the access
 * right and closes the dialog again if it is refused. The rows live in m_linhas, in the same order
 * as the upper grid, so a grid row number serves as an index into them. m_aberto tells whether
 * those rows may be used for an answer.
 */
#include "sales/telefone/ui/TfrmConsulta_Expedicao.h"

#include "sales/telefone/ui/GradeLinhas.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace kiv::sales::telefone::ui {

namespace {

const QList<ColunaGrade> kColunas {
    {QStringLiteral("num_pedido"), QStringLiteral("Pedido"), {}},       {QStringLiteral("data_pedido"), QStringLiteral("Data"), {}},
    {QStringLiteral("hora_pedido"), QStringLiteral("Hora"), {}},        {QStringLiteral("cliente"), QStringLiteral("Cliente"), {}},
    {QStringLiteral("total_liquido"), QStringLiteral("Total"), QStringLiteral("#,##0.00")},
    {QStringLiteral("valor_frete"), QStringLiteral("Frete"), QStringLiteral("#,##0.00")},
    {QStringLiteral("tipo_venda"), QStringLiteral("Tipo"), {}},         {QStringLiteral("situacao"), QStringLiteral("Situação"), {}},
    {QStringLiteral("nnf"), QStringLiteral("Número NF"), {}},           {QStringLiteral("modelo"), QStringLiteral("Modelo"), {}},
    {QStringLiteral("origem"), QStringLiteral("origem"), {}},           {QStringLiteral("modalidade"), QStringLiteral("Modalidade"), {}},
    {QStringLiteral("condicao"), QStringLiteral("Condição"), {}},       {QStringLiteral("vendedor"), QStringLiteral("Vendedor"), {}},
    {QStringLiteral("representante"), QStringLiteral("Representante"), {}},
    {QStringLiteral("transportadora"), QStringLiteral("Transportadora"), {}}};


} // namespace

TfrmConsulta_Expedicao::TfrmConsulta_Expedicao(platform::db::Connection& conn, std::function<bool()> acesso,
                                               std::function<void(const QString&)> mensagem,
                                               std::function<void(const std::function<void()>&)> ocupado, QWidget* parent)
    : QDialog(parent), m_conn(conn), m_acesso(std::move(acesso)), m_mensagem(std::move(mensagem)),
      m_ocupado(std::move(ocupado))
{
    setObjectName(QStringLiteral("frmConsulta_Expedicao"));
    setWindowTitle(QStringLiteral("Consulta Expedição"));
    resize(1000, 600);
    auto* v = new QVBoxLayout(this);
    grdPedidos = novaGrade(kColunas, this);
    grdPedidos->setObjectName(QStringLiteral("grdPedidos"));
    grdItens = novaGrade(colunasItensPedido(), this);
    grdItens->setObjectName(QStringLiteral("grdItens"));
    v->addWidget(grdPedidos, 2);
    v->addWidget(grdItens, 1);
    auto* b = new QHBoxLayout;
    btnSelecionar = new QPushButton(QStringLiteral("Selecionar"), this);
    btnSelecionar->setObjectName(QStringLiteral("btnSelecionar"));
    btnCancelar = new QPushButton(QStringLiteral("Cancelar"), this);
    btnCancelar->setObjectName(QStringLiteral("btnCancelar"));
    b->addStretch();
    b->addWidget(btnSelecionar);
    b->addWidget(btnCancelar);
    v->addLayout(b);
    connect(btnSelecionar, &QPushButton::clicked, this, &QDialog::accept);
    // The flag has to be cleared here because selecionado goes by m_aberto and does not ask for
    // the dialog's result code.
    connect(btnCancelar, &QPushButton::clicked, this, [this] {
        m_aberto = false;
        QDialog::reject();
    });
    connect(grdPedidos, &QTableWidget::itemSelectionChanged, this,
            [this] { preencheItensPedido(grdItens, m_conn, m_linhas, grdPedidos->currentRow()); });
}

// Loads the rows anew. On a refused right the old rows stay in m_linhas, but m_aberto is already
// false, so selecionado returns none of them.
void TfrmConsulta_Expedicao::carrega()
{
    m_aberto = false;
    if (m_acesso && !m_acesso()) {
        if (m_mensagem)
            m_mensagem(QStringLiteral("Acesso negado para seu usuário!"));
        return;
    }
    const auto carga = [this] { m_linhas = consultaExpedicao(m_conn); };
    // The grid is filled right after this call, so m_ocupado has to run the load to its end before
    // it returns; a postponed load would leave the grid with the earlier rows.
    if (m_ocupado)
        m_ocupado(carga);
    else
        carga();
    m_aberto = true;
    preencheGrade(grdPedidos, kColunas, m_linhas);
}

void TfrmConsulta_Expedicao::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    carrega();
    // m_aberto is still false here when the right was refused, so the dialog closes as rejected.
    if (!m_aberto)
        QDialog::reject();
}

// Esc does the same as btnCancelar, flag included. Return and the keypad's Enter accept directly
// when they reach the dialog, without relying on QDialog's default button.
void TfrmConsulta_Expedicao::keyPressEvent(QKeyEvent* e)
{
    if (e->key() == Qt::Key_Escape) {
        m_aberto = false;
        QDialog::reject();
        return;
    }
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
        accept();
        return;
    }
    QDialog::keyPressEvent(e);
}

// With 3 rows loaded, current row 2 gives the num_pedido of m_linhas[2]; row -1, meaning no
// current cell, gives nullopt.
std::optional<int> TfrmConsulta_Expedicao::selecionado() const
{
    const int r = grdPedidos->currentRow();
    if (!m_aberto || r < 0 || r >= m_linhas.size())
        return std::nullopt;
    return inteiro(m_linhas[r], QStringLiteral("num_pedido"));
}

} // namespace kiv::sales::telefone::ui
