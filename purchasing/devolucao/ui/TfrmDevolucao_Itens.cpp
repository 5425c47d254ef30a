/*
 * Lets the user choose how much of each item of one order comes back and for what reason. The
 * caller runs abre with the order number before showing the window; abre loads reasons and items
 * into memory and mostra draws them. Edits go straight from the grid into m_itens, through leLinha
 * for the quantity and the row's combo for the reason. The two closing buttons therefore just set
 * the modal result, and the caller reads itens() after an Ok.
 */
#include "purchasing/devolucao/ui/TfrmDevolucao_Itens.h"

#include "invoicing/Linhas.h"
#include "platform/ui/DialogService.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QVBoxLayout>

namespace kiv::purchasing::devolucao::ui {

namespace {
QString qtd(const Decimal& d) { return d.format(u"#,##0.###"); }
} // namespace

TfrmDevolucao_Itens::TfrmDevolucao_Itens(ServicosDevolucao servicos, QWidget* parent)
    : BaseWindow(parent), m_s(std::move(servicos))
{
    setObjectName(QStringLiteral("frmDevolucao_Itens"));
    setWindowTitle(QString::fromUtf8("Devolução Itens"));
    resize(860, 380);
    auto* v = new QVBoxLayout(this);
    grdItens = new QTableWidget(0, 9, this);
    grdItens->setObjectName(QStringLiteral("grdItens"));
    // Two columns are found by position further down: 5 is the quantity to return, which leLinha
    // reads, and 8 holds the reason combo. Moving a column means changing those numbers too.
    grdItens->setHorizontalHeaderLabels({QString::fromUtf8("Código"), QString::fromUtf8("Descrição"), QStringLiteral("Marca"),
                                         QStringLiteral("Qtde"), QStringLiteral("Devolvida"), QStringLiteral("A Devolver"),
                                         QStringLiteral("Desc. %"), QString::fromUtf8("Preço"), QStringLiteral("Motivo")});
    grdItens->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
    v->addWidget(grdItens);
    auto* b = new QHBoxLayout;
    btnTodos = new QPushButton(QStringLiteral("&Todos"), this);
    btnTodos->setObjectName(QStringLiteral("btnTodos"));
    btnGravar = new QPushButton(QStringLiteral("&Gravar"), this);
    btnGravar->setObjectName(QStringLiteral("btnGravar"));
    btnCancelar = new QPushButton(QStringLiteral("Cancelar"), this);
    btnCancelar->setObjectName(QStringLiteral("btnCancelar"));
    b->addWidget(btnTodos);
    b->addStretch();
    b->addWidget(btnGravar);
    b->addWidget(btnCancelar);
    v->addLayout(b);
    setCancelButton(btnCancelar);
    connect(btnTodos, &QPushButton::clicked, this, [this] { btnTodosClick(); });
    connect(btnGravar, &QPushButton::clicked, this, [this] { btnGravarClick(); });
    connect(btnCancelar, &QPushButton::clicked, this, [this] { btnCancelarClick(); });
    connect(grdItens, &QTableWidget::cellChanged, this, [this](int linha, int) { leLinha(linha); });
}

void TfrmDevolucao_Itens::abre(int numPedido)
{
    m_motivos.clear();
    for (const auto& l : invoicing::linhas(*m_s.conn, QStringLiteral("select codigo, descricao from motivodevolucao order by descricao")))
        m_motivos.append({l.inteiro(QStringLiteral("codigo")), l.txt(QStringLiteral("descricao"))});
    m_itens = itensPedido(*m_s.conn, numPedido);
    mostra();
    grdItens->setFocus();
}

void TfrmDevolucao_Itens::mostra()
{
    // setItem below raises cellChanged, which leads to leLinha; the flag makes it return at once,
    // so the fill is not taken for user input.
    m_mostrando = true;
    grdItens->setRowCount(static_cast<int>(m_itens.size()));
    for (int r = 0; r < m_itens.size(); ++r) {
        const ItemPedido& i = m_itens[r];
        const QStringList textos {i.codigo, i.descricao, i.marca, qtd(i.quantidade), qtd(i.quantidadeDevolvida),
                                  qtd(i.quantidadeADevolver), i.desconto.format(u"##0.00"), i.preco.format(u"##0.00")};
        for (int c = 0; c < textos.size(); ++c) {
            auto* it = new QTableWidgetItem(textos[c]);
            if (c != 5)
                it->setFlags(it->flags() & ~Qt::ItemIsEditable);
            grdItens->setItem(r, c, it);
        }
        auto* motivo = new QComboBox(grdItens);
        motivo->addItem(QString(), 0);
        for (const auto& [codigo, descricao] : m_motivos)
            motivo->addItem(descricao, codigo);
        motivo->setCurrentIndex(std::max(0, motivo->findData(i.iidMotivo)));
        // Connected after the combo is filled: the first addItem already changes the current
        // index, and a handler bound by then would turn a stored reason 3 into 0 before findData
        // looks for it. The captured r must stay the item's index in m_itens, so the rows may not
        // be sorted.
        connect(motivo, &QComboBox::currentIndexChanged, this, [this, r, motivo] {
            if (r < m_itens.size())
                m_itens[r].iidMotivo = motivo->currentData().toInt();
        });
        grdItens->setCellWidget(r, 8, motivo);
    }
    m_mostrando = false;
}

void TfrmDevolucao_Itens::leLinha(int linha)
{
    if (m_mostrando || linha < 0 || linha >= m_itens.size() || !grdItens->item(linha, 5))
        return;
    ItemPedido& i = m_itens[linha];
    const auto q = Decimal::tryParse(grdItens->item(linha, 5)->text(), QLatin1Char(','));
    // Accepts zero up to what can still come back. With quantidade 10 and quantidadeDevolvida 4, 6
    // passes and 7 is refused, as are negative numbers and unreadable text. The cell then gets the
    // last accepted quantity back, under m_mostrando so that setText does not re-enter here.
    if (!q || *q > i.quantidade - i.quantidadeDevolvida || *q < Decimal(0)) {
        m_s.dialogs->alert(QStringLiteral("Alerta"), QString::fromUtf8("Quantidade não permitida"));
        m_mostrando = true;
        grdItens->item(linha, 5)->setText(qtd(i.quantidadeADevolver));
        m_mostrando = false;
        return;
    }
    i.quantidadeADevolver = *q;
}

void TfrmDevolucao_Itens::btnTodosClick()
{
    devolveTodos(*m_s.conn, m_itens);
    mostra();
}

void TfrmDevolucao_Itens::btnGravarClick() { setModalResult(platform::ui::ModalResult::Ok); }
void TfrmDevolucao_Itens::btnCancelarClick() { setModalResult(platform::ui::ModalResult::Cancel); }

} // namespace kiv::purchasing::devolucao::ui
