/*
 * Shows the banks in a read-only grid and ends with Ok or Cancel. The constructor builds the grid
 * and buttons over the window's own query, and FormShow fills it. Neither button closes the query
 * or moves its cursor, so the current row is still there after the modal call; it means a choice
 * only when the result is Ok.
 */
#include "registers/consultas/ui/TfrmConsulta_Banco.h"

#include "platform/ui/DbGrid.h"
#include "shell/Tdmgeral.h"

#include <QHBoxLayout>
#include <QPushButton>

namespace kiv::registers::consultas::ui {

using namespace platform::ui;

TfrmConsulta_Banco::TfrmConsulta_Banco(shell::ui::CadastroContext context, QWidget* parent)
    : JanelaConsulta(std::move(context), QStringLiteral("frmConsulta_Banco"), QStringLiteral("Consulta Bancos"), parent),
      qryConsulta_Banco(this->context().dmgeral.UniConnection1)
{
    qryConsulta_Banco.setName(QStringLiteral("qryConsulta_Banco"));
    qryConsulta_Banco.setReadOnly(true);
    resize(820, 440);
    criaGrade(&qryConsulta_Banco);
    dbgrd1->setColumns({{QStringLiteral("banco"), QStringLiteral("Banco"), 200},
                        {QStringLiteral("nome_agencia"), QStringLiteral("Nome Agencia"), 170},
                        {QStringLiteral("contato"), QStringLiteral("Contato"), 150},
                        {QStringLiteral("codigo"), QStringLiteral("Código"), 60},
                        {QStringLiteral("agencia"), QStringLiteral("Agência"), 80},
                        {QStringLiteral("conta"), QStringLiteral("Conta"), 100}});
    // The stretch goes in ahead of the first button, so the bar has to exist before botao is
    // called. It pushes both buttons to the right.
    m_barra = new QHBoxLayout;
    m_barra->addStretch(1);
    btnSelecionar = botao("btnSelecionar", QStringLiteral("Selecionar"), true);
    btnCancelar = botao("btnCancelar", QStringLiteral("Cancelar"));
    fimBarra();
    aoClicar(btnSelecionar, [this] { btnSelecionarClick(); });
    aoClicar(btnCancelar, [this] { btnCancelarClick(); });
}

void TfrmConsulta_Banco::FormShow()
{
    // Closing first makes each showing run the statement again, so banks added or changed since
    // the last one appear.
    qryConsulta_Banco.close();
    qryConsulta_Banco.setSql(QStringLiteral("select * from bancos order by codigo"));
    qryConsulta_Banco.open();
}

void TfrmConsulta_Banco::btnSelecionarClick()
{
    setModalResult(ModalResult::Ok);
}

void TfrmConsulta_Banco::btnCancelarClick()
{
    setModalResult(ModalResult::Cancel);
}

} // namespace kiv::registers::consultas::ui
