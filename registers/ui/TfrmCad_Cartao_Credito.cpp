/*
 * Adds the instalment rules to the descriptor-driven register: each count from 1 to 12 pairs an
 * ACEITA_PARC answer with a TAXA fee. The constructor rebuilds the customer row and hooks the
 * twelve lists. The new and modify clicks run the base step first, then disable the fees of
 * refused counts; from there each list change switches its own fee. Field writes happen only while
 * the query is editing.
 */
#include "registers/ui/TfrmCad_Cartao_Credito.h"

#include "platform/ui/Controls.h"
#include "platform/ui/DbComboBox.h"
#include "platform/ui/DbEdit.h"
#include "platform/ui/UnhandledError.h"
#include "registers/ui/CadastrosAuxiliares.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QToolButton>

namespace kiv::registers::ui {

namespace {

QString aceita(int n)
{
    return QStringLiteral("ACEITA_PARC") + QString::number(n);
}

QString taxa(int n)
{
    return QStringLiteral("TAXA") + QString::number(n);
}

} // namespace

TfrmCad_Cartao_Credito::TfrmCad_Cartao_Credito(shell::ui::CadastroContext context, QWidget* parent)
    : TfrmCad_Auxiliar(descritorAuxiliar("TfrmCad_Cartao_Credito"), std::move(context), parent)
{
    // The search button sits beside the customer code.
    QWidget* cliente = editor(QStringLiteral("ID_CLIENTE"));
    // The form must be the first item of the parent's layout; with another kind of layout the cast
    // gives null and the row stays as it was.
    auto* form = qobject_cast<QFormLayout*>(cliente->parentWidget()->layout()->itemAt(0)->layout());
    btnCepIndetificacao = new QToolButton(cliente->parentWidget());
    btnCepIndetificacao->setObjectName(QStringLiteral("btnCepIndetificacao"));
    btnCepIndetificacao->setText(QStringLiteral("..."));
    btnCepIndetificacao->setToolTip(QStringLiteral("Pesquisar cliente"));
    btnCepIndetificacao->setFocusPolicy(Qt::NoFocus);
    if (form) {
        int row = -1;
        QFormLayout::ItemRole role;
        form->getWidgetPosition(cliente, &row, &role);
        if (row >= 0) {
            // The row's items are ours once taken; their widgets go to the new row.
            const QFormLayout::TakeRowResult taken = form->takeRow(row);
            delete taken.labelItem;
            delete taken.fieldItem;
            auto* linha = new QHBoxLayout;
            linha->setSpacing(4);
            linha->addWidget(cliente);
            linha->addWidget(btnCepIndetificacao);
            linha->addStretch(1);
            form->insertRow(row, rotulo(QStringLiteral("ID_CLIENTE")), linha);
        }
    }
    connect(btnCepIndetificacao, &QToolButton::clicked, this,
            [this] { guarded(this, [this] { btnCepIndetificacaoClick(); }); });

    for (int n = 1; n <= 12; ++n) {
        auto* lista = dynamic_cast<platform::ui::DbComboBox*>(editor(aceita(n)));
        // Capturing n by value ties each list to its own count: the third calls
        // aceitaParcelaChange(3), which acts on TAXA3.
        lista->onChange = [this, n] { aceitaParcelaChange(n); };
    }
    // Leaving count 12 refused ends the record, as leaving its fee does.
    platform::ui::onExit(editor(aceita(12)), [this] {
        if (btnSalvar->isEnabled() && query().fieldByName(aceita(12)).asString().trimmed() == QLatin1String("NAO"))
            btnSalvarClick();
    });
}

void TfrmCad_Cartao_Credito::FormShow()
{
    if (!siteAjuda.isEmpty())
        endereco_ajuda = siteAjuda + QStringLiteral("/ajuda/cadastros/cartao_credito");
    TfrmCad_Auxiliar::FormShow();
}

void TfrmCad_Cartao_Credito::ajustaTaxas()
{
    // Only disables, leaving stored fees alone; any answer other than SIM, blank included, counts
    // as refused.
    for (int n = 1; n <= 12; ++n) {
        if (query().fieldByName(aceita(n)).asString().trimmed() != QLatin1String("SIM"))
            editor(taxa(n))->setEnabled(false);
    }
}

void TfrmCad_Cartao_Credito::btnNovoClick()
{
    TfrmCad_Auxiliar::btnNovoClick();
    // The base click may end without entering edit mode, and then the editors are left alone.
    if (query().isEditing())
        ajustaTaxas();
}

void TfrmCad_Cartao_Credito::btnModificarClick()
{
    TfrmCad_Auxiliar::btnModificarClick();
    if (query().isEditing())
        ajustaTaxas();
}

void TfrmCad_Cartao_Credito::aceitaParcelaChange(int n)
{
    if (!query().isEditing())
        return;
    // Changing ACEITA_PARC3 to NAO disables TAXA3 and writes 0 into it; going back to SIM enables
    // the editor, but the earlier fee is not restored.
    const bool aceito = query().fieldByName(aceita(n)).asString().trimmed() == QLatin1String("SIM");
    editor(taxa(n))->setEnabled(aceito);
    if (!aceito)
        query().fieldByName(taxa(n)).setAsString(QStringLiteral("0"));
}

void TfrmCad_Cartao_Credito::btnCepIndetificacaoClick()
{
    if (!query().isEditing() || !consultaClientes)
        return;
    // A null id means no customer was chosen, so the current code is kept.
    const QVariant id = consultaClientes(this);
    if (!id.isNull())
        query().fieldByName(QStringLiteral("ID_CLIENTE")).setValue(id);
}

} // namespace kiv::registers::ui
