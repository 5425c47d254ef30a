/*
 * Offers several payable reports behind one set of filters and keeps the fields consistent with
 * the chosen report. Choosing a report runs cbb1Change, which enables or locks fields; ticking a
 * date box runs chkClick, which locks the other date boxes. On "Visualizar", btn3Click refuses an
 * empty choice and reports failures, while monta hands the report name and the result of filtro to
 * relatorioPagar. Date box i owns the date fields 2*i and 2*i+1, and this pairing runs through the
 * whole class.
 */
#include "finance/relatorios/ui/TfrmRel_Contas_Pagar.h"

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
#include <QPushButton>

namespace kiv::finance::relatorios::ui {

namespace {
// Compared with the text of cbb1, so it must equal the entry in relatoriosPagar() character for
// character; otherwise the special rules for this report stop applying.
const QString kDespesas = QStringLiteral("TÍTULOS P/ P. DE CONTAS/DESPESAS");
} // namespace

TfrmRel_Contas_Pagar::TfrmRel_Contas_Pagar(shell::ui::CadastroContext ctx, QString pastaPrograma, shell::ui::TfrmLoading* loading,
                                           QWidget* parent)
    : JanelaRelatorioFinanceiro(std::move(ctx), std::move(pastaPrograma), loading, QStringLiteral("frmRel_Contas_Pagar"),
                                QStringLiteral("Relatório Contas Pagar"), QStringLiteral("Visualizar"), parent)
{
    cbb1 = lista("cbb1", relatoriosPagar());
    cbb2 = lista("cbb2", {QStringLiteral("TODOS"), QStringLiteral("ABERTOS"), QStringLiteral("PAGOS")});
    cbbOrigem = lista("cbbOrigem", {QStringLiteral("TODOS"), QStringLiteral("C. PAGAR"), QStringLiteral("CAIXA")});
    dblkcbb1 = consulta("dblkcbb1");
    dblkcbbTipo = consulta("dblkcbbTipo");
    dblkcbbLocalizacao = consulta("dblkcbbLocalizacao");
    dblkcbbOperacao = consulta("dblkcbbOperacao");
    dblkcbbPlanoConta = consulta("dblkcbbPlanoConta");
    m_form->addRow(QStringLiteral("Relatório"), cbb1);
    m_form->addRow(QStringLiteral("Situação"), cbb2);
    m_form->addRow(QStringLiteral("Origem"), cbbOrigem);
    m_form->addRow(QStringLiteral("Fornecedor"), dblkcbb1);
    m_form->addRow(QStringLiteral("Tipo de Título"), dblkcbbTipo);
    m_form->addRow(QStringLiteral("Localização"), dblkcbbLocalizacao);
    m_form->addRow(QStringLiteral("Operação"), dblkcbbOperacao);
    m_form->addRow(QStringLiteral("Plano de Contas/Despesas"), dblkcbbPlanoConta);
    // Must run before the loop below, since chk and dtp hold null pointers until they are filled.
    filtrosData(chk, dtp);
    // clicked fires on user action but not on setChecked, so code that changes a box itself, as
    // FormShow and cbb1Change do, also has to set the state of its date fields.
    for (int i = 0; i < 4; ++i)
        connect(chk[i], &QCheckBox::clicked, this, [this, i] { chkClick(i); });
    connect(cbb1, &QComboBox::currentIndexChanged, this, [this] { cbb1Change(); });
    // The window's own failure handling for "Visualizar" replaces the base's.
    disconnect(btnVisualizar, nullptr, this, nullptr);
    // Has to follow the disconnect, which drops every connection from this button to this window
    // and would remove this one too.
    connect(btnVisualizar, &QPushButton::clicked, this, [this] { btn3Click(); });
}

// Returns the date filters to unticked with the current month as their range, selects the first
// report and reloads the look-up lists from the database.
void TfrmRel_Contas_Pagar::FormShow()
{
    const QDate hoje = QDate::currentDate();
    const QDate primeiro(hoje.year(), hoje.month(), 1);
    for (int i = 0; i < 4; ++i) {
        chk[i]->setChecked(false);
        chk[i]->setEnabled(true);
        dtp[2 * i]->setEnabled(false);
        dtp[2 * i + 1]->setEnabled(false);
        dtp[2 * i]->setDate(primeiro);
        // Last day of the month: from 1 February 2024, one month on is 1 March, and one day back
        // is 29 February, so month lengths and leap years need no special case.
        dtp[2 * i + 1]->setDate(primeiro.addMonths(1).addDays(-1));
    }
    // Emits currentIndexChanged, and so runs cbb1Change, only when the index really changes. If
    // the first report was already selected, the situation in cbb2 stays as the user left it.
    cbb1->setCurrentIndex(0);
    cbbOrigem->setCurrentText(QStringLiteral("TODOS"));
    cbbOrigem->setEnabled(false);
    auto& conn = m_ctx.dmgeral.UniConnection1;
    recarrega(dblkcbbTipo, conn, QStringLiteral("select codigo, descricao from tipostitulo order by descricao"));
    recarrega(dblkcbbOperacao, conn, QStringLiteral("select codigo, descricao from operacaocobranca order by descricao"));
    recarrega(dblkcbbLocalizacao, conn, QStringLiteral("select codigo, descricao from localizatitulo order by descricao"));
    recarrega(dblkcbbPlanoConta, conn, QStringLiteral("select codigo, descricao from planocontadespesa order by descricao asc"));
    recarrega(dblkcbb1, conn, QStringLiteral("select codigo, razao_social from fornecedores where ativo= :ativo order by razao_social asc"),
              {{QStringLiteral("ativo"), QStringLiteral("SIM")}});
}

// Adapts the filters to the chosen report. The expenses report starts with no date filter, cannot
// use the fourth one (settlement) and is the one that unlocks the origin list.
void TfrmRel_Contas_Pagar::cbb1Change()
{
    const QString r = cbb1->currentText();
    if (r == kDespesas) {
        for (int i = 0; i < 4; ++i) {
            chk[i]->setChecked(false);
            dtp[2 * i]->setEnabled(false);
            dtp[2 * i + 1]->setEnabled(false);
            // Boxes 0 to 2 stay available and box 3 is locked; chkClick repeats this exception
            // when it unlocks boxes.
            chk[i]->setEnabled(i < 3);
        }
        cbbOrigem->setEnabled(true);
    } else {
        for (auto* c : chk)
            c->setEnabled(true);
        cbbOrigem->setEnabled(false);
    }
    cbb2->setCurrentText(r == u"TÍTULOS A PAGAR" ? QStringLiteral("ABERTOS") : QStringLiteral("TODOS"));
}

// Opens or locks the two date fields of box i and does the reverse to the other boxes. Ticking box
// 1 enables dtp[2] and dtp[3] and locks boxes 0, 2 and 3; unticking it frees them again, except
// box 3 under the expenses report.
void TfrmRel_Contas_Pagar::chkClick(int i)
{
    // One date filter at a time.
    const bool on = chk[i]->isChecked();
    dtp[2 * i]->setEnabled(on);
    dtp[2 * i + 1]->setEnabled(on);
    for (int k = 0; k < 4; ++k)
        if (k != i)
            chk[k]->setEnabled(!on && !(k == 3 && cbb1->currentText() == kDespesas));
}

// Delete on the report list clears the choice. That triggers cbb1Change with an empty text, which
// takes the ordinary branch, and btn3Click then does nothing until a report is chosen.
bool TfrmRel_Contas_Pagar::onKeyDown(QKeyEvent& event)
{
    if (event.key() == Qt::Key_Delete && cbb1->hasFocus()) {
        cbb1->setCurrentIndex(-1);
        return true;
    }
    return JanelaRelatorioFinanceiro::onKeyDown(event);
}

// Collects the fields into one filter. Dates are copied even when their box is unticked; the flag
// in Periodo tells whether the range counts.
FiltroPagar TfrmRel_Contas_Pagar::filtro()
{
    FiltroPagar f;
    f.situacao = cbb2->currentText();
    f.origem = cbbOrigem->currentText();
    f.fornecedor = chave(dblkcbb1);
    f.tipoTitulo = chave(dblkcbbTipo);
    f.localizacao = chave(dblkcbbLocalizacao);
    f.operacao = chave(dblkcbbOperacao);
    // The plan key travels as text, unlike the look-ups read through chave, and an empty selection
    // becomes a null string.
    f.plano = dblkcbbPlanoConta->currentIndex() >= 0 ? dblkcbbPlanoConta->currentData().toString() : QString();
    // The order must match the boxes: box 0 is issue, 1 due date, 2 payment, 3 settlement.
    // Swapping entries would filter on the wrong date without an error.
    Periodo* p[] = {&f.emissao, &f.vencimento, &f.pagamento, &f.liquidacao};
    for (int i = 0; i < 4; ++i)
        *p[i] = Periodo {chk[i]->isChecked(), dtp[2 * i]->date(), dtp[2 * i + 1]->date()};
    f.fantasia = fantasia();
    return f;
}

DadosRelatorio TfrmRel_Contas_Pagar::monta()
{
    return relatorioPagar(m_ctx.dmgeral.UniConnection1, cbb1->currentText(), filtro());
}

void TfrmRel_Contas_Pagar::btn3Click()
{
    if (cbb1->currentText().isEmpty())
        return;
    // The message is decoded as UTF-8, so accented text survives. Only exceptions derived from
    // std::exception are caught; other types pass through.
    try {
        visualizar();
    } catch (const std::exception& e) {
        m_ctx.dialogs.showMessage(QString::fromUtf8(e.what()));
    }
}

} // namespace kiv::finance::relatorios::ui
