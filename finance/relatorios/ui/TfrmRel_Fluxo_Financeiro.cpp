/*
 * Asks for a period, an opening balance and a level of detail, and produces the cash flow report
 * from them. The balance is typed as free text with comma decimals: edtSaldoExit tidies it when
 * the field loses focus, and monta parses it again for the filter. Neither step stops the user
 * over a bad number.
 */
#include "finance/relatorios/ui/TfrmRel_Fluxo_Financeiro.h"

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

TfrmRel_Fluxo_Financeiro::TfrmRel_Fluxo_Financeiro(shell::ui::CadastroContext ctx, QString pastaPrograma, shell::ui::TfrmLoading* loading, QWidget* parent)
    : JanelaRelatorioFinanceiro(std::move(ctx), std::move(pastaPrograma), loading, QStringLiteral("frmRel_Fluxo_Financeiro"),
                                QStringLiteral("Relatório Fluxo Financeiro"), QStringLiteral("Confirmar"), parent)
{
    edtDataInicial = data("edtDataInicial");
    edtDataFinal = data("edtDataFinal");
    edtSaldo = new QLineEdit(this);
    edtSaldo->setObjectName(QStringLiteral("edtSaldo"));
    // Limits the characters, not the shape: "1,2,3" is accepted here, and it is left to the
    // parsing to judge it. The field is the validator's parent and deletes it.
    edtSaldo->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9,.]*")), edtSaldo));
    cbbTipo = lista("cbbTipo", {QStringLiteral("SINTÉTICO"), QStringLiteral("ANALÍTICO")});
    m_form->addRow(QStringLiteral("Data Inicial"), edtDataInicial);
    m_form->addRow(QStringLiteral("Data Finaql"), edtDataFinal);
    m_form->addRow(QStringLiteral("Saldo inicial em conta"), edtSaldo);
    m_form->addRow(QStringLiteral("Tipo"), cbbTipo);
    onExit(edtSaldo, [this] { edtSaldoExit(); });
}

// Proposes the whole current month, up to its last day, and a zero balance, replacing what was
// typed at an earlier showing.
void TfrmRel_Fluxo_Financeiro::FormShow()
{
    const QDate hoje = QDate::currentDate();
    edtDataInicial->setDate(QDate(hoje.year(), hoje.month(), 1));
    edtDataFinal->setDate(QDate(hoje.year(), hoje.month(), 1).addMonths(1).addDays(-1));
    edtSaldo->setText(QStringLiteral("0,00"));
}

// Normalises the balance. For "1.234,5" the dots go first, leaving "1234,5", which parses with the
// comma as decimal sign and is written back with grouping and two decimals. An empty field becomes
// "0,00", and text that does not parse stays as typed.
void TfrmRel_Fluxo_Financeiro::edtSaldoExit()
{
    QString t = edtSaldo->text().trimmed();
    if (t.isEmpty()) {
        edtSaldo->setText(QStringLiteral("0,00"));
        return;
    }
    t.remove(QLatin1Char('.'));
    if (const auto v = Decimal::tryParse(t, QLatin1Char(',')))
        edtSaldo->setText(v->format(u"###,##0.00"));
}
DadosRelatorio TfrmRel_Fluxo_Financeiro::monta()
{
    FiltroFluxo f;
    f.inicio = edtDataInicial->date();
    f.fim = edtDataFinal->date();
    QString t = edtSaldo->text();
    // Grouping dots must go before parsing, as in edtSaldoExit, since the formatted text may
    // contain them.
    t.remove(QLatin1Char('.'));
    // Text that cannot be parsed counts as a zero balance, and the report still runs.
    f.saldoInicial = Decimal::tryParse(t, QLatin1Char(',')).value_or(Decimal());
    f.analitico = cbbTipo->currentText() == QStringLiteral("ANALÍTICO");
    f.fantasia = fantasia();
    return fluxoFinanceiro(m_ctx.dmgeral.UniConnection1, f);
}

} // namespace kiv::finance::relatorios::ui
