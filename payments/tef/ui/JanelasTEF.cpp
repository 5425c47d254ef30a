/*
 * Gives the registry callback a factory for each TEF operator window, keyed by class name, so a
 * window is built when it is asked for and not at registration.
 */
#include "payments/tef/ui/JanelasTEF.h"

#include "payments/tef/ui/TFormExibeMensagem.h"
#include "payments/tef/ui/TFormObtemCampo.h"
#include "payments/tef/ui/TfrmMenutef.h"
#include "platform/ui/TypedWindow.h"

namespace kiv::payments::tef::ui {

void registraJanelasTEF(
    const std::function<void(const QString& classe, std::function<std::unique_ptr<QDialog>()> fabrica)>& registra,
    platform::ui::DialogService& dialogs)
{
    registra(QStringLiteral("TfrmMenutef"), [] { return platform::ui::makeWindow<TfrmMenutef>(); });
    // Captured by reference: the dialog service must outlive the registered factory, not just this
    // call.
    registra(QStringLiteral("TFormObtemCampo"), [&dialogs] { return platform::ui::makeWindow<TFormObtemCampo>(dialogs); });
    registra(QStringLiteral("TFormExibeMensagem"), [] { return platform::ui::makeWindow<TFormExibeMensagem>(); });
}

} // namespace kiv::payments::tef::ui
