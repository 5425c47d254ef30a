/*
 * Runs the group window modally and reads its three codes once it closes, however it was closed; a
 * failed cast returns nullopt before anything is shown.
 */
#include "registers/ui/EscolhaGrupos.h"

#include "platform/ui/TypedWindow.h"
#include "registers/ui/TfrmCad_Grupos2.h"

namespace kiv::registers::ui {

std::optional<std::array<int, 3>> escolheGrupos(QDialog* janela)
{
    auto* w = platform::ui::windowAs<TfrmCad_Grupos2>(janela);
    if (!w)
        return std::nullopt;
    w->exec();
    return std::array<int, 3>{w->codigoGrupo(1), w->codigoGrupo(2), w->codigoGrupo(3)};
}

} // namespace kiv::registers::ui
