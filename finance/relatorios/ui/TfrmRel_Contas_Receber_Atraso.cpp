/*
 * Collects the filters for the report of overdue receivables. FormShow fills the five look-ups and
 * sets the reference date, and monta converts the fields into a filter for contasReceberAtraso.
 * Two dates go into that filter: the one the user may edit, and the current date as the database
 * server sees it.
 */
#include "finance/relatorios/ui/TfrmRel_Contas_Receber_Atraso.h"

#include "finance/relatorios/ui/UiRelatorios.h"
#include "platform/db/Connection.h"
#include "shell/Tdmgeral.h"

#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>

namespace kiv::finance::relatorios::ui {

TfrmRel_Contas_Receber_Atraso::TfrmRel_Contas_Receber_Atraso(shell::ui::CadastroContext ctx, QString pastaPrograma,
                                                             shell::ui::TfrmLoading* loading, QWidget* parent)
    : JanelaRelatorioFinanceiro(std::move(ctx), std::move(pastaPrograma), loading, QStringLiteral("frmRel_Contas_Receber_Atraso"),
                                QStringLiteral("Relatório de Contas a Receber em Atraso"), QStringLiteral("Visualizar"), parent)
{
    dtp1 = data("dtp1");
    // This text and those of rg1 are compared literally in monta, so renaming an entry requires
    // changing the comparison too.
    cbb1 = lista("cbb1", {QStringLiteral("VENCIMENTO"), QStringLiteral("ALFABÉTICA")});
    rg1 = lista("rg1", {QStringLiteral("ANALÍTICO"), QStringLiteral("RESUMO")});
    dblkcbb1 = consulta("dblkcbb1");
    dblkcbb2 = consulta("dblkcbb2");
    dblkcbbTipo = consulta("dblkcbbTipo");
    dblkcbbOperacao = consulta("dblkcbbOperacao");
    dblkcbbLocalizacao = consulta("dblkcbbLocalizacao");
    m_form->addRow(QStringLiteral("Data de Emissão (Referência)"), dtp1);
    m_form->addRow(QStringLiteral("Ordem"), cbb1);
    m_form->addRow(QStringLiteral("Tipo"), rg1);
    m_form->addRow(QStringLiteral("Cliente"), dblkcbb1);
    m_form->addRow(QStringLiteral("Vendedor"), dblkcbb2);
    m_form->addRow(QStringLiteral("Tipo de Título"), dblkcbbTipo);
    m_form->addRow(QStringLiteral("Operação"), dblkcbbOperacao);
    m_form->addRow(QStringLiteral("Localização"), dblkcbbLocalizacao);
}

void TfrmRel_Contas_Receber_Atraso::FormShow()
{
    // The combos are passed by role, with the customer list before the seller list; both are plain
    // QComboBox pointers, so the compiler would not notice a swap.
    carregaListas(m_ctx.dmgeral.UniConnection1, dblkcbbTipo, dblkcbbOperacao, dblkcbbLocalizacao, dblkcbb1, dblkcbb2);
    dtp1->setDate(QDate::currentDate());
}

// Queries the database for its date before running the report, so a failing connection can already
// surface while the filter is being filled.
DadosRelatorio TfrmRel_Contas_Receber_Atraso::monta()
{
    FiltroAtrasoReceber f;
    f.referencia = dtp1->date();
    // Taken from the server, so a wrong workstation clock does not affect it. The text is read as
    // year-month-day, such as 2024-03-05; one that does not parse gives an invalid QDate.
    f.hoje = QDate::fromString(m_ctx.dmgeral.UniConnection1.selectValue(QStringLiteral("select current_date")).toString(),
                               Qt::ISODate);
    // Both flags fall back to false, meaning due-date order here and the detailed listing below.
    f.alfabetica = cbb1->currentText() == u"ALFABÉTICA";
    f.resumo = rg1->currentText() == u"RESUMO";
    f.cliente = chave(dblkcbb1);
    f.vendedor = chave(dblkcbb2);
    f.tipoTitulo = chave(dblkcbbTipo);
    f.operacao = chave(dblkcbbOperacao);
    f.localizacao = chave(dblkcbbLocalizacao);
    f.fantasia = fantasia();
    return contasReceberAtraso(m_ctx.dmgeral.UniConnection1, f);
}

} // namespace kiv::finance::relatorios::ui
