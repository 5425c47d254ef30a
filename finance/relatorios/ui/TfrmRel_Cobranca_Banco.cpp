/*
 * Asks for a date range and a record type, then turns them into the bank billing report. The
 * constructor creates the fields and lays them out, FormShow sets the default dates, and monta
 * copies the fields into a filter and runs the report on the shared connection.
 */
#include "finance/relatorios/ui/TfrmRel_Cobranca_Banco.h"

#include "finance/relatorios/ui/UiRelatorios.h"
#include "platform/db/Connection.h"
#include "platform/ui/Controls.h"
#include "shell/Tdmgeral.h"

#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QLineEdit>
#include <QRegularExpressionValidator>

namespace kiv::finance::relatorios::ui {

using namespace platform::ui;

TfrmRel_Cobranca_Banco::TfrmRel_Cobranca_Banco(shell::ui::CadastroContext ctx, QString pastaPrograma, shell::ui::TfrmLoading* loading, QWidget* parent)
    : JanelaRelatorioFinanceiro(std::move(ctx), std::move(pastaPrograma), loading, QStringLiteral("frmRel_Cobranca_Banco"),
                                QStringLiteral("Relatório de Cobranca ao Banco"), QStringLiteral("Visualizar"), parent)
{
    dtp1 = data("dtp1");
    dtp2 = data("dtp2");
    cbbTipo = lista("cbbTipo", {QStringLiteral("REMESSA"), QStringLiteral("RETORNO"), QStringLiteral("TODOS")});
    m_form->addRow(QStringLiteral("Data"), dtp1);
    m_form->addRow(QStringLiteral("até"), dtp2);
    m_form->addRow(QStringLiteral("Tipo"), cbbTipo);
}

// Resets the period to the current month so far: shown on 17 March, it gives 1 to 17 March. The
// chosen type is left as it was.
void TfrmRel_Cobranca_Banco::FormShow()
{
    const QDate hoje = QDate::currentDate();
    dtp1->setDate(QDate(hoje.year(), hoje.month(), 1));
    dtp2->setDate(hoje);
}

DadosRelatorio TfrmRel_Cobranca_Banco::monta()
{
    FiltroCobranca f;
    f.inicio = dtp1->date();
    f.fim = dtp2->date();
    // The list text itself is the filter value, so rewording an entry in the constructor also
    // changes what cobrancaBanco receives.
    f.tipo = cbbTipo->currentText();
    f.fantasia = fantasia();
    return cobrancaBanco(m_ctx.dmgeral.UniConnection1, f);
}

} // namespace kiv::finance::relatorios::ui
