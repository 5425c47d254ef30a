/*
 * Shows a dialog with one masked field and an OK button, and hands the typed text to
 * confereSenhaEspecial on the session it was given. A match ends the dialog as accepted, so the
 * caller reads the answer from the dialog's result. A wrong password shows a message and leaves
 * the dialog open for another try.
 */
#include "invoicing/telas/ui/TfrmSenha_ORV.h"

#include "invoicing/telas/SenhaEspecial.h"
#include "platform/db/Connection.h"
#include "platform/ui/DialogService.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>


namespace kiv::invoicing::telas::ui {

TfrmSenha_ORV::TfrmSenha_ORV(platform::db::Connection& conn, platform::ui::DialogService& dialogs, QWidget* parent)
    : QDialog(parent), m_conn(conn), m_dialogs(dialogs)
{
    setObjectName(QStringLiteral("frmSenha_ORV"));
    setWindowTitle(QStringLiteral("Senha especial"));
    auto* v = new QVBoxLayout(this);
    auto* linha = new QHBoxLayout;
    linha->addWidget(new QLabel(QStringLiteral("Senha"), this));
    edtSenha = new QLineEdit(this);
    edtSenha->setObjectName(QStringLiteral("edtSenha"));
    edtSenha->setEchoMode(QLineEdit::Password);
    linha->addWidget(edtSenha, 1);
    v->addLayout(linha);
    btnOK = new QPushButton(QStringLiteral("OK"), this);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    btnOK->setDefault(true);
    auto* botoes = new QHBoxLayout;
    botoes->addStretch();
    botoes->addWidget(btnOK);
    v->addLayout(botoes);
    connect(btnOK, &QPushButton::clicked, this, &TfrmSenha_ORV::btnOKClick);
}

void TfrmSenha_ORV::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    // Clearing on each show keeps a reused dialog from opening with the text typed the time
    // before.
    edtSenha->clear();
    edtSenha->setFocus();
}

void TfrmSenha_ORV::btnOKClick()
{
    if (confereSenhaEspecial(m_conn, edtSenha->text())) {
        accept();
        return;
    }
    m_dialogs.showMessage(QStringLiteral("Senha inválida"));
}

} // namespace kiv::invoicing::telas::ui
