// The point of sale's card charges through the program's TEF component: what fills the sale
// engine's charge and undo hooks.
#pragma once

#include "sales/caixa/PagamentoTef.h"
#include "sales/pdv/VendaPdv.h"

#include <functional>
#include <memory>
#include <optional>

namespace kiv::sales::pdv {

// One sale's card charges: they share one sale identifier until the sale is saved or dropped.
class PagamentoTefPdv {
public:
    PagamentoTefPdv(std::shared_ptr<caixa::ServicosTef> tef, int idUsuario);

    // The charge of a card line (pagamento_tef with the line's modality, instalments and amount);
    // the approved response is copied into the result.
    [[nodiscard]] Cobranca cobra(const LinhaPdv& linha);
    // The cancellation of an approved charge of a sale that is dropped unsaved.
    [[nodiscard]] bool desfaz(const LinhaPdv& linha);
    // After the sale is saved: its stored responses go and the next charge starts a new sale.
    void concluiVenda();

private:
    std::shared_ptr<caixa::ServicosTef> m_tef;
    int m_idUsuario;
    QString m_identificador;
};

// Fills `cobra` (card lines here, PIX lines through `pix`), `escolheCartao` and `desfazCobranca`
// of the engine's services. `escolheCartao` is the card choice window's (caixa::ui::escolheCartao).
void ligaTefPdv(ServicosPdv& servicos, std::shared_ptr<PagamentoTefPdv> tef,
                std::function<Cobranca(const LinhaPdv& linha)> pix,
                std::function<std::optional<std::pair<int, int>>(const LinhaPdv& linha)> escolheCartao);

} // namespace kiv::sales::pdv
