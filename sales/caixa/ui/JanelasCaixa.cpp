/*
 * Ties each window's class name to a factory that builds the window on demand. The factories keep
 * copies of the provider functions and call them at each opening, so registering creates no window
 * and fetches no services.
 */
#include "sales/caixa/ui/JanelasCaixa.h"

#include "sales/caixa/ui/TfrmCaixa.h"
#include "sales/caixa/ui/TfrmCaixa_Visualiza.h"
#include "sales/caixa/ui/TfrmVales.h"

namespace kiv::sales::caixa::ui {

void registraJanelasCaixa(
    const std::function<void(const QString& classe, std::function<std::unique_ptr<QDialog>()> fabrica)>& registra,
    std::function<ServicosCaixa()> servicos, std::function<shell::ui::CadastroContext()> cadastro)
{
    registra(QStringLiteral("TfrmCaixa"), [servicos] { return std::make_unique<TfrmCaixa>(servicos()); });
    registra(QStringLiteral("TfrmCaixa_Visualiza"), [servicos] { return std::make_unique<TfrmCaixa_Visualiza>(servicos()); });
    registra(QStringLiteral("TfrmCaixa_Relatorios"), [servicos] { return std::make_unique<TfrmCaixa_Relatorios>(servicos()); });
    registra(QStringLiteral("TfrmCaixa_Auditoria"), [servicos] { return std::make_unique<TfrmCaixa_Auditoria>(servicos()); });
    // C++ leaves open which of the two providers runs first, so neither may depend on the other.
    registra(QStringLiteral("TfrmVales"), [servicos, cadastro] { return std::make_unique<TfrmVales>(cadastro(), servicos()); });
}

} // namespace kiv::sales::caixa::ui
