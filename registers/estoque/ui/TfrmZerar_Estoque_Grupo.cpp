/*
 * Lets the user pick up to three nested product groups and zero their stock. FormShow fills the
 * group 1 list and then has cascata refill the lists below it, which also happens when the user
 * picks a group 1 or 2. The Zerar button reads the three keys and hands them to
 * zeraComConfirmacao, which asks before the stock is touched. The lists are read over the
 * connection held by m_ctx.
 */
#include "registers/estoque/ui/TfrmZerar_Estoque_Grupo.h"

#include "platform/db/Query.h"
#include "platform/ui/Controls.h"
#include "platform/ui/DialogService.h"
#include "platform/ui/UnhandledError.h"
#include "registers/estoque/ui/UiEstoque.h"
#include "registers/estoque/ZeraEstoque.h"
#include "shell/Tdmgeral.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPushButton>
#include <QVBoxLayout>

namespace kiv::registers::estoque::ui {

using namespace platform::ui;

// contexto is moved from, so the body works with m_ctx only.
TfrmZerar_Estoque_Grupo::TfrmZerar_Estoque_Grupo(shell::ui::CadastroContext contexto, QWidget* parent)
    : BaseWindow(parent), m_ctx(std::move(contexto))
{
    setObjectName(QStringLiteral("frmZerar_Estoque_Grupo"));
    setWindowTitle(QStringLiteral("Zerar Estoque por Grupos"));
    setFont(uiFont(QStringLiteral("Tahoma"), 12));
    auto* layout = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    dblkcbbGrupo1 = comboConsulta(this, "dblkcbbGrupo1");
    dblkcbbGrupo2 = comboConsulta(this, "dblkcbbGrupo2");
    dblkcbbGrupo3 = comboConsulta(this, "dblkcbbGrupo3");
    form->addRow(QStringLiteral("Grupo 1"), comCadastro(m_ctx, this, dblkcbbGrupo1, "btn8", QStringLiteral("TfrmCad_Grupo_Produtos"), m_ctx.dmgeral.qryGrupo1, QStringLiteral("codigo_grupo1")));
    form->addRow(QStringLiteral("Grupo 2"), comCadastro(m_ctx, this, dblkcbbGrupo2, "btn9", QStringLiteral("TfrmCad_Grupo_Produtos"), m_ctx.dmgeral.qryGrupo2, QStringLiteral("codigo_grupo2")));
    form->addRow(QStringLiteral("Grupo 3"), comCadastro(m_ctx, this, dblkcbbGrupo3, "btn10", QStringLiteral("TfrmCad_Grupo_Produtos"), m_ctx.dmgeral.qryGrupo3, QStringLiteral("codigo_grupo3")));
    layout->addLayout(form);
    // Sets btn3 and btn4, so it must come before the connects that use them.
    botoesZerar(this, layout, btn3, btn4);
    // activated follows the user's own choice and not setCurrentIndex, so a reload by recarrega
    // does not set off another cascade.
    connect(dblkcbbGrupo1, &QComboBox::activated, this, [this] { cascata(1); });
    connect(dblkcbbGrupo2, &QComboBox::activated, this, [this] { cascata(2); });
    connect(btn3, &QPushButton::clicked, this, [this] { guarded(this, [this] { btn3Click(); }); });
    connect(btn4, &QPushButton::clicked, this, [this] { close(); });
    setKeyPreview(true);
}

bool TfrmZerar_Estoque_Grupo::onKeyDown(QKeyEvent& event)
{
    if (event.key() == Qt::Key_Delete)
        for (auto* c : {dblkcbbGrupo1, dblkcbbGrupo2, dblkcbbGrupo3})
            if (c->hasFocus()) {
                // With index -1 chave returns 0, as for a group never chosen.
                c->setCurrentIndex(-1);
                return true;
            }
    return false;
}

void TfrmZerar_Estoque_Grupo::FormShow()
{
    recarrega(dblkcbbGrupo1, m_ctx.dmgeral.UniConnection1,
              QStringLiteral("select codigo_grupo1, grupo1 from nivel_grupo1 order by grupo1"));
    // Comes after the group 1 reload, since group 2 is filtered by the key restored there.
    cascata(1);
}

void TfrmZerar_Estoque_Grupo::cascata(int nivel)
{
    // Group 2 lists the subgroups of the chosen group 1, group 3 those of the chosen group 2.
    auto& conn = m_ctx.dmgeral.UniConnection1;
    if (nivel <= 1)
        recarrega(dblkcbbGrupo2, conn,
                  QStringLiteral("select codigo_grupo2, grupo2 from nivel_grupo2 where codigo_grupo1 = :g order by grupo2"),
                  {{QStringLiteral("g"), chave(dblkcbbGrupo1)}});
    // Runs for both levels and after group 2, whose choice may just have been lost; :g is then 0.
    recarrega(dblkcbbGrupo3, conn,
              QStringLiteral("select codigo_grupo3, grupo3 from nivel_grupo3 where codigo_grupo2 = :g order by grupo3"),
              {{QStringLiteral("g"), chave(dblkcbbGrupo2)}});
}

void TfrmZerar_Estoque_Grupo::btn3Click()
{
    zeraComConfirmacao(m_ctx, ModoZeragem::Grupo, {chave(dblkcbbGrupo1), chave(dblkcbbGrupo2), chave(dblkcbbGrupo3)});
}

} // namespace kiv::registers::estoque::ui
