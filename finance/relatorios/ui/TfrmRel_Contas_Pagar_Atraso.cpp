/*
 * Collects the filters for the report of overdue payable titles. The constructor builds four
 * look-ups, a reference date and a sort choice; FormShow fills the look-ups from the database and
 * sets the date, and monta turns the selections into a filter for contasPagarAtraso. The look-ups
 * have no rows until FormShow has run, so it has to come before the user makes a selection.
 */
#include "finance/relatorios/ui/TfrmRel_Contas_Pagar_Atraso.h"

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

TfrmRel_Contas_Pagar_Atraso::TfrmRel_Contas_Pagar_Atraso(shell::ui::CadastroContext ctx, QString pastaPrograma, shell::ui::TfrmLoading* loading, QWidget* parent)
    : JanelaRelatorioFinanceiro(std::move(ctx), std::move(pastaPrograma), loading, QStringLiteral("frmRel_Contas_Pagar_Atraso"),
                                QStringLiteral("Relação de Titulos em Atraso "), QStringLiteral("Visualizar"), parent)
{
    dblkcbbFornecedor = consulta("dblkcbbFornecedor");
    dblkcbbTipo = consulta("dblkcbbTipo");
    dblkcbbLocalizacao = consulta("dblkcbbLocalizacao");
    dblkcbbOperacao = consulta("dblkcbbOperacao");
    dtpReferencia = data("dtpReferencia");
    // The second text is compared literally in monta, so both places must change together.
    cbbOrdem = lista("cbbOrdem", {QStringLiteral("VENCIMENTO"), QStringLiteral("ALFABÉTICA")});
    m_form->addRow(QStringLiteral("Fornecedor"), dblkcbbFornecedor);
    m_form->addRow(QStringLiteral("Tipo de Título"), dblkcbbTipo);
    m_form->addRow(QStringLiteral("Localização"), dblkcbbLocalizacao);
    m_form->addRow(QStringLiteral("Operação"), dblkcbbOperacao);
    m_form->addRow(QStringLiteral("Data de Referência"), dtpReferencia);
    m_form->addRow(QStringLiteral("Ordem"), cbbOrdem);
}

// Queries the look-ups again on each run, so records added since the last showing appear. The sort
// order is not touched and keeps its last value.
void TfrmRel_Contas_Pagar_Atraso::FormShow()
{
    auto& conn = m_ctx.dmgeral.UniConnection1;
    // The condition is bound as a parameter, and suppliers whose ativo is not "SIM" cannot be
    // picked as a filter.
    recarrega(dblkcbbFornecedor, conn, QStringLiteral("select codigo, razao_social from fornecedores where ativo= :ativo order by razao_social"),
              {{QStringLiteral("ativo"), QStringLiteral("SIM")}});
    recarrega(dblkcbbTipo, conn, QStringLiteral("select codigo, descricao from tipostitulo order by descricao"));
    recarrega(dblkcbbLocalizacao, conn, QStringLiteral("select codigo, descricao from localizatitulo order by descricao"));
    recarrega(dblkcbbOperacao, conn, QStringLiteral("select codigo, descricao from operacaocobranca order by descricao"));
    // The reference date goes back to today on the workstation's clock, discarding a date typed
    // during an earlier showing.
    dtpReferencia->setDate(QDate::currentDate());
}

// Reads the look-ups through chave and the date and order directly, then runs the report on the
// same connection that filled the lists.
DadosRelatorio TfrmRel_Contas_Pagar_Atraso::monta()
{
    FiltroAtrasoPagar f;
    f.fornecedor = chave(dblkcbbFornecedor);
    f.tipo = chave(dblkcbbTipo);
    f.localizacao = chave(dblkcbbLocalizacao);
    f.operacao = chave(dblkcbbOperacao);
    f.referencia = dtpReferencia->date();
    // Due-date order is the fallback: whatever is not exactly "ALFABÉTICA" yields false.
    f.alfabetica = cbbOrdem->currentText() == QStringLiteral("ALFABÉTICA");
    f.fantasia = fantasia();
    return contasPagarAtraso(m_ctx.dmgeral.UniConnection1, f);
}

} // namespace kiv::finance::relatorios::ui
