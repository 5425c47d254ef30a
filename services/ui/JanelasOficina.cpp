#include "services/ui/JanelasOficina.h"

#include "services/ui/CadastrosOficina.h"

namespace kiv::services::ui {

void registraJanelasOficina(
    const std::function<void(const QString& classe, std::function<std::unique_ptr<QDialog>()> fabrica)>& registra,
    std::function<shell::ui::CadastroContext()> contexto)
{
    for (const char* classe : classesCadastrosOficina()) {
        const QString nome = QString::fromLatin1(classe);
        registra(nome, [nome, contexto]() -> std::unique_ptr<QDialog> { return criaCadastroOficina(nome, contexto()); });
    }
}

} // namespace kiv::services::ui
