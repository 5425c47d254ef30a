/*
 * Asks for a period and a supplier and previews the matching purchases as a report. There is no
 * list on screen: each "Visualizar" checks the period, fills the inherited qry1 anew and builds
 * the report from it. The date boxes, supplier combo and check box come from JanelaComprasNf and
 * are reset on each show.
 */
#include "purchasing/pedidos/ui/TfrmRel_Compras_Por_Periodo.h"

#include "platform/report/DatasetDataSource.h"
#include "platform/report/Report.h"
#include "platform/ui/DbLookupComboBox.h"
#include "platform/ui/Edit.h"
#include "platform/ui/UnhandledError.h"
#include "shell/ui/TfrmLoading.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace kiv::purchasing::pedidos::ui {

using platform::ui::guarded;

// Arranges the inherited controls and adds the one button of its own. chk1 gets no handler here.
TfrmRel_Compras_Por_Periodo::TfrmRel_Compras_Por_Periodo(ServicosPedidos servicos, shell::Tdmgeral& dm, QWidget* parent)
    : JanelaComprasNf(std::move(servicos), dm, parent)
{
    setObjectName(QStringLiteral("TfrmRel_Compras_Por_Periodo"));
    setWindowTitle(QStringLiteral("Relatório de Compras Por Periodo"));
    auto* layout = new QVBoxLayout(this);
    auto* grupo = new QGroupBox(this);
    grupo->setObjectName(QStringLiteral("grp1"));
    auto* datas = new QHBoxLayout(grupo);
    datas->addWidget(chk1);
    datas->addWidget(MEDDataInicio);
    datas->addWidget(new QLabel(QStringLiteral("até"), grupo));
    datas->addWidget(MEDDataFim);
    datas->addStretch();
    layout->addWidget(grupo);
    layout->addWidget(new QLabel(QStringLiteral("Fornecedor"), this));
    auto* fornecedor = new QHBoxLayout;
    fornecedor->addWidget(dblkcbbFornecedor, 1);
    fornecedor->addWidget(btnFornecedor);
    layout->addLayout(fornecedor);
    auto* botoes = new QHBoxLayout;
    botoes->addStretch();
    btn3 = new QPushButton(QStringLiteral("Visualizar"), this);
    btn3->setObjectName(QStringLiteral("btn3"));
    btn3->setAutoDefault(false);
    botoes->addWidget(btn3);
    botoes->addWidget(btn4);
    layout->addLayout(botoes);
    // "Filtrar por data" only decides whether the period applies: the date boxes stay enabled.
    connect(btn3, &QPushButton::clicked, this, [this] { guarded(this, [this] { btn3Click(); }); });
}

// Starts with the period switched on and both dates empty, so the first date takes the focus. The
// supplier is cleared as well.
void TfrmRel_Compras_Por_Periodo::FormShow()
{
    // the combo still shows the company names
    recarregaFornecedores(QStringLiteral("fantasia"));
    chk1->setChecked(true);
    MEDDataInicio->clear();
    MEDDataFim->clear();
    MEDDataInicio->setFocus();
    dblkcbbFornecedor->setKeyValue(QVariant());
}

// Does the whole job in one pass, from the check of the dates to the preview.
void TfrmRel_Compras_Por_Periodo::btn3Click()
{
    std::optional<PeriodoEmissao> p;
    // A refused period ends here, before the busy window appears and before qry1 is touched.
    if (!periodo(p))
        return;
    std::optional<shell::ui::LoadingScope> aguarde;
    if (auto* l = ocupado())
        aguarde.emplace(*l);
    try {
        abreComprasPeriodo(qry1, p, fornecedorEscolhido());
        platform::report::Report r = modelo(QStringLiteral(":/relatorios/compras/compras_por_periodo.fr3"));
        const platform::report::DatasetDataSource compras(qry1);
        r.setDataSource(QStringLiteral("frxDBProdutos"), &compras);
        // The text goes by p, the same value the query was given, so the printed period matches
        // the rows.
        r.setText(QStringLiteral("Memo26"), p ? QStringLiteral("DATA DE EMISSÃO DE: ") + MEDDataInicio->value() + QStringLiteral(" ATÉ ")
                                                    + MEDDataFim->value()
                                              : QStringLiteral("PERÍODO: COMPLETO"));
        r.setText(QStringLiteral("Memo4"), QStringLiteral("DATA EMISSÃO"));
        r.setText(QStringLiteral("Memo12"), QStringLiteral("RELAÇÃO DE COMPRAS POR PERÍODO"));
        r.setAutoWidth(QStringLiteral("Memo12"), true);
        r.prepare();
        // Without an owner: this window is disabled while the preview is up.
        if (m_s.previa)
            m_s.previa(r, nullptr);
    } catch (const std::exception& e) {
        // The busy window is taken down before the message, which would otherwise wait for an
        // answer with it still up. The report and its data source are already gone here, as they
        // were local to the try block.
        aguarde.reset();
        m_s.dialogs->showMessage(QStringLiteral("Erro:") + QString::fromUtf8(e.what()));
    }
}

} // namespace kiv::purchasing::pedidos::ui
