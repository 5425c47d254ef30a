/*
 * Lists settlements by payment method over a period, optionally narrowed to one method or
 * customer. The constructor pairs both look-ups with their registration windows, FormShow sets the
 * dates and loads active records, and monta passes keys and displayed names to
 * liquidacoesModalidades.
 */
#include "finance/relatorios/ui/TfrmRel_Modalidades.h"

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

TfrmRel_Modalidades::TfrmRel_Modalidades(shell::ui::CadastroContext ctx, QString pastaPrograma, shell::ui::TfrmLoading* loading, QWidget* parent)
    : JanelaRelatorioFinanceiro(std::move(ctx), std::move(pastaPrograma), loading, QStringLiteral("frmRel_Modalidades"),
                                QStringLiteral("Relação de Liquidações p/ Modalidades de Pagamento"), QStringLiteral("Visualizar"), parent)
{
    dtp1 = data("dtp1");
    dtp2 = data("dtp2");
    dblkcbbModalidade = consulta("dblkcbbModalidade");
    dblkcbbCliente = consulta("dblkcbbCliente");
    m_form->addRow(QStringLiteral("Data Inicial"), dtp1);
    m_form->addRow(QStringLiteral("Data Final"), dtp2);
    // comCadastro receives the combo together with the class name of the matching registration
    // window, its query and its key field. That field, codigo, is also the first column FormShow
    // selects for this list.
    m_form->addRow(QStringLiteral("Modalidade"), comCadastro(dblkcbbModalidade, "btnModalidade",
                                                             QStringLiteral("TfrmCad_Modalidade_Pagamento"),
                                                             m_ctx.dmgeral.qryModalidade_Pagamento, QStringLiteral("codigo")));
    // Customers are keyed by id_cliente instead of codigo, here and in the query that loads the
    // list.
    m_form->addRow(QStringLiteral("Cliente"), comCadastro(dblkcbbCliente, "btnCliente", QStringLiteral("TfrmCad_Clientes"),
                                                          m_ctx.dmgeral.qryClientes, QStringLiteral("id_cliente")));
}

void TfrmRel_Modalidades::FormShow()
{
    const QDate hoje = QDate::currentDate();
    dtp1->setDate(QDate(hoje.year(), hoje.month(), 1));
    // The period ends today rather than at the end of the month, so on 10 May it covers 1 to 10
    // May.
    dtp2->setDate(hoje);
    auto& conn = m_ctx.dmgeral.UniConnection1;
    // One parameter set serves both queries, as each has a single :ativo placeholder; inactive
    // methods and customers are left out of the lists.
    const platform::db::Params ativo {{QStringLiteral("ativo"), QStringLiteral("SIM")}};
    recarrega(dblkcbbModalidade, conn, QStringLiteral("select codigo, descricao from modalidadepag where ativo= :ativo order by descricao"), ativo);
    recarrega(dblkcbbCliente, conn, QStringLiteral("select id_cliente, nome from clientes where ativo= :ativo order by nome"), ativo);
}

// Builds the filter from the current selections and runs the report on the shared connection.
DadosRelatorio TfrmRel_Modalidades::monta()
{
    FiltroModalidades f;
    f.inicio = dtp1->date();
    f.fim = dtp2->date();
    f.modalidade = chave(dblkcbbModalidade);
    // The displayed name goes along with the key, so the report has the text without looking it up
    // again. Key and name come from the same combo and have to stay a pair.
    f.nomeModalidade = dblkcbbModalidade->currentText();
    f.cliente = chave(dblkcbbCliente);
    f.nomeCliente = dblkcbbCliente->currentText();
    f.fantasia = fantasia();
    return liquidacoesModalidades(m_ctx.dmgeral.UniConnection1, f);
}

} // namespace kiv::finance::relatorios::ui
