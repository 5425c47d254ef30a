/*
 * Zeroes negative stock, for one group 1 or with no group chosen. Showing the window reloads the
 * group list through recarrega, and the Zerar button passes the chosen key to zeraComConfirmacao,
 * which asks the user first. Errors raised by that click are left to guarded.
 */
#include "registers/estoque/ui/TfrmZerar_Estoque_Negativo.h"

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

TfrmZerar_Estoque_Negativo::TfrmZerar_Estoque_Negativo(shell::ui::CadastroContext contexto, QWidget* parent)
    : BaseWindow(parent), m_ctx(std::move(contexto))
{
    setObjectName(QStringLiteral("frmZerar_Estoque_Negativo"));
    setWindowTitle(QStringLiteral("Zerar Estoque Negativo"));
    setFont(uiFont(QStringLiteral("Tahoma"), 12));
    auto* layout = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    dblkcbbGrupo1 = comboConsulta(this, "dblkcbbGrupo1");
    form->addRow(QStringLiteral("Grupo 1"), comCadastro(m_ctx, this, dblkcbbGrupo1, "btn8", QStringLiteral("TfrmCad_Grupo_Produtos"), m_ctx.dmgeral.qryGrupo1, QStringLiteral("codigo_grupo1")));
    layout->addLayout(form);
    botoesZerar(this, layout, btn3, btn4);
    connect(btn3, &QPushButton::clicked, this, [this] { guarded(this, [this] { btn3Click(); }); });
    connect(btn4, &QPushButton::clicked, this, [this] { close(); });
}

// Runs at each show, so groups registered since the last one appear; recarrega keeps the earlier
// choice if its row still exists.
void TfrmZerar_Estoque_Negativo::FormShow()
{
    recarrega(dblkcbbGrupo1, m_ctx.dmgeral.UniConnection1,
              QStringLiteral("select codigo_grupo1, grupo1 from nivel_grupo1 order by grupo1"));
}

void TfrmZerar_Estoque_Negativo::btn3Click()
{
    // With no group chosen the filter is {0, 0, 0}. Mode Negativo lets that through, whereas mode
    // Grupo would stop and ask for a group.
    zeraComConfirmacao(m_ctx, ModoZeragem::Negativo, {chave(dblkcbbGrupo1), 0, 0});
}

} // namespace kiv::registers::estoque::ui
