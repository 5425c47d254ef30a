// Finance: payables and the finance reports; settlement, receivables and collection over the run's
// finance module.
#include "app/janelas/Areas.h"

#include "finance/cobranca/ui/JanelasCobranca.h"
#include "finance/liquidacao/ui/JanelasLiquidacao.h"
#include "finance/pagar/ui/JanelasPagar.h"
#include "finance/receber/ui/JanelasReceber.h"
#include "finance/relatorios/ui/JanelasRelatoriosFinanceiros.h"
#include "shell/DataModules.h"

namespace kiv::programa {

// Hooks the finance windows into the program in two steps: payables and reports go through the
// callbacks in areas, while settlement, receivables and collection also work with the window menu.
// The receivables side shares one billing state, from which dmFinanceiro supplies the finance
// module. The lambdas keep c and janelas by reference, so both must outlive the registered
// windows.
void registraContasPagar(MenuJanelas&, const ContextoJanelas& c, RegistroAreas& areas)
{
    finance::pagar::ui::registraJanelasPagar(areas.registra, areas.cadastro, c.pastaPrograma, c.supervisor);
    finance::relatorios::ui::registraJanelasRelatoriosFinanceiros(areas.registra, areas.cadastro, c.pastaPrograma, c.loading);
}

void registraContasReceber(MenuJanelas& janelas, const ContextoJanelas& c, RegistroAreas& areas)
{
    // The lambdas below capture this by value, which copies the handle itself, so they don't
    // depend on areas staying alive.
    const auto& faturamento = areas.faturamento;
    finance::liquidacao::ui::registraJanelasLiquidacao(janelas, *c.modules.dmgeral, c.dialogs, c.temPermissao, c.pastaPrograma,
                                                       areas.cadastro, &gravadorCaixa(),
                                                       finance::receber::ui::recebeChequeLiquidacao(janelas));
    // The module is looked up when the lambda is called, not while registering.
    finance::receber::ui::registraJanelasReceber({janelas, c.modules, c.dialogs, c.temPermissao, c.supervisor, c.loading,
                                                  [faturamento, &c] { return &dmFinanceiro(*faturamento, c); }});
    finance::cobranca::ui::registraJanelasCobranca(areas.registra, areas.cadastro, [&c, &janelas, faturamento] {
        auto s = finance::cobranca::ui::servicosCobranca(
            c.modules, c.dialogs, [&c, faturamento]() -> finance::receber::TDMFinanceiro& { return dmFinanceiro(*faturamento, c); },
            c.temPermissao, c.supervisor, c.pastaTrabalho, [&janelas](const QString& classe) { return janelas.instancia(classe); });
        // The same cash recorder that settlement received above.
        s.caixa = &gravadorCaixa();
        return s;
    }, &c.protector);
}

} // namespace kiv::programa
