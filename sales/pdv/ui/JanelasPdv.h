// The point-of-sale windows in the program's registry: the PDV screen, which owns its closing and
// dialogs, over the cash windows' services and the invoicing data module.
#pragma once

#include "sales/caixa/ServicosCaixa.h"
#include "sales/pdv/ui/ServicosJanelasPdv.h"

#include <functional>
#include <memory>

namespace kiv::shell {
class MenuJanelas;
}
namespace kiv::programa {
struct ContextoJanelas;
}
namespace kiv::invoicing::transmissao {
class TDMFaturamento;
}

namespace kiv::sales::pdv::ui {

// Registers "TfrmPDV". The returned hooks are the TEF at the point of sale, for the program's TEF
// wiring to set; left unset, card lines are refused.
std::shared_ptr<GanchosTefPdv> registraJanelasPdv(shell::MenuJanelas& janelas, const programa::ContextoJanelas& c,
                                                  std::function<caixa::ServicosCaixa()> caixa,
                                                  std::function<invoicing::transmissao::TDMFaturamento&()> faturamento);

} // namespace kiv::sales::pdv::ui
