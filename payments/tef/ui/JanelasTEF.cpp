#include "payments/tef/ui/JanelasTEF.h"

#include "payments/tef/ui/TFormExibeMensagem.h"
#include "payments/tef/ui/TFormObtemCampo.h"
#include "payments/tef/ui/TfrmMenutef.h"

namespace kiv::payments::tef::ui {

void registraJanelasTEF(
    const std::function<void(const QString& classe, std::function<std::unique_ptr<QDialog>()> fabrica)>& registra,
    platform::ui::DialogService& dialogs)
{
    registra(QStringLiteral("TfrmMenutef"), [] { return std::make_unique<TfrmMenutef>(); });
    registra(QStringLiteral("TFormObtemCampo"), [&dialogs] { return std::make_unique<TFormObtemCampo>(dialogs); });
    registra(QStringLiteral("TFormExibeMensagem"), [] { return std::make_unique<TFormExibeMensagem>(); });
}

} // namespace kiv::payments::tef::ui
