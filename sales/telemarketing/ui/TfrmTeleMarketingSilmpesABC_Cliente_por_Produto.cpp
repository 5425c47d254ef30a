/*
 * Ranks the customers who bought one product within a period and lets the user send one of them to
 * the agenda. pesquisar both queries and draws: the search button makes it query, while a header
 * click sorts the rows already in m_ranking and calls it to redraw them. Grid rows and
 * m_ranking.linhas share one order, which escolhe relies on when it turns a double-clicked row
 * into a customer. Choosing replaces the contents of the shared agenda and closes the dialog as
 * accepted; closing with the button rejects and leaves the agenda alone.
 */
#include "sales/telemarketing/ui/TfrmTeleMarketingSilmpesABC_Cliente_por_Produto.h"

#include "platform/text/TypedDate.h"

#include "sales/telefone/ui/GradeLinhas.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace kiv::sales::telemarketing::ui {

namespace {

// Gives an invalid QDate for text that is incomplete or names no real day, such as 31/02/2024.
// Callers test isValid or pass the result on as it is.
QDate dataDe(const QLineEdit* e)
{
    return QDate::fromString(e->text(), QStringLiteral("dd/MM/yyyy"));
}

} // namespace

// The services are kept by reference and must outlive the dialog; the Visao is copied, so later
// searches use the view given here.
TfrmTeleMarketingSilmpesABC_Cliente_por_Produto::TfrmTeleMarketingSilmpesABC_Cliente_por_Produto(const ServicosTelemarketing& s,
                                                                                                 const Visao& visao, QWidget* parent)
    : QDialog(parent), m_s(s), m_visao(visao)
{
    setObjectName(QStringLiteral("frmTeleMarketingSilmpesABC_Cliente_por_Produto"));
    setWindowTitle(QStringLiteral("Curva Abc Cliente/Produto"));
    resize(800, 600);
    auto* v = new QVBoxLayout(this);
    auto* f = new QFormLayout;
    auto* p = new QHBoxLayout;
    cbbProduto = new QComboBox(this);
    cbbProduto->setObjectName(QStringLiteral("cbbProduto"));
    btnProduto = new QPushButton(QStringLiteral("..."), this);
    btnProduto->setObjectName(QStringLiteral("btnProduto"));
    p->addWidget(cbbProduto, 1);
    p->addWidget(btnProduto);
    f->addRow(QStringLiteral("Descrição do Produto"), p);
    lblCodigo = new QLabel(this);
    lblCodigo->setObjectName(QStringLiteral("lblCodigo"));
    lblMarca = new QLabel(this);
    lblMarca->setObjectName(QStringLiteral("lblMarca"));
    lblUnidade = new QLabel(this);
    lblUnidade->setObjectName(QStringLiteral("lblUnidade"));
    auto* info = new QHBoxLayout;
    info->addWidget(lblCodigo);
    info->addWidget(lblMarca);
    info->addWidget(lblUnidade);
    f->addRow(info);
    edtDe = new QLineEdit(this);
    edtDe->setObjectName(QStringLiteral("edtDe"));
    edtAte = new QLineEdit(this);
    edtAte->setObjectName(QStringLiteral("edtAte"));
    // A 0 in the mask permits a digit without requiring one, so blanks and impossible dates still
    // get through; the editingFinished handlers below check for them.
    for (QLineEdit* e : {edtDe, edtAte})
        e->setInputMask(QStringLiteral("00/00/0000;_"));
    const QDate hoje = m_s.relogio.agora().date();
    // The period opens as the last twelve months: on 15/03/2024 it runs from 15/03/2023 to
    // 15/03/2024. addMonths moves to the last day of a shorter month, so 29/02/2024 starts at
    // 28/02/2023.
    edtDe->setText(hoje.addMonths(-12).toString(QStringLiteral("dd/MM/yyyy")));
    edtAte->setText(hoje.toString(QStringLiteral("dd/MM/yyyy")));
    f->addRow(QStringLiteral("De"), edtDe);
    f->addRow(QStringLiteral("Até"), edtAte);
    v->addLayout(f);
    btnPesquisar = new QPushButton(QStringLiteral("Pesquisar"), this);
    btnPesquisar->setObjectName(QStringLiteral("btnPesquisar"));
    v->addWidget(btnPesquisar);
    grdResultado = new QTableWidget(0, 4, this);
    grdResultado->setObjectName(QStringLiteral("grdResultado"));
    grdResultado->setHorizontalHeaderLabels({QStringLiteral("Cliente"), QStringLiteral("Qtd"), QStringLiteral("UltCompra"), QStringLiteral("Pedido")});
    grdResultado->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdResultado->setSelectionBehavior(QAbstractItemView::SelectRows);
    v->addWidget(grdResultado, 1);
    auto* b = new QHBoxLayout;
    edtQtdTotal = new QLineEdit(this);
    edtQtdTotal->setObjectName(QStringLiteral("edtQtdTotal"));
    edtQtdTotal->setReadOnly(true);
    btnFechar = new QPushButton(QStringLiteral("Fechar"), this);
    btnFechar->setObjectName(QStringLiteral("btnFechar"));
    b->addWidget(new QLabel(QStringLiteral("Qtd Total:"), this));
    b->addWidget(edtQtdTotal);
    b->addStretch();
    b->addWidget(btnFechar);
    v->addLayout(b);
    // Filled before currentIndexChanged is connected, so loading the list does not run the product
    // query in mostraProduto.
    telefone::ui::carregaCombo(cbbProduto, *s.conn, QStringLiteral("select id_produto, descricao from produtos order by descricao"));
    connect(cbbProduto, &QComboBox::currentIndexChanged, this, &TfrmTeleMarketingSilmpesABC_Cliente_por_Produto::mostraProduto);
    // The lookup is optional; without the callback the button does nothing. Moving the combo to
    // the returned product updates the labels through the signal above when the index changes.
    connect(btnProduto, &QPushButton::clicked, this, [this] {
        if (m_s.consultaProduto)
            telefone::ui::posicionaCombo(cbbProduto, m_s.consultaProduto(this));
    });
    connect(btnPesquisar, &QPushButton::clicked, this, &TfrmTeleMarketingSilmpesABC_Cliente_por_Produto::pesquisar);
    connect(btnFechar, &QPushButton::clicked, this, &QDialog::reject);
    connect(grdResultado, &QTableWidget::cellDoubleClicked, this, &TfrmTeleMarketingSilmpesABC_Cliente_por_Produto::escolhe);
    for (const auto& [e, campo] : {std::pair {edtDe, "De"}, std::pair {edtAte, "Até"}})
        connect(e, &QLineEdit::editingFinished, this, [this, e, campo] {
            // Warns and takes the focus back, leaving the typed text in place to be corrected.
            if (!dataDe(e).isValid()) {
                m_s.avisa(QStringLiteral("Alerta"), platform::notADateText(QString::fromUtf8(campo), e->text()));
                e->setFocus();
            }
        });
    connect(grdResultado->horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int col) {
        // Indexed by grid column, so the order must match the header labels and the switch below.
        static const char* campos[] = {"Cliente", "Qtd", "DtUltima", "Pedido"};
        m_ordem.clica(QLatin1String(campos[col]));
        auto& l = m_ranking.linhas;
        std::stable_sort(l.begin(), l.end(), [&](const LinhaRanking& x, const LinhaRanking& y) {
            bool menor = false;
            switch (col) {
            case 0: menor = x.cliente < y.cliente; break;
            case 1: menor = x.qtd < y.qtd; break;
            case 2: menor = x.ultimaCompra < y.ultimaCompra; break;
            default: menor = x.pedido < y.pedido;
            }
            return menor;
        });
        // The sort is ascending and a descending order is made by reversing it, which also turns
        // ties around: A 5, B 5, C 7 becomes C, B, A.
        if (m_ordem.descendente)
            std::reverse(l.begin(), l.end());
        // The sender is now the header, not btnPesquisar, so existing rows are redrawn in their
        // new order without a query. With an empty ranking this does run the search.
        pesquisar();
    });
    cbbProduto->setFocus();
}

// Reads code, unit and brand of the selected product. A product without a unit still appears
// because of the left join, and one stocked under several brands shows the brand with the lowest
// codigo_marca. With no matching row the labels keep their captions alone.
void TfrmTeleMarketingSilmpesABC_Cliente_por_Produto::mostraProduto()
{
    const auto l = consultaLinhas(*m_s.conn,
                                  QStringLiteral("select p.codigo_produto, u.descricao as unidade, (select m.marca from estoque e "
                                                 "join marca m on m.codigo = e.codigo_marca where e.codigo = p.id_produto "
                                                 "order by e.codigo_marca limit 1) as marca from produtos p left join unidadeprod u "
                                                 "on u.codigo = p.unidade_saida where p.id_produto = :id"),
                                  {{QStringLiteral("id"), telefone::ui::codigoCombo(cbbProduto)}});
    lblCodigo->setText(QStringLiteral("Cód Produto: ") + (l.isEmpty() ? QString() : texto(l[0], QStringLiteral("codigo_produto"))));
    lblMarca->setText(QStringLiteral("Marca: ") + (l.isEmpty() ? QString() : texto(l[0], QStringLiteral("marca"))));
    lblUnidade->setText(QStringLiteral("Un: ") + (l.isEmpty() ? QString() : texto(l[0], QStringLiteral("unidade"))));
}

void TfrmTeleMarketingSilmpesABC_Cliente_por_Produto::pesquisar()
{
    // Queries on the search button, or when there is nothing to redraw; any other call reuses
    // m_ranking. A changed product or period therefore takes effect through the button once rows
    // are loaded.
    if (sender() == btnPesquisar || m_ranking.linhas.isEmpty()) {
        if (telefone::ui::codigoCombo(cbbProduto) <= 0) {
            m_s.avisa(QStringLiteral("Aviso"), QStringLiteral("Campo produto é obrigatório"));
            cbbProduto->setFocus();
            return;
        }
        m_ranking = rankingPorProduto(*m_s.conn, telefone::ui::codigoCombo(cbbProduto), dataDe(edtDe), dataDe(edtAte), m_visao);
    }
    // Sets the exact row count first, so rows left from a longer result disappear and setItem
    // below has cells to fill.
    grdResultado->setRowCount(static_cast<int>(m_ranking.linhas.size()));
    for (int r = 0; r < m_ranking.linhas.size(); ++r) {
        const auto& x = m_ranking.linhas[r];
        const QStringList t {x.cliente, x.qtd.format(u"#,##0.###"), x.ultimaCompra.toString(QStringLiteral("dd/MM/yyyy")),
                             QString::number(x.pedido)};
        for (int c = 0; c < 4; ++c)
            grdResultado->setItem(r, c, new QTableWidgetItem(t[c]));
    }
    // The total uses a mask without decimals, unlike the quantities in the rows, which may show up
    // to three.
    edtQtdTotal->setText(m_ranking.qtdTotal.format(u"#,##0"));
    // Only the button earns the no-sales message; a header click on an empty ranking stays silent.
    if (m_ranking.linhas.isEmpty() && sender() == btnPesquisar)
        m_s.avisa(QString(), QStringLiteral("Sem vendas encontradas para esse produto"));
    else if (!m_ranking.linhas.isEmpty())
        grdResultado->selectRow(0);
}

// Connected to a double-click, whose column argument is dropped. A row outside the ranking is
// ignored and the dialog stays open.
void TfrmTeleMarketingSilmpesABC_Cliente_por_Produto::escolhe(int linha)
{
    if (linha < 0 || linha >= m_ranking.linhas.size())
        return;
    // The agenda must be loaded before accept, since acceptance is what tells the caller that it
    // has changed.
    m_s.dm->carrega(agendaDoCliente(*m_s.conn, m_s.relogio, m_ranking.linhas[linha].idCliente));
    accept();
}

} // namespace kiv::sales::telemarketing::ui
