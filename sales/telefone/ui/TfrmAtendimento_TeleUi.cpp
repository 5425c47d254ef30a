// The telephone order window's controls and keys, apart from what the handlers do.
#include "sales/telefone/ui/TfrmAtendimento_Tele.h"

#include "sales/telefone/ui/GradeLinhas.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace kiv::sales::telefone::ui {

namespace {

// Builds the order window's controls and routes clicks and keys to the class's handlers. buildUi
// lays the window out from top to bottom: the toolbar, the register line, the header grid, the
// item table, the totals and the button row. It makes the connections last, so a handler finds its
// controls in place. keyPressEvent turns Enter into a walk through the fields, with shortcuts to
// the product look-up, the caller dialog and the save. m_editando and m_mostrando, shared with the
// handlers, decide whether a freight change or a key may act on the order.
QLineEdit* edit(QWidget* pai, bool somenteLeitura = false)
{
    auto* e = new QLineEdit(pai);
    e->setReadOnly(somenteLeitura);
    return e;
}

} // namespace

void TfrmAtendimento_Tele::buildUi()
{
    // The layout is installed on the window, and each control gets the window as parent, so Qt
    // frees them all with it and nothing here is deleted by hand.
    auto* v = new QVBoxLayout(this);
    auto* tb = new QHBoxLayout;
    btnAbre = botao(QStringLiteral("Abre"), this, tb);
    btnAbre->setObjectName(QStringLiteral("btnAbre"));
    btnFinVenda = botao(QStringLiteral("Fin. Venda"), this, tb);
    btnFinVenda->setObjectName(QStringLiteral("btnFinVenda"));
    btnProduto = botao(QStringLiteral("Produto"), this, tb);
    btnProduto->setObjectName(QStringLiteral("btnProduto"));
    btnClientesTb = botao(QStringLiteral("Clientes"), this, tb);
    btnClientesTb->setObjectName(QStringLiteral("btnClientesTb"));
    btnImprimir = botao(QStringLiteral("Imprimir"), this, tb);
    btnImprimir->setObjectName(QStringLiteral("btnImprimir"));
    btnRecupera = botao(QStringLiteral("Recupera"), this, tb);
    btnRecupera->setObjectName(QStringLiteral("btnRecupera"));
    btnRelEntrega = botao(QStringLiteral("Rel Entrega"), this, tb);
    btnRelEntrega->setObjectName(QStringLiteral("btnRelEntrega"));
    btnFecha = botao(QStringLiteral("Fecha"), this, tb);
    btnFecha->setObjectName(QStringLiteral("btnFecha"));
    btnAjuda = botao(QStringLiteral("Ajuda"), this, tb);
    btnAjuda->setObjectName(QStringLiteral("btnAjuda"));
    tb->addStretch();
    v->addLayout(tb);
    auto* cab = new QHBoxLayout;
    lblCaixa = new QLabel(this);
    lblCaixa->setObjectName(QStringLiteral("lblCaixa"));
    lblUsuario = new QLabel(this);
    lblUsuario->setObjectName(QStringLiteral("lblUsuario"));
    lblNumCaixa = new QLabel(this);
    lblNumCaixa->setObjectName(QStringLiteral("lblNumCaixa"));
    cab->addWidget(lblCaixa);
    cab->addStretch();
    cab->addWidget(new QLabel(QStringLiteral("Usuário:"), this));
    cab->addWidget(lblUsuario);
    cab->addWidget(new QLabel(QStringLiteral("Caixa:"), this));
    cab->addWidget(lblNumCaixa);
    v->addLayout(cab);

    auto* g = new QGridLayout;
    edtNumPedido = edit(this, true);
    edtNumPedido->setObjectName(QStringLiteral("edtNumPedido"));
    btnPedidos = new QPushButton(QStringLiteral("..."), this);
    btnPedidos->setObjectName(QStringLiteral("btnPedidos"));
    // QDialog makes its push buttons auto-default, which lets Enter press them. Switching that off
    // keeps the two "..." buttons from being picked as the dialog's default while Enter is used to
    // walk through the fields.
    btnPedidos->setAutoDefault(false);
    edtStatus = edit(this, true);
    edtStatus->setObjectName(QStringLiteral("edtStatus"));
    edtStatus->setStyleSheet(QStringLiteral("color: red"));
    edtData = edit(this, true);
    edtData->setObjectName(QStringLiteral("edtData"));
    edtHora = edit(this, true);
    edtHora->setObjectName(QStringLiteral("edtHora"));
    cbbCliente = new QComboBox(this);
    cbbCliente->setObjectName(QStringLiteral("cbbCliente"));
    btnClientes = new QPushButton(QStringLiteral("..."), this);
    btnClientes->setObjectName(QStringLiteral("btnClientes"));
    btnClientes->setAutoDefault(false);
    cbbVendedor = new QComboBox(this);
    cbbVendedor->setObjectName(QStringLiteral("cbbVendedor"));
    cbbModalidade = new QComboBox(this);
    cbbModalidade->setObjectName(QStringLiteral("cbbModalidade"));
    cbbCondicao = new QComboBox(this);
    cbbCondicao->setObjectName(QStringLiteral("cbbCondicao"));
    cbbTipoEntrega = new QComboBox(this);
    cbbTipoEntrega->setObjectName(QStringLiteral("cbbTipoEntrega"));
    // The blank first entry is what the box shows at the start, so ENTREGA or RETIRA is set by a
    // deliberate choice.
    cbbTipoEntrega->addItems({QString(), QStringLiteral("ENTREGA"), QStringLiteral("RETIRA")});
    cbbEntregador = new QComboBox(this);
    cbbEntregador->setObjectName(QStringLiteral("cbbEntregador"));
    mmoObs = new QPlainTextEdit(this);
    mmoObs->setObjectName(QStringLiteral("mmoObs"));
    mmoObs->setMaximumHeight(60);
    int r = 0;
    // Puts a label, its field and an optional button side by side in the grid. It captures r by
    // reference, so each call uses the row as it stands then, and ++r between calls starts the
    // next line. The left group begins at column 0 and can use 0, 1 and 2 (label, field, button);
    // the right group begins at 3 and uses 3 and 4. A left group with a fourth widget would run
    // into the right one.
    const auto par = [&](const QString& rotulo, QWidget* w, int col, QWidget* extra = nullptr) {
        g->addWidget(new QLabel(rotulo, this), r, col);
        g->addWidget(w, r, col + 1);
        if (extra)
            g->addWidget(extra, r, col + 2);
    };
    par(QStringLiteral("Nº Pedido"), edtNumPedido, 0, btnPedidos);
    par(QStringLiteral("Status do Pedido"), edtStatus, 3);
    ++r;
    par(QStringLiteral("Data do Pedido"), edtData, 0);
    par(QStringLiteral("Hora do Pedido"), edtHora, 3);
    ++r;
    par(QStringLiteral("Cliente"), cbbCliente, 0, btnClientes);
    par(QStringLiteral("Vendedor"), cbbVendedor, 3);
    ++r;
    par(QStringLiteral("Modalidade Pgto"), cbbModalidade, 0);
    par(QStringLiteral("Condição Pgto"), cbbCondicao, 3);
    ++r;
    par(QStringLiteral("Tipo Entrega"), cbbTipoEntrega, 0);
    par(QStringLiteral("Entregador:"), cbbEntregador, 3);
    ++r;
    par(QStringLiteral("OBS"), mmoObs, 0);
    v->addLayout(g);

    // The column count and the headings both come from titulosItensTele, so they cannot differ.
    // The ColunaItemTele indexes used here and in keyPressEvent have to follow the order of that
    // list.
    dbgrdd = new QTableWidget(0, static_cast<int>(titulosItensTele().size()), this);
    dbgrdd->setObjectName(QStringLiteral("dbgrdd"));
    dbgrdd->setHorizontalHeaderLabels(titulosItensTele());
    dbgrdd->verticalHeader()->setVisible(false);
    dbgrdd->horizontalHeader()->setSectionResizeMode(ColunaItemTele::Descricao, QHeaderView::Stretch);
    // The stretch of 1 gives the table the spare height when the window grows; the rows of
    // controls around it keep theirs.
    v->addWidget(dbgrdd, 1);

    auto* t = new QHBoxLayout;
    edtTotalBruto = edit(this, true);
    edtTotalBruto->setObjectName(QStringLiteral("edtTotalBruto"));
    edtPercDesconto = edit(this);
    edtPercDesconto->setObjectName(QStringLiteral("edtPercDesconto"));
    cbbFrete = new QComboBox(this);
    cbbFrete->setObjectName(QStringLiteral("cbbFrete"));
    edtTotalLiquido = edit(this, true);
    edtTotalLiquido->setObjectName(QStringLiteral("edtTotalLiquido"));
    t->addWidget(new QLabel(QStringLiteral("Total Bruto"), this));
    t->addWidget(edtTotalBruto);
    t->addWidget(new QLabel(QStringLiteral("−  Desc Pedido (%)"), this));
    t->addWidget(edtPercDesconto);
    t->addWidget(new QLabel(QStringLiteral("+  Valor do Frete"), this));
    t->addWidget(cbbFrete);
    t->addWidget(new QLabel(QStringLiteral("=  Total Liquido"), this));
    t->addWidget(edtTotalLiquido);
    v->addLayout(t);

    auto* cb = new QHBoxLayout;
    btnNovo = botao(QStringLiteral("&Novo"), this, cb);
    btnNovo->setObjectName(QStringLiteral("btnNovo"));
    btnModificar = botao(QStringLiteral("&Modificar"), this, cb);
    btnModificar->setObjectName(QStringLiteral("btnModificar"));
    btnExcluirPedido = botao(QStringLiteral("&Excluir Pedido"), this, cb);
    btnExcluirPedido->setObjectName(QStringLiteral("btnExcluirPedido"));
    btnExcluirItem = botao(QStringLiteral("&Excluir Item"), this, cb);
    btnExcluirItem->setObjectName(QStringLiteral("btnExcluirItem"));
    btnGravar = botao(QStringLiteral("&Gravar"), this, cb);
    btnGravar->setObjectName(QStringLiteral("btnGravar"));
    btnCancela = botao(QStringLiteral("&Cancela"), this, cb);
    btnCancela->setObjectName(QStringLiteral("btnCancela"));
    btnPrimeiro = botao(QStringLiteral("&Primeiro"), this, cb);
    btnPrimeiro->setObjectName(QStringLiteral("btnPrimeiro"));
    btnAnterior = botao(QStringLiteral("&Anterior"), this, cb);
    btnAnterior->setObjectName(QStringLiteral("btnAnterior"));
    btnProximo = botao(QStringLiteral("P&róximo"), this, cb);
    btnProximo->setObjectName(QStringLiteral("btnProximo"));
    btnUltimo = botao(QStringLiteral("Ú&ltimo"), this, cb);
    btnUltimo->setObjectName(QStringLiteral("btnUltimo"));
    btnFechar = botao(QStringLiteral("&Fechar"), this, cb);
    btnFechar->setObjectName(QStringLiteral("btnFechar"));
    v->addLayout(cb);

    // Connecting only now means that filling the delivery types and setting up the table above
    // cannot call a handler while the window is half built.
    connect(btnAbre, &QPushButton::clicked, this, &TfrmAtendimento_Tele::abre);
    connect(btnFinVenda, &QPushButton::clicked, this, &TfrmAtendimento_Tele::finVenda);
    connect(btnProduto, &QPushButton::clicked, this, &TfrmAtendimento_Tele::produto);
    connect(btnClientesTb, &QPushButton::clicked, this, &TfrmAtendimento_Tele::clientes);
    connect(btnImprimir, &QPushButton::clicked, this, &TfrmAtendimento_Tele::imprimir);
    connect(btnRecupera, &QPushButton::clicked, this, &TfrmAtendimento_Tele::recupera);
    connect(btnRelEntrega, &QPushButton::clicked, this, &TfrmAtendimento_Tele::relEntrega);
    connect(btnFecha, &QPushButton::clicked, this, &TfrmAtendimento_Tele::fecha);
    connect(btnNovo, &QPushButton::clicked, this, &TfrmAtendimento_Tele::novo);
    connect(btnModificar, &QPushButton::clicked, this, &TfrmAtendimento_Tele::modifica);
    connect(btnExcluirPedido, &QPushButton::clicked, this, &TfrmAtendimento_Tele::excluiPedido);
    connect(btnExcluirItem, &QPushButton::clicked, this, &TfrmAtendimento_Tele::excluiItem);
    connect(btnGravar, &QPushButton::clicked, this, &TfrmAtendimento_Tele::gravar);
    connect(btnCancela, &QPushButton::clicked, this, &TfrmAtendimento_Tele::cancela);
    connect(btnPrimeiro, &QPushButton::clicked, this, &TfrmAtendimento_Tele::primeiro);
    connect(btnAnterior, &QPushButton::clicked, this, &TfrmAtendimento_Tele::anterior);
    connect(btnProximo, &QPushButton::clicked, this, &TfrmAtendimento_Tele::proximo);
    connect(btnUltimo, &QPushButton::clicked, this, &TfrmAtendimento_Tele::ultimo);
    // Not to be confused with btnFecha above: that one runs fecha(), while btnFechar only ends the
    // dialog, with no handler of this class in between.
    connect(btnFechar, &QPushButton::clicked, this, &QDialog::accept);
    connect(btnPedidos, &QPushButton::clicked, this, &TfrmAtendimento_Tele::buscaPedido);
    connect(btnClientes, &QPushButton::clicked, this, &TfrmAtendimento_Tele::clienteTelefone);
    // cellChanged is emitted for cells set by code as well as for those typed by the user, so
    // filling the table reaches itemEditado too unless the signals are blocked.
    connect(dbgrdd, &QTableWidget::cellChanged, this, &TfrmAtendimento_Tele::itemEditado);
    // The freight box also changes when code shows an order, so it acts only in editing and
    // outside such a display; otherwise showing an order would write half-filled boxes back into
    // it. leTela goes before totais so that the order has taken in the boxes when the totals are
    // worked out.
    connect(cbbFrete, &QComboBox::currentIndexChanged, this, [this] {
        if (m_editando && !m_mostrando) {
            leTela();
            totais();
        }
    });
}

// Receives the keys that the focused control did not use itself. The tests run from special to
// general and the first match ends the method, so the plain step to the next field must stay below
// the Enter shortcuts or they would never be reached.
void TfrmAtendimento_Tele::keyPressEvent(QKeyEvent* e)
{
    // Key_Return is the main key and Key_Enter the one on the numeric keypad; both count as Enter.
    const bool enter = e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter;
    // The table itself must have the focus. While a cell is being typed in, the focus is on the
    // cell's editor, so that Enter does not open the product look-up.
    if (enter && m_editando && dbgrdd->hasFocus() && dbgrdd->currentColumn() == ColunaItemTele::Codigo) {
        produto();
        return;
    }
    // With code 0 in the customer box, Enter asks for the caller by telephone. With any other code
    // it falls through to the step to the next field.
    if (enter && cbbCliente->hasFocus() && codigoCombo(cbbCliente) == 0) {
        clienteTelefone();
        return;
    }
    // The net total is read-only but can take the focus, which makes it the end of the walk: Enter
    // here saves. m_editando is not tested at this point, so gravar is called in either state.
    if (enter && edtTotalLiquido->hasFocus()) {
        gravar();
        return;
    }
    // F5 jumps from the items to the totals. In creation order the next stops are the discount,
    // the freight and the net total, so three Enters lead to the last box and a fourth calls
    // gravar.
    if (e->key() == Qt::Key_F5 && m_editando) {
        edtTotalBruto->setFocus();
        return;
    }
    // The notes need Enter for a new line and the table has its own use for it, so neither gives
    // the focus away.
    if (enter && !mmoObs->hasFocus() && !dbgrdd->hasFocus()) {
        focusNextChild();
        return;
    }
    // Whatever is left goes to QDialog, which among other things closes the window on Esc.
    QDialog::keyPressEvent(e);
}

} // namespace kiv::sales::telefone::ui
