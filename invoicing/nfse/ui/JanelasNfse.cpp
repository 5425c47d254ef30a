/*
 * Gives the program's registry one factory per window class name: two fixed screens, then the
 * names from classesCadastrosNfse. A factory calls its provider when the window is built, not at
 * registration.
 */
#include "invoicing/nfse/ui/JanelasNfse.h"

#include "invoicing/nfse/ui/CadastrosNfse.h"

namespace kiv::invoicing::nfse::ui {

void registraJanelasNfse(
    const std::function<void(const QString& classe, std::function<std::unique_ptr<QDialog>()> fabrica)>& registra,
    std::function<ServicosNfse()> servicos, std::function<ServicosRelatorioNfse()> relatorio,
    std::function<shell::ui::CadastroContext()> cadastro)
{
    registra(QStringLiteral("TfrmNFSe"), [servicos] { return std::make_unique<TfrmNFSe>(servicos()); });
    registra(QStringLiteral("TfrmRel_Nota_Servico"), [relatorio] { return std::make_unique<TfrmRel_Nota_Servico>(relatorio()); });
    for (const char* classe : classesCadastrosNfse()) {
        const QString nome = QString::fromLatin1(classe);
        // nome is captured by value, since the factory can run after the loop variable is gone.
        registra(nome, [nome, cadastro]() -> std::unique_ptr<QDialog> { return criaCadastroNfse(nome, cadastro()); });
    }
}

} // namespace kiv::invoicing::nfse::ui
