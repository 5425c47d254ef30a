/*
 * Gathers the period, order type and group for the sales summary and asks resumoFinanceiroVendas
 * for the report. The constructor creates the fields and places them in the form, but leaves the
 * dates and the group list unfilled. FormShow sets the current month and loads the groups, and
 * monta then reads the fields as they stand, so it depends on both having run.
 */
#include "finance/relatorios/ui/TfrmRelatorio_Resumo_Financeiro_das_Vendas.h"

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

TfrmRelatorio_Resumo_Financeiro_das_Vendas::TfrmRelatorio_Resumo_Financeiro_das_Vendas(shell::ui::CadastroContext ctx, QString pastaPrograma, shell::ui::TfrmLoading* loading, QWidget* parent)
    : JanelaRelatorioFinanceiro(std::move(ctx), std::move(pastaPrograma), loading, QStringLiteral("frmRelatorio_Resumo_Financeiro_das_Vendas"),
                                QStringLiteral("Resumo Financeiro das Vendas"), QStringLiteral("Visualizar"), parent)
{
    edtDataInicial = data("edtDataInicial");
    edtDataFinal = data("edtDataFinal");
    cbbTipo = lista("cbbTipo", {QStringLiteral("VENDA"), QStringLiteral("ORÇAMENTO"), QStringLiteral("INDUSTRIALIZACAO"),
                                QStringLiteral("GARANTIA"), QStringLiteral("BRINDE"), QStringLiteral("TRANSFERENCIA"),
                                QStringLiteral("TODOS")});
    dblkcbbGrupo = consulta("dblkcbbGrupo");
    m_form->addRow(QStringLiteral("Data Inicial"), edtDataInicial);
    m_form->addRow(QStringLiteral("Data Final"), edtDataFinal);
    m_form->addRow(QStringLiteral("Tipo de Pedido"), cbbTipo);
    m_form->addRow(QStringLiteral("Grupo 1"), dblkcbbGrupo);
}

void TfrmRelatorio_Resumo_Financeiro_das_Vendas::FormShow()
{
    const QDate hoje = QDate::currentDate();
    edtDataInicial->setDate(QDate(hoje.year(), hoje.month(), 1));
    // Going to the first of the next month and back one day gives the last day whatever the
    // month's length: 01/02/2024 becomes 01/03/2024 and then 29/02/2024.
    edtDataFinal->setDate(QDate(hoje.year(), hoje.month(), 1).addMonths(1).addDays(-1));
    edtDataInicial->setFocus();
    // Runs at each showing; recarrega keeps a group chosen earlier if it is still in the table.
    recarrega(dblkcbbGrupo, m_ctx.dmgeral.UniConnection1, QStringLiteral("select codigo_grupo1, grupo1 from nivel_grupo1 order by grupo1 asc"));
}

DadosRelatorio TfrmRelatorio_Resumo_Financeiro_das_Vendas::monta()
{
    FiltroResumoVendas f;
    f.inicio = edtDataInicial->date();
    f.fim = edtDataFinal->date();
    f.tipo = cbbTipo->currentText();
    // The key only tells whether a group is chosen; the filter takes the group's name. With no
    // choice chave gives -1 and the name stays a null string.
    f.grupo = chave(dblkcbbGrupo) > 0 ? dblkcbbGrupo->currentText() : QString();
    f.fantasia = fantasia();
    return resumoFinanceiroVendas(m_ctx.dmgeral.UniConnection1, f);
}

} // namespace kiv::finance::relatorios::ui
