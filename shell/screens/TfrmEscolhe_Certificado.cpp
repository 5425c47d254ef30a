/*
 * Shows the caller's certificate dataset in a grid and ends with Ok or Cancel. The window hands
 * back no value of its own: after Ok the dataset is still open for the caller to read, while the
 * "Fechar" button closes it before returning Cancel.
 */
#include "shell/screens/TfrmEscolhe_Certificado.h"

#include "platform/db/MemDataset.h"
#include "platform/ui/DbGrid.h"
#include "platform/ui/UnhandledError.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace kiv::shell {

// The dataset is held by reference, so it must outlive the window, and whatever is done to it here
// is seen by everyone else using it.
TfrmEscolhe_Certificado::TfrmEscolhe_Certificado(platform::db::MemDataset& cdsCertificados, QWidget* parent)
    : BaseWindow(parent), m_cds(cdsCertificados)
{
    setObjectName(QStringLiteral("frmEscolhe_Certificado"));
    setWindowTitle(QStringLiteral("Escolhe Certificado"));
    resize(447, 185);
    auto* lay = new QVBoxLayout(this);
    dbgrd1 = new platform::ui::DbGrid(this);
    dbgrd1->setObjectName(QStringLiteral("dbgrd1"));
    m_ds.setDataset(&m_cds);
    dbgrd1->setDataSource(&m_ds);
    dbgrd1->setColumns({{QStringLiteral("certificado"), QStringLiteral("certificado"), 120},
                        {QStringLiteral("nome"), QStringLiteral("nome"), 120},
                        {QStringLiteral("validade"), QStringLiteral("validade"), 80},
                        {QStringLiteral("url"), QStringLiteral("url"), 80},
                        {QStringLiteral("caminho"), QStringLiteral("caminho"), 120}});
    lay->addWidget(dbgrd1, 1);
    auto* botoes = new QHBoxLayout;
    botoes->addStretch();
    btnSelecionar = new QPushButton(QStringLiteral("Selecionar"), this);
    btnSelecionar->setObjectName(QStringLiteral("btnSelecionar"));
    btnFechar = new QPushButton(QStringLiteral("Fechar"), this);
    btnFechar->setObjectName(QStringLiteral("btnFechar"));
    botoes->addWidget(btnSelecionar);
    botoes->addWidget(btnFechar);
    lay->addLayout(botoes);
    connect(btnSelecionar, &QPushButton::clicked, this,
            [this] { platform::ui::guarded(this, [&] { btnSelecionarClick(); }); });
    connect(btnFechar, &QPushButton::clicked, this, [this] { platform::ui::guarded(this, [&] { btnFecharClick(); }); });
}

void TfrmEscolhe_Certificado::FormShow()
{
    // A dataset that is already active keeps its rows; only a closed one is created, which
    // includes one closed by an earlier btnFecharClick.
    if (!m_cds.isActive())
        m_cds.createDataset();
    // Reloaded at each showing because the rows may have changed since the constructor attached
    // the grid.
    dbgrd1->reload();
}

void TfrmEscolhe_Certificado::btnSelecionarClick()
{
    setModalResult(platform::ui::ModalResult::Ok);
}

void TfrmEscolhe_Certificado::btnFecharClick()
{
    // This closes the shared dataset itself, not just the view of it, so the caller must test the
    // result before reading any field.
    m_cds.close();
    setModalResult(platform::ui::ModalResult::Cancel);
}

} // namespace kiv::shell
