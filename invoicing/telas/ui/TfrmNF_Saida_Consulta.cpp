/*
 * Searches outgoing invoices by one number and lets the user pick a row. The radio buttons choose
 * the search kind, tipo() reads them, and btnPesquisarClick runs the matching statement in qryNf
 * and copies its rows to the grid. From then on the grid's current row drives the query's current
 * record, because the caller reads the chosen invoice from qryNf after accept(). Changing the kind
 * or showing the dialog again closes the query and empties the grid, so rows found under one kind
 * can't be accepted under another.
 */
#include "invoicing/telas/ui/TfrmNF_Saida_Consulta.h"

#include "platform/ui/DialogService.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QTableWidget>
#include <QVBoxLayout>

namespace kiv::invoicing::telas::ui {

namespace {

// Query fields in grid column order. They must match the five header labels set in the
// constructor, since preencheGrade fills the columns by walking this list.
const char* const kCampos[] = {"demi", "pedido", "modelo", "nnf", "status"};

} // namespace

TfrmNF_Saida_Consulta::TfrmNF_Saida_Consulta(platform::db::Connection& conn, Servicos s, QWidget* parent)
    : QDialog(parent), qryNf(conn), m_s(std::move(s))
{
    setObjectName(QStringLiteral("frmNF_Saida_Consulta"));
    setWindowTitle(QStringLiteral("Consulta NF"));
    resize(640, 420);
    auto* v = new QVBoxLayout(this);
    auto* linha = new QHBoxLayout;
    linha->addWidget(new QLabel(QStringLiteral("Pesquisa"), this));
    edtPesquisa = new QLineEdit(this);
    edtPesquisa->setObjectName(QStringLiteral("edtPesquisa"));
    // Numbers only: every kind searches an integer column.
    edtPesquisa->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,9}")), edtPesquisa));
    edtPesquisa->installEventFilter(this);
    linha->addWidget(edtPesquisa, 1);
    btnConsulta = new QPushButton(QStringLiteral("..."), this);
    btnConsulta->setObjectName(QStringLiteral("btnConsulta"));
    linha->addWidget(btnConsulta);
    btnPesquisar = new QPushButton(QStringLiteral("Pesquisar"), this);
    btnPesquisar->setObjectName(QStringLiteral("btnPesquisar"));
    linha->addWidget(btnPesquisar);
    v->addLayout(linha);
    auto* tipos = new QHBoxLayout;
    const auto radio = [this, tipos](const QString& texto, const char* nome) {
        auto* r = new QRadioButton(texto, this);
        r->setObjectName(QString::fromLatin1(nome));
        tipos->addWidget(r);
        // toggled fires both for the button losing the check and for the one gaining it; testing
        // marcado closes the list once per change.
        connect(r, &QRadioButton::toggled, this, [this](bool marcado) {
            if (marcado)
                fechaLista();
        });
        return r;
    };
    rbPedido = radio(QStringLiteral("Pedido"), "rbPedido");
    rbNFe = radio(QStringLiteral("NFe"), "rbNFe");
    rbDevolucao = radio(QStringLiteral("Devolução"), "rbDevolucao");
    rbNFCe = radio(QStringLiteral("NFCe"), "rbNFCe");
    tipos->addStretch();
    v->addLayout(tipos);
    grdNf = new QTableWidget(0, 5, this);
    grdNf->setObjectName(QStringLiteral("grdNf"));
    grdNf->setHorizontalHeaderLabels({QStringLiteral("Data"), QStringLiteral("Pedido"), QStringLiteral("Modelo"),
                                      QStringLiteral("NúmeroNF"), QStringLiteral("Status")});
    grdNf->setSelectionBehavior(QAbstractItemView::SelectRows);
    grdNf->setSelectionMode(QAbstractItemView::SingleSelection);
    grdNf->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdNf->horizontalHeader()->setStretchLastSection(true);
    grdNf->installEventFilter(this);
    v->addWidget(grdNf, 1);
    auto* botoes = new QHBoxLayout;
    botoes->addStretch();
    btnSelecionar = new QPushButton(QStringLiteral("Selecionar"), this);
    btnSelecionar->setObjectName(QStringLiteral("btnSelecionar"));
    btnCancelar = new QPushButton(QStringLiteral("Cancelar"), this);
    btnCancelar->setObjectName(QStringLiteral("btnCancelar"));
    botoes->addWidget(btnSelecionar);
    botoes->addWidget(btnCancelar);
    v->addLayout(botoes);
    // Has to come after grdNf is created: checking the button fires the toggled handler, and
    // fechaLista touches the grid.
    rbPedido->setChecked(true);

    connect(btnPesquisar, &QPushButton::clicked, this, &TfrmNF_Saida_Consulta::btnPesquisarClick);
    connect(btnConsulta, &QPushButton::clicked, this, &TfrmNF_Saida_Consulta::btnConsultaClick);
    connect(btnSelecionar, &QPushButton::clicked, this, &TfrmNF_Saida_Consulta::btnSelecionarClick);
    connect(btnCancelar, &QPushButton::clicked, this, &QDialog::reject);
    connect(grdNf, &QTableWidget::cellDoubleClicked, this, [this] { btnSelecionarClick(); });
    // Grid rows count from 0 and query records from 1, so row 2 moves the query to record 3. The
    // range test drops the -1 the grid reports when it loses its rows.
    connect(grdNf, &QTableWidget::currentCellChanged, this, [this](int linhaAtual) {
        if (qryNf.isActive() && linhaAtual >= 0 && linhaAtual < qryNf.recordCount())
            qryNf.setRecNo(linhaAtual + 1);
    });
}

// The %1 placeholder becomes the column returned as `pedido`, which differs by kind, so the grid
// and the caller can read one fixed set of field names.
QString TfrmNF_Saida_Consulta::sqlConsulta(Tipo tipo)
{
    const QString campos = QStringLiteral("select nf.id_nf_saida, nf.demi, %1 as pedido, nf.modelo, ne.nnf, ne.status "
                                          "from nf_saida nf left join nf_saida_envios ne on ne.id_nf_saida=nf.id_nf_saida ");
    const QString pedidos = QStringLiteral("left join nf_saida_pedidos np on np.id_nf_saida=nf.id_nf_saida ");
    switch (tipo) {
    // The order number may be on the invoice itself or in nf_saida_pedidos. The left join keeps
    // invoices with no linked order, so the nf.num_pedido test can still find them.
    case Tipo::Pedido:
        return campos.arg(QStringLiteral("np.num_pedido")) + pedidos
               + QStringLiteral("where (np.num_pedido= :pesq or nf.num_pedido= :pesq)");
    case Tipo::Devolucao:
        return campos.arg(QStringLiteral("nf.num_pedido_devolucao")) + pedidos
               + QStringLiteral("where nf.num_pedido_devolucao= :pesq");
    // Filtering on ne.nnf drops invoices without an nf_saida_envios row, despite the left join.
    // NF-e (55) and NFC-e (65) can carry the same number, so modelo tells them apart.
    case Tipo::NFe:
        return campos.arg(QStringLiteral("nf.num_pedido")) + QStringLiteral("where ne.nnf= :pesq and nf.modelo='55'");
    case Tipo::NFCe:
        return campos.arg(QStringLiteral("nf.num_pedido")) + QStringLiteral("where ne.nnf= :pesq and nf.modelo='65'");
    }
    return {};
}

TfrmNF_Saida_Consulta::Tipo TfrmNF_Saida_Consulta::tipo() const
{
    if (rbDevolucao->isChecked())
        return Tipo::Devolucao;
    if (rbNFe->isChecked())
        return Tipo::NFe;
    if (rbNFCe->isChecked())
        return Tipo::NFCe;
    return Tipo::Pedido;
}

void TfrmNF_Saida_Consulta::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    rbPedido->setChecked(true);
    // Called directly because setChecked emits nothing when Pedido is already checked, and the
    // previous result would then stay on screen.
    fechaLista();
    edtPesquisa->clear();
    edtPesquisa->setFocus();
}

void TfrmNF_Saida_Consulta::fechaLista()
{
    // With the query closed first, the currentCellChanged handler ignores signals from emptying
    // the grid, and btnSelecionarClick has nothing to accept.
    qryNf.close();
    grdNf->setRowCount(0);
}

void TfrmNF_Saida_Consulta::btnPesquisarClick()
{
    const QString texto = edtPesquisa->text().trimmed();
    if (texto.isEmpty()) {
        if (m_s.dialogs)
            m_s.dialogs->alert(QStringLiteral("Alerta"), QStringLiteral("Digite um número para pesquisar"));
        return;
    }
    // Read once, so the statement and the header of column 1 follow the same kind.
    const Tipo t = tipo();
    qryNf.close();
    qryNf.setSql(sqlConsulta(t));
    qryNf.setParam(QStringLiteral("pesq"), texto.toLongLong());
    qryNf.open();
    grdNf->horizontalHeaderItem(1)->setText(t == Tipo::Devolucao ? QStringLiteral("Devolução") : QStringLiteral("Pedido"));
    preencheGrade();
    // With focus on the grid, Enter accepts the current row through eventFilter.
    grdNf->setFocus();
}

void TfrmNF_Saida_Consulta::preencheGrade()
{
    grdNf->setRowCount(0);
    if (!qryNf.isActive())
        return;
    grdNf->setRowCount(qryNf.recordCount());
    int linha = 0;
    for (qryNf.first(); !qryNf.eof(); qryNf.next(), ++linha) {
        int coluna = 0;
        for (const char* campo : kCampos) {
            const auto& f = qryNf.fieldByName(QString::fromLatin1(campo));
            // A null field becomes an empty cell. A non-null demi is formatted as a date instead,
            // so 5 March 2024 shows as 05/03/2024.
            QString texto = f.isNull() ? QString() : f.asString().trimmed();
            if (!f.isNull() && QString::fromLatin1(campo) == QLatin1String("demi"))
                texto = f.asDate().toString(QStringLiteral("dd/MM/yyyy"));
            grdNf->setItem(linha, coluna++, new QTableWidgetItem(texto));
        }
    }
    // The loop leaves the query at its end; going back to the first record makes it agree with the
    // grid row selected next.
    qryNf.first();
    if (grdNf->rowCount() > 0)
        grdNf->setCurrentCell(0, 0);
}

// Only Pedido and Devolucao have a lookup. For the other kinds, a lookup that isn't set or one
// closed without a choice, the typed text stays as it was. A choice only fills the field; the
// search still has to be started.
void TfrmNF_Saida_Consulta::btnConsultaClick()
{
    std::optional<int> escolhido;
    if (tipo() == Tipo::Pedido && m_s.consultaPedido)
        escolhido = m_s.consultaPedido(this);
    else if (tipo() == Tipo::Devolucao && m_s.consultaGarantia)
        escolhido = m_s.consultaGarantia(this);
    if (escolhido)
        edtPesquisa->setText(QString::number(*escolhido));
}

void TfrmNF_Saida_Consulta::btnSelecionarClick()
{
    // Without a result row the dialog stays open, so an accepted dialog leaves qryNf open on a
    // record.
    if (qryNf.isActive() && !qryNf.isEmpty())
        accept();
}

bool TfrmNF_Saida_Consulta::eventFilter(QObject* o, QEvent* e)
{
    if (e->type() == QEvent::KeyPress) {
        const int tecla = static_cast<QKeyEvent*>(e)->key();
        // Returning true consumes Enter, so QDialog doesn't also press its default button; focus
        // just moves to the next widget.
        if (o == edtPesquisa && (tecla == Qt::Key_Return || tecla == Qt::Key_Enter)) {
            focusNextChild();
            return true;
        }
        if (o == grdNf && (tecla == Qt::Key_Return || tecla == Qt::Key_Enter)) {
            btnSelecionarClick();
            return true;
        }
        if (o == grdNf && tecla == Qt::Key_Escape) {
            reject();
            return true;
        }
    }
    return QDialog::eventFilter(o, e);
}

} // namespace kiv::invoicing::telas::ui
