/*
 * Hands the caller two stock windows as class name and factory pairs, so that a window is built,
 * and its context fetched, when its factory runs and not at registration.
 */
#include "registers/estoque/JanelasEstoque.h"

#include "registers/estoque/TfrmManutencao_Precos.h"
#include "registers/estoque/TfrmRel_Fisico_Financeira.h"

namespace kiv::registers::estoque {

void registraJanelasEstoque(
    const std::function<void(const QString& classe, std::function<std::unique_ptr<QDialog>()> fabrica)>& registra,
    std::function<kiv::shell::ui::CadastroContext()> contexto, QString pastaPrograma,
    std::function<kiv::shell::ui::TfrmLoading*()> loading)
{
    registra(QStringLiteral("TfrmManutencao_Precos"),
             [contexto] { return std::make_unique<TfrmManutencao_Precos>(contexto()); });
    // An empty std::function throws when called, so without a loading provider the window gets
    // nullptr.
    registra(QStringLiteral("TfrmRel_Fisico_Financeira"), [contexto, pastaPrograma, loading] {
        return std::make_unique<TfrmRel_Fisico_Financeira>(contexto(), pastaPrograma, loading ? loading() : nullptr);
    });
}

} // namespace kiv::registers::estoque
