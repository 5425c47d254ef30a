#include "server-agent/ui/TfrmConsultas.h"

#include "platform/ui/DataSource.h"
#include "platform/ui/DbGrid.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QVBoxLayout>

namespace kiv::server_agent::ui {

TfrmConsultas::TfrmConsultas(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmConsultas"));
    setWindowTitle(QStringLiteral("Consultas"));
    resize(800, 480);
    lblTitulo = new QLabel(QStringLiteral("Consultas"), this);
    dsConsultas = new platform::ui::DataSource(this);
    dbgrd1 = new platform::ui::DbGrid(this);
    dbgrd1->setDataSource(dsConsultas);
    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    auto* cancela = new QPushButton(QStringLiteral("Cancela"), this);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancela, &QPushButton::clicked, this, &QDialog::reject);
    auto* botoes = new QHBoxLayout;
    botoes->addStretch();
    botoes->addWidget(ok);
    botoes->addWidget(cancela);
    auto* lay = new QVBoxLayout(this);
    lay->addWidget(lblTitulo);
    lay->addWidget(dbgrd1, 1);
    lay->addLayout(botoes);
    confirmaSaida = [this](const QString& m) {
        return QMessageBox::question(this, QStringLiteral("Alerta"), m, QMessageBox::Ok | QMessageBox::Cancel) == QMessageBox::Ok;
    };
}

bool TfrmConsultas::mostra(platform::db::Dataset& linhas)
{
    dsConsultas->setDataset(&linhas);
    const bool ok = exec() == QDialog::Accepted;
    dsConsultas->setDataset(nullptr);
    return ok;
}

void TfrmConsultas::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        accept();
        return;
    }
    if (event->key() == Qt::Key_Escape) {
        if (confirmaSaida(QStringLiteral("Deseja realmente sair?")))
            reject();
        return;
    }
    QDialog::keyPressEvent(event);
}

} // namespace kiv::server_agent::ui
