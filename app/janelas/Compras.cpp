// Purchasing: incoming invoices, returns, costs and purchase orders.
#include "app/janelas/Areas.h"

#include "purchasing/custos/ui/JanelasCustos.h"
#include "purchasing/devolucao/ui/JanelasDevolucao.h"
#include "purchasing/pedidos/ui/JanelasPedidosCompra.h"
#include "purchasing/ui/JanelasCompras.h"

namespace kiv::programa {

void registraCompras(MenuJanelas& janelas, const ContextoJanelas& c, RegistroAreas& areas)
{
    purchasing::ui::registraJanelasCompras(janelas, c.modules, c.dialogs, c.temPermissao, c.pastaTrabalho, c.loading);
    purchasing::devolucao::ui::registraJanelasDevolucao(janelas, c.modules, c.dialogs, c.temPermissao, c.supervisor, c.pastaPrograma,
                                                        c.enviaEmail, c.loading);
    purchasing::custos::ui::registraJanelasCustos(janelas, c.modules, c.dialogs, c.temPermissao, c.pastaPrograma, c.componentes,
                                                  c.loading);
    purchasing::pedidos::registraJanelasPedidosCompra(areas.registra, [&c, &janelas] {
        return purchasing::pedidos::servicosPedidos(c.modules, c.dialogs, c.temPermissao, c.pastaPrograma, c.pastaTrabalho,
                                                    c.enviaEmail, [&janelas](const QString& classe) { return janelas.instancia(classe); },
                                                    c.loading, c.supervisor);
    }, areas.cadastro);
}

} // namespace kiv::programa
