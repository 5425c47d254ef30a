/*
 * Collects a period and a target path and has gravaRegistroK write the stock-movement file there,
 * reusing the frame of JanelaRelatorio without making a report. The constructor relabels the
 * frame's buttons and sends the confirm button to btn2Click, while btn1Click fills the path
 * through the replaceable escolheArquivo. The widgets are the only state between the steps:
 * btn2Click reads dates and path from them when it runs.
 */
#include "reports/ui/TfrmGerenciais_Arquivos.h"

#include "platform/report/ReportError.h"
#include "platform/ui/DialogService.h"
#include "reports/ArquivosGerenciais.h"
#include "shell/Tdmgeral.h"

#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QFileDialog>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>

namespace kiv::reports::ui {

TfrmGerenciais_Arquivos::TfrmGerenciais_Arquivos(shell::ui::CadastroContext ctx, QString pastaPrograma, shell::ui::TfrmLoading* loading,
                                                 QWidget* parent)
    : JanelaRelatorio(std::move(ctx), std::move(pastaPrograma), loading, QStringLiteral("frmGerenciais_Arquivos"), QStringLiteral("Arquivos"),
                      QString(), parent)
{
    // The box opens in the user's folder, not in whatever folder the program was started from.
    escolheArquivo = [](QWidget* pai) { return QFileDialog::getSaveFileName(pai, QString(), QDir::homePath()); };
    btnVisualizar->setText(QStringLiteral("Gerar"));
    btnVisualizar->setObjectName(QStringLiteral("btn2"));
    btnCancelar->setText(QStringLiteral("Fechar"));
    btnCancelar->setObjectName(QStringLiteral("btn3"));
    cbb1 = lista("cbb1", {QStringLiteral("REGISTRO K")});
    m_form->addRow(QStringLiteral("Arquivo"), cbb1);
    medt1 = data("medt1");
    medt2 = data("medt2");
    m_form->addRow(QStringLiteral("Data Inicial"), medt1);
    m_form->addRow(QStringLiteral("Data Final"), medt2);
    edt1 = new QLineEdit(this);
    edt1->setObjectName(QStringLiteral("edt1"));
    btn1 = new QPushButton(QStringLiteral("..."), this);
    btn1->setObjectName(QStringLiteral("btn1"));
    btn1->setFixedWidth(32);
    auto* local = new QHBoxLayout;
    local->addWidget(edt1, 1);
    local->addWidget(btn1);
    m_form->addRow(QStringLiteral("Local"), local);
    // Removes the click connections whose receiver is this window, so that btn2Click alone answers
    // and not also a handler from the base class. It has to come before the connect below, which
    // it would otherwise undo too.
    disconnect(btnVisualizar, &QPushButton::clicked, this, nullptr);
    connect(btnVisualizar, &QPushButton::clicked, this, [this] { btn2Click(); });
    connect(btn1, &QPushButton::clicked, this, [this] { btn1Click(); });
}

void TfrmGerenciais_Arquivos::aoMostrar()
{
    medt1->setDate(QDate::currentDate());
    medt2->setDate(QDate::currentDate());
    edt1->clear();
}

void TfrmGerenciais_Arquivos::btn1Click()
{
    // An unset escolheArquivo and a cancelled dialog both give an empty name, and then the path
    // already in edt1 stays.
    const QString nome = escolheArquivo ? escolheArquivo(this) : QString();
    if (!nome.isEmpty())
        edt1->setText(nome);
}

void TfrmGerenciais_Arquivos::btn2Click()
{
    try {
        gravaRegistroK(m_ctx.dmgeral.UniConnection1, medt1->date(), medt2->date(), edt1->text().trimmed());
    } catch (const std::exception& e) {
        // The file, when it could not be written whole, is left as it was.
        m_ctx.dialogs.alert(QStringLiteral("Alerta"), QString::fromUtf8(e.what()));
        // Leaving here keeps the success message from following the alert; dates and path stay on
        // screen for another try.
        return;
    }
    m_ctx.dialogs.showMessage(QStringLiteral("Arquivo gerado com sucesso"));
    // The keyboard back on this window once the message is gone.
    activateWindow();
    btnVisualizar->setFocus();
}

// btn2Click never comes through here; a caller that still asks this window for a report gets the
// error.
Relatorio TfrmGerenciais_Arquivos::monta()
{
    throw platform::report::ReportError(QStringLiteral("Esta tela gera arquivos, não relatórios."));
}

} // namespace kiv::reports::ui
