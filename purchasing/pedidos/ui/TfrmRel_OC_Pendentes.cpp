/*
 * Collects an optional period and a supplier and shows the purchase orders still pending. The
 * inherited JanelaOrdensOC supplies the date boxes, supplier combo and buttons, and also produces
 * the report; this class adds the layout, the date switch and the check of the input.
 */
#include "purchasing/pedidos/ui/TfrmRel_OC_Pendentes.h"

#include "platform/ui/DbLookupComboBox.h"
#include "platform/ui/Edit.h"
#include "platform/ui/UnhandledError.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace kiv::purchasing::pedidos::ui {

using platform::ui::guarded;

// The inherited controls exist before this body runs, and adding them to the group's layout makes
// them children of the group.
TfrmRel_OC_Pendentes::TfrmRel_OC_Pendentes(ServicosPedidos servicos, shell::ui::CadastroContext ctx, QWidget* parent)
    : JanelaOrdensOC(std::move(servicos), std::move(ctx), QStringLiteral("TfrmRel_OC_Pendentes"),
                     QStringLiteral("Relatório de OC Pendentes para Entrega"), parent)
{
    auto* grupo = new QGroupBox(this);
    grupo->setObjectName(QStringLiteral("grp1"));
    auto* g = new QGridLayout(grupo);
    chk1 = new QCheckBox(QStringLiteral("Filtrar por data"), grupo);
    chk1->setObjectName(QStringLiteral("chk1"));
    g->addWidget(chk1, 0, 0, 1, 4);
    auto* datas = new QHBoxLayout;
    datas->addWidget(MEDDataInicio);
    datas->addWidget(new QLabel(QStringLiteral("até"), grupo));
    datas->addWidget(MEDDataFim);
    datas->addStretch(1);
    g->addLayout(datas, 1, 0, 1, 4);
    g->addWidget(new QLabel(QStringLiteral("Fornecedor"), grupo), 2, 0);
    g->addWidget(dblkcbbFornecedor, 2, 1, 1, 2);
    g->addWidget(btnFornecedor, 2, 3);
    auto* botoes = new QHBoxLayout;
    botoes->addStretch(1);
    botoes->addWidget(btn3);
    botoes->addWidget(btn4);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(grupo);
    layout->addLayout(botoes);
    // chk1 is created after the inherited controls, so the tab order is set explicitly to follow
    // the screen from top to bottom.
    setTabOrder(chk1, MEDDataInicio);
    setTabOrder(MEDDataInicio, MEDDataFim);
    setTabOrder(MEDDataFim, dblkcbbFornecedor);
    setTabOrder(dblkcbbFornecedor, btn3);
    setTabOrder(btn3, btn4);
    connect(chk1, &QCheckBox::clicked, this, [this] { guarded(this, [this] { chk1Click(); }); });
    connect(btn3, &QPushButton::clicked, this, [this] { guarded(this, [this] { btn3Click(); }); });
}

void TfrmRel_OC_Pendentes::FormShow()
{
    preparaOrdens();
    // setChecked does not emit clicked, so chk1Click is called directly to disable the date boxes.
    chk1->setChecked(false);
    // the dates typed before stay in the disabled boxes
    chk1Click();
    dblkcbbFornecedor->setFocus();
}

void TfrmRel_OC_Pendentes::chk1Click()
{
    MEDDataInicio->setEnabled(chk1->isChecked());
    MEDDataFim->setEnabled(chk1->isChecked());
}

// confereOCPendentes returns an error text or nothing, and fills periodo. The tick is passed along
// with the dates because disabled boxes may still hold old ones. An error is shown and no report
// is made.
void TfrmRel_OC_Pendentes::btn3Click()
{
    std::optional<Periodo> periodo;
    if (const auto erro = confereOCPendentes(chk1->isChecked(), MEDDataInicio->value(), MEDDataFim->value(), fornecedorEscolhido(),
                                             periodo)) {
        m_ctx.dialogs.showMessage(*erro);
        return;
    }
    visualizaOrdens(SituacaoOC::Pendentes, periodo, QStringLiteral("rel_oc_pendentes.fr3"));
}

} // namespace kiv::purchasing::pedidos::ui
