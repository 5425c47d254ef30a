/*
 * Guards the payment-modality form at two points: which receivable fields are visible, and whether
 * a row may be saved. Visibility follows the text in the `controla_recebiveis` box and is worked
 * out again on data changes, on box changes and at the end of showing. Saving hands four dataset
 * values to `regraCaixa` and reaches the base class only when no refusal comes back.
 */
#include "registers/ui/TfrmCad_Modalidade_Pagamento.h"

#include "platform/ui/DbComboBox.h"
#include "platform/ui/DialogService.h"
#include "registers/ui/CadastrosAuxiliares.h"
#include "shell/Tdmgeral.h"

namespace kiv::registers::ui {

namespace {

// Each name needs both an editor and a label on the form, because mostra uses the two directly.
const char* const kLookups[] = {"id_operacao_cobranca", "id_tipo_titulo", "id_localizacao_titulo"};

} // namespace

QString regraCaixa(const QString& caixa, const QString& cheque, const QString& controlaRecebiveis,
                   const QString& estoque)
{
    // The rule applies only to "NAO", blanks trimmed; an empty value passes like "SIM". The first
    // conflict found decides the message: with both receivables and stock at "SIM" and no cheque,
    // the receivables text is returned.
    if (caixa.trimmed() != QLatin1String("NAO"))
        return {};
    if (cheque.trimmed() == QLatin1String("SIM"))
        return QStringLiteral("Essa modalidade não pode abrir cadastro de cheque");
    if (controlaRecebiveis.trimmed() == QLatin1String("SIM"))
        return QStringLiteral("Essa modalidade não pode controlar recebíveis");
    if (estoque.trimmed() == QLatin1String("SIM"))
        return QStringLiteral("Essa modalidade não pode movimentar estoque");
    return {};
}

TfrmCad_Modalidade_Pagamento::TfrmCad_Modalidade_Pagamento(shell::ui::CadastroContext context, QWidget* parent)
    : TfrmCad_Auxiliar(descritorAuxiliar("TfrmCad_Modalidade_Pagamento"), std::move(context), parent)
{
    dsTabela->onDataChange = [this](platform::db::Field*) { mostra(); };
    for (const char* campo : {"controla_recebiveis", "caixa"}) {
        if (auto* lista = dynamic_cast<platform::ui::DbComboBox*>(editor(QString::fromLatin1(campo))))
            connect(lista, &QComboBox::currentTextChanged, this, [this] { mostra(); });
    }
}

void TfrmCad_Modalidade_Pagamento::FormShow()
{
    // The look-ups list every row, active or not, so that old modalities still show theirs.
    auto& dm = context().dmgeral;
    // These queries belong to the shared data module, so the statements set here stay in them
    // after this form is done.
    const std::pair<platform::db::Query*, const char*> fontes[] = {
        {&dm.qryTipos_Titulo, "select * from tipostitulo"},
        {&dm.qryLocalizacao_Titulos, "select * from localizatitulo"},
        {&dm.qryOperacoes_Cob, "select * from operacaocobranca"}};
    for (const auto& [q, sql] : fontes) {
        q->close();
        q->setSql(QString::fromLatin1(sql));
        q->open();
    }
    // The base shows the form once the look-ups are open, and mostra comes last to judge the text
    // the box then holds.
    TfrmCad_Auxiliar::FormShow();
    mostra();
}

void TfrmCad_Modalidade_Pagamento::mostra()
{
    auto* controla = dynamic_cast<platform::ui::DbComboBox*>(editor(QStringLiteral("controla_recebiveis")));
    // A missing editor, or one that is no combo box, counts as not "SIM" and hides the fields.
    const bool visivel = controla && controla->currentText().trimmed() == QLatin1String("SIM");
    for (const char* campo : kLookups) {
        editor(QString::fromLatin1(campo))->setVisible(visivel);
        rotulo(QString::fromLatin1(campo))->setVisible(visivel);
    }
}

void TfrmCad_Modalidade_Pagamento::btnSalvarClick()
{
    platform::db::Dataset& q = query();
    if (!q.isEditing())
        return;
    auto texto = [&](const char* campo) { return q.fieldByName(QString::fromLatin1(campo)).asString(); };
    const QString recusa = regraCaixa(texto("caixa"), texto("cheque"), texto("controla_recebiveis"), texto("estoque"));
    // A refusal returns before the base is called, so the row stays in edit and can be corrected.
    if (!recusa.isEmpty()) {
        dialogs().alert(QStringLiteral("Alerta"), recusa);
        return;
    }
    TfrmCad_Auxiliar::btnSalvarClick();
}

} // namespace kiv::registers::ui
