/*
 * Binds the shared commission window to product commissions, whose ranges live in the dataset of
 * an owned range window. pesq() loads them for the current commission, and both adding and
 * modifying a range end in editaFaixa(), which shows that window and then refreshes the same
 * dataset.
 */
#include "registers/ui/TfrmCad_Comissao_Produto.h"

#include "platform/ui/Controls.h"
#include "platform/ui/DialogService.h"
#include "registers/ui/CadastrosAuxiliares.h"
#include "registers/ui/TfrmCad_Faixa_Faturamento_Produto.h"
#include "shell/Tdmgeral.h"

#include <QPushButton>

namespace kiv::registers::ui {

using namespace platform::ui;

// The range window is created in the initializer list because montaFaixas() asks for faixas(),
// which dereferences m_janelaFaixa.
TfrmCad_Comissao_Produto::TfrmCad_Comissao_Produto(shell::ui::CadastroContext context, QWidget* parent)
    : TfrmCad_Comissao(descritorAuxiliar("TfrmCad_Comissao_Produto"), std::move(context), parent),
      // The ranges live in their window's own dataset, the grid here shows it.
      m_janelaFaixa(std::make_unique<TfrmCad_Faixa_Faturamento_Produto>(this->context(), this))
{
    montaFaixas("Comissao 2");
    // Leaving the shared commission saves as leaving the maximum discount does.
    onExit(editor(QStringLiteral("COMISSAO_COMPARTILHADA")), [this] {
        if (btnSalvar->isEnabled())
            btnSalvarClick();
    });
}

TfrmCad_Comissao_Produto::~TfrmCad_Comissao_Produto() = default;

platform::db::Query& TfrmCad_Comissao_Produto::faixas() const
{
    return m_janelaFaixa->query();
}

void TfrmCad_Comissao_Produto::pesq()
{
    platform::db::Query& f = faixas();
    f.close();
    f.setSql(QStringLiteral("select * from comissao_prod_faixas where id_comissao_prod = :id order by valor1"));
    // Without a commission row the parameter is null, and an SQL comparison with null matches
    // nothing, so the dataset opens empty instead of keeping the previous ranges.
    f.setParam(QStringLiteral("id"), query().isEmpty() ? QVariant() : query().fieldByName(QStringLiteral("id_comissao_prod")).value());
    f.open();
    formataFaixas(f);
}

void TfrmCad_Comissao_Produto::FormShow()
{
    TfrmCad_Auxiliar::FormShow();
    pesq();
}

void TfrmCad_Comissao_Produto::editaFaixa()
{
    abreFaixa(*m_janelaFaixa, mostraFaixa ? std::function<void()>([this] { mostraFaixa(*m_janelaFaixa); }) : nullptr);
    faixas().refresh();
    const bool comFaixas = faixas().isActive() && !faixas().isEmpty();
    // Only switches the buttons on, which undoes the disabling done when the last range was
    // deleted.
    if (comFaixas) {
        btnModificarFaixa->setEnabled(true);
        btnExcluirFaixa->setEnabled(true);
    }
}

void TfrmCad_Comissao_Produto::btnNovoFaixaClick()
{
    if (!query().isActive() || query().isEmpty()) {
        dialogs().showMessage(QStringLiteral("Sem comissão selecionada"));
        return;
    }
    faixas().append();
    // Ties the new range to the current commission before the window opens; pesq() filters on this
    // key, so a range without it would not be listed.
    faixas().fieldByName(QStringLiteral("id_comissao_prod")).setValue(query().fieldByName(QStringLiteral("id_comissao_prod")).value());
    editaFaixa();
}

} // namespace kiv::registers::ui
