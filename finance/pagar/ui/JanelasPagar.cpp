/*
 * Registers two payables windows under their class names, each with a factory that builds the
 * window when it is asked for.
 */
#include "finance/pagar/ui/JanelasPagar.h"

#include "finance/pagar/ui/TfrmContas_Pagar.h"
#include "finance/pagar/ui/TfrmEscolhe_Filial.h"
#include "platform/ui/TypedWindow.h"
#include "shell/Tdmgeral.h"

namespace kiv::finance::pagar::ui {

void registraJanelasPagar(
    const std::function<void(const QString& classe, std::function<std::unique_ptr<QDialog>()> fabrica)>& registra,
    std::function<kiv::shell::ui::CadastroContext()> contexto, QString pastaPrograma, kiv::shell::SolicitaLiberacao supervisor)
{
    // The captures are copies, so the factory stays usable after this function returns. Calling
    // contexto() inside it gives a window the context of the moment it opens, not of registration.
    registra(QStringLiteral("TfrmContas_Pagar"), [contexto, pastaPrograma, supervisor] {
        auto w = platform::ui::makeWindow<TfrmContas_Pagar>(contexto(), pastaPrograma);
        w->supervisor = supervisor;
        return w;
    });
    registra(QStringLiteral("TfrmEscolhe_Filial"), [contexto] {
        return platform::ui::makeWindow<TfrmEscolhe_Filial>(contexto().dmgeral);
    });
}

} // namespace kiv::finance::pagar::ui
