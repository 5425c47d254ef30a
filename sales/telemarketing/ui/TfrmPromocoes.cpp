/*
 * Lists the products on offer in one grid and, for the current product, the customers who bought
 * it in another. The constructor loads the offers once; after that a change of product row runs
 * carregaCompradores, which queries the buyers again for the seller of the current agenda row.
 * Both grids are drawn from lists kept in the same order as their rows, so a row number serves as
 * list index. selecionar replaces the shared agenda with the chosen buyer and accepts, which tells
 * the caller to redraw.
 */
#include "sales/telemarketing/ui/TfrmPromocoes.h"

#include "sales/telefone/ui/GradeLinhas.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace kiv::sales::telemarketing::ui {

namespace {

// Each entry is field, title and format. The position is also the section number a header click
// reports, so the sort below finds its field with kOfertas[col].
const QList<telefone::ui::ColunaGrade> kOfertas {{QStringLiteral("codigo_produto"), QStringLiteral("Cód.Produto"), {}},
                                   {QStringLiteral("descricao"), QStringLiteral("Descrição do Produto"), {}},
                                   {QStringLiteral("marca"), QStringLiteral("Marca"), {}},
                                   {QStringLiteral("desconto_atacado"), QStringLiteral("Desc Atacado"), QStringLiteral("#0.00%")},
                                   {QStringLiteral("desconto_varejo"), QStringLiteral("Desc Varejo"), QStringLiteral("#0.00%")},
                                   {QStringLiteral("preco_atacado"), QStringLiteral("Preço Atacado"), QStringLiteral("R$ #,##0.00")},
                                   {QStringLiteral("preco_varejo"), QStringLiteral("Preço Varejo"), QStringLiteral("R$ #,##0.00")}};

QList<telefone::ui::ColunaGrade> colunasCompradores(Connection& conn)
{
    const auto m = consultaLinhas(conn, QStringLiteral("select mascara_qtd from empresa limit 1"));
    // The quantity mask comes from the empresa table; with no row or a blank mask it falls back to
    // up to three decimals.
    const QString mascara = m.isEmpty() || texto(m[0], QStringLiteral("mascara_qtd")).isEmpty()
        ? QStringLiteral("#,##0.###")
        : texto(m[0], QStringLiteral("mascara_qtd"));
    return {{QStringLiteral("nome"), QStringLiteral("Nome do Cliente"), {}},
            {QStringLiteral("contagem"), QStringLiteral("Quantidade"), mascara},
            {QStringLiteral("data_pedido"), QStringLiteral("Última Compra"), {}}};
}

} // namespace

TfrmPromocoes::TfrmPromocoes(const ServicosTelemarketing& s, QWidget* parent) : QDialog(parent), m_s(s)
{
    setObjectName(QStringLiteral("frmPromocoes"));
    setWindowTitle(QStringLiteral("Ofertas"));
    resize(900, 600);
    auto* v = new QVBoxLayout(this);
    v->addWidget(new QLabel(QStringLiteral("Produtos em Oferta"), this));
    grdProdutos = telefone::ui::novaGrade(kOfertas, this);
    grdProdutos->setObjectName(QStringLiteral("grdProdutos"));
    grdProdutos->setColumnWidth(1, 220);
    v->addWidget(grdProdutos, 1);
    v->addWidget(new QLabel(QStringLiteral("Clientes que Compraram"), this));
    grdClientes = telefone::ui::novaGrade(colunasCompradores(*s.conn), this);
    grdClientes->setObjectName(QStringLiteral("grdClientes"));
    v->addWidget(grdClientes, 1);
    auto* b = new QHBoxLayout;
    btnSelecionar = new QPushButton(QStringLiteral("Selecionar"), this);
    btnSelecionar->setObjectName(QStringLiteral("btnSelecionar"));
    btnFechar = new QPushButton(QStringLiteral("Fechar"), this);
    btnFechar->setObjectName(QStringLiteral("btnFechar"));
    b->addStretch();
    b->addWidget(btnSelecionar);
    b->addWidget(btnFechar);
    v->addLayout(b);
    connect(btnSelecionar, &QPushButton::clicked, this, &TfrmPromocoes::selecionar);
    connect(btnFechar, &QPushButton::clicked, this, &QDialog::reject);
    connect(grdProdutos, &QTableWidget::itemSelectionChanged, this, &TfrmPromocoes::carregaCompradores);
    connect(grdProdutos->horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int col) {
        const QString campo = kOfertas[col].campo;
        // Sorts the list rather than the grid, because carregaCompradores looks products up in
        // m_ofertas by row number. Equal values keep their previous order.
        std::stable_sort(m_ofertas.begin(), m_ofertas.end(), [&](const Linha& x, const Linha& y) {
            return QVariant::compare(x.value(campo), y.value(campo)) == QPartialOrdering::Less;
        });
        telefone::ui::preencheGrade(grdProdutos, kOfertas, m_ofertas);
        // The current row may now stand for another product, so the buyers are fetched again.
        carregaCompradores();
    });
    m_ofertas = telemarketing::ofertas(*s.conn);
    telefone::ui::preencheGrade(grdProdutos, kOfertas, m_ofertas);
    carregaCompradores();
}

void TfrmPromocoes::carregaCompradores()
{
    const int r = grdProdutos->currentRow();
    const Linha* agenda = m_s.dm ? m_s.dm->corrente() : nullptr;
    // Without an agenda row the seller passed on is 0.
    const int vendedor = agenda ? inteiro(*agenda, QStringLiteral("vendedor_1")) : 0;
    // currentRow is -1 when nothing is current; the buyers grid is then emptied.
    m_compradores = r >= 0 && r < m_ofertas.size()
        ? compradores(*m_s.conn, inteiro(m_ofertas[r], QStringLiteral("id_produto")), vendedor)
        : QList<Linha> {};
    telefone::ui::preencheGrade(grdClientes, colunasCompradores(*m_s.conn), m_compradores);
}

void TfrmPromocoes::selecionar()
{
    const int r = grdClientes->currentRow();
    // Falls to 0 when no buyer row is current; carrega and accept still run, so the agenda is
    // replaced in that case too.
    const int id = r >= 0 && r < m_compradores.size() ? inteiro(m_compradores[r], QStringLiteral("id_cliente")) : 0;
    m_s.dm->carrega(agendaDoCliente(*m_s.conn, m_s.relogio, id));
    accept();
}

} // namespace kiv::sales::telemarketing::ui
