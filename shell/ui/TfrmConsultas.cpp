#include "shell/ui/TfrmConsultas.h"

#include "platform/ui/Controls.h"
#include "platform/ui/DbGrid.h"
#include "platform/ui/DialogService.h"
#include "platform/ui/UnhandledError.h"
#include "shell/TDMExtra.h"
#include "shell/ui/EstiloJanelas.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPushButton>
#include <QVBoxLayout>

namespace kiv::shell::ui {

using namespace platform::ui;

TfrmConsultas::TfrmConsultas(DialogService& dialogs, TDMExtra& extra, Exporta exporta, QWidget* parent)
    : BaseWindow(parent), m_dialogs(dialogs), m_extra(extra), m_exporta(std::move(exporta))
{
    setObjectName(QStringLiteral("frmConsultas"));
    setWindowTitle(QStringLiteral("Consultas"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    resize(820, 520);
    setFont(uiFont(QStringLiteral("Tahoma"), 13));
    setStyleSheet(estiloConsulta());
    setKeyPreview(true);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(10, 10, 10, 10);
    dsConsultas = new DataSource(this);
    dsConsultas->setObjectName(QStringLiteral("dsConsultas"));
    dsConsultas->setDataset(&m_extra.qryConsultas);
    dbgrd1 = new DbGrid(this);
    dbgrd1->setObjectName(QStringLiteral("dbgrd1"));
    dbgrd1->setDataSource(dsConsultas);
    dbgrd1->horizontalHeader()->setStretchLastSection(true);
    layout->addWidget(dbgrd1, 1);

    auto* bar = new QHBoxLayout;
    btnExportar = new QPushButton(QStringLiteral("Exportar"), this);
    btnExportar->setObjectName(QStringLiteral("btnExportar"));
    btnOK = new QPushButton(QStringLiteral("OK"), this);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    btnOK->setProperty("principal", true);
    btnCancela = new QPushButton(QStringLiteral("Cancela"), this);
    btnCancela->setObjectName(QStringLiteral("btnCancela"));
    for (QPushButton* b : {btnExportar, btnOK, btnCancela})
        b->setAutoDefault(false);
    bar->addWidget(btnExportar);
    bar->addStretch(1);
    bar->addWidget(btnOK);
    bar->addWidget(btnCancela);
    layout->addLayout(bar);

    connect(btnOK, &QPushButton::clicked, this, [this] { guarded(this, [this] { btnOKClick(); }); });
    connect(btnCancela, &QPushButton::clicked, this, [this] { guarded(this, [this] { btnCancelaClick(); }); });
    connect(btnExportar, &QPushButton::clicked, this, [this] { guarded(this, [this] { btnExportarClick(); }); });
    dbgrd1->onKeyDown = [this](QKeyEvent& e) {
        if (e.key() != Qt::Key_Return && e.key() != Qt::Key_Enter)
            return false;
        btnOKClick();
        return true;
    };
}

void TfrmConsultas::FormShow()
{
    dbgrd1->setFocus();
}

bool TfrmConsultas::FormKeyPress(QKeyEvent& event)
{
    if (event.key() != Qt::Key_Escape)
        return false;
    if (m_dialogs.ask(QStringLiteral("Consultas"), QStringLiteral("Deseja realmente sair?"), MessageIcon::Question,
                      DialogButtons(DialogButton::Ok) | DialogButton::Cancel)
        == DialogButton::Ok)
        setModalResult(ModalResult::Cancel);
    return true;
}

void TfrmConsultas::btnOKClick()
{
    setModalResult(ModalResult::Ok);
}

void TfrmConsultas::btnCancelaClick()
{
    setModalResult(ModalResult::Cancel);
}

void TfrmConsultas::btnExportarClick()
{
    if (m_exporta && m_extra.qryConsultas.isActive())
        m_exporta(m_extra.qryConsultas);
}

} // namespace kiv::shell::ui
