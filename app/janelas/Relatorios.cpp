// Reports: the program's reports and the shop's own SQL reports and scripts.
#include "app/janelas/Areas.h"

#include "reports/personalizados/ui/JanelasPersonalizadas.h"
#include "reports/ui/JanelasRelatorios.h"

namespace kiv::programa {

void registraRelatorios(MenuJanelas&, const ContextoJanelas& c, RegistroAreas& areas)
{
    reports::ui::registraJanelasRelatorios(areas.registra, areas.cadastro, c.pastaPrograma, c.loading);
    const shell::AcessoAdministrador administrador = acessoAdministrador(c);
    reports::personalizados::ui::registraJanelasPersonalizadas(
        areas.registra, areas.cadastro, c.pastaPrograma,
        [administrador](platform::ui::DialogService& dialogs) { return administrador.libera(dialogs); });
}

} // namespace kiv::programa
