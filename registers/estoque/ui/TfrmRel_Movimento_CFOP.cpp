/*
 * Asks for a period and builds the report of movements by CFOP from it. FormShow sets the period
 * afresh on each show, and monta hands the two dates and the company to the query.
 */
#include "registers/estoque/ui/TfrmRel_Movimento_CFOP.h"

#include "registers/estoque/ui/UiEstoque.h"
#include "shell/Tdmgeral.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QLineEdit>

namespace kiv::registers::estoque::ui {

TfrmRel_Movimento_CFOP::TfrmRel_Movimento_CFOP(shell::ui::CadastroContext contexto, QString pastaPrograma, shell::ui::TfrmLoading* loading,
           QWidget* parent)
    : JanelaRelatorioEstoque(std::move(contexto), std::move(pastaPrograma), loading, QStringLiteral("frmRel_Movimento_CFOP"),
                             QStringLiteral("Relatório Movimento por CFOP"), parent)
{
    MEDDataInicio = data("MEDDataInicio");
    MEDDataFim = data("MEDDataFim");
    m_form->addRow(QStringLiteral("Período"), MEDDataInicio);
    m_form->addRow(QStringLiteral("até"), MEDDataFim);
}

void TfrmRel_Movimento_CFOP::FormShow()
{
    const QDate hoje = QDate::currentDate();
    // The period runs from the first of the month to today, so on 9 March it is 1 March to 9
    // March.
    MEDDataInicio->setDate(QDate(hoje.year(), hoje.month(), 1));
    MEDDataFim->setDate(hoje);
    // Puts the user on the start date, the first of the two filters.
    MEDDataInicio->setFocus();
}

DadosRelatorio TfrmRel_Movimento_CFOP::monta(const EmpresaRelatorio& empresa)
{
    return relatorioMovimentoCfop(m_ctx.dmgeral.UniConnection1, MEDDataInicio->date(), MEDDataFim->date(), empresa);
}

} // namespace kiv::registers::estoque::ui
