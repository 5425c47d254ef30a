/*
 * Hands the registry one factory per MDF-e window, keyed by class name; services and context are
 * fetched when a factory runs, not at registration.
 */
#include "invoicing/mdfe/ui/JanelasMdfe.h"

#include "invoicing/mdfe/ui/TfrmCad_Mdfe_Condutores.h"
#include "invoicing/mdfe/ui/TfrmCad_Mdfe_Veiculos.h"

namespace kiv::invoicing::mdfe::ui {

void registraJanelasMdfe(
    const std::function<void(const QString& classe, std::function<std::unique_ptr<QDialog>()> fabrica)>& registra,
    std::function<ServicosMdfe()> servicos, std::function<shell::ui::CadastroContext()> cadastro)
{
    registra(QStringLiteral("TfrmMdfe"), [servicos] { return std::make_unique<TfrmMdfe>(servicos()); });
    // The window keeps a reference to this connection, not a share in it, so the connection has to
    // outlive the window.
    registra(QStringLiteral("TfrmCad_Mdfe_Veiculos"), [servicos, cadastro] {
        return std::make_unique<TfrmCad_Mdfe_Veiculos>(cadastro(), *servicos().conn);
    });
    registra(QStringLiteral("TfrmCad_Mdfe_Condutores"), [servicos, cadastro] {
        return std::make_unique<TfrmCad_Mdfe_Condutores>(cadastro(), *servicos().conn);
    });
}

} // namespace kiv::invoicing::mdfe::ui
