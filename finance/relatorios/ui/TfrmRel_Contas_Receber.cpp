/*
 * Offers the receivable reports behind one set of filters. Two fields depend on others: the type
 * list cbb3 is for settled titles, and the cash list cbb5 also needs the settlement date box
 * ticked, so cbb1Change and chk4Click both maintain that rule. filtro gathers the fields, and
 * monta passes them with the report name to relatorioReceber. Unlike a one-at-a-time scheme, the
 * four date boxes are independent and can be combined.
 */
#include "finance/relatorios/ui/TfrmRel_Contas_Receber.h"

#include "finance/relatorios/ui/UiRelatorios.h"
#include "platform/db/Connection.h"
#include "platform/ui/DialogService.h"
#include "shell/Tdmgeral.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace kiv::finance::relatorios::ui {

TfrmRel_Contas_Receber::TfrmRel_Contas_Receber(shell::ui::CadastroContext ctx, QString pastaPrograma,
                                               shell::ui::TfrmLoading* loading, QWidget* parent)
    : JanelaRelatorioFinanceiro(std::move(ctx), std::move(pastaPrograma), loading, QStringLiteral("frmRel_Contas_Receber"),
                                QStringLiteral("Relatórios de Contas a Receber"), QStringLiteral("Visualizar"), parent)
{
    cbb1 = lista("cbb1", relatoriosReceber());
    cbb2 = lista("cbb2", {QStringLiteral("TODOS"), QStringLiteral("ABERTOS"), QStringLiteral("PAGOS")});
    cbb3 = lista("cbb3", {QStringLiteral("RESUMO"), QStringLiteral("ANALÍTICO")});
    cbb4 = lista("cbb4", {QStringLiteral("Data de Emissão"), QStringLiteral("Data de Vencimento"), QStringLiteral("Data de Pagamento"),
                          QStringLiteral("Data de Liquidação")});
    // Starts with no order chosen, so filtro sends an empty text until the user picks one.
    cbb4->setCurrentIndex(-1);
    cbb5 = lista("cbb5", {QStringLiteral("TODOS"), QStringLiteral("SIM"), QStringLiteral("NAO")});
    dblkcbb1 = consulta("dblkcbb1");
    dblkcbbTipo = consulta("dblkcbbTipo");
    dblkcbbLocalizacao = consulta("dblkcbbLocalizacao");
    dblkcbbOperacao = consulta("dblkcbbOperacao");
    dblkcbb2 = consulta("dblkcbb2");
    edt1 = new QLineEdit(this);
    edt1->setObjectName(QStringLiteral("edt1"));
    m_form->addRow(QStringLiteral("Relatório"), cbb1);
    m_form->addRow(QStringLiteral("Situação"), cbb2);
    m_form->addRow(QStringLiteral("Tipo"), cbb3);
    m_form->addRow(QStringLiteral("Ordem"), cbb4);
    m_form->addRow(QStringLiteral("Passou no caixa"), cbb5);
    m_form->addRow(QStringLiteral("Cliente"), dblkcbb1);
    m_form->addRow(QStringLiteral("Tipo de Título"), dblkcbbTipo);
    m_form->addRow(QStringLiteral("Localização"), dblkcbbLocalizacao);
    m_form->addRow(QStringLiteral("Operação"), dblkcbbOperacao);
    m_form->addRow(QStringLiteral("Vendedor"), dblkcbb2);
    m_form->addRow(QStringLiteral("Número Título"), edt1);
    filtrosData(chk, dtp);
    // toggled also fires when code changes a box, so the date fields follow setChecked as well as
    // mouse clicks. filtrosData must have filled both arrays first.
    for (int i = 0; i < 4; ++i)
        connect(chk[i], &QCheckBox::toggled, this, [this, i](bool on) {
            dtp[2 * i]->setEnabled(on);
            dtp[2 * i + 1]->setEnabled(on);
        });
    connect(cbb1, &QComboBox::currentIndexChanged, this, [this] { cbb1Change(); });
    // Box 3 gets this second handler on top of the one from the loop: the loop's opens its dates,
    // this one controls cbb5.
    connect(chk[3], &QCheckBox::toggled, this, [this] { chk4Click(); });
}

// Starts with the issue date filter on, covering the whole current month, and the other three off.
// The chosen report is not reset.
void TfrmRel_Contas_Receber::FormShow()
{
    const QDate hoje = QDate::currentDate();
    const QDate primeiro(hoje.year(), hoje.month(), 1);
    for (int i = 0; i < 4; ++i) {
        chk[i]->setChecked(i == 0);
        // Set explicitly because toggled is not emitted when a box already has the requested
        // state, in which case the handler would not adjust the date fields.
        dtp[2 * i]->setEnabled(i == 0);
        dtp[2 * i + 1]->setEnabled(i == 0);
        dtp[2 * i]->setDate(primeiro);
        dtp[2 * i + 1]->setDate(primeiro.addMonths(1).addDays(-1));
    }
    cbb5->setEnabled(false);
    // With no entry selected, the type reaches the filter as an empty text rather than as
    // "RESUMO".
    cbb3->setCurrentIndex(-1);
    cbb3->setEnabled(false);
    // Fills the five look-ups in one call; the order of the arguments decides which list each
    // combo receives.
    carregaListas(m_ctx.dmgeral.UniConnection1, dblkcbbTipo, dblkcbbOperacao, dblkcbbLocalizacao, dblkcbb1, dblkcbb2);
}

// For settled titles, opens the summary or detail choice with "RESUMO" as the default. For other
// reports, clears both dependent lists so that a leftover value does not reach the filter.
void TfrmRel_Contas_Receber::cbb1Change()
{
    const bool liquidados = cbb1->currentText() == u"TÍTULOS LIQUIDADOS";
    cbb3->setEnabled(liquidados);
    if (liquidados) {
        cbb3->setCurrentText(QStringLiteral("RESUMO"));
        cbb5->setCurrentText(QStringLiteral("TODOS"));
    } else {
        cbb3->setCurrentIndex(-1);
        cbb5->setCurrentIndex(-1);
    }
    cbb5->setEnabled(liquidados && chk[3]->isChecked());
}

void TfrmRel_Contas_Receber::chk4Click()
{
    if (cbb1->currentText() == u"TÍTULOS LIQUIDADOS" && chk[3]->isChecked()) {
        cbb5->setEnabled(true);
        cbb5->setCurrentText(QStringLiteral("TODOS"));
    } else {
        cbb5->setEnabled(false);
        cbb5->setCurrentIndex(-1);
    }
}

// Handles Escape, and Enter in the operation look-up; the remaining keys go to the base window.
bool TfrmRel_Contas_Receber::onKeyDown(QKeyEvent& event)
{
    if (event.key() == Qt::Key_Escape) {
        if (m_ctx.dialogs.ask(QStringLiteral("Alerta"), QStringLiteral("Deseja realmente sair?"),
                              platform::ui::MessageIcon::Question,
                              platform::ui::DialogButton::Ok | platform::ui::DialogButton::Cancel)
            == platform::ui::DialogButton::Ok)
            close();
        // Returned whatever the answer, so after Cancel the base handler does not see the Escape
        // and the window stays open.
        return true;
    }
    // Enter in the last look-up runs the report.
    if ((event.key() == Qt::Key_Return || event.key() == Qt::Key_Enter) && dblkcbbOperacao->hasFocus()) {
        // Going through the button keeps the same path as a mouse click, and does nothing while
        // the button is disabled.
        btnVisualizar->click();
        return true;
    }
    return JanelaRelatorioFinanceiro::onKeyDown(event);
}

// Takes a snapshot of the fields. Locked lists are read too, which is why they are cleared when
// they do not apply.
FiltroReceber TfrmRel_Contas_Receber::filtro()
{
    FiltroReceber f;
    f.situacao = cbb2->currentText();
    f.tipo = cbb3->currentText();
    f.ordem = cbb4->currentText();
    f.passouNoCaixa = cbb5->currentText();
    f.cliente = chave(dblkcbb1);
    f.tipoTitulo = chave(dblkcbbTipo);
    f.localizacao = chave(dblkcbbLocalizacao);
    f.operacao = chave(dblkcbbOperacao);
    f.vendedor = chave(dblkcbb2);
    f.titulo = edt1->text();
    // Same order as the boxes: issue, due, payment, settlement. Box 2, for example, supplies
    // f.pagamento from dtp[4] and dtp[5].
    Periodo* p[] = {&f.emissao, &f.vencimento, &f.pagamento, &f.liquidacao};
    for (int i = 0; i < 4; ++i)
        *p[i] = Periodo {chk[i]->isChecked(), dtp[2 * i]->date(), dtp[2 * i + 1]->date()};
    f.fantasia = fantasia();
    return f;
}

DadosRelatorio TfrmRel_Contas_Receber::monta()
{
    return relatorioReceber(m_ctx.dmgeral.UniConnection1, cbb1->currentText(), filtro());
}

} // namespace kiv::finance::relatorios::ui
