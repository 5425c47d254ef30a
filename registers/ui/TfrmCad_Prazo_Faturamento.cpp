/*
 * Checks a payment condition before it is stored and before it is deleted. Saving tests the
 * instalment shares first, from the text in the editors, then reads the dataset for the rules on
 * collection and days; the first broken rule stops it through `recusa`. Deleting first counts the
 * orders that use the condition. Only when these checks pass does the base class do the work.
 */
#include "registers/ui/TfrmCad_Prazo_Faturamento.h"

#include "platform/ui/DbEdit.h"
#include "platform/ui/DialogService.h"
#include "registers/ui/CadastrosAuxiliares.h"
#include "shell/Tdmgeral.h"

#include <QTabWidget>

namespace kiv::registers::ui {

using platform::Decimal;

// With 33,34 and 33,33 in 3 instalments the sum is 33,34 + 33,33 x 2 = 100 and passes; 33,33
// throughout gives 99,99 and fails. With one instalment `demais` drops out, so the first must be
// 100 by itself.
bool somaParcelasCem(const Decimal& primeira, const Decimal& demais, const Decimal& parcelas)
{
    // Exact: two-decimal shares such as 35,95 + 21,35 x 3 make 100 with no rounding left over.
    return primeira + demais * (parcelas - Decimal(1)) == Decimal(100);
}

TfrmCad_Prazo_Faturamento::TfrmCad_Prazo_Faturamento(shell::ui::CadastroContext context, QWidget* parent)
    : TfrmCad_Auxiliar(descritorAuxiliar("TfrmCad_Prazo_Faturamento"), std::move(context), parent)
{
}

void TfrmCad_Prazo_Faturamento::recusa(const QString& mensagem, const char* campo)
{
    // The page holding the field is chosen before the message appears, and its editor is brought
    // forward afterwards. A null `campo` leaves the page alone, as for the shares, where no single
    // field is at fault.
    if (campo)
        pgcOpcoes->setCurrentWidget(tsDetalhe);
    dialogs().alert(QStringLiteral("Alerta"), mensagem);
    if (campo)
        bringToFront(editor(QString::fromLatin1(campo)));
}

void TfrmCad_Prazo_Faturamento::btnSalvarClick()
{
    platform::db::Dataset& q = query();
    if (!q.isEditing())
        return;
    // What the editors show, read as the workstation writes numbers; a text that is no number
    // stops the save with the conversion error.
    auto numero = [&](const char* campo) {
        // The fields asked for here must have DbEdit editors, as the cast result is used directly.
        auto* e = dynamic_cast<platform::ui::DbEdit*>(editor(QString::fromLatin1(campo)));
        return Decimal::parse(e->text().trimmed(), QLatin1Char(','));
    };
    const Decimal primeira = numero("percprimparc");
    const Decimal demais = numero("percdemaisparc");
    const Decimal parcelas = numero("parcelas");
    if (!somaParcelasCem(primeira, demais, parcelas)) {
        recusa(QStringLiteral("A porcentagem total das parcelas é diferente de 100%"), nullptr);
        return;
    }
    const Decimal n = q.fieldByName(QStringLiteral("parcelas")).asDecimal();
    const QString cobranca = q.fieldByName(QStringLiteral("cobranca")).asString().trimmed();
    // With no instalments an empty `cobranca` is refused too, since only "NAO" fits.
    if (n == Decimal(0) && cobranca != QLatin1String("NAO")) {
        recusa(QStringLiteral("O campo cobrança deve ser \"NAO\" quando o valor de parcelas for igual a \"0\""),
               "cobranca");
        return;
    }
    // With one instalment only "NAO" is refused.
    if (n == Decimal(1) && cobranca == QLatin1String("NAO")) {
        recusa(QStringLiteral("O campo cobrança deve ser \"SIM\" quando o valor de parcelas for igual a \"1\""),
               "cobranca");
        return;
    }
    // The days between instalments matter from the second one on, so 0 is accepted for a single
    // instalment.
    if (n > Decimal(1) && q.fieldByName(QStringLiteral("diasdemaisparc")).asDecimal() < Decimal(1)) {
        recusa(QStringLiteral("O preenchimento deste campo é obrigatório"), "diasdemaisparc");
        return;
    }
    TfrmCad_Auxiliar::btnSalvarClick();
}

void TfrmCad_Prazo_Faturamento::btnExcluirClick()
{
    platform::db::Dataset& q = query();
    if (!q.isActive() || q.isEmpty())
        return;
    // Orders are counted whatever their situation, and one is enough to keep the condition.
    platform::db::Query pedidos(context().dmgeral.UniConnection1,
                                QStringLiteral("select count(*) from pedidos where codigo_cond_pag = :codigo"));
    pedidos.setParam(QStringLiteral("codigo"), q.fieldByName(QStringLiteral("codigo")).value());
    pedidos.open();
    if (pedidos.field(0).asInteger() > 0) {
        dialogs().alert(QStringLiteral("Atenção"),
                        QStringLiteral("Condição tem vendas registradas por favor exclua antes de deletar a condição"));
        return;
    }
    TfrmCad_Auxiliar::btnExcluirClick();
}

} // namespace kiv::registers::ui
