/*
 * Edits one per-state row through editors bound to the dataset it is given, which is the
 * register's own query, so the grid behind it and this window share the same current row. Typing
 * goes into that dataset; btnGravarClick() posts it and closes, while closing any other way
 * cancels it in onClose(). The window can be shown many times, and FormShow() sets the starting
 * focus on each show.
 */
#include "registers/ui/TfrmCad_Classificacao_Fiscal_UF.h"

#include "platform/db/Dataset.h"
#include "platform/ui/Controls.h"
#include "platform/ui/DataSource.h"
#include "platform/ui/DbEdit.h"
#include "platform/ui/UnhandledError.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace kiv::registers::ui {

using namespace platform::ui;

// Keeps a reference to `linhas`, not a copy, so the dataset must outlive the window.
TfrmCad_Classificacao_Fiscal_UF::TfrmCad_Classificacao_Fiscal_UF(platform::db::Dataset& linhas, QWidget* parent)
    : BaseWindow(parent), m_linhas(linhas)
{
    // The style sheet below selects the window by this name; change both together or the
    // background colour is lost.
    setObjectName(QStringLiteral("frmCad_Classificacao_Fiscal_UF"));
    setWindowTitle(QStringLiteral("Cadatro de Classificacao Fiscal UF"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    setFont(uiFont(QStringLiteral("Tahoma"), 13));
    setEnterAsTab(true);
    setStyleSheet(QStringLiteral("#frmCad_Classificacao_Fiscal_UF { background: #f5f6f8; }"
                                 "QLineEdit { padding: 3px 5px; border: 1px solid #b9c2cd; border-radius: 3px;"
                                 " background: #ffffff; }"
                                 "QLineEdit:disabled { background: #eef1f5; color: #52606d; }"));

    dsUF = new DataSource(this);
    dsUF->setDataset(&m_linhas);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(18, 16, 18, 14);
    auto* form = new QFormLayout;
    form->setHorizontalSpacing(14);
    form->setVerticalSpacing(10);
    form->setLabelAlignment(Qt::AlignRight | Qt::AlignVCenter);
    form->setFieldGrowthPolicy(QFormLayout::FieldsStayAtSizeHint);
    // Creates an editor, stores it in the member passed by reference and adds its row, so the
    // order of the calls is the order on screen. Values are right-aligned as numbers.
    auto editor = [&](DbEdit*& e, const char* nome, const char* campo, const char* rotulo) {
        e = new DbEdit(this);
        e->setObjectName(QString::fromLatin1(nome));
        e->setDataSource(dsUF);
        e->setDataField(QString::fromLatin1(campo));
        e->setFixedWidth(110);
        e->setAlignment(Qt::AlignRight);
        form->addRow(QString::fromUtf8(rotulo), e);
    };
    editor(edtUF, "edtUF", "uf", "UF");
    // The state is a text and identifies the row, so it is left-aligned and cannot be edited.
    edtUF->setAlignment(Qt::AlignLeft);
    edtUF->setEnabled(false);
    // The focus starts on "4%", though "12%" and "7%" come first.
    editor(edt12, "edt12", "saida_12", "12%");
    editor(edt7, "edt7", "saida_7", "7%");
    editor(edt4, "edt4", "saida_4", "4%");
    editor(edtOriginal, "edtOriginal", "saida_original", "MVA Original");
    editor(edtSimples, "edtSimples", "saida_perc_simples", "Perc Redução Simples");
    layout->addLayout(form);
    btnGravar = new QPushButton(QStringLiteral("Gravar"), this);
    btnGravar->setObjectName(QStringLiteral("btnGravar"));
    auto* botoes = new QHBoxLayout;
    botoes->addStretch(1);
    botoes->addWidget(btnGravar);
    layout->addSpacing(8);
    layout->addLayout(botoes);
    connect(btnGravar, &QPushButton::clicked, this, [this] { guarded(this, [this] { btnGravarClick(); }); });
}

void TfrmCad_Classificacao_Fiscal_UF::FormShow()
{
    edt4->setFocus();
}

// If something was typed the dataset may already be in edit; otherwise it is put there, because
// post() needs it. If post() throws, close() is not reached and the window stays open with the
// values.
void TfrmCad_Classificacao_Fiscal_UF::btnGravarClick()
{
    if (!m_linhas.isEditing())
        m_linhas.edit();
    m_linhas.post();
    close();
}

// Also runs after "Gravar", but the row is posted by then, so there is nothing to cancel.
void TfrmCad_Classificacao_Fiscal_UF::onClose(CloseAction& action)
{
    (void)action;
    // Closed without "Gravar": the row must not stay half edited in the shared dataset.
    if (m_linhas.isEditing())
        m_linhas.cancel();
}

} // namespace kiv::registers::ui
