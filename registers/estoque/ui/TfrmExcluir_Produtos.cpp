/*
 * Deletes a whole set of products at once, picked either by a code range or by up to three groups,
 * with an optional brand filter. Two radio buttons choose the mode; just the matching input box is
 * visible, and switching by click empties the inputs of the other mode. The delete button gathers
 * the inputs into a FiltroExclusao, checks that the chosen mode has what it needs, asks for
 * confirmation and then hands the filter and the logged-in user's name to excluiProdutos.
 */
#include "registers/estoque/ui/TfrmExcluir_Produtos.h"

#include "platform/ui/TypedWindow.h"
#include "registers/produtos/ui/TfrmConsulta_Produtos.h"

#include "platform/db/Query.h"
#include "platform/ui/Controls.h"
#include "platform/ui/DialogService.h"
#include "platform/ui/UnhandledError.h"
#include "registers/estoque/ExclusaoProdutos.h"
#include "registers/estoque/ui/UiEstoque.h"
#include "shell/Tdmgeral.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace kiv::registers::estoque::ui {

namespace {

// Puts an edit and its button side by side in one widget, so that they fill a single form row. The
// layout moves both under the new row widget, which `pai` owns. Without the zero margins the row
// would be indented against the other form rows.
QWidget* comBotaoEdit(QWidget* pai, QLineEdit* edit, QPushButton* botao)
{
    auto* linha = new QWidget(pai);
    auto* h = new QHBoxLayout(linha);
    h->setContentsMargins(0, 0, 0, 0);
    h->addWidget(edit, 1);
    h->addWidget(botao);
    return linha;
}

} // namespace

using namespace platform::ui;

TfrmExcluir_Produtos::TfrmExcluir_Produtos(shell::ui::CadastroContext contexto, QWidget* parent)
    : BaseWindow(parent), m_ctx(std::move(contexto))
{
    setObjectName(QStringLiteral("frmExcluir_Produtos"));
    setWindowTitle(QStringLiteral("Exclusão de Produtos"));
    setFont(uiFont(QStringLiteral("Tahoma"), 12));
    auto* layout = new QVBoxLayout(this);
    auto* rg1 = new QGroupBox(QStringLiteral("Filtrar Produtos"), this);
    rg1->setObjectName(QStringLiteral("rg1"));
    auto* lr = new QHBoxLayout(rg1);
    rbCodigo = new QRadioButton(QStringLiteral("Código produto"), rg1);
    rbGrupo = new QRadioButton(QStringLiteral("Grupo"), rg1);
    lr->addWidget(rbCodigo);
    lr->addWidget(rbGrupo);
    layout->addWidget(rg1);
    grpCodigo = new QGroupBox(this);
    auto* fc = new QFormLayout(grpCodigo);
    edt1 = new QLineEdit(grpCodigo);
    edt1->setObjectName(QStringLiteral("edt1"));
    edt2 = new QLineEdit(grpCodigo);
    edt2->setObjectName(QStringLiteral("edt2"));
    btn1 = botao(grpCodigo, "btn1", QStringLiteral("..."));
    btn2 = botao(grpCodigo, "btn2", QStringLiteral("..."));
    fc->addRow(QStringLiteral("Código inicial"), comBotaoEdit(grpCodigo, edt1, btn1));
    fc->addRow(QStringLiteral("Código final"), comBotaoEdit(grpCodigo, edt2, btn2));
    // Both look-up buttons run the same method and differ only in the edit that receives the code.
    connect(btn1, &QPushButton::clicked, this, [this] { guarded(this, [this] { escolheCodigo(edt1); }); });
    connect(btn2, &QPushButton::clicked, this, [this] { guarded(this, [this] { escolheCodigo(edt2); }); });
    layout->addWidget(grpCodigo);
    grpGrupo = new QGroupBox(this);
    auto* fg = new QFormLayout(grpGrupo);
    JvDBLookupCombo1 = comboConsulta(grpGrupo, "JvDBLookupCombo1");
    JvDBLookupCombo2 = comboConsulta(grpGrupo, "JvDBLookupCombo2");
    JvDBLookupCombo3 = comboConsulta(grpGrupo, "JvDBLookupCombo3");
    fg->addRow(QStringLiteral("Grupo 1"), comCadastro(m_ctx, grpGrupo, JvDBLookupCombo1, "btn8", QStringLiteral("TfrmCad_Grupo_Produtos"), m_ctx.dmgeral.qryGrupo1, QStringLiteral("codigo_grupo1")));
    fg->addRow(QStringLiteral("Grupo 2"), comCadastro(m_ctx, grpGrupo, JvDBLookupCombo2, "btn9", QStringLiteral("TfrmCad_Grupo_Produtos"), m_ctx.dmgeral.qryGrupo2, QStringLiteral("codigo_grupo2")));
    fg->addRow(QStringLiteral("Grupo 3"), comCadastro(m_ctx, grpGrupo, JvDBLookupCombo3, "btn10", QStringLiteral("TfrmCad_Grupo_Produtos"), m_ctx.dmgeral.qryGrupo3, QStringLiteral("codigo_grupo3")));
    layout->addWidget(grpGrupo);
    auto* fm = new QFormLayout;
    JvDBLookupCombo4 = comboConsulta(this, "JvDBLookupCombo4");
    fm->addRow(QStringLiteral("Marca (opcional)"), comCadastro(m_ctx, this, JvDBLookupCombo4, "btn5", QStringLiteral("TfrmCad_Marca"), m_ctx.dmgeral.qryMarca, QStringLiteral("codigo")));
    layout->addLayout(fm);
    auto* b = new QHBoxLayout;
    b->addStretch(1);
    btn3 = botao(this, "btn3", QStringLiteral("Excluir"));
    btn4 = botao(this, "btn4", QStringLiteral("Cancelar"));
    b->addWidget(btn3);
    b->addWidget(btn4);
    layout->addLayout(b);
    // The clicked signal comes from the user's action, not from setChecked. That is why FormShow,
    // which checks a button from code, has to set the visibility of the two boxes itself.
    connect(rbCodigo, &QRadioButton::clicked, this, [this] { rg1Click(); });
    connect(rbGrupo, &QRadioButton::clicked, this, [this] { rg1Click(); });
    connect(btn3, &QPushButton::clicked, this, [this] { guarded(this, [this] { btn3Click(); }); });
    connect(btn4, &QPushButton::clicked, this, [this] { close(); });
}

void TfrmExcluir_Produtos::escolheCodigo(QLineEdit* destino)
{
    // The window is requested by class name and borrowed, not deleted here. A context without a
    // `janela` function gives null, and the button then does nothing.
    auto* consulta = platform::ui::windowAs<produtos::ui::TfrmConsulta_Produtos>(
        m_ctx.janela ? m_ctx.janela(QStringLiteral("TfrmConsulta_Produtos")) : nullptr);
    // A look-up that is already on screen is in use elsewhere, so it is not started a second time
    // for this choice.
    if (!consulta || consulta->isVisible())
        return;
    // Leaving the look-up without a choice keeps whatever code the edit already had.
    if (const auto escolhido = consulta->escolhe())
        destino->setText(escolhido->codigoProduto);
}

void TfrmExcluir_Produtos::FormShow()
{
    // Each showing starts in code mode, whatever mode was used last.
    rbCodigo->setChecked(true);
    grpCodigo->setVisible(true);
    grpGrupo->setVisible(false);
    auto& conn = m_ctx.dmgeral.UniConnection1;
    recarrega(JvDBLookupCombo1, conn, QStringLiteral("select codigo_grupo1, grupo1 from nivel_grupo1 order by grupo1"));
    recarrega(JvDBLookupCombo2, conn, QStringLiteral("select codigo_grupo2, grupo2 from nivel_grupo2 order by grupo2"));
    recarrega(JvDBLookupCombo3, conn, QStringLiteral("select codigo_grupo3, grupo3 from nivel_grupo3 order by grupo3"));
    recarrega(JvDBLookupCombo4, conn, QStringLiteral("select codigo, marca from marca order by marca"));
}

void TfrmExcluir_Produtos::rg1Click()
{
    const bool grupo = rbGrupo->isChecked();
    grpCodigo->setVisible(!grupo);
    grpGrupo->setVisible(grupo);
    // Clears the side being hidden, so that no value the user can no longer see stays behind. The
    // brand combo is outside both boxes and keeps its choice in either mode.
    if (grupo) {
        edt1->clear();
        edt2->clear();
    } else {
        for (auto* c : {JvDBLookupCombo1, JvDBLookupCombo2, JvDBLookupCombo3})
            c->setCurrentIndex(-1);
    }
}

void TfrmExcluir_Produtos::btn3Click()
{
    // Inputs of both modes are copied, and `porGrupo` records which of them is meant. The brand is
    // passed along in both cases.
    FiltroExclusao f;
    f.porGrupo = rbGrupo->isChecked();
    f.codigoInicial = edt1->text();
    f.codigoFinal = edt2->text();
    f.grupos = {chave(JvDBLookupCombo1), chave(JvDBLookupCombo2), chave(JvDBLookupCombo3)};
    f.marca = chave(JvDBLookupCombo4);
    // A brand alone is not enough in group mode: with a brand chosen but no group, the message
    // appears and nothing is deleted.
    if (f.porGrupo && !f.grupos.algum()) {
        m_ctx.dialogs.showMessage(QStringLiteral("Escolha pelo menos um grupo"));
        return;
    }
    // Both ends of the range are required, so a single code is never taken as an open range. Just
    // emptiness is tested here, not the order of the two codes.
    if (!f.porGrupo && (f.codigoInicial.isEmpty() || f.codigoFinal.isEmpty())) {
        m_ctx.dialogs.showMessage(QStringLiteral("Digite o código inicial e final"));
        return;
    }
    // The last stop before the deletion, placed after the checks so that the question is asked
    // only for a filter that is complete.
    if (!confirma(m_ctx.dialogs, QStringLiteral("Deseja realmente deletar estes produtos?")))
        return;
    (void)excluiProdutos(m_ctx.dmgeral.UniConnection1, f, usuarioLogado(m_ctx.dmgeral).nome);
}

} // namespace kiv::registers::estoque::ui
