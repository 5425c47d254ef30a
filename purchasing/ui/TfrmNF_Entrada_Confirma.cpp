/*
 * Asks a modal question whose two buttons and one check box give three possible answers. Each
 * button handler first writes its answer as a digit into a hidden label and then sets the modal
 * result, so the caller can read both once the dialog closes. The check box has no handler of its
 * own; its state counts only at the moment of cancelling.
 */
#include "purchasing/ui/TfrmNF_Entrada_Confirma.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace kiv::purchasing::ui {

TfrmNF_Entrada_Confirma::TfrmNF_Entrada_Confirma(QWidget* parent) : BaseWindow(parent)
{
    setObjectName(QStringLiteral("frmNF_Entrada_Confirma"));
    setWindowTitle(QStringLiteral("Alerta"));
    auto* layout = new QVBoxLayout(this);
    lblMensagem = new QLabel(this);
    lblMensagem->setObjectName(QStringLiteral("lblMensagem"));
    lblMensagem->setWordWrap(true);
    chkCancelar_Todos = new QCheckBox(QStringLiteral("Cancelar Todos"), this);
    chkCancelar_Todos->setObjectName(QStringLiteral("chkCancelar_Todos"));
    lblResposta = new QLabel(this);
    lblResposta->setObjectName(QStringLiteral("lblResposta"));
    // Never shown to the user. It has no text until a button handler fills it.
    lblResposta->hide();
    btnCadastrar = new QPushButton(QStringLiteral("Cadastrar"), this);
    btnCadastrar->setObjectName(QStringLiteral("btnCadastrar"));
    btnCancelar = new QPushButton(QStringLiteral("Cancelar"), this);
    btnCancelar->setObjectName(QStringLiteral("btnCancelar"));
    auto* botoes = new QHBoxLayout;
    botoes->addWidget(chkCancelar_Todos);
    botoes->addStretch();
    botoes->addWidget(btnCadastrar);
    botoes->addWidget(btnCancelar);
    layout->addWidget(lblMensagem);
    layout->addLayout(botoes);
    layout->addWidget(lblResposta);
    connect(btnCadastrar, &QPushButton::clicked, this, &TfrmNF_Entrada_Confirma::btnCadastrarClick);
    connect(btnCancelar, &QPushButton::clicked, this, &TfrmNF_Entrada_Confirma::btnCancelarClick);
    resize(460, 130);
}

void TfrmNF_Entrada_Confirma::btnCadastrarClick()
{
    lblResposta->setText(QStringLiteral("0"));
    setModalResult(platform::ui::ModalResult::Ok);
}

void TfrmNF_Entrada_Confirma::btnCancelarClick()
{
    // Ticking the box does not answer by itself: with it ticked, "Cadastrar" still gives "0".
    lblResposta->setText(chkCancelar_Todos->isChecked() ? QStringLiteral("1") : QStringLiteral("2"));
    setModalResult(platform::ui::ModalResult::Cancel);
}

} // namespace kiv::purchasing::ui
