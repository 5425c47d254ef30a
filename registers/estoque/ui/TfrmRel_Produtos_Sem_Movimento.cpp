/*
 * Reports products without movement over a number of days, narrowed by three group levels.
 * FormShow refreshes the group pickers, and monta passes the typed day count, the chosen groups
 * and the current time to the query.
 */
#include "registers/estoque/ui/TfrmRel_Produtos_Sem_Movimento.h"

#include "registers/estoque/ui/UiEstoque.h"
#include "shell/Tdmgeral.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QLineEdit>

namespace kiv::registers::estoque::ui {

TfrmRel_Produtos_Sem_Movimento::TfrmRel_Produtos_Sem_Movimento(shell::ui::CadastroContext contexto, QString pastaPrograma, shell::ui::TfrmLoading* loading,
           QWidget* parent)
    : JanelaRelatorioEstoque(std::move(contexto), std::move(pastaPrograma), loading, QStringLiteral("frmRel_Produtos_Sem_Movimento"),
                             QStringLiteral("Relatório de Produtos sem Movimentação"), parent)
{
    // Starts at 0 and is not reset by FormShow, so the last number typed is still there when the
    // same window is shown again.
    edt3 = new QLineEdit(QStringLiteral("0"), this);
    edt3->setObjectName(QStringLiteral("edt3"));
    m_form->addRow(QStringLiteral("Qtde de dias"), edt3);
    grupo("JvDBLookupCombo1", 1);
    grupo("JvDBLookupCombo2", 2);
    grupo("JvDBLookupCombo3", 3);
}

void TfrmRel_Produtos_Sem_Movimento::FormShow()
{
    carregaGrupos();
}

DadosRelatorio TfrmRel_Produtos_Sem_Movimento::monta(const EmpresaRelatorio& empresa)
{
    // The day count goes on as text, so reading it as a number is left to the query function. The
    // clock is read on each run: a window left open overnight works from the moment of the run,
    // not of its opening.
    return relatorioSemMovimento(m_ctx.dmgeral.UniConnection1, edt3->text(), gruposEscolhidos(),
                                 QDateTime::currentDateTime(), empresa);
}

} // namespace kiv::registers::estoque::ui
