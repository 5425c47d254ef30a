// The workshop: service orders and their look-ups.
#include "app/janelas/Areas.h"

#include "sales/ui/TfrmTela_Atendimento.h"
#include "services/ui/JanelasOficina.h"

#include <QApplication>

namespace kiv::programa {

// Registers the workshop windows with a factory that builds a fresh service-order context per
// call, adding the release check, the program folder and a look-up of the order being attended.
void registraServicos(MenuJanelas&, const ContextoJanelas& c, RegistroAreas& areas)
{
    services::ui::registraJanelasOficina(areas.registra, areas.cadastro, [&c, cadastro = areas.cadastro] {
        services::ui::ContextoOS o {cadastro()};
        o.liberacao = [&c](const QString& programa, const QString& coluna, const QString& motivo) {
            return liberacao(c, programa, coluna, motivo);
        };
        o.pastaPrograma = c.pastaPrograma;
        // Searches the open top-level windows at call time; the first visible attendance screen
        // supplies its order number, and a hidden one is skipped.
        o.pedidoEmAtendimento = []() -> std::optional<int> {
            for (QWidget* w : QApplication::topLevelWidgets())
                if (auto* t = dynamic_cast<sales::ui::TfrmTela_Atendimento*>(w); t && t->isVisible())
                    return t->sessao().cabecalho().num_pedido;
            return std::nullopt;
        };
        return o;
    });
}

} // namespace kiv::programa
