/*
 * Lists purchase invoices by period and supplier, with their sum, the items of the current invoice
 * and a printed report. "Filtrar" opens qry1 and fills the total; moves in qry1 come back through
 * ds1 and reopen qry2 for the item grid. The report prints what qry1 holds, so a filter has to be
 * run first. qry1, the date boxes and the supplier combo are inherited from JanelaComprasNf, and
 * showing the window resets them.
 */
#include "purchasing/pedidos/ui/TfrmRel_Compras_Fornecedor.h"

#include "platform/report/DatasetDataSource.h"
#include "platform/report/Report.h"
#include "platform/ui/DbGrid.h"
#include "platform/ui/DbLookupComboBox.h"
#include "platform/ui/Edit.h"
#include "platform/ui/UnhandledError.h"
#include "shell/ui/TfrmLoading.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace kiv::purchasing::pedidos::ui {

using platform::ui::DbGrid;
using platform::ui::guarded;

// Places the inherited controls beside the ones created here and wires the two grids as master and
// detail. The clicks run through guarded, as Qt does not support exceptions that leave a slot.
TfrmRel_Compras_Fornecedor::TfrmRel_Compras_Fornecedor(ServicosPedidos servicos, shell::Tdmgeral& dm, QWidget* parent)
    : JanelaComprasNf(std::move(servicos), dm, parent)
{
    setObjectName(QStringLiteral("TfrmRel_Compras_Fornecedor"));
    setWindowTitle(QStringLiteral("Relatório de Compras por Fornecedor"));
    resize(900, 600);
    // qry2 belongs to this class and gets its connection here, before ds1 can ask for an invoice's
    // items.
    qry2.setConnection(*m_s.conexao);
    ds1.setDataset(&qry1);
    ds2.setDataset(&qry2);
    ds1.onDataChange = [this](platform::db::Field* campo) {
        // a new current invoice, or the list opened or closed; a value of the row does not change it
        if (!campo)
            ds1DataChange();
    };

    auto* layout = new QVBoxLayout(this);
    auto* topo = new QHBoxLayout;
    topo->addWidget(chk1);
    topo->addWidget(new QLabel(QStringLiteral("Data Inicial"), this));
    topo->addWidget(MEDDataInicio);
    topo->addWidget(new QLabel(QStringLiteral("Data Final"), this));
    topo->addWidget(MEDDataFim);
    topo->addWidget(new QLabel(QStringLiteral("Fornecedor"), this));
    topo->addWidget(dblkcbbFornecedor, 1);
    topo->addWidget(btnFornecedor);
    btn1 = new QPushButton(QStringLiteral("Filtrar"), this);
    btn1->setObjectName(QStringLiteral("btn1"));
    btn1->setAutoDefault(false);
    topo->addWidget(btn1);
    layout->addLayout(topo);

    dbgrd1 = new DbGrid(this);
    dbgrd1->setObjectName(QStringLiteral("dbgrd1"));
    dbgrd1->setDataSource(&ds1);
    dbgrd1->setColumns({
        {.fieldName = QStringLiteral("numero_nf"), .title = QStringLiteral("NF"), .width = 80, .visible = true},
        {.fieldName = QStringLiteral("razao_social"), .title = QStringLiteral("Fornecedor"), .width = 380, .visible = true},
        {.fieldName = QStringLiteral("data_emissao"), .title = QStringLiteral("Data"), .width = 90, .visible = true},
        {.fieldName = QStringLiteral("vnf"), .title = QStringLiteral("Total"), .width = 100, .visible = true},
        {.fieldName = QStringLiteral("status"), .title = QStringLiteral("Status"), .width = 100, .visible = true},
    });
    layout->addWidget(dbgrd1, 3);

    dbgrd2 = new DbGrid(this);
    dbgrd2->setObjectName(QStringLiteral("dbgrd2"));
    dbgrd2->setDataSource(&ds2);
    dbgrd2->setColumns({
        {.fieldName = QStringLiteral("codigo_produto"), .title = QStringLiteral("Código"), .width = 110, .visible = true},
        {.fieldName = QStringLiteral("descricao"), .title = QStringLiteral("Descrição"), .width = 330, .visible = true},
        {.fieldName = QStringLiteral("marca"), .title = QStringLiteral("Marca"), .width = 120, .visible = true},
        {.fieldName = QStringLiteral("qcom"), .title = QStringLiteral("Qtd"), .width = 70, .visible = true},
        {.fieldName = QStringLiteral("vuntrib"), .title = QStringLiteral("V. unit."), .width = 90, .visible = true},
        {.fieldName = QStringLiteral("vprod"), .title = QStringLiteral("Total"), .width = 90, .visible = true},
    });
    layout->addWidget(dbgrd2, 2);

    auto* rodape = new QHBoxLayout;
    rodape->addWidget(new QLabel(QStringLiteral("Total"), this));
    edtTotal = new QLineEdit(this);
    edtTotal->setObjectName(QStringLiteral("edtTotal"));
    edtTotal->setFixedWidth(160);
    edtTotal->setStyleSheet(QStringLiteral("QLineEdit { background-color: #CCFFCC; }"));
    rodape->addWidget(edtTotal);
    rodape->addStretch();
    btn3 = new QPushButton(QStringLiteral("Visualizar"), this);
    btn3->setObjectName(QStringLiteral("btn3"));
    btn3->setAutoDefault(false);
    rodape->addWidget(btn3);
    rodape->addWidget(btn4);
    layout->addLayout(rodape);

    connect(chk1, &QCheckBox::clicked, this, [this] { guarded(this, [this] { chk1Click(); }); });
    connect(btn1, &QPushButton::clicked, this, [this] { guarded(this, [this] { btn1Click(); }); });
    connect(btn3, &QPushButton::clicked, this, [this] { guarded(this, [this] { btn3Click(); }); });
}

// ds2, ds1 and qry2 are destroyed in that order and the inherited qry1 after them. The handler
// uses both queries, so it is cut off while all of them still exist.
TfrmRel_Compras_Fornecedor::~TfrmRel_Compras_Fornecedor()
{
    // the grids and the item list must not follow a list that is going away
    ds1.onDataChange = nullptr;
}

// Puts the filter back to its starting state whenever the window is shown. Closing qry1 also
// empties the item grid, since the change reaches ds1DataChange, which then closes qry2.
void TfrmRel_Compras_Fornecedor::FormShow()
{
    recarregaFornecedores(QStringLiteral("razao_social"));
    chk1->setChecked(false);
    MEDDataInicio->clear();
    MEDDataFim->clear();
    // setChecked does not emit clicked, so chk1Click does not run and the boxes are disabled by
    // hand to match the unticked box.
    MEDDataInicio->setEnabled(false);
    MEDDataFim->setEnabled(false);
    dblkcbbFornecedor->setFocus();
    dblkcbbFornecedor->setKeyValue(QVariant());
    // the last total stays in its box until the next "Filtrar"
    qry1.close();
}

// Switches the boxes and leaves their text alone, so dates typed earlier are back when the box is
// ticked again.
void TfrmRel_Compras_Fornecedor::chk1Click()
{
    MEDDataInicio->setEnabled(chk1->isChecked());
    MEDDataFim->setEnabled(chk1->isChecked());
}

// Runs the filter. When periodo refuses the input, the list and total of the previous filter stay.
// p may also be accepted while empty, and is then passed on as no period.
void TfrmRel_Compras_Fornecedor::btn1Click()
{
    std::optional<PeriodoEmissao> p;
    if (!periodo(p))
        return;
    abreNotasCompra(qry1, p, fornecedorEscolhido());
    edtTotal->setText(textoTotalCompras(somaVnf(qry1)));
    // Comes after the sum, so that the first invoice is current whatever row the sum leaves
    // behind, and its items are the ones shown below.
    qry1.first();
}

// Keeps the item grid in step with the current invoice, found by id_nf_entrada, which the grid
// itself does not show. A filter that finds nothing closes qry2, so the items of an earlier
// invoice do not linger.
void TfrmRel_Compras_Fornecedor::ds1DataChange()
{
    if (qry1.isActive() && !qry1.isEmpty())
        abreItensNotaCompra(qry2, qry1.fieldValue(QStringLiteral("id_nf_entrada")));
    else
        qry2.close();
}

// Prints the invoices already in qry1 without querying again; an unopened or empty list stops with
// an alert.
void TfrmRel_Compras_Fornecedor::btn3Click()
{
    if (!qry1.isActive() || qry1.isEmpty()) {
        m_s.dialogs->alert(QStringLiteral("Alerta"), QStringLiteral("Faça um filtro antes de gerar o relatório"));
        return;
    }
    // The busy window goes on every path, a failing report included.
    std::optional<shell::ui::LoadingScope> aguarde;
    // ocupado may give no window, and the report is then made without one.
    if (auto* l = ocupado())
        aguarde.emplace(*l);
    platform::report::Report r = modelo(QStringLiteral(":/relatorios/compras/compras_fornecedor.fr3"));
    // Reads from qry1 and is passed to the report by address, so it must live until the preview
    // returns.
    const platform::report::DatasetDataSource notas(qry1);
    r.setDataSource(QStringLiteral("frxDBProdutos"), &notas);
    // Both texts come from the controls as they are now, not from the last "Filtrar".
    const QString nome = fornecedorEscolhido().isNull() ? QString() : dblkcbbFornecedor->currentText();
    r.setText(QStringLiteral("Memo12"), QStringLiteral("RELAÇÃO DE COMPRAS DO FORNECEDOR ") + nome);
    // The title's length varies with the supplier's name, so its box is allowed to grow with the
    // text.
    r.setAutoWidth(QStringLiteral("Memo12"), true);
    r.setText(QStringLiteral("Memo1"), chk1->isChecked()
                                           ? QStringLiteral("Período: ") + MEDDataInicio->value() + QStringLiteral(" até ") + MEDDataFim->value()
                                           : QStringLiteral("Período: COMPLETO"));
    r.prepare();
    // Without an owner: this window is disabled while the preview is up.
    if (m_s.previa)
        m_s.previa(r, nullptr);
}

} // namespace kiv::purchasing::pedidos::ui
