/*
 * Asks for the period of the received purchase orders and previews their report. The date edits,
 * supplier combo and buttons come ready from the base class; the constructor places them, sets the
 * tab order and connects the preview button. On show, preparaOrdens runs before the start date
 * takes the focus. btn3Click then has both dates checked and passes the resulting period to
 * visualizaOrdens.
 */
#include "purchasing/pedidos/ui/TfrmRel_OC_Recebidas.h"

#include "platform/ui/DbLookupComboBox.h"
#include "platform/ui/Edit.h"
#include "platform/ui/UnhandledError.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace kiv::purchasing::pedidos::ui {

using platform::ui::guarded;

TfrmRel_OC_Recebidas::TfrmRel_OC_Recebidas(ServicosPedidos servicos, shell::ui::CadastroContext ctx, QWidget* parent)
    : JanelaOrdensOC(std::move(servicos), std::move(ctx), QStringLiteral("TfrmRel_OC_Recebidas"),
                     QStringLiteral("Relatório de Ordens de Compras Recebidas"), parent)
{
    auto* data = new QGroupBox(QStringLiteral("Data"), this);
    data->setObjectName(QStringLiteral("grp1"));
    auto* datas = new QHBoxLayout(data);
    datas->addWidget(MEDDataInicio);
    datas->addWidget(new QLabel(QStringLiteral("até"), data));
    datas->addWidget(MEDDataFim);
    datas->addStretch(1);
    auto* fornecedor = new QHBoxLayout;
    fornecedor->addWidget(new QLabel(QStringLiteral("Fornecedor"), this));
    fornecedor->addWidget(dblkcbbFornecedor, 1);
    fornecedor->addWidget(btnFornecedor);
    auto* botoes = new QHBoxLayout;
    botoes->addStretch(1);
    botoes->addWidget(btn3);
    botoes->addWidget(btn4);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(data);
    layout->addLayout(fornecedor);
    layout->addLayout(botoes);
    setTabOrder(MEDDataInicio, MEDDataFim);
    setTabOrder(MEDDataFim, dblkcbbFornecedor);
    setTabOrder(dblkcbbFornecedor, btn3);
    setTabOrder(btn3, btn4);
    // The button belongs to the base, but its click is connected here because btn3Click is a
    // member of this class.
    connect(btn3, &QPushButton::clicked, this, [this] { guarded(this, [this] { btn3Click(); }); });
}

void TfrmRel_OC_Recebidas::FormShow()
{
    preparaOrdens();
    MEDDataInicio->setFocus();
}

void TfrmRel_OC_Recebidas::btn3Click()
{
    std::optional<Periodo> periodo;
    // A returned text means the dates were refused: it is shown and no report is run. Otherwise
    // periodo goes on as confereOCRecebidas left it.
    if (const auto erro = confereOCRecebidas(MEDDataInicio->value(), MEDDataFim->value(), periodo)) {
        m_ctx.dialogs.showMessage(*erro);
        return;
    }
    visualizaOrdens(SituacaoOC::Recebidas, periodo, QStringLiteral("rel_oc_recebidas.fr3"));
}

} // namespace kiv::purchasing::pedidos::ui
