// The point-of-sale windows in the program's registry: the PDV screen, which owns its closing and
// dialogs, over the cash windows' services and the invoicing data module.
#pragma once

#include "sales/caixa/ServicosCaixa.h"
#include "sales/pdv/ui/ServicosJanelasPdv.h"

#include <functional>
#include <memory>

namespace kiv::shell::ui {
class MenuJanelas;
}
namespace kiv::programa {
struct ContextoJanelas;
}
namespace kiv::invoicing::transmissao::ui {
class TDMFaturamento;
}

namespace kiv::sales::pdv::ui {

// Registers "TfrmPDV". The returned hooks are the TEF at the point of sale; those the program does
// not set come from the cash windows' TEF services when the PDV is made.
std::shared_ptr<GanchosTefPdv> registraJanelasPdv(shell::ui::MenuJanelas& janelas, const programa::ContextoJanelas& c,
                                                  std::function<caixa::ServicosCaixa()> caixa,
                                                  std::function<invoicing::transmissao::ui::TDMFaturamento&()> faturamento);

// The hooks not set yet filled from the cash windows' TEF services: the charge and its undo for
// one sale at a time, the card choice window, the start, the pin-pad message and the receipts.
void ligaTefDoCaixa(GanchosTefPdv& ganchos, const caixa::ServicosCaixa& caixa);

} // namespace kiv::sales::pdv::ui
