/*
 * Asks for a period and builds the report of movements by CST from it. It follows the same path as
 * the CFOP window: FormShow presets the dates, and monta passes them with the company to its own
 * query.
 */
#include "registers/estoque/ui/TfrmRel_Movimento_CST.h"

#include "registers/estoque/ui/UiEstoque.h"
#include "shell/Tdmgeral.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QLineEdit>

namespace kiv::registers::estoque::ui {

TfrmRel_Movimento_CST::TfrmRel_Movimento_CST(shell::ui::CadastroContext contexto, QString pastaPrograma, shell::ui::TfrmLoading* loading,
           QWidget* parent)
    : JanelaRelatorioEstoque(std::move(contexto), std::move(pastaPrograma), loading, QStringLiteral("frmRel_Movimento_CST"),
                             QStringLiteral("Relatório de Movimentos por CST"), parent)
{
    MEDDataInicio = data("MEDDataInicio");
    MEDDataFim = data("MEDDataFim");
    m_form->addRow(QStringLiteral("Período"), MEDDataInicio);
    m_form->addRow(QStringLiteral("até"), MEDDataFim);
}

void TfrmRel_Movimento_CST::FormShow()
{
    // Today is read once, so both dates come from the same day even if midnight passes between the
    // calls.
    const QDate hoje = QDate::currentDate();
    // Day 1 exists in every month, so this date is valid whatever hoje is.
    MEDDataInicio->setDate(QDate(hoje.year(), hoje.month(), 1));
    MEDDataFim->setDate(hoje);
    MEDDataInicio->setFocus();
}

DadosRelatorio TfrmRel_Movimento_CST::monta(const EmpresaRelatorio& empresa)
{
    return relatorioMovimentoCst(m_ctx.dmgeral.UniConnection1, MEDDataInicio->date(), MEDDataFim->date(), empresa);
}

} // namespace kiv::registers::estoque::ui
